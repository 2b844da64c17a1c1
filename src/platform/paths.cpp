// Program folder and XDG data home lookups, and the checks on a user folder.
#include "platform/paths.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

// Finds the program's folder and the user's data home, and tests whether a folder can be used.
// Nothing is cached: each call asks the system again. folderWritable may create folders, while
// checkPrivateFolder just looks.
constexpr mode_t kFolderMode = 0755; // folders we make: only their owner writes

// Creates the folder and its missing parents, each with kFolderMode.
bool makeFolders(const std::filesystem::path& folder)
{
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec))
        return true;
    std::filesystem::path parent = folder.parent_path();
    // The recursion ends at a folder that exists, at an empty parent (a relative path) or at the
    // root, which is its own parent.
    if (!parent.empty() && parent != folder && !makeFolders(parent))
        return false;
    // EEXIST still counts as success if a folder is there, for instance when another process made
    // it meanwhile.
    return ::mkdir(folder.c_str(), kFolderMode) == 0 || (errno == EEXIST && std::filesystem::is_directory(folder, ec));
}

} // namespace

std::filesystem::path executableFolder()
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path(ec);
    return exe.parent_path();
}

std::filesystem::path dataHome()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is treated as unset.
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !home[0])
        return {};
    return std::filesystem::path(home) / ".local" / "share";
}

bool folderWritable(const std::filesystem::path& folder)
{
    std::error_code ec;
    // The result can be ignored because the next line tests the folder itself.
    makeFolders(folder);
    return std::filesystem::is_directory(folder, ec) && access(folder.c_str(), W_OK | X_OK) == 0;
}

FolderSafety checkPrivateFolder(const std::filesystem::path& folder)
{
    struct stat st {};
    // A link whose target is gone also reports ENOENT, hence Missing.
    if (::stat(folder.c_str(), &st) != 0)
        return errno == ENOENT ? FolderSafety::Missing : FolderSafety::NotFolder;
    if (!S_ISDIR(st.st_mode))
        return FolderSafety::NotFolder;
    if (st.st_uid != ::geteuid())
        return FolderSafety::NotOurs;
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return FolderSafety::OpenToOthers;
    return FolderSafety::Private;
}

} // namespace platform
