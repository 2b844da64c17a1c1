// Message boxes and help pages: answers by mouse and by key, the initial selection,
// modality over the screen, placeholders and fault reports, a message request that
// arrives while a question waits, and the help file's pages.
#include "ui_fixture.h"

#include "ui/message_box.h"

#include <fstream>

namespace {

using uitest::Seen;
using uitest::UiTest;

constexpr int kReturn = 13, kEscape = 27, kSpace = 32, kLeft = 37, kRight = 39, kTab = 9;

struct MessageBoxTest : UiTest {
    int screenKeys = 0, screenPresses = 0;
    // The handlers capture nothing, so they reach the counters through this pointer, which SetUp
    // sets to the running test.
    static MessageBoxTest* current;

    void SetUp() override
    {
        UiTest::SetUp();
        current = this;
        program::Handlers& h = program::screenHandlers(p, uitest::kTestScreen);
        h.key = [](Program&, int, int) {
            ++current->screenKeys;
            return false;
        };
        h.press = [](Program&, int, int, int) { ++current->screenPresses; };
        load("0,0,0,0,0,0,0", {{.column = 2, .row = 2, .shortcut = 'Y'}});
    }
    // Centre of answer i (1..3).
    int answerX(int i) const { return centreX(ui::kFirstAnswerButton + 1 - i); }
    // Answers take button numbers downwards: answer 1 is kFirstAnswerButton, answer 2 the one
    // below it.
    int answerY(int i) const { return centreY(ui::kFirstAnswerButton + 1 - i); }
    // An answer is posted, not delivered at once, so a tick has to pass before it can be seen.
    // Each call gives only what arrived since the one before.
    Seen answer()
    {
        ticks(1);
        return seen();
    }
};
MessageBoxTest* MessageBoxTest::current = nullptr;

TEST_F(MessageBoxTest, KeysAnswerAQuestion)
{
    // Until the selection is visible, Tab, an arrow or Space only reveals it, while Enter takes it
    // right away. So Tab, Left, Space shows answer 1, wraps to answer 2 and takes it, giving 102.
    struct Case {
        const char* what;
        int selection;
        std::vector<int> keys;
        Seen answer;
    } cases[] = {
        {"Enter takes the selection before it is shown", 2, {kReturn}, {"1 102"}},
        {"Enter with the first selected", 1, {kReturn}, {"1 101"}},
        {"the first Right only shows the selection", 1, {kRight, kReturn}, {"1 101"}},
        {"the second Right moves it", 1, {kRight, kRight, kReturn}, {"1 102"}},
        {"Left wraps to the last", 1, {kTab, kLeft, kSpace}, {"1 102"}},
        {"the first Space only shows it", 2, {kSpace, kSpace}, {"1 102"}},
        {"Escape answers No", 1, {kEscape}, {"1 102"}},
        {"Y answers Yes", 2, {'Y'}, {"1 101"}},
        {"N answers No", 1, {'N'}, {"1 102"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::showQuestion(p, 0, 0, 2, 101, 102, c.selection);
        for (int k : c.keys)
            key(k);
        // The box closes within the key press itself; only the answer waits for the tick in
        // answer().
        EXPECT_EQ(p.shell.messageBoxState, 0);
        EXPECT_EQ(answer(), c.answer);
    }
    EXPECT_EQ(screenKeys, 0); // the screen never saw a key while a box was open
}

TEST_F(MessageBoxTest, TheThreeWayBoxCancelsWithoutAnAnswer)
{
    ui::showThreeWay(p, 2, 101, 102, 1);
    // Escape posts nothing here, unlike in a question, where it gives the No code.
    key(kEscape);
    EXPECT_EQ(p.shell.messageBoxState, 0);
    EXPECT_TRUE(answer().empty());
    ui::showThreeWay(p, 2, 101, 102, 3);
    key(kRight);
    key(kRight); // 3 wraps to 1
    key(kReturn);
    EXPECT_EQ(answer(), Seen{"1 101"});
}

TEST_F(MessageBoxTest, TheMouseAnswersOnRelease)
{
    ui::showQuestion(p, 0, 0, 2, 101, 102, 1);
    EXPECT_EQ(p.ui.buttons[ui::kFirstAnswerButton].column, 33);
    EXPECT_EQ(p.ui.buttons[ui::kFirstAnswerButton - 1].column, 44);
    press(answerX(2), answerY(2));
    move(answerX(1), answerY(1));
    release(answerX(1), answerY(1)); // released on another answer: cancelled
    EXPECT_EQ(p.shell.messageBoxState, 1);
    click(answerX(2), answerY(2));
    EXPECT_EQ(p.shell.messageBoxState, 0);
    EXPECT_EQ(answer(), Seen{"1 102"});
    ui::showNotice(p, 2, 0);
    click(answerX(1), answerY(1));
    EXPECT_EQ(p.shell.messageBoxState, 0);
    EXPECT_TRUE(answer().empty()); // answer code 0 posts nothing
}

TEST_F(MessageBoxTest, AnOpenBoxKeepsTheScreenFromInput)
{
    // A notice has no Yes, so the Y below must neither answer it nor reach the button; Enter then
    // delivers 7 as the sole answer.
    ui::showNotice(p, 2, 7);
    clickButton(1);             // the layout's button under the box
    click(cx(70), cy(60));      // and the screen
    send(platform::EventKind::MouseDown, cx(3), cy(3), 1, 2);
    send(platform::EventKind::MouseDown, cx(3), cy(3), 2, 1);
    wheel(1);
    key('Y');                   // the layout button's shortcut
    EXPECT_EQ(screenPresses, 0);
    EXPECT_EQ(screenKeys, 0);
    EXPECT_EQ(p.shell.messageBoxState, 1);
    EXPECT_TRUE(answer().empty());
    key(kReturn);
    EXPECT_EQ(answer(), Seen{"1 7"});
}

TEST_F(MessageBoxTest, AMessageRequestWaitsForTheQuestion)
{
    ui::showQuestion(p, 0, 0, 2, 101, 102, 1);
    program::postMessage(p, 47);
    ticks(2);
    EXPECT_EQ(p.ui.boxType, 2); // the question is still there
    // Question texts are recorded as 300 plus their number and error texts as 400 plus theirs:
    // text 2 is 302, and message 47 becomes 447.
    EXPECT_EQ(p.shell.lastMessage, 302);
    // The waiting message opens inside this key press, before any tick, so the answer is delivered
    // while the error box is already up.
    key('Y');
    EXPECT_EQ(p.shell.lastMessage, 447); // shown as soon as the question was answered
    EXPECT_EQ(p.ui.boxType, 4);
    EXPECT_EQ(answer(), Seen{"1 101"}); // and the answer still arrives
}

TEST_F(MessageBoxTest, TextsAreFormattedBeforeShowing)
{
    ui::showQuestion(p, 12, 0, 35, 1, 2, 1);
    EXPECT_EQ(p.ui.messageText, "Delete 12 files?;Sure?");
    EXPECT_EQ(p.shell.lastMessage, 335);
    ui::showErrorBox(p, 1, 99, 1, 0);
    EXPECT_EQ(p.ui.messageText, "1 to 99");
    ui::showErrorBox(p, 0, 2, 0);
    EXPECT_EQ(p.ui.messageText, "Menu overflow;report this");
    // Numbers replace the marks from left to right. With two numbers for three marks the last mark
    // stays, and -2 keeps its sign, hence the double dash.
    EXPECT_EQ(ui::formatMessage("@-@-@", 1, -2), "1--2-@");
    EXPECT_EQ(ui::formatMessage("no marks", 1, 2), "no marks");
    EXPECT_EQ(ui::splitMessageLines("a;;b"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(HelpPages, ReadFromTheirHeaderToTheNextPageOrAnEmptyLine)
{
    // A line with just a dash reads as an empty line, while a truly empty line ends the page. Page
    // 3 ends with the file straight after its header, so it is found with no lines; "!1" fails as
    // a header because the number needs two digits.
    std::string file = "!01\r\nFirst\r\nline\r\n!02\r\nSecond\r\n-\r\nafter a gap\r\n\r\nnot read\r\n!03\r\n";
    std::string full = "!04\n";
    for (int i = 0; i < 40; ++i)
        full += "line " + std::to_string(i) + "\n";
    struct Case {
        std::string text;
        int page;
        bool found;
        std::vector<std::string> lines;
    } cases[] = {
        {file, 1, true, {"First", "line"}},
        {file, 2, true, {"Second", "", "after a gap"}},
        {file, 3, true, {}},
        {file, 5, false, {}},
        {"!1\nnot a header\n", 1, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        EXPECT_EQ(ui::readHelpPage(c.text, c.page, lines), c.found) << c.page;
        EXPECT_EQ(lines, c.lines);
    }
    std::vector<std::string> lines;
    ASSERT_TRUE(ui::readHelpPage(full, 4, lines));
    EXPECT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines.back(), "line 31");
}

TEST_F(MessageBoxTest, AHelpPageShowsUntilAKeyOrARelease)
{
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(dir / "th01.dat") << "!16\nOptions\nText\n";
    ui::showHelpPage(p, 3);
    EXPECT_EQ(p.shell.messageBoxState, 0); // no such page
    ui::showHelpPage(p, 16);
    // State 2 means a help page is open, 1 a message box.
    EXPECT_EQ(p.shell.messageBoxState, 2);
    EXPECT_EQ(p.ui.helpLines.size(), 2u);
    press(cx(3), cy(3));
    EXPECT_EQ(p.shell.messageBoxState, 2); // presses are swallowed
    release(cx(3), cy(3));
    EXPECT_EQ(p.shell.messageBoxState, 0);
    ui::showHelpPage(p, 16);
    // Y is also the shortcut of the button beneath, so a key passed on would show up in answer().
    key('Y');
    EXPECT_EQ(p.shell.messageBoxState, 0);
    EXPECT_TRUE(answer().empty()); // the closing key does nothing else
    EXPECT_EQ(screenPresses, 0);
}

TEST_F(MessageBoxTest, WithoutAHelpFileNothingOpens)
{
    ui::showHelpPage(p, 1);
    EXPECT_EQ(p.shell.messageBoxState, 0);
    EXPECT_TRUE(p.shell.repaintFlags & app::kRepaint);
}

} // namespace
