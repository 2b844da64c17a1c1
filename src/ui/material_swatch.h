// A material's small swatch on a button's face: the materials screen's colour, texture
// and list buttons and the editor's slot buttons all show their materials this way.
#pragma once

#include "material/material.h"
#include "program/widget_state.h"
#include "raster/surface.h"

struct Program;

namespace ui {

constexpr int kSwatchSize = 36; // side of the small swatch, before it is scaled to a face

// The part of button b's face a swatch fills: the face less its 12-pixel frame.
raster::Rect swatchFace(const Button& b);

// The small swatch of r (kSwatchSize square over the parts picture's material block) on
// button b's face in the button-face surface, scaled to the face; scratch is a
// kSwatchSize square surface the swatch is drawn in. Nothing for a button that does not
// exist.
void drawFaceSwatch(Program& p, int b, const material::MaterialRecord& r, raster::Surface& scratch);

} // namespace ui
