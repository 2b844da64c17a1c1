// Bitmap files: our own reader (1, 4, 8, 16, 24 and 32 bits; RLE4, RLE8 and bit
// fields; bottom-up and top-down; OS/2 and Windows headers) and the 24-bit writer.
// Every header field is checked before it is used; a failure is reported, never hidden.
#pragma once

#include "raster/surface.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace raster {

enum class BmpError : std::uint8_t {
    None,
    Open,        // the file could not be opened or read
    NotBitmap,   // no "BM" signature
    Truncated,   // the data ends before the header or the pixels
    BadHeader,   // a header field is out of range
    Unsupported, // a compression or depth we do not read (JPEG, PNG inside a bitmap)
    TooLarge,    // dimensions beyond kMaxBitmapSide
    BadPalette,  // palette larger than the depth allows or past the end of the file
    BadRle,      // a run or delta leaves the picture
    Write,       // the file could not be written
};

constexpr int kMaxBitmapSide = 16384;

const char* bmpErrorText(BmpError e);

// A decoded picture, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels; // width * height colours
};

BmpError decodeBmp(const std::uint8_t* data, std::size_t size, Image& out);
BmpError readBmpFile(const std::filesystem::path& path, Image& out);

// 24-bit bottom-up bitmap of the rectangle (0, 0, width, height) of the surface.
std::vector<std::uint8_t> encodeBmp24(const Surface& src, int width, int height);
// Writes through a temporary file in the same folder, then renames it into place.
BmpError writeBmpFile(const std::filesystem::path& path, const Surface& src, int width, int height);

} // namespace raster
