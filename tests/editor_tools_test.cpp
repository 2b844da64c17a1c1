// Drawing-tool geometry: the Shift constraint, snapping, the stroke of a drag, the
// preview, and the commit that clips strokes at the outline with the piece rules.
#include "editor/drawing_tools.h"
#include "editor_fixture.h"
#include "garment/path.h"
#include "garment/render.h"
#include "garment/template_shape.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using garment::Element;
using garment::Workspace;
using raster::Point;

// The square with a notch from the top between pixels 160 and 480, down to row 200.
const char* const kNotched = "2,2,0 20,2,0 20,25,0 60,25,0 60,2,0 84,2,0 84,84,1 2,84,0 2,2,1\n2,60,2,84\n";

using editortest::kSquare;
using editortest::makeWorkspace;
using editortest::stroke;

bool same(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// One drag under Shift. The tool number decides which constraint applies, and expected is the end
// point that replaces the pointer.
struct ShiftCase {
    const char* what;
    int tool;
    Point start, pointer, expected;
};

TEST(ToolShift, ConstrainsEachToolsDrag)
{
    // In the line rows the drag turns diagonal once the shorter extent reaches half the longer: 4
    // of 10 is flattened to horizontal, 5 of 10 becomes (105, 105). A diagonal takes the shorter
    // extent on both axes. The last two rows test the face limit: from (500, 680) a drag 100 wide
    // asks for a half circle 50 high, but row 687 leaves 7, so the width becomes 14 and the end
    // (514, 687).
    const ShiftCase cases[] = {
        {"line 10 right 4 down: horizontal", 1, {100, 100}, {110, 104}, {110, 100}},
        {"line 10 right 5 down: diagonal", 1, {100, 100}, {110, 105}, {105, 105}},
        {"line 3 left 10 up: vertical", 1, {100, 100}, {97, 90}, {100, 90}},
        {"line 6 left 10 up: diagonal", 7, {100, 100}, {94, 90}, {94, 94}},
        {"half ellipse 40 x 10: half circle 40 x 20", 3, {100, 100}, {140, 110}, {140, 120}},
        {"half ellipse 40 x 30: square 30 x 30", 3, {100, 100}, {140, 130}, {130, 130}},
        {"half ellipse tall: square", 3, {100, 100}, {90, 150}, {90, 110}},
        {"side half ellipse 10 x 40: half circle 20 x 40", 4, {100, 100}, {110, 60}, {120, 60}},
        {"side half ellipse 30 x 40: square", 4, {100, 100}, {70, 140}, {70, 130}},
        {"ellipse: square of the shorter side", 2, {100, 100}, {150, 120}, {120, 120}},
        {"arc: square", 5, {100, 100}, {90, 60}, {90, 90}},
        {"pattern: square", 9, {100, 100}, {130, 170}, {130, 130}},
        {"editing tools are not constrained", 12, {100, 100}, {130, 170}, {130, 170}},
        {"a half circle that would leave the face shrinks onto it", 3, {500, 680}, {600, 687}, {514, 687}},
        {"and so does a side one", 4, {680, 400}, {687, 300}, {687, 386}},
    };
    for (const ShiftCase& c : cases) {
        Point p = editor::constrainShift(c.tool, c.start, c.pointer);
        // The description and the point obtained go into the message, because the cases share one
        // assertion.
        EXPECT_TRUE(same(p, c.expected)) << c.what << ": got " << p.x << "," << p.y;
    }
}

TEST(ToolSnap, GridEndsAndSeams)
{
    // The calls below build on each other: the line committed first supplies the end that later
    // snaps find, so their order matters.
    auto w = makeWorkspace(kSquare);
    // A line end at (203, 203), drawn with Ctrl so it is off the grid.
    Point end = editor::toolPoint(*w, 1, 1, {150, 150}, {203, 203}, editor::kModifierCtrl);
    EXPECT_TRUE(same(end, {203, 203}));
    // Leaves a line end at (203, 203), which is no multiple of 8, so a snap to it can be told from
    // a snap to the grid.
    editor::commitStroke(*w, stroke(1, {150, 150}, end));
    EXPECT_TRUE(same(editor::snapPoint(*w, 1, {100, 100}, {204, 205}, 0), {203, 203}))
        << "a line end within 2 pixels wins over the nearer grid point";
    // The end at (203, 203) is now 3 pixels away on both axes, out of its reach of 2, so the grid
    // of 8 decides: 206 rounds to 208.
    EXPECT_TRUE(same(editor::snapPoint(*w, 1, {100, 100}, {206, 206}, 0), {208, 208}));
    EXPECT_TRUE(same(editor::snapPoint(*w, 7, {100, 100}, {204, 205}, 0), {208, 208})) << "decorations: grid";
    // Ctrl turns snapping off, so the pointer comes back unchanged although a line end lies within
    // reach.
    EXPECT_TRUE(same(editor::snapPoint(*w, 1, {100, 100}, {204, 205}, editor::kModifierCtrl), {204, 205}));
    EXPECT_TRUE(same(editor::snapPoint(*w, 1, {101, 100}, {204, 205}, editor::kModifierShift), {204, 205}))
        << "Shift from a start off the grid: no snapping";
    // The start (96, 96) is on the grid, so Shift allows snapping, but to the grid alone: 203 goes
    // to 200 and 205 to 208, although the line end at (203, 203) is within 2 pixels.
    EXPECT_TRUE(same(editor::snapPoint(*w, 1, {96, 96}, {203, 205}, editor::kModifierShift), {200, 208}));
    EXPECT_TRUE(same(editor::snapPoint(*w, 12, {0, 0}, {203, 205}, 0), {203, 205})) << "editing tools";
    // Near the face edge only the grid counts, and the grid ends at 680.
    EXPECT_TRUE(same(editor::snapPoint(*w, 1, {0, 0}, {686, 5}, 0), {680, 8}));
    // toolPoint also brings a pointer from outside onto the face: column 700 ends at the last grid
    // column 680, and row -9 at 0.
    EXPECT_TRUE(same(editor::toolPoint(*w, 1, 1, {0, 0}, {700, -9}, 0), {680, 0}));
    // A line of the back face ending on its outline at (16, 400) shows at column 672 in front.
    w->state.face = 1;
    // The commit goes to the face selected in the state, hence the switch before it and back after
    // it. A column x of one face meets 688 - x of the other at the seam, so 16 becomes 672.
    editor::commitStroke(*w, stroke(1, {100, 400}, {16, 400}));
    w->state.face = 0;
    EXPECT_TRUE(same(editor::snapPoint(*w, 1, {0, 0}, {670, 401}, 0), {672, 400})) << "seam meeting";
}

TEST(ToolSnap, ShiftThenSnapKeepsThePointOnTheFace)
{
    auto w = makeWorkspace(kSquare);
    // Runs through the drawing tools 1 to 9, with pointers on the corners and edges of the face
    // and far beyond them.
    for (int tool = 1; tool <= 9; ++tool)
        for (Point p : {Point{687, 687}, Point{0, 687}, Point{687, 0}, Point{2000, 900}, Point{-50, 340}}) {
            // The start lies a few pixels from the lower right corner, where a constraint that
            // lengthens a side, or rounding 687 up to 688, could push the end off the face.
            Point r = editor::toolPoint(*w, tool, 1, {680, 681}, p, editor::kModifierShift);
            EXPECT_TRUE(garment::insideFace(r)) << tool << ": " << r.x << "," << r.y;
            // The same pointers without Shift, so that snapping and clamping are tested by
            // themselves.
            r = editor::toolPoint(*w, tool, 1, {4, 684}, p, 0);
            EXPECT_TRUE(garment::insideFace(r)) << tool << ": " << r.x << "," << r.y;
        }
}

TEST(ToolStroke, DragsBecomeStrokes)
{
    garment::Stroke s;
    // Start and end coincide, so the result is false and there is no stroke to commit.
    EXPECT_FALSE(editor::strokeForDrag(2, {100, 100}, {100, 100}, s)) << "a click draws nothing";
    ASSERT_TRUE(editor::strokeForDrag(2, {100, 100}, {200, 100}, s));
    EXPECT_EQ(s.kind, 1) << "a horizontal drag with the ellipse tool is a straight line";
    // A drag without width is the other flat case: the side half ellipse also falls back to kind
    // 1.
    ASSERT_TRUE(editor::strokeForDrag(4, {100, 100}, {100, 160}, s));
    EXPECT_EQ(s.kind, 1);
    // With extent in both directions, here 40 by 60, the stroke keeps the kind of its tool.
    ASSERT_TRUE(editor::strokeForDrag(6, {100, 100}, {140, 160}, s));
    EXPECT_EQ(s.kind, 6);
    EXPECT_FALSE(editor::strokeForDrag(7, {100, 100}, {140, 160}, s)) << "decorations have their own strokes";
    EXPECT_EQ(editor::rightButtonTool(0), 12);
    EXPECT_EQ(editor::rightButtonTool(editor::kModifierShift), 10);
    EXPECT_EQ(editor::rightButtonTool(editor::kModifierCtrl), 11);
    // Both modifiers together are a case of their own, so a test of the Shift or Ctrl bit alone
    // would give 10 or 11 here.
    EXPECT_EQ(editor::rightButtonTool(editor::kModifierShift | editor::kModifierCtrl), 13);
}

TEST(ToolPreview, DrawsThePathOnlyAndStoresNothing)
{
    auto w = makeWorkspace(kSquare);
    raster::Surface view;
    view.width = 700;
    view.height = 700;
    view.stride = 700 * 4;
    // Fills the view with white, four bytes a pixel, so that a black pixel can come from the
    // preview alone.
    view.bytes.assign(std::size_t(view.stride) * 700, 0xff);
    std::vector<Point> scratch;
    // Eight pixels lie on this path, so index i is column 680 + i. Indices 2 to 4, both included,
    // are columns 682 to 684.
    garment::Stroke s = stroke(1, {680, 10}, {687, 10});
    s.partial = true;
    s.pieceFrom = 2;
    s.pieceTo = 4;
    // The arguments 2 and 3 shift the face within the view, so face row 10 is checked at view row
    // 13. The checks sit on the last pixel before the piece, its two ends and the first pixel
    // after it.
    editor::previewStroke(view, 2, 3, s, scratch);
    // The mask drops the top byte, so the checks compare colour alone.
    EXPECT_EQ(raster::readPixel(view, 2 + 681, 13) & 0xffffff, 0xffffffu);
    EXPECT_EQ(raster::readPixel(view, 2 + 682, 13) & 0xffffff, 0u);
    EXPECT_EQ(raster::readPixel(view, 2 + 684, 13) & 0xffffff, 0u);
    EXPECT_EQ(raster::readPixel(view, 2 + 685, 13) & 0xffffff, 0xffffffu);
    EXPECT_EQ(garment::elementCount(w->drawing.lists[0]), 0);
}

TEST(ToolCommit, ALineIsCutAtTheOutline)
{
    auto w = makeWorkspace(kSquare);
    editor::CommitResult r = editor::commitStroke(*w, stroke(1, {8, 200}, {680, 200}));
    ASSERT_EQ(r.appended, 1);
    const Element& e = garment::elementAt(w->drawing.lists[0], 1);
    // Word order: kind, group, start and end of the geometry, then start and end of the visible
    // piece. The geometry keeps the drawn ends 8 and 680, while the piece stops at the outline,
    // columns 16 and 672.
    const std::int16_t expected[10] = {1, 0, 8, 200, 680, 200, 16, 200, 672, 200};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(e.w[i], expected[i]) << "word " << i;
    // Cleared by hand, so that the check at the end tells whether the second commit set it.
    w->state.elementAdded = false;
    r = editor::commitStroke(*w, stroke(1, {2, 2}, {2, 600}));
    EXPECT_EQ(r.appended, 0) << "a line wholly outside stores nothing";
    EXPECT_FALSE(w->state.elementAdded);
}

TEST(ToolCommit, CrossingTheOutlineTwiceGivesTwoElementsOfOneGeometry)
{
    auto w = makeWorkspace(kNotched);
    // Row 100 runs through the notch, so the line leaves the garment after column 160 and enters
    // it again at 480.
    garment::Stroke s = stroke(1, {40, 100}, {600, 100});
    s.group = 12;
    ASSERT_EQ(editor::commitStroke(*w, s).appended, 2);
    const Element& a = garment::elementAt(w->drawing.lists[0], 1);
    const Element& b = garment::elementAt(w->drawing.lists[0], 2);
    // Words 0 to 5 hold kind, group and full geometry, which both pieces share. They differ in the
    // piece ends that follow.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(a.w[i], b.w[i]) << "geometry word " << i;
    EXPECT_EQ(a.w[garment::kWordGroup], 12);
    EXPECT_TRUE(same(garment::pieceStartOf(a), {40, 100}) && same(garment::pieceEndOf(a), {160, 100}));
    EXPECT_TRUE(same(garment::pieceStartOf(b), {480, 100}) && same(garment::pieceEndOf(b), {600, 100}));
    // In these planes 100 marks a pixel outside the garment. A line pixel would be negative.
    EXPECT_EQ(garment::regionAt(w->planes, 0, 300, 100), 100) << "nothing is drawn in the notch";
}

TEST(ToolCommit, AnEllipseCrossingBothSidesGivesTwoPieces)
{
    auto w = makeWorkspace(kSquare);
    // The ellipse reaches 12 pixels beyond the outline on both sides, since 4 lies left of 16 and
    // 684 right of 672. An upper and a lower stretch remain.
    ASSERT_EQ(editor::commitStroke(*w, stroke(2, {4, 300}, {684, 400})).appended, 2);
    const garment::ElementList& l = w->drawing.lists[0];
    std::vector<Point> path, piece;
    // Traced from the same two corners as the stroke, because findPiece locates an element's ends
    // on this path.
    garment::tracePath(2, {4, 300}, {684, 400}, path);
    int covered = 0;
    for (int i = 1; i <= 2; ++i) {
        const Element& e = garment::elementAt(l, i);
        // Kind 14 is a piece of an ellipse. A whole ellipse keeps kind 2.
        EXPECT_EQ(e.w[0], 14);
        garment::PieceSpan span;
        ASSERT_TRUE(garment::findPiece(e, path, span));
        if (i == 1) {
            // The path is a closed loop stored from an arbitrary start, so a piece across that
            // start runs from a late index on to an early one.
            EXPECT_TRUE(span.wraps) << "the piece over the path's start is one element";
        }
        covered += garment::pieceLength(span, int(path.size()));
    }
    int inside = 0;
    for (const Point& p : path)
        inside += garment::templateAt(w->planes, p.x, p.y) < 100;
    // Equal totals mean that the two pieces neither drop a pixel at the outline nor share one.
    EXPECT_EQ(covered, inside) << "the pieces are exactly the path's pixels inside the garment";
    // Copied first, because renderPlanes rebuilds w->planes from the lists. Equality then shows
    // that drawing at commit time gives the same planes as a full rendering.
    auto again = std::make_unique<garment::Planes>(w->planes);
    garment::renderPlanes(*w, 0);
    EXPECT_TRUE(again->region == w->planes.region);
    EXPECT_TRUE(again->endpoint == w->planes.endpoint);
}

TEST(ToolCommit, ClosedEllipsesAndPartsOfEllipses)
{
    auto w = makeWorkspace(kSquare);
    ASSERT_EQ(editor::commitStroke(*w, stroke(2, {100, 100}, {160, 140})).appended, 1);
    const Element& whole = garment::elementAt(w->drawing.lists[0], 1);
    std::vector<Point> path;
    garment::tracePath(2, {100, 100}, {160, 140}, path);
    EXPECT_EQ(whole.w[0], 2);
    // An uncut ellipse is one piece from the first to the last pixel of its path.
    EXPECT_TRUE(same(garment::pieceStartOf(whole), path.front()) &&
                same(garment::pieceEndOf(whole), path.back()));
    // A part of an ellipse (a curve pair of the shape tool) is stored as a piece, which
    // renders only that part.
    garment::Stroke part = stroke(2, {300, 300}, {400, 360});
    part.partial = true;
    // Both indices belong to the piece, so 10 to 40 gives 40 - 10 + 1 = 31 pixels, the number
    // counted below.
    part.pieceFrom = 10;
    part.pieceTo = 40;
    ASSERT_EQ(editor::commitStroke(*w, part).appended, 1);
    const Element& e = garment::elementAt(w->drawing.lists[0], 2);
    EXPECT_EQ(e.w[0], 14);
    garment::tracePath(2, {300, 300}, {400, 360}, path);
    int drawn = 0;
    // Negative region values are line pixels, so this counts how much of the whole ellipse was
    // really drawn.
    for (const Point& p : path)
        drawn += garment::regionAt(w->planes, 0, p.x, p.y) < 0;
    EXPECT_EQ(drawn, 31);
}

} // namespace
