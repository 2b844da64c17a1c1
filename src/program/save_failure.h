// Why a save failed, in the player's words: the line said under a save's error
// message (a full disk, a read-only disk, a folder that may not be written...).
#pragma once

#include "base/atomic_file.h"

struct Program;

namespace program {

// String 3400 + n: the reason lines.
constexpr int kFirstReasonText = 3400;

// The string that says why a write failed; 0 for WriteError::None.
int reasonTextOf(base::WriteError e);
// Posts message 400 + k with the reason of the failed write under it.
void postSaveFailure(Program& p, int k, base::WriteError e);

} // namespace program
