// Screen layouts as readable text (data/layouts/tmNN.txt): compiling the source into
// the lines of a "tmNN.dat" layout file, writing and reading that file format, and the
// checks the layout linter makes on a compiled layout.
#pragma once

#include "base/string_table.h"
#include "program/widget_state.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Kinds of the drawing instructions a layout line can carry instead of a button.
constexpr int kInstructionPanel = 100;
constexpr int kInstructionPanelFrame = 101;
constexpr int kInstructionLabel = 110;
constexpr int kInstructionCentredLabel = 111;
// Field 6 of a panel (source "dim=off"): 1 leaves the screen around the panel as it is;
// 0 or not written, the rest of the screen is dimmed.
constexpr int kPanelUndimmedField = 6;

// Caption n is string 1000 + n, hint n string 2000 + n; the source names the strings.
constexpr int kCaptionBase = 1000;
constexpr int kHintBase = 2000;

// One line of a layout file after the header.
struct LayoutLine {
    long field[kLayoutFieldCount] = {}; // fields 1..28 at indexes 0..27
    int count = 0;                      // fields written to the file
    int button = 0;                     // button number from 1 in file order, 0 for an instruction
    int sourceLine = 0;                 // line of the source (or of the file) it came from
    std::string name;                   // the button's symbolic name in the source, may be empty
};

struct CompiledLayout {
    std::string file; // source or file name, for messages
    long header[kHeaderFieldCount] =
        {}; // focus, wrap across, wrap up/down, keyboard, wheel up, wheel down, background
    std::vector<LayoutLine> lines; // buttons and drawing instructions in file order
    int buttonCount = 0;
};

// Compiles a layout source. Every problem is appended to errors as "file:line: text";
// the result is usable only when the call returns true.
bool compileLayoutSource(std::string_view source, const std::string& fileName, CompiledLayout& out,
                         std::vector<std::string>& errors);

// The bytes of the layout file: the header as seven comma-separated numbers, then one
// TAB-separated line per item, every line ended by CR LF.
std::string writeLayoutFile(const CompiledLayout& layout);

// Reads a layout file with the rules the widget layer loads it by (common field parser,
// stop at the first empty line); lines are numbered from 1 with the header.
CompiledLayout readLayoutFile(std::string_view bytes, const std::string& fileName);

// The layout number of a source name "tmNN.txt" (1..99), or 0 for any other name.
int layoutNumberOfSource(const std::filesystem::path& file);

// What the linter compares a layout against.
struct LintContext {
    const base::StringTable* strings = nullptr; // captions, hints and prompts must exist
    std::filesystem::path dataFolder;          // background pictures must exist there; empty: not checked
};

// The checks of the layout linter; every finding is "file:line: text".
std::vector<std::string> lintLayout(const CompiledLayout& layout, const LintContext& context);

} // namespace ui
