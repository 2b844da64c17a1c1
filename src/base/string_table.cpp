// Loading the string table from its UTF-8 text file.
#include "base/string_table.h"

#include <fstream>
#include <sstream>

namespace base {

bool parseStringTable(StringTable& t, std::string_view text)
{
    t.texts.clear();
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == '#')
            continue;
        std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0)
            continue;
        int number = 0;
        bool digits = true;
        for (char c : line.substr(0, tab)) {
            if (c < '0' || c > '9' || number > 100000) {
                digits = false;
                break;
            }
            number = number * 10 + (c - '0');
        }
        if (digits)
            t.texts[number] = std::string(line.substr(tab + 1));
    }
    return true;
}

bool loadStringTable(StringTable& t, const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        t.texts.clear();
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    return parseStringTable(t, all.str());
}

const std::string& text(const StringTable& t, int n)
{
    static const std::string empty;
    auto it = t.texts.find(n);
    return it == t.texts.end() ? empty : it->second;
}

bool hasText(const StringTable& t, int n) { return t.texts.count(n) != 0; }

} // namespace base
