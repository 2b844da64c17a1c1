// The settings file: defaults, round trips, and damaged files that must neither
// crash nor let a value out of its range.
#include "base/field_parser.h"
#include "app/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Gives every settings test the same starting record. A parse writes over it, so whatever the file
// under test doesn't supply comes out as these defaults in the formatted text. The full name is
// built from the two names given here: 星川 and ゆう give 星川ゆう.
app::Settings defaults()
{
    app::Settings s;
    app::setDefaultSettings(s, "星川", "ゆう");
    return s;
}

TEST(Settings, FirstRunFileIsTheDocumentedNineLines)
{
    EXPECT_EQ(app::formatSettings(defaults()), "0,0,0,1,255,2047,4095,4095,0,0\n"
                                               "0,0,0,0,0,0\n"
                                               "0,0,0,5,0,3,0,0,0,3,0,1\n"
                                               "0,2,0,1,1,1,31,6,1,0\n"
                                               "0\n"
                                               "-\n"
                                               "星川\n"
                                               "ゆう\n"
                                               "星川ゆう\n");
}

// Every value set below has to lie inside its accepted range, or the read would report a
// correction and put the default back.
TEST(Settings, RoundTripKeepsEveryValue)
{
    app::Settings s = defaults();
    s.storyMask1 = 31;
    // As a 16-bit number -2 has every bit but bit 0 set, so the sign has to survive both the
    // writing and the reading.
    s.privateMask2 = -2; // bit 15 set by the story makes a mask negative
    s.points = 10000;
    // Gives 0, 10, 20 and so on up to 50. With six different values, two entries read in the wrong
    // order would change the text.
    for (int i = 0; i < 6; ++i)
        s.affection[i] = std::int16_t(10 * i);
    s.theme[0] = 11;
    s.theme[3] = 2;
    s.pickerSetting1 = 3;
    s.pickerSetting3 = 2;
    s.fullscreen = true;
    s.musicOn = false;
    s.windowSizeIndex = 3;
    s.hintOption = 5;
    s.tryOnBackground = -123456;
    s.surname = "山田";
    // An empty name is written as an empty line. Because the surname is present, it must read back
    // as empty and not fall back to ゆう.
    s.givenName = "";
    s.fullName = "山田";
    std::string text = app::formatSettings(s);
    // Starts from the defaults instead of a copy of s, so a value that the parse skips shows up as
    // a difference in the text.
    app::Settings back = defaults();
    app::SettingsRead r = app::parseSettings(back, text);
    EXPECT_FALSE(r.corrected);
    EXPECT_EQ(app::formatSettings(back), text);
    EXPECT_TRUE(back.fullscreen);
    EXPECT_FALSE(back.musicOn);
    EXPECT_TRUE(back.soundOn);
    EXPECT_EQ(back.pickerSetting1, 3); // line 4 holds picker settings in reverse order
    EXPECT_EQ(back.pickerSetting3, 2);
}

struct Damaged {
    const char* name;
    const char* file;
    const char* expected; // the file written after reading it
    // True when a number was refused and its default stayed. Missing lines, missing values and a
    // control character dropped from a name don't count.
    bool corrected;
};

// Each damaged file, read over the defaults, gives the file that is written back.
const Damaged kDamaged[] = {
    {"empty file", "", "0,0,0,1,255,2047,4095,4095,0,0\n0,0,0,0,0,0\n0,0,0,5,0,3,0,0,0,3,0,1\n"
                       "0,2,0,1,1,1,31,6,1,0\n0\n-\n星川\nゆう\n星川ゆう\n", false},
    {"short line 1", "5\n", "5,0,0,1,255,2047,4095,4095,0,0\n0,0,0,0,0,0\n0,0,0,5,0,3,0,0,0,3,0,1\n"
                            "0,2,0,1,1,1,31,6,1,0\n0\n-\n星川\nゆう\n星川ゆう\n", false},
    {"empty line 1 clears only its first value", "\n",
     "0,0,0,1,255,2047,4095,4095,0,0\n0,0,0,0,0,0\n0,0,0,5,0,3,0,0,0,3,0,1\n"
     "0,2,0,1,1,1,31,6,1,0\n0\n-\n星川\nゆう\n星川ゆう\n", false},
    {"empty line 4 clears browser kinds only", "1\n\n\n\n",
     "1,0,0,1,255,2047,4095,4095,0,0\n0,0,0,0,0,0\n0,0,0,5,0,3,0,0,0,3,0,1\n"
     "0,2,0,1,1,1,31,6,1,0\n0\n-\n星川\nゆう\n星川ゆう\n", false},
    {"huge numbers and out-of-range values keep their defaults",
     "99999999999999,0,0,1,255,2047,4095,4095,0,20000\n7,8,900,1,2,3,4\n12,8,8,6,8,6,8,8,8,6,6,6\n"
     "0,2,0,1,1,1,31,9,9,77\n99999999999\n-\nA\nB\nAB\n",
     "0,0,0,1,255,2047,4095,4095,0,0\n7,8,0,1,2,3\n0,0,0,5,0,3,0,0,0,3,0,1\n"
     "0,2,0,1,1,1,31,6,1,0\n0\n-\nA\nB\nAB\n", true},
    {"CR LF line ends and a names line with a control character",
     "1,2,3,4,5,6,7,8,9,10\r\n1,2,3,4,5,6\r\n1,1,1,1,1,1,1,1,1,1,1,1\r\n1,1,1,1,1,1,1,7,2,3\r\n-5\r\nx\r\n"
     "山\x01田\r\n花\r\n山田花\r\n",
     "1,2,3,4,5,6,7,8,9,10\n1,2,3,4,5,6\n1,1,1,1,1,1,1,1,1,1,1,1\n1,1,1,1,1,1,1,7,2,3\n-5\n-\n山田\n花\n山田花\n",
     false},
    {"names missing from a short file keep the defaults", "0\n0\n0\n0\n0\n-\n",
     "0,0,0,1,255,2047,4095,4095,0,0\n0,0,0,0,0,0\n0,0,0,5,0,3,0,0,0,3,0,1\n"
     "0,2,0,1,1,1,31,6,1,0\n0\n-\n星川\nゆう\n星川ゆう\n", false},
};

