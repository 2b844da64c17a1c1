// Element kinds turned into ordered 4-connected pixel paths: straight lines, closed
// ellipses, the two half ellipses and the two arcs, all built from one quarter-ellipse
// rule, and the lookup of a stored element's piece on its path.
#include "garment/path.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>

namespace garment {

namespace {

using raster::Point;

// A quarter ellipse as runs of one row each: row `row` from column `from` down to `to`.
struct QuarterRun {
    int row, from, to;
};
struct Quarter {
    std::vector<QuarterRun> runs;
    std::size_t count = 0; // pixels
};

// Row i of the quarter reaches column sqrt(1 - ((i + 0.5) / ry)^2) x rx rounded to
// the nearest integer (halves up), so that a circle's quarter is symmetric about its
// diagonal.
void quarterRuns(int rx, int ry, Quarter& q)
{
    q.runs.clear();
    q.count = 0;
    int c = rx;
    for (int i = 0; i < ry; ++i) {
        double t = (i + 0.5) / ry;
        int xi = int(std::sqrt(1.0 - t * t) * rx + 0.5);
        if (c >= xi) {
            q.runs.push_back({i, c, xi});
            q.count += std::size_t(c - xi + 1);
        }
        c = std::min(c, xi);
    }
    q.runs.push_back({ry, c, 0});
    q.count += std::size_t(c + 1);
}

// Appends the quarter placed at centre (cx, cy) with the signs of its x and y offsets,
// forwards (rows down, columns falling) or backwards; a first point equal to the path's
// last (a point shared by two quarters on a centre line) is emitted once.
void appendQuarter(const Quarter& q, bool backwards, int cx, int cy, int sx, int sy, std::vector<Point>& out)
{
    if (q.count == 0)
        return;
    const QuarterRun& edge = backwards ? q.runs.back() : q.runs.front();
    const Point first{cx + sx * (backwards ? edge.to : edge.from), cy + sy * edge.row};
    const bool skip = !out.empty() && samePoint(out.back(), first);
    // A shared first point is written over the path's last, which holds it already.
    std::size_t at = out.size() - (skip ? 1 : 0);
    out.resize(at + q.count);
    Point* dst = out.data() + at;
    if (!backwards) {
        for (const QuarterRun& r : q.runs) {
            const int y = cy + sy * r.row;
            for (int x = r.from; x >= r.to; --x)
                *dst++ = {cx + sx * x, y};
        }
    } else {
        for (auto it = q.runs.rbegin(); it != q.runs.rend(); ++it) {
            const int y = cy + sy * it->row;
            for (int x = it->to; x <= it->from; ++x)
                *dst++ = {cx + sx * x, y};
        }
    }
}

int signOf(int v) { return v < 0 ? -1 : 1; }

// Closed ellipse in the box of a and b. Clockwise on the screen from the top centre
// when a.x < b.x, counter-clockwise otherwise; the top-centre point comes last. When
// the box is an odd number of pixels wide there are two top-centre pixels: the path
// starts at the one its first quarter leaves from and ends at the other.
void traceEllipse(Point a, Point b, Quarter& q, std::vector<Point>& out)
{
    int w = std::abs(b.x - a.x), h = std::abs(b.y - a.y);
    int rx = w / 2, ry = h / 2;
    int cxLeft = std::min(a.x, b.x) + rx, cxRight = cxLeft + (w & 1);
    int cyUpper = std::min(a.y, b.y) + ry, cyLower = cyUpper + (h & 1);
    quarterRuns(rx, ry, q);
    std::size_t first = out.size();
    appendQuarter(q, true, cxRight, cyUpper, 1, -1, out);  // top to right
    appendQuarter(q, false, cxRight, cyLower, 1, 1, out);  // right to bottom
    appendQuarter(q, true, cxLeft, cyLower, -1, 1, out);   // bottom to left
    appendQuarter(q, false, cxLeft, cyUpper, -1, -1, out); // left to top
    if ((w & 1) == 0)
        out.erase(out.begin() + long(first)); // the top centre is emitted last only
    if (a.x >= b.x) {
        std::reverse(out.begin() + long(first), out.end());
        if ((w & 1) == 0) // the top centre, now first, moves back to the end
            std::rotate(out.begin() + long(first), out.begin() + long(first) + 1, out.end());
    }
}

// Half ellipse with its flat side on row a.y from a.x to b.x, bulging towards b.y.
void traceHalfFlat(Point a, Point b, Quarter& q, std::vector<Point>& out)
{
    int w = std::abs(b.x - a.x);
    int rx = w / 2, ry = std::abs(b.y - a.y);
    int cxLeft = std::min(a.x, b.x) + rx, cxRight = cxLeft + (w & 1);
    int sy = signOf(b.y - a.y);
    quarterRuns(rx, ry, q);
    std::size_t first = out.size();
    appendQuarter(q, false, cxLeft, a.y, -1, sy, out); // left end to the extreme point
    appendQuarter(q, true, cxRight, a.y, 1, sy, out);  // extreme point to the right end
    if (a.x > b.x)
        std::reverse(out.begin() + long(first), out.end());
}

// Half ellipse with its flat side on column a.x from a.y to b.y, bulging towards b.x.
void traceHalfSide(Point a, Point b, Quarter& q, std::vector<Point>& out)
{
    int h = std::abs(b.y - a.y);
    int rx = std::abs(b.x - a.x), ry = h / 2;
    int cyUpper = std::min(a.y, b.y) + ry, cyLower = cyUpper + (h & 1);
    int sx = signOf(b.x - a.x);
    quarterRuns(rx, ry, q);
    std::size_t first = out.size();
    appendQuarter(q, true, a.x, cyUpper, sx, -1, out); // upper end to the extreme point
    appendQuarter(q, false, a.x, cyLower, sx, 1, out); // extreme point to the lower end
    if (a.y > b.y)
        std::reverse(out.begin() + long(first), out.end());
}

} // namespace

void appendLine(Point a, Point b, std::vector<Point>& out)
{
    int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    int n = std::max(dx, dy);
    if (n == 0)
        return;
    bool swapped = b.y < a.y;
    if (swapped)
        std::swap(a, b);
    int sx = b.x >= a.x ? 1 : -1;
    std::size_t first = out.size();
    Point prev = a;
    for (int k = 0; k <= n; ++k) {
        // In 64 bits: k x dy passes 2^31 on lines longer than about 46,000 pixels.
        Point p{a.x + sx * int(std::int64_t(k) * dx / n), a.y + int(std::int64_t(k) * dy / n)};
        if (k > 0 && p.x != prev.x && p.y != prev.y)
            out.push_back({prev.x, p.y}); // the corner of a diagonal step
        out.push_back(p);
        prev = p;
    }
    if (swapped)
        std::reverse(out.begin() + long(first), out.end());
}

void traceQuarter(int rx, int ry, std::vector<Point>& out)
{
    Quarter q;
    quarterRuns(rx, ry, q);
    out.clear();
    appendQuarter(q, false, 0, 0, 1, 1, out);
}

void tracePath(int kind, Point start, Point end, std::vector<Point>& out)
{
    out.clear();
    bool known = kind == kLine || kind == kEllipse || kind == kEllipsePiece || kind == kHalfEllipseFlat ||
                 kind == kHalfEllipseSide || kind == kArc1 || kind == kArc2;
    if (!known)
        return;
    if (kind == kLine || start.x == end.x || start.y == end.y) {
        appendLine(start, end, out);
        return;
    }
    int w = std::abs(end.x - start.x), h = std::abs(end.y - start.y);
    bool halfWidth = kind == kEllipse || kind == kEllipsePiece || kind == kHalfEllipseFlat;
    bool halfHeight = kind == kEllipse || kind == kEllipsePiece || kind == kHalfEllipseSide;
    int rx = halfWidth ? w / 2 : w;
    int ry = halfHeight ? h / 2 : h;
    if (rx == 0) { // one pixel wide: a vertical line at the start column
        appendLine(start, {start.x, end.y}, out);
        return;
    }
    if (ry == 0) { // one pixel high: a horizontal line on the start row
        appendLine(start, {end.x, start.y}, out);
        return;
    }
    thread_local Quarter q; // the quarter, kept between calls to spare allocations
    switch (kind) {
    case kEllipse:
    case kEllipsePiece: traceEllipse(start, end, q, out); break;
    case kHalfEllipseFlat: traceHalfFlat(start, end, q, out); break;
    case kHalfEllipseSide: traceHalfSide(start, end, q, out); break;
    case kArc1: // centred at (end.x, start.y): from the start on the centre row to the end on the centre
                // column
        quarterRuns(rx, ry, q);
        appendQuarter(q, false, end.x, start.y, signOf(start.x - end.x), signOf(end.y - start.y), out);
        break;
    case kArc2: // centred at (start.x, end.y): from the start on the centre column to the end on the centre
                // row
        quarterRuns(rx, ry, q);
        appendQuarter(q, true, start.x, end.y, signOf(end.x - start.x), signOf(start.y - end.y), out);
        break;
    default: break;
    }
}

bool findPiece(const Element& e, const std::vector<Point>& path, PieceSpan& span)
{
    int n = int(path.size());
    if (n == 0)
        return false;
    int kind = e.w[kWordKind];
    if (kind == kEllipse) {
        span = {0, n - 1, false};
        return true;
    }
    Point ps = pieceStartOf(e), pe = pieceEndOf(e);
    int from = -1;
    for (int i = 0; i < n && from < 0; ++i)
        if (samePoint(path[std::size_t(i)], ps))
            from = i;
    if (from < 0)
        return false;
    if (kind == kEllipsePiece) {
        for (int i = from - 1; i >= 0; --i) { // the last occurrence before the start: the piece wraps
            if (samePoint(path[std::size_t(i)], pe)) {
                span = {from, i, true};
                return true;
            }
        }
    }
    for (int i = from; i < n; ++i) {
        if (samePoint(path[std::size_t(i)], pe)) {
            span = {from, i, false};
            return true;
        }
    }
    return false;
}

void tracePiece(const Element& e, std::vector<Point>& path, std::vector<Point>& piece)
{
    piece.clear();
    tracePath(e.w[kWordKind], startOf(e), endOf(e), path);
    PieceSpan span;
    if (!findPiece(e, path, span))
        return;
    int n = int(path.size()), len = pieceLength(span, n);
    piece.reserve(std::size_t(len));
    for (int k = 0; k < len; ++k)
        piece.push_back(path[std::size_t(pieceIndex(span, k, n))]);
}

} // namespace garment
