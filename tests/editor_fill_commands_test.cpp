// The materials stage's fill commands: after every fill click, clear and fill exposed
// the planes and the composed picture equal a render from the lists alone, the fill
// lists stay in slot order with one element per filled region, and refusals report.
#include "program/program.h"
#include "editor/drawing_tools.h"
#include "editor/fill_commands.h"
#include "garment/garment.h"
#include "garment/render.h"
#include "editor_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using garment::AppendResult;
using garment::ElementList;
using garment::Workspace;
using raster::Point;

using editortest::makeWorkspace;
using editortest::stroke;

// The square garment cut by three columns and two rows of lines into twelve regions.
constexpr int kColumnLines[] = {180, 344, 508};
constexpr int kRowLines[] = {235, 453};
constexpr Point kCell[3][4] = {{{98, 125}, {262, 125}, {426, 125}, {590, 125}},
                               {{98, 344}, {262, 344}, {426, 344}, {590, 344}},
                               {{98, 562}, {262, 562}, {426, 562}, {590, 562}}};

// Drawing element 1 of the front is the column line at x 180.
std::unique_ptr<Workspace> makeGrid()
{
    auto w = makeWorkspace();
    for (int x : kColumnLines)
        editor::commitStroke(*w, stroke(1, {x, 16}, {x, 672}));
    for (int y : kRowLines)
        editor::commitStroke(*w, stroke(1, {16, y}, {672, y}));
    EXPECT_TRUE(garment::allocatePictures(w->pictures));
    raster::Surface& base = garment::stagePicture(w->pictures, 1);
    for (int y = 0; y < garment::kPictureHeight; ++y)
        for (int x = 0; x < garment::kPictureWidth; ++x)
            garment::setPictureAt(base, x, y, raster::rgb(x % 256, y % 256, (x + y) % 256));
    for (int s = 1; s <= garment::kMaterialSlotCount; ++s) {
        w->materials[std::size_t(s)].kind = 0;
        w->materials[std::size_t(s)].colour1 = raster::rgb(20 * s, 255 - 20 * s, 7 * s);
        w->materials[std::size_t(s)].opacity1 = std::int16_t(s % 2 ? 100 : 60); // even slots show the base
    }
    w->state.stage = 1;
    garment::renderGarment(*w);
    return w;
}

std::vector<int> slotsOf(const ElementList& l)
{
    std::vector<int> slots;
    for (int i = 1; i <= garment::elementCount(l); ++i)
        slots.push_back(garment::elementAt(l, i).w[garment::kWordKind]);
    return slots;
}

// The live planes and composed picture against a render of the lists from scratch.
void expectSameAsRerender(Workspace& w, const std::string& where)
{
    auto live = std::make_unique<garment::Planes>(w.planes);
    std::vector<std::uint8_t> composed = w.pictures.composed.bytes;
    garment::renderGarment(w);
    EXPECT_TRUE(live->region == w.planes.region) << where << ": the region planes differ from a re-render";
    EXPECT_TRUE(composed == w.pictures.composed.bytes) << where << ": the composed picture differs";
    for (int list = 2; list < 4; ++list) {
        std::vector<int> slots = slotsOf(w.drawing.lists[std::size_t(list)]);
        EXPECT_TRUE(std::is_sorted(slots.begin(), slots.end()))
            << where << ": list " << list << " out of order";
    }
}

enum class Op {
    Click,    // fillClick(face, at, slot)
    Exposed,  // fillExposed(face, slot)
    Line,     // a line from at to to on face at the drawing stage, then back to the materials stage
    DropLine, // drawing element `slot` of face removed, as an undo at the drawing stage would
    Stuff,    // `count` fill elements of slot, seeded outside the garment, pushed onto face's list
};

struct Step {
    Op op = Op::Click;                             // what the step does
    int face = 0;                                  // the face it works on
    Point at{};                                    // click position, or where a line starts
    int slot = 0;                                  // fill slot; for DropLine the element number
    Point to{};                                    // where a line ends
    int count = 0;                                 // elements pushed by Stuff
    bool added = false;                            // expected outcome of Click and Exposed
    AppendResult refused = AppendResult::Appended; // likewise
};

