// Tests of the shared drawing services on the run's surfaces: panels (shadow depth and
// clamping, tint, dimming, frame pieces, panels over the grid's edges), the tiled
// background and its restoration, block-average shrinking and the sample block.
#include "raster/surfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace {

using raster::Colour;
using raster::PixelFormat;
using raster::rgb;
using raster::Surface;
using raster::Surfaces;

// Steps along x add 37, 3 and 11 to red, green and blue, and steps along y add 5, 53 and 29, so a
// copy that is one pixel off or has its axes swapped shows up. With seed 20, pixel (1, 0) is
// rgb(57, 143, 15), blue having wrapped from 271. The colours repeat every 256 pixels along either
// axis.
Colour pattern(int x, int y, int seed)
{
    return rgb((x * 37 + y * 5 + seed) & 255, (y * 53 + x * 3 + seed * 7) & 255,
               (x * 11 + y * 29 + seed * 13) & 255);
}

// Goes through writePixel, so the same seed gives a Word32 and a Bgr24 surface the same colours.
// The format comparison below depends on that.
void paint(Surface& s, int seed)
{
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            raster::writePixel(s, x, y, pattern(x, y, seed));
}

// Colours are stored row by row, so pixel (x, y) sits at y * width + x. Since they come from
// readPixel, snapshots of surfaces with different formats compare equal when their colours do.
std::vector<Colour> snapshot(const Surface& s)
{
    std::vector<Colour> out;
    out.reserve(std::size_t(s.width) * s.height);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            out.push_back(raster::readPixel(s, x, y));
    return out;
}

// The width must be that of the surface the snapshot was taken from, 1400 for a work surface and
// 1024 for the screen; a wrong one silently picks another pixel. Coordinates are not checked.
Colour at(const std::vector<Colour>& pixels, int width, int x, int y)
{
    return pixels[std::size_t(y) * width + x];
}

// Per-channel helpers written from the panel's definition.
Colour perChannel(Colour c, int (*f)(int, int), int arg)
{
    return rgb(f(raster::red(c), arg), f(raster::green(c), arg), f(raster::blue(c), arg));
}
// The floor at 0 is part of the expected result: red 10 darkened by 64 becomes 0 instead of
// wrapping to a bright value.
int minus(int v, int amount) { return std::max(0, v - amount); }
// The amount t is in 256ths: 0 leaves the value alone and 256 gives black. With t = 96, 160/256 of
// the value stays, so 200 becomes 125.
int dim(int v, int t) { return v * (256 - t) / 256; }
// t is the panel's share in 256ths. Both products are added before the one division, so only the
// sum is rounded down: panel 100 over old 0 at t = 160 gives 16000 / 256 = 62. Rounding each term
// separately could come out one lower.
Colour tint(Colour panel, Colour old, int t)
{
    auto mix = [t](int p, int o) { return (p * t + o * (256 - t)) / 256; };
    return rgb(mix(raster::red(panel), raster::red(old)), mix(raster::green(panel), raster::green(old)),
               mix(raster::blue(panel), raster::blue(old)));
}

// The frame picture pixel expected at (x, y) of a frame over the pixel rectangle
// (left, top, w, h), w and h at least 12: 4 x 4 corners, edges stretched from the 4 x 4
// side pieces of the frame picture at (1068, 36) of the parts surface.
std::optional<Colour> framePixel(const Surfaces& s, int left, int top, int w, int h, int x, int y)
{
    const int u = x - left, v = y - top;
    if (u < 0 || v < 0 || u >= w || v >= h)
        return std::nullopt;
    // Sorts an offset into the leading corner (0), the stretched side (1) or the trailing corner
    // (2) and sets `within` to the source pixel 0..3 of that piece. For a size of 120 the side is
    // 112 pixels long, so each source pixel covers 28; for a size of 12 it is 4 long and maps one
    // to one.
    auto piece = [](int offset, int size, int& within) {
        if (offset < 4) {
            within = offset;
            return 0;
        }
        if (offset >= size - 4) {
            within = offset - (size - 4);
            return 2;
        }
        within = (offset - 4) * 4 / (size - 8);
        return 1;
    };
    int px = 0, py = 0;
    const int col = piece(u, w, px), row = piece(v, h, py);
    // The middle has no frame pixel. Callers expect the tinted panel there, or the untouched fill
    // when only the frame is drawn.
    if (col == 1 && row == 1)
        return std::nullopt;
    // The nine pieces lie side by side in a 12 x 12 block, so piece (col, row) begins 4 * col and
    // 4 * row pixels from its corner.
    return raster::readPixel(s.parts, 1068 + 4 * col + px, 36 + 4 * row + py);
}

