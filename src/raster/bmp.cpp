// Bitmap file reader and 24-bit writer. The reader takes pictures from data files and
// from the user's own folders alike, so every field is checked before it sizes or
// indexes anything, and no input can make it read outside the bytes it was given.
#include "raster/bmp.h"

#include "base/atomic_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace raster {

namespace {

// Compression codes of the info header.
enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kJpeg = 4,
    kPng = 5,
    kAlphaBitFields = 6,
};

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint32_t kCoreHeaderSize = 12;
// A picture above this many pixels is refused even when both sides are allowed, so that
// a small compressed file cannot demand gigabytes.
constexpr std::uint64_t kMaxBitmapPixels = std::uint64_t(1) << 26;
// No valid picture within the limits above needs a larger file.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t(512) << 20;
constexpr int kPixelsPerMetre = 2835; // 72 dots per inch

// One colour channel held in a bit field of a 16- or 32-bit pixel.
struct Channel {
    std::uint32_t mask = 0; // bits of the pixel that hold the channel
    int shift = 0;          // position of the lowest bit of the mask
    int bits = 0;           // width of the field, at most 32
};

// The checked header, in the form the pixel decoders use.
struct Header {
    int width = 0;
    int height = 0;                // always positive
    bool topDown = false;          // first stored row is the top one
    int bitCount = 0;              // 1, 4, 8, 16, 24 or 32
    std::uint32_t compression = 0; // one of Compression
    Channel red, green, blue;      // for 16- and 32-bit pixels
    std::size_t pixelOffset = 0;   // where the pixel data starts, inside the file
    Colour palette[256] = {};      // for 1-, 4- and 8-bit pixels
    int paletteCount = 0;          // entries read; larger indices give black
};

std::uint16_t read16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t read32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
void put16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v)
{
    put16(p, v);
    put16(p + 2, v >> 16);
}

// Widens an n-bit value to 8 bits by repeating its bits below it (5 bits: v<<3 | v>>2),
// so that the largest value becomes 255 and 0 stays 0.
int expandChannel(std::uint32_t v, int bits)
{
    if (bits >= 8)
        return int(v >> (bits - 8)) & 255;
    int out = 0;
    for (int pos = 8 - bits; pos > -bits; pos -= bits)
        out |= pos >= 0 ? int(v << pos) : int(v >> -pos);
    return out & 255;
}

// Accepts one contiguous, non-empty mask inside the pixel's depth.
bool makeChannel(std::uint32_t mask, int bitCount, Channel& c)
{
    if (mask == 0 || (bitCount < 32 && (mask >> bitCount) != 0))
        return false;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    std::uint32_t field = mask >> shift;
    if ((field & (field + 1)) != 0) // holes in the mask
        return false;
    int bits = 0;
    while (bits < 32 && ((field >> bits) & 1) != 0)
        ++bits;
    c = Channel{mask, shift, bits};
    return true;
}

int readChannel(std::uint32_t pixel, const Channel& c)
{
    return expandChannel((pixel & c.mask) >> c.shift, c.bits);
}

