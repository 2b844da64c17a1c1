// The contract between the generated base pictures, the inventory of the parts picture
// and the screens that cut from it: placement, keys, masks, and pieces that stretch or
// repeat without seams.
#include "garment/garment.h"
#include "program/program.h"
#include "program_fixture.h"
#include "raster/bmp.h"
#include "ui/parts_regions.h"
#include "ui/theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace {

namespace parts = ui::parts;
using parts::Region;
using parts::Source;

// Reads each picture on first use and keeps it for the tests that follow; n must be 1 or 2. The
// read is marked as done even when it fails, so a failure is reported once and not tried again.
// The check is an EXPECT because an ASSERT can't be used in a function that returns a value.
const raster::Image& basePicture(int n)
{
    static raster::Image pictures[2];
    static bool read[2] = {};
    if (!read[n - 1]) {
        auto file = std::filesystem::path(QX_DATA_DIR) / (n == 1 ? "bp01.dat" : "bp02.dat");
        EXPECT_EQ(raster::readBmpFile(file, pictures[n - 1]), raster::BmpError::None) << file;
        read[n - 1] = true;
    }
    return pictures[n - 1];
}

// Pixels are stored row by row. Nothing checks the index, so x and y have to lie inside the
// picture.
raster::Colour basePixel(int n, int x, int y)
{
    const raster::Image& im = basePicture(n);
    return im.pixels[std::size_t(y) * std::size_t(im.width) + std::size_t(x)];
}

// The parts surface built with the default theme, once for all tests.
const raster::Surface& defaultParts()
{
    // Kept for the whole run, since the returned reference points into this Program.
    static std::unique_ptr<Program> p;
    if (!p) {
        p = std::make_unique<Program>();
        programtest::fillProgram(*p, {.strings = false, .surfaces = programtest::Surfaces::Parts,
                                      .running = false, .theme = 2}); // mode 2 keeps no cache
    }
    return p->surfaces.parts;
}

raster::Colour part(int x, int y) { return raster::readPixel(defaultParts(), x, y); }

// Edges that only touch don't count: a region ending at x = 10 and one starting there fail 10 <
// 10.
bool overlaps(const Region& a, const Region& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Where an entry's pixels lie in its base picture (built entries have none).
struct Placed {
    int picture; // 1 or 2
    Region area; // base-picture pixels
};

// Inventory areas use parts-picture coordinates, in which bp02 lies kBase2Offset to the right of
// bp01, while wallpapers are listed in bp02's own coordinates. So the wallpaper test has to come
// first, and the offset is subtracted only for the rest. Built entries have to be left out by the
// caller.
Placed placed(const parts::Entry& e)
{
    if (e.source == Source::Wallpaper)
        return {2, e.area};
    if (e.area.x < parts::kBase2Offset)
        return {1, e.area};
    return {2, {e.area.x - parts::kBase2Offset, e.area.y, e.area.width, e.area.height}};
}

bool isBase2Key(raster::Colour c)
{
    return parts::isKeyPixel2(raster::red(c), raster::green(c), raster::blue(c));
}

TEST(PartsPicture, BasePicturesHaveTheirSizes)
{
    EXPECT_EQ(basePicture(1).width, parts::kBase1Width);
    EXPECT_EQ(basePicture(1).height, parts::kBase1Height);
    EXPECT_EQ(basePicture(2).width, parts::kBase2Width);
    EXPECT_EQ(basePicture(2).height, parts::kBase2Height);
}

// Every entry lies in its picture, on the side of the key zone its source says, and
// where the build copies it.
TEST(PartsPicture, EntriesLieWhereTheirSourceSays)
{
    for (const parts::Entry& e : parts::kInventory) {
        if (e.source == Source::Built) {
            EXPECT_TRUE(e.area.x + e.area.width <= parts::kPartsWidth &&
                e.area.y + e.area.height <= parts::kPartsHeight)
                << e.name;
            continue;
        }
        Placed pl = placed(e);
        const Region& a = pl.area;
        int w = pl.picture == 1 ? parts::kBase1Width : parts::kBase2Width;
        int h = pl.picture == 1 ? parts::kBase1Height : parts::kBase2Height;
        ASSERT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= w && a.y + a.height <= h) << e.name;
        // Columns of bp02 from kBase2Copied onwards don't reach the parts picture. Wallpapers are
        // exempt, as they are only in bp02.
        if (e.source != Source::Wallpaper) {
            EXPECT_TRUE(pl.picture == 1 || a.x + a.width <= parts::kBase2Copied)
                << e.name << " is never copied";
        }
        // isKeyed1 and isKeyed2 judge the position, not the colour. Counting every pixel shows an
        // entry straddling a zone's edge: its count is neither zero nor the total, so it fails
        // whether its source is keyed or not.
        int keyed = 0, total = a.width * a.height;
        for (int y = a.y; y < a.y + a.height; ++y)
            for (int x = a.x; x < a.x + a.width; ++x)
                keyed += (pl.picture == 1 ? parts::isKeyed1(x, y) : parts::isKeyed2(x, y)) ? 1 : 0;
        switch (e.source) {
        case Source::Base1Keyed:
        case Source::Base2Keyed:
            EXPECT_EQ(keyed, total) << e.name << " must lie inside its key zone";
            break;
        case Source::Base1:
        case Source::Base1Grey:
        case Source::Base2:
        case Source::Wallpaper:
            EXPECT_EQ(keyed, 0) << e.name << " must lie outside every key zone";
            break;
        default:
            break;
        }
        // placed() decides the picture from x alone, so this catches an entry whose source names
        // one picture while its position lies in the other.
        if (e.source == Source::Base1 || e.source == Source::Base1Keyed || e.source == Source::Base1Grey) {
            EXPECT_EQ(pl.picture, 1) << e.name;
        }
        if (e.source == Source::Base1Grey) {
            // The match must be exact in all four numbers, because a disabled piece that only
            // overlaps the entry would leave part of it without the recolouring.
            EXPECT_TRUE(std::any_of(std::begin(parts::kDisabledPieces), std::end(parts::kDisabledPieces),
                [&](const Region& r) { return r.x == a.x && r.y == a.y && r.width == a.width && r.height == a.height; }))
                << e.name << " is not recoloured as a disabled piece";
        }
        if (e.source == Source::Base2 || e.source == Source::Base2Keyed) {
            EXPECT_EQ(pl.picture, 2) << e.name;
        }
    }
}

