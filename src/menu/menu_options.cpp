// Screen 15, the options menu: the way to the name change, the theme screen, the
// game-content reset and the other settings, its help page, and back to the main menu.
#include "menu/menu_entries.h"
#include "menu/menu_screens.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "ui/layout.h"
#include "ui/message_box.h"

namespace menu {

namespace {

constexpr int kLayout = 26;
constexpr int kHelpPage = 16;
constexpr int kTitle = 1685, kTitleY = 204; // "オプション"

void start(Program& p, int)
{
    loadMenuLayout(p, kLayout);
    drawMenuTitle(p, kTitle, kTitleY);
    ui::rebuildHitGrid(p, true);
}

void command(Program& p, int button)
{
    switch (button) {
    case 1: program::goToScreen(p, program::kScreenNames); break; // name change
    case 2: program::goToScreen(p, program::kScreenTheme); break; // theme customisation
    case 4: program::goToScreen(p, program::kScreenContentReset); break; // game-content reset
    case 5: program::goToScreen(p, program::kScreenOtherSettings); break; // other settings
    case 6: ui::showHelpPage(p, kHelpPage); break;
    case 7: program::goToScreen(p, program::kScreenMainMenu); break;
    default: break;
    }
}

} // namespace

void registerOptionsMenu(program::ScreenTable& t)
{
    t.screens[program::kScreenOptions] = {.start = start, .command = command};
}

} // namespace menu
