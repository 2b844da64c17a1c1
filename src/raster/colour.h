// RGB and HLS conversions on the integer scale 0..240 (red at hue 0, green at 80,
// blue at 160), shading a colour by a grey level, and the contrast of text colours.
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

// The contrast ratio of two colours (1 to 21) times 100, from their relative luminance.
int contrastRatio(Colour a, Colour b);

// Inks for text that must stand out whatever the theme's colours: a deep plum and a
// warm white.
constexpr Colour kDarkInk = rgb(52, 28, 50);
constexpr Colour kLightInk = rgb(255, 252, 246);
constexpr int kReadableRatio = 450; // 4.5 : 1

// The text colour as it is when it stands out from the background by the ratio (times
// 100); otherwise the dark or the light ink, whichever stands out more.
Colour readableOn(Colour text, Colour background, int minimumRatio = kReadableRatio);

// Shades a colour by a grey level 0..255: 0 gives black, 255 white, 128 almost unchanged.
Colour shadeByLevel(Colour c, int level);

} // namespace raster
