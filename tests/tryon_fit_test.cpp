// Garment fitting on grids and body maps the tests write: an identity grid that puts
// garment point (x, y) at view (100 + x, 40 + y), rectangles of drawn lines with a
// filled inside, and the cases that break, snap, split and shade.
#include "garment/garment.h"
#include "garment/path.h"
#include "tryon/fitted_lines.h"
#include "tryon/fitted_paint.h"
#include "tryon/garment_fitter.h"
#include "tryon/point_mapping.h"
#include "tryon/region_vote.h"
#include "tryon/unreached_areas.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

using raster::Colour;
using raster::Point;
using raster::rgb;
using namespace tryon;

constexpr int kLeft = 100, kTop = 40;
constexpr Colour kBackground = rgb(10, 200, 30);
constexpr int kCovered = 8 * (kGridSide - 1) + 1; // garment pixels the identity grid reaches

struct Fit {
    FittingGrid grid;
    std::vector<std::uint16_t> body = std::vector<std::uint16_t>(kViewPixels, kBodyOutside);
    std::vector<std::uint16_t> region = std::vector<std::uint16_t>(kViewPixels, 0);
    std::vector<Colour> view = std::vector<Colour>(kViewPixels, kBackground);
    std::unique_ptr<PreparedGarment> garment = std::make_unique<PreparedGarment>();
    FitWork work;

    // Every node of face 0 at (kLeft + 8X, kTop + 8Y), the body level over the part of the
    // face that the nodes reach (garment pixels 0..680),
    // face 1 without nodes; the flat garment all unfilled inside, no elements.
    explicit Fit(int level = 128)
    {
        for (int Y = 0; Y < kGridSide; ++Y)
            for (int X = 0; X < kGridSide; ++X)
                gridNode(grid, 0, X, Y) = {1, std::int16_t(kLeft + 8 * X), std::int16_t(kTop + 8 * Y), 0, 0};
        for (int y = 0; y < kCovered; ++y)
            for (int x = 0; x < kCovered; ++x)
                body[viewIndex(kLeft + x, kTop + y)] = std::uint16_t(level);
        std::fill(garment->region.begin(), garment->region.end(), garment::kRegionOutside);
        std::fill(garment->region.begin(), garment->region.begin() + garment::kFacePixels, std::int16_t(0));
        garment::clearList(garment->lists[0]);
        garment::clearList(garment->lists[1]);
        material::MaterialRecord red;
        red.kind = 0;
        red.colour1 = rgb(255, 0, 0);
        red.opacity1 = 100;
        red.brightness1 = 100;
        garment->materials[1] = red;
    }

    std::int16_t& plane(int x, int y) { return garment->region[garment::planeIndex(x, y)]; }

    void line(Point a, Point b)
    {
        garment::pushElement(garment->lists[0], garment::makeDrawingElement(garment::kLine, 0, a, b, a, b));
        std::vector<Point> path;
        garment::tracePath(garment::kLine, a, b, path);
        for (Point p : path)
            plane(p.x, p.y) = -1;
    }

    // A rectangle of four lines, its inside filled with slot 1.
    void filledBox(Point a, Point b)
    {
        for (int x = a.x + 1; x < b.x; ++x)
            for (int y = a.y + 1; y < b.y; ++y)
                plane(x, y) = 1;
        line(a, {b.x, a.y});
        line({b.x, a.y}, b);
        line(b, {a.x, b.y});
        line({a.x, b.y}, a);
    }

    FitTarget target()
    {
        FitTarget t;
        t.grid = &grid;
        t.bodyMap = body.data();
        t.regionMap = region.data();
        t.view = view.data();
        t.layer = {kLeft, kTop, kLeft + kCovered, kTop + kCovered};
        return t;
    }

    FitContext context()
    {
        FitContext c;
        c.garment = garment.get();
        c.target = target();
        c.work = &work;
        return c;
    }

    void run() { fitGarment(*garment, nullptr, target(), work); }
    Colour at(int gx, int gy) const { return view[viewIndex(kLeft + gx, kTop + gy)]; }
};

