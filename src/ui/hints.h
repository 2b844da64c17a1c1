// Hints: the text of the hovered button shown after the pointer has rested on it
// for the delay the user chose, and the tick step that also drives auto-repeat.
#pragma once

#include "program/widget_state.h"
#include "raster/surface.h"

struct Program;

namespace ui {

// Ticks of delay for hint option 0..5 (5: hints off, 0 ticks).
int hintDelayTicks(int option);
// Starts the delay again (every mouse move).
void restartHintDelay(Program& p);
// The hint overlay, when it is due.
void drawHint(Program& p);
// The panel a hint of textWidth pixels stands in while button `hovered` is under the
// pointer: the hint bar at the bottom-left when no shown button lies under it;
// otherwise beside the pointer, outside the hovered button and its highlight and
// inside the screen.
raster::Rect hintPanelRect(const WidgetState& ui, int hovered, int textWidth, int pointerX, int pointerY);

} // namespace ui
