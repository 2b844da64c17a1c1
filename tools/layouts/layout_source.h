// Screen layouts as readable text (data/layouts/tmNN.txt): compiling the source into
// the records of a "tmNN.dat" layout file and writing that file. The compiler reads
// its output back through the game's reader (ui/layout_file.h) before it accepts it.
#pragma once

#include "ui/layout_file.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace layouts {

// One line of a compiled layout after the header, with what the source said of it.
struct LayoutLine {
    long field[ui::kLayoutFieldCount] = {}; // fields 1..28 at indexes 0..27
    int count = 0;                          // fields written to the file
    int button = 0;                         // button number from 1 in file order, 0 for an instruction
    int sourceLine = 0;                     // line of the source it came from
    std::string name;                       // the button's symbolic name in the source, may be empty
};

struct CompiledLayout {
    std::string file; // source name, for messages
    long header[ui::kHeaderFieldCount] =
        {}; // focus, wrap across, wrap up/down, keyboard, wheel up, wheel down, background
    std::vector<LayoutLine> lines; // buttons and drawing instructions in file order
    int buttonCount = 0;
};

// Compiles a layout source. Every problem is appended to errors as "file:line: text";
// the result is usable only when the call returns true, and then its file reads back
// through the game's reader as exactly these records.
bool compileLayoutSource(std::string_view source, const std::string& fileName, CompiledLayout& out,
                         std::vector<std::string>& errors);

// The bytes of the layout file: the header as seven comma-separated numbers, then one
// TAB-separated line per item, every line ended by CR LF.
std::string writeLayoutFile(const CompiledLayout& layout);
// The same bytes for records read from a file.
std::string writeLayoutFile(const ui::LayoutFile& layout);

// Whether records read from a file are the compiled layout's, field for field.
bool matchesLayoutFile(const CompiledLayout& compiled, const ui::LayoutFile& file);

// The layout number of a source name "tmNN.txt" (1..99), or 0 for any other name.
int layoutNumberOfSource(const std::filesystem::path& file);

} // namespace layouts
