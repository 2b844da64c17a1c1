// Pixel paths of every element kind (golden paths worked out by hand from the rules),
// the properties every path must have, piece lookup, and the curve through points.
#include "garment/curve.h"
#include "garment/path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using garment::Element;
using raster::Point;
using Path = std::vector<std::pair<int, int>>;

// Points are turned into pairs because pairs can be compared and printed by the test library, so a
// whole path is checked in one expectation.
Path pathOf(int kind, Point a, Point b)
{
    std::vector<Point> pts;
    garment::tracePath(kind, a, b, pts);
    Path out;
    for (const Point& p : pts)
        out.push_back({p.x, p.y});
    return out;
}

Path reversed(Path p)
{
    std::reverse(p.begin(), p.end());
    return p;
}

// Each step must change exactly one coordinate by one. A repeated pixel (distance 0) and a
// diagonal step (distance 2) both fail. An empty path passes, so callers check for that
// separately.
bool fourConnected(const std::vector<Point>& p)
{
    for (std::size_t i = 1; i < p.size(); ++i)
        if (std::abs(p[i].x - p[i - 1].x) + std::abs(p[i].y - p[i - 1].y) != 1)
            return false;
    return true;
}

// One drag and the path it must give. The pixels are compared in order, so direction and starting
// pixel count as much as the shape.
struct GoldenPath {
    const char* what;
    int kind;
    Point start, end;
    Path expected;
};

// A line takes one step at a time, across or down, and so has |dx| + |dy| + 1 pixels: a drag of 4
// by 1 gives 6. Its single row change comes near the middle, after three steps across. Ellipses
// fill the box of the drag and end at the top centre, while half ellipses and arcs begin at the
// start of the drag.
const GoldenPath kGolden[] = {
    {"line, gentle slope right", 1, {10, 10}, {13, 11}, {{10, 10}, {11, 10}, {12, 10}, {12, 11}, {13, 11}}},
    {"line, flat octant right-down",
     1,
     {100, 100},
     {104, 101},
     {{100, 100}, {101, 100}, {102, 100}, {103, 100}, {103, 101}, {104, 101}}},
    {"line, steep octant right-down",
     1,
     {100, 100},
     {101, 104},
     {{100, 100}, {100, 101}, {100, 102}, {100, 103}, {100, 104}, {101, 104}}},
    {"line, flat octant left-down",
     1,
     {100, 100},
     {96, 101},
     {{100, 100}, {99, 100}, {98, 100}, {97, 100}, {97, 101}, {96, 101}}},
    {"line, steep octant left-up (drawn from the end)",
     1,
     {100, 100},
     {99, 96},
     {{100, 100}, {99, 100}, {99, 99}, {99, 98}, {99, 97}, {99, 96}}},
    {"line, diagonal right-up",
     1,
     {100, 100},
     {102, 98},
     {{100, 100}, {101, 100}, {101, 99}, {102, 99}, {102, 98}}},
    {"line, vertical", 1, {50, 50}, {50, 53}, {{50, 50}, {50, 51}, {50, 52}, {50, 53}}},
    {"line, a click has no pixels", 1, {50, 50}, {50, 50}, {}},
    {"ellipse 4 x 4, rightwards: clockwise, top centre last",
     2,
     {100, 100},
     {104, 104},
     {{103, 100},
      {103, 101},
      {104, 101},
      {104, 102},
      {104, 103},
      {103, 103},
      {103, 104},
      {102, 104},
      {101, 104},
      {101, 103},
      {100, 103},
      {100, 102},
      {100, 101},
      {101, 101},
      {101, 100},
      {102, 100}}},
    {"ellipse 4 x 4, leftwards: counter-clockwise, top centre last",
     2,
     {104, 100},
     {100, 104},
     {{101, 100},
      {101, 101},
      {100, 101},
      {100, 102},
      {100, 103},
      {101, 103},
      {101, 104},
      {102, 104},
      {103, 104},
      {103, 103},
      {104, 103},
      {104, 102},
      {104, 101},
      {103, 101},
      {103, 100},
      {102, 100}}},
    {"ellipse 3 x 2, odd width: two top-centre pixels",
     2,
     {100, 100},
     {103, 102},
     {{102, 100},
      {103, 100},
      {103, 101},
      {103, 102},
      {102, 102},
      {101, 102},
      {100, 102},
      {100, 101},
      {100, 100},
      {101, 100}}},
    {"ellipse one pixel wide: vertical line at the start",
     2,
     {100, 100},
     {101, 103},
     {{100, 100}, {100, 101}, {100, 102}, {100, 103}}},
    {"ellipse one pixel high: horizontal line on the start row",
     14,
     {100, 100},
     {103, 101},
     {{100, 100}, {101, 100}, {102, 100}, {103, 100}}},
    {"ellipse on a horizontal drag: the straight line",
     2,
     {100, 100},
     {103, 100},
     {{100, 100}, {101, 100}, {102, 100}, {103, 100}}},
    {"half ellipse, flat side horizontal, bulging up",
     3,
     {100, 100},
     {104, 98},
     {{100, 100}, {100, 99}, {101, 99}, {101, 98}, {102, 98}, {103, 98}, {103, 99}, {104, 99}, {104, 100}}},
    {"half ellipse, flat side horizontal, leftwards and down",
     3,
     {104, 100},
     {100, 102},
     {{104, 100},
      {104, 101},
      {103, 101},
      {103, 102},
      {102, 102},
      {101, 102},
      {101, 101},
      {100, 101},
      {100, 100}}},
    {"half ellipse, flat side vertical, bulging right",
     4,
     {100, 100},
     {102, 104},
     {{100, 100},
      {101, 100},
      {101, 101},
      {102, 101},
      {102, 102},
      {102, 103},
      {101, 103},
      {101, 104},
      {100, 104}}},
    {"arc 1: centred at (end x, start y)",
     5,
     {100, 100},
     {102, 102},
     {{100, 100}, {100, 101}, {101, 101}, {101, 102}, {102, 102}}},
    {"arc 2: centred at (start x, end y)",
     6,
     {100, 100},
     {102, 102},
     {{100, 100}, {101, 100}, {101, 101}, {102, 101}, {102, 102}}},
    {"arc 1 up and left",
     5,
     {102, 102},
     {100, 100},
     {{102, 102}, {102, 101}, {101, 101}, {101, 100}, {100, 100}}},
    {"arc 2, wide and flat",
     6,
     {100, 100},
     {103, 101},
     {{100, 100}, {101, 100}, {102, 100}, {103, 100}, {103, 101}}},
    {"unknown kind", 7, {100, 100}, {110, 110}, {}},
};

