// Screen 2, the materials screen: edits one material of a garment slot (kind, texture,
// format, orientation, two colours through the colour picker, opacity and brightness)
// and keeps the long material list, browsed a page at a time, searched, sorted and saved.
#pragma once

#include "material/material.h"
#include "program/materials_screen_state.h"
#include "raster/surface.h"

struct Program;
namespace program {
struct ScreenTable;
}

namespace menu {

constexpr int kMaterialsScreenLayout = 5; // its layout, "tm05"
constexpr int kListPageCells = 120;       // list cells on one page
constexpr int kFirstListCell = 10;        // commands 10..129
constexpr int kSaveFailedMessage = 48;    // message 448: the list could not be written

// The editor's double-click on a slot: copies m into the transfer record, clears the
// colour-pick state and posts pending command 11 (the shell starts screen 2).
void openMaterialsScreen(Program& p, const material::MaterialRecord& m);

// The small swatch of r (36 x 36 over the parts picture's material block) on button b's
// face in the button-face surface, scaled to the face; scratch is a 36 x 36 surface the
// swatch is drawn in. The editor's slot buttons show their materials this way too.
void drawFaceSwatch(Program& p, int b, const material::MaterialRecord& r, raster::Surface& scratch);

// Fills screen 2's entries and the picker's colour hook.
void registerMaterialsScreen(program::ScreenTable& t);

// ---- The screen's handlers and rules, offered for the tests ------------------------

void startMaterialsScreen(Program& p, int arg);
void materialsCommand(Program& p, int button);
void materialsDoubleClick(Program& p, int button);
void materialsSecondary(Program& p, int button);
// The picker's confirmed colour (the menu state's picked colour) into colour slot 1 or 2.
void storePickedColour(Program& p, int slot);

// Pages the list needs (at least one, so that the empty list has a page to show).
int listPages(int entries);
// Range of the two-point and range operations: from the cursor to the clicked entry in
// either order, both included; the clicked entry alone without a cursor.
struct EntryRange {
    int first = 0; // first entry
    int count = 0; // entries, 0 when the clicked entry is not in the list
};
EntryRange entryRange(const material::MaterialList& l, int clicked);

// Which of the material controls apply to the record.
struct MaterialControls {
    bool texture = false;     // texture, format and orientation (textured kinds)
    bool colour1 = false;     // not for textured kinds with format 0 or 1
    bool colour2 = false;     // colour 2 and its copy and swap buttons: format 2
    bool secondPair = false;  // opacity 2 and brightness 2: formats 1, 2 and 3
};
MaterialControls materialControls(const material::MaterialRecord& m);

// Redraws the preview, the selections, the swatches, the sliders, the list page and the
// enabled states from the screen's state.
void refreshMaterialsScreen(Program& p);

} // namespace menu