// Each test gets its own fixture object and so its own surfaces: they begin black, except for the
// parts surface, which is painted so that frame pieces, tiles and the pixel block have
// recognisable pixels. No test can depend on what another one drew.
class RasterPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        raster::createSurfaces(s);
        paint(s.parts, 20);
    }
    Surfaces s;
};

TEST_F(RasterPanel, SurfacesHaveTheirSizesAndFormatsAndStartBlack)
{
    struct Expected {
        const Surface* surface;
        int width, height;
        PixelFormat format;
    };
    // A separate set is needed because SetUp has already painted the fixture's parts surface,
    // which would fail the check for zero bytes.
    Surfaces fresh;
    raster::createSurfaces(fresh);
    const Expected kSurfaces[] = {
        {&fresh.back, 1024, 768, PixelFormat::Word32},   {&fresh.screen, 1024, 768, PixelFormat::Word32},
        {&fresh.parts, 1200, 828, PixelFormat::Word32},  {&fresh.workA, 1400, 1200, PixelFormat::Word32},
        {&fresh.workB, 1400, 1200, PixelFormat::Word32}, {&fresh.pixel, 1024, 768, PixelFormat::Bgr24},
        {&fresh.faces, 1024, 768, PixelFormat::Word32},
    };
    for (const Expected& e : kSurfaces) {
        EXPECT_EQ(e.surface->width, e.width);
        EXPECT_EQ(e.surface->height, e.height);
        EXPECT_EQ(e.surface->format, e.format);
        // Rows are packed without padding: 1400 pixels of 4 bytes make a stride of 5600.
        EXPECT_EQ(e.surface->stride, e.width * (e.format == PixelFormat::Bgr24 ? 3 : 4));
        EXPECT_TRUE(
            std::all_of(e.surface->bytes.begin(), e.surface->bytes.end(), [](auto b) { return b == 0; }));
    }
    EXPECT_EQ(fresh.pixel.stride, 3072);
}

TEST_F(RasterPanel, WithoutShadowOrDimmingOnlyThePanelAndItsFrameChange)
{
    paint(s.screen, 1);
    const std::vector<Colour> before = snapshot(s.screen);
    const Colour panel = rgb(200, 100, 50);
    raster::drawPanel(s, panel, s.screen, 5, 6, 10, 4, 160, 0, false);
    // A cell is 12 pixels and panels start 8 pixels into their column: 5 * 12 + 8 = 68 across, but
    // 6 * 12 = 72 down with no offset. The size is 10 * 12 by 4 * 12.
    const int left = 68, top = 72, w = 120, h = 48;
    const std::vector<Colour> after = snapshot(s.screen);
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 1024; ++x) {
            const Colour old = at(before, 1024, x, y), now = at(after, 1024, x, y);
            const bool inside = x >= left && x < left + w && y >= top && y < top + h;
            const std::optional<Colour> frame = framePixel(s, left, top, w, h, x, y);
            // The order of the choices matters: a frame pixel replaces the screen outright and
            // takes no tint, so it must be asked for before the tint is worked out.
            const Colour want = !inside ? old : frame ? *frame : tint(panel, old, 160);
            ASSERT_EQ(now, want) << "at " << x << "," << y;
        }
    }
}

