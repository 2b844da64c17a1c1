// The scenario interpreter: statements against the registers they leave (every operator
// in both forms, wrap-around, indexes out of range), conditions and separators, labels
// and jumps with the label cache, progress values, screen switches, texts, choices and
// effects handed to the story screen, and the ends of reading.
#include "story_fixture.h"

#include "program/screen_protocol.h"
#include "story/interpreter.h"
#include "story/scenario_file.h"
#include "story/statement.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using storytest::StoryFilesTest;
using storytest::StoryTest;
using story::Stop;

struct RegisterCase {
    const char* line;
    std::vector<std::pair<char, int>> expected; // register ('0' or 'A'..'Z') and value
};

const RegisterCase kRegisterCases[] = {
    // Assignment, register values as numbers, negation, register 0.
    {"A5,B=A,B+3", {{'A', 5}, {'B', 8}}},
    {"A|3", {{'A', -3}}},
    {"B4,A=|B", {{'A', -4}}},
    {"B4,A5B", {{'A', 4}}},         // a further letter replaces the number
    {"B4,AB7", {{'A', 47}}},        // and digits go on accumulating after it
    {"5", {{'0', 5}}},              // no register named: register 0
    {"A3,A", {{'A', 0}}},           // a register alone takes the number 0
    {"A3,A=", {{'A', 0}}},
    // "=" and "==".
    {"A==4", {{'A', 15}}},
    {"A==0", {{'A', 0}}},
    {"A==16", {{'A', -1}}},
    {"A5,A==17", {{'A', 5}}},       // a mask count outside 0..16 does nothing
    {"A5,A==|1", {{'A', 5}}},
    // "+", "++", "-", "--".
    {"A7,A+3", {{'A', 10}}},
    {"A7,A++", {{'A', 8}}},
    {"A7,A++9", {{'A', 8}}},
    {"A7,A-3", {{'A', 4}}},
    {"A7,A--", {{'A', 6}}},
    {"A7,A=+3", {{'A', 8}}},        // two operator characters: the last one's double form
    {"A7,A+++", {{'A', 7}}},        // three or more do nothing
    // "*", "/", "%" and their double forms.
    {"A7,A*3", {{'A', 21}}},
    {"A7,A**3", {{'A', 7}}},
    {"A7,A/2", {{'A', 3}}},
    {"A|7,A/2", {{'A', -3}}},       // truncating
    {"A7,A/0", {{'A', 7}}},
    {"A7,A//2", {{'A', 7}}},
    {"A7,A%3", {{'A', 1}}},
    {"A|7,A%3", {{'A', -1}}},
    {"A7,A%0", {{'A', 7}}},
    {"A7,A%%0", {{'A', 7}}},
    // "^": the set bits among the 15 low bits of n.
    {"A^7", {{'A', 3}}},
    {"A^|1", {{'A', 15}}},
    {"B12,A^B", {{'A', 2}}},
    {"A9,A^^7", {{'A', 9}}},
    // "~": clearing R..R+n-1 or R..Z; ranges leaving the registers do nothing.
    {"A1,B2,C3,Z4,B~", {{'A', 1}, {'B', 0}, {'C', 0}, {'Z', 0}}},
    {"A1,B2,C3,A~2", {{'A', 0}, {'B', 0}, {'C', 3}}},
    {"5,A3,B4,~2", {{'0', 0}, {'A', 0}, {'B', 4}}},
    {"Y1,Z5,Y~2", {{'Y', 0}, {'Z', 0}}},
    {"Y1,Z5,Z~2", {{'Y', 1}, {'Z', 5}}},
    {"A5,A~|1", {{'A', 5}}},
    {"A1,B2,A~~1", {{'A', 1}, {'B', 2}}}, // a shuffle needs two registers
    {"Y1,Z2,Y~~3", {{'Y', 1}, {'Z', 2}}}, // and must stay inside them
    {"A1,B2,A~~2", {{'A', 2}, {'B', 1}}}, // two registers always swap
    // Signed 16-bit wrap-around, computed wide and narrowed.
    {"A32767,A+1", {{'A', -32768}}},
    {"A|32767,A-2", {{'A', 32767}}},
    {"A32767,A++", {{'A', -32768}}},
    {"A300,A*300", {{'A', 24464}}},
    {"A|32767,A--,A/|1", {{'A', -32768}}},
    {"A|32767,A--,A%|1", {{'A', 0}}},
    {"A|32768", {{'A', -32768}}},
    {"A99999", {{'A', -31073}}},    // the digits wrap as they accumulate
    // Bits, numbered from 1: "i", "o" and the low-bit forms "ii", "oo".
    {"Ai3", {{'A', 4}}},
    {"Ai16", {{'A', -32768}}},
    {"Ai17", {{'A', 0}}},
    {"Ai0", {{'A', 0}}},
    {"Aii4", {{'A', 15}}},
    {"Aii16", {{'A', -1}}},
    {"Aii17", {{'A', 0}}},
    {"A|1,Ao1", {{'A', -2}}},
    {"A|1,Aoo4", {{'A', -16}}},
    {"A|1,Ao0", {{'A', -1}}},
    {"A|1,Aoo17", {{'A', -1}}},
    // The pending value: "p" of a number or of register R + n, "pp" into register R + n.
    {"B7,Ap1,Cpp", {{'C', 7}}},
    {"p42,App1", {{'B', 42}}},
    {"p42,pp3", {{'C', 42}}},
    {"p|5,pp", {{'0', -5}}},
    {"B3,p9,BppB", {{'E', 9}}},     // an index in a register: register B + B
    {"p42,Zpp1", {{'Z', 0}}},       // register 27 does not exist
    {"p42,Zpp|27,App", {{'0', 0}, {'A', 42}}},
    {"p8,B9,Zp1,App", {{'A', 8}}},  // nor does reading it change the pending value
    // Statement characters a statement ignores, and comments.
    {"A5#B6", {{'A', 5}, {'B', 0}}},
    {"A5  B6", {{'A', 5}, {'B', 6}}},
    {"A5,,B6", {{'A', 5}, {'B', 6}}},
    {"A5,Ar7,Av7,Ahh3,Arr,B1", {{'A', 5}, {'B', 1}}},
};

