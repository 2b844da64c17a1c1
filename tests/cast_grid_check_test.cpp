// The checker of the cast's garment frames, over every body frame of the ten generated data
// sets: each fitting grid covers its template (every node a template point needs is
// there), every node lies in the view and on the garment area of its body map, and every
// flagged edge finds the body's outline within the fitting's 20-pixel walk.
#include "garment/garment.h"
#include "garment/template_shape.h"
#include "tryon/body_data.h"
#include "tryon/layer_script.h"
#include "tryon/packed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kData = QX_DATA_DIR;

// One garment line of a layer script: the garment number and frame number come from the line's
// first and second numbers, and left and top place the frame on the view.
struct FrameLine {
    int garment = 0, frame = 0, left = 0, top = 0;
};

// Reads the set's layer script and keeps only the garment layers, in script order. Lines of
// another kind or that do not parse are passed over, and a script that cannot be opened gives an
// empty list.
std::vector<FrameLine> frameLines(int set)
{
    std::ifstream in(tryon::scriptPath(tryon::dataSetFolder(kData, set, false)));
    std::vector<FrameLine> out;
    std::string text;
    while (std::getline(in, text)) {
        tryon::LayerLine line;
        if (tryon::parseLayerLine(text, line) == tryon::LineParse::Layer &&
            line.kind == tryon::LayerKind::Garment)
            out.push_back({line.first, line.second, line.left, line.top});
    }
    return out;
}

struct Template {
    std::vector<std::int16_t> plane = std::vector<std::int16_t>(garment::kFacePixels);
    // The bounds are tested before the plane is read, so callers may ask about points off the
    // face. A region value of kRegionOutside or more counts as outside the garment.
    bool inside(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < garment::kFaceSize && y < garment::kFaceSize &&
               plane[garment::planeIndex(x, y)] < garment::kRegionOutside;
    }
};

// Builds the plane of a shape once and keeps it for every later frame of that shape. The returned
// reference stays valid while other shapes are added, because a std::map does not move its
// elements. A failed load is reported on the first request only, since the result is cached either
// way.
const Template& templateOf(int shape)
{
    static std::map<int, Template> cache;
    auto it = cache.find(shape);
    if (it != cache.end())
        return it->second;
    Template t;
    garment::TemplateShape s;
    EXPECT_EQ(garment::loadTemplate(kData, shape, s), garment::TemplateError::None);
    EXPECT_EQ(garment::buildTemplatePlane(s, t.plane.data()), garment::TemplateError::None);
    return cache[shape] = t;
}

bool isOutline(const std::vector<std::uint16_t>& map, int x, int y)
{
    // Leaving the view counts as reaching the outline, and this test also keeps the index below
    // within the map.
    if (x < 0 || y < 0 || x >= tryon::kViewWidth || y >= tryon::kViewHeight)
        return true;
    std::uint16_t v = map[std::size_t(y) * tryon::kViewWidth + std::size_t(x)];
    return v == tryon::kBodyOutside || v == tryon::kBodyMarker;
}

// The fitting's search for the body outline from p, perpendicular to the edge a -> b:
// true when it is found before the walk reaches 20 pixels.
bool findsOutline(const std::vector<std::uint16_t>& map, int px, int py, int ax, int ay, int bx, int by,
                  int side)
{
    // A point on the outline or touching it passes at once, whatever the direction of the walk.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (isOutline(map, px + dx, py + dy))
                return true;
    // Side 1 turns the edge's direction by -90 degrees, any other side by +90. For an edge running
    // right along a row the direction is 0, so side 1 walks towards smaller y and side 2 towards
    // larger y.
    double deg = std::atan2(double(by - ay), double(bx - ax)) * 180 / M_PI + (side == 1 ? -90 : 90);
    // Adding 720 keeps the fmod argument positive, so -90 becomes 270.
    deg = std::fmod(deg + 720, 360);
    double c = std::cos(deg * M_PI / 180), s = std::sin(deg * M_PI / 180);
    // Forty half-pixel steps, the last at 19.5. Neither coordinate moves more than half a pixel
    // per step, so the walk skips no row or column it crosses.
    for (double k = 0; k < 20; k += 0.5)
        if (isOutline(map, int(px + k * c), int(py + k * s)))
            return true;
    return false;
}

