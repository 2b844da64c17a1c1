// Building the region map from the line mask and the body map, extending line ends and
// closing gaps. Line ends are found on the 8-connected fitted lines: an end pixel has
// exactly one line neighbour.
#include "tryon/region_map.h"

#include "garment/path.h"
#include "tryon/point_mapping.h"

#include <algorithm>
#include <cmath>

namespace tryon {

namespace {

// Turns the fitted line mask into a map of lines, markers, open body and outside, then mends the
// places where mapped lines stop short. The steps share c.target.regionMap and edit it in place:
// buildRegionMap resets it, extendLineEnds lengthens the lines in it, and closeGaps bridges what
// is still one pixel apart, so their order matters. Additions go into the map and not into
// c.work->lines, so a rebuild drops them. Ends handled later see the lines drawn for earlier ones.
constexpr int kInward = 5;        // path points between a line end and its direction point
constexpr int kFollowSteps = 5;   // line pixels followed back from an end
constexpr double kReach = 10.0;   // how far an end may be extended
constexpr double kStep = 0.5;

constexpr int kDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int kDy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

std::uint16_t mapAt(const FitContext& c, int x, int y) { return c.target.regionMap[viewIndex(x, y)]; }

// Does the flat garment have something at this end: the outline, the outside, a crossing,
// or a line that is not this element's own?
bool endTouches(const FitContext& c, int face, raster::Point end, const std::vector<raster::Point>& own)
{
    for (int y = end.y - 1; y <= end.y + 1; ++y)
        for (int x = end.x - 1; x <= end.x + 1; ++x) {
            // Values from kRegionOutline up and values of -2 or below count as a touch at once; -1
            // counts only when the pixel is not in own, or each line would touch itself at its own
            // end.
            const int v = garmentRegion(*c.garment, face, x, y);
            if (v >= garment::kRegionOutline || v <= -2)
                return true;
            if (v == -1 && std::none_of(own.begin(), own.end(), [&](raster::Point p) { return p.x == x && p.y == y; }))
                return true;
        }
    return false;
}

// Follows the line back from its end; true when the end already reaches the outline or
// another line (nothing to extend). `before` receives the line pixel next to the end.
bool alreadyJoined(const FitContext& c, raster::Point end, raster::Point& before)
{
    // left holds the pixel just come from, so the walk cannot turn back; {-1, -1} matches no view
    // pixel, so nothing is excluded on the first step.
    raster::Point at = end, left{-1, -1};
    before = {-1, -1};
    for (int step = 0; step <= kFollowSteps; ++step) {
        raster::Point next{-1, -1};
        for (int k = 0; k < 8; ++k) {
            const int x = at.x + kDx[k], y = at.y + kDy[k];
            if (!insideView(x, y))
                return true;
            const std::uint16_t v = mapAt(c, x, y);
            if (v == kMapMarker || v == kMapOutside)
                return true;
            if (v != kMapLine || (x == left.x && y == left.y))
                continue;
            if (next.x >= 0)
                return true; // a second way on: another line meets this one
            next = {x, y};
        }
        if (next.x < 0)
            return false; // a lone stretch shorter than the steps
        if (step == 0)
            before = next;
        left = at;
        at = next;
    }
    return false;
}

void extendEnd(FitContext& c, int face, raster::Point endPoint, raster::Point inwardPoint,
               const std::vector<raster::Point>& own)
{
    const MappedPoint end = mapGarmentPoint(c, face, endPoint.x, endPoint.y);
    const MappedPoint inner = mapGarmentPoint(c, face, inwardPoint.x, inwardPoint.y);
    if (end.status == kStatusNone || inner.status == kStatusNone)
        return;
    if (!endTouches(c, face, endPoint, own))
        return;
    const raster::Point e = end.at;
    if (!insideView(e.x, e.y) || mapAt(c, e.x, e.y) != kMapLine)
        return;
    raster::Point before;
    if (alreadyJoined(c, e, before))
        return;
    // The direction runs from the inner point to the end, so the line goes on the way it was
    // heading. Both points can map to one pixel, which gives no direction and would divide by
    // zero.
    const double ux = e.x - inner.at.x, uy = e.y - inner.at.y, len = std::hypot(ux, uy);
    if (len == 0)
        return;
    // Example: e (100, 50) and inner (95, 50) give the direction (1, 0). With a line pixel at
    // (104, 50), k = 3 reaches p (103, 50), whose right neighbour is that pixel, and the line is
    // drawn from e to p. If nothing is met within reach, the map stays unchanged.
    for (double k = 0; k < kReach; k += kStep) {
        const raster::Point p{int(e.x + k * ux / len), int(e.y + k * uy / len)};
        if (!insideView(p.x, p.y))
            return;
        for (int n = 0; n < 8; ++n) {
            const int x = p.x + kDx[n], y = p.y + kDy[n];
            if ((x == e.x && y == e.y) || (x == before.x && y == before.y))
                continue;
            // A neighbour outside the view counts as something met, while p itself outside the
            // view ends the search without drawing.
            if (!insideView(x, y) || mapAt(c, x, y) != kMapOpen) {
                std::vector<raster::Point>& line = c.work->curve;
                line.clear();
                line.push_back(e);
                garment::appendLine(e, p, line);
                for (raster::Point q : line)
                    if (insideView(q.x, q.y))
                        c.target.regionMap[viewIndex(q.x, q.y)] = kMapLine;
                return;
            }
        }
    }
}

} // namespace

void buildRegionMap(FitContext& c)
{
    std::uint16_t* map = c.target.regionMap;
    std::fill(map, map + kViewPixels, kMapOutside);
    const LayerBounds& b = c.target.layer;
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) {
            const std::size_t i = viewIndex(x, y);
            const std::uint16_t body = c.target.bodyMap[i];
            if (body == kBodyOutside)
                continue;
            map[i] = c.work->lines[i] ? kMapLine : body == kBodyMarker ? kMapMarker : kMapOpen;
        }
}

