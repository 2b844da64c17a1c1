// Span seed fill over a 688 x 688 column-major plane with a bounded span stack.
// Every painted position is journalled, which both lets the caller update pictures
// and lets an overflowing fill restore the plane exactly.
#include "material/region_fill.h"

#include <cstddef>

namespace material {

namespace {

// State of one fill. A pending span is four ints a, b, y, dy: row y is to be searched from a to b,
// coming from row y - dy. Painted cells stop being old, which serves as the visited mark, so value
// must differ from old.
struct Fill {
    std::int16_t* plane;
    std::int16_t old;
    std::int16_t value;
    FillScratch& s;

    std::size_t at(int x, int y) const { return std::size_t(x) * kFillFace + std::size_t(y); }
    bool isOld(int x, int y) const
    {
        // The bounds come before the read, which lets scan probe one cell past either edge.
        return x >= 0 && y >= 0 && x < kFillFace && y < kFillFace && plane[at(x, y)] == old;
    }
    void paint(int x, int y)
    {
        plane[at(x, y)] = value;
        // Callers paint only cells that still hold old, so a position enters the journal once.
        s.painted.push_back(std::uint32_t(at(x, y)));
    }
    // False when the stack is full.
    bool push(int a, int b, int y, int dy)
    {
        // A span takes four ints, hence the division; at most kSpanStackCapacity - 1 spans can
        // wait.
        if (int(s.spans.size() / 4) >= kSpanStackCapacity - 1)
            return false;
        s.spans.insert(s.spans.end(), {a, b, y, dy});
        return true;
    }
    // One popped span: the runs of old on row y under [a, b], extended both ways.
    bool scan(int a, int b, int y, int dy)
    {
        int left = a;
        if (isOld(a, y))
            while (isOld(left - 1, y))
                paint(--left, y);
        // Has to be tested before the loop paints cell a, or the run reaching left of a would lose
        // its start.
        int runStart = isOld(a, y) ? left : -1;
        int x = a;
        for (; x <= b; ++x) {
            if (isOld(x, y)) {
                if (runStart < 0)
                    runStart = x;
                paint(x, y);
            } else if (runStart >= 0) {
                // Each finished run is carried on to the next row. For a span 2 to 6 over old
                // cells 0 to 3 and 5 to 8, this pushes 0 to 3 and the code after the loop pushes 5
                // to 8.
                if (!push(runStart, x - 1, y + dy, dy))
                    return false;
                runStart = -1;
            }
        }
        int right = b;
        if (runStart >= 0) {
            while (isOld(right + 1, y))
                paint(++right, y);
            if (!push(runStart, right, y + dy, dy))
                return false;
        }
        // On the row the span came from, cells a - 1 and b + 1 are known not to be old, so only an
        // overhang beyond them needs a look back. In the example above, cells 0 and 8 are pushed
        // in the opposite direction.
        if (left < a - 1 && !push(left, a - 2, y - dy, -dy))
            return false;
        if (right > b + 1 && !push(b + 2, right, y - dy, -dy))
            return false;
        return true;
    }
};

} // namespace

FillResult fillRegion(std::int16_t* plane, int x, int y, std::int16_t value, bool forced,
                      FillScratch& scratch)
{
    scratch.painted.clear();
    scratch.spans.clear();
    if (x < 0 || y < 0 || x >= kFillFace || y >= kFillFace)
        return FillResult::Nothing;
    std::int16_t old = plane[std::size_t(x) * kFillFace + std::size_t(y)];
    // Filling with the value already there would leave isOld true after painting, and the run
    // loops would not advance. Unless forced, only regions holding 0 to 98 are filled.
    if (old == value || (!forced && (old < 0 || old > 98)))
        return FillResult::Nothing;
    Fill f{plane, old, value, scratch};
    f.paint(x, y);
    int x1 = x, x2 = x;
    while (f.isOld(x1 - 1, y))
        f.paint(--x1, y);
    while (f.isOld(x2 + 1, y))
        f.paint(++x2, y);
    // The seed's whole run is painted first, then searched from both sides.
    bool ok = f.push(x1, x2, y + 1, 1) && f.push(x1, x2, y - 1, -1);
    while (ok && !scratch.spans.empty()) {
        std::size_t top = scratch.spans.size() - 4;
        int a = scratch.spans[top], b = scratch.spans[top + 1], row = scratch.spans[top + 2],
            dy = scratch.spans[top + 3];
        scratch.spans.resize(top);
        // push does not check rows, so spans beyond the first or last row are dropped here.
        if (row < 0 || row >= kFillFace)
            continue;
        ok = f.scan(a, b, row, dy);
    }
    if (!ok) { // take the whole fill back
        // All journalled cells held old before the fill, so writing it back restores the plane;
        // the emptied journal then reports no change.
        for (std::uint32_t i : scratch.painted)
            plane[i] = old;
        scratch.painted.clear();
        scratch.spans.clear();
        return FillResult::Overflow;
    }
    return FillResult::Painted;
}

FillResult fillRegion(std::int16_t* plane, int x, int y, std::int16_t value, bool forced)
{
    // The journal is discarded on return; a caller that needs the painted positions passes its own
    // scratch.
    FillScratch scratch;
    return fillRegion(plane, x, y, value, forced, scratch);
}

} // namespace material
