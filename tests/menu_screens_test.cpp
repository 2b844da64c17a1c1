// The menu screens in the program, with the game's own layouts and strings: what each
// start sets up, what each command hands over to (recorded by stand-in screens and the
// story mode), the question and notice flows, and the other-settings screen's Cancel,
// colour-picker round trip and watch over the settings.
#include "program/music_state.h"
#include "program/music_requests.h"
#include "app/shell.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "platform/headless_host.h"
#include "screen_fixture.h"
#include "ui/layout.h"
#include "ui/widget_layer.h"
#include "menu/menu_screens.h"
#include "ui/parts_regions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using screentest::gStarts;
using screentest::recordScreen;
using screentest::Starts;

// Fixture for the screen tests. The usual pattern is to prepare settings and shell state, start a
// screen by number, press a button with choose(), and then read either p.shell.screenId or the
// list of recorded starts. Both kinds of check are needed because real menu screens record nothing
// and show only through their id.
struct MenuTest : screentest::ScreenTest {
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The real screens are registered first and the recording handlers written afterwards, so
        // that registration cannot replace them. Only the start handler of each listed screen is
        // exchanged; its other handlers stay as they are.
        menu::registerMenuScreens(p.screens);
        // Screens and modes of other parts of the game are stand-ins that record their start.
        for (int n : {1, 9, 11, 17})
            program::screenHandlers(p, n).start = recordScreen;
        // The recorder switches the shell to its mode, as a hand-over would. The shell therefore
        // stays in story mode after such a start, and tests that loop over cases must set
        // kModeMenu again before the next one.
        program::modeHandlers(p, app::kModeStory).start = [](Program& p, int arg) {
            p.shell.mode = app::kModeStory;
            gStarts.push_back("story " + std::to_string(arg));
        };
        program::modeHandlers(p, app::kModePicker).start = [](Program& p, int arg) {
            p.shell.mode = app::kModePicker;
            gStarts.push_back("picker " + std::to_string(arg));
        };
    }

    void TearDown() override
    {
        // Clears the whole handler set of both modes, not just the start function, so no recording
        // lambda stays registered after the test.
        program::modeHandlers(p, app::kModeStory) = program::Handlers{};
        program::modeHandlers(p, app::kModePicker) = program::Handlers{};
    }
};

// ---- Screen 6 ----------------------------------------------------------------------

TEST_F(MenuTest, MainMenuStartResetsWhatTheModesReadAndAsksForItsMusic)
{
    // Every value is first set to something other than the expected result, and track 3 is
    // requested, so that the checks below fail if the screen's start leaves one of them alone.
    menu::MenuState& m = menu::menuState(p);
    m.currentCharacter = 3;
    m.afterStoryAction = 2;
    m.dressingViewFlags = 4;
    p.accessoryScreen.tab = 9;
    program::requestTrack(p, 3);
    program::startScreen(p, 6, 0);
    EXPECT_EQ(p.accessoryScreen.tab, 0);
    EXPECT_EQ(p.ui.layoutNumber, 15);
    EXPECT_EQ(m.currentCharacter, 0);
    EXPECT_EQ(m.afterStoryAction, 0);
    // 31 is 0b11111: all five low view bits are set again, where the test had left only bit 2 (4).
    EXPECT_EQ(m.dressingViewFlags, 31);
    EXPECT_EQ(app::musicTrackOf(p.music.word.load()), 1);
    // A first run: continue and party are closed, private mode is open.
    EXPECT_FALSE(enabled(2));
    EXPECT_TRUE(enabled(3));
    EXPECT_FALSE(enabled(4));
    for (int b : {1, 5, 6, 7, 8})
        EXPECT_TRUE(enabled(b)) << b;
}

// One press on the main menu: progressFlags is set before the screen starts, subMode is the
// gameSubMode expected after the press, and ends tells whether the end-program flag must be
// raised.
struct MainMenuCase {
    int button;
    std::int16_t progressFlags;
    int subMode;
    const char* start; // what starts, "" for nothing
    bool ends;
};

