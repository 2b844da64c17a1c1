// The background pictures of the menu screens as the data generator leaves them: each is
// a screen-sized picture with real content and no key colours, the main menu carries its
// title, and the picture is calm where its screen draws the panel.
#include "raster/bmp.h"
#include "raster/text.h"
#include "program/widget_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace {

// Screens with a background picture of their own, jdNN.dat.
constexpr int kBackgrounds[] = {1, 6, 7, 8, 11, 14, 15, 16, 17, 19, 20};

std::filesystem::path dataFile(const char* prefix, int n)
{
    char name[16];
    std::snprintf(name, sizeof name, "%s%02d.dat", prefix, n);
    return std::filesystem::path(QX_DATA_DIR) / name;
}

const raster::Image& background(int n)
{
    static std::map<int, raster::Image> read;
    auto found = read.find(n);
    if (found == read.end()) {
        raster::Image im;
        EXPECT_EQ(raster::readBmpFile(dataFile("jd", n), im), raster::BmpError::None) << dataFile("jd", n);
        found = read.emplace(n, std::move(im)).first;
    }
    return found->second;
}

double luma(raster::Colour c)
{
    return 0.299 * raster::red(c) + 0.587 * raster::green(c) + 0.114 * raster::blue(c);
}

double lumaAt(const raster::Image& im, int x, int y)
{
    return luma(im.pixels[std::size_t(y) * std::size_t(im.width) + std::size_t(x)]);
}

struct Calmness {
    double deviation = 0;  // standard deviation of the luma
    double range = 0;      // brightest minus darkest luma
    double sharpShare = 0; // share of pixels that differ from a neighbour by more than 6
};

Calmness measure(const raster::Image& im, raster::Rect r)
{
    Calmness c;
    double sum = 0, squares = 0, low = 255, high = 0;
    long count = 0, sharp = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, im.height - 1); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, im.width - 1); ++x) {
            double l = lumaAt(im, x, y);
            sum += l;
            squares += l * l;
            low = std::min(low, l);
            high = std::max(high, l);
            ++count;
            if (std::abs(l - lumaAt(im, x + 1, y)) > 6 || std::abs(l - lumaAt(im, x, y + 1)) > 6)
                ++sharp;
        }
    if (count == 0)
        return c;
    double mean = sum / double(count);
    c.deviation = std::sqrt(std::max(0.0, squares / double(count) - mean * mean));
    c.range = high - low;
    c.sharpShare = double(sharp) / double(count);
    return c;
}

class MenuBackground : public testing::TestWithParam<int> {};

TEST_P(MenuBackground, IsAScreenSizedPicture)
{
    const raster::Image& im = background(GetParam());
    EXPECT_EQ(im.width, 1024);
    EXPECT_EQ(im.height, 768);
}

TEST_P(MenuBackground, HasRealContent)
{
    const raster::Image& im = background(GetParam());
    ASSERT_FALSE(im.pixels.empty());
    Calmness whole = measure(im, {0, 0, im.width, im.height});
    EXPECT_GT(whole.deviation, 6.0);
    EXPECT_GT(whole.range, 80.0);
    std::set<raster::Colour> colours(im.pixels.begin(), im.pixels.end());
    EXPECT_GT(colours.size(), 5000u);
}

// (0, g, 255) is the key family of composed pictures: transparent or darkening.
TEST_P(MenuBackground, CarriesNoKeyColours)
{
    const raster::Image& im = background(GetParam());
    long keys = 0;
    for (raster::Colour c : im.pixels)
        keys += raster::red(c) == 0 && raster::blue(c) == 255 ? 1 : 0;
    EXPECT_EQ(keys, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuBackground, testing::ValuesIn(kBackgrounds),
                         [](const testing::TestParamInfo<int>& info) {
                             return "jd" + std::to_string(info.param);
                         });

TEST(MenuBackgrounds, MainMenuCarriesItsTitleWhenFontsAreInstalled)
{
    raster::Fonts fonts;
    bool installed = raster::createFonts(fonts);
    raster::destroyFonts(fonts);
    if (!installed)
        GTEST_SKIP() << "no interface fonts installed";
    // The title band above the menu panel holds dark lettering on a light ground.
    const raster::Image& im = background(6);
    ASSERT_EQ(im.width, 1024);
    long dark = 0;
    for (int y = 20; y < 170; ++y)
        for (int x = 200; x < 824; ++x)
            dark += lumaAt(im, x, y) < 120 ? 1 : 0;
    EXPECT_GT(dark, 3000);
}

// Where the menu screens draw their translucent panels, in cells; the controls of the
// dressing room and of the animation screens spread over the whole picture.
struct PanelPlace {
    int picture;                    // jdNN.dat
    int column, row, width, height; // the panel's cells
};

constexpr PanelPlace kPanels[] = {
    {6, 29, 17, 26, 37},  // main menu
    {7, 23, 12, 38, 42},  // character choice
    {8, 27, 27, 30, 10},  // interlude
    {15, 29, 14, 26, 38}, // options
    {16, 22, 20, 40, 21}, // name change
    {17, 22, 9, 39, 46},  // theme customisation
    {19, 25, 15, 34, 29}, // game-content reset
    {20, 18, 12, 48, 44}, // other settings
};

class MenuPanel : public testing::TestWithParam<PanelPlace> {};

// The panels let about a third of the picture through: under them it may only be a gentle
// gradient, without motifs, sparkles or texture.
TEST_P(MenuPanel, LiesOnCalmGround)
{
    const PanelPlace& place = GetParam();
    const raster::Image& im = background(place.picture);
    ASSERT_EQ(im.width, 1024);
    raster::Rect r{ui::kCellSize * place.column + ui::kGridLeft, ui::kCellSize * place.row,
                   ui::kCellSize * place.width, ui::kCellSize * place.height};
    Calmness c = measure(im, r);
    EXPECT_LT(c.deviation, 10.0);
    EXPECT_LT(c.range, 60.0);
    EXPECT_LT(c.sharpShare, 0.002);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuPanel, testing::ValuesIn(kPanels),
                         [](const testing::TestParamInfo<PanelPlace>& info) {
                             return "jd" + std::to_string(info.param.picture);
                         });

} // namespace
