// Tests of the blend modes: one layer per mode over a known view pixel with the value
// worked out by hand, pure blue never drawn, clipping and party offset, and the packed
// form of every mode drawing exactly what the source form draws.
#include "raster/colour.h"
#include "tryon/compose.h"
#include "tryon/packed.h"
#include "tryon_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace tryontest;
using tryon::kViewHeight;
using tryon::kViewPixels;
using tryon::kViewWidth;

// Makeup tables whose entries name their region and level.
struct Tables {
    Colour t[8][256];
    Tables()
    {
        // Red holds ten times the region and green the level, so a result names the entry it came
        // from: rgb(30, 80, 7) is region 3 at level 80.
        for (int r = 0; r < 8; ++r)
            for (int l = 0; l < 256; ++l)
                t[r][l] = rgb(r * 10, l, 7);
    }
};

struct ModeCase {
    int mode;
    Colour expected; // of view (100, 150, 200) under pixel (200, 80, 40) with strength picture 100
};

const Colour kView = rgb(100, 150, 200);
// Worked values for the view (100, 150, 200), fractions dropped. Mode 1 weighs the pixel by
// strength 100: red is (100 * 155 + 200 * 100) / 255 = 139. Mode 2 keeps 55/255 of the view, 55
// being 255 less the pixel's red 200, so red is 21; mode 3 adds 200 to that. Mode 28 mixes the
// entry of region 7, level 80 by the same weights: (100 * 55 + 70 * 200) / 255 = 76. Entries
// expecting kView are modes that must leave the view alone.
const ModeCase kModeCases[] = {
    {0, rgb(200, 80, 40)},
    {1, rgb(139, 122, 137)},
    {2, rgb(21, 32, 43)},
    {3, rgb(221, 232, 243)},
    {4, rgb(221, 107, 118)},
    {5, rgb(178, 48, 55)},
    {11, rgb(0, 80, 7)},
    {14, rgb(30, 80, 7)},
    {18, rgb(70, 80, 7)},
    {21, rgb(21, 95, 48)},
    {28, rgb(76, 95, 48)},
    {30, kView},
    {35, rgb(149, 115, 120)},
    {39, rgb(189, 87, 56)},
    {8, kView},
    {10, kView},
    {19, kView},
    {29, kView},
    {40, kView},
    {-1, kView},
};

std::vector<Colour> viewOf(Colour c) { return std::vector<Colour>(kViewPixels, c); }

TEST(TryOnCompose, EachBlendModeGivesItsPixel)
{
    Tables tables;
    std::vector<std::uint8_t> alpha(kViewPixels, 0);
    // Strength is looked up by the picture's own pixel, here (0, 0), and not by the view position
    // (10, 20) where the layer lands.
    alpha[0] = 100;
    const raster::Image pixel = solidImage(1, 1, rgb(200, 80, 40));
    for (const ModeCase& c : kModeCases) {
        std::vector<Colour> view = viewOf(kView);
        tryon::ComposeTarget t{view.data(), tables.t, 0};
        tryon::drawSourceLayer(t, c.mode, pixel, alpha.data(), 10, 20);
        EXPECT_EQ(view[20 * kViewWidth + 10], c.expected) << "mode " << c.mode;
        // The right-hand neighbour catches a layer drawn wider than its one pixel.
        EXPECT_EQ(view[20 * kViewWidth + 11], kView) << "mode " << c.mode;
    }
}

TEST(TryOnCompose, ShadingModesUseTheViewPixelBeneath)
{
    const raster::Image pixel = solidImage(1, 1, rgb(200, 80, 40));
    // Mode 6 takes its level from the pixel's red, 200; mode 7 must darken or lighten as level 28
    // does. Neither gets tables or a strength picture, so both must work from the view and the
    // pixel alone.
    for (auto [mode, level] : {std::pair{6, 200}, std::pair{7, 128 - 100}}) {
        std::vector<Colour> view = viewOf(kView);
        tryon::ComposeTarget t{view.data(), nullptr, 0};
        tryon::drawSourceLayer(t, mode, pixel, nullptr, 0, 0);
        EXPECT_EQ(view[0], raster::shadeByLevel(kView, level)) << mode;
    }
}

TEST(TryOnCompose, RedInModeThirtyNineOverWhite)
{
    std::vector<Colour> view = viewOf(rgb(255, 255, 255));
    tryon::ComposeTarget t{view.data(), nullptr, 0};
    tryon::drawSourceLayer(t, 39, solidImage(1, 1, rgb(255, 0, 0)), nullptr, 0, 0);
    // The layer weighs 229/255 and the white view 26/255: red stays 255, while green and blue keep
    // 255 * 26 / 255 = 26.
    EXPECT_EQ(view[0], rgb(255, 26, 26));
}

