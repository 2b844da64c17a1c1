// The theme: seven colours computed from the twelve theme values, and the parts
// picture built by recolouring the two base pictures (or loaded from its cache).
#pragma once

#include "raster/surface.h"

#include <cstdint>

struct Program;

namespace ui {

struct ThemeColours {
    raster::Colour panel = 0;        // panels and message boxes
    raster::Colour text = 0;         // texts on panels
    raster::Colour selectedText = 0; // texts of selected items
    raster::Colour emphasis = 0;     // emphasised texts, help titles
    raster::Colour caption = 0;      // button captions
    raster::Colour shortcut = 0;     // shortcut labels on buttons
    raster::Colour hint = 0;         // hint texts
};

ThemeColours computeThemeColours(const std::int16_t values[12]);

// Mode 0 at start-up: use the cached parts picture when it matches the values, else
// build and cache it; 1 colours only; 2 colours and rebuild without caching;
// 3 colours, rebuild and cache.
void applyTheme(Program& p, int mode);

} // namespace ui