TEST_F(StoryTest, RegisterStatementsLeaveTheTabledValues)
{
    for (const RegisterCase& k : kRegisterCases) {
        s = story::StoryState{};
        ASSERT_EQ(playLine(k.line), Stop::Waiting) << k.line;
        for (auto [name, value] : k.expected)
            EXPECT_EQ(reg(name), value) << k.line << ": register " << name;
    }
}

TEST_F(StoryTest, RandomOperatorsStayInTheirRangeAndPermute)
{
    std::set<int> seen;
    for (int run = 0; run < 200; ++run) {
        s = story::StoryState{};
        playLine("A%%6,B%%|4,C1,D2,E3,F4,G5,C~~5");
        EXPECT_GE(reg('A'), 0);
        EXPECT_LT(reg('A'), 6);
        EXPECT_GE(reg('B'), 0);
        EXPECT_LT(reg('B'), 4);
        seen.insert(reg('A'));
        std::multiset<int> permuted = {reg('C'), reg('D'), reg('E'), reg('F'), reg('G')};
        EXPECT_EQ(permuted, (std::multiset<int>{1, 2, 3, 4, 5}));
        // Each register swaps with a later one: none keeps its value.
        for (char r = 'C'; r <= 'G'; ++r)
            EXPECT_NE(reg(r), r - 'C' + 1);
    }
    EXPECT_EQ(seen.size(), 6u);
}

struct ConditionCase {
    const char* line; // followed by ",Z1"
    bool goesOn;
};

const ConditionCase kConditionCases[] = {
    {"A5,A?5", true},    {"A5,A?4", false},   {"A5,A!4", true},    {"A5,A!5", false},
    {"A5,A<6", true},    {"A5,A<5", false},   {"A5,A>4", true},    {"A5,A>5", false},
    {"A5,A{5", true},    {"A5,A{4", false},   {"A5,A}5", true},    {"A5,A}6", false},
    // Double forms test the bit count of the 15 low bits.
    {"A5,A??2", true},   {"A5,A!!2", false},  {"A5,A<<3", true},   {"A5,A>>1", true},
    {"A5,A{{2", true},   {"A5,A}}3", false},  {"A|1,A??15", true},
    // "f" and "x": bit n set or clear; bits outside 1..16 are neither.
    {"A5,Af3", true},    {"A5,Af2", false},   {"A5,Ax2", true},    {"A5,Ax3", false},
    {"A5,Af17", false},  {"A5,Ax17", false},  {"A5,Ax0", false},   {"A|32768,Af16", true},
    // ";" joins tests: the "," after them goes on when any was true.
    {"A6,A?5;A?6", true}, {"A5,A?5;A?6", true}, {"A7,A?5;A?6", false},
    // A space separates as "," does.
    {"A6 A?5", false},   {"A5 A?5", true},
    // Non-tests are true; "gg" without a mark is false.
    {"A5,B+1", true},    {"gg", false},
};

TEST_F(StoryTest, TestsDecideWhetherTheLineGoesOn)
{
    for (const ConditionCase& k : kConditionCases) {
        s = story::StoryState{};
        playLine(std::string(k.line) + ",Z1");
        EXPECT_EQ(reg('Z'), k.goesOn ? 1 : 0) << k.line;
    }
    // ";" always goes on itself.
    playLine("A7,A?5;Z2");
    EXPECT_EQ(reg('Z'), 2);
}

TEST_F(StoryTest, CommentLinesAndEmptyLinesDoNothing)
{
    EXPECT_EQ(play("l0000\n#A5\n\t#B6\n\n   \nC7\nw1\n"), Stop::Waiting);
    EXPECT_EQ(reg('A'), 0);
    EXPECT_EQ(reg('B'), 0);
    EXPECT_EQ(reg('C'), 7);
}

// ---- Labels and jumps -------------------------------------------------------------------

