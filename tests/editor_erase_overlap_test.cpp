// Erase overlap over crowded drawings: the tool keeps its candidates and their traced
// pieces up to date as it trims, and must leave exactly what trimming pixel by pixel
// with the candidates gathered afresh after every change leaves (lists, planes,
// picture and result), with planes that are what the lists render to.
#include "editor_fixture.h"
#include "editor/editing_tools.h"
#include "garment/path.h"
#include "garment/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

namespace {

using garment::Workspace;
using raster::Point;

// The plain form of erase overlap: at each drawn pixel of the box, row by row, the
// newest element whose drag box meets the box and whose piece passes through the
// pixel is trimmed within the box; every change sends it back to the whole list.
editor::EditResult referenceEraseOverlap(Workspace& w, const editor::Box& box)
{
    editor::EditResult result;
    int face = w.state.face & 1;
    std::vector<int> index;
    std::vector<std::vector<Point>> pieces;
    auto gather = [&] {
        const garment::ElementList& l = w.drawing.lists[std::size_t(face)];
        index.clear();
        pieces.clear();
        for (int i = garment::elementCount(l); i >= 1; --i) {
            const garment::Element& e = garment::elementAt(l, i);
            editor::Box d = editor::boxOf(garment::startOf(e), garment::endOf(e));
            if (std::max(d.x0, box.x0) <= std::min(d.x1, box.x1) && std::max(d.y0, box.y0) <= std::min(d.y1, box.y1)) {
                index.push_back(i);
                pieces.emplace_back();
                garment::tracePiece(e, w.path, pieces.back());
            }
        }
    };
    gather();
    for (int y = std::max(0, box.y0); y <= std::min(garment::kFaceSize - 1, box.y1); ++y) {
        for (int x = std::max(0, box.x0); x <= std::min(garment::kFaceSize - 1, box.x1); ++x) {
            if (garment::regionAt(w.planes, face, x, y) >= 0)
                continue;
            int found = 0;
            for (std::size_t k = 0; k < index.size() && found == 0; ++k)
                for (const Point& q : pieces[k])
                    if (q.x == x && q.y == y) {
                        found = index[k];
                        break;
                    }
            if (found == 0)
                continue;
            editor::EditResult r = editor::trimElement(w, face, found, {x, y}, &box);
            result.changed |= r.changed;
            result.full |= r.full;
            if (r.changed)
                gather();
        }
    }
    return result;
}

// `filler` short lines in the top rows (inside the template), then strokes of every kind on face 0 with
// drags up to `reach` pixels up to `count` elements, some of them grouped chains of
// lines joined end to start (open and closed).
std::unique_ptr<Workspace> crowdedDrawing(unsigned seed, int count, int reach, bool pictures, int filler = 0)
{
    auto w = editortest::makeWorkspace();
    if (pictures)
        garment::allocatePictures(w->pictures);
    for (int k = 0; garment::elementCount(w->drawing.lists[0]) < filler; ++k) {
        Point a{20 + k % 107 * 6, 20 + k / 107};
        editor::commitStroke(*w, editortest::stroke(1, a, {a.x + 4, a.y}));
    }
    EXPECT_EQ(garment::elementCount(w->drawing.lists[0]), filler);
    std::mt19937 random(seed);
    auto coordinate = [&](int from) {
        return std::clamp(from + int(random() % unsigned(2 * reach + 1)) - reach, 0, garment::kFaceSize - 1);
    };
    int group = 0;
    while (garment::elementCount(w->drawing.lists[0]) < count) {
        Point a{int(random() % 688), int(random() % 688)};
        if (random() % 5 == 0) { // a chain of three or four lines
            ++group;
            Point first = a;
            int sides = 3 + int(random() % 2);
            bool closed = random() % 2 == 0;
            for (int s = 0; s < sides; ++s) {
                Point b = closed && s == sides - 1 ? first : Point{coordinate(a.x), coordinate(a.y)};
                editor::commitStroke(*w, editortest::stroke(1, a, b, group));
                a = b;
            }
            continue;
        }
        Point b{coordinate(a.x), coordinate(a.y)};
        editor::commitStroke(*w, editortest::stroke(int(random() % 6 + 1), a, b));
    }
    return w;
}

void expectSameWork(const Workspace& a, const Workspace& b)
{
    for (int face = 0; face < 2; ++face) {
        const garment::ElementList& la = a.drawing.lists[std::size_t(face)];
        const garment::ElementList& lb = b.drawing.lists[std::size_t(face)];
        ASSERT_EQ(garment::elementCount(la), garment::elementCount(lb)) << "face " << face;
        for (int i = 1; i <= garment::elementCount(la); ++i)
            ASSERT_TRUE(std::equal(std::begin(garment::elementAt(la, i).w), std::end(garment::elementAt(la, i).w),
                                   std::begin(garment::elementAt(lb, i).w)))
                << "element " << i << " of face " << face;
    }
    EXPECT_TRUE(a.planes.region == b.planes.region);
    EXPECT_TRUE(a.planes.endpoint == b.planes.endpoint);
    EXPECT_TRUE(a.pictures.composed.bytes == b.pictures.composed.bytes);
}

// The planes hold what the lists render to afresh, and the picture what they show.
void expectPlanesFollowLists(const Workspace& w)
{
    auto fresh = std::make_unique<Workspace>(w);
    garment::renderPlanes(*fresh, 0);
    EXPECT_TRUE(fresh->planes.region == w.planes.region);
    EXPECT_TRUE(fresh->planes.endpoint == w.planes.endpoint);
    if (!garment::picturesReady(fresh->pictures))
        return;
    garment::composeFaces(*fresh, fresh->pictures.drawingStage, fresh->pictures.composed, 3);
    int differ = 0; // (colours only: composing leaves the fourth byte to the stage picture)
    for (int y = 0; y < garment::kPictureHeight; ++y)
        for (int x = 0; x < garment::kPictureWidth; ++x)
            differ += (garment::pictureAt(fresh->pictures.composed, x, y) ^ garment::pictureAt(w.pictures.composed, x, y)) & 0xffffff ? 1 : 0;
    EXPECT_EQ(differ, 0) << "pixels of the picture that do not show the planes";
}

// Erase overlap on `fast` and the plain form on a copy of it: the same result and work.
// Returns the plain form's result.
editor::EditResult compareWithPlain(Workspace& fast, const editor::Box& box)
{
    auto plain = std::make_unique<Workspace>(fast);
    editor::EditResult rf = editor::eraseOverlap(fast, box);
    editor::EditResult rp = referenceEraseOverlap(*plain, box);
    EXPECT_EQ(rf.changed, rp.changed);
    EXPECT_EQ(rf.full, rp.full);
    expectSameWork(fast, *plain);
    return rp;
}

TEST(EraseOverlapCrowded, LeavesWhatTrimmingAfreshAfterEveryChangeLeaves)
{
    struct Case {
        unsigned seed;
        int count, reach;
        bool pictures;
        editor::Box box;
    };
    const Case cases[] = {
        {1, 400, 160, false, editor::boxOf({200, 200}, {360, 360})},
        {2, 150, 80, true, editor::boxOf({100, 120}, {420, 380})},
        {3, 300, 40, false, editor::boxOf({0, 0}, {687, 687})},      // the whole face: splits galore
        {4, 250, 200, false, editor::boxOf({-40, 600}, {120, 760})}, // hanging over the corner
        {5, 120, 300, true, editor::boxOf({300, 0}, {340, 687})},    // a column
        {6, 900, 8, true, editor::boxOf({0, 0}, {687, 687})},        // small figures, some passing pixels twice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        auto fast = crowdedDrawing(c.seed, c.count, c.reach, c.pictures);
        EXPECT_TRUE(compareWithPlain(*fast, c.box).changed) << "the fixture must give the tool work";
        expectPlanesFollowLists(*fast);
    }
}

// Flat ellipses pass some pixels twice (their two halves meet), so that their own
// coverage must be counted pixel by pixel; lines and grouped chains cross them. Then
// the same drawing with planes that no longer show some of its pixels, as after a
// fault elsewhere: the elements that the planes miss are searched with their own
// pixels taken out.
TEST(EraseOverlapCrowded, FiguresPassingPixelsTwiceAndPlanesOutOfStep)
{
    for (bool outOfStep : {false, true}) {
        SCOPED_TRACE(outOfStep ? "planes out of step" : "planes in step");
        auto fast = editortest::makeWorkspace();
        garment::allocatePictures(fast->pictures);
        std::mt19937 random(11);
        for (int k = 0; k < 160; ++k) {
            Point a{60 + int(random() % 560), 60 + int(random() % 560)};
            editor::commitStroke(*fast, editortest::stroke(2, a, {a.x + 6 + int(random() % 40), a.y + 2}));
        }
        for (int k = 0; k < 120; ++k) {
            Point a{40 + int(random() % 600), 40 + int(random() % 600)};
            Point b{std::clamp(a.x + int(random() % 121) - 60, 0, 687), std::clamp(a.y + int(random() % 121) - 60, 0, 687)};
            editor::commitStroke(*fast, editortest::stroke(k % 3 == 0 ? 1 : int(random() % 6 + 1), a, b, k % 4 == 0 ? 1 + k / 4 : 0));
        }
        if (outOfStep) {
            const garment::ElementList& l = fast->drawing.lists[0];
            std::vector<Point> piece;
            for (int i = 1; i <= garment::elementCount(l); i += 5) {
                garment::tracePiece(garment::elementAt(l, i), fast->path, piece);
                for (std::size_t k = 0; k < piece.size(); k += 9)
                    garment::setRegionAt(fast->planes, 0, piece[k].x, piece[k].y, garment::templateAt(fast->planes, piece[k].x, piece[k].y));
            }
        }
        EXPECT_TRUE(compareWithPlain(*fast, editor::boxOf({50, 50}, {640, 640})).changed)
            << "the fixture must give the tool work";
        if (!outOfStep)
            expectPlanesFollowLists(*fast);
    }
}

TEST(EraseOverlapCrowded, AFullListRefusesSplitsTheSameWay)
{
    auto fast = crowdedDrawing(7, garment::kListCapacity - 2, 120, false, garment::kListCapacity - 300);
    EXPECT_TRUE(compareWithPlain(*fast, editor::boxOf({150, 200}, {500, 550})).full) << "the fixture must fill the list";
    expectPlanesFollowLists(*fast);
}

} // namespace