// What is wrong with one frame of one data set, as readable lines (empty when all is well).
std::vector<std::string> checkFrame(int set, const FrameLine& l)
{
    std::vector<std::string> problems;
    // Keeps the first five problems of a frame, so that one badly broken grid does not flood the
    // report.
    auto problem = [&](const std::string& what) {
        if (problems.size() < 5)
            problems.push_back("set " + std::to_string(set) + " frame " + std::to_string(l.frame) + ": " +
                               what);
    };
    std::filesystem::path folder = tryon::dataSetFolder(kData, set, false);
    std::vector<std::uint16_t> map(tryon::kViewPixels);
    tryon::LayerBounds bounds{l.left, l.top, 0, 0};
    if (tryon::loadBodyMap(tryon::layerPicturePath(folder, tryon::LayerKind::Garment, l.frame, false), false,
                           map.data(), bounds) != tryon::LoadResult::Loaded) {
        // Nothing after this makes sense without a map, so the frame is given up here, as it is
        // below for a grid that does not load.
        problem("the body map does not load");
        return problems;
    }
    tryon::FittingGrid grid;
    if (tryon::loadGrid(tryon::gridPath(folder, l.frame, false), false, grid) != tryon::LoadResult::Loaded) {
        problem("the grid does not load");
        return problems;
    }
    const bool back = set % 2 == 0, dark = l.frame % 100 >= 50;
    // Even sets are back views and frames ending in 50 or more are the dark ones. Either condition
    // alone selects face 1, and both together give face 0 again: frame 3 of set 2 uses face 1,
    // frame 53 of set 2 uses face 0.
    const int face = (back != dark) ? 1 : 0; // the face this frame carries onto the view
    const Template& t = templateOf(garment::templateShapeOf(l.garment));
    auto node = [&](int X, int Y) -> const tryon::GridNode& { return tryon::gridNode(grid, face, X, Y); };
    // Every node that a point of the template maps through (its cell's corners) is present.
    for (int x = 0; x < garment::kFaceSize; ++x)
        for (int y = 0; y < garment::kFaceSize; ++y) {
            if (!t.inside(x, y))
                continue;
            // Nodes lie 8 template pixels apart. A point on a grid line needs no node beyond that
            // line: (16, 20) needs only nodes (2, 2) and (2, 3), while (17, 20) needs all four
            // corners of its cell.
            int X = x / 8, Y = y / 8;
            bool ok = node(X, Y).kind != 0;
            if (y % 8)
                ok = ok && node(X, Y + 1).kind != 0;
            if (x % 8)
                ok = ok && node(X + 1, Y).kind != 0;
            if (x % 8 && y % 8)
                ok = ok && node(X + 1, Y + 1).kind != 0;
            if (!ok)
                problem("garment point " + std::to_string(x) + "," + std::to_string(y) + " cannot be mapped");
        }
    for (int Y = 0; Y < tryon::kGridSide; ++Y)
        for (int X = 0; X < tryon::kGridSide; ++X) {
            // The grid holds both faces, and the one this frame does not carry must be empty.
            if (tryon::gridNode(grid, 1 - face, X, Y).kind)
                problem("a node of the face the view does not show");
            const tryon::GridNode& n = node(X, Y);
            if (!n.kind)
                continue;
            std::string where = "node " + std::to_string(X) + "," + std::to_string(Y);
            // Must come before the map is read, because the node's position is used as an index
            // there.
            if (n.x < 0 || n.y < 0 || n.x >= tryon::kViewWidth || n.y >= tryon::kViewHeight) {
                problem(where + " lies outside the view");
                continue;
            }
            if (map[std::size_t(n.y) * tryon::kViewWidth + std::size_t(n.x)] == tryon::kBodyOutside)
                problem(where + " lies off the garment area");
            // The edges as the fitting reads them: the larger flag of the two nodes.
            for (int dir = 0; dir < 2; ++dir) {
                // Direction 0 is the edge to the next column and 1 the edge to the next row, so
                // each edge is visited once, from its lower-numbered node.
                int X1 = X + (dir == 0), Y1 = Y + (dir == 1);
                if (X1 >= tryon::kGridSide || Y1 >= tryon::kGridSide || !node(X1, Y1).kind)
                    continue;
                const tryon::GridNode& m = node(X1, Y1);
                int flag = dir == 0 ? std::max(n.a, m.a) : std::max(n.b, m.b);
                if (flag <= 0)
                    continue;
                // 3 - flag swaps sides 1 and 2. A down edge is always swapped: flag 1 gives side
                // 2, which for an edge running straight down the view walks towards smaller x. An
                // across edge is swapped on face 1 only, so if its nodes run right to left there,
                // flag 1 still walks towards smaller y.
                int side = dir == 1 ? 3 - flag : (face == 0 ? flag : 3 - flag);
                for (int d = 1; d < 8; ++d) {
                    // Seven points between the nodes, leaving out the ends: from x 100 to x 140
                    // they run from 105 to 135 in steps of 5.
                    int px = (m.x * d + n.x * (8 - d)) / 8, py = (m.y * d + n.y * (8 - d)) / 8;
                    if (!findsOutline(map, px, py, n.x, n.y, m.x, m.y, side)) {
                        problem(where + (dir ? " down" : " across") + ": no outline within 20 pixels");
                        // One message per edge is enough.
                        break;
                    }
                }
            }
        }
    return problems;
}

