// The theme: colours from the twelve values, the presets of string 42, the build of the
// parts picture (which regions a theme may change) and its cache in the user folder.
#include "program/program.h"
#include "base/string_table.h"
#include "program_fixture.h"
#include "raster/bmp.h"
#include "ui/parts_regions.h"
#include "ui/theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace parts = ui::parts;
using raster::rgb;

// Value i is valid from 0 to kChoiceCounts[i] - 1. The first list has 12 entries and so runs past
// the digit 9, which is why the codes write that value as a letter.
constexpr int kChoiceCounts[12] = {12, 8, 8, 6, 8, 6, 8, 8, 8, 6, 6, 6};
// Several tests copy this array and change one entry, so that a difference in the result can be
// put down to that entry. In text form it is A00503000301.
constexpr std::int16_t kDefaults[12] = {0, 0, 0, 5, 0, 3, 0, 0, 0, 3, 0, 1};

// Writes twelve values in the form of the presets: a letter counted from A for the first, then one
// digit for each of the others. The values must be in range, since one digit cannot hold 10 or
// more.
std::string themeCode(const std::int16_t v[12])
{
    std::string code(1, char('A' + v[0]));
    for (int i = 1; i < 12; ++i)
        code += char('0' + v[i]);
    return code;
}

// Loads the table on the first call and keeps it for the whole run. The outcome of that load is
// kept too, so after a failure each later caller reports it again.
const base::StringTable& gameStrings()
{
    static base::StringTable t;
    static bool loaded = base::loadStringTable(t, std::filesystem::path(QX_DATA_DIR) / "strings.txt");
    EXPECT_TRUE(loaded);
    return t;
}

// Cuts string 42 into pieces of 13 characters, twelve for the code and one for the comma behind
// it. An incomplete piece at the end is dropped, so a caller that cares has to check the length of
// the whole string itself.
std::vector<std::string> presets()
{
    std::string list = base::text(gameStrings(), 42);
    std::vector<std::string> out;
    for (std::size_t p = 0; p + 13 <= list.size(); p += 13)
        out.push_back(list.substr(p, 13));
    return out;
}

// A program whose data folder is the generated dat/ and whose user folder is its own.
struct ThemeTest : programtest::ProgramTest {
    ThemeTest()
        : ProgramTest({.strings = false, .user = true, .surfaces = programtest::Surfaces::Parts, .host = false,
                       .running = false})
    {
    }

    // Rewrites the last line of the cache key for the picture s, as saving it would.
    void rekey(const raster::Surface& s)
    {
        std::string key;
        // The stop character '\0' makes getline run past the line ends and take the whole key at
        // once. The temporary stream closes at the end of the statement, before the file is
        // written again below.
        std::getline(std::ifstream(user / "parts.key"), key, '\0');
        std::size_t at = key.rfind("picture ");
        // A failed ASSERT leaves rekey only; the test that called it carries on.
        ASSERT_NE(at, std::string::npos);
        std::vector<raster::Colour> pixels;
        for (int y = 0; y < parts::kPartsHeight; ++y)
            for (int x = 0; x < parts::kPartsWidth; ++x)
                pixels.push_back(raster::readPixel(s, x, y));
        char line[40];
        // Sixteen hex digits with leading zeros hold the full 64 bits. The line takes 26 bytes
        // with its closing zero, so the buffer has room.
        std::snprintf(line, sizeof line, "picture %016llx\n",
                      static_cast<unsigned long long>(ui::partsChecksum(pixels.data(), pixels.size())));
        // The text before the picture line goes back as it was read, so the part of the key that
        // describes the theme still matches.
        std::ofstream(user / "parts.key", std::ios::binary) << key.substr(0, at) << line;
    }

    // Stores the values in the settings and nothing more. The colours and the parts surface follow
    // when applyTheme is called afterwards.
    void setTheme(const std::int16_t v[12])
    {
        for (int i = 0; i < 12; ++i)
            p.settings.theme[i] = v[i];
    }
    // Reads the live surface, so a test that compares two builds has to keep a copy of the first
    // one.
    raster::Colour at(int x, int y) const { return raster::readPixel(p.surfaces.parts, x, y); }
};

