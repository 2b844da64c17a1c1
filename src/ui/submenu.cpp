// Submenu paths and levels: opening with placement beside the parent button,
// closing one level or all, and the pending menu action of the command loop.
#include "ui/submenu.h"

#include "program/program.h"
#include "program/screen_protocol.h"
#include "ui/layout.h"
#include "ui/widget_layer.h"

#include <algorithm>

namespace ui {

namespace {

constexpr int kMenuOverflowRequest = 2; // message 402

// Both amounts are subtracted from the position, so positive values shift a level left and up.
struct Offset {
    int columns = 0, rows = 0;
};

// Moves every button of the new level relative to the parent by one candidate
// offset; true when all of them lie inside the grid.
bool placeLevel(WidgetState& ui, const Button& parent, int newDepth, Offset o)
{
    // A misfit doesn't stop the loop: every matching button is still moved, even off the grid.
    // Each try starts from the home position, so a later candidate or placeAtHome fully overwrites
    // a failed one.
    bool fits = true;
    for (int n = 1; n <= ui.buttonCount; ++n) {
        Button& b = ui.buttons[n];
        if (!isAvailable(ui, n) || pathDepth(b.menuPath) != newDepth)
            continue;
        int column = parent.column + b.homeColumn - o.columns;
        int row = parent.row + b.homeRow - o.rows;
        b.column = std::int16_t(column);
        b.row = std::int16_t(row);
        fits = fits && column >= 0 && row >= 0 && column + b.width <= kGridColumns &&
               row + b.height <= kGridRows;
    }
    return fits;
}

void placeAtHome(WidgetState& ui, int newDepth)
{
    for (int n = 1; n <= ui.buttonCount; ++n) {
        Button& b = ui.buttons[n];
        if (isAvailable(ui, n) && pathDepth(b.menuPath) == newDepth) {
            b.column = b.homeColumn;
            b.row = b.homeRow;
        }
    }
}

} // namespace

// Only records the decision; openSubmenu called with 0 carries it out later.
void decideSubmenuToggle(Program& p, int b)
{
    WidgetState& ui = p.ui;
    const Button& button = ui.buttons[b];
    if (button.submenu == 0) {
        ui.openDecision = false;
        return;
    }
    bool open = ui.openPath != 0 && pathOpen(ui.openPath, button.submenu);
    // An open submenu normally closes, but one with an offset opens again when a different button
    // asks for it, so that it moves beside that button. This needs lastChosen to still hold the
    // previous choice.
    ui.openDecision = !open || (button.submenuOffset != 0 && b != ui.lastChosen);
}

void openSubmenu(Program& p, int b)
{
    WidgetState& ui = p.ui;
    if (b != 0) {
        if (!isButton(ui, b))
            return;
        ui.lastChosen = std::int16_t(b);
        ui.openDecision = true;
    }
    if (!isButton(ui, ui.lastChosen)) {
        ui.pendingMenuAction = kMenuNone;
        return;
    }
    const Button& parent = ui.buttons[ui.lastChosen];
    // A decision to close leads to the level the button itself stands on; for a button outside all
    // submenus that path is 0, which closes everything.
    unsigned newPath = ui.openDecision ? parent.submenu : parent.menuPath;
    if (newPath == 0) {
        if (ui.openPath != 0)
            closeAllSubmenus(p);
        ui.pendingMenuAction = kMenuNone;
        return;
    }
    // Depth 4 is the deepest a 16-bit path can go; its entry exists, so nothing is lost.
    ui.rememberedFocus[std::clamp<int>(ui.depth, 0, kMenuDepths - 1)] = ui.focus;
    ui.openPath = std::uint16_t(newPath);
    // Overwritten only now because the old depth was the index for the remembered focus above.
    ui.depth = std::int16_t(pathDepth(newPath));
    ui.pendingMenuAction = kMenuNone;

    // Going back to the parent's own level makes the two depths equal, so that level is not moved.
    if (parent.submenuOffset != 0 && pathDepth(parent.menuPath) != ui.depth) {
        // The offset packs columns times 100 plus rows: 203 gives c = 2 and r = 3, so the tries
        // are no shift, 3 rows up, 2 columns left, then both.
        int c = parent.submenuOffset / 100, r = parent.submenuOffset % 100;
        const Offset candidates[4] = {{0, 0}, {0, r}, {c, 0}, {c, r}};
        bool placed = false;
        for (const Offset& o : candidates)
            if ((placed = placeLevel(ui, parent, ui.depth, o)))
                break;
        if (!placed) {
            // Where no placement fits, the level stands where the file put it.
            placeAtHome(ui, ui.depth);
            program::postMessage(p, kMenuOverflowRequest);
        }
    }
    // Runs after placement, because the buttons may have moved.
    rebuildHitGrid(p, true);
}

void closeAllSubmenus(Program& p)
{
    p.ui.openPath = 0;
    p.ui.depth = 0;
    p.ui.pendingMenuAction = kMenuNone;
    rebuildHitGrid(p, true);
}

bool closeSubmenuLevel(Program& p)
{
    // Indexed by the depth that remains, four path bits per level with the outermost lowest:
    // closing from depth 3 with path 0x321 keeps 0xFF and leaves 0x21.
    static constexpr unsigned kKeep[4] = {0, 0xF, 0xFF, 0xFFF};
    WidgetState& ui = p.ui;
    if (ui.depth <= 0)
        return false;
    ui.depth = std::int16_t(ui.depth - 1);
    ui.openPath = std::uint16_t(ui.openPath & kKeep[ui.depth]);
    rebuildHitGrid(p, true);
    return true;
}

bool onCurrentLevel(const Program& p, int b)
{
    const WidgetState& ui = p.ui;
    if (!isButton(ui, b) || ui.depth == 0)
        return false;
    unsigned path = ui.buttons[b].menuPath;
    // Outer levels are open too, so the depth must match as well as the path.
    return path != 0 && pathDepth(path) == ui.depth && pathOpen(ui.openPath, path);
}

void continueMenuAction(Program& p)
{
    WidgetState& ui = p.ui;
    int action = ui.pendingMenuAction;
    // Cleared before acting, so a close request with no level open is dropped rather than kept.
    ui.pendingMenuAction = kMenuNone;
    if (action == kMenuOpen)
        openSubmenu(p, 0);
    else if (action == kMenuCloseAll && ui.depth > 0)
        closeAllSubmenus(p);
}

CellBox boxOfAvailableButtons(const Program& p, const std::function<bool(unsigned menuPath)>& on)
{
    const WidgetState& ui = p.ui;
    // Right and bottom are exclusive: column 3 with width 4 gives right 7. Right stays -1 when no
    // button qualifies, which yields the empty box.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    for (int n = 1; n <= ui.buttonCount; ++n) {
        const Button& button = ui.buttons[n];
        if (!on(button.menuPath) || !isAvailable(ui, n))
            continue;
        left = std::min<int>(left, button.column);
        top = std::min<int>(top, button.row);
        right = std::max<int>(right, button.column + button.width);
        bottom = std::max<int>(bottom, button.row + button.height);
    }
    if (right < 0)
        return {};
    return {left, top, right - left, bottom - top};
}

} // namespace ui
