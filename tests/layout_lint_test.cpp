// The layout linter: every layout source in data/layouts compiles to the generated
// tmNN.dat, which, read by the game's reader, passes the linter against the generated
// string table and data folder; a table of faulty layouts shows what the linter
// catches; a file the reader refuses gives its problems; the widget
// gallery (layout 99) loads in the widget layer and its submenus open where the
// linter's placement says.
#include "layouts/layout_lint.h"
#include "layouts/layout_source.h"
#include "ui/submenu.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

std::vector<std::filesystem::path> layoutSources()
{
    std::vector<std::filesystem::path> files;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(QX_SOURCE_DIR) / "data/layouts"))
        if (layouts::layoutNumberOfSource(e.path()) != 0)
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(LayoutLint, EveryLayoutInTheDataFolderCompilesAndPasses)
{
    base::StringTable strings;
    ASSERT_TRUE(base::loadStringTable(strings, std::filesystem::path(QX_DATA_DIR) / "strings.txt"));
    layouts::LintContext context{&strings, QX_DATA_DIR};
    std::vector<std::filesystem::path> files = layoutSources();
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        layouts::CompiledLayout layout;
        std::vector<std::string> errors;
        ASSERT_TRUE(layouts::compileLayoutSource(readFile(file), file.string(), layout, errors))
            << joined(errors);
        char name[16];
        std::snprintf(name, sizeof name, "tm%02d.dat", layouts::layoutNumberOfSource(file));
        // The generated file, read by the game's reader, named by its source.
        std::string compiled = readFile(std::filesystem::path(QX_DATA_DIR) / name);
        EXPECT_EQ(joined(layouts::lintLayoutFile(compiled, name, context, &layout)), "");
        EXPECT_EQ(compiled, layouts::writeLayoutFile(layout))
            << name << " is not what its source compiles to";
    }
}

TEST(LayoutLint, TheFormatSampleCompilesAndPasses)
{
    base::StringTable strings;
    ASSERT_TRUE(base::loadStringTable(strings, std::filesystem::path(QX_DATA_DIR) / "strings.txt"));
    auto file = std::filesystem::path(QX_SOURCE_DIR) / "data/layouts/format-sample.txt";
    layouts::CompiledLayout layout;
    std::vector<std::string> errors;
    ASSERT_TRUE(layouts::compileLayoutSource(readFile(file), file.string(), layout, errors))
        << joined(errors);
    EXPECT_EQ(joined(layouts::lintLayoutFile(layouts::writeLayoutFile(layout), "format-sample.dat",
                                             {&strings, QX_DATA_DIR}, &layout)),
              "");
}

// Strings the fixtures below may use.
base::StringTable fixtureStrings()
{
    base::StringTable t;
    base::parseStringTable(t, "9\tを入力してください\n481\tファイル名\n1901\tOK\n2901\tA hint\n");
    return t;
}

std::vector<std::string> lintSource(const std::string& source, const std::filesystem::path& dataFolder = {})
{
    layouts::CompiledLayout layout;
    std::vector<std::string> errors;
    EXPECT_TRUE(layouts::compileLayoutSource(source, "tm42.txt", layout, errors)) << joined(errors);
    base::StringTable strings = fixtureStrings();
    return layouts::lintLayoutFile(layouts::writeLayoutFile(layout), "tm42.dat", {&strings, dataFolder},
                                   &layout);
}

// A faulty layout source, the line the finding must name and a part of its text.
struct LintCase {
    const char* source;
    int line; // 0: a finding about the whole layout
    const char* text;
};