TEST(TryOnCompose, PureBlueIsNeverDrawn)
{
    Tables tables;
    // Full strength everywhere, so a blue pixel let through by a strength mode would show at once.
    std::vector<std::uint8_t> alpha(kViewPixels, 255);
    for (const ModeCase& c : kModeCases) {
        std::vector<Colour> view = viewOf(kView);
        tryon::ComposeTarget t{view.data(), tables.t, 0};
        tryon::drawSourceLayer(t, c.mode, solidImage(4, 4, rgb(0, 0, 255)), alpha.data(), 0, 0);
        EXPECT_EQ(view[0], kView) << c.mode;
        EXPECT_EQ(view[3 * kViewWidth + 3], kView) << c.mode;
    }
}

TEST(TryOnCompose, LayersAreClippedToTheViewAndShiftedByTheParty)
{
    std::vector<Colour> view = viewOf(0);
    tryon::ComposeTarget t{view.data(), nullptr, -200};
    // 300 x 20 picture at (-50 + party -200, 760): only columns 250..299 land, rows 760..767.
    tryon::drawSourceLayer(t, 0, solidImage(300, 20, rgb(9, 9, 9)), nullptr, -50, 760);
    // The view starts at 0 and the layer's colour is not 0, so counting non-zero pixels counts
    // what was drawn.
    int drawn = 0;
    for (int i = 0; i < kViewPixels; ++i)
        drawn += view[std::size_t(i)] != 0;
    EXPECT_EQ(drawn, 50 * 8);
    EXPECT_EQ(view[760 * kViewWidth + 0], rgb(9, 9, 9));
    EXPECT_EQ(view[767 * kViewWidth + 49], rgb(9, 9, 9));
    EXPECT_EQ(view[767 * kViewWidth + 50], 0u);

    // A picture wider and taller than the view is cut to its top-left 1024 x 768.
    std::vector<Colour> full = viewOf(0);
    tryon::ComposeTarget f{full.data(), nullptr, 30};
    tryon::drawSourceLayer(f, 0, solidImage(1300, 900, rgb(1, 2, 3)), nullptr, 0, 0);
    EXPECT_EQ(full[0 * kViewWidth + 29], 0u);
    EXPECT_EQ(full[767 * kViewWidth + 1023], rgb(1, 2, 3));
}

// A picture with every kind of pixel: blue holes, levels, colours.
raster::Image randomPicture(std::mt19937& rng, int w, int h)
{
    raster::Image im = solidImage(w, h, 0);
    // About one pixel in four is a hole. The others take random channels, so the test may compare
    // drawings of this picture but not rely on particular colours.
    for (Colour& c : im.pixels)
        c = rng() % 4 == 0 ? rgb(0, 0, 255) : rgb(int(rng() % 256), int(rng() % 256), int(rng() % 256));
    return im;
}

TEST(TryOnCompose, PackedLayersDrawWhatSourceLayersDraw)
{
    Tables tables;
    std::mt19937 rng(7);
    const raster::Image picture = randomPicture(rng, 37, 23);
    raster::Image strength = randomPicture(rng, 37, 23);
    std::vector<std::uint8_t> alpha(kViewPixels, 0);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) {
            const Colour c = strength.pixels[std::size_t(y * 37 + x)];
            // The source form wants strength as bytes in rows of kViewWidth, though the picture is
            // only 37 wide; the byte is the strength picture's red, and 0 in its holes.
            alpha[std::size_t(y * kViewWidth + x)] = c == rgb(0, 0, 255) ? 0 : std::uint8_t(raster::red(c));
        }
    std::vector<Colour> background(kViewPixels);
    for (Colour& c : background)
        c = rgb(int(rng() % 256), int(rng() % 256), int(rng() % 256));
    for (int mode = 0; mode <= 40; ++mode) {
        if (!tryon::isDrawableMode(mode))
            continue;
        std::vector<Colour> source = background, packed = background;
        tryon::ComposeTarget s{source.data(), tables.t, 13};
        // With party offset 13 the left edge is 1013, so picture columns 0..10 land in the view,
        // and of the 23 rows only 5..22 do.
        tryon::drawSourceLayer(s, mode, picture, alpha.data(), 1000, -5); // partly outside
        tryon::PackedLayer layer;
        // The layer's position travels inside the packed bytes, while the party offset still comes
        // from the target.
        ASSERT_EQ(tryon::parsePackedLayer(tryon::packLayerPicture(picture, &strength, mode, 1000, -5), layer),
                  tryon::LoadResult::Loaded)
            << mode;
        EXPECT_EQ(layer.code, tryon::packedCodeForMode(mode));
        tryon::ComposeTarget p{packed.data(), tables.t, 13};
        tryon::drawPackedLayer(p, mode, layer);
        EXPECT_TRUE(source == packed) << "mode " << mode;
    }
}

} // namespace
