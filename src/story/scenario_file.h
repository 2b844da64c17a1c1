// Scenario files as the interpreter reads them: their names in the data folder, the
// lines of a file held whole, and the search for a label line with the label cache.
#pragma once

#include "program/story_state.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace story {

// "taNN.dat" in the data folder.
std::filesystem::path scenarioPath(const std::filesystem::path& dataDir, int number);
// The whole of scenario `number`; false when the number is outside 1..99 or the file
// cannot be read.
bool readScenario(const std::filesystem::path& dataDir, int number, std::string& text);

// One line of a file: its characters run from start to end (without the line break and
// a CR before it); the next line starts at next.
struct LineSpan {
    std::int32_t start = 0, end = 0, next = 0;
};
// The line starting at `start`, which must lie inside the text.
LineSpan lineAt(std::string_view text, std::int32_t start);
// The start of the line that holds `position`.
std::int32_t lineStartOf(std::string_view text, std::int32_t position);
// The line number (from 1) of the line that holds `position`.
std::int32_t lineNumberOf(std::string_view text, std::int32_t position);

// The label of a label line: one that begins with "l", four digits and then no further
// digit; -1 for any other line.
int labelOfLine(std::string_view line);
bool isLabelLine(std::string_view line, int label);
// Where a jump to `label` starts its search: the line of the cached label nearest below
// or at it, or the start of the file.
std::int32_t searchStart(const LabelCache& cache, int label);
// The start of the line of `label`, searched from `from` to the end of the file and then
// from the start to `from`; kNoPosition when the file has no such line or the label is
// outside 0..9999.
std::int32_t findLabel(std::string_view text, int label, std::int32_t from);
// Records the position of a label's line; the entry it replaces becomes the previous one.
void cacheLabel(LabelCache& cache, int label, std::int32_t position);

} // namespace story
