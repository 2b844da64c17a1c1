// The garment model: template planes and their errors, element lists and their
// capacity, the store and the move table, bounds-checked access, the region fill,
// rendering, re-rendering and the composed picture with its seam markers.
#include "app/program.h"
#include "editor_fixture.h"
#include "editor/drawing_tools.h"
#include "editor/garment.h"
#include "editor/render.h"
#include "editor/template_shape.h"
#include "material/region_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <random>
#include <vector>

namespace {

using editor::Element;
using editor::Workspace;
using raster::Point;


using editortest::kSquare;
using editortest::makeWorkspace;
using editortest::stroke;

TEST(GarmentTemplatePlane, OutlineInsideOutsideAndReservedParts)
{
    auto w = makeWorkspace("2,2,0 84,2,0 84,84,1 2,84,0 2,2,1\n2,60,2,84\n0,0,1,1\n80,80,10,10\n");
    EXPECT_EQ(editor::templateAt(w->planes, 344, 229), 0);
    EXPECT_EQ(editor::templateAt(w->planes, 16, 16), 99);
    EXPECT_EQ(editor::templateAt(w->planes, 16, 300), 99);
    EXPECT_EQ(editor::templateAt(w->planes, 0, 0), 101); // reserved: pixels 0..8 of the first rectangle
    EXPECT_EQ(editor::templateAt(w->planes, 9, 9), 100);
    EXPECT_EQ(editor::templateAt(w->planes, 687, 687),
              101);                                         // a rectangle reaching past the face is cut there
    EXPECT_EQ(editor::templateAt(w->planes, 672, 672), 99); // and outline pixels stay outline
    EXPECT_EQ(editor::templateAt(w->planes, -1, 300), 100);
}

struct BadTemplate {
    const char* what;
    const char* text;
    editor::TemplateError error;
};

TEST(GarmentTemplatePlane, UnusableTemplatesAreRefused)
{
    const BadTemplate cases[] = {
        {"outline not closed", "2,2,0 84,2,0 84,84,1 2,84,0\n2,60,2,84\n", editor::TemplateError::NotClosed},
        {"outline through the seed", "43,2,0 84,2,0 84,84,0 43,84,0 43,2,0\n2,60,2,84\n",
         editor::TemplateError::SeedOnOutline},
        {"point in column 0", "0,2,0 84,2,0 84,84,1 0,84,0 0,2,1\n2,60,2,84\n",
         editor::TemplateError::OffGrid},
        {"point off the face", "2,2,0 86,2,0 86,84,1 2,84,0 2,2,1\n2,60,2,84\n",
         editor::TemplateError::OffGrid},
        {"group of two numbers", "2,2 84,2,0 84,84,1 2,84,0 2,2,1\n2,60,2,84\n",
         editor::TemplateError::Malformed},
        {"no reference segment", "2,2,0 84,2,0 84,84,1 2,84,0 2,2,1\n", editor::TemplateError::Malformed},
        {"short rectangle", "2,2,0 84,2,0 84,84,1 2,84,0 2,2,1\n2,60,2,84\n1,2,3\n",
         editor::TemplateError::Malformed},
        {"empty file", "", editor::TemplateError::Malformed},
    };
    std::vector<std::int16_t> plane(editor::kFacePixels);
    for (const BadTemplate& c : cases) {
        editor::TemplateShape t;
        editor::TemplateError e = editor::parseTemplate(c.text, t);
        if (e == editor::TemplateError::None)
            e = editor::buildTemplatePlane(t, plane.data());
        EXPECT_EQ(e, c.error) << c.what;
    }
}

TEST(GarmentLists, InsertRemoveAndCapacity)
{
    auto l = std::make_unique<editor::ElementList>();
    for (int i = 1; i <= editor::kListCapacity; ++i)
        ASSERT_TRUE(editor::pushElement(*l, editor::makeFillElement(1, i, 0)));
    EXPECT_EQ(editor::elementCount(*l), 8191);
    EXPECT_FALSE(editor::pushElement(*l, editor::makeFillElement(1, 0, 0)));
    EXPECT_FALSE(editor::insertElement(*l, 1, editor::makeFillElement(1, 0, 0))) << "inserts are checked too";
    editor::removeElement(*l, 1);
    EXPECT_EQ(editor::elementAt(*l, 1).w[editor::kWordStartX], 2);
    ASSERT_TRUE(editor::insertElement(*l, 1, editor::makeFillElement(1, 99, 0)));
    EXPECT_EQ(editor::elementAt(*l, 1).w[editor::kWordStartX], 99);
    EXPECT_EQ(editor::elementAt(*l, 2).w[editor::kWordStartX], 2);
    EXPECT_FALSE(editor::insertElement(*l, 0, editor::makeFillElement(1, 0, 0))) << "slot 0 is the header";
    l->slots[0].w[0] = 30000; // a damaged header never lets an index past the slots
    EXPECT_EQ(editor::elementCount(*l), 8191);
    l->slots[0].w[0] = -4;
    EXPECT_EQ(editor::elementCount(*l), 0);
}

TEST(GarmentLists, The8191stElementIsAcceptedAndTheNextRaisesMessage404)
{
    auto w = makeWorkspace(kSquare);
    auto p = std::make_unique<Program>();
    editor::ElementList& l = w->drawing.lists[0];
    for (int i = 1; i <= 8190; ++i)
        editor::pushElement(l,
                            editor::makeDrawingElement(1, 0, {100, 100}, {110, 100}, {100, 100}, {110, 100}));
    editor::CommitResult r = editor::commitStroke(*p, *w, stroke(1, {100, 200}, {200, 200}));
    EXPECT_EQ(r.appended, 1);
    EXPECT_FALSE(r.full);
    EXPECT_EQ(p->shell.messageRequest, 0);
    EXPECT_EQ(editor::elementCount(l), 8191);
    std::int16_t before = editor::regionAt(w->planes, 0, 150, 300);
    r = editor::commitStroke(*p, *w, stroke(1, {100, 300}, {200, 300}));
    EXPECT_EQ(r.appended, 0);
    EXPECT_TRUE(r.full);
    EXPECT_EQ(p->shell.messageRequest, 4);
    EXPECT_EQ(editor::elementCount(l), 8191);
    EXPECT_EQ(editor::regionAt(w->planes, 0, 150, 300), before) << "a refused element is not drawn";
}

TEST(GarmentStoreOps, StoreMoveDeleteAndTheMoveTable)
{
    auto s = std::make_unique<editor::GarmentStore>();
    material::MaterialTable defaults;
    defaults[1].colour1 = raster::rgb(1, 2, 3);
    auto d = std::make_unique<editor::GarmentDrawing>();
    editor::pushElement(d->lists[0], editor::makeDrawingElement(1, 0, {1, 1}, {5, 1}, {1, 1}, {5, 1}));
    material::MaterialTable m = defaults;
    m[1].colour1 = raster::rgb(200, 0, 0);
    editor::storeGarment(*s, 1, *d, m);
    EXPECT_EQ(s->mask, 0x001);
    EXPECT_TRUE(editor::moveGarment(*s, 1, 2, defaults));
    EXPECT_EQ(s->mask, 0x040) << "choice 2 of garment 1 is garment 7";
    EXPECT_EQ(editor::elementCount(s->garments[6].drawing.lists[0]), 1);
    EXPECT_EQ(s->garments[6].materials[1].colour1, raster::rgb(200, 0, 0));
    EXPECT_EQ(s->garments[0].materials[1].colour1, defaults[1].colour1)
        << "the source gets the default table";
    EXPECT_FALSE(editor::moveGarment(*s, 1, 0, defaults)) << "garment 1 is no longer stored";
    editor::storeGarment(*s, 5, *d, m);
    for (int choice = 0; choice < 4; ++choice)
        EXPECT_FALSE(editor::moveGarment(*s, 5, choice, defaults)) << "garment 5 offers no move";
    EXPECT_FALSE(editor::moveGarment(*s, 7, 4, defaults));
    editor::deleteGarment(*s, 7, defaults);
    EXPECT_EQ(s->mask, 0x010);
    editor::deleteAllGarments(*s, defaults);
    EXPECT_EQ(s->mask, 0);
    EXPECT_EQ(s->garments[4].materials[1].colour1, defaults[1].colour1);
    const int targets[][4] = {{2, 3, 7, 8}, {1, 3, 7, 8}, {1, 2, 7, 8}, {9, 0, 0, 0},
                              {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 2, 3, 8}, {1, 2, 3, 7},
                              {4, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    for (int n = 1; n <= 12; ++n)
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(editor::moveTargetOf(n, c), targets[n - 1][c]) << n << " choice " << c;
            if (int t = editor::moveTargetOf(n, c)) {
                EXPECT_EQ(editor::templateShapeOf(t), editor::templateShapeOf(n)) << "moves keep the outline";
            }
        }
}

TEST(GarmentPlanes, MirrorColumnsStayOnTheFace)
{
    EXPECT_EQ(editor::mirrorColumn(344), 344);
    EXPECT_EQ(editor::mirrorColumn(1), 687);
    EXPECT_EQ(editor::mirrorColumn(687), 1);
    EXPECT_EQ(editor::mirrorColumn(0), 687) << "column 0 has no partner and takes the nearest column";
    for (int x = -5; x < 700; ++x)
        EXPECT_TRUE(editor::mirrorColumn(x) >= 0 && editor::mirrorColumn(x) < 688);
}

TEST(GarmentPlanes, AccessOffTheFaceNeverReachesTheOtherFace)
{
    auto w = makeWorkspace(kSquare);
    std::int16_t backFirst = editor::regionAt(w->planes, 1, 0, 0);
    editor::setRegionAt(w->planes, 0, 688, 0, -7); // would be column 0 of the back face
    editor::setRegionAt(w->planes, 1, 688, 0, -7); // would be past the planes
    editor::addEndpointAt(w->planes, 0, 688, 0, -1);
    EXPECT_EQ(editor::regionAt(w->planes, 1, 0, 0), backFirst);
    EXPECT_EQ(editor::endpointAt(w->planes, 1, 0, 0), 0);
    EXPECT_EQ(editor::regionAt(w->planes, 0, 688, 0), 100);
    EXPECT_EQ(editor::endpointAt(w->planes, 1, -1, 5), 0);
    raster::Surface s;
    EXPECT_EQ(editor::pictureAt(s, 0, 0), 0u) << "a released picture reads as 0";
    editor::setPictureAt(s, 0, 0, 5);
    ASSERT_TRUE(editor::allocatePictures(w->pictures));
    editor::setPictureAt(w->pictures.composed, 1720, 0, 5);
    editor::setPictureAt(w->pictures.composed, -1, 687, 5);
    EXPECT_EQ(editor::pictureAt(w->pictures.composed, 1720, 0), 0u);
}

// The 4-connected area of equal values around a seed, found the slow way.
std::vector<char> floodReference(const std::vector<std::int16_t>& plane, int x, int y)
{
    std::vector<char> in(plane.size(), 0);
    std::int16_t old = plane[editor::planeIndex(x, y)];
    std::deque<Point> todo{{x, y}};
    in[editor::planeIndex(x, y)] = 1;
    while (!todo.empty()) {
        Point p = todo.front();
        todo.pop_front();
        const Point next[] = {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}};
        for (const Point& q : next) {
            if (!editor::insideFace(q) || in[editor::planeIndex(q.x, q.y)] ||
                plane[editor::planeIndex(q.x, q.y)] != old)
                continue;
            in[editor::planeIndex(q.x, q.y)] = 1;
            todo.push_back(q);
        }
    }
    return in;
}

TEST(GarmentRegionFill, PaintsExactlyTheConnectedArea)
{
    std::mt19937 random(3);
    for (int round = 0; round < 6; ++round) {
        std::vector<std::int16_t> plane(editor::kFacePixels, 0);
        for (int k = 0; k < 900; ++k) { // random walls of "drawn" pixels
            int x = int(random() % 688), y = int(random() % 688), len = int(random() % 80);
            for (int i = 0; i < len; ++i) {
                int xx = k % 2 ? x + i : x, yy = k % 2 ? y : y + i;
                if (xx < 688 && yy < 688)
                    plane[editor::planeIndex(xx, yy)] = -1;
            }
        }
        plane[editor::planeIndex(344, 344)] = 0;
        std::vector<char> expected = floodReference(plane, 344, 344);
        std::vector<std::int16_t> filled = plane;
        ASSERT_EQ(material::fillRegion(filled.data(), 344, 344, 3, false), material::FillResult::Painted);
        for (std::size_t i = 0; i < plane.size(); ++i)
            ASSERT_EQ(filled[i], expected[i] ? 3 : plane[i]) << round << " at " << i;
    }
}

TEST(GarmentRegionFill, SeedRules)
{
    std::vector<std::int16_t> plane(editor::kFacePixels, 99);
    plane[editor::planeIndex(5, 5)] = 4;
    plane[editor::planeIndex(6, 5)] = -2;
    plane[editor::planeIndex(7, 5)] = 100;
    EXPECT_EQ(material::fillRegion(plane.data(), 5, 5, 4, false), material::FillResult::Nothing)
        << "same value";
    EXPECT_EQ(material::fillRegion(plane.data(), 6, 5, 3, false), material::FillResult::Nothing) << "a line";
    EXPECT_EQ(material::fillRegion(plane.data(), 7, 5, 3, false), material::FillResult::Nothing) << "outside";
    EXPECT_EQ(material::fillRegion(plane.data(), 0, 0, 3, false), material::FillResult::Nothing) << "outline";
    EXPECT_EQ(material::fillRegion(plane.data(), 688, 0, 3, true), material::FillResult::Nothing)
        << "off the face";
    EXPECT_EQ(material::fillRegion(plane.data(), 0, 0, 0, true), material::FillResult::Painted) << "forced";
    EXPECT_EQ(plane[editor::planeIndex(687, 687)], 0);
    EXPECT_EQ(plane[editor::planeIndex(5, 5)], 4);
}

TEST(GarmentRegionFill, AnOverflowingFillLeavesThePlaneAsItWas)
{
    // Full rows joined by one-pixel posts: every row pushes hundreds of spans.
    std::vector<std::int16_t> plane(editor::kFacePixels, -1);
    for (int x = 0; x < 688; ++x)
        for (int y = 0; y < 688; ++y)
            if (y % 2 == 0 || x % 2 == 0)
                plane[editor::planeIndex(x, y)] = 0;
    std::vector<std::int16_t> before = plane;
    EXPECT_EQ(material::fillRegion(plane.data(), 0, 0, 5, false), material::FillResult::Overflow);
    EXPECT_EQ(plane, before);

    auto w = makeWorkspace(kSquare);
    for (int x = 17; x < 672; ++x)
        for (int y = 17; y < 672; ++y)
            if (y % 2 == 1 && x % 2 == 1)
                editor::regionPlane(w->planes, 0)[editor::planeIndex(x, y)] = -1;
    editor::AppendResult r = editor::appendElement(*w, 2, editor::makeFillElement(5, 18, 18));
    EXPECT_EQ(r, editor::AppendResult::Overflow);
    auto p = std::make_unique<Program>();
    editor::reportAppend(*p, r);
    EXPECT_EQ(p->shell.messageRequest, 6);
    EXPECT_EQ(editor::elementCount(w->drawing.lists[2]), 0) << "the fill that overflowed is not stored";
    EXPECT_EQ(editor::regionAt(w->planes, 0, 18, 18), 0);
}

TEST(GarmentRender, PiecesCoverPixelsAndMarkTheirEnds)
{
    auto w = makeWorkspace(kSquare);
    Element e = editor::makeDrawingElement(1, 0, {100, 100}, {120, 100}, {104, 100}, {110, 100});
    EXPECT_EQ(editor::appendElement(*w, 0, e), editor::AppendResult::Appended);
    EXPECT_TRUE(w->state.elementAdded);
    EXPECT_EQ(editor::regionAt(w->planes, 0, 103, 100), 0);
    EXPECT_EQ(editor::regionAt(w->planes, 0, 104, 100), -1);
    EXPECT_EQ(editor::regionAt(w->planes, 0, 110, 100), -1);
    EXPECT_EQ(editor::regionAt(w->planes, 0, 111, 100), 0);
    EXPECT_EQ(editor::endpointAt(w->planes, 0, 104, 100), -1);
    EXPECT_EQ(editor::endpointAt(w->planes, 0, 110, 100), -1);
    editor::appendElement(*w, 0,
                          editor::makeDrawingElement(1, 0, {107, 90}, {107, 110}, {107, 90}, {107, 107}));
    EXPECT_EQ(editor::regionAt(w->planes, 0, 107, 100), -2) << "two elements cover the crossing";
    Element dot = editor::makeDrawingElement(1, 0, {50, 50}, {60, 50}, {55, 50}, {55, 50});
    editor::appendElement(*w, 0, dot);
    EXPECT_EQ(editor::endpointAt(w->planes, 0, 55, 50), -2) << "a one-pixel piece starts and ends there";
    Element lost = editor::makeDrawingElement(1, 0, {50, 60}, {60, 60}, {70, 60}, {55, 60});
    EXPECT_EQ(editor::appendElement(*w, 0, lost), editor::AppendResult::Empty);
    EXPECT_EQ(editor::elementCount(w->drawing.lists[0]), 3);
}

TEST(GarmentRender, FillsStoreOnlyWhenTheyPaint)
{
    auto w = makeWorkspace(kSquare);
    editor::commitStroke(*w, stroke(1, {16, 300}, {672, 300}));
    EXPECT_EQ(editor::appendElement(*w, 2, editor::makeFillElement(3, 344, 100)),
              editor::AppendResult::Appended);
    EXPECT_EQ(editor::regionAt(w->planes, 0, 344, 299), 3);
    EXPECT_EQ(editor::regionAt(w->planes, 0, 344, 301), 0) << "the line bounds the region";
    EXPECT_EQ(editor::appendElement(*w, 2, editor::makeFillElement(3, 344, 200)), editor::AppendResult::Empty)
        << "a region that already has the material stores nothing";
    EXPECT_EQ(editor::appendElement(*w, 2, editor::makeFillElement(4, 344, 300)),
              editor::AppendResult::Empty);
    EXPECT_EQ(editor::appendElement(*w, 2, editor::makeFillElement(4, 5, 5)), editor::AppendResult::Empty);
    EXPECT_EQ(editor::appendElement(*w, 2, editor::makeFillElement(4, 16, 16)), editor::AppendResult::Empty);
    EXPECT_EQ(editor::elementCount(w->drawing.lists[2]), 1);
}

TEST(GarmentRender, ReRenderingTheListsGivesIdenticalPlanes)
{
    auto w = makeWorkspace(kSquare);
    std::mt19937 random(5);
    for (int face = 0; face < 2; ++face) {
        w->state.face = std::int16_t(face);
        for (int i = 0; i < 400; ++i) {
            int kind = int(random() % 6) + 1;
            Point a{int(random() % 688), int(random() % 688)}, b{int(random() % 688), int(random() % 688)};
            editor::commitStroke(*w, stroke(kind, a, b));
        }
        for (int i = 0; i < 30; ++i)
            editor::appendElement(
                *w, 2 + face,
                editor::makeFillElement(int(random() % 10) + 1, int(random() % 688), int(random() % 688)));
    }
    // Fills are replayed in list order, so keep the lists in slot order as the editor does.
    for (int list = 2; list < 4; ++list) {
        editor::ElementList& l = w->drawing.lists[list];
        std::stable_sort(&l.slots[1], &l.slots[1] + editor::elementCount(l),
                         [](const Element& a, const Element& b) { return a.w[0] < b.w[0]; });
    }
    editor::renderPlanes(*w, 1);
    auto first = std::make_unique<editor::Planes>(w->planes);
    editor::renderPlanes(*w, 0);
    editor::renderPlanes(*w, 1);
    EXPECT_TRUE(first->region == w->planes.region);
    EXPECT_TRUE(first->endpoint == w->planes.endpoint);
    EXPECT_GT(editor::elementCount(w->drawing.lists[0]), 300);
}

TEST(GarmentCompose, DrawnPixelsFillsAndHalfSizeViews)
{
    auto w = makeWorkspace(kSquare);
    ASSERT_TRUE(editor::allocatePictures(w->pictures)); // white stage pictures
    w->materials[1].kind = 0;
    w->materials[1].colour1 = raster::rgb(0, 0, 0);
    w->materials[1].opacity1 = 50;
    w->state.stage = 1;
    editor::commitStroke(*w, stroke(1, {16, 300}, {672, 300}));
    editor::appendElement(*w, 2, editor::makeFillElement(1, 344, 100));
    editor::renderGarment(*w);
    const raster::Surface& c = w->pictures.composed;
    EXPECT_EQ(editor::pictureAt(c, 344, 300), raster::rgb(0, 0, 0));
    EXPECT_EQ(editor::pictureAt(c, 344, 100), raster::rgb(127, 127, 127)) << "opacity 50 over white";
    EXPECT_EQ(editor::pictureAt(c, 344, 400), raster::rgb(255, 255, 255));
    EXPECT_EQ(editor::pictureAt(c, 1376 + 172, 50), raster::rgb(127, 127, 127)) << "front half-size view";
    EXPECT_EQ(editor::pictureAt(c, 1376 + 172, 150), raster::rgb(0, 0, 0)) << "the block holding the line";
    EXPECT_EQ(editor::pictureAt(c, 688 + 344, 100), raster::rgb(255, 255, 255)) << "the back is unfilled";
    // A pixel update after the fact agrees with the full build.
    editor::appendElement(*w, 0,
                          editor::makeDrawingElement(1, 0, {300, 120}, {300, 140}, {300, 120}, {300, 140}));
    auto updated = w->pictures.composed;
    editor::renderGarment(*w);
    EXPECT_TRUE(updated.bytes == w->pictures.composed.bytes);
    // So does a fill recoloured incrementally, half-size views included.
    w->materials[2].colour1 = raster::rgb(200, 40, 90);
    w->materials[2].opacity1 = 70;
    editor::appendElement(*w, 2, editor::makeFillElement(2, 344, 400));
    updated = w->pictures.composed;
    editor::renderGarment(*w);
    EXPECT_TRUE(updated.bytes == w->pictures.composed.bytes);
    EXPECT_NE(editor::pictureAt(w->pictures.composed, 344, 400), raster::rgb(255, 255, 255));
}

TEST(GarmentCompose, SeamMarkersShowWhereTheOtherFacesLinesMeetTheOutline)
{
    auto w = makeWorkspace(kSquare);
    ASSERT_TRUE(editor::allocatePictures(w->pictures));
    w->state.face = 1;
    editor::commitStroke(*w, stroke(1, {96, 296}, {16, 296}));
    w->state.face = 0;
    editor::renderGarment(*w);
    const raster::Colour blue = raster::rgb(0, 128, 255);
    std::vector<Point> marked;
    for (int y = 0; y < 688; ++y)
        for (int x = 0; x < 688; ++x)
            if (editor::pictureAt(w->pictures.composed, x, y) == blue)
                marked.push_back({x, y});
    const Point expected[] = {{673, 294}, {674, 295}, {673, 296}, {674, 296},
                              {675, 296}, {674, 297}, {673, 298}};
    ASSERT_EQ(marked.size(), 7u);
    for (const Point& e : expected)
        EXPECT_TRUE(
            std::any_of(marked.begin(), marked.end(), [&](Point m) { return m.x == e.x && m.y == e.y; }))
            << e.x << "," << e.y;
    // An outline pixel at the face edge (no template the files allow has one): the star
    // is cut off there instead of reaching into the picture's back-face columns.
    std::fill(w->planes.shape.begin(), w->planes.shape.end(), std::int16_t(100));
    w->planes.shape[editor::planeIndex(686, 300)] = 99;
    std::fill(w->planes.endpoint.begin(), w->planes.endpoint.end(), std::int16_t(0));
    editor::addEndpointAt(w->planes, 1, editor::mirrorColumn(686), 300, -1);
    editor::drawSeamMarkers(*w, 0);
    EXPECT_EQ(editor::pictureAt(w->pictures.composed, 687, 300), blue);
    for (int x = 688; x < 692; ++x)
        for (int y = 296; y < 305; ++y)
            EXPECT_NE(editor::pictureAt(w->pictures.composed, x, y), blue) << x << "," << y;
}

} // namespace
