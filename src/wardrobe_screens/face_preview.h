// The made-up face: the character's front-view layers (the try-on's layer script and
// pictures) cut to the face area once, then laid again with the try-on's own blend code
// whenever the makeup changes, so the face looks as the try-on will draw it.
#pragma once

#include "files/accessory_file.h"
#include "program/makeup_screen_state.h"

#include <filesystem>

namespace wardrobe_screens {

constexpr int kFaceSize = 264; // the face area, square

// What the layer conditions look at besides the makeup.
struct FaceFigure {
    files::AccessorySet accessories;
    int wornGarments = 0; // bit n - 1 for base garment n
    int expression = 0;
    int overlays = 0;
    raster::Colour ground = 0; // under the figure
};

// Reads character c's (1..5) front script and layers and finds the face area. False
// when the script is missing (the face is then an empty ground).
bool readFaceLayers(FaceLayers& face, const std::filesystem::path& dataDir, int c, const FaceFigure& figure,
                    const wardrobe::MakeupSet& makeup);
// The face area laid with the makeup; out becomes width x height.
void drawFace(FaceLayers& face, const FaceFigure& figure, const wardrobe::MakeupSet& makeup, raster::Image& out);

} // namespace wardrobe_screens