// The right and bottom edges lie outside: a region at x 744 with width 24 covers 744 to 767.
bool inRegion(const parts::Region& r, int x, int y)
{
    return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

// Stops at the first unequal pixel, so it tells whether the region differs, not by how much. An
// empty region counts as equal.
bool regionDiffers(const raster::Surface& a, const raster::Surface& b, const parts::Region& r)
{
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if (raster::readPixel(a, x, y) != raster::readPixel(b, x, y))
                return true;
    return false;
}

// ---- Colours ------------------------------------------------------------------------------

TEST(ThemeColours, DefaultsDecodeTheListEntries)
{
    // Each character of an entry gives one channel: digits count as themselves, letters go on from
    // A as 10, and the number is multiplied by 8. "D4A" is 13, 4, 10 and so 104, 32, 80.
    ui::ThemeColours t = ui::computeThemeColours(kDefaults);
    EXPECT_EQ(t.text, rgb(104, 32, 80));          // "D4A"
    EXPECT_EQ(t.panel, rgb(255, 248, 232));       // "WVT": W is 8 x 32, capped at 255
    EXPECT_EQ(t.selectedText, rgb(255, 240, 232)); // "WUT"
    EXPECT_EQ(t.emphasis, rgb(152, 16, 80));      // "J2A", value 3
    EXPECT_EQ(t.caption, rgb(104, 32, 80));       // text list, value 0
    EXPECT_EQ(t.shortcut, rgb(128, 24, 64));      // "G38", value 0
    EXPECT_EQ(t.hint, rgb(96, 40, 112));          // "C5E", value 1
}

TEST(ThemeColours, EachValueSelectsItsOwnEntry)
{
    struct Case {
        int index, value;
        // A pointer to member lets one loop check a different field of ThemeColours in each case.
        raster::Colour ui::ThemeColours::*member;
        raster::Colour expected;
    };
    // Index 4 appears twice because that one value picks both text and selectedText. The cases
    // also touch the ends of lists: 7 is the last entry for index 2, 5 the last for index 5, and 0
    // the first for index 11.
    const Case cases[] = {
        {2, 7, &ui::ThemeColours::panel, rgb(56, 40, 32)},           // "754"
        {4, 6, &ui::ThemeColours::text, rgb(80, 40, 104)},           // "A5D"
        {4, 6, &ui::ThemeColours::selectedText, rgb(240, 224, 248)}, // "USV"
        {5, 5, &ui::ThemeColours::emphasis, rgb(255, 176, 208)},     // "WMQ"
        {8, 2, &ui::ThemeColours::caption, rgb(184, 216, 255)},      // "NRW"
        {10, 4, &ui::ThemeColours::shortcut, rgb(128, 232, 200)},    // "GTP"
        {11, 0, &ui::ThemeColours::hint, rgb(128, 24, 64)},          // "G38"
    };
    for (const Case& c : cases) {
        std::int16_t v[12];
        // Starting again from the defaults keeps the change of one case out of the next.
        std::copy(kDefaults, kDefaults + 12, v);
        v[c.index] = std::int16_t(c.value);
        EXPECT_EQ(ui::computeThemeColours(v).*c.member, c.expected) << "index " << c.index;
    }
}

TEST(ThemeColours, ValuesOutsideTheirListsFallBackToDefaults)
{
    // Mixes values just past the end, negative ones and both limits of the 16-bit type. They must
    // fall back, not be clamped: -5 at index 11 clamped to 0 would give "G38", while the default 1
    // gives "C5E".
    const std::int16_t wild[12] = {99, -1, 8, 6, 32767, -32768, 8, 9, 100, 6, 7, -5};
    ui::ThemeColours t = ui::computeThemeColours(wild);
    ui::ThemeColours d = ui::computeThemeColours(kDefaults);
    EXPECT_EQ(t.panel, d.panel);
    EXPECT_EQ(t.text, d.text);
    EXPECT_EQ(t.emphasis, d.emphasis);
    EXPECT_EQ(t.caption, d.caption);
    EXPECT_EQ(t.shortcut, d.shortcut);
    EXPECT_EQ(t.hint, d.hint);
}

// ---- Presets ------------------------------------------------------------------------------

TEST(ThemePresets, DefaultsAreTheFirstPreset)
{
    std::int16_t settingsDefaults[12];
    // The values come from a freshly made Settings, not from kDefaults, so this ties the program's
    // own defaults to the string table.
    app::Settings s;
    std::copy(s.theme, s.theme + 12, settingsDefaults);
    EXPECT_EQ(themeCode(settingsDefaults), "A00503000301");
    // With start position 0, rfind can match at offset 0 alone, which makes this a test for a
    // prefix.
    EXPECT_EQ(base::text(gameStrings(), 42).rfind("A00503000301,", 0), 0u);
}

TEST(ThemePresets, SixteenDistinctCodesWithinTheirChoices)
{
    std::vector<std::string> list = presets();
    // The length is checked on the string itself because presets() would drop a partial code
    // without notice.
    ASSERT_EQ(base::text(gameStrings(), 42).size(), 16u * 13u);
    ASSERT_EQ(list.size(), 16u);
    for (std::size_t n = 0; n < list.size(); ++n) {
        const std::string& code = list[n];
        EXPECT_EQ(code[12], ',') << "preset " << n;
        // The subtraction is done in int, so a character below 'A' gives a negative number, which
        // the lower bound catches.
        int v0 = code[0] - 'A';
        EXPECT_TRUE(v0 >= 0 && v0 < kChoiceCounts[0]) << "preset " << n;
        for (int i = 1; i < 12; ++i) {
            int v = code[std::size_t(i)] - '0';
            EXPECT_TRUE(v >= 0 && v < kChoiceCounts[i]) << "preset " << n << " value " << i;
        }
        // Comparing with the earlier codes alone meets each pair once, 120 pairs for 16 codes.
        for (std::size_t m = 0; m < n; ++m)
            EXPECT_NE(list[m], code) << "presets " << m << " and " << n;
    }
}

TEST(ThemePresets, ScreenTextsArePresent)
{
    for (int n : {35, 36, 1578})
        EXPECT_TRUE(base::hasText(gameStrings(), n)) << n;
    // Both ends are included, 54 texts in all. Their presence is checked, not their wording.
    for (int n = 1593; n <= 1646; ++n)
        EXPECT_TRUE(base::hasText(gameStrings(), n)) << n;
}

// ---- Building the parts picture ---------------------------------------------------------

TEST_F(ThemeTest, KeyedPixelsTakeThePairColours)
{
    setTheme(kDefaults);
    // The modes as these tests use them: 0 loads a matching cache or else builds and saves, 1 sets
    // the colours alone, 2 builds without saving, 3 builds and saves.
    ui::applyTheme(p, 2);
    // Button background "UKOWTU": row 0 of the gradient is level 255, row 35 level 0,
    // row 17 level 132: (132 * 255 + 124 * 240) / 256 = 247 and (132 * 232 + 124 * 160) / 256 = 197.
    EXPECT_EQ(at(0, 0), rgb(254, 231, 239)); // level 255: (255 * B + A) / 256
    // The two weights add up to 256 while levels end at 255. Level 0 therefore gives A exactly,
    // 256 * 240 / 256 = 240, but level 255 still contains one part of A.
    EXPECT_EQ(at(0, 35), rgb(240, 160, 192));
    EXPECT_EQ(at(0, 17), rgb(247, 197, 216));
    EXPECT_EQ(at(100, 36 + 17), rgb(247, 197, 216)); // the gradient repeats every 36 rows

    // Frame shades "WUUH3A", A (255, 240, 240) and B (136, 24, 80): green g >= 16 is
    // level (g - 16) * 255 / 239, wherever it occurs; green 255 is level 255.
    raster::Image base1;
    // The base picture holds keys in place of these colours, so the expected pixels can be worked
    // out from it here.
    ASSERT_EQ(raster::readBmpFile(p.folders.data / "bp01.dat", base1), raster::BmpError::None);
    int frames = 0, brightest = 0;
    for (int y = 0; y < parts::kKeyBlock1.height; ++y)
        for (int x = 0; x < parts::kKeyBlock1.width; ++x) {
            int g = raster::green(base1.pixels[std::size_t(y) * base1.width + x]);
            if (!parts::isKeyed1(x, y) || g < 16)
                continue;
            ++frames;
            // Green 16 gives level 0. Green 100 gives 84 * 255 / 239 = 89, and red is then (89 *
            // 136 + 167 * 255) / 256 = 213.
            int a = (g - 16) * 255 / 239;
            raster::Colour want = rgb((a * 136 + (256 - a) * 255) / 256, (a * 24 + (256 - a) * 240) / 256,
                (a * 80 + (256 - a) * 240) / 256);
            // ASSERT ends the test at the first wrong pixel; EXPECT could print a failure for each
            // one.
            ASSERT_EQ(at(x, y), want) << x << "," << y;
            if (g == 255) {
                ++brightest;
                // Level 255 lands on B itself here, because A is the larger colour and the
                // fraction is cut off: (255 * 136 + 255) / 256 = 136.
                EXPECT_EQ(at(x, y), rgb(136, 24, 80));
            }
        }
    // The loop would also pass if no pixel qualified, so the counts prove that shades were really
    // compared.
    EXPECT_GT(frames, 1000);
    EXPECT_GT(brightest, 0);
}

TEST_F(ThemeTest, WallpaperKeysTakeTheWallpaperPair)
{
    std::int16_t v[12];
    std::copy(kDefaults, kDefaults + 12, v);
    v[1] = 5; // "23869I": A (16, 24, 64), B (48, 72, 144)
    setTheme(v);
    ui::applyTheme(p, 2);
    raster::Image base2;
    ASSERT_EQ(raster::readBmpFile(p.folders.data / "bp02.dat", base2), raster::BmpError::None);
    const parts::Region t = parts::kBackgroundTile;
    // Steps of 7 and 5 take a sample of the tile instead of reading it whole.
    for (int y = t.y; y < t.y + t.height; y += 7)
        for (int x = t.x; x < t.x + t.width; x += 5) {
            // Base picture 2 sits kBase2Offset pixels to the right in the parts picture, on the
            // same rows, so x alone is shifted back.
            raster::Colour key = base2.pixels[std::size_t(y) * base2.width + (x - parts::kBase2Offset)];
            // Green 3 marks these keys and red carries the level. Red 128 gives (128 * 48 + 128 *
            // 16) / 256 = 32, halfway between the pair.
            ASSERT_EQ(raster::green(key), 3);
            int a = raster::red(key);
            raster::Colour want = rgb((a * 48 + (256 - a) * 16) / 256, (a * 72 + (256 - a) * 24) / 256,
                (a * 144 + (256 - a) * 64) / 256);
            EXPECT_EQ(at(x, y), want) << x << "," << y;
        }
}

// A theme change may alter only what the build recolours or assembles from the theme.
TEST_F(ThemeTest, AnotherThemeChangesOnlyThemedRegions)
{
    setTheme(kDefaults);
    ui::applyTheme(p, 2);
    // This has to keep the old pixels, since second refers to the live surface that the next build
    // changes.
    raster::Surface first = p.surfaces.parts;
    // Each value lies within its list and differs from its default, so a region that depends on
    // any of them has reason to change.
    const std::int16_t other[12] = {7, 4, 3, 1, 2, 0, 5, 6, 3, 4, 2, 5};
    setTheme(other);
    ui::applyTheme(p, 2);
    const raster::Surface& second = p.surfaces.parts;

    // kKeyRect2 is given in the coordinates of base picture 2 and must be moved to its place in
    // the parts picture.
    const parts::Region zone2 = {parts::kKeyRect2.x + parts::kBase2Offset, parts::kKeyRect2.y,
        parts::kKeyRect2.width, parts::kKeyRect2.height};
    int strays = 0;
    for (int y = 0; y < parts::kPartsHeight; ++y)
        for (int x = 0; x < parts::kPartsWidth; ++x) {
            if (raster::readPixel(first, x, y) == raster::readPixel(second, x, y))
                continue;
            // Two kinds of area may change: the keyed zones, which are recoloured, and the frames
            // and disabled pieces, which are put together from other parts.
            bool themed = parts::isKeyed1(x, y) || inRegion(zone2, x, y) ||
                inRegion(parts::kPanelFrame, x, y) || inRegion(parts::kButtonFrames, x, y) ||
                std::any_of(std::begin(parts::kDisabledPieces), std::end(parts::kDisabledPieces),
                    [&](const parts::Region& r) { return inRegion(r, x, y); });
            strays += themed ? 0 : 1;
        }
    EXPECT_EQ(strays, 0);
    for (const parts::Entry& e : parts::kInventory) {
        bool fixedSource = e.source == parts::Source::Base1 || e.source == parts::Source::Base2;
        if (e.source == parts::Source::Wallpaper)
            continue; // not part of the parts surface
        // This works in both directions. An entry taken from a base picture must stay equal
        // throughout, and any other must change in at least one pixel, so a themed region left out
        // of the build is noticed too.
        EXPECT_EQ(regionDiffers(first, second, e.area), !fixedSource) << e.name;
    }
}

// Each value reaches exactly the regions it names.
TEST_F(ThemeTest, SingleValuesChangeTheirOwnRegions)
{
    struct Case {
        int index, value;
        parts::Region changed;
    };
    // Each value differs from its default, index 3 going from 5 to 0 and index 9 from 3 to 5; an
    // equal one would change nothing and fail the inside check.
    const Case cases[] = {
        {0, 6, parts::kBackgroundTile}, {1, 2, parts::kBackgroundTile}, {3, 0, parts::kPanelFrame},
        {9, 5, {744, 756, 24, 24}}, // both frames of state 1
    };
    setTheme(kDefaults);
    ui::applyTheme(p, 2);
    raster::Surface base = p.surfaces.parts;
    for (const Case& c : cases) {
        std::int16_t v[12];
        std::copy(kDefaults, kDefaults + 12, v);
        v[c.index] = std::int16_t(c.value);
        setTheme(v);
        ui::applyTheme(p, 2);
        int outside = 0, inside = 0;
        for (int y = 0; y < parts::kPartsHeight; ++y)
            for (int x = 0; x < parts::kPartsWidth; ++x)
                if (raster::readPixel(base, x, y) != at(x, y))
                    ++(inRegion(c.changed, x, y) ? inside : outside);
        // A count above 0 inside shows that the value takes effect, and 0 outside shows that it
        // reaches nothing else.
        EXPECT_GT(inside, 0) << "value " << c.index;
        EXPECT_EQ(outside, 0) << "value " << c.index;
    }
}

TEST_F(ThemeTest, ButtonFramesComeFromTheirStates)
{
    std::int16_t v[12];
    std::copy(kDefaults, kDefaults + 12, v);
    // The default is 3, so with 2 the cases of state 1 show that the selected frame follows this
    // value.
    v[9] = 2;
    setTheme(v);
    ui::applyTheme(p, 2);
    struct Case {
        parts::Region from;
        int state;
        bool alternate;
    };
    // States 0 to 3 are normal, selected, pressed and disabled. The alternate frame lies 12 pixels
    // to the right of the plain one.
    const Case cases[] = {
        {{parts::kFrameNormal.x, parts::kFrameNormal.y, 12, 24}, 0, false},
        {{parts::kFrameNormal.x + 12, parts::kFrameNormal.y, 12, 24}, 0, true},
        {parts::selectedFrame(2, false), 1, false},
        {parts::selectedFrame(2, true), 1, true},
        {{parts::kFramePressed.x, parts::kFramePressed.y, 12, 24}, 2, false},
        {{parts::kFrameDisabled.x + 12, parts::kFrameDisabled.y, 12, 24}, 3, true},
    };
    for (const Case& c : cases) {
        // Source and target are both read from the finished surface, so the assembled frames must
        // carry the final colours of their sources.
        parts::Region to = parts::frameState(c.state, c.alternate);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 12; ++x)
                ASSERT_EQ(at(to.x + x, to.y + y), at(c.from.x + x, c.from.y + y)) << "state " << c.state;
    }
}

