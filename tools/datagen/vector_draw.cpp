// Vector drawing for the picture generators: distance-field shapes, supersampled and
// soft fills, gradients, coverage masks and the dithered output (see vector_draw.h).
#include "datagen/vector_draw.h"

#include <algorithm>
#include <cmath>

namespace datagen::paint {

namespace {

// One edge of a polygon or segment of a polyline, prepared for distance queries.
struct Edge {
    float ax, ay, ex, ey, inverse; // start, direction, 1 / squared length (0 for a point)
};

// Stands in for infinity, yet stays small enough that bounds built from it still convert to int in
// the pixel loops. It also seeds the squared distances of polygon() and stroke(), so an empty
// point list reads as sqrt(1e9), about 31623 pixels away.
constexpr float kFar = 1e9f;
constexpr int kSamples = 4; // supersamples per pixel side at edges

Bounds joined(Bounds a, Bounds b)
{
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Bounds expanded(Bounds a, float k) { return {a.x0 - k, a.y0 - k, a.x1 + k, a.y1 + k}; }

// The rectangle starts inside out so that the first point sets all four sides. With no points it
// stays inside out, which makes the pixel loops run zero times and lets joined() return the other
// rectangle unchanged.
Bounds boundsOf(const std::vector<Pt>& pts)
{
    Bounds b{kFar, kFar, -kFar, -kFar};
    for (Pt p : pts)
        b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    return b;
}

float clamp01(float t) { return std::clamp(t, 0.f, 1.f); }

// The length of a vector; std::hypot guards against overflow that pixel sizes never reach.
inline float length(float x, float y) { return std::sqrt(x * x + y * y); }

Rgb blendOver(Rgb under, Rgb paint, float a, Blend blend)
{
    Rgb top = paint;
    if (blend == Blend::Screen)
        top = {255 - (255 - under.r) * (255 - paint.r) / 255, 255 - (255 - under.g) * (255 - paint.g) / 255,
               255 - (255 - under.b) * (255 - paint.b) / 255};
    else if (blend == Blend::Multiply)
        top = {under.r * paint.r / 255, under.g * paint.g / 255, under.b * paint.b / 255};
    return mix(under, top, a);
}

// Visits the canvas pixels within the bounds widened by margin, with their centres.
template <typename Visit> void forPixels(Canvas& cv, Bounds b, float margin, Visit visit)
{
    // The range is widened by a further pixel on each side, so visitors are also called a little
    // outside the bounds. Clamping to the canvas keeps the index valid; x1 and y1 are exclusive.
    int x0 = std::max(0, int(std::floor(b.x0 - margin)) - 1);
    int y0 = std::max(0, int(std::floor(b.y0 - margin)) - 1);
    int x1 = std::min(cv.width, int(std::ceil(b.x1 + margin)) + 1);
    int y1 = std::min(cv.height, int(std::ceil(b.y1 + margin)) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            visit(cv.pixels[std::size_t(y) * std::size_t(cv.width) + std::size_t(x)], float(x) + 0.5f,
                  float(y) + 0.5f);
}

// Visits the pixels near a shape in tiles of 8 x 8: a tile whose centre lies farther than
// reach plus its half diagonal from the edge is skipped (distances never exceed the true
// ones), and a tile deep inside is visited with inside = true without evaluating the field.
constexpr int kTile = 8;
constexpr float kTileReach = 5.66f; // half the diagonal of a tile

template <typename Visit> void forShapePixels(Canvas& cv, const Shape& s, float reach, Visit visit)
{
    int x0 = std::max(0, int(std::floor(s.bounds.x0 - reach)) - 1);
    int y0 = std::max(0, int(std::floor(s.bounds.y0 - reach)) - 1);
    int x1 = std::min(cv.width, int(std::ceil(s.bounds.x1 + reach)) + 1);
    int y1 = std::min(cv.height, int(std::ceil(s.bounds.y1 + reach)) + 1);
    for (int ty = y0; ty < y1; ty += kTile)
        for (int tx = x0; tx < x1; tx += kTile) {
            // The last tile of a row or column may be smaller than 8 pixels. Its half diagonal is
            // then shorter too, so kTileReach still covers it.
            int ex = std::min(tx + kTile, x1), ey = std::min(ty + kTile, y1);
            // Pixel tx spans tx to tx + 1, so the mean of the tile's two limits is its true
            // centre: a tile of pixels 8 to 15 has the centre 12.
            float d = s.distance(float(tx + ex) / 2, float(ty + ey) / 2);
            if (d - kTileReach > reach)
                continue;
            // With d below -6.41, every point of the tile is more than 0.75 deep, where coverage()
            // would return 1 anyway. This holds because a field may not overstate its depth; a
            // field that does would paint solid tiles across its own edge.
            bool inside = d + kTileReach < -0.75f;
            for (int y = ty; y < ey; ++y)
                for (int x = tx; x < ex; ++x)
                    visit(cv.pixels[std::size_t(y) * std::size_t(cv.width) + std::size_t(x)], float(x) + 0.5f,
                          float(y) + 0.5f, inside);
        }
}

// Coverage of the pixel centred on (x, y): exact away from the edge, 16 samples near it.
float coverage(const Shape& s, float x, float y)
{
    // The farthest point of a pixel is 0.707 from its centre, so beyond 0.75 the edge cannot cross
    // it and one evaluation is enough.
    float d = s.distance(x, y);
    if (d >= 0.75f)
        return 0;
    if (d <= -0.75f)
        return 1;
    int inside = 0;
    for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i) {
            // The samples sit at the centres of a 4 x 4 grid in the pixel, at offsets -0.375,
            // -0.125, 0.125 and 0.375 from its centre.
            float sx = x - 0.5f + (float(i) + 0.5f) / kSamples, sy = y - 0.5f + (float(j) + 0.5f) / kSamples;
            // A sample exactly on the edge counts as outside. Eight samples inside give a coverage
            // of 0.5.
            inside += s.distance(sx, sy) < 0 ? 1 : 0;
        }
    return float(inside) / (kSamples * kSamples);
}

// The colour at t of a gradient's stops, eased between neighbouring stops.
std::function<Rgb(float)> ramp(std::vector<Stop> stops)
{
    // The search below takes the first stop at or beyond t, which needs ascending positions;
    // callers may pass stops in any order.
    std::sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.at < b.at; });
    return [stops = std::move(stops)](float t) {
        // No stops give black, the default Rgb. Before the first stop and after the last the end
        // colours hold, so callers need not limit t.
        if (stops.empty())
            return Rgb{};
        if (t <= stops.front().at)
            return stops.front().colour;
        for (std::size_t i = 1; i < stops.size(); ++i)
            if (t <= stops[i].at) {
                float span = stops[i].at - stops[i - 1].at;
                float u = span > 0 ? (t - stops[i - 1].at) / span : 1;
                // With stops at 0.2 and 0.6, t = 0.3 gives u = 0.25, which smooth() turns into
                // 0.156. The easing flattens the change at each stop.
                return mix(stops[i - 1].colour, stops[i].colour, smooth(u));
            }
        return stops.back().colour;
    };
}

std::vector<Edge> edgesOf(const std::vector<Pt>& pts, bool closed)
{
    std::vector<Edge> edges;
    std::size_t n = pts.size();
    // Testing i + 1 < n rather than i < n - 1 keeps an empty open line from wrapping the unsigned
    // count. A closed outline gains the edge from the last point back to the first through the
    // modulo.
    for (std::size_t i = 0; i + (closed ? 0 : 1) < n; ++i) {
        Pt a = pts[i], b = pts[(i + 1) % n];
        float ex = b.x - a.x, ey = b.y - a.y, len2 = ex * ex + ey * ey;
        // A zero inverse for coincident points makes squaredDistance() project to 0 and measure to
        // the point itself, with no division by zero.
        edges.push_back({a.x, a.y, ex, ey, len2 > 0 ? 1 / len2 : 0.f});
    }
    return edges;
}

// Projects the point onto the edge's line, holds the result between its two ends and measures from
// there. The value stays squared so that callers compare many edges and take one root at the end.
inline float squaredDistance(const Edge& e, float x, float y)
{
    float wx = x - e.ax, wy = y - e.ay;
    float h = clamp01((wx * e.ex + wy * e.ey) * e.inverse);
    float qx = wx - e.ex * h, qy = wy - e.ey * h;
    return qx * qx + qy * qy;
}

int toByte(float v) { return std::clamp(int(std::floor(v)), 0, 255); }

} // namespace

