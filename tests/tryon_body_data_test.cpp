// Tests of the body data loaders: body maps in both forms (levels, markers, outside,
// clipping at the view's edges), strength pictures, fitting grids in text and packed form
// (mirrored back face, nodes out of range), and packed files that must be refused whole.
#include "tryon/body_data.h"
#include "tryon/compose.h"
#include "tryon/packed.h"
#include "tryon_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

using namespace tryontest;
using tryon::kBodyMarker;
using tryon::kBodyOutside;
using tryon::kViewPixels;
using tryon::kViewWidth;
using tryon::LoadResult;

using BodyDataTest = DataDirTest;

// 4 x 3 body map picture: blue outside, magenta marker, grey levels 0, 1 (packed: 0), 128, 255.
raster::Image bodyPicture()
{
    // Pixels are stored row by row, four to a row: index 5 is (1, 1), 6 is (2, 1) and 11 is (3,
    // 2), the last one. Every pixel not set below stays blue.
    raster::Image im = solidImage(4, 3, rgb(0, 0, 255));
    im.pixels[1] = rgb(128, 128, 128);
    im.pixels[2] = rgb(255, 0, 255);
    im.pixels[5] = rgb(7, 200, 9); // the level is the green value
    im.pixels[6] = rgb(0, 0, 0);
    im.pixels[11] = rgb(255, 255, 255);
    return im;
}

TEST_F(BodyDataTest, SourceBodyMapHoldsLevelsMarkersAndOutside)
{
    writeImage(set(1) / "p0003.bmp", bodyPicture());
    // Filled with 0, which is a valid level, so the kBodyOutside expected at map[0] shows that the
    // loader also writes the pixels far from the picture.
    std::vector<std::uint16_t> map(kViewPixels, 0);
    // left and top go in as the position of the picture; right and bottom come back as exclusive
    // edges, here 500 + 4 = 504 and 300 + 3 = 303.
    tryon::LayerBounds bounds{500, 300, 0, 0};
    ASSERT_EQ(tryon::loadBodyMap(set(1) / "p0003.bmp", false, map.data(), bounds), LoadResult::Loaded);
    EXPECT_EQ(map[300 * kViewWidth + 500], kBodyOutside);
    EXPECT_EQ(map[300 * kViewWidth + 501], 128);
    EXPECT_EQ(map[300 * kViewWidth + 502], kBodyMarker);
    EXPECT_EQ(map[301 * kViewWidth + 501], 200);
    EXPECT_EQ(map[301 * kViewWidth + 502], 0);
    EXPECT_EQ(map[302 * kViewWidth + 503], 255);
    EXPECT_EQ(map[0], kBodyOutside);
    EXPECT_EQ(bounds.left, 500);
    EXPECT_EQ(bounds.top, 300);
    EXPECT_EQ(bounds.right, 504);
    EXPECT_EQ(bounds.bottom, 303);
}

TEST_F(BodyDataTest, PackedBodyMapMatchesTheSourceAndEntryOneIsAMarker)
{
    writeImage(set(1) / "p0003.bmp", bodyPicture());
    std::vector<std::uint16_t> source(kViewPixels), packed(kViewPixels);
    tryon::LayerBounds a{500, 300, 0, 0}, b{500, 300, 0, 0};
    ASSERT_EQ(tryon::loadBodyMap(set(1) / "p0003.bmp", false, source.data(), a), LoadResult::Loaded);
    raster::Image im;
    ASSERT_EQ(raster::readBmpFile(set(1) / "p0003.bmp", im), raster::BmpError::None);
    writeBytes(dir / "d01/p0003.dat", tryon::packBodyMap(im, 500, 300));
    // Zeroed so that the position cannot come from the caller. If the loader used these values the
    // picture would land at (0, 0) and the two maps would differ.
    b = {0, 0, 0, 0}; // the packed header holds the position
    ASSERT_EQ(tryon::loadBodyMap(dir / "d01/p0003.dat", true, packed.data(), b), LoadResult::Loaded);
    EXPECT_TRUE(source == packed);

    // A hand-made stream: 2 x 1 at (10, 10), entries 1 and 2.
    std::vector<std::uint8_t> bytes(16, 0);
    // The 16-byte header has the format code at byte 0, the position at 2 and 4, the width at 6
    // and the height at 8, low byte first. The stream after it reads: skip 0 pixels, then a run of
    // 2 entries, 1 and 2, which fills the 2 x 1 picture.
    bytes[0] = 1;
    bytes[2] = bytes[4] = 10;
    bytes[6] = 2;
    bytes[8] = 1;
    bytes.insert(bytes.end(), {0, 2, 1, 2});
    writeBytes(dir / "d01/p0004.dat", bytes);
    ASSERT_EQ(tryon::loadBodyMap(dir / "d01/p0004.dat", true, packed.data(), b), LoadResult::Loaded);
    EXPECT_EQ(packed[10 * kViewWidth + 10], kBodyMarker) << "entry 1 is a marker, never level 1";
    EXPECT_EQ(packed[10 * kViewWidth + 11], 2);
    // The edges follow from the header alone: 10 + 2 = 12 and 10 + 1 = 11. b still holds the
    // result of the previous load when it is passed in.
    EXPECT_EQ(b.right, 12);
    EXPECT_EQ(b.bottom, 11);
}

