// The material list and its files: lines read back exactly, malformed lines and
// out-of-range values on the way in, equality, sort and search orders, the capacity,
// the cursor through edits, a failed save, and the shipped default table and list.
#include "base/atomic_file.h"
#include "material/material_files.h"
#include "material/material_list.h"
#include "material/texture_store.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using material::MaterialList;
using material::MaterialRecord;

// setKind lets the kind choose its format and presets, and the colour and opacity are written
// afterwards so that they win. The opacity argument replaces the preset: kind 1 has a preset of
// 50, yet plain(1, c) comes out at 100.
MaterialRecord plain(int kind, raster::Colour c, int opacity = 100)
{
    MaterialRecord m;
    material::setKind(m, kind);
    m.colour1 = c;
    m.opacity1 = std::int16_t(opacity);
    return m;
}

// Kind and format are written directly and applyPresets is called after them, because setKind
// would pick the kind's own format instead of the one asked for. Texture and colours follow the
// presets, so opacity and brightness are the values that belong to this pair of kind and format.
MaterialRecord textured(int kind, int texture, int format, raster::Colour c1 = 0, raster::Colour c2 = 0)
{
    MaterialRecord m;
    m.kind = std::int16_t(kind);
    m.format = std::int16_t(format);
    material::applyPresets(m);
    m.texture = std::int16_t(texture);
    m.colour1 = c1;
    m.colour2 = c2;
    return m;
}

// A cursor of -1 means that no entry is selected; otherwise it is an index into the entries.
MaterialList listOf(std::vector<MaterialRecord> entries, int cursor = -1)
{
    MaterialList l;
    l.entries = std::move(entries);
    l.cursor = cursor;
    return l;
}

// Entries told apart by their red channel, so orders can be written as numbers.
MaterialList numbered(int count, int cursor = -1)
{
    MaterialList l;
    for (int i = 0; i < count; ++i)
        l.entries.push_back(plain(0, raster::rgb(i, 0, 0)));
    l.cursor = cursor;
    return l;
}

// Red 9 does not occur in a list of five numbered entries, whose reds run from 0 to 4, so an
// inserted entry stands out in the order.
MaterialRecord nine() { return plain(0, raster::rgb(9, 0, 0)); }

// Reads back the reds that numbered() wrote, so a whole arrangement can be compared with a list
// such as {0, 9, 1, 2}.
std::vector<int> order(const MaterialList& l)
{
    std::vector<int> out;
    for (const MaterialRecord& m : l.entries)
        out.push_back(raster::red(m.colour1));
    return out;
}

// Binary mode keeps line ends as they are on disk, which the byte-for-byte comparisons depend on.
// A file that cannot be opened reads as an empty string.
std::string readFile(const std::filesystem::path& f)
{
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MaterialFile, LineHoldsTheFourteenFieldsInFileOrder)
{
    // The line runs kind, texture, format, orientation, red, green and blue of each colour, both
    // opacities, then both brightnesses. Colour channels count up from 1 to 6 and the last four
    // values all differ, so two swapped fields change the text.
    MaterialRecord m = textured(6, 17, 2, raster::rgb(1, 2, 3), raster::rgb(4, 5, 6));
    m.orientation = 5;
    m.opacity1 = 90;
    m.opacity2 = 80;
    m.brightness1 = 40;
    m.brightness2 = 30;
    EXPECT_EQ(material::formatMaterialLine(m), "6,17,2,5,1,2,3,4,5,6,90,80,40,30\n");
}

TEST(MaterialFile, SavedListReadsBackExactly)
{
    TempFolder t;
    MaterialList l;
    for (int kind = 0; kind < material::kMaterialKinds; ++kind)
        for (int format : {0, 1, 2, 3, 6})
            if (material::formatAllowed(kind, format)) {
                // Every value stays within what the reader accepts, otherwise the count of repairs
                // below could not be 0. Kind 9, for example, gives texture 27, orientation 1 and a
                // red of 180, and the opacity goes no higher than 60 at format 6.
                raster::Colour c1 = raster::rgb(kind * 20, 255 - kind, format);
                raster::Colour c2 = raster::rgb(format, kind, 7);
                MaterialRecord m = textured(kind, kind * 3, format, c1, c2);
                m.orientation = std::int16_t(kind % 8);
                m.opacity1 = std::int16_t(10 * format);
                l.entries.push_back(m);
            }
    std::filesystem::path file = t.path / "tt_l.dat";
    ASSERT_TRUE(material::saveMaterialList(file, l));
    MaterialList back;
    material::MaterialFileRead r = material::loadMaterialList(file, back);
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(r.records, int(l.entries.size()));
    EXPECT_EQ(r.repaired + r.skipped, 0);
    // Formatting the list that was read must give the very bytes of the file, so saving writes the
    // formatted text and nothing else. The loop after it compares entry by entry and so checks the
    // list against the original, not just against the file.
    EXPECT_EQ(material::formatMaterialList(back), readFile(file));
    ASSERT_EQ(back.entries.size(), l.entries.size());
    for (std::size_t i = 0; i < l.entries.size(); ++i)
        EXPECT_EQ(material::formatMaterialLine(back.entries[i]), material::formatMaterialLine(l.entries[i]));
}

