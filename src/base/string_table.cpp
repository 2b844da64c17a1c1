// Loading the string table from its UTF-8 text file.
#include "base/string_table.h"

#include "base/data_lines.h"
#include "base/field_parser.h"

namespace base {

namespace {

// Fills a map from number to text out of tab-separated lines and looks texts up in it. Loading
// reads the file and hands its bytes to the parser, which clears the old entries first; a failed
// read leaves the table empty too.
constexpr int kNumberDigits = 6; // text numbers have one to six digits

} // namespace

bool parseStringTable(StringTable& t, std::string_view text)
{
    t.texts.clear();
    for (const DataLine& line : dataLines(text, {Comments::WholeLine, true})) {
        const std::size_t tab = line.text.find('\t');
        int number = 0;
        if (tab == std::string_view::npos ||
            !parseInteger(line.text.substr(0, tab), kNumberDigits, Sign::None, number))
            continue;
        // Only the first tab divides the entry, so later tabs stay in the text. A repeated number
        // overwrites the earlier one.
        t.texts[number] = std::string(line.text.substr(tab + 1));
    }
    return true;
}

bool loadStringTable(StringTable& t, const std::filesystem::path& file)
{
    std::string all;
    if (!readTextFile(file, all)) {
        t.texts.clear();
        return false;
    }
    return parseStringTable(t, all);
}

const std::string& text(const StringTable& t, int n)
{
    // A static empty string gives a missing number something lasting to refer to, as the function
    // returns a reference.
    static const std::string empty;
    auto it = t.texts.find(n);
    return it == t.texts.end() ? empty : it->second;
}

bool hasText(const StringTable& t, int n) { return t.texts.count(n) != 0; }

} // namespace base
