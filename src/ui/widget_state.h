// State of the widget layer: the message box and its answer. Reset when a layout is
// loaded; the message box survives until it is answered.
#pragma once

#include "ui/theme.h"

#include <cstdint>
#include <string>

namespace ui {

struct WidgetState {
    ThemeColours theme;              // set by applyTheme, read by every drawing
    std::int16_t boxType = 0;        // 1 notice, 2 yes/no, 3 yes/no/cancel, 4 error
    std::int16_t answerCodes[3] = {}; // posted with command 1 when chosen; 0 posts nothing
    std::int16_t selection = 1;      // answer highlighted for the keyboard
    std::string messageText;         // formatted text, lines separated by ";"
};

} // namespace ui
