// The dressing room's pictures of the cast: a character's portrait on a button's face,
// and the garment preview while no garment is stored (her standing figure on a soft
// sheet, with a line that says what to do next).
#pragma once

#include "raster/surface.h"

struct Program;

namespace menu {

// Button b's face on the button-face surface: the button background with character k's
// (0..4) portrait at its left. Only buttons whose face lies on that surface take it.
void drawPortraitFace(Program& p, int b, int character);

// The empty garment preview over the area of the screen surface: character k's figure
// standing on a sheet in the theme's tones and, with prompt, the empty-state text.
void drawEmptyPreview(Program& p, raster::Rect area, int character, bool prompt);

} // namespace menu