TEST(PartsPicture, EntriesDoNotOverlap)
{
    // The one shared corner: character icon 5 covers the strip's last rows at its left edge.
    const std::set<std::pair<std::string, std::string>> allowed = {{"character icons", "accessory strip"}};
    const std::size_t n = std::size(parts::kInventory);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            const parts::Entry &a = parts::kInventory[i], &b = parts::kInventory[j];
            if ((a.source == Source::Wallpaper) != (b.source == Source::Wallpaper))
                continue; // different coordinate spaces
            if (allowed.count({a.name, b.name}) || allowed.count({b.name, a.name}))
                continue;
            EXPECT_FALSE(overlaps(a.area, b.area)) << a.name << " and " << b.name;
        }
}

TEST(PartsPicture, ArtIsNeverOneFlatColour)
{
    for (const parts::Entry& e : parts::kInventory) {
        if (e.content != parts::Content::Art)
            continue;
        // Wallpapers are only in bp02; everything else is judged as the build leaves it.
        Placed pl = e.source == Source::Wallpaper ? placed(e) : Placed{0, e.area};
        std::set<raster::Colour> colours;
        // Picture 2 here can only mean a wallpaper; the 0 given to the rest sends them to the
        // finished parts surface, with their areas in parts coordinates.
        for (int y = pl.area.y; y < pl.area.y + pl.area.height; ++y)
            for (int x = pl.area.x; x < pl.area.x + pl.area.width; ++x)
                colours.insert(pl.picture == 2 ? basePixel(2, x, y) : part(x, y));
        EXPECT_GE(colours.size(), 2u) << e.name;
    }
}

