// Laying the fitted garment into the view picture: markers beside empty regions taken
// out, then every region pixel in its material with the body's shading (leather by a
// power curve, vinyl more opaque in the shadows) and the material's opacity.
#pragma once

#include "tryon/fit_work.h"

namespace tryon {

// The shaded colour of material m over view pixel v at body level `level` (0..255), from
// the material's colour, opacity and shading strength at that pixel.
raster::Colour shadedColour(const material::MaterialRecord& m, raster::Colour colour, int opacity, int strength,
                            int level, raster::Colour v, bool darkFrame);

// Marker pixels that touch a pixel of slot 0 become outside.
void clearMarkersBesideEmpty(FitContext& c);
// Slots 1..10 in their shaded materials, lines and markers black, at the party offset.
void paintFittedGarment(FitContext& c);

} // namespace tryon
