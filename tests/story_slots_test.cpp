// The story's save slots: the slot text and its round trip through the files and a new
// program, the load check of the story mask, copying and deleting with both answers of
// their questions (deletion into a Trash of the test's own), refused copies, corrupted
// slot files, saving before any save point, the save point's picture, and the settings
// written as soon as a progress value changes.
#include "app/shell.h"
#include "platform/file_time.h"
#include "platform/trash.h"
#include "platform/virtual_keys.h"
#include "program/screen_protocol.h"
#include "program_fixture.h"
#include "raster/bmp.h"
#include "story/interpreter.h"
#include "story/progress_values.h"
#include "story/save_point_picture.h"
#include "story/save_slots.h"
#include "story/slot_screen.h"
#include "story/story_requests.h"
#include "story_fixture.h"

#include <cstdlib>
#include <optional>

namespace {

namespace fs = std::filesystem;
using namespace testing_files;
using story::SavePoint;

// A save point with every field away from its default.
SavePoint sampleSavePoint(int scenario, std::int32_t position)
{
    // Only scenario and position vary between callers. Everything below is fixed, so the tests can
    // write out the expected slot lines as constants.
    SavePoint sp;
    sp.scenario = std::int16_t(scenario);
    sp.position = position;
    // The two cached positions are the start of the text, 0, and the byte after the six of
    // "l0000\n". Both are line starts, which the scenario check asks for. The label number need
    // not occur in the text: SlotFilesTest's scenario has no "l0300" and the record still loads.
    sp.cache.label = 300;
    sp.cache.position = 6; // line starts of every scenario used here, which begin "l0000\n"
    sp.cache.previousLabel = 40;
    sp.cache.previousPosition = 0;
    story::Scene& sc = sp.scene;
    sc.speaker = 2;
    sc.background = 7;
    sc.sheet = 3;
    sc.pose = 5;
    sc.gaugeKind = 1;
    sc.gaugeShown = 42;
    sc.namePlateOn = false;
    sc.textWindowOn = true;
    sc.noWait = true;
    // Bits 0, 5 and 8 are set, so a lock mask cut down to eight bits would lose 0x100 and show up
    // in the comparisons.
    sc.keyLock = 0x121;
    sc.musicTrack = 6;
    sc.name = "ひより";
    sc.caption = "序章　はじまりのアトリエ";
    // Gives each register a value of its own on both sides of zero: register 0 is -500, register
    // 13 is -19, register 14 is 18 and register 26 is 462. Two registers in the wrong order
    // therefore change the text.
    for (std::size_t i = 0; i < sp.registers.size(); ++i)
        sp.registers[i] = std::int16_t(i * 37 - 500);
    return sp;
}

void expectSameSavePoint(const SavePoint& a, const SavePoint& b)
{
    // Equal texts alone would not reveal a field that formatSlot left out of both, so some fields
    // are also compared directly. The pictures are not compared here.
    EXPECT_EQ(story::formatSlot(a), story::formatSlot(b));
    EXPECT_EQ(a.scenario, b.scenario);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.registers, b.registers);
    EXPECT_EQ(a.scene.keyLock, b.scene.keyLock);
    EXPECT_EQ(a.scene.name, b.scene.name);
}

std::vector<std::string> splitCrLf(const std::string& text)
{
    std::vector<std::string> lines;
    // `from` is the start of the line being read and moves past each CR LF. A last piece without
    // one is not returned, but it fails the check after the loop: "a\r\nb" gives one line and
    // leaves `from` at 3 with a size of 4.
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(text.substr(from, at - from));
    EXPECT_EQ(from, text.size()) << "every line ends in CR LF";
    return lines;
}

// ---- The slot text ------------------------------------------------------------------

TEST(SlotText, SeventeenCrLfLinesInTheirOrder)
{
    std::vector<std::string> l = splitCrLf(story::formatSlot(sampleSavePoint(6, 1234)));
    // Has to be an ASSERT, because the lines below index up to l[16].
    ASSERT_EQ(l.size(), 17u);
    EXPECT_EQ(l[0], "6");
    EXPECT_EQ(l[1], "序章　はじまりのアトリエ");
    EXPECT_EQ(l[2], "ひより");
    // Register 0 stands on a line of its own and again at the head of the last line. parseSlot
    // refuses a text in which the two differ, so both must be written from the same value.
    EXPECT_EQ(l[3], "-500");   // register 0
    EXPECT_EQ(l[4], "42");     // the gauge's value
    // The gauge kind 1 is in the low bits, 8 and 16 are the flag bits this scene sets, and the
    // lock mask starts at bit 8: 289 * 256 + 25 = 74009.
    EXPECT_EQ(l[5], std::to_string(1 | 8 | 16 | (0x121 << 8)));
    // Speaker 2, background 7, sheet 3 and pose 5. The four values differ, so any change of their
    // order changes the joined string.
    EXPECT_EQ(l[6] + l[7] + l[8] + l[9], "2735");
    // The two labels come first and their two positions after them, so the pairs are interleaved:
    // 300 belongs with the 6 two lines down, 40 with the 0.
    EXPECT_EQ(l[10], "300");
    EXPECT_EQ(l[11], "40");
    EXPECT_EQ(l[12], "6");
    EXPECT_EQ(l[13], "0");
    EXPECT_EQ(l[14], "1234");
    EXPECT_EQ(l[15], "6");
    // 26 commas separate 27 registers.
    EXPECT_EQ(std::count(l[16].begin(), l[16].end(), ','), 26);
    // Registers 1 and 2 are 37 - 500 = -463 and 74 - 500 = -426. Thirteen characters end inside
    // the third value.
    EXPECT_EQ(l[16].substr(0, 13), "-500,-463,-42");
}

