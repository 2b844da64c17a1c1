// Screen 5, the file browser: lists the folders and the files of one kind in a folder
// with their previews, moves between folders, sorts, filters, renames, copies, moves,
// creates folders, sends to the Trash, and saves, opens, adds or picks a file for the
// screen that called it (program/browser_request.h).
#pragma once

struct Program;
namespace program {
struct ScreenTable;
}

namespace browser {

constexpr int kBrowserLayout = 8;

void registerBrowser(program::ScreenTable& t);

// ---- The screen's handlers, offered for the tests ----------------------------------------

void startBrowser(Program& p, int arg);
void browserCommand(Program& p, int code);
void browserTick(Program& p);

} // namespace browser
