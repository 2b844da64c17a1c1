// The help file dat/th01.dat: every page a screen opens is there, read by the widget
// layer's page reader, with a title, and small enough for its panel to stay on the
// screen (at most 28 lines of at most 66 full-width characters).
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Code points of a UTF-8 text.
int characters(const std::string& s)
{
    int n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

TEST(HelpFile, EveryPageTheScreensOpenIsThereAndFitsTheScreen)
{
    std::ifstream in(std::filesystem::path(QX_DATA_DIR) / "th01.dat", std::ios::binary);
    ASSERT_TRUE(in);
    std::ostringstream all;
    all << in.rdbuf();
    // Dressing room (story, others), editor stages, materials, accessories, makeup,
    // story, save and load slots, slideshow and viewer, animation screens, options,
    // main menu, character choice, the widget gallery.
    for (int page : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 99}) {
        std::vector<std::string> lines;
        ASSERT_TRUE(ui::readHelpPage(all.str(), page, lines)) << "page " << page;
        ASSERT_FALSE(lines.empty()) << "page " << page;
        EXPECT_FALSE(lines[0].empty()) << "page " << page << " has no title";
        EXPECT_LE(lines.size(), 28u) << "page " << page;
        for (const std::string& l : lines)
            EXPECT_LE(characters(l), 66) << "page " << page << ": " << l;
    }
}

TEST(HelpFile, TheFileHasNoEmptyLinesThatWouldCutAPageShort)
{
    std::ifstream in(std::filesystem::path(QX_DATA_DIR) / "th01.dat", std::ios::binary);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        EXPECT_EQ(line.empty() || line.back() != '\r', false) << "line " << n << " does not end in CR LF";
        EXPECT_NE(line, "\r") << "line " << n << " is empty";
    }
}

} // namespace
