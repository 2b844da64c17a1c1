// The common head of the user files: the 8-byte header (magic and the
// big-endian header value) and the 84 x 84 preview, read without touching the
// body, so that the browser can list and preview a thousand files. Pictures get
// their check and preview here too.
#pragma once

#include "files/file_kinds.h"
#include "files/file_messages.h"
#include "raster/surface.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace files {

// The header value: a signed 16-bit number stored high byte first.
std::int16_t decodeHeaderValue(const std::uint8_t* bytes8);
// Writes the 8 header bytes: magic, value high byte, low byte, two zeros.
void encodeHeader(FileKind kind, std::int16_t value, std::uint8_t* bytes8);

// The header value of a file of the kind, or -1 when the file is missing,
// unreadable, too short or carries another magic. Reads 8 bytes. Not for
// pictures.
int readHeaderValue(const std::filesystem::path& path, FileKind kind);

// An 84 x 84 picture in the pixel surface's format (blue, green, red), as files
// hold it.
raster::Surface makePreviewSurface();
// The stored preview bytes (21168, top row first) to and from an 84 x 84
// surface.
void decodePreview(const std::uint8_t* bytes, raster::Surface& preview84);
void encodePreview(const raster::Surface& preview84, std::uint8_t* bytes);

// What the browser lists for a file.
struct HeaderInfo {
    FileKind kind = FileKind::None;
    int value = -1; // header value; for pictures the check: 0 for 1024 x 768, 1
                    // other sizes
    int width = 0;  // pictures only
    int height = 0;
};

// Reads the header of a file of the kind and, when preview84 is given, its
// preview: the stored one (kinds 1, 2, 4, 5), a swatch picture of the makeup
// colours drawn from the body (kind 3), or the picture shrunk as the picture
// check says (kind 6). Missing file: message 71; wrong magic, too short, not a
// usable bitmap: 64 (63 for pictures). On failure info and preview84 are left
// as they were.
FileResult readHeader(const std::filesystem::path& path, FileKind kind, HeaderInfo& info, raster::Surface* preview84);

// ---- Pictures (kind 6) ----

// -1 not a bitmap with the 40-byte header, 0 a 1024 x 768 picture, 1 any other
// size. Height is given as a positive number for top-down pictures too.
struct PictureCheck {
    int result = -1;
    int width = 0;
    int height = 0;
};
PictureCheck checkPictureBytes(const std::uint8_t* data, std::size_t size);
PictureCheck checkPicture(const std::filesystem::path& path);

// The shrink factor of a picture's preview (the 1024 x 768 screenshot aside,
// which is shrunk by 8 from its 672 x 672 square at (176, 48)).
int previewFactor(int width, int height);

} // namespace files
