// Screen pictures over the theme's wallpaper: the layer arithmetic on a file of known
// values, the refusal of a layer of the wrong size, and every layout with a background
// picture showing the wallpaper through it while the picture's motifs stay.
#include "program_fixture.h"
#include "raster/surface.h"
#include "raster/wallpaper_layer.h"
#include "ui/layout.h"
#include "ui/parts_regions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

using raster::Colour;
using raster::rgb;

void fillTile(Program& p, Colour c)
{
    const ui::parts::Region t = ui::parts::kBackgroundTile;
    raster::fillRect(p.surfaces.parts, t.x, t.y, t.width, t.height, c);
}

struct WallpaperLayerTest : programtest::ProgramTest {
    WallpaperLayerTest() : ProgramTest({.strings = false}) {}
};

TEST_F(WallpaperLayerTest, LaysTheColourAndWhatShowsThroughOverTheTile)
{
    TempFolder dir("layer");
    raster::Surface layer = raster::makeSurface(raster::kScreenWidth, 2 * raster::kScreenHeight);
    struct Case {
        int x, y;
        Colour colour, through, expected; // over a tile of (200, 100, 50)
    } cases[] = {
        {0, 0, rgb(0, 0, 0), rgb(255, 255, 255), rgb(200, 100, 50)},        // all ground
        {5, 7, rgb(10, 20, 30), rgb(0, 0, 0), rgb(10, 20, 30)},             // a motif
        {1023, 767, rgb(40, 0, 8), rgb(128, 51, 255), rgb(140, 20, 58)},    // partly through, per channel
        {512, 384, rgb(250, 250, 250), rgb(255, 255, 255), rgb(255, 255, 255)}, // held at 255
    };
    raster::fillRect(layer, 0, 0, layer.width, layer.height, rgb(0, 0, 0));
    for (const Case& c : cases) {
        raster::setPixelAt(layer, c.x, c.y, c.colour);
        raster::setPixelAt(layer, c.x, raster::kScreenHeight + c.y, c.through);
    }
    const auto file = dir.path / "jw06.dat";
    ASSERT_EQ(raster::writeBmpFile(file, layer, layer.width, layer.height), raster::BmpError::None);
    fillTile(p, rgb(200, 100, 50));
    ASSERT_EQ(raster::loadPictureOverWallpaper(file, p.surfaces), raster::BmpError::None);
    for (const Case& c : cases)
        EXPECT_EQ(raster::pixelAt(p.surfaces.screen, c.x, c.y), c.expected) << c.x << " " << c.y;

    // A layer of the wrong size, or none, leaves the screen as it was.
    raster::fillRect(p.surfaces.screen, 0, 0, raster::kScreenWidth, raster::kScreenHeight, rgb(1, 2, 3));
    const auto small = dir.path / "jw07.dat";
    ASSERT_EQ(raster::writeBmpFile(small, layer, raster::kScreenWidth, raster::kScreenHeight),
              raster::BmpError::None);
    EXPECT_NE(raster::loadPictureOverWallpaper(small, p.surfaces), raster::BmpError::None);
    EXPECT_NE(raster::loadPictureOverWallpaper(dir.path / "jw08.dat", p.surfaces), raster::BmpError::None);
    EXPECT_EQ(raster::pixelAt(p.surfaces.screen, 0, 0), rgb(1, 2, 3));
}

// Every generated layout with a background picture: loaded over a black and then a
// white wallpaper, much of the screen follows the wallpaper (the ground and the calm
// place of the panels) and some of it does not (the motifs).
TEST_F(WallpaperLayerTest, EveryPictureBackgroundShowsTheWallpaper)
{
    int pictures = 0;
    for (int n = 1; n <= 99; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "tm%02d.dat", n);
        if (!std::filesystem::exists(p.folders.data / name))
            continue;
        fillTile(p, rgb(0, 0, 0));
        ui::loadLayout(p, n);
        if (p.ui.header.background < 2)
            continue;
        SCOPED_TRACE("layout " + std::to_string(n) + " picture " + std::to_string(p.ui.header.background));
        ++pictures;
        raster::Surface overBlack = p.surfaces.screen;
        fillTile(p, rgb(255, 255, 255));
        ui::loadLayout(p, n);
        long following = 0, staying = 0;
        for (int y = 0; y < raster::kScreenHeight; ++y)
            for (int x = 0; x < raster::kScreenWidth; ++x) {
                int rise = raster::green(raster::pixelAt(p.surfaces.screen, x, y)) -
                           raster::green(raster::pixelAt(overBlack, x, y));
                following += rise > 96 ? 1 : 0;
                staying += rise < 8 ? 1 : 0;
            }
        const long all = long(raster::kScreenWidth) * raster::kScreenHeight;
        EXPECT_GT(following, all / 4);
        EXPECT_GT(staying, all / 50);
    }
    EXPECT_GE(pictures, 7); // main menu, character choice, interlude, options, names, reset, settings
}

} // namespace
