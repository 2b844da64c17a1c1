// Surface creation and the primitive operations: block, masked and stretched copies,
// fills, single pixels, lines, frames and Bezier curves, for both pixel formats.
// Every rectangle is clipped against every surface it touches before any byte is read.
#include "raster/surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace raster {

namespace {

// How a copied pixel is combined with the destination.
enum class Combine : std::uint8_t {
    Replace, // opaque copy
    And,     // destination AND source, per channel
    Or,      // destination OR source, per channel
};

// One axis of a clipped copy.
struct Span {
    int dst = 0;    // first destination coordinate
    int src = 0;    // first source coordinate
    int length = 0; // number of pixels, > 0
};

// Destination offsets [first, last) along one axis of a stretch that land inside both surfaces.
struct Range {
    long long first = 0; // first offset into the destination rectangle
    long long last = 0;  // one past the last
};

template <PixelFormat F>
constexpr int kPixelBytes = F == PixelFormat::Word32 ? 4 : 3;

int pixelBytes(PixelFormat f) { return f == PixelFormat::Word32 ? 4 : 3; }

template <PixelFormat F>
Colour loadPixel(const std::uint8_t* p)
{
    if constexpr (F == PixelFormat::Word32) {
        Colour c;
        std::memcpy(&c, p, sizeof c);
        return c;
    } else {
        return Colour(p[2]) | (Colour(p[1]) << 8) | (Colour(p[0]) << 16);
    }
}

template <PixelFormat F>
void storePixel(std::uint8_t* p, Colour c)
{
    if constexpr (F == PixelFormat::Word32) {
        std::memcpy(p, &c, sizeof c);
    } else {
        p[0] = std::uint8_t(c >> 16);
        p[1] = std::uint8_t(c >> 8);
        p[2] = std::uint8_t(c);
    }
}

// Clips one axis of a copy of n pixels from source start s to destination start d.
// Works in 64 bits so that any int coordinates from data files are safe.
bool clipSpan(long long d, long long s, long long n, int dstSize, int srcSize, Span& out)
{
    if (n <= 0)
        return false;
    const long long lo = std::max({0LL, -d, -s});
    const long long hi = std::min({n, dstSize - d, srcSize - s});
    if (hi <= lo)
        return false;
    out = {int(d + lo), int(s + lo), int(hi - lo)};
    return true;
}

// Combines n pixels of a source row into a destination row. When both rows are the same
// memory and the destination lies to the right, the pixels are taken right to left.
template <PixelFormat D, PixelFormat S, Combine C>
void combineRow(std::uint8_t* dst, const std::uint8_t* src, int n, bool backwards)
{
    for (int k = 0; k < n; ++k) {
        const int i = backwards ? n - 1 - k : k;
        std::uint8_t* d = dst + std::size_t(i) * kPixelBytes<D>;
        const Colour c = loadPixel<S>(src + std::size_t(i) * kPixelBytes<S>);
        if constexpr (C == Combine::Replace)
            storePixel<D>(d, c);
        else if constexpr (C == Combine::And)
            storePixel<D>(d, loadPixel<D>(d) & c);
        else
            storePixel<D>(d, loadPixel<D>(d) | c);
    }
}

template <Combine C>
void combineRowAny(const Surface& dst, std::uint8_t* d, const Surface& src, const std::uint8_t* s, int n,
                   bool backwards)
{
    constexpr PixelFormat W = PixelFormat::Word32;
    constexpr PixelFormat B = PixelFormat::Bgr24;
    if (dst.format == W && src.format == W)
        combineRow<W, W, C>(d, s, n, backwards);
    else if (dst.format == W)
        combineRow<W, B, C>(d, s, n, backwards);
    else if (src.format == W)
        combineRow<B, W, C>(d, s, n, backwards);
    else
        combineRow<B, B, C>(d, s, n, backwards);
}

// The clipped rectangle copy behind blockCopy and maskedCopy.
void combineRect(Surface& dst, int x, int y, int width, int height, const Surface& src, int sx, int sy,
                 Combine how)
{
    Span cx, cy;
    if (!clipSpan(x, sx, width, dst.width, src.width, cx) ||
        !clipSpan(y, sy, height, dst.height, src.height, cy))
        return;
    const bool same = dst.bytes.data() == src.bytes.data();
    const bool bottomUp = same && cy.dst > cy.src; // rows below are written before they are read
    const bool rightToLeft = same && cx.dst > cx.src;
    const int dstBytes = pixelBytes(dst.format);
    const int srcBytes = pixelBytes(src.format);
    const std::size_t rowLength = std::size_t(cx.length) * dstBytes;
    if (how == Combine::Replace && dst.format == src.format && rowLength == std::size_t(dst.stride) &&
        dst.stride == src.stride) {
        // Whole rows of equally laid out surfaces: one contiguous block. A single move is
        // also much faster than row moves whose ends share their offsets within a page.
        std::memmove(rowBytes(dst, cy.dst), rowBytes(src, cy.src), rowLength * cy.length);
        return;
    }
    for (int k = 0; k < cy.length; ++k) {
        const int r = bottomUp ? cy.length - 1 - k : k;
        std::uint8_t* d = rowBytes(dst, cy.dst + r) + std::size_t(cx.dst) * dstBytes;
        const std::uint8_t* s = rowBytes(src, cy.src + r) + std::size_t(cx.src) * srcBytes;
        if (how == Combine::Replace && dst.format == src.format)
            std::memmove(d, s, rowLength);
        else if (how == Combine::Replace)
            combineRowAny<Combine::Replace>(dst, d, src, s, cx.length, false);
        else if (how == Combine::And)
            combineRowAny<Combine::And>(dst, d, src, s, cx.length, rightToLeft && cy.dst == cy.src);
        else
            combineRowAny<Combine::Or>(dst, d, src, s, cx.length, rightToLeft && cy.dst == cy.src);
    }
}

// Destination offsets i in [0, dn) of a stretch along one axis for which the destination
// coordinate d + i lies in [0, dstSize) and the source coordinate s + i * sn / dn lies in
// [0, srcSize). The source coordinate never decreases with i, so the set is one range.
bool stretchRange(long long d, long long dn, int dstSize, long long s, long long sn, int srcSize, Range& out)
{
    long long first = std::max(0LL, -d);
    long long last = std::min(dn, dstSize - d);
    if (s < 0) // first i with i * sn >= -s * dn
        first = std::max(first, (-s * dn + sn - 1) / sn);
    const long long room = srcSize - s; // source coordinates left from s
    if (room <= 0)
        return false;
    last = std::min(last, (room * dn + sn - 1) / sn); // i * sn < room * dn
    out = {first, last};
    return first < last;
}

// Gathers one destination row from a source row through a table of source columns.
// Word-to-word rows, the presenting path, are gathered four pixels per store.
template <PixelFormat D, PixelFormat S>
void gatherRow(std::uint8_t* dst, const std::uint8_t* src, const std::uint32_t* columns, int n)
{
    int i = 0;
    if constexpr (D == PixelFormat::Word32 && S == PixelFormat::Word32) {
        for (; i + 4 <= n; i += 4) {
            Colour c[4];
            for (int k = 0; k < 4; ++k)
                std::memcpy(&c[k], src + 4 * std::size_t(columns[i + k]), sizeof(Colour));
            std::memcpy(dst + 4 * std::size_t(i), c, sizeof c);
        }
    }
    for (; i < n; ++i)
        storePixel<D>(dst + std::size_t(i) * kPixelBytes<D>,
                      loadPixel<S>(src + std::size_t(columns[i]) * kPixelBytes<S>));
}

void gatherRowAny(const Surface& dst, std::uint8_t* d, const Surface& src, const std::uint8_t* s,
                  const std::uint32_t* columns, int n)
{
    constexpr PixelFormat W = PixelFormat::Word32;
    constexpr PixelFormat B = PixelFormat::Bgr24;
    if (dst.format == W && src.format == W)
        gatherRow<W, W>(d, s, columns, n);
    else if (dst.format == W)
        gatherRow<W, B>(d, s, columns, n);
    else if (src.format == W)
        gatherRow<B, W>(d, s, columns, n);
    else
        gatherRow<B, B>(d, s, columns, n);
}

void plot(Surface& s, long long x, long long y, Colour c)
{
    if (x >= 0 && y >= 0 && x < s.width && y < s.height)
        setPixelAt(s, int(x), int(y), c);
}

// A Bezier point rounded to the pixel grid. The curve stays inside the hull of its int
// control points; the clamp only guards against rounding at the very ends of int.
int roundCoord(double v) { return int(std::clamp<long long>(std::llround(v), INT32_MIN, INT32_MAX)); }
Point roundPoint(double x, double y) { return {roundCoord(x), roundCoord(y)}; }

} // namespace