TEST_F(MenuTest, MainMenuButtonsHandOverToTheirModes)
{
    // The three rows for button 3 isolate bit 2 of the progress flags. 4 is that bit alone and
    // leads to the dressing room; 0x7FFB is 0x7FFF - 4, all the lower fifteen bits except that
    // one, and still starts the story like 0 does.
    const MainMenuCase cases[] = {
        {1, 0, 0, "story 6", false},
        {2, 0, 0, "", false}, // screen 7 is a menu screen of its own: checked by its id
        {3, 0, 1, "story 9", false},
        {3, 4, 1, "screen 1 1", false}, // progress bit 2 opens the dressing room at once
        {3, 0x7FFB, 1, "story 9", false},
        {4, 0, 2, "story 17", false},
        {5, 0, 3, "screen 9 1", false},
        {6, 0, 4, "screen 11 0", false},
        {7, 0, 5, "", false},
        {8, 0, 0, "", true},
    };
    for (const MainMenuCase& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button) + " progress " + std::to_string(c.progressFlags));
        p.shell.mode = app::kModeMenu;
        p.shell.gameSubMode = 0;
        // Cleared for each case, because the end-program check below reads a flag that would
        // otherwise carry over from an earlier case.
        p.shell.repaintFlags = 0;
        p.settings.progressFlags = c.progressFlags;
        program::startScreen(p, 6, 0);
        // The result is dropped on purpose: this empties the record, so the comparison below sees
        // just what the button starts.
        starts();
        // The masks are left at their defaults, under which buttons 2 and 4 are disabled, yet both
        // rows expect an effect. choose() thus exercises the command behind a button, whatever its
        // enabled state.
        choose(c.button);
        EXPECT_EQ(p.shell.gameSubMode, c.subMode);
        Starts expected;
        if (*c.start)
            expected.push_back(c.start);
        EXPECT_EQ(starts(), expected);
        EXPECT_EQ((p.shell.repaintFlags & app::kEndProgram) != 0, c.ends);
    }
    // Buttons 2 and 7 lead to screens whose real start runs and records nothing, so the loop could
    // not tell them from a dead button. Their target is checked by the screen id.
    p.shell.mode = app::kModeMenu;
    program::startScreen(p, 6, 0);
    choose(2);
    EXPECT_EQ(p.shell.screenId, 7);
    program::startScreen(p, 6, 0);
    choose(7);
    EXPECT_EQ(p.shell.screenId, 15);
}

// No key of the main menu ends the game; with a stored garment the quit button asks,
// No keeps the menu and Yes ends.
TEST_F(MenuTest, MainMenuEndsOnlyThroughItsQuitButtonAndAsksWithUnsavedWork)
{
    p.shell.mode = app::kModeMenu;
    program::startScreen(p, 6, 0);
    constexpr int kVkReturn = 13, kVkEscape = 27, kVkY = 'Y', kVkN = 'N';
    // The keys are repeated so that an effect that needs several presses would show too. The
    // command loop runs after each press because a key may merely post a command, which would stay
    // unseen until the loop handles it.
    for (int i = 0; i < 5; ++i)
        for (int vk : {kVkEscape, kVkReturn}) {
            ui::onKey(p, vk, 0);
            ui::onKeyUp(p, vk);
            app::runCommandLoop(p);
        }
    EXPECT_EQ(p.shell.repaintFlags & app::kEndProgram, 0);
    EXPECT_EQ(p.shell.messageBoxState, 0);
    EXPECT_EQ(p.shell.screenId, 6);
    // Buttons are numbered from 1, so the loop includes buttonCount itself.
    for (int b = 1; b <= p.ui.buttonCount; ++b)
        EXPECT_NE(p.ui.buttons[b].shortcutKey, kVkEscape) << "button " << b;

    // One set bit in the garment mask is enough to count as unsaved work: button 8 now opens a
    // question (box state 1) instead of raising the end flag at once.
    p.garments.mask = 1;
    choose(8);
    ASSERT_EQ(p.shell.messageBoxState, 1);
    EXPECT_EQ(p.shell.lastMessage, 343);
    EXPECT_NE(p.ui.messageText.find("？"), std::string::npos);
    ui::onKey(p, kVkN, 0);
    app::runCommandLoop(p);
    EXPECT_EQ(p.shell.repaintFlags & app::kEndProgram, 0);
    EXPECT_EQ(p.shell.screenId, 6);
    // The box needs no reset by hand here, since the N key has already answered it. The same
    // question is then asked again for the Yes path.
    choose(8);
    ui::onKey(p, kVkY, 0);
    app::runCommandLoop(p);
    EXPECT_NE(p.shell.repaintFlags & app::kEndProgram, 0);
}

// ---- Screen 7 ----------------------------------------------------------------------