// ---- Colours and numbers ----------------------------------------------------------------

Rgb hex(std::uint32_t rrggbb)
{
    return {float((rrggbb >> 16) & 255), float((rrggbb >> 8) & 255), float(rrggbb & 255)};
}

// The parameter is not clamped: t outside 0..1 runs past a or b and can leave the 0..255 channel
// range.
Rgb mix(Rgb a, Rgb b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighten(Rgb a, float t) { return mix(a, {255, 255, 255}, t); }
Rgb darken(Rgb a, float t) { return mix(a, {0, 0, 0}, t); }

float smooth(float t)
{
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}

// ---- Paints ------------------------------------------------------------------------------

Paint solid(Rgb c)
{
    return [c](float, float) { return c; };
}

// The position is the projection onto the line from start to end, so the colour is constant across
// it. From (0, 0) to (10, 0), the point (2.5, 7) gives 25 / 100 = 0.25. The floor on len2 avoids
// dividing by zero when both points coincide.
Paint linear(Pt from, Pt to, std::vector<Stop> stops)
{
    float dx = to.x - from.x, dy = to.y - from.y, len2 = std::max(dx * dx + dy * dy, 1e-6f);
    return [from, dx, dy, len2, at = ramp(std::move(stops))](float x, float y) {
        return at(((x - from.x) * dx + (y - from.y) * dy) / len2);
    };
}

// The distance is divided by radius as it stands, so radius must be above zero. Beyond it the last
// stop's colour holds if that stop is at 1.
Paint radial(Pt centre, float radius, std::vector<Stop> stops)
{
    return [centre, radius, at = ramp(std::move(stops))](float x, float y) {
        return at(std::hypot(x - centre.x, y - centre.y) / radius);
    };
}

// ---- Shapes ------------------------------------------------------------------------------

Shape circle(Pt c, float r)
{
    return {[=](float x, float y) { return length(x - c.x, y - c.y) - r; },
            {c.x - r, c.y - r, c.x + r, c.y + r}};
}

Shape ellipse(Pt c, float rx, float ry)
{
    // The nearest point of the edge by Newton steps on its angle (in the first quadrant,
    // by symmetry), so soft falloffs are true even around long, thin ellipses.
    return {[=](float x, float y) {
                float px = std::abs(x - c.x), py = std::abs(y - c.y);
                // The first guess is the angle the point would have if the ellipse were scaled to
                // a circle. It is already exact for points on the edge.
                float t = std::atan2(rx * py, ry * px);
                for (int i = 0; i < 4; ++i) {
                    float cs = std::cos(t), sn = std::sin(t);
                    // The nearest point is where f, half the slope of the squared distance over
                    // the angle with its sign turned, is zero; df is its derivative for the Newton
                    // step.
                    float f = (rx * rx - ry * ry) * sn * cs - px * rx * sn + py * ry * cs;
                    float df = (rx * rx - ry * ry) * (cs * cs - sn * sn) - px * rx * cs - py * ry * sn;
                    // A vanishing derivative, as at the centre of an ellipse with equal radii,
                    // would make the step divide by zero. The current angle is kept instead.
                    if (std::abs(df) < 1e-6f)
                        break;
                    // Clamping holds the step in the quadrant that px and py were folded into, so
                    // it cannot run to the far side of the ellipse.
                    t = std::clamp(t - f / df, 0.f, kPi / 2);
                }
                float d = length(px - rx * std::cos(t), py - ry * std::sin(t));
                // The sign comes from the ellipse equation, not from the iteration. Both radii
                // must be nonzero.
                return (px * px) / (rx * rx) + (py * py) / (ry * ry) < 1 ? -d : d;
            },
            {c.x - rx, c.y - ry, c.x + rx, c.y + ry}};
}

Shape stretchedCircle(Pt c, float rx, float ry)
{
    float k = std::min(rx, ry);
    // Scaling by the shorter radius keeps the estimate at or below the true distance, as fills
    // require. With rx = 40 and ry = 10, a point 10 pixels beyond the right end gives (1.25 - 1) *
    // 10 = 2.5, while one 10 pixels above the top gives the full 10.
    return {[=](float x, float y) { return (length((x - c.x) / rx, (y - c.y) / ry) - 1) * k; },
            {c.x - rx, c.y - ry, c.x + rx, c.y + ry}};
}

Shape roundedBox(float x0, float y0, float x1, float y1, float radius)
{
    float hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
    Shape s = centredBox({(x0 + x1) / 2, (y0 + y1) / 2}, hw, hh, std::min({radius, hw, hh}));
    // Restores the caller's own corners in place of those recomputed from centre and half sizes,
    // which may differ by rounding.
    s.bounds = {x0, y0, x1, y1};
    return s;
}

Shape centredBox(Pt c, float hw, float hh, float r)
{
    return {[=](float x, float y) {
                // Offsets are taken from an inner box smaller by r, and subtracting r at the end
                // rounds the corners. With hw = 10, hh = 5 and r = 2, a point 12 right of the
                // centre has qx = 4 and qy = -3, giving 4 + 0 - 2 = 2. The second term supplies
                // the depth when the point is within the inner box.
                float qx = std::abs(x - c.x) - hw + r, qy = std::abs(y - c.y) - hh + r;
                return length(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
            },
            {c.x - hw, c.y - hh, c.x + hw, c.y + hh}};
}

Shape capsule(Pt a, Pt b, float r)
{
    return {[=](float x, float y) {
                float px = x - a.x, py = y - a.y, dx = b.x - a.x, dy = b.y - a.y;
                float len2 = dx * dx + dy * dy;
                // Two equal ends leave h at 0, and the capsule becomes a circle.
                float h = len2 > 0 ? clamp01((px * dx + py * dy) / len2) : 0.f;
                return length(px - dx * h, py - dy * h) - r;
            },
            expanded(boundsOf({a, b}), r)};
}

// The distance is to the nearest edge and the sign follows the even-odd rule, so the direction of
// the points does not matter, and an area that the outline covers twice is outside.
Shape polygon(std::vector<Pt> pts)
{
    Bounds b = boundsOf(pts);
    return {[edges = edgesOf(pts, true)](float x, float y) {
                float d2 = kFar;
                bool inside = false;
                for (const Edge& e : edges) {
                    d2 = std::min(d2, squaredDistance(e, x, y));
                    // Crossing count of a ray to the right.
                    float by = e.ay + e.ey;
                    // The test is strict at one end and not at the other, so a ray through a
                    // shared corner counts it consistently. Level edges fail it, which keeps the
                    // division by e.ey below from being by zero.
                    if ((e.ay > y) != (by > y)) {
                        float cx = e.ax + (y - e.ay) / e.ey * e.ex;
                        if (x < cx)
                            inside = !inside;
                    }
                }
                return inside ? -std::sqrt(d2) : std::sqrt(d2);
            },
            b};
}

Shape stroke(std::vector<Pt> pts, float halfWidth)
{
    Bounds b = expanded(boundsOf(pts), halfWidth);
    // An open line of one point has no edges. Doubling the point gives one edge of zero length,
    // which draws as a round dot.
    if (pts.size() == 1)
        pts.push_back(pts.front());
    return {[edges = edgesOf(pts, false), halfWidth](float x, float y) {
                float d2 = kFar;
                for (const Edge& e : edges)
                    d2 = std::min(d2, squaredDistance(e, x, y));
                return std::sqrt(d2) - halfWidth;
            },
            b};
}

// Corners alternate between the outer and inner radius, starting with an outer one straight up.
// Five points give ten corners, 36 degrees apart, and a positive turn moves them clockwise on
// screen.
Shape star(Pt c, float outer, float inner, int points, float turn)
{
    std::vector<Pt> pts;
    for (int i = 0; i < 2 * points; ++i) {
        float a = turn + kPi * float(i) / float(points);
        float r = i % 2 ? inner : outer;
        pts.push_back({c.x + r * std::sin(a), c.y - r * std::cos(a)});
    }
    return polygon(std::move(pts));
}

Shape heart(Pt c, float size)
{
    std::vector<Pt> pts;
    for (int i = 0; i < 72; ++i) {
        float t = 2 * kPi * float(i) / 72;
        // A whole exponent keeps the sign of a negative sine, so the left half mirrors the right.
        // x runs from -16 to 16, which makes the heart size pixels wide after the division by 32.
        float x = 16 * std::pow(std::sin(t), 3.f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // Adding 2 centres the curve roughly by height, and the minus turns it upright because y
        // grows downwards. The tip, at y = -17, lands 15/32 of size below c.
        pts.push_back({c.x + x * size / 32, c.y - (y + 2) * size / 32});
    }
    return polygon(std::move(pts));
}

Shape arc(Pt c, float r, float halfWidth, float from, float to)
{
    // std::fmod keeps the sign of its first argument, so the added 4 pi is what makes negative
    // angles wrap upwards.
    auto turn = [](float a) { return std::fmod(a + 4 * kPi, 2 * kPi); }; // 0..2 pi for angles above -4 pi
    // The arc runs counter-clockwise from the first angle, even when the second is smaller: from 3
    // pi / 2 to pi / 2 the span is pi, the right half of the ring.
    float span = turn(to - from);
    Pt a{c.x + r * std::cos(from), c.y - r * std::sin(from)},
        b{c.x + r * std::cos(to), c.y - r * std::sin(to)};
    return {[=](float x, float y) {
                // Within the span the nearest point of the centre line lies on the same ray, so
                // the radial distance is right. Elsewhere it is one of the two ends, which gives
                // the round caps.
                if (turn(std::atan2(c.y - y, x - c.x) - from) <= span)
                    return std::abs(length(x - c.x, y - c.y) - r) - halfWidth;
                return std::min(length(x - a.x, y - a.y), length(x - b.x, y - b.y)) - halfWidth;
            },
            expanded({c.x - r, c.y - r, c.x + r, c.y + r}, halfWidth)};
}

Shape above(float y0)
{
    return {[y0](float, float y) { return y - y0; }, {-kFar, -kFar, kFar, y0}};
}

// Its bounds are inside out as well, so nothing is visited when it is filled alone and joined()
// keeps the other shape's rectangle.
Shape nothing()
{
    return {[](float, float) { return kFar; }, {kFar, kFar, -kFar, -kFar}};
}

Shape field(Distance d, Bounds b) { return {std::move(d), b}; }

// The smaller of two distances is exact outside. Inside an overlap it may understate the depth,
// which the rule for fields allows.
Shape unite(Shape a, Shape b)
{
    Bounds bb = joined(a.bounds, b.bounds);
    return {[a = std::move(a.distance), b = std::move(b.distance)](float x, float y) {
                return std::min(a(x, y), b(x, y));
            },
            bb};
}

Shape intersect(Shape a, Shape b)
{
    // Shapes that lie apart give an inside-out rectangle, which leaves the fill with little or
    // nothing to visit.
    Bounds bb{std::max(a.bounds.x0, b.bounds.x0), std::max(a.bounds.y0, b.bounds.y0),
              std::min(a.bounds.x1, b.bounds.x1), std::min(a.bounds.y1, b.bounds.y1)};
    return {[a = std::move(a.distance), b = std::move(b.distance)](float x, float y) {
                return std::max(a(x, y), b(x, y));
            },
            bb};
}

// Negating b's field turns it inside out, and the larger value keeps what is in a and outside b.
// The bounds stay those of a because cutting can only remove.
Shape cut(Shape a, Shape b)
{
    Bounds bb = a.bounds;
    return {[a = std::move(a.distance), b = std::move(b.distance)](float x, float y) {
                return std::max(a(x, y), -b(x, y));
            },
            bb};
}

Shape grow(Shape a, float k)
{
    // Shrinking leaves the bounds as they were: larger than needed, but still holding the shape.
    Bounds bb = expanded(a.bounds, std::max(k, 0.f));
    return {[a = std::move(a.distance), k](float x, float y) { return a(x, y) - k; }, bb};
}

Shape outline(Shape a, float halfWidth)
{
    Bounds bb = expanded(a.bounds, halfWidth);
    // The absolute value makes both sides of the edge count alike, so the line is centred on it
    // and 2 * halfWidth wide.
    return {
        [a = std::move(a.distance), halfWidth](float x, float y) { return std::abs(a(x, y)) - halfWidth; },
        bb};
}

Shape moved(Shape a, float dx, float dy)
{
    Bounds bb{a.bounds.x0 + dx, a.bounds.y0 + dy, a.bounds.x1 + dx, a.bounds.y1 + dy};
    return {[a = std::move(a.distance), dx, dy](float x, float y) { return a(x - dx, y - dy); }, bb};
}

Shape rotated(Shape a, Pt c, float radians)
{
    float cs = std::cos(radians), sn = std::sin(radians);
    Bounds o = a.bounds;
    std::vector<Pt> corners;
    // The new bounds must hold all four turned corners of the old rectangle, so they usually grow:
    // a 10 x 10 box turned by 45 degrees needs about 14.1 x 14.1.
    for (Pt p : {Pt{o.x0, o.y0}, Pt{o.x1, o.y0}, Pt{o.x0, o.y1}, Pt{o.x1, o.y1}}) {
        float dx = p.x - c.x, dy = p.y - c.y;
        corners.push_back({c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs});
    }
    return {[a = std::move(a.distance), c, cs, sn](float x, float y) {
                float dx = x - c.x, dy = y - c.y;
                // The point is turned back by the opposite angle before the original field is
                // asked, hence the swapped signs of sn compared with the corners above.
                return a(c.x + dx * cs + dy * sn, c.y - dx * sn + dy * cs);
            },
            boundsOf(corners)};
}

Shape flipped(Shape a, float axis)
{
    // Mirroring exchanges left and right, so x1 supplies the new x0. Bounds 10 to 30 across axis
    // 50 become 70 to 90.
    Bounds bb{2 * axis - a.bounds.x1, a.bounds.y0, 2 * axis - a.bounds.x0, a.bounds.y1};
    return {[a = std::move(a.distance), axis](float x, float y) { return a(2 * axis - x, y); }, bb};
}

Shape scaled(Shape unit, Pt o, float size)
{
    Bounds u = unit.bounds;
    Bounds bb{o.x + u.x0 * size, o.y + u.y0 * size, o.x + u.x1 * size, o.y + u.y1 * size};
    return {[a = std::move(unit.distance), o, size](float x, float y) {
                // The unit field answers in unit lengths; multiplying by size turns them back into
                // pixels, which the thresholds of the fills rely on. At size 64 a distance of 0.1
                // becomes 6.4. The size must be positive.
                return a((x - o.x) / size, (y - o.y) / size) * size;
            },
            bb};
}

Shape tiled(Shape a, Pt o, float p)
{
    return {[a = std::move(a.distance), o, p](float x, float y) {
                // The added 8 periods keep the remainder from going negative for points up to 8
                // periods left of or above the origin.
                float lx = std::fmod(x - o.x + 8 * p, p), ly = std::fmod(y - o.y + 8 * p, p);
                float d = kFar;
                // Neighbouring copies are included because a shape that crosses its tile's edge
                // must show, and give distances, in the next tile. Each query therefore costs nine
                // evaluations.
                for (int j = -1; j <= 1; ++j)
                    for (int i = -1; i <= 1; ++i)
                        d = std::min(d, a(lx + float(i) * p, ly + float(j) * p));
                return d;
            },
            {-kFar, -kFar, kFar, kFar}};
}

std::vector<Pt> bezier(Pt a, Pt b, Pt c, Pt d, int steps)
{
    std::vector<Pt> pts;
    steps = std::max(steps, 1);
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / float(steps), u = 1 - t;
        float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        pts.push_back({w0 * a.x + w1 * b.x + w2 * c.x + w3 * d.x, w0 * a.y + w1 * b.y + w2 * c.y + w3 * d.y});
    }
    return pts;
}

std::vector<Station> stations(const std::vector<Pt>& line, float spacing)
{
    std::vector<Station> out;
    if (line.size() < 2 || spacing <= 0)
        return out;
    // Both lengths run on across corners, so the spacing does not restart at each segment. With
    // two segments of 5 and a spacing of 3 the stations lie at 0, 3, 6 and 9, the third at t = (6
    // - 5) / 5 = 0.2 of the second segment.
    float travelled = 0, next = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        float dx = line[i + 1].x - line[i].x, dy = line[i + 1].y - line[i].y;
        float len = length(dx, dy);
        // Repeated points have no direction, and the normal would divide by zero.
        if (len <= 0)
            continue;
        Pt normal{dy / len, -dx / len};
        while (next <= travelled + len) {
            float t = (next - travelled) / len;
            out.push_back({{line[i].x + dx * t, line[i].y + dy * t}, normal, next});
            next += spacing;
        }
        travelled += len;
    }
    return out;
}

std::vector<Pt> roundedBoxPath(float x0, float y0, float x1, float y1, float radius)
{
    std::vector<Pt> pts;
    const Pt corners[4] = {{x0 + radius, y0 + radius},
                           {x1 - radius, y0 + radius},
                           {x1 - radius, y1 - radius},
                           {x0 + radius, y1 - radius}};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= 8; ++i) {
            // Each corner sweeps a quarter turn in eight steps, the first from pi, its left end.
            // Because y grows downwards, rising angles run clockwise on screen. The radius is used
            // as given, without the limit that roundedBox() applies.
            float a = kPi * (1 + 0.5f * float(k)) + kPi / 2 * float(i) / 8;
            pts.push_back({corners[k].x + radius * std::cos(a), corners[k].y + radius * std::sin(a)});
        }
    // Repeating the first point closes the outline for users of open lines such as stroke() and
    // stations().
    pts.push_back(pts.front());
    return pts;
}

