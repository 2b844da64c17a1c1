// The generated pictures of the story: every line of the character sheets' composition
// files parses with the game's reader and stays inside its sheet and the screen, the
// poses really change the face and keep it where the text window leaves it visible, the
// key colours never show, and the story backgrounds are full painted pictures.
#include "base/field_parser.h"
#include "raster/bmp.h"
#include "raster/colour.h"
#include "raster/picture.h"
#include "raster/surfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kData = QX_DATA_DIR;
constexpr int kPoses = 8;
const raster::Colour kGround = raster::rgb(120, 130, 140); // what the sprites are laid on here

std::string numbered(const char* prefix, int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d.dat", prefix, n);
    return name;
}

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1; // inclusive; empty while x1 < x0
    bool empty() const { return x1 < x0; }
    void add(int x, int y) { x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y); }
};

// The composition files of the story (1..5) and of the conversation (11..15).
struct Composition {
    int file, character;
    int minX, maxX; // the columns her picture may use
};
const Composition kCompositions[] = {{1, 1, 0, 1023},   {2, 2, 0, 1023},   {3, 3, 0, 1023},   {4, 4, 0, 1023},
                                     {5, 5, 0, 1023},   {11, 1, 540, 1023}, {12, 2, 540, 1023}, {13, 3, 540, 1023},
                                     {14, 4, 540, 1023}, {15, 5, 540, 1023}};

// The screen with pose `line` composed over the plain ground, as the game draws it.
std::vector<raster::Colour> composed(raster::Surfaces& s, raster::SheetState& state, const std::string& line)
{
    for (int y = 0; y < raster::kScreenHeight; ++y)
        for (int x = 0; x < raster::kScreenWidth; ++x)
            raster::writePixel(s.screen, x, y, kGround);
    raster::composeLine(s, state, kData, line);
    std::vector<raster::Colour> out(std::size_t(raster::kScreenWidth) * raster::kScreenHeight);
    for (int y = 0; y < raster::kScreenHeight; ++y)
        for (int x = 0; x < raster::kScreenWidth; ++x)
            out[std::size_t(y) * raster::kScreenWidth + std::size_t(x)] = raster::readPixel(s.screen, x, y);
    return out;
}

// The pose lines of a composition file, read with the game's reader (none when it fails).
std::vector<std::string> posesOf(const Composition& c, raster::SheetState& state)
{
    std::vector<std::string> lines;
    if (!raster::loadCompositionFile(kData, c.file, lines, state))
        lines.clear();
    return lines;
}

class StoryPictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() { raster::createSurfaces(surfaces); }
    static raster::Surfaces surfaces;
};
raster::Surfaces StoryPictures::surfaces;

TEST_F(StoryPictures, EveryCompositionLineStaysInsideItsSheetAndTheScreen)
{
    for (const Composition& c : kCompositions) {
        SCOPED_TRACE("tc" + std::to_string(c.file));
        raster::SheetState state;
        std::vector<std::string> lines = posesOf(c, state);
        ASSERT_EQ(lines.size(), std::size_t(kPoses));
        raster::Image sheet;
        ASSERT_EQ(raster::readBmpFile(kData / numbered("bg", c.character), sheet), raster::BmpError::None);
        EXPECT_LE(sheet.width, raster::kWorkWidth);
        EXPECT_LE(sheet.height, raster::kWorkHeight);
        for (const std::string& line : lines) {
            std::vector<long> n = base::parseFieldList(line, ',');
            ASSERT_EQ(n.size() % 8, 0u) << line;
            ASSERT_GE(n.size(), 16u) << "a body and a face: " << line;
            for (std::size_t g = 0; g < n.size(); g += 8) {
                const long *p = n.data() + g;
                EXPECT_EQ(p[0], c.character) << line;
                EXPECT_EQ(p[1], 0) << line;
                EXPECT_GT(p[4], 0) << line;
                EXPECT_GT(p[5], 0) << line;
                EXPECT_GE(p[2], 0) << line;
                EXPECT_GE(p[3], 0) << line;
                EXPECT_LE(p[2] + p[4], sheet.width) << line;
                EXPECT_LE(p[3] + p[5], sheet.height) << line;
                EXPECT_GE(p[6], c.minX) << line;
                EXPECT_GE(p[7], 0) << line;
                EXPECT_LE(p[6] + p[4], c.maxX + 1) << line;
                EXPECT_LE(p[7] + p[5], raster::kScreenHeight) << line;
            }
        }
    }
}

