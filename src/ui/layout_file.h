// The layout file "tmNN.dat" as plain records: the one reader of its bytes, shared by
// the game's loader, the layout compiler's read-back and the layout linter, and the
// rules of the format that all three apply (instruction kinds, string numbers, faces).
#pragma once

#include "ui/button_kinds.h"
#include "program/widget_state.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Kinds 100 and up are drawing instructions carried out on the screen surface while
// the layout loads; the others define the next button. Other instruction kinds are skipped.
constexpr int kFirstInstructionKind = 100;
constexpr int kInstructionPanel = 100;
constexpr int kInstructionPanelFrame = 101;
constexpr int kInstructionLabel = 110;
constexpr int kInstructionCentredLabel = 111;
constexpr int kInstructionTitle = 112; // a title centred in its rectangle, in the title look
// Field 6 of a panel: 1 leaves the screen around the panel as it is; 0 or not written,
// the rest of the screen is dimmed.
constexpr int kPanelUndimmedField = 6;

// Caption n is string 1000 + n, hint n string 2000 + n.
constexpr int kCaptionBase = 1000;
constexpr int kHintBase = 2000;

// One line of the file after the header: a button or a drawing instruction.
struct LayoutItem {
    long field[kLayoutFieldCount] = {}; // fields 1..28 at indexes 0..27; those not written are 0
    int count = 0;                      // fields written on the line, at most 28 kept
    int button = 0;                     // button number from 1 in file order, 0 for an instruction
    int line = 0;                       // line of the file; the header is line 1
};

// A layout file's records, every value as the common field parser reads it.
struct LayoutFile {
    long header[kHeaderFieldCount] =
        {}; // focus, wrap across, wrap up/down, keyboard, wheel up, wheel down, background
    std::vector<LayoutItem> lines; // buttons and drawing instructions in file order
    int buttonCount = 0;           // at most kLayoutButtonLimit
};

// Ways a file departs from the format.
enum class LayoutFault : std::uint8_t {
    Empty,            // no header line
    HeaderFieldCount, // the header does not have its seven fields
    FieldCount,       // a line of more than 28 fields
    FieldRange,       // a value that does not fit its 16-bit field
    ButtonCount,      // more than 1020 buttons
    LinesAfterEnd,    // an empty line before the end: the lines after it are not read
};

struct LayoutProblem {
    LayoutFault fault = LayoutFault::Empty;
    int line = 0;   // line of the file, 0 for the file as a whole
    int field = 0;  // FieldRange: the field's number from 1
    long value = 0; // FieldRange: the value; HeaderFieldCount, FieldCount: the fields on
                    // the line; ButtonCount: the buttons in the file
};

struct LayoutRead {
    LayoutFile layout;                   // what the loader takes, whatever the problems
    std::vector<LayoutProblem> problems; // in file order; a sound file has none
};

// Reads the bytes of a layout file: lines end in LF (a CR before it is dropped); the
// first is the header of seven comma-separated numbers; every further line up to the
// first empty one is an item of up to 28 TAB-separated numbers, read by the common
// field parser. Every departure is listed; the layout keeps what the loader takes: a
// short line leaves the rest 0, fields past the 28th and buttons past the 1020th are
// dropped, values are kept as read (the loader narrows them to its 16-bit members).
// The compiler and the linter refuse a file with any problem.
LayoutRead readLayoutFile(std::string_view bytes);

// What a problem is, without the file and line: "field 4 is 40000, outside -32768 to 32767".
std::string describeLayoutProblem(const LayoutProblem& problem);

} // namespace ui
