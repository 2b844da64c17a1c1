// The presenting scaler: small pictures whose box averages and linear blends are
// worked out by hand, properties over a table of sizes (constant stays constant,
// white stays white, every target pixel written and nothing beyond), a thin dark
// stroke surviving the shrink to 800 wide, and the headless window's kept picture.
#include "platform/headless_host.h"
#include "platform/picture_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::PixelTarget;
using platform::PixelView;

std::uint32_t rgb(int r, int g, int b) { return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16; }
int red(std::uint32_t c) { return int(c & 255); }

// A picture with its own pixels, rows of `pitch` pixels.
struct Picture {
    int width = 0, height = 0, pitch = 0;
    std::vector<std::uint32_t> pixels;

    Picture(int w, int h, std::uint32_t fill = 0, int extra = 0)
        : width(w), height(h), pitch(w + extra), pixels(std::size_t(w + extra) * h, fill)
    {
    }
    std::uint32_t& at(int x, int y) { return pixels[std::size_t(y) * pitch + x]; }
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * pitch + x]; }
    PixelView view() const { return {pixels.data(), width, height, pitch}; }
    PixelTarget target() { return {pixels.data(), width, height, pitch}; }
};

// A picture from rows of values, the channels told apart: red v, green 255 - v, blue 7.
// (The hand-worked means below have no halves, so green rounds to 255 - red.)
std::uint32_t tinted(int v) { return rgb(v, 255 - v, 7); }