TEST(Settings, DamagedFilesAreReadSafely)
{
    for (const Damaged& d : kDamaged) {
        SCOPED_TRACE(d.name);
        app::Settings s = defaults();
        app::SettingsRead r = app::parseSettings(s, d.file);
        EXPECT_EQ(r.corrected, d.corrected);
        EXPECT_EQ(app::formatSettings(s), d.expected);
    }
}

// Must equal what formatSettings gives for defaults(), since a refused edge value is expected to
// lead back to exactly this text. A changed default has to be changed here too.
const char kDefaultFile[] = "0,0,0,1,255,2047,4095,4095,0,0\n0,0,0,0,0,0\n0,0,0,5,0,3,0,0,0,3,0,1\n"
                           "0,2,0,1,1,1,31,6,1,0\n0\n-\n星川\nゆう\n星川ゆう\n";

// Keeps empty parts, so a text that ends with the separator gives an empty last part: "a\nb\n"
// splits into "a", "b" and "".
std::vector<std::string> splitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// The default file with one value replaced: field `field` (from 0) of line `line` (from 1).
std::string withValue(int line, int field, const std::string& value)
{
    // Ten parts for nine lines, the last one empty. The line and field numbers are used as indexes
    // without a check, so they must exist in the default file.
    std::vector<std::string> lines = splitAt(kDefaultFile, '\n');
    std::vector<std::string> fields = splitAt(lines[std::size_t(line - 1)], ',');
    fields[std::size_t(field)] = value;
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i)
        joined += (i ? "," : "") + fields[i];
    lines[std::size_t(line - 1)] = joined;
    std::string text;
    // Stops before the empty last part; adding it would put a tenth line in the file, and accepted
    // values would no longer compare equal.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        text += lines[i] + "\n";
    return text;
}

TEST(Settings, EdgeValuesRoundTripOrAreRefused)
{
    struct Edge {
        int line, field;
        const char* value;
        bool accepted; // written back as read; otherwise the default stays and the read says so
    } edges[] = {
        {1, 0, "-32768", true},     {1, 0, "32767", true},       {1, 0, "32768", false},
        {1, 7, "-32769", false},    {1, 8, "1000000000", false}, {1, 9, "10000", true},
        {1, 9, "10001", false},     {1, 9, "-1", false},         {2, 0, "100", true},
        {2, 5, "100", true},        {2, 5, "101", false},        {2, 3, "-1", false},
        {3, 0, "11", true},         {3, 0, "12", false},         {3, 1, "7", true},
        {3, 1, "8", false},         {3, 3, "5", true},           {3, 3, "6", false},
        {3, 11, "5", true},         {3, 11, "6", false},         {4, 0, "32767", true},
        {4, 0, "-1", false},        {4, 5, "0", true},           {4, 6, "-1", false},
        {4, 7, "0", true},          {4, 7, "7", true},           {4, 7, "8", false},
        {4, 8, "3", true},          {4, 8, "4", false},          {4, 9, "5", true},
        {4, 9, "6", false},         {5, 0, "-2147483648", true}, {5, 0, "2147483647", true},
        {5, 0, "2147483648", false}, {5, 0, "-2147483649", false}, {5, 0, "x", false},
    };
    for (const Edge& e : edges) {
        std::string file = withValue(e.line, e.field, e.value);
        SCOPED_TRACE(file);
        app::Settings s = defaults();
        app::SettingsRead r = app::parseSettings(s, file);
        EXPECT_EQ(r.corrected, !e.accepted);
        EXPECT_EQ(app::formatSettings(s), e.accepted ? file : std::string(kDefaultFile));
    }
}

