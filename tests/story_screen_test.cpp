// The story screen: typing by ticks, the mark-up as it lands in the page lines, page
// limits, waits, choices by mouse, digits, arrows and timer, effects by luminance, the
// log ring, key locks, labels, faults and the read-text record.
#include "story_screen_fixture.h"

#include "story/choice_list.h"
#include "story/read_text.h"
#include "story/text_window.h"
#include "ui/parts_regions.h"

#include <fstream>

namespace storyscreentest {

namespace {

// Drives the story screen with small scenario texts written in each test and checks the state it
// leaves behind. A test starts its text with startOn, advances it with ticks or ticksUntil, feeds
// keys and clicks through the frame loop's routing, and then reads page lines, log, registers or
// painted pixels. Input often shows its result only after the next tick, so the order of input and
// ticks matters. In the scenario texts an "A" command puts its number in register 1, which tells
// which branch was read. The helper here wraps mark-up into a scenario of one page.
std::string page(const std::string& text) { return "l0000\nn:" + text + "\nw1\nzz2\n"; }

} // namespace

TEST_F(StoryScreenTest, TypingTakesTheTicksOfEachSpeed)
{
    // Ten characters, then "_": the ticks until the page waits.
    const struct {
        // The counts fit a first character on tick 1 and nine more at a fixed spacing: 1 + 9 * 2 =
        // 19 at speed 3 and 1 + 9 * 4 = 37 at speed 4. Speed 1 takes two characters a tick, and
        // the closing "_" costs no tick of its own.
        int speed, ticks;
    } cases[] = {{0, 1}, {1, 5}, {2, 10}, {3, 19}, {4, 37}};
    for (auto c : cases) {
        startOn(page("あいうえおかきくけこ_"), c.speed);
        EXPECT_EQ(ticksUntil(story::kPageWaiting), c.ticks) << "speed " << c.speed;
        EXPECT_EQ(line(0), "あいうえおかきくけこ");
    }
}

TEST_F(StoryScreenTest, APressWhileTypingShowsTheRestOfThePageAtOnce)
{
    // Speed 4 needs 37 ticks for this page, so after two ticks it is surely still being typed when
    // the click comes.
    startOn(page("あいうえおかきくけこ_"), 4);
    ticks(2);
    EXPECT_EQ(p.story.pageState, story::kPageTyping);
    click(500, 600);
    ticks(1);
    EXPECT_EQ(p.story.pageState, story::kPageWaiting);
    EXPECT_EQ(line(0), "あいうえおかきくけこ");
}

TEST_F(StoryScreenTest, MarkUpLandsInThePageLines)
{
    // Set once ahead of the loop: the "@" row expects this 2 after startOn has run again, so
    // starting a scenario must not reset it.
    p.story.tryOnResult = 2;
    const struct {
        const char* text;
        // A tab and a digit in an expected line are one glyph. A run has a first, a repeated
        // middle and a last piece: "^5" gives 1, 2, 2, 2, 3, and "~0" counts as ten, giving 4,
        // eight times 5, then 6. A tab typed in the scenario is dropped, so it cannot be taken for
        // a glyph.
        const char* line0;
        const char* line1;
    } cases[] = {
        {"$さん、%、&_", "星川さん、ゆう、星川ゆう", ""},
        {"結果は@_", "結果は2", ""},
        {"\\$と\\_です_", "$と_です", ""},
        {"\"100%;_\"_", "100%;_", ""},
        {"ええ^5_", "ええ\t1\t2\t2\t2\t3", ""},
        {"ええ^1_", "ええー", ""},
        {"^x_", "ーx", ""}, // a count that is none is not taken
        {"えっと.3_", "えっと………", ""},
        {".1~1_", "…～", ""},
        {"~0_", "\t4\t5\t5\t5\t5\t5\t5\t5\t5\t6", ""},
        {"えっ!?`_", "えっ\t8\t9\t7", ""},
        {"一行目;二行目_", "一行目", "二行目"},
        {"タブ\tなし_", "タブなし", ""},
    };
    for (auto c : cases) {
        startOn(page(c.text));
        // The default speed 0 types a whole page in one tick; a later wait would mean the mark-up
        // had split the page.
        ASSERT_EQ(ticksUntil(story::kPageWaiting), 1) << c.text;
        EXPECT_EQ(line(0), c.line0) << c.text;
        EXPECT_EQ(line(1), c.line1) << c.text;
    }
}

TEST_F(StoryScreenTest, RubyGoesAheadOfItsBaseWithItsOffset)
{
    startOn(page("'仕立'したて'屋_"));
    ticksUntil(story::kPageWaiting);
    const std::string& l = line(0);
    // Stops the test before the fixed positions below are read from a line that is too short.
    ASSERT_GE(l.size(), 4u);
    EXPECT_EQ(l[0], story::kRubyMark);
    // The offset always fills three characters after the mark, so the ruby text starts at position
    // 4 and runs to the line feed that separates it from its base.
    int offset = std::stoi(l.substr(1, 3));
    int base = raster::textWidth(p.fonts, story::kStoryFont, "仕立");
    int ruby = raster::textWidth(p.fonts, story::kRubyFont, "したて");
    // The ruby is centred over its base: a base 48 wide with a ruby 36 wide would give 6. A ruby
    // wider than its base gives a negative offset.
    EXPECT_EQ(offset, (base - ruby) / 2);
    EXPECT_EQ(l.substr(4), "したて\n仕立屋");
    // Only the base text counts towards the line width; mark, offset and ruby add nothing, so ruby
    // cannot cause an earlier wrap.
    EXPECT_EQ(story::pageLineWidth(p, l), raster::textWidth(p.fonts, story::kStoryFont, "仕立屋"));
}

TEST_F(StoryScreenTest, ASixthLineStartsANewPageInsteadOfWritingPastThePage)
{
    startOn(page("一;二;三;四;五;六_"));
    ASSERT_EQ(ticksUntil(story::kPageWaiting), 1);
    // lineCount is the index of the line being written, not a number of lines: 4 means that all
    // five lines are in use, and the sixth stays unread until the page is advanced.
    EXPECT_EQ(p.story.page.lineCount, 4);
    EXPECT_TRUE(p.story.page.breakPending);
    EXPECT_EQ(line(4), "五");
    click(500, 600); // advance: the rest on a new page
    ticksUntil(story::kPageWaiting);
    EXPECT_EQ(p.story.page.lineCount, 0);
    EXPECT_EQ(line(0), "六");

    // Wrapping by width does the same: a long name fills the page.
    p.settings.surname = std::string(60, 'W');
    // Each "$" becomes the 60 letters of the surname, so ten of them make 600 letters without one
    // explicit line break.
    startOn(page("$$$$$$$$$$_"));
    ticksUntil(story::kPageWaiting);
    EXPECT_EQ(p.story.page.lineCount, 4);
    for (int i = 0; i < 5; ++i)
        EXPECT_LE(story::pageLineWidth(p, line(i)), story::kLineWidth) << i;
}

TEST_F(StoryScreenTest, ALineWithoutAWaitGoesOnAtOnce)
{
    // The first text line has neither ";" nor a wait mark, so the next one continues on the same
    // page line.
    startOn("l0000\nn\n一つ目\n二つ目_\nzz2\n");
    ASSERT_EQ(ticksUntil(story::kPageWaiting), 1);
    EXPECT_EQ(line(0), "一つ目二つ目");
}

TEST_F(StoryScreenTest, ChoicesAnswerByDigitsArrowsAndMouse)
{
    std::string text = "l0000\n";
    const char* names[] = {"一", "二", "三", "四", "五", "六", "七"};
    for (int i = 0; i < 7; ++i)
        text += "s" + std::to_string(101 + i) + ":" + names[i] + "\n";
    text += "ss\nzz2\n";
    // Builds the labels l0101 to l0107, one for each choice, and each puts its own answer number,
    // 1 to 7, in register 1.
    for (int i = 0; i < 7; ++i)
        text += "l" + std::to_string(101 + i).insert(0, "0") + "\nA" + std::to_string(i + 1) + ",w1\nzz2\n";

    startOn(text);
    ASSERT_EQ(ticksUntil(story::kPageChoosing), 1);
    story::ChoiceList& l = p.story.choices;
    EXPECT_EQ(l.rows, 5);
    keyDown(kVkRight);
    // first is the zero-based index of the top row shown: seven choices at five a page leave 5 and
    // 6 for the second page, hence two rows.
    EXPECT_EQ(l.first, 5);
    EXPECT_EQ(l.rows, 2);
    keyDown(kVkRight); // wraps to the first page
    EXPECT_EQ(l.first, 0);
    keyDown(kVkUp); // the highlight wraps too
    EXPECT_EQ(l.highlighted, 4);
    keyDown(kVk2);
    ticks(1);
    EXPECT_EQ(p.story.registers[1], 2);
    // Indexing by count - 1 finds the newest entry only while the ring has not wrapped, which
    // holds for this short log.
    const story::LogEntry& last = p.story.log.entries[std::size_t(p.story.log.count - 1)];
    EXPECT_EQ(last.speaker, 4);
    EXPECT_EQ(last.text, "二");

    // The mouse: a press and a release on the same row answer it; the arrow turns.
    startOn(text);
    ticksUntil(story::kPageChoosing);
    mouse(platform::EventKind::MouseMove, 975, 640, 0);
    click(975, 640);
    EXPECT_EQ(p.story.choices.first, 5);
    // Rows start at y = 562 and are 32 high, so this lands 5 pixels into the second row: index 5 +
    // 1 = 6, the seventh choice.
    click(300, 562 + 32 + 5); // row 2 of the second page: choice 7
    ticks(1);
    EXPECT_EQ(p.story.registers[1], 7);

    // Enter answers the highlighted row.
    startOn(text);
    ticksUntil(story::kPageChoosing);
    // The highlight begins on the first row, so two steps down reach the third.
    keyDown(kVkDown);
    keyDown(kVkDown);
    keyDown(kVkReturn);
    ticks(1);
    EXPECT_EQ(p.story.registers[1], 3);
}

TEST_F(StoryScreenTest, ATimedListWithoutCursorClosesUnansweredAndTakesOnlyDigits)
{
    // The "A9" line straight after the list is where reading goes on when time runs out; an answer
    // jumps to label 100 or 200 instead.
    std::string text = "l0000\ns100:はい\ns200:いいえ\nss|60\nA9,w1\nzz2\nl0100\nA1,w1\nzz2\nl0200\nA2,w1\nzz2\n";
    startOn(text);
    ASSERT_EQ(ticksUntil(story::kPageChoosing), 1);
    keyDown(kVkDown);
    keyDown(kVkReturn);
    click(300, 562 + 5);
    EXPECT_EQ(p.story.pageState, story::kPageChoosing); // cursor keys and the mouse do nothing
    ticks(58);
    EXPECT_EQ(p.story.pageState, story::kPageChoosing);
    // The list may close on either of these two ticks; the test fixes only that it is open after
    // 58 and gone after 60.
    ticks(2);
    EXPECT_NE(p.story.pageState, story::kPageChoosing);
    EXPECT_EQ(p.story.registers[1], 9);

    startOn(text);
    ticksUntil(story::kPageChoosing);
    keyDown(kVk2);
    ticks(1);
    EXPECT_EQ(p.story.registers[1], 2);
}

TEST_F(StoryScreenTest, APageEndedByAChoiceIsLogged)
{
    // The "|" ends the text with a wait too, but the page is closed by the choice list that
    // follows, and its text must reach the log at that point.
    startOn("l0000\nn\n考える|\ns100:はい\nss\nl0100\nw1\nzz2\n");
    ticksUntil(story::kPageWaiting);
    click(500, 600);
    ASSERT_EQ(ticksUntil(story::kPageChoosing), 1);
    ASSERT_EQ(p.story.log.count, 1);
    EXPECT_EQ(p.story.log.entries[0].text, "考える");
    EXPECT_EQ(p.story.page.lineCount, -1); // the rows take the window
}

TEST_F(StoryScreenTest, FadesChangeLuminanceOverTheirTicksAndAFadeOutHoldsItsLevel)
{
    startOn("l0000\nd1\ne|3\nw40\ne3\nw40\nzz2\n");
    ticks(1);
    ASSERT_EQ(p.story.pageState, story::kPageEffect);
    double before = luminance();
    // Guards the loop below: from a picture that is already dark, luminance could not fall on
    // every tick.
    ASSERT_GT(before, 20.0);
    for (int i = 0; i < 28; ++i) {
        ticks(1);
        double now = luminance();
        EXPECT_LT(now, before) << "tick " << i;
        before = now;
    }
    ticks(2); // the fade has run; the pause follows and the screen stays black
    EXPECT_EQ(p.story.pageState, story::kPageEffect);
    // A timed pause shares the page state of an effect and differs only by kind 0, so the page
    // state alone does not tell whether a fade is running.
    EXPECT_EQ(p.story.effect.kind, 0);
    EXPECT_LT(luminance(), 1.0);
    // The check of the mode ends the loop if the scenario finishes without a fade in, which would
    // otherwise hang the test.
    while (p.story.effect.kind != 2 && p.shell.mode == app::kModeStory)
        ticks(1);
    for (int i = 0; i < 28; ++i) { // the fade in from black
        double now = luminance();
        ticks(1);
        EXPECT_GT(luminance(), now) << "tick " << i;
    }
}

TEST_F(StoryScreenTest, AClickCutsAnEffectToItsLastTicks)
{
    startOn("l0000\ne|3\nA1,w1\nzz2\n");
    ticks(5);
    ASSERT_EQ(p.story.pageState, story::kPageEffect);
    click(500, 300);
    ticks(1);
    // The click does not end the fade on the spot: one tick later the next command is still
    // unread, and the tick after that reads it. Uncut, the fade would run for over twenty ticks
    // more.
    EXPECT_EQ(p.story.registers[1], 0);
    ticks(1); // the effect's last tick, and reading goes on
    EXPECT_EQ(p.story.registers[1], 1);
}

TEST_F(StoryScreenTest, TheGaugeMovesTowardsItsValueEverySecondTick)
{
    startOn("l0000\n0,z2\n70\nn:x_\nzz2\n");
    // The gauge moves on every second frame, so a fixed starting frame keeps the count independent
    // of earlier ticks.
    p.shell.frameCounter = 0;
    int reached = -1;
    for (int i = 1; i <= 200 && reached < 0; ++i) {
        ticks(1);
        if (p.story.scene.gaugeShown == 70)
            reached = i;
    }
    // 70 steps of one at two ticks each. The page is waiting for the player nearly all this time,
    // so the gauge must move on regardless of the page state.
    EXPECT_EQ(reached, 140);
}

TEST_F(StoryScreenTest, TheLogKeepsTheLast101Entries)
{
    startOn(page("x_"));
    p.story.log = {};
    // One entry more than the ring holds, so "1" is overwritten and the oldest becomes "2". The
    // newest lies 100 places after start, modulo 101.
    for (int i = 1; i <= 102; ++i)
        story::addLogEntry(p, 0, std::to_string(i), false);
    const story::Log& l = p.story.log;
    EXPECT_EQ(l.count, 101);
    EXPECT_EQ(l.entries[std::size_t(l.start)].text, "2");
    EXPECT_EQ(l.entries[std::size_t((l.start + 100) % 101)].text, "102");
}

TEST_F(StoryScreenTest, KeyLockBitZeroClosesTheMenuToKeysAndTheRightButton)
{
    // "z10" sets lock bit 0 and "z|10" clears it again, so the second page shows that Escape works
    // once more.
    startOn("l0000\nz10\nn\n読む_\nz|10\nn\n次_\nzz2\n");
    ticksUntil(story::kPageWaiting);
    keyUpSeen(kVkEscape);
    click(500, 300, 2);
    EXPECT_EQ(p.story.subMode, story::kSubReading);
    // H would open the log, yet bit 0 holds it back as well.
    keyUpSeen(kVkH);
    EXPECT_EQ(p.story.subMode, story::kSubReading);
    click(500, 600);
    ticksUntil(story::kPageWaiting);
    keyUpSeen(kVkEscape);
    EXPECT_EQ(p.story.subMode, story::kSubMenu);
}

TEST_F(StoryScreenTest, EachKeyHasItsOwnLockBit)
{
    startOn("l0000\nd1\nz12\nn\n読む_\nzz2\n"); // bit 2: key H
    ticksUntil(story::kPageWaiting);
    click(500, 600);
    keyUpSeen(kVkH);
    EXPECT_EQ(p.story.subMode, story::kSubReading);
    keyUpSeen(kVkA);
    EXPECT_EQ(p.story.subMode, story::kSubAllView);
}

TEST_F(StoryScreenTest, EscapeAndInputLabelsAreClearedWhenFollowedAndThePageIsLogged)
{
    // "ee100" names the label Escape jumps to, and "ww200" the one for other input. A label is set
    // back to 0 as soon as it is followed, before the next tick, so it serves for one jump.
    startOn("l0000\nee100\nn\n途中|\n続き_\nzz2\nl0100\nA5,ww200\nn\n待つ_\nzz2\nl0200\nA7,w1\nzz2\n");
    ticksUntil(story::kPageWaiting);
    keyUpSeen(kVkEscape);
    EXPECT_EQ(p.story.scene.escapeLabel, 0);
    ASSERT_EQ(p.story.log.count, 1);
    EXPECT_EQ(p.story.log.entries[0].text, "途中");
    ticksUntil(story::kPageWaiting);
    EXPECT_EQ(p.story.registers[1], 5);
    keyUpSeen(kVkSpace);
    EXPECT_EQ(p.story.scene.inputLabel, 0);
    ticks(1);
    EXPECT_EQ(p.story.registers[1], 7);
}

TEST_F(StoryScreenTest, AScenarioFaultShowsItsMessageAndTheTitleWithinATick)
{
    // The cases are a jump to a label that does not exist, reading past the end of the text, and a
    // jump loop without any wait, which has to be broken off within the tick.
    const struct {
        const char* text;
        int message;
    } cases[] = {
        {"l0000\nj77\n", 478},
        {"l0000\nn\nおしまい_\n", 479},
        {"l0100\nj100\n", 480},
    };
    for (auto c : cases) {
        startOn(std::string("l0000\n") + c.text);
        // Several rounds are needed for the second case, whose page must be clicked away before
        // reading can run off the end.
        for (int i = 0; i < 3 && p.shell.mode == app::kModeStory; ++i) {
            ticks(1);
            if (p.story.pageState == story::kPageWaiting)
                click(500, 600);
        }
        EXPECT_EQ(p.shell.mode, app::kModeMenu) << c.text;
        EXPECT_EQ(p.shell.screenId, 6) << c.text;
        EXPECT_EQ(p.shell.lastMessage, c.message) << c.text;
    }
}

TEST_F(StoryScreenTest, SkipStopsAtTextNeverReadUnlessAskedToGoOn)
{
    std::string text = page("一_\nn\n二_\nn\n三_\ns1:a\nss");
    startOn(text);
    ticksUntil(story::kPageWaiting); // "一" is read now
    p.story.scene.skip = true;
    ticks(3);
    EXPECT_FALSE(p.story.scene.skip); // "二" was never shown before: it is typed as usual
    EXPECT_EQ(line(0), "二");
    EXPECT_EQ(ticksUntil(story::kPageWaiting), 1);
    ticks(5);
    EXPECT_EQ(line(0), "二"); // and waits for the player

    // startOn leaves the record of read pages alone, so the first two pages now count as read.
    startOn(text); // a second run: what was shown is passed, skip stops at "三"
    p.story.scene.skip = true;
    ticks(8);
    EXPECT_EQ(line(0), "三");
    EXPECT_FALSE(p.story.scene.skip);

    story::setSkipUnread(p, true);
    // With the record empty, only the setting can carry skip through the pages. Skip still halts
    // at the choice list, since that needs an answer.
    p.storyScreen.read.keys.clear();
    startOn(text);
    p.story.scene.skip = true;
    EXPECT_GT(ticksUntil(story::kPageChoosing, 20), 0);
}

TEST_F(StoryScreenTest, TheReadRecordIsKeptInTheUserFolderAndSurvivesDamage)
{
    startOn(page("一_"));
    ticksUntil(story::kPageWaiting);
    std::uint64_t key = p.storyScreen.typing.segment;
    ASSERT_NE(key, 0u);
    // The file is expected on disk while the story is still running, without any closing step.
    std::ifstream in(story::readTextFile(p));
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(all.find("skip-unread 0\n"), std::string::npos);

    std::vector<std::uint64_t> keys;
    bool skip = true;
    // "zz" and "12" are dropped because a key is 16 hexadecimal digits, and the two good keys come
    // back in ascending order.
    story::parseReadText("skip-unread 1\nzz\n00000000000000ff\n0000000000000001\n12\n", keys, skip);
    EXPECT_TRUE(skip);
    EXPECT_EQ(keys, (std::vector<std::uint64_t>{1, 255}));
    story::parseReadText(story::formatReadText(keys, false), keys, skip);
    EXPECT_FALSE(skip);
    // Reading into a list that already holds both keys leaves two, not four.
    EXPECT_EQ(keys.size(), 2u);
}

} // namespace storyscreentest