Surface makeSurface(int width, int height, PixelFormat format)
{
    Surface s;
    s.width = std::max(width, 0);
    s.height = std::max(height, 0);
    s.format = format;
    s.stride = s.width * pixelBytes(format);
    s.bytes.assign(std::size_t(s.stride) * std::size_t(s.height), 0);
    return s;
}

void blockCopy(Surface& dst, int x, int y, int width, int height, const Surface& src, int sx, int sy)
{
    combineRect(dst, x, y, width, height, src, sx, sy, Combine::Replace);
}

void maskedCopy(Surface& dst, int x, int y, int width, int height, const Surface& src, int maskX, int maskY,
                int pictureX, int pictureY)
{
    combineRect(dst, x, y, width, height, src, maskX, maskY, Combine::And);
    combineRect(dst, x, y, width, height, src, pictureX, pictureY, Combine::Or);
}

void stretchCopy(Surface& dst, Rect to, const Surface& src, Rect from)
{
    if (to.width <= 0 || to.height <= 0 || from.width <= 0 || from.height <= 0)
        return;
    Range cols, rows;
    if (!stretchRange(to.x, to.width, dst.width, from.x, from.width, src.width, cols) ||
        !stretchRange(to.y, to.height, dst.height, from.y, from.height, src.height, rows))
        return;
    if (from.width == to.width && from.height == to.height) {
        blockCopy(dst, to.x, to.y, to.width, to.height, src, from.x, from.y); // one to one
        return;
    }
    if (dst.bytes.data() == src.bytes.data()) {
        // Stretching within one surface reads from a snapshot, as if the source were read first.
        const Surface snapshot = src;
        stretchCopy(dst, to, snapshot, from);
        return;
    }
    const int n = int(cols.last - cols.first);
    const int dstBytes = pixelBytes(dst.format);
    const int srcBytes = pixelBytes(src.format);
    const int dx = int(to.x + cols.first);
    // Source columns of the clipped destination columns, computed once for all rows.
    std::vector<std::uint32_t> columns(std::size_t(n), 0);
    for (int i = 0; i < n; ++i)
        columns[std::size_t(i)] = std::uint32_t(from.x + (cols.first + i) * from.width / to.width);
    const bool straight = from.width == to.width && dst.format == src.format; // columns map one to one
    long long previous = -1;
    for (long long j = rows.first; j < rows.last; ++j) {
        const long long sy = from.y + j * from.height / to.height;
        std::uint8_t* d = rowBytes(dst, int(to.y + j)) + std::size_t(dx) * dstBytes;
        if (sy == previous)
            std::memcpy(d, d - dst.stride, std::size_t(n) * dstBytes);
        else if (straight)
            std::memcpy(d, rowBytes(src, int(sy)) + std::size_t(columns[0]) * srcBytes,
                        std::size_t(n) * dstBytes);
        else
            gatherRowAny(dst, d, src, rowBytes(src, int(sy)), columns.data(), n);
        previous = sy;
    }
}

