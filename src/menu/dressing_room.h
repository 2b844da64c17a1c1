// Screen 1, the dressing room: the hub between the game and the garment editor. It
// shows and previews the stored garments, moves and deletes them, keeps the figure
// choices of the try-on and hands over to the editor, the try-on and the other screens.
#pragma once

#include "program/dressing_state.h"

#include <cstdint>

struct Program;
namespace program {
struct ScreenTable;
}

namespace menu {

DressingState& dressingState(Program& p);
// Back to the values of a fresh start (start-up and tests).
void resetDressingState(Program& p);

// Fills the screen table with screen 1's entries.
void registerDressingRoom(program::ScreenTable& t);

// ---- Rules of the screen, offered for the tests ------------------------------------

// The message (417..426) of the first layering rule the garment mask breaks; 0 when
// the garments may be worn together.
int layeringMessage(std::uint16_t garmentMask);

// The garment menu of base garment t (1..12) with mask m: which of its entries are usable.
struct GarmentMenu {
    bool appendOne = false; // button 39: t holds no garment
    bool saveOne = false;   // button 40: t holds one
    bool move = false;      // button 41: t holds one and has related templates
    bool remove = false;    // button 42: t holds one
};
GarmentMenu garmentMenu(std::uint16_t garmentMask, int t);

// One entry k (0..3) of the move menu of garment t: its target (0: the entry is hidden)
// and whether it is usable (the target holds no garment yet).
struct MoveEntry {
    int target = 0;
    bool usable = false;
};
MoveEntry moveEntry(std::uint16_t garmentMask, int t, int k);

// Refresh bits of the screen.
enum DressingRefresh : int {
    kRefreshPreview = 0x1,
    kRefreshButtons = 0x2,
    kRefreshAccessory = 0x4,
    kRefreshMakeup = 0x8,
    kRefreshCharacter = 0x10,
    kRefreshPose = 0x20,
    kRefreshBackground = 0x40,
    kRefreshLighting = 0x80,
    kRefreshParty = 0x100,
    kRefreshWorkingMakeup = 0x200,
    kRefreshExpression = 0x400,
    kRefreshOverlays = 0x800,
    kRefreshModes = 0x1000,
    kRefreshAll = 0x1FFF,
};
void refreshDressingRoom(Program& p, int bits);

} // namespace menu