TEST_F(RasterPanel, ShadowDeepensTowardsItsMiddleAndNeverWraps)
{
    // Panel pixels 68..187 x 72..119, shadow 76..203 x 80..135.
    const Colour dark = rgb(10, 40, 70);
    // A flat dark colour makes each expected value easy to work out, and its red of 10 is low
    // enough that 24 taken from it already needs the clamp.
    raster::fillRect(s.screen, 0, 0, 1024, 768, dark);
    const Colour panel = rgb(200, 100, 50);
    raster::drawPanel(s, panel, s.screen, 5, 6, 10, 4, 160, 0, true);
    struct Probe {
        int x, y;
        Colour want;
    };
    // The shadow takes 8 per pixel of distance to its nearest edge and stops at 64, reached 8
    // pixels in. At (80, 100) the left edge is 4 away, so 32 comes off: green 40 becomes 8, and
    // the tint then gives (100 * 160 + 8 * 96) / 256 = 65.
    const Probe kProbes[] = {
        {200, 100, rgb(0, 16, 46)},   // 3 from the right shadow edge: 24 darker
        {195, 125, rgb(0, 0, 6)},     // deepest: 64 darker, clamped at 0
        {150, 121, rgb(0, 0, 6)},     // just below the panel, deepest
        {100, 135, dark},             // on the bottom shadow edge: distance 0
        {72, 125, dark},              // left of the shadow
        {203, 79, dark},              // above the shadow
        {204, 100, dark},             // right of the shadow
        {100, 100, rgb(125, 62, 33)}, // inside the panel over the deepest shadow
        {80, 100, rgb(125, 65, 45)},  // inside the panel, 4 from the shadow's left edge
        {80, 76, rgb(128, 77, 57)},   // inside the panel above the shadow: tint only
    };
    for (const Probe& p : kProbes)
        EXPECT_EQ(raster::readPixel(s.screen, p.x, p.y), p.want) << "at " << p.x << "," << p.y;
    // Nothing outside the panel and its shadow changes.
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            if (!(x >= 68 && x < 204 && y >= 72 && y < 136)) {
                ASSERT_EQ(raster::readPixel(s.screen, x, y), dark) << "at " << x << "," << y;
            }
}

// Pins the order of the steps. The shadow is subtracted first; then pixels inside the panel are
// tinted and those outside are dimmed, with neither step applied to the other's pixels. Swapping
// shadow and dimming would change results: 200 with a 56 shadow gives 144 * 160 / 256 = 90, while
// dimming first gives 125 - 56 = 69.
TEST_F(RasterPanel, DimmingTintAndShadowCombineAsDefined)
{
    // Question-box panel: pixels 272..751 x 288..479, shadow to 767 x 495.
    paint(s.screen, 2);
    const std::vector<Colour> before = snapshot(s.screen);
    const Colour panel = rgb(0, 0, 128);
    raster::drawPanel(s, panel, s.screen, 22, 24, 40, 16, 192, 96, true);
    auto old = [&](int x, int y) { return at(before, 1024, x, y); };
    EXPECT_EQ(raster::readPixel(s.screen, 300, 320), tint(panel, perChannel(old(300, 320), minus, 64), 192));
    EXPECT_EQ(raster::readPixel(s.screen, 100, 100), perChannel(old(100, 100), dim, 96));
    EXPECT_EQ(raster::readPixel(s.screen, 760, 400),
              perChannel(perChannel(old(760, 400), minus, 56), dim, 96)); // 7 from the right edge
    // The far corner lies outside the panel and its shadow, yet it is dimmed, so dimming covers
    // the surface and not just the panel's surroundings.
    EXPECT_EQ(raster::readPixel(s.screen, 1023, 767), perChannel(old(1023, 767), dim, 96));
}