void fillRect(Surface& s, int x, int y, int width, int height, Colour c)
{
    Span cx, cy;
    if (!clipSpan(x, x, width, s.width, s.width, cx) || !clipSpan(y, y, height, s.height, s.height, cy))
        return;
    const int bytes = pixelBytes(s.format);
    std::uint8_t* first = rowBytes(s, cy.dst) + std::size_t(cx.dst) * bytes;
    for (int i = 0; i < cx.length; ++i) {
        if (s.format == PixelFormat::Word32)
            storePixel<PixelFormat::Word32>(first + std::size_t(i) * 4, c);
        else
            storePixel<PixelFormat::Bgr24>(first + std::size_t(i) * 3, c);
    }
    for (int r = 1; r < cy.length; ++r)
        std::memcpy(first + std::size_t(r) * s.stride, first, std::size_t(cx.length) * bytes);
}

Colour readPixel(const Surface& s, int x, int y) { return contains(s, x, y) ? pixelAt(s, x, y) : 0; }

void writePixel(Surface& s, int x, int y, Colour c)
{
    if (contains(s, x, y))
        setPixelAt(s, x, y, c);
}

void drawLine(Surface& s, Point from, Point to, Colour c)
{
    // Bresenham along the major axis: step k (0 <= k < n) moves one pixel on the major
    // axis and round(k * m / n) pixels on the minor axis, halves rounded up.
    const long long dx = (long long)to.x - from.x;
    const long long dy = (long long)to.y - from.y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long n = xMajor ? std::llabs(dx) : std::llabs(dy);
    const long long m = xMajor ? std::llabs(dy) : std::llabs(dx);
    if (n == 0)
        return;
    const long long majorStart = xMajor ? from.x : from.y;
    const long long minorStart = xMajor ? from.y : from.x;
    const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long majorSize = xMajor ? s.width : s.height;
    // Only the steps whose major coordinate lies on the surface are walked.
    long long first = majorStep > 0 ? -majorStart : majorStart - (majorSize - 1);
    long long last = majorStep > 0 ? majorSize - majorStart : majorStart + 1;
    first = std::max(first, 0LL);
    last = std::min(last, n);
    if (first >= last)
        return;
    // Minor offset q and remainder r of (2 k m + n) / (2 n) at the first step walked.
    const __int128 numerator = __int128(2) * first * m + n; // up to 2^66 for extreme end points
    long long q = (long long)(numerator / (2 * n));
    long long r = (long long)(numerator % (2 * n));
    for (long long k = first; k < last; ++k) {
        const long long major = majorStart + k * majorStep;
        const long long minor = minorStart + q * minorStep;
        if (xMajor)
            plot(s, major, minor, c);
        else
            plot(s, minor, major, c);
        r += 2 * m;
        if (r >= 2 * n) {
            r -= 2 * n;
            ++q;
        }
    }
}

