// The generated cast content: every layer script line names pictures that exist and fit
// the view, the makeup regions and the sixteen expressions are drawn, the face overlays
// appear only with an expression, the figures stand where the try-on view expects them,
// the five characters differ, and the backgrounds and lighting masks are real pictures.
#include "raster/bmp.h"
#include "raster/colour.h"
#include "tryon/body_data.h"
#include "tryon/compose.h"
#include "tryon/layer_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kData = QX_DATA_DIR;

struct ScriptLine {
    std::string text;
    tryon::LayerLine line;
};

std::vector<ScriptLine> scriptOf(int set)
{
    std::ifstream in(tryon::scriptPath(tryon::dataSetFolder(kData, set, false)));
    std::vector<ScriptLine> out;
    std::string text;
    while (std::getline(in, text)) {
        ScriptLine s{text, {}};
        tryon::LineParse p = tryon::parseLayerLine(text, s.line);
        EXPECT_NE(p, tryon::LineParse::Invalid) << "set " << set << ": " << text;
        if (p == tryon::LineParse::Layer)
            out.push_back(s);
    }
    return out;
}

tryon::ConditionInputs inputs(int expression, int overlays)
{
    tryon::ConditionInputs in;
    in.expression = expression;
    in.overlays = overlays;
    in.makeupEnabled = 0xFF;
    return in;
}

raster::Image loadPicture(int set, const tryon::LayerLine& l)
{
    raster::Image im;
    raster::readBmpFile(
        tryon::layerPicturePath(tryon::dataSetFolder(kData, set, false), l.kind, l.second, false), im);
    return im;
}

// The lines of a set drawn for the given figure settings (no garments worn).
std::set<int> drawnPictures(const std::vector<ScriptLine>& script, const tryon::ConditionInputs& in,
                            bool faceOnly)
{
    std::set<int> out;
    for (const ScriptLine& s : script)
        if ((!faceOnly || s.line.kind == tryon::LayerKind::Face) &&
            s.line.kind != tryon::LayerKind::Garment && tryon::lineConditionsHold(s.line, in))
            out.insert(s.line.second);
    return out;
}

TEST(CastContent, EveryLineNamesPicturesThatExistAndFitTheView)
{
    for (int set = 1; set <= tryon::kDataSets; ++set)
        for (const ScriptLine& s : scriptOf(set)) {
            if (s.line.kind == tryon::LayerKind::Garment)
                continue;
            raster::Image im = loadPicture(set, s.line);
            ASSERT_GT(im.width, 0) << "set " << set << ": " << s.text;
            EXPECT_GE(s.line.left, 0) << s.text;
            EXPECT_GE(s.line.top, 0) << s.text;
            EXPECT_LE(s.line.left + im.width, tryon::kViewWidth) << s.text;
            EXPECT_LE(s.line.top + im.height, tryon::kViewHeight) << s.text;
            EXPECT_TRUE(tryon::isDrawableMode(s.line.first)) << s.text;
            if (s.line.first == 1) {
                raster::Image strength;
                ASSERT_EQ(
                    raster::readBmpFile(tryon::strengthPicturePath(tryon::dataSetFolder(kData, set, false),
                                                                   s.line.kind, s.line.second),
                                        strength),
                    raster::BmpError::None)
                    << s.text;
                EXPECT_EQ(strength.width, im.width);
                EXPECT_EQ(strength.height, im.height);
            }
        }
}

TEST(CastContent, ViewsDrawTheMakeupRegionsTheyShow)
{
    for (int set = 1; set <= tryon::kDataSets; ++set) {
        std::set<int> modes;
        bool face = false;
        for (const ScriptLine& s : scriptOf(set)) {
            modes.insert(s.line.first + (s.line.kind == tryon::LayerKind::Garment ? 1000 : 0));
            face = face || s.line.kind == tryon::LayerKind::Face;
        }
        // Skin, hair and tan in both views; pupils, whites, eye shadow and lips on the face.
        for (int mode : {21, 22, 26})
            EXPECT_TRUE(modes.count(mode)) << "set " << set << " mode " << mode;
        bool front = set % 2 == 1;
        for (int mode : {23, 24, 27, 28})
            EXPECT_EQ(modes.count(mode) != 0, front) << "set " << set << " mode " << mode;
        EXPECT_EQ(face, front) << "set " << set;
    }
}

TEST(CastContent, SixteenExpressionsShowAtLeastSixDifferentFaces)
{
    for (int set = 1; set <= tryon::kDataSets; set += 2) {
        std::vector<ScriptLine> script = scriptOf(set);
        std::set<std::set<int>> faces;
        for (int e = 0; e < 16; ++e) {
            std::set<int> drawn = drawnPictures(script, inputs(e, 0), true);
            EXPECT_GE(drawn.size(), 5u) << "set " << set << " expression " << e << " draws too little";
            faces.insert(drawn);
        }
        EXPECT_GE(faces.size(), 6u) << "set " << set;
    }
}

