// The one look of titles: every screen's title, the title line of the help pages and
// the layouts' title lines are drawn in the Mincho title font in the theme's emphasis
// colour, over a one-pixel shadow that sets them off from what lies behind.
#pragma once

#include "raster/surface.h"

#include <string_view>

struct Program;

namespace ui {

constexpr int kTitleFont = 7; // Mincho 22 bold

// Draws a title placed by the keypad alignment code at (x, y), centred by default.
void drawTitle(Program& p, raster::Surface& target, std::string_view text, int x, int y, int align = 5);

} // namespace ui
