// The accessory screen's state in the program record: the tab it shows, the backup of
// the slots taken when it opens, and the garment picture it keeps while it is open so
// that a click refreshes the preview at once. The screen is in src/wardrobe_screens.
#pragma once

#include "files/accessory_file.h"
#include "raster/surface.h"

namespace wardrobe_screens {

constexpr int kAccessoryTabs = 14; // 0..5 body parts, 6 other, 7..13 themed groups

// The tab survives the screen for the run (the main menu's new game clears it); the
// rest lives from the screen's start to its end.
struct AccessoryScreen {
    int tab = 0;                      // 0..13
    files::AccessorySet backup;       // the slots when the screen opened; restore and cancel go back to it
    raster::Surface garmentView;      // 344 x 344: the stored garments, rendered once per opening
    bool garmentViewReady = false;    // garmentView holds this opening's garments
    raster::Surface view;             // 344 x 344 working copy the accessories are laid on
};

} // namespace wardrobe_screens
