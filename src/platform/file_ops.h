// The file browser's file operations: copy, move, rename, create a folder and move to
// the Trash. None of them ever replaces what is already at the target, follows a link
// into a tree or removes anything for good. They are reached through a table of
// function pointers so that a test can put a failing operation in one's place.
#pragma once

#include <filesystem>
#include <system_error>

namespace platform {

struct FileOps {
    // Copies a file, or a folder with everything in it (links copied as links), to a
    // target that must not exist. On failure nothing is left at the target.
    std::error_code (*copy)(const std::filesystem::path& from, const std::filesystem::path& to);
    // Moves to a target that must not exist; across file systems it copies, then
    // removes the source only once the copy is whole.
    std::error_code (*move)(const std::filesystem::path& from, const std::filesystem::path& to);
    // Renames in place and never replaces: a target that is another entry fails with
    // file_exists; a target that is the same entry under another letter case (a
    // case-insensitive file system) is renamed through a free temporary name.
    std::error_code (*rename)(const std::filesystem::path& from, const std::filesystem::path& to);
    std::error_code (*makeFolder)(const std::filesystem::path& folder);
    // Moves to the desktop's Trash (platform/trash.h); never deletes.
    std::error_code (*trash)(const std::filesystem::path& item);
};

// The real operations of this system.
FileOps systemFileOps();

// The one rename that never replaces (renameat2 RENAME_NOREPLACE, or a look-then-rename
// on a file system without it); 0 or the errno.
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// The path with links and "." and ".." resolved as far as it exists.
std::filesystem::path resolvedPath(const std::filesystem::path& path);

} // namespace platform
