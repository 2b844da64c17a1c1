// Reading a folder for the file browser: its entries with their kind, size and times,
// never following links, and the counts of what a folder holds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct FolderEntry {
    std::string name;
    bool isFolder = false;   // a real folder; a link to one is not
    bool isFile = false;     // a regular file; a link to one is not
    std::uint64_t size = 0;
    std::int64_t created = 0;  // seconds since the epoch; the modification time where no birth time is kept
    std::int64_t modified = 0;
};

// The entries of a folder, sorted by name byte-wise (the system's own order is not
// stable), without "." and "..". Hidden names (a leading ".") are left out unless
// asked for. False when the folder cannot be read.
bool readFolder(const std::filesystem::path& folder, std::vector<FolderEntry>& out, bool withHidden = false);

// The status of one entry without following a link at its name; false when nothing is there.
bool entryStatus(const std::filesystem::path& path, FolderEntry& out);

struct FolderCounts {
    int folders = 0, files = 0;      // directly inside, hidden names left out
    int allFolders = 0, allFiles = 0; // everything under it, hidden names and links included
};
// What a folder holds; the whole tree is counted without following links.
FolderCounts countFolder(const std::filesystem::path& folder);

// Whether a folder exists (a link to one counts: the user may keep a folder elsewhere).
bool folderExists(const std::filesystem::path& folder);
// Whether anything is at the path, a dangling link included.
bool anythingAt(const std::filesystem::path& path);

} // namespace platform
