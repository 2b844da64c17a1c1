// Reading user-dirs.dirs: shell-style KEY="value" lines, only "$HOME/" prefixes expanded.
#include "platform/user_dirs.h"

#include "platform/folder_entries.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace platform {

// Finds the user's Documents or Desktop folder from the environment and the user-dirs.dirs text.
// userDir takes the home from homeFolder, reads the file in the config folder and passes its text
// to parseUserDir, which works on the text alone and checks nothing on disk. A parsed folder is
// used if it exists; otherwise the usual name under home is tried, then home itself. An empty path
// means no answer.
std::filesystem::path homeFolder()
{
    const char* h = std::getenv("HOME");
    return h && *h ? std::filesystem::path(h) : std::filesystem::path();
}

std::filesystem::path parseUserDir(std::string_view fileText, UserDir which, const std::filesystem::path& home)
{
    std::string_view key = which == UserDir::Documents ? "XDG_DOCUMENTS_DIR=" : "XDG_DESKTOP_DIR=";
    std::filesystem::path found;
    std::size_t at = 0;
    while (at < fileText.size()) {
        std::size_t end = fileText.find('\n', at);
        std::string_view line = fileText.substr(at, end == std::string_view::npos ? end : end - at);
        at = end == std::string_view::npos ? fileText.size() : end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.substr(0, key.size()) != key)
            continue;
        std::string_view value = line.substr(key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
            value.remove_suffix(1);
        // The size check keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            continue;
        value = value.substr(1, value.size() - 2);
        std::string text;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            text += value[i];
        }
        std::filesystem::path p;
        if (text == "$HOME" || text.rfind("$HOME/", 0) == 0) {
            if (home.empty())
                continue;
            // "$HOME/Docs" is cut at 6, leaving "Docs"; a bare "$HOME" has 5 characters, so
            // cutting at 6 would throw.
            p = home / text.substr(text.size() > 5 ? 6 : 5);
        } else if (!text.empty() && text.front() == '/') {
            p = text;
        } else {
            continue;
        }
        // Tested before normalizing, which would fold "/a/../b" into "/b" and hide the "..". A
        // refused line leaves an earlier value standing.
        bool leaves = false;
        for (const auto& part : p)
            leaves = leaves || part == "..";
        if (!leaves)
            found = p.lexically_normal(); // the last line of the key holds, as in a shell
    }
    // A trailing slash, as in "/home/u/", leaves an empty filename; parent_path drops it.
    if (!found.empty() && found.filename().empty())
        found = found.parent_path();
    return found;
}

std::filesystem::path userDir(UserDir which)
{
    std::filesystem::path home = homeFolder();
    std::filesystem::path config;
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c == '/')
        config = c;
    else if (!home.empty())
        config = home / ".config";
    if (!config.empty()) {
        // A file that cannot be opened gives empty text, so the lookup falls through to the usual
        // folder.
        std::ifstream in(config / "user-dirs.dirs", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::filesystem::path p = parseUserDir(text.str(), which, home);
        if (!p.empty() && folderExists(p))
            return p;
    }
    if (home.empty())
        return {};
    std::filesystem::path usual = home / (which == UserDir::Documents ? "Documents" : "Desktop");
    return folderExists(usual) ? usual : home;
}

} // namespace platform