TEST(FitMapping, NodesEdgesAndCellsOfTheIdentityGrid)
{
    Fit f;
    FitContext c = f.context();
    struct Case {
        int x, y, status;
    };
    for (const Case k : {Case{8, 16, kStatusNode}, Case{8, 19, kStatusEdge}, Case{13, 16, kStatusEdge},
                         Case{13, 19, kStatusCell}, Case{0, 0, kStatusNode}, Case{680, 680, kStatusNode}}) {
        const MappedPoint m = mapGarmentPoint(c, 0, k.x, k.y);
        EXPECT_EQ(m.status, k.status) << k.x << "," << k.y;
        EXPECT_EQ(m.at.x, kLeft + k.x);
        EXPECT_EQ(m.at.y, kTop + k.y);
    }
    // Beyond the last column and row there are no nodes: nothing is read past the grid.
    for (const Point p : {Point{684, 100}, Point{100, 684}, Point{687, 687}})
        EXPECT_EQ(mapGarmentPoint(c, 0, p.x, p.y).status, kStatusNone) << p.x << "," << p.y;
    // A node exactly hit maps to it whatever its edge flags say.
    gridNode(f.grid, 0, 10, 10).a = 3;
    gridNode(f.grid, 0, 10, 10).b = 3;
    const MappedPoint node = mapGarmentPoint(c, 0, 80, 80);
    EXPECT_EQ(node.status, kStatusNode);
    EXPECT_EQ(node.at.x, kLeft + 80);
    // Face 1 has no nodes at all.
    EXPECT_EQ(mapGarmentPoint(c, 1, 80, 80).status, kStatusNone);
    // An edge next to a second-class node.
    gridNode(f.grid, 0, 20, 20).kind = 4;
    EXPECT_EQ(mapGarmentPoint(c, 0, 163, 160).status, kStatusEdgeWeak);
}

TEST(FitPicture, IdentityFitGivesTheFlatDrawingExactly)
{
    Fit f;
    f.filledBox({96, 96}, {400, 296});
    f.run();
    EXPECT_EQ(f.work.message, 0);
    for (int y = 97; y < 296; y += 7)
        for (int x = 97; x < 400; x += 5)
            ASSERT_EQ(f.at(x, y), rgb(255, 0, 0)) << x << "," << y;
    for (int x = 96; x <= 400; x += 4) {
        EXPECT_EQ(f.at(x, 96), rgb(0, 0, 0)) << x;
        EXPECT_EQ(f.at(x, 296), rgb(0, 0, 0)) << x;
    }
    for (int y = 96; y <= 296; y += 4) {
        EXPECT_EQ(f.at(96, y), rgb(0, 0, 0)) << y;
        EXPECT_EQ(f.at(400, y), rgb(0, 0, 0)) << y;
    }
    // Unfilled garment (slot 0) and everything off the body keep the picture.
    EXPECT_EQ(f.at(50, 50), kBackground);
    EXPECT_EQ(f.at(500, 400), kBackground);
    EXPECT_EQ(f.view[viewIndex(20, 20)], kBackground);
}

TEST(FitPicture, PartyOffsetShiftsThePaintedColumns)
{
    Fit f;
    f.filledBox({96, 96}, {400, 296});
    FitTarget t = f.target();
    t.partyOffset = -200;
    fitGarment(*f.garment, nullptr, t, f.work);
    EXPECT_EQ(f.view[viewIndex(kLeft + 200 - 200, kTop + 200)], rgb(255, 0, 0));
    EXPECT_EQ(f.view[viewIndex(kLeft + 450, kTop + 200)], kBackground);
}

TEST(FitShading, LevelsZeroAndFullAndTheClearMaterial)
{
    struct Case {
        int level, opacity, strength;
        Colour expected;
    };
    for (const Case k : {Case{0, 100, 100, rgb(0, 0, 0)}, Case{255, 100, 100, rgb(255, 255, 255)},
                         Case{128, 100, 100, rgb(255, 0, 0)}, Case{0, 0, 0, kBackground}}) {
        Fit f(k.level);
        f.garment->materials[1].opacity1 = std::int16_t(k.opacity);
        f.garment->materials[1].brightness1 = std::int16_t(k.strength);
        f.filledBox({96, 96}, {400, 296});
        f.run();
        EXPECT_EQ(f.at(200, 200), k.expected) << "level " << k.level << " opacity " << k.opacity;
    }
}

