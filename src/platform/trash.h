// Moving a file or folder to the desktop's Trash (the freedesktop.org layout: files/
// and info/ under $XDG_DATA_HOME/Trash), so that nothing the user deletes is gone for good.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

enum class TrashFailure {
    NoTrash,         // no home trash could be found, made or trusted (a link in its place, say)
    Permission,      // the system refused: the item's folder or the trash is not writable
    OtherFileSystem, // the item is on another file system whose own trash could not be used; nothing was copied
    NotFound,        // nothing at the item's path
    Other,
};

struct TrashResult {
    bool moved = false;
    std::filesystem::path inTrash;  // when moved: where the item now is (Trash/files/NAME)
    std::filesystem::path infoFile; // when moved: its Trash/info/NAME.trashinfo
    TrashFailure failure = TrashFailure::Other; // when not moved
    std::error_code error;                      // when not moved: the system's reason, if any
};

// Moves the file, folder or link at the path (a link is moved itself, never what it
// leads to) into the home trash, after writing its .trashinfo. On failure the item
// stays where it was and no .trashinfo is left behind. An item on another file system
// goes to the trash at that file system's top folder ($top/.Trash/$uid when .Trash is
// a sticky folder there, else $top/.Trash-$uid), with Path= relative to $top; where
// neither can be used it is refused with OtherFileSystem, never copied.
TrashResult moveToTrash(const std::filesystem::path& item);

// The original path as a .trashinfo's Path= value: every byte but the URI unreserved
// characters and '/' written as %XX.
std::string trashPathEncode(std::string_view path);

} // namespace platform
