// The screen protocol: the screen table that start-up fills in the program record
// (and that a fresh record has empty, of its own), the commands that go to a screen,
// and the request and result records through which screens call each other.
#include "screen_fixture.h"

#include "app/shell.h"
#include "app/startup.h"
#include "colour/picker.h"
#include "material/material_list.h"
#include "material/texture_store.h"
#include "menu/materials_screen.h"
#include "menu/materials_screen_list.h"
#include "platform/headless_host.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "ui/layout.h"
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 17, 19, 20})
        EXPECT_TRUE(program::hasScreen(p, n)) << "screen " << n;
    for (int n : {9, 10, 11, 12, 13, 14, 18})
        EXPECT_FALSE(program::hasScreen(p, n)) << "screen " << n;
    EXPECT_TRUE(filled(program::modeHandlers(p, app::kModeEditor)));
    EXPECT_TRUE(filled(program::modeHandlers(p, app::kModePicker)));
    EXPECT_TRUE(filled(program::modeHandlers(p, app::kModeTryOn)));
    EXPECT_TRUE(filled(program::modeHandlers(p, app::kModeStory)));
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
    program::screenHandlers(*fresh, program::kScreenSlideshowFolders).start = [](Program&, int) {};
    EXPECT_TRUE(program::hasScreen(*fresh, program::kScreenSlideshowFolders));
    EXPECT_FALSE(program::hasScreen(p, program::kScreenSlideshowFolders));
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

// ---- Requests and results ------------------------------------------------------------

namespace {

using screentest::Starts;

void recordEditorResume(Program&) { screentest::gStarts.push_back("editor resumed"); }

// The materials screen and the colour picker, both real, calling each other through
// their request and result records; the editor is a stand-in that records its resume.
struct HandOverTest : screentest::ScreenTest {
    static constexpr int kPalette = 8, kPaletteOk = 10, kPaletteCancel = 11; // layout 9

    void SetUp() override
    {
        ScreenTest::SetUp();
        menu::registerMaterialsScreen(p.screens);
        colour::registerPicker(p.screens);
        program::modeHandlers(p, app::kModeEditor).resume = recordEditorResume;
        material::loadTextureStore(p.folders.data / "dt01.dat", p.materials.textures);
        p.settings.pickerSetting1 = 1; // the palettes
        p.shell.mode = app::kModeEditor;
    }