TEST_F(StoryPictures, PosesChangeTheFaceWithinTheVisiblePartOfTheScreen)
{
    for (const Composition& c : kCompositions) {
        SCOPED_TRACE("tc" + std::to_string(c.file));
        raster::SheetState state;
        std::vector<std::string> lines = posesOf(c, state);
        ASSERT_EQ(lines.size(), std::size_t(kPoses));
        std::vector<raster::Colour> first = composed(surfaces, state, lines[0]);
        // The figure: centred on her column, standing on the bottom edge, and no pixel of
        // the key family reaches the screen.
        Box figure;
        int keyed = 0;
        for (int y = 0; y < raster::kScreenHeight; ++y)
            for (int x = 0; x < raster::kScreenWidth; ++x) {
                raster::Colour p = first[std::size_t(y) * raster::kScreenWidth + std::size_t(x)];
                if (p != kGround)
                    figure.add(x, y);
                if (raster::red(p) == 0 && raster::blue(p) == 255)
                    ++keyed;
            }
        ASSERT_FALSE(figure.empty());
        EXPECT_EQ(keyed, 0);
        // Around her the ground shows through the sprite's rectangle.
        std::vector<long> body = base::parseFieldList(lines[0], ',');
        ASSERT_GE(body.size(), 8u);
        for (long dx : {2L, body[4] - 3})
            EXPECT_EQ(first[std::size_t(body[7] + 2) * raster::kScreenWidth + std::size_t(body[6] + dx)], kGround);
        EXPECT_EQ(figure.y1, raster::kScreenHeight - 1);
        const int centre = c.file < 10 ? 512 : 780;
        EXPECT_NEAR((figure.x0 + figure.x1) / 2.0, centre, 24);
        EXPECT_GE(figure.x0, c.minX);
        EXPECT_GE(figure.y0, 20) << "her head stays on the screen";
        std::set<std::uint32_t> faces;
        for (int k = 1; k < kPoses; ++k) {
            SCOPED_TRACE("pose " + std::to_string(k + 1));
            std::vector<raster::Colour> pose = composed(surfaces, state, lines[std::size_t(k)]);
            Box changed;
            long total = 0;
            for (int y = 0; y < raster::kScreenHeight; ++y)
                for (int x = 0; x < raster::kScreenWidth; ++x) {
                    std::size_t i = std::size_t(y) * raster::kScreenWidth + std::size_t(x);
                    int d = std::abs(raster::red(pose[i]) - raster::red(first[i])) +
                            std::abs(raster::green(pose[i]) - raster::green(first[i])) +
                            std::abs(raster::blue(pose[i]) - raster::blue(first[i]));
                    if (d > 24)
                        changed.add(x, y);
                    total += d;
                }
            ASSERT_FALSE(changed.empty()) << "the expression is drawn";
            EXPECT_GT(total, 20000) << "more than a few pixels change";
            EXPECT_GE(changed.y0, 80);
            EXPECT_LE(changed.y1, 330);
            EXPECT_LE(changed.x1 - changed.x0, 200) << "only the face changes";
            faces.insert(std::uint32_t(total));
        }
        EXPECT_EQ(faces.size(), std::size_t(kPoses - 1)) << "every pose has its own face";
    }
}

TEST(StoryBackgrounds, AreFullPaintedPictures)
{
    for (int n = 31; n <= 40; ++n) {
        SCOPED_TRACE(numbered("jd", n));
        raster::Image im;
        ASSERT_EQ(raster::readBmpFile(kData / numbered("jd", n), im), raster::BmpError::None);
        EXPECT_EQ(im.width, 1024);
        EXPECT_EQ(im.height, 768);
        // Light and colour vary across the picture: a real spread of brightness in each
        // quarter, and many distinct colours.
        std::set<raster::Colour> colours;
        for (int q = 0; q < 4; ++q) {
            double sum = 0, squares = 0;
            int count = 0;
            for (int y = (q / 2) * im.height / 2; y < (q / 2 + 1) * im.height / 2; y += 2)
                for (int x = (q % 2) * im.width / 2; x < (q % 2 + 1) * im.width / 2; x += 2) {
                    raster::Colour p = im.pixels[std::size_t(y) * std::size_t(im.width) + std::size_t(x)];
                    double l = 0.3 * raster::red(p) + 0.59 * raster::green(p) + 0.11 * raster::blue(p);
                    sum += l, squares += l * l, ++count;
                    colours.insert(p & 0xFCFCFCu);
                }
            double mean = sum / count;
            EXPECT_GT(std::sqrt(squares / count - mean * mean), 8.0) << "quarter " << q;
        }
        EXPECT_GT(colours.size(), 300u);
    }
}

} // namespace