TEST_F(MenuTest, CharacterChoiceTakesTheMasksAndTitleOfTheSubMode)
{
    app::Settings& s = p.settings;
    // The four masks differ, so a mix-up between them shows. Bit k belongs to character k + 1: the
    // first mask of a pair controls button 2k + 1, the second button 2k + 2. Story mask 1,
    // 0b00101, opens buttons 1 and 5; story mask 2, 0b11000, opens 8 and 10. In sub-mode 1 just
    // buttons 3 and 2 open.
    s.storyMask1 = 0b00101;
    s.storyMask2 = 0b11000;
    s.privateMask1 = 0b00010;
    s.privateMask2 = 0b00001;
    for (int subMode : {0, 1}) {
        SCOPED_TRACE("sub-mode " + std::to_string(subMode));
        p.shell.gameSubMode = subMode;
        program::startScreen(p, 7, 0);
        EXPECT_EQ(p.ui.layoutNumber, 16);
        int maskA = subMode == 0 ? s.storyMask1 : s.privateMask1;
        int maskB = subMode == 0 ? s.storyMask2 : s.privateMask2;
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(enabled(2 * k + 1), ((maskA >> k) & 1) != 0) << "character " << k + 1;
            EXPECT_EQ(enabled(2 * k + 2), ((maskB >> k) & 1) != 0) << "character " << k + 1;
            if (subMode == 1) {
                // In private mode the hints run in two blocks of five: 713 to 717 for the odd
                // buttons and 718 to 722 for the even ones. Character 3 (k = 2) has 715 and 720.
                EXPECT_EQ(p.ui.buttons[2 * k + 1].hintNumber, 713 + k);
                EXPECT_EQ(p.ui.buttons[2 * k + 2].hintNumber, 718 + k);
            }
        }
        EXPECT_EQ(shown(11), subMode == 0); // load a saved story
        EXPECT_EQ(shown(12), subMode == 1); // free dressing
        EXPECT_EQ(app::musicTrackOf(p.music.word.load()), 1);
    }
}

TEST_F(MenuTest, CharacterChoiceDrawsEachCharactersIconInItsRow)
{
    // Each icon region of the parts picture gets a colour of its own before the screen starts,
    // because the start draws from it. The red value 10 + k then tells which icon landed in which
    // row.
    for (int k = 0; k < 5; ++k) {
        ui::parts::Region r = ui::parts::characterIcon(k);
        raster::fillRect(p.surfaces.parts, r.x, r.y, r.width, r.height, raster::rgb(10 + k, 20, 30));
    }
    program::startScreen(p, 7, 0);
    for (int k = 0; k < 5; ++k) {
        // The two pixels are opposite corners of a 40 x 40 square (324 to 363, 244 to 283), and
        // rows are 60 pixels apart. Checking both corners catches a shifted or cropped icon as
        // well as a wrong one.
        EXPECT_EQ(raster::readPixel(p.surfaces.screen, 324, 244 + 60 * k), raster::rgb(10 + k, 20, 30));
        EXPECT_EQ(raster::readPixel(p.surfaces.screen, 363, 283 + 60 * k), raster::rgb(10 + k, 20, 30));
    }
}

struct ChoiceCase {
    int subMode;
    int button;
    const char* start;
    int character; // current character afterwards, -1 unchanged
};

TEST_F(MenuTest, CharacterChoiceButtonsStartTheStoryOrTheDressingRoom)
{
    // An odd button 2k + 1 starts story k + 1, with 10 added in sub-mode 1: button 7 has k = 3 and
    // gives 4 + 10 = 14. An even button 2k + 2 opens the dressing room with character k, counted
    // from 0: button 10 gives 4. Button 11 passes -1 to the story mode, and button 12 enters the
    // dressing room with character 0.
    const ChoiceCase cases[] = {
        {0, 1, "story 1", -1},      {0, 9, "story 5", -1},       {1, 1, "story 11", -1},
        {1, 7, "story 14", -1},     {0, 4, "screen 1 1", 1},     {1, 10, "screen 1 1", 4},
        {0, 11, "story -1", -1},    {1, 12, "screen 1 1", 0},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE("sub-mode " + std::to_string(c.subMode) + " button " + std::to_string(c.button));
        p.shell.mode = app::kModeMenu;
        p.shell.gameSubMode = c.subMode;
        // 2 is not the expected character of any row, so an unwanted change and a missing one are
        // both visible.
        menu::menuState(p).currentCharacter = 2;
        program::startScreen(p, 7, 0);
        starts();
        choose(c.button);
        EXPECT_EQ(starts(), Starts{c.start});
        EXPECT_EQ(menu::menuState(p).currentCharacter, c.character < 0 ? 2 : c.character);
    }
    p.shell.mode = app::kModeMenu;
    program::startScreen(p, 7, 0);
    choose(13);
    EXPECT_EQ(p.shell.screenId, 6);
}