struct RegionValue {
    int face;  // 0 front, 1 back
    Point at;  // a pixel of the region
    int value; // its region value after the sequence
};

struct Sequence {
    const char* name;                // what the sequence shows
    std::vector<Step> steps;         // run in order on a fresh grid
    std::vector<int> front;          // the front fill list's first slots
    int frontCount;                  // and its length
    std::vector<int> back;           // the back fill list
    std::vector<RegionValue> values; // region values at the end
};

void runStep(Workspace& w, const Step& s, const std::string& where)
{
    editor::FillOutcome o;
    switch (s.op) {
    case Op::Click:
        o = editor::fillClick(w, s.face, s.at.x, s.at.y, s.slot);
        break;
    case Op::Exposed:
        o = editor::fillExposed(w, s.face, s.slot);
        break;
    case Op::Line:
        w.state.stage = 0;
        w.state.face = std::int16_t(s.face);
        editor::commitStroke(w, stroke(1, s.at, s.to));
        w.state.stage = 1;
        w.state.face = 0;
        garment::renderGarment(w);
        return;
    case Op::DropLine:
        garment::removeElement(w.drawing.lists[std::size_t(s.face)], s.slot);
        garment::renderGarment(w);
        return;
    case Op::Stuff:
        for (int i = 0; i < s.count; ++i)
            ASSERT_TRUE(garment::pushElement(w.drawing.lists[std::size_t(2 + s.face)],
                                            garment::makeFillElement(s.slot, 5, 5)));
        return;
    }
    EXPECT_EQ(o.added, s.added) << where;
    EXPECT_EQ(int(o.refused), int(s.refused)) << where;
}

Step click(Point at, int slot, bool added, int face = 0)
{
    return {.op = Op::Click, .face = face, .at = at, .slot = slot, .added = added};
}

Step exposed(int slot, bool added, int face = 0, AppendResult refused = AppendResult::Appended)
{
    return {.op = Op::Exposed, .face = face, .slot = slot, .added = added, .refused = refused};
}