const LintCase kFaults[] = {
    // Grid bounds and sizes.
    {"button kind=3 col=80 row=0 w=6 h=3\n", 1, "leave the 84 x 64 grid"},
    {"button kind=3 col=0 row=62 w=6 h=3\n", 1, "leave the 84 x 64 grid"},
    {"button kind=3 col=-1 row=0 w=6 h=3\n", 1, "leave the 84 x 64 grid"},
    {"button kind=3 col=1 row=1\n", 1, "covers no cell"},
    {"panel col=80 row=1 w=10 h=2\n", 1, "leaves the grid"},
    {"label col=90 row=1 h=2 caption=1901\n", 1, "leaves the grid"},
    // Value controls.
    {"button kind=11 col=1 row=1 w=10 h=2 value-kind=1\n", 1, "maximum 1 is 0"},
    {"button kind=11 col=1 row=1 w=1 h=2 value-kind=3 max1=5\n", 1, "one-cell track"},
    {"button kind=11 col=1 row=1 w=2 h=1 value-kind=4 max1=5\n", 1, "one-cell track"},
    {"button kind=11 col=1 row=1 w=5 h=1 value-kind=9 max1=5 max2=5\n", 1, "one-cell track"},
    {"button kind=11 col=1 row=1 w=5 h=5 value-kind=5 max1=3\n", 1, "maximum 2 is 0"},
    {"button kind=11 col=1 row=1 w=5 h=2 value-kind=8 max1=3\n", 1, "maximum 2 is 0"},
    {"button kind=11 col=1 row=1 w=2 h=8 value-kind=7 max1=10\n", 1, "span"},
    {"button kind=11 col=1 row=1 w=5 h=2 max1=3\n", 1, "value kind 0"},
    {"button kind=11 col=1 row=1 w=5 h=2 value-kind=10 max1=3\n", 1, "value kind 10"},
    {"button kind=11 col=1 row=1 w=5 h=2 value-kind=1 max1=3 step=-1\n", 1, "negative step"},
    {"button kind=3 col=1 row=1 w=5 h=3 max1=4\n", 1, "not a value control"},
    // Text fields.
    {"button kind=12 col=1 row=1 w=5 h=3 prompt=5\n", 1, "prompt string 485"},
    {"button kind=12 col=1 row=1 w=5 h=3 value-kind=1 max1=10 max2=5\n", 1, "is empty"},
    // Submenus.
    {"button kind=3 col=1 row=1 w=5 h=3 submenu=2\n", 1, "holds no button"},
    {"button kind=3 col=1 row=1 w=5 h=3\nbutton kind=3 col=1 row=5 w=5 h=3 menu=3\n", 2,
     "no button opens its menu 3"},
    {"button kind=3 col=1 row=1 w=5 h=3 submenu=1.2\nbutton kind=3 col=1 row=5 w=5 h=3 menu=1.2\n", 2,
     "no parent level 1"},
    {"button kind=3 col=1 row=1 w=5 h=3 menu=0x10 submenu=0x10\n", 1, "not a path of levels"},
    {"button kind=3 col=70 row=1 w=5 h=3 submenu=1 offset=1,1\nbutton kind=3 col=20 row=0 w=5 h=3 menu=1\n",
     1, "no placement of its submenu 1"},
    {"button kind=3 col=2 row=1 w=5 h=3 submenu=1 offset=5,0\nbutton kind=3 col=2 row=5 w=5 h=3 submenu=1\n"
     "button kind=3 col=5 row=0 w=5 h=3 menu=1\n",
     1, "both with and without"},
    // Nested placement: the level-2 opener stands where its own level was placed.
    {"button kind=3 col=60 row=1 w=5 h=3 submenu=1 offset=1,1\n"
     "button kind=3 col=5 row=0 w=5 h=3 menu=1 submenu=1.1 offset=1,1\n"
     "button kind=3 col=16 row=0 w=5 h=3 menu=1.1\n",
     2, "no placement of its submenu 17"},
    // Strings.
    {"button kind=3 col=1 row=1 w=5 h=3 caption=1902\n", 1, "caption string 1902"},
    {"button kind=3 col=1 row=1 w=5 h=3 hint=2902\n", 1, "hint string 2902"},
    {"label col=1 row=1 h=2\n", 1, "a label without a caption"},
    {"centred-label col=1 row=1 w=5 h=2 caption=1903\n", 1, "caption string 1903"},
    // Faces inside the surface they are cut from.
    {"button kind=3 col=1 row=1 w=10 h=3 face=1150,0\n", 1, "leaves the parts picture"},
    {"button kind=6 col=1 row=1 w=10 h=3 face=1000,0\n", 1, "leaves the button-face surface"},
    {"button kind=3 col=1 row=1 w=10 h=3 disabled face=0,0 disabled-face=0,820\n", 1, "the disabled face"},
    // Other fields and the header.
    {"button kind=3 col=1 row=1 w=5 h=3 radio=300\n", 1, "radio group 300"},
    {"header focus=5\nbutton kind=3 col=1 row=1 w=3 h=3\n", 0, "initial focus 5 is not a button"},
    {"header wheel-down=2\nbutton kind=3 col=1 row=1 w=3 h=3\n", 0, "wheel-down button 2"},
    {"header background=picture:77\n", 0, "jd77.dat is not in the data folder"},
};

