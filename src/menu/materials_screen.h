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

// Fills screen 2's entries. The editor opens the screen by filling the request of
// src/program/materials_screen_state.h and posting command 11 (once the protocol says
// the screen is ready: without its layout it is refused with message 475); OK and
// cancel fill the result and post command 12, which resumes the editor.
void registerMaterialsScreen(program::ScreenTable& t);

// ---- The screen's handlers and rules, offered for the tests ------------------------

// A fresh entry from the editor: the request's material is edited.
void startMaterialsScreen(Program& p, int arg);
// Back from the colour picker: a confirmed colour is stored, and the screen shows what
// it showed.
void resumeMaterialsScreen(Program& p);
void materialsCommand(Program& p, int button);
void materialsDoubleClick(Program& p, int button);
void materialsSecondary(Program& p, int button);
// The picker's confirmed colour into colour 1 or 2 of the edited material, whichever
// this screen's picking was for; nothing for a cancel or another screen's picking.
void storePickedColour(Program& p);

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