// ---- Drawing -------------------------------------------------------------------------------

Canvas makeCanvas(int width, int height, Rgb ground)
{
    return Canvas{width, height, std::vector<Rgb>(std::size_t(width) * std::size_t(height), ground)};
}

void fillCanvas(Canvas& cv, const Paint& paint)
{
    forPixels(cv, {0, 0, float(cv.width), float(cv.height)}, 0,
              [&](Rgb& px, float x, float y) { px = paint(x, y); });
}

void fill(Canvas& cv, const Shape& s, const Paint& paint, float opacity, Blend blend)
{
    // The reach equals the limit beyond which coverage() returns 0. A smaller one could drop tiles
    // that still hold partly covered edge pixels.
    forShapePixels(cv, s, 0.75f, [&](Rgb& px, float x, float y, bool inside) {
        float a = (inside ? 1.f : coverage(s, x, y)) * opacity;
        if (a > 0)
            px = blendOver(px, paint(x, y), a, blend);
    });
}

void fill(Canvas& cv, const Shape& s, Rgb colour, float opacity, Blend blend)
{
    fill(cv, s, solid(colour), opacity, blend);
}

void fillSoft(Canvas& cv, const Shape& s, const Paint& paint, float opacity, float radius, Blend blend)
{
    // Keeps the division below away from zero and the falloff at least a pixel wide.
    radius = std::max(radius, 1.f);
    forShapePixels(cv, s, radius, [&](Rgb& px, float x, float y, bool inside) {
        // Any value not above zero gives full strength, so -1 serves for deep tiles without asking
        // the field. At radius 8 and d = 2, t is 0.75 and the strength 0.84 of the opacity.
        float d = inside ? -1.f : s.distance(x, y);
        float t = 1 - clamp01(d / radius);
        float a = t * t * (3 - 2 * t) * opacity;
        if (a > 0)
            px = blendOver(px, paint(x, y), a, blend);
    });
}

