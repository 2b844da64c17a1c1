// Erasing and trimming: by click between crossings, along grouped chains and around
// closed ellipses, erase overlap inside a rectangle, the capacity check of a trim that
// splits an element, and the copies and group numbers of the editing tools.
#include "program/program.h"
#include "editor_fixture.h"
#include "editor/drawing_tools.h"
#include "editor/editing_tools.h"
#include "garment/path.h"
#include "garment/render.h"
#include "garment/template_shape.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using garment::Element;
using garment::Workspace;
using raster::Point;


using editortest::makeWorkspace;

// The stroke has to lie inside the outline in one stretch, or the commit appends a number other
// than 1. The assertion then leaves this helper, but not the test that called it.
void draw(Workspace& w, int kind, Point a, Point b, int group = 0)
{
    ASSERT_EQ(editor::commitStroke(w, editortest::stroke(kind, a, b, group)).appended, 1);
}

// Elements count from 1, in list order, so the first stroke drawn is element 1.
const Element& element(const Workspace& w, int i) { return garment::elementAt(w.drawing.lists[0], i); }
int count(const Workspace& w) { return garment::elementCount(w.drawing.lists[0]); }
// Reads the front face. In these tests 0 is a pixel without a line, -1 one line and -2 a crossing
// of two.
int region(const Workspace& w, int x, int y) { return garment::regionAt(w.planes, 0, x, y); }

// Compares the visible piece and not the geometry words, which stay those of the stroke as drawn.
void expectPiece(const Element& e, Point from, Point to)
{
    EXPECT_TRUE(garment::pieceStartOf(e).x == from.x && garment::pieceStartOf(e).y == from.y)
        << "piece starts at " << garment::pieceStartOf(e).x << "," << garment::pieceStartOf(e).y;
    EXPECT_TRUE(garment::pieceEndOf(e).x == to.x && garment::pieceEndOf(e).y == to.y)
        << "piece ends at " << garment::pieceEndOf(e).x << "," << garment::pieceEndOf(e).y;
}

// The planes must always be what the lists render to.
void expectPlanesMatchLists(Workspace& w)
{
    // The copy comes before renderPlanes, which overwrites the planes being checked. Both planes
    // are compared, since an edit can clear a line's pixels and still leave its end mark behind.
    auto kept = std::make_unique<garment::Planes>(w.planes);
    garment::renderPlanes(w, 0);
    EXPECT_TRUE(kept->region == w.planes.region);
    EXPECT_TRUE(kept->endpoint == w.planes.endpoint);
}

TEST(EraseClick, TrimsBetweenTheCrossingsAndKeepsThem)
{
    auto w = makeWorkspace();
    draw(*w, 1, {100, 200}, {300, 200});
    draw(*w, 1, {150, 150}, {150, 250});
    draw(*w, 1, {250, 150}, {250, 250});
    // The click is 3 pixels below the line. The erased stretch grows from there to the crossings
    // at columns 150 and 250, and taking out the middle splits one element into two: three
    // elements become four.
    EXPECT_TRUE(editor::eraseClick(*w, {200, 203}).changed);
    ASSERT_EQ(count(*w), 4);
    expectPiece(element(*w, 1), {100, 200}, {150, 200});
    // The second half takes index 2, right behind the first, ahead of the lines drawn later.
    expectPiece(element(*w, 2), {250, 200}, {300, 200});
    EXPECT_EQ(element(*w, 2).w[garment::kWordStartX], 100) << "the pieces keep the geometry";
    EXPECT_EQ(element(*w, 2).w[garment::kWordEndX], 300);
    EXPECT_EQ(region(*w, 200, 200), 0);
    // Column 151 is the first erased pixel, right beside the crossing that stays.
    EXPECT_EQ(region(*w, 151, 200), 0);
    EXPECT_EQ(region(*w, 150, 200), -2) << "the crossing stays on both sides";
    EXPECT_EQ(region(*w, 250, 200), -2);
    expectPlanesMatchLists(*w);
}

TEST(EraseClick, ALineCrossingNothingGoesWhole)
{
    auto w = makeWorkspace();
    draw(*w, 1, {100, 400}, {200, 400});
    // Six pixels off the line is still a hit. With no crossing to stop at, the stretch reaches
    // both ends and the element is removed.
    EXPECT_TRUE(editor::eraseClick(*w, {150, 406}).changed);
    EXPECT_EQ(count(*w), 0);
    EXPECT_EQ(region(*w, 100, 400), 0);
    // The end marks have a plane of their own and must go together with the line.
    EXPECT_EQ(garment::endpointAt(w->planes, 0, 100, 400), 0);
    EXPECT_FALSE(editor::eraseClick(*w, {150, 406}).changed) << "nothing within 7 pixels";
}