TEST(SlotText, ParsesWhatItWritesAndLineFeedsAlone)
{
    // No scenario file exists in this test: parseSlot judges the text alone, and whether position
    // 99 lies in scenario 12 is left to readSlot and fitsScenario.
    SavePoint sp = sampleSavePoint(12, 99), back;
    std::string text = story::formatSlot(sp);
    ASSERT_TRUE(story::parseSlot(text, back));
    expectSameSavePoint(sp, back);
    std::string lf;
    for (char ch : text)
        if (ch != '\r')
            lf += ch;
    // A fresh record, so that nothing left over from the first parse can make the comparison pass.
    SavePoint fromLf;
    ASSERT_TRUE(story::parseSlot(lf, fromLf));
    expectSameSavePoint(sp, fromLf);
}

TEST(SlotText, PackedFlagsKeepTheKeyLocksAndRefuseUnknownBits)
{
    story::Scene sc, back;
    sc.gaugeKind = 2;
    sc.namePlateOn = true;
    sc.textWindowOn = false;
    // All nine locks on. Shifted up by 8 they fill bits 8 to 16, which makes 1 << 17 in the list
    // of bad values the first bit above them.
    sc.keyLock = 0x1FF;
    ASSERT_TRUE(story::unpackSceneFlags(story::packSceneFlags(sc), back));
    EXPECT_EQ(back.gaugeKind, 2);
    EXPECT_TRUE(back.namePlateOn);
    EXPECT_FALSE(back.textWindowOn);
    EXPECT_EQ(back.keyLock, 0x1FF);
    // The 3 is refused as a gauge kind, since kinds end at 2. The others set bits that have no
    // meaning in the packed value, and -1 sets every bit at once.
    for (std::int32_t bad : {3, 0x20, 0x80, 1 << 17, -1})
        EXPECT_FALSE(story::unpackSceneFlags(bad, back)) << bad;
}

// Each case changes one line of a good slot text (or the whole text).
TEST(SlotText, CorruptedOrForeignTextsAreRefused)
{
    std::vector<std::string> good = splitCrLf(story::formatSlot(sampleSavePoint(6, 100)));
    // A one-line case leaves the other sixteen lines good, so the refusal comes from the changed
    // line or from its disagreement with another. Several numbers sit just past a limit, such as
    // 101 for the gauge value and 10000 for a label.
    struct Case {
        const char* what;
        int line;          // 1..17, 0: the text is `value` itself
        std::string value; // the line's new text
    } cases[] = {
        {"empty file", 0, ""},
        {"16 lines", 0, "6\r\n\r\n\r\n0\r\n0\r\n8\r\n0\r\n0\r\n0\r\n0\r\n-1\r\n-1\r\n0\r\n0\r\n0\r\n0\r\n"},
        {"binary", 0, std::string("\x00\x01\x02\xff", 4)},
        {"scenario 0", 1, "0"},
        {"scenario 100", 1, "100"},
        {"scenario not a number", 1, "six"},
        {"scenario with a sign and spaces", 1, " +6"},
        {"caption not UTF-8", 2, "\xff\xfe"},
        {"name with a control character", 3, "a\tb"},
        {"caption too long", 2, std::string(600, 'x')},
        {"register 0 past 16 bits", 4, "40000"},
        {"register 0 not the register line's", 4, "7"},
        {"gauge value past 100", 5, "101"},
        {"gauge kind 3", 6, "3"},
        {"speaker 9", 7, "9"},
        {"background 100", 8, "100"},
        {"negative pose", 10, "-1"},
        {"label past 9999", 11, "10000"},
        {"negative position", 15, "-5"},
        {"position of eleven digits", 15, "12345678901"},
        {"music track 100", 16, "100"},
        {"26 registers", 17, good[16].substr(0, good[16].rfind(','))},
        {"28 registers", 17, good[16] + ",0"},
        {"a register that is not a number", 17, "x" + good[16].substr(good[16].find(','))},
        {"an empty register", 17, "," + good[16].substr(good[16].find(',') + 1)},
    };
    // The register cases are cut from the good last line: up to its last comma for 26 values, with
    // ",0" added for 28, and with the first value replaced by "x" or by nothing while its comma
    // stays.
    for (const Case& c : cases) {
        std::string text;
        if (c.line == 0) {
            text = c.value;
        } else {
            // A new copy for each case, so that one case's damage does not carry over into the
            // next.
            std::vector<std::string> l = good;
            // Cases count lines from 1, the vector from 0.
            l[std::size_t(c.line - 1)] = c.value;
            for (const std::string& s : l)
                text += s + "\r\n";
        }
        // Scenario 3 and position 7 differ from the 6 and 100 in the text, so a parse that stored
        // either one before failing would change the formatted record.
        SavePoint out = sampleSavePoint(3, 7);
        std::string before = story::formatSlot(out);
        EXPECT_FALSE(story::parseSlot(text, out)) << c.what;
        EXPECT_EQ(story::formatSlot(out), before) << c.what << ": the record is left as it was";
    }
}