// Reads and checks everything before the pixel data.
BmpError parseHeader(const std::uint8_t* data, std::size_t size, Header& h)
{
    if (size < 2 || data[0] != 'B' || data[1] != 'M')
        return BmpError::NotBitmap;
    if (size < kFileHeaderSize + 4)
        return BmpError::Truncated;
    std::uint32_t offBits = read32(data + 10);
    std::uint32_t infoSize = read32(data + 14);
    if (infoSize != kCoreHeaderSize && infoSize != 40 && infoSize != 52 && infoSize != 56 &&
        infoSize != 108 && infoSize != 124)
        return BmpError::BadHeader;
    if (size < kFileHeaderSize + infoSize)
        return BmpError::Truncated;
    const std::uint8_t* info = data + kFileHeaderSize;

    std::int64_t width, height;
    std::uint32_t clrUsed = 0;
    if (infoSize == kCoreHeaderSize) {
        width = read16(info + 4);
        height = read16(info + 6);
        h.bitCount = read16(info + 10);
        h.compression = kRgb;
    } else {
        width = std::int32_t(read32(info + 4));
        height = std::int32_t(read32(info + 8));
        h.bitCount = read16(info + 14);
        h.compression = read32(info + 16);
        clrUsed = read32(info + 32);
    }

    if (h.compression == kJpeg || h.compression == kPng)
        return BmpError::Unsupported;
    if (h.compression > kAlphaBitFields)
        return BmpError::Unsupported;
    int bpp = h.bitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return BmpError::Unsupported;
    bool fields = h.compression == kBitFields || h.compression == kAlphaBitFields;
    if ((h.compression == kRle8 && bpp != 8) || (h.compression == kRle4 && bpp != 4) ||
        (fields && bpp != 16 && bpp != 32))
        return BmpError::BadHeader;

    if (width <= 0 || height == 0)
        return BmpError::BadHeader;
    h.topDown = height < 0;
    if (h.topDown)
        height = -height;
    if (h.topDown && (h.compression == kRle8 || h.compression == kRle4))
        return BmpError::BadHeader;
    if (width > kMaxBitmapSide || height > kMaxBitmapSide ||
        std::uint64_t(width) * std::uint64_t(height) > kMaxBitmapPixels)
        return BmpError::TooLarge;
    h.width = int(width);
    h.height = int(height);

    // Bit-field masks sit in the larger headers, or just after the 40-byte one.
    std::size_t headerEnd = kFileHeaderSize + infoSize;
    if (fields) {
        int maskCount = h.compression == kAlphaBitFields ? 4 : 3;
        const std::uint8_t* masks = info + 40;
        if (infoSize == kInfoHeaderSize) {
            if (size < headerEnd + 4 * std::size_t(maskCount))
                return BmpError::Truncated;
            headerEnd += 4 * std::size_t(maskCount);
        }
        if (!makeChannel(read32(masks), bpp, h.red) || !makeChannel(read32(masks + 4), bpp, h.green) ||
            !makeChannel(read32(masks + 8), bpp, h.blue))
            return BmpError::BadHeader;
    } else if (bpp == 16) {
        makeChannel(0x7C00, 16, h.red);
        makeChannel(0x03E0, 16, h.green);
        makeChannel(0x001F, 16, h.blue);
    } else if (bpp == 32) {
        makeChannel(0x00FF0000, 32, h.red);
        makeChannel(0x0000FF00, 32, h.green);
        makeChannel(0x000000FF, 32, h.blue);
    }

    if (offBits >= size)
        return BmpError::Truncated;
    if (offBits < headerEnd)
        return BmpError::BadHeader;
    h.pixelOffset = offBits;

    if (bpp <= 8) {
        std::uint32_t limit = 1u << bpp;
        std::size_t entrySize = infoSize == kCoreHeaderSize ? 3 : 4;
        // Without a count (the core header has none, 0 in the others) the palette is as
        // long as the depth allows and the room before the pixels holds.
        std::uint64_t count;
        if (clrUsed > limit)
            return BmpError::BadPalette;
        if (clrUsed == 0)
            count = std::min<std::uint64_t>(limit, (offBits - headerEnd) / entrySize);
        else
            count = clrUsed;
        if (headerEnd + count * entrySize > size)
            return BmpError::BadPalette;
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint8_t* e = data + headerEnd + i * entrySize;
            h.palette[i] = rgb(e[2], e[1], e[0]);
        }
        h.paletteCount = int(count);
    }
    return BmpError::None;
}

Colour paletteColour(const Header& h, unsigned index)
{
    return index < unsigned(h.paletteCount) ? h.palette[index] : rgb(0, 0, 0);
}

// A 16- or 32-bit pixel through the header's channel masks.
Colour maskedColour(const Header& h, std::uint32_t pixel)
{
    return rgb(readChannel(pixel, h.red), readChannel(pixel, h.green), readChannel(pixel, h.blue));
}

