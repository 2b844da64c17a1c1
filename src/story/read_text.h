// Text already read: every shown piece of scenario text has a key (its scenario, its
// line's words and its place in the line), and the keys of the text shown in any run are
// kept in user/readtext.dat, with the menu's choice whether skip passes unread text.
#pragma once

#include "program/story_state.h"

#include <cstdint>
#include <filesystem>
#include <string>

struct Program;

namespace story {

// The key of the text the reader is at (never 0).
std::uint64_t textKey(const StoryState& s);

bool wasRead(Program& p, std::uint64_t key);
void markRead(Program& p, std::uint64_t key);
void setSkipUnread(Program& p, bool on);

// Reads the file once a run; a missing or damaged file is an empty record.
void loadReadText(Program& p);
// Writes the record when it changed; a failed write is said once (message 351).
void saveReadText(Program& p);

// The file's text and back (tests).
std::string formatReadText(const std::vector<std::uint64_t>& keys, bool skipUnread);
void parseReadText(const std::string& text, std::vector<std::uint64_t>& keys, bool& skipUnread);

std::filesystem::path readTextFile(const Program& p);

} // namespace story
