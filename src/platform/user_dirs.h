// The user's documents and desktop folders as the desktop names them (XDG user dirs:
// $XDG_CONFIG_HOME/user-dirs.dirs), with the usual fallbacks.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

enum class UserDir { Documents, Desktop };

// The folder from the text of a user-dirs.dirs file: the line XDG_DOCUMENTS_DIR= or
// XDG_DESKTOP_DIR= with its quoted value, "$HOME" at its start replaced by home. Empty
// when the text has no usable line (a relative path, a value that leaves home by "..").
std::filesystem::path parseUserDir(std::string_view fileText, UserDir which, const std::filesystem::path& home);

// The folder of this user: from user-dirs.dirs, else ~/Documents or ~/Desktop when
// they exist, else the home folder; empty without HOME.
std::filesystem::path userDir(UserDir which);

// $HOME, or empty.
std::filesystem::path homeFolder();

} // namespace platform
