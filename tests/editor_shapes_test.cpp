// Shape outlines: percentages, signs and insets by hand, the inset skip rule, group
// numbering with ellipses left out, the cutting of curve pairs at their meeting point,
// every stored outline on a set of boxes, and damaged outlines.
#include "base/field_parser.h"
#include "base/string_table.h"
#include "editor_fixture.h"
#include "garment/shapes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

namespace {

using garment::Stroke;
using raster::Point;

// A stroke reduced to its kind and end points. Leaving out group and piece lets a preview be
// compared with a release, which differ in their group numbers.
struct Segment {
    int kind, x0, y0, x1, y1;
};
// Comparing whole vectors of segments in the checks below relies on this operator.
bool operator==(const Segment& a, const Segment& b)
{
    return std::tie(a.kind, a.x0, a.y0, a.x1, a.y1) == std::tie(b.kind, b.x0, b.y0, b.x1, b.y1);
}
// GoogleTest finds this function through the namespace of its argument, so it must stay in the
// same namespace as Segment. Without it a failed comparison would print raw bytes.
void PrintTo(const Segment& s, std::ostream* os)
{
    *os << "(" << s.kind << ": " << s.x0 << "," << s.y0 << " -> " << s.x1 << "," << s.y1 << ")";
}

std::vector<Segment> segmentsOf(const std::vector<Stroke>& strokes)
{
    std::vector<Segment> out;
    for (const Stroke& s : strokes)
        out.push_back({s.kind, s.start.x, s.start.y, s.end.x, s.end.y});
    return out;
}

// Shape k is the text kFirstShapeText + k of the string table, with k counted from 0.
std::string shape(int k)
{
    return base::text(editortest::garmentPrograms(), garment::kFirstShapeText + k);
}

bool samePoint(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// The leading space and trailing comma tie the match to the first number of an item, so a
// coordinate such as the 21 in "1,21,5" is not taken for an operation. The very first item is not
// matched, but a pair operation there has no earlier curve to meet.
bool usesCurvePairs(const std::string& outline)
{
    for (const char* op : {" 21,", " 22,", " 23,", " 24,", " 25,", " 26,"})
        if (outline.find(op) != std::string::npos)
            return true;
    return false;
}

TEST(Shapes, EveryOutlineIsStoredAsItemsOfThreeNumbers)
{
    for (int k = 0; k < garment::kShapeCount; ++k) {
        std::string outline = shape(k);
        ASSERT_FALSE(outline.empty()) << "shape " << k;
        std::size_t pos = 0;
        // The last item finds no space and ends at the end of the text, which moves pos one past
        // it and stops the loop. Because pos may equal the size, a trailing space gives one more,
        // empty item, which fails the count.
        while (pos <= outline.size()) {
            std::size_t space = std::min(outline.find(' ', pos), outline.size());
            base::Fields f = base::parseFields(std::string_view(outline).substr(pos, space - pos), ',', 3);
            EXPECT_EQ(f.count, 3) << "shape " << k << " at " << pos;
            // The parser stores at most three numbers, so a fourth shows only in this flag.
            EXPECT_FALSE(f.extra) << "shape " << k << " at " << pos;
            pos = space + 1;
        }
    }
}

TEST(Shapes, SquareIsFourLinesInOneGroup)
{
    // The counter holds the last number used: a release raises it to 42 first and then gives that
    // number to all four sides.
    int counter = 41;
    std::vector<Stroke> out = garment::runShape(shape(40), {200, 200}, {264, 264}, true, counter);
    std::vector<Segment> want = {{1, 200, 200, 264, 200},
                                 {1, 264, 200, 264, 264},
                                 {1, 264, 264, 200, 264},
                                 {1, 200, 264, 200, 200}};
    EXPECT_EQ(segmentsOf(out), want);
    for (const Stroke& s : out)
        EXPECT_EQ(s.group, 42);
    EXPECT_EQ(counter, 42);
}

TEST(Shapes, BoxIsTheSameWhicheverCornerTheDragStartsFrom)
{
    // The same box is dragged from its upper left, lower right and lower left corner. These are
    // previews, so the counter must stay at 0.
    int counter = 0;
    std::vector<Stroke> a = garment::runShape(shape(0), {100, 100}, {300, 250}, false, counter);
    std::vector<Stroke> b = garment::runShape(shape(0), {300, 250}, {100, 100}, false, counter);
    std::vector<Stroke> c = garment::runShape(shape(0), {100, 250}, {300, 100}, false, counter);
    EXPECT_EQ(segmentsOf(a), segmentsOf(b));
    EXPECT_EQ(segmentsOf(a), segmentsOf(c));
    EXPECT_EQ(counter, 0);
}

TEST(Shapes, PercentagesTruncateTowardsZeroAndKeepTheirSign)
{
    struct Case {
        const char* outline;
        Point s, f;
        Segment want;
    };
    // Operation 0 moves and 1 draws a line, in percent of the box: 33 percent of 30 is 9.9, cut to
    // 9, giving 109. Operation 30 sets the inset; adding 1000 to a percentage moves the point in
    // by it and 2000 back by it, so 1050 in a box of 200 gives 100 + 100 + 10 = 210. The last case
    // drags backwards and still measures from the upper left corner.
    const Case cases[] = {
        {"0,0,0 1,-4,50", {100, 100}, {200, 300}, {1, 100, 100, 96, 200}},
        {"0,0,0 1,-4,-4", {100, 100}, {130, 130}, {1, 100, 100, 99, 99}}, // -1.2 gives -1
        {"0,33,33 1,104,67", {100, 100}, {130, 130}, {1, 109, 109, 131, 120}},
        {"0,1000,0 1,3100,100", {100, 100}, {300, 300}, {1, 100, 100, 300, 300}}, // inset still 0
        {"30,10,20 0,0,0 1,1050,2050", {100, 100}, {300, 300}, {1, 100, 100, 210, 180}},
        {"30,10,20 0,1000,1000 1,2100,2100", {300, 300}, {100, 100}, {1, 110, 120, 290, 280}},
    };
    for (const Case& c : cases) {
        int counter = 0;
        std::vector<Stroke> out = garment::runShape(c.outline, c.s, c.f, false, counter);
        // An assertion, because the next check reads the first element.
        ASSERT_EQ(out.size(), 1u) << c.outline;
        EXPECT_EQ(segmentsOf(out)[0], c.want) << c.outline;
    }
}

TEST(Shapes, InsetFigureIsSkippedInASmallBox)
{
    struct Case {
        int size;
        std::vector<Segment> want;
    };
    // The inset is 4 on each side, so a box of 8 leaves nothing between the two edges and the
    // inner ellipse is dropped. A box of 9 leaves 204 to 205.
    const Case cases[] = {
        {8, {{2, 200, 200, 208, 208}}},
        {9, {{2, 200, 200, 209, 209}, {2, 204, 204, 205, 205}}},
        {64, {{2, 200, 200, 264, 264}, {2, 204, 204, 260, 260}}},
    };
    for (const Case& c : cases) {
        int counter = 0;
        std::vector<Stroke> out = garment::runShape(shape(56), {200, 200}, {200 + c.size, 200 + c.size}, true,
                                                   counter);
        EXPECT_EQ(segmentsOf(out), c.want) << "box " << c.size;
        for (const Stroke& s : out)
            EXPECT_EQ(s.group, 0) << "ellipses stay ungrouped";
        // The release uses up a number even though both ellipses keep group 0.
        EXPECT_EQ(counter, 1);
    }
    // An inset given first is never a reason to skip.
    int counter = 0;
    EXPECT_FALSE(garment::runShape(shape(59), {200, 200}, {206, 206}, false, counter).empty());
}

TEST(Shapes, MoveWithNewGroupStartsTheInnerFigure)
{
    int counter = 9;
    std::vector<Stroke> out = garment::runShape(shape(57), {200, 200}, {300, 300}, true, counter);
    // The loops and iterators below rely on there being exactly four outer and four inner strokes.
    ASSERT_EQ(out.size(), 8u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[std::size_t(i)].group, 10);
    std::vector<Segment> all = segmentsOf(out);
    std::vector<Segment> inner(all.begin() + 4, all.end());
    std::vector<Segment> want = {{1, 204, 204, 296, 204},
                                 {1, 296, 204, 296, 296},
                                 {1, 296, 296, 204, 296},
                                 {1, 204, 296, 204, 204}};
    EXPECT_EQ(inner, want);
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(out[std::size_t(i)].group, 11);
    // The outer figure took 10 and the inner one 11, so the counter ends at the last number given
    // out.
    EXPECT_EQ(counter, 11);
    // While dragging nothing is numbered.
    int still = 9;
    for (const Stroke& s : garment::runShape(shape(57), {200, 200}, {300, 300}, false, still))
        EXPECT_EQ(s.group, 0);
    EXPECT_EQ(still, 9);
}

// The two parts of a pair meet at one pixel: the first curve ends where the second
// begins, and no later pixel of the second lies on the first.
void expectCutAtMeetingPoint(const Stroke& a, const Stroke& b)
{
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(a.partial);
    ASSERT_TRUE(b.partial);
    std::vector<Point> pathA, pathB;
    garment::tracePath(a.kind, a.start, a.end, pathA);
    garment::tracePath(b.kind, b.start, b.end, pathB);
    ASSERT_FALSE(pathA.empty());
    ASSERT_FALSE(pathB.empty());
    // The piece bounds are indexes into the traced path, both included. The first curve keeps its
    // path from index 0 up to the cut, the second from its cut to the last index.
    EXPECT_EQ(a.pieceFrom, 0);
    ASSERT_LT(a.pieceTo, int(pathA.size()));
    ASSERT_GE(b.pieceFrom, 0);
    EXPECT_EQ(b.pieceTo, int(pathB.size()) - 1);
    Point meet = pathB[std::size_t(b.pieceFrom)];
    EXPECT_TRUE(samePoint(pathA[std::size_t(a.pieceTo)], meet));
    for (int i = 0; i < a.pieceTo; ++i)
        EXPECT_FALSE(samePoint(pathA[std::size_t(i)], meet)) << "the first curve stops at the first meeting";
    // The comparison takes the whole first path and not just the piece that is kept, so the cut
    // has to be at the second curve's last contact with the first.
    for (std::size_t j = std::size_t(b.pieceFrom) + 1; j < pathB.size(); ++j)
        for (Point p : pathA)
            EXPECT_FALSE(samePoint(p, pathB[j]));
}

TEST(Shapes, CurvePairsAreCutWhereTheyMeet)
{
    int pairs = 0;
    for (int k = 0; k < garment::kShapeCount; ++k) {
        std::string outline = shape(k);
        if (!usesCurvePairs(outline))
            continue;
        // One square box, one tall box and one dragged up and to the left, so the cuts are tried
        // in different proportions and directions.
        for (Point f : {Point{356, 356}, Point{300, 420}, Point{160, 170}}) {
            int counter = 0;
            std::vector<Stroke> out = garment::runShape(outline, {200, 200}, f, true, counter);
            for (std::size_t i = 0; i < out.size(); ++i) {
                if (!out[i].partial)
                    continue;
                SCOPED_TRACE("shape " + std::to_string(k) + " stroke " + std::to_string(i));
                // Partial strokes come as neighbours, so the one after the first must exist. The
                // extra step at the end of the block then jumps over the second stroke of the
                // pair.
                ASSERT_LT(i + 1, out.size());
                expectCutAtMeetingPoint(out[i], out[i + 1]);
                EXPECT_EQ(out[i].group, 1);
                EXPECT_EQ(out[i + 1].group, 1);
                ++pairs;
                ++i;
            }
        }
    }
    // Without a lower limit the test would pass if no stroke were ever marked as partial.
    EXPECT_GT(pairs, 100);
}

TEST(Shapes, CurvesThatNeverMeetDrawNothing)
{
    // The first curve spans 100 to 120 and the second 200 to 220 in both directions, so they
    // cannot share a pixel. The first is only remembered until its partner arrives, so neither is
    // drawn.
    int counter = 0;
    EXPECT_TRUE(garment::runShape("0,0,0 15,10,10 0,50,50 25,60,60", {100, 100}, {300, 300}, true, counter)
                    .empty());
}

TEST(Shapes, PieceOfAnEllipseIsStoredAsAnEllipsePiece)
{
    // A line through the middle of an ellipse: the ellipse up to where the line last
    // touches it, then the line from there on.
    int counter = 0;
    // Operation 12 remembers an ellipse over the whole box, the move goes to (100, 150), and 21
    // draws a line to (200, 150) and cuts both. The cut ellipse changes its kind and stays
    // ungrouped, while the line gets group 1.
    std::vector<Stroke> out = garment::runShape("0,0,0 12,100,100 0,0,50 21,100,50", {100, 100}, {200, 200},
                                               true, counter);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, garment::kEllipsePiece);
    EXPECT_EQ(out[0].group, 0);
    EXPECT_EQ(out[1].kind, garment::kLine);
    EXPECT_EQ(out[1].group, 1);
    expectCutAtMeetingPoint(out[0], out[1]);
}

struct Box {
    const char* name;
    Point s, f;
};

// Besides ordinary drags the boxes include a backwards one, one without height and one that is a
// single point, where every percentage comes to zero.
const Box kBoxes[] = {
    {"square", {200, 200}, {400, 400}}, {"wide", {40, 300}, {640, 380}},   {"tall", {320, 20}, {380, 660}},
    {"reversed", {500, 500}, {300, 200}}, {"small", {300, 300}, {308, 308}},
    {"tiny", {300, 300}, {301, 302}},   {"face", {0, 0}, {687, 687}},      {"flat", {100, 300}, {500, 300}},
    {"point", {300, 300}, {300, 300}},
};

TEST(Shapes, EveryOutlineInEveryBoxStaysNearTheFaceWithItsGroups)
{
    for (int k = 0; k < garment::kShapeCount; ++k) {
        const std::string outline = shape(k);
        for (const Box& b : kBoxes) {
            SCOPED_TRACE(std::string(b.name) + " shape " + std::to_string(k));
            int counter = 500;
            // The preview runs first with the same counter, so the release still starts from 500.
            // Both must give the same segments, or the user would get something other than what
            // was shown while dragging.
            std::vector<Stroke> preview = garment::runShape(outline, b.s, b.f, false, counter);
            EXPECT_EQ(counter, 500);
            std::vector<Stroke> release = garment::runShape(outline, b.s, b.f, true, counter);
            EXPECT_EQ(segmentsOf(release), segmentsOf(preview));
            // This holds for outlines made of ellipses alone too, since a release takes at least
            // one number.
            EXPECT_GE(counter, 501);
            for (std::size_t i = 0; i < release.size(); ++i) {
                const Stroke& s = release[i];
                EXPECT_EQ(preview[i].group, 0);
                bool ellipse = s.kind == garment::kEllipse || s.kind == garment::kEllipsePiece;
                if (ellipse)
                    EXPECT_EQ(s.group, 0);
                else {
                    EXPECT_GE(s.group, 501);
                    EXPECT_LE(s.group, counter);
                }
                // Percentages below 0 or above 100 may leave the box, so points are allowed about
                // 1000 pixels beyond the face, whose columns and rows run from 0 to 687.
                for (Point p : {s.start, s.end}) {
                    EXPECT_GE(p.x, -1000);
                    EXPECT_LE(p.x, 1700);
                    EXPECT_GE(p.y, -1000);
                    EXPECT_LE(p.y, 1700);
                }
            }
        }
    }
}

TEST(Shapes, DamagedOutlinesDrawWhatTheyCan)
{
    struct Case {
        const char* outline;
        std::size_t strokes;
    };
    // An item that cannot be read is passed over and the rest is still drawn. In the fourth case
    // the move and the last line remain, which makes one stroke.
    const Case cases[] = {
        {"", 0},
        {"garbage", 0},
        {"1,2", 0},                           // too few numbers
        {"0,0,0 1,2,3,4 1,100,100", 1},       // the four-number item is no item
        {"21,50,50 22,100,100", 0},           // a pair with nothing remembered
        {"0,0,0 7,100,100 1,100,0", 1},       // an unknown op only moves
        {"0,0,0  1,100,0", 1},                // a doubled space
        {"30,999999999,5 0,1000,1000 1,2100,2100", 1},
        {"0,0,0 1,-999999950,999999950", 1},
    };
    for (const Case& c : cases) {
        int counter = 0;
        std::vector<Stroke> out = garment::runShape(c.outline, {100, 100}, {300, 300}, true, counter);
        EXPECT_EQ(out.size(), c.strokes) << c.outline;
        for (const Stroke& s : out)
            for (Point p : {s.start, s.end}) {
                // The last two outlines hold numbers near a thousand million. The line is still
                // drawn, but its columns must be kept within 10000 of zero.
                EXPECT_GE(p.x, -10000) << c.outline;
                EXPECT_LE(p.x, 10000) << c.outline;
            }
    }
}

} // namespace

