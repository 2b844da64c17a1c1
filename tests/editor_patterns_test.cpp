// Pattern tiling: cell positions by hand, shifted rows, whole cells only, groups per
// polyline cell, every stored choice on a set of boxes, damaged definitions, and the
// pattern click's marking, clipping and restoring of the region plane.
#include "base/string_table.h"
#include "editor_fixture.h"
#include "garment/patterns.h"
#include "garment/program_bounds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

namespace {

using garment::Stroke;
using raster::Point;
using Plane = std::vector<std::int16_t>;

constexpr int kSize = garment::kFaceSize;

std::string definition(int e)
{
    return base::text(editortest::garmentPrograms(), garment::patternText(e));
}

std::int16_t& at(Plane& p, int x, int y) { return p[std::size_t(x) * kSize + std::size_t(y)]; }

// A plain 4-connected fill of the area of equal values around (x, y).
void floodFill(std::int16_t* plane, int x, int y, std::int16_t value)
{
    std::int16_t old = plane[std::size_t(x) * kSize + std::size_t(y)];
    if (old == value)
        return;
    std::vector<Point> todo = {{x, y}};
    while (!todo.empty()) {
        Point p = todo.back();
        todo.pop_back();
        if (p.x < 0 || p.y < 0 || p.x >= kSize || p.y >= kSize)
            continue;
        std::int16_t& v = plane[std::size_t(p.x) * kSize + std::size_t(p.y)];
        if (v != old)
            continue;
        v = value;
        todo.push_back({p.x + 1, p.y});
        todo.push_back({p.x - 1, p.y});
        todo.push_back({p.x, p.y + 1});
        todo.push_back({p.x, p.y - 1});
    }
}

// The garment is the square 16..672 with its outline (99); a drawn square frame
// (one covering line, -1) encloses 201..299, with a short line inside it.
Plane fixturePlane()
{
    Plane p(std::size_t(kSize) * kSize, 100);
    for (int x = 16; x <= 672; ++x)
        for (int y = 16; y <= 672; ++y)
            at(p, x, y) = (x == 16 || y == 16 || x == 672 || y == 672) ? 99 : 0;
    for (int i = 200; i <= 300; ++i) {
        at(p, i, 200) = -1;
        at(p, i, 300) = -1;
        at(p, 200, i) = -1;
        at(p, 300, i) = -1;
    }
    at(p, 300, 300) = -2; // two lines cross here
    for (int y = 220; y <= 240; ++y)
        at(p, 250, y) = -1;
    return p;
}

TEST(Patterns, EveryDefinitionIsStoredAndReadable)
{
    for (int e = 0; e < garment::kPatternChoices; e += 5) {
        garment::PatternDefinition d;
        EXPECT_TRUE(garment::parsePatternDefinition(definition(e), d)) << "choice " << e;
        EXPECT_GE(d.points.size(), 2u);
    }
}

TEST(Patterns, SquaresAtScaleTwoFillSixColumnsOfSevenRows)
{
    int counter = 3;
    std::vector<Stroke> out = garment::runPatternDrag(definition(0), 0, {264, 264}, {200, 200}, true, counter);
    ASSERT_EQ(out.size(), 168u);
    EXPECT_EQ(counter, 3 + 42);
    for (std::size_t cell = 0; cell < 42; ++cell) {
        int x = 201 + 9 * int(cell % 6);
        int y = 200 + 9 * int(cell / 6);
        Point corners[5] = {{x, y}, {x + 6, y}, {x + 6, y + 6}, {x, y + 6}, {x, y}};
        for (std::size_t i = 0; i < 4; ++i) {
            const Stroke& s = out[cell * 4 + i];
            EXPECT_EQ(s.kind, garment::kLine);
            EXPECT_EQ(s.group, 4 + int(cell));
            EXPECT_EQ(s.start.x, corners[i].x);
            EXPECT_EQ(s.start.y, corners[i].y);
            EXPECT_EQ(s.end.x, corners[i + 1].x);
            EXPECT_EQ(s.end.y, corners[i + 1].y);
        }
    }
}

TEST(Patterns, OnlyWholeCellsBeforeTheLastStepAreDrawn)
{
    struct Case {
        int width;
        std::size_t columns;
    };
    for (Case c : {Case{19, 1}, Case{20, 2}, Case{11, 1}, Case{10, 0}}) {
        int counter = 0;
        std::vector<Stroke> out =
            garment::runPatternDrag(definition(0), 0, {200, 200}, {200 + c.width, 230}, false, counter);
        EXPECT_EQ(out.size() / 4 / 3, c.columns) << "width " << c.width; // rows 200, 209, 218
    }
}

TEST(Patterns, EverySecondRowMovesRightByHalfAStep)
{
    // Diamonds at scale 2: step 16 across, 8 down; odd rows start 8 further right.
    int counter = 0;
    std::vector<Stroke> out = garment::runPatternDrag(definition(5), 5, {100, 100}, {200, 140}, true, counter);
    std::set<std::pair<int, int>> origins;
    for (std::size_t i = 0; i < out.size(); i += 4)
        origins.insert({out[i].start.x - 6, out[i].start.y}); // first point is (3, 0) units
    std::set<std::pair<int, int>> want;
    for (int row = 0, y = 100; y < 140 - 8; y += 8, ++row)
        for (int x = 101 + (row % 2 ? 8 : 0); x < 200 - 16; x += 16)
            want.insert({x, y});
    EXPECT_EQ(origins, want);
    EXPECT_EQ(counter, int(want.size()));
}

TEST(Patterns, CirclesAreUngroupedBoxesOfFourUnits)
{
    int counter = 0;
    std::vector<Stroke> out =
        garment::runPatternDrag(definition(22), 22, {100, 100}, {200, 200}, true, counter);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(counter, 0);
    for (const Stroke& s : out) {
        EXPECT_EQ(s.kind, garment::kEllipse);
        EXPECT_EQ(s.group, 0);
        EXPECT_EQ(s.end.x - s.start.x, 16); // scale 4
        EXPECT_EQ(s.end.y - s.start.y, 16);
    }
}

TEST(Patterns, EveryChoiceKeepsItsCellsInsideTheBox)
{
    struct Box {
        Point s, f;
    };
    const Box boxes[] = {{{16, 16}, {672, 672}}, {{300, 100}, {100, 300}}, {{0, 0}, {687, 40}},
                         {{200, 200}, {212, 212}}, {{300, 300}, {300, 300}}, {{0, 687}, {687, 0}}};
    for (int e = 0; e < garment::kPatternChoices; ++e) {
        // Hexagons and stars reach below their cell, into the gap of the next row.
        garment::PatternDefinition d;
        ASSERT_TRUE(garment::parsePatternDefinition(definition(e), d));
        int lowest = 0;
        for (Point p : d.points)
            lowest = std::max(lowest, p.y);
        const int below = garment::patternScale(e) * std::max(0, lowest - d.cellHeight);
        for (const Box& b : boxes) {
            SCOPED_TRACE("choice " + std::to_string(e));
            int counter = 10;
            std::vector<Stroke> preview = garment::runPatternDrag(definition(e), e, b.s, b.f, false, counter);
            EXPECT_EQ(counter, 10);
            std::vector<Stroke> release = garment::runPatternDrag(definition(e), e, b.s, b.f, true, counter);
            ASSERT_EQ(release.size(), preview.size());
            int left = std::min(b.s.x, b.f.x), right = std::max(b.s.x, b.f.x);
            int top = std::min(b.s.y, b.f.y), bottom = std::max(b.s.y, b.f.y);
            int last = 10;
            for (std::size_t i = 0; i < release.size(); ++i) {
                const Stroke& s = release[i];
                EXPECT_EQ(preview[i].group, 0);
                EXPECT_EQ(s.start.x, preview[i].start.x);
                EXPECT_EQ(s.end.y, preview[i].end.y);
                for (Point p : {s.start, s.end}) {
                    EXPECT_GT(p.x, left);
                    EXPECT_LT(p.x, right);
                    EXPECT_GE(p.y, top);
                    EXPECT_LT(p.y, bottom + below);
                }
                if (s.kind == garment::kEllipse) {
                    EXPECT_EQ(s.group, 0);
                } else {
                    EXPECT_GE(s.group, last);
                    EXPECT_LE(s.group, last + 1);
                    last = s.group;
                }
            }
            EXPECT_EQ(counter, last);
        }
    }
}

TEST(Patterns, DefinitionsWithoutAStepOrWithoutAFigureDrawNothing)
{
    const char* definitions[] = {
        "1,0,0,3,0,3;0,0 3,0",    // no horizontal step
        "1,0,3,0,3,0;0,0 3,0",    // no vertical step
        "1,0,-3,3,0,3;0,0 3,0",   // a step backwards
        "1,0,3,3,3,3;0,0",        // one point draws no stroke
        "1,0,3,3,3,3;",
        "1,0,3,3,3,3",            // no point list
        "1,0,3;0,0 3,0",          // header too short
        "1,0,3,3,3,3,3;0,0 3,0",  // header too long
        "1,0,3,3,3,3;0,0 3",      // a point without y
        "",
    };
    for (const char* d : definitions) {
        int counter = 0;
        EXPECT_TRUE(garment::runPatternDrag(d, 0, {16, 16}, {672, 672}, true, counter).empty()) << d;
        EXPECT_EQ(counter, 0) << d;
    }
}

TEST(Patterns, HugeDefinitionValuesAreHeldBack)
{
    int counter = 0;
    std::vector<Stroke> out =
        garment::runPatternDrag("1,0,1,1,-5,-5;0,0 999999999,999999999", 0, {0, 0}, {687, 687}, true, counter);
    EXPECT_TRUE(out.empty()); // step 2 - 5 < 1
    out = garment::runPatternDrag("1,0,1,1,0,0;0,0 1,0 1,1 0,1 0,0 1,1", 0, {0, 0}, {687, 687}, true, counter);
    EXPECT_LE(int(out.size()), garment::kMaxPatternStrokes);
    EXPECT_FALSE(out.empty());
}

struct ClickRun {
    bool applied = false;
    int commits = 0;
    std::vector<Stroke> strokes;
    Plane seen; // the plane as the commit saw it
};

ClickRun clickAt(Plane& plane, int x, int y, int e, int& counter)
{
    ClickRun r;
    r.applied = garment::runPatternClick(
        plane.data(), x, y, definition(e), e, counter,
        [](std::int16_t* p, int fx, int fy, std::int16_t v) { floodFill(p, fx, fy, v); },
        [&](const std::vector<Stroke>& s) {
            ++r.commits;
            r.strokes = s;
            r.seen = plane;
        });
    return r;
}

TEST(Patterns, ClickMarksEverythingButTheClickedAreaAndItsLines)
{
    Plane plane = fixturePlane();
    const Plane before = plane;
    int counter = 50;
    ClickRun r = clickAt(plane, 250, 250, 0, counter);
    ASSERT_TRUE(r.applied);
    ASSERT_EQ(r.commits, 1);
    EXPECT_EQ(plane, before); // unmarked again
    Plane& seen = r.seen;
    EXPECT_EQ(at(seen, 250, 250), 0);
    EXPECT_EQ(at(seen, 100, 100), 102); // other inside area
    EXPECT_EQ(at(seen, 16, 300), 103);  // the outline does not bound the area
    EXPECT_EQ(at(seen, 200, 250), -1);  // the frame does
    EXPECT_EQ(at(seen, 300, 300), -2);
    EXPECT_EQ(at(seen, 5, 5), 100);
    // Every stroke handed on reaches the area or its frame, and the groups are dense.
    std::set<int> groups;
    for (const Stroke& s : r.strokes) {
        std::vector<Point> path;
        garment::tracePath(s.kind, s.start, s.end, path);
        bool reaches = false;
        for (Point p : path)
            reaches = reaches || (p.x >= 200 && p.x <= 300 && p.y >= 200 && p.y <= 300);
        EXPECT_TRUE(reaches);
        groups.insert(s.group);
    }
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(*groups.begin(), 51);
    EXPECT_EQ(*groups.rbegin(), counter);
    EXPECT_EQ(int(groups.size()), counter - 50);
    EXPECT_LT(counter - 50, 200); // far fewer than the 72 x 72 cells of the face
}

TEST(Patterns, ClickOutsideTheFrameKeepsTheOutlineAndHidesTheFramedArea)
{
    Plane plane = fixturePlane();
    const Plane before = plane;
    int counter = 0;
    ClickRun r = clickAt(plane, 100, 100, 9, counter);
    ASSERT_TRUE(r.applied);
    EXPECT_EQ(plane, before);
    EXPECT_EQ(at(r.seen, 100, 100), 0);
    EXPECT_EQ(at(r.seen, 16, 300), 99);  // the outline bounds this area
    EXPECT_EQ(at(r.seen, 200, 250), -1); // so does the outside of the frame
    EXPECT_EQ(at(r.seen, 250, 260), 102);
    EXPECT_EQ(at(r.seen, 250, 230), 201); // the line inside the frame does not
    EXPECT_FALSE(r.strokes.empty());
}

TEST(Patterns, ClickOffTheUnfilledInsideDoesNothing)
{
    Plane plane = fixturePlane();
    const Plane before = plane;
    for (Point p : {Point{200, 250}, Point{16, 300}, Point{5, 5}, Point{-1, 300}, Point{688, 300},
                    Point{300, 700}}) {
        int counter = 0;
        ClickRun r = clickAt(plane, p.x, p.y, 0, counter);
        EXPECT_FALSE(r.applied) << p.x << "," << p.y;
        EXPECT_EQ(r.commits, 0);
        EXPECT_EQ(counter, 0);
    }
    EXPECT_EQ(plane, before);
}

TEST(Patterns, ClickNearTheFaceBorderReadsOnlyFacePixels)
{
    // Inside area reaching every border, split by a line along column 1.
    Plane plane(std::size_t(kSize) * kSize, 0);
    for (int y = 0; y < kSize; ++y)
        at(plane, 1, y) = -3;
    const Plane before = plane;
    int counter = 0;
    ClickRun r = clickAt(plane, 400, 400, 24, counter);
    ASSERT_TRUE(r.applied);
    EXPECT_EQ(plane, before);
    EXPECT_EQ(at(r.seen, 0, 0), 102);
    EXPECT_EQ(at(r.seen, 1, 0), -3);
    EXPECT_EQ(at(r.seen, 1, 687), -3);
    EXPECT_EQ(at(r.seen, 687, 687), 0);
    EXPECT_FALSE(r.strokes.empty());
    EXPECT_EQ(counter, 0); // circles take no groups
}

TEST(Patterns, ClickThatFindsNoCellCommitsNothing)
{
    // An area of one pixel holds no cell.
    Plane plane = fixturePlane();
    for (int x = 400; x <= 402; ++x)
        for (int y = 400; y <= 402; ++y)
            at(plane, x, y) = (x == 401 && y == 401) ? 0 : -1;
    const Plane before = plane;
    int counter = 0;
    ClickRun r = clickAt(plane, 401, 401, 4, counter); // squares of 18 every 21 pixels miss it
    EXPECT_TRUE(r.applied);
    EXPECT_EQ(plane, before);
    EXPECT_EQ(r.commits, 0);
    EXPECT_EQ(counter, 0);
}

TEST(Patterns, HiddenStrokesAreDroppedAndTheirGroupsReused)
{
    Plane plane(std::size_t(kSize) * kSize, 100);
    for (int x = 0; x < 50; ++x)
        for (int y = 0; y < kSize; ++y)
            at(plane, x, y) = 0;
    std::vector<Stroke> strokes(4);
    strokes[0] = {garment::kLine, 8, {10, 10}, {20, 10}};   // inside
    strokes[1] = {garment::kLine, 9, {100, 10}, {200, 10}}; // outside: group 9 is not needed
    strokes[2] = {garment::kLine, 10, {40, 40}, {60, 40}};  // partly inside
    strokes[3] = {garment::kEllipse, 0, {40, 100}, {80, 140}};
    int counter = 10;
    garment::keepVisibleStrokes(strokes, plane.data(), 7, counter);
    ASSERT_EQ(strokes.size(), 3u);
    EXPECT_EQ(strokes[0].group, 8);
    EXPECT_EQ(strokes[1].group, 9);
    EXPECT_EQ(strokes[1].start.x, 40);
    EXPECT_EQ(strokes[2].group, 0);
    EXPECT_EQ(counter, 9);
    // A partial stroke counts only its own stretch of the path.
    Stroke part{garment::kLine, 0, {40, 300}, {60, 300}, true, 15, 20};
    std::vector<Stroke> one = {part};
    garment::keepVisibleStrokes(one, plane.data(), 0, counter);
    EXPECT_TRUE(one.empty());
}

} // namespace

