// Screen 17, the theme customisation, on the generated layout 28, strings and base
// pictures: the theme codes and presets, what the screen shows for the current
// values, choices and presets as previews, restore, OK and Cancel.
#include "menu/theme_screen.h"

#include "app/shell.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "platform/headless_host.h"
#include "program_fixture.h"
#include "raster/bmp.h"
#include "ui/layout.h"
#include "ui/widget_layer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr std::int16_t kDefaults[12] = {0, 0, 0, 5, 0, 3, 0, 0, 0, 3, 0, 1};

// ---- Codes and presets ---------------------------------------------------------------

struct CodeCase {
    const char* code;
    bool ok;
    std::int16_t values[12];
};

const CodeCase kCodeCases[] = {
    {"A00503000301", true, {0, 0, 0, 5, 0, 3, 0, 0, 0, 3, 0, 1}},
    {"L77575777555", true, {11, 7, 7, 5, 7, 5, 7, 7, 7, 5, 5, 5}},
    {"M00503000301", false, {}}, // wallpaper 12 of 0..11
    {"A80503000301", false, {}}, // wallpaper colour 8 of 0..7
    {"A00603000301", false, {}}, // frame colour 6 of 0..5
    {"a00503000301", false, {}},
    {"A0050300030", false, {}},
    {"A005030003011", false, {}},
    {"A0050300030:", false, {}},
    {"", false, {}},
};

TEST(ThemeCode, ReadsOnlyValuesWithinTheirChoices)
{
    for (const CodeCase& c : kCodeCases) {
        std::int16_t v[12] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
        bool ok = ui::parseThemeCode(c.code, v);
        EXPECT_EQ(ok, c.ok) << c.code;
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(v[i], c.ok ? c.values[i] : 9) << c.code << " value " << i;
        if (c.ok) {
            EXPECT_EQ(ui::formatThemeCode(v), c.code);
        }
    }
}

