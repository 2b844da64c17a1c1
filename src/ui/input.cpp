// The widget layer's mouse and key handlers: presses and releases on buttons,
// double-clicks, right presses, hover, the wheel buttons, shortcut keys, Space,
// Tab, Escape and the arrows, and the actions they lead to.
#include "ui/widget_layer.h"

#include "platform/virtual_keys.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "ui/button_kinds.h"
#include "ui/hints.h"
#include "ui/layout.h"
#include "ui/message_box.h"
#include "ui/navigation.h"
#include "ui/submenu.h"
#include "ui/text_field.h"
#include "ui/value_controls.h"

#include <optional>

namespace ui {

namespace {

using namespace platform::keys;
constexpr int kShiftBit = 1, kCtrlBit = 2;
constexpr int kHintTexts = 2000;

bool isValueControl(const WidgetState& ui, int b)
{
    return isButton(ui, b) && ui.buttons[b].kind == kButtonValueControl;
}

void repaint(Program& p) { program::setRepaint(p, app::kRepaint); }

// Screens may change buttons without rebuilding; the grid is brought up to date
// before any point is looked up in it.
void refreshGrid(Program& p)
{
    if (p.ui.gridStale)
        rebuildHitGrid(p, false);
}

void primaryAction(Program& p, int b)
{
    WidgetState& ui = p.ui;
    // The steps shared by mouse, keyboard and wheel. A text field starts its entry here and posts
    // no command; other kinds post the button's number.
    const Button& button = ui.buttons[b];
    if (button.radioGroup != 0)
        ui.radio[button.radioGroup] = std::int16_t(b);
    // Decided before lastChosen is overwritten with this button.
    decideSubmenuToggle(p, b);
    ui.lastChosen = std::int16_t(b);
    ui.pendingMenuAction = kMenuCloseAll;
    if (button.kind == kButtonTextField)
        startTextEntry(p, b);
    else
        program::postCommand(p, program::kCommandButton, b);
    repaint(p);
}

void secondaryAction(Program& p, int b)
{
    WidgetState& ui = p.ui;
    // Without a submenu there is nothing to open, so the last choice and the pending menu action
    // stay untouched.
    if (ui.buttons[b].submenu == 0)
        return;
    decideSubmenuToggle(p, b);
    ui.lastChosen = std::int16_t(b);
    // Where a primary action asks for the menus to close, this one asks for the submenu to open.
    ui.pendingMenuAction = kMenuOpen;
    program::postCommand(p, program::kCommandSecondary, b);
}

void doubleClickAction(Program& p, int b, int code)
{
    program::postCommand(p, code, b);
    p.ui.lastChosen = std::int16_t(b);
    p.ui.pendingMenuAction = kMenuCloseAll;
}

void activateByModifiers(Program& p, int b, int modifiers)
{
    // Ctrl is tested before Shift: with both held, a button that has a double-click kind and a
    // submenu gets the double-click. A modifier the button has no use for falls through to the
    // primary action.
    const Button& button = p.ui.buttons[b];
    if ((modifiers & kCtrlBit) && button.doubleClickKind != 0)
        doubleClickAction(p, b, program::kCommandDoubleClick);
    else if ((modifiers & kShiftBit) && button.submenu != 0)
        secondaryAction(p, b);
    else
        primaryAction(p, b);
}

// The button a shortcut key reaches: the highest-numbered usable one, else the
// highest-numbered always-active one that is not disabled.
int shortcutButton(const WidgetState& ui, int vk)
{
    // The first pass runs over all buttons before the second starts, so a usable button 12 wins
    // over an always-active but not usable button 30.
    for (int n = ui.buttonCount; n >= 1; --n)
        if (ui.buttons[n].shortcutKey == vk && isUsable(ui, n))
            return n;
    for (int n = ui.buttonCount; n >= 1; --n)
        if (ui.buttons[n].shortcutKey == vk && ui.buttons[n].alwaysActive && ui.buttons[n].disabled == 0)
            return n;
    return 0;
}

void rememberPointer(WidgetState& ui, int x, int y)
{
    ui.pointerX = x;
    ui.pointerY = y;
}

// While a message box is up it takes the pointer: the box's own handler, when there
// is one, for the message box; nothing for the help text. False when no box is up.
bool boxTakesPointer(Program& p, int x, int y, void (*boxHandler)(Program&, int x, int y))
{
    if (p.shell.messageBoxState == 1 && boxHandler)
        boxHandler(p, x, y);
    return p.shell.messageBoxState != 0;
}

// The grid cell a press or a move at (x, y) reaches, the grid brought up to date and the
// pointer remembered; none off the grid, without a layout, or while a key holds a
// button down.
std::optional<int> pointedCell(Program& p, int x, int y)
{
    WidgetState& ui = p.ui;
    int column = 0, row = 0;
    // On this early return neither the pointer position nor the grid is touched.
    if (!cellAt(x, y, column, row) || ui.layoutNumber == 0 || (ui.keyboardMode && ui.pressed != 0))
        return std::nullopt;
    refreshGrid(p);
    rememberPointer(ui, x, y);
    // Cells are stored column by column. A positive value is a button's number and 0 is an empty
    // place; a negative one names no button, yet the handlers still count it as taking the
    // pointer.
    return ui.grid[column * kGridRows + row];
}

} // namespace

bool onLeftPress(Program& p, int x, int y)
{
    // A press only marks the button as held; primaryAction waits for onRelease on the same button.
    // Value controls are the exception and react at once. The result tells whether the widget
    // layer took the press.
    cancelHintDelay(p);
    if (boxTakesPointer(p, x, y, pressMessageBox))
        return true;
    // An active field takes presses on itself; one elsewhere accepts it and goes on.
    if (activeTextField(p) != 0 && textFieldPress(p, x, y))
        return true;
    WidgetState& ui = p.ui;
    int column = 0, row = 0;
    if (!cellAt(x, y, column, row)) {
        ui.hover = ui.pressed = 0;
        // A press off the grid lets go of the held button and closes the menus, just as one on an
        // empty cell does.
        ui.pendingMenuAction = kMenuCloseAll;
        return false;
    }
    std::optional<int> at = pointedCell(p, x, y);
    if (!at)
        return false;
    int cell = *at;
    ui.hover = ui.pressed = std::int16_t(cell > 0 ? cell : 0);
    ui.secondThumb = false;
    // A negative cell swallows the press before the menu action is set, so open menus stay open.
    if (cell < 0)
        return true;
    if (cell == 0) {
        ui.pendingMenuAction = kMenuCloseAll;
        return false;
    }
    ui.keyboardMode = false;
    if (isValueControl(ui, cell))
        valueControlEvent(p, cell, ValueEvent::Press, x, y);
    repaint(p);
    return true;
}

bool onRelease(Program& p, int x, int y, int button)
{
    WidgetState& ui = p.ui;
    cancelHintDelay(p);
    if (p.shell.messageBoxState == 1) {
        releaseMessageBox(p, x, y);
        return true;
    }
    if (p.shell.messageBoxState == 2) {
        closeHelp(p);
        return true;
    }
    if (textFieldRelease(p))
        return true;
    int column = 0, row = 0;
    bool inside = cellAt(x, y, column, row);
    if (!inside || ui.layoutNumber == 0) {
        // Released off the grid: nothing is chosen, and a held control lets go.
        if (ui.pressed != 0 && !ui.keyboardMode) {
            ui.pressed = 0;
            ui.repeatCountdown = 0;
            repaint(p);
        }
        return false;
    }
    // A button held by a key is let go in onKeyUp, not by the mouse.
    if (ui.keyboardMode || ui.pressed == 0)
        return false;
    refreshGrid(p);
    int cell = ui.grid[column * kGridRows + row];
    int b = cell > 0 ? cell : 0;
    // Kept before pressed is cleared, as the choice depends on the release landing on the button
    // that was pressed; sliding off it cancels the choice.
    int held = ui.pressed;
    ui.hover = std::int16_t(b);
    ui.pressed = 0;
    if (b != held) {
        ui.repeatCountdown = 0;
        repaint(p);
        return cell != 0;
    }
    ui.keyboardMode = false;
    // A value control has already followed the press and the drags, so its release only stops the
    // auto-repeat and posts no command.
    if (isValueControl(ui, b)) {
        ui.repeatCountdown = 0;
        repaint(p);
    } else {
        primaryAction(p, b);
    }
    return true;
}

bool onRightPress(Program& p, int x, int y)
{
    cancelHintDelay(p);
    if (boxTakesPointer(p, x, y, nullptr))
        return true;
    if (activeTextField(p) != 0)
        return textFieldRightPress(p, x, y);
    std::optional<int> at = pointedCell(p, x, y);
    if (!at)
        return false;
    WidgetState& ui = p.ui;
    int cell = *at;
    ui.hover = std::int16_t(cell > 0 ? cell : 0);
    if (cell <= 0)
        return cell < 0;
    const Button& b = ui.buttons[cell];
    // These two value kinds take the right button for their second thumb. Setting pressed lets
    // onMove pass on the drags that follow and onRelease end them.
    if (b.kind == kButtonValueControl && (b.valueKind == 6 || b.valueKind == 8)) {
        ui.pressed = std::int16_t(cell);
        ui.secondThumb = true;
        valueControlEvent(p, cell, ValueEvent::RightPress, x, y);
        repaint(p);
    } else {
        secondaryAction(p, cell);
    }
    return true;
}

bool onDoubleClick(Program& p, int x, int y)
{
    WidgetState& ui = p.ui;
    cancelHintDelay(p);
    if (boxTakesPointer(p, x, y, nullptr))
        return true;
    if (activeTextField(p) != 0 && textFieldDoubleClick(p, x, y))
        return true;
    int column = 0, row = 0;
    if (!cellAt(x, y, column, row) || ui.layoutNumber == 0)
        return false;
    refreshGrid(p);
    int cell = ui.grid[column * kGridRows + row];
    ui.hover = std::int16_t(cell > 0 ? cell : 0);
    if (cell > 0 && ui.buttons[cell].doubleClickKind != 0) {
        // Kind 2 posts the same command as a plain choice, the other kinds the double-click
        // command. Neither way goes through primaryAction, so the radio group and the submenu
        // toggle are left alone.
        bool chooses = ui.buttons[cell].doubleClickKind == 2;
        doubleClickAction(p, cell, chooses ? program::kCommandButton : program::kCommandDoubleClick);
    }
    return cell != 0;
}

bool onMove(Program& p, int x, int y)
{
    // Restarted before any early return, so a move over a message box or during a text drag also
    // starts the delay again.
    restartHintDelay(p);
    if (boxTakesPointer(p, x, y, moveMessageBox))
        return true;
    if (textFieldDrag(p, x, y))
        return true;
    std::optional<int> at = pointedCell(p, x, y);
    if (!at)
        return false;
    WidgetState& ui = p.ui;
    int cell = *at;
    int b = cell > 0 ? cell : 0;
    ui.hover = std::int16_t(b);
    if (ui.pressed == 0) {
        // Reaching a button with the mouse ends keyboard mode; leaving the buttons brings it back
        // on layouts that start with the keyboard.
        if (b != 0 && ui.keyboardMode) {
            ui.keyboardMode = false;
            repaint(p);
        } else if (b == 0 && !ui.keyboardMode && ui.header.keyboardStart) {
            ui.keyboardMode = true;
            repaint(p);
        }
        // The hint text is looked up only when the hovered button changes. Hint number 12 reads
        // text 2012, and number 0 clears the text.
        if (b != ui.lastHover) {
            ui.lastHover = std::int16_t(b);
            int hint = b != 0 ? ui.buttons[b].hintNumber : 0;
            ui.hintText = hint != 0 ? base::text(p.strings, kHintTexts + hint) : std::string();
            repaint(p);
        }
    } else if (isValueControl(ui, ui.pressed) && ui.repeatCountdown >= 0 && ui.repeatCountdown <= 10) {
        // Drags are held back while the repeat countdown is above 10; advanceTimers lowers it tick
        // by tick until they pass.
        valueControlEvent(p, ui.pressed, ValueEvent::Drag, x, y);
    }
    return cell != 0;
}

bool onWheel(Program& p, int direction)
{
    WidgetState& ui = p.ui;
    if (activeTextField(p) != 0)
        return true;
    if (ui.layoutNumber == 0)
        return false;
    refreshGrid(p);
    // The wheel acts as a choice of the button the layout's header names for that direction; 0
    // means none.
    int b = direction > 0 ? ui.header.wheelUpButton : direction < 0 ? ui.header.wheelDownButton : 0;
    if (!isButton(ui, b))
        return false;
    const Button& button = ui.buttons[b];
    // The same two conditions as in shortcutButton: usable, or always active and not disabled.
    if (!isUsable(ui, b) && !(button.alwaysActive && button.disabled == 0))
        return false;
    primaryAction(p, b);
    return true;
}

void onKey(Program& p, int vk, int modifiers)
{
    WidgetState& ui = p.ui;
    // The order decides who gets the key: message box, help page, active text field, then the
    // buttons. A key that closes the help page does nothing else.
    cancelHintDelay(p);
    if (p.shell.messageBoxState == 1) {
        keyMessageBox(p, vk);
        return;
    }
    if (p.shell.messageBoxState == 2) {
        closeHelp(p);
        return;
    }
    if (ui.layoutNumber == 0)
        return;
    if (activeTextField(p) != 0) {
        textFieldKey(p, vk, modifiers);
        return;
    }
    refreshGrid(p);
    // Called before the focus is read, so the test below works on its result.
    setFocus(p, 0);
    bool handled = false;
    bool focused = isButton(ui, ui.focus);
    if (vk == kVkTab) {
        // Outside keyboard mode Tab stays unhandled, and the end of this function then only
        // switches that mode on; the next Tab can move the focus.
        if (ui.keyboardMode && focused) {
            moveFocusByTab(p, (modifiers & kShiftBit) != 0);
            handled = true;
        }
    } else if (vk == kVkEscape && ui.depth > 0) {
        // With no submenu level open, Escape misses this branch and can still reach a button that
        // has it as its shortcut key.
        closeSubmenuLevel(p);
        handled = true;
    } else if (vk == kVkSpace) {
        if (ui.keyboardMode && focused) {
            // The button stays held until onKeyUp. A value control is not activated here: while
            // Space holds it, the arrows change its value.
            ui.pressed = ui.focus;
            if (!isValueControl(ui, ui.focus))
                activateByModifiers(p, ui.focus, modifiers);
            repaint(p);
            handled = true;
        }
    } else if (vk >= kVkLeft && vk <= kVkDown) {
        if (ui.keyboardMode && focused) {
            // Arrows move the focus when nothing is held and adjust a held value control. With
            // another kind of button held they do nothing, but still count as handled.
            if (ui.pressed == 0)
                navigateByArrow(p, vk);
            else if (isValueControl(ui, ui.pressed))
                valueControlKey(p, ui.pressed, vk, (modifiers & kShiftBit) != 0);
            handled = true;
        }
    } else if (int b = shortcutButton(ui, vk); b != 0) {
        ui.pressed = std::int16_t(b);
        // The focus follows the shortcut, and the arrow navigation forgets the axis and directions
        // it had from the old place.
        if (ui.focus != b) {
            ui.focus = std::int16_t(b);
            ui.navAxis = 0;
            ui.navDirection[0] = ui.navDirection[1] = 0;
        }
        activateByModifiers(p, b, modifiers);
        repaint(p);
        handled = true;
    }
    // A key that found no use only turns on keyboard mode, and not while a button is held.
    if (!handled && ui.pressed == 0) {
        ui.keyboardMode = true;
        repaint(p);
    }
}

void onKeyUp(Program& p, int vk)
{
    WidgetState& ui = p.ui;
    if (ui.layoutNumber == 0 || ui.focus == 0 || ui.pressed == 0 || activeTextField(p) != 0)
        return;
    if (p.shell.messageBoxState != 0)
        return;
    int held = ui.pressed;
    // The action was already taken on key down, so this only ends the held look. Space lets go of
    // whichever button is held, another key only of the button it is the shortcut for.
    if (vk == kVkSpace || (isButton(ui, held) && ui.buttons[held].shortcutKey == vk)) {
        ui.pressed = 0;
        repaint(p);
    }
}

} // namespace ui
