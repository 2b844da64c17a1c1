// Writing a user file so that it is either wholly replaced or left as it was: the
// bytes go to a new temporary file of our own in the same folder, which is synced and
// then renamed over the target. Also the clean-up of temporaries a crash left behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace base {

// Why a write failed, from the system's error.
enum class WriteError {
    None,
    NoSpace,          // the disk or the user's quota is full
    ReadOnly,         // the file system is mounted read-only
    PermissionDenied, // the folder or the file may not be written
    FolderMissing,    // the folder (or one above it) does not exist
    Other,
};

struct WriteResult {
    WriteError error = WriteError::None;
    explicit operator bool() const { return error == WriteError::None; }
};

// Replaces the file with the bytes. The temporary is made with O_EXCL | O_NOFOLLOW,
// so nothing already at its name (a planted link, another writer's temporary) is
// followed or reused; it gets the old file's permission bits, else 0644 under the
// umask. On failure the temporary is removed and the old file is untouched. A link
// at the target's own name is replaced by the file, as rename does.
WriteResult replaceFileAtomically(const std::filesystem::path& file, std::string_view bytes);
// The same, for callers that only need to know whether it worked.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

WriteError writeErrorOf(std::error_code ec);

// Temporaries are named ".qx-" + 12 letters or digits + ".tmp".
constexpr int kTemporaryAttempts = 100; // names tried before a write gives up
bool isTemporaryName(std::string_view name);
// The next name the writers will try; drawn from a generator seeded at random once.
std::string nextTemporaryName();
// Makes the names that follow repeatable (tests).
void seedTemporaryNames(std::uint64_t seed);

// Removes the regular files named like our temporaries from the folder (not its
// subfolders), never following a link; other files stay. Returns how many went.
// Only for a folder no other run is writing in.
int removeStaleTemporaries(const std::filesystem::path& folder);

} // namespace base
