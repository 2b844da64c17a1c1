// Japanese texts of the string table and the help file use the full-width question
// mark: a half-width "?" after Japanese text would stand out as a foreign glyph.
#include "base/string_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The first half-width "?" with Japanese (any non-ASCII) text before it, or npos.
std::size_t halfWidthQuestionMark(const std::string& s)
{
    bool japanese = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80)
            japanese = true;
        else if (c == '?' && japanese)
            return i;
    }
    return std::string::npos;
}

TEST(JapanesePunctuation, TheCheckFindsAHalfWidthQuestionMarkAfterJapaneseOnly)
{
    EXPECT_NE(halfWidthQuestionMark("よろしいですか?"), std::string::npos);
    EXPECT_EQ(halfWidthQuestionMark("よろしいですか？"), std::string::npos);
    EXPECT_EQ(halfWidthQuestionMark("a?b"), std::string::npos);
}

TEST(JapanesePunctuation, StringsAndHelpPagesUseTheFullWidthQuestionMark)
{
    std::ifstream strings(std::filesystem::path(QX_DATA_DIR) / "strings.txt", std::ios::binary);
    std::ifstream help(std::filesystem::path(QX_DATA_DIR) / "th01.dat", std::ios::binary);
    ASSERT_TRUE(strings);
    ASSERT_TRUE(help);
    for (std::ifstream* in : {&strings, &help}) {
        std::string line;
        int n = 0;
        while (std::getline(*in, line)) {
            ++n;
            if (line.empty() || line[0] == '#')
                continue;
            EXPECT_EQ(halfWidthQuestionMark(line), std::string::npos)
                << (in == &strings ? "strings.txt" : "th01.dat") << " line " << n << ": " << line;
        }
    }
}

} // namespace