// The panel covers pixels 8..1015 x 0..767, which leaves strips of 8 pixels at the left and right.
// Those strips are where shadow and dimming can be seen without the tint.
TEST_F(RasterPanel, FullGridPanelWithShadowStaysOnTheSurface)
{
    // 84 x 64 cells from (0, 0): the shadow reaches 1032 x 784, past both surface edges.
    for (Surface* target : {&s.screen, &s.workA}) {
        paint(*target, 3);
        const std::vector<Colour> before = snapshot(*target);
        // The lookups into the snapshot need the target's own width, since the work surface has
        // rows of 1400 pixels.
        const int w = target->width;
        raster::drawPanel(s, rgb(30, 60, 90), *target, 0, 0, 84, 64, 160, 96, true);
        auto old = [&](int x, int y) { return at(before, w, x, y); };
        auto dimmedShadow = [&](int x, int y) {
            return perChannel(perChannel(old(x, y), minus, 64), dim, 96);
        };
        EXPECT_EQ(raster::readPixel(*target, 1020, 700), dimmedShadow(1020, 700));
        // Shadow depth is measured from the unclipped edge at 1031, which is 8 pixels away, so the
        // surface's last pixel has the full 64. Measuring from the clipped edge would give 0 here.
        EXPECT_EQ(raster::readPixel(*target, 1023, 767), dimmedShadow(1023, 767));
        EXPECT_EQ(raster::readPixel(*target, 4, 4), perChannel(old(4, 4), dim, 96));
        if (target == &s.workA) { // only the top-left 1024 x 768 of a larger target takes part
            // Column 1028 and row 770 fall within the shadow's unclipped extent, and the work
            // surface has pixels there, so only the 1024 x 768 limit keeps them unchanged.
            EXPECT_EQ(raster::readPixel(*target, 1028, 100), old(1028, 100));
            EXPECT_EQ(raster::readPixel(*target, 100, 770), old(100, 770));
        }
    }
}

TEST_F(RasterPanel, PanelAboveTheTopAndPastTheRightEdgeIsClipped)
{
    // Column 80, row -3, 10 x 10 cells: pixels 968..1087 x -36..83, shadow to 1103 x 99.
    paint(s.screen, 4);
    const std::vector<Colour> before = snapshot(s.screen);
    const Colour panel = rgb(250, 250, 0);
    raster::drawPanel(s, panel, s.screen, 80, -3, 10, 10, 192, 0, true);
    const std::vector<Colour> after = snapshot(s.screen);
    auto old = [&](int x, int y) { return at(before, 1024, x, y); };
    // Clipping must not move the shadow's edges: row 0 is 28 pixels below the shadow's top at -28,
    // so it already has full depth.
    EXPECT_EQ(at(after, 1024, 1000, 0), tint(panel, perChannel(old(1000, 0), minus, 64), 192));
    // Row 90 is below the panel but 9 pixels above the shadow's last row, hence full depth without
    // tint. Row 99 is that last row, where the depth is 0.
    EXPECT_EQ(at(after, 1024, 1000, 90), perChannel(old(1000, 90), minus, 64));
    EXPECT_EQ(at(after, 1024, 1000, 99), old(1000, 99));
    EXPECT_EQ(at(after, 1024, 960, 50), old(960, 50));
    // The frame is still placed from the true corner at row -36. The first visible pixel of the
    // left side is therefore offset 36, which shows source row (36 - 4) * 4 / 112 = 1 of that
    // piece and not its first row.
    for (int y = 0; y < 84; ++y)
        for (int x = 968; x < 1024; ++x)
            if (const std::optional<Colour> f = framePixel(s, 968, -36, 120, 120, x, y)) {
                ASSERT_EQ(at(after, 1024, x, y), *f) << "frame at " << x << "," << y;
            }
}

