// The desktop's own file chooser, where one is installed: `zenity` run as a child
// process with its arguments as an argv array (no shell ever sees them), waited for
// while the game's window stands still, as a modal dialog does.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

struct FileChooserRequest {
    bool save = false;               // a save dialog (asks before replacing); else open an existing file
    std::string title;               // the dialog's title
    std::filesystem::path folder;    // where it starts
    std::string filterName;          // e.g. "服ファイル"
    std::string pattern;             // e.g. "*.qxd"
};

// Whether a chooser can be shown: the program is on PATH and a display is set.
bool fileChooserPresent();
// The chosen file, or nothing when the user cancelled or no chooser could run.
std::optional<std::filesystem::path> chooseFile(const FileChooserRequest& r);

} // namespace platform