TEST_F(ThemeTest, OutOfRangeValuesAreReplacedNotUsed)
{
    // Ten of the twelve equal the size of their list, which is the first value past its end.
    const std::int16_t wild[12] = {12, 8, -1, 6, 8, 6, 99, 8, 8, 6, 6, 6};
    setTheme(wild);
    ui::applyTheme(p, 2);
    for (int i = 0; i < 12; ++i) // every one lies just outside its list
        EXPECT_EQ(p.settings.theme[i], kDefaults[i]) << i;
    // Kept so that the picture built from the replaced values can be compared with one built from
    // the defaults themselves.
    raster::Surface got = p.surfaces.parts;
    setTheme(kDefaults);
    ui::applyTheme(p, 2);
    EXPECT_FALSE(regionDiffers(got, p.surfaces.parts, {0, 0, parts::kPartsWidth, parts::kPartsHeight}));
}

TEST_F(ThemeTest, ColoursOnlyModeLeavesThePartsSurface)
{
    // The fill plays the part of an earlier picture; if its colour survives, mode 1 did not draw
    // there.
    raster::fillRect(p.surfaces.parts, 0, 0, parts::kPartsWidth, parts::kPartsHeight, rgb(1, 2, 3));
    std::int16_t v[12];
    std::copy(kDefaults, kDefaults + 12, v);
    // A text value other than the default shows that mode 1 does set the colours and does not
    // merely return.
    v[4] = 1;
    setTheme(v);
    ui::applyTheme(p, 1);
    EXPECT_EQ(p.ui.theme.text, rgb(176, 240, 208)); // "MUQ"
    EXPECT_EQ(at(984, 72), rgb(1, 2, 3));
    EXPECT_FALSE(std::filesystem::exists(user / "parts.bmp"));
}

