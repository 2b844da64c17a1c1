// The registration of each menu screen's entries, one function per screen file, and
// the helpers the menu screens share (loading a screen's layout with its fallback
// background).
#pragma once

struct Program;
namespace program {
struct ScreenTable;
}

namespace menu {

void registerMainMenu(program::ScreenTable& t);        // screen 6
void registerCharacterChoice(program::ScreenTable& t); // screen 7
void registerInterlude(program::ScreenTable& t);       // screen 8
void registerOptionsMenu(program::ScreenTable& t);     // screen 15
void registerNameChange(program::ScreenTable& t);      // screen 16
void registerContentReset(program::ScreenTable& t);    // screen 19
void registerOtherSettings(program::ScreenTable& t);   // screen 20

// Loads layout n over the tiled wallpaper, so that a screen whose background picture
// is missing still shows a finished background.
void loadMenuLayout(Program& p, int n);
// Draws text number textNumber on the screen surface in the interface font and the
// panel text colour, placed by the alignment code at (x, y).
void drawMenuText(Program& p, int textNumber, int x, int y, int align);
// Draws a screen's title, string textNumber, centred on x 512 at height y of the
// screen surface in the title look (ui/title.h).
void drawMenuTitle(Program& p, int textNumber, int y);

} // namespace menu