// Uncompressed rows, padded to four bytes; the last row may lack its padding.
BmpError decodeRows(const std::uint8_t* data, std::size_t size, const Header& h, Image& out)
{
    std::uint64_t rowSize = (std::uint64_t(h.width) * h.bitCount + 31) / 32 * 4;
    std::uint64_t lastRow = (std::uint64_t(h.width) * h.bitCount + 7) / 8;
    if (rowSize * std::uint64_t(h.height - 1) + lastRow > size - h.pixelOffset)
        return BmpError::Truncated;
    out.width = h.width;
    out.height = h.height;
    out.pixels.assign(std::size_t(h.width) * std::size_t(h.height), 0);
    for (int r = 0; r < h.height; ++r) {
        const std::uint8_t* row = data + h.pixelOffset + std::size_t(rowSize) * std::size_t(r);
        int y = h.topDown ? r : h.height - 1 - r;
        Colour* px = out.pixels.data() + std::size_t(y) * std::size_t(h.width);
        switch (h.bitCount) {
        case 1:
        case 4:
        case 8: {
            int perByte = 8 / h.bitCount;
            unsigned mask = (1u << h.bitCount) - 1;
            for (int x = 0; x < h.width; ++x) {
                int shift = 8 - h.bitCount * (x % perByte + 1);
                px[x] = paletteColour(h, (row[x / perByte] >> shift) & mask);
            }
            break;
        }
        case 16:
            for (int x = 0; x < h.width; ++x)
                px[x] = maskedColour(h, read16(row + 2 * x));
            break;
        case 24:
            for (int x = 0; x < h.width; ++x)
                px[x] = rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            break;
        case 32:
            for (int x = 0; x < h.width; ++x)
                px[x] = maskedColour(h, read32(row + 4 * x));
            break;
        }
    }
    return BmpError::None;
}

// Run-length coded 8- or 4-bit pixels, stored bottom-up. Pixels the stream skips (end of
// line, delta, early end of bitmap) stay black. Many writers pad each row's runs to a
// multiple of four pixels: pixels past the row's end are dropped, not wrapped onto the
// next row; a run on a row past the last one is refused.
BmpError decodeRle(const std::uint8_t* data, std::size_t size, const Header& h, Image& out)
{
    out.width = h.width;
    out.height = h.height;
    out.pixels.assign(std::size_t(h.width) * std::size_t(h.height), 0);
    bool four = h.compression == kRle4;
    const std::uint8_t* p = data + h.pixelOffset;
    const std::uint8_t* end = data + size;
    int x = 0, y = 0; // y counts from the bottom row
    auto put = [&](unsigned index) {
        if (x >= h.width)
            return; // clipped at the row's end
        out.pixels[std::size_t(h.height - 1 - y) * std::size_t(h.width) + std::size_t(x++)] =
            paletteColour(h, index);
    };
    for (;;) {
        if (end - p < 2)
            return y >= h.height ? BmpError::None : BmpError::Truncated;
        int count = p[0];
        int value = p[1];
        p += 2;
        if (count > 0) { // a run of one index, or of two alternating nibbles
            if (y >= h.height)
                return BmpError::BadRle;
            for (int i = 0; i < count; ++i)
                put(four ? ((i & 1) ? value & 15 : value >> 4) : value);
        } else if (value == 0) { // end of line
            x = 0;
            y = std::min(y + 1, h.height);
        } else if (value == 1) { // end of bitmap
            return BmpError::None;
        } else if (value == 2) { // delta: move right and up
            if (end - p < 2)
                return BmpError::Truncated;
            int dx = p[0], dy = p[1];
            p += 2;
            if (dx > h.width - x || dy >= h.height - y)
                return BmpError::BadRle;
            x += dx;
            y += dy;
        } else { // absolute: `value` indices follow, padded to a 16-bit boundary
            std::size_t bytes = four ? (std::size_t(value) + 1) / 2 : std::size_t(value);
            std::size_t padded = (bytes + 1) & ~std::size_t(1);
            if (y >= h.height)
                return BmpError::BadRle;
            if (std::size_t(end - p) < bytes)
                return BmpError::Truncated;
            for (int i = 0; i < value; ++i)
                put(four ? ((i & 1) ? p[i / 2] & 15 : p[i / 2] >> 4) : p[i]);
            p += std::min(padded, std::size_t(end - p));
        }
    }
}


} // namespace

