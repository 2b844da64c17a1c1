// The theme screen's state in the program record: the theme values it started from and
// the item whose choices are open. The screen is in src/menu/theme_screen.h.
#pragma once

#include "program/widget_state.h"

#include <cstdint>

namespace menu {

// Whole run: what the screen keeps between its commands.
struct ThemeScreen {
    std::int16_t remembered[ui::kThemeItems] = {}; // the values when the screen started
    int currentItem = 0;                       // item 0..11 whose choices are open or last opened
};

} // namespace menu
