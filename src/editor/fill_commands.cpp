// Fill click and fill exposed: appends through the garment model's append (which
// paints and recolours the composed picture), then keeps the fill list in slot order
// with exactly the elements that re-rendering needs to give the same planes.
#include "editor/fill_commands.h"

#include "editor/garment_messages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace editor {

namespace {

bool isMaterialSlot(int slot) { return slot >= 1 && slot <= garment::kMaterialSlotCount; }

// Moves elements [from, to] of l, keeping their order, so that they start at position at
// (at <= from); the elements between move up behind them.
void moveFillsTo(garment::ElementList& l, int from, int to, int at)
{
    if (at >= from || from > to)
        return;
    garment::Element* first = &l.slots[std::size_t(at)];
    std::rotate(first, &l.slots[std::size_t(from)], &l.slots[std::size_t(to) + 1]);
}

// Removes every element among 1..last of fill list l whose seed lies in the area the
// last fill on `face` painted (w.fill.painted): its region has just been repainted, so
// replaying it would only be undone by the new element, or would undo it. Returns the
// number removed. Only seeds that now hold the new value can lie in that area, so the
// painted area is marked only when there is such a seed.
int removeRepaintedFills(garment::Workspace& w, int face, garment::ElementList& l, int last, int value)
{
    const std::int16_t* plane = regionPlane(w.planes, face);
    auto candidate = [&](const garment::Element& e) {
        int x = e.w[garment::kWordStartX], y = e.w[garment::kWordStartY];
        return garment::insideFace(x, y) && plane[garment::planeIndex(x, y)] == value;
    };
    bool any = false;
    for (int i = 1; i <= last && !any; ++i)
        any = candidate(elementAt(l, i));
    if (!any)
        return 0;
    std::vector<bool> painted(std::size_t(garment::kFacePixels), false);
    for (std::uint32_t i : w.fill.painted)
        if (i < std::uint32_t(garment::kFacePixels))
            painted[i] = true;
    int removed = 0;
    for (int i = last; i >= 1; --i) {
        const garment::Element& e = elementAt(l, i);
        if (candidate(e) && painted[garment::planeIndex(e.w[garment::kWordStartX], e.w[garment::kWordStartY])]) {
            removeElement(l, i);
            ++removed;
        }
    }
    return removed;
}

// Marks the 4-connected area of value 0 around (x, y) in skip, without the span
// stack's limit: a region whose fill overflowed is passed over by the rest of the scan.
void markUnfillable(const std::int16_t* plane, int x, int y, std::vector<bool>& skip)
{
    if (skip.empty())
        skip.assign(std::size_t(garment::kFacePixels), false);
    std::vector<std::uint32_t> pending{std::uint32_t(garment::planeIndex(x, y))};
    skip[garment::planeIndex(x, y)] = true;
    while (!pending.empty()) {
        std::uint32_t i = pending.back();
        pending.pop_back();
        int px = int(i / garment::kFaceSize), py = int(i % garment::kFaceSize);
        const int next[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
        for (const auto& n : next) {
            if (!garment::insideFace(n[0], n[1]))
                continue;
            std::size_t j = garment::planeIndex(n[0], n[1]);
            if (skip[j] || plane[j] != garment::kRegionInside)
                continue;
            skip[j] = true;
            pending.push_back(std::uint32_t(j));
        }
    }
}

} // namespace

int sortedFillPosition(const garment::ElementList& l, int last, int slot)
{
    for (int i = std::min(last, garment::elementCount(l)); i >= 1; --i)
        if (garment::elementAt(l, i).w[garment::kWordKind] <= slot)
            return i + 1;
    return 1;
}

FillOutcome fillClick(garment::Workspace& w, int face, int x, int y, int slot)
{
    FillOutcome out;
    // Checked here: the element's words are 16 bits, so a far position would wrap onto the face.
    if (!garment::insideFace(x, y) || slot < 0 || slot > garment::kMaterialSlotCount)
        return out;
    face &= 1;
    garment::ElementList& l = w.drawing.lists[std::size_t(garment::listIndex(face, 1))];
    bool flagBefore = w.state.elementAdded;
    garment::AppendResult r = appendElement(w, garment::listIndex(face, 1), garment::makeFillElement(slot, x, y));
    if (r == garment::AppendResult::Full || r == garment::AppendResult::Overflow)
        out.refused = r;
    if (r != garment::AppendResult::Appended)
        return out;
    int n = garment::elementCount(l); // the new element
    int removed = removeRepaintedFills(w, face, l, n - 1, slot);
    n -= removed;
    if (slot == 0) {
        garment::removeElement(l, n);
        out.added = removed > 0;
        if (!out.added)
            w.state.elementAdded = flagBefore;
        return out;
    }
    moveFillsTo(l, n, n, sortedFillPosition(l, n - 1, slot));
    out.added = true;
    return out;
}

FillOutcome fillExposed(garment::Workspace& w, int face, int slot)
{
    FillOutcome out;
    if (!isMaterialSlot(slot))
        return out; // a fill with slot 0 paints no unfilled region
    face &= 1;
    int list = garment::listIndex(face, 1);
    garment::ElementList& l = w.drawing.lists[std::size_t(list)];
    int before = garment::elementCount(l);
    const std::int16_t* plane = regionPlane(w.planes, face);
    std::vector<bool> skip; // regions whose fill overflowed; allocated on the first
    bool full = false;
    for (int y = 0; y < garment::kFaceSize && !full; ++y) {
        for (int x = 0; x < garment::kFaceSize; ++x) {
            std::size_t i = garment::planeIndex(x, y);
            if (plane[i] != garment::kRegionInside || (!skip.empty() && skip[i]))
                continue;
            garment::AppendResult r = appendElement(w, list, garment::makeFillElement(slot, x, y));
            if (r == garment::AppendResult::Full) {
                out.refused = r;
                full = true;
                break;
            }
            if (r == garment::AppendResult::Overflow) {
                out.refused = r;
                markUnfillable(plane, x, y, skip);
            }
        }
    }
    int n = elementCount(l);
    if (n > before) {
        moveFillsTo(l, before + 1, n, sortedFillPosition(l, before, slot));
        out.added = true;
    }
    return out;
}

void reportFill(Program& p, const FillOutcome& o)
{
    if (o.refused == garment::AppendResult::Full || o.refused == garment::AppendResult::Overflow)
        reportAppend(p, o.refused);
}

} // namespace editor
