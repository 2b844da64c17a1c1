// Where the program lives and where a user's data may go on this system.
#pragma once

#include <filesystem>

namespace platform {

std::filesystem::path executableFolder();
// $XDG_DATA_HOME, or ~/.local/share when it is unset.
std::filesystem::path dataHome();
// Whether files can be created in the folder (it is created when missing).
bool folderWritable(const std::filesystem::path& folder);

} // namespace platform
