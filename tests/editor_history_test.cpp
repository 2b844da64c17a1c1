// Tests of the editor's undo and redo history: edits are simulated by changing the
// working lists directly and taking the step the editor's command would take.
#include "garment/history.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace garment;

// A reopened garment: two front lines and one back line.
struct Session {
    std::unique_ptr<garment::Workspace> w = std::make_unique<garment::Workspace>();
    std::unique_ptr<garment::History> h = garment::allocateHistory();
    int serial = 0;   // numbers the pushed elements so that every one differs
    garment::HistoryMove last; // the last undo or redo
};

garment::Element nextElement(Session& s)
{
    int n = ++s.serial;
    if (s.w->state.stage == 1)
        return garment::makeFillElement(1 + n % garment::kMaterialSlotCount, n, n + 1);
    return garment::makeDrawingElement(1, 0, {n, 10}, {n, 20}, {n, 10}, {n, 20});
}

garment::ElementList& stageList(Session& s, int face) { return s.w->drawing.lists[garment::listIndex(face, s.w->state.stage)]; }

void startSession(Session& s)
{
    ASSERT_NE(s.h, nullptr);
    for (int i = 0; i < 2; ++i)
        garment::pushElement(s.w->drawing.lists[0], nextElement(s));
    garment::pushElement(s.w->drawing.lists[1], nextElement(s));
    garment::startHistory(*s.h, *s.w);
}

// One letter per editor action:
//   D add to the current face (a line, or a fill at the materials stage)   O add to the other face
//   F switch face   M to the materials stage   B back to the drawing stage   P fill both faces
//   N replace the current face's list by three new elements   X empty both lists of the stage
//   E empty everything (to the drawing stage)   U undo   R redo
void apply(Session& s, char op)
{
    garment::Workspace& w = *s.w;
    garment::EditorState& st = w.state;
    switch (op) {
    case 'D':
        garment::pushElement(stageList(s, st.face), nextElement(s));
        st.elementAdded = true;
        garment::takeHistoryStep(*s.h, w, garment::kStepCurrentFace);
        break;
    case 'N':
        garment::clearList(stageList(s, st.face));
        for (int i = 0; i < 3; ++i)
            pushElement(stageList(s, st.face), nextElement(s));
        takeHistoryStep(*s.h, w, garment::kStepCurrentFace);
        break;
    case 'O':
        pushElement(stageList(s, 1 - st.face), nextElement(s));
        takeHistoryStep(*s.h, w, garment::kStepOtherFace);
        break;
    case 'F':
        st.face = std::int16_t(1 - st.face);
        takeHistoryStep(*s.h, w, garment::kStepCurrentFace);
        break;
    case 'M':
    case 'B':
        clearList(w.drawing.lists[2]);
        clearList(w.drawing.lists[3]);
        st.stage = op == 'M' ? 1 : 0;
        st.face = 0;
        takeHistoryStep(*s.h, w, op == 'M' ? garment::kStepBothEmptied : garment::kStepCurrentFace);
        break;
    case 'P': {
        garment::Element e = nextElement(s);
        pushElement(w.drawing.lists[2], e);
        pushElement(w.drawing.lists[3], e);
        takeHistoryStep(*s.h, w, garment::kStepBothFaces);
        break;
    }
    case 'X':
        clearList(stageList(s, 0));
        clearList(stageList(s, 1));
        takeHistoryStep(*s.h, w, garment::kStepBothEmptied);
        break;
    case 'E':
        for (garment::ElementList& l : w.drawing.lists)
            clearList(l);
        st.stage = 0;
        st.face = 0;
        takeHistoryStep(*s.h, w, garment::kStepBothEmptied);
        break;
    case 'U':
        s.last = garment::undoStep(*s.h, w);
        break;
    case 'R':
        s.last = garment::redoStep(*s.h, w);
        break;
    default:
        FAIL() << "unknown action " << op;
    }
}

void applyAll(Session& s, const std::string& ops)
{
    for (char op : ops)
        apply(s, op);
}

std::array<int, garment::kListCount> counts(const garment::Workspace& w)
{
    std::array<int, garment::kListCount> n{};
    for (int l = 0; l < garment::kListCount; ++l)
        n[std::size_t(l)] = garment::elementCount(w.drawing.lists[std::size_t(l)]);
    return n;
}

