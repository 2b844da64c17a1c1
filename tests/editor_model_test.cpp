// The garment model: template planes and their errors, element lists and their
// capacity, the store and the move table, bounds-checked access, the region fill,
// rendering, re-rendering and the composed picture with its seam markers.
#include "program/program.h"
#include "editor_fixture.h"
#include "editor/drawing_tools.h"
#include "editor/garment_messages.h"
#include "garment/garment.h"
#include "garment/render.h"
#include "garment/template_shape.h"
#include "material/region_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <random>
#include <vector>

namespace {

using garment::Element;
using garment::Workspace;
using raster::Point;


using editortest::kSquare;
using editortest::makeWorkspace;
using editortest::stroke;

// Template numbers are grid units of 8 pixels, so the square from 2 to 84 has its outline on
// pixels 16 and 672. The plane holds 0 inside the outline, 99 on it, 100 outside it and 101 in a
// reserved rectangle. Each later line of the text after the reference segment is one such
// rectangle.
TEST(GarmentTemplatePlane, OutlineInsideOutsideAndReservedParts)
{
    auto w = makeWorkspace("2,2,0 84,2,0 84,84,1 2,84,0 2,2,1\n2,60,2,84\n0,0,1,1\n80,80,10,10\n");
    EXPECT_EQ(garment::templateAt(w->planes, 344, 229), 0);
    EXPECT_EQ(garment::templateAt(w->planes, 16, 16), 99);
    EXPECT_EQ(garment::templateAt(w->planes, 16, 300), 99);
    EXPECT_EQ(garment::templateAt(w->planes, 0, 0), 101); // reserved: pixels 0..8 of the first rectangle
    // One pixel past the small rectangle, and still left of and above the outline, so the plain
    // outside value shows again.
    EXPECT_EQ(garment::templateAt(w->planes, 9, 9), 100);
    // The rectangle starts at 80 * 8 = 640 and is 80 pixels wide, so it would run to 720, but the
    // face ends at pixel 687.
    EXPECT_EQ(garment::templateAt(w->planes, 687, 687),
              101);                                         // a rectangle reaching past the face is cut there
    EXPECT_EQ(garment::templateAt(w->planes, 672, 672), 99); // and outline pixels stay outline
    // Reading off the face gives the outside value, so a caller that steps over the edge sees the
    // same 100 as beyond the outline.
    EXPECT_EQ(garment::templateAt(w->planes, -1, 300), 100);
}

// One refused template: the text to parse, the error it must give, and a label that is printed
// when the expectation fails.
struct BadTemplate {
    const char* what;
    const char* text;
    garment::TemplateError error;
};

// A template can be refused at two stages, by the parser or while its plane is built. The test
// accepts the error from either one, so moving a check from one stage to the other does not break
// it.
TEST(GarmentTemplatePlane, UnusableTemplatesAreRefused)
{
    // Each text is the plain square with one thing changed. Grid column 86 is pixel 688, one past
    // the last column 687, which makes it off the grid. The line in column 43 runs down pixel
    // column 344, the middle of the face.
    const BadTemplate cases[] = {
        {"outline not closed", "2,2,0 84,2,0 84,84,1 2,84,0\n2,60,2,84\n", garment::TemplateError::NotClosed},
        {"outline through the seed", "43,2,0 84,2,0 84,84,0 43,84,0 43,2,0\n2,60,2,84\n",
         garment::TemplateError::SeedOnOutline},
        {"point in column 0", "0,2,0 84,2,0 84,84,1 0,84,0 0,2,1\n2,60,2,84\n",
         garment::TemplateError::OffGrid},
        {"point off the face", "2,2,0 86,2,0 86,84,1 2,84,0 2,2,1\n2,60,2,84\n",
         garment::TemplateError::OffGrid},
        {"group of two numbers", "2,2 84,2,0 84,84,1 2,84,0 2,2,1\n2,60,2,84\n",
         garment::TemplateError::Malformed},
        {"no reference segment", "2,2,0 84,2,0 84,84,1 2,84,0 2,2,1\n", garment::TemplateError::Malformed},
        {"short rectangle", "2,2,0 84,2,0 84,84,1 2,84,0 2,2,1\n2,60,2,84\n1,2,3\n",
         garment::TemplateError::Malformed},
        {"empty file", "", garment::TemplateError::Malformed},
    };
    std::vector<std::int16_t> plane(garment::kFacePixels);
    for (const BadTemplate& c : cases) {
        garment::TemplateShape t;
        garment::TemplateError e = garment::parseTemplate(c.text, t);
        // The plane is built only from a template that parsed. A parse error is kept as the result
        // and is not overwritten by a second one.
        if (e == garment::TemplateError::None)
            e = garment::buildTemplatePlane(t, plane.data());
        EXPECT_EQ(e, c.error) << c.what;
    }
}

// Slot 0 of a list is a header whose first word is the element count, so elements are numbered
// from 1 and the last one is 8191. Element i is given start x = i, which lets the later checks
// tell which element ended up in which slot.
TEST(GarmentLists, InsertRemoveAndCapacity)
{
    auto l = std::make_unique<garment::ElementList>();
    for (int i = 1; i <= garment::kListCapacity; ++i)
        ASSERT_TRUE(garment::pushElement(*l, garment::makeFillElement(1, i, 0)));
    EXPECT_EQ(garment::elementCount(*l), 8191);
    // The list is full here, so both ways of adding must report false and leave the count as it
    // is.
    EXPECT_FALSE(garment::pushElement(*l, garment::makeFillElement(1, 0, 0)));
    EXPECT_FALSE(garment::insertElement(*l, 1, garment::makeFillElement(1, 0, 0))) << "inserts are checked too";
    // Removing element 1 closes the gap: the element with start x 2 moves down into slot 1.
    garment::removeElement(*l, 1);
    EXPECT_EQ(garment::elementAt(*l, 1).w[garment::kWordStartX], 2);
    // The removal freed one place, so this insert fits. It pushes the element with start x 2 back
    // up to slot 2.
    ASSERT_TRUE(garment::insertElement(*l, 1, garment::makeFillElement(1, 99, 0)));
    EXPECT_EQ(garment::elementAt(*l, 1).w[garment::kWordStartX], 99);
    EXPECT_EQ(garment::elementAt(*l, 2).w[garment::kWordStartX], 2);
    EXPECT_FALSE(garment::insertElement(*l, 0, garment::makeFillElement(1, 0, 0))) << "slot 0 is the header";
    l->slots[0].w[0] = 30000; // a damaged header never lets an index past the slots
    EXPECT_EQ(garment::elementCount(*l), 8191);
    // A negative count is read as an empty list, just as a count that is too large is cut to the
    // capacity.
    l->slots[0].w[0] = -4;
    EXPECT_EQ(garment::elementCount(*l), 0);
}

// The limit is tested through the editor's commit path, where a full list must also set a message
// request and leave the planes untouched.
TEST(GarmentLists, The8191stElementIsAcceptedAndTheNextRaisesMessage404)
{
    auto w = makeWorkspace(kSquare);
    auto p = std::make_unique<Program>();
    garment::ElementList& l = w->drawing.lists[0];
    // These elements go straight into the list without being drawn, which fills 8190 places
    // quickly and leaves exactly one free.
    for (int i = 1; i <= 8190; ++i)
        garment::pushElement(l,
                            garment::makeDrawingElement(1, 0, {100, 100}, {110, 100}, {100, 100}, {110, 100}));
    // This stroke takes the last free place. It counts as appended and requests no message,
    // because the list is only full for the next one.
    editor::CommitResult r = editor::commitStroke(*p, *w, stroke(1, {100, 200}, {200, 200}));
    EXPECT_EQ(r.appended, 1);
    EXPECT_FALSE(r.full);
    EXPECT_EQ(p->shell.messageRequest, 0);
    EXPECT_EQ(garment::elementCount(l), 8191);
    // The pixel lies in the middle of the stroke that follows, so its value would change if the
    // refused element were drawn.
    std::int16_t before = garment::regionAt(w->planes, 0, 150, 300);
    r = editor::commitStroke(*p, *w, stroke(1, {100, 300}, {200, 300}));
    EXPECT_EQ(r.appended, 0);
    EXPECT_TRUE(r.full);
    EXPECT_EQ(p->shell.messageRequest, 4);
    EXPECT_EQ(garment::elementCount(l), 8191);
    EXPECT_EQ(garment::regionAt(w->planes, 0, 150, 300), before) << "a refused element is not drawn";
}

// Garment n owns bit n - 1 of the mask and entry n - 1 of the array, so garment 1 is 0x001,
// garment 5 is 0x010 and garment 7 is 0x040. Storing, moving and deleting have to keep the mask,
// the drawings and the material tables in step.
TEST(GarmentStoreOps, StoreMoveDeleteAndTheMoveTable)
{
    auto s = std::make_unique<garment::GarmentStore>();
    material::MaterialTable defaults;
    defaults[1].colour1 = raster::rgb(1, 2, 3);
    auto d = std::make_unique<garment::GarmentDrawing>();
    garment::pushElement(d->lists[0], garment::makeDrawingElement(1, 0, {1, 1}, {5, 1}, {1, 1}, {5, 1}));
    material::MaterialTable m = defaults;
    // The stored table differs from the defaults in this one colour, so the checks below can tell
    // a moved table from a reset one.
    m[1].colour1 = raster::rgb(200, 0, 0);
    garment::storeGarment(*s, 1, *d, m);
    EXPECT_EQ(s->mask, 0x001);
    // Choices count from 0. The row of garment 1 is 2, 3, 7, 8, so choice 2 leads to garment 7,
    // which takes over both the drawing and the materials.
    EXPECT_TRUE(garment::moveGarment(*s, 1, 2, defaults));
    EXPECT_EQ(s->mask, 0x040) << "choice 2 of garment 1 is garment 7";
    EXPECT_EQ(garment::elementCount(s->garments[6].drawing.lists[0]), 1);
    EXPECT_EQ(s->garments[6].materials[1].colour1, raster::rgb(200, 0, 0));
    EXPECT_EQ(s->garments[0].materials[1].colour1, defaults[1].colour1)
        << "the source gets the default table";
    EXPECT_FALSE(garment::moveGarment(*s, 1, 0, defaults)) << "garment 1 is no longer stored";
    garment::storeGarment(*s, 5, *d, m);
    for (int choice = 0; choice < 4; ++choice)
        EXPECT_FALSE(garment::moveGarment(*s, 5, choice, defaults)) << "garment 5 offers no move";
    // Garment 7 is stored at this point, but choices run from 0 to 3, so choice 4 is refused.
    EXPECT_FALSE(garment::moveGarment(*s, 7, 4, defaults));
    // Garments 5 and 7 are stored, mask 0x050. Deleting 7 clears 0x040 and leaves 0x010.
    garment::deleteGarment(*s, 7, defaults);
    EXPECT_EQ(s->mask, 0x010);
    // Deleting clears more than the mask: the material table of garment 5 must be back at the
    // defaults too.
    garment::deleteAllGarments(*s, defaults);
    EXPECT_EQ(s->mask, 0);
    EXPECT_EQ(s->garments[4].materials[1].colour1, defaults[1].colour1);
    // Row n - 1 lists the targets of garment n by choice, and 0 means that the choice offers no
    // move. Garments 4 and 9 lead only to each other.
    const int targets[][4] = {{2, 3, 7, 8}, {1, 3, 7, 8}, {1, 2, 7, 8}, {9, 0, 0, 0},
                              {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 2, 3, 8}, {1, 2, 3, 7},
                              {4, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    for (int n = 1; n <= 12; ++n)
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(garment::moveTargetOf(n, c), targets[n - 1][c]) << n << " choice " << c;
            // A target of 0 is no garment and has no shape to compare, so the shape check is made
            // for real targets only.
            if (int t = garment::moveTargetOf(n, c)) {
                EXPECT_EQ(garment::templateShapeOf(t), garment::templateShapeOf(n)) << "moves keep the outline";
            }
        }
}

// A column x is mirrored to 688 - x, so 344 is its own partner and 1 pairs with 687. Column 0
// would give 688, which is off the face, and is pulled back to 687.
TEST(GarmentPlanes, MirrorColumnsStayOnTheFace)
{
    EXPECT_EQ(garment::mirrorColumn(344), 344);
    EXPECT_EQ(garment::mirrorColumn(1), 687);
    EXPECT_EQ(garment::mirrorColumn(687), 1);
    EXPECT_EQ(garment::mirrorColumn(0), 687) << "column 0 has no partner and takes the nearest column";
    // The loop starts below 0 and ends past 687 on purpose: whatever column goes in, the result
    // must be usable as an index.
    for (int x = -5; x < 700; ++x)
        EXPECT_TRUE(garment::mirrorColumn(x) >= 0 && garment::mirrorColumn(x) < 688);
}

// Reads and writes off a face must be caught by their coordinates. An offset worked out from them
// could still land inside the planes, in a pixel of the other face.
TEST(GarmentPlanes, AccessOffTheFaceNeverReachesTheOtherFace)
{
    auto w = makeWorkspace(kSquare);
    // The value is taken before the stray writes, so the comparison below notices if one of them
    // landed in the back face.
    std::int16_t backFirst = garment::regionAt(w->planes, 1, 0, 0);
    garment::setRegionAt(w->planes, 0, 688, 0, -7); // would be column 0 of the back face
    garment::setRegionAt(w->planes, 1, 688, 0, -7); // would be past the planes
    garment::addEndpointAt(w->planes, 0, 688, 0, -1);
    EXPECT_EQ(garment::regionAt(w->planes, 1, 0, 0), backFirst);
    EXPECT_EQ(garment::endpointAt(w->planes, 1, 0, 0), 0);
    // Off the face the region plane reads as 100, the outside value, while the endpoint plane
    // reads as 0, meaning no line ends there.
    EXPECT_EQ(garment::regionAt(w->planes, 0, 688, 0), 100);
    EXPECT_EQ(garment::endpointAt(w->planes, 1, -1, 5), 0);
    // This surface has no pixels yet. Reading it must give 0, and the write after it must be
    // dropped rather than touch memory.
    raster::Surface s;
    EXPECT_EQ(garment::pictureAt(s, 0, 0), 0u) << "a released picture reads as 0";
    garment::setPictureAt(s, 0, 0, 5);
    ASSERT_TRUE(garment::allocatePictures(w->pictures));
    // The composed picture is 1720 columns wide: two faces of 688 and 344 more for the half-size
    // views. Column 1720 is therefore the first one past its right edge.
    garment::setPictureAt(w->pictures.composed, 1720, 0, 5);
    garment::setPictureAt(w->pictures.composed, -1, 687, 5);
    EXPECT_EQ(garment::pictureAt(w->pictures.composed, 1720, 0), 0u);
}

// The 4-connected area of equal values around a seed, found the slow way.
std::vector<char> floodReference(const std::vector<std::int16_t>& plane, int x, int y)
{
    std::vector<char> in(plane.size(), 0);
    std::int16_t old = plane[garment::planeIndex(x, y)];
    std::deque<Point> todo{{x, y}};
    // A pixel is marked when it is queued, not when it is taken out. Each pixel therefore enters
    // the queue at most once, and the loop ends.
    in[garment::planeIndex(x, y)] = 1;
    while (!todo.empty()) {
        Point p = todo.front();
        todo.pop_front();
        const Point next[] = {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}};
        for (const Point& q : next) {
            // The face check has to come first: only for a point on the face is the plane index
            // used in the other two tests valid.
            if (!garment::insideFace(q) || in[garment::planeIndex(q.x, q.y)] ||
                plane[garment::planeIndex(q.x, q.y)] != old)
                continue;
            in[garment::planeIndex(q.x, q.y)] = 1;
            todo.push_back(q);
        }
    }
    return in;
}

// The fill is compared pixel by pixel with the slow search on six random mazes. The generator has
// a fixed seed, so a failing round can be repeated.
TEST(GarmentRegionFill, PaintsExactlyTheConnectedArea)
{
    std::mt19937 random(3);
    for (int round = 0; round < 6; ++round) {
        std::vector<std::int16_t> plane(garment::kFacePixels, 0);
        for (int k = 0; k < 900; ++k) { // random walls of "drawn" pixels
            int x = int(random() % 688), y = int(random() % 688), len = int(random() % 80);
            for (int i = 0; i < len; ++i) {
                // Odd k gives a horizontal wall and even k a vertical one. Walls that reach past
                // the face are cut off by the check below.
                int xx = k % 2 ? x + i : x, yy = k % 2 ? y : y + i;
                if (xx < 688 && yy < 688)
                    plane[garment::planeIndex(xx, yy)] = -1;
            }
        }
        // A wall may have covered the seed, and an unforced fill that starts on a negative value
        // paints nothing.
        plane[garment::planeIndex(344, 344)] = 0;
        std::vector<char> expected = floodReference(plane, 344, 344);
        // The fill works in place, so it gets a copy, and the untouched plane stays available for
        // the comparison.
        std::vector<std::int16_t> filled = plane;
        ASSERT_EQ(material::fillRegion(filled.data(), 344, 344, 3, false), material::FillResult::Painted);
        // Both directions are checked: the whole area must hold 3, and pixels beyond it, walls
        // included, must keep their old value.
        for (std::size_t i = 0; i < plane.size(); ++i)
            ASSERT_EQ(filled[i], expected[i] ? 3 : plane[i]) << round << " at " << i;
    }
}

// Without the force flag a fill starts only on a region value: negative values are lines, 99 is
// outline and 100 is outside. Force lifts the rule for outline pixels, but not the need for a seed
// on the face.
TEST(GarmentRegionFill, SeedRules)
{
    std::vector<std::int16_t> plane(garment::kFacePixels, 99);
    plane[garment::planeIndex(5, 5)] = 4;
    plane[garment::planeIndex(6, 5)] = -2;
    plane[garment::planeIndex(7, 5)] = 100;
    EXPECT_EQ(material::fillRegion(plane.data(), 5, 5, 4, false), material::FillResult::Nothing)
        << "same value";
    EXPECT_EQ(material::fillRegion(plane.data(), 6, 5, 3, false), material::FillResult::Nothing) << "a line";
    EXPECT_EQ(material::fillRegion(plane.data(), 7, 5, 3, false), material::FillResult::Nothing) << "outside";
    EXPECT_EQ(material::fillRegion(plane.data(), 0, 0, 3, false), material::FillResult::Nothing) << "outline";
    EXPECT_EQ(material::fillRegion(plane.data(), 688, 0, 3, true), material::FillResult::Nothing)
        << "off the face";
    EXPECT_EQ(material::fillRegion(plane.data(), 0, 0, 0, true), material::FillResult::Painted) << "forced";
    // The forced fill replaces the connected 99s right to the far corner, yet pixel (5, 5) held
    // another value and keeps its 4.
    EXPECT_EQ(plane[garment::planeIndex(687, 687)], 0);
    EXPECT_EQ(plane[garment::planeIndex(5, 5)], 4);
}

// A fill that runs out of room must undo what it has painted so far. This is checked on a bare
// plane first, then through appendElement, where the element must not be stored either.
TEST(GarmentRegionFill, AnOverflowingFillLeavesThePlaneAsItWas)
{
    // Full rows joined by one-pixel posts: every row pushes hundreds of spans.
    std::vector<std::int16_t> plane(garment::kFacePixels, -1);
    for (int x = 0; x < 688; ++x)
        for (int y = 0; y < 688; ++y)
            if (y % 2 == 0 || x % 2 == 0)
                plane[garment::planeIndex(x, y)] = 0;
    std::vector<std::int16_t> before = plane;
    // Each odd row is cut into 344 separate posts, one on every even column, which is more than
    // the fill can keep waiting.
    EXPECT_EQ(material::fillRegion(plane.data(), 0, 0, 5, false), material::FillResult::Overflow);
    EXPECT_EQ(plane, before);

    auto w = makeWorkspace(kSquare);
    // The same pattern again, now strictly within the outline on 16 and 672. The seed (18, 18) has
    // even coordinates and so stays open.
    for (int x = 17; x < 672; ++x)
        for (int y = 17; y < 672; ++y)
            if (y % 2 == 1 && x % 2 == 1)
                garment::regionPlane(w->planes, 0)[garment::planeIndex(x, y)] = -1;
    // Lists 0 and 1 hold the lines of the front and back face, and lists 2 and 3 hold their fills.
    garment::AppendResult r = garment::appendElement(*w, 2, garment::makeFillElement(5, 18, 18));
    EXPECT_EQ(r, garment::AppendResult::Overflow);
    auto p = std::make_unique<Program>();
    // The append itself only returns the result. Turning an overflow into message request 6 is a
    // separate step that the caller makes.
    editor::reportAppend(*p, r);
    EXPECT_EQ(p->shell.messageRequest, 6);
    EXPECT_EQ(garment::elementCount(w->drawing.lists[2]), 0) << "the fill that overflowed is not stored";
    EXPECT_EQ(garment::regionAt(w->planes, 0, 18, 18), 0);
}

// An element stores the whole drag and the piece of its path that is shown. Each piece subtracts 1
// from the region value of the pixels it covers, and 1 from the endpoint value at both of its
// ends.
TEST(GarmentRender, PiecesCoverPixelsAndMarkTheirEnds)
{
    auto w = makeWorkspace(kSquare);
    // The drag runs from x 100 to 120 but the piece only from 104 to 110. Both end pixels belong
    // to the piece, while 103 and 111 stay 0.
    Element e = garment::makeDrawingElement(1, 0, {100, 100}, {120, 100}, {104, 100}, {110, 100});
    EXPECT_EQ(garment::appendElement(*w, 0, e), garment::AppendResult::Appended);
    EXPECT_TRUE(w->state.elementAdded);
    EXPECT_EQ(garment::regionAt(w->planes, 0, 103, 100), 0);
    EXPECT_EQ(garment::regionAt(w->planes, 0, 104, 100), -1);
    EXPECT_EQ(garment::regionAt(w->planes, 0, 110, 100), -1);
    EXPECT_EQ(garment::regionAt(w->planes, 0, 111, 100), 0);
    EXPECT_EQ(garment::endpointAt(w->planes, 0, 104, 100), -1);
    EXPECT_EQ(garment::endpointAt(w->planes, 0, 110, 100), -1);
    garment::appendElement(*w, 0,
                          garment::makeDrawingElement(1, 0, {107, 90}, {107, 110}, {107, 90}, {107, 107}));
    EXPECT_EQ(garment::regionAt(w->planes, 0, 107, 100), -2) << "two elements cover the crossing";
    Element dot = garment::makeDrawingElement(1, 0, {50, 50}, {60, 50}, {55, 50}, {55, 50});
    garment::appendElement(*w, 0, dot);
    EXPECT_EQ(garment::endpointAt(w->planes, 0, 55, 50), -2) << "a one-pixel piece starts and ends there";
    // The piece starts at x 70, off the path from 50 to 60, so it has no pixels. Such an element
    // is reported as empty and is not stored, which leaves the count at 3.
    Element lost = garment::makeDrawingElement(1, 0, {50, 60}, {60, 60}, {70, 60}, {55, 60});
    EXPECT_EQ(garment::appendElement(*w, 0, lost), garment::AppendResult::Empty);
    EXPECT_EQ(garment::elementCount(w->drawing.lists[0]), 3);
}

// A fill is stored only if it changed at least one pixel, so clicks that do nothing take up no
// room in the list.
TEST(GarmentRender, FillsStoreOnlyWhenTheyPaint)
{
    auto w = makeWorkspace(kSquare);
    // The line runs from outline to outline and cuts the square into an upper and a lower region.
    editor::commitStroke(*w, stroke(1, {16, 300}, {672, 300}));
    EXPECT_EQ(garment::appendElement(*w, 2, garment::makeFillElement(3, 344, 100)),
              garment::AppendResult::Appended);
    EXPECT_EQ(garment::regionAt(w->planes, 0, 344, 299), 3);
    EXPECT_EQ(garment::regionAt(w->planes, 0, 344, 301), 0) << "the line bounds the region";
    EXPECT_EQ(garment::appendElement(*w, 2, garment::makeFillElement(3, 344, 200)), garment::AppendResult::Empty)
        << "a region that already has the material stores nothing";
    // These three seeds lie on the drawn line, outside the outline and on the outline. None of
    // them may start a fill.
    EXPECT_EQ(garment::appendElement(*w, 2, garment::makeFillElement(4, 344, 300)),
              garment::AppendResult::Empty);
    EXPECT_EQ(garment::appendElement(*w, 2, garment::makeFillElement(4, 5, 5)), garment::AppendResult::Empty);
    EXPECT_EQ(garment::appendElement(*w, 2, garment::makeFillElement(4, 16, 16)), garment::AppendResult::Empty);
    EXPECT_EQ(garment::elementCount(w->drawing.lists[2]), 1);
}

// Planes rebuilt from the lists must depend on the lists alone, not on what the planes held
// before.
TEST(GarmentRender, ReRenderingTheListsGivesIdenticalPlanes)
{
    auto w = makeWorkspace(kSquare);
    std::mt19937 random(5);
    for (int face = 0; face < 2; ++face) {
        // The face in the state decides which face, and so which line list, the strokes go to.
        w->state.face = std::int16_t(face);
        for (int i = 0; i < 400; ++i) {
            int kind = int(random() % 6) + 1;
            Point a{int(random() % 688), int(random() % 688)}, b{int(random() % 688), int(random() % 688)};
            editor::commitStroke(*w, stroke(kind, a, b));
        }
        for (int i = 0; i < 30; ++i)
            garment::appendElement(
                *w, 2 + face,
                garment::makeFillElement(int(random() % 10) + 1, int(random() % 688), int(random() % 688)));
    }
    // Fills are replayed in list order, so keep the lists in slot order as the editor does.
    for (int list = 2; list < 4; ++list) {
        garment::ElementList& l = w->drawing.lists[list];
        // The range starts at slot 1 because slot 0 is the header. The sort is stable, so fills
        // with an equal first word keep the order in which they were made.
        std::stable_sort(&l.slots[1], &l.slots[1] + garment::elementCount(l),
                         [](const Element& a, const Element& b) { return a.w[0] < b.w[0]; });
    }
    garment::renderPlanes(*w, 1);
    auto first = std::make_unique<garment::Planes>(w->planes);
    // The render in between leaves other work behind in the planes. Going back to the first
    // argument must still give the first result exactly.
    garment::renderPlanes(*w, 0);
    garment::renderPlanes(*w, 1);
    EXPECT_TRUE(first->region == w->planes.region);
    EXPECT_TRUE(first->endpoint == w->planes.endpoint);
    // Two nearly empty planes would also be equal, so this confirms that the strokes really filled
    // the list.
    EXPECT_GT(garment::elementCount(w->drawing.lists[0]), 300);
}

// A full rebuild shares the elements out among threads and sums their passes: it must
// give the planes that drawing the same elements one at a time gave, also where many
// lines pass the same pixels, pieces were cut at the outline, and lines leave the face.
TEST(GarmentRender, ARebuildOfCrowdedListsMatchesDrawingElementByElement)
{
    auto w = makeWorkspace(kSquare);
    std::mt19937 random(11);
    for (int face = 0; face < 2; ++face) {
        w->state.face = std::int16_t(face);
        for (int i = 0; i < 2500; ++i) {
            int kind = int(random() % 6) + 1;
            Point a{int(random() % 688), int(random() % 688)};
            Point b{std::clamp(a.x + int(random() % 301) - 150, 0, 687), std::clamp(a.y + int(random() % 301) - 150, 0, 687)};
            editor::commitStroke(*w, stroke(kind, a, b));
        }
        // The same lines and circle hundreds of times over: passes far beyond a byte.
        for (int i = 0; i < 300; ++i) {
            // The line crosses the face from edge to edge and so passes the outline on both sides,
            // where its pieces are cut.
            editor::commitStroke(*w, stroke(garment::kLine, {0, 344}, {687, 350}));
            editor::commitStroke(*w, stroke(garment::kEllipse, {300, 300}, {390, 380}));
        }
    }
    ASSERT_GT(garment::elementCount(w->drawing.lists[0]) + garment::elementCount(w->drawing.lists[1]), 5000);
    // This copy holds the planes as the strokes left them, one element at a time. The rebuild then
    // overwrites the originals.
    auto drawn = std::make_unique<garment::Planes>(w->planes);
    garment::renderPlanes(*w, 0);
    EXPECT_TRUE(drawn->region == w->planes.region);
    EXPECT_TRUE(drawn->endpoint == w->planes.endpoint);
    // Halfway along, at x 344, the repeated line has come down from row 344 to row 347. Its 300
    // passes alone bring the pixel to -300, beyond the -128 that a signed byte can hold.
    EXPECT_LE(garment::regionAt(w->planes, 1, 344, 347), -300);
}

// Once the pictures exist, an append also updates the composed picture. That shortcut must give
// the same bytes as a full render, half-size views included.
TEST(GarmentCompose, DrawnPixelsFillsAndHalfSizeViews)
{
    auto w = makeWorkspace(kSquare);
    ASSERT_TRUE(garment::allocatePictures(w->pictures)); // white stage pictures
    w->materials[1].kind = 0;
    w->materials[1].colour1 = raster::rgb(0, 0, 0);
    // Black at opacity 50 over white leaves half of 255, which is 127 after rounding down.
    w->materials[1].opacity1 = 50;
    w->state.stage = 1;
    editor::commitStroke(*w, stroke(1, {16, 300}, {672, 300}));
    garment::appendElement(*w, 2, garment::makeFillElement(1, 344, 100));
    garment::renderGarment(*w);
    const raster::Surface& c = w->pictures.composed;
    EXPECT_EQ(garment::pictureAt(c, 344, 300), raster::rgb(0, 0, 0));
    EXPECT_EQ(garment::pictureAt(c, 344, 100), raster::rgb(127, 127, 127)) << "opacity 50 over white";
    EXPECT_EQ(garment::pictureAt(c, 344, 400), raster::rgb(255, 255, 255));
    // The half-size views start at column 1376. Front pixel (344, 100) lands at half its
    // coordinates, (172, 50), within the view.
    EXPECT_EQ(garment::pictureAt(c, 1376 + 172, 50), raster::rgb(127, 127, 127)) << "front half-size view";
    // Rows 300 and 301 share row 150 of the view. The line fills only one of them, yet the view
    // pixel is fully black and not an average.
    EXPECT_EQ(garment::pictureAt(c, 1376 + 172, 150), raster::rgb(0, 0, 0)) << "the block holding the line";
    EXPECT_EQ(garment::pictureAt(c, 688 + 344, 100), raster::rgb(255, 255, 255)) << "the back is unfilled";
    // A pixel update after the fact agrees with the full build.
    garment::appendElement(*w, 0,
                          garment::makeDrawingElement(1, 0, {300, 120}, {300, 140}, {300, 120}, {300, 140}));
    // A copy is needed because the full render writes into the same picture.
    auto updated = w->pictures.composed;
    garment::renderGarment(*w);
    EXPECT_TRUE(updated.bytes == w->pictures.composed.bytes);
    // So does a fill recoloured incrementally, half-size views included.
    w->materials[2].colour1 = raster::rgb(200, 40, 90);
    w->materials[2].opacity1 = 70;
    garment::appendElement(*w, 2, garment::makeFillElement(2, 344, 400));
    updated = w->pictures.composed;
    garment::renderGarment(*w);
    EXPECT_TRUE(updated.bytes == w->pictures.composed.bytes);
    // Had the fill painted nothing, both pictures would agree anyway. This shows that it did
    // change the colour.
    EXPECT_NE(garment::pictureAt(w->pictures.composed, 344, 400), raster::rgb(255, 255, 255));
}

// A line end on the outline of one face is marked on the other face at the mirrored column, so
// that both sides of a seam can be matched.
TEST(GarmentCompose, SeamMarkersShowWhereTheOtherFacesLinesMeetTheOutline)
{
    auto w = makeWorkspace(kSquare);
    ASSERT_TRUE(garment::allocatePictures(w->pictures));
    w->state.face = 1;
    // The stroke on the back ends on the outline at column 16, whose mirror is 688 - 16 = 672 on
    // the front. The marker pixels lie just outside it, in columns 673 to 675.
    editor::commitStroke(*w, stroke(1, {96, 296}, {16, 296}));
    w->state.face = 0;
    garment::renderGarment(*w);
    const raster::Colour blue = raster::rgb(0, 128, 255);
    std::vector<Point> marked;
    for (int y = 0; y < 688; ++y)
        for (int x = 0; x < 688; ++x)
            if (garment::pictureAt(w->pictures.composed, x, y) == blue)
                marked.push_back({x, y});
    const Point expected[] = {{673, 294}, {674, 295}, {673, 296}, {674, 296},
                              {675, 296}, {674, 297}, {673, 298}};
    // The marked pixels are all different, so a count of 7 together with finding each expected
    // pixel means that the two sets are equal.
    ASSERT_EQ(marked.size(), 7u);
    for (const Point& e : expected)
        EXPECT_TRUE(
            std::any_of(marked.begin(), marked.end(), [&](Point m) { return m.x == e.x && m.y == e.y; }))
            << e.x << "," << e.y;
    // An outline pixel at the face edge (no template the files allow has one): the star
    // is cut off there instead of reaching into the picture's back-face columns.
    std::fill(w->planes.shape.begin(), w->planes.shape.end(), std::int16_t(100));
    w->planes.shape[garment::planeIndex(686, 300)] = 99;
    std::fill(w->planes.endpoint.begin(), w->planes.endpoint.end(), std::int16_t(0));
    // The endpoint goes on the back face at column 688 - 686 = 2, the partner of the lone outline
    // pixel on the front.
    garment::addEndpointAt(w->planes, 1, garment::mirrorColumn(686), 300, -1);
    garment::drawSeamMarkers(*w, 0);
    EXPECT_EQ(garment::pictureAt(w->pictures.composed, 687, 300), blue);
    // A star reaches three columns out, so from 686 it would get to 689 if it were not cut after
    // column 687.
    for (int x = 688; x < 692; ++x)
        for (int y = 296; y < 305; ++y)
            EXPECT_NE(garment::pictureAt(w->pictures.composed, x, y), blue) << x << "," << y;
}

} // namespace