// ---- Screen 8 ----------------------------------------------------------------------

TEST_F(MenuTest, InterludeOpensWithTheIrisAndRepaintsUntilItIsOpen)
{
    raster::fillRect(p.surfaces.screen, 0, 0, 1024, 768, raster::rgb(90, 90, 90));
    program::startScreen(p, 8, 0);
    EXPECT_EQ(p.shell.frameCounter, -64);
    EXPECT_EQ(app::musicTrackOf(p.music.word.load()), 5);
    // The iris is applied on the way to the back surface. The screen surface keeps the full
    // picture, which is what allows the comparison between the two at the end of this test.
    app::paint(p);
    EXPECT_EQ(raster::readPixel(p.surfaces.back, 512, 384), 0u); // radius 0: all black
    const program::Handlers& h = program::screenHandlers(p, 8);
    // 0 belongs to the repainting values although the iris is already open there: without that
    // last paint, the darkened frame of counter -1 would stay on show.
    for (int c : {-63, -1, 0}) {
        p.shell.frameCounter = std::int16_t(c);
        p.shell.repaintFlags = 0;
        h.tick(p);
        EXPECT_EQ(p.shell.repaintFlags & app::kRepaint, app::kRepaint) << c;
    }
    p.shell.frameCounter = 1;
    p.shell.repaintFlags = 0;
    h.tick(p);
    EXPECT_EQ(p.shell.repaintFlags, 0);
    raster::Colour centre = raster::readPixel(p.surfaces.screen, 512, 384);
    p.shell.frameCounter = 0;
    app::paint(p);
    // The corner is the last place to clear. At counter -1 the radius is 763 and the corner lies
    // 640 from the centre, so its rim offset is 123 and it is still shaded by 243/256. Equality
    // here shows that counter 0 paints no iris.
    EXPECT_EQ(raster::readPixel(p.surfaces.back, 0, 0), raster::readPixel(p.surfaces.screen, 0, 0));
    EXPECT_EQ(raster::readPixel(p.surfaces.back, 512, 384), centre);
}

TEST_F(MenuTest, InterludeGoesWhereTheStoryAskedOnButtonOneOrAnyPress)
{
    struct Case {
        int afterStory;
        bool press; // a press outside the buttons instead of button 1
        const char* start;
        int screen;
    };
    // Action 1 goes on with the story (argument 0), 2 opens the dressing room, and other values,
    // here 0 and 7, fall back to the main menu. The screen stays 8 for action 1 because the
    // recording handler changes the mode and not the screen.
    const Case cases[] = {
        {1, false, "story 0", 8}, {1, true, "story 0", 8},      {2, false, "screen 1 0", 1},
        {2, true, "screen 1 0", 1}, {0, false, "", 6},           {7, true, "", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("after-story " + std::to_string(c.afterStory) + (c.press ? " press" : " button"));
        p.shell.mode = app::kModeMenu;
        // Set to a value other than 0 so that the reset to 0 on leaving can be seen.
        p.shell.gameSubMode = 3;
        // Must be set again for each case: the main menu's start, which some cases reach, clears
        // it.
        menu::menuState(p).afterStoryAction = std::int16_t(c.afterStory);
        program::startScreen(p, 8, 0);
        starts();
        if (c.press) {
            // The press handler is called directly, bypassing the button lookup, with a point that
            // lies on no button. What it posts takes effect in the command loop.
            program::screenHandlers(p, 8).press(p, 40, 40, 1);
            app::runCommandLoop(p);
        } else {
            choose(1);
        }
        EXPECT_EQ(p.shell.gameSubMode, 0);
        EXPECT_EQ(starts(), *c.start ? Starts{c.start} : Starts{});
        EXPECT_EQ(p.shell.screenId, c.screen);
    }
    p.shell.mode = app::kModeMenu;
    // With a story continuation pending, button 2 must still lead to the main menu, and the mode
    // check shows that the story did not start.
    menu::menuState(p).afterStoryAction = 1;
    program::startScreen(p, 8, 0);
    choose(2);
    EXPECT_EQ(p.shell.screenId, 6);
    EXPECT_EQ(p.shell.mode, app::kModeMenu);
}

// ---- Screen 15 ---------------------------------------------------------------------

TEST_F(MenuTest, OptionsMenuLeadsToItsScreensAndHelp)
{
    // Pairs of button and target screen. Screen 17 has a recording start handler here, but its id
    // is set all the same, so it can be checked like the others.
    const int targets[][2] = {{1, 16}, {2, 17}, {4, 19}, {5, 20}, {7, 6}};
    for (auto [button, screen] : targets) {
        program::startScreen(p, 15, 0);
        EXPECT_EQ(app::musicTrackOf(p.music.word.load()), 2);
        choose(button);
        EXPECT_EQ(p.shell.screenId, screen) << "button " << button;
    }
    program::startScreen(p, 15, 0);
    EXPECT_FALSE(shown(3));
    choose(6);
    // Box state 2 is a help page, in contrast to 1 for a question. It lies over the screen, so the
    // screen id does not change.
    EXPECT_EQ(p.shell.messageBoxState, 2);
    EXPECT_EQ(p.shell.screenId, 15);
    ASSERT_FALSE(p.ui.helpLines.empty());
}

// The main menu and the character choice (both sub-modes) open their own help page
// by the help button and by F1; any key closes it and the screen stays.
TEST_F(MenuTest, MainMenuAndCharacterChoiceOpenTheirHelpByButtonAndF1)
{
    struct Case {
        int screen, subMode, button;
        const char* title;
    } cases[] = {
        {6, 0, 9, "メインメニュー"},
        {7, app::kSubModeStory, 14, "キャラクター選び"},
        {7, app::kSubModePrivate, 14, "キャラクター選び"},
    };
    constexpr int kVkF1 = 112, kVkSpace = 32;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen) + " sub-mode " + std::to_string(c.subMode));
        p.shell.gameSubMode = c.subMode;
        program::goToScreen(p, c.screen);
        ASSERT_TRUE(enabled(c.button) && shown(c.button));
        EXPECT_EQ(p.ui.buttons[c.button].shortcutKey, kVkF1);
        for (bool byKey : {false, true}) {
            // Emptied in each round, so that lines left from the round before cannot satisfy the
            // checks below.
            p.ui.helpLines.clear();
            if (byKey) {
                ui::onKey(p, kVkF1, 0);
                ui::onKeyUp(p, kVkF1);
                app::runCommandLoop(p);
            } else {
                choose(c.button);
            }
            EXPECT_EQ(p.shell.messageBoxState, 2);
            ASSERT_FALSE(p.ui.helpLines.empty());
            EXPECT_EQ(p.ui.helpLines[0], c.title);
            // Closing happens within the key handler itself: the box state is 0 without a run of
            // the command loop.
            ui::onKey(p, kVkSpace, 0);
            EXPECT_EQ(p.shell.messageBoxState, 0);
            EXPECT_EQ(p.shell.screenId, c.screen);
        }
    }
}

