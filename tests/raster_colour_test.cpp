// Tests of the RGB and HLS conversions and of shading by a grey level: tables of exact
// values worked out from the integer algorithm, the two grey-hue conventions, round
// trips, and the black and white ends of the shading scale.
#include "raster/colour.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using raster::Colour;
using raster::Hls;
using raster::rgb;

struct HlsCase {
    Colour colour;
    Hls hls; // as the integer algorithm reports it, hue 160 for greys
};
const HlsCase kHlsCases[] = {
    {rgb(255, 0, 0), {0, 120, 240}},      {rgb(0, 255, 0), {80, 120, 240}},
    {rgb(0, 0, 255), {160, 120, 240}},    {rgb(255, 255, 0), {40, 120, 240}},
    {rgb(0, 255, 255), {120, 120, 240}},  {rgb(255, 0, 255), {200, 120, 240}},
    {rgb(128, 128, 128), {160, 120, 0}},  {rgb(0, 0, 0), {160, 0, 0}},
    {rgb(255, 255, 255), {160, 240, 0}},  {rgb(128, 0, 0), {0, 60, 240}},
    {rgb(255, 128, 0), {20, 120, 240}},   {rgb(255, 0, 128), {220, 120, 240}},
    {rgb(200, 150, 100), {20, 141, 114}}, {rgb(255, 192, 192), {0, 210, 240}},
    {rgb(10, 20, 30), {140, 19, 120}},    {rgb(245, 124, 206), {213, 174, 206}},
    {rgb(199, 221, 1), {44, 104, 238}}, // these two depend on every rounding term
};

std::string show(Colour c)
{
    return std::to_string(raster::red(c)) + "," + std::to_string(raster::green(c)) + "," +
           std::to_string(raster::blue(c));
}

TEST(RasterColour, RawConversionGivesTheIntegerAlgorithmsValues)
{
    for (const HlsCase& c : kHlsCases) {
        const Hls h = raster::rgbToHlsRaw(c.colour);
        EXPECT_EQ(h.hue, c.hls.hue) << show(c.colour);
        EXPECT_EQ(h.luminance, c.hls.luminance) << show(c.colour);
        EXPECT_EQ(h.saturation, c.hls.saturation) << show(c.colour);
    }
}

TEST(RasterColour, PickerConversionReportsHueZeroForGreysOnly)
{
    for (const HlsCase& c : kHlsCases) {
        const Hls h = raster::rgbToHls(c.colour);
        EXPECT_EQ(h.hue, c.hls.saturation == 0 ? 0 : c.hls.hue) << show(c.colour);
        EXPECT_EQ(h.luminance, c.hls.luminance);
        EXPECT_EQ(h.saturation, c.hls.saturation);
    }
    for (int v = 0; v < 256; ++v) {
        const Hls h = raster::rgbToHls(rgb(v, v, v));
        EXPECT_EQ(h.hue, 0) << v;
        EXPECT_EQ(h.saturation, 0) << v;
    }
}

TEST(RasterColour, HlsToRgbGivesTheIntegerAlgorithmsValues)
{
    struct Case {
        int hue, luminance, saturation;
        Colour colour;
    };
    const Case kCases[] = {
        {0, 120, 240, rgb(255, 0, 0)},     {80, 120, 240, rgb(0, 255, 0)},
        {160, 120, 240, rgb(0, 0, 255)},   {40, 120, 240, rgb(255, 255, 0)},
        {160, 120, 0, rgb(127, 127, 127)}, {0, 240, 0, rgb(255, 255, 255)},
        {0, 0, 240, rgb(0, 0, 0)},         {0, 60, 240, rgb(128, 0, 0)},
        {0, 180, 240, rgb(255, 128, 128)}, {240, 120, 240, rgb(255, 0, 0)}, // hue 240 is hue 0
        {320, 120, 240, rgb(0, 255, 0)},   // hues from arithmetic turn around the circle
        {-80, 120, 240, rgb(0, 0, 255)},   //
        {0, 300, 240, rgb(255, 255, 255)}, // luminance and saturation are clamped to the scale
        {0, -5, 240, rgb(0, 0, 0)},        //
        {0, 120, 999, rgb(255, 0, 0)},     //
        {37, 62, 60, rgb(83, 81, 49)},     // these three depend on every rounding term
        {55, 188, 90, rgb(205, 220, 180)}, //
        {182, 63, 0, rgb(66, 66, 66)},     //
    };
    for (const Case& c : kCases)
        EXPECT_EQ(raster::hlsToRgb(c.hue, c.luminance, c.saturation), c.colour)
            << c.hue << "," << c.luminance << "," << c.saturation << " gave "
            << show(raster::hlsToRgb(c.hue, c.luminance, c.saturation));
}

TEST(RasterColour, RoundTripStaysWithinTheAlgorithmsRounding)
{
    // The 0..240 scale loses a little against 0..255; the integer algorithm stays within
    // 5 per channel, greys within 1.
    for (int r = 0; r < 256; r += 5) {
        for (int g = 0; g < 256; g += 5) {
            for (int b = 0; b < 256; b += 5) {
                const Hls h = raster::rgbToHlsRaw(rgb(r, g, b));
                const Colour back = raster::hlsToRgb(h.hue, h.luminance, h.saturation);
                ASSERT_LE(std::abs(raster::red(back) - r), 5) << r << "," << g << "," << b;
                ASSERT_LE(std::abs(raster::green(back) - g), 5) << r << "," << g << "," << b;
                ASSERT_LE(std::abs(raster::blue(back) - b), 5) << r << "," << g << "," << b;
            }
        }
    }
    for (int v = 0; v < 256; ++v) {
        const Hls h = raster::rgbToHlsRaw(rgb(v, v, v));
        const Colour back = raster::hlsToRgb(h.hue, h.luminance, h.saturation);
        EXPECT_LE(std::abs(raster::red(back) - v), 1) << v;
        EXPECT_EQ(raster::red(back), raster::blue(back));
    }
}

TEST(RasterColour, ShadeLevelZeroIsBlackAndFullLevelIsWhite)
{
    for (const HlsCase& c : kHlsCases) {
        EXPECT_EQ(raster::shadeByLevel(c.colour, 0), rgb(0, 0, 0)) << show(c.colour);
        EXPECT_EQ(raster::shadeByLevel(c.colour, 255), rgb(255, 255, 255)) << show(c.colour);
    }
}

TEST(RasterColour, ShadeScalesLuminanceAndKeepsHueAndSaturation)
{
    struct Case {
        Colour colour;
        int level;
        Colour shaded;
    };
    const Case kCases[] = {
        {rgb(255, 0, 0), 64, rgb(128, 0, 0)},          // luminance 120 -> 60
        {rgb(255, 0, 0), 192, rgb(255, 128, 128)},     // luminance 120 -> 180
        {rgb(200, 150, 100), 128, rgb(200, 150, 100)}, // level 128 keeps the luminance
        {rgb(10, 20, 30), 200, rgb(102, 153, 204)},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(raster::shadeByLevel(c.colour, c.level), c.shaded)
            << show(c.colour) << " level " << c.level;
    // Greys stay grey and brighten with the level.
    int previous = -1;
    for (int level = 0; level < 256; level += 5) {
        const Colour s = raster::shadeByLevel(rgb(90, 90, 90), level);
        EXPECT_EQ(raster::red(s), raster::green(s));
        EXPECT_EQ(raster::red(s), raster::blue(s));
        EXPECT_GE(raster::red(s), previous) << level;
        previous = raster::red(s);
    }
}

} // namespace