    // As the editor opens the screen on a slot holding m.
    void openMaterials(const material::MaterialRecord& m)
    {
        ASSERT_TRUE(program::screenReady(p, program::kScreenMaterials));
        p.materialsScreen.request.material = m;
        run(program::kCommandToMaterials, 0);
        ASSERT_EQ(p.shell.mode, app::kModeMenu);
        ASSERT_EQ(p.shell.screenId, program::kScreenMaterials);
    }
    // Palette cell (column, row) chosen in the open picker, then OK or cancel.
    raster::Colour pick(int column, int row, bool confirm)
    {
        EXPECT_EQ(p.shell.mode, app::kModePicker);
        ui::setButtonValues(p, kPalette, column, row);
        choose(kPalette);
        choose(confirm ? kPaletteOk : kPaletteCancel);
        return colour::paletteCell(colour::paletteType(p), column, row);
    }
    raster::Colour colour(int slot) const
    {
        return slot == 1 ? p.materialsScreen.edited.colour1 : p.materialsScreen.edited.colour2;
    }
};

TEST_F(HandOverTest, PickerRequestAndResultRoundTripIntoEitherSlot)
{
    material::MaterialRecord m;
    material::setKind(m, 6);
    m.format = 2; // both colours in use
    m.colour1 = raster::rgb(10, 20, 30);
    m.colour2 = raster::rgb(40, 50, 60);
    openMaterials(m);
    const struct {
        int slot, button, column, row;
        std::int16_t kind;
    } cases[] = {
        {1, menu::kPickColour1, 3, 2, colour::kPickerForMaterialsColour1},
        {2, menu::kPickColour2, 5, 1, colour::kPickerForMaterialsColour2},
    };
    for (const auto& c : cases) {
        raster::Colour before = colour(c.slot), other = colour(3 - c.slot);
        choose(c.button);
        // The screen filled the picker's request, and only that.
        EXPECT_EQ(p.picker.request.returnKind, c.kind) << c.slot;
        EXPECT_EQ(p.picker.request.colour, before) << c.slot;
        raster::Colour chosen = pick(c.column, c.row, true);
        ASSERT_NE(chosen, before) << c.slot;
        // The picker's result came back into the slot it was asked for.
        EXPECT_EQ(p.shell.mode, app::kModeMenu) << c.slot;
        EXPECT_EQ(p.shell.screenId, program::kScreenMaterials) << c.slot;
        EXPECT_EQ(colour(c.slot), chosen) << c.slot;
        EXPECT_EQ(colour(3 - c.slot), other) << c.slot;
        EXPECT_EQ(p.picker.result.colour, chosen) << c.slot;
        EXPECT_EQ(p.picker.result.returnKind, colour::kPickerForNothing) << c.slot; // handed over
        EXPECT_EQ(p.materialsScreen.incoming.colour1, m.colour1) << c.slot; // reset still goes back
    }

    // A cancelled picking leaves both slots as they were, and the screen as it was.
    material::MaterialRecord was = p.materialsScreen.edited;
    choose(menu::kPickColour1);
    pick(7, 3, false);
    EXPECT_EQ(p.shell.screenId, program::kScreenMaterials);
    EXPECT_EQ(p.ui.layoutNumber, menu::kMaterialsScreenLayout);
    EXPECT_EQ(colour(1), was.colour1);
    EXPECT_EQ(colour(2), was.colour2);
    EXPECT_TRUE(p.picker.cancelled);

    // OK hands the edited material back in the screen's result and resumes the editor.
    starts();
    choose(menu::kOkButton);
    EXPECT_EQ(starts(), (Starts{"editor resumed"}));
    EXPECT_TRUE(material::materialsEqual(p.materialsScreen.result.material, was));
    EXPECT_TRUE(material::materialsEqual(p.materialsScreen.request.material, m)); // the request as it came
}

TEST_F(HandOverTest, MissingLayoutRefusesTheScreenWithItsOwnMessage)
{
    std::filesystem::path empty = std::filesystem::temp_directory_path() / "qx-protocol-no-layouts";
    std::filesystem::create_directories(empty);
    p.folders.data = empty;
    EXPECT_FALSE(program::screenReady(p, program::kScreenMaterials));
    EXPECT_EQ(p.shell.messageRequest, 75);
    EXPECT_EQ(p.shell.mode, app::kModeEditor);
    std::filesystem::remove_all(empty);
}

} // namespace

// ---- Refusal ---------------------------------------------------------------------------

