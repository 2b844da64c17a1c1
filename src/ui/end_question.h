// The end of the game on the player's request (the main menu's quit button, the
// window's close box): at once when nothing is at stake, else after a question.
#pragma once

struct Program;

namespace ui {

constexpr int kUnsavedWorkQuestion = 43; // message 343: unsaved work, end anyway?

// Ends the program in order at the next tick, or, with unsaved work, asks first
// (No is the default answer; Yes ends). The question takes the place of a message
// box or help page that is open.
void endOrAsk(Program& p);

} // namespace ui
