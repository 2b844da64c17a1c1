// Start-up's filling of the program's screen table: every subsystem puts in the
// entries of the screens and modes it owns.
#pragma once

#include "program/screen_table.h"

namespace app {

// Called once at start-up; a screen or mode nobody registers keeps an empty entry.
void registerScreens(program::ScreenTable& t);

} // namespace app
