// Tests of the lighting effects at chosen pixels: the tone passes against HLS values
// worked out by hand, the vignettes' untouched centres and black edges, the mask tints
// and grey mask, the glow's cross of averages, the luminance steps (following their
// formula at L = 239), and effects whose mask is missing.
#include "raster/colour.h"
#include "tryon/lighting.h"
#include "tryon_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace tryontest;
using tryon::kViewPixels;
using tryon::kViewWidth;

// (200, 100, 50) is hue 13, luminance 118, saturation 144 in the integer HLS.
const Colour kFlat = rgb(200, 100, 50);

std::vector<Colour> flatView(Colour c = kFlat) { return std::vector<Colour>(kViewPixels, c); }
Colour at(const std::vector<Colour>& v, int x, int y) { return v[std::size_t(y * kViewWidth + x)]; }

// The channels are scaled by (255 - t) / 255 with the fraction dropped, so t = 0 keeps the colour
// and t = 255 gives black. kFlat with t = 90 becomes (129, 64, 32), the first from 200 * 165 /
// 255.
Colour towardsBlack(Colour c, int t)
{
    return rgb(raster::red(c) * (255 - t) / 255, raster::green(c) * (255 - t) / 255,
               raster::blue(c) * (255 - t) / 255);
}

using LightingTest = DataDirTest;

struct PixelCase {
    const char* what;
    int effect;
    int x, y;
    Colour expected;
};

TEST_F(LightingTest, EffectsGiveTheirValuesAtChosenPixels)
{
    // Tone rows keep hue 13 and move luminance and saturation: light-up takes 118 to 153 and 144
    // to 179. The peephole rows sample its fade between radius 160 and 240 around (512, 384);
    // (612, 484) is 100 off both ways, hence radius 141.
    const PixelCase cases[] = {
        {"light-up: tone (-2, -2) at the centre", 1, 512, 384, raster::hlsToRgb(13, 153, 179)},
        {"light-up: just inside the radius stays toned", 1, 512 + 64, 384, raster::hlsToRgb(13, 153, 179)},
        {"dusk: tone (3, 3) at the centre", 2, 512, 384, raster::hlsToRgb(13, 58, 86)},
        {"dusk: the corner is darkened by t = 166", 2, 0, 0, towardsBlack(raster::hlsToRgb(13, 58, 86), 166)},
        {"midnight: tone (5, 5)", 3, 512, 400, raster::hlsToRgb(13, 6, 18)},
        {"soft touch: split tone (-3, -3)", 4, 100, 100, raster::hlsToRgb(13, 119, 124)},
        {"peephole: radius 160 keeps its colour", 5, 512 + 160, 384, kFlat},
        {"peephole: r = 141 keeps its colour", 5, 612, 484, kFlat},
        {"peephole: r = 200 blends with t = 90", 5, 712, 384, towardsBlack(kFlat, 90)},
        {"peephole: radius 240 is black", 5, 512 + 240, 384, 0},
        {"peephole: the corner is black", 5, 0, 0, 0},
        {"binoculars: left centre", 6, 384, 384, kFlat},
        {"binoculars: right centre", 6, 640, 384, kFlat},
        {"binoculars: between the centres", 6, 512, 384, kFlat},
        {"binoculars: the corner is black", 6, 0, 0, 0},
        {"pop: luminance 118 steps to 128", 12, 7, 7, raster::hlsToRgb(13, 128, 144)},
        {"none: effect 0", 0, 0, 0, kFlat},
        {"none: effect 13", 13, 0, 0, kFlat},
    };
    // The expected colours are built from hue 13, so a changed conversion must stop the test here,
    // not look like wrong effects.
    const raster::Hls flat = raster::rgbToHlsRaw(kFlat);
    ASSERT_EQ(flat.hue, 13);
    ASSERT_EQ(flat.luminance, 118);
    ASSERT_EQ(flat.saturation, 144);
    for (const PixelCase& c : cases) {
        std::vector<Colour> v = flatView();
        tryon::applyLighting(v.data(), c.effect, dir);
        EXPECT_EQ(at(v, c.x, c.y), c.expected) << c.what;
    }
}

// A grey has no saturation, so only its luminance may move; raising saturation as well would pull
// the channels apart. Luminance 155 converts back as 155 * 255 / 240 = 164.
TEST_F(LightingTest, TonePassesKeepGreysGrey)
{
    std::vector<Colour> v = flatView(rgb(128, 128, 128));
    tryon::applyLighting(v.data(), 1, dir);
    EXPECT_EQ(at(v, 512, 384), rgb(164, 164, 164)); // L 120 -> 155
}

struct StepCase {
    int grey; // a grey of the given luminance
    int luminance;
    int stepped;
};

