// The menu screens that frame the game: main menu (6), character choice (7), interlude
// (8), options (15), name change (16), game-content reset (19) and other settings (20),
// with the state they share and the rules that decide their buttons.
#pragma once

#include "program/menu_state.h"
#include "program/settings_state.h"
#include "raster/surface.h"

#include <cstdint>
#include <string>
#include <string_view>

struct Program;
namespace program {
struct ScreenTable;
}

namespace menu {

// The menu-screen state of the program.
MenuState& menuState(Program& p);
// Back to the values of a fresh start (start-up and tests).
void resetMenuState(Program& p);

// Fills the screen table with the entries of screens 6, 7, 8, 15, 16, 19 and 20, and
// with the track of every screen that has one.
void registerMenuScreens(program::ScreenTable& t);

// The music track a menu screen's start selects (1 -> 3, 6 -> 1, 7 -> 1, 8 -> 5, 9 -> 2,
// 10 -> 4, 11 -> 2, 15 -> 2), or -1 when the screen keeps the current one.
int menuScreenTrack(int screen);

// ---- Rules of the screens, offered for the tests ---------------------------------------

// Main menu: buttons 2 (continue), 3 (private) and 4 (party) are usable.
struct MainMenuButtons {
    bool continueStory = false;
    bool privateMode = false;
    bool partyMode = false;
};
MainMenuButtons mainMenuButtons(const app::Settings& s);

// Game-content reset: buttons 1 (affection) and 2 (progress) are usable. Progress counts
// as present when any of the four progress values is non-zero.
struct ResetButtons {
    bool affection = false;
    bool progress = false;
};
ResetButtons resetButtons(const app::Settings& s);

// The name screen's accept rule: an empty part takes the other one, the full name is
// both parts when they differ and one of them otherwise. Blanks around a part do not
// count; each part is cleaned to one line of at most 32 bytes of whole characters, so
// the full name always fits the settings file. False when both parts are empty.
struct Names {
    std::string surname, givenName, fullName;
};
bool acceptNames(std::string_view surnameField, std::string_view givenField, Names& out);

// The interlude's opening iris for frame counter c (-64..-1) applied to a 1024 x 768
// picture in place: black outside the circle, a soft dark rim, unchanged inside.
void applyIris(raster::Surface& s, int c);

} // namespace menu
