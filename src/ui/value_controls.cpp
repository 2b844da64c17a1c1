// Value controls: from a pointer position or an arrow key to new values, the thumb
// placement for drawing, and the change reported as command 1 with auto-repeat.
#include "ui/value_controls.h"

#include "platform/virtual_keys.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "ui/layout.h"
#include "ui/submenu.h"

#include <algorithm>

namespace ui {

namespace {

// Turns pointer events and arrow keys into clamped, stepped values on the buttons in the shared
// widget state. A pointer event becomes an offset along the control's track, then a target value,
// then one move towards that target; a key skips the target and steps the value directly. Both
// routes end in the same function, which stores and reports only real changes, and its result lets
// the pointer route start or clear the repeat countdown. The thumb layout reads the same button
// fields and track geometry but changes nothing, so the two sides must keep matching origins and
// lengths.
constexpr int kRepeatAfterPress = 8;  // ticks before the first repeat
constexpr int kRepeatAfterRepeat = 2; // ticks between repeats
constexpr int kMinThumbLength = 6;

using namespace platform::keys;

// a x num / den, or 0 when there is nothing to divide by.
int scaled(int a, int num, int den) { return den > 0 ? a * num / den : 0; }

// A control one cell long has a track of length 0, which callers must treat as having no
// positions; 10 cells give 108.
int trackLength(int cells) { return 12 * cells - 12; }
// The subtracted origins, 12 * column + 14 and 12 * row + 6, are the X and Y that layoutThumbs
// draws from, so change them together.
int offsetX(const Button& b, int x) { return x - 8 - 12 * b.column - 6; }
int offsetY(const Button& b, int y) { return y - 12 * b.row - 6; }

// The pointer rule on one axis; the value unchanged when the track has no length.
int axisValue(const Button& b, int value, int maximum, int offset, int length)
{
    int target = pointerTarget(maximum, offset, length);
    if (target < 0)
        return value;
    return approachValue(value, target, b.step, b.jump != 0, maximum);
}

// The scroll-bar rule; the value unchanged when the pointer grabs the thumb.
int scrollValue(WidgetState& ui, const Button& b, ValueEvent event, int y)
{
    int maximum = b.maximum1, span = b.span, length = trackLength(b.height);
    int total = maximum + span;
    if (length <= 0 || total <= 0)
        return b.value1;
    // With maximum 90, span 10, length 240 and value 45, the thumb starts at 108 and is 24 long.
    // Grabbing it at 118 stores offset 10; dragging to 142 puts its start at 132, and 132 * 101 /
    // 240 gives target 55.
    ScrollThumb thumb = scrollThumb(b.value1, maximum, span, length);
    int m = offsetY(b, y);
    int position;
    // While grabbed, a drag follows the pointer even after it leaves the thumb, so this test must
    // come before the position tests.
    if (event == ValueEvent::Drag && ui.grabbing) {
        position = y - ui.grabOffset;
    } else if (m < thumb.start) {
        position = y;
    } else if (m < thumb.start + thumb.length) {
        if (!ui.grabbing) {
            ui.grabbing = true;
            ui.grabOffset = std::int16_t(m - thumb.start);
            return b.value1;
        }
        position = y - ui.grabOffset;
    } else {
        // Below the thumb, its length is taken off so that its far end, not its start, heads for
        // the pointer.
        position = y - thumb.length + length / total;
    }
    int target = std::clamp((position - 12 * b.row - 6) * (total + 1) / length, 0, maximum);
    return approachValue(b.value1, target, b.step, b.jump != 0, maximum);
}

// Stores changed values and reports them; true when something changed.
bool reportChange(Program& p, int b, int value1, int value2)
{
    Button& button = p.ui.buttons[b];
    if (value1 == button.value1 && value2 == button.value2)
        return false;
    button.value1 = std::int16_t(value1);
    button.value2 = std::int16_t(value2);
    program::postCommand(p, program::kCommandButton, b);
    // A control outside the current menu level also asks for all menus to be closed, but only when
    // its value really changed.
    if (!onCurrentLevel(p, b))
        p.ui.pendingMenuAction = kMenuCloseAll;
    program::setRepaint(p, app::kRepaint);
    return true;
}

} // namespace

int pointerTarget(int maximum, int offset, int length)
{
    if (length <= 0)
        return -1;
    maximum = std::max(0, maximum);
    // The track is split into maximum + 1 equal parts: maximum 9 and length 108 turn offset 54
    // into 5. Offset 108 would give 10, and offsets before the track go negative, hence the clamp.
    return std::clamp((maximum + 1) * offset / length, 0, maximum);
}

int approachValue(int value, int target, int step, bool jump, int maximum)
{
    maximum = std::max(0, maximum);
    int s = std::max(1, step);
    int next = value;
    if (jump)
        next = target;
    else if (target > value)
        next = std::min(value + s, target);
    else if (target < value)
        next = std::max(value - s, target);
    // With step 4, going from 5 towards 20 reaches 9 and snaps down to 8; going from 10 towards 0
    // reaches 6 and snaps up to 8. From 5 towards 6 the snap would give 4, so the value stays 5.
    if (s >= 2) {
        // Snap to a multiple, but never against the direction of the move.
        if (next > value)
            next = std::max(value, next / s * s);
        else if (next < value)
            next = std::min(value, (next + s - 1) / s * s);
    }
    return std::clamp(next, 0, maximum);
}

int keyStepValue(int value, int direction, int step, int maximum)
{
    int s = std::max(1, step);
    int next;
    // A value off the grid first goes to the neighbouring multiple: with step 4, 7 becomes 8 or 4.
    // The clamp below can leave it on a maximum that is no multiple, and the next step down
    // returns it to the grid.
    if (s >= 2 && value % s != 0)
        next = direction > 0 ? (value / s + 1) * s : value / s * s;
    else
        next = value + direction * s;
    return std::clamp(next, 0, std::max(0, maximum));
}

ScrollThumb scrollThumb(int value, int maximum, int span, int length)
{
    int total = maximum + span;
    if (total <= 0 || length <= 0)
        return {0, std::max(kMinThumbLength, length)};
    return {value * length / total, std::max(kMinThumbLength, span * length / total)};
}

ThumbLayout layoutThumbs(const Button& b)
{
    ThumbLayout t;
    int X = 12 * b.column + 14, Y = 12 * b.row + 6;
    int L = trackLength(b.width), H = trackLength(b.height);
    int p = b.value1, q = b.value2;
    int P = std::max<int>(0, b.maximum1), Q = std::max<int>(0, b.maximum2);
    auto one = [&](int x, int y, int pieceX) { t.thumb[t.count++] = {x, y, pieceX}; };
    switch (b.valueKind) {
    case 1: one(X + scaled(L - 1, p, P) - 4, Y + 6, 636); break;
    case 3: one(X + scaled(L - 1, p, P) - 5, Y + 4, 648); break;
    case 4: one(X + 2, Y + scaled(p, H - 1, P) - 5, 624); break;
    case 6:
    case 8:
        if (Q == 0)
            break;
        one(X + scaled(L - 1, p, P) - 5, Y - 5, 660);
        one(X + scaled(L - 1, q, Q) - 5, Y + 4, 648);
        break;
    case 2:
    case 7: {
        // Kind 2 gets one of P + 1 equal shares of the track, kind 7 the visible span's share of
        // the whole. The bar travels H - f, so it ends flush with the track: H 108 and P 8 give
        // length 12 and, at value 8, start 96.
        int f = b.valueKind == 2 ? H / (P + 1) : (P + b.span > 0 ? b.span * H / (P + b.span) : H);
        f = std::max(kMinThumbLength, f);
        t.bar = true;
        t.barRect = {X, Y + scaled(p, H - f, P), 12, f};
        break;
    }
    default: {
        if ((b.valueKind == 5 || b.valueKind == 9) && Q == 0)
            break;
        // The thumb is centred in its grid cell: with L 120 and P 3 a cell is 30 wide, so value 2
        // starts at 60 and the piece is placed at 60 + 15 - 5 = 70.
        int c = L / (P + 1), r = H / (Q + 1);
        one(X + scaled(L - c, p, P) + c / 2 - 5, Y + scaled(H - r, q, Q) + r / 2 - 5, 672);
        break;
    }
    }
    return t;
}

void valueControlEvent(Program& p, int b, ValueEvent event, int x, int y)
{
    WidgetState& ui = p.ui;
    if (!isButton(ui, b))
        return;
    const Button& button = ui.buttons[b];
    // A new press drops the old grab, so scrollValue can take a fresh offset; drags and repeats
    // keep it.
    if (event == ValueEvent::Press || event == ValueEvent::RightPress) {
        ui.grabbing = false;
        ui.grabOffset = 0;
    }
    int v1 = button.value1, v2 = button.value2;
    int lengthX = trackLength(button.width), lengthY = trackLength(button.height);
    switch (button.valueKind) {
    case 1:
    case 3: v1 = axisValue(button, v1, button.maximum1, offsetX(button, x), lengthX); break;
    case 2:
    case 4: v1 = axisValue(button, v1, button.maximum1, offsetY(button, y), lengthY); break;
    case 5:
    case 9:
        v1 = axisValue(button, v1, button.maximum1, offsetX(button, x), lengthX);
        v2 = axisValue(button, v2, button.maximum2, offsetY(button, y), lengthY);
        break;
    case 6:
    case 8:
        if (ui.secondThumb)
            v2 = axisValue(button, v2, button.maximum2, offsetX(button, x), lengthX);
        else
            v1 = axisValue(button, v1, button.maximum1, offsetX(button, x), lengthX);
        break;
    case 7: v1 = scrollValue(ui, button, event, y); break;
    default: return; // no pointer reaction
    }
    // An event that changes nothing, such as a repeat after the value has reached its target,
    // clears the countdown. Jumping controls and drags leave it as it was when they change a
    // value.
    if (!reportChange(p, b, v1, v2))
        ui.repeatCountdown = 0;
    else if (button.jump == 0 && event != ValueEvent::Drag)
        ui.repeatCountdown = event == ValueEvent::Repeat ? kRepeatAfterRepeat : kRepeatAfterPress;
}

void valueControlKey(Program& p, int b, int vk, bool shift)
{
    if (!isButton(p.ui, b))
        return;
    const Button& button = p.ui.buttons[b];
    bool across = vk == kVkLeft || vk == kVkRight;
    // Anything but right or down counts as -1, so the caller must pass only arrow keys.
    int direction = (vk == kVkRight || vk == kVkDown) ? 1 : -1;
    int k = button.valueKind;
    int v1 = button.value1, v2 = button.value2;
    bool horizontal = k == 1 || k == 3 || k == 5 || k == 6 || k == 8 || k == 9;
    bool vertical = k == 2 || k == 4 || k == 5 || k == 7 || k == 9;
    if (across && horizontal) {
        if ((k == 6 || k == 8) && shift)
            v2 = keyStepValue(v2, direction, button.step, button.maximum2);
        else
            v1 = keyStepValue(v1, direction, button.step, button.maximum1);
    } else if (!across && vertical) {
        if (k == 5 || k == 9)
            v2 = keyStepValue(v2, direction, button.step, button.maximum2);
        else
            v1 = keyStepValue(v1, direction, button.step, button.maximum1);
    }
    reportChange(p, b, v1, v2);
}

} // namespace ui
