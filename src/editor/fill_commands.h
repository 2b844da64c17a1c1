// The materials stage's fill commands on the garment model: a fill click (fill or
// clear one region) and fill exposed (every unfilled region of a face). Both keep the
// fill list in slot order with one element per filled region; no history, no views.
#pragma once

#include "garment/garment.h"
#include "garment/render.h"

struct Program;

namespace editor {

struct FillOutcome {
    bool added = false;                            // the fill list changed (take a history step)
    garment::AppendResult refused = garment::AppendResult::Appended; // Full or Overflow when an append was refused
};

// Fill click at face pixel (x, y) of `face` with slot 1..10, or 0 to clear the region.
// The fill is appended (it paints first; nothing is stored if nothing was painted);
// every older fill element whose seed lies in the area just painted is removed (its
// region now has another material); a clearing element is removed again, any other is
// moved to its sorted place, after the last fill element whose slot is not above its own.
// The fill paints `face` whatever the current face; the composed picture follows when the
// pictures are allocated.
FillOutcome fillClick(garment::Workspace& w, int face, int x, int y, int slot);

// Fills every unfilled (value 0) region of `face` with slot 1..10, one element per region,
// seeded at its first pixel in rows y 0..687, x 0..687 within a row. Stops at the first
// append refused for a full list; a region whose fill overflows is left unfilled and the
// scan goes on. The new elements then move, keeping their order, to after the last older
// fill element whose slot is not above slot.
FillOutcome fillExposed(garment::Workspace& w, int face, int slot);

// Position (1..last + 1) after the last of elements 1..last of l whose slot is not above slot.
int sortedFillPosition(const garment::ElementList& l, int last, int slot);

// Posts message 404 (list full) or 406 (fill overflow) for a refused append.
void reportFill(Program& p, const FillOutcome& o);

} // namespace editor