// ---- Screen 16 ---------------------------------------------------------------------

TEST_F(MenuTest, NameScreenShowsOneWordNamesInTheFirstFieldOnly)
{
    p.settings.surname = "星川";
    p.settings.givenName = "ゆう";
    program::startScreen(p, 16, 0);
    EXPECT_EQ(ui::extraText(p, 1), "星川");
    EXPECT_EQ(ui::extraText(p, 2), "ゆう");
    EXPECT_EQ(label(1), "星川");
    // Two equal parts are how a one-word name is stored, since accepting fills an empty part from
    // the other. The screen undoes this by leaving the second field empty; otherwise the word
    // would appear twice.
    p.settings.surname = p.settings.givenName = "X";
    program::startScreen(p, 16, 0);
    EXPECT_EQ(ui::extraText(p, 1), "X");
    EXPECT_EQ(ui::extraText(p, 2), "");
    EXPECT_TRUE(enabled(4));
}

TEST_F(MenuTest, NameScreenAcceptsOnlyWithANameAndStoresTheFilledParts)
{
    program::startScreen(p, 16, 0);
    ui::setExtraText(p, 1, "");
    ui::setExtraText(p, 2, "");
    // Setting the text alone does not update the Accept button; the field's own command does, and
    // choose(2) issues it.
    choose(2); // the field reports its edit
    EXPECT_FALSE(enabled(4));
    choose(4); // reached by a key even so: the message, and the screen stays
    EXPECT_EQ(p.shell.lastMessage, 447);
    EXPECT_EQ(p.shell.screenId, 16);

    // Dismisses the message by hand, so that the next choices are not made under an open box.
    p.shell.messageBoxState = 0;
    ui::setExtraText(p, 2, "X");
    choose(2);
    EXPECT_TRUE(enabled(4));
    choose(4);
    EXPECT_EQ(p.shell.screenId, 15);
    EXPECT_EQ(p.settings.surname, "X");
    EXPECT_EQ(p.settings.givenName, "X");
    EXPECT_EQ(p.settings.fullName, "X");
}