// The header and the elements in use.
std::vector<garment::Element> usedPart(const garment::ElementList& l)
{
    return {l.slots.begin(), l.slots.begin() + garment::elementCount(l) + 1};
}

bool samePart(const std::vector<garment::Element>& a, const std::vector<garment::Element>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(garment::Element)) == 0;
}

} // namespace

TEST(EditorHistory, WithoutAStartNothingMoves)
{
    auto w = std::make_unique<garment::Workspace>();
    auto h = garment::allocateHistory();
    ASSERT_NE(h, nullptr);
    garment::pushElement(w->drawing.lists[0], garment::makeDrawingElement(1, 0, {1, 1}, {2, 2}, {1, 1}, {2, 2}));
    EXPECT_FALSE(garment::canUndo(*h));
    EXPECT_FALSE(garment::canRedo(*h));
    EXPECT_FALSE(garment::undoStep(*h, *w).moved);
    EXPECT_FALSE(garment::redoStep(*h, *w).moved);
    EXPECT_EQ(garment::elementCount(w->drawing.lists[0]), 1);
}

// Twenty lines drawn: the ring holds the last fifteen as undo steps, the state before
// them is folded into the base, and every restored list equals the one it was.
TEST(EditorHistory, TwentyStepsKeepFifteenUndos)
{
    Session s;
    startSession(s);
    std::vector<std::vector<garment::Element>> states{usedPart(s.w->drawing.lists[0])};
    for (int i = 0; i < 20; ++i) {
        apply(s, 'D');
        states.push_back(usedPart(s.w->drawing.lists[0]));
    }
    for (int i = 1; i <= 15; ++i) {
        apply(s, 'U');
        ASSERT_TRUE(s.last.moved) << "undo " << i;
        EXPECT_TRUE(samePart(usedPart(s.w->drawing.lists[0]), states[std::size_t(20 - i)])) << "undo " << i;
    }
    EXPECT_EQ(garment::elementCount(s.w->drawing.lists[0]), 2 + 5);
    EXPECT_FALSE(garment::canUndo(*s.h));
    apply(s, 'U');
    EXPECT_FALSE(s.last.moved);
    EXPECT_EQ(garment::elementCount(s.w->drawing.lists[0]), 2 + 5);

    for (int i = 1; i <= 15; ++i) {
        apply(s, 'R');
        ASSERT_TRUE(s.last.moved) << "redo " << i;
        EXPECT_TRUE(samePart(usedPart(s.w->drawing.lists[0]), states[std::size_t(5 + i)])) << "redo " << i;
    }
    EXPECT_EQ(garment::elementCount(s.w->drawing.lists[0]), 2 + 20);
    EXPECT_FALSE(garment::canRedo(*s.h));
    apply(s, 'R');
    EXPECT_FALSE(s.last.moved);
    EXPECT_EQ(garment::elementCount(s.w->drawing.lists[1]), 1);
}

// Every undo gives back exactly the lists, stage and face before the last action, and
// every redo those after it, element for element (a replaced list reuses the slots).
TEST(EditorHistory, UndoAndRedoRestoreEveryElement)
{
    struct State {
        std::array<std::vector<garment::Element>, garment::kListCount> lists;
        int stage = 0, face = 0;
    };
    auto capture = [](const garment::Workspace& w) {
        State st;
        for (int l = 0; l < garment::kListCount; ++l)
            st.lists[std::size_t(l)] = usedPart(w.drawing.lists[std::size_t(l)]);
        st.stage = w.state.stage;
        st.face = w.state.face;
        return st;
    };
    auto expectState = [&](const garment::Workspace& w, const State& want, const std::string& where) {
        State got = capture(w);
        for (std::size_t l = 0; l < garment::kListCount; ++l)
            EXPECT_TRUE(samePart(got.lists[l], want.lists[l])) << where << " list " << l;
        EXPECT_EQ(got.stage, want.stage) << where;
        EXPECT_EQ(got.face, want.face) << where;
    };
    const std::string ops = "NDFNOMNDPNFNXB";
    Session s;
    startSession(s);
    std::vector<State> states{capture(*s.w)};
    for (char op : ops) {
        apply(s, op);
        states.push_back(capture(*s.w));
    }
    for (std::size_t i = ops.size(); i > 0; --i) {
        apply(s, 'U');
        expectState(*s.w, states[i - 1], "undo of " + std::string(1, ops[i - 1]));
    }
    EXPECT_FALSE(garment::canUndo(*s.h));
    for (std::size_t i = 0; i < ops.size(); ++i) {
        apply(s, 'R');
        expectState(*s.w, states[i + 1], "redo of " + std::string(1, ops[i]));
    }
    EXPECT_FALSE(garment::canRedo(*s.h));
}

