// Panels for what stands over a screen (message boxes, help pages, hints, the colour
// picker): a veil that dims the whole picture, and an opaque panel with a soft shadow,
// the themed panel frame and a one-pixel highlight, so that nothing shows through.
#pragma once

#include "raster/surfaces.h"

namespace raster {

// The colour and strength (of 256) of the veil under a modal overlay.
constexpr Colour kVeilColour = rgb(24, 14, 30);
constexpr int kVeilStrength = 136;

// Blends the top-left 1024 x 768 of the target towards the veil colour.
void drawVeil(Surface& target, int strength = kVeilStrength);

// An opaque panel over the pixel rectangle r: a soft shadow below and to the right,
// the body shaded from a little lighter at the top to a little darker at the bottom,
// a highlight line under the top edge and the panel frame of the parts picture.
void drawOverlayPanel(Surfaces& s, Surface& target, Rect r, Colour body);

// The panel body's colour at row y of a panel from top to top + height (what text on
// the panel is drawn over).
Colour overlayBodyAt(Colour body, int top, int height, int y);

} // namespace raster
