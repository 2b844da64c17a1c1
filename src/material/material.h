// The material record that says how a filled region looks, the eleven-slot material
// table every garment owns, and the holder of the default table that new and deleted
// garments start from.
#pragma once

#include "material/texture_store.h"
#include "raster/surface.h"

#include <array>
#include <cstdint>
#include <vector>

namespace material {

// Twelve 16-bit words on file (the colours are two words each, red in the low byte).
struct MaterialRecord {
    std::int16_t kind = 0;        // 0..3 plain (cloth, sheer, leather, vinyl), 4..9 textured
    std::int16_t texture = 0;     // texture 0..49 within a textured kind
    std::int16_t format = 0;      // 0..6: how the texture becomes colour
    std::int16_t orientation = 0; // 0..3 turned, 4..7 the same with light and dark inverted
    raster::Colour colour1 = 0;   // the main colour
    raster::Colour colour2 = 0;   // the second colour of two-colour formats
    std::int16_t opacity1 = 100;  // percent
    std::int16_t opacity2 = 0;
    std::int16_t brightness1 = 50; // percent
    std::int16_t brightness2 = 0;
};
static_assert(sizeof(MaterialRecord) == 24, "a material record is twelve 16-bit words");

constexpr int kMaterialSlots = 11; // slot 0 and the ten slots fills refer to

using MaterialTable = std::array<MaterialRecord, kMaterialSlots>;

constexpr int kListCapacity = 3600; // entries of the material list

// The long list of materials kept beside the garments, browsed on the materials screen.
struct MaterialList {
    std::vector<MaterialRecord> entries; // at most kListCapacity
    int cursor = -1;                     // the selected entry, -1 for none; edits keep it on its entry
};

// Whole run: the default table is loaded at start-up and copied into every garment's
// table at start-up, on delete and on reset.
struct MaterialStore {
    MaterialTable defaults; // the default material table
    MaterialList list;      // the material list, "tt_l" at start-up
    TextureStore textures;  // the texture store, loaded at start-up
    // The user's list file holds records the list could not take (unreadable lines, a
    // blank line before the end, more than fit, a file too large): saving over it asks
    // first and keeps the file beside it as a backup.
    bool userFileHoldsMore = false;
};

} // namespace material
