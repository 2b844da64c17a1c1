// The try-on (mode 2) driven through the protocol: entered from the dressing room and
// left back, a click abandoning the build, the picture names and saving (the day's
// counter, names taken, a full day, a folder that cannot be written), the progress bar's
// numbers, the makeup edits reaching the build, and the story's dressing selection with
// its threshold, its refusal and the story's own try-on.
#include "screen_fixture.h"

#include "menu/dressing_room.h"
#include "tryon_screen/tryon_screen.h"

#include <fstream>

namespace {

using screentest::Starts;

std::vector<std::string> gStoryStarts;
void recordStory(Program& p, int arg) { gStoryStarts.push_back("story " + std::to_string(arg)); }

struct TryOnTest : screentest::ScreenTest {
    TryOnTest() : ScreenTest(options()) {}
    static programtest::Options options()
    {
        programtest::Options o;
        o.user = true;
        return o;
    }
    void SetUp() override
    {
        ScreenTest::SetUp();
        gStoryStarts.clear();
        menu::registerDressingRoom(p.screens);
        tryon_screen::registerTryOnScreen(p.screens);
        p.screens.modes[app::kModeStory].start = recordStory; // a stand-in for story mode
        p.folders.pictures = user / "bmp";
        p.shell.gameSubMode = app::kSubModePrivate;
        p.settings.progressFlags = 4;
        p.menu.currentCharacter = 0;
        p.dressing.pose = 2;
    }
    // Ticks the mode until the figure is shown; false when it never is.
    bool buildToTheEnd()
    {
        for (int t = 0; t < 2000 && p.shell.mode == app::kModeTryOn && p.shell.tryOnSubMode == 1; ++t) {
            app::tick(p);
            app::runCommandLoop(p);
        }
        return p.shell.mode == app::kModeTryOn && p.shell.tryOnSubMode == 2;
    }
    int shownMessage()
    {
        app::showPendingMessage(p);
        int m = p.shell.messageBoxState != 0 ? p.shell.lastMessage : 0;
        p.shell.messageBoxState = 0;
        return m;
    }
};

TEST_F(TryOnTest, EnteredFromTheDressingRoomAndLeftBack)
{
    run(program::kCommandGoToScreen, program::kScreenDressingRoom);
    ASSERT_EQ(p.shell.screenId, program::kScreenDressingRoom);
    p.settings.points = 9999;
    choose(37); // the dressing room's try-on button
    ASSERT_EQ(p.shell.mode, app::kModeTryOn);
    EXPECT_EQ(p.shell.tryOnSubMode, 1);
    EXPECT_EQ(p.ui.layoutNumber, 13);
    ASSERT_TRUE(buildToTheEnd());
    EXPECT_EQ(p.ui.layoutNumber, 14);
    EXPECT_EQ(p.settings.points, 10000);
    EXPECT_EQ(p.tryOn.shownView, 2); // pose "both"
    // The screen surface holds the front's middle columns, then the back's.
    const raster::Colour* front = tryon::viewPicture(p.tryOn.build, 0);
    const raster::Colour* back = tryon::viewPicture(p.tryOn.build, 1);
    for (int y : {100, 400, 700}) {
        EXPECT_EQ(raster::readPixel(p.surfaces.screen, 0, y), front[y * 1024 + 220] & 0xFFFFFF);
        EXPECT_EQ(raster::readPixel(p.surfaces.screen, 600, y), back[y * 1024 + 220 + 88] & 0xFFFFFF);
    }
    choose(1);
    EXPECT_EQ(p.tryOn.shownView, 0);
    EXPECT_EQ(raster::readPixel(p.surfaces.screen, 700, 300), front[300 * 1024 + 700] & 0xFFFFFF);
    // A second figure does not pass the most the counter holds.
    choose(6); // back to the dressing room
    EXPECT_EQ(p.shell.mode, app::kModeMenu);
    EXPECT_EQ(p.shell.screenId, program::kScreenDressingRoom);
    EXPECT_FALSE(p.tryOn.build.views); // the buffers went with it
    choose(37);
    ASSERT_TRUE(buildToTheEnd());
    EXPECT_EQ(p.settings.points, 10000);
    // Leaving goes on to the private mode's scene after the try-on.
    choose(5);
    EXPECT_EQ(gStoryStarts, std::vector<std::string>{"story 16"});
    EXPECT_EQ(p.story.tryOnResult, 1);
}

TEST_F(TryOnTest, AClickAbandonsTheBuild)
{
    run(program::kCommandStartTryOn, 0);
    ASSERT_EQ(p.shell.tryOnSubMode, 1);
    app::tick(p);
    ASSERT_EQ(p.tryOn.build.state, tryon::kBuildRunning);
    program::currentHandlers(p).press(p, 100, 100, 1);
    app::runCommandLoop(p);
    EXPECT_EQ(p.shell.mode, app::kModeMenu);
    EXPECT_EQ(p.shell.screenId, program::kScreenDressingRoom);
    EXPECT_FALSE(p.tryOn.build.views);
    // Any button while building abandons it as well.
    run(program::kCommandStartTryOn, 0);
    choose(1);
    EXPECT_EQ(p.shell.mode, app::kModeMenu);
}

TEST_F(TryOnTest, PictureNamesCountUpAndNeverOverwrite)
{
    const tryon_screen::PictureDate d{2024, 3, 5};
    std::filesystem::path folder = user / "new" / "bmp"; // made by the first save
    EXPECT_EQ(tryon_screen::pictureName(folder, d, 1).filename(), "B240305_001.bmp");
    EXPECT_EQ(tryon_screen::pictureName(folder, {2100, 12, 31}, 999).filename(), "B001231_999.bmp");
    raster::fillRect(p.surfaces.screen, 0, 0, 1024, 768, raster::rgb(10, 200, 30));
    std::filesystem::path a, b, c;
    ASSERT_EQ(tryon_screen::saveScreenPicture(p, folder, d, a), tryon_screen::SaveResult::Saved);
    ASSERT_EQ(tryon_screen::saveScreenPicture(p, folder, d, b), tryon_screen::SaveResult::Saved);
    EXPECT_EQ(a.filename(), "B240305_001.bmp");
    EXPECT_EQ(b.filename(), "B240305_002.bmp");
    raster::Image im;
    ASSERT_EQ(raster::readBmpFile(b, im), raster::BmpError::None);
    EXPECT_EQ(im.width, 1024);
    EXPECT_EQ(im.pixels[500], raster::rgb(10, 200, 30));
    // 001 deleted, 003 a link to elsewhere, 004 a plain file: 001 is used again, then
    // 003 and 004 are passed over and neither is written through.
    std::filesystem::remove(a);
    std::filesystem::create_symlink(user / "elsewhere", folder / "B240305_003.bmp");
    std::ofstream(folder / "B240305_004.bmp") << "kept";
    ASSERT_EQ(tryon_screen::saveScreenPicture(p, folder, d, c), tryon_screen::SaveResult::Saved);
    EXPECT_EQ(c.filename(), "B240305_001.bmp");
    ASSERT_EQ(tryon_screen::saveScreenPicture(p, folder, d, c), tryon_screen::SaveResult::Saved);
    EXPECT_EQ(c.filename(), "B240305_005.bmp");
    EXPECT_FALSE(std::filesystem::exists(user / "elsewhere"));
    EXPECT_EQ(std::filesystem::file_size(folder / "B240305_004.bmp"), 4u);
}

TEST_F(TryOnTest, AFullDayWritesNothing)
{
    const tryon_screen::PictureDate d{2024, 3, 5};
    std::filesystem::path folder = user / "bmp";
    std::filesystem::create_directories(folder);
    for (int n = 1; n <= tryon_screen::kPicturesPerDay; ++n)
        std::ofstream(tryon_screen::pictureName(folder, d, n));
    std::filesystem::path written;
    EXPECT_EQ(tryon_screen::saveScreenPicture(p, folder, d, written), tryon_screen::SaveResult::DayFull);
    EXPECT_TRUE(written.empty());
    long files = std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
    EXPECT_EQ(files, tryon_screen::kPicturesPerDay);
}

TEST_F(TryOnTest, AFailedSaveIsReportedNotCelebrated)
{
    // The picture folder's place is taken by a file, so it can be neither made nor written.
    std::ofstream(user / "blocked") << "a file";
    p.folders.pictures = user / "blocked" / "bmp";
    p.dressing.pose = 0;
    run(program::kCommandStartTryOn, 0);
    ASSERT_TRUE(buildToTheEnd());
    p.shell.lastMessage = 0;
    choose(4);
    EXPECT_EQ(shownMessage(), 361);
    EXPECT_TRUE(p.tryOn.lastSaved.empty());
    // Written where it can be: the notice of success and the file.
    p.folders.pictures = user / "bmp";
    choose(4);
    EXPECT_EQ(shownMessage(), 304);
    ASSERT_FALSE(p.tryOn.lastSaved.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(p.tryOn.lastSaved));
    EXPECT_EQ(p.tryOn.lastSaved.parent_path(), user / "bmp");
}

TEST_F(TryOnTest, ProgressWithNothingToCount)
{
    EXPECT_EQ(tryon_screen::progressPercent(0, 0), 0);
    EXPECT_EQ(tryon_screen::progressPercent(5, 0), 0);
    EXPECT_EQ(tryon_screen::progressPercent(5, -3), 0);
    EXPECT_EQ(tryon_screen::progressWidth(7, 0, 256), 0);
    EXPECT_EQ(tryon_screen::progressPercent(1, 3), 33);
    EXPECT_EQ(tryon_screen::progressPercent(9, 3), 100);
    EXPECT_EQ(tryon_screen::progressWidth(1, 2, 256), 128);
    // A data folder without layer scripts: the build has no lines, and the bar and the
    // tick still work and the figure is shown.
    std::filesystem::path empty = user / "dat";
    std::filesystem::create_directories(empty);
    for (const char* f : {"tm12.dat", "tm13.dat", "tm14.dat", "strings.txt"})
        std::filesystem::copy_file(p.folders.data / f, empty / f);
    p.folders.data = empty;
    run(program::kCommandStartTryOn, 0);
    ASSERT_EQ(p.shell.tryOnSubMode, 1);
    tryon_screen::Progress g = tryon_screen::tryOnProgress(p);
    EXPECT_GE(g.total, 1);
    app::paint(p);
    EXPECT_TRUE(buildToTheEnd());
}

TEST_F(TryOnTest, StoryProgressCountsTheStorysSteps)
{
    p.story.tryOn = {true, 3, 1, 4, 10, 20};
    run(program::kCommandStartTryOnForStory, 0);
    ASSERT_EQ(p.shell.tryOnSubMode, 1);
    tryon::BuildProgress b = tryon::buildProgress(p.tryOn.build);
    tryon_screen::Progress g = tryon_screen::tryOnProgress(p);
    EXPECT_EQ(g.total, 4 * b.total);
    EXPECT_EQ(g.done, b.total + b.done); // the second of four steps
}

TEST_F(TryOnTest, MakeupEditsReachTheBuild)
{
    p.dressing.makeupChanged = true;
    p.dressing.workingMakeup[1].hueBase = 123;
    run(program::kCommandStartTryOn, 0);
    EXPECT_TRUE(p.tryOn.build.makeupOverride);
    EXPECT_EQ(p.tryOn.build.makeup[1].hueBase, 123);
    choose(1);
    p.dressing.makeupChanged = false;
    run(program::kCommandStartTryOn, 0);
    EXPECT_FALSE(p.tryOn.build.makeupOverride);
}

TEST_F(TryOnTest, PartyMembersAreBuiltSideBySide)
{
    p.shell.gameSubMode = app::kSubModeParty;
    p.menu.dressingViewFlags = 0b10101;
    run(program::kCommandStartTryOn, 0);
    EXPECT_EQ(p.tryOn.build.partyMask, 0b10101);
    EXPECT_EQ(p.tryOn.build.partyCount, 3);
    ASSERT_TRUE(buildToTheEnd());
    EXPECT_EQ(p.tryOn.shownView, 0); // the party's first view is the front
    choose(3);
    EXPECT_EQ(p.tryOn.shownView, 2);
    const raster::Colour* front = tryon::viewPicture(p.tryOn.build, 0);
    EXPECT_EQ(raster::readPixel(p.surfaces.screen, 500, 10), front[(76 + 10) * 1024 + 500] & 0xFFFFFF);
    choose(5);
    EXPECT_EQ(gStoryStarts, std::vector<std::string>{"story 18"});
    EXPECT_EQ(p.tryOn.rememberedParty, 0b10101);
}

// The story's dressing selection: no garment worn is judged 0 and refused.
TEST_F(TryOnTest, StorySelectionRefusesWhatCannotBeJudged)
{
    p.shell.gameSubMode = app::kSubModeStory;
    p.settings.affection[0] = 100;
    run(program::kCommandStartTryOn, 0);
    ASSERT_EQ(p.shell.tryOnSubMode, 0);
    EXPECT_EQ(p.ui.layoutNumber, 12);
    EXPECT_TRUE(p.tryOn.judged);
    EXPECT_FALSE(p.tryOn.judgement.made);
    EXPECT_EQ(p.tryOn.total, 10);
    EXPECT_EQ(p.tryOn.build.state, tryon::kBuildNone);
    EXPECT_EQ(p.story.weakestTopic, 0);
    choose(1); // the judgement is shown
    EXPECT_EQ(p.tryOn.conversation.step, 1);
    EXPECT_TRUE(gStoryStarts.empty());
    program::currentHandlers(p).press(p, 300, 300, 1); // a click goes on: her refusal
    app::runCommandLoop(p);
    EXPECT_EQ(gStoryStarts, std::vector<std::string>{"story 7"});
}

// The story's own try-on goes back to the story whatever happens.
TEST_F(TryOnTest, TheStorysTryOnReturnsToTheStory)
{
    p.story.tryOn = {true, 3, 0, 1, 10, 20};
    run(program::kCommandStartTryOnForStory, 0);
    ASSERT_EQ(p.tryOn.entry, tryon_screen::kEntryStory);
    ASSERT_TRUE(buildToTheEnd());
    choose(5);
    EXPECT_EQ(gStoryStarts, std::vector<std::string>{"story " + std::to_string(story::kStartTryOnSucceeded)});
    run(program::kCommandStartTryOnForStory, 0);
    choose(1); // abandoned while building
    EXPECT_EQ(gStoryStarts.back(), "story " + std::to_string(story::kStartTryOnAbandoned));
    // In the story the refusal goes back to the story as well, not to the refusal scene.
    p.shell.gameSubMode = app::kSubModeStory;
    run(program::kCommandStartTryOnForStory, 0);
    ASSERT_EQ(p.shell.tryOnSubMode, 0);
    choose(1);
    choose(1);
    EXPECT_EQ(gStoryStarts.back(), "story " + std::to_string(story::kStartTryOnAbandoned));
    // Without an open hand-over, command 18 is the dressing room's try-on.
    p.story.tryOn.active = false;
    p.shell.gameSubMode = app::kSubModePrivate;
    run(program::kCommandStartTryOnForStory, 0);
    EXPECT_EQ(p.tryOn.entry, tryon_screen::kEntryMenus);
}

// Her rule file scoring every garment the same: the threshold decides with affection.
TEST_F(TryOnTest, TheThresholdWithAffectionDecides)
{
    std::filesystem::path dat = user / "dat";
    std::filesystem::create_directories(dat);
    for (const auto& e : std::filesystem::directory_iterator(p.folders.data))
        if (e.path().filename() != "tk01.dat")
            std::filesystem::create_symlink(e.path(), dat / e.path().filename());
    p.folders.data = dat;
    p.shell.gameSubMode = app::kSubModeStory;
    p.garments.mask = 1; // one garment worn, as the story's dressing room leaves it
    const struct {
        int affection, score;
        bool accepted;
    } cases[] = {{100, 67, true}, {100, 66, false}, {0, 78, true}, {0, 77, false}};
    for (const auto& k : cases) {
        std::string rules;
        for (int t = 1; t <= 6; ++t)
            rules += "topic " + std::to_string(t) + " weight 10 = " + std::to_string(k.score + (t == 4 ? -1 : 1)) + ";\n";
        std::ofstream(dat / "tk01.dat") << rules;
        p.settings.affection[0] = std::int16_t(k.affection);
        run(program::kCommandStartTryOn, 0);
        ASSERT_EQ(p.shell.tryOnSubMode, 0);
        ASSERT_TRUE(p.tryOn.judgement.made) << k.score;
        EXPECT_EQ(p.tryOn.judgement.scores.score, k.score);
        EXPECT_EQ(p.story.lowestScore, k.score - 1);
        EXPECT_EQ(p.story.weakestTopic, 4);
        choose(1);
        choose(1);
        if (k.accepted) {
            EXPECT_EQ(p.shell.tryOnSubMode, 1) << k.affection << " " << k.score;
            choose(1); // abandoned while building
        } else {
            EXPECT_EQ(gStoryStarts.back(), "story 7") << k.affection << " " << k.score;
        }
    }
    // A rule file that does not parse: message 408 and a judgement of 0.
    std::ofstream(dat / "tk01.dat") << "topic 1 weight = 3;\n";
    run(program::kCommandStartTryOn, 0);
    EXPECT_TRUE(p.tryOn.judgement.fault);
    EXPECT_EQ(p.tryOn.judgement.error.line, 1);
    EXPECT_EQ(p.tryOn.judgement.error.column, 16);
    EXPECT_EQ(shownMessage(), 408);
}

} // namespace
