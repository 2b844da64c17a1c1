// The frame loop's routing: coordinate scaling, the window-size keys, modality of
// the message box, the command loop and its bounds, full screen and the quit path.
#include "app/frame_loop.h"
#include "app/shell.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "platform/headless_host.h"
#include "program_fixture.h"
#include "ui/widget_layer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using platform::Event;
using platform::EventKind;

// What the test screen's handlers saw.
struct Seen {
    std::vector<std::string> calls;
    // The command handler posts a further command while this is not zero and lowers it by one each
    // time. A start of 2 gives two reposts; a negative start moves away from zero, so the reposts
    // do not run out.
    int repostsLeft = 0;
};
// The handlers are lambdas without captures and cannot reach the fixture, so they record into this
// global. SetUp clears it, or calls from one test would show up in the next.
Seen gSeen;

constexpr int kTestScreen = 20;

struct ShellTest : programtest::ProgramTest {
    ShellTest() : ProgramTest({.data = programtest::Data::None, .strings = false}) {}

    void SetUp() override
    {
        gSeen = Seen{};
        ProgramTest::SetUp();
        // A reference, so the assignments below change the program's own entry for the test
        // screen.
        program::Handlers& h = program::screenHandlers(p, kTestScreen);
        h.press = [](Program&, int x, int y, int b) {
            gSeen.calls.push_back("press " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(b));
        };
        h.pressDouble = [](Program&, int x, int y, int b) { gSeen.calls.push_back("double"); };
        h.key = [](Program&, int vk, int) {
            gSeen.calls.push_back("key " + std::to_string(vk));
            return true;
        };
        h.command = [](Program& p, int b) {
            gSeen.calls.push_back("command " + std::to_string(b));
            if (gSeen.repostsLeft != 0) {
                --gSeen.repostsLeft;
                // The argument goes up by one with each repost, which makes the passes
                // distinguishable: a first command 10 with two reposts records 10, 11 and 12.
                program::postCommand(p, 1, b + 1);
            }
        };
        program::screenHandlers(p, 7).start = [](Program& p, int) { gSeen.calls.push_back("start 7"); };
        // Set directly instead of by a command, so that the test starts with an empty call list.
        p.shell.screenId = kTestScreen;
    }

    // Delivers one event and runs no tick. Whatever takes effect only at a tick, such as quitting,
    // needs a separate call of runTimerTick or tick.
    void send(EventKind kind, int x = 0, int y = 0, int button = 1, int clicks = 1)
    {
        Event e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.button = button;
        e.clicks = clicks;
        app::handleEvent(p, e);
    }
    // A full stroke, press then release, with the same code in both events.
    void key(int vk)
    {
        Event e;
        e.kind = EventKind::KeyDown;
        e.vk = vk;
        app::handleEvent(p, e);
        e.kind = EventKind::KeyUp;
        app::handleEvent(p, e);
    }
};

TEST_F(ShellTest, WindowPointsScaleToTheBackBuffer)
{
    // Back-buffer points are window points times 1024 / width and 768 / height, rounded down. At
    // size 0 (800 x 600), 799 * 1024 / 800 = 1022.72 gives 1022; at size 3 (1280 x 960), 101 *
    // 1024 / 1280 = 80.8 gives 80. The last pixel of a window must stay inside 1023, 767.
    struct Case {
        int sizeIndex, wx, wy, bx, by;
    } cases[] = {
        {0, 100, 100, 128, 128}, {0, 799, 599, 1022, 766}, {1, 1023, 767, 1023, 767},
        {2, 1151, 863, 1023, 767}, {2, 9, 9, 8, 8}, {3, 101, 99, 80, 79}, {3, 1279, 959, 1023, 767},
    };
    for (const Case& c : cases) {
        p.settings.windowSizeIndex = std::int16_t(c.sizeIndex);
        // scalePoint overwrites its arguments, so it works on copies.
        int x = c.wx, y = c.wy;
        app::scalePoint(p, x, y);
        EXPECT_EQ(x, c.bx) << "size " << c.sizeIndex;
        EXPECT_EQ(y, c.by) << "size " << c.sizeIndex;
    }
}