TEST(SlotText, LoadCheckReadsBitScenarioMinusOneOfStoryMask1)
{
    // Only storyMask1 is set; the other settings keep their defaults for all the cases.
    app::Settings st;
    struct Case {
        std::int16_t mask;
        int scenario;
        bool allowed;
    } cases[] = {
        {1, 1, true},   {1, 2, false},  {0x20, 6, true},  {0x20, 5, false},
        {std::int16_t(0x8000), 16, true}, {-1, 17, false}, {-1, 0, false}, {-1, -3, false},
    };
    // Scenario 6 reads bit 5, which is 0x20, while scenario 5 reads bit 4 and finds it clear. The
    // mask -1 has all sixteen bits set, so 17, 0 and -3 can only be refused for being out of
    // range. 0x8000 needs its cast because it is negative in 16 bits.
    for (const Case& c : cases) {
        st.storyMask1 = c.mask;
        EXPECT_EQ(story::loadAllowed(st, c.scenario), c.allowed) << c.mask << " " << c.scenario;
    }
}

TEST(SlotText, TimeStampsAsTheSlotsShowThem)
{
    // Month, day, hour, minute and second all have one digit here, so each must be padded with a
    // zero.
    platform::LocalTime t{2025, 3, 7, 9, 5, 0};
    EXPECT_EQ(story::formatSlotDate(t), "2025/03/07");
    EXPECT_EQ(story::formatSlotTime(t), "09:05:00");
}

// ---- Slot files ---------------------------------------------------------------------

struct SlotFilesTest : ::testing::Test {
    TempFolder data{"slot-data"};
    TempFolder user{"slot-user"};
    // Built from user.path, so it must stay declared after `user`. The folder itself is not made
    // here: the first test relies on writeSlot to create it.
    fs::path saves = user.path / "savedata";
    // The text is 6 + 2000 + 1 = 2007 bytes long. It is the only scenario in the folder, so
    // records of scenario 6 can load and those of any other cannot.
    SlotFilesTest() { writeFile(data.path / "ta06.dat", "l0000\n" + std::string(2000, '#') + "\n"); }
};

TEST_F(SlotFilesTest, WrittenAndReadBackIntoAFolderMadeOnTheWay)
{
    SavePoint sp = sampleSavePoint(6, 1500), back;
    ASSERT_TRUE(story::writeSlot(saves, 3, sp));
    EXPECT_EQ(namesIn(saves), std::vector<std::string>{"savedata3.dat"}) << "no picture without one";
    ASSERT_EQ(story::readSlot(saves, 3, data.path, back), story::SlotRead::Loaded);
    expectSameSavePoint(sp, back);
    // Slot 4 was never written. A missing file has a result of its own, apart from Invalid for a
    // file that cannot be used.
    EXPECT_EQ(story::readSlot(saves, 4, data.path, back), story::SlotRead::Missing);
}

TEST_F(SlotFilesTest, PositionsOutsideTheScenarioOrAMissingScenarioAreInvalid)
{
    SavePoint back;
    // The first record points far past the 2007 bytes of ta06.dat, and the second names scenario
    // 7, which has no file. Writing succeeds both times: writeSlot does not compare the record
    // with the scenario, readSlot does.
    for (SavePoint sp : {sampleSavePoint(6, 999999), sampleSavePoint(7, 10)}) {
        ASSERT_TRUE(story::writeSlot(saves, 1, sp));
        EXPECT_EQ(story::readSlot(saves, 1, data.path, back), story::SlotRead::Invalid) << sp.scenario;
    }
    // Here the reading position 10 is good and only the cached label's position, 5000, lies
    // outside the text, so the cache must be checked as well.
    SavePoint cache = sampleSavePoint(6, 10);
    cache.cache.position = 5000;
    ASSERT_TRUE(story::writeSlot(saves, 1, cache));
    EXPECT_EQ(story::readSlot(saves, 1, data.path, back), story::SlotRead::Invalid);
}

