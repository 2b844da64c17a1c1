// Keyboard focus moves: arrow navigation across the hit grid, keeping a band of
// rows (or columns) over consecutive moves on one axis, and Tab between groups.
#pragma once

struct Program;

namespace ui {

// Moves the focus by an arrow key (37 left, 38 up, 39 right, 40 down); the focus
// stays when nothing lies in that direction.
void navigateByArrow(Program& p, int vk);

// Tab: to the next button of another tab group; with back set, to the first button
// of the group before the focus's group.
void moveFocusByTab(Program& p, bool back);

} // namespace ui
