// Value controls: the pointer and key arithmetic as tables (empty ranges and
// one-cell tracks included), thumb placement, and the controls driven by the mouse
// and the keyboard with their auto-repeat.
#include "ui_fixture.h"

#include "ui/value_controls.h"

namespace {

using uitest::UiTest;

// The rows inside the track agree with offset * (maximum + 1) / length, rounded down: 54 * 256 /
// 108 = 128. Offsets beyond either end give 0 or the maximum. A track of length 0 or less has no
// target, shown by -1, which callers must not take for a value.
TEST(ValueControlMaths, PointerTargets)
{
    struct Case {
        int maximum, offset, length, target;
    } cases[] = {
        {10, 0, 108, 0},   {10, 54, 108, 5},   {10, 107, 108, 10}, {10, 200, 108, 10},
        {10, -30, 108, 0}, {255, 54, 108, 128}, {0, 50, 108, 0},   {10, 5, 0, -1}, // a one-cell track
        {10, 5, -12, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::pointerTarget(c.maximum, c.offset, c.length), c.target)
            << c.maximum << " " << c.offset << " " << c.length;
}

// One call moves by one step, or with jump as far as it can, but not past the target. With step 5
// the results are multiples of 5 on the side the value comes from: a jump from 0 to 7 stops at 5,
// and one from 10 to 7 stays at 10.
TEST(ValueControlMaths, ApproachingTheTarget)
{
    struct Case {
        int value, target, step;
        bool jump;
        int maximum, result;
    } cases[] = {
        {0, 10, 1, false, 10, 1},  {5, 2, 1, false, 10, 4},  {4, 4, 1, false, 10, 4},
        {0, 10, 5, false, 10, 5},  {5, 10, 5, false, 10, 10}, {10, 0, 5, false, 10, 5},
        {0, 3, 5, false, 10, 0},   // a step past the target is not taken
        {3, 10, 5, false, 10, 5},  // an odd value snaps up to the multiple on the way
        {7, 0, 5, false, 10, 5},   {0, 7, 0, false, 10, 1}, // step 0 moves by one
        {0, 7, 1, true, 10, 7},    {0, 7, 5, true, 10, 5},  {10, 7, 5, true, 10, 10},
        {0, 0, 1, false, 0, 0},    {4, 9, 1, true, 0, 0},   // maximum 0 holds the value at 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::approachValue(c.value, c.target, c.step, c.jump, c.maximum), c.result)
            << c.value << " -> " << c.target << " step " << c.step << (c.jump ? " jump" : "");
}

// Steps go to the next multiple in the given direction, so 7 becomes 10 or 5. Unlike the pointer,
// a key can reach a maximum that is no multiple: 10 with step 5 and maximum 12 gives 12.
TEST(ValueControlMaths, ArrowKeySteps)
{
    struct Case {
        int value, direction, step, maximum, result;
    } cases[] = {
        {0, 1, 1, 10, 1},  {0, -1, 1, 10, 0}, {10, 1, 1, 10, 10}, {5, 1, 5, 12, 10},
        {7, 1, 5, 12, 10}, {7, -1, 5, 12, 5}, {10, 1, 5, 12, 12}, {3, 1, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::keyStepValue(c.value, c.direction, c.step, c.maximum), c.result);
}

// The thumb takes the share span / (maximum + span) of the track, 120 * 10 / 20 = 60, but at least
// 6 pixels. At the maximum it ends flush with the track. With maximum and span both 0 it fills the
// track, a case where the plain division would be by zero.
TEST(ValueControlMaths, ScrollThumbs)
{
    struct Case {
        int value, maximum, span, length, start, thumb;
    } cases[] = {
        {0, 10, 10, 120, 0, 60}, {10, 10, 10, 120, 60, 60}, {0, 1000, 1, 120, 0, 6},
        {0, 0, 10, 120, 0, 120}, {0, 0, 0, 120, 0, 120},    {3, 5, 5, 0, 0, 6},
    };
    for (const Case& c : cases) {
        ui::ScrollThumb t = ui::scrollThumb(c.value, c.maximum, c.span, c.length);
        EXPECT_EQ(t.start, c.start);
        EXPECT_EQ(t.length, c.thumb);
    }
}

// A cell is 12 pixels, and the track is one cell shorter than the control: 9 x 12 = 108. Sliders
// spread the value over length - 1, so the thumb's middle stays on the last pixel. The pad divides
// the track into maximum + 1 fields and centres the thumb in one: 108 / 3 = 36, so value 1 has its
// middle at 36 + 18.
TEST(ValueControlMaths, ThumbPlacementForEveryKind)
{
    // A control at column 2, row 3, 10 x 4 cells: X = 38, Y = 42, L = 108, H = 36.
    struct Case {
        int kind, v1, v2, max1, max2;
        int count, x, y, pieceX;
    } cases[] = {
        {1, 5, 0, 10, 0, 1, 38 + 107 * 5 / 10 - 4, 48, 636},
        {3, 10, 0, 10, 0, 1, 38 + 107 - 5, 46, 648},
        {4, 2, 0, 4, 0, 1, 40, 42 + 2 * 35 / 4 - 5, 624},
        {6, 0, 7, 10, 10, 2, 38 - 5, 37, 660},
        {5, 1, 1, 2, 2, 1, 38 + 72 * 1 / 2 + 18 - 5, 42 + 24 / 2 + 6 - 5, 672},
        {9, 1, 1, 2, 0, 0, 0, 0, 0},        // no second range: no thumb
        {1, 3, 0, 0, 0, 1, 38 - 4, 48, 636}, // maximum 0: the thumb rests at the start
        {0, 1, 1, 0, 0, 1, 38 + 54 - 5, 42 + 18 - 5, 672},
    };
    for (const Case& c : cases) {
        ui::Button b;
        b.column = 2, b.row = 3, b.width = 10, b.height = 4;
        b.valueKind = std::int16_t(c.kind);
        b.value1 = std::int16_t(c.v1), b.value2 = std::int16_t(c.v2);
        b.maximum1 = std::int16_t(c.max1), b.maximum2 = std::int16_t(c.max2);
        ui::ThumbLayout t = ui::layoutThumbs(b);
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        ASSERT_EQ(t.count, c.count);
        // A layout without thumbs has no position to compare. For kind 6 the second thumb is
        // counted, but the first alone is measured.
        if (c.count > 0) {
            EXPECT_EQ(t.thumb[0].x, c.x);
            EXPECT_EQ(t.thumb[0].y, c.y);
            EXPECT_EQ(t.thumb[0].pieceX, c.pieceX);
        }
    }
}

// The button keeps its default column and row, which puts the track at 14, 6. Kind 2 divides the
// height into maximum + 1 equal parts, so value 3 of 3 starts at 3 * 12 = 36. Kind 7 sizes the bar
// from the span as scrollThumb does.
TEST(ValueControlMaths, BarThumbs)
{
    struct Case {
        int kind, value, maximum, span, height, y, length;
    } cases[] = {
        {2, 0, 3, 0, 5, 6, 12},          // H = 48, f = 48 / 4
        {2, 3, 3, 0, 5, 6 + 36, 12},
        {7, 5, 10, 10, 11, 6 + 5 * 60 / 10, 60}, // H = 120, f = 10 x 120 / 20
        {7, 0, 0, 0, 11, 6, 120},        // an empty list: the bar fills the track
        {2, 0, 0, 0, 1, 6, 6},           // a one-cell bar keeps its smallest length
    };
    for (const Case& c : cases) {
        ui::Button b;
        b.width = 2, b.height = std::int16_t(c.height);
        b.valueKind = std::int16_t(c.kind);
        b.value1 = std::int16_t(c.value), b.maximum1 = std::int16_t(c.maximum), b.span = std::int16_t(c.span);
        ui::ThumbLayout t = ui::layoutThumbs(b);
        ASSERT_TRUE(t.bar);
        EXPECT_EQ(t.barRect.x, 14);
        EXPECT_EQ(t.barRect.y, c.y);
        EXPECT_EQ(t.barRect.height, c.length);
    }
}

struct ValueControlTest : UiTest {
    // The control under test becomes button 1, which value1() and value2() read. The second button
    // is placed far away from it.
    void loadControl(uitest::ButtonLine control, const char* header = "1,0,0,0,0,0,0")
    {
        load(header, {control, {.column = 60, .row = 50}});
    }
    int value1() const { return p.ui.buttons[1].value1; }
    int value2() const { return p.ui.buttons[1].value2; }
};

TEST_F(ValueControlTest, AStepperSliderRepeatsAfterEightTicksThenEveryTwo)
{
    // Column 2, 12 cells wide: the track runs from x = 38, 132 pixels long.
    loadControl(
        {.kind = 11, .column = 2, .row = 2, .width = 12, .height = 2, .valueKind = 1, .maximum1 = 20});
    // This is the last pixel of the track, so the target is the maximum 20 and the value has far
    // to go while the button is held.
    int farRight = 38 + 131;
    move(farRight, cy(2));
    press(farRight, cy(2));
    EXPECT_EQ(value1(), 1);
    EXPECT_EQ(seen().size(), 0u); // commands wait for the command loop
    // The press itself makes the first step. The second comes on the eighth tick, and from then on
    // two ticks make one step, so four more lead from 3 to 5.
    ticks(7);
    EXPECT_EQ(value1(), 1);
    ticks(1);
    EXPECT_EQ(value1(), 2);
    ticks(2);
    EXPECT_EQ(value1(), 3);
    ticks(4);
    EXPECT_EQ(value1(), 5);
    EXPECT_EQ(seen().back(), "1 1");
    release(farRight, cy(2));
    // Six ticks would add three steps if the repeat were still running after the release.
    ticks(6);
    EXPECT_EQ(value1(), 5);
}

TEST_F(ValueControlTest, AStepOfFiveGoesZeroFiveTenAndStops)
{
    loadControl({.kind = 11, .column = 2, .row = 2, .width = 12, .height = 2, .valueKind = 1, .maximum1 = 10,
                 .step = 5});
    move(169, cy(2));
    press(169, cy(2));
    EXPECT_EQ(value1(), 5);
    ticks(8);
    EXPECT_EQ(value1(), 10);
    // Reaching the maximum does not end the repeat by itself. It ends on the next try, which finds
    // the value unchanged.
    EXPECT_GT(p.ui.repeatCountdown, 0);
    ticks(2);
    EXPECT_EQ(p.ui.repeatCountdown, 0); // nothing changed: the repeat stops
}

TEST_F(ValueControlTest, TheJumpFlagSetsTheValueAtOnce)
{
    loadControl({.kind = 11, .column = 2, .row = 2, .width = 12, .height = 2, .valueKind = 1, .maximum1 = 255,
                 .jump = 1});
    // The middle of the track gives 66 * 256 / 132 = 128 without steps in between, so no repeat is
    // left waiting.
    click(38 + 66, cy(2)); // offset L / 2
    EXPECT_EQ(value1(), 128);
    EXPECT_EQ(p.ui.repeatCountdown, 0);
    ticks(1);
    EXPECT_EQ(seen(), uitest::Seen{"1 1"});
}

TEST_F(ValueControlTest, DraggingFollowsThePointer)
{
    loadControl({.kind = 11, .column = 2, .row = 2, .width = 2, .height = 12, .valueKind = 2, .maximum1 = 100,
                 .jump = 1});
    // The track starts at y = 30 and is 132 long. Halfway gives 66 * 101 / 132 = 50, rounded down.
    press(cx(3), 30);
    move(cx(3), 30 + 66);
    EXPECT_EQ(value1(), 50);
    // While the button is held the column no longer matters, and a row below the track counts as
    // its end. After the release, moving back over the control must change nothing.
    move(cx(40), 500); // outside the control, still held
    EXPECT_EQ(value1(), 100);
    release(cx(40), 500);
    move(cx(3), 30);
    EXPECT_EQ(value1(), 100);
}

TEST_F(ValueControlTest, TheRightButtonMovesTheSecondThumb)
{
    loadControl({.kind = 11, .column = 2, .row = 2, .width = 12, .height = 2, .valueKind = 6, .maximum1 = 10,
                 .maximum2 = 10, .jump = 1});
    // The last argument picks the right button. Each button moves its own thumb and must leave the
    // other value alone.
    click(38 + 66, cy(2), 2);
    EXPECT_EQ(value1(), 0);
    EXPECT_EQ(value2(), 5);
    click(38 + 131, cy(2));
    EXPECT_EQ(value1(), 10);
    EXPECT_EQ(value2(), 5);
}

TEST_F(ValueControlTest, APadSetsBothValues)
{
    loadControl({.kind = 11, .column = 0, .row = 0, .width = 11, .height = 11, .valueKind = 5, .maximum1 = 9,
                 .maximum2 = 9, .jump = 1});
    // The track is 120 pixels square and starts at 14, 6. Across, 60 * 10 / 120 = 5; down, 30 * 10
    // / 120 = 2, rounded down.
    click(8 + 6 + 60, 6 + 30);
    EXPECT_EQ(value1(), 5);
    EXPECT_EQ(value2(), 2);
}

TEST_F(ValueControlTest, AScrollBarThumbIsGrabbedWhereItWasPressed)
{
    // Rows 0..10: track from y = 6, 120 long; maximum 10, span 10: thumb 60 long.
    loadControl({.kind = 11, .column = 0, .row = 0, .width = 2, .height = 11, .valueKind = 7, .maximum1 = 10,
                 .jump = 1, .span = 10});
    press(cx(1), 6 + 20); // on the thumb: only grabs
    EXPECT_EQ(value1(), 0);
    EXPECT_EQ(p.ui.grabOffset, 20);
    // The thumb's start follows the pointer less the grab offset, 50 - 20 = 30. The factor 21 is
    // maximum + span + 1, so the value is 30 * 21 / 120 = 5.
    move(cx(1), 6 + 20 + 30);
    EXPECT_EQ(value1(), 30 * 21 / 120);
    release(cx(1), 6 + 50);
    press(cx(1), 6 + 119); // after the thumb: the thumb's end goes to the pointer
    // The pointer, less the thumb's length and 6 pixels more, gives 65 * 21 / 120 = 11, which is
    // held to the maximum 10.
    EXPECT_EQ(value1(), std::min(10, (119 - 60 + 6) * 21 / 120));
    release(cx(1), 6 + 119);
}

TEST_F(ValueControlTest, AnEmptyScrollBarAndOneCellControlsDoNotReact)
{
    load("1,0,0,0,0,0,0",
         {{.kind = 11, .column = 0, .row = 0, .width = 2, .height = 11, .valueKind = 7, .jump = 1},
          {.kind = 11, .column = 10, .row = 0, .width = 1, .height = 1, .valueKind = 1, .maximum1 = 10},
          {.kind = 11, .column = 20, .row = 0, .width = 1, .height = 1, .valueKind = 5, .maximum1 = 3,
           .maximum2 = 3}});
    // The first control has maximum 0 and the other two have tracks of length 0, so a click has
    // nowhere to move them. The ticks afterwards give a waiting command the chance to show itself.
    for (int b = 1; b <= 3; ++b) {
        click(centreX(b), centreY(b));
        EXPECT_EQ(p.ui.buttons[b].value1, 0);
        EXPECT_EQ(p.ui.buttons[b].value2, 0);
    }
    ticks(10);
    EXPECT_TRUE(seen().empty());
}

TEST_F(ValueControlTest, SpaceAndArrowsChangeTheFocusedControl)
{
    loadControl({.kind = 11, .column = 2, .row = 2, .width = 12, .height = 2, .valueKind = 6, .maximum1 = 20,
                 .maximum2 = 20, .step = 5},
                "1,0,0,1,0,0,0");
    ASSERT_TRUE(p.ui.keyboardMode);
    // The numbers are Windows key codes: 32 is Space, 16 Shift, 37 and 39 the left and right
    // arrows. Space has to stay down for the arrows to change the value, and Shift sends the step
    // to the second one.
    keyDown(32);
    EXPECT_EQ(p.ui.pressed, 1);
    keyDown(39);
    EXPECT_EQ(value1(), 5);
    keyDown(16);
    keyDown(39);
    keyUp(16);
    EXPECT_EQ(value2(), 5);
    // With Shift up again the arrow acts on the first value, 5 - 5 = 0, and the second keeps its
    // 5.
    keyDown(37);
    EXPECT_EQ(value1(), 0);
    keyUp(32);
    EXPECT_EQ(p.ui.pressed, 0);
    keyDown(39); // not pressed: the arrow moves the focus instead
    EXPECT_EQ(value1(), 0);
    ticks(1);
    EXPECT_EQ(seen(), uitest::Seen{"1 1"}); // only the last command of a pass is carried out
}

} // namespace
