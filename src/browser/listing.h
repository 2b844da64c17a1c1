// The browser's listing model, free of the screen: listing a folder into entries, the
// five sorts, the garment filter, the names typed by the user, paste naming, ranges
// and the folder relations the browser's rules are built on.
#pragma once

#include "program/browser_state.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <cstdio>
#include <vector>

namespace browser {

// A file's tag from its header: the header value, or for pictures 0 (1024 x 768) or 1;
// -1 when the file is not a valid file of the kind.
using TagReader = int (*)(const std::filesystem::path& file, int kind);

// The extension of a kind, with its dot; empty for a number that is no kind.
std::string_view kindExtension(int kind);

struct ListingOutcome {
    bool folderMissing = false; // nothing could be read
    bool invalidLeftOut = false; // a file of the extension failed its header check
    bool entriesLeftOut = false; // more than kEntryCapacity entries were there
};

// Folders first, then the files with the kind's extension (compared without letter
// case), hidden names left out, each part in name order. With a filter garment g
// (kind 1), only files whose tag has bit g - 1.
ListingOutcome listFolder(const std::filesystem::path& folder, int kind, int filterGarment, TagReader tags,
                          std::vector<Entry>& out);

// The sort codes 126..130 as orders 1..5.
enum SortOrder : int { kSortByName = 1, kSortByTag = 2, kSortBySize = 3, kSortByCreated = 4, kSortByModified = 5 };
// Ascending and stable; folders always before files. By name folders are sorted too;
// by the other orders they keep the order they had.
void sortEntries(std::vector<Entry>& entries, int order);

// A typed file or folder name: not empty, at most kNameLimit characters, no "/" or
// "\", not "." or "..", no control characters, no ",", valid UTF-8.
bool nameAllowed(std::string_view name);

// The first free name for pasting `name`: itself, else "name_01", "name_02" ... up to
// "name_998"; empty when all are taken. `taken` says whether a name is used.
template <typename Taken>
std::string pasteName(const std::string& name, Taken taken)
{
    if (!taken(name))
        return name;
    for (int n = 1; n <= 998; ++n) {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "_%02d", n);
        if (!taken(name + suffix))
            return name + suffix;
    }
    return {};
}

// Whether `inner` is `outer` or lies inside it, comparing whole path components.
bool sameOrInside(const std::filesystem::path& inner, const std::filesystem::path& outer);

// First and count of the entries from a to b inclusive, in either order.
struct EntryRange {
    int first = 0, count = 0;
};
EntryRange rangeBetween(int a, int b);

// The index of the entry with that name and kind (folder or file), or -1.
int findEntry(const std::vector<Entry>& entries, std::string_view name, bool folder);

// The path of an entry in a folder: a file with the extension appended.
std::filesystem::path entryPath(const std::filesystem::path& folder, const Entry& e, std::string_view extension);

} // namespace browser
