// The menu screens' shared state in the program record: the current character, what
// follows the story, the dressing room's view flags and what screen 20 puts back on
// Cancel. The screens are in src/menu.
#pragma once

#include <cstdint>

namespace menu {

// What screen 20 remembers on entry so that Cancel can put it back.
struct SavedOptions {
    bool fullscreen = false;          // full-screen setting
    std::int16_t windowSizeIndex = 1; // 0..3
    bool musicOn = true;              // music setting and the worker's enable flag
    bool soundOn = true;              // sound-effects setting
    std::int16_t hintOption = 0;      // 0..5
    int red = 0, green = 0, blue = 0; // try-on background colour
};

// Whole run. Values the menu screens set for the screens and modes they hand over to.
struct MenuState {
    std::int16_t currentCharacter = 0;   // 0..4, the character the dressing room works on
    std::int16_t afterStoryAction = 0;   // 1 continue the story, 2 dressing room, other main menu
    std::int16_t dressingViewFlags = 31; // the dressing room's view flags, 31 from the main menu
    SavedOptions saved;                  // screen 20's values at entry
};

} // namespace menu