TEST(SlotText, PositionsFitTheScenarioText)
{
    // The "k" is byte 22, so 23 is just after it and 24 is the size of the text, the last position
    // that still fits.
    const std::string text = "l0000\nn:あい_\nl0100\nk\n"; // "あ" is bytes 8..10, "l0100" starts at 16
    struct Case {
        std::int32_t position, cachePosition, previousPosition;
        std::int16_t cacheLabel;
        bool fits;
    } cases[] = {
        {23, 16, 0, 100, true},                   // after the "k", cache at "l0100"
        {24, 16, 0, 100, true},                   // the very end
        {25, 16, 0, 100, false},
        {9, 16, 0, 100, false},                   // inside "あ"
        {23, 17, 0, 100, false},                  // a cached label not at a line start
        {23, 17, 0, -1, true},                    // no cached label: its position is not used
        {23, 16, 7, 100, false},                  // the previous label not at a line start
    };
    for (const Case& c : cases) {
        // The previous label keeps the sample's 40, so its position is in use in every case. That
        // is why 7, the colon after the "n", makes the record unfit.
        SavePoint sp = sampleSavePoint(1, c.position);
        sp.cache.label = c.cacheLabel;
        sp.cache.position = c.cachePosition;
        sp.cache.previousPosition = c.previousPosition;
        EXPECT_EQ(story::fitsScenario(sp, text), c.fits) << c.position << " " << c.cachePosition;
    }
    // Position 0 equals the size of the empty text, but the sample's cached position 6 lies past
    // its end.
    EXPECT_FALSE(story::fitsScenario(sampleSavePoint(1, 0), ""));
}

TEST_F(SlotFilesTest, PictureIsKeptBesideTheSlotAndABadOneIsAnEmptyFrame)
{
    // The screen is 1024 x 768 and each picture pixel stands for an 8 x 8 block, which gives 128 x
    // 96.
    raster::Surface screen = raster::makeSurface(raster::kScreenWidth, raster::kScreenHeight);
    raster::fillRect(screen, 0, 0, 512, 768, raster::rgb(200, 40, 10));
    raster::fillRect(screen, 512, 0, 512, 768, raster::rgb(10, 90, 250));
    raster::fillRect(screen, 0, 0, 4, 8, raster::rgb(255, 255, 255)); // half of the first 8 x 8 block
    SavePoint sp = sampleSavePoint(6, 10), back;
    sp.picture = story::shrinkScreen(screen);
    ASSERT_EQ(sp.picture.width, 128);
    ASSERT_EQ(sp.picture.height, 96);
    // Four of the block's eight columns are white, so the pixel is the mean of both colours,
    // rounded down: 227, 147, 132. Taking a single sample from the block would give one of the two
    // colours instead.
    EXPECT_EQ(raster::pixelAt(sp.picture, 0, 0), raster::rgb((255 + 200) / 2, (255 + 40) / 2, (255 + 10) / 2));
    EXPECT_EQ(raster::pixelAt(sp.picture, 127, 95), raster::rgb(10, 90, 250));
    ASSERT_TRUE(story::writeSlot(saves, 2, sp));
    ASSERT_EQ(story::readSlot(saves, 2, data.path, back), story::SlotRead::Loaded);
    ASSERT_EQ(back.picture.width, 128);
    // Column 64 covers screen columns 512 to 519, the first block of the right half, so a picture
    // shifted by one pixel in the file would show the left colour.
    EXPECT_EQ(raster::pixelAt(back.picture, 64, 50), raster::rgb(10, 90, 250));

    // A damaged picture must not cost the player the slot: the read still returns Loaded. `back`
    // holds the good picture from the read before, so width 0 also shows that the old one was
    // cleared.
    writeFile(story::slotPictureFile(saves, 2), "BM broken");
    ASSERT_EQ(story::readSlot(saves, 2, data.path, back), story::SlotRead::Loaded);
    EXPECT_EQ(back.picture.width, 0);

    sp.picture = {};
    ASSERT_TRUE(story::writeSlot(saves, 2, sp)); // a save point without a picture takes the old one away
    EXPECT_FALSE(fs::exists(story::slotPictureFile(saves, 2)));
}

TEST_F(SlotFilesTest, CopyReplacesTheTargetAndRefusesItselfAndAnEmptySource)
{
    ASSERT_TRUE(story::writeSlot(saves, 1, sampleSavePoint(6, 10)));
    // Positions 10 and 20 make the two files differ, which the comparisons of their bytes below
    // depend on.
    ASSERT_TRUE(story::writeSlot(saves, 2, sampleSavePoint(6, 20)));
    std::string one = readFile(story::slotFile(saves, 1));
    EXPECT_EQ(story::copySlot(saves, 1, 1), story::CopyResult::SameSlot);
    EXPECT_EQ(readFile(story::slotFile(saves, 1)), one) << "a copy onto itself loses nothing";
    // Slot 4 has no file. The target must not be touched before the source is known to exist, so
    // slot 2 still has its own bytes.
    EXPECT_EQ(story::copySlot(saves, 4, 2), story::CopyResult::NoSource);
    EXPECT_NE(readFile(story::slotFile(saves, 2)), one);
    EXPECT_EQ(story::copySlot(saves, 1, 2), story::CopyResult::Copied);
    EXPECT_EQ(readFile(story::slotFile(saves, 2)), one);
}

// ---- The slot screen ----------------------------------------------------------------