TEST_F(BodyDataTest, BodyMapsAreClippedToTheView)
{
    writeImage(set(1) / "p0001.bmp", solidImage(60, 50, rgb(90, 90, 90)));
    std::vector<std::uint16_t> map(kViewPixels + 64, 0x1234); // a guard after the map
    // The first position cuts 20 columns and 10 rows off the 60 x 50 picture, leaving 40 x 40; the
    // second leaves 1024 - 1000 = 24 by 768 - 740 = 28. The map is not refilled between rounds, so
    // the second count of 672 also needs the loader to clear the 1600 pixels of the first.
    for (auto [left, top] : {std::pair{-20, -10}, std::pair{1000, 740}}) {
        tryon::LayerBounds bounds{left, top, 0, 0};
        ASSERT_EQ(tryon::loadBodyMap(set(1) / "p0001.bmp", false, map.data(), bounds), LoadResult::Loaded);
        int level = 0;
        for (int i = 0; i < kViewPixels; ++i)
            level += map[std::size_t(i)] == 90;
        const int w = left < 0 ? 40 : 24, h = top < 0 ? 40 : 28;
        EXPECT_EQ(level, w * h) << left;
        // The returned bounds are those of the visible part, not of the whole picture.
        EXPECT_EQ(bounds.right - bounds.left, w);
        EXPECT_EQ(bounds.bottom - bounds.top, h);
        EXPECT_GE(bounds.left, 0);
        EXPECT_LE(bounds.right, 1024);
        EXPECT_LE(bounds.bottom, 768);
    }
    // The guard begins right after the last pixel, where a row or column written too far at the
    // bottom right would land.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(map[std::size_t(kViewPixels + i)], 0x1234);
}

TEST_F(BodyDataTest, MissingBodyMapIsAllOutside)
{
    // The map and the right and bottom edges start with wrong values, so a loader that returned
    // early without touching them would fail. A missing picture must leave an empty box, with
    // right equal to left and bottom equal to top.
    std::vector<std::uint16_t> map(kViewPixels, 5);
    tryon::LayerBounds bounds{10, 10, 99, 99};
    EXPECT_EQ(tryon::loadBodyMap(set(1) / "p0009.bmp", false, map.data(), bounds), LoadResult::Missing);
    EXPECT_EQ(std::count(map.begin(), map.end(), kBodyOutside), kViewPixels);
    EXPECT_EQ(bounds.right, bounds.left);
    EXPECT_EQ(bounds.bottom, bounds.top);
}