namespace storyscreentest {

TEST_F(StoryScreenTest, AutoAdvanceWaitsItsCountdown)
{
    const struct {
        int setting, ticks;
    } cases[] = {{1, 60}, {4, 8 * 20 / 2}}; // ten wide characters: 20 bytes as a double-byte text
    for (auto c : cases) {
        p.settings.storySetting2 = std::int16_t(c.setting);
        startOn("l0000\nn:あいうえおかきくけこ_\nA1,w1\nzz2\n");
        ASSERT_EQ(ticksUntil(story::kPageWaiting), 1);
        // One tick short of the countdown the page must still wait, so together with the next tick
        // this fixes the exact length: 60 for setting 1, and 8 * 20 / 2 = 80 for setting 4.
        ticks(c.ticks - 1);
        EXPECT_EQ(p.story.pageState, story::kPageWaiting) << c.setting;
        ticks(1);
        EXPECT_NE(p.story.pageState, story::kPageWaiting) << c.setting;
    }
    // Setting 0 turns auto-advance off, so the page waits however long it takes.
    p.settings.storySetting2 = 0;
    startOn("l0000\nn:あ_\nzz2\n");
    ticksUntil(story::kPageWaiting);
    ticks(500);
    EXPECT_EQ(p.story.pageState, story::kPageWaiting);
}

TEST_F(StoryScreenTest, TheStoryMenuSetsSpeedAndAutoAdvanceAndTogglesSkip)
{
    startOn("l0000\nn:一_\nn:二_\nzz2\n", 2);
    ticksUntil(story::kPageWaiting);
    click(500, 300, 2); // a right click opens the menu, and leaves the page as it was
    ASSERT_EQ(p.story.subMode, story::kSubMenu);
    EXPECT_EQ(line(0), "一");
    EXPECT_EQ(p.story.pageState, story::kPageWaiting);
    EXPECT_EQ(p.ui.layoutNumber, 17);
    story::storyCommand(p, 16);
    EXPECT_EQ(p.settings.storySetting1, 3);
    story::storyCommand(p, 20);
    EXPECT_EQ(p.settings.storySetting2, 2);
    // The countdown is set on the page that is already waiting, so the new setting does not need a
    // fresh page to take effect.
    EXPECT_EQ(p.story.page.autoCountdown, 60);
    story::storyCommand(p, 3); // skip on, back to reading
    EXPECT_TRUE(p.story.scene.skip);
    EXPECT_EQ(p.story.subMode, story::kSubReading);
    click(500, 600); // a click turns skip off
    EXPECT_FALSE(p.story.scene.skip);

    click(500, 300, 2);
    ASSERT_EQ(p.story.subMode, story::kSubMenu);
    click(900, 700); // a click beside the menu goes back to reading
    EXPECT_EQ(p.story.subMode, story::kSubReading);
    EXPECT_EQ(p.ui.layoutNumber, 0);
}

} // namespace storyscreentest

