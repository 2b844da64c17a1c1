// The accessories as data: each one's category letter and availability, the slot an
// accessory goes into, wearing and taking off, the themed groups' lists and the preview
// pieces of the sprite strip, every value read from the string table checked first.
#pragma once

#include "base/string_table.h"
#include "files/accessory_file.h"

#include <array>
#include <vector>

namespace wardrobe_screens {

constexpr int kCategoryString = 41;     // one letter A..K per accessory
constexpr int kFirstPieceString = 200;  // 200 + n: accessory n's pass and pieces
constexpr int kFirstGroupString = 270;  // 270 + g: themed group g's 21 accessories
constexpr int kFirstAccessoryCaption = 1140;
constexpr int kThemedGroups = 7;
constexpr int kGroupSize = 21;          // three per body part, head .. hip, then other
constexpr int kOtherPart = 6;           // the body-part index of the "other" slots
constexpr int kPreviewViewSize = 344;   // the half-size front view the pieces go on
constexpr int kStripWidth = 120, kStripHeight = 660;

// Category 0..10 (letter - 'A') of accessory n; -1 when n is not 1..70 or its letter is
// not A..K.
int accessoryCategory(const base::StringTable& strings, int n);
// Accessory n's category bit is set in the mask.
bool accessoryAvailable(const base::StringTable& strings, int mask, int n);

// The slot (1..22) accessory n takes when chosen under body part `part` (0..5, or 6 for
// the other slots): "other" accessories always go into their own slot 7 + (n - 55); a
// body-part accessory into part + 1. 0 when the pair does not fit.
int slotFor(int part, int n);
// Wears n in its slot, or takes it off when the slot already holds it. False when
// nothing fits.
bool toggleAccessory(files::AccessorySet& set, int part, int n);
bool wearing(const files::AccessorySet& set, int n);
int otherCount(const files::AccessorySet& set);

// A themed group's 21 accessory numbers (0 for an empty position or a value that is
// not an accessory of that position's part).
std::array<int, kGroupSize> themedGroup(const base::StringTable& strings, int g);

// One piece: the w x h block at (sx, sy) of the strip goes to (x, y) of the view.
struct Piece {
    int x = 0, y = 0, w = 0, h = 0, sx = 0, sy = 0;
};
struct PieceList {
    int pass = 0; // 0 never drawn, 1 first pass, 2 second pass
    std::vector<Piece> pieces; // already clipped to the view and the strip; empty ones dropped
};
// Accessory n's pieces from string 200 + n.
PieceList accessoryPieces(const base::StringTable& strings, int n);
// A piece clipped to both the 344 x 344 view and the 120 x 660 strip; w or h 0 when
// nothing of it is left.
Piece clipPiece(Piece p);

} // namespace wardrobe_screens
