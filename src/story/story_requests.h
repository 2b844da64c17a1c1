// Story mode's link to the program record: the interpreter's context over the program's
// records, and carrying out what the interpreter asked for through the screen protocol,
// the message box and the music requests.
#pragma once

#include "story/context.h"

struct Program;

namespace story {

// A context over the program's settings, menu state, random generator and data folder.
Context storyContext(Program& p);
// Posts the requested command and message, asks the title question, selects the track,
// plays the sounds and requests a repaint, and the writing of the settings file when a
// progress value in it changed; then clears the requests.
void carryOutRequests(Program& p);

} // namespace story