// A line with the wrong number of fields, or with a field that is no number, is dropped whole and
// counted as skipped. It is not repaired, unlike a line whose numbers are merely out of range.
TEST(MaterialFile, MalformedLinesAreLeftOut)
{
    const char* good = "0,0,0,0,10,20,30,0,0,0,100,0,50,0";
    struct Case {
        const char* line;
    } cases[] = {
        {"0,0,0,0,10,20,30,0,0,0,100,0,50"},      // thirteen fields
        {"0,0,0,0,10,20,30,0,0,0,100,0,50,0,0"},  // fifteen
        {"0,0,0,0,10,20,30,0,0,0,100,,50,0"},     // an empty field
        {"0,0,0,0,1x,20,30,0,0,0,100,0,50,0"},    // a letter
        {"布,0,0,0,10,20,30,0,0,0,100,0,50,0"},    // not a number
    };
    for (const Case& c : cases) {
        // The bad line stands between two good ones, so two records show that reading goes on
        // after it. The first line ends in a bare line feed and the others in carriage return and
        // line feed, and both endings must be accepted.
        std::string text = std::string(good) + "\n" + c.line + "\r\n" + good + "\r\n";
        MaterialList l;
        material::MaterialFileRead r = material::readMaterialList(text, l);
        EXPECT_EQ(r.records, 2) << c.line;
        EXPECT_EQ(r.skipped, 1) << c.line;
    }
}

TEST(MaterialFile, ValuesOutOfRangeAreHeldToIt)
{
    // Each row pairs a line with the text it turns into once read and formatted again. Numbers
    // move to the nearer end of their range, so kind 12 becomes 9 and orientation 9 becomes 7,
    // while a format the kind does not allow becomes the kind's own: kind 5 with format 0 gets 5.
    // The value 999999999999 does not fit in 32 bits and must still end as 255.
    struct Case {
        const char* line;
        const char* read;
    } cases[] = {
        {"12,0,0,0,1,2,3,4,5,6,100,0,50,0", "9,0,0,0,1,2,3,4,5,6,100,0,50,0"},
        {"-3,0,0,0,1,2,3,4,5,6,100,0,50,0", "0,0,0,0,1,2,3,4,5,6,100,0,50,0"},
        {"5,50,5,0,1,2,3,4,5,6,100,0,50,0", "5,49,5,0,1,2,3,4,5,6,100,0,50,0"},
        {"5,-1,5,9,1,2,3,4,5,6,100,0,50,0", "5,0,5,7,1,2,3,4,5,6,100,0,50,0"},
        {"5,3,0,0,1,2,3,4,5,6,100,0,50,0", "5,3,5,0,1,2,3,4,5,6,100,0,50,0"}, // a grey kind has no format 0
        {"4,3,1,0,1,2,3,4,5,6,100,0,50,0", "4,3,0,0,1,2,3,4,5,6,100,0,50,0"}, // nor kind 4 format 1
        {"7,3,77,0,1,2,3,4,5,6,100,0,50,0", "7,3,3,0,1,2,3,4,5,6,100,0,50,0"}, // the kind's own format
        {"2,0,-4,0,1,2,3,4,5,6,100,0,50,0", "2,0,0,0,1,2,3,4,5,6,100,0,50,0"},
        {"0,0,0,0,300,-2,3,4,5,999999999999,100,0,50,0", "0,0,0,0,255,0,3,4,5,255,100,0,50,0"},
        {"0,0,0,0,1,2,3,4,5,6,250,-10,101,7000000", "0,0,0,0,1,2,3,4,5,6,100,0,100,100"},
    };
    for (const Case& c : cases) {
        MaterialRecord m;
        // The flag starts at false for each row, so one left over from the row before cannot pass
        // for a repair.
        bool repaired = false;
        // Parsing succeeds for such lines; the repair is reported through the flag and not through
        // the result.
        ASSERT_TRUE(material::parseMaterialLine(c.line, m, &repaired)) << c.line;
        EXPECT_TRUE(repaired) << c.line;
        EXPECT_EQ(material::formatMaterialLine(m), std::string(c.read) + "\n") << c.line;
    }
}

