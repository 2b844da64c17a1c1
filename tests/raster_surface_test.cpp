// Tests of the surface primitives against pixel-by-pixel reference results: block copies
// clipped at every edge and overlapping within one surface, every pair of pixel formats,
// masked copies, stretches, fills, single pixels, lines, frames and Bezier curves.
#include "raster/surface.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using raster::Colour;
using raster::PixelFormat;
using raster::Point;
using raster::Rect;
using raster::rgb;
using raster::Surface;

constexpr PixelFormat kW = PixelFormat::Word32;
constexpr PixelFormat kB = PixelFormat::Bgr24;
// The three channels differ, so a red and blue swap changes the value, and none is zero, so ink
// stands out from the black that makeSurface leaves.
constexpr Colour kInk = rgb(250, 240, 230);

struct FormatPair {
    PixelFormat dst, src;
};
// Each entry gives the destination format first, while pairName prints source first: {kW, kB} is
// reported as "Bgr24->Word32".
const FormatPair kFormatPairs[] = {{kW, kW}, {kW, kB}, {kB, kW}, {kB, kB}};

std::string formatName(PixelFormat f) { return f == kW ? "Word32" : "Bgr24"; }
std::string pairName(FormatPair p) { return formatName(p.src) + "->" + formatName(p.dst); }

// Distinct colours with all three channels varying, different per seed.
Colour pattern(int x, int y, int seed)
{
    // One step right adds 37 to red and one step down adds 5, modulo 256, so a copy that is off by
    // a column or a row shows up. With seed 1, pixel (2, 3) gets red 74 + 15 + 1 = 90, green 159 +
    // 6 + 7 = 172 and blue 22 + 87 + 13 = 122.
    return rgb((x * 37 + y * 5 + seed) & 255, (y * 53 + x * 3 + seed * 7) & 255,
               (x * 11 + y * 29 + seed * 13) & 255);
}