TEST_F(MenuTest, NameScreenPutsBackTheDefaultsOnlyAfterYes)
{
    p.settings.surname = "山田";
    p.settings.givenName = "花子";
    program::startScreen(p, 16, 0);
    choose(3);
    EXPECT_EQ(p.shell.messageBoxState, 1);
    EXPECT_EQ(p.shell.lastMessage, 325);
    // The first answer code is the command that Yes posts, and 0 means that the other answer posts
    // nothing. Below, the box is closed by hand and choose(9) plays the part of Yes.
    EXPECT_EQ(p.ui.answerCodes[0], 9);
    EXPECT_EQ(p.ui.answerCodes[1], 0);
    EXPECT_EQ(p.ui.selection, 1);
    p.shell.messageBoxState = 0;
    EXPECT_EQ(ui::extraText(p, 1), "山田"); // nothing until the answer
    choose(9);
    // The defaults come from strings 2 and 3 and go into the fields alone. Leaving by button 5
    // then discards them, so the stored names survive.
    EXPECT_EQ(ui::extraText(p, 1), base::text(p.strings, 2));
    EXPECT_EQ(ui::extraText(p, 2), base::text(p.strings, 3));
    EXPECT_EQ(p.settings.surname, "山田"); // only Accept stores them
    choose(5);
    EXPECT_EQ(p.shell.screenId, 15);
    EXPECT_EQ(p.settings.surname, "山田");
}

// ---- Screen 19 ---------------------------------------------------------------------

TEST_F(MenuTest, ResetScreenAsksAndResetsEachKindOfContent)
{
    app::Settings& s = p.settings;
    s.storyMask1 = 1;
    s.storyMask2 = 1;
    s.privateMask1 = 1;
    s.privateMask2 = 31;
    s.progressFlags = 6;
    // Points alone do not open button 3: it is expected to be disabled below even though they are
    // 5 here. Its reset still has to clear them.
    s.points = 5;
    s.affection[2] = 40;
    s.affection[5] = 3;
    program::startScreen(p, 19, 0);
    EXPECT_TRUE(enabled(1));
    EXPECT_TRUE(enabled(2));
    EXPECT_FALSE(enabled(3));

    // Each row holds the button, its question and the command of Yes, which is 100 + button. The
    // question for button 3 is asked although that button is disabled, as choose() does not depend
    // on it.
    const int questions[][3] = {{1, 327, 101}, {2, 328, 102}, {3, 329, 103}};
    for (auto [button, message, yes] : questions) {
        choose(button);
        EXPECT_EQ(p.shell.lastMessage, message);
        EXPECT_EQ(p.ui.answerCodes[0], yes);
        EXPECT_EQ(p.ui.answerCodes[1], 0);
        EXPECT_EQ(p.ui.selection, 1);
        p.shell.messageBoxState = 0;
    }
    EXPECT_EQ(s.affection[2], 40); // the questions alone change nothing

    choose(101);
    EXPECT_EQ(p.shell.lastMessage, 331);
    for (std::int16_t a : s.affection)
        EXPECT_EQ(a, 0);
    // The button closes as soon as the reset is done, without a new start of the screen, because
    // nothing is left for it to reset.
    EXPECT_FALSE(enabled(1));
    p.shell.messageBoxState = 0;

    choose(102);
    EXPECT_EQ(p.shell.lastMessage, 332);
    EXPECT_EQ(s.storyMask1, 0);
    EXPECT_EQ(s.storyMask2, 0);
    EXPECT_EQ(s.privateMask1, 0);
    EXPECT_EQ(s.progressFlags, 0);
    // Private mask 2 does not count as progress, so the progress reset must leave it alone;
    // clearing it would also close private mode in the main menu.
    EXPECT_EQ(s.privateMask2, 31);
    EXPECT_FALSE(enabled(2));
    p.shell.messageBoxState = 0;

    choose(103);
    EXPECT_EQ(p.shell.lastMessage, 333);
    EXPECT_EQ(s.points, 0);
    EXPECT_EQ(s.makeupMask, 0);
    EXPECT_EQ(s.accessoryMask, 0);
    EXPECT_EQ(s.backgroundMask, 0);
    EXPECT_EQ(s.lightingMask, 0);
    EXPECT_FALSE(enabled(3));
    p.shell.messageBoxState = 0;

    for (int back : {5, 6}) {
        program::startScreen(p, 19, 0);
        choose(back);
        EXPECT_EQ(p.shell.screenId, 15);
    }
}

// ---- Screen 20 ---------------------------------------------------------------------

