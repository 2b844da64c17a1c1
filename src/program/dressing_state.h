// The dressing room's state in the program record: the figure choices the try-on
// reads and the request it hands to the file browser. The screen is in
// src/menu/dressing_room.h.
#pragma once

#include "files/accessory_file.h"
#include "raster/surface.h"
#include "wardrobe/makeup.h"

#include <cstdint>

namespace menu {

// What the file browser is asked to do when the dressing room opens it.
struct BrowserRequest {
    int kind = 0;             // 1 garments, 2 accessories, 3 makeup
    int operation = 0;        // 0 save, 1 open, 2 append
    int fixedGarment = 0;     // 1..12: only that garment; 0 all of them
};

// Whole run. The figure choices the try-on reads and the dressing room's own state.
// The party members are the menu state's dressing-room view flags (bit k: character
// k + 1 takes part in the party try-on), which the main menu sets to 31.
struct DressingState {
    std::int16_t currentTemplate = 0; // 1..12, set by the last right click on a garment button; 0 none
    std::int16_t pose = 2;            // 0 front, 1 back, 2 both
    std::int16_t background = 0;      // 0..11, 12 none
    std::int16_t lighting = 0;        // 0 none, 1..12
    std::int16_t expression = 0;      // 0..15
    std::int16_t faceOverlays = 0;    // bits 0..2, kept while the expression is 0
    std::int16_t affection = 0;       // the current character's affection (story)
    bool accessoriesSet = false;      // some accessory is worn
    files::AccessorySet accessories;  // the 22 accessory slots the try-on and the accessory files use
    bool makeupChanged = false;       // the working makeup differs from the character's own
    wardrobe::MakeupSet workingMakeup{}; // the makeup in use, which the try-on builds with when changed
    BrowserRequest browser;           // the last file-browser request
    raster::Surface castPictures;     // the cast's figures and portraits (cf01.dat), read when first needed
};

} // namespace menu