TEST_F(StoryTest, ConditionalJumpsReachTheirLabel)
{
    const std::string text = "l0000\nA6\nA?5;A?6,j12\nn:NG_\nl0012\nn:OK_\nA?5,j13\nn:END_\nzz2\nl0013\nn:BAD_\n";
    ASSERT_EQ(play(text), Stop::Waiting);
    EXPECT_EQ(story::textAhead(s), "OK_");
    ASSERT_EQ(typeText(), Stop::Waiting);
    EXPECT_EQ(story::textAhead(s), "END_");
    EXPECT_EQ(s.lastLabel, 12);
}

TEST_F(StoryTest, LabelLinesMatchFourDigitsExactly)
{
    EXPECT_TRUE(story::isLabelLine("l0012", 12));
    EXPECT_TRUE(story::isLabelLine("l0012,A5", 12));
    EXPECT_TRUE(story::isLabelLine("l0012:text", 12));
    EXPECT_FALSE(story::isLabelLine("l00120", 12));
    EXPECT_FALSE(story::isLabelLine("l012", 12));
    EXPECT_FALSE(story::isLabelLine(" l0012", 12));
    EXPECT_FALSE(story::isLabelLine("l0012", -12));
    EXPECT_EQ(story::labelOfLine("l9999"), 9999);
    EXPECT_EQ(story::labelOfLine("A5"), -1);
    // A label's digits may run straight into a statement.
    ASSERT_EQ(play("l0000\nj5\nl0005A9\nw1\n"), Stop::Waiting);
    EXPECT_EQ(reg('A'), 9);
}

TEST_F(StoryTest, LabelsAtMultiplesOfHundredAreCachedAsTheyArePassed)
{
    const std::string text = "l0000\nA1\nl0150\nl0200\nB1\nw1\n";
    ASSERT_EQ(play(text), Stop::Waiting);
    EXPECT_EQ(s.cache.label, 200);
    EXPECT_EQ(s.cache.position, std::int32_t(text.find("l0200")));
    EXPECT_EQ(s.cache.previousLabel, 0); // label 0, found by the first jump
    EXPECT_EQ(s.lastLabel, 200);
}

TEST_F(StoryTest, SearchStartsAtTheNearestCachedLabelBelow)
{
    story::LabelCache cache;
    EXPECT_EQ(story::searchStart(cache, 50), 0);
    story::cacheLabel(cache, 100, 40);
    story::cacheLabel(cache, 300, 90);
    EXPECT_EQ(cache.previousLabel, 100);
    EXPECT_EQ(story::searchStart(cache, 350), 90);
    EXPECT_EQ(story::searchStart(cache, 300), 90);
    EXPECT_EQ(story::searchStart(cache, 200), 40);
    EXPECT_EQ(story::searchStart(cache, 99), 0);
    story::cacheLabel(cache, 300, 95); // the same label moves, the previous one stays
    EXPECT_EQ(cache.previousLabel, 100);
    EXPECT_EQ(cache.position, 95);
}

TEST_F(StoryTest, TheLabelSearchWrapsToTheStartOnce)
{
    const std::string text = "l0000\nl0300\nn:THREE_\nl0200\nj300\n";
    std::int32_t at200 = std::int32_t(text.find("l0200"));
    EXPECT_EQ(story::findLabel(text, 300, at200), std::int32_t(text.find("l0300")));
    EXPECT_EQ(story::findLabel(text, 0, at200), 0);
    EXPECT_EQ(story::findLabel(text, 400, at200), story::kNoPosition);
    EXPECT_EQ(story::findLabel(text, 10000, 0), story::kNoPosition);
    // Through the interpreter: label 300 lies after the cached 200 by number, before it
    // in the file.
    story::openScenarioText(s, 1, text);
    ASSERT_TRUE(story::jumpToLabel(s, c, 200));
    ASSERT_EQ(story::runInterpreter(s, c), Stop::Waiting);
    EXPECT_EQ(story::textAhead(s), "THREE_");
    EXPECT_EQ(s.cache.label, 300);
    EXPECT_EQ(s.cache.previousLabel, 200);
}

TEST_F(StoryTest, MarkJumpsAndReturnsToTheLineAfterIt)
{
    // "g" keeps the line after its own; "gg" goes back there and skips the rest of its line.
    ASSERT_EQ(play("l0000\ng100,C1\nZ1\nw1\nl0100\nA5\ngg,B1\nn:never_\n"), Stop::Waiting);
    EXPECT_EQ(reg('A'), 5);
    EXPECT_EQ(reg('B'), 0);
    EXPECT_EQ(reg('C'), 0);
    EXPECT_EQ(reg('Z'), 1);
    EXPECT_EQ(s.pageState, story::kPageEffect);
    // Without a mark "gg" only ends its line.
    s = story::StoryState{};
    ASSERT_EQ(play("l0000\ngg,B1\nC1\nw1\n"), Stop::Waiting);
    EXPECT_EQ(reg('B'), 0);
    EXPECT_EQ(reg('C'), 1);
}

TEST_F(StoryTest, ComputedJumpsUseTheRegister)
{
    ASSERT_EQ(play("l0000\nA2,Aj10\nl0010\nZ1\nw1\nl0012\nZ2\nw1\n"), Stop::Waiting);
    EXPECT_EQ(reg('Z'), 2);
}

