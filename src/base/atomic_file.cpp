// Atomic replacement of a file through a uniquely named temporary neighbour, fsync
// and rename; and the names of those temporaries.
#include "base/atomic_file.h"

#include "platform/file_io.h"

#include <cerrno>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>

namespace base {

namespace {

// Replaces a file by building its new contents under a random name in the same folder and renaming
// that over the target. One error code runs through the steps create, write, permissions, sync,
// close and rename; the first failure is the one reported, and it leads to removal of the
// temporary. Names come from a process-wide generator behind a mutex, and the clean-up of
// leftovers accepts just the pattern that generator produces.
constexpr std::string_view kTemporaryPrefix = ".qx-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr int kTemporaryRandomLength = 12;
constexpr std::string_view kNameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr unsigned kNewFileMode = 0644;

// The lock covers the engine and the seeded flag together, since each draw changes the engine's
// state and two writers could otherwise get the same name.
struct NameSource {
    std::mutex lock;
    std::mt19937_64 engine;
    bool seeded = false;
};

NameSource& nameSource()
{
    static NameSource source;
    return source;
}

std::uint64_t randomSeed()
{
    std::uint64_t clock = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    std::uint64_t thread = std::hash<std::thread::id>{}(std::this_thread::get_id());
    // Opening or reading the random device may throw; the clock mixed with the thread's hash then
    // stands in, so naming a temporary doesn't fail for want of entropy.
    try {
        std::random_device device;
        return (std::uint64_t(device()) << 32 | device()) ^ clock;
    } catch (...) {
        return clock ^ (thread << 17);
    }
}

bool isNameLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The permission bits of the regular file at the name (a link is not looked through).
bool existingMode(const std::filesystem::path& file, unsigned& mode)
{
    std::error_code ec;
    std::filesystem::file_status st = std::filesystem::symlink_status(file, ec);
    // Returning here leaves mode untouched, so the caller's default stays in force for a missing
    // file, a link or anything else that isn't regular.
    if (ec || st.type() != std::filesystem::file_type::regular)
        return false;
    // The mask drops the set-user-ID, set-group-ID and sticky bits, so they aren't carried over to
    // the replacement.
    mode = unsigned(st.permissions()) & 0777u;
    return true;
}

} // namespace

WriteError writeErrorOf(std::error_code ec)
{
    if (!ec)
        return WriteError::None;
    if (ec == std::errc::no_space_on_device || ec == std::error_code(EDQUOT, std::generic_category()))
        return WriteError::NoSpace;
    if (ec == std::errc::read_only_file_system)
        return WriteError::ReadOnly;
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted)
        return WriteError::PermissionDenied;
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)
        return WriteError::FolderMissing;
    return WriteError::Other;
}

bool isTemporaryName(std::string_view name)
{
    // The exact length, 4 + 12 + 4 = 20, is tested first, so prefix and suffix can't overlap and
    // the middle is exactly the random part.
    if (name.size() != kTemporaryPrefix.size() + kTemporaryRandomLength + kTemporarySuffix.size() ||
        !name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix))
        return false;
    std::string_view middle = name.substr(kTemporaryPrefix.size(), kTemporaryRandomLength);
    for (char c : middle)
        if (!isNameLetter(c))
            return false;
    return true;
}

std::string nextTemporaryName()
{
    NameSource& s = nameSource();
    std::lock_guard<std::mutex> hold(s.lock);
    if (!s.seeded) {
        s.engine.seed(randomSeed());
        s.seeded = true;
    }
    std::string name(kTemporaryPrefix);
    for (int i = 0; i < kTemporaryRandomLength; ++i)
        name += kNameLetters[s.engine() % kNameLetters.size()];
    name += kTemporarySuffix;
    return name;
}

void seedTemporaryNames(std::uint64_t seed)
{
    NameSource& s = nameSource();
    std::lock_guard<std::mutex> hold(s.lock);
    s.engine.seed(seed);
    // Marking the source as seeded keeps the next name request from replacing this seed with a
    // random one.
    s.seeded = true;
}

WriteResult replaceFileAtomically(const std::filesystem::path& file, std::string_view bytes)
{
    std::filesystem::path folder = file.parent_path();
    unsigned mode = kNewFileMode;
    bool keepMode = existingMode(file, mode);

    std::error_code ec;
    std::filesystem::path temp;
    platform::FileHandle out;
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        temp = folder / nextTemporaryName();
        out = platform::createNewFile(temp, mode, ec);
        // Only a name already taken is worth another try; a full disk or a missing folder would
        // defeat the next name too.
        if (out.isOpen() || ec != std::errc::file_exists)
            break;
    }
    if (!out.isOpen())
        return {writeErrorOf(ec)};

    ec = platform::writeAll(out, bytes);
    // The mode given at creation is subject to the umask, so the old file's bits are set again
    // explicitly; a brand-new file keeps what the umask left.
    if (!ec && keepMode)
        ec = platform::setPermissions(out, mode);
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (!ec)
        ec = platform::syncFile(out);
    // Closed on failure as well, and its result counts because a delayed write error may surface
    // only here; an earlier error takes precedence.
    std::error_code closed = out.close();
    if (!ec)
        ec = closed;
    if (!ec)
        std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return {writeErrorOf(ec)};
    }
    // The new file is in place; syncing the folder only makes the rename durable
    // sooner, and some file systems cannot, so its failure is not the write's.
    platform::syncFolder(folder);
    return {};
}

bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes)
{
    return bool(replaceFileAtomically(file, bytes));
}

int removeStaleTemporaries(const std::filesystem::path& folder)
{
    int removed = 0;
    std::error_code ec;
    // The error-code forms keep iteration from throwing: a folder that can't be opened gives 0,
    // and an error midway ends the walk with the count so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        if (!isTemporaryName(it->path().filename().string()) ||
            it->symlink_status(entryError).type() != std::filesystem::file_type::regular)
            continue;
        // remove is unlink: were the file swapped for a link now, the link would go, not its target.
        if (std::filesystem::remove(it->path(), entryError))
            ++removed;
    }
    return removed;
}

} // namespace base