class PathGolden : public testing::TestWithParam<GoldenPath> {};

TEST_P(PathGolden, MatchTheRules)
{
    const GoldenPath& g = GetParam();
    EXPECT_EQ(pathOf(g.kind, g.start, g.end), g.expected) << g.what;
}

// Each entry of the table becomes a test of its own, so one wrong path does not hide the results
// of the others.
INSTANTIATE_TEST_SUITE_P(Kinds, PathGolden, testing::ValuesIn(kGolden));

// A line must cover the same pixels whichever end it is dragged from. The five end points give
// flat, steep and level lines in different directions around (100, 100).
TEST(PathLine, ReverseDragGivesTheReversedPath)
{
    for (Point b : {Point{113, 111}, Point{97, 109}, Point{104, 92}, Point{89, 86}, Point{120, 100}})
        EXPECT_EQ(pathOf(1, b, {100, 100}), reversed(pathOf(1, {100, 100}, b)));
}

// The radii of a quarter and its path, which runs from (rx, 0) to (0, ry) around the centre (0,
// 0).
struct GoldenQuarter {
    int rx, ry;
    Path expected;
};

// The expected rows fit the ellipse taken half a row further on. With radii of 4, row 2 ends at 4
// * sqrt(1 - (2.5 / 4)^2) = 3.12, rounded to column 3, and row 3 ends at 1.94, rounded to column
// 2. The last row runs on to column 0.
TEST(PathQuarter, RowsEndAtTheRoundedColumn)
{
    const GoldenQuarter cases[] = {
        {2, 2, {{2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        {4, 4, {{4, 0}, {4, 1}, {4, 2}, {3, 2}, {3, 3}, {2, 3}, {2, 4}, {1, 4}, {0, 4}}},
        {3, 1, {{3, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1}}},
        {1, 3, {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {0, 3}}},
    };
    for (const GoldenQuarter& c : cases) {
        std::vector<Point> q;
        garment::traceQuarter(c.rx, c.ry, q);
        Path got;
        for (const Point& p : q)
            got.push_back({p.x, p.y});
        EXPECT_EQ(got, c.expected) << c.rx << " x " << c.ry;
    }
}

// For a circle, swapping x and y must turn the path into itself read backwards. Pixel i is
// therefore compared with the pixel equally far from the other end.
TEST(PathQuarter, CircleQuartersAreSymmetricAboutTheDiagonal)
{
    for (int r = 1; r <= 200; ++r) {
        std::vector<Point> q;
        garment::traceQuarter(r, r, q);
        for (std::size_t i = 0; i < q.size(); ++i) {
            const Point& a = q[i];
            const Point& b = q[q.size() - 1 - i];
            ASSERT_TRUE(a.x == b.y && a.y == b.x) << "radius " << r;
        }
    }
}

// Every kind, odd and even boxes in all four drag directions: paths are 4-connected,
// stay in the drag's box and run from the start. Only the curved kinds made of two
// quarters visit a pixel twice: where a quarter ends in a run along its centre row or
// column (a flat or thin figure of even size), the path runs out along it and back.
TEST(PathProperties, PropertiesHoldForRandomDrags)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coord(0, 687);
    for (int round = 0; round < 3000; ++round) {
        Point a{coord(random), coord(random)}, b{coord(random), coord(random)};
        // Every third round pulls the end to within 4 pixels of the start, since random points on
        // the whole face would seldom give such small boxes.
        if (round % 3 == 0) // small boxes, where the odd and even rules matter most
            b = {std::clamp(a.x + int(random() % 9) - 4, 0, 687),
                 std::clamp(a.y + int(random() % 9) - 4, 0, 687)};
        for (int kind : {1, 2, 3, 4, 5, 6, 14}) {
            std::vector<Point> p;
            garment::tracePath(kind, a, b, p);
            // A click without movement gives an empty path for each of these kinds. The checks
            // below need a first and a last pixel, so the round skips them.
            if (a.x == b.x && a.y == b.y) {
                EXPECT_TRUE(p.empty());
                continue;
            }
            ASSERT_FALSE(p.empty());
            EXPECT_TRUE(fourConnected(p)) << kind;
            // The set remembers the pixels already visited. An insert that reports nothing new
            // means that the path has come back to a pixel.
            std::set<std::pair<int, int>> seen;
            // The centre is rounded down for odd sizes: a box from row 100 to row 103 has its
            // centre row at 101.
            int centreRow = std::min(a.y, b.y) + std::abs(b.y - a.y) / 2;
            int centreColumn = std::min(a.x, b.x) + std::abs(b.x - a.x) / 2;
            for (const Point& q : p) {
                bool fresh = seen.insert({q.x, q.y}).second;
                // A repeated pixel is accepted only for the half and full ellipses, and only on
                // the centre row or column. Lines and arcs may not repeat a pixel at all.
                bool spike = kind >= 2 && kind <= 4 && (q.y == centreRow || q.x == centreColumn);
                spike |= kind == 14 && (q.y == centreRow || q.x == centreColumn);
                EXPECT_TRUE(fresh || spike) << "kind " << kind << " repeats a pixel";
                EXPECT_TRUE(q.x >= std::min(a.x, b.x) && q.x <= std::max(a.x, b.x) &&
                            q.y >= std::min(a.y, b.y) && q.y <= std::max(a.y, b.y))
                    << "kind " << kind << " leaves its box";
            }
            // Full ellipses are left out because they begin beside the top centre and not at the
            // point where the drag started.
            if (kind != 2 && kind != 14) {
                EXPECT_TRUE(p.front().x == a.x && p.front().y == a.y) << kind;
            }
            // Half ellipses are left out here because they finish at the other end of their flat
            // side. Kind 3 dragged from (100, 100) to (104, 98) ends at (104, 100).
            if (kind == 1 || kind == 5 || kind == 6) {
                EXPECT_TRUE(p.back().x == b.x && p.back().y == b.y) << kind;
            }
        }
    }
}

TEST(PathEllipse, LeftAndRightDragsGiveTheSamePixelsInOppositeOrder)
{
    std::mt19937 random(11);
    for (int round = 0; round < 500; ++round) {
        Point a{int(random() % 600) + 40, int(random() % 600) + 40};
        // Both sides are at least 2, which keeps clear of the thin boxes that become a straight
        // line. The largest coordinate is 639 + 41 = 680, still on the face.
        Point b{a.x + int(random() % 40) + 2, a.y + int(random() % 40) + 2};
        std::vector<Point> right, left;
        garment::tracePath(2, a, b, right);
        garment::tracePath(2, {b.x, a.y}, {a.x, b.y}, left);
        ASSERT_EQ(right.size(), left.size());
        // Both end at the top centre; otherwise one runs the other's way round.
        std::vector<Point> back(right.rbegin() + 1, right.rend());
        back.push_back(right.back());
        // With an odd width there are two top pixels and each direction ends on a different one,
        // so the plain reversed path is the right comparison.
        if ((b.x - a.x) % 2 == 1)
            back.assign(right.rbegin(), right.rend());
        for (std::size_t i = 0; i < left.size(); ++i)
            ASSERT_TRUE(left[i].x == back[i].x && left[i].y == back[i].y) << round;
        // The loop closes: its last pixel is next to its first.
        EXPECT_EQ(std::abs(right.front().x - right.back().x) + std::abs(right.front().y - right.back().y), 1);
    }
}

// The first two points are the whole drag, and the last two are the first and last pixel of the
// piece to keep.
Element pieceElement(int kind, Point a, Point b, Point from, Point to)
{
    return garment::makeDrawingElement(kind, 0, a, b, from, to);
}

// On an open path a piece runs from its first pixel forward to its last, both included, so 12 to
// 15 gives 4 pixels. The same two vectors are used for each call, and the empty results show that
// old pixels are cleared.
TEST(PathPiece, OpenKindsRunForwardFromTheStart)
{
    std::vector<Point> path, piece;
    garment::tracePiece(pieceElement(1, {10, 10}, {20, 10}, {12, 10}, {15, 10}), path, piece);
    ASSERT_EQ(piece.size(), 4u);
    EXPECT_EQ(piece.front().x, 12);
    EXPECT_EQ(piece.back().x, 15);
    garment::tracePiece(pieceElement(1, {10, 10}, {20, 10}, {15, 10}, {12, 10}), path, piece);
    EXPECT_TRUE(piece.empty()) << "an end before the start gives no pixels on an open path";
    garment::tracePiece(pieceElement(1, {10, 10}, {20, 10}, {30, 10}, {12, 10}), path, piece);
    EXPECT_TRUE(piece.empty()) << "a start off the path gives no pixels";
}

TEST(PathPiece, EllipsePiecesWrapPastThePathEnd)
{
    std::vector<Point> path, piece;
    garment::tracePath(2, {100, 100}, {104, 104}, path); // 16 pixels, see the golden paths
    // The two path pixels are copied into the element before the next call writes to the path
    // again.
    Element e = pieceElement(14, {100, 100}, {104, 104}, path[13], path[2]);
    garment::tracePiece(e, path, piece);
    ASSERT_EQ(piece.size(), 6u); // path indices 13, 14, 15, 0, 1, 2
    EXPECT_TRUE(piece[0].x == path[13].x && piece[0].y == path[13].y);
    EXPECT_TRUE(piece[3].x == path[0].x && piece[3].y == path[0].y);
    EXPECT_TRUE(piece[5].x == path[2].x && piece[5].y == path[2].y);
    // The point (0, 0) is not on this ellipse at all. Kind 2 ignores the piece ends, whereas kind
    // 14 uses them.
    garment::tracePiece(pieceElement(2, {100, 100}, {104, 104}, {0, 0}, {0, 0}), path, piece);
    EXPECT_EQ(piece.size(), 16u) << "a closed ellipse is its whole path";
}

TEST(PathCurve, PassesThroughEveryPointAsOneConnectedPath)
{
    // The repeated point is deliberate: two equal neighbours must add no second pixel and leave no
    // gap in the curve.
    const Point pts[] = {{10, 10}, {60, 40}, {60, 40}, {120, 10}, {140, 90}, {30, 120}};
    std::vector<Point> out;
    garment::traceCurve(pts, 6, out);
    ASSERT_FALSE(out.empty());
    EXPECT_TRUE(fourConnected(out));
    EXPECT_TRUE(out.front().x == 10 && out.front().y == 10);
    EXPECT_TRUE(out.back().x == 30 && out.back().y == 120);
    for (const Point& p : pts)
        EXPECT_TRUE(
            std::any_of(out.begin(), out.end(), [&](const Point& q) { return q.x == p.x && q.y == p.y; }));
}

// The distance of every curve pixel from the centre (100, 100) must lie between 42 and 58. The
// middle of a straight join would be only about 35 away.
TEST(PathCurve, BendsSmoothlyRatherThanCuttingCorners)
{
    // A closed curve through four points of a circle of radius 50 stays within 8 pixels of it,
    // where straight joins would pass 15 pixels inside it.
    const Point pts[] = {{100, 50}, {150, 100}, {100, 150}, {50, 100}, {100, 50}};
    std::vector<Point> out;
    garment::traceCurve(pts, 5, out);
    for (const Point& p : out)
        EXPECT_NEAR(std::hypot(p.x - 100.0, p.y - 100.0), 50.0, 8.0) << p.x << "," << p.y;
}

TEST(PathCurve, ClosedListsAndShortLists)
{
    const Point loop[] = {{100, 50}, {150, 100}, {100, 150}, {50, 100}, {100, 50}};
    std::vector<Point> out;
    garment::traceCurve(loop, 5, out);
    EXPECT_TRUE(fourConnected(out));
    EXPECT_TRUE(out.front().x == 100 && out.front().y == 50 && out.back().x == 100 && out.back().y == 50);
    // Two equal points shrink to a single pixel, unlike a line drag without movement, which gives
    // none.
    const Point one[] = {{5, 5}, {5, 5}};
    garment::traceCurve(one, 2, out);
    ASSERT_EQ(out.size(), 1u);
    const Point two[] = {{5, 5}, {9, 5}};
    garment::traceCurve(two, 2, out);
    EXPECT_EQ(out.size(), 5u);
    // The vector still holds the five pixels of the call before, so an empty result shows that the
    // curve replaces the old contents even when no points are given.
    garment::traceCurve(two, 0, out);
    EXPECT_TRUE(out.empty());
}

} // namespace

namespace {

// A reference line of a damaged template can be tens of thousands of pixels long:
// every point still lies on the segment, in order, and the path ends at its end.
TEST(LongLines, StayOnTheirSegmentPastSixteenBitLengths)
{
    // The line spans 100000 columns and 69999 rows. Both exceed 16 bits, and their product of
    // about 7 billion does not fit in a signed 32-bit number either, so the stepping needs wider
    // arithmetic.
    const Point a{-30000, -20000}, b{70000, 49999};
    std::vector<Point> pts;
    garment::appendLine(a, b, pts);
    ASSERT_FALSE(pts.empty());
    EXPECT_EQ(pts.front().x, a.x);
    EXPECT_EQ(pts.back().x, b.x);
    EXPECT_EQ(pts.back().y, b.y);
    EXPECT_TRUE(fourConnected(pts));
    for (std::size_t i = 1; i < pts.size(); ++i) {
        // Neither coordinate may go back. Together with the connection check, this means that
        // every step goes one pixel right or one pixel down, where an overflow would show up as a
        // jump or a turn.
        ASSERT_GE(pts[i].x, pts[i - 1].x) << i;
        ASSERT_GE(pts[i].y, pts[i - 1].y) << i;
    }
}

} // namespace