TEST_F(ThemeTest, RebuildIsRepeatable)
{
    setTheme(kDefaults);
    ui::applyTheme(p, 2);
    raster::Surface first = p.surfaces.parts;
    // Painting over the first result shows that the build sets the whole surface and does not rely
    // on what was there.
    raster::fillRect(p.surfaces.parts, 0, 0, parts::kPartsWidth, parts::kPartsHeight, rgb(9, 9, 9));
    ui::applyTheme(p, 2);
    EXPECT_FALSE(regionDiffers(first, p.surfaces.parts, {0, 0, parts::kPartsWidth, parts::kPartsHeight}));
}

// ---- The cache ----------------------------------------------------------------------------

TEST_F(ThemeTest, ModesThatSaveWriteTheCacheInTheUserFolder)
{
    setTheme(kDefaults);
    ui::applyTheme(p, 2);
    EXPECT_FALSE(std::filesystem::exists(user / "parts.bmp"));
    ui::applyTheme(p, 3);
    ASSERT_TRUE(std::filesystem::exists(user / "parts.bmp"));
    // The size is 54 header bytes plus 828 rows of 3600 bytes. A row is a multiple of 4 bytes
    // long, so it needs no padding.
    EXPECT_EQ(std::filesystem::file_size(user / "parts.bmp"), 2980854u); // 1200 x 828, 24 bits
    EXPECT_FALSE(std::filesystem::exists(p.folders.data / "parts.bmp"));
}

