// How the screens open the file browser (screen 5): one entry per caller, each filling
// the browser's request with the kind, the operation and the caller's options and going
// to screen 5. When the browser ends it starts the screen after OK or after cancel with
// its argument; that screen reads p.browser.result (ok, the picked name, the folder and
// name of the file, and for accessories, makeup and animation edit files the design read).
#pragma once

#include "program/browser_state.h"

#include <filesystem>

struct Program;

namespace program {

// The dressing room's garment buttons: open (operation 1, the present garments are
// replaced), add (2) and save (0); fixedGarment 1..12 adds or saves that garment only.
void browseGarmentFiles(Program& p, int operation, int fixedGarment);

// The accessory screen (3), the makeup screen (4) and the editor menu: open or save.
// `current` is what saving writes and what the browser shows as the design in memory;
// after opening, result.design holds the set read and the caller takes it in. The
// accessory screen is started again with its sub-state for a return from the browser.
void browseAccessoryFiles(Program& p, int operation, const files::AccessorySet& current, int callerScreen);
// `current` may be null where the caller has no makeup of its own to save or show.
void browseMakeupFiles(Program& p, int operation, const wardrobe::MakeupSet* current, int callerScreen);

// The slideshow and the picture viewer.
enum class PictureCall {
    SlideshowPicture, // kind 6 from the slideshow: OK starts the viewer (10) with argument 1
    ViewerPicture,    // kind 6 from the viewer: both endings return with argument 1
    ViewerPlayFile,   // kind 5 from the viewer
};
void browsePictureFiles(Program& p, PictureCall call);

// The animation screens. `animationFolder` is the folder the edit rows' names live in.
enum class AnimationCall {
    TopOpenEdit,        // kind 4 open: OK starts the animation editor (13) with argument 3
    TopOpenPlay,        // kind 5 open: OK starts the viewer (10)
    EditorOpenEdit,     // kind 4 open from the editor: OK argument 3, cancel 1
    EditorSaveEdit,     // kind 4 save: OK argument 6, cancel 1, only into the animation folder
    EditorPickAccessory // kind 2 pick a name: OK argument 4, cancel 1, from the animation folder
};
// For EditorSaveEdit `edit` is the edit to write; it is ignored otherwise.
void browseAnimationFiles(Program& p, AnimationCall call, const std::filesystem::path& animationFolder,
                          const anim::AnimationEdit& edit = {});

} // namespace program
