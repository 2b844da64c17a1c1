// Pixel surfaces and the primitive operations on them: copies, stretches, fills,
// pixels, lines, frames and Bezier curves. Every operation clips to both surfaces,
// because many coordinates come from data files. No platform facility is used here.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace raster {

// A colour as a 32-bit word: red in the low byte, then green, then blue.
using Colour = std::uint32_t;

constexpr Colour rgb(int r, int g, int b)
{
    return Colour(r & 255) | (Colour(g & 255) << 8) | (Colour(b & 255) << 16);
}
constexpr int red(Colour c) { return int(c & 255); }
constexpr int green(Colour c) { return int((c >> 8) & 255); }
constexpr int blue(Colour c) { return int((c >> 16) & 255); }

// Display-format surfaces hold one 32-bit colour word per pixel (the layout above,
// top byte 0). The pixel surface is 24-bit with rows of blue, green, red bytes so that
// code can edit its bytes directly; every operation accepts both formats.
enum class PixelFormat : std::uint8_t {
    Word32, // one Colour per pixel
    Bgr24,  // 3 bytes per pixel, blue, green, red; rows of 3 x width bytes
};

struct Surface {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Word32;
    int stride = 0;                  // bytes per row
    std::vector<std::uint8_t> bytes; // row 0 first (top-down)
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct Point {
    int x = 0, y = 0;
};

Surface makeSurface(int width, int height, PixelFormat format = PixelFormat::Word32);

// Row access for code that edits bytes itself (the pixel surface above all).
inline std::uint8_t* rowBytes(Surface& s, int y) { return s.bytes.data() + std::size_t(y) * s.stride; }
inline const std::uint8_t* rowBytes(const Surface& s, int y)
{
    return s.bytes.data() + std::size_t(y) * s.stride;
}
inline bool contains(const Surface& s, int x, int y) { return x >= 0 && y >= 0 && x < s.width && y < s.height; }

// Unchecked pixel access for loops that have clipped to the surface already.
inline Colour pixelAt(const Surface& s, int x, int y)
{
    const std::uint8_t* p = rowBytes(s, y);
    if (s.format == PixelFormat::Bgr24) {
        p += 3 * std::size_t(x);
        return rgb(p[2], p[1], p[0]);
    }
    Colour c;
    std::memcpy(&c, p + 4 * std::size_t(x), sizeof c);
    return c;
}
inline void setPixelAt(Surface& s, int x, int y, Colour c)
{
    std::uint8_t* p = rowBytes(s, y);
    if (s.format == PixelFormat::Bgr24) {
        p += 3 * std::size_t(x);
        p[0] = std::uint8_t(blue(c));
        p[1] = std::uint8_t(green(c));
        p[2] = std::uint8_t(red(c));
        return;
    }
    std::memcpy(p + 4 * std::size_t(x), &c, sizeof c);
}

// Opaque copy of a rectangle; source and destination may be the same surface, and
// overlapping rectangles behave as if the source were read first.
void blockCopy(Surface& dst, int x, int y, int width, int height, const Surface& src, int sx, int sy);

// Small picture with a transparent background: the mask rectangle (black where the
// picture shows) is ANDed into the destination, then the picture rectangle ORed in.
void maskedCopy(Surface& dst, int x, int y, int width, int height, const Surface& src, int maskX, int maskY,
                int pictureX, int pictureY);

// Nearest-neighbour stretch: pixels are replicated or dropped, never blended. Source
// pixel for destination column i is sx + i * sw / dw (likewise for rows).
void stretchCopy(Surface& dst, Rect to, const Surface& src, Rect from);

void fillRect(Surface& s, int x, int y, int width, int height, Colour c);
Colour readPixel(const Surface& s, int x, int y); // 0 outside the surface
void writePixel(Surface& s, int x, int y, Colour c);

// One-pixel line from `from` to `to`, the end point excluded.
void drawLine(Surface& s, Point from, Point to, Colour c);
void frameRect(Surface& s, Rect r, Colour c);
// Cubic Bezier curves through 1 + 3n points (each segment shares its start with the
// previous end), drawn as one-pixel lines.
void drawBezier(Surface& s, const Point* points, int count, Colour c);

} // namespace raster