TEST(MaterialFile, ReadingStopsAtAnEmptyLineOrTheCapacity)
{
    std::string line = "1,0,0,0,10,20,30,0,0,0,50,0,0,0\n";
    MaterialList l;
    // The third record follows an empty line and is not read, which leaves two. An empty line ends
    // the list instead of being counted as a malformed one.
    material::MaterialFileRead r = material::readMaterialList(line + line + "\n" + line, l);
    EXPECT_EQ(r.records, 2);

    std::string many;
    // Five lines more than the list can hold, so that reading has to stop with text left over and
    // report the list as full.
    for (int i = 0; i < material::kListCapacity + 5; ++i)
        many += line;
    r = material::readMaterialList(many, l);
    EXPECT_EQ(int(l.entries.size()), material::kListCapacity);
    EXPECT_TRUE(r.full);

    // The same text also overfills the default table, which has its own limit of kMaterialSlots.
    material::MaterialTable table;
    r = material::readMaterialTable(many, table);
    EXPECT_EQ(r.records, material::kMaterialSlots);
    EXPECT_TRUE(r.full);
}

TEST(MaterialFile, DefaultTableKeepsSlotsOfBadLinesAndMissingFiles)
{
    material::MaterialTable table;
    // Slots 1 and 2 start with kinds 2 and 3, which the text below does not contain, so a slot
    // that was overwritten or reset would show. A line's position decides its slot, and a bad line
    // still uses up its position.
    table[1] = plain(2, raster::rgb(9, 9, 9));
    table[2] = plain(3, raster::rgb(8, 8, 8));
    material::MaterialFileRead r =
        material::readMaterialTable("1,0,0,0,10,20,30,0,0,0,50,0,0,0\nbroken\n", table);
    EXPECT_EQ(r.records, 1);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(table[0].kind, 1);
    EXPECT_EQ(table[1].kind, 2); // the broken line's slot keeps its value
    EXPECT_EQ(table[2].kind, 3); // past the end of the file

    // A file that cannot be opened leaves the table as the previous read made it: slot 0 still
    // holds kind 1.
    r = material::loadMaterialTable("/nonexistent/tt_m.dat", table);
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(table[0].kind, 1);

    // The same holds for a list: entries and cursor both survive a failed load, so the caller does
    // not lose the list it already has.
    MaterialList l = numbered(3, 1);
    EXPECT_FALSE(material::loadMaterialList("/nonexistent/tt_l.dat", l).opened);
    EXPECT_EQ(order(l), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(l.cursor, 1);
}

// Saving is made to fail in three ways: the folder does not exist, no temporary file can be made,
// and the target is a folder. Each failure must come back as false.
TEST(MaterialFile, FailedSaveIsReportedAndKeepsTheOldFile)
{
    TempFolder t;
    std::filesystem::path file = t.path / "tt_l.dat";
    ASSERT_TRUE(material::saveMaterialList(file, numbered(2)));
    std::string before = readFile(file);
    // The writer does not create missing folders, so a target below one is refused.
    EXPECT_FALSE(material::saveMaterialList(t.path / "missing" / "tt_l.dat", numbered(3)));
    // The temporary file cannot be made: every name the writer will try is taken.
    base::seedTemporaryNames(7);
    // The loop draws the names the writer would draw and puts a folder at each, kTemporaryAttempts
    // in all, so every attempt the writer makes meets a name in use.
    std::vector<std::filesystem::path> taken;
    for (int i = 0; i < base::kTemporaryAttempts; ++i)
        std::filesystem::create_directory(taken.emplace_back(t.path / base::nextTemporaryName()));
    // Seeding again with the same number restarts the sequence. Without it the writer would go on
    // to names that are still free and the save would succeed.
    base::seedTemporaryNames(7);
    EXPECT_FALSE(material::saveMaterialList(file, numbered(5)));
    // The blocking folders are empty, so remove can delete them, and the next failure cannot be
    // put down to them.
    for (const auto& name : taken)
        std::filesystem::remove(name);
    std::filesystem::create_directories(t.path / "folder" / "tt_l.dat" / "inside"); // nor renamed into place
    EXPECT_FALSE(material::saveMaterialList(t.path / "folder" / "tt_l.dat", numbered(5)));
    EXPECT_TRUE(std::filesystem::is_directory(t.path / "folder" / "tt_l.dat" / "inside"));
    // Compared after all three failures, the first file must still hold the two entries saved at
    // the start.
    EXPECT_EQ(readFile(file), before);
}

// The default table comes from the data folder. The list comes from the user folder when one has
// been saved there and from the data folder otherwise.
TEST(MaterialFile, UserListIsPreferredOnceSaved)
{
    TempFolder data, user;
    std::ofstream(data.path / "tt_m.dat") << "3,0,0,0,1,2,3,0,0,0,50,0,0,0\n";
    std::ofstream(data.path / "tt_l.dat") << "1,0,0,0,1,2,3,0,0,0,50,0,0,0\n";
    material::MaterialStore s;
    EXPECT_TRUE(material::loadMaterialTables(s, data.path, user.path));
    EXPECT_EQ(s.defaults[0].kind, 3);
    ASSERT_EQ(s.list.entries.size(), 1u);
    EXPECT_EQ(s.list.entries[0].kind, 1);

    // Four entries against the single one in the data folder make it plain which list the second
    // load took.
    ASSERT_TRUE(material::saveMaterialList(material::userListFile(user.path), numbered(4)));
    EXPECT_TRUE(material::loadMaterialTables(s, data.path, user.path));
    EXPECT_EQ(s.list.entries.size(), 4u);
    // The user folder has a list by now, so it is the absent tt_m.dat that makes the result false.
    EXPECT_FALSE(material::loadMaterialTables(s, user.path, user.path)); // no default table there
}

TEST(MaterialRecordRules, PresetsFollowKindAndFormat)
{
    struct Case {
        int kind, format; // format -1: the one the kind picks
        int opacity1, brightness1, opacity2, brightness2;
    } cases[] = {
        {0, -1, 100, 50, 0, 0}, {1, -1, 50, 0, 0, 0},   {2, -1, 100, 50, 0, 0}, {3, -1, 50, 0, 0, 0},
        {7, -1, 100, 0, 0, 0},  {9, -1, 100, 0, 0, 0},  {6, -1, 100, 50, 100, 50}, {5, -1, 100, 50, 0, 0},
        {4, 0, 100, 50, 0, 0},  {4, 4, 100, 50, 0, 0},  {8, 3, 100, 0, 0, 0},    {6, 6, 100, 50, 0, 0},
    };
    for (const Case& c : cases) {
        MaterialRecord m;
        // A second opacity of 70 is there to be overwritten: the presets must set it to 0 where
        // the kind and format have no use for it, not leave it alone.
        m.opacity2 = 70;
        material::setKind(m, c.kind);
        // setKind has already applied the presets for the kind's own format. Changing the format
        // calls for a second applyPresets, since assigning the field does nothing more. Kind 6
        // shows the difference: its own format gives the second pair 100 and 50, format 6 gives 0
        // and 0.
        if (c.format >= 0) {
            m.format = std::int16_t(c.format);
            material::applyPresets(m);
        }
        EXPECT_EQ((std::vector<int>{m.opacity1, m.brightness1, m.opacity2, m.brightness2}),
                  (std::vector<int>{c.opacity1, c.brightness1, c.opacity2, c.brightness2}))
            << c.kind << "/" << c.format;
    }
    MaterialRecord m;
    material::setKind(m, 7);
    EXPECT_EQ(m.format, 3);
}

TEST(MaterialRecordRules, EqualityCountsOnlyWhatShows)
{
    raster::Colour red = raster::rgb(200, 0, 0), blue = raster::rgb(0, 0, 200);
    // The record is taken by value, so the change is made to a copy and each row can state just
    // the field in which its two records differ.
    auto with = [](MaterialRecord m, auto change) {
        change(m);
        return m;
    };
    // Which fields count depends on kind and format. Plain kinds ignore texture, format and colour
    // 2. Kind 4 in format 0 ignores colour 1, while kind 5 in format 5 counts it. Kind 6 in format
    // 2 counts both colours. Kind 7 in format 3 ignores colour 2 but counts the second opacity.
    struct Case {
        MaterialRecord a, b;
        bool equal;
    } cases[] = {
        {plain(0, red), with(plain(0, red), [](auto& m) { m.texture = 5; m.format = 3; m.colour2 = 1; }),
         true},
        {plain(0, red), plain(0, blue), false},
        {plain(0, red), plain(2, red), false},
        {plain(0, red), plain(0, red, 90), false},
        {textured(4, 3, 0, red), textured(4, 3, 0, blue), true},
        {textured(9, 3, 1, red), textured(9, 3, 1, blue), true},
        {textured(5, 3, 5, red), textured(5, 3, 5, blue), false},
        {textured(4, 3, 0), textured(4, 4, 0), false},
        {textured(4, 3, 0), with(textured(4, 3, 0), [](auto& m) { m.orientation = 1; }), false},
        {textured(6, 3, 2, red, red), textured(6, 3, 2, red, blue), false},
        {textured(7, 3, 3, red, red), textured(7, 3, 3, red, blue), true},
        {textured(7, 3, 3), with(textured(7, 3, 3), [](auto& m) { m.opacity2 = 10; }), false},
        {textured(5, 3, 5), with(textured(5, 3, 5), [](auto& m) { m.brightness2 = 10; }), true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Each pair is compared both ways round, since equality must not depend on which record
        // comes first.
        EXPECT_EQ(material::materialsEqual(cases[i].a, cases[i].b), cases[i].equal) << i;
        EXPECT_EQ(material::materialsEqual(cases[i].b, cases[i].a), cases[i].equal) << i;
    }
}

TEST(MaterialList, SortOrdersKindThenTextureThenColourThenOpacity)
{
    // The colours are chosen for their places in the order: grey comes before the hues, a dark red
    // before a bright one, and red before green. Between equal colours the higher opacity comes
    // first, so red at 100 precedes red at 50.
    raster::Colour red = raster::rgb(220, 20, 20), grey = raster::rgb(128, 128, 128);
    raster::Colour green = raster::rgb(20, 200, 20), darkRed = raster::rgb(100, 0, 0);
    MaterialList l = listOf({textured(4, 2, 0), plain(0, red, 50), plain(0, red, 100), plain(0, grey),
                             textured(5, 1, 5, grey), textured(4, 1, 0), plain(0, green), plain(0, darkRed),
                             textured(5, 1, 5, red), plain(1, grey)},
                            1);
    material::sortList(l);
    std::vector<MaterialRecord> want = {plain(0, grey),    plain(0, darkRed),  plain(0, red, 100),
                                        plain(0, red, 50), plain(0, green),    plain(1, grey),
                                        textured(4, 1, 0), textured(4, 2, 0),  textured(5, 1, 5, grey),
                                        textured(5, 1, 5, red)};
    // The sizes must agree before the loop, which indexes both lists by the length of the expected
    // one.
    ASSERT_EQ(l.entries.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(material::formatMaterialLine(l.entries[i]), material::formatMaterialLine(want[i])) << i;
    EXPECT_EQ(l.cursor, 3); // red at 50 moved with its entry
}

TEST(MaterialList, SortKeepsTheOrderOfEntriesWithEqualKeys)
{
    // Kind 4 ignores colour in the sort: these stay as they were.
    MaterialList l = listOf({textured(4, 1, 0, 3), textured(4, 1, 0, 1), textured(4, 1, 0, 2)});
    material::sortList(l);
    // The colours 3, 1, 2 are neither rising nor falling, so a sort that looked at them, or one
    // that was not stable, would be likely to show here.
    EXPECT_EQ(l.entries[0].colour1, 3u);
    EXPECT_EQ(l.entries[1].colour1, 1u);
    EXPECT_EQ(l.entries[2].colour1, 2u);
}

TEST(MaterialList, SearchFindsTheFirstEqualEntry)
{
    MaterialList l = listOf({plain(0, 5), textured(4, 2, 0, 1), textured(4, 2, 0, 2), plain(0, 5)});
    // Entries 0 and 3 are equal, and the lower index is returned.
    EXPECT_EQ(material::findEntry(l, plain(0, 5)), 0);
    // The colour 9 is stored nowhere, but the search uses material equality, in which kind 4 at
    // format 0 has no colour. Entry 1 is therefore the first match.
    EXPECT_EQ(material::findEntry(l, textured(4, 2, 0, 9)), 1);
    EXPECT_EQ(material::findEntry(l, plain(0, 6)), -1);
}

TEST(MaterialList, DuplicatesGoAndTheFirstStays)
{
    // Entries 0, 2 and 5 are equal because their colours do not count, and so are 1 and 4, so
    // three copies go. The cursor starts on entry 4, a copy that is removed, and must end on entry
    // 1, the one it equals.
    MaterialList l = listOf({textured(4, 2, 0, 1), plain(0, 5), textured(4, 2, 0, 2), plain(0, 6),
                             plain(0, 5), textured(4, 2, 0, 3)},
                            4);
    EXPECT_EQ(material::removeDuplicates(l), 3);
    ASSERT_EQ(l.entries.size(), 3u);
    EXPECT_EQ(l.entries[0].colour1, 1u);
    EXPECT_EQ(l.entries[1].colour1, 5u);
    EXPECT_EQ(l.entries[2].colour1, 6u);
    EXPECT_EQ(l.cursor, 1); // from the removed copy to the one that stays
}

TEST(MaterialList, InsertionBeyondTheCapacityChangesNothing)
{
    // Room for exactly two more entries, so that three are refused and two just fit.
    MaterialList l = numbered(material::kListCapacity - 2, 7);
    MaterialRecord two[2] = {plain(1, 1), plain(1, 2)};
    MaterialRecord three[3] = {plain(1, 1), plain(1, 2), plain(1, 3)};
    // An insertion that does not fit is refused as a whole: not even the two entries that there is
    // room for go in, and the cursor stays.
    EXPECT_FALSE(material::insertEntries(l, 0, three, 3));
    EXPECT_EQ(int(l.entries.size()), material::kListCapacity - 2);
    EXPECT_EQ(l.cursor, 7);
    EXPECT_TRUE(material::insertEntries(l, 0, two, 2));
    EXPECT_EQ(int(l.entries.size()), material::kListCapacity);
    // Two entries went in ahead of the cursor, so it moves from 7 to 9 and stays on the same
    // entry.
    EXPECT_EQ(l.cursor, 9);
    // With the list full, append, insert and copy must each return false and leave entries and
    // cursor alone, which this snapshot is compared with.
    MaterialList before = l;
    EXPECT_FALSE(material::appendEntry(l, plain(2, 0)));
    EXPECT_FALSE(material::insertEntry(l, 5, plain(2, 0)));
    EXPECT_FALSE(material::copyEntries(l, 0, 1, 0));
    EXPECT_EQ(material::formatMaterialList(l), material::formatMaterialList(before));
    EXPECT_EQ(l.cursor, 9);
    EXPECT_EQ(material::kListFullMessage, 27);
}

// The cursor marks an entry, not a position, so each edit that shifts the entry has to shift the
// index with it. Losing the entry itself sends the cursor to the one that follows the removed
// range, or to -1 when none follows.
TEST(MaterialList, CursorFollowsItsEntryThroughEdits)
{
    // Each edit starts from entries 0 to 4 with the cursor on 2. Copy and move take first, count
    // and target, and the target counts positions before the edit: moving two entries from 0 to 5
    // means the end of the list. A target inside the moved range changes nothing.
    struct Case {
        const char* what;
        void (*edit)(MaterialList&);
        std::vector<int> order;
        int cursor;
    } cases[] = {
        {"insert early", [](MaterialList& l) { material::insertEntry(l, 1, nine()); }, {0, 9, 1, 2, 3, 4}, 3},
        {"insert at", [](MaterialList& l) { material::insertEntry(l, 2, nine()); }, {0, 1, 9, 2, 3, 4}, 3},
        {"insert after", [](MaterialList& l) { material::insertEntry(l, 3, nine()); }, {0, 1, 2, 9, 3, 4}, 2},
        {"append", [](MaterialList& l) { material::appendEntry(l, nine()); }, {0, 1, 2, 3, 4, 9}, 2},
        {"copy range after itself", [](MaterialList& l) { material::copyEntries(l, 1, 2, 3); },
         {0, 1, 2, 1, 2, 3, 4}, 2},
        {"copy head", [](MaterialList& l) { material::copyEntries(l, 3, 2, 0); }, {3, 4, 0, 1, 2, 3, 4}, 4},
        {"remove before", [](MaterialList& l) { material::removeEntries(l, 0, 2); }, {2, 3, 4}, 0},
        {"remove after", [](MaterialList& l) { material::removeEntries(l, 3, 2); }, {0, 1, 2}, 2},
        {"remove range holding it", [](MaterialList& l) { material::removeEntries(l, 1, 2); }, {0, 3, 4}, 1},
        {"remove to the end", [](MaterialList& l) { material::removeEntries(l, 2, 3); }, {0, 1}, -1},
        {"move to head", [](MaterialList& l) { material::moveEntries(l, 3, 2, 0); }, {3, 4, 0, 1, 2}, 4},
        {"move to end", [](MaterialList& l) { material::moveEntries(l, 0, 2, 5); }, {2, 3, 4, 0, 1}, 0},
        {"move it", [](MaterialList& l) { material::moveEntries(l, 2, 1, 5); }, {0, 1, 3, 4, 2}, 4},
        {"move onto itself", [](MaterialList& l) { material::moveEntries(l, 1, 2, 2); }, {0, 1, 2, 3, 4}, 2},
    };
    for (const Case& c : cases) {
        // A new list for each case keeps one edit from affecting the next.
        MaterialList l = numbered(5, 2);
        c.edit(l);
        EXPECT_EQ(order(l), c.order) << c.what;
        EXPECT_EQ(l.cursor, c.cursor) << c.what;
    }
}

// ---- The shipped files ----------------------------------------------------------------------

const std::filesystem::path kData = QX_DATA_DIR;

TEST(ShippedMaterials, DefaultTableFillsEverySlotCleanly)
{
    material::MaterialTable table;
    material::MaterialFileRead r = material::loadMaterialTable(kData / "tt_m.dat", table);
    EXPECT_EQ(r.records, material::kMaterialSlots);
    // Neither count can be above 0 in a sound file: a skipped line would leave its slot at
    // whatever the table held before.
    EXPECT_EQ(r.repaired + r.skipped, 0);
    // Together with the record count this means that the file has exactly one line for each slot
    // and none to spare.
    EXPECT_FALSE(r.full);
    for (const MaterialRecord& m : table)
        EXPECT_GT(m.opacity1, 0); // every slot shows
}

TEST(ShippedMaterials, ListCoversEveryKindWithTexturesThatExist)
{
    MaterialList l;
    material::MaterialFileRead r = material::loadMaterialList(kData / "tt_i.dat", l);
    ASSERT_TRUE(r.opened);
    EXPECT_EQ(r.repaired + r.skipped, 0);
    EXPECT_EQ(readFile(kData / "tt_l.dat"), readFile(kData / "tt_i.dat"));
    // Reading and formatting give back the same bytes, so the shipped file is already in the form
    // that saving writes.
    EXPECT_EQ(material::formatMaterialList(l), readFile(kData / "tt_i.dat"));

    material::TextureStore store;
    ASSERT_TRUE(material::loadTextureStore(kData / "dt01.dat", store));
    int perKind[material::kMaterialKinds] = {};
    bool textureUsed[material::kTextureCount] = {};
    for (const MaterialRecord& m : l.entries) {
        // The kind can serve as an index here because reading holds it between 0 and
        // kMaterialKinds - 1.
        ++perKind[m.kind];
        EXPECT_TRUE(material::formatAllowed(m.kind, m.format));
        if (material::isTexturedKind(m.kind)) {
            EXPECT_NE(material::findTexture(store, m.kind, m.texture), nullptr) << m.kind << "/" << m.texture;
            // Textures are numbered through all textured kinds, one block of kTexturesPerKind per
            // kind. Texture 3 of the second textured kind is thus entry kTexturesPerKind + 3.
            int entry = (m.kind - material::kFirstTexturedKind) * material::kTexturesPerKind + m.texture;
            textureUsed[entry] = true;
        }
    }
    for (int kind = 0; kind < material::kMaterialKinds; ++kind)
        EXPECT_GE(perKind[kind], 20) << kind;
    // The loop above checks that every texture named exists; this one checks the reverse, that
    // every texture in the store is named by some entry.
    for (int i = 0; i < material::kTextureCount; ++i)
        EXPECT_TRUE(textureUsed[i]) << "texture entry " << i << " is in no material";
    // removeDuplicates edits the list it is given, so it works on a copy. A result of 0 means that
    // no two shipped entries count as equal.
    MaterialList copy = l;
    EXPECT_EQ(material::removeDuplicates(copy), 0);
}

} // namespace

namespace {

// A user's list that reading could not take whole: lines it left out, records after a
// blank line, a file too large to be a list. The store knows its file holds more, and
// saving over it keeps the original beside it, byte for byte.
TEST(MaterialFile, AListThatLostRecordsIsMarkedAndSavedWithABackup)
{
    const std::string good = "1,0,0,0,10,20,30,0,0,0,50,0,0,0\n";
    // Fifteen fields make the line malformed, so its record is lost on reading.
    const std::string extraField = "1,0,0,0,10,20,30,0,0,0,50,0,0,0,7\n";
    struct Case {
        const char* name;
        std::string text;
        bool holdsMore;
    };
    // Only a lost record counts as more. Trailing blank lines hide nothing, and a red of 300 is
    // brought to 255 with its record kept, so neither asks for a backup.
    const Case cases[] = {
        {"sound", good + good, false},
        {"a field too many", good + extraField + good, true},
        {"a blank line before the last record", good + "\n" + good, true},
        {"blank lines only at the end", good + good + "\n\n", false},
        {"values out of range only", "1,0,0,0,300,20,30,0,0,0,50,0,0,0\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data, user;
        std::ofstream(data.path / "tt_l.dat") << good;
        // Written in binary so that the backup can be compared with this text byte for byte.
        std::ofstream(material::userListFile(user.path), std::ios::binary) << c.text;
        material::MaterialStore s;
        bool own = false;
        material::MaterialFileRead r = material::loadWorkingList(s, data.path, user.path, own);
        // The user's file is the one in use even when lines in it were dropped; the data folder's
        // list does not take its place.
        EXPECT_TRUE(own);
        EXPECT_EQ(r.lostRecords(), c.holdsMore);
        EXPECT_EQ(s.userFileHoldsMore, c.holdsMore);
        if (!c.holdsMore)
            continue;
        ASSERT_TRUE(material::saveMaterialListKeepingBackup(user.path, s.list));
        // The backup has the old text with the lines that could not be read, while the list file
        // now holds only the records that were.
        EXPECT_EQ(readFile(material::userListBackupFile(user.path)), c.text);
        EXPECT_EQ(readFile(material::userListFile(user.path)), material::formatMaterialList(s.list));
    }
}

TEST(MaterialFile, AListFileTooLargeIsNotReadAndTheStartingListIsUsed)
{
    TempFolder data, user;
    // Kind 4 here against kind 1 in the user's file tells which of the two lists was loaded.
    std::ofstream(data.path / "tt_l.dat") << "4,0,0,0,10,20,30,0,0,0,50,0,0,0\n";
    const std::filesystem::path huge = material::userListFile(user.path);
    std::ofstream(huge, std::ios::binary) << "1,0,0,0,10,20,30,0,0,0,50,0,0,0\n";
    // The valid first line stays in front of the added zero bytes, so a reader that took just the
    // beginning of the file would produce an entry of kind 1.
    std::filesystem::resize_file(huge, std::uintmax_t(3) << 30); // sparse: 3 GB of nothing
    material::MaterialStore s;
    bool own = false;
    material::MaterialFileRead r = material::loadWorkingList(s, data.path, user.path, own);
    EXPECT_TRUE(r.tooLarge);
    // The mark is set although nothing was read, so a later save can tell that the file holds more
    // than the list in memory.
    EXPECT_TRUE(s.userFileHoldsMore);
    ASSERT_EQ(s.list.entries.size(), 1u);
    EXPECT_EQ(s.list.entries[0].kind, 4);
    EXPECT_EQ(std::filesystem::file_size(huge), std::uintmax_t(3) << 30); // untouched
}

// When the write after the backup fails, the user's file is put back.
TEST(MaterialFile, AFailedSaveAfterTheBackupPutsTheFileBack)
{
    TempFolder user;
    // The second line is no record, so the file holds something that a list in memory could not
    // give back.
    const std::string original = "1,0,0,0,10,20,30,0,0,0,50,0,0,0\nbroken\n";
    std::ofstream(material::userListFile(user.path), std::ios::binary) << original;
    base::seedTemporaryNames(11);
    std::vector<std::filesystem::path> taken;
    // As in the failed save above, a folder at every name the writer will draw stops it from
    // making its temporary file.
    for (int i = 0; i < base::kTemporaryAttempts; ++i)
        std::filesystem::create_directory(taken.emplace_back(user.path / base::nextTemporaryName()));
    base::seedTemporaryNames(11);
    EXPECT_FALSE(material::saveMaterialListKeepingBackup(user.path, numbered(2)));
    for (const auto& name : taken)
        std::filesystem::remove(name);
    // The whole text must be back under its own name, the unreadable line included.
    EXPECT_EQ(readFile(material::userListFile(user.path)), original);
}

} // namespace