TEST(FitShading, LeatherVinylAndValuesOutOfRange)
{
    material::MaterialRecord leather, vinyl, cloth;
    leather.kind = 2;
    vinyl.kind = 3;
    const Colour c = rgb(100, 150, 200), v = rgb(0, 0, 0);
    // Leather at full strength has exponent 0: always the full shading.
    EXPECT_EQ(shadedColour(leather, c, 100, 100, 64, v, false), shadedColour(cloth, c, 100, 100, 64, v, false));
    // Exponent 5 at neutral level leaves the colour.
    EXPECT_EQ(shadedColour(leather, c, 100, 0, 128, v, false), c);
    // Strengths from a file beyond 0..100 are held at the ends before the power curve.
    EXPECT_EQ(shadedColour(leather, c, 100, 150, 30, v, false), shadedColour(leather, c, 100, 100, 30, v, false));
    EXPECT_EQ(shadedColour(leather, c, 100, -40, 30, v, false), shadedColour(leather, c, 100, 0, 30, v, false));
    EXPECT_EQ(shadedColour(cloth, c, 300, 50, 128, v, false), c);
    // Vinyl grows opaque in the shadows: on a dark frame level 0 adds (12 x 100 / 48) x
    // 50 / 50 = 25 to opacity 50; on an ordinary frame (128 x 100 / 255) x 50 / 50 = 50.
    EXPECT_EQ(shadedColour(cloth, c, 50, 0, 0, v, true), rgb(50, 75, 100));
    EXPECT_EQ(shadedColour(vinyl, c, 50, 0, 0, v, true), shadedColour(cloth, c, 75, 0, 0, v, true));
    EXPECT_EQ(shadedColour(vinyl, c, 50, 0, 0, v, false), c);
    EXPECT_EQ(shadedColour(vinyl, c, 50, 0, 100, v, false), shadedColour(cloth, c, 60, 0, 100, v, false));
    EXPECT_EQ(shadedColour(vinyl, c, 50, 0, 20, v, true), shadedColour(cloth, c, 50, 0, 20, v, true));
}

TEST(FitLines, AnAbsentNodeBreaksALineIntoTwoRuns)
{
    Fit f;
    gridNode(f.grid, 0, 25, 20) = GridNode{};
    f.line({96, 160}, {400, 160});
    f.run();
    const int y = kTop + 160;
    auto drawn = [&](int gx) { return f.work.lines[viewIndex(kLeft + gx, y)] != 0; };
    EXPECT_TRUE(drawn(150));
    EXPECT_TRUE(drawn(192));
    for (int gx = 193; gx < 208; ++gx)
        EXPECT_FALSE(drawn(gx)) << gx;
    EXPECT_TRUE(drawn(208));
    EXPECT_TRUE(drawn(350));
}

TEST(FitLines, ASmallClosedEllipseIsDrawnThroughItsQuarterPoints)
{
    Fit f;
    const Point a{203, 203}, b{221, 219};
    garment::pushElement(f.garment->lists[0], garment::makeDrawingElement(garment::kEllipse, 0, a, b, a, a));
    std::vector<Point> path;
    garment::tracePath(garment::kEllipse, a, b, path);
    path.push_back(path.front());
    f.run();
    const std::size_t n = path.size();
    for (std::size_t q : {std::size_t(0), n / 4, n / 2, 3 * n / 4})
        EXPECT_TRUE(f.work.lines[viewIndex(kLeft + path[q].x, kTop + path[q].y)]) << q;
    // Closed: every drawn pixel has two line neighbours.
    int ends = 0;
    for (int y = kTop + 195; y < kTop + 230; ++y)
        for (int x = kLeft + 195; x < kLeft + 230; ++x) {
            if (!f.work.lines[viewIndex(x, y)])
                continue;
            int around = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    around += (dx || dy) && f.work.lines[viewIndex(x + dx, y + dy)];
            ends += around < 2;
        }
    EXPECT_EQ(ends, 0);
}

TEST(FitLines, ThinningKeepsTheMoreTrustworthyPoint)
{
    std::vector<RunPoint> run{{{0, 0}, kStatusEnd}, {{30, 0}, kStatusEdge}, {{41, 0}, kStatusNode}, {{80, 0}, kStatusEdge}};
    thinPoints(run);
    ASSERT_EQ(run.size(), 3u);
    EXPECT_EQ(run[1].at.x, 41);
    EXPECT_EQ(run[2].status, kStatusEnd);
    // Ends are never dropped, however close.
    std::vector<RunPoint> ends{{{0, 0}, kStatusEnd}, {{3, 0}, kStatusEnd}};
    thinPoints(ends);
    EXPECT_EQ(ends.size(), 2u);
}