TEST_F(RasterPanel, PixelSurfaceTargetGivesTheSameResultAsADisplaySurface)
{
    struct Call {
        int column, row, width, height, inside, outside;
        bool shadow;
    };
    // These cover a full grid with shadow and dimming, a panel cut off at the top and right, and
    // one that runs past the bottom with equal inside and outside amounts and no shadow.
    const Call kCalls[] = {
        {0, 0, 84, 64, 160, 96, true}, {80, -3, 10, 10, 192, 0, true}, {3, 50, 20, 30, 160, 160, false}};
    for (const Call& c : kCalls) {
        // Both surfaces are repainted for each call, because drawing blends with what is there and
        // earlier panels would otherwise add to the result.
        paint(s.screen, 5);
        paint(s.pixel, 5);
        raster::drawPanel(s, rgb(90, 180, 20), s.screen, c.column, c.row, c.width, c.height, c.inside,
                          c.outside, c.shadow);
        raster::drawPanel(s, rgb(90, 180, 20), s.pixel, c.column, c.row, c.width, c.height, c.inside,
                          c.outside, c.shadow);
        EXPECT_EQ(snapshot(s.screen), snapshot(s.pixel))
            << "panel at column " << c.column << ", row " << c.row;
    }
}

// With no dimming asked for, a panel without area must leave the surface alone, even in the two
// calls that do ask for a shadow. The last call uses extreme cells: INT_MAX * 12 does not fit an
// int, so cells have to be limited or widened before they become pixels.
TEST_F(RasterPanel, EmptyPanelWithoutShadowOrDimmingChangesNothing)
{
    paint(s.screen, 6);
    const std::vector<Colour> before = snapshot(s.screen);
    raster::drawPanel(s, rgb(255, 0, 0), s.screen, 10, 10, 0, 5, 192, 0, false);
    raster::drawPanel(s, rgb(255, 0, 0), s.screen, 10, 10, -4, -5, 192, 0, true);
    raster::drawPanel(s, rgb(255, 0, 0), s.screen, INT_MAX, INT_MIN, INT_MAX, INT_MAX, 192, 0, true);
    EXPECT_EQ(snapshot(s.screen), before);
}

// The row comes before the target and the column after it: row 2 and column 3 put the corner at
// (44, 24). A single cell gives a 12 x 12 frame with a 4 x 4 hole, and seven cells give a side of
// 76 pixels, 19 for each source pixel. The hole must keep the black fill.
TEST_F(RasterPanel, FrameUsesTheEightOuterPiecesOnly)
{
    const int kSizes[][2] = {{1, 1}, {2, 3}, {7, 2}};
    for (const auto& size : kSizes) {
        raster::fillRect(s.screen, 0, 0, 1024, 768, 0);
        const int w = size[0] * 12, h = size[1] * 12;
        raster::drawPanelFrame(s, 2, s.screen, 3, size[0], size[1]);
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                ASSERT_EQ(raster::readPixel(s.screen, x, y), framePixel(s, 44, 24, w, h, x, y).value_or(0))
                    << size[0] << "x" << size[1] << " at " << x << "," << y;
    }
}

// The tile is the 64 x 64 square at (984, 72) of the parts surface, and its phase counts from the
// screen's origin: screen pixel (70, 130) shows parts pixel (990, 74). Coordinates must not be
// negative, since % would then give a negative offset.
Colour tilePixel(const Surfaces& s, int x, int y)
{
    return raster::readPixel(s.parts, 984 + x % 64, 72 + y % 64);
}

TEST_F(RasterPanel, BackgroundTilesRepeatEverySixtyFourPixels)
{
    raster::fillBackgroundTiles(s);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            ASSERT_EQ(raster::readPixel(s.screen, x, y), tilePixel(s, x, y)) << x << "," << y;
}

