// Claiming the user folder before anything is written to it: it must be ours alone
// and no other run may be using it; then the temporaries a crash left are cleared.
#pragma once

#include <string>

struct Program;

namespace app {

// The lock file in the user folder that one run holds for its whole length.
inline constexpr const char* kUserFolderLockName = ".qx-lock";

// Needs the folders, the string table and the trace. False when the program must not
// start: the numbered message is traced, shown on the desktop and put in error.
// A folder that cannot be made is left to the first screen's message.
bool claimUserFolder(Program& p, std::string& error);

} // namespace app
