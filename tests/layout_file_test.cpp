// The reader of layout file bytes: every kind of malformed file is named with its line
// and field while the layout keeps what the loader takes; sound files, boundary values
// and line-end variants read without a problem; no truncation of a file reads outside it.
#include "ui/layout_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

const std::string kHeader = "0,0,0,0,0,0,0\r\n";

// A button line of `fields` fields, every one 0 but the kind (3) and field `at` (value).
std::string itemLine(int fields, int at = 0, long value = 0)
{
    std::string s;
    for (int f = 1; f <= fields; ++f)
        s += (f > 1 ? "\t" : "") + std::to_string(f == at ? value : f == 1 ? 3 : 0);
    return s + "\r\n";
}

std::string buttons(int n, const std::string& line = "3\t1\t1\t2\t2\r\n")
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += line;
    return s;
}

// Reads from a heap copy of exactly the file's size, so that a read past its end is
// one the address sanitizer sees.
ui::LayoutRead readExact(const std::string& bytes)
{
    std::unique_ptr<char[]> copy(new char[bytes.size() + 1]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return ui::readLayoutFile(std::string_view(copy.get(), bytes.size()));
}

// A malformed file, the problem it must give first and what the loader still takes.
struct FaultCase {
    const char* name;
    std::string bytes;
    ui::LayoutFault fault;
    int line, field;
    long value;
    const char* text; // part of the description
    int buttons;      // buttons the loader takes
    int lines;        // items the loader takes
};

const FaultCase kFaults[] = {
    {"empty file", "", ui::LayoutFault::Empty, 0, 0, 0, "the file is empty", 0, 0},
    {"empty header line", "\r\n" + buttons(1), ui::LayoutFault::HeaderFieldCount, 1, 0, 1,
     "the header has 1 field, not 7", 1, 1},
    {"short header", "0,0,0\r\n" + buttons(2), ui::LayoutFault::HeaderFieldCount, 1, 0, 3,
     "the header has 3 fields", 2, 2},
    {"long header", "0,0,0,0,0,0,0,0,0\r\n", ui::LayoutFault::HeaderFieldCount, 1, 0, 9,
     "the header has 9 fields", 0, 0},
    {"header value above 16 bits", "0,0,0,0,0,0,40000\r\n", ui::LayoutFault::FieldRange, 1, 7, 40000,
     "header field 7 is 40000, outside -32768 to 32767", 0, 0},
    {"header value below 16 bits", "-40000,0,0,0,0,0,0", ui::LayoutFault::FieldRange, 1, 1, -40000,
     "header field 1 is -40000", 0, 0},
    {"line of 29 fields", kHeader + itemLine(29), ui::LayoutFault::FieldCount, 2, 0, 29,
     "29 fields; a line holds at most 28", 1, 1},
    {"line of 40 fields", kHeader + buttons(1) + itemLine(40), ui::LayoutFault::FieldCount, 3, 0, 40,
     "40 fields", 2, 2},
    {"field above 16 bits", kHeader + itemLine(28, 4, 32768), ui::LayoutFault::FieldRange, 2, 4, 32768,
     "field 4 is 32768, outside -32768 to 32767", 1, 1},
    {"kind below 16 bits", kHeader + itemLine(5, 1, -32769), ui::LayoutFault::FieldRange, 2, 1, -32769,
     "field 1 is -32769", 1, 1},
    {"digits past any 16-bit value", kHeader + "3\t99999999999999999999\r\n", ui::LayoutFault::FieldRange, 2,
     2, 1000000000, "field 2 is 1000000000", 1, 1},
    {"submenu past 16 bits", kHeader + itemLine(28, 15, 65536), ui::LayoutFault::FieldRange, 2, 15, 65536,
     "field 15 is 65536, outside 0 to 65535", 1, 1},
    {"negative menu path", kHeader + itemLine(16, 16, -1), ui::LayoutFault::FieldRange, 2, 16, -1,
     "field 16 is -1, outside 0 to 65535", 1, 1},
    {"instruction field above 16 bits", kHeader + "100\t1\t1\t99999\t2\r\n", ui::LayoutFault::FieldRange, 2,
     4, 99999, "field 4 is 99999", 0, 1},
    {"1021 buttons", kHeader + buttons(1021), ui::LayoutFault::ButtonCount, 1022, 0, 1021,
     "1021 buttons; a layout holds at most 1020", 1020, 1020},
    {"1100 buttons and a panel after them", kHeader + buttons(1100) + "100\t1\t1\t4\t4\r\n",
     ui::LayoutFault::ButtonCount, 1022, 0, 1100, "1100 buttons", 1020, 1021},
    {"lines after an empty line", kHeader + buttons(2) + "\r\n" + buttons(1), ui::LayoutFault::LinesAfterEnd,
     4, 0, 0, "an empty line ends the layout here", 2, 2},
    {"LF lines after an empty line", "0,0,0,0,0,0,0\n3\t1\t1\t2\t2\n\n\n3\n", ui::LayoutFault::LinesAfterEnd,
     3, 0, 0, "the lines after it are not read", 1, 1},
};

TEST(LayoutFile, MalformedFilesAreNamedWithTheirLineAndFieldAndTheLoaderKeepsWhatItCan)
{
    for (const FaultCase& c : kFaults) {
        SCOPED_TRACE(c.name);
        ui::LayoutRead read = readExact(c.bytes);
        ASSERT_FALSE(read.problems.empty());
        const ui::LayoutProblem& p = read.problems.front();
        EXPECT_EQ(p.fault, c.fault);
        EXPECT_EQ(p.line, c.line);
        EXPECT_EQ(p.field, c.field);
        EXPECT_EQ(p.value, c.value);
        std::string text = ui::describeLayoutProblem(p);
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        EXPECT_EQ(read.layout.buttonCount, c.buttons);
        EXPECT_EQ(int(read.layout.lines.size()), c.lines);
    }
}

TEST(LayoutFile, TheLoaderTakesFieldsAsReadAndDropsOnlyWhatDoesNotFit)
{
    // Fields past the 28th are dropped; the 28 before them are kept as read.
    std::string wide = "3";
    for (int f = 2; f <= 30; ++f)
        wide += "\t" + std::to_string(f == 28 ? 7 : f > 28 ? 999 : f == 15 ? 70000 : 0);
    ui::LayoutRead read = readExact("0,0,0,0,0,0,40000\r\n" + wide + "\r\n");
    ASSERT_EQ(read.problems.size(), 3u); // header field 7, the field count, field 15
    EXPECT_EQ(read.layout.header[6], 40000);
    const ui::LayoutItem& b = read.layout.lines.at(0);
    EXPECT_EQ(b.count, 28);
    EXPECT_EQ(b.field[14], 70000); // the loader, not the reader, narrows it
    EXPECT_EQ(b.field[27], 7);
    // Buttons past the 1020th are dropped, instructions after them are kept.
    read = readExact(kHeader + buttons(1021) + "110\t1\t1\t0\t2\t1\r\n" + buttons(1));
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0].value, 1022);
    EXPECT_EQ(read.layout.lines.back().field[0], 110);
    EXPECT_EQ(read.layout.lines.back().button, 0);
    EXPECT_EQ(read.layout.lines.back().line, 1023);
    EXPECT_EQ(read.layout.lines[1019].button, 1020);
}