TEST(LayoutLint, FaultyLayoutsAreReportedWithTheirLine)
{
    std::filesystem::path empty = std::filesystem::temp_directory_path() / "qx-lint-empty-data";
    std::filesystem::create_directories(empty);
    for (const LintCase& c : kFaults) {
        std::vector<std::string> findings = lintSource(c.source, empty);
        std::string where = c.line == 0 ? "tm42.txt: " : "tm42.txt:" + std::to_string(c.line) + ": ";
        bool found = false;
        for (const std::string& f : findings)
            found = found || (f.rfind(where, 0) == 0 && f.find(c.text) != std::string::npos);
        EXPECT_TRUE(found) << c.source << "expected " << where << "... " << c.text << "\ngot:\n"
                           << joined(findings);
    }
    std::filesystem::remove_all(empty);
}

// Layouts the linter must accept: the placements and paths are sound.
const char* const kSound[] = {
    // The first candidate (0, 0) fits.
    "button kind=3 col=1 row=1 w=5 h=3 submenu=1 offset=5,2\nbutton kind=3 col=5 row=0 w=5 h=3 menu=1\n",
    // Only the flipped candidate (c, 0) keeps the level on the grid.
    "button kind=3 col=70 row=1 w=5 h=3 submenu=1 offset=15,0\nbutton kind=3 col=10 row=0 w=5 h=3 menu=1\n",
    // Home places of a level that is placed relative to its opener may be negative.
    "button kind=3 col=40 row=30 w=5 h=3 submenu=2 offset=1,1\nbutton kind=3 col=-10 row=-8 w=5 h=3 menu=2\n",
    // Two levels without offsets, and an always-present button beside them.
    "button kind=3 col=1 row=1 w=5 h=3 submenu=3\nbutton kind=3 col=1 row=5 w=5 h=3 menu=3 submenu=3.2\n"
    "button kind=3 col=7 row=5 w=5 h=3 menu=3.2\nbutton kind=3 col=20 row=20 w=5 h=3\n",
    // A label, a panel filling the grid and a text field with its prompt.
    "panel col=0 row=0 w=84 h=64\nlabel col=2 row=2 h=2 caption=1901\n"
    "button kind=12 col=1 row=5 w=8 h=3 caption=1901 prompt=1 value-kind=1 max1=0 max2=10 hint=2901\n",
    // Value controls of every kind with usable ranges.
    "button kind=11 col=1 row=1 w=8 h=2 value-kind=1 max1=1\n"
    "button kind=11 col=1 row=4 w=2 h=8 value-kind=2 max1=1\n"
    "button kind=11 col=1 row=13 w=8 h=2 value-kind=3 max1=1\n"
    "button kind=11 col=10 row=1 w=2 h=2 value-kind=4 max1=1\n"
    "button kind=11 col=10 row=4 w=2 h=2 value-kind=5 max1=1 max2=1\n"
    "button kind=11 col=10 row=7 w=2 h=2 value-kind=6 max1=1 max2=1\n"
    "button kind=11 col=10 row=10 w=2 h=2 value-kind=7 max1=1 span=1\n"
    "button kind=11 col=20 row=1 w=2 h=2 value-kind=8 max1=1 max2=1\n"
    "button kind=11 col=20 row=4 w=2 h=2 value-kind=9 max1=1 max2=1\n",
};

TEST(LayoutLint, SoundLayoutsPass)
{
    for (const char* source : kSound)
        EXPECT_EQ(joined(lintSource(source)), "") << source;
}

// Faults only a hand-made file can hold: the compiler never writes them.
TEST(LayoutLint, UnknownKindsInAFileAreFlagged)
{
    std::string all = joined(layouts::lintLayoutFile("0,0,0,0,0,0,0\r\n"
                                                     "13\t1\t1\t3\t3\r\n"
                                                     "0\t1\t5\t3\t3\r\n"
                                                     "105\t1\t1\t3\t3\r\n",
                                                     "tm42.dat", {}));
    EXPECT_NE(all.find("tm42.dat:2: button 1: unknown button kind 13"), std::string::npos) << all;
    EXPECT_NE(all.find("tm42.dat:3: button 2: unknown button kind 0"), std::string::npos) << all;
    EXPECT_NE(all.find("tm42.dat:4: instruction 105: unknown drawing instruction kind 105"),
              std::string::npos)
        << all;
}