TEST_F(StoryFilesTest, JumpsAcrossFilesOpenTheOtherFile)
{
    writeScenario(2, "l0000\nl0005\nn:TWO_\n");
    writeScenario(1, "l0000\nA7,p2,jj5\n");
    story::startStory(s, c, 1);
    ASSERT_EQ(story::runInterpreter(s, c), Stop::Waiting);
    EXPECT_EQ(s.file.number, 2);
    EXPECT_EQ(story::textAhead(s), "TWO_");
    EXPECT_EQ(reg('A'), 0); // registers are cleared with every file opened
    EXPECT_EQ(s.pendingValue, 2);
    // The pending value 0 or the open file: a jump in the file.
    for (const char* line : {"p0,jj5", "p1,jj5"}) {
        writeScenario(1, std::string("l0000\n") + line + "\nl0005\nn:ONE_\n");
        story::startStory(s, c, 1);
        ASSERT_EQ(story::runInterpreter(s, c), Stop::Waiting) << line;
        EXPECT_EQ(s.file.number, 1) << line;
        EXPECT_EQ(story::textAhead(s), "ONE_") << line;
    }
}

// ---- Progress values --------------------------------------------------------------------

TEST_F(StoryTest, ProgressValuesAreWrittenByTheirRules)
{
    playLine("A1,Ay5,A6,Ay5,A1,Ay6,A50,Ay2,A30,Ay2,A2,Ay9,A7,Ay4");
    EXPECT_EQ(settings.storyMask1, 33);
    EXPECT_EQ(settings.storyMask2, 1);
    EXPECT_EQ(settings.progressFlags, 2);
    EXPECT_EQ(settings.points, 7);
    EXPECT_EQ(settings.affection[0], 50); // never lowered
    EXPECT_EQ(s.scene.gaugeShown, 30);    // the gauge shows what was written

    settings = app::Settings{};
    playLine("A3,Ay1,A150,Ay2,A20000,Ay4,A0,Ay7,A20,Ay8,A2,Ay0,A|9,Ay3");
    EXPECT_EQ(menu.currentCharacter, 2);
    EXPECT_EQ(settings.affection[2], 100);
    EXPECT_EQ(settings.points, 10000);
    EXPECT_EQ(settings.privateMask1, 1);          // v limited to 1..15: bit 0
    EXPECT_EQ(settings.privateMask2, 1 | 0x4000); // and bit 14
    EXPECT_EQ(s.tryOnResult, 2);
    EXPECT_EQ(s.lowestScore, -9);

    playLine("A9,Ay1,A|5,Ay4,A0,Ay1");
    EXPECT_EQ(menu.currentCharacter, 0);
    EXPECT_EQ(settings.points, 0);
    playLine("A9,Ay1");
    EXPECT_EQ(menu.currentCharacter, 4);

    // Values outside 0..14 are neither written nor read; 14, the judgement's weakest
    // topic, is only read.
    app::Settings before = settings;
    s.weakestTopic = 4;
    playLine("A3,Ay15,Ay|1,B7,Byy15,Byy|1,Ay14,Cyy14");
    EXPECT_EQ(reg('B'), 7);
    EXPECT_EQ(reg('C'), 4);
    EXPECT_EQ(s.weakestTopic, 4);
    EXPECT_EQ(settings.storyMask1, before.storyMask1);
    EXPECT_EQ(settings.lightingMask, before.lightingMask);
}