// Keyed regions carry keys; nothing outside them looks like one of bp02's keys.
TEST(PartsPicture, KeysSitWhereTheRecolouringNeedsThem)
{
    for (const parts::Entry& e : parts::kInventory) {
        if (e.source == Source::Built)
            continue;
        Placed pl = placed(e);
        int keys = 0, total = pl.area.width * pl.area.height;
        for (int y = pl.area.y; y < pl.area.y + pl.area.height; ++y)
            for (int x = pl.area.x; x < pl.area.x + pl.area.width; ++x) {
                // In bp01 a pixel counts as a key when its green is not zero; bp02 has a test of
                // its own that is given all three channels.
                raster::Colour c = basePixel(pl.picture, x, y);
                if (pl.picture == 1)
                    keys += raster::green(c) != 0 ? 1 : 0;
                else
                    keys += isBase2Key(c) ? 1 : 0;
            }
        if (e.source == Source::Base1Keyed || e.source == Source::Base2Keyed) {
            EXPECT_GT(keys, 0) << e.name;
        }
        if (e.source == Source::Base2) {
            EXPECT_TRUE(keys == 0) << e.name << " has " << keys << " key-like pixels";
        }
        if (e.source == Source::Wallpaper || e.name == std::string("background tile")) {
            EXPECT_EQ(keys, total) << e.name << ": every pixel takes the wallpaper colour";
            for (int y = pl.area.y; y < pl.area.y + pl.area.height; ++y)
                for (int x = pl.area.x; x < pl.area.x + pl.area.width; ++x)
                    ASSERT_EQ(raster::green(basePixel(2, x, y)), parts::kPairWallpaper) << e.name;
        }
    }
    // Free space inside bp02's key rectangle holds no stray keys.
    int strays = 0;
    // Only Base2Keyed entries own pixels here. A key that none of them covers counts as a stray,
    // even where another kind of entry lies.
    const Region r = parts::kKeyRect2;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            bool owned = false;
            for (const parts::Entry& e : parts::kInventory)
                if (e.source == Source::Base2Keyed) {
                    Placed pl = placed(e);
                    owned = owned ||
                        (x >= pl.area.x && y >= pl.area.y && x < pl.area.x + pl.area.width &&
                            y < pl.area.y + pl.area.height);
                }
            strays += !owned && isBase2Key(basePixel(2, x, y)) ? 1 : 0;
        }
    EXPECT_EQ(strays, 0);
}

// A masked piece: AND with the mask, then OR with the picture. The mask is pure black
// or white, the picture black wherever the mask is white and visible where it is black.
TEST(PartsPicture, MasksAndPicturesAgree)
{
    struct Case {
        const char* name;
        int pictureX, pictureY, maskX, maskY, width, height;
    };
    std::vector<Case> cases = {
        {"edit mark", parts::kEditMark.x, parts::kEditMark.y, parts::kEditMarkMask.x, parts::kEditMarkMask.y,
            20, 24},
        {"play mark", parts::kPlayMark.x, parts::kPlayMark.y, parts::kPlayMarkMask.x, parts::kPlayMarkMask.y,
            20, 24},
    };
    // Each thumb's normal and disabled pictures share one mask, so the loop adds two cases per
    // column.
    for (int px = parts::kThumbVertical; px <= parts::kWaitMarker; px += parts::kThumbSize) {
        cases.push_back({"thumb", px, parts::kThumbPictureY, px, parts::kThumbMaskY, 12, 12});
        cases.push_back({"disabled thumb", px, parts::kThumbDisabledY, px, parts::kThumbMaskY, 12, 12});
    }
    const int ax = parts::kStoryArrows.x, ay = parts::kStoryArrows.y;
    const int mx = parts::kStoryArrowMasks.x, my = parts::kStoryArrowMasks.y;
    // A hovered arrow uses the mask of its plain one, hence k / 2: k = 3 takes the picture at ax +
    // 36 and the mask at mx + 12.
    for (int k = 0; k < 4; ++k) // left, left hovered, right, right hovered
        cases.push_back({"story arrow", ax + 12 * k, ay, mx + 12 * (k / 2), my, 12, 24});
    for (const Case& c : cases) {
        int shown = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                raster::Colour m = part(c.maskX + x, c.maskY + y), pic = part(c.pictureX + x, c.pictureY + y);
                ASSERT_TRUE(m == raster::rgb(0, 0, 0) || m == raster::rgb(255, 255, 255)) << c.name;
                // AND with white keeps the screen's pixel, and OR with anything but black could
                // then tint it. Where the mask is black the screen is wiped and the picture's
                // pixel shows as it is.
                if (m != 0)
                    EXPECT_EQ(pic, 0u) << c.name << " at " << c.pictureX << " +" << x << "," << y;
                else
                    shown += pic != 0 ? 1 : 0;
            }
        // Without this an all-black picture would pass, as it agrees with any mask.
        EXPECT_GT(shown, 10) << c.name << " at " << c.pictureX;
    }
}

