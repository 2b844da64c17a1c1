// The scenario linter: reads a scenario's text with the interpreter's own statement
// reader and checks what would fault, hang or overflow at play time (labels, endings,
// loops without a wait, page lengths at the longest player name, numbers out of range),
// and over a whole data folder that every file is started or jumped to.
#pragma once

#include "program/story_state.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace story {

struct LintFinding {
    int scenario = 0; // the file, taNN.dat
    int line = 0;     // counted from 1
    int column = 0;   // in characters, counted from 1
    std::string what;
};

// The scenario numbers the program itself starts (main menu, character choice, dressing
// room, try-on returns): each must ship.
constexpr int kFirstEntryScenario = 1;
constexpr int kLastEntryScenario = 18;

// How the text window is measured: a line holds 896 pixels; a full-width character of
// the story font takes 24 and an ASCII one 12. A player's surname or given name is at
// most ten full-width characters wide (16 characters, 32 bytes of UTF-8), the full name
// twice that. A page holds kPageLines lines.
constexpr int kPageLineWidth = 896;
constexpr int kFullWidth = 24;
constexpr int kHalfWidth = 12;
constexpr int kLongestNamePart = 10 * kFullWidth;

// The findings for scenario `number`; `shipped` holds the numbers of every scenario in
// the folder (a "jj" to a number outside it is a finding).
std::vector<LintFinding> lintScenario(int number, std::string_view text, const std::set<int>& shipped);

// Every file of a folder: each one's findings, plus the entry numbers that do not ship,
// files no entry number or jump leads to, and "jj" jumps to labels the other file lacks.
std::vector<LintFinding> lintScenarios(const std::map<int, std::string>& files);

// "ta06.dat:12:3: what".
std::string describeFinding(const LintFinding& f);

} // namespace story
