// The twelve lighting effects laid over a finished view, and the passes they are made of:
// tone and split tone on HLS, radial and twin-radial vignettes, mask tints, the grey mask,
// the glow and the luminance steps. Every pass reads the view as it was before the pass.
#pragma once

#include "raster/bmp.h"

#include <filesystem>

namespace tryon {

constexpr int kLightingEffects = 12;

// Effect 1..12 on a 1024 x 768 view (0 and other values change nothing). Effects 7 to 10
// read their mask "beNN.dat" from the data folder; without it the mask pass is left out
// (the glow of effect 10 still applies). Returns false when a mask was missing.
bool applyLighting(raster::Colour* view, int effect, const std::filesystem::path& dataDir);

// The passes (c, d as the effects table gives them, e the colour drawn towards).
void tonePass(raster::Colour* view, int c, int d);
void splitTonePass(raster::Colour* view, int c, int d);
void radialPass(raster::Colour* view, int c, int d, raster::Colour e);
void twinRadialPass(raster::Colour* view, int c, int d, raster::Colour e);
void tintPass(raster::Colour* view, const raster::Image& mask, raster::Colour e);
void greyMaskPass(raster::Colour* view, const raster::Image& mask);
void glowPass(raster::Colour* view, int c);
void luminanceStepsPass(raster::Colour* view, int c);

} // namespace tryon
