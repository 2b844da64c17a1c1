// The menu screens' shared state, their registration in the screen table and the
// music each screen's start selects, which the registration puts in the table.
#include "menu/menu_screens.h"

#include "menu/menu_entries.h"
#include "program/program.h"
#include "raster/surfaces.h"
#include "raster/text.h"
#include "ui/layout.h"
#include "ui/title.h"

namespace menu {

namespace {

constexpr int kTextFont = 1;  // Gothic 12 bold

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

} // namespace

MenuState& menuState(Program& p) { return p.menu; }

void resetMenuState(Program& p) { p.menu = MenuState{}; }

void registerMenuScreens(program::ScreenTable& t)
{
    registerMainMenu(t);
    registerCharacterChoice(t);
    registerInterlude(t);
    registerOptionsMenu(t);
    registerNameChange(t);
    registerContentReset(t);
    registerOtherSettings(t);
    for (int n = 1; n <= app::kScreenCount; ++n)
        t.tracks[std::size_t(n)] = std::int8_t(kScreenTracks[n]);
}

int menuScreenTrack(int screen)
{
    return screen >= 1 && screen <= app::kScreenCount ? kScreenTracks[screen] : -1;
}

void loadMenuLayout(Program& p, int n)
{
    raster::fillBackgroundTiles(p.surfaces);
    ui::loadLayout(p, n);
}

void drawMenuText(Program& p, int textNumber, int x, int y, int align)
{
    raster::drawText(p.fonts, p.surfaces.screen, base::text(p.strings, textNumber), x, y, align, kTextFont,
                     p.ui.theme.text);
}

void drawMenuTitle(Program& p, int textNumber, int y)
{
    ui::drawTitle(p, p.surfaces.screen, base::text(p.strings, textNumber), 512, y);
}

} // namespace menu
