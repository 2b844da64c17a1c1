// The string table: every text of the interface, looked up by number. The file is
// UTF-8, one "number<TAB>text" entry per line; "#" starts a comment line.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace base {

struct StringTable {
    std::unordered_map<int, std::string> texts;
};

// Replaces the table's contents; false when the file is missing or unreadable.
bool loadStringTable(StringTable& t, const std::filesystem::path& file);
bool parseStringTable(StringTable& t, std::string_view text);

// The text of number n, or an empty text when there is none.
const std::string& text(const StringTable& t, int n);
bool hasText(const StringTable& t, int n);

} // namespace base
