// The materials screen's state in the program record: the editor's request and the
// screen's result, the material being edited, the list page and the pick of a colour.
// The screen is in src/menu/materials_screen.h.
#pragma once

#include "material/material.h"
#include "material/texture_store.h"
#include "raster/surface.h"

#include <array>
#include <cstdint>

namespace menu {

// What the editor asks the screen to edit: it fills this and posts command 11.
struct MaterialsRequest {
    material::MaterialRecord material; // the slot's material, as the slot holds it
};

// What the screen hands back with command 12, for the editor to read when it resumes.
struct MaterialsResult {
    material::MaterialRecord material; // the edited material on OK, the request's on cancel
};

// Whole run. The editor writes only the request; the screen writes only the result
// (and its own state) and the picker's request.
struct MaterialsScreen {
    MaterialsRequest request;           // filled by the editor before command 11
    MaterialsResult result;             // filled by OK and cancel before command 12
    material::MaterialRecord edited;    // the material being edited, from screen start to OK or cancel
    material::MaterialRecord incoming;  // what the screen started from (reset goes back to it)
    int pickState = 0;        // 0 clear, 1 or 2: the colour the picker is choosing
    int page = 0;             // list page shown, 0..pages - 1
    std::array<std::int16_t, material::kTexturedKinds> lastTexture{}; // texture last used per kind 4..9
    int clicked = -1;         // list entry whose cell opened the entry menu, -1 none
    raster::Surface clean;    // the screen picture as the layout drew it, for redrawing
};

} // namespace menu