TEST_F(ThemeTest, StartUpUsesAMatchingCacheAndIgnoresAStaleOne)
{
    setTheme(kDefaults);
    ui::applyTheme(p, 0); // no cache yet: built and saved
    ASSERT_TRUE(std::filesystem::exists(user / "parts.bmp"));
    raster::Surface built = p.surfaces.parts;

    // Mark the cached picture so that loading it can be told from building.
    // Its key is given the marked picture's checksum, as if the game had cached it.
    raster::Surface marked = built;
    raster::fillRect(marked, 1190, 820, 4, 4, rgb(1, 250, 3));
    ASSERT_EQ(raster::writeBmpFile(user / "parts.bmp", marked, parts::kPartsWidth, parts::kPartsHeight),
        raster::BmpError::None);
    // Without the new checksum the marked file would count as damaged and be rebuilt, and the mark
    // would be lost.
    rekey(marked);
    ui::applyTheme(p, 0);
    EXPECT_EQ(at(1191, 821), rgb(1, 250, 3)) << "a matching cache is loaded";

    std::int16_t v[12];
    std::copy(kDefaults, kDefaults + 12, v);
    v[6] = 3;
    setTheme(v);
    ui::applyTheme(p, 0);
    EXPECT_NE(at(1191, 821), rgb(1, 250, 3)) << "a cache of other values is rebuilt";
    // The button background follows value 6, so a changed corner shows that the new values were
    // used.
    EXPECT_NE(at(0, 0), raster::readPixel(built, 0, 0));

    // The rebuilt picture replaced the stale cache: the next start loads it again.
    raster::Surface rebuilt = p.surfaces.parts;
    raster::fillRect(p.surfaces.parts, 0, 0, parts::kPartsWidth, parts::kPartsHeight, 0);
    ui::applyTheme(p, 0);
    EXPECT_FALSE(regionDiffers(rebuilt, p.surfaces.parts, {0, 0, parts::kPartsWidth, parts::kPartsHeight}));
}

