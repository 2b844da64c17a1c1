// Bounds on the work one run of a shape or pattern program may ask for. The programs are
// data (the string table), so a damaged or hostile one must not stall the editor: a run
// whose figure would trace more than the bound is refused whole and draws nothing.
#pragma once

#include "garment/stroke.h"

#include <vector>

namespace garment {

// Pixels the strokes of one run may trace in all: about four faces' worth of outline,
// far above any figure the shipped programs draw at the largest drag.
constexpr long kMaxTracedPixels = 4L * 688 * 688;
// Items of one shape outline ("op,x,y" tokens) and points of one pattern figure.
constexpr int kMaxOutlineItems = 2048;

// The length of a stroke's path in pixels, from its box alone (an upper estimate for
// ellipses and arcs), without tracing it.
long tracedPixelsOf(const Stroke& s);

// Counts what a run traces; once the total passes kMaxTracedPixels the run is over.
struct TraceBudget {
    long used = 0;
    bool exceeded = false;
    // False (and exceeded set) when the stroke would take the run past the bound.
    bool take(const Stroke& s);
};

} // namespace garment
