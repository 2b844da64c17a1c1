// The materials screen's state in the program record: the material being edited, the
// record it hands over with the editor, the list page and the pick of a colour. The
// screen is in src/menu/materials_screen.h.
#pragma once

#include "material/material.h"
#include "material/texture_store.h"
#include "raster/surface.h"

#include <array>
#include <cstdint>

namespace menu {

// Whole run. The editor fills transfer and opens the screen; OK and cancel hand it back.
struct MaterialsScreen {
    material::MaterialRecord transfer;  // the record handed over both ways with the editor
    material::MaterialRecord edited;    // the material being edited, from screen start to OK or cancel
    material::MaterialRecord incoming;  // what the screen started from (reset goes back to it)
    int pickState = 0;        // 0 clear, 1 or 2: the colour the picker is choosing
    int page = 0;             // list page shown, 0..pages - 1
    std::array<std::int16_t, material::kTexturedKinds> lastTexture{}; // texture last used per kind 4..9
    int clicked = -1;         // list entry whose cell opened the entry menu, -1 none
    raster::Surface clean;    // the screen picture as the layout drew it, for redrawing
};

} // namespace menu