TEST(EraseClick, PiecesOfThreePixelsOrFewerAreDropped)
{
    auto w = makeWorkspace();
    draw(*w, 1, {100, 300}, {200, 300});
    draw(*w, 1, {103, 280}, {103, 320});
    // There is no crossing to the right of the click, so columns 104 to 200 go and 100 to 103
    // remain, four pixels.
    editor::eraseClick(*w, {150, 300});
    ASSERT_EQ(count(*w), 2);
    expectPiece(element(*w, 1), {100, 300}, {103, 300}); // four pixels stay
    auto v = makeWorkspace();
    draw(*v, 1, {100, 300}, {200, 300});
    draw(*v, 1, {102, 280}, {102, 320});
    // Here the rest would be columns 100 to 102. Those three pixels are dropped too, so the
    // crossing line is the one element left.
    editor::eraseClick(*v, {150, 300});
    ASSERT_EQ(count(*v), 1) << "three pixels are not kept";
    EXPECT_EQ(region(*v, 100, 300), 0);
    expectPlanesMatchLists(*v);
}

TEST(EraseClick, AroundAClosedEllipse)
{
    auto w = makeWorkspace();
    draw(*w, 2, {400, 100}, {500, 200});
    draw(*w, 1, {450, 80}, {450, 220});
    // The click is 3 pixels right of the ellipse's rightmost point. The vertical line crosses at
    // (450, 100) and (450, 200), so the right half goes.
    editor::eraseClick(*w, {503, 150});
    ASSERT_EQ(count(*w), 2);
    const Element& arc = element(*w, 1);
    EXPECT_EQ(arc.w[0], 14) << "what is left of a closed ellipse is a piece of it";
    // The piece follows the direction of the path, from the bottom by way of the left side to the
    // top, so its start is the lower crossing.
    expectPiece(arc, {450, 200}, {450, 100});
    EXPECT_EQ(region(*w, 500, 150), 0);
    EXPECT_EQ(region(*w, 400, 150), -1);
    expectPlanesMatchLists(*w);
    // With a single crossing there is no stretch to keep: the ellipse goes.
    auto v = makeWorkspace();
    draw(*v, 2, {400, 300}, {500, 400});
    // This line ends at the ellipse's centre, row 350, and so meets the path just once, at the
    // top.
    draw(*v, 1, {450, 280}, {450, 350});
    editor::eraseClick(*v, {503, 350});
    ASSERT_EQ(count(*v), 1);
    EXPECT_EQ(element(*v, 1).w[0], 1);
    EXPECT_EQ(region(*v, 400, 350), 0);
    expectPlanesMatchLists(*v);
}

TEST(EraseClick, AlongAGroupedChain)
{
    auto w = makeWorkspace();
    // Three lines of group 7 joined end to end form a U that is open to the left. The line at
    // column 150 has no group and crosses both arms.
    draw(*w, 1, {100, 600}, {200, 600}, 7);
    draw(*w, 1, {200, 600}, {200, 640}, 7);
    draw(*w, 1, {200, 640}, {100, 640}, 7);
    draw(*w, 1, {150, 590}, {150, 650});
    // The click hits the short side at column 200. Erasing runs on through both joins into the
    // arms until it meets the crossings at column 150.
    editor::eraseClick(*w, {203, 620});
    ASSERT_EQ(count(*w), 3);
    expectPiece(element(*w, 1), {100, 600}, {150, 600});
    // The short side is gone, so the lower arm moves up to index 2. It was drawn from right to
    // left, and its piece keeps that order.
    expectPiece(element(*w, 2), {150, 640}, {100, 640});
    EXPECT_EQ(element(*w, 2).w[garment::kWordGroup], 7);
    EXPECT_EQ(region(*w, 200, 620), 0);
    EXPECT_EQ(region(*w, 175, 600), 0);
    EXPECT_EQ(region(*w, 150, 600), -2);
    expectPlanesMatchLists(*w);
}

TEST(EraseOverlap, RemovesOnlyTheOvershootBeyondACrossingInTheBox)
{
    auto w = makeWorkspace();
    draw(*w, 1, {100, 500}, {300, 500});
    draw(*w, 1, {280, 450}, {280, 550});
    // The box holds the line's end at column 300 but starts at 285, to the right of the crossing
    // at 280.
    editor::eraseOverlap(*w, editor::boxOf({285, 490}, {310, 510}));
    EXPECT_EQ(count(*w), 2) << "the crossing is outside the box: nothing changes";
    EXPECT_EQ(region(*w, 290, 500), -1);
    // Starting at 275, the box takes in the crossing as well as the loose end, so columns 281 to
    // 300 are overshoot. The vertical line's ends, rows 450 and 550, lie outside.
    EXPECT_TRUE(editor::eraseOverlap(*w, editor::boxOf({275, 490}, {310, 510})).changed);
    ASSERT_EQ(count(*w), 2);
    expectPiece(element(*w, 1), {100, 500}, {280, 500});
    EXPECT_EQ(region(*w, 281, 500), 0);
    EXPECT_EQ(region(*w, 280, 450), -1) << "the crossing line stays whole";
    EXPECT_EQ(region(*w, 280, 500), -2);
    expectPlanesMatchLists(*w);
}

