// How buttons look: frames cut from the parts picture for each state, faces,
// captions, shortcut labels and value-control thumbs, drawn onto the back buffer.
#pragma once

#include "program/widget_state.h"

#include <string>

struct Program;

namespace ui {

// Every available button in number order, then the focused or hovered one highlighted.
void drawButtons(Program& p);
// One button; n is its number (for the pressed and radio states).
void drawButton(Program& p, int n, bool highlighted);

// The label a shortcut key shows on its button ("RET", "ESC", "F5", "A"); empty for
// keys that have none.
std::string shortcutLabel(int vk);

} // namespace ui