struct OtherSettingsTest : MenuTest {
    // The settings must be in place before screen 20 starts, because the values found at that
    // start are the ones Cancel returns to. Window size index 1 is 1024x768.
    void SetUp() override
    {
        MenuTest::SetUp();
        app::Settings& s = p.settings;
        s.fullscreen = false;
        s.windowSizeIndex = 1;
        s.soundOn = true;
        s.hintOption = 2;
        s.tryOnBackground = std::int32_t(raster::rgb(255, 192, 192));
        // The music switch lives in two places, the settings and the shared music word. Going
        // through setMusicOn keeps them in step, which writing the setting directly would not.
        program::setMusicOn(p, true);
        program::startScreen(p, 20, 0);
    }
    // Reads the switch from the music word, so tests can compare it with the settings' own
    // musicOn.
    bool musicEnabled() { return app::musicEnabledOf(p.music.word.load()); }
};

TEST_F(OtherSettingsTest, LabelsShowTheChosenValuesAndTheSwatchTheColour)
{
    // The label is string 1661 without its last byte, followed by the text of the chosen value.
    EXPECT_EQ(label(1), base::text(p.strings, 1661).substr(0, base::text(p.strings, 1661).size() - 1) +
                            base::text(p.strings, 1668));
    EXPECT_EQ(ui::extraText(p, 2), "1024x768");
    EXPECT_EQ(ui::extraText(p, 3), base::text(p.strings, 1679));
    EXPECT_EQ(ui::extraText(p, 5), base::text(p.strings, 1675));
    // radio is indexed by group and holds the number of the chosen button. Size buttons start at
    // 11, so index 1 gives 12; hint buttons start at 19, so option 2 gives 21.
    EXPECT_EQ(p.ui.radio[p.ui.buttons[12].radioGroup], 12);
    EXPECT_EQ(p.ui.radio[p.ui.buttons[21].radioGroup], 21);
    const ui::Button& swatch = p.ui.buttons[6];
    // The swatch colour is painted into the button's face on the faces surface. The sample is
    // taken five pixels in from the corner, away from the edge.
    raster::Colour face = raster::readPixel(p.surfaces.faces, swatch.faceX + 5, swatch.faceY + 5);
    EXPECT_EQ(face, raster::rgb(255, 192, 192));
}

TEST_F(OtherSettingsTest, ChoicesChangeTheSettingsAtOnce)
{
    struct Case {
        int button;
        std::uint16_t flags;
    };
    const Case cases[] = {{9, app::kApplyFullscreen}, {11, app::kResizeWindow}, {16, 0}, {18, 0}, {24, 0}};
    for (const Case& c : cases) {
        // Cleared before each choice, so that a display flag raised by an earlier one is not
        // counted for this one.
        p.shell.repaintFlags = 0;
        choose(c.button);
        EXPECT_EQ(p.shell.repaintFlags & (app::kResizeWindow | app::kApplyFullscreen), c.flags) << c.button;
    }
    const app::Settings& s = p.settings;
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.windowSizeIndex, 0);
    EXPECT_FALSE(s.musicOn);
    EXPECT_FALSE(musicEnabled());
    EXPECT_FALSE(s.soundOn);
    EXPECT_EQ(s.hintOption, 5);
    EXPECT_EQ(ui::extraText(p, 2), "800x600");
    EXPECT_EQ(ui::extraText(p, 5), base::text(p.strings, 1678));
    choose(7); // OK keeps them
    EXPECT_EQ(p.shell.screenId, 15);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.windowSizeIndex, 0);
}

TEST_F(OtherSettingsTest, CancelPutsBackEveryValueAndAppliesTheDisplayAgain)
{
    for (int b : {9, 11, 16, 18, 19})
        choose(b);
    // Changed directly, past the picker, to show that Cancel restores the colour however it was
    // altered.
    p.settings.tryOnBackground = 0x123456;
    // The choices above have raised both display flags already; clearing them proves that Cancel
    // raises them itself.
    p.shell.repaintFlags = 0;
    choose(8);
    const app::Settings& s = p.settings;
    EXPECT_EQ(p.shell.screenId, 15);
    EXPECT_FALSE(s.fullscreen);
    EXPECT_EQ(s.windowSizeIndex, 1);
    EXPECT_TRUE(s.musicOn);
    EXPECT_TRUE(musicEnabled());
    EXPECT_TRUE(s.soundOn);
    EXPECT_EQ(s.hintOption, 2);
    EXPECT_EQ(raster::Colour(s.tryOnBackground), raster::rgb(255, 192, 192));
    EXPECT_EQ(p.shell.repaintFlags & (app::kResizeWindow | app::kApplyFullscreen),
              app::kResizeWindow | app::kApplyFullscreen);
}

