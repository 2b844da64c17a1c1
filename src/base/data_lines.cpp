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
        // Without a '#', find gives npos and substr keeps the whole line.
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

ReadResult readFileLimited(const std::filesystem::path& file, std::string& out, std::uintmax_t limit)
{
    out.clear();
    std::error_code sizeError;
    // A failed size query returns the largest value, which would pass as too large, so the error
    // is tested too and the open below decides the result.
    if (std::filesystem::is_regular_file(file, sizeError) && std::filesystem::file_size(file, sizeError) > limit &&
        !sizeError)
        return ReadResult::TooLarge;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code ec;
        return std::filesystem::exists(file, ec) ? ReadResult::Failed : ReadResult::Missing;
    }
    // Read in pieces up to one byte past the limit: the size the folder reports may be
    // wrong (a file still growing, a special file), what is read is not.
    char piece[1 << 16];
    while (in) {
        in.read(piece, sizeof piece);
        // The last read usually comes up short and sets the fail state, yet its bytes are valid;
        // appending gcount before the loop tests the stream keeps them.
        out.append(piece, std::size_t(in.gcount()));
        if (out.size() > limit) {
            out.clear();
            return ReadResult::TooLarge;
        }
    }
    if (in.bad()) {
        out.clear();
        return ReadResult::Failed;
    }
    return ReadResult::Read;
}

bool readTextFile(const std::filesystem::path& file, std::string& out)
{
    return readFileLimited(file, out, kMaxTextFileBytes) == ReadResult::Read;
}

} // namespace base
