// The undo and redo history of the garment editor. A step copies only the used part of
// a list (header and elements), so steps stay cheap however large the list's capacity;
// undo and redo rebuild each list from the newest snapshot that stands for it.
#include "garment/history.h"

#include <algorithm>
#include <new>

namespace garment {

namespace {

int slotIndex(const History& h, int step)
{
    int i = (h.ring + step) % kHistorySlots;
    return i < 0 ? i + kHistorySlots : i;
}

ElementList& slotOf(History& h, int step) { return h.slots[std::size_t(slotIndex(h, step))]; }
const ElementList& slotOf(const History& h, int step) { return h.slots[std::size_t(slotIndex(h, step))]; }

std::int16_t flagsOf(const ElementList& l) { return l.slots[0].w[1]; }

bool isPairFirst(const History& h, int step) { return (flagsOf(slotOf(h, step)) & kHistoryPairFirst) != 0; }
bool isPairSecond(const History& h, int step) { return (flagsOf(slotOf(h, step)) & kHistoryPairSecond) != 0; }

// The header and the elements in use; the header's count is the one held in range.
void copyUsed(ElementList& to, const ElementList& from)
{
    int n = elementCount(from);
    std::copy_n(from.slots.begin(), n + 1, to.slots.begin());
    to.slots[0].w[0] = std::int16_t(n);
}

// Step 0 into the base copy of each list it stands for; step 1 becomes step 0.
void foldOne(History& h)
{
    const ElementList& s = slotOf(h, 0);
    int bits = flagsOf(s) & kHistoryListBits;
    for (int l = 0; l < kListCount; ++l) {
        if (bits & (1 << l)) {
            copyUsed(h.base[std::size_t(l)], s);
            h.base[std::size_t(l)].slots[0].w[1] = 0;
        }
    }
    h.ring = slotIndex(h, 1);
    --h.position;
    --h.count;
}

// Makes room for one step. The oldest position must be a state the user can stop at,
// so a pair's first half that would become step 0 is folded as well: step 0 is then
// the pair's second half and the oldest state has both halves.
void foldOldest(History& h)
{
    foldOne(h);
    while (h.count >= 2 && isPairFirst(h, 0) && isPairSecond(h, 1))
        foldOne(h);
}

// The two snapshots of a kStepBothFaces step: the current face's list, then the other's.
constexpr int kPairFirst = -1;
constexpr int kPairSecond = -2;

// One snapshot: a step kind other than kStepBothFaces, or one half of a pair.
void takeOneStep(History& h, const Workspace& w, int kind)
{
    int face = w.state.face & 1;
    int stage = w.state.stage & 1;
    bool fromOther = kind == kStepOtherFace || kind == kPairSecond;
    int source = fromOther ? listIndex(1 - face, stage) : listIndex(face, stage);
    int flags = kind == kStepBothEmptied ? (1 << listIndex(0, stage)) | (1 << listIndex(1, stage))
                                         : 1 << source;
    if (stage == 1)
        flags |= kHistoryStage;
    if (face == 1)
        flags |= kHistoryFace;
    if (kind == kPairFirst)
        flags |= kHistoryPairFirst;
    if (kind == kPairSecond)
        flags |= kHistoryPairSecond;

    h.position = std::clamp(h.position, -1, kHistorySlots - 1);
    if (h.position == kHistorySlots - 1)
        foldOldest(h);
    ++h.position;
    h.count = h.position + 1;
    ElementList& slot = slotOf(h, h.position);
    copyUsed(slot, w.drawing.lists[std::size_t(source)]);
    slot.slots[0].w[1] = std::int16_t(flags);
}

// Each list from the newest snapshot at or before the position that stands for it,
// else from the base; the stage and face become those of the step at the position.
HistoryMove restorePosition(const History& h, Workspace& w)
{
    for (int l = 0; l < kListCount; ++l) {
        ElementList& target = w.drawing.lists[std::size_t(l)];
        int n = h.position;
        while (n >= 0 && !(flagsOf(slotOf(h, n)) & (1 << l)))
            --n;
        if (n >= 0) {
            copyUsed(target, slotOf(h, n));
            target.slots[0].w[1] = 0;
        } else {
            copyUsed(target, h.base[std::size_t(l)]);
        }
    }
    std::int16_t flags = flagsOf(slotOf(h, h.position));
    std::int16_t stage = (flags & kHistoryStage) ? 1 : 0;
    std::int16_t face = (flags & kHistoryFace) ? 1 : 0;
    HistoryMove m;
    m.moved = true;
    m.stageChanged = stage != w.state.stage;
    m.faceChanged = face != w.state.face;
    w.state.stage = stage;
    w.state.face = face;
    return m;
}

} // namespace

std::unique_ptr<History> allocateHistory() { return std::unique_ptr<History>(new (std::nothrow) History()); }

void startHistory(History& h, Workspace& w)
{
    for (int l = 0; l < kListCount; ++l)
        copyUsed(h.base[std::size_t(l)], w.drawing.lists[std::size_t(l)]);
    h.ring = 0;
    h.position = -1;
    h.count = 0;
    takeHistoryStep(h, w, kStepCurrentFace);
}

void takeHistoryStep(History& h, Workspace& w, int kind)
{
    if (kind < kStepCurrentFace || kind > kStepBothFaces)
        return;
    if (kind == kStepBothFaces) {
        takeOneStep(h, w, kPairFirst);
        takeOneStep(h, w, kPairSecond);
    } else {
        takeOneStep(h, w, kind);
    }
    w.state.elementAdded = false;
}

bool canUndo(const History& h) { return h.position > 0 && h.position < h.count; }

bool canRedo(const History& h) { return h.position >= 0 && h.position < h.count - 1; }

HistoryMove undoStep(History& h, Workspace& w)
{
    if (!canUndo(h))
        return {};
    // From a pair's second half past its first: the state before the pair.
    int p = h.position - 1;
    if (p > 0 && isPairFirst(h, p))
        --p;
    h.position = p;
    return restorePosition(h, w);
}

HistoryMove redoStep(History& h, Workspace& w)
{
    if (!canRedo(h))
        return {};
    // Onto a pair's first half and on to its second: the state after the pair.
    int p = h.position + 1;
    if (isPairFirst(h, p) && p + 1 < h.count && isPairSecond(h, p + 1))
        ++p;
    h.position = p;
    return restorePosition(h, w);
}

std::int16_t stepFlags(const History& h, int k)
{
    if (k < 0 || k >= h.count || k >= kHistorySlots)
        return 0;
    return flagsOf(slotOf(h, k));
}

} // namespace garment
