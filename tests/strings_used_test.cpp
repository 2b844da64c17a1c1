// The string numbers the screens use exist in the generated string table with a text:
// messages, prompts, captions and hints that the screens name by number (the captions
// and hints of the layouts are checked by the layout linter).
#include "base/string_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// A run of string numbers that must all have a text. `use` takes no part in the check and only
// appears in the failure message, to lead from a missing number to the screens that need it.
struct Range {
    int first, last; // inclusive
    const char* use; // who shows them
};

// Gaps are left on purpose by the ranges: 307 and 321, for instance, are not checked, and a text
// outside the list is not reported. A single number has the same first and last. A screen that
// shows a new number needs it added here, or its absence goes unnoticed.
const Range kUsed[] = {
    {1, 3, "window title, default names"},
    {4, 6, "affection and gauge values, percent sign"},
    {8, 10, "text-entry prompt parts, empty dressing-room preview"},
    {13, 14, "editor face names"},
    {19, 34, "browser details, dialog title and filters, slideshow root"},
    {35, 37, "theme screen, fault report"},
    {42, 42, "theme presets"},
    {51, 196, "decoration, shape and pattern programs"},
    {301, 306, "questions and notices"},
    {308, 320, "questions and notices"},
    {322, 325, "questions and notices"},
    {327, 329, "questions"},
    {331, 333, "notices"},
    {335, 342, "questions and notices"},
    {401, 447, "errors"},
    {449, 472, "errors"},
    {473, 474, "start-up refusals: user folder in use, open to others"},
    {476, 476, "a screen or mode that is not in the game yet"},
    {477, 480, "story: scenario faults"},
    {481, 492, "text-entry prompts"},
    {493, 493, "story: a hand-over statement out of range"},
    {494, 494, "a garment template or base picture missing or unusable"},
    {1002, 1002, "OK"},
    {1005, 1005, "Cancel"},
    {1008, 1009, "Yes, No"},
    {1014, 1014, "no background"},
    {1018, 1025, "browser titles and menu"},
    {1039, 1045, "browser menu"},
    {1047, 1047, "private mode title"},
    {1101, 1105, "character names"},
    {1111, 1122, "base garments"},
    {1126, 1128, "poses"},
    {1131, 1137, "accessory slots"},
    {1141, 1210, "accessories"},
    {1211, 1218, "makeup regions"},
    {1221, 1232, "backgrounds"},
    {1241, 1252, "lighting"},
    {1261, 1279, "expressions and face overlays"},
    {1281, 1288, "slideshow durations"},
    {1291, 1300, "animation tempos"},
    {1331, 1354, "material kinds, formats, orientations"},
    {1390, 1396, "accessory groups"},
    {1422, 1433, "browser menu"},
    {1440, 1458, "colour picker"},
    {1467, 1467, "story continue title"},
    {1474, 1475, "story skip button"},
    {1487, 1499, "save slots"},
    {1516, 1546, "slideshow transitions"},
    {1550, 1573, "animation garment choice"},
    {1578, 1578, "theme screen title"},
    {1593, 1646, "theme labels, presets, wallpapers, colours"},
    {1661, 1666, "other settings labels"},
    {1669, 1677, "other settings choices"},
    {1748, 1749, "editor stage titles"},
    {2025, 2039, "face overlay and garment fit hints"},
    {2081, 2093, "editor tool hints"},
    {2148, 2175, "materials screen hints"},
    {2361, 2367, "palette hints"},
    {2369, 2374, "colour field hints"},
    {2713, 2722, "private mode character hints"},
    {2737, 2742, "browser button hints"},
};

TEST(StringsUsed, EveryNumberTheScreensUseHasAText)
{
    // The table is loaded from the data folder that the build passes in as QX_DATA_DIR. If loading
    // fails the test stops there, instead of listing every number as missing.
    base::StringTable t;
    ASSERT_TRUE(base::loadStringTable(t, std::filesystem::path(QX_DATA_DIR) / "strings.txt"));
    // Collects all the gaps before failing, so one run names every one of them. An empty text 302
    // would add " 302 (questions and notices)".
    std::string missing;
    for (const Range& r : kUsed)
        for (int n = r.first; n <= r.last; ++n)
            if (base::text(t, n).empty())
                missing += " " + std::to_string(n) + " (" + r.use + ")";
    EXPECT_EQ(missing, "");
}

// Captions that show a chosen value carry exactly one "@" for it.
TEST(StringsUsed, ValueLabelsHaveOnePlaceholder)
{
    base::StringTable t;
    ASSERT_TRUE(base::loadStringTable(t, std::filesystem::path(QX_DATA_DIR) / "strings.txt"));
    // These numbers also lie inside ranges of kUsed, which covers their having a text at all. 1666
    // is in the same range as the last five but is not held to this rule.
    for (int n : {1440, 1441, 1442, 1443, 1444, 1445, 1661, 1662, 1663, 1664, 1665}) {
        const std::string& s = base::text(t, n);
        // Both none and two fail: without an "@" the value has no place in the caption, and a
        // second one is more than the single value needs.
        EXPECT_EQ(std::count(s.begin(), s.end(), '@'), 1) << n << " " << s;
    }
}

} // namespace