TEST(FillCommands, EverySequenceMatchesARenderFromTheLists)
{
    const Point a = kCell[0][0], b = kCell[0][1], c = kCell[1][2], d = kCell[2][3], e = kCell[1][0];
    const Sequence sequences[] = {
        {"the same region twice with one slot stores one element",
         {click(a, 3, true), click({a.x + 30, a.y + 40}, 3, false)},
         {3}, 1, {}, {{0, a, 3}}},
        {"a refill replaces the region's element",
         {click(a, 3, true), click({a.x - 40, a.y}, 5, true)},
         {5}, 1, {}, {{0, a, 5}}},
        {"clearing a filled region leaves no element and the region unfilled",
         {click(a, 3, true), click(b, 4, true), click(a, 0, true)},
         {4}, 1, {}, {{0, a, 0}, {0, b, 4}}},
        {"clearing an unfilled region changes nothing",
         {click(a, 0, false)},
         {}, 0, {}, {{0, a, 0}}},
        {"clicks on a line, the outline, outside and off the face store nothing",
         {click({180, 100}, 2, false), click({16, 300}, 2, false), click({5, 5}, 2, false),
          click({-1, 300}, 2, false), click({688, 300}, 2, false), click({65536 + 98, 125}, 2, false),
          click(a, 11, false), click(a, -1, false)},
         {}, 0, {}, {{0, a, 0}, {0, {180, 100}, -1}}},
        {"mixed clicks and refills keep the list in slot order",
         {click(a, 5, true), click(b, 2, true), click(c, 7, true), click(d, 2, true), click(e, 9, true),
          click(kCell[2][0], 1, true), click(a, 3, true), click(c, 10, true)},
         {1, 2, 2, 3, 9, 10}, 6, {}, {{0, a, 3}, {0, c, 10}, {0, d, 2}}},
        {"fill exposed adds one element per unfilled region",
         {click(a, 4, true), click(d, 8, true), exposed(6, true), exposed(6, false), exposed(2, false)},
         {4, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 8}, 12, {}, {{0, a, 4}, {0, b, 6}, {0, d, 8}}},
        {"fill exposed then refills and clears",
         {exposed(5, true), click(b, 1, true), click(c, 0, true), click(c, 7, true)},
         {1, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 7}, 12, {}, {{0, b, 1}, {0, c, 7}}},
        {"the back face fills while the front is current",
         {exposed(3, true, 1), click(a, 6, true, 1), click(a, 2, true)},
         {2}, 1, {6}, {{1, a, 6}, {1, d, 6}, {0, a, 2}, {0, d, 0}}},
        {"regions merged by a removed line keep one element after a refill",
         {click(a, 7, true), click(b, 2, true),
          {.op = Op::DropLine, .face = 0, .slot = 1}, // the column line between a and b
          click(b, 1, true)},
         {1}, 1, {}, {{0, a, 1}, {0, b, 1}}},
        {"a seed covered by a later line does not stand in for the refilled region",
         {click(a, 7, true), click(b, 7, true),
          {.op = Op::Line, .face = 0, .at = {16, 125}, .to = {180, 125}}, // through a's seed
          click({b.x, b.y + 30}, 3, true)},
         {3, 7}, 2, {}, {{0, b, 3}, {0, {a.x, a.y - 30}, 0}}},
        {"a full list stops fill exposed and refuses clicks",
         {click(a, 4, true), {.op = Op::Stuff, .face = 0, .slot = 9, .count = garment::kListCapacity - 4},
          exposed(6, true, 0, AppendResult::Full),
          {.op = Op::Click, .face = 0, .at = a, .slot = 1, .refused = AppendResult::Full},
          {.op = Op::Click, .face = 0, .at = a, .slot = 0, .refused = AppendResult::Full}},
         {4, 6, 6, 6, 9, 9}, garment::kListCapacity, {}, {{0, a, 4}, {0, b, 6}, {0, kCell[1][0], 0}}},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.name);
        auto w = makeGrid();
        for (std::size_t i = 0; i < s.steps.size(); ++i) {
            std::string where = "step " + std::to_string(i + 1);
            runStep(*w, s.steps[i], where);
            expectSameAsRerender(*w, where);
        }
        std::vector<int> front = slotsOf(w->drawing.lists[2]);
        EXPECT_EQ(int(front.size()), s.frontCount);
        front.resize(std::min(front.size(), s.front.size()));
        EXPECT_EQ(front, s.front);
        EXPECT_EQ(slotsOf(w->drawing.lists[3]), s.back);
        for (const RegionValue& v : s.values)
            EXPECT_EQ(garment::regionAt(w->planes, v.face, v.at.x, v.at.y), v.value)
                << "face " << v.face << " at " << v.at.x << "," << v.at.y;
    }
}

TEST(FillCommands, FillExposedSeedsEachRegionAtItsFirstPixelInRowOrder)
{
    auto w = makeGrid();
    editor::fillClick(*w, 0, kCell[1][1].x, kCell[1][1].y, 9);
    editor::fillClick(*w, 0, kCell[2][2].x, kCell[2][2].y, 1);
    auto before = std::make_unique<garment::Planes>(w->planes);
    ASSERT_TRUE(editor::fillExposed(*w, 0, 4).added);
    const ElementList& l = w->drawing.lists[2];
    ASSERT_EQ(garment::elementCount(l), 12);
    EXPECT_EQ(garment::elementAt(l, 1).w[garment::kWordKind], 1);
    EXPECT_EQ(garment::elementAt(l, 12).w[garment::kWordKind], 9);
    Point previous{-1, -1};
    for (int i = 2; i <= 11; ++i) {
        const garment::Element& e = garment::elementAt(l, i);
        Point seed = garment::startOf(e);
        EXPECT_EQ(e.w[garment::kWordKind], 4);
        EXPECT_TRUE(seed.y > previous.y || (seed.y == previous.y && seed.x > previous.x))
            << "element " << i << " is out of scan order";
        previous = seed;
        // No unfilled pixel of the region comes earlier in row order: the one above and the
        // one to the left were not unfilled before the fill.
        EXPECT_EQ(garment::regionAt(*before, 0, seed.x, seed.y), 0);
        EXPECT_NE(garment::regionAt(*before, 0, seed.x - 1, seed.y), 0);
        EXPECT_NE(garment::regionAt(*before, 0, seed.x, seed.y - 1), 0);
    }
}