namespace storyscreentest {

TEST_F(StoryScreenTest, AGlyphIsTheStripsSetPixelsInTheTextColour)
{
    raster::Surface s = raster::makeSurface(64, 32);
    const ui::parts::Region strip = ui::parts::kGlyphStrip;
    for (int g : {1, 2, 8}) {
        raster::fillRect(s, 0, 0, 64, 32, raster::rgb(0, 0, 0));
        story::drawPageLine(p, s, std::string{story::kGlyphMark, char('0' + g)}, 10, 4, raster::rgb(255, 224, 64));
        int set = 0, stray = 0;
        for (int j = 0; j < strip.height; ++j)
            for (int i = 0; i < ui::parts::kGlyphWidth[g - 1]; ++i) {
                // Glyph numbers start at 1 but the width and column tables at 0, hence g - 1. The
                // glyph is drawn 2 pixels below the top of its line, hence the 4 + 2 in the next
                // line.
                int r = raster::red(raster::pixelAt(p.surfaces.parts, strip.x + ui::parts::kGlyphColumn[g - 1] + i, strip.y + j));
                raster::Colour c = raster::pixelAt(s, 10 + i, 4 + 2 + j);
                if (r == 255)
                    set += c == raster::rgb(255, 224, 64);
                else if (r == 0)
                    stray += raster::green(c) > 100; // nothing of the text colour where the strip is empty
            }
        // Without this a glyph that was not drawn at all would pass, since it leaves no stray
        // pixels either.
        EXPECT_GT(set, 10) << g;
        EXPECT_EQ(stray, 0) << g;
    }
}

TEST_F(StoryScreenTest, TheLogViewStartsAtTheEndAndScrollsWithinTheLog)
{
    startOn(page("x_"));
    ticksUntil(story::kPageWaiting);
    // The view shows 20 entries, so 30 leave room to scroll: the last view starts at 10 or later,
    // which the step to 10 below relies on.
    for (int i = 0; i < 30; ++i)
        story::addLogEntry(p, 0, "行" + std::to_string(i), false);
    keyUpSeen(kVkH);
    ASSERT_EQ(p.story.subMode, story::kSubLog);
    EXPECT_EQ(p.ui.layoutNumber, 18);
    const story::Log& l = p.story.log;
    EXPECT_EQ(l.viewPosition, l.count - 20);
    keyDown(kVkUp);
    EXPECT_EQ(l.viewPosition, l.count - 21);
    keyDown(kVkControl);
    keyDown(kVkDown);
    // Releasing Control keeps the later keys from being taken as combined with it.
    keyUp(kVkControl);
    EXPECT_EQ(l.viewPosition, l.count - 20); // held to the last view
    story::storyCommand(p, 1);
    EXPECT_EQ(l.viewPosition, 0);
    story::storyCommand(p, 4);
    EXPECT_EQ(l.viewPosition, 10);
    keyDown(kVkSpace);
    EXPECT_EQ(p.story.subMode, story::kSubReading);
    EXPECT_EQ(p.ui.layoutNumber, 0);
}

TEST_F(StoryScreenTest, NoWaitModeShowsPagesAtOnceAndIgnoresThePlayer)
{
    // Speed 4 would type these pages slowly; the first tick showing the whole sentence proves that
    // this mode overrides the speed.
    startOn("l0000\nz5\nn:一行目の文_\nn:二行目の文_\nA3,w30\nzz2\n", 4);
    ticks(1);
    EXPECT_EQ(line(0), "一行目の文");
    click(500, 300, 2); // no menu in no-wait mode
    keyUpSeen(kVkEscape);
    EXPECT_EQ(p.story.subMode, story::kSubReading);
    ticks(4);
    // Both pages were passed within five ticks without a click that could have advanced them.
    EXPECT_EQ(p.story.registers[1], 3);
}

TEST_F(StoryScreenTest, TheShakeSwingsThePictureAndEndsInPlace)
{
    startOn("l0000\nd1\ne21\nA1,w30\nzz2\n");
    ticks(1);
    ASSERT_EQ(p.story.pageState, story::kPageEffect);
    ASSERT_EQ(p.story.effect.kind, 5);
    app::paint(p);
    raster::Surface still = p.surfaces.back;
    int moved = 0;
    for (int i = 0; i < 19; ++i) {
        ticks(1);
        app::paint(p);
        moved += p.surfaces.back.bytes != still.bytes;
    }
    // Not all 19 frames have to differ, since a swing may pass through the resting position.
    EXPECT_GT(moved, 10);
    // The twentieth tick after the start ends the shake and reads on, and the picture must then
    // match the first one byte for byte.
    ticks(1);
    EXPECT_EQ(p.story.registers[1], 1);
    app::paint(p);
    EXPECT_EQ(p.surfaces.back.bytes, still.bytes);
}

} // namespace storyscreentest