// XDG_DATA_HOME and HOME pointed at a folder of the test's own, so that deleted slots
// go to a Trash there.
struct HomeTrash {
    TempFolder home{"slot-home"};
    // An empty optional means the variable was not set at all, which differs from being set to an
    // empty string. The destructor needs that to choose between setenv and unsetenv.
    std::optional<std::string> oldData, oldHome;
    HomeTrash()
    {
        // The value is copied into a string at once, because the pointer from getenv may stop
        // being valid when setenv changes the variable.
        if (const char* v = std::getenv("XDG_DATA_HOME"))
            oldData = v;
        if (const char* v = std::getenv("HOME"))
            oldHome = v;
        ::setenv("XDG_DATA_HOME", (home.path / "share").c_str(), 1);
        ::setenv("HOME", home.path.c_str(), 1);
    }
    ~HomeTrash()
    {
        // Runs before the member `home` is destroyed, so the environment no longer points at the
        // folder when it is removed.
        oldData ? (void)::setenv("XDG_DATA_HOME", oldData->c_str(), 1) : (void)::unsetenv("XDG_DATA_HOME");
        oldHome ? (void)::setenv("HOME", oldHome->c_str(), 1) : (void)::unsetenv("HOME");
    }
    fs::path trash() const { return home.path / "share" / "Trash"; }
};

struct SlotScreenTest : programtest::ProgramTest {
    SlotScreenTest() : ProgramTest(programtest::Options{.user = true}) {}
    fs::path saves;
    std::int32_t ta06Size = 0;
    std::int32_t afterSavePoint = 0; // in the shipped prologue, just after its "k"

    void SetUp() override
    {
        // The base must run first: the lines below read the program's data folder.
        ProgramTest::SetUp();
        // The fixture and the program share one path, so files written by a test are the ones the
        // screen finds. The folder is made here because writeFile does not create folders and
        // namesIn needs an existing one.
        saves = p.folders.saveData = user / "savedata";
        fs::create_directories(saves);
        std::string ta06 = readFile(p.folders.data / "ta06.dat");
        ta06Size = std::int32_t(ta06.size());
        // Finds the last line that begins with "k" and steps over the line feed and the "k"
        // itself, so the position is the byte right after the statement.
        afterSavePoint = std::int32_t(ta06.rfind("\nk") + 2);
        p.shell.mode = app::kModeStory;
    }
    // A save point inside the shipped prologue.
    SavePoint prologue(std::int32_t position) const { return sampleSavePoint(6, position); }
    void answer(int code) // what the message box delivers: command 1 with the answer code
    {
        // The box is marked closed before the command arrives. Otherwise question() would go on
        // reporting the old question after the answer.
        p.shell.messageBoxState = 0;
        story::slotScreenCommand(p, code);
    }
    // lastMessage alone is not enough, as it keeps its number after the box has closed. 0 means
    // that no box is open.
    int question() const { return p.shell.messageBoxState == 1 ? p.shell.lastMessage : 0; }
};

TEST_F(SlotScreenTest, SaveInSlot3ThenLoadItInANewProgramContinuesAtTheSamePlace)
{
    p.story.savePoint = prologue(afterSavePoint);
    // Set before the screen opens, since this is the sub-mode that the screen returns to.
    story::setSubMode(p.story, story::kSubReading);
    // The last argument tells where leaving leads: true goes back to the story, false to the
    // character choice.
    story::openSlotScreen(p, story::SlotScreenMode::Save, true);
    EXPECT_EQ(p.story.subMode, story::kSubSlots);
    story::slotScreenCommand(p, 3);
    EXPECT_EQ(p.story.subMode, story::kSubReading) << "saving returns to the story";
    ASSERT_TRUE(fs::exists(story::slotFile(saves, 3)));
    std::string saved = readFile(story::slotFile(saves, 3));

    // The program ends; a new one starts with the same folders and progress.
    auto next = std::make_unique<Program>();
    Program& q = *next;
    programtest::fillProgram(q, programtest::Options{});
    q.folders.user = p.folders.user;
    q.folders.saveData = saves;
    // Bit 5 opens scenario 6. Without it the load check would refuse the slot in the new program.
    q.settings.storyMask1 = 1 << 5;
    q.shell.mode = app::kModeStory;
    story::Context c = story::storyContext(q);
    story::startStory(q.story, c, story::kStartSlotScreen);
    story::openSlotScreen(q, story::SlotScreenMode::Load, false);
    EXPECT_TRUE(q.ui.buttons[3].disabled == 0);
    EXPECT_TRUE(q.ui.buttons[4].disabled != 0) << "an empty slot cannot be loaded";
    story::slotScreenCommand(q, 3);
    // Loading fills the save point and only posts the start command. Nothing runs that command
    // here, so the test calls startStory itself further down.
    EXPECT_EQ(q.shell.pendingCode, program::kCommandStartStory);
    EXPECT_EQ(q.shell.pendingArg, story::kStartFromSavePoint);
    EXPECT_EQ(story::formatSlot(q.story.savePoint), saved);

    story::startStory(q.story, c, story::kStartFromSavePoint);
    EXPECT_EQ(q.story.file.number, 6);
    EXPECT_EQ(q.story.reader.position, afterSavePoint);
    EXPECT_EQ(q.story.registers, p.story.savePoint.registers);
    EXPECT_EQ(q.story.scene.caption, p.story.savePoint.scene.caption);
}