TEST(Settings, MissingLinesKeepTheirDefaults)
{
    // Each of the first five lines differs from its default line, so the result shows for each of
    // them whether it came from the file.
    const std::string full = "31,-2,5,6,7,8,9,10,4,10000\n1,2,3,4,5,6\n11,7,7,5,7,5,7,7,7,5,5,5\n"
                             "3,1,1,2,3,4,15,1,3,5\n-123456\n-\n山田\n花子\n山田花子\n";
    std::vector<std::string> fullLines = splitAt(full, '\n'), defaultLines = splitAt(kDefaultFile, '\n');
    // The names are read together once the file has the surname: a missing given name
    // is empty and a missing full name is made from the two.
    const char* namesKept[] = {"山田\n\n山田\n", "山田\n花子\n山田花子\n", "山田\n花子\n山田花子\n"};
    // The file is cut after this many lines: 0 is an empty file and 9 the whole one.
    for (int kept = 0; kept <= 9; ++kept) {
        SCOPED_TRACE(kept);
        std::string file, expected;
        for (int i = 0; i < 9; ++i) {
            if (i < kept)
                file += fullLines[std::size_t(i)] + "\n";
            if (i < 6)
                expected += (i < kept ? fullLines : defaultLines)[std::size_t(i)] + "\n";
        }
        // Below seven lines there is no surname, so all three names stay default. With seven, the
        // given name is empty and the full name is 山田; with eight, the full name is joined from 山田
        // and 花子; with nine, it is read.
        expected += kept < 7 ? "星川\nゆう\n星川ゆう\n" : namesKept[kept - 7];
        app::Settings s = defaults();
        app::SettingsRead r = app::parseSettings(s, file);
        EXPECT_FALSE(r.corrected);
        EXPECT_EQ(app::formatSettings(s), expected);
    }
}

TEST(Settings, MissingFileKeepsDefaults)
{
    app::Settings s = defaults();
    app::SettingsRead r = app::readSettings(s, "/nonexistent/qx/datas.dat");
    EXPECT_FALSE(r.found);
    EXPECT_EQ(app::formatSettings(s), app::formatSettings(defaults()));
}

TEST(Settings, WriteIsAtomicAndFailureIsReported)
{
    auto dir = std::filesystem::temp_directory_path() / "qx-settings-test";
    // Clears what an earlier, interrupted run may have left, so the checks see only this run's
    // files.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto file = dir / "datas.dat";
    app::Settings s = defaults();
    ASSERT_TRUE(app::writeSettings(s, file));
    EXPECT_FALSE(std::filesystem::exists(dir / "datas.dat.tmp"));
    app::Settings back = defaults();
    // Differs from the 0 in the file, so the 0 found afterwards can only have been read from it.
    back.points = 7;
    EXPECT_TRUE(app::readSettings(back, file).found);
    EXPECT_EQ(back.points, 0);
    // The parent folder doesn't exist, so the file can't be created and the write has to return
    // false.
    EXPECT_FALSE(app::writeSettings(s, dir / "missing-folder" / "datas.dat"));
    std::filesystem::remove_all(dir);
}

TEST(Settings, NamesStayOneLineOfWholeCodePoints)
{
    // Each name has a line of its own in the settings file, so a line break inside one would shift
    // the lines after it.
    EXPECT_EQ(app::cleanName("山田\n太郎"), "山田太郎");
    EXPECT_EQ(app::cleanName("a\xE5\xB1"), "a"); // a cut code point is dropped
    std::string longName;
    for (int i = 0; i < 40; ++i)
        longName += "あ"; // 3 bytes each
    std::string cut = app::cleanName(longName);
    EXPECT_LE(cut.size(), app::kMaxNameBytes);
    // Each letter takes three bytes, so a remainder would mean the cut went through the middle of
    // one.
    EXPECT_EQ(cut.size() % 3, 0u);
}

// A minus makes its field negative wherever it stands: "1-2" collects the digits 12 and gives -12,
// and "x3y" gives 3. An empty line still counts as one field of value 0, and a number too large
// stops at kFieldSaturation.
TEST(FieldParser, MinusAnywhereAndOtherCharactersIgnored)
{
    struct Case {
        const char* line;
        int count;
        long values[3];
        // Set when the line has more fields than the limit of 3 passed below; the fourth is then
        // neither counted nor stored.
        bool extra;
    } cases[] = {
        {"", 1, {0}, false},
        {"1,2,3", 3, {1, 2, 3}, false},
        {"1-2,x3y, 4", 3, {-12, 3, 4}, false},
        {"1,,2", 3, {1, 0, 2}, false},
        {"1,2,3,4", 3, {1, 2, 3}, true},
        {"99999999999999", 1, {base::kFieldSaturation}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        base::Fields f = base::parseFields(c.line, ',', 3);
        EXPECT_EQ(f.count, c.count);
        EXPECT_EQ(f.extra, c.extra);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(f.value[i], c.values[i]);
    }
}

} // namespace
