// Scaling a shape outline into the dragged box and cutting curve pairs at their meeting
// point. Coordinates are percentages; values from 1000 add the inset and values from
// 2000 subtract it, so 1000 and 2100 are the inset edges of the box.
#include "garment/shapes.h"

#include "base/field_parser.h"
#include "garment/decoration.h"
#include "garment/program_bounds.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>

namespace garment {

namespace {

struct Item {
    int op = 0;
    int x = 0;
    int y = 0;
};

// The items of the outline; a token that is not three numbers is no item.
std::vector<Item> parseOutline(std::string_view text)
{
    std::vector<Item> items;
    for (std::string_view token : base::spaceSeparated(text)) {
        base::Fields f = base::parseFields(token, ',', 3);
        if (f.count != 3 || f.extra)
            continue;
        items.push_back({int(f.value[0]), int(f.value[1]), int(f.value[2])}); // held within 10^9
    }
    return items;
}

// One coordinate: box edge plus v mod 1000 percent of the size, then the inset.
int scaleValue(int edge, int size, int v, int inset)
{
    long r = edge + long(v % 1000) * size / 100;
    if (v >= 2000)
        r -= inset;
    else if (v >= 1000)
        r += inset;
    return int(r);
}

long long pointKey(raster::Point p) { return (long long)(p.x) << 32 ^ (long long)(std::uint32_t(p.y)); }

Stroke makeStroke(int kind, std::int16_t group, raster::Point a, raster::Point b)
{
    Stroke s;
    s.kind = std::int16_t(kind);
    s.group = kind == kEllipse ? std::int16_t(0) : group;
    s.start = a;
    s.end = b;
    return s;
}

// Part of a curve between two path indices. A piece of a closed ellipse is stored as an
// ellipse piece, because a whole-ellipse element always shows its full path.
Stroke makePart(const Stroke& curve, int from, int to)
{
    Stroke s = curve;
    if (s.kind == kEllipse)
        s.kind = kEllipsePiece;
    s.partial = true;
    s.pieceFrom = from;
    s.pieceTo = to;
    return s;
}

// Curve a up to the last point of b (walking b backwards) that also lies on a, and b
// from that point on. Where the point occurs on a more than once, a ends at its first
// occurrence. Curves that never meet draw nothing.
void strokePair(const Stroke& a, const Stroke& b, std::vector<Stroke>& out)
{
    std::vector<raster::Point> pathA, pathB;
    tracePath(a.kind, a.start, a.end, pathA);
    tracePath(b.kind, b.start, b.end, pathB);
    std::unordered_map<long long, int> firstOnA;
    firstOnA.reserve(pathA.size());
    for (int i = 0; i < int(pathA.size()); ++i)
        firstOnA.emplace(pointKey(pathA[std::size_t(i)]), i);
    for (int j = int(pathB.size()) - 1; j >= 0; --j) {
        auto hit = firstOnA.find(pointKey(pathB[std::size_t(j)]));
        if (hit == firstOnA.end())
            continue;
        out.push_back(makePart(a, 0, hit->second));
        out.push_back(makePart(b, j, int(pathB.size()) - 1));
        return;
    }
}

} // namespace

std::vector<Stroke> runShape(std::string_view outline, raster::Point s, raster::Point f, bool final,
                             int& groupCounter, bool* refused)
{
    std::vector<Stroke> out;
    if (refused)
        *refused = false;
    auto refuse = [&] {
        if (refused)
            *refused = true;
        return std::vector<Stroke>{};
    };
    const int bx = std::min(s.x, f.x);
    const int by = std::min(s.y, f.y);
    const int w = std::abs(f.x - s.x);
    const int h = std::abs(f.y - s.y);
    int ix = 0;
    int iy = 0;
    std::int16_t group = final ? takeGroup(groupCounter) : std::int16_t(0);
    raster::Point prev = s;
    Stroke curve;
    bool haveCurve = false;

    std::vector<Item> items = parseOutline(outline);
    if (items.size() > std::size_t(kMaxOutlineItems))
        return refuse();
    TraceBudget budget;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        raster::Point p{scaleValue(bx, w, it.x, ix), scaleValue(by, h, it.y, iy)};
        if (it.op == -1) {
            if (final)
                group = takeGroup(groupCounter);
        } else if (it.op >= 1 && it.op <= 6) {
            if (prev.x != p.x || prev.y != p.y) {
                out.push_back(makeStroke(it.op, group, prev, p));
                if (!budget.take(out.back()))
                    return refuse();
            }
        } else if (it.op >= 11 && it.op <= 16) {
            curve = makeStroke(it.op - 10, group, prev, p);
            haveCurve = true;
        } else if (it.op >= 21 && it.op <= 26) {
            if (haveCurve) {
                Stroke a = makeStroke(curve.kind, group, curve.start, curve.end);
                Stroke b = makeStroke(it.op - 20, group, prev, p);
                // Both curves are traced whole to find where they meet.
                if (!budget.take(a) || !budget.take(b))
                    return refuse();
                strokePair(a, b, out);
            }
        } else if (it.op == 30) {
            ix = std::clamp(it.x, -kFaceSize, kFaceSize);
            iy = std::clamp(it.y, -kFaceSize, kFaceSize);
            if (i > 0 && (w <= 2 * ix || h <= 2 * iy))
                break;
        }
        prev = p;
    }
    return out;
}

} // namespace garment
