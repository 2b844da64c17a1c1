// Screen 17, the theme customisation: the twelve theme values chosen one by one or as
// one of sixteen presets, previewed at once, kept with OK and put back with Cancel.
#pragma once

#include "program/theme_screen_state.h"
#include "ui/theme.h"

#include <cstdint>

struct Program;
namespace program {
struct ScreenTable;
}

namespace menu {

ThemeScreen& themeScreen(Program& p);

// Puts screen 17's start, command and secondary handlers into the screen table.
void registerThemeScreen(program::ScreenTable& t);

// The screen's handlers, offered for the tests.
void startThemeScreen(Program& p, int arg);
void themeScreenCommand(Program& p, int button);
void themeScreenSecondary(Program& p, int button);
// Redraws the screen surface and brings every label, selection and the restore button
// up to date with the current values.
void drawThemeScreen(Program& p);

} // namespace menu
