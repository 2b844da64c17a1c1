// The text field that the program draws itself over a kind-12 button: a one-line editor
// for numbers, identifiers and free text (Japanese through the input method, with the
// text being composed shown at the caret), its clipboard, prompt panel and value rules.
#pragma once

#include "program/text_entry_state.h"
#include "program/widget_state.h"

#include <cstdint>
#include <string>
#include <string_view>

struct Program;

namespace ui {

enum class EditResult : std::uint8_t {
    Unchanged, // the input had nothing to do (a character the field ignores)
    Changed,
    Refused, // the input broke a rule (too long, a bad paste); the caller beeps
};

// ---- Rules of the line, free of the program ---------------------------------------------

FieldRules fieldRules(const Button& b);

// Typed characters, each as if its key had been pressed: characters the field does not
// take are ignored; Refused when the length limit dropped any.
EditResult typeText(LineEdit& e, const FieldRules& r, std::u32string_view typed);
// Clipboard text: its first line (up to a CR or LF) replaces the selection, shortened to
// fit; Refused, with nothing changed, when a character breaks the field's rules.
EditResult pasteText(LineEdit& e, const FieldRules& r, std::string_view clipboard);
EditResult deleteBackward(LineEdit& e); // Backspace
EditResult deleteForward(LineEdit& e);  // Delete
// Left (-1) and Right (+1): without extend a selection collapses to its start or end.
void stepCaret(LineEdit& e, int direction, bool extend);
// Home and End, and the mouse: the anchor follows unless extend.
void moveCaret(LineEdit& e, int to, bool extend);
void selectAll(LineEdit& e);
std::u32string selectedText(const LineEdit& e);

// A number written as an optional "-" and one to nine digits; false for anything else
// ("", "-", "1-2", "12a", " 3").
bool parseFieldNumber(std::string_view text, int& value);
// The text an accepted entry leaves in the field: free text without blanks around it,
// a number in its plain decimal form. False for a number that is missing or outside
// its limits.
bool acceptedText(const LineEdit& e, const FieldRules& r, std::string& out);

// ---- The entry in the program -------------------------------------------------------------

TextEntry& textEntry(Program& p);
void resetTextEntry(Program& p); // back to no entry, without posting anything
// The active field, or 0; an entry whose layout was replaced ends here.
int activeTextField(Program& p);

// The primary action of a kind-12 button: the whole text selected, the caret at its end.
void startTextEntry(Program& p, int b);
// Enter, Tab and Space (not free text): the field takes the text and command 1 is posted
// with its number. A number outside its limits opens message 401 instead and the entry
// goes on (false).
bool acceptTextEntry(Program& p);
// Escape: the entry ends and the field keeps its text.
void cancelTextEntry(Program& p);

// Input while a field is active; the widget layer hands it over before anything else.
void textFieldKey(Program& p, int vk, int modifiers);
void textFieldText(Program& p, const std::string& text);                // typed or committed
void textFieldComposition(Program& p, const std::string& text, int cursor); // pre-edit
// A press in the field places the caret and starts selecting (true: consumed); a press
// elsewhere accepts the entry and goes on to what lies there (false), unless the accept
// opened a message box (true).
bool textFieldPress(Program& p, int x, int y);
// A right press outside the field cancels the entry; always consumed while one is active.
bool textFieldRightPress(Program& p, int x, int y);
bool textFieldDoubleClick(Program& p, int x, int y); // in the field: selects all
bool textFieldDrag(Program& p, int x, int y);        // while selecting: moves the caret
bool textFieldRelease(Program& p);                   // ends the selecting

// Starts or stops the host's text input to match the entry (repaint flag 0x8).
void showOrHideTextInput(Program& p);
// The prompt panel, the field strip, the line with its selection, pre-edit text and
// caret, over the back buffer.
void drawTextEntry(Program& p);

// The number in a field's text, for screens; false when it holds none.
bool fieldNumber(const Program& p, int b, int& value);

} // namespace ui
