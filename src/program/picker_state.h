// The colour picker's state in the program record: the colour being chosen and the
// calling screen's pictures it puts back. The picker is in src/colour/picker.h.
#pragma once

#include "raster/surface.h"

namespace colour {

// The colour being picked, in both scales.
struct PickerColour {
    raster::Colour colour = 0; // 0x00BBGGRR
    int red = 0, green = 0, blue = 0;            // 0..255
    int hue = 0, lightness = 0, saturation = 0;  // 0..240, hue 0 for greys
};

constexpr int kPickColour = 1; // the only purpose the picker serves

// Whole run, in the program record: open between command 9 and command 10.
struct Picker {
    int kind = 0;               // 1 while picking a colour, 0 closed
    PickerColour current;       // the colour being chosen
    bool cancelled = false;     // the last picking ended by cancel
    raster::Surface savedScreen; // the calling screen's picture, put back at the end
    raster::Surface savedFaces;  // its button faces, which the picker draws over
};

} // namespace colour