TEST_F(ShellTest, FullScreenScalesByTheLetterboxedViewport)
{
    // A 4:3 picture 1080 high is 1440 wide. The remaining 480 columns are split into bars of 240
    // on each side, hence the viewport's x.
    host.setDesktop({1920, 1080});
    p.settings.fullscreen = true;
    app::applyFullscreen(p, true);
    ASSERT_TRUE(p.shell.fullscreenApplied);
    platform::Viewport v = host.viewport();
    EXPECT_EQ(v.x, 240);
    EXPECT_EQ(v.width, 1440);
    int x = 240, y = 0;
    app::scalePoint(p, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // The middle of the viewport: 720 * 1024 / 1440 = 512 and 540 * 768 / 1080 = 384.
    x = 240 + 720;
    y = 540;
    app::scalePoint(p, x, y);
    EXPECT_EQ(x, 512);
    EXPECT_EQ(y, 384);
}

TEST_F(ShellTest, F3CyclesSizesAndFallsBackOnASmallDesktop)
{
    // The cycle starts from index 1 and wraps from 3 to 0.
    const int order[] = {2, 3, 0, 1};
    const int widths[] = {1152, 1280, 800, 1024};
    for (int i = 0; i < 4; ++i) {
        key(114);
        // The index changes with the key itself; the client size is compared only after the
        // repaint flags are applied.
        app::applyRepaintFlags(p);
        EXPECT_EQ(p.settings.windowSizeIndex, order[i]);
        EXPECT_EQ(host.clientSize().width, widths[i]);
    }
    // 1280 does not fit here. The fallback goes straight to index 0, not to the next smaller size.
    host.setDesktop({1024, 768});
    p.settings.windowSizeIndex = 3;
    app::sizeWindow(p);
    EXPECT_EQ(p.settings.windowSizeIndex, 0);
    EXPECT_EQ(host.clientSize().width, 800);
}

TEST_F(ShellTest, F3DoesNothingInFullScreenOrWhileTyping)
{
    // The setting alone blocks F3; the host was never switched to full screen here.
    p.settings.fullscreen = true;
    key(114);
    EXPECT_EQ(p.settings.windowSizeIndex, 1);
    p.settings.fullscreen = false;
    p.shell.textEntryActive = true;
    key(114);
    key(115);
    EXPECT_EQ(p.settings.windowSizeIndex, 1);
    EXPECT_FALSE(p.settings.fullscreen);
}

TEST_F(ShellTest, RefusedFullScreenLeavesTheWindowAndScalingRight)
{
    host.setFullscreenFails(true);
    // Size 0 has a factor other than 1, so a wrongly changed scale would show in the point below.
    p.settings.windowSizeIndex = 0;
    app::sizeWindow(p);
    key(115); // F4
    app::applyRepaintFlags(p);
    EXPECT_FALSE(p.shell.fullscreenApplied);
    EXPECT_FALSE(p.settings.fullscreen);
    int x = 100, y = 100;
    app::scalePoint(p, x, y);
    EXPECT_EQ(x, 128); // still the 800 x 600 factor
    key(114);          // and F3 works again
    EXPECT_EQ(p.settings.windowSizeIndex, 1);
}

TEST_F(ShellTest, DeactivationLeavesFullScreenAndActivationReturns)
{
    p.settings.fullscreen = true;
    app::applyFullscreen(p, true);
    send(EventKind::FocusLost);
    EXPECT_FALSE(host.fullscreen());
    // The setting keeps the user's choice while the host is back in a window; regaining the focus
    // relies on it.
    EXPECT_TRUE(p.settings.fullscreen);
    send(EventKind::FocusGained);
    EXPECT_TRUE(host.fullscreen());
}

TEST_F(ShellTest, KeypadDigitsArriveAsDigits)
{
    // Keypad codes lie 48 above those of the digits: 97 becomes 49 and 105 becomes 57. The plain
    // 49 passes unchanged.
    key(97);
    key(49);
    key(105);
    // Three strokes give three calls, so releases do not reach the key handler.
    ASSERT_EQ(gSeen.calls.size(), 3u);
    EXPECT_EQ(gSeen.calls[0], "key 49");
    EXPECT_EQ(gSeen.calls[1], "key 49");
    EXPECT_EQ(gSeen.calls[2], "key 57");
}

TEST_F(ShellTest, EnterAndEscapeNeverEndTheProgram)
{
    for (int i = 0; i < 20; ++i) {
        key(13);
        key(27);
        app::runTimerTick(p);
    }
    EXPECT_TRUE(p.shell.running);
}

TEST_F(ShellTest, CloseBoxEndsInOrderAtTheNextTick)
{
    send(EventKind::CloseRequested); // nothing made in this run: no question
    EXPECT_EQ(p.shell.messageBoxState, 0);
    EXPECT_TRUE(p.shell.running);
    EXPECT_FALSE(app::runTimerTick(p));
    EXPECT_FALSE(p.shell.running);
}

// Each kind of unsaved work makes the close box ask; No keeps the program and the
// screen, Yes ends it in order. A signal never asks.
TEST_F(ShellTest, CloseBoxAsksWhileWorkIsUnsavedAndSignalsNever)
{
    struct Case {
        const char* what;
        void (*make)(Program&);
    };
    const Case cases[] = {
        {"stored garment", [](Program& p) { p.garments.mask = 1 << 4; }},
        {"garment being edited", [](Program& p) { p.editorScreen.changed = true; }},
        {"accessories worn", [](Program& p) { p.dressing.accessoriesSet = true; }},
        {"makeup changed", [](Program& p) { p.dressing.makeupChanged = true; }},
    };
    constexpr int kVkY = 'Y', kVkN = 'N', kVkReturn = 13, kVkEscape = 27;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears all four kinds of unsaved work, so that only the one made below can raise the
        // question. The previous case also ended the program, so running is set again.
        p.garments.mask = 0;
        p.editorScreen.changed = false;
        p.dressing = menu::DressingState{};
        p.shell.running = true;
        c.make(p);
        for (int no : {kVkN, kVkReturn, kVkEscape}) { // No is the default answer
            send(EventKind::CloseRequested);
            ASSERT_EQ(p.shell.messageBoxState, 1);
            EXPECT_EQ(p.shell.lastMessage, 343);
            key(no);
            EXPECT_EQ(p.shell.messageBoxState, 0);
            EXPECT_TRUE(app::runTimerTick(p));
            EXPECT_TRUE(p.shell.running);
            EXPECT_EQ(p.shell.screenId, kTestScreen);
        }
        // Three refusals do not wear the question out: closing asks again, and Yes takes effect at
        // the tick.
        send(EventKind::CloseRequested);
        key(kVkY);
        EXPECT_FALSE(app::runTimerTick(p));
        EXPECT_TRUE(gSeen.calls.empty()) << "the answer reaches no screen";

        // Revives the program with the work still unsaved, so the signal is tested where the close
        // box would ask.
        p.shell.running = true;
        p.shell.messageBoxState = 0;
        send(EventKind::Quit);
        EXPECT_EQ(p.shell.messageBoxState, 0);
        EXPECT_FALSE(app::runTimerTick(p));
    }
}