void frameRect(Surface& s, Rect r, Colour c)
{
    if (r.width <= 0 || r.height <= 0)
        return;
    // Edges beyond the surface are moved to just outside it, which keeps what is visible
    // and keeps the arithmetic below within int.
    const int left = int(std::clamp<long long>(r.x, -1, s.width));
    const int top = int(std::clamp<long long>(r.y, -1, s.height));
    const int right = int(std::clamp<long long>((long long)r.x + r.width - 1, -1, s.width));
    const int bottom = int(std::clamp<long long>((long long)r.y + r.height - 1, -1, s.height));
    fillRect(s, left, top, right - left + 1, 1, c);
    if (bottom > top)
        fillRect(s, left, bottom, right - left + 1, 1, c);
    if (bottom - top > 1) {
        fillRect(s, left, top + 1, 1, bottom - top - 1, c);
        if (right > left)
            fillRect(s, right, top + 1, 1, bottom - top - 1, c);
    }
}

void drawBezier(Surface& s, const Point* points, int count, Colour c)
{
    if (points == nullptr || count < 4)
        return;
    constexpr int kMinSteps = 4;
    constexpr int kMaxSteps = 4096;
    for (int seg = 0; seg + 3 < count; seg += 3) {
        const Point* p = points + seg;
        double length = 0;
        for (int i = 0; i < 3; ++i)
            length += std::hypot(double(p[i + 1].x) - p[i].x, double(p[i + 1].y) - p[i].y);
        // About one line per 4 pixels of control polygon.
        const int steps = int(std::clamp(length / 4, double(kMinSteps), double(kMaxSteps)));
        Point prev = p[0];
        for (int k = 1; k <= steps; ++k) {
            const double t = double(k) / steps;
            const double u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, d = t * t * t;
            const Point next = k == steps ? p[3]
                                          : roundPoint(a * p[0].x + b * p[1].x + cc * p[2].x + d * p[3].x,
                                                       a * p[0].y + b * p[1].y + cc * p[2].y + d * p[3].y);
            drawLine(s, prev, next, c);
            prev = next;
        }
    }
}

} // namespace raster
