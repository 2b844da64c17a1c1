// The screen protocol: the screen table that start-up fills in the program record
// (and that a fresh record has empty, of its own), and the carrying out of the
// commands that go to a screen.
#include "app/shell.h"
#include "app/startup.h"
#include "platform/headless_host.h"
#include "program/program.h"
#include "program/screen_protocol.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

bool filled(const program::Handlers& h) { return h.start != nullptr || h.command != nullptr; }

struct StartedProgram : ::testing::Test {
    std::unique_ptr<Program> program = std::make_unique<Program>();
    Program& p = *program;
    platform::HeadlessHost host;
    std::filesystem::path user;

    void SetUp() override
    {
        std::random_device rd;
        user = std::filesystem::temp_directory_path() / ("qx-protocol-" + std::to_string(rd()));
        app::Options o;
        o.headless = true;
        o.dataDir = QX_DATA_DIR;
        o.userDir = user.string();
        o.seed = 1;
        p.host = &host;
        host.open("", {1024, 768});
        std::string error;
        ASSERT_TRUE(app::startUp(p, o, error)) << error;
    }
    void TearDown() override
    {
        app::shutDown(p);
        std::error_code ec;
        std::filesystem::remove_all(user, ec);
    }
};

TEST_F(StartedProgram, StartUpFillsTheTableOfItsOwnRecord)
{
    // The screens and modes the game has so far, and those it does not have yet.
    for (int n : {1, 2, 6, 7, 8, 15, 16, 17, 19, 20})
        EXPECT_TRUE(program::hasScreen(p, n)) << "screen " << n;
    for (int n : {3, 4, 5, 9, 10, 11, 12, 13, 14, 18})
        EXPECT_FALSE(program::hasScreen(p, n)) << "screen " << n;
    EXPECT_TRUE(filled(program::modeHandlers(p, app::kModeEditor)));
    EXPECT_TRUE(filled(program::modeHandlers(p, app::kModePicker)));
    EXPECT_FALSE(filled(program::modeHandlers(p, app::kModeTryOn)));
    EXPECT_FALSE(filled(program::modeHandlers(p, app::kModeStory)));
    EXPECT_EQ(p.screens.tracks[program::kScreenDressingRoom], 3);
    EXPECT_EQ(p.screens.tracks[program::kScreenInterlude], 5);
    EXPECT_EQ(p.screens.tracks[program::kScreenTheme], -1);
    // Start-up opened the main menu through the table.
    EXPECT_EQ(p.shell.mode, app::kModeMenu);
    EXPECT_EQ(p.shell.screenId, program::kScreenMainMenu);

    // A fresh record has an empty table, and filling one record's leaves the other's alone.
    auto fresh = std::make_unique<Program>();
    for (int n = 0; n <= app::kScreenCount + 1; ++n) {
        EXPECT_FALSE(program::hasScreen(*fresh, n)) << "screen " << n;
        EXPECT_FALSE(filled(program::screenHandlers(*fresh, n))) << "screen " << n;
    }
    for (int m = 0; m <= app::kModeCount; ++m)
        EXPECT_FALSE(filled(program::modeHandlers(*fresh, m))) << "mode " << m;
    for (int track : fresh->screens.tracks)
        EXPECT_EQ(track, -1);
    program::screenHandlers(*fresh, program::kScreenMainMenu).start = [](Program&, int) {};
    program::screenHandlers(*fresh, program::kScreenBrowser).start = [](Program&, int) {};
    EXPECT_TRUE(program::hasScreen(*fresh, program::kScreenBrowser));
    EXPECT_FALSE(program::hasScreen(p, program::kScreenBrowser));
    EXPECT_NE(program::screenHandlers(p, program::kScreenMainMenu).start,
              program::screenHandlers(*fresh, program::kScreenMainMenu).start);
}

TEST_F(StartedProgram, OutOfRangeNumbersReachAnEmptyEntryThatStaysEmpty)
{
    for (int n : {0, -1, app::kScreenCount + 1}) {
        program::screenHandlers(p, n).start = [](Program&, int) {};
        EXPECT_FALSE(filled(program::screenHandlers(p, n))) << n;
    }
    for (int m : {0, app::kModeCount}) {
        program::modeHandlers(p, m).start = [](Program&, int) {};
        EXPECT_FALSE(filled(program::modeHandlers(p, m))) << m;
    }
}

// The commands that go to a screen, each from the editor mode so that the mode change
// shows too: code, argument, the screen it leads to.
TEST_F(StartedProgram, ScreenCommandsGoToTheirScreensInModeZero)
{
    struct Case {
        int code, arg, screen;
    };
    const Case cases[] = {
        {program::kCommandEditorToDressingRoom, 0, 1},  {program::kCommandTryOnToDressingRoom, 0, 1},
        {program::kCommandStoryToDressingRoom, 0, 1},   {program::kCommandToMaterials, 0, 2},
        {program::kCommandToInterlude, 0, 8},           {program::kCommandToMainMenu, 0, 6},
        {program::kCommandToCharacterChoice, 0, 7},     {program::kCommandGoToScreen, 16, 16},
        {program::kCommandGoToScreen, 15, 15},
    };
    p.shell.gameSubMode = app::kSubModePrivate; // the dressing room opens on its default character
    for (const Case& c : cases) {
        p.shell.mode = app::kModeEditor;
        program::postCommand(p, c.code, c.arg);
        app::runCommandLoop(p);
        EXPECT_EQ(p.shell.mode, app::kModeMenu) << c.code;
        EXPECT_EQ(p.shell.screenId, c.screen) << c.code;
    }
}

} // namespace