namespace {

// Outlines past the bounds (too many items, or figures that would trace far more than
// the face) draw nothing and say they were refused; every shipped shape stays within
// them in the largest box.
TEST(Shapes, OutlinesPastTheBoundsAreRefusedWhole)
{
    std::string huge; // about 80 KB of lines
    // An item is at most 8 characters long, so this makes at least 10000 of them. The remainders
    // keep each coordinate below 100 percent, so it is the number of items that goes too far and
    // not their size.
    for (int i = 0; huge.size() < 80000; ++i)
        huge += "1," + std::to_string(i % 100) + "," + std::to_string((i * 7) % 100) + " ";
    std::string wide = "0,0,0"; // curves of a box a thousand times the face
    // Only 400 items and a few kilobytes of text, so this outline has to be refused for the length
    // of its curves.
    for (int i = 0; i < 200; ++i)
        wide += " 12,99999,99999 22,-99999,99999";
    for (const std::string& outline : {huge, wide}) {
        int counter = 3;
        // The flag starts as false here and as true in the loop below, so the call must set it in
        // both cases to pass.
        bool refused = false;
        std::vector<Stroke> out = garment::runShape(outline, {0, 0}, {687, 687}, true, counter, &refused);
        EXPECT_TRUE(refused) << outline.substr(0, 40);
        // Nothing of a refused outline may come back, not even the strokes before the point where
        // the limit was passed.
        EXPECT_TRUE(out.empty());
    }
    for (int k = 0; k < garment::kShapeCount; ++k) {
        int counter = 0;
        bool refused = true;
        garment::runShape(shape(k), {0, 0}, {687, 687}, true, counter, &refused);
        EXPECT_FALSE(refused) << "shape " << k;
    }
}

} // namespace
