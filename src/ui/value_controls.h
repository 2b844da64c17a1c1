// Value controls (button kind 11): sliders, two-axis pads, two-thumb sliders and
// scroll bars. The arithmetic is kept in small functions of plain numbers; the
// events apply it to a button and post its change.
#pragma once

#include "raster/surface.h"
#include "program/widget_state.h"

struct Program;

namespace ui {

// The value a pointer offset asks for along a track of length pixels, 0..maximum;
// -1 when the track has no length.
int pointerTarget(int maximum, int offset, int length);

// The new value on the way from value to target: the target itself when jumping,
// else one step towards it without passing it; a step of 2 or more keeps the
// result on its multiples. Clamped to 0..maximum.
int approachValue(int value, int target, int step, bool jump, int maximum);

// One arrow key on a value: a step in the direction, first snapping to a multiple
// of the step; clamped to 0..maximum.
int keyStepValue(int value, int direction, int step, int maximum);

// Scroll bar of maximum M and span S along a track of length pixels.
struct ScrollThumb {
    int start = 0;  // pixels from the track start
    int length = 0; // at least 6
};
ScrollThumb scrollThumb(int value, int maximum, int span, int length);

// The pieces of a value control's thumbs in back-buffer pixels.
struct ThumbPiece {
    int x = 0, y = 0; // top-left in back-buffer pixels
    int pieceX = 0;   // column of the 12 x 12 piece in the parts picture
};
struct ThumbLayout {
    int count = 0;        // masked thumbs, 0..2
    ThumbPiece thumb[2];  // the first count are used
    bool bar = false;     // kinds 2 and 7: a bar of caps and a stretched middle
    raster::Rect barRect; // the bar, 12 pixels wide
};
ThumbLayout layoutThumbs(const Button& b);

// A value-control event at a back-buffer point (press, right press, drag, repeat).
void valueControlEvent(Program& p, int b, ValueEvent event, int x, int y);
// An arrow key on a pressed value control: key 37 left, 38 up, 39 right, 40 down.
void valueControlKey(Program& p, int b, int vk, bool shift);

} // namespace ui