Picture fromRows(const std::vector<std::vector<int>>& rows)
{
    Picture p(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.at(x, y) = tinted(rows[y][x]);
    return p;
}

Picture scaled(const Picture& from, int width, int height)
{
    Picture to(width, height);
    platform::scalePicture(from.view(), to.target());
    return to;
}

void expectRows(const Picture& p, const std::vector<std::vector<int>>& rows, const std::string& what)
{
    ASSERT_EQ(p.height, int(rows.size())) << what;
    for (int y = 0; y < p.height; ++y) {
        ASSERT_EQ(p.width, int(rows[y].size())) << what;
        for (int x = 0; x < p.width; ++x) {
            EXPECT_EQ(p.at(x, y), tinted(rows[y][x])) << what << " at " << x << "," << y;
        }
    }
}

TEST(PictureScale, HandWorkedPictures)
{
    struct Case {
        const char* what;
        std::vector<std::vector<int>> from;
        int width, height;
        std::vector<std::vector<int>> expected;
    };
    const std::vector<std::vector<int>> eightBySix = {
        {0, 40, 80, 120, 160, 200, 240, 200},   {40, 80, 120, 160, 200, 240, 200, 160},
        {8, 16, 24, 32, 40, 48, 56, 64},        {16, 24, 32, 40, 48, 56, 64, 72},
        {255, 255, 0, 0, 255, 0, 50, 0},        {255, 255, 0, 0, 0, 253, 0, 150},
    };
    const Case cases[] = {
        // 2:1 both ways: each target pixel the mean of its 2 x 2 box.
        {"8x6 to 4x3", eightBySix, 4, 3, {{40, 120, 200, 200}, {16, 32, 48, 64}, {255, 0, 127, 50}}},
        // 2:1 across, 1:1 down.
        {"4x2 to 2x2", {{10, 20, 30, 42}, {1, 255, 255, 255}}, 2, 2, {{15, 36}, {128, 255}}},
        // 4:1 across: one box of four.
        {"4x1 to 1x1", {{10, 20, 30, 40}}, 1, 1, {{25}}},
        // 1:1 is the picture itself.
        {"4x3 to 4x3", {{1, 2, 3, 4}, {250, 251, 252, 253}, {0, 128, 255, 7}}, 4, 3,
         {{1, 2, 3, 4}, {250, 251, 252, 253}, {0, 128, 255, 7}}},
        // 1:2 across: target centres fall a quarter of a source pixel from the nearest
        // source centre (weights 3/4 and 1/4); outside the outer centres the edge holds.
        // 159.75 and 223.25 round to the nearest.
        {"4x1 to 8x1", {{0, 64, 128, 255}}, 8, 1, {{0, 16, 48, 80, 112, 160, 223, 255}}},
        // 1:2 both ways: the blends multiply (9/16, 3/16, 3/16, 1/16 inside).
        {"2x2 to 4x4", {{0, 160}, {80, 240}}, 4, 4,
         {{0, 40, 120, 160}, {20, 60, 140, 180}, {60, 100, 180, 220}, {80, 120, 200, 240}}},
        // 1:3 down from a single row: every target row is that row.
        {"2x1 to 2x3", {{0, 255}}, 2, 3, {{0, 255}, {0, 255}, {0, 255}}},
    };
    for (const Case& c : cases)
        expectRows(scaled(fromRows(c.from), c.width, c.height), c.expected, c.what);
}

// Source and target pitches longer than their widths: only the picture is read and
// only the target's own pixels are written, at every pair of sizes.
struct SizeCase {
    int fromWidth, fromHeight, toWidth, toHeight;
};
const SizeCase kSizes[] = {
    {1024, 768, 800, 600},  {1024, 768, 1024, 768}, {1024, 768, 1152, 864}, {1024, 768, 1280, 960},
    {1024, 768, 1440, 1080}, {1024, 768, 320, 200},  {1024, 768, 1, 1},      {1024, 768, 2047, 3},
    {3, 5, 7, 2},            {1, 1, 5, 4},           {5, 1, 2, 3},           {7, 7, 6, 8},
};

TEST(PictureScale, PropertiesOverSizes)
{
    constexpr std::uint32_t kUnwritten = 0xff123456; // a top byte no scaled pixel has
    const std::uint32_t colours[] = {rgb(255, 255, 255), rgb(0, 0, 0), rgb(1, 128, 254), rgb(255, 0, 255)};
    platform::ScalePlan plan; // kept across sizes, as a window keeps it
    for (const SizeCase& s : kSizes) {
        for (std::uint32_t colour : colours) {
            std::string what = std::to_string(s.fromWidth) + "x" + std::to_string(s.fromHeight) + " to "
                             + std::to_string(s.toWidth) + "x" + std::to_string(s.toHeight) + " colour "
                             + std::to_string(colour);
            Picture from(s.fromWidth, s.fromHeight, colour, 3);
            for (int y = 0; y < from.height; ++y)
                for (int x = from.width; x < from.pitch; ++x)
                    from.at(x, y) = rgb(77, 77, 77); // beyond the width: never read
            Picture to(s.toWidth, s.toHeight, kUnwritten, 5);
            platform::scalePicture(plan, from.view(), to.target());
            int wrong = 0, spilt = 0;
            for (int y = 0; y < to.height; ++y) {
                for (int x = 0; x < to.width; ++x)
                    wrong += to.at(x, y) != colour;
                for (int x = to.width; x < to.pitch; ++x)
                    spilt += to.at(x, y) != kUnwritten;
            }
            EXPECT_EQ(wrong, 0) << what;
            EXPECT_EQ(spilt, 0) << what;
        }
    }
}

// One plan kept while the sizes change gives what a fresh plan gives.
TEST(PictureScale, KeptPlanFollowsTheSizes)
{
    Picture from(1024, 768);
    for (int y = 0; y < from.height; ++y)
        for (int x = 0; x < from.width; ++x)
            from.at(x, y) = rgb((x * 7 + y) & 255, (x ^ y) & 255, (y * 3) & 255);
    platform::ScalePlan plan;
    for (const SizeCase& s : kSizes) {
        if (s.fromWidth != 1024)
            continue;
        Picture kept(s.toWidth, s.toHeight);
        platform::scalePicture(plan, from.view(), kept.target());
        EXPECT_TRUE(kept.pixels == scaled(from, s.toWidth, s.toHeight).pixels) << s.toWidth << "x" << s.toHeight;
    }
}

TEST(PictureScale, AxisWeights)
{
    const int pairs[][2] = {{1024, 800}, {768, 600}, {1024, 1152}, {768, 1080}, {1024, 1}, {1024, 300},
                            {7, 6},      {5, 5},     {1, 9},       {2, 9},      {9, 2}};
    for (const auto& pair : pairs) {
        platform::ScaleTaps t = platform::planAxis(pair[0], pair[1]);
        ASSERT_EQ(int(t.first.size()), pair[1]);
        ASSERT_EQ(t.weights.size(), std::size_t(pair[1]) * t.stride);
        for (int i = 0; i < pair[1]; ++i) {
            EXPECT_GE(t.first[i], 0) << pair[0] << " to " << pair[1] << " at " << i;
            EXPECT_LE(t.first[i] + t.stride, pair[0]) << pair[0] << " to " << pair[1] << " at " << i;
            float sum = 0;
            for (int k = 0; k < t.stride; ++k) {
                EXPECT_GE(t.weights[std::size_t(i) * t.stride + k], 0.0f);
                sum += t.weights[std::size_t(i) * t.stride + k];
            }
            EXPECT_NEAR(sum, 1.0f, 1e-6f) << pair[0] << " to " << pair[1] << " at " << i;
        }
    }
}

// A one-pixel dark vertical stroke on white, at every column of a 1024-wide picture:
// at 800 wide a column still shows it clearly darkened and the ink is all there.
// (Taking every 1.28th column, as nearest neighbour does, loses it at some columns.)
TEST(PictureScale, ThinStrokeSurvivesTheShrink)
{
    constexpr int kFrom = 1024, kTo = 800, kRows = 4;
    int lostByNearest = 0;
    for (int column = 0; column < kFrom; ++column) {
        Picture from(kFrom, kRows, rgb(255, 255, 255));
        for (int y = 0; y < kRows; ++y)
            from.at(column, y) = rgb(0, 0, 0);
        Picture to = scaled(from, kTo, 3);
        int darkest = 255, ink = 0;
        for (int x = 0; x < kTo; ++x) {
            darkest = std::min(darkest, red(to.at(x, 1)));
            ink += 255 - red(to.at(x, 1));
        }
        // The stroke's larger part in one target column is at least half of it:
        // 255 * (1 - 0.5 / 1.28) = 155.4.
        EXPECT_LE(darkest, 155) << "stroke at column " << column;
        EXPECT_NEAR(ink, 255 * kTo / kFrom, 2) << "stroke at column " << column;
        bool sampled = false;
        for (int x = 0; x < kTo; ++x)
            sampled = sampled || x * kFrom / kTo == column;
        lostByNearest += !sampled;
    }
    EXPECT_GT(lostByNearest, 0);
}

TEST(PictureScale, HeadlessWindowKeepsTheScaledPicture)
{
    Picture back(1024, 768);
    for (int y = 0; y < back.height; ++y)
        for (int x = 0; x < back.width; ++x)
            back.at(x, y) = rgb(x & 255, y & 255, (x + y) & 255);
    platform::HeadlessHost host;
    host.open("qx", {800, 600});
    host.present(back.view());
    EXPECT_EQ(host.presented().width, 0); // nothing kept unless asked

    host.keepPresented(true);
    struct Shown {
        bool fullscreen;
        platform::Size window;
        int width, height;
    };
    const Shown shown[] = {{false, {800, 600}, 800, 600},
                           {false, {1280, 960}, 1280, 960},
                           {true, {1024, 768}, 1440, 1080}, // the 1920 x 1080 desktop, letterboxed
                           {false, {1024, 768}, 1024, 768}};
    for (const Shown& s : shown) {
        host.placeWindow(s.window);
        host.setFullscreen(s.fullscreen);
        host.present(back.view());
        PixelView p = host.presented();
        ASSERT_EQ(p.width, s.width);
        ASSERT_EQ(p.height, s.height);
        Picture expected = scaled(back, s.width, s.height);
        EXPECT_TRUE(std::equal(p.pixels, p.pixels + std::size_t(p.width) * p.height, expected.pixels.begin()))
            << s.width << "x" << s.height;
    }
}

} // namespace