TEST(CastContent, FaceOverlaysAppearOnlyWithAnExpression)
{
    for (int set = 1; set <= tryon::kDataSets; set += 2) {
        std::vector<ScriptLine> script = scriptOf(set);
        for (int overlay : {1, 2, 4}) {
            std::set<int> plain = drawnPictures(script, inputs(3, 0), true);
            std::set<int> with = drawnPictures(script, inputs(3, overlay), true);
            EXPECT_GT(with.size(), plain.size()) << "set " << set << " overlay " << overlay;
            EXPECT_EQ(drawnPictures(script, inputs(0, overlay), true),
                      drawnPictures(script, inputs(0, 0), true))
                << "set " << set << " overlay " << overlay << " shows with the standard face";
        }
    }
}

// The skin layer's extent: the figure centred on the view, the head near the top and the
// feet near the bottom; the two views of a character line up.
TEST(CastContent, FiguresStandWhereTheViewExpectsThem)
{
    std::set<int> heights;
    for (int set = 1; set <= tryon::kDataSets; ++set)
        for (const ScriptLine& s : scriptOf(set))
            if (s.line.first == 21) {
                raster::Image im = loadPicture(set, s.line);
                float centre = float(s.line.left) + float(im.width) / 2;
                EXPECT_NEAR(centre, 512, 3) << "set " << set;
                EXPECT_GE(s.line.top, 25) << "set " << set;
                EXPECT_LE(s.line.top, 120) << "set " << set;
                EXPECT_NEAR(s.line.top + im.height, 738, 8) << "set " << set;
                heights.insert(s.line.top);
            }
    EXPECT_GE(heights.size(), 4u) << "the characters should not all be the same height";
}

// A front view's silhouette as the skin layer draws it (strength above half): the rows of
// the head top and the soles, the span of the shoulders (where the shoulder line, which
// widens fast below the neck, turns down into the arms) and the widest span of the hips
// (below the armpits, where the arms have come apart from the body, down to the crotch).
struct Silhouette {
    int top = 0, soles = 0, shoulders = 0, hips = 0;
};

Silhouette silhouetteOf(int character)
{
    Silhouette out;
    int set = tryon::dataSetNumber(character, 0);
    for (const ScriptLine& s : scriptOf(set)) {
        if (s.line.first != 21 || s.line.kind != tryon::LayerKind::Makeup)
            continue;
        raster::Image im = loadPicture(set, s.line);
        out.top = s.line.top;
        out.soles = s.line.top + im.height;
        auto skin = [&](int x, int y) {
            raster::Colour c = im.pixels[std::size_t(y) * std::size_t(im.width) + std::size_t(x)];
            return c != raster::rgb(0, 0, 255) && raster::red(c) > 128;
        };
        // The width of the run of skin through the centre column, row by row.
        const int centre = 512 - s.line.left;
        std::vector<int> width(std::size_t(im.height), 0);
        for (int y = 0; y < im.height && skin(centre, y); ++y) {
            int x0 = centre, x1 = centre;
            while (x0 > 0 && skin(x0 - 1, y))
                --x0;
            while (x1 + 1 < im.width && skin(x1 + 1, y))
                ++x1;
            width[std::size_t(y)] = x1 - x0 + 1;
        }
        auto w = [&](int y) { return width[std::size_t(std::clamp(y, 0, im.height - 1))]; };
        int neck = im.height / 8;
        for (int y = im.height / 8; y < im.height / 3; ++y)
            if (w(y) > 0 && w(y) < w(neck))
                neck = y;
        int y = neck;
        while (y < im.height / 2 && (w(y) < 2 * w(neck) || w(y + 4) - w(y) >= 6))
            ++y;
        out.shoulders = w(y);
        int apart = im.height; // the row where the arms come apart from the body
        for (; y < im.height && w(y) > 0; ++y) {
            if (apart == im.height && w(y) < w(y - 1) - 12)
                apart = y;
            if (y > apart + 12) // clear of the armpits
                out.hips = std::max(out.hips, w(y));
        }
    }
    return out;
}