TEST_F(ThemeTest, DamagedCacheFilesAreRebuilt)
{
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, which is why the folder
        // is passed as an argument.
        void (*damage)(const std::filesystem::path& user);
    };
    const Case cases[] = {
        {"picture is not a bitmap",
            [](const std::filesystem::path& u) { std::ofstream(u / "parts.bmp") << "junk"; }},
        {"picture is missing",
            [](const std::filesystem::path& u) { std::filesystem::remove(u / "parts.bmp"); }},
        {"key is missing", [](const std::filesystem::path& u) { std::filesystem::remove(u / "parts.key"); }},
        {"key is edited",
            [](const std::filesystem::path& u) { std::ofstream(u / "parts.key", std::ios::app) << "x"; }},
        {"key names the colour pairs of an older palette",
            [](const std::filesystem::path& u) {
                std::string key;
                std::getline(std::ifstream(u / "parts.key"), key, '\0');
                std::size_t at = key.find("\npairs ");
                ASSERT_NE(at, std::string::npos);
                // Skipping 7 characters passes the line end and "pairs ". The 20 replaced ones are
                // three groups of six with two spaces, so the line keeps its length.
                key.replace(at + 7, 20, "00GFFV 2IHQTT 14D48J"); // the same values, other pairs
                std::ofstream(u / "parts.key", std::ios::binary) << key;
                // A picture of those pairs would differ; a plain one tells loading from building.
                raster::Surface other = raster::makeSurface(parts::kPartsWidth, parts::kPartsHeight);
                raster::writeBmpFile(u / "parts.bmp", other, parts::kPartsWidth, parts::kPartsHeight);
            }},
        {"picture's pixels damaged under an intact header",
            [](const std::filesystem::path& u) {
                // Opening for both reading and writing keeps the existing contents; writing alone
                // would empty the file.
                std::fstream f(u / "parts.bmp", std::ios::in | std::ios::out | std::ios::binary);
                // Behind the 54 header bytes, pixel 5000 falls in the fifth stored row, as four
                // rows hold 4800. The six bytes spoil two pixels and leave the file size as it
                // was.
                f.seekp(54 + 3 * 5000);
                const char junk[6] = {1, 2, 3, 4, 5, 6};
                f.write(junk, sizeof junk);
            }},
        {"picture is too small",
            [](const std::filesystem::path& u) {
                // This is a valid bitmap, so reading it succeeds and its size has to be checked as
                // well.
                raster::Surface small = raster::makeSurface(16, 16);
                raster::writeBmpFile(u / "parts.bmp", small, 16, 16);
            }},
    };
    setTheme(kDefaults);
    ui::applyTheme(p, 2);
    raster::Surface built = p.surfaces.parts;
    for (const Case& c : cases) {
        // Writes a good picture and key again, so that each case meets its own damage and not that
        // of the case before.
        ui::applyTheme(p, 3);
        c.damage(user);
        // Clears the good picture from the surface, which would otherwise pass the comparison even
        // if the call did nothing.
        raster::fillRect(p.surfaces.parts, 0, 0, parts::kPartsWidth, parts::kPartsHeight, rgb(7, 7, 7));
        ui::applyTheme(p, 0);
        EXPECT_FALSE(regionDiffers(built, p.surfaces.parts, {0, 0, parts::kPartsWidth, parts::kPartsHeight}))
            << c.name;
    }
}

