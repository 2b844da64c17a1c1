// The trace estimate and the budget of one program run.
#include "garment/program_bounds.h"

#include <cstdlib>

namespace garment {

long tracedPixelsOf(const Stroke& s)
{
    long dx = std::labs(long(s.end.x) - s.start.x), dy = std::labs(long(s.end.y) - s.start.y);
    if (s.kind == kLine)
        return dx + dy + 1;
    // Ellipses and their pieces: the path of a 4-connected ellipse in its box is at most
    // twice the box's width plus its height.
    return 2 * (dx + dy) + 4;
}

bool TraceBudget::take(const Stroke& s)
{
    if (exceeded)
        return false;
    used += tracedPixelsOf(s);
    exceeded = used > kMaxTracedPixels;
    return !exceeded;
}

} // namespace garment
