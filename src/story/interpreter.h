// The scenario interpreter of story mode: starting the story, reading statements until
// one waits or hands over to another mode, jumps and labels, the text of a line handed
// to the story screen, and the return-to-title question. What it asks of the rest of
// the program goes into the state's requests (story/story_requests.h carries them out).
#pragma once

#include "program/story_state.h"
#include "story/context.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace story {

// Statements and lines one call of runInterpreter reads at most (a tick's worth): a
// scenario that goes on longer without waiting loops, and is ended with kRunawayMessage.
constexpr int kStatementBudget = 10000;

enum class Stop : std::uint8_t {
    Waiting,    // the page state says what for (text, choices, an effect or a pause)
    HandedOver, // a pending command for another mode or screen was requested; the file is closed
    Closed,     // no scenario is open
    Faulted,    // a scenario fault: the file is closed, its message and the title are requested
};

// Story mode starts (pending command 13): the state is reset, then scenario `arg`
// (1..99) is opened at label 0, or the save point is restored (0), or the slot screen
// shown (-1 and other negative values), or reading goes on after the story's try-on
// (kStartTryOnSucceeded, kStartTryOnAbandoned). Reading itself starts with the next run.
void startStory(StoryState& s, Context& c, int arg);
// Interprets statements while the page state is kPageInterpreting.
Stop runInterpreter(StoryState& s, Context& c);

// Opens scenario `number` of the data folder (registers cleared when asked); a missing
// file is a fault.
bool openScenario(StoryState& s, Context& c, int number, bool clearRegisters = true);
// As openScenario with the file's text given (tests, benchmarks).
void openScenarioText(StoryState& s, int number, std::string text, bool clearRegisters = true);
void closeScenario(StoryState& s);
// Reading goes on after label `label` of the open file, the line found becoming the
// current line; a missing label is a fault.
bool jumpToLabel(StoryState& s, Context& c, int label);
// Ends reading with message 400 + k and asks for the title screen; `value` names what
// was missing (a label, a file, an ending) for the trace.
void reportFault(StoryState& s, int k, int value);

// The escape label ("ee") on Escape and the input label ("ww") on a click or key: each
// is cleared as it is followed. False when none is set.
bool followEscapeLabel(StoryState& s, Context& c);
bool followInputLabel(StoryState& s, Context& c);

// Page state kPageTyping on the rest of the line's text, opening a page when none is
// open: the interpreter starts it, and the story screen again after a wait within a line.
void startText(StoryState& s, const Context& c);
// The text of the current line the story screen types (page state kPageTyping), from the
// next character to the end of the line.
std::string_view textAhead(const StoryState& s);
// The screen has typed `bytes` bytes of it. At a ":" it takes that too and sets the page
// state back to kPageInterpreting: statements follow.
void takeText(StoryState& s, std::size_t bytes);
// "#" in the text: the rest of the line is a comment.
void finishLine(StoryState& s);

// Sub-mode changes: the first paint and key of the new sub-mode are only recorded, and
// the previous sub-mode is kept when reading or the story menu is left.
void setSubMode(StoryState& s, int subMode);
// "Back to the title?" (message 301, answers 900 and 901).
void askReturnToTitle(StoryState& s);
// 900 closes the scenario and asks for the title screen, 901 returns to the previous
// sub-mode; false for other codes.
bool answerReturnToTitle(StoryState& s, int code);

} // namespace story
