// An exclusive advisory lock on a file (flock), held for as long as its handle is
// open; one run of the program holds the lock file of its user folder.
#pragma once

#include "platform/file_io.h"

#include <filesystem>

namespace platform {

enum class LockResult {
    Held,   // the lock is ours while the handle stays open
    Busy,   // another open handle holds it (another run, or another handle of ours)
    Failed, // the lock file could not be opened or locked
};

// Opens (creating when missing, never through a link) and locks the file without
// waiting. On Held the lock lives in `lock`; on anything else `lock` is closed.
LockResult lockFile(const std::filesystem::path& file, FileHandle& lock);

} // namespace platform