const char* bmpErrorText(BmpError e)
{
    switch (e) {
    case BmpError::None: return "no error";
    case BmpError::Open: return "the file could not be opened";
    case BmpError::NotBitmap: return "not a bitmap file";
    case BmpError::Truncated: return "the file ends too early";
    case BmpError::BadHeader: return "invalid bitmap header";
    case BmpError::Unsupported: return "unsupported bitmap format";
    case BmpError::TooLarge: return "the picture is too large";
    case BmpError::BadPalette: return "invalid palette";
    case BmpError::BadRle: return "invalid run-length data";
    case BmpError::Write: return "the file could not be written";
    }
    return "unknown error";
}

BmpError decodeBmp(const std::uint8_t* data, std::size_t size, Image& out)
{
    if (data == nullptr)
        size = 0;
    Header h;
    BmpError e = parseHeader(data, size, h);
    if (e != BmpError::None)
        return e;
    Image decoded;
    e = h.compression == kRle8 || h.compression == kRle4 ? decodeRle(data, size, h, decoded)
                                                         : decodeRows(data, size, h, decoded);
    if (e == BmpError::None)
        out = std::move(decoded);
    return e;
}

BmpError readBmpFile(const std::filesystem::path& path, Image& out)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return BmpError::Open;
    std::uintmax_t length = std::filesystem::file_size(path, ec);
    if (ec)
        return BmpError::Open;
    if (length > kMaxFileBytes)
        return BmpError::TooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return BmpError::Open;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    if (length > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(length)))
        return BmpError::Open;
    return decodeBmp(bytes.data(), bytes.size(), out);
}

std::vector<std::uint8_t> encodeBmp24(const Surface& src, int width, int height)
{
    width = std::clamp(width, 0, src.width);
    height = std::clamp(height, 0, src.height);
    if (width == 0 || height == 0)
        return {};
    std::size_t rowSize = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
    std::size_t imageSize = rowSize * std::size_t(height);
    std::size_t offset = kFileHeaderSize + kInfoHeaderSize;
    std::vector<std::uint8_t> out(offset + imageSize, 0);
    std::uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, std::uint32_t(out.size()));
    put32(p + 10, std::uint32_t(offset));
    std::uint8_t* info = p + kFileHeaderSize;
    put32(info, kInfoHeaderSize);
    put32(info + 4, std::uint32_t(width));
    put32(info + 8, std::uint32_t(height));
    put16(info + 12, 1);  // planes
    put16(info + 14, 24); // bits per pixel
    put32(info + 16, kRgb);
    put32(info + 20, std::uint32_t(imageSize));
    put32(info + 24, kPixelsPerMetre);
    put32(info + 28, kPixelsPerMetre);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = p + offset + rowSize * std::size_t(height - 1 - y);
        if (src.format == PixelFormat::Bgr24) {
            std::memcpy(row, rowBytes(src, y), std::size_t(width) * 3);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            Colour c = pixelAt(src, x, y);
            row[3 * x] = std::uint8_t(blue(c));
            row[3 * x + 1] = std::uint8_t(green(c));
            row[3 * x + 2] = std::uint8_t(red(c));
        }
    }
    return out;
}

BmpError writeBmpFile(const std::filesystem::path& path, const Surface& src, int width, int height)
{
    std::vector<std::uint8_t> bytes = encodeBmp24(src, width, height);
    if (bytes.empty())
        return BmpError::BadHeader;
    return base::writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
               ? BmpError::None
               : BmpError::Write;
}

} // namespace raster
