// The menu screens' shared state, their registration in the screen table and the
// music each screen start selects.
#include "ui/menu_screens.h"

#include "app/music.h"
#include "app/program.h"
#include "raster/surfaces.h"
#include "raster/text.h"
#include "ui/layout.h"
#include "ui/menu_entries.h"

namespace ui {

namespace {

constexpr int kTitleFont = 4; // Mincho 24 bold
constexpr int kTextFont = 1;  // Gothic 12 bold
constexpr int kPanelStrength = 160;

// Whole run. The program record has no member for it yet; one instance serves the
// single program of a run (tests reset it).

// Track per menu screen 1..20; -1 keeps the current track.
constexpr int kScreenTracks[app::kScreenCount + 1] = {
    -1, // 0 unused
    3,  // 1 dressing room
    -1, -1, -1, -1,
    1,  // 6 main menu
    1,  // 7 character choice
    5,  // 8 interlude
    2,  // 9 slideshow folder choice
    4,  // 10 picture viewer
    2,  // 11 animation top
    -1, -1, -1,
    2,  // 15 options
    -1, -1, -1, -1, -1,
};

struct ScreenPanel {
    int screen;
    CellRect cells;
};
constexpr ScreenPanel kPanels[] = {
    {6, {29, 17, 26, 37}},  // main menu: the eight modes
    {7, {23, 13, 38, 41}},  // character choice: five rows and the buttons below
    {8, {27, 27, 30, 10}},  // interlude: title and prompt
    {15, {29, 14, 26, 38}}, // options
    {16, {22, 20, 40, 21}}, // name change
    {19, {25, 15, 34, 29}}, // game-content reset
    {20, {18, 12, 48, 43}}, // other settings, with room for the submenus
};

} // namespace

MenuState& menuState(Program& p) { return p.menu; }

void resetMenuState(Program& p) { p.menu = MenuState{}; }

void registerMenuScreens()
{
    registerMainMenu();
    registerCharacterChoice();
    registerInterlude();
    registerOptionsMenu();
    registerNameChange();
    registerContentReset();
    registerOtherSettings();
}

int menuScreenTrack(int screen)
{
    return screen >= 1 && screen <= app::kScreenCount ? kScreenTracks[screen] : -1;
}

void requestScreenTrack(Program& p, int screen)
{
    int track = menuScreenTrack(screen);
    if (track >= 0)
        app::requestTrack(p, track);
}

void loadMenuLayout(Program& p, int n)
{
    raster::fillBackgroundTiles(p.surfaces);
    loadLayout(p, n);
}

bool menuPanel(int screen, CellRect& out)
{
    for (const ScreenPanel& s : kPanels)
        if (s.screen == screen) {
            out = s.cells;
            return true;
        }
    return false;
}

void drawMenuPanel(Program& p, int screen)
{
    CellRect r;
    if (menuPanel(screen, r))
        raster::drawPanel(p.surfaces, p.ui.theme.panel, p.surfaces.screen, r.column, r.row, r.width, r.height,
                          kPanelStrength, 0, true);
}

void drawMenuText(Program& p, int textNumber, int x, int y, int align)
{
    raster::drawText(p.fonts, p.surfaces.screen, app::text(p.strings, textNumber), x, y, align, kTextFont,
                     p.ui.theme.text);
}

void drawMenuTitle(Program& p, int textNumber, int y)
{
    raster::drawText(p.fonts, p.surfaces.screen, app::text(p.strings, textNumber), 512, y, 5,
                     kTitleFont, p.ui.theme.emphasis);
}

} // namespace ui
