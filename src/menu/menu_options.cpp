// Screen 15, the options menu: the way to the name change, the theme screen, the
// game-content reset and the other settings, its help page, and back to the main menu.
#include "app/dispatch.h"
#include "app/shell.h"
#include "menu/menu_entries.h"
#include "menu/menu_screens.h"
#include "program/program.h"
#include "ui/layout.h"
#include "ui/message_box.h"

namespace menu {

namespace {

constexpr int kScreen = 15;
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
    case 1: app::goToScreen(p, 16); break; // name change
    case 2: app::goToScreen(p, 17); break; // theme customisation
    case 4: app::goToScreen(p, 19); break; // game-content reset
    case 5: app::goToScreen(p, 20); break; // other settings
    case 6: ui::showHelpPage(p, kHelpPage); break;
    case 7: app::goToScreen(p, 6); break;
    default: break;
    }
}

} // namespace

void registerOptionsMenu()
{
    app::Handlers& h = app::screenHandlers(kScreen);
    h.start = start;
    h.command = command;
}

} // namespace menu