TEST(FillCommands, FillExposedPassesOverARegionWhoseFillOverflows)
{
    auto w = makeWorkspace();
    // Above row 600 the garment is a comb of one-pixel posts, too many spans for one fill.
    for (int x = 17; x < 672; ++x)
        for (int y = 17; y < 600; ++y)
            if (x % 2 == 1 && y % 2 == 1)
                w->planes.shape[garment::planeIndex(x, y)] = garment::kRegionOutline;
    editor::commitStroke(*w, stroke(1, {16, 600}, {672, 600}));
    ASSERT_TRUE(garment::allocatePictures(w->pictures));
    w->state.stage = 1;
    garment::renderGarment(*w);
    editor::FillOutcome o = editor::fillExposed(*w, 0, 5);
    EXPECT_TRUE(o.added);
    EXPECT_EQ(int(o.refused), int(AppendResult::Overflow));
    EXPECT_EQ(slotsOf(w->drawing.lists[2]), std::vector<int>{5}) << "the region below the line is filled";
    EXPECT_EQ(garment::regionAt(w->planes, 0, 344, 640), 5);
    EXPECT_EQ(garment::regionAt(w->planes, 0, 18, 18), 0);
    expectSameAsRerender(*w, "after fill exposed");
    EXPECT_EQ(int(editor::fillClick(*w, 0, 18, 18, 2).refused), int(AppendResult::Overflow));
    EXPECT_EQ(garment::elementCount(w->drawing.lists[2]), 1);
}

TEST(FillCommands, ClicksSetTheElementAddedFlagOnlyWhenTheListChanged)
{
    auto w = makeGrid();
    const Point a = kCell[0][0];
    w->state.elementAdded = false;
    EXPECT_FALSE(editor::fillClick(*w, 0, a.x, a.y, 0).added);
    EXPECT_FALSE(w->state.elementAdded) << "clearing an unfilled region";
    // A region painted without an element (as a fill is rendered from a list) is cleared
    // without a list change.
    garment::renderFillElement(*w, 0, garment::makeFillElement(3, a.x, a.y), true);
    EXPECT_FALSE(editor::fillClick(*w, 0, a.x, a.y, 0).added);
    EXPECT_FALSE(w->state.elementAdded) << "clearing a region no element fills";
    EXPECT_EQ(garment::regionAt(w->planes, 0, a.x, a.y), 0);
    expectSameAsRerender(*w, "after the clear");
    EXPECT_TRUE(editor::fillClick(*w, 0, a.x, a.y, 3).added);
    EXPECT_TRUE(w->state.elementAdded);
    w->state.elementAdded = false;
    EXPECT_TRUE(editor::fillClick(*w, 0, a.x, a.y, 0).added);
    EXPECT_TRUE(w->state.elementAdded) << "clearing removes an element";
}

TEST(FillCommands, SortedPositionIsAfterTheLastSlotNotAbove)
{
    ElementList l;
    garment::clearList(l);
    for (int slot : {2, 4, 4, 7})
        garment::pushElement(l, garment::makeFillElement(slot, 0, 0));
    const int cases[][3] = {{1, 4, 1}, {2, 4, 2}, {4, 4, 4}, {5, 4, 4}, {10, 4, 5}, {7, 3, 4}, {3, 0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(editor::sortedFillPosition(l, c[1], c[0]), c[2]) << "slot " << c[0] << " among " << c[1];
}

TEST(FillCommands, RefusalsPostTheirMessages)
{
    const struct {
        AppendResult refused;
        int message;
    } cases[] = {{AppendResult::Appended, 0}, {AppendResult::Empty, 0}, {AppendResult::Full, 4},
                 {AppendResult::Overflow, 6}};
    for (const auto& c : cases) {
        auto p = std::make_unique<Program>();
        editor::reportFill(*p, {.added = false, .refused = c.refused});
        EXPECT_EQ(p->shell.messageRequest, c.message) << int(c.refused);
    }
}

} // namespace