void fillSoft(Canvas& cv, const Shape& s, Rgb colour, float opacity, float radius, Blend blend)
{
    fillSoft(cv, s, solid(colour), opacity, radius, blend);
}

void wash(Canvas& cv, Bounds b, const Amount& amount, const Paint& paint, Blend blend)
{
    forPixels(cv, b, 0, [&](Rgb& px, float x, float y) {
        // The amount is capped above but not below; zero or negative values leave the pixel alone.
        // It is also asked for pixels just outside the bounds, so it must fade out by itself where
        // a sharp limit matters.
        float a = std::min(amount(x, y), 1.f);
        if (a > 0)
            px = blendOver(px, paint(x, y), a, blend);
    });
}

void drawDashes(Canvas& cv, const std::vector<Pt>& path, float dash, float gap, float halfWidth, Rgb colour,
                float opacity)
{
    // Stations one pixel apart make an index equal to an arc length, so adding the rounded dash to
    // i finds the end of the dash.
    std::vector<Station> st = stations(path, 1);
    float period = dash + gap;
    for (std::size_t i = 0; i < st.size(); ++i) {
        // Picks the station that opens each period. With dash 6 and gap 4, dashes start at 0, 10
        // and 20 and run to 6, 16 and 26. Each is a straight capsule, so round caps add halfWidth
        // at both ends and curves are cut by chords.
        if (std::fmod(st[i].s, period) >= 0.5f)
            continue;
        // Near the end of the path the last dash is shortened to the final station.
        std::size_t j = std::min(st.size() - 1, i + std::size_t(std::lround(dash)));
        fill(cv, capsule(st[i].at, st[j].at, halfWidth), colour, opacity);
    }
}