TEST_F(SlotScreenTest, LoadOfAChapterNotReachedIsRefusedWith414AndChangesNothing)
{
    ASSERT_TRUE(story::writeSlot(saves, 2, prologue(0)));
    // Position 6 against the slot's 0, so a load that went through would change the formatted save
    // point.
    p.story.savePoint = prologue(6);
    std::string before = story::formatSlot(p.story.savePoint);
    // Bit 4 is scenario 5, while the slot's scenario 6 needs bit 5.
    p.settings.storyMask1 = 1 << 4; // chapter 5 only
    story::openSlotScreen(p, story::SlotScreenMode::Load, true);
    story::slotScreenCommand(p, 2);
    // messageRequest counts errors from 400: 14 is message 414, just as 64 and 59 in the tests
    // below are 464 and 459.
    EXPECT_EQ(p.shell.messageRequest, 14);
    EXPECT_EQ(p.shell.pendingCode, 0);
    EXPECT_EQ(story::formatSlot(p.story.savePoint), before);
}

TEST_F(SlotScreenTest, CorruptedSlotFilesAreRefusedWith464AndChangeNothing)
{
    std::string good = story::formatSlot(prologue(0));
    // In the last case rfind starts at the final digit, before the CR LF, and finds the comma
    // ahead of register 26. Removing two characters there turns "425,462" into "42562", which
    // leaves 26 registers.
    const std::string cases[] = {
        good.substr(0, good.find("\r\n") + 2),                       // one line
        "0" + good.substr(good.find("\r\n")),                          // scenario 0
        story::formatSlot(prologue(ta06Size + 1)),                    // past the end of the scenario
        std::string(good).replace(good.rfind(",", good.size() - 3), 2, ""), // 26 registers
    };
    // Every scenario bit is set, so the refusal cannot come from the story mask.
    p.settings.storyMask1 = -1;
    p.story.savePoint = prologue(6);
    std::string before = story::formatSlot(p.story.savePoint);
    for (const std::string& text : cases) {
        writeFile(story::slotFile(saves, 1), text);
        story::openSlotScreen(p, story::SlotScreenMode::Load, true);
        // Cleared in each round, or the 64 of the previous case would satisfy the check.
        p.shell.messageRequest = 0;
        story::slotScreenCommand(p, 1);
        EXPECT_EQ(p.shell.messageRequest, 64) << text;
        EXPECT_EQ(p.shell.pendingCode, 0);
        EXPECT_EQ(story::formatSlot(p.story.savePoint), before);
        EXPECT_EQ(readFile(story::slotFile(saves, 1)), text) << "the file is left alone";
    }
}

TEST_F(SlotScreenTest, SavingAndRetryWaitForTheFirstSavePoint)
{
    // The story has no save point yet. Buttons 1 to 5 are the slots and 6 is retry, and all of
    // them depend on one.
    story::openSlotScreen(p, story::SlotScreenMode::Save, true);
    for (int b : {1, 2, 3, 4, 5, 6})
        EXPECT_NE(p.ui.buttons[b].disabled, 0) << b;
    // The command is sent although its button is disabled: the command must refuse by itself and
    // not rely on the button.
    story::slotScreenCommand(p, 1);
    EXPECT_EQ(question(), 360);
    EXPECT_TRUE(namesIn(saves).empty()) << "no empty record is written";
    p.shell.messageBoxState = 0;
    story::slotScreenCommand(p, 6);
    EXPECT_EQ(p.shell.pendingCode, 0);

    p.story.savePoint = prologue(0);
    // The screen is opened again because the button states checked next are to reflect the new
    // save point.
    story::openSlotScreen(p, story::SlotScreenMode::Save, true);
    EXPECT_EQ(p.ui.buttons[1].disabled, 0);
    story::slotScreenCommand(p, 6);
    EXPECT_EQ(p.shell.pendingCode, program::kCommandStartStory);
    EXPECT_EQ(p.shell.pendingArg, story::kStartFromSavePoint);
}