TEST(CastGridCheck, EveryFrameOfEveryDataSetFitsItsTemplate)
{
    int regular = 0, darkFrames = 0;
    for (int set = 1; set <= tryon::kDataSets; ++set) {
        std::vector<FrameLine> lines = frameLines(set);
        std::map<int, int> regularOf; // garment to its frame
        for (const FrameLine& l : lines) {
            for (const std::string& p : checkFrame(set, l))
                ADD_FAILURE() << p;
            if (l.frame % 100 >= 50) {
                // A dark frame is numbered from its garment, so garment 4 has frame 54.
                EXPECT_EQ(l.frame, 50 + l.garment) << "set " << set;
                ++darkFrames;
            } else {
                regularOf[l.garment] = l.frame;
                ++regular;
            }
        }
        // Looking up a garment without a regular frame inserts 0, which never equals g, so a gap
        // fails here.
        for (int g = 1; g <= 12; ++g)
            EXPECT_EQ(regularOf[g], g) << "set " << set << " has no frame for garment " << g;
    }
    // Ten sets of twelve garments. As the loop above requires all twelve in each set, this total
    // also rules out duplicate or extra regular frames.
    EXPECT_EQ(regular, 120);
    EXPECT_GT(darkFrames, 0);
}

// A frame in the front view and the same frame in the back view lay the garment on the same
// area: the two views show one silhouette.
TEST(CastGridCheck, FrontAndBackFramesCoverTheSameArea)
{
    for (int character = 1; character <= 5; ++character)
        for (int g = 1; g <= 12; ++g) {
            std::vector<std::uint16_t> maps[2];
            for (int view = 0; view < 2; ++view) {
                int set = tryon::dataSetNumber(character, view);
                FrameLine line;
                // Finds the line by frame number, relying on a regular frame having the number of
                // its garment, as the test above checks.
                for (const FrameLine& l : frameLines(set))
                    if (l.frame == g)
                        line = l;
                maps[view].resize(tryon::kViewPixels);
                tryon::LayerBounds b{line.left, line.top, 0, 0};
                char name[16];
                std::snprintf(name, sizeof name, "p%04d.bmp", g);
                ASSERT_EQ(tryon::loadBodyMap(tryon::dataSetFolder(kData, set, false) / name, false,
                                             maps[view].data(), b),
                          tryon::LoadResult::Loaded);
            }
            long differ = 0;
            // Only inside against outside is compared, pixel for pixel and without mirroring. The
            // values within the garment area may differ between the views.
            for (std::size_t i = 0; i < maps[0].size(); ++i)
                differ += (maps[0][i] == tryon::kBodyOutside) != (maps[1][i] == tryon::kBodyOutside);
            EXPECT_EQ(differ, 0) << "character " << character << " garment " << g;
        }
}

// The packed sets hold the same grids and body maps as the source sets they were made from.
TEST(CastGridCheck, PackedFramesEqualTheSourceFrames)
{
    for (int set = 1; set <= tryon::kDataSets; ++set) {
        // Stops the test at once, since the comparisons below need the packed files.
        ASSERT_TRUE(tryon::packedFormExists(kData, set)) << "set " << set;
        for (const FrameLine& l : frameLines(set)) {
            tryon::FittingGrid source, packed;
            ASSERT_EQ(
                tryon::loadGrid(tryon::gridPath(tryon::dataSetFolder(kData, set, false), l.frame, false),
                                false, source),
                tryon::LoadResult::Loaded);
            ASSERT_EQ(tryon::loadGrid(tryon::gridPath(tryon::dataSetFolder(kData, set, true), l.frame, true),
                                      true, packed),
                      tryon::LoadResult::Loaded);
            bool same = true;
            for (std::size_t i = 0; i < source.nodes.size() && same; ++i) {
                const tryon::GridNode &a = source.nodes[i], &b = packed.nodes[i];
                // Two empty nodes are equal whatever their other fields hold; for a present node
                // the position and both edge flags must match too.
                same = a.kind == b.kind &&
                       (a.kind == 0 || (a.x == b.x && a.y == b.y && a.a == b.a && a.b == b.b));
            }
            EXPECT_TRUE(same) << "set " << set << " frame " << l.frame;
            std::vector<std::uint16_t> m1(tryon::kViewPixels), m2(tryon::kViewPixels);
            tryon::LayerBounds b1{l.left, l.top, 0, 0}, b2{l.left, l.top, 0, 0};
            tryon::loadBodyMap(tryon::layerPicturePath(tryon::dataSetFolder(kData, set, false),
                                                       tryon::LayerKind::Garment, l.frame, false),
                               false, m1.data(), b1);
            tryon::loadBodyMap(tryon::layerPicturePath(tryon::dataSetFolder(kData, set, true),
                                                       tryon::LayerKind::Garment, l.frame, true),
                               true, m2.data(), b2);
            // Stricter than the comparison of the two views: every pixel must hold the same value,
            // markers included.
            EXPECT_TRUE(m1 == m2) << "set " << set << " frame " << l.frame;
        }
    }
}

} // namespace
