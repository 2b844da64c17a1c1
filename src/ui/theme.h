// The theme: seven colours computed from the twelve theme values, and the parts
// picture built by recolouring the two base pictures (or loaded from its cache).
#pragma once

#include "program/widget_state.h"
#include "raster/surface.h"

#include <cstdint>
#include <string>
#include <string_view>

struct Program;

namespace ui {

constexpr int kThemePresets = 16; // presets of string 42

// A preset list: each preset is its twelve-character code followed by a comma.
struct ThemePresets {
    std::int16_t values[kThemePresets][kThemeItems] = {}; // decoded presets
    bool valid[kThemePresets] = {}; // false: missing or malformed in the list, never applied
};

// The colours one choice of a theme item stands for, for its sample on screen 17.
struct ChoiceColours {
    bool shown = false;    // false for the pictures (wallpapers and frames)
    raster::Colour from = 0; // a single colour, or the level 0 end of a pair
    raster::Colour to = 0;   // equal to from, or the level 255 end of the pair
};

ThemeColours computeThemeColours(const std::int16_t values[12]);

// How many choices item i offers (12, 8 or 6); 0 outside 0..11.
int themeChoiceCount(int item);
// The code of a set of values: the wallpaper as "A" + value, then the eleven others
// as digits.
std::string formatThemeCode(const std::int16_t values[12]);
// Reads a code written that way; false, with values untouched, unless it is twelve
// characters and every value lies within its item's choices.
bool parseThemeCode(std::string_view code, std::int16_t values[12]);
// The presets of a list; preset n is the code at character 13 n, followed by a comma.
ThemePresets parseThemePresets(std::string_view list);
// The valid preset equal to the values, or -1.
int findThemePreset(const ThemePresets& presets, const std::int16_t values[12]);
ChoiceColours choiceColours(int item, int value);

// The checksum of colours (their low 24 bits) that the parts cache's key ends with.
std::uint64_t partsChecksum(const raster::Colour* pixels, std::size_t count);

// Mode 0 at start-up: use the cached parts picture when it matches the values and its
// checksum, else build and cache it; 1 colours only; 2 colours and rebuild without caching;
// 3 colours, rebuild and cache.
void applyTheme(Program& p, int mode);

} // namespace ui