TEST(EditorHistory, SequencesRestoreListsStageAndFace)
{
    struct Case {
        const char* ops;
        std::array<int, garment::kListCount> lists; // element counts: drawing front, back, fills front, back
        int stage, face;
        bool undo, redo; // canUndo, canRedo afterwards
    };
    const Case cases[] = {
        {"U", {2, 1, 0, 0}, 0, 0, false, false},          // undo at entry does nothing
        {"DDDUU", {3, 1, 0, 0}, 0, 0, true, true},
        {"DDUU", {2, 1, 0, 0}, 0, 0, false, true},        // back to the entry state
        {"DDUUR", {3, 1, 0, 0}, 0, 0, true, true},
        {"DDUDR", {4, 1, 0, 0}, 0, 0, true, false},       // a new step drops the redo steps
        {"DOOU", {3, 2, 0, 0}, 0, 0, true, true},
        {"DFDUU", {3, 1, 0, 0}, 0, 0, true, true},        // undo across a face switch
        {"DFDU", {3, 1, 0, 0}, 0, 1, true, true},
        {"DOXUR", {0, 0, 0, 0}, 0, 0, true, false},       // both lists emptied, one snapshot
        {"XDU", {0, 0, 0, 0}, 0, 0, true, true},          // the back list comes from that snapshot
        {"DMPBU", {3, 1, 1, 1}, 1, 0, true, true},        // undo the return to drawing
        {"MPU", {2, 1, 0, 0}, 1, 0, true, true},          // the fill pair undone as one
        {"MPUR", {2, 1, 1, 1}, 1, 0, true, false},        // and redone as one
        {"MPDUU", {2, 1, 0, 0}, 1, 0, true, true},
        {"MFDUU", {2, 1, 0, 0}, 1, 0, true, true},        // fills of the back face
        {"MFDU", {2, 1, 0, 0}, 1, 1, true, true},
        {"DMPEDMUURR", {1, 0, 0, 0}, 1, 0, true, false},  // everything deleted at the materials stage
        {"DMU", {3, 1, 0, 0}, 0, 0, true, true},          // undo the stage change
    };
    for (const Case& c : cases) {
        Session s;
        startSession(s);
        applyAll(s, c.ops);
        EXPECT_EQ(counts(*s.w), c.lists) << c.ops;
        EXPECT_EQ(s.w->state.stage, c.stage) << c.ops;
        EXPECT_EQ(s.w->state.face, c.face) << c.ops;
        EXPECT_EQ(garment::canUndo(*s.h), c.undo) << c.ops;
        EXPECT_EQ(garment::canRedo(*s.h), c.redo) << c.ops;
    }
}

TEST(EditorHistory, MovesReportStageAndFaceChanges)
{
    struct Case {
        const char* ops; // the last one is the move
        bool moved, stageChanged, faceChanged;
    };
    const Case cases[] = {
        {"DU", true, false, false},
        {"FU", true, false, true},
        {"FUR", true, false, true},
        {"DMU", true, true, false},
        {"FMU", true, true, true},  // the step before the stage change had the back face current
        {"MPUR", true, false, false},
        {"U", false, false, false},
        {"DR", false, false, false},
    };
    for (const Case& c : cases) {
        Session s;
        startSession(s);
        applyAll(s, c.ops);
        EXPECT_EQ(s.last.moved, c.moved) << c.ops;
        EXPECT_EQ(s.last.stageChanged, c.stageChanged) << c.ops;
        EXPECT_EQ(s.last.faceChanged, c.faceChanged) << c.ops;
    }
}