// The five builds: each head top near her height's row over the same soles, petite
// (1) < athletic (3) and soft (4) < mature (5) < tall (2); the athletic girl has the
// broadest shoulders against her hips and the soft one the widest hips; no two share a
// shoulder or hip width.
TEST(CastContent, TheFiveBuildsDiffer)
{
    Silhouette s[6];
    for (int c = 1; c <= 5; ++c) {
        s[c] = silhouetteOf(c);
        EXPECT_NEAR(s[c].soles, 735, 6) << "character " << c; // the skin ends in the shoes
        EXPECT_GT(s[c].shoulders, 0) << "character " << c;
        EXPECT_GT(s[c].hips, 0) << "character " << c;
    }
    const int target[6] = {0, 110, 30, 62, 72, 42};
    for (int c = 1; c <= 5; ++c)
        EXPECT_NEAR(s[c].top, target[c], 10) << "character " << c << " head top";
    EXPECT_GT(s[1].top, s[3].top + 20);
    EXPECT_GT(s[1].top, s[4].top + 20);
    EXPECT_GT(std::min(s[3].top, s[4].top), s[5].top + 10);
    EXPECT_GT(s[5].top, s[2].top + 5);
    // About seven heads tall: the tallest stands some 80 pixels above the petite one.
    EXPECT_GT(s[1].top - s[2].top, 60);
    for (int c = 1; c <= 5; ++c) {
        if (c != 3) {
            EXPECT_GT(s[3].shoulders * s[c].hips, s[c].shoulders * s[3].hips) << "character " << c;
        }
        if (c != 4) {
            EXPECT_GT(s[4].hips, s[c].hips + 6) << "character " << c;
        }
        for (int d = c + 1; d <= 5; ++d) {
            EXPECT_GE(std::abs(s[c].shoulders - s[d].shoulders), 4) << c << " and " << d << ": " << s[c].shoulders << ", " << s[d].shoulders;
            EXPECT_GE(std::abs(s[c].hips - s[d].hips), 4) << c << " and " << d << ": " << s[c].hips << ", " << s[d].hips;
        }
    }
    EXPECT_LT(s[1].shoulders, s[3].shoulders - 20) << "the petite build is the narrowest";
    EXPECT_LT(s[1].hips, s[4].hips - 20);
}

TEST(CastContent, TheFiveCharactersLookDifferent)
{
    std::set<std::string> hair, eyes;
    for (int character = 1; character <= 5; ++character) {
        int set = tryon::dataSetNumber(character, 0);
        for (const ScriptLine& s : scriptOf(set)) {
            if (s.line.first == 22 && s.line.kind == tryon::LayerKind::Makeup) {
                raster::Image im = loadPicture(set, s.line);
                hair.insert(std::to_string(s.line.second) + ":" + std::to_string(s.line.left) + "," +
                            std::to_string(s.line.top) + "," + std::to_string(im.width) + "x" +
                            std::to_string(im.height));
            }
            if (s.line.first == 23 && s.text.find(",F0") != std::string::npos) {
                raster::Image im = loadPicture(set, s.line);
                eyes.insert(std::to_string(im.width) + "x" + std::to_string(im.height) + "@" +
                            std::to_string(s.line.top));
            }
        }
    }
    EXPECT_GE(hair.size(), 9u); // two hair layers each, all different in extent
    EXPECT_GE(eyes.size(), 4u);
}

double luminanceSpread(const raster::Image& im)
{
    double sum = 0, sum2 = 0;
    for (raster::Colour c : im.pixels) {
        double l = 0.3 * raster::red(c) + 0.59 * raster::green(c) + 0.11 * raster::blue(c);
        sum += l;
        sum2 += l * l;
    }
    double n = double(im.pixels.size()), mean = sum / n;
    return std::sqrt(std::max(0.0, sum2 / n - mean * mean));
}

TEST(CastContent, BackgroundsAreFullScenes)
{
    for (int n = 1; n <= 12; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "bw%02d.dat", n);
        raster::Image im;
        ASSERT_EQ(raster::readBmpFile(kData / name, im), raster::BmpError::None) << name;
        EXPECT_EQ(im.width, 1024);
        EXPECT_EQ(im.height, 768);
        EXPECT_GT(luminanceSpread(im), 12) << name << " is nearly flat";
        long blue = 0;
        for (raster::Colour c : im.pixels)
            blue += c == raster::rgb(0, 0, 255);
        EXPECT_EQ(blue, 0) << name << " holds pure blue, which a layer would skip";
    }
}

TEST(CastContent, LightingMasksHoldTheirShapes)
{
    struct Expect {
        const char* name;
        double coveredLow, coveredHigh; // share of pixels with red above 128
        bool grey;                      // green carries the grey of the metal
    };
    const Expect table[] = {
        {"be01.dat", 0.15, 0.6, false}, // curtains at the sides and a valance
        {"be02.dat", 0.08, 0.4, true},  // thin wires
        {"be03.dat", 0.1, 0.4, true},   // bars
        {"be04.dat", 0.1, 0.8, false},  // steam
    };
    for (const Expect& e : table) {
        raster::Image im;
        ASSERT_EQ(raster::readBmpFile(kData / e.name, im), raster::BmpError::None) << e.name;
        ASSERT_EQ(im.width, 1024);
        ASSERT_EQ(im.height, 768);
        long covered = 0, clear = 0, grey = 0;
        for (raster::Colour c : im.pixels) {
            covered += raster::red(c) > 128;
            clear += raster::red(c) < 48;
            grey += raster::red(c) > 128 && raster::green(c) > 40;
        }
        double share = double(covered) / double(im.pixels.size());
        EXPECT_GE(share, e.coveredLow) << e.name;
        EXPECT_LE(share, e.coveredHigh) << e.name;
        EXPECT_GT(clear, long(im.pixels.size()) / 4) << e.name << ": the view must show through";
        EXPECT_EQ(grey > covered / 2, e.grey) << e.name;
    }
}

} // namespace
