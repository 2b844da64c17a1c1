// The command letters of the scenario language (a statement whose operator is a lower-case
// letter), between the interpreter's reading loop and the state they change.
#pragma once

#include "program/story_state.h"
#include "story/context.h"
#include "story/statement.h"

#include <cstdint>
#include <string_view>

namespace story {

// What the reading loop does after a statement.
enum class Step : std::uint8_t {
    Continue, // read on
    Wait,     // the page state is no longer kPageInterpreting
    HandOver, // another mode or screen is asked for
    Fault,    // reported; the file is closed
};

// Runs a command letter; sets the reader's condition flag (false only for a failed test).
Step runCommand(StoryState& s, Context& c, const Statement& st);
// The text of a line under a text mode other than plain: a choice, a name, a caption or
// the try-on arguments.
Step takeModeText(StoryState& s, Context& c, std::string_view text);

} // namespace story
