// RGB and HLS conversions on the integer scale 0..240 (red at hue 0, green at 80,
// blue at 160), and shading a colour by a grey level.
#pragma once

#include "raster/surface.h"

namespace raster {

struct Hls {
    int hue = 0, luminance = 0, saturation = 0;
};

constexpr int kHlsMax = 240;
constexpr int kHueUndefined = 160; // the hue the integer algorithm reports for greys

// The plain integer algorithm: greys report hue 160.
Hls rgbToHlsRaw(Colour c);
Colour hlsToRgb(int hue, int luminance, int saturation);

// HLS of a colour with the hue forced to 0 for greys (what pickers and sliders show).
Hls rgbToHls(Colour c);

// Shades a colour by a grey level 0..255: 0 gives black, 255 white, 128 almost unchanged.
Colour shadeByLevel(Colour c, int level);

} // namespace raster