TEST(LayoutFile, SoundFilesReadWithoutAProblem)
{
    const std::string sound[] = {
        kHeader,                                                     // a header alone
        kHeader + buttons(1) + "\r\n",                               // an empty last line
        kHeader + buttons(1) + "\r\n\r\n\n",                         // only line ends after it
        "0,0,0,0,0,0,0\n3\t1\t1\t2\t2\n",                            // LF line ends
        kHeader + "3\t1\t1\t2\t2",                                   // no line end at the end
        "-32768,0,0,0,0,0,32767\r\n" + itemLine(28, 4, -32768),      // the 16-bit bounds
        kHeader + itemLine(28, 15, 65535) + itemLine(28, 16, 65535), // the largest menu paths
        kHeader + itemLine(28, 28, 32767),
        kHeader + buttons(1020) + "100\t0\t0\t84\t64\r\n", // the button limit exactly
        kHeader + "3\t4-\tx5\t\t2\r\n",                    // the common field parser's rules
    };
    for (const std::string& bytes : sound) {
        ui::LayoutRead read = readExact(bytes);
        EXPECT_TRUE(read.problems.empty()) << bytes.substr(0, 80) << "\n"
                                           << ui::describeLayoutProblem(read.problems.front());
    }
    ui::LayoutRead read = readExact(kHeader + "3\t4-\tx5\t\t2\r\n100\t1\t2\t3\t4\r\n3\r\n");
    ASSERT_EQ(read.layout.lines.size(), 3u);
    EXPECT_EQ(read.layout.buttonCount, 2);
    const ui::LayoutItem& first = read.layout.lines[0];
    EXPECT_EQ(first.field[1], -4);
    EXPECT_EQ(first.field[2], 5);
    EXPECT_EQ(first.field[3], 0);
    EXPECT_EQ(first.count, 5);
    EXPECT_EQ(first.line, 2);
    EXPECT_EQ(read.layout.lines[1].button, 0);
    EXPECT_EQ(read.layout.lines[1].count, 5);
    EXPECT_EQ(read.layout.lines[2].button, 2);
    EXPECT_EQ(read.layout.lines[2].count, 1);
}

TEST(LayoutFile, EveryTruncationOfAFileReadsInsideIt)
{
    std::string file = "2,0,1,1,2,2,5\r\n100\t1\t2\t30\t10\r\n" + itemLine(28, 17, 1206) + itemLine(29) +
                       "110\t3\t4\t0\t2\t901\r\n\r\n3\r\n";
    for (std::size_t n = 0; n <= file.size(); ++n) {
        ui::LayoutRead read = readExact(file.substr(0, n));
        if (n == 0) {
            EXPECT_FALSE(read.problems.empty());
        }
        int lastLine = 1 + int(std::count(file.begin(), file.begin() + long(n), '\n'));
        for (const ui::LayoutProblem& p : read.problems)
            EXPECT_LE(p.line, lastLine) << n;
        for (const ui::LayoutItem& item : read.layout.lines) {
            EXPECT_LE(item.count, ui::kLayoutFieldCount) << n;
            EXPECT_LE(item.line, lastLine) << n;
        }
    }
}

} // namespace
