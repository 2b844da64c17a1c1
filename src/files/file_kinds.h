// The six kinds of user file: their numbers (kept in the settings word and used
// by the browser and the animation screens), extensions, magics, and the fixed
// sizes and offsets every kind with a preview shares.
#pragma once

#include <cstddef>
#include <string_view>

namespace files {

enum class FileKind : int {
    None = 0,
    Garment = 1,       // .qxd
    Accessory = 2,     // .acc
    Makeup = 3,        // .skn
    AnimationEdit = 4, // .ane
    AnimationPlay = 5, // .anp
    Picture = 6,       // .bmp
};
constexpr int kKindCount = 6;

constexpr std::size_t kHeaderBytes = 8; // magic, header value (big-endian), two zero bytes
constexpr int kPreviewSide = 84;        // 84 x 84 pixels
constexpr std::size_t kPreviewRowBytes = 3 * kPreviewSide;
constexpr std::size_t kPreviewBytes = kPreviewRowBytes * kPreviewSide; // 21168
constexpr std::size_t kBodyOffset = kHeaderBytes + kPreviewBytes;      // 21176
constexpr std::size_t kMakeupBodyOffset = kHeaderBytes;                // makeup files have no preview

struct KindInfo {
    FileKind kind = FileKind::None;
    std::string_view extension; // with its dot, lower case
    std::string_view magic;     // four letters; "BM" for pictures
    bool storedPreview = false; // the file carries the 84 x 84 preview
};

// The kind's row of the table; kind None (or a number outside 1..6) has empty
// texts.
const KindInfo& kindInfo(FileKind kind);
// 1..6 -> the kind, anything else None.
FileKind kindFromNumber(int number);
inline int kindNumber(FileKind kind) { return int(kind); }
inline std::string_view extensionOf(FileKind kind) { return kindInfo(kind).extension; }
inline std::string_view magicOf(FileKind kind) { return kindInfo(kind).magic; }

// The kind a file name's extension names (letters in either case: pictures from
// other programs are often ".BMP"); None for any other name, or for a bare
// extension.
FileKind kindOfName(std::string_view name);

} // namespace files