// Pieces that are stretched must be uniform along the stretch, or they show seams.
TEST(PartsPicture, StretchedPiecesAreUniformAlongTheStretch)
{
    struct Case {
        const char* name;
        Region piece;
        bool alongX; // columns repeat (stretched horizontally); else rows repeat
    };
    // Only the parts that stretch are listed. The bar's middle is its rows 3 to 8; the panel frame
    // is a 3 by 3 grid of 4-pixel pieces, whose corners and centre are left out.
    std::vector<Case> cases = {
        {"field strip", parts::kFieldStrip, true},
        {"progress bar", parts::kProgressBar, true},
        {"bar middle", {parts::kBarPicture.x, parts::kBarPicture.y + 3, 12, 6}, false},
        {"disabled bar middle", {parts::kBarDisabled.x, parts::kBarDisabled.y + 3, 12, 6}, false},
        {"panel frame top", {parts::kPanelFrame.x + 4, parts::kPanelFrame.y, 4, 4}, true},
        {"panel frame bottom", {parts::kPanelFrame.x + 4, parts::kPanelFrame.y + 8, 4, 4}, true},
        {"panel frame left", {parts::kPanelFrame.x, parts::kPanelFrame.y + 4, 4, 4}, false},
        {"panel frame right", {parts::kPanelFrame.x + 8, parts::kPanelFrame.y + 4, 4, 4}, false},
        {"plain faces", parts::kFacePlain, true},
    };
    // A frame state is 12 by 24 pixels: top corners in rows 0 to 5, side edges in 6 to 11, bottom
    // corners in 12 to 17, then the top edge beside a second piece in 18 to 23.
    for (int s = 0; s < parts::kFrameStates; ++s)
        for (bool alt : {false, true}) {
            Region f = parts::frameState(s, alt);
            cases.push_back({"frame left and right edges", {f.x, f.y + 6, 12, 6}, false});
            cases.push_back({"frame top edge", {f.x, f.y + 18, 6, 6}, true});
            // In the normal frame this place holds the submenu marker, which isn't uniform, so
            // only the alternate frame is checked.
            if (alt)
                cases.push_back({"frame bottom edge", {f.x + 6, f.y + 18, 6, 6}, true});
        }
    for (const Case& c : cases) {
        const Region& r = c.piece;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) {
                // Each pixel is compared with the first of its row or, for pieces stretched
                // vertically, of its column, so colours may still vary across the stretch.
                raster::Colour first = c.alongX ? part(r.x, y) : part(x, r.y);
                ASSERT_EQ(part(x, y), first) << c.name << " at " << x << "," << y;
            }
    }
}

// The normal frame draws its bottom edge with its top-edge piece, so that piece must
// read the same from either side.
TEST(PartsPicture, NormalTopEdgeServesAsBottomEdge)
{
    for (int s = 0; s < parts::kFrameStates; ++s) {
        Region f = parts::frameState(s, false);
        // Rows are paired from the outside in: 18 with 23, 19 with 22, 20 with 21. One column is
        // enough, since the test above checks that the edge is uniform along x.
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(part(f.x, f.y + 18 + row), part(f.x, f.y + 23 - row))
                << "state " << s << " row " << row;
        // The marker piece is the same edge with a mark on it.
        EXPECT_EQ(part(f.x + 6, f.y + 18), part(f.x, f.y + 18)) << "state " << s;
        int marked = 0;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                marked += part(f.x + 6 + x, f.y + 18 + y) != part(f.x + x, f.y + 18 + y) ? 1 : 0;
        EXPECT_GE(marked, 4) << "state " << s;
    }
}

// Four visibly different button states, in both the normal and the alternate frame.
TEST(PartsPicture, ButtonStatesDiffer)
{
    for (bool alt : {false, true})
        for (int a = 0; a < parts::kFrameStates; ++a)
            for (int b = a + 1; b < parts::kFrameStates; ++b) {
                Region fa = parts::frameState(a, alt), fb = parts::frameState(b, alt);
                // Out of 12 * 24 = 288 pixels, more than 100 have to differ, so a small change in
                // one corner isn't enough.
                int different = 0;
                for (int y = 0; y < 24; ++y)
                    for (int x = 0; x < 12; ++x)
                        different += part(fa.x + x, fa.y + y) != part(fb.x + x, fb.y + y) ? 1 : 0;
                EXPECT_GT(different, 100) << "states " << a << " and " << b << (alt ? " alternate" : "");
            }
}

