// Hints: the text of the hovered button shown after the pointer has rested on it
// for the delay the user chose, and the tick step that also drives auto-repeat.
#pragma once

struct Program;

namespace ui {

// Ticks of delay for hint option 0..5 (5: hints off, 0 ticks).
int hintDelayTicks(int option);
// Starts the delay again (every mouse move).
void restartHintDelay(Program& p);
// The hint overlay, when it is due.
void drawHint(Program& p);

} // namespace ui
