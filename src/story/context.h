// What the interpreter reaches outside the story state: the settings record with the
// progress values, the menu screens' current character and after-story action, the
// random generator and the data folder. A test builds one over records of its own.
#pragma once

#include "program/menu_state.h"
#include "program/settings_state.h"

#include <filesystem>
#include <random>

namespace story {

struct Context {
    app::Settings& settings;         // masks, flags, affection and points ("y", "yy")
    menu::MenuState& menu;           // current character ("y1", "y2"), after-story action
    std::mt19937& random;            // "%%" and "~~"
    std::filesystem::path dataDir;   // where the scenario files "taNN.dat" lie
};

} // namespace story
