// Laying the fitted garment into the view picture: markers beside empty regions taken
// out, then every region pixel in its material with the body's shading (leather by a
// power curve, vinyl more opaque in the shadows) and the material's opacity.
#pragma once

#include "tryon/fit_work.h"

#include <cstdint>
#include <vector>

namespace tryon {

// A pixel shaded and not yet laid over the view: the colour in the low three bytes, the
// opacity 0..100 in the top byte (100 covers).
constexpr std::uint32_t kNotPainted = 0xFFFFFFFF; // the garment leaves the view pixel alone
constexpr std::uint32_t kOpaqueBlack = 100u << 24;

// Material m at body level `level` (0..255), from the material's colour, opacity and
// shading strength at that pixel.
std::uint32_t shadedPixel(const material::MaterialRecord& m, raster::Colour colour, int opacity, int strength,
                          int level, bool darkFrame);
// A shaded pixel laid over view pixel v.
raster::Colour laidOver(std::uint32_t shaded, raster::Colour v);
// The shaded colour of material m over view pixel v: shadedPixel laid over v.
raster::Colour shadedColour(const material::MaterialRecord& m, raster::Colour colour, int opacity, int strength,
                            int level, raster::Colour v, bool darkFrame);

// Marker pixels that touch a pixel of slot 0 become outside.
void clearMarkersBesideEmpty(FitContext& c);
// Slots 1..10 in their shaded materials, lines and markers black, at the party offset.
void paintFittedGarment(FitContext& c);
// paintFittedGarment in two halves: the shaded pixels of the layer's rectangle, row by
// row (reading no view pixel), then laid over the view at the party offset.
void shadeFittedGarment(const FitContext& c, std::vector<std::uint32_t>& rect);
void layShadedGarment(const std::vector<std::uint32_t>& rect, const LayerBounds& b, int partyOffset,
                      raster::Colour* view);

} // namespace tryon