TEST(FitLines, TheFittedCurveIsEightConnectedWithoutCorners)
{
    std::vector<Point> line, scratch;
    traceFittedCurve({{0, 0}, {40, 17}, {90, 80}, {20, 120}}, line, scratch);
    ASSERT_GT(line.size(), 10u);
    for (std::size_t i = 1; i < line.size(); ++i) {
        EXPECT_LE(std::abs(line[i].x - line[i - 1].x), 1);
        EXPECT_LE(std::abs(line[i].y - line[i - 1].y), 1);
        if (i >= 2) { // no pixel that its neighbours already join diagonally
            EXPECT_FALSE(std::abs(line[i].x - line[i - 2].x) <= 1 && std::abs(line[i].y - line[i - 2].y) <= 1) << i;
        }
    }
}

TEST(FitSnap, AFlaggedEdgeFarFromTheOutlineGivesMessage409AndStillAPicture)
{
    Fit f;
    for (int Y = 0; Y < kGridSide; ++Y)
        gridNode(f.grid, 0, 12, Y).b = 1; // the column at x = 96 asks for the outline
    f.filledBox({96, 96}, {400, 296});
    f.run();
    EXPECT_EQ(f.work.message, kMessageOutline);
    EXPECT_EQ(f.at(200, 200), rgb(255, 0, 0));
    EXPECT_EQ(f.at(96, 200), rgb(0, 0, 0)); // the interpolated point is used
}

TEST(FitSnap, AFlaggedEdgeNearTheOutlineLandsOnIt)
{
    Fit f;
    // The body ends 10 pixels right of garment column 96.
    for (int y = 0; y < garment::kFaceSize; ++y)
        for (int x = 107; x < kCovered; ++x)
            f.body[viewIndex(kLeft + x, kTop + y)] = kBodyOutside;
    FitContext c = f.context();
    gridNode(f.grid, 0, 12, 12).b = 2; // side 3 - 2 = 1: to the left of downward, which is +x
    const MappedPoint m = mapGarmentPoint(c, 0, 96, 100);
    EXPECT_EQ(m.status, kStatusEdge);
    EXPECT_EQ(m.at.x, kLeft + 106);
    EXPECT_EQ(m.at.y, kTop + 100);
    EXPECT_EQ(f.work.message, 0);
}

TEST(FitVotes, SplitRuleAt37And36Votes)
{
    RegionVotes r;
    r.votes[2] = 40;
    r.votes[5] = 37;
    EXPECT_TRUE(needsSplit(r));
    EXPECT_EQ(winningSlot(r), 2);
    r.votes[5] = 36;
    EXPECT_FALSE(needsSplit(r));
    r.votes[5] = 40; // a tie goes to the lower slot, and the other still splits
    EXPECT_EQ(winningSlot(r), 2);
    EXPECT_TRUE(needsSplit(r));
    r.fromSplit = true;
    EXPECT_FALSE(needsSplit(r));
}

TEST(FitVotes, TwoMaterialsInOneBodyRegionAreSplitBetweenThem)
{
    // The line between slots 1 and 2 leaves a two-pixel gap, too wide to close, so on
    // the body the two halves are one area joined by a narrow neck that both slots
    // vote for strongly.
    Fit f;
    material::MaterialRecord blue = f.garment->materials[1];
    blue.colour1 = rgb(0, 0, 255);
    f.garment->materials[2] = blue;
    for (int x = 0; x < garment::kFaceSize; ++x)
        for (int y = 0; y < garment::kFaceSize; ++y)
            f.plane(x, y) = x < 344 ? 1 : 2;
    f.line({344, 0}, {344, 300});
    f.line({344, 303}, {344, 687});
    f.run();
    EXPECT_EQ(f.at(344, 301), rgb(255, 0, 0)); // the neck joins the first new region beside it
    EXPECT_EQ(f.at(100, 300), rgb(255, 0, 0));
    EXPECT_EQ(f.at(600, 300), rgb(0, 0, 255));
}

TEST(FitFlood, ACombShapedAreaIsNumberedWhole)
{
    // Thousands of pending spans at once: every open pixel of the comb is reached.
    Fit f;
    FitContext c = f.context();
    std::fill(f.region.begin(), f.region.end(), kMapOutside);
    for (int y = 0; y < kViewHeight; ++y)
        for (int x = 0; x < kViewWidth; ++x)
            if (y == 0 || x % 2 == 0)
                f.region[viewIndex(x, y)] = kMapOpen;
    RegionVotes box;
    floodFill(c, 0, kViewHeight - 1, kMapOpen, 7, box);
    EXPECT_EQ(std::count(f.region.begin(), f.region.end(), kMapOpen), 0);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.bottom, kViewHeight - 1);
}