// A file the game's reader finds problems in is refused with them, each at its line.
TEST(LayoutLint, AFileTheReaderRefusesGivesItsProblemsOnly)
{
    std::string file = "0,0,0,0,0,0,0\r\n"
                       "13\t1\t1\t3\t3\r\n"
                       "3\t1\t1\t3\t3\t0\t0\t0\t0\t0\t0\t0\t0\t0\t70000\r\n"
                       "\r\n"
                       "3\t1\t1\t3\t3\r\n";
    EXPECT_EQ(joined(layouts::lintLayoutFile(file, "tm42.dat", {})),
              "tm42.dat:3: field 15 is 70000, outside 0 to 65535\n"
              "tm42.dat:4: an empty line ends the layout here; the lines after it are not read\n");
    EXPECT_EQ(joined(layouts::lintLayoutFile("", "tm42.dat", {})),
              "tm42.dat: the file is empty; a layout starts with its header line\n");
}

TEST(LayoutLint, MoreThan1020ButtonsAreFlagged)
{
    std::string file = "0,0,0,0,0,0,0\r\n";
    for (int n = 0; n < 1021; ++n)
        file += "3\t1\t1\t3\t3\r\n";
    std::string all = joined(layouts::lintLayoutFile(file, "tm42.dat", {}));
    EXPECT_NE(all.find("1021 buttons; a layout holds at most 1020"), std::string::npos);

    std::string source;
    for (int n = 0; n < 1021; ++n)
        source += "button kind=3 col=1 row=1 w=3 h=3\n";
    layouts::CompiledLayout out;
    std::vector<std::string> errors;
    EXPECT_FALSE(layouts::compileLayoutSource(source, "tm42.txt", out, errors));
}

// The gallery in the widget layer: numbers, header and the submenu placements.
struct GalleryTest : uitest::UiTest {};

TEST_F(GalleryTest, TheGalleryLoadsAndItsSubmenusOpenOnTheGrid)
{
    auto file = std::filesystem::path(QX_SOURCE_DIR) / "data/layouts/tm99.txt";
    layouts::CompiledLayout layout;
    std::vector<std::string> errors;
    ASSERT_TRUE(layouts::compileLayoutSource(readFile(file), file.string(), layout, errors))
        << joined(errors);
    std::ofstream(dir / "tm99.dat", std::ios::binary) << layouts::writeLayoutFile(layout);
    ui::loadLayout(p, 99);
    EXPECT_EQ(p.ui.buttonCount, layout.buttonCount);
    EXPECT_EQ(p.ui.focus, 3);
    EXPECT_FALSE(ui::isAvailable(p.ui, 20)); // the hidden button
    EXPECT_FALSE(ui::isAvailable(p.ui, 53)); // menu items wait for their menu
    ASSERT_EQ(p.ui.header.wheelUpButton, 47);
    EXPECT_EQ(p.ui.buttons[47].submenu, 0);

    // Menu 1 would run off the bottom at (0, 0); the second candidate lifts it 2 rows.
    ui::openSubmenu(p, 52);
    EXPECT_EQ(p.ui.openPath, 1);
    for (int b = 53; b <= 57; ++b) {
        EXPECT_TRUE(ui::isAvailable(p.ui, b)) << b;
        EXPECT_EQ(p.ui.buttons[b].column, 14) << b;
        EXPECT_EQ(p.ui.buttons[b].row, 48 + 3 * (b - 53)) << b;
    }
    ui::openSubmenu(p, 57);
    EXPECT_EQ(p.ui.openPath, 0x11);
    for (int b = 58; b <= 60; ++b) {
        EXPECT_TRUE(ui::isAvailable(p.ui, b)) << b;
        EXPECT_EQ(p.ui.buttons[b].column, 26) << b;
        EXPECT_EQ(p.ui.buttons[b].row, 54 + 3 * (b - 58)) << b;
    }
    EXPECT_EQ(p.shell.messageRequest, 0); // no menu overflow
}

} // namespace
