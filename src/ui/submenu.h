// Submenus: levels of ordinary layout buttons opened by a parent button's action,
// placed relative to the parent when it asks for it, closed one level at a time
// or all at once.
#pragma once

#include <functional>

struct Program;

namespace ui {

// Opens the submenu of button b (which becomes the last chosen, deciding to open),
// or with b = 0 acts on the last chosen button as its action decided: opens its
// submenu or goes back to the button's own level.
void openSubmenu(Program& p, int b);
void closeAllSubmenus(Program& p);
// Escape: closes the deepest open level; false when none is open.
bool closeSubmenuLevel(Program& p);

// Decides, for the action of button b, whether its submenu opens or closes.
void decideSubmenuToggle(Program& p, int b);

// Whether a button is on the deepest open level (its actions keep the menus open).
bool onCurrentLevel(const Program& p, int b);

// The cells around the available buttons whose menu path passes `on` (a level's panel
// is drawn behind them); width 0 when there is none.
struct CellBox {
    int column = 0, row = 0, width = 0, height = 0;
};
CellBox boxOfAvailableButtons(const Program& p, const std::function<bool(unsigned menuPath)>& on);

} // namespace ui