TEST_F(BodyDataTest, StrengthPictureIsReadAndAMissingOneLeavesNothingStale)
{
    // The three channels differ so that the test tells which one is the strength: 77 is the red
    // value.
    raster::Image im = solidImage(3, 2, rgb(77, 1, 2));
    im.pixels[1] = rgb(0, 0, 255);
    writeImage(set(1) / "n0002.bmp", im);
    // Starts at 200 everywhere, so a 0 outside the 3 x 2 picture, as at index 3, can only come
    // from clearing.
    std::vector<std::uint8_t> alpha(kViewPixels, 200);
    ASSERT_EQ(tryon::loadStrengthPicture(set(1) / "n0002.bmp", alpha.data()), LoadResult::Loaded);
    EXPECT_EQ(alpha[0], 77);
    EXPECT_EQ(alpha[1], 0) << "blue is no strength";
    EXPECT_EQ(alpha[kViewWidth + 2], 77);
    EXPECT_EQ(alpha[3], 0) << "the map was cleared first";
    // The same buffer again, still holding the strengths of the first picture. A missing file must
    // wipe them, or they would be applied to the next layer.
    EXPECT_EQ(tryon::loadStrengthPicture(set(1) / "n0003.bmp", alpha.data()), LoadResult::Missing);
    EXPECT_EQ(std::count(alpha.begin(), alpha.end(), 0), kViewPixels);
}

// A text grid: face 0 node (2, 1) and (85, 85); face 1 node at column 80 (field 6) and a
// forbidden field 0; a node with a flag out of range and one outside the view.
std::string gridText()
{
    std::string text;
    for (int face = 0; face < 2; ++face) {
        for (int row = 0; row < 86; ++row) {
            for (int field = 0; field < 86; ++field) {
                if (face == 0 && row == 1 && field == 2)
                    text += "1:500:300:2:1";
                else if (face == 0 && row == 85 && field == 85)
                    text += "4:1023:767:0:3";
                else if (face == 0 && row == 3 && field == 3)
                    text += "1:10:10:4:0"; // a = 4 is out of range
                else if (face == 0 && row == 3 && field == 4)
                    text += "1:1024:10:0:0"; // outside the view
                else if (face == 0 && row == 3 && field == 5)
                    text += "1:10:x:0:0";
                else if (face == 1 && row == 2 && field == 6)
                    text += "2:400:200:1:0";
                else if (face == 1 && row == 2 && field == 0)
                    text += "1:1:1:0:0"; // would be column 86
                // Written after empty fields too, since the column of a node is found by counting
                // commas.
                text += ',';
            }
            text += "\r\n";
        }
        text += "--\n";
    }
    return text;
}

// Used for both the text and the packed form, so both must give the same nodes. gridNode takes
// face, column, row, in that order.
void expectGridNodes(const tryon::FittingGrid& g)
{
    const tryon::GridNode& n = tryon::gridNode(g, 0, 2, 1);
    EXPECT_EQ(n.kind, 1);
    EXPECT_EQ(n.x, 500);
    EXPECT_EQ(n.y, 300);
    EXPECT_EQ(n.a, 2);
    EXPECT_EQ(n.b, 1);
    EXPECT_EQ(tryon::gridNode(g, 0, 85, 85).kind, 4);
    EXPECT_EQ(tryon::gridNode(g, 0, 85, 85).b, 3);
    EXPECT_EQ(tryon::gridNode(g, 1, 80, 2).kind, 2) << "face 1 field 6 is column 80";
    EXPECT_EQ(tryon::gridNode(g, 1, 80, 2).x, 400);
    // Counting all present nodes catches a bad or stale node anywhere in the grid, not just at the
    // places checked above.
    int present = 0;
    for (const tryon::GridNode& node : g.nodes)
        present += node.kind != 0;
    EXPECT_EQ(present, 3) << "out-of-range nodes and field 0 of face 1 are absent";
}

TEST_F(BodyDataTest, TextGridMirrorsTheBackFaceAndDropsBadNodes)
{
    writeText(set(1) / "t0001.txt", gridText());
    tryon::FittingGrid g;
    // No field of the text describes this node, so it disappears only if the loader empties the
    // grid first; otherwise the count in expectGridNodes would be 4.
    tryon::gridNode(g, 1, 5, 5).kind = 3; // stale node from an earlier frame
    ASSERT_EQ(tryon::loadGrid(set(1) / "t0001.txt", false, g), LoadResult::Loaded);
    expectGridNodes(g);
}