namespace {

// A figure far larger than its cell traces millions of pixels per drag; such a
// definition is refused whole (the editor then says so) instead of stalling every move.
TEST(Patterns, DefinitionsPastTheTraceBoundAreRefusedWhole)
{
    struct Case {
        const char* definition;
        bool refused;
    };
    std::string manyPoints = "1,0,40,40,0,0;";
    for (int i = 0; i <= garment::kMaxOutlineItems; ++i)
        manyPoints += std::to_string(i % 7) + "," + std::to_string(i % 5) + " ";
    const Case cases[] = {
        {"1,0,1,1,0,0;0,0 5000,5000", true},        // every 2-pixel cell draws a 10,000-pixel line
        {"2,0,1,1,0,0;0,0 9999,9999", true},        // the same as ellipse boxes
        {manyPoints.c_str(), true},                 // more points than a figure may have
        {"1,0,1,1,0,0;0,0 1,0 1,1 0,1 0,0 1,1", false}, // many small cells stay within it
    };
    for (const Case& c : cases) {
        for (bool final : {false, true}) {
            int counter = 7;
            bool refused = !c.refused;
            std::vector<Stroke> out =
                garment::runPatternDrag(c.definition, 0, {0, 0}, {687, 687}, final, counter, &refused);
            EXPECT_EQ(refused, c.refused) << c.definition;
            EXPECT_EQ(out.empty(), c.refused) << c.definition;
        }
    }
    for (int e = 0; e < garment::kPatternChoices; ++e) {
        int counter = 0;
        bool refused = true;
        garment::runPatternDrag(definition(e), e, {0, 0}, {687, 687}, true, counter, &refused);
        EXPECT_FALSE(refused) << "choice " << e;
    }
}

} // namespace
