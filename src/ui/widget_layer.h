// The widget layer's entry points that the frame loop calls first for every event:
// buttons, submenus, message boxes, hints and text fields. Each mouse and key
// handler returns true when it consumed the event.
#pragma once

#include <string>

struct Program;

namespace ui {

bool onLeftPress(Program& p, int x, int y);
bool onRightPress(Program& p, int x, int y);
bool onDoubleClick(Program& p, int x, int y);
bool onMove(Program& p, int x, int y);
bool onRelease(Program& p, int x, int y, int button);
bool onWheel(Program& p, int direction);
void onKey(Program& p, int vk, int modifiers);
void onKeyUp(Program& p, int vk);
// Text entry: passed to the active text field (nothing happens when none is shown).
void onTextInput(Program& p, const std::string& text);             // typed characters
void onTextEditing(Program& p, const std::string& text, int cursor); // input-method pre-edit
void showHideTextField(Program& p); // repaint flag 0x8

void advanceTimers(Program& p);   // hint delay and value-control auto-repeat
void cancelHintDelay(Program& p);
void continueMenuAction(Program& p); // pending submenu open or close-all
void paintOverlays(Program& p);   // focus marks, menus, hints, message boxes

// The error box of message requests: text 400 + k with its first placeholder, one OK
// (message_box.h has the form with both placeholders).
void showErrorBox(Program& p, int firstValue, int k, int answerCode);
// Hides every button of the layout, or shows them again when they are hidden.
void toggleAllButtons(Program& p);

} // namespace ui