TEST_F(SlotScreenTest, CopyAsksBeforeOverwritingAndDoesNothingOnNo)
{
    ASSERT_TRUE(story::writeSlot(saves, 1, prologue(0)));
    ASSERT_TRUE(story::writeSlot(saves, 2, prologue(6)));
    std::string one = readFile(story::slotFile(saves, 1)), two = readFile(story::slotFile(saves, 2));
    story::openSlotScreen(p, story::SlotScreenMode::Load, true);
    // Command 11 takes its source from the selected slot, so the selection has to be set first.
    p.story.slots.selected = 1;
    story::slotScreenCommand(p, 11); // slot 1 is the source
    EXPECT_EQ(p.story.slots.copySource, 1);
    EXPECT_NE(p.ui.buttons[11 + 1].disabled, 0) << "no copy onto the source itself";
    EXPECT_EQ(p.ui.buttons[11 + 2].disabled, 0);

    // Commands 12 to 16 name the target, 11 plus the slot number. An occupied target only brings
    // up the question; the copy waits for code 102.
    story::slotScreenCommand(p, 13); // onto slot 2
    EXPECT_EQ(question(), 302);
    EXPECT_EQ(p.ui.answerCodes[0], 102);
    EXPECT_EQ(p.ui.answerCodes[1], 0) << "No posts nothing";
    // Answering No closes the box and sends no command. The source stays chosen, so the same
    // target can be picked again below without another command 11.
    p.shell.messageBoxState = 0;
    EXPECT_EQ(readFile(story::slotFile(saves, 2)), two);

    story::slotScreenCommand(p, 13);
    answer(102);
    EXPECT_EQ(readFile(story::slotFile(saves, 2)), one);
    EXPECT_EQ(p.story.slots.copySource, 0);

    // Onto an empty slot there is nothing to ask; onto itself is refused.
    p.story.slots.selected = 2;
    // Slot 2 becomes the source and 16 is 11 + 5, the empty slot 5, so the copy happens at once.
    story::slotScreenCommand(p, 11);
    story::slotScreenCommand(p, 16);
    EXPECT_EQ(question(), 0);
    EXPECT_EQ(readFile(story::slotFile(saves, 5)), one);
    // The selection is still 2, so slot 2 is the source again and command 13 aims at the source
    // itself.
    story::slotScreenCommand(p, 11);
    story::slotScreenCommand(p, 13);
    EXPECT_EQ(question(), 358);
}

TEST_F(SlotScreenTest, DeleteAsksAndMovesTheSlotAndItsPictureToTheTrash)
{
    // Must exist before the deletion, so that the slot goes into this folder's Trash and not into
    // that of the user running the tests.
    HomeTrash home;
    SavePoint sp = prologue(0);
    // An empty picture would not be written, and the checks on the .bmp file below need one.
    sp.picture = raster::makeSurface(story::kSlotPictureWidth, story::kSlotPictureHeight);
    ASSERT_TRUE(story::writeSlot(saves, 4, sp));
    std::string bytes = readFile(story::slotFile(saves, 4));
    story::openSlotScreen(p, story::SlotScreenMode::Load, true);
    p.story.slots.selected = 4;
    story::slotScreenCommand(p, 10);
    EXPECT_EQ(question(), 303);
    EXPECT_EQ(p.ui.answerCodes[0], 100);
    EXPECT_EQ(p.ui.answerCodes[1], 0);
    p.shell.messageBoxState = 0; // No
    EXPECT_TRUE(fs::exists(story::slotFile(saves, 4)));

    // Slot 5 gets a file so that deleting the wrong slot would be noticed. The slot must be
    // remembered when the question is asked, because the selection may move before the answer.
    ASSERT_TRUE(story::writeSlot(saves, 5, prologue(6)));
    story::slotScreenCommand(p, 10);
    p.story.slots.selected = 5; // the pointer crosses slot 5 on its way to "Yes"
    answer(100);
    EXPECT_TRUE(fs::exists(story::slotFile(saves, 5))) << "only the slot asked about goes";
    EXPECT_FALSE(fs::exists(story::slotFile(saves, 4)));
    EXPECT_FALSE(fs::exists(story::slotPictureFile(saves, 4)));
    // The name and the bytes are unchanged in the Trash, and the info file's Path entry holds the
    // encoded original place, so the slot can be restored.
    EXPECT_EQ(readFile(home.trash() / "files" / "savedata4.dat"), bytes);
    EXPECT_TRUE(fs::exists(home.trash() / "files" / "savedata4.bmp"));
    std::string info = readFile(home.trash() / "info" / "savedata4.dat.trashinfo");
    EXPECT_NE(info.find("Path=" + platform::trashPathEncode(story::slotFile(saves, 4).string())), std::string::npos)
        << info;
    EXPECT_NE(p.ui.buttons[4].disabled, 0) << "the screen shows the slot empty";
}

TEST_F(SlotScreenTest, ATrashThatRefusesKeepsTheSlotWith459)
{
    HomeTrash home;
    // A plain file takes the place of the "share" folder, so no Trash can be created below it and
    // the move has to fail.
    writeFile(home.home.path / "share", "a file where the data folder should be");
    ASSERT_TRUE(story::writeSlot(saves, 1, prologue(0)));
    story::openSlotScreen(p, story::SlotScreenMode::Load, true);
    p.story.slots.selected = 1;
    story::slotScreenCommand(p, 10);
    answer(100);
    EXPECT_EQ(p.shell.messageRequest, 59);
    EXPECT_TRUE(fs::exists(story::slotFile(saves, 1)));
}

