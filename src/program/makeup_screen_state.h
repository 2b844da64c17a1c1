// The makeup screen's state in the program record: the region and curve being edited,
// the backup of the working makeup taken when it opens, the cast's own records, and the
// character's face layers it keeps while open so that an edit redraws the face at once.
// The screen is in src/wardrobe_screens.
#pragma once

#include "raster/bmp.h"
#include "tryon/layer_script.h"
#include "wardrobe/makeup.h"

#include <cstdint>
#include <vector>

namespace wardrobe_screens {

// One M, F or A layer of the character's front view, cut to the face area.
struct FaceLayer {
    tryon::LayerLine line;           // its line of the layer script, conditions and mode
    raster::Image picture;           // the part of its picture inside the face area
    int left = 0, top = 0;           // where that part lies in the view
    std::vector<std::uint8_t> alpha; // mode 1: strength rows of the view's width, else empty
};

// The face area of the view and the layers over it. Whole opening of the screen.
struct FaceLayers {
    int character = 0;                 // 1..5 the layers were read for; 0 none
    int x = 0, y = 0, width = 0, height = 0; // the face area in view pixels
    std::vector<FaceLayer> layers;     // in drawing order
    std::vector<raster::Colour> view;  // 1024 x 768 working view; only the face area is drawn
};

enum MakeupHandOver : int { kHandOverNone = 0, kHandOverPicker = 1, kHandOverBrowser = 2 };

struct MakeupScreen {
    int region = 0;                  // 0..7, the region being edited
    int channel = 0;                 // 0 hue, 1 luminance, 2 saturation: the curve being edited
    int handOver = kHandOverNone;    // where the screen went and will come back from
    wardrobe::MakeupSet backup{};    // the working makeup when the screen opened
    bool backupChanged = false;      // the makeup-changed flag then
    bool castRead = false;
    wardrobe::CastMakeup cast{};     // each character's own records (dat/makeup_defaults.txt)
    FaceLayers face;                 // read when the screen opens
    raster::Image facePicture;       // the face as last drawn, width x height of the face area
};

} // namespace wardrobe_screens
