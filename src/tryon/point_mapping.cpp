// Point mapping through the fitting grid: nodes, edges (with outline snapping where the
// edge flags ask for it) and cell interiors; and the half-pixel walks to the outline.
#include "tryon/point_mapping.h"

#include <algorithm>
#include <cmath>

namespace tryon {

namespace {

// With steps of half a pixel, a walk tests at most 40 positions, from 0 to 19.5 pixels away.
constexpr double kWalkReach = 20.0;
constexpr double kWalkStep = 0.5;
constexpr double kPi = 3.14159265358979323846;

// Gives nullptr both outside the grid and for an unused node (kind 0), so callers need one test
// for either case.
const GridNode* nodeAt(const FitContext& c, int face, int column, int row)
{
    if (column < 0 || row < 0 || column >= kGridSide || row >= kGridSide)
        return nullptr;
    const GridNode& n = gridNode(*c.target.grid, face, column, row);
    return n.kind != 0 ? &n : nullptr;
}

// The view check must come first, as it guards the body map lookup. Marker pixels count as off the
// body too.
bool offBody(const FitContext& c, int x, int y)
{
    if (!insideView(x, y))
        return true;
    const std::uint16_t v = c.target.bodyMap[viewIndex(x, y)];
    return v == kBodyOutside || v == kBodyMarker;
}

// Walks from p in direction `degrees` by half pixels up to the reach; the last body
// pixel before the outline, or p with `message` posted when there is none in reach.
raster::Point walk(FitContext& c, raster::Point p, double degrees, int message)
{
    const double radians = degrees * kPi / 180.0;
    const double cx = std::cos(radians), cy = std::sin(radians);
    raster::Point last = p;
    // The first position tested is p itself, so a start off the body returns p without a message.
    // Each position is computed from p, which keeps the rounding to whole pixels from adding up.
    for (double k = 0; k < kWalkReach; k += kWalkStep) {
        const raster::Point q{int(p.x + k * cx), int(p.y + k * cy)};
        if (offBody(c, q.x, q.y))
            return last;
        last = q;
    }
    c.work->message = message;
    return p;
}

// Weight is in eighths: 0 gives a, 8 gives b. From 10 to 20 with weight 3 it is (60 + 50) / 8 =
// 13, the fraction dropped.
raster::Point lerp(raster::Point a, raster::Point b, int weight)
{
    return {(b.x * weight + a.x * (8 - weight)) / 8, (b.y * weight + a.y * (8 - weight)) / 8};
}

raster::Point position(const GridNode& n) { return {n.x, n.y}; }

} // namespace

raster::Point outlinePoint(FitContext& c, raster::Point p, raster::Point a, raster::Point b, int side)
{
    // A point that already touches the outline stays where it is.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (offBody(c, p.x + dx, p.y + dy))
                return p;
    // Walks at right angles to the edge from a to b. For an edge along +x, side 1 gives -90,
    // normalised to 270, which is towards smaller y; another side gives 90.
    double degrees = std::atan2(double(b.y - a.y), double(b.x - a.x)) * 180.0 / kPi + (side == 1 ? -90.0 : 90.0);
    degrees = std::fmod(degrees + 720.0, 360.0);
    return walk(c, p, degrees, kMessageOutline);
}

// q only sets the direction; the walk may go past it. Equal points have no direction, so p is
// returned at once.
raster::Point skirtPoint(FitContext& c, raster::Point p, raster::Point q)
{
    if (p.x == q.x && p.y == q.y)
        return p;
    const double degrees = std::atan2(double(q.y - p.y), double(q.x - p.x)) * 180.0 / kPi;
    return walk(c, p, degrees, kMessageSkirt);
}

// Nodes lie 8 pixels apart: x = 19 is column 2 with remainder 3. If a node that is needed is
// absent, the result is returned as it was default-constructed.
MappedPoint mapGarmentPoint(FitContext& c, int face, int x, int y)
{
    MappedPoint m;
    if (!garment::insideFace(x, y))
        return m;
    const int X = x / 8, Y = y / 8, dx = x % 8, dy = y % 8;
    const GridNode* n0 = nodeAt(c, face, X, Y);
    if (!n0)
        return m;
    if (dx == 0 && dy == 0) {
        m.at = position(*n0);
        m.status = kStatusNode;
        return m;
    }
    if (dx == 0 || dy == 0) {
        const bool down = dx == 0;
        const GridNode* n1 = down ? nodeAt(c, face, X, Y + 1) : nodeAt(c, face, X + 1, Y);
        if (!n1)
            return m;
        const raster::Point p0 = position(*n0), p1 = position(*n1);
        m.at = lerp(p0, p1, down ? dy : dx);
        const int flag = down ? std::max(n0->b, n1->b) : std::max(n0->a, n1->a);
        if (flag > 0) {
            // 3 - flag swaps sides 1 and 2. This happens on vertical edges of both faces and on
            // horizontal edges of face 1.
            const int side = down || face == 1 ? 3 - flag : flag;
            m.at = outlinePoint(c, m.at, p0, p1, side);
        }
        m.status = n0->kind == 4 || n1->kind == 4 ? kStatusEdgeWeak : kStatusEdge;
        return m;
    }
    const GridNode* n10 = nodeAt(c, face, X + 1, Y);
    const GridNode* n01 = nodeAt(c, face, X, Y + 1);
    const GridNode* n11 = nodeAt(c, face, X + 1, Y + 1);
    if (!n10 || !n01 || !n11)
        return m;
    const raster::Point top = lerp(position(*n0), position(*n10), dx);
    const raster::Point bottom = lerp(position(*n01), position(*n11), dx);
    const raster::Point left = lerp(position(*n0), position(*n01), dy);
    const raster::Point right = lerp(position(*n10), position(*n11), dy);
    // The two orders of interpolation can differ by rounding, so the cell takes their midpoint: 13
    // and 14 give 13.
    const raster::Point v = lerp(top, bottom, dy), h = lerp(left, right, dx);
    m.at = lerp(h, v, 4);
    m.status = kStatusCell;
    return m;
}

} // namespace tryon
