// The colour picker's state in the program record: the caller's request and the
// picker's result, the colour being chosen and the calling screen's pictures it puts
// back. The picker is in src/colour/picker.h.
#pragma once

#include "raster/surface.h"

#include <cstdint>

namespace colour {

// The colour being picked, in both scales.
struct PickerColour {
    raster::Colour colour = 0; // 0x00BBGGRR
    int red = 0, green = 0, blue = 0;            // 0..255
    int hue = 0, lightness = 0, saturation = 0;  // 0..240, hue 0 for greys
};

constexpr int kPickColour = 1; // the only purpose the picker serves

// Which caller opened the picker and for what, so that the caller knows on its return
// that the picker was called for it.
enum PickerReturn : std::int16_t {
    kPickerForNothing = 0,
    kPickerForMaterialsColour1 = 1, // the materials screen's colour 1
    kPickerForMaterialsColour2 = 2, // the materials screen's colour 2
    kPickerForMakeup = 3,           // the makeup screen
    kPickerForBrowser = 4,          // the file browser
    kPickerForBackground = 5,       // the other-settings screen's try-on background
};

// What the caller asks for: it fills this before it posts command 9.
struct PickerRequest {
    std::int16_t returnKind = kPickerForNothing; // a PickerReturn
    raster::Colour colour = 0;                   // the colour to start from; restore goes back to it
};

// What the picker hands back with command 10, for the caller to read when it resumes.
struct PickerResult {
    std::int16_t returnKind = kPickerForNothing; // the request's, negated on cancel; 0 once the caller resumed
    raster::Colour colour = 0;                   // the chosen colour on confirm, the request's on cancel
};

// Whole run, in the program record: open between command 9 and command 10. The caller
// writes only the request; the picker writes only the result and its own state.
struct Picker {
    PickerRequest request;       // filled by the calling screen
    PickerResult result;         // filled when the picker closes
    int kind = 0;               // 1 while picking a colour, 0 closed
    PickerColour current;       // the colour being chosen
    bool cancelled = false;     // the last picking ended by cancel
    raster::Surface savedScreen; // the calling screen's picture, put back at the end
    raster::Surface savedFaces;  // its button faces, which the picker draws over
};

} // namespace colour