TEST_F(LightingTest, LuminanceStepsFollowTheirFormula)
{
    // With steps of 32 these values fit rounding to the nearest multiple, halves upwards: 15 goes
    // to 0 and 16 to 32. 240 would round to 256 and is held at 240, while 239 falls to 224.
    const StepCase cases[] = {
        {106, 100, 96}, {16, 15, 0}, {17, 16, 32}, {254, 239, 224}, {255, 240, 240}, {0, 0, 0},
    };
    for (const StepCase& c : cases) {
        ASSERT_EQ(raster::rgbToHlsRaw(rgb(c.grey, c.grey, c.grey)).luminance, c.luminance);
        std::vector<Colour> v = flatView(rgb(c.grey, c.grey, c.grey));
        tryon::luminanceStepsPass(v.data(), 32);
        const int g = c.stepped * 255 / 240;
        EXPECT_EQ(at(v, 300, 300), rgb(g, g, g)) << "L " << c.luminance;
    }
}

// Only columns 0 to 511 get the colour, so one mask offers tinted pixels (x = 10) and untouched
// ones (x = 700).
raster::Image halfMask(int red, int green)
{
    raster::Image m = solidImage(1024, 768, 0);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 512; ++x)
            m.pixels[std::size_t(y * 1024 + x)] = rgb(red, green, 0);
    return m;
}

TEST_F(LightingTest, MaskEffectsTintWhereTheMaskIsRed)
{
    writeImage(dir / "be01.dat", halfMask(255, 0));
    writeImage(dir / "be02.dat", halfMask(200, 50));
    raster::Image steam = halfMask(255, 0);
    // Red 128 makes this pixel about half strength: white weighs 128 and kFlat 127 out of 255,
    // which gives (227, 177, 152).
    steam.pixels[0] = rgb(128, 0, 0);
    writeImage(dir / "be04.dat", steam);

    std::vector<Colour> v = flatView();
    ASSERT_TRUE(tryon::applyLighting(v.data(), 7, dir));
    EXPECT_EQ(at(v, 10, 10), rgb(32, 0, 24));
    EXPECT_EQ(at(v, 700, 10), kFlat);

    v = flatView();
    ASSERT_TRUE(tryon::applyLighting(v.data(), 8, dir));
    // These values fit a blend weighted by mask red 200 towards a grey of mask green 50: (200 * 55
    // + 50 * 200) / 255 = 82.
    EXPECT_EQ(at(v, 10, 10), rgb(82, 60, 50));
    EXPECT_EQ(at(v, 700, 10), kFlat);

    v = flatView();
    ASSERT_TRUE(tryon::applyLighting(v.data(), 10, dir));
    EXPECT_EQ(at(v, 10, 10), rgb(255, 255, 255));
    EXPECT_EQ(
        at(v, 0, 0),
        rgb((255 * 128 + 200 * 127) / 255, (255 * 128 + 100 * 127) / 255, (255 * 128 + 50 * 127) / 255));
    EXPECT_EQ(at(v, 700, 10), kFlat) << "the glow of a flat view changes nothing";
}

TEST_F(LightingTest, MissingMaskLeavesTheViewAsItWas)
{
    for (int effect : {7, 8, 9}) {
        std::vector<Colour> v = flatView();
        EXPECT_FALSE(tryon::applyLighting(v.data(), effect, dir)) << effect;
        // Comparing the whole view also catches a pass that starts writing before it finds the
        // mask missing.
        EXPECT_TRUE(v == flatView()) << effect;
    }
    // Steam without its mask still glows.
    std::vector<Colour> v = flatView(0);
    v[std::size_t(300 * kViewWidth + 300)] = rgb(255, 255, 255);
    EXPECT_FALSE(tryon::applyLighting(v.data(), 10, dir));
    EXPECT_EQ(at(v, 305, 300), rgb(6, 6, 6)); // 255 / 42
}

TEST_F(LightingTest, DreamGlowSpreadsACrossOfAverages)
{
    std::vector<Colour> v = flatView(0);
    v[std::size_t(400 * kViewWidth + 500)] = rgb(255, 255, 255);
    v[0] = rgb(255, 0, 0);
    tryon::applyLighting(v.data(), 11, dir);
    // The average at the white pixel itself is only 2 * 255 / 82 = 6, so the glow must not replace
    // a brighter original.
    EXPECT_EQ(at(v, 500, 400), rgb(255, 255, 255));
    // Both arms reach 20 pixels either way, 41 + 41 = 82 in all, so one white pixel among them
    // gives 255 / 82 = 3.
    for (auto [x, y] : {std::pair{520, 400}, std::pair{480, 400}, std::pair{500, 380}, std::pair{500, 420}})
        EXPECT_EQ(at(v, x, y), rgb(3, 3, 3)) << x << "," << y;
    EXPECT_EQ(at(v, 521, 400), 0u);
    EXPECT_EQ(at(v, 510, 410), 0u) << "off the cross";
    // At the corner fewer pixels are in view: (5, 0) averages 21 + 26 pixels.
    EXPECT_EQ(at(v, 5, 0), rgb(255 / 47, 0, 0));
    // The column covers y 0 to 40 and the row x 0 to 20, with the pixel itself counted in both:
    // 255 / 62 gives red 4.
    EXPECT_EQ(at(v, 0, 20), rgb(255 / (41 + 21), 0, 0));
}

} // namespace
