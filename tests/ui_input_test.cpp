// Mouse and key rules of the widget layer: presses and releases, right presses,
// double-click kinds, shortcut keys with Ctrl and Shift, always-active buttons,
// wheel buttons, keyboard mode and the hint delay.
#include "ui_fixture.h"

namespace {

using uitest::Seen;
using uitest::UiTest;

// Key codes as they travel in Event::vk; letters use their capital's character code.
constexpr int kVkReturn = 13, kVkShift = 16, kVkControl = 17, kVkDown = 40;

struct InputTest : UiTest {
    // Presses that no button consumed. The test framework builds a new fixture for each test, so
    // the count starts at 0.
    int screenPresses = 0;
    // The press handler captures nothing and finds the running test through this pointer. SetUp
    // sets it before a test can send a press.
    static InputTest* current;

    void SetUp() override
    {
        UiTest::SetUp();
        current = this;
        program::screenHandlers(p, uitest::kTestScreen).press = [](Program&, int, int, int) {
            ++current->screenPresses;
        };
    }
};
InputTest* InputTest::current = nullptr;

// A button is chosen when press and release fall on the same one; here the release falls on its
// neighbour.
TEST_F(InputTest, APressMovedToAnotherButtonChoosesNothing)
{
    load("0,0,0,0,0,0,0", {{.column = 2, .row = 2}, {.column = 10, .row = 2}});
    press(centreX(1), centreY(1));
    EXPECT_EQ(p.ui.pressed, 1);
    move(centreX(2), centreY(2));
    // Called directly to see the return value: the release counts as consumed although it chooses
    // nothing.
    EXPECT_TRUE(ui::onRelease(p, centreX(2), centreY(2), 1));
    EXPECT_EQ(p.ui.pressed, 0);
    // Commands are delivered in the tick, so the empty list means something only after one has
    // run.
    ticks(1);
    EXPECT_TRUE(seen().empty());
    // The abandoned press must leave nothing behind that spoils the next ordinary click.
    clickButton(2);
    ticks(1);
    EXPECT_EQ(seen(), Seen{"1 2"});
}

TEST_F(InputTest, ChoosingARadioButtonRemembersItInItsGroup)
{
    // Both buttons belong to radio group 4. The radio table is indexed by group and holds the
    // number of the chosen button, and it is up to date right after the release, before a tick.
    load("0,0,0,0,0,0,0", {{.column = 2, .radio = 4}, {.column = 10, .radio = 4}});
    clickButton(2);
    EXPECT_EQ(p.ui.radio[4], 2);
    clickButton(1);
    EXPECT_EQ(p.ui.radio[4], 1);
    EXPECT_EQ(p.ui.lastChosen, 1);
}

TEST_F(InputTest, PressesOutsideButtonsGoToTheScreen)
{
    load("0,0,0,0,0,0,0", {{.column = 2, .row = 2}});
    // Cell (40, 40) is far from the button at columns 2 to 5, so the press falls through to the
    // screen.
    click(cx(40), cy(40));
    click(3, 100); // in the left margin: outside the grid
    EXPECT_EQ(screenPresses, 2);
    clickButton(1);
    EXPECT_EQ(screenPresses, 2);
}

TEST_F(InputTest, RightPressesRunTheSecondaryActionOfButtonsWithASubmenu)
{
    // Button 1 has no submenu, button 2 opens path 1, and button 3 lies on that path and is
    // unavailable until it opens.
    load("0,0,0,0,0,0,0", {{.column = 2, .row = 2}, {.column = 10, .row = 2, .submenu = 1},
                           {.column = 10, .row = 6, .menuPath = 1}});
    click(centreX(1), centreY(1), 2);
    EXPECT_EQ(screenPresses, 0); // consumed even without a secondary action
    ticks(1);
    EXPECT_TRUE(seen().empty());
    click(centreX(2), centreY(2), 2);
    ticks(1);
    EXPECT_EQ(seen(), Seen{"3 2"});
    EXPECT_EQ(p.ui.openPath, 1); // the pending open of the command loop
    EXPECT_TRUE(ui::isAvailable(p.ui, 3));
}

TEST_F(InputTest, DoubleClicksFollowTheDoubleClickKind)
{
    // Kind 0 ignores the second press, kind 2 repeats the primary command, and kinds 1 and 5 run
    // the double-click action.
    struct Case {
        int kind;
        Seen commands;
    } cases[] = {
        {0, {"1 1"}},
        {2, {"1 1", "1 1"}},
        {1, {"1 1", "2 1"}},
        {5, {"1 1", "2 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("double-click kind " + std::to_string(c.kind));
        load("0,0,0,0,0,0,0", {{.column = 2, .row = 2, .doubleClick = c.kind}});
        click(centreX(1), centreY(1));
        // Delivers the first command before the second press; a pass carries just one command, and
        // a later one replaces it.
        ticks(1);
        send(platform::EventKind::MouseDown, centreX(1), centreY(1), 1, 2);
        // True for kind 0 as well, where the second press is swallowed without a command.
        EXPECT_EQ(p.shell.lastDoubleClickConsumed, true);
        release(centreX(1), centreY(1));
        ticks(1);
        EXPECT_EQ(seen(), c.commands);
    }
}

TEST_F(InputTest, ModifiersChooseTheActionOfAShortcutKey)
{
    // Ctrl asks for the double-click action and Shift for the secondary one. Where the button
    // lacks that action, the key falls back to the primary command, as the rows with a 0 show.
    struct Case {
        int modifierKey; // 0 none
        int doubleClick, submenu;
        const char* command;
    } cases[] = {
        {0, 1, 1, "1 1"},
        {kVkControl, 1, 1, "2 1"},
        {kVkControl, 0, 1, "1 1"}, // Ctrl without a double-click action: the primary one
        {kVkShift, 1, 1, "3 1"},
        {kVkShift, 1, 0, "1 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        load("0,0,0,0,0,0,0", {{.column = 2, .row = 2, .doubleClick = c.doubleClick, .submenu = c.submenu,
                                .shortcut = 'K'}});
        // The modifier goes down before the letter and up after it, so it is held for the whole
        // keystroke.
        if (c.modifierKey)
            keyDown(c.modifierKey);
        keyDown('K');
        // A shortcut holds its button down like a mouse press until the key is released.
        EXPECT_EQ(p.ui.pressed, 1);
        keyUp('K');
        EXPECT_EQ(p.ui.pressed, 0);
        if (c.modifierKey)
            keyUp(c.modifierKey);
        ticks(1);
        EXPECT_EQ(seen(), Seen{c.command});
    }
}

TEST_F(InputTest, ShortcutsReachTheHighestUsableButtonOrAnAlwaysActiveOne)
{
    load("0,0,0,0,0,0,0", {
                              {.column = 2, .shortcut = 'A'},                             // 1
                              {.column = 10, .shortcut = 'A'},                            // 2
                              {.column = 20, .disabled = 1, .shortcut = 'A'},             // 3
                              {.column = 30, .menuPath = 1, .shortcut = 'B', .alwaysActive = 1}, // 4
                              {.column = 40, .menuPath = 1, .shortcut = 'C'},             // 5
                          });
    // Button 3 has the highest number with 'A' but is disabled, so the key goes to button 2 rather
    // than 1.
    key('A');
    key('B'); // on a closed submenu, but always active
    key('C'); // on a closed submenu: nothing
    ticks(1);
    EXPECT_EQ(seen(), Seen{"1 4"}); // one command per pass: 'A' was replaced by 'B'
    // Alone in its pass, 'A' now shows its target, which takes the focus as well.
    key('A');
    ticks(1);
    EXPECT_EQ(seen(), Seen{"1 2"});
    EXPECT_EQ(p.ui.focus, 2);
}

TEST_F(InputTest, EscapeIsAShortcutWhenNoSubmenuIsOpen)
{
    load("0,0,0,0,0,0,0", {{.column = 2, .shortcut = 27}});
    key(27);
    ticks(1);
    EXPECT_EQ(seen(), Seen{"1 1"});
}

TEST_F(InputTest, TheWheelChoosesTheHeaderButtons)
{
    // Header fields 5 and 6 name the wheel-up and wheel-down buttons, here 2 and 3.
    load("0,0,0,0,2,3,0", {{.column = 2}, {.column = 10}, {.column = 20, .disabled = 1}});
    wheel(1);
    ticks(1);
    EXPECT_EQ(seen(), Seen{"1 2"});
    EXPECT_FALSE(ui::onWheel(p, -1)); // disabled
    // Both wheel buttons now lie on the closed path 3. Button 2 is accepted because it is always
    // active.
    load("0,0,0,0,2,3,0", {{.column = 2}, {.column = 10, .menuPath = 3, .alwaysActive = 1},
                           {.column = 20, .menuPath = 3}});
    EXPECT_TRUE(ui::onWheel(p, 1));
    EXPECT_FALSE(ui::onWheel(p, -1)); // not on an open level and not always active
}

TEST_F(InputTest, KeyboardModeFollowsTheMouseAndTheHeader)
{
    // Field 1 puts the focus on button 2 and field 4 starts the layout in keyboard mode.
    load("2,0,0,1,0,0,0", {{.column = 2, .row = 2}, {.column = 2, .row = 6}});
    EXPECT_TRUE(p.ui.keyboardMode);
    EXPECT_EQ(p.ui.focus, 2);
    move(centreX(1), centreY(1));
    EXPECT_FALSE(p.ui.keyboardMode);
    move(cx(50), cy(50));
    EXPECT_TRUE(p.ui.keyboardMode); // leaving all buttons brings the focus mark back
    key(kVkReturn);                 // no button has Enter: nothing else happens
    EXPECT_TRUE(p.ui.keyboardMode);

    // The same buttons with field 4 at 0: the layout starts in mouse mode.
    load("1,0,0,0,0,0,0", {{.column = 2, .row = 2}, {.column = 2, .row = 6}});
    EXPECT_FALSE(p.ui.keyboardMode);
    key(kVkDown);
    EXPECT_TRUE(p.ui.keyboardMode); // the first arrow only shows the focus
    EXPECT_EQ(p.ui.focus, 1);
    // With the mark already showing, the second arrow moves it, from button 1 down to 2.
    key(kVkDown);
    EXPECT_EQ(p.ui.focus, 2);
    // Space chooses the focused button.
    key(32);
    ticks(1);
    EXPECT_EQ(seen(), Seen{"1 2"});
    // Keyboard mode was entered by an arrow key, and moving over empty space does not end it;
    // pointing at a button does.
    move(cx(50), cy(50));
    EXPECT_TRUE(p.ui.keyboardMode); // empty space changes nothing
    move(centreX(1), centreY(1));
    EXPECT_FALSE(p.ui.keyboardMode);
    move(cx(50), cy(50));
    EXPECT_FALSE(p.ui.keyboardMode); // the header asks for mouse mode
}

TEST_F(InputTest, HintsShowAfterTheChosenDelayAndStayUntilTheNextInput)
{
    struct Case {
        // The count is the tick in which the countdown reaches 1. For option 1 it is still above 1
        // after 31 ticks and due in the 32nd.
        int option, ticks; // ticks until the hint is due; 0 never
    } cases[] = {{0, 9}, {1, 32}, {2, 65}, {3, 98}, {4, 164}, {5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("hint option " + std::to_string(c.option));
        // Set before the mouse moves, because pointing at the button starts the countdown.
        p.settings.hintOption = std::int16_t(c.option);
        load("0,0,0,0,0,0,0", {{.column = 2, .row = 2, .hint = 1}, {.column = 20, .row = 2}});
        move(centreX(1), centreY(1));
        // The text is there at once; the delay concerns only when it is shown.
        EXPECT_EQ(p.ui.hintText, "Hint one");
        if (c.ticks == 0) {
            ticks(200);
            EXPECT_NE(p.ui.hintCountdown, 1);
            continue;
        }
        ticks(c.ticks - 1);
        EXPECT_GT(p.ui.hintCountdown, 1);
        // Cleared so that the repaint request checked below can only come from the tick in which
        // the hint falls due.
        p.shell.repaintFlags = 0;
        ticks(1);
        EXPECT_EQ(p.ui.hintCountdown, 1);
        EXPECT_TRUE(p.shell.repaintFlags & app::kRepaint);
        // The countdown rests at 1 while the hint shows, and a press sets it to 0.
        ticks(50);
        EXPECT_EQ(p.ui.hintCountdown, 1);
        press(centreX(1), centreY(1));
        EXPECT_EQ(p.ui.hintCountdown, 0);
        release(centreX(1), centreY(1));
        // Button 2 has no hint, so pointing at it empties the text.
        move(centreX(2), centreY(2));
        EXPECT_EQ(p.ui.hintText, "");
    }
}

} // namespace