TEST_F(StoryTest, ProgressValuesAreReadWhole)
{
    settings.storyMask1 = 5;
    settings.storyMask2 = 6;
    settings.privateMask1 = 7;
    settings.privateMask2 = 8;
    settings.progressFlags = 9;
    settings.makeupMask = 10;
    settings.accessoryMask = 11;
    settings.backgroundMask = 12;
    settings.lightingMask = 13;
    settings.points = 4;
    settings.affection[3] = 77;
    menu.currentCharacter = 3;
    s.tryOnResult = 1;
    s.lowestScore = 42;
    std::string line;
    for (int n = 0; n <= 13; ++n)
        line += (n ? "," : "") + std::string(1, char('A' + n)) + "yy" + std::to_string(n);
    playLine(line);
    const int expected[] = {1, 4, 77, 42, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    for (int n = 0; n <= 13; ++n)
        EXPECT_EQ(reg(char('A' + n)), expected[n]) << "value " << n;
    // The try-on's values survive the start of story mode.
    story::startStory(s, c, story::kStartSlotScreen);
    EXPECT_EQ(s.tryOnResult, 1);
    EXPECT_EQ(s.lowestScore, 42);
    EXPECT_EQ(s.subMode, story::kSubSlots);
}

// ---- The scene, screen switches, texts, choices and effects ----------------------------

TEST_F(StoryTest, SpeakersPosesAndPicturesFollowTheCommands)
{
    struct Case {
        const char* line;
        int speaker, pose, sheet, background;
    };
    const Case cases[] = {
        {"a", 1, 0, 0, 0},          {"a3", 1, 3, 0, 0},       {"b", 2, 0, 0, 0},
        {"bb4", 3, 4, 0, 0},        {"a2,n", 0, 2, 0, 0},     {"n5", 0, 5, 0, 0},
        {"c6", 0, 6, 0, 0},         {"c6,cc7", 0, 0, 7, 0},   {"cc100", 0, 0, 0, 0},
        {"d12", 0, 0, 0, 12},       {"d12,d|1,d100", 0, 0, 0, 12}, {"A2,Ab3,Ad4", 2, 5, 0, 6},
        {"c3,a|1,c|2", 1, 3, 0, 0},
    };
    for (const Case& k : cases) {
        s = story::StoryState{};
        playLine(k.line);
        EXPECT_EQ(s.scene.speaker, k.speaker) << k.line;
        EXPECT_EQ(s.scene.pose, k.pose) << k.line;
        EXPECT_EQ(s.scene.sheet, k.sheet) << k.line;
        EXPECT_EQ(s.scene.background, k.background) << k.line;
    }
}

TEST_F(StoryTest, ScreenSwitchesSetTheirFlags)
{
    playLine("z0");
    EXPECT_FALSE(s.scene.namePlateOn);
    EXPECT_EQ(s.scene.gaugeKind, 0);
    playLine("z1,70,z2");
    EXPECT_TRUE(s.scene.namePlateOn);
    EXPECT_EQ(s.scene.gaugeKind, 1);
    EXPECT_EQ(s.scene.gaugeShown, 70);
    playLine("200,z3");
    EXPECT_EQ(s.scene.gaugeKind, 2);
    EXPECT_EQ(s.scene.gaugeShown, 100); // register 0 limited to 0..100
    playLine("z3,z|3");
    EXPECT_EQ(s.scene.gaugeKind, 0);
    playLine("z|4,z5,z6,z|1");
    EXPECT_FALSE(s.scene.textWindowOn);
    EXPECT_TRUE(s.scene.noWait);
    EXPECT_TRUE(s.scene.skip);
    EXPECT_FALSE(s.scene.namePlateOn);
    playLine("z4,z|5,z|6,z2,z|2");
    EXPECT_TRUE(s.scene.textWindowOn);
    EXPECT_FALSE(s.scene.noWait);
    EXPECT_FALSE(s.scene.skip);
    EXPECT_EQ(s.scene.gaugeKind, 0);
    playLine("z10,z13,z18,z19,z9");
    EXPECT_EQ(s.scene.keyLock, 1u | 8u | 256u);
    playLine("z|13,z|19");
    EXPECT_EQ(s.scene.keyLock, 1u | 256u);
}

TEST_F(StoryTest, LineTextGoesToTheStoryScreen)
{
    settings.storySetting1 = 4;
    ASSERT_EQ(play("l0000\nA1\nn:テスト:A5\nB1\nw1\n"), Stop::Waiting);
    EXPECT_EQ(s.pageState, story::kPageTyping);
    EXPECT_EQ(story::textAhead(s), "テスト:A5");
    EXPECT_EQ(s.page.lineCount, 0); // a page was opened
    EXPECT_EQ(s.page.textSpeed, 4);
    // At ":" statements follow.
    story::takeText(s, std::string("テスト:").size());
    ASSERT_EQ(resume(), Stop::Waiting);
    EXPECT_EQ(reg('A'), 5);
    EXPECT_EQ(reg('B'), 1);

    // Text starts at the first character that is no statement character; "#" ends it.
    s = story::StoryState{};
    ASSERT_EQ(play("l0000\nA1こんにちは#A5\nB1\nw1\n"), Stop::Waiting);
    EXPECT_EQ(story::textAhead(s), "こんにちは#A5");
    ASSERT_EQ(typeText(), Stop::Waiting);
    EXPECT_EQ(reg('A'), 1);
    EXPECT_EQ(reg('B'), 1);

    // A ":" with nothing after it shows nothing.
    s = story::StoryState{};
    ASSERT_EQ(play("l0000\nn:\nB1\nw1\n"), Stop::Waiting);
    EXPECT_EQ(s.pageState, story::kPageEffect);
    EXPECT_EQ(reg('B'), 1);
}

TEST_F(StoryTest, NamesCaptionsAndChoicesTakeTheirText)
{
    ASSERT_EQ(play("l0000\nb,q:ひより:こんにちは_\n"), Stop::Waiting);
    EXPECT_EQ(s.scene.name, "ひより");
    EXPECT_EQ(story::textAhead(s), "こんにちは_");
    EXPECT_EQ(s.reader.textMode, story::kTextPlain);

    s = story::StoryState{};
    playLine("q:ひより:,qq:第一話:B1");
    EXPECT_EQ(s.scene.caption, "第一話");
    EXPECT_EQ(s.scene.name, "");
    EXPECT_EQ(reg('B'), 1);

    // A text mode lasts to the end of its line.
    s = story::StoryState{};
    ASSERT_EQ(play("l0000\nq\nテキスト\n"), Stop::Waiting);
    EXPECT_EQ(s.scene.name, "");
    EXPECT_EQ(story::textAhead(s), "テキスト");

    s = story::StoryState{};
    ASSERT_EQ(play("l0000\nA100\ns101:はい\nAs2:いいえ:s0:あとで\nss\nn:after_\n"), Stop::Waiting);
    ASSERT_EQ(s.choices.choices.size(), 3u);
    EXPECT_EQ(s.choices.choices[0].label, 101);
    EXPECT_EQ(s.choices.choices[0].text, "はい");
    EXPECT_EQ(s.choices.choices[1].label, 102);
    EXPECT_EQ(s.choices.choices[1].text, "いいえ");
    EXPECT_EQ(s.choices.choices[2].label, 0);
    EXPECT_EQ(s.pageState, story::kPageChoosing);
    EXPECT_EQ(s.choices.rows, 3);
    EXPECT_EQ(s.choices.timeLimit, 0);
    EXPECT_TRUE(s.choices.cursorEnabled);
}

TEST_F(StoryTest, ChoiceListsOpenWithTheirLimits)
{
    std::string text = "l0000\nz6\n";
    for (int i = 1; i <= 70; ++i)
        text += "s" + std::to_string(100 + i) + ":c" + std::to_string(i) + "\n";
    text += "ss|60\n";
    ASSERT_EQ(play(text), Stop::Waiting);
    EXPECT_EQ(s.choices.choices.size(), std::size_t(story::kMaxChoices)); // the rest are dropped
    EXPECT_EQ(s.choices.choices.back().label, 164);
    EXPECT_EQ(s.choices.rows, 5);
    EXPECT_EQ(s.choices.timeLimit, 60);
    EXPECT_FALSE(s.choices.cursorEnabled);
    EXPECT_FALSE(s.scene.skip); // opening the list ends skipping
    // A list without choices is not opened; the limit of -32768 is held at 32767.
    s = story::StoryState{};
    ASSERT_EQ(play("l0000\nss\nB1\ns5:x\nss|32768\n"), Stop::Waiting);
    EXPECT_EQ(reg('B'), 1);
    EXPECT_EQ(s.choices.timeLimit, 32767);
}

TEST_F(StoryTest, EffectsAndPausesTakeTheirKindAndDuration)
{
    struct Case {
        const char* statement;
        int kind, duration;
    };
    const Case cases[] = {
        {"e0", 0, 30},  {"e1", 2, 10},  {"e3", 2, 30},   {"e5", 2, 90},   {"e|1", 1, 10},
        {"e|3", 1, 30}, {"e|5", 1, 90}, {"e11", 4, 10},  {"e15", 4, 90},  {"e|11", 3, 10},
        {"e|15", 3, 90}, {"e21", 5, 20}, {"e7", 7, 10},  {"e|6", -6, 10}, {"w45", 0, 45},
        {"w|5", 0, 0},  {"A5,Aw10", 0, 15},
    };
    for (const Case& k : cases) {
        s = story::StoryState{};
        ASSERT_EQ(play(std::string("l0000\n") + k.statement + ",B1\n"), Stop::Waiting) << k.statement;
        EXPECT_EQ(s.pageState, story::kPageEffect) << k.statement;
        EXPECT_EQ(s.effect.kind, k.kind) << k.statement;
        EXPECT_EQ(s.effect.duration, k.duration) << k.statement;
        EXPECT_EQ(reg('B'), 0) << k.statement; // reading waits for the effect
        EXPECT_EQ(resume(), Stop::Faulted) << k.statement; // then goes on, to the file's end
        EXPECT_EQ(reg('B'), 1) << k.statement;
    }
}

TEST_F(StoryTest, SoundsAndMusicAreRequested)
{
    playLine("m3,A2,Am8,m0,m100,mm7");
    EXPECT_EQ(s.requests.sounds, (std::vector<std::int16_t>{3, 10}));
    EXPECT_EQ(s.requests.musicTrack, 7);
    EXPECT_EQ(s.scene.musicTrack, 7);
    // A negative or too large track is silence, never the music worker's stop.
    for (const char* line : {"mm|1", "mm|32768", "mm100"}) {
        s = story::StoryState{};
        playLine(line);
        EXPECT_EQ(s.requests.musicTrack, 0) << line;
    }
}

// ---- Ends of reading --------------------------------------------------------------------

TEST_F(StoryTest, EndingsPostTheirCommands)
{
    struct Case {
        const char* line;
        int command;
        int afterStory;
    };
    const Case cases[] = {
        {"zz0", program::kCommandToInterlude, 1},
        {"zz1", program::kCommandStoryToDressingRoom, 1},
        {"zz2", program::kCommandToInterlude, 0},
    };
    for (const Case& k : cases) {
        s = story::StoryState{};
        menu.afterStoryAction = 1;
        EXPECT_EQ(playLine(k.line), Stop::HandedOver) << k.line;
        EXPECT_EQ(s.requests.command, k.command) << k.line;
        EXPECT_EQ(menu.afterStoryAction, k.afterStory) << k.line;
        EXPECT_EQ(s.file.number, 0) << k.line;
        EXPECT_EQ(s.requests.message, 0) << k.line;
        EXPECT_EQ(story::runInterpreter(s, c), Stop::Closed) << k.line;
    }
}

struct FaultCase {
    const char* text;
    int message;
    int value;
};

const FaultCase kFaultCases[] = {
    {"l0000\nA1\n", story::kNoEndingMessage, 0},             // the end of the file
    {"l0000\nzz7\n", story::kNoEndingMessage, 7},             // an unknown ending
    {"l0000\nj77\n", story::kMissingLabelMessage, 77},       // a missing label
    {"l0000\nj|1\n", story::kMissingLabelMessage, -1},
    {"l0000\nj10000\n", story::kMissingLabelMessage, 10000},
    {"l0000\nl0100\nA++\nj100\n", story::kRunawayMessage, 100}, // a loop that never waits
    {"l0000\ng0\n", story::kRunawayMessage, 0},
    {"l0000\nh0\n", story::kBadHandOverMessage, 0},           // no base garment 0
    {"l0000\nh13\n", story::kBadHandOverMessage, 13},
    {"l0000\nt:1,2,3\n", story::kBadHandOverMessage, 0},      // try-on arguments: four numbers
    {"l0000\nt:1,0,3,4\n", story::kBadHandOverMessage, 0},    // of at least one in all
    {"l0000\nt:3,2,3,4\n", story::kBadHandOverMessage, 0},    // no more done than that
    {"l0000\nt:1,2,3,10000\n", story::kBadHandOverMessage, 0}, // labels 0..9999
    {"l0000\nt:1,2,3,x\n", story::kBadHandOverMessage, 0},
    {"l0000\nu55\n", story::kMissingLabelMessage, 55},
};

TEST_F(StoryTest, FaultsEndReadingWithAMessageAndTheTitle)
{
    for (const FaultCase& k : kFaultCases) {
        s = story::StoryState{};
        EXPECT_EQ(play(k.text), Stop::Faulted) << k.text;
        EXPECT_EQ(s.fault.message, k.message) << k.text;
        EXPECT_EQ(s.fault.value, k.value) << k.text;
        EXPECT_EQ(s.fault.scenario, 1) << k.text;
        EXPECT_EQ(s.requests.message, k.message) << k.text;
        EXPECT_EQ(s.requests.command, program::kCommandToMainMenu) << k.text;
        EXPECT_EQ(s.file.number, 0) << k.text;
        // Nothing is left to read: the next tick does nothing and never hangs.
        EXPECT_EQ(story::runInterpreter(s, c), Stop::Closed) << k.text;
    }
    EXPECT_EQ(s.fault.line, 2);
}

TEST_F(StoryTest, TheStatementBudgetCutsOnlyLoopsThatNeverWait)
{
    ASSERT_EQ(play("l0000\nl0100\nA++\nj100\n"), Stop::Faulted);
    EXPECT_GT(reg('A'), 1000);
    // A loop with a pause runs on tick after tick.
    s = story::StoryState{};
    ASSERT_EQ(play("l0000\nl0100\nA++\nw0\nj100\n"), Stop::Waiting);
    for (int tick = 0; tick < 3 * story::kStatementBudget; ++tick)
        ASSERT_EQ(resume(), Stop::Waiting);
    EXPECT_EQ(reg('A'), std::int16_t(3 * story::kStatementBudget + 1));
}

TEST_F(StoryFilesTest, MissingFilesAndSavePointsAreFaults)
{
    story::startStory(s, c, 42);
    EXPECT_EQ(s.fault.message, story::kMissingScenarioMessage);
    EXPECT_EQ(s.fault.value, 42);
    EXPECT_EQ(s.requests.command, program::kCommandToMainMenu);
    EXPECT_EQ(story::runInterpreter(s, c), Stop::Closed);
    for (int arg : {100, story::kStartFromSavePoint, story::kStartTryOnSucceeded}) {
        story::startStory(s, c, arg);
        EXPECT_EQ(s.fault.message, story::kMissingScenarioMessage) << arg;
        EXPECT_EQ(s.requests.command, program::kCommandToMainMenu) << arg;
    }
    // A jump into a missing file.
    writeScenario(1, "l0000\np42,jj5\n");
    story::startStory(s, c, 1);
    EXPECT_EQ(story::runInterpreter(s, c), Stop::Faulted);
    EXPECT_EQ(s.fault.message, story::kMissingScenarioMessage);
    EXPECT_EQ(s.fault.value, 42);
}

// ---- Labels the story screen follows, save points and hand-overs ------------------------

TEST_F(StoryTest, EscapeAndInputLabelsAreClearedWhenFollowed)
{
    ASSERT_EQ(play("l0000\nee200,ww300,s5:x\nn:page_\nl0200\nn:ESC_\nl0300\nn:INPUT_\n"), Stop::Waiting);
    EXPECT_EQ(s.scene.escapeLabel, 200);
    EXPECT_EQ(s.scene.inputLabel, 300);
    s.scene.skip = true;
    ASSERT_TRUE(story::followEscapeLabel(s, c));
    EXPECT_EQ(s.scene.escapeLabel, 0);
    EXPECT_EQ(s.page.lineCount, -1);
    EXPECT_TRUE(s.choices.choices.empty());
    EXPECT_FALSE(s.scene.skip);
    ASSERT_EQ(story::runInterpreter(s, c), Stop::Waiting);
    EXPECT_EQ(story::textAhead(s), "ESC_");
    EXPECT_FALSE(story::followEscapeLabel(s, c));

    ASSERT_TRUE(story::followInputLabel(s, c));
    EXPECT_EQ(s.scene.inputLabel, 0);
    EXPECT_EQ(s.pageState, story::kPageInterpreting);
    ASSERT_EQ(story::runInterpreter(s, c), Stop::Waiting);
    EXPECT_EQ(story::textAhead(s), "INPUT_");
    EXPECT_FALSE(story::followInputLabel(s, c));
}

TEST_F(StoryFilesTest, SavePointsAreRestoredByStartZero)
{
    writeScenario(3, "l0000\nd4,b2,z2,mm6,A5,q:name:,qq:cap:,k,B6\nn:after_\n");
    story::startStory(s, c, 3);
    ASSERT_EQ(story::runInterpreter(s, c), Stop::Waiting);
    EXPECT_EQ(s.savePoint.scenario, 3);
    s.scene.escapeLabel = 9;
    story::startStory(s, c, story::kStartFromSavePoint);
    EXPECT_EQ(s.file.number, 3);
    EXPECT_EQ(reg('A'), 5);
    EXPECT_EQ(reg('B'), 0);
    EXPECT_EQ(s.scene.background, 4);
    EXPECT_EQ(s.scene.pose, 2);
    EXPECT_EQ(s.scene.gaugeKind, 1);
    EXPECT_EQ(s.scene.caption, "cap");
    EXPECT_EQ(s.scene.escapeLabel, 0);
    EXPECT_EQ(s.requests.musicTrack, 6);
    ASSERT_EQ(story::runInterpreter(s, c), Stop::Waiting);
    EXPECT_EQ(reg('B'), 6); // reading goes on right after the "k"
    EXPECT_EQ(story::textAhead(s), "after_");
}

TEST_F(StoryFilesTest, HandOversAskForTheEditorAndTheStoryTryOn)
{
    writeScenario(4, "l0000\nA3,Ah\n");
    story::startStory(s, c, 4);
    EXPECT_EQ(story::runInterpreter(s, c), Stop::HandedOver);
    EXPECT_EQ(s.requests.command, program::kCommandStartEditor);
    EXPECT_EQ(s.requests.commandArg, 3);
    EXPECT_EQ(s.file.number, 0);

    writeScenario(5, "l0000\nA7,b3,t:2,5,500,600:\nl0500\nn:OK_\nl0600\nn:NO_\n");
    for (bool succeeded : {true, false}) {
        story::startStory(s, c, 5);
        EXPECT_EQ(story::runInterpreter(s, c), Stop::HandedOver);
        EXPECT_EQ(s.requests.command, program::kCommandStoryToDressingRoom);
        EXPECT_TRUE(s.tryOn.active);
        EXPECT_EQ(s.tryOn.scenario, 5);
        EXPECT_EQ(s.tryOn.done, 2);
        EXPECT_EQ(s.tryOn.total, 5);
        EXPECT_EQ(s.tryOn.successLabel, 500);
        EXPECT_EQ(s.tryOn.abandonLabel, 600);
        story::startStory(s, c, succeeded ? story::kStartTryOnSucceeded : story::kStartTryOnAbandoned);
        EXPECT_FALSE(s.tryOn.active);
        ASSERT_EQ(story::runInterpreter(s, c), Stop::Waiting);
        EXPECT_EQ(story::textAhead(s), succeeded ? "OK_" : "NO_");
        EXPECT_EQ(reg('A'), 7); // registers and the scene are kept
        EXPECT_EQ(s.scene.pose, 3);
    }
}

TEST_F(StoryFilesTest, ContinuingAfterTheInterludeStartsAtItsLabel)
{
    writeScenario(7, "l0000\nA4,u400,zz0\nn:no_\nl0400\nn:NEXT_\n");
    story::startStory(s, c, 7);
    EXPECT_EQ(story::runInterpreter(s, c), Stop::HandedOver);
    EXPECT_EQ(s.requests.command, program::kCommandToInterlude);
    EXPECT_EQ(menu.afterStoryAction, 1);
    story::startStory(s, c, story::kStartFromSavePoint); // the interlude with action 1
    ASSERT_EQ(story::runInterpreter(s, c), Stop::Waiting);
    EXPECT_EQ(story::textAhead(s), "NEXT_");
    EXPECT_EQ(reg('A'), 4);
    EXPECT_EQ(s.cache.label, 400);
}

TEST_F(StoryTest, TheTitleQuestionReturnsOrEnds)
{
    play("l0000\nn:x_\n");
    story::setSubMode(s, story::kSubMenu);
    story::askReturnToTitle(s);
    EXPECT_EQ(s.subMode, story::kSubTitleQuestion);
    EXPECT_TRUE(s.requests.titleQuestion);
    EXPECT_FALSE(story::answerReturnToTitle(s, 5));
    EXPECT_TRUE(story::answerReturnToTitle(s, 901));
    EXPECT_EQ(s.subMode, story::kSubMenu);
    EXPECT_EQ(s.file.number, 1);
    story::askReturnToTitle(s);
    EXPECT_TRUE(story::answerReturnToTitle(s, 900));
    EXPECT_EQ(s.file.number, 0);
    EXPECT_EQ(s.requests.command, program::kCommandToMainMenu);
}

} // namespace