void dropShadow(Canvas& cv, const Shape& s, float dx, float dy, float radius, Rgb tint, float opacity)
{
    // Shrinking by a third of the radius starts the falloff inside the moved outline: with radius
    // 9 it begins 3 pixels inside and ends about 6 outside.
    fillSoft(cv, grow(moved(s, dx, dy), -radius / 3), tint, opacity, radius, Blend::Multiply);
}

// ---- Masks ---------------------------------------------------------------------------------

Mask makeMask(int width, int height)
{
    return Mask{width, height, std::vector<float>(std::size_t(width) * std::size_t(height), 0.f)};
}

void blurMask(Mask& m, int radius)
{
    if (radius <= 0 || m.width <= 0 || m.height <= 0)
        return;
    // The mask is overwritten in place, so each row or column is first copied here; otherwise the
    // window would read values already blurred.
    std::vector<float> line;
    auto pass = [&](int count, int length, auto index) {
        line.resize(std::size_t(length));
        for (int k = 0; k < count; ++k) {
            for (int i = 0; i < length; ++i)
                line[std::size_t(i)] = m.alpha[index(k, i)];
            // A running sum over the window; outside the mask counts as empty.
            int n = 2 * radius + 1;
            float sum = 0;
            // The first window reaches from -radius to radius, of which only the part from 0 on
            // exists.
            for (int i = 0; i <= radius && i < length; ++i)
                sum += line[std::size_t(i)];
            for (int i = 0; i < length; ++i) {
                // Dividing by the full window even at the border makes coverage fade there. The
                // mask keeps its size, so blurred content needs a free margin of up to 3 * radius
                // to spread without being cut.
                m.alpha[index(k, i)] = sum / float(n);
                // Moves the window on by one pixel, so the cost does not depend on the radius. At
                // radius 2 and i = 3 the window is 1 to 5; the next adds 6 and drops 1.
                int add = i + radius + 1, drop = i - radius;
                if (add < length)
                    sum += line[std::size_t(add)];
                if (drop >= 0)
                    sum -= line[std::size_t(drop)];
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(m.height, m.width,
             [&](int row, int i) { return std::size_t(row) * std::size_t(m.width) + std::size_t(i); });
        pass(m.width, m.height,
             [&](int col, int i) { return std::size_t(i) * std::size_t(m.width) + std::size_t(col); });
    }
}

Mask grownMask(const Mask& m, float radius)
{
    Mask out = makeMask(m.width, m.height);
    int r = int(std::ceil(radius));
    struct Tap {
        int dx, dy;
        float weight; // partial coverage of the disc's rim
    };
    std::vector<Tap> taps;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            // The half pixel softens the rim: at radius 2 a tap straight to the side at distance 2
            // weighs 0.5, and one at distance 1 weighs 1.
            float w = clamp01(radius + 0.5f - std::hypot(float(dx), float(dy)));
            if (w > 0)
                taps.push_back({dx, dy, w});
        }
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            float best = 0;
            for (const Tap& t : taps) {
                int sx = x + t.dx, sy = y + t.dy;
                if (sx < 0 || sy < 0 || sx >= m.width || sy >= m.height)
                    continue;
                best = std::max(best,
                                m.alpha[std::size_t(sy) * std::size_t(m.width) + std::size_t(sx)] * t.weight);
                // Weights never exceed 1, so with coverage in 0..1 no later tap can raise the
                // result.
                if (best >= 1)
                    break;
            }
            out.alpha[std::size_t(y) * std::size_t(m.width) + std::size_t(x)] = best;
        }
    return out;
}

