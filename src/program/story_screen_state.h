// What the story screen keeps beside the story state: the pieces a mark-up character
// expanded to, the picture the screen surface holds, a fade-out's held level and the
// record of text already read (kept in the user folder). The screen is src/story/.
#pragma once

#include "program/story_state.h"
#include "raster/picture.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace story {

// One piece the typing places: a character (UTF-8) or glyph 1..9 of the glyph strip.
struct Piece {
    std::string text;
    std::int8_t glyph = 0;
};

// Typing of the open page.
struct Typing {
    std::deque<Piece> queue;         // pieces of an expansion (a name, a run) not placed yet
    int ticks = 0;                   // typing ticks since the page opened, for the slow speeds
    bool pageLogged = false;         // the open page went into the log already
    std::int16_t rubyLine = -1;      // line and byte where a ruby base began, -1 none
    std::size_t rubyByte = 0;
    std::uint64_t segment = 0;       // read-text key of the text being shown, 0 none yet
    bool segmentWasRead = false;     // that text was shown in an earlier run
};

// Text already shown, by a key of the scenario, its line and the place in it.
struct ReadText {
    std::vector<std::uint64_t> keys; // sorted
    bool loaded = false;
    bool dirty = false;
    bool skipUnread = false;         // the story menu's "skip unread text too"
    bool reportedFailure = false;    // a failed write is said once a run
};

struct StoryScreen {
    Typing typing;
    std::int16_t heldFade = 0;       // after a fade-out: 1 black, 3 white, kept until the picture changes
    std::int16_t shownBackground = -1; // what the screen surface holds; -1 nothing composed yet
    std::int16_t shownSheet = -1;
    std::int16_t shownPose = -1;
    bool shownWindow = false;        // the text window's panel is part of it
    std::vector<std::string> sheetLines; // the composition lines of the sheet shownSheet
    raster::SheetState sheetState;
    ReadText read;
    std::array<bool, kLogEntries> logRead{}; // per ring slot: the entry's text was read before
    int pressSubMode = -1;           // the sub-mode the last mouse press was seen in, -1 none
};

} // namespace story
