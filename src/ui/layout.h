// Screen layouts and their buttons: loading "tmNN.dat", the hit grid, availability
// and focus, menu-path matching, and the operations screens use on their buttons.
#pragma once

#include "raster/surface.h"
#include "program/widget_state.h"

#include <string>
#include <string_view>

struct Program;

namespace ui {

// Loads layout n from the data folder: background, drawing instructions on the screen
// surface, buttons; resets focus, pointer and submenu state and rebuilds the grid.
// Layout 0 only marks that no layout is loaded. A missing file gives no buttons.
void loadLayout(Program& p, int n);
// Draws the loaded layout's background and drawing instructions on the screen surface
// again, in the current theme; the buttons and their state are left as they are.
void drawLayoutPicture(Program& p);

// Whether layout n's file is in the data folder (a screen that cannot be left without
// its buttons checks before it opens).
bool layoutExists(const Program& p, int n);
// Rebuilds when forced or when a button changed since the last rebuild; always
// requests a repaint.
void rebuildHitGrid(Program& p, bool force);

// Makes b the focus when it is available and enabled, otherwise keeps a valid focus
// or finds one (remembered focus per open level, the header's, the first button).
void setFocus(Program& p, int b);

// Depth of a menu path: 0 for 0, then one per hexadecimal digit.
int pathDepth(unsigned path);
// Whether a button of menu path v is on the open levels of openPath.
bool pathOpen(unsigned openPath, unsigned v);

bool isButton(const WidgetState& ui, int b);    // a layout button number, 1..count
bool isAvailable(const WidgetState& ui, int b); // shown and on an open level
bool isUsable(const WidgetState& ui, int b);    // available and enabled

// The grid cell under a back-buffer point; false outside the grid.
bool cellAt(int x, int y, int& column, int& row);
// The grid entry under a point (0 outside the grid or on no button).
int gridAt(const WidgetState& ui, int x, int y);

// Pixel rectangle of a button's cells.
raster::Rect buttonRect(const Button& b);

// Button operations for screens; each requests a repaint.
void enableButton(Program& p, int b, bool enabled);
void showButton(Program& p, int b, bool shown);
void setCaption(Program& p, int b, int captionNumber);
void setExtraText(Program& p, int b, std::string_view text);
void setExtraNumber(Program& p, int b, int value);
void copyDisplayText(Program& p, int to, int from); // to's extra text = from's display text
const std::string& extraText(const Program& p, int b);
struct ButtonValues {
    int value1 = 0, value2 = 0; // 0..maximum 1 and 0..maximum 2
};
ButtonValues buttonValues(const Program& p, int b);
void setButtonValues(Program& p, int b, int value1, int value2); // clamped to 0..maximum
void selectRadio(Program& p, int group, int b);
// Stretches a rectangle of the pixel surface into the button's face on the
// button-face surface (a square of its height for kinds 4, 7 and 10).
void stretchIntoFace(Program& p, int b, raster::Rect from);
// Copies button from's face picture onto button to's face on the button-face surface.
void copyFace(Program& p, int to, int from);

// Text at a cell corner moved by half cells: x = 12 column + 8 + 6 halfColumns,
// y = 12 row + 6 halfRows, with the keypad alignment codes of drawText.
void drawTextAtCell(Program& p, raster::Surface& target, std::string_view text, int column, int row,
                    int halfColumns, int halfRows, int align, int font, raster::Colour colour);

// The caption with its first "@" replaced by the extra text.
std::string makeDisplayText(const std::string& caption, const std::string& extra);

} // namespace ui