namespace {

struct RefusalTest : StartedProgram {
    // Posts the command and runs the command loop; then the message box shown, if any,
    // and closes it.
    int carryOut(int code, int arg)
    {
        p.shell.lastMessage = 0;
        program::postCommand(p, code, arg);
        app::runCommandLoop(p);
        int shown = p.shell.messageBoxState != 0 ? p.shell.lastMessage : 0;
        p.shell.messageBoxState = 0;
        return shown;
    }
};

TEST_F(RefusalTest, ScreensWithoutHandlersAreRefusedAndNothingChanges)
{
    const int notAvailable = 400 + program::kNotAvailableMessage;
    EXPECT_EQ(base::text(p.strings, notAvailable), "この機能はまだ準備中です。");
    for (int mode : {app::kModeMenu, app::kModeEditor}) {
        p.shell.mode = mode;
        for (int n : {10, 11, 12, 13, 14, 18}) {
            EXPECT_EQ(carryOut(program::kCommandGoToScreen, n), notAvailable) << n;
            EXPECT_EQ(p.shell.mode, mode) << n;
            EXPECT_EQ(p.shell.screenId, program::kScreenMainMenu) << n;
        }
    }
    // A screen's own way there is refused the same way: the main menu's animation button
    // and a direct start.
    p.shell.mode = app::kModeMenu;
    program::screenHandlers(p, program::kScreenMainMenu).command(p, 6);
    EXPECT_EQ(p.shell.messageRequest, program::kNotAvailableMessage);
    EXPECT_EQ(p.shell.screenId, program::kScreenMainMenu);
    p.shell.messageRequest = 0;
    program::startScreen(p, program::kScreenPictureViewer, 1);
    EXPECT_EQ(p.shell.messageRequest, program::kNotAvailableMessage);
    EXPECT_EQ(p.shell.screenId, program::kScreenMainMenu);
    EXPECT_EQ(program::refusalOf(p, app::kModeMenu, program::kScreenAnimationTop), program::kNotAvailableMessage);
    EXPECT_FALSE(program::screenReady(p, program::kScreenAnimationTop));
}

TEST_F(RefusalTest, ModesWithoutHandlersAreRefusedAndTheScreenStays)
{
    program::modeHandlers(p, app::kModePicker) = program::Handlers{};
    EXPECT_EQ(carryOut(program::kCommandStartPicker, colour::kPickColour), 400 + program::kNotAvailableMessage);
    EXPECT_EQ(p.shell.mode, app::kModeMenu);
    EXPECT_EQ(p.shell.screenId, program::kScreenMainMenu);
}

TEST_F(RefusalTest, MissingDataRefusesWithTheScreensOwnMessage)
{
    std::filesystem::path empty = user / "no-layouts";
    std::filesystem::create_directories(empty);
    std::filesystem::path data = p.folders.data;
    p.folders.data = empty;
    EXPECT_EQ(carryOut(program::kCommandToMaterials, 0), 475);
    EXPECT_EQ(p.shell.mode, app::kModeMenu);
    EXPECT_EQ(p.shell.screenId, program::kScreenMainMenu);
    p.folders.data = data;
    EXPECT_EQ(carryOut(program::kCommandToMaterials, 0), 0);
    EXPECT_EQ(p.shell.screenId, program::kScreenMaterials);
}

TEST_F(RefusalTest, TheSlideshowIsRefusedUntilItExists)
{
    EXPECT_EQ(carryOut(program::kCommandGoToScreen, program::kScreenSlideshowFolders), 400 + program::kNotAvailableMessage);
    EXPECT_EQ(p.shell.screenId, program::kScreenMainMenu);
}

TEST_F(RefusalTest, TheTryOnIsEnteredAndRefusedWithoutItsLayouts)
{
    for (int code : {program::kCommandStartTryOn, program::kCommandStartTryOnForStory}) {
        std::filesystem::path empty = user / "no-layouts";
        std::filesystem::create_directories(empty);
        std::filesystem::path data = p.folders.data;
        p.folders.data = empty;
        EXPECT_EQ(carryOut(code, 0), 475) << code;
        EXPECT_EQ(p.shell.mode, app::kModeMenu) << code;
        p.folders.data = data;
        EXPECT_EQ(carryOut(code, 0), 0) << code;
        EXPECT_EQ(p.shell.mode, app::kModeTryOn) << code;
        // In the story sub-mode it opens on the dressing selection, whose button 2 goes
        // back towards the dressing room (which sends a player without a character on).
        EXPECT_EQ(p.shell.tryOnSubMode, 0) << code;
        carryOut(program::kCommandButton, 2);
        EXPECT_EQ(p.shell.mode, app::kModeMenu) << code;
    }
}

TEST_F(RefusalTest, AStoryWithoutItsScenarioSaysSoAndTheTitleComesBack)
{
    // Story mode is there; scenario 99 is not shipped, so its start is a fault.
    EXPECT_EQ(carryOut(program::kCommandStartStory, 99), 477);
    EXPECT_EQ(p.shell.mode, app::kModeMenu);
    EXPECT_EQ(p.shell.screenId, program::kScreenMainMenu);
}

} // namespace

namespace {

// Without the main menu's layout (missing, or a file with no buttons) the game does not
// open a screen without buttons: it shows message 475, and its answer ends the game.
TEST(StartUpWithoutTheMainMenu, ShowsTheMissingDataMessageAndItsAnswerEndsTheGame)
{
    for (const char* damage : {"missing", "no buttons"}) {
        SCOPED_TRACE(damage);
        std::random_device rd;
        const auto root = std::filesystem::temp_directory_path() / ("qx-nomenu-" + std::to_string(rd()));
        const auto data = root / "dat";
        std::filesystem::create_directories(data);
        for (const auto& entry : std::filesystem::directory_iterator(QX_DATA_DIR))
            if (entry.path().filename() != "tm15.dat")
                std::filesystem::create_symlink(entry.path(), data / entry.path().filename());
        if (std::string(damage) == "no buttons")
            std::ofstream(data / "tm15.dat") << "0,0,0,0,0,0,15\n";
        auto program = std::make_unique<Program>();
        Program& p = *program;
        platform::HeadlessHost host;
        app::Options o;
        o.headless = true;
        o.dataDir = data.string();
        o.userDir = (root / "user").string();
        o.seed = 1;
        p.host = &host;
        host.open("", {1024, 768});
        std::string error;
        ASSERT_TRUE(app::startUp(p, o, error)) << error;
        EXPECT_EQ(p.shell.messageBoxState, 1);
        EXPECT_EQ(p.shell.lastMessage, 475);
        ASSERT_EQ(p.ui.answerCodes[0], ui::kAnswerEndsProgram);
        app::shutDown(p);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
}

} // namespace