TEST(EditorHistory, StepFlagsNameListsStageFaceAndPair)
{
    struct Case {
        const char* before; // sets the stage and face
        int kind;
        int newest, beforeNewest; // flags of the last step and the one before it (pairs)
    };
    const Case cases[] = {
        {"", garment::kStepCurrentFace, 0x01, -1},
        {"F", garment::kStepCurrentFace, 0x22, -1},
        {"", garment::kStepOtherFace, 0x02, -1},
        {"F", garment::kStepOtherFace, 0x21, -1},
        {"M", garment::kStepCurrentFace, 0x14, -1},
        {"MF", garment::kStepOtherFace, 0x34, -1},
        {"", garment::kStepBothEmptied, 0x03, -1},
        {"MF", garment::kStepBothEmptied, 0x3C, -1},
        {"M", garment::kStepBothFaces, 0x98, 0x54},
        {"MF", garment::kStepBothFaces, 0xB4, 0x78},
    };
    for (const Case& c : cases) {
        Session s;
        startSession(s);
        applyAll(s, c.before);
        int before = s.h->count;
        s.w->state.elementAdded = true;
        garment::takeHistoryStep(*s.h, *s.w, c.kind);
        EXPECT_FALSE(s.w->state.elementAdded) << c.before << c.kind;
        EXPECT_EQ(garment::stepFlags(*s.h, s.h->count - 1), c.newest) << c.before << c.kind;
        if (c.beforeNewest >= 0) {
            EXPECT_EQ(s.h->count, before + 2);
            EXPECT_EQ(garment::stepFlags(*s.h, s.h->count - 2), c.beforeNewest) << c.before << c.kind;
        } else {
            EXPECT_EQ(s.h->count, before + 1);
        }
    }
}

TEST(EditorHistory, UnknownKindsTakeNoStep)
{
    Session s;
    startSession(s);
    for (int kind : {-2, -1, 4}) {
        garment::takeHistoryStep(*s.h, *s.w, kind);
        EXPECT_EQ(s.h->count, 1) << kind;
        EXPECT_EQ(s.h->position, 0) << kind;
    }
}

// A pair carried to the oldest end of the ring by later steps is never split: at every
// position reached by undo and redo, and after a new step taken at the oldest one,
// the back fill of the pair is present exactly when its front fill is.
TEST(EditorHistory, FoldingNeverLeavesHalfAPair)
{
    for (int pre = 0; pre <= 2; ++pre) {
        for (int after = 8; after <= 20; ++after) {
            std::string label = "pre " + std::to_string(pre) + " after " + std::to_string(after);
            Session s;
            startSession(s);
            auto whole = [&] {
                std::array<int, garment::kListCount> n = counts(*s.w);
                return n[3] == (n[2] > pre ? 1 : 0);
            };
            applyAll(s, "M" + std::string(std::size_t(pre), 'D') + "P");
            for (int i = 0; i < after; ++i) {
                apply(s, 'D');
                ASSERT_EQ(garment::stepFlags(*s.h, 0) & garment::kHistoryPairFirst, 0) << label;
            }
            std::array<int, garment::kListCount> top = counts(*s.w);
            int undos = 0;
            for (apply(s, 'U'); s.last.moved; apply(s, 'U')) {
                ++undos;
                EXPECT_TRUE(whole()) << label << " undo " << undos;
            }
            EXPECT_LE(undos, garment::kHistorySlots - 1) << label;
            std::array<int, garment::kListCount> oldest = counts(*s.w);
            for (int i = 0; i < undos; ++i) {
                apply(s, 'R');
                EXPECT_TRUE(whole()) << label << " redo " << i;
            }
            EXPECT_EQ(counts(*s.w), top) << label;

            // Back at the oldest position, a new step and its undo and redo.
            for (int i = 0; i < undos; ++i)
                apply(s, 'U');
            EXPECT_EQ(counts(*s.w), oldest) << label;
            for (char op : std::string("FUR")) {
                apply(s, op);
                EXPECT_TRUE(whole()) << label << " after " << op;
            }
        }
    }
}

TEST(EditorHistory, FullListRestoredWhole)
{
    Session s;
    startSession(s);
    garment::ElementList& front = s.w->drawing.lists[0];
    while (garment::pushElement(front, nextElement(s))) {
    }
    ASSERT_EQ(garment::elementCount(front), garment::kListCapacity);
    apply(s, 'F');
    apply(s, 'F');
    std::vector<garment::Element> full = usedPart(front);
    apply(s, 'X');
    ASSERT_EQ(garment::elementCount(front), 0);
    apply(s, 'U');
    EXPECT_TRUE(samePart(usedPart(front), full));
    EXPECT_EQ(garment::elementCount(s.w->drawing.lists[1]), 1);
    apply(s, 'R');
    EXPECT_EQ(counts(*s.w), (std::array<int, garment::kListCount>{0, 0, 0, 0}));
}