TEST_F(ThemeTest, AnUnwritableUserFolderStillGivesThePicture)
{
    // The user folder is now the path of an ordinary file, so nothing can be created inside it.
    // Saving fails in both modes, and the built picture must still reach the surface.
    p.folders.user = user / "not-a-folder";
    std::ofstream(p.folders.user) << "a file where the folder should be";
    setTheme(kDefaults);
    ui::applyTheme(p, 0);
    EXPECT_EQ(at(0, 0), rgb(254, 231, 239)); // level 255: (255 * B + A) / 256
    ui::applyTheme(p, 3);
    EXPECT_EQ(at(0, 35), rgb(240, 160, 192));
}

TEST_F(ThemeTest, MissingBasePicturesWriteNoCache)
{
    p.folders.data = user / "empty-data";
    // The folder exists but holds neither base picture.
    std::filesystem::create_directories(p.folders.data);
    setTheme(kDefaults);
    ui::applyTheme(p, 3);
    // Neither saving mode may leave a cache here, because a later start could load the incomplete
    // picture from it.
    ui::applyTheme(p, 0);
    EXPECT_FALSE(std::filesystem::exists(user / "parts.bmp"));
    EXPECT_EQ(p.ui.theme.text, rgb(104, 32, 80)); // the colours are still set
}

} // namespace