void fillMask(Canvas& cv, const Mask& m, int x, int y, const Paint& paint, float opacity, Blend blend)
{
    for (int my = 0; my < m.height; ++my) {
        // The position may be negative or run past the canvas; rows and columns outside are
        // skipped one by one.
        int cy = y + my;
        if (cy < 0 || cy >= cv.height)
            continue;
        for (int mx = 0; mx < m.width; ++mx) {
            int cx = x + mx;
            if (cx < 0 || cx >= cv.width)
                continue;
            float a = m.alpha[std::size_t(my) * std::size_t(m.width) + std::size_t(mx)] * opacity;
            if (a <= 0)
                continue;
            Rgb& px = cv.pixels[std::size_t(cy) * std::size_t(cv.width) + std::size_t(cx)];
            // The paint is asked at the canvas position, not the mask's, so one gradient can run
            // on across several masks.
            px = blendOver(px, paint(float(cx) + 0.5f, float(cy) + 0.5f), std::min(a, 1.f), blend);
        }
    }
}

// ---- Output --------------------------------------------------------------------------------

raster::Surface toSurface(const Canvas& cv)
{
    raster::Surface s = raster::makeSurface(cv.width, cv.height);
    // A 4 x 4 ordered threshold matrix spreads the rounding of gentle gradients.
    static const float kThreshold[4][4] = {{0.03f, 0.53f, 0.16f, 0.66f},
                                           {0.78f, 0.28f, 0.91f, 0.41f},
                                           {0.22f, 0.72f, 0.09f, 0.59f},
                                           {0.97f, 0.47f, 0.84f, 0.34f}};
    for (int y = 0; y < cv.height; ++y)
        for (int x = 0; x < cv.width; ++x) {
            const Rgb& c = cv.pixels[std::size_t(y) * std::size_t(cv.width) + std::size_t(x)];
            // The threshold is added before rounding down, so a fraction decides how many pixels
            // of a 4 x 4 block step up: 100.4 becomes 101 in 6 of 16 and 100 in the rest. Whole
            // values never change, as all thresholds are below 1, and sharing one threshold keeps
            // greys neutral.
            float t = kThreshold[y & 3][x & 3];
            raster::writePixel(s, x, y, raster::rgb(toByte(c.r + t), toByte(c.g + t), toByte(c.b + t)));
        }
    return s;
}

} // namespace datagen::paint