// Tiles repeat without a visible seam: the step across the tile's edge is no larger
// than the steps inside it.
TEST(PartsPicture, WallpapersTileWithoutSeams)
{
    // Steps are measured in red alone, because green holds the same key value in every wallpaper
    // pixel and so says nothing about seams.
    auto step = [](int x0, int y0, int x1, int y1) {
        raster::Colour a = basePixel(2, x0, y0), b = basePixel(2, x1, y1);
        return std::abs(raster::red(a) - raster::red(b));
    };
    std::vector<Region> tiles = {
        {parts::kBackgroundTile.x - parts::kBase2Offset, parts::kBackgroundTile.y, 64, 64}};
    // Starting at 1 keeps the numbers in step: tiles[0] is the background tile, and tiles[v] is
    // wallpaper v.
    for (int v = 1; v < parts::kWallpapers; ++v)
        tiles.push_back(parts::wallpaper(v));
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        const Region& r = tiles[t];
        long inside = 0, across = 0;
        for (int i = 0; i < 64; ++i) {
            // Column 63 meets column 0 of the next copy, and row 63 meets row 0. The middle steps,
            // from 31 to 32, serve as the measure of the tile's usual roughness.
            across += step(r.x + 63, r.y + i, r.x, r.y + i) + step(r.x + i, r.y + 63, r.x + i, r.y);
            inside += step(r.x + 31, r.y + i, r.x + 32, r.y + i) + step(r.x + i, r.y + 31, r.x + i, r.y + 32);
        }
        // Each sum holds 128 steps, so the extra 512 allows an average of 4 per step. It keeps a
        // smooth tile, whose inner steps add up to nearly nothing, from failing over a tiny
        // difference.
        EXPECT_LE(across, inside * 2 + 64 * 8) << "wallpaper " << t;
    }
}

TEST(PartsPicture, GlyphsAndCameosAreDrawn)
{
    const Region g = parts::kGlyphStrip;
    // Glyphs have their own widths, so each is read from its own column; any red above zero counts
    // as drawn.
    for (int n = 0; n < parts::kGlyphCount; ++n) {
        int set = 0;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < parts::kGlyphWidth[n]; ++x)
                set += raster::red(part(g.x + parts::kGlyphColumn[n] + x, g.y + y)) != 0 ? 1 : 0;
        EXPECT_GT(set, 12) << "glyph " << n + 1;
    }
    // Equal icons fall together in the set, so its size reaches the character count only when all
    // of them differ.
    std::set<std::vector<raster::Colour>> cameos;
    for (int k = 0; k < parts::kCharacterCount; ++k) {
        Region r = parts::characterIcon(k);
        std::vector<raster::Colour> px;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                px.push_back(part(x, y));
        cameos.insert(px);
    }
    EXPECT_EQ(cameos.size(), std::size_t(parts::kCharacterCount));
}

// Garment faces show their template shape: garments of one shape share a picture, those
// of different shapes differ, and every face carries a silhouette over the background.
TEST(PartsPicture, GarmentFacesShowTheirTemplatesSilhouette)
{
    auto pixels = [](int g) {
        Region r = parts::garmentFace(g);
        std::vector<raster::Colour> px;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                px.push_back(part(x, y));
        return px;
    };
    // The plain face lies at the left edge of the parts picture, in the row for this height. It is
    // taken at the size of garment 1's face and compared pixel by pixel below, so the faces have
    // to share that size.
    const std::vector<raster::Colour> plain = [] {
        Region r = parts::garmentFace(1);
        std::vector<raster::Colour> px;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x)
                px.push_back(part(x, parts::plainFaceY(r.height) + y));
        return px;
    }();
    for (int a = 1; a <= parts::kGarmentFaceCount; ++a) {
        std::vector<raster::Colour> pa = pixels(a);
        int marked = 0;
        for (std::size_t i = 0; i < pa.size(); ++i)
            marked += pa[i] != plain[i];
        EXPECT_GT(marked, 40) << "garment " << a;
        // The comparison goes both ways: two garments with equal pictures but different shapes
        // fail just as two of one shape with different pictures do.
        for (int b = a + 1; b <= parts::kGarmentFaceCount; ++b)
            EXPECT_EQ(pa == pixels(b), garment::templateShapeOf(a) == garment::templateShapeOf(b)) << a << " " << b;
    }
}

} // namespace
