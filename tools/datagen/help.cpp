// Writes the help file dat/th01.dat from data/help/th01.txt. The source may hold
// comment lines ("#") and blank lines between pages; the file holds only page headers
// "!NN" and page lines ("-" for an empty line), with CR LF line ends. A page header
// that repeats or is malformed, an empty page or one longer than the 32 lines the
// program keeps stops the generator.
#include "base/atomic_file.h"
#include "datagen/generators.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

namespace datagen {

namespace {

constexpr int kPageLineLimit = 32; // the title and up to 31 lines of text

bool pageHeader(const std::string& line, int& page)
{
    if (line.size() != 3 || line[0] != '!' || line[1] < '0' || line[1] > '9' || line[2] < '0' ||
        line[2] > '9')
        return false;
    page = (line[1] - '0') * 10 + (line[2] - '0');
    return true;
}

} // namespace

bool writeHelpFile(Context& c)
{
    std::filesystem::path source = c.source / "help" / "th01.txt";
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", source.c_str());
        return false;
    }
    std::string out, line;
    std::set<int> pages;
    int lineNo = 0, page = -1, pageLine = 0, count = 0;
    bool ok = true;
    auto fail = [&](int at, const char* text) {
        std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), at, text);
        ok = false;
    };
    auto endPage = [&]() {
        if (page >= 0 && count == 0)
            fail(pageLine, "the page has no lines");
        if (count > kPageLineLimit)
            fail(pageLine, "the page has more than 32 lines; the program shows only the first 32");
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '!') {
            endPage();
            if (!pageHeader(line, page))
                fail(lineNo, "a page starts with \"!\" and two digits, such as !05");
            else if (!pages.insert(page).second)
                fail(lineNo, "this page number is used twice");
            pageLine = lineNo;
            count = 0;
        } else if (page < 0) {
            fail(lineNo, "text before the first page header");
        } else {
            ++count;
        }
        out += line + "\r\n";
    }
    endPage();
    return base::writeFileAtomically(c.out / "th01.dat", out) && ok;
}

} // namespace datagen