TEST_F(ShellTest, MessageBoxTakesPressesAndKeysFromTheScreen)
{
    ui::showErrorBox(p, 0, 2, 0);
    send(EventKind::MouseDown, 100, 100);
    send(EventKind::MouseUp, 100, 100);
    send(EventKind::MouseMove, 10, 10);
    key(65);
    EXPECT_TRUE(gSeen.calls.empty());
    EXPECT_EQ(p.shell.messageBoxState, 1);
    key(13); // OK
    EXPECT_EQ(p.shell.messageBoxState, 0);
    send(EventKind::MouseDown, 100, 100);
    // A single call also shows that the Enter that closed the box was not passed on to the screen.
    ASSERT_EQ(gSeen.calls.size(), 1u);
    EXPECT_EQ(gSeen.calls[0], "press 100 100 1");
}

TEST_F(ShellTest, SecondPressOfADoubleClickTakesTheDoubleClickPath)
{
    send(EventKind::MouseDown, 5, 5, 1, 1);
    send(EventKind::MouseUp, 5, 5, 1, 1);
    send(EventKind::MouseDown, 5, 5, 1, 2);
    send(EventKind::MouseUp, 5, 5, 1, 2);
    ASSERT_EQ(gSeen.calls.size(), 2u);
    EXPECT_EQ(gSeen.calls[0], "press 5 5 1");
    EXPECT_EQ(gSeen.calls[1], "double");
    EXPECT_FALSE(p.shell.lastDoubleClickConsumed);
}

TEST_F(ShellTest, CommandPostedByAHandlerRunsInTheSameTick)
{
    gSeen.repostsLeft = 2;
    program::postCommand(p, 1, 10);
    app::tick(p);
    std::vector<std::string> expected = {"command 10", "command 11", "command 12"};
    EXPECT_EQ(gSeen.calls, expected);
    program::postCommand(p, 17, 0); // go to screen 7
    app::tick(p);
    EXPECT_EQ(p.shell.screenId, 7);
    EXPECT_EQ(gSeen.calls.back(), "start 7");
}

TEST_F(ShellTest, EndlessRepostingCannotHangTheTick)
{
    gSeen.repostsLeft = -1; // forever
    program::postCommand(p, 1, 0);
    app::tick(p);
    // The handler runs once per pass, so the number of calls equals the limit.
    EXPECT_EQ(int(gSeen.calls.size()), app::kMaxCommandPasses);
    // The command posted in the last pass is dropped, not left for the next tick.
    EXPECT_EQ(p.shell.pendingCode, 0);
}

TEST_F(ShellTest, UnknownCommandsAndScreensAreIgnored)
{
    program::postCommand(p, 25, 3);
    app::tick(p);
    program::postCommand(p, 19, 99);
    app::tick(p);
    EXPECT_EQ(p.shell.screenId, kTestScreen);
    EXPECT_TRUE(gSeen.calls.empty());
}

TEST_F(ShellTest, MessageRequestWaitsForAnOpenQuestion)
{
    p.shell.messageBoxState = 1;
    p.ui.boxType = 2; // a yes/no question
    program::postMessage(p, 2);
    app::tick(p);
    // The request stays pending and the open box keeps its type, so the question is not replaced
    // before it is answered.
    EXPECT_EQ(p.shell.messageRequest, 2);
    EXPECT_EQ(p.ui.boxType, 2);
    p.shell.messageBoxState = 0; // answered
    p.ui.boxType = 0;
    app::tick(p);
    EXPECT_EQ(p.shell.messageRequest, 0);
    EXPECT_EQ(p.shell.lastMessage, 402);
}

TEST_F(ShellTest, FrameCounterWrapsAndCountsUpFromNegative)
{
    // The counter runs from 0 to 19199. Below zero it just rises by one per tick.
    p.shell.frameCounter = 19199;
    app::tick(p);
    EXPECT_EQ(p.shell.frameCounter, 0);
    p.shell.frameCounter = -5;
    app::tick(p);
    EXPECT_EQ(p.shell.frameCounter, -4);
}

} // namespace