TEST(EraseInside, ErasesWhatLiesInTheBox)
{
    auto w = makeWorkspace();
    draw(*w, 1, {100, 100}, {140, 100});
    draw(*w, 2, {100, 120}, {140, 160});
    draw(*w, 1, {100, 200}, {300, 200});
    // No crossing is needed here: the line and the ellipse lie wholly in the box and go, while the
    // line on row 200 is below it.
    EXPECT_TRUE(editor::eraseInside(*w, editor::boxOf({90, 90}, {150, 170})).changed);
    ASSERT_EQ(count(*w), 1);
    expectPiece(element(*w, 1), {100, 200}, {300, 200});
}

TEST(TrimCapacity, ASplitIntoAFullListIsRefused)
{
    auto w = makeWorkspace();
    auto p = std::make_unique<Program>();
    draw(*w, 1, {100, 200}, {300, 200});
    draw(*w, 1, {150, 150}, {150, 250});
    draw(*w, 1, {250, 150}, {250, 250});
    // Fills the list with short lines away from the click. They are pushed straight into the list,
    // without a commit, so the planes don't show them.
    while (count(*w) < garment::kListCapacity)
        garment::pushElement(w->drawing.lists[0],
                            garment::makeDrawingElement(1, 0, {600, 600}, {601, 600}, {600, 600}, {601, 600}));
    // Trimming between the two crossings would leave two pieces and so need one more element than
    // the list can hold.
    editor::EditResult r = editor::eraseClick(*w, {200, 200});
    EXPECT_TRUE(r.full);
    EXPECT_FALSE(r.changed);
    // The edit returns only a result. reportFull turns it into a message request for the program.
    editor::reportFull(*p, r);
    EXPECT_EQ(p->shell.messageRequest, 4);
    EXPECT_EQ(count(*w), garment::kListCapacity);
    // A refusal has to come before the first change: element, count and planes are as they were.
    expectPiece(element(*w, 1), {100, 200}, {300, 200});
    EXPECT_EQ(region(*w, 200, 200), -1);
}

TEST(EditCopy, MirrorAndFrontBackCopies)
{
    auto w = makeWorkspace();
    draw(*w, 1, {96, 200}, {296, 200});
    draw(*w, 1, {344, 100}, {344, 150}, 3);
    // The last group number given out. A copied group takes the next one, and an ungrouped element
    // leaves the counter alone.
    int counter = 40;
    EXPECT_TRUE(editor::copyInside(*w, editor::boxOf({90, 190}, {300, 210}), false, counter).changed);
    ASSERT_EQ(count(*w), 3);
    // Mirroring maps column x to 688 - x, so 96 becomes 592 and 296 becomes 392. Geometry and
    // piece are both mirrored and keep their direction, and group 0 stays 0.
    const std::int16_t expected[10] = {1, 0, 592, 200, 392, 200, 592, 200, 392, 200};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(element(*w, 3).w[i], expected[i]) << "word " << i;
    // Column 344 maps to 688 - 344 = 344, so a copy would lie exactly on the original and none is
    // added.
    EXPECT_FALSE(editor::copyInside(*w, editor::boxOf({340, 90}, {350, 160}), false, counter).changed)
        << "a line on the centre column is its own mirror image";
    // With true the copy goes to the other face's list instead of being mirrored on its own.
    EXPECT_TRUE(editor::copyClick(*w, {344, 120}, true, counter).changed);
    const garment::ElementList& back = w->drawing.lists[1];
    ASSERT_EQ(garment::elementCount(back), 1);
    EXPECT_EQ(garment::elementAt(back, 1).w[garment::kWordGroup], 41) << "a new group for the copy";
    EXPECT_EQ(counter, 41);
    EXPECT_EQ(garment::regionAt(w->planes, 1, 344, 120), -1);
}

TEST(GroupNumbers, RenumberingCoversBothListsAndKeepsGroupsTogether)
{
    auto d = std::make_unique<garment::GarmentDrawing>();
    // Group 5 is used on the front and on the back. These are two groups, so they must get
    // different numbers afterwards.
    const int front[] = {32000, 32000, 0, 5, 32000, 5};
    const int back[] = {5, 0, 32767};
    for (int g : front)
        garment::pushElement(d->lists[0], garment::makeDrawingElement(1, g, {}, {}, {}, {}));
    for (int g : back)
        garment::pushElement(d->lists[1], garment::makeDrawingElement(1, g, {}, {}, {}, {}));
    // The highest value a 16-bit group word can hold, so no further number could be given out
    // before renumbering.
    int counter = 32767;
    editor::renumberGroups(*d, counter);
    // Numbers follow first appearance, the front list before the back: 32000 becomes 1 and 5
    // becomes 2, then the back's 5 becomes 3 and 32767 becomes 4. Zero means no group and is kept.
    const int frontAfter[] = {1, 1, 0, 2, 1, 2};
    const int backAfter[] = {3, 0, 4};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(garment::elementAt(d->lists[0], i + 1).w[1], frontAfter[i]);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(garment::elementAt(d->lists[1], i + 1).w[1], backAfter[i]);
    // The counter ends at the highest number in use, so the next group gets 5.
    EXPECT_EQ(counter, 4);
}

} // namespace