TEST_F(SlotScreenTest, LeavingReturnsToTheStoryOrToTheCharacterChoice)
{
    story::setSubMode(p.story, story::kSubReading);
    story::openSlotScreen(p, story::SlotScreenMode::Load, true);
    // True means the screen used the key. Opened from the story, it goes straight back to reading
    // and posts no command.
    EXPECT_TRUE(story::slotScreenKey(p, platform::keys::kVkEscape, 0));
    EXPECT_EQ(p.story.subMode, story::kSubReading);
    EXPECT_EQ(p.shell.pendingCode, 0);

    story::openSlotScreen(p, story::SlotScreenMode::Load, false);
    story::slotScreenCommand(p, 9);
    EXPECT_EQ(p.shell.pendingCode, program::kCommandToCharacterChoice);
}

TEST_F(SlotScreenTest, TheSavePointPictureIsTakenAtTheFirstPaintAfterIt)
{
    p.story.savePoint = prologue(0);
    p.story.subMode = story::kSubReading;
    p.story.pageState = story::kPageEffect;
    raster::fillRect(p.surfaces.back, 0, 0, 1024, 768, raster::rgb(30, 60, 90));
    // The first number is the direction, 1 for out and 2 for in, then come the length in ticks and
    // the current tick. Only the start of a fade out has the whole scene on the back surface.
    p.story.effect = {2, 30, 1}; // fading in: the scene is not there yet
    story::keepSavePointPicture(p);
    EXPECT_EQ(p.story.savePoint.picture.width, 0);
    p.story.effect = {1, 30, 10}; // a third of the way into a fade out
    story::keepSavePointPicture(p);
    EXPECT_EQ(p.story.savePoint.picture.width, 0);
    p.story.effect = {1, 30, 1}; // the first tick of a fade out still shows the scene
    story::keepSavePointPicture(p);
    ASSERT_EQ(p.story.savePoint.picture.width, 128);
    EXPECT_EQ(raster::pixelAt(p.story.savePoint.picture, 10, 10), raster::rgb(30, 60, 90));
    // The surface turns black and the call is repeated. A save point that already has a picture
    // keeps it, so later paints cannot replace the scene.
    raster::fillRect(p.surfaces.back, 0, 0, 1024, 768, 0);
    story::keepSavePointPicture(p);
    EXPECT_EQ(raster::pixelAt(p.story.savePoint.picture, 10, 10), raster::rgb(30, 60, 90)) << "kept once";
}

// ---- Progress reaches the settings file at once -------------------------------------

using ProgressSaveTest = storytest::StoryTest;

TEST_F(ProgressSaveTest, WritingAProgressValueAsksForTheSettingsOnlyWhenItChanged)
{
    struct Case {
        const char* line;
        bool write;
    } cases[] = {
        {"A6,Ay5", true},  // story mask 1 gains bit 5
        {"A6,Ay5", false}, // already set
        {"A40,Ay2", true}, // affection rises
        {"A30,Ay2", false}, // affection never falls
        {"A7,Ay4", true},  // points
        {"A7,Ay4", false},
        {"A1,Ay0", false}, // the try-on result is not in the settings
    };
    // The cases run in order on the same story and build on each other: the second line finds bit
    // 5 already set by the first, and 30 is refused because 40 was stored before it.
    for (const Case& c : cases) {
        // Reset for each line, so that the flag read below was raised by this line alone.
        s.requests = {};
        playLine(c.line);
        EXPECT_EQ(s.requests.saveSettings, c.write) << c.line;
    }
}

TEST_F(SlotScreenTest, AProgressChangeWritesTheSettingsFileInTheSameTick)
{
    p.folders.user = user;
    fs::path file = p.folders.settingsFile();
    ASSERT_FALSE(fs::exists(file));
    story::Context c = story::storyContext(p);
    // Value 6 sets bit 5 of the mask, 32, which is the first field of the settings file. The write
    // only raises a request; the file is checked after the two calls that follow.
    story::writeProgressValue(p.story, c, story::kProgressStoryMask1, 6);
    story::carryOutRequests(p);
    app::applyRepaintFlags(p);
    std::string text = readFile(file);
    EXPECT_EQ(text.substr(0, text.find(',')), "32");

    // A settings file that cannot be replaced (a folder in its place): reported once a
    // run, the values kept in memory.
    fs::remove(file);
    // The folder has the file's own name, so replacing the settings file fails on each of the two
    // writes below.
    fs::create_directory(file);
    for (int bit : {7, 8}) {
        story::writeProgressValue(p.story, c, story::kProgressStoryMask1, std::int16_t(bit));
        story::carryOutRequests(p);
        app::applyRepaintFlags(p);
        // The first failure shows message 357 and the second stays silent, though its value
        // changed as well.
        EXPECT_EQ(question(), bit == 7 ? 357 : 0) << bit;
        // Closes the box, so that the next round's question() does not report this one again.
        p.shell.messageBoxState = 0;
    }
    // Bits 5, 6 and 7 from the values 6, 7 and 8: a failed write does not undo the change in
    // memory.
    EXPECT_EQ(p.settings.storyMask1, 32 | 64 | 128);
}

} // namespace