TEST_F(BodyDataTest, PackedGridRoundTrips)
{
    tryon::FittingGrid g;
    ASSERT_EQ(tryon::parseGridText(gridText(), g), LoadResult::Loaded);
    // Each face is stored as a 5-byte header and then 5 bytes for each place in the smallest box
    // around its nodes, absent ones included. Face 0 takes 5 + 84 * 85 * 5 bytes for two nodes,
    // because they sit at opposite corners; face 1 takes 5 + 5.
    const std::vector<std::uint8_t> bytes = tryon::packGrid(g);
    tryon::FittingGrid back;
    ASSERT_EQ(tryon::parseGridPacked(bytes, back), LoadResult::Loaded);
    expectGridNodes(back);
    // Face 0 spans fields 2..85 and rows 1..85; face 1 the single field 6 of row 2.
    EXPECT_EQ(bytes.size(), std::size_t(5 + 84 * 85 * 5 + 5 + 5));
}

tryon::PackedLayer parsed;

LoadResult parseLayer(std::vector<std::uint8_t> bytes)
{
    return tryon::parsePackedLayer(std::move(bytes), parsed);
}

// Builds a 16-byte header with position (0, 0). Width and height are split low byte first: 1025
// becomes 1 and 4, 769 becomes 1 and 3.
std::vector<std::uint8_t> header(int code, int width, int height)
{
    std::vector<std::uint8_t> h(16, 0);
    h[0] = std::uint8_t(code);
    h[6] = std::uint8_t(width & 255);
    h[7] = std::uint8_t(width >> 8);
    h[8] = std::uint8_t(height & 255);
    h[9] = std::uint8_t(height >> 8);
    return h;
}

std::vector<std::uint8_t> with(std::vector<std::uint8_t> h, std::initializer_list<int> stream)
{
    for (int b : stream)
        h.push_back(std::uint8_t(b));
    return h;
}

struct PackedCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    LoadResult result;
};

TEST(TryOnPacked, CorruptLayersAreRefusedWhole)
{
    // A stream is pairs of skip and run, each followed by the entries of the run, and must account
    // for width x height pixels, here 4. {1, 3, 9, 9, 9} covers 1 + 3 and is complete; {1, 4, ...}
    // would reach 5 and {0, 2, 9, 9} stops at 2, so both are refused. Pairs of 0 and 0 make no
    // progress and must end in Corrupt when the bytes run out.
    const PackedCase cases[] = {
        {"a 2 x 2 one-byte layer", with(header(2, 2, 2), {1, 3, 9, 9, 9}), LoadResult::Loaded},
        {"a skip to the end ends the stream", with(header(2, 2, 2), {4}), LoadResult::Loaded},
        {"a skip past the end ends the stream", with(header(2, 2, 2), {0, 1, 5, 200}), LoadResult::Loaded},
        {"trailing bytes are ignored", with(header(2, 2, 2), {4, 0, 7, 7}), LoadResult::Loaded},
        {"a run past the picture", with(header(2, 2, 2), {1, 4, 9, 9, 9, 9}), LoadResult::Corrupt},
        {"entries cut short", with(header(6, 2, 2), {0, 2, 1, 2, 3, 4, 5}), LoadResult::Corrupt},
        {"runs end before the picture", with(header(2, 2, 2), {0, 2, 9, 9}), LoadResult::Corrupt},
        {"no runs at all", header(2, 2, 2), LoadResult::Corrupt},
        {"format code 7", with(header(7, 2, 2), {4}), LoadResult::Corrupt},
        {"width 0", with(header(2, 0, 2), {4}), LoadResult::Corrupt},
        {"height 0", with(header(2, 2, 0), {4}), LoadResult::Corrupt},
        {"width 1025", with(header(2, 1025, 1), {255}), LoadResult::Corrupt},
        {"height 769", with(header(2, 1, 769), {255}), LoadResult::Corrupt},
        {"a short header", std::vector<std::uint8_t>(15, 0), LoadResult::Corrupt},
        {"endless empty pairs", with(header(2, 2, 2), {0, 0, 0, 0}), LoadResult::Corrupt},
    };
    for (const PackedCase& c : cases)
        EXPECT_EQ(parseLayer(c.bytes), c.result) << c.what;
}