TEST(FitUnreached, NearestNodeMatchesTheFullSearchWithItsTieBreak)
{
    FittingGrid g;
    std::mt19937 random(3);
    for (int face = 0; face < 2; ++face)
        for (int Y = 0; Y < kGridSide; ++Y)
            for (int X = 0; X < kGridSide; ++X)
                if (random() % 10 < 3) // a sparse grid, with many nodes on the same spot
                    gridNode(g, face, X, Y) = {1, std::int16_t(400 + random() % 40 * 8), std::int16_t(200 + random() % 30 * 8), 0, 0};
    NodeIndex index;
    buildNodeIndex(g, index);
    for (int k = 0; k < 3000; ++k) {
        const int x = int(random() % kViewWidth), y = int(random() % kViewHeight);
        long best = -1;
        int expected = -1;
        for (int n = 0; n < int(g.nodes.size()); ++n) {
            const GridNode& node = g.nodes[std::size_t(n)];
            if (node.kind == 0)
                continue;
            const long d = long(node.x - x) * (node.x - x) + long(node.y - y) * (node.y - y);
            if (best < 0 || d < best) {
                best = d;
                expected = n;
            }
        }
        if (best > long(kNodeReach) * kNodeReach)
            expected = -1;
        ASSERT_EQ(nearestNode(g, index, x, y), expected) << x << "," << y;
    }
}

TEST(FitUnreached, AreasNoSampleReachedTakeTheNearestSlot)
{
    // Face 0 has nodes only on its left half; the body reaches further right, where the
    // votes never land, and takes the slot of the garment nearest to it.
    Fit f;
    for (int Y = 0; Y < kGridSide; ++Y)
        for (int X = 40; X < kGridSide; ++X)
            gridNode(f.grid, 0, X, Y) = GridNode{};
    for (int x = 0; x < garment::kFaceSize; ++x)
        for (int y = 0; y < garment::kFaceSize; ++y)
            f.plane(x, y) = 1;
    f.run();
    EXPECT_EQ(f.at(100, 300), rgb(255, 0, 0));
    EXPECT_EQ(f.at(500, 300), rgb(255, 0, 0));
}

TEST(FitVotes, MoreAreasThanTheTableHoldsGiveMessage411AndAreStillPainted)
{
    // A lattice of lines 6 pixels apart makes some 13,000 small areas on the body.
    Fit f;
    for (int x = 0; x < garment::kFaceSize; ++x)
        for (int y = 0; y < garment::kFaceSize; ++y)
            f.plane(x, y) = 1;
    for (int v = 2; v < kCovered; v += 6) {
        f.line({v, 0}, {v, kCovered - 1});
        f.line({0, v}, {kCovered - 1, v});
    }
    f.run();
    EXPECT_EQ(f.work.message, kMessageComplex);
    EXPECT_EQ(int(f.work.regions.size()), kMaxRegions);
    // The areas beyond the table are still given their slot, near the end of the face too.
    for (const Point p : {Point{5, 5}, Point{341, 359}, Point{665, 671}})
        EXPECT_EQ(f.at(p.x, p.y), rgb(255, 0, 0)) << p.x << "," << p.y;
}

TEST(FitBounds, NodesOutsideTheViewWriteNothingOutside)
{
    // Nodes that a corrupt grid could hold: the fitting stays inside its maps.
    Fit f;
    for (int Y = 30; Y < 40; ++Y)
        for (int X = 30; X < 40; ++X)
            gridNode(f.grid, 0, X, Y) = {1, std::int16_t(X % 2 ? -3000 : 30000), std::int16_t(Y % 2 ? 9999 : -5), 3, 3};
    f.filledBox({96, 96}, {600, 600});
    f.run();
    EXPECT_EQ(f.at(150, 150), rgb(255, 0, 0));
}

TEST(FitSession, GarmentsArePreparedOncePerBuild)
{
    garment::GarmentStore store;
    FitSession s;
    s.store = &store;
    EXPECT_FALSE(prepareGarment(s, 3)); // not stored: nothing to fit
    EXPECT_FALSE(prepareGarment(s, 0));
    EXPECT_FALSE(prepareGarment(s, 13));
    EXPECT_EQ(s.prepared, 0);
}

} // namespace
