// The garment editor's undo and redo history: a base copy of the four element lists
// and a ring of sixteen snapshots, each one list standing for one or two lists of the
// drawing, with the stage and face of the moment it was taken. No rendering here.
#pragma once

#include "garment/garment.h"

#include <array>
#include <cstdint>
#include <memory>

namespace garment {

constexpr int kHistorySlots = 16;

// Flags of a snapshot (header word 1). The list bits are 1 << listIndex(face, stage).
constexpr std::int16_t kHistoryDrawingFront = 0x01;
constexpr std::int16_t kHistoryDrawingBack = 0x02;
constexpr std::int16_t kHistoryFillsFront = 0x04;
constexpr std::int16_t kHistoryFillsBack = 0x08;
constexpr std::int16_t kHistoryListBits = 0x0F;
constexpr std::int16_t kHistoryStage = 0x10;      // taken at the materials stage
constexpr std::int16_t kHistoryFace = 0x20;       // taken with the back face current
constexpr std::int16_t kHistoryPairFirst = 0x40;  // first snapshot of a pair
constexpr std::int16_t kHistoryPairSecond = 0x80; // second snapshot of a pair

// Step kinds: which lists of the current stage a step records.
enum HistoryStep : int {
    kStepCurrentFace = 0, // the current face's list
    kStepOtherFace = 1,   // the other face's list
    kStepBothEmptied = 2, // both lists, just emptied: one snapshot stands for the two
    kStepBothFaces = 3,   // a pair: the current face's list, then the other's
};

// Step k is held in slot (ring + k) mod 16; position 0 is the oldest state that can be
// restored, and everything older is folded into the base.
struct History {
    std::array<ElementList, kListCount> base;     // the lists as they were before step 0
    std::array<ElementList, kHistorySlots> slots; // the ring of snapshots
    int ring = 0;                                 // slot of step 0
    int position = -1;                            // current step, 0..15; -1 before the first
    int count = 0;                                // steps held; later ones are redo steps
};

// What an undo or redo changed; the caller redraws and renders.
struct HistoryMove {
    bool moved = false;        // the position changed and the lists were rebuilt
    bool stageChanged = false; // w.state.stage differs from before
    bool faceChanged = false;  // w.state.face differs from before
};

// A zeroed history, or nullptr when memory runs out (the editor then runs without undo).
std::unique_ptr<History> allocateHistory();
// Copies the four lists into the base and takes a first kStepCurrentFace step, so that
// position 0 is the state at entry.
void startHistory(History& h, Workspace& w);
// Records the lists named by kind (above; unknown kinds are ignored), discarding the
// redo steps. A full ring folds its oldest step into the base; a pair is folded as
// one, so that the oldest position never holds half of one. Clears w.state.elementAdded.
void takeHistoryStep(History& h, Workspace& w, int kind);
bool canUndo(const History& h);
bool canRedo(const History& h);
// Move one position back or forward (a pair counts as one position), rebuild the four
// lists in w.drawing and take the stage and face of the step reached. Nothing happens
// at the oldest position (undo) or the newest (redo).
HistoryMove undoStep(History& h, Workspace& w);
HistoryMove redoStep(History& h, Workspace& w);
// The flags of step k (0..count - 1); 0 for any other k.
std::int16_t stepFlags(const History& h, int k);

} // namespace garment
