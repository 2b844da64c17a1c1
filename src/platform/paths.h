// Where the program lives and where a user's data may go on this system.
#pragma once

#include <filesystem>

namespace platform {

std::filesystem::path executableFolder();
// $XDG_DATA_HOME, or ~/.local/share when it is unset; empty when neither
// XDG_DATA_HOME nor HOME is set (there is then no place of the user's own).
std::filesystem::path dataHome();
// Whether files can be created in the folder. A missing folder is created, and every
// folder made on the way gets mode 0755, so none is writable by others.
bool folderWritable(const std::filesystem::path& folder);

enum class FolderSafety {
    Private,      // a folder of ours that nobody else can write
    Missing,      // nothing at the path
    NotFolder,    // something other than a folder is there
    NotOurs,      // another user owns it
    OpenToOthers, // its group or everybody may write in it
};
// Whether the folder may hold the user's files; a link to a folder is judged by the
// folder it leads to.
FolderSafety checkPrivateFolder(const std::filesystem::path& folder);

} // namespace platform