TEST_F(RasterPanel, RestoredTilesLineUpWithTheGridAndStayInTheirRectangle)
{
    struct RestoreCase {
        int widthCells, column, heightCells, row;
    };
    // A restored rectangle starts at column * 12 + 12 and row * 12 + 4 and is 8 pixels smaller
    // each way than its cells. The first case covers 48..159 x 28..91 and so crosses tile borders
    // at x = 64 and 128 and at y = 64. A width of 0 cells comes to -8 pixels and must draw
    // nothing.
    const RestoreCase kCases[] = {
        {10, 3, 6, 2},    // crosses grid lines both ways
        {1, 0, 1, 0},     // 4 x 4 at (12, 4)
        {12, -4, 5, -2},  // starts left of and above the screen
        {20, 80, 10, 60}, // ends past the right and bottom edges
        {84, -1, 64, 0},  // whole screen
        {0, 5, 5, 5},     // no width
        {5, 200, 5, 5},   // off the screen
        {INT_MAX, INT_MIN, INT_MAX, INT_MIN},
    };
    for (const RestoreCase& c : kCases) {
        raster::fillRect(s.screen, 0, 0, 1024, 768, 0);
        raster::restoreBackgroundTiles(s, c.widthCells, c.column, c.heightCells, c.row);
        // The limit of 1 << 20 cells lies far beyond the screen and keeps the pixel sums small. In
        // the last case the rectangle's bottom comes to -4, above the screen, so no pixel is
        // expected to change.
        const long long left = std::clamp(c.column, -(1 << 20), 1 << 20) * 12LL + 12;
        const long long top = std::clamp(c.row, -(1 << 20), 1 << 20) * 12LL + 4;
        const long long right = left + std::clamp(c.widthCells, -(1 << 20), 1 << 20) * 12LL - 8;
        const long long bottom = top + std::clamp(c.heightCells, -(1 << 20), 1 << 20) * 12LL - 8;
        for (int y = 0; y < 768; ++y) {
            for (int x = 0; x < 1024; ++x) {
                const bool inside = x >= left && x < right && y >= top && y < bottom;
                // The expected tile pixel depends on the screen position and not on the
                // rectangle's corner, so a restored patch joins the surrounding background without
                // a seam.
                ASSERT_EQ(raster::readPixel(s.screen, x, y), inside ? tilePixel(s, x, y) : 0)
                    << "case column " << c.column << ", row " << c.row << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(RasterPanel, ShrinkByOneAtTheOriginChangesNothing)
{
    paint(s.pixel, 7);
    // Compares the raw bytes, which is stricter than comparing colours read back from the surface.
    const std::vector<std::uint8_t> before = s.pixel.bytes;
    raster::shrinkBlocks(s, 0, 0, 300, 200, 1);
    EXPECT_EQ(s.pixel.bytes, before);
}

// Source and output share one surface and overlap: output pixel (3, 2) lands on the source of
// output (0, 0). The result is right only if each source pixel is read before something is written
// over it.
TEST_F(RasterPanel, ShrinkByOneMovesAnOverlappingRectangleToTheOrigin)
{
    paint(s.pixel, 8);
    const std::vector<Colour> before = snapshot(s.pixel);
    raster::shrinkBlocks(s, 3, 2, 10, 8, 1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(raster::readPixel(s.pixel, x, y), at(before, 1024, x + 3, y + 2)) << x << "," << y;
    EXPECT_EQ(raster::readPixel(s.pixel, 10, 0), at(before, 1024, 10, 0));
}

TEST_F(RasterPanel, ShrinkAveragesWholeBlocksInsideTheRectangleAndSurface)
{
    struct ShrinkCase {
        int x, y, width, height, factor;
        int blocksAcross, blocksDown; // whole blocks expected
        // A skipped block leaves its output pixel as it was, and the later blocks do not move up
        // to fill the gap. In the case at x = -2, output column 0 keeps its old colour and column
        // 1 holds the block at 0..1.
        int firstBlock;               // blocks left of the surface are skipped
    };
    const ShrinkCase kCases[] = {
        {10, 6, 8, 6, 2, 4, 3, 0}, // exact multiple
        {10, 4, 7, 5, 2, 3, 2, 0}, // width and height not multiples: partial blocks skipped
        {100, 40, 64, 32, 4, 16, 8, 0},  {200, 100, 40, 24, 8, 5, 3, 0},
        {1016, 760, 16, 16, 8, 1, 1, 0}, // the second block would be past both edges
        {-2, 0, 8, 4, 2, 4, 2, 1},       // the first block lies left of the surface
        {1, 1, 3, 3, 4, 0, 0, 0},        // smaller than one block
    };
    for (const ShrinkCase& c : kCases) {
        paint(s.pixel, 9);
        const std::vector<Colour> before = snapshot(s.pixel);
        raster::shrinkBlocks(s, c.x, c.y, c.width, c.height, c.factor);
        const std::vector<Colour> after = snapshot(s.pixel);
        const int f = c.factor;
        // Goes two outputs past the expected blocks in both directions, so a partial block that
        // was averaged by mistake would be noticed.
        for (int j = 0; j < c.blocksDown + 2; ++j) {
            for (int i = 0; i < c.blocksAcross + 2; ++i) {
                const bool whole = i >= c.firstBlock && i < c.blocksAcross && j < c.blocksDown;
                Colour want = at(before, 1024, i, j);
                if (whole) {
                    // The sums come from the earlier snapshot, because the output in the top left
                    // corner may already cover source pixels. Each channel is averaged separately
                    // and rounded down, so 10, 11, 11 and 11 give 43 / 4 = 10.
                    int sums[3] = {0, 0, 0};
                    for (int v = 0; v < f; ++v) {
                        for (int u = 0; u < f; ++u) {
                            const Colour p = at(before, 1024, c.x + i * f + u, c.y + j * f + v);
                            sums[0] += raster::red(p);
                            sums[1] += raster::green(p);
                            sums[2] += raster::blue(p);
                        }
                    }
                    want = rgb(sums[0] / (f * f), sums[1] / (f * f), sums[2] / (f * f));
                }
                ASSERT_EQ(at(after, 1024, i, j), want)
                    << "shrink at " << c.x << "," << c.y << " by " << f << ", output " << i << "," << j;
            }
        }
    }
}

TEST_F(RasterPanel, ShrinkSumsHoldWhiteBlocksAndBadFactorsDoNothing)
{
    raster::fillRect(s.pixel, 0, 0, 1024, 768, rgb(255, 255, 255));
    // A black pixel at the first output place proves that the shrink writes there. An 8 x 8 white
    // block adds up to 64 * 255 = 16320 per channel, far more than a byte can hold.
    raster::writePixel(s.pixel, 0, 0, 0);
    raster::shrinkBlocks(s, 64, 64, 64, 64, 8);
    EXPECT_EQ(raster::readPixel(s.pixel, 0, 0), rgb(255, 255, 255));
    EXPECT_EQ(raster::readPixel(s.pixel, 7, 7), rgb(255, 255, 255));
    paint(s.pixel, 10);
    const std::vector<std::uint8_t> before = s.pixel.bytes;
    // A factor of 0 or below has no usable block size, and 2000 is larger than the rectangle, so
    // no whole block fits. The last call's rectangle ends at INT_MIN + INT_MAX = -1, left of and
    // above the surface.
    raster::shrinkBlocks(s, 10, 10, 40, 40, 0);
    raster::shrinkBlocks(s, 10, 10, 40, 40, -2);
    raster::shrinkBlocks(s, 10, 10, 40, 40, 2000);
    raster::shrinkBlocks(s, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 3);
    EXPECT_EQ(s.pixel.bytes, before);
}

// The block is the 36 x 36 square at (1116, 0) of the parts surface, with y running fastest. Entry
// 1 is pixel (1116, 1) and entry 36 is pixel (1117, 0); the last check makes sure the two differ,
// as a row-by-row read could otherwise go unnoticed there.
TEST_F(RasterPanel, PixelBlockIsReadColumnByColumn)
{
    Colour block[raster::kPixelBlockSize];
    raster::readPixelBlock(s, block);
    for (int x = 0; x < 36; ++x)
        for (int y = 0; y < 36; ++y)
            ASSERT_EQ(block[x * 36 + y], raster::readPixel(s.parts, 1116 + x, y)) << x << "," << y;
    EXPECT_NE(block[1], block[36]); // the parts pattern differs along the two axes
}

} // namespace