TEST(ThemeCode, PresetListsSkipMalformedEntries)
{
    // Preset 1 has a wallpaper out of range, preset 2 no comma after it; the list ends
    // after preset 3.
    ui::ThemePresets list = ui::parseThemePresets("A00503000301,Z00503000301,B11111111111;C22222222222,");
    EXPECT_TRUE(list.valid[0]);
    EXPECT_FALSE(list.valid[1]);
    EXPECT_FALSE(list.valid[2]);
    EXPECT_TRUE(list.valid[3]);
    EXPECT_EQ(list.values[3][0], 2);
    for (int n = 4; n < ui::kThemePresets; ++n)
        EXPECT_FALSE(list.valid[n]);
    EXPECT_EQ(ui::findThemePreset(list, kDefaults), 0);
    std::int16_t other[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(ui::findThemePreset(list, other), -1);
}

TEST(ThemeCode, ChoiceColoursFollowTheLists)
{
    // Text colour 0 is "D4A"; a button background is a pair; wallpapers are pictures.
    ui::ChoiceColours text = ui::choiceColours(4, 0);
    EXPECT_TRUE(text.shown);
    EXPECT_EQ(text.from, raster::rgb(104, 32, 80));
    EXPECT_EQ(text.to, text.from);
    ui::ChoiceColours button = ui::choiceColours(6, 0); // "UKOWTU"
    EXPECT_EQ(button.from, raster::rgb(240, 160, 192));
    EXPECT_EQ(button.to, raster::rgb(255, 232, 240));
    EXPECT_FALSE(ui::choiceColours(0, 3).shown);
    EXPECT_FALSE(ui::choiceColours(3, 1).shown);
    EXPECT_FALSE(ui::choiceColours(5, 6).shown); // past the six emphasis colours
}

// ---- The screen ------------------------------------------------------------------------

struct ThemeScreenTest : programtest::ProgramTest {
    ThemeScreenTest() : ProgramTest({.user = true, .theme = 0}) {}

    void SetUp() override
    {
        ProgramTest::SetUp();
        menu::registerThemeScreen(p.screens);
        // OK and Cancel go back to the options screen; here a stand-in.
        program::screenHandlers(p, program::kScreenOptions).start = [](Program&, int) {};
        program::goToScreen(p, 17);
    }

    // A click on a button where it stands now, through the frame loop, and the tick
    // that carries out its command.
    void click(int b, int button = 1)
    {
        const ui::Button& k = p.ui.buttons[b];
        platform::Event e;
        e.x = 8 + 12 * k.column + 6 * k.width;
        e.y = 12 * k.row + 6 * k.height;
        e.button = button;
        e.kind = platform::EventKind::MouseDown;
        app::handleEvent(p, e);
        e.kind = platform::EventKind::MouseUp;
        app::handleEvent(p, e);
        app::tick(p);
    }
    void preset(int n)
    {
        click(1);
        ASSERT_EQ(p.ui.openPath, 1);
        click(17 + n);
    }
    // An item's list opens, then one of its choices is chosen.
    void choose(int itemButton, int choice)
    {
        click(itemButton);
        ASSERT_NE(p.ui.openPath, 0) << "item " << itemButton;
        click(choice);
    }
    const std::string& label(int b) { return p.ui.buttons[b].displayText; }
    std::string strings(int n) { return base::text(p.strings, n); }
};

TEST_F(ThemeScreenTest, DefaultsShowTheFirstPreset)
{
    EXPECT_EQ(p.shell.screenId, 17);
    EXPECT_EQ(p.ui.layoutNumber, 28);
    EXPECT_EQ(p.ui.radio[p.ui.buttons[17].radioGroup], 17);
    EXPECT_EQ(label(1), "テーマ:" + strings(1605));
    EXPECT_NE(p.ui.buttons[14].disabled, 0);
    EXPECT_EQ(label(2), "壁紙画像:" + strings(1621));
    EXPECT_EQ(label(5), "フレーム色:" + strings(1646)); // value 5 of the six colours
    EXPECT_EQ(label(13), "ヘルプ文字色:" + strings(1642));
}

TEST_F(ThemeScreenTest, EveryItemOpensItsOwnList)
{
    const int lists[12] = {2, 3, 3, 4, 3, 4, 3, 3, 3, 4, 4, 4};
    for (int i = 0; i < 12; ++i) {
        int b = 2 + i;
        click(b);
        EXPECT_EQ(p.ui.openPath, lists[i]) << "item " << i;
        int current = p.ui.buttons[b].itemValue + p.settings.theme[i];
        EXPECT_EQ(p.ui.radio[p.ui.buttons[current].radioGroup], current) << "item " << i;
        // The list stands beside its item, inside the grid.
        EXPECT_EQ(p.ui.buttons[current].column, p.ui.buttons[b].column + 19) << "item " << i;
        click(b); // and closes again
        EXPECT_EQ(p.ui.openPath, 0) << "item " << i;
    }
}

TEST_F(ThemeScreenTest, ARightClickOnAnItemOpensItsList)
{
    click(7, 2); // emphasis colour
    EXPECT_EQ(p.ui.openPath, 4);
    EXPECT_EQ(menu::themeScreen(p).currentItem, 5);
    click(54); // beige
    EXPECT_EQ(p.settings.theme[5], 1);
}

TEST_F(ThemeScreenTest, AColourChoiceChangesOnlyTheColours)
{
    raster::Surface before = p.surfaces.parts;
    choose(6, 46); // text colour, second choice: "MUQ"
    EXPECT_EQ(p.settings.theme[4], 1);
    EXPECT_EQ(p.ui.theme.text, raster::rgb(176, 240, 208));
    EXPECT_EQ(p.surfaces.parts.bytes, before.bytes);
    EXPECT_EQ(label(6), "文字色:" + strings(1634));
    EXPECT_EQ(p.ui.buttons[14].disabled, 0);
    EXPECT_EQ(p.ui.radio[p.ui.buttons[17].radioGroup], 0);
    EXPECT_EQ(label(1), "テーマ:" + strings(35));
    EXPECT_EQ(p.ui.openPath, 0); // choosing closes the list
}

TEST_F(ThemeScreenTest, AWallpaperRebuildsThePartsPictureAndTheBackground)
{
    raster::Surface parts = p.surfaces.parts, screen = p.surfaces.screen;
    std::string key;
    {
        std::ifstream in(user / "parts.key");
        std::getline(in, key, '\0');
    }
    choose(2, 36); // wallpaper 3
    EXPECT_EQ(p.settings.theme[0], 3);
    EXPECT_NE(p.surfaces.parts.bytes, parts.bytes);
    int changed = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            changed += raster::readPixel(p.surfaces.screen, x, y) != raster::readPixel(screen, x, y);
    EXPECT_GT(changed, 64 * 64 / 10);
    // A preview is not cached: the cache still belongs to the values it was built for.
    std::string after;
    {
        std::ifstream in(user / "parts.key");
        std::getline(in, after, '\0');
    }
    EXPECT_EQ(after, key);
}

TEST_F(ThemeScreenTest, AChoiceOfAnotherItemsListIsIgnored)
{
    choose(6, 53); // the text colour has eight choices; 53 is of the six-colour list
    EXPECT_EQ(p.settings.theme[4], 0);
    EXPECT_EQ(p.settings.theme[5], 3);
}

TEST_F(ThemeScreenTest, APresetSetsEveryValue)
{
    ui::ThemePresets list = ui::parseThemePresets(strings(42));
    for (int n : {3, 15, 0}) {
        ASSERT_TRUE(list.valid[n]);
        preset(n);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(p.settings.theme[i], list.values[n][i]) << "preset " << n << " value " << i;
        EXPECT_EQ(p.ui.radio[p.ui.buttons[17].radioGroup], 17 + n);
        EXPECT_EQ(label(1), "テーマ:" + strings(1605 + n));
        EXPECT_EQ(p.ui.theme.panel, ui::computeThemeColours(list.values[n]).panel);
    }
    EXPECT_NE(p.ui.buttons[14].disabled, 0); // preset 0 is where the screen started
}

TEST_F(ThemeScreenTest, ADamagedPresetCannotBeChosen)
{
    std::string list = strings(42);
    list[13 * 4] = 'Z'; // preset 4's wallpaper out of range
    p.strings.texts[42] = list;
    program::goToScreen(p, 17);
    EXPECT_NE(p.ui.buttons[17 + 4].disabled, 0);
    EXPECT_EQ(p.ui.buttons[17 + 5].disabled, 0);
    program::postCommand(p, 1, 17 + 4); // even when its command arrives
    app::runCommandLoop(p);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(p.settings.theme[i], kDefaults[i]);
}

TEST_F(ThemeScreenTest, RestorePutsBackTheValuesAtTheStart)
{
    preset(5);
    click(14);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(p.settings.theme[i], kDefaults[i]);
    EXPECT_NE(p.ui.buttons[14].disabled, 0);
    EXPECT_EQ(p.shell.screenId, 17);
}

TEST_F(ThemeScreenTest, CancelRestoresTheValuesAndTheCachedPicture)
{
    raster::Surface before = p.surfaces.parts;
    ui::ThemeColours colours = p.ui.theme;
    preset(7);
    click(16);
    EXPECT_EQ(p.shell.screenId, 15);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(p.settings.theme[i], kDefaults[i]);
    EXPECT_EQ(p.surfaces.parts.bytes, before.bytes);
    EXPECT_EQ(p.ui.theme.text, colours.text);
    EXPECT_EQ(p.ui.theme.panel, colours.panel);
}

TEST_F(ThemeScreenTest, OkKeepsTheThemeAndCachesItsPicture)
{
    preset(2);
    ui::ThemePresets list = ui::parseThemePresets(strings(42));
    click(15);
    EXPECT_EQ(p.shell.screenId, 15);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(p.settings.theme[i], list.values[2][i]);
    // A later start finds the cache matching these values and loads the same picture.
    auto later = std::make_unique<Program>(); // a fresh record, as a new run has
    Program& again = *later;
    again.folders = p.folders;
    raster::createSurfaces(again.surfaces);
    std::copy(p.settings.theme, p.settings.theme + 12, again.settings.theme);
    ui::applyTheme(again, 0);
    EXPECT_EQ(again.surfaces.parts.bytes, p.surfaces.parts.bytes);
    raster::Image cached;
    EXPECT_EQ(raster::readBmpFile(user / "parts.bmp", cached), raster::BmpError::None);
}

TEST_F(ThemeScreenTest, ThePanelTakesTheThemeColour)
{
    // A point of the panel inside, away from texts and buttons, before and after a new
    // dialog colour: the panel tint follows the theme's panel colour.
    auto panelPixel = [&] { return raster::readPixel(p.surfaces.screen, 300, 645); };
    raster::Colour cream = panelPixel();
    choose(4, 46); // dialog colour, mint "RWT"
    raster::Colour mint = panelPixel();
    EXPECT_GT(raster::green(mint) - raster::blue(mint), raster::green(cream) - raster::blue(cream));
}

TEST_F(ThemeScreenTest, ColourChoicesShowSamplesOfTheItemBeingChosen)
{
    click(6); // opens the eight colours for the text colour
    const ui::Button& first = p.ui.buttons[45];
    raster::Colour inside = raster::readPixel(p.surfaces.faces, first.faceX + 5, first.faceY + 5);
    EXPECT_EQ(inside, ui::choiceColours(4, 0).from);
    click(6);
    click(4); // the same buttons now stand for the dialog colours
    inside = raster::readPixel(p.surfaces.faces, first.faceX + 5, first.faceY + 5);
    EXPECT_EQ(inside, ui::choiceColours(2, 0).from);
}

} // namespace
