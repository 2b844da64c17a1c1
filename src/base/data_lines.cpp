// The data-line reader and the whole-file read under it.
#include "base/data_lines.h"

#include <fstream>
#include <iterator>

namespace base {

bool nextLine(LineReader& r, DataLine& line)
{
    while (!r.rest.empty()) {
        const std::size_t end = r.rest.find('\n');
        std::string_view text = r.rest.substr(0, end);
        r.rest = end == std::string_view::npos ? std::string_view{} : r.rest.substr(end + 1);
        ++r.number;
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (r.rules.comments == Comments::WholeLine && !text.empty() && text.front() == '#')
            continue;
        if (r.rules.comments == Comments::Trailing)
            text = text.substr(0, text.find('#'));
        if (r.rules.skipEmpty && text.empty())
            continue;
        line = {text, r.number};
        return true;
    }
    return false;
}

std::vector<DataLine> dataLines(std::string_view text, LineRules rules)
{
    std::vector<DataLine> lines;
    LineReader r{text, rules};
    for (DataLine line; nextLine(r, line);)
        lines.push_back(line);
    return lines;
}

bool readTextFile(const std::filesystem::path& file, std::string& out)
{
    out.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace base