void extendLineEnds(FitContext& c)
{
    std::vector<raster::Point> whole, piece;
    for (int face = 0; face < 2; ++face) {
        const garment::ElementList& l = c.garment->lists[std::size_t(face)];
        const int count = garment::elementCount(l);
        for (int i = 1; i <= count; ++i) {
            const garment::Element& e = garment::elementAt(l, i);
            if (e.w[garment::kWordKind] == garment::kEllipse)
                continue;
            garment::tracePiece(e, whole, piece);
            if (piece.empty())
                continue;
            const std::size_t n = piece.size();
            // With fewer than 7 points the opposite end gives the direction: n = 6 gives in = 5,
            // the last point. For n = 1 both points are the same and nothing is extended.
            const std::size_t in = n < kInward + 2 ? n - 1 : kInward;
            extendEnd(c, face, piece.front(), piece[in], piece);
            extendEnd(c, face, piece.back(), piece[n - 1 - in], piece);
        }
    }
}

void closeGaps(FitContext& c)
{
    std::uint16_t* map = c.target.regionMap;
    const LayerBounds& b = c.target.layer;
    auto at = [&](int x, int y) { return map[viewIndex(x, y)]; };
    auto open = [&](int x, int y) { return at(x, y) == kMapOpen; };
    auto set = [&](int x, int y) { map[viewIndex(x, y)] = kMapLine; };
    // The tests below read two pixels away, so a two-pixel border of the view is left out.
    const int x0 = std::max(b.left, 2), x1 = std::min(b.right, kViewWidth - 2);
    const int y0 = std::max(b.top, 2), y1 = std::min(b.bottom, kViewHeight - 2);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (at(x, y) != kMapLine)
                continue;
            int lines = 0, ex = 0, ey = 0;
            bool others = false;
            for (int k = 0; k < 8; ++k) {
                const std::uint16_t v = at(x + kDx[k], y + kDy[k]);
                if (v == kMapLine) {
                    ++lines;
                    ex = kDx[k];
                    ey = kDy[k];
                } else if (v != kMapOpen) {
                    others = true;
                }
            }
            // Only an end with seven open neighbours goes on, so every pixel set below was open
            // and no marker or line is overwritten.
            if (lines != 1 || others)
                continue;
            // At most one pixel is added per end, tried above, right, below (the last else), left,
            // then on the diagonals. Example: a line from the left has ex = -1, ey = 0; with (x, y
            // - 2) open and a marker at (x + 2, y), (x + 1, y) is set. The scan comes to that
            // pixel next and skips it because it touches the marker.
            if (ey != -1 && !open(x, y - 2))
                set(x, y - 1);
            else if (ex != 1 && !open(x + 2, y))
                set(x + 1, y);
            else if (ey == 1 || open(x, y + 2)) {
                if (ex != -1 && !open(x - 2, y))
                    set(x - 1, y);
                else if ((ex == 1 || ey == 1) && (!open(x - 2, y - 2) || !open(x - 1, y - 2) || !open(x - 2, y - 1)))
                    set(x - 1, y - 1);
                else if ((ex == -1 || ey == 1) && (!open(x + 2, y - 2) || !open(x + 1, y - 2) || !open(x + 2, y - 1)))
                    set(x + 1, y - 1);
                else if ((ex == 1 || ey == -1) && (!open(x - 2, y + 2) || !open(x - 1, y + 2) || !open(x - 2, y + 1)))
                    set(x - 1, y + 1);
                else if ((ex == -1 || ey == -1) && (!open(x + 2, y + 2) || !open(x + 1, y + 2) || !open(x + 2, y + 1)))
                    set(x + 1, y + 1);
            } else {
                set(x, y + 1);
            }
        }
}

} // namespace tryon