TEST_F(OtherSettingsTest, CancelTakesTheWindowBackFromFullScreenAndAnotherSize)
{
    host.setDesktop({1920, 1080});
    choose(11); // 800 x 600
    // A choice just changes the setting and raises a flag. The host window follows when the flags
    // are applied, so this call is needed before each look at the host.
    app::applyRepaintFlags(p);
    EXPECT_EQ(host.clientSize().width, 800);
    choose(9); // full screen
    app::applyRepaintFlags(p);
    EXPECT_TRUE(host.fullscreen());
    choose(8);
    // A single pass has to undo both changes: leave full screen and go from 800 back to 1024 x
    // 768. The shell's own fullscreenApplied must agree with the host afterwards.
    app::applyRepaintFlags(p);
    EXPECT_FALSE(host.fullscreen());
    EXPECT_FALSE(p.shell.fullscreenApplied);
    EXPECT_EQ(host.clientSize().width, 1024);
    EXPECT_EQ(host.clientSize().height, 768);
}

TEST_F(OtherSettingsTest, ThePickedColourIsTakenOnlyWhenThePickerConfirmed)
{
    choose(6);
    EXPECT_EQ(starts(), Starts{"picker 1"});
    // The request carries kind 5 and the current colour. The kind is what lets the screen
    // recognise the answer as its own.
    EXPECT_EQ(p.picker.request.returnKind, 5);
    EXPECT_EQ(p.picker.request.colour, raster::rgb(255, 192, 192));

    // Confirmed: the picker returns (command 10) with the kind unchanged.
    p.picker.result = {5, raster::rgb(0, 128, 255)};
    program::postCommand(p, 10, 0);
    app::runCommandLoop(p);
    EXPECT_EQ(p.shell.mode, app::kModeMenu);
    EXPECT_EQ(p.shell.screenId, 20);
    EXPECT_EQ(raster::Colour(p.settings.tryOnBackground), raster::rgb(0, 128, 255));
    // The result is consumed when taken; a kind left at 5 would let a later start of the screen
    // take the same colour again.
    EXPECT_EQ(p.picker.result.returnKind, 0);

    // Cancelled: the kind comes back negated and the colour stays.
    choose(6);
    // The colour differs from the current one, so taking it by mistake would show.
    p.picker.result = {-5, raster::rgb(1, 2, 3)};
    program::postCommand(p, 10, 0);
    app::runCommandLoop(p);
    EXPECT_EQ(raster::Colour(p.settings.tryOnBackground), raster::rgb(0, 128, 255));

    // Cancel on the screen still goes back to the colour found on the first entry.
    choose(8);
    // Coming back from the picker starts the screen again, and that must not renew the values kept
    // for Cancel, or the result here would be (0, 128, 255).
    EXPECT_EQ(raster::Colour(p.settings.tryOnBackground), raster::rgb(255, 192, 192));
}

TEST_F(OtherSettingsTest, LabelsFollowKeyChangesAtTheNextCheck)
{
    const program::Handlers& h = program::screenHandlers(p, 20);
    p.settings.windowSizeIndex = 3; // F3 behind the screen's back
    p.settings.fullscreen = true;   // F4
    // The settings are compared on certain ticks: at counter 29 the label still shows the old
    // size, and at 30 it catches up. For size index 3 the radio button is 11 + 3 = 14.
    p.shell.frameCounter = 29;
    h.tick(p);
    EXPECT_EQ(ui::extraText(p, 2), "1024x768");
    p.shell.frameCounter = 30;
    h.tick(p);
    EXPECT_EQ(ui::extraText(p, 2), "1280x960");
    EXPECT_EQ(ui::extraText(p, 1), base::text(p.strings, 1667));
    EXPECT_EQ(p.ui.radio[p.ui.buttons[14].radioGroup], 14);
}

TEST_F(OtherSettingsTest, LabelButtonsOpenTheirSubmenus)
{
    // lastChosen and openDecision are set by hand because choose() does not leave the traces of a
    // real press, which the submenu logic reads.
    p.ui.lastChosen = 2;
    p.ui.openDecision = true;
    choose(2);
    EXPECT_EQ(p.ui.openPath, 2);
    // Opening label 2 makes its own size buttons available, such as 11, while 9 belongs to the
    // full-screen choice and stays out of reach.
    EXPECT_TRUE(ui::isAvailable(p.ui, 11));
    EXPECT_FALSE(ui::isAvailable(p.ui, 9));
}

} // namespace
