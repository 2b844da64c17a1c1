// The text-entry field's state in the program record: the value kinds and lengths a
// field accepts, the line being edited and the entry in progress. The field itself is
// in src/ui/text_field.h.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

// Value kinds of a text field (layout field 21); any other value takes digits with an
// optional leading "-".
constexpr int kFieldNumber = 1;     // a number between maximum 1 and maximum 2
constexpr int kFieldIdentifier = 2; // digits, upper-case letters and "_"
constexpr int kFieldFreeText = 3;   // any one-line text, Japanese through the input method

// Lengths in code points. A number is four characters, or as many as its limits need.
constexpr int kNumberLength = 4;
constexpr int kIdentifierLength = 32;
constexpr int kFreeTextLength = 16;
// Free text is also kept to 32 bytes of UTF-8, so that a surname and a given name
// together still fit one line of the settings file.
constexpr int kFreeTextBytes = 32;

// What a field accepts, taken from its button record.
struct FieldRules {
    int kind = kFieldFreeText;       // value kind
    int maxLength = kFreeTextLength; // code points
    int maxBytes = 0;                // UTF-8 bytes of the whole text, 0 = no limit
    bool signAllowed = false;        // a "-" may stand first
    int minimum = 0;                 // accepted numbers of value kind 1
    int maximum = 0;
};

// A line being edited: code points, a caret and an anchor; the selection lies between them.
struct LineEdit {
    std::u32string text; // the characters
    int caret = 0;       // 0..length
    int anchor = 0;      // other end of the selection; equal to caret: nothing selected
};

// Whole run: the entry in progress. Reset when an entry starts and when it ends.
struct TextEntry {
    std::int16_t field = 0;  // the active field's button number, 0 = no entry
    std::int16_t layout = 0; // layout the field belongs to; another layout ends the entry
    FieldRules rules;        // of the active field
    LineEdit edit;           // the text being edited
    int firstVisible = 0;    // first shown character of the line with the pre-edit text in it
    bool dragging = false;   // a press in the field is selecting
    bool inputShown = false; // the host's text input runs (typed text is taken only then)
    std::u32string preedit;  // text the input method is composing; not part of the line yet
    int preeditCursor = 0;   // the input method's caret inside it
};

} // namespace ui