Surface patterned(int width, int height, PixelFormat f, int seed)
{
    // Filling goes through writePixel, so every test that starts from a pattern also relies on the
    // byte layout checked in PixelSurfaceBytesAreBlueGreenRedTopDown.
    Surface s = raster::makeSurface(width, height, f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            raster::writePixel(s, x, y, pattern(x, y, seed));
    return s;
}

// A surface's pixels, row by row.
struct Pixels {
    // Holding colours instead of raw bytes lets a Word32 picture be compared with a Bgr24 one.
    // get() does no range check, so a caller must test inside() first or use coordinates known to
    // fit. Both take long long so that offsets derived from INT_MIN or INT_MAX reach them
    // unwrapped.
    int width = 0, height = 0;
    std::vector<Colour> at; // row-major
    Colour get(long long x, long long y) const { return at[std::size_t(y * width + x)]; }
    bool inside(long long x, long long y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

Pixels snapshot(const Surface& s)
{
    Pixels p{s.width, s.height, {}};
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            p.at.push_back(raster::readPixel(s, x, y));
    return p;
}

// Reports the first pixel that differs from the expected picture.
void expectPixels(const Surface& s, const Pixels& want, const std::string& what)
{
    // want must have the size of s, because its length drives the loop and its width turns an
    // index back into a position: index 50 at width 23 is pixel (4, 2). The function stops after
    // one mismatch so that a bad case gives one message, and ADD_FAILURE lets the remaining cases
    // run.
    const Pixels got = snapshot(s);
    for (std::size_t i = 0; i < want.at.size(); ++i) {
        if (got.at[i] != want.at[i]) {
            ADD_FAILURE() << what << ": pixel (" << i % want.width << ", " << i / want.width << ") is "
                          << std::hex << got.at[i] << ", expected " << want.at[i];
            return;
        }
    }
}

// What a block copy must produce: every destination pixel whose offset into the
// rectangle maps to a source pixel takes that source pixel, read before any write.
Pixels referenceCopy(Pixels dst, const Pixels& src, long long x, long long y, long long w, long long h,
                     long long sx, long long sy)
{
    // Writes go to a separate picture, so src may be the same snapshot as dst and still be read as
    // it was before the copy.
    Pixels out = dst;
    for (long long Y = 0; Y < dst.height; ++Y) {
        for (long long X = 0; X < dst.width; ++X) {
            // The loops visit destination pixels, not the rectangle, so a width of INT_MAX costs
            // no extra time. The offsets are long long because X - INT_MIN does not fit an int. In
            // the case "left of destination" x is -3, so column 0 has offset 3 and takes source
            // column 3.
            const long long i = X - x, j = Y - y;
            if (i < 0 || j < 0 || i >= w || j >= h || !src.inside(sx + i, sy + j))
                continue;
            out.at[std::size_t(Y * dst.width + X)] = src.get(sx + i, sy + j);
        }
    }
    return out;
}

// Copy rectangles on a 23 x 17 destination from a 19 x 13 source.
struct CopyCase {
    const char* name;
    int x, y, width, height, sx, sy;
};
// Several cases clip on more than one side. "larger than both" starts at (-5, -5) and reads from
// (-1, -2), so destination (0, 0) takes source (4, 3) and 15 x 10 pixels change before the source
// runs out. "past source right and bottom" leaves 4 x 3 pixels. In "extreme negative start" the
// right end is INT_MIN + INT_MAX = -1, so nothing is visible.
const CopyCase kCopyCases[] = {
    {"inside", 2, 3, 5, 4, 1, 1},
    {"whole source", 0, 0, 19, 13, 0, 0},
    {"left of destination", -3, 2, 6, 4, 0, 0},
    {"above destination", 2, -5, 4, 8, 1, 0},
    {"past destination right", 20, 2, 10, 3, 0, 0},
    {"past destination bottom", 1, 15, 3, 9, 0, 0},
    {"left of and above source", 4, 4, 6, 6, -2, -3},
    {"past source right and bottom", 0, 0, 10, 10, 15, 10},
    {"larger than both", -5, -5, 100, 100, -1, -2},
    {"fully right of destination", 30, 0, 5, 5, 0, 0},
    {"fully above destination", 0, -10, 5, 5, 0, 0},
    {"fully right of source", 0, 0, 5, 5, 19, 0},
    {"fully left of source", 0, 0, 5, 5, -5, 0},
    {"zero width", 0, 0, 0, 5, 0, 0},
    {"negative height", 0, 0, 5, -1, 0, 0},
    {"extreme negative start", INT_MIN, 0, INT_MAX, 5, 0, 0},
    {"extreme sizes", 0, 0, INT_MAX, INT_MAX, INT_MIN, INT_MIN},
    {"extreme start", INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0},
    {"extreme source start", 0, 0, 8, 8, INT_MAX, 3},
};

TEST(RasterBlockCopy, ClipsAgainstBothSurfacesForEveryFormatPair)
{
    for (const FormatPair f : kFormatPairs) {
        for (const CopyCase& c : kCopyCases) {
            // The two seeds differ so that a copied pixel can be told from one left alone.
            Surface dst = patterned(23, 17, f.dst, 1);
            const Surface src = patterned(19, 13, f.src, 2);
            // The expected picture has to be taken before blockCopy runs, since it starts from the
            // untouched destination.
            const Pixels want =
                referenceCopy(snapshot(dst), snapshot(src), c.x, c.y, c.width, c.height, c.sx, c.sy);
            raster::blockCopy(dst, c.x, c.y, c.width, c.height, src, c.sx, c.sy);
            expectPixels(dst, want, pairName(f) + " " + c.name);
        }
    }
}

TEST(RasterBlockCopy, OverlapWithinOneSurfaceReadsTheSourceFirst)
{
    // An 8 x 6 block at (6, 5) moved in each direction by less than its size, and two
    // moves that also cross the surface edge.
    const Point kMoves[] = {{2, 0},   {-2, 0}, {0, 3},  {0, -3}, {3, 2},
                            {-3, -2}, {2, -1}, {-1, 2}, {9, 8},  {-7, -6}};
    // With move (2, 0), a plain left-to-right copy would first overwrite (8, 5) with (6, 5) and
    // then read that new value for (10, 5). Opposite moves need opposite copy orders, hence both
    // signs on each axis. Move (9, 8) puts the block at (15, 13), where 5 x 3 of its pixels fit on
    // the 20 x 16 surface.
    for (const PixelFormat f : {kW, kB}) {
        for (const Point m : kMoves) {
            Surface s = patterned(20, 16, f, 3);
            const Pixels before = snapshot(s);
            // The same snapshot serves as destination and source, which is what copying within one
            // surface means.
            const Pixels want = referenceCopy(before, before, 6 + m.x, 5 + m.y, 8, 6, 6, 5);
            raster::blockCopy(s, 6 + m.x, 5 + m.y, 8, 6, s, 6, 5);
            expectPixels(s, want, formatName(f) + " move " + std::to_string(m.x) + "," + std::to_string(m.y));
        }
    }
}

TEST(RasterSurface, PixelSurfaceBytesAreBlueGreenRedTopDown)
{
    Surface s = raster::makeSurface(5, 4, kB);
    // Rows are packed: 5 pixels of 3 bytes give 15, with no padding to a multiple of four, and 4
    // rows give 60. These are ASSERTs because the fixed indexes below need a buffer of that size.
    ASSERT_EQ(s.stride, 15);
    ASSERT_EQ(s.bytes.size(), 60u);
    raster::writePixel(s, 3, 2, rgb(10, 20, 30));
    // Row 2 starts at byte 30 and column 3 is 9 bytes further, so blue is at byte 39, followed by
    // green and red.
    EXPECT_EQ(s.bytes[2 * 15 + 9], 30);
    EXPECT_EQ(s.bytes[2 * 15 + 10], 20);
    EXPECT_EQ(s.bytes[2 * 15 + 11], 10);
    // Setting a byte directly checks readPixel by itself; a write and read through the two
    // functions would still agree if both used the same wrong order.
    s.bytes[0] = 7; // blue of (0, 0)
    EXPECT_EQ(raster::readPixel(s, 0, 0), rgb(0, 0, 7));

    Surface w = raster::makeSurface(3, 2, kW);
    EXPECT_EQ(w.stride, 12);
    raster::writePixel(w, 1, 1, rgb(1, 2, 3));
    const std::uint32_t* word = reinterpret_cast<const std::uint32_t*>(raster::rowBytes(w, 1)) + 1;
    // Red sits in the lowest byte and blue in the third. Comparing the whole word also requires
    // the top byte to be zero.
    EXPECT_EQ(*word, 0x030201u);
}

TEST(RasterSurface, MakeSurfaceClearsToBlackAndRejectsNegativeSizes)
{
    const Surface s = raster::makeSurface(4, 3, kW);
    for (const Colour c : snapshot(s).at)
        EXPECT_EQ(c, 0u);
    // A negative width must give an empty surface; a byte count computed from -4 would become huge
    // once converted to an unsigned size.
    const Surface empty = raster::makeSurface(-4, 3, kB);
    EXPECT_EQ(empty.width, 0);
    EXPECT_TRUE(empty.bytes.empty());
}

TEST(RasterSurface, PixelsOutsideAreIgnoredAndReadAsBlack)
{
    for (const PixelFormat f : {kW, kB}) {
        Surface s = patterned(6, 5, f, 4);
        // The whole buffer is compared because a stray write can land on another valid pixel: in
        // packed rows, (6, 0) is the address of (0, 1).
        const std::vector<std::uint8_t> before = s.bytes;
        const Point kOutside[] = {{-1, 0}, {0, -1}, {6, 0}, {0, 5}, {INT_MIN, INT_MIN}, {INT_MAX, 2}};
        for (const Point p : kOutside) {
            raster::writePixel(s, p.x, p.y, kInk);
            EXPECT_EQ(raster::readPixel(s, p.x, p.y), 0u);
        }
        EXPECT_EQ(s.bytes, before) << formatName(f);
        // The last valid pixel must still be writable, which catches a bounds check that is one
        // too strict.
        raster::writePixel(s, 5, 4, kInk);
        EXPECT_EQ(raster::readPixel(s, 5, 4), kInk);
    }
}

TEST(RasterMaskedCopy, AndsTheMaskThenOrsThePictureWithClipping)
{
    // Source: a 6 x 5 mask at (0, 0) and a picture at (7, 1), both with arbitrary channel
    // values so that the per-channel AND and OR are visible.
    const Rect kTargets[] = {{3, 2, 6, 5}, {-2, -1, 6, 5}, {10, 9, 6, 5}, {0, 0, 0, 5}, {40, 0, 6, 5}};
    for (const FormatPair f : kFormatPairs) {
        for (const Rect t : kTargets) {
            Surface dst = patterned(14, 12, f.dst, 5);
            // At 13 x 7 the source holds both rectangles in full, the picture covering columns 7
            // to 12 and rows 1 to 5, so the clipping here comes from the destination alone.
            const Surface src = patterned(13, 7, f.src, 6);
            const Pixels d = snapshot(dst), s = snapshot(src);
            Pixels want = d;
            for (int y = 0; y < d.height; ++y) {
                for (int x = 0; x < d.width; ++x) {
                    const int i = x - t.x, j = y - t.y;
                    if (i < 0 || j < 0 || i >= t.width || j >= t.height)
                        continue;
                    // Zero bits in the mask clear the destination and the picture is then added.
                    // For one channel, 0xF0 with mask 0x3C and picture 0x03 gives 0x30, then 0x33.
                    want.at[std::size_t(y * d.width + x)] = (d.get(x, y) & s.get(i, j)) | s.get(7 + i, 1 + j);
                }
            }
            raster::maskedCopy(dst, t.x, t.y, t.width, t.height, src, 0, 0, 7, 1);
            expectPixels(dst, want, pairName(f) + " at " + std::to_string(t.x) + "," + std::to_string(t.y));
        }
    }
}

TEST(RasterMaskedCopy, WithinOneSurfaceEachPassReadsItsSourceFirst)
{
    // Mask and picture overlap the destination on the same rows, to either side.
    const Point kTargets[] = {{5, 3}, {1, 3}, {4, 4}, {3, 2}};
    for (const PixelFormat f : {kW, kB}) {
        for (const Point t : kTargets) {
            Surface s = patterned(16, 10, f, 12);
            Pixels want = snapshot(s);
            // One pass: every pixel of the 6 x 4 rectangle at t combined with the pixel at
            // the same offset from (sx, sy), all source pixels taken before the pass.
            auto pass = [&](int sx, int sy, bool isAnd) {
                // The snapshot is renewed for each pass, so the OR pass sees the result of the AND
                // pass wherever the picture overlaps the target. With the target at (5, 3), the OR
                // for (6, 4) reads (5, 3), which has already been masked.
                const Pixels before = want;
                for (int j = 0; j < 4; ++j) {
                    for (int i = 0; i < 6; ++i) {
                        // 16 is the surface width. The index needs no clipping because all the
                        // targets keep the 6 x 4 rectangle inside the 16 x 10 surface.
                        Colour& d = want.at[std::size_t((t.y + j) * 16 + t.x + i)];
                        d = isAnd ? d & before.get(sx + i, sy + j) : d | before.get(sx + i, sy + j);
                    }
                }
            };
            // The mask pass must come first; ORing the picture in before the AND would let the
            // mask clear parts of it.
            pass(3, 3, true);
            pass(4, 2, false);
            raster::maskedCopy(s, t.x, t.y, 6, 4, s, 3, 3, 4, 2);
            expectPixels(s, want, formatName(f) + " at " + std::to_string(t.x) + "," + std::to_string(t.y));
        }
    }
}

TEST(RasterMaskedCopy, PictureRectangleClipsAgainstTheSourceOnItsOwn)
{
    // The picture lies partly past the source's right edge: those columns keep the
    // masked destination.
    Surface dst = raster::makeSurface(4, 1, kW);
    raster::fillRect(dst, 0, 0, 4, 1, rgb(255, 255, 255));
    Surface src = raster::makeSurface(6, 1, kW);
    raster::fillRect(src, 0, 0, 4, 1, rgb(0, 255, 0)); // mask keeps green only
    // The picture has two columns, 4 and 5, although the copy asks for four; its columns 6 and 7
    // would lie past the edge.
    raster::fillRect(src, 4, 0, 2, 1, rgb(9, 0, 9));
    raster::maskedCopy(dst, 0, 0, 4, 1, src, 0, 0, 4, 0);
    // White AND the green mask leaves (0, 255, 0), and ORing (9, 0, 9) gives (9, 255, 9). Columns
    // 2 and 3 stop after the AND.
    EXPECT_EQ(raster::readPixel(dst, 0, 0), rgb(9, 255, 9));
    EXPECT_EQ(raster::readPixel(dst, 1, 0), rgb(9, 255, 9));
    EXPECT_EQ(raster::readPixel(dst, 2, 0), rgb(0, 255, 0));
    EXPECT_EQ(raster::readPixel(dst, 3, 0), rgb(0, 255, 0));
}

// Destination rectangle on a 31 x 23 destination, source rectangle of a 17 x 13 source.
struct StretchCase {
    const char* name;
    Rect to, from;
};
// The extreme cases have exact outcomes too. In "extreme destination" every visible pixel has an
// offset just over 2^30 of 2^31 - 1, about half way, so the whole surface takes source pixel (8,
// 6). In "extreme source" neighbouring destination columns are about 69 million source columns
// apart and step over the source, so nothing changes.
const StretchCase kStretchCases[] = {
    {"identity", {0, 0, 17, 13}, {0, 0, 17, 13}},
    {"identity offset", {5, 4, 9, 7}, {3, 2, 9, 7}},
    {"up twice", {1, 1, 20, 14}, {2, 3, 10, 7}},
    {"up five quarters", {0, 0, 25, 15}, {0, 0, 16, 12}},
    {"down four fifths", {2, 2, 12, 8}, {0, 0, 15, 10}},
    {"down a third", {0, 0, 5, 4}, {1, 0, 15, 12}},
    {"single pixel spread", {3, 3, 9, 6}, {4, 4, 1, 1}},
    {"clipped left and top", {-7, -5, 30, 20}, {0, 0, 17, 13}},
    {"clipped right and bottom", {20, 15, 30, 20}, {0, 0, 17, 13}},
    {"source left of and above", {0, 0, 24, 18}, {-4, -3, 12, 9}},
    {"source past right and bottom", {2, 1, 26, 20}, {10, 8, 13, 10}},
    {"fully outside destination", {31, 0, 5, 5}, {0, 0, 5, 5}},
    {"fully outside source", {0, 0, 5, 5}, {17, 0, 5, 5}},
    {"empty destination", {0, 0, 0, 5}, {0, 0, 5, 5}},
    {"empty source", {0, 0, 5, 5}, {0, 0, 5, -2}},
    {"extreme destination", {INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX}, {0, 0, 17, 13}},
    {"extreme source", {0, 0, 31, 23}, {INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX}},
};

Pixels referenceStretch(Pixels dst, const Pixels& src, Rect to, Rect from)
{
    // Besides describing the empty cases, this keeps a zero size from becoming a divisor below.
    if (to.width <= 0 || to.height <= 0 || from.width <= 0 || from.height <= 0)
        return dst;
    Pixels out = dst;
    for (long long Y = 0; Y < dst.height; ++Y) {
        for (long long X = 0; X < dst.width; ++X) {
            const long long i = X - to.x, j = Y - to.y;
            if (i < 0 || j < 0 || i >= to.width || j >= to.height)
                continue;
            // The offset is scaled before from.x is added, so the division works on non-negative
            // numbers and rounds down even when the source starts at -4. Reducing 15 columns to 5
            // from column 1 maps offset 1 to 1 + 15 / 5 = 4. Offsets count from the unclipped
            // edge: with to.x = -7, widths 17 to 30, column 0 has offset 7 and takes source column
            // 119 / 30 = 3.
            const long long sx = from.x + i * from.width / to.width;
            const long long sy = from.y + j * from.height / to.height;
            if (src.inside(sx, sy))
                out.at[std::size_t(Y * dst.width + X)] = src.get(sx, sy);
        }
    }
    return out;
}

TEST(RasterStretchCopy, MatchesNearestNeighbourReferenceForEveryFormatPair)
{
    for (const FormatPair f : kFormatPairs) {
        for (const StretchCase& c : kStretchCases) {
            Surface dst = patterned(31, 23, f.dst, 7);
            const Surface src = patterned(17, 13, f.src, 8);
            const Pixels want = referenceStretch(snapshot(dst), snapshot(src), c.to, c.from);
            raster::stretchCopy(dst, c.to, src, c.from);
            expectPixels(dst, want, pairName(f) + " " + c.name);
        }
    }
}

TEST(RasterStretchCopy, WithinOneSurfaceReadsTheSourceFirst)
{
    for (const PixelFormat f : {kW, kB}) {
        Surface s = patterned(30, 20, f, 9);
        const Pixels before = snapshot(s);
        // The enlarged rectangle covers most of its own source. Destination (6, 3) reads (2, 1),
        // the first pixel a top-down pass would overwrite.
        const Rect to{2, 1, 24, 16}, from{0, 0, 12, 8};
        raster::stretchCopy(s, to, s, from);
        expectPixels(s, referenceStretch(before, before, to, from), formatName(f));
    }
}

struct FillCase {
    const char* name;
    int x, y, width, height;
};
// On the 9 x 7 surface "left and top" leaves columns 0 to 2 and rows 0 to 1, and "right and
// bottom" leaves a 2 x 2 corner. In "extreme end" x + width does not fit an int, so the end must
// be clipped without a plain int sum.
const FillCase kFillCases[] = {
    {"inside", 2, 1, 3, 2},
    {"whole", 0, 0, 9, 7},
    {"left and top", -2, -3, 5, 5},
    {"right and bottom", 7, 5, 9, 9},
    {"outside", 9, 0, 3, 3},
    {"above", 0, -3, 3, 3},
    {"zero", 1, 1, 0, 0},
    {"negative", 3, 3, -2, 2},
    {"extreme", INT_MIN, INT_MIN, INT_MAX, INT_MAX},
    {"extreme end", INT_MAX, 0, INT_MAX, 7},
};

TEST(RasterFillRect, FillsOnlyTheClippedRectangle)
{
    for (const PixelFormat f : {kW, kB}) {
        for (const FillCase& c : kFillCases) {
            Surface s = patterned(9, 7, f, 10);
            Pixels want = snapshot(s);
            for (long long y = 0; y < 7; ++y)
                for (long long x = 0; x < 9; ++x)
                    if (x >= c.x && y >= c.y && x < (long long)c.x + c.width && y < (long long)c.y + c.height)
                        want.at[std::size_t(y * 9 + x)] = kInk;
            raster::fillRect(s, c.x, c.y, c.width, c.height, kInk);
            expectPixels(s, want, formatName(f) + " " + c.name);
        }
    }
}

// Finds drawn pixels by colour, so the surface must not contain kInk beforehand; its callers start
// from a cleared one. A pixel drawn twice is listed once.
std::vector<Point> inkedPixels(const Surface& s)
{
    std::vector<Point> out;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (raster::readPixel(s, x, y) == kInk)
                out.push_back({x, y});
    return out;
}

bool hasPixel(const std::vector<Point>& v, Point p)
{
    for (const Point q : v)
        if (q.x == p.x && q.y == p.y)
            return true;
    return false;
}

TEST(RasterDrawLine, DrawsFromTheStartAndExcludesTheEndPoint)
{
    struct LineCase {
        Point from, to;
        std::vector<Point> pixels; // exactly the pixels drawn
    };
    // The line to (4, 2) fixes how ties round: at x = 1 the exact y is 0.5 and row 1 is drawn, at
    // x = 3 it is 1.5 and row 2 is drawn. A line from a point to itself is empty because its one
    // pixel is the excluded end.
    const LineCase kCases[] = {
        {{1, 2}, {5, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {{5, 2}, {1, 2}, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}},
        {{3, 6}, {3, 3}, {{3, 6}, {3, 5}, {3, 4}}},
        {{0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{6, 0}, {2, 4}, {{6, 0}, {5, 1}, {4, 2}, {3, 3}}},
        {{0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        {{2, 2}, {2, 2}, {}},
        {{-2, 1}, {2, 1}, {{0, 1}, {1, 1}}},
    };
    for (const LineCase& c : kCases) {
        Surface s = raster::makeSurface(8, 8, kW);
        raster::drawLine(s, c.from, c.to, kInk);
        const std::vector<Point> got = inkedPixels(s);
        // Equal counts plus every expected pixel present make the two sets equal, since neither
        // list holds duplicates.
        EXPECT_EQ(got.size(), c.pixels.size())
            << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
        for (const Point p : c.pixels)
            EXPECT_TRUE(hasPixel(got, p)) << "missing " << p.x << "," << p.y;
    }
}

TEST(RasterDrawLine, ClippedLinesDrawTheSamePixelsAsUnclippedOnes)
{
    // The same lines drawn on a 12 x 10 surface and on a 60 x 50 one with the small
    // surface at (24, 20) must agree inside the small one.
    const Point kEnds[][2] = {{{-20, -15}, {30, 25}}, {{35, 2}, {-24, 9}},     {{5, -20}, {8, 29}},
                              {{-3, 28}, {14, -19}},  {{-24, -20}, {35, -20}}, {{11, 29}, {-6, -20}}};
    // The big surface spans -24 to 35 by -20 to 29 in the small one's coordinates, which contains
    // every end point, so its lines are drawn unclipped. Clipping must keep the original slope and
    // rounding; starting afresh from the point where the line enters would shift some steps.
    for (const auto& e : kEnds) {
        Surface small = raster::makeSurface(12, 10, kB);
        Surface big = raster::makeSurface(60, 50, kW);
        raster::drawLine(small, e[0], e[1], kInk);
        raster::drawLine(big, {e[0].x + 24, e[0].y + 20}, {e[1].x + 24, e[1].y + 20}, kInk);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x)
                ASSERT_EQ(raster::readPixel(small, x, y), raster::readPixel(big, x + 24, y + 20))
                    << e[0].x << "," << e[0].y << " -> " << e[1].x << "," << e[1].y << " at " << x << ","
                    << y;
    }
}

TEST(RasterDrawLine, ExtremeEndPointsDrawTheVisiblePart)
{
    Surface s = raster::makeSurface(16, 12, kW);
    // The horizontal distance here is 2^32 - 1, too large for a 32-bit int.
    raster::drawLine(s, {INT_MIN, 5}, {INT_MAX, 5}, kInk);
    raster::drawLine(s, {-1000000000, -1000000000}, {1000000000, 1000000000}, kInk);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(raster::readPixel(s, x, 5), kInk) << x;
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(raster::readPixel(s, k, k), kInk) << k;
    // The row and the diagonal share pixel (5, 5), hence the minus one.
    EXPECT_EQ(inkedPixels(s).size(), 16u + 12u - 1u);
}

TEST(RasterFrameRect, DrawsOnlyTheBorder)
{
    const Rect kRects[] = {{2, 3, 6, 5},   {1, 1, 1, 1}, {0, 4, 9, 1},
                           {4, 0, 1, 7},   {3, 3, 2, 2}, {-2, -1, 5, 4},
                           {6, 5, 10, 10}, {0, 0, 0, 3}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}};
    for (const PixelFormat f : {kW, kB}) {
        for (const Rect r : kRects) {
            Surface s = patterned(9, 7, f, 11);
            Pixels want = snapshot(s);
            // right and bottom are the last column and row inside the rectangle. For {6, 5, 10,
            // 10} they are 15 and 14, off the surface, so just column 6 and row 5 show and no
            // border may appear along the surface edge. For the extreme rectangle both are -2.
            const long long right = (long long)r.x + r.width - 1, bottom = (long long)r.y + r.height - 1;
            for (long long y = 0; y < 7; ++y) {
                for (long long x = 0; x < 9; ++x) {
                    const bool inRect =
                        r.width > 0 && r.height > 0 && x >= r.x && x <= right && y >= r.y && y <= bottom;
                    if (inRect && (x == r.x || x == right || y == r.y || y == bottom))
                        want.at[std::size_t(y * 9 + x)] = kInk;
                }
            }
            raster::frameRect(s, r, kInk);
            expectPixels(s, want, formatName(f) + " rect " + std::to_string(r.x) + "," + std::to_string(r.y));
        }
    }
}

TEST(RasterDrawBezier, StraightControlPolygonDrawsItsLine)
{
    Surface s = raster::makeSurface(12, 4, kW);
    // Evenly spaced control points make x = 9t, so the curve must give the nine pixels of the line
    // from (0, 1) to (9, 1), without its end.
    const Point p[] = {{0, 1}, {3, 1}, {6, 1}, {9, 1}};
    raster::drawBezier(s, p, 4, kInk);
    const std::vector<Point> got = inkedPixels(s);
    EXPECT_EQ(got.size(), 9u);
    for (int x = 0; x < 9; ++x)
        EXPECT_TRUE(hasPixel(got, {x, 1})) << x;
}

TEST(RasterDrawBezier, CurveIsConnectedStaysInItsHullAndJoinsSegments)
{
    Surface s = raster::makeSurface(64, 48, kB);
    // Points 0 to 3 form the first segment and 3 to 6 the second, with (30, 30) shared. Since the
    // first segment leaves out its end, that pixel has to come from the start of the second.
    const Point p[] = {{4, 40}, {10, 2}, {40, 2}, {30, 30}, {20, 58}, {60, 40}, {60, 20}, {0, 0}};
    // Two segments; the eighth point is ignored, and the hull check below would catch a
    // line towards it.
    raster::drawBezier(s, p, 8, kInk);
    const std::vector<Point> got = inkedPixels(s);
    ASSERT_FALSE(got.empty());
    EXPECT_TRUE(hasPixel(got, {4, 40}));
    EXPECT_TRUE(hasPixel(got, {30, 30}));
    EXPECT_FALSE(hasPixel(got, {60, 20})); // the end point is excluded, like a line's
    for (const Point q : got) {
        EXPECT_TRUE(q.x >= 4 && q.x <= 60 && q.y >= 2 && q.y < 48) << q.x << "," << q.y;
        // A neighbour may touch diagonally. The pixel itself is skipped, otherwise the test would
        // hold for every pixel.
        bool neighbour = false;
        for (const Point r : got)
            neighbour = neighbour ||
                        ((r.x != q.x || r.y != q.y) && std::abs(r.x - q.x) <= 1 && std::abs(r.y - q.y) <= 1);
        EXPECT_TRUE(neighbour) << "isolated pixel " << q.x << "," << q.y;
    }
}

TEST(RasterDrawBezier, PixelsFollowTheTrueCurve)
{
    // Every pixel lies near the exact curve and every part of the curve near a pixel.
    Surface s = raster::makeSurface(200, 120, kW);
    // Two control points lie off the surface, but the curve itself stays on it, which the second
    // loop below needs: a clipped stretch would have no pixels near it.
    const Point p[] = {{10, 110}, {20, -60}, {190, 200}, {180, 10}};
    raster::drawBezier(s, p, 4, kInk);
    std::vector<std::pair<double, double>> curve;
    // Neighbouring samples are less than a quarter of a pixel apart, so measuring to the nearest
    // sample is nearly the distance to the curve.
    for (int k = 0; k <= 4000; ++k) {
        const double t = k / 4000.0, u = 1 - t;
        // The four weights sum to 1. At t = 0.5 they are 0.125, 0.375, 0.375 and 0.125, which
        // gives the point (102.5, 67.5).
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        curve.push_back({a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x,
                         a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y});
    }
    const std::vector<Point> got = inkedPixels(s);
    // Rounding to a pixel centre can cost about 0.71. The limit of 1.5 also covers the last
    // sample, (180, 10), whose own pixel is excluded: a neighbouring pixel is at most about 1.42
    // away.
    auto near = [](double x, double y, double px, double py) { return std::hypot(x - px, y - py) <= 1.5; };
    for (const Point q : got) {
        bool close = false;
        for (const auto& c : curve)
            close = close || near(c.first, c.second, q.x, q.y);
        EXPECT_TRUE(close) << "pixel " << q.x << "," << q.y << " is off the curve";
    }
    for (std::size_t k = 0; k < curve.size(); k += 20) {
        bool close = false;
        for (const Point q : got)
            close = close || near(curve[k].first, curve[k].second, q.x, q.y);
        EXPECT_TRUE(close) << "no pixel near " << curve[k].first << "," << curve[k].second;
    }
}

TEST(RasterDrawBezier, TooFewPointsDrawNothing)
{
    Surface s = raster::makeSurface(8, 8, kW);
    const Point p[] = {{0, 0}, {7, 0}, {7, 7}};
    raster::drawBezier(s, p, 3, kInk);
    // A null array must be ignored even when the count claims a full segment.
    raster::drawBezier(s, nullptr, 4, kInk);
    EXPECT_TRUE(inkedPixels(s).empty());
}

} // namespace