TEST(TryOnPacked, CorruptGridsAreRefusedWhole)
{
    tryon::FittingGrid g;
    ASSERT_EQ(tryon::parseGridText(gridText(), g), LoadResult::Loaded);
    const std::vector<std::uint8_t> good = tryon::packGrid(g);
    // True only if the result is Corrupt and no node was kept, so a grid that is half read before
    // the error shows up counts as a failure.
    auto refused = [](std::vector<std::uint8_t> bytes) {
        tryon::FittingGrid out;
        const LoadResult r = tryon::parseGridPacked(bytes, out);
        for (const tryon::GridNode& n : out.nodes)
            if (n.kind != 0)
                return false;
        return r == LoadResult::Corrupt;
    };
    // Each case starts from a new copy of the good bytes, so just one thing is wrong at a time.
    std::vector<std::uint8_t> bytes = good;
    bytes.pop_back();
    EXPECT_TRUE(refused(bytes)) << "cut short";
    bytes = good;
    bytes[3] = 86;
    EXPECT_TRUE(refused(bytes)) << "last field beyond 85";
    bytes = good;
    bytes[4] = 200;
    EXPECT_TRUE(refused(bytes)) << "last row beyond 85";
    bytes = good;
    bytes[1] = 90;
    EXPECT_TRUE(refused(bytes)) << "first field after the last";
    // Four bytes are less than the 5-byte header of a single face.
    EXPECT_TRUE(refused({1, 0, 0, 0}));
    EXPECT_FALSE(refused({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})) << "two empty faces are a valid grid";
}

// Mutated copies of valid files: whatever the loaders accept must draw inside the view.
TEST(TryOnPacked, MutatedFilesNeverReachOutsideTheMaps)
{
    // A constant seed gives the same mutations on every run, so a failing round can be repeated.
    std::mt19937 rng(11);
    raster::Image picture = solidImage(30, 20, rgb(10, 20, 30));
    // Placed at (1010, 760) so that the 30 x 20 picture already hangs over the right and bottom
    // edges: 14 columns and 8 rows are visible. Mutations start from a layer that needs clipping.
    const std::vector<std::uint8_t> layer = tryon::packLayerPicture(picture, nullptr, 21, 1010, 760);
    tryon::FittingGrid grid;
    ASSERT_EQ(tryon::parseGridText(gridText(), grid), LoadResult::Loaded);
    const std::vector<std::uint8_t> packedGrid = tryon::packGrid(grid);
    std::vector<Colour> view(kViewPixels + 16, 0);
    Colour tables[8][256] = {};
    for (int round = 0; round < 2000; ++round) {
        // Odd rounds mutate the layer and even rounds the grid.
        std::vector<std::uint8_t> bytes = round % 2 ? layer : packedGrid;
        for (int k = 0; k < 4; ++k)
            bytes[rng() % bytes.size()] = std::uint8_t(rng());
        // About one round in four is also cut to a random shorter length, which may be 0.
        if (rng() % 4 == 0)
            bytes.resize(rng() % bytes.size());
        if (round % 2) {
            tryon::PackedLayer l;
            // Either result is fine for a mutated layer. What matters is that one reported as
            // Loaded can be drawn at any offset from -200 to 199 without writing past the view.
            if (tryon::parsePackedLayer(bytes, l) == LoadResult::Loaded) {
                tryon::ComposeTarget t{view.data(), tables, int(rng() % 400) - 200};
                tryon::drawPackedLayer(t, 1 + int(rng() % 39), l);
            }
        } else {
            tryon::FittingGrid g;
            tryon::parseGridPacked(bytes, g);
            // The result of the parse is ignored on purpose: after a refusal the grid must hold
            // usable nodes or none, just as after a success.
            for (const tryon::GridNode& n : g.nodes)
                ASSERT_TRUE(n.kind == 0 || (n.x >= 0 && n.x < 1024 && n.y >= 0 && n.y < 768 && n.a <= 3));
        }
    }
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(view[std::size_t(kViewPixels + i)], 0u);
}

} // namespace
