// Planes, exact-area fills, strokes, curves and grey layers of the character generator
// (see plane.h).
#include "datagen/cast/plane.h"

#include <algorithm>
#include <cmath>

namespace datagen::cast {

namespace {

// Turns outlines and strokes into anti-aliased coverage planes, combines those planes, and uses
// them as masks to paint grey, colour and shade layers. A plane stores pixels only inside its used
// box, which never leaves the canvas; ensure grows that box and has to run before ref writes to a
// new area. The usual path is points to a curve, the curve to a contour or stroke, that to a
// cover, and the cover to a layer. Layers keep straight, not premultiplied, values beside their
// alpha, so each coat is mixed using the alpha from before it.
constexpr float kBig = 1e9f;

// Signed-area accumulation of one edge into a (width + 2) x height buffer whose origin
// is the box's corner (the method of outline font rasterisers: after a running sum along
// each row, the absolute sum is the pixel's coverage).
void accumulateEdge(std::vector<float>& acc, int width, int height, Pt p0, Pt p1)
{
    // A horizontal edge encloses no area along a row, and the slope below would divide by its zero
    // height.
    if (std::fabs(p0.y - p1.y) < 1e-6f)
        return;
    // The sign records which way the edge ran before the swap. Contours wound in opposite
    // directions therefore cancel where they overlap, which is how a hole is cut.
    float dir = 1;
    if (p0.y > p1.y) {
        std::swap(p0, p1);
        dir = -1;
    }
    float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    int yStart = std::max(0, int(std::floor(p0.y)));
    int yEnd = std::min(height, int(std::ceil(p1.y)));
    int stride = width + 2;
    // An edge left of the box collapses onto column 0, so the whole row still counts as being to
    // its right. One beyond the right side lands in column width, or in width + 1 through the x0i
    // + 1 write, which is why rows have two spare cells.
    auto clampX = [&](float x) { return std::clamp(x, 0.f, float(width)); };
    for (int y = yStart; y < yEnd; ++y) {
        float top = std::max(float(y), p0.y), bottom = std::min(float(y + 1), p1.y);
        float dy = bottom - top;
        if (dy <= 0)
            continue;
        float xa = clampX(p0.x + dxdy * (top - p0.y)), xb = clampX(p0.x + dxdy * (bottom - p0.y));
        float d = dy * dir;
        float x0 = std::min(xa, xb), x1 = std::max(xa, xb);
        float* row = acc.data() + std::size_t(y) * stride;
        float x0floor = std::floor(x0);
        int x0i = int(x0floor);
        int x1i = int(std::ceil(x1));
        // The edge stays within one pixel column in this row. From x 2.25 to 2.75 over a full row,
        // xmf is 0.5, so cells 2 and 3 each get 0.5 and the running sum reads 0.5, then 1.
        if (x1i <= x0i + 1) {
            float xmf = 0.5f * (xa + xb) - x0floor;
            row[x0i] += d - d * xmf;
            row[x0i + 1] += d * xmf;
        } else {
            // The edge crosses several columns, and the shares always add up to d. From x 0.5 to
            // 2.5 over a full row, s is 0.5 and a0 and am are 0.0625, so the cells get 0.0625,
            // 0.4375, 0.4375 and 0.0625, and the running sum ends at 1.
            float s = 1.f / (x1 - x0);
            float x0f = x0 - x0floor;
            float a0 = 0.5f * s * (1 - x0f) * (1 - x0f);
            float x1f = x1 - std::ceil(x1) + 1;
            float am = 0.5f * s * x1f * x1f;
            row[x0i] += d * a0;
            if (x1i == x0i + 2) {
                row[x0i + 1] += d * (1 - a0 - am);
            } else {
                float a1 = s * (1.5f - x0f);
                row[x0i + 1] += d * (a1 - a0);
                for (int xi = x0i + 2; xi < x1i - 1; ++xi)
                    row[xi] += d * s;
                float a2 = a1 + float(x1i - x0i - 3) * s;
                row[x1i - 1] += d * (1 - a2 - am);
            }
            row[x1i] += d * am;
        }
    }
}

// Squared distance transform of one line (Felzenszwalb and Huttenlocher).
void distance1d(const double* f, double* d, int n, std::vector<int>& v, std::vector<double>& z)
{
    // v lists the parabolas that form the lower envelope, by the position of their lowest point,
    // and z[k] to z[k + 1] is the stretch where parabola v[k] is the lowest. The buffers come from
    // the caller so that their storage is reused from line to line.
    v.assign(std::size_t(n), 0);
    z.assign(std::size_t(n) + 1, 0);
    int k = 0;
    z[0] = -1e30;
    z[1] = 1e30;
    for (int q = 1; q < n; ++q) {
        double s = 0;
        while (true) {
            int p = v[std::size_t(k)];
            // This is where the parabolas rooted at p and q cross. If it lies at or before the
            // start of p's stretch, p is nowhere the lowest and is dropped. The huge negative z[0]
            // keeps k from falling below 0.
            s = ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * (q - p));
            if (s <= z[std::size_t(k)])
                --k;
            else
                break;
        }
        ++k;
        v[std::size_t(k)] = q;
        z[std::size_t(k)] = s;
        z[std::size_t(k) + 1] = 1e30;
    }
    // Positions are read in rising order, so k only moves forward and the whole pass stays linear
    // in n. With f of 0, 1e12, 1e12 the result is 0, 1, 4.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[std::size_t(k) + 1] < double(q))
            ++k;
        int p = v[std::size_t(k)];
        d[q] = double(q - p) * (q - p) + f[p];
    }
}

// Euclidean distance from each pixel where `seed` is false to the nearest seed pixel,
// within the box (pixels beyond it count as seeds when edgeIsSeed).
Plane distanceTo(const Plane& cover, bool toOutside)
{
    Plane out = makePlane(0);
    // Towards the outside, a margin of 2 brings in outside pixels to serve as seeds, except where
    // the canvas edge cuts it off. Away from the cover, distances are worked out only up to 64
    // pixels around its used box.
    Box b = clipped(grown(cover.used, toOutside ? 2 : 64));
    if (isEmpty(b))
        return out;
    ensure(out, b);
    int w = b.x1 - b.x0, h = b.y1 - b.y0;
    std::vector<double> f(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool inside = at(cover, b.x0 + x, b.y0 + y) >= 0.5f;
            bool seed = toOutside ? !inside : inside;
            f[std::size_t(y) * w + x] = seed ? 0 : 1e12;
        }
    std::vector<int> v;
    std::vector<double> z;
    std::vector<double> col(std::size_t(h), 0.0), res(std::size_t(std::max(w, h)), 0.0);
    // Columns first, then rows over the column results. Squared distances along the two axes add
    // up, so the two passes together give the exact Euclidean distance between pixel centres.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            col[std::size_t(y)] = f[std::size_t(y) * w + x];
        distance1d(col.data(), res.data(), h, v, z);
        for (int y = 0; y < h; ++y)
            f[std::size_t(y) * w + x] = res[std::size_t(y)];
    }
    for (int y = 0; y < h; ++y) {
        distance1d(f.data() + std::size_t(y) * w, res.data(), w, v, z);
        // The cap limits the result to 10000 where the box holds no seed at all.
        for (int x = 0; x < w; ++x)
            ref(out, b.x0 + x, b.y0 + y) = float(std::sqrt(std::min(res[std::size_t(x)], 1e8)));
    }
    return out;
}

// A layer's straight value under a new coat of coverage m over alpha a (na after it).
struct Over {
    // Example: value 0.8 with m 0.5 over v 0.2 with a 0.5 gives na 0.75 and (0.4 + 0.05) / 0.75 =
    // 0.6. On an empty pixel the result is exactly the new value, so soft edges do not drag in
    // whatever was stored there.
    float m, a, na;
    float mixed(float v, float value) const { return na > 0 ? (value * m + v * a * (1 - m)) / na : v; }
};

// Lays the cover (times opacity) over a layer's alpha, calling visit(x, y, over) at each
// pixel it reaches before the alpha there takes the new value.
template <class Visit> void layOver(Plane& alpha, const Plane& cover, float opacity, Visit visit)
{
    Box b = cover.used;
    ensure(alpha, b);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            float m = at(cover, x, y) * opacity;
            if (m <= 0)
                continue;
            // The reference points into alpha's storage while visit runs, so a visitor must not
            // grow that plane. It also must not change the alpha itself, which is overwritten
            // right after it returns.
            float& a = ref(alpha, x, y);
            Over o{m, a, m + a * (1 - m)};
            visit(x, y, o);
            a = o.na;
        }
}

void boxPass(std::vector<float>& line, std::vector<float>& tmp, int r, float edge)
{
    int n = int(line.size());
    tmp.resize(line.size());
    float sum = 0;
    for (int i = -r; i <= r; ++i)
        sum += (i < 0 || i >= n) ? edge : line[std::size_t(i)];
    float norm = 1.f / float(2 * r + 1);
    for (int i = 0; i < n; ++i) {
        tmp[std::size_t(i)] = sum * norm;
        int add = i + r + 1, drop = i - r;
        sum += (add >= n) ? edge : line[std::size_t(add)];
        sum -= (drop < 0) ? edge : line[std::size_t(drop)];
    }
    line.swap(tmp);
}

} // namespace

// ---- Boxes and planes ------------------------------------------------------------------------

bool isEmpty(Box b) { return b.x1 <= b.x0 || b.y1 <= b.y0; }

// An empty box is skipped, not merged, since {0, 0, 0, 0} would stretch the result to the canvas
// origin. This lets fillContours start from an empty box and add to it.
Box unite(Box a, Box b)
{
    if (isEmpty(a))
        return b;
    if (isEmpty(b))
        return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Boxes that do not meet give the default box, not an inverted one.
Box intersect(Box a, Box b)
{
    Box r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    return isEmpty(r) ? Box{} : r;
}

// An empty box stays empty; otherwise growing {0, 0, 0, 0} by 2 would produce a real 4 by 4 area.
Box grown(Box b, int k)
{
    if (isEmpty(b))
        return b;
    return {b.x0 - k, b.y0 - k, b.x1 + k, b.y1 + k};
}

// A box wholly off the canvas comes back inverted, so callers test it with isEmpty before
// computing sizes from it.
Box clipped(Box b)
{
    return {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, kViewW), std::min(b.y1, kViewH)};
}

// The upper bounds are exclusive, and there is at least a pixel to spare on each side. Points from
// x 10.2 to 12.7 with margin 1 give 8 to 16 before clipping.
Box boxOf(const std::vector<Pt>& pts, float margin)
{
    if (pts.empty())
        return {};
    float x0 = kBig, y0 = kBig, x1 = -kBig, y1 = -kBig;
    for (Pt p : pts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return clipped({int(std::floor(x0 - margin)) - 1, int(std::floor(y0 - margin)) - 1,
                    int(std::ceil(x1 + margin)) + 2, int(std::ceil(y1 + margin)) + 2});
}

Plane makePlane(float fill)
{
    Plane p;
    p.fill = fill;
    return p;
}

// Grows the storage to one rectangle covering both the old box and b, filling new pixels with the
// plane's fill and moving old rows to their new offsets. Any reference obtained through ref before
// a growing call is dangling afterwards. Two small, distant areas cost the whole rectangle between
// them.
void ensure(Plane& p, Box b)
{
    b = clipped(b);
    if (isEmpty(b))
        return;
    Box old = p.used;
    if (!isEmpty(old) && b.x0 >= old.x0 && b.y0 >= old.y0 && b.x1 <= old.x1 && b.y1 <= old.y1)
        return;
    Box nb = unite(old, b);
    int w = nb.x1 - nb.x0, h = nb.y1 - nb.y0;
    std::vector<float> v(std::size_t(w) * std::size_t(h), p.fill);
    if (!isEmpty(old)) {
        int ow = old.x1 - old.x0;
        for (int y = old.y0; y < old.y1; ++y)
            std::copy(p.v.begin() + std::ptrdiff_t(y - old.y0) * ow,
                      p.v.begin() + std::ptrdiff_t(y - old.y0 + 1) * ow,
                      v.begin() + std::ptrdiff_t(y - nb.y0) * w + (old.x0 - nb.x0));
    }
    p.v.swap(v);
    p.used = nb;
}

// Off the canvas the answer is 0, whatever the plane's fill is.
float sample(const Plane& p, int x, int y)
{
    if (x < 0 || y < 0 || x >= kViewW || y >= kViewH)
        return 0;
    return at(p, x, y);
}

Box extent(const Plane& p, float threshold)
{
    // Starts inverted, so that the first pixel found sets all four sides and finding none leaves
    // it empty.
    Box b{kViewW, kViewH, 0, 0};
    Box u = p.used;
    for (int y = u.y0; y < u.y1; ++y)
        for (int x = u.x0; x < u.x1; ++x)
            if (at(p, x, y) > threshold) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1);
                b.y1 = std::max(b.y1, y + 1);
            }
    if (isEmpty(b))
        return {};
    return b;
}

// ---- Shapes ----------------------------------------------------------------------------------

Plane fillContours(const std::vector<Contour>& contours)
{
    Plane out = makePlane(0);
    Box b;
    for (const Contour& c : contours)
        b = unite(b, boxOf(c, 1));
    b = clipped(b);
    if (isEmpty(b))
        return out;
    ensure(out, b);
    int w = b.x1 - b.x0, h = b.y1 - b.y0;
    std::vector<float> acc(std::size_t(w + 2) * h, 0.f);
    for (const Contour& c : contours) {
        for (std::size_t i = 0; i < c.size(); ++i) {
            // The last point joins back to the first, so contours need not repeat their starting
            // point.
            Pt a = c[i], e = c[(i + 1) % c.size()];
            accumulateEdge(acc, w, h, {a.x - float(b.x0), a.y - float(b.y0)},
                           {e.x - float(b.x0), e.y - float(b.y0)});
        }
    }
    for (int y = 0; y < h; ++y) {
        float sum = 0;
        const float* row = acc.data() + std::size_t(y) * (w + 2);
        for (int x = 0; x < w; ++x) {
            sum += row[x];
            // The absolute value makes either winding fill. Contours wound the same way sum to 2
            // where they overlap, and the cap brings that back to 1.
            out.v[std::size_t(y) * w + x] = std::min(1.f, std::fabs(sum));
        }
    }
    return out;
}

Plane fillContour(const Contour& c) { return fillContours({c}); }

// Each segment is a round-ended capsule whose half width runs linearly between its ends.
// halfWidths needs at least one entry; if it is shorter than pts, its last entry serves for the
// remaining points.
Plane strokeLine(const std::vector<Pt>& pts, const std::vector<float>& halfWidths, bool closed)
{
    Plane out = makePlane(0);
    if (pts.empty())
        return out;
    float widest = 0;
    for (float h : halfWidths)
        widest = std::max(widest, h);
    ensure(out, boxOf(pts, widest + 2));
    std::size_t n = pts.size();
    std::size_t segments = closed ? n : n - 1;
    // A single point becomes a segment from itself to itself, which draws a dot.
    if (n == 1)
        segments = 1;
    for (std::size_t i = 0; i < segments; ++i) {
        Pt a = pts[i], e = pts[(i + 1) % n];
        float ha = halfWidths[std::min(i, halfWidths.size() - 1)];
        float he = halfWidths[std::min((i + 1) % n, halfWidths.size() - 1)];
        float hmax = std::max(ha, he) + 1.5f;
        Box sb = intersect(out.used, {int(std::floor(std::min(a.x, e.x) - hmax)),
                                      int(std::floor(std::min(a.y, e.y) - hmax)),
                                      int(std::ceil(std::max(a.x, e.x) + hmax)) + 1,
                                      int(std::ceil(std::max(a.y, e.y) + hmax)) + 1});
        float dx = e.x - a.x, dy = e.y - a.y;
        float len2 = dx * dx + dy * dy;
        for (int y = sb.y0; y < sb.y1; ++y)
            for (int x = sb.x0; x < sb.x1; ++x) {
                float px = float(x) + 0.5f, py = float(y) + 0.5f;
                // t is the nearest position along the segment, clamped so the ends come out round.
                // A zero-length segment uses its start point and avoids dividing by zero.
                float t = len2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.f, 1.f) : 0.f;
                float d = std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
                float h = ha + (he - ha) * t;
                float c = paint::rampCover(d - h);
                // A line thinner than a pixel fades instead of breaking up.
                if (h < 0.5f)
                    c = std::clamp(1.f - d, 0.f, 1.f) * 2 * h;
                float& v = ref(out, x, y);
                // Keeping the larger cover stops joints, where neighbouring segments overlap, from
                // coming out heavier than the rest of the line.
                v = std::max(v, c);
            }
    }
    return out;
}

Plane strokeLine(const std::vector<Pt>& pts, float halfWidth, bool closed)
{
    return strokeLine(pts, std::vector<float>{halfWidth}, closed);
}

// half receives the share of the arc length, 0 to 1, not the point index, so uneven point spacing
// does not distort the taper. The floor on total avoids 0 / 0 when all points coincide.
std::vector<float> taperedWidths(const std::vector<Pt>& pts, const std::function<float(float)>& half)
{
    std::vector<float> w(pts.size());
    float total = std::max(lengthOf(pts), 1e-3f), s = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (i)
            s += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
        w[i] = half(s / total);
    }
    return w;
}

// Walks one side of the spine forwards and the other back, giving a single closed outline for
// fillContour. Fewer than two points give an empty contour.
Contour ribbon(const std::vector<Pt>& spine, const std::function<float(float)>& halfWidth)
{
    Contour out;
    std::size_t n = spine.size();
    if (n < 2)
        return out;
    std::vector<float> s(n, 0.f);
    for (std::size_t i = 1; i < n; ++i)
        s[i] = s[i - 1] + std::hypot(spine[i].x - spine[i - 1].x, spine[i].y - spine[i - 1].y);
    float total = std::max(s[n - 1], 1e-3f);
    std::vector<Pt> left, right;
    for (std::size_t i = 0; i < n; ++i) {
        // The direction at a point comes from its two neighbours, or from the one it has at an
        // end. If those coincide, the normal is zero and the ribbon pinches to the spine there.
        Pt a = spine[i > 0 ? i - 1 : 0], b = spine[i + 1 < n ? i + 1 : n - 1];
        float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        Pt nrm = len > 0 ? Pt{-dy / len, dx / len} : Pt{0, 0};
        float h = halfWidth(s[i] / total);
        left.push_back({spine[i].x + nrm.x * h, spine[i].y + nrm.y * h});
        right.push_back({spine[i].x - nrm.x * h, spine[i].y - nrm.y * h});
    }
    out = left;
    for (std::size_t i = n; i-- > 0;)
        out.push_back(right[i]);
    return out;
}

Plane ellipseCover(Pt c, float rx, float ry, float turn)
{
    Contour pts;
    // The number of sides grows with size: radii 20 and 12 give 48, and small ellipses still get
    // 24.
    int steps = std::max(24, int((rx + ry) * 1.5f));
    float cs = std::cos(turn), sn = std::sin(turn);
    for (int i = 0; i < steps; ++i) {
        float a = 2 * paint::kPi * float(i) / float(steps);
        float x = rx * std::cos(a), y = ry * std::sin(a);
        pts.push_back({c.x + x * cs - y * sn, c.y + x * sn + y * cs});
    }
    return fillContour(pts);
}

// ---- Curves ----------------------------------------------------------------------------------

std::vector<Pt> smoothCurve(const std::vector<Pt>& pts, bool closed, int steps,
                            const std::vector<bool>& corner)
{
    std::vector<Pt> out;
    std::size_t n = pts.size();
    if (n < 2)
        return pts;
    auto isCorner = [&](std::size_t i) { return i < corner.size() && corner[i]; };
    // Closed curves wrap around, with the extra addition handling index -1, while open ones repeat
    // their end points.
    auto get = [&](long i) -> Pt {
        if (closed)
            return pts[std::size_t((i % long(n) + long(n)) % long(n))];
        return pts[std::size_t(std::clamp(i, 0L, long(n) - 1))];
    };
    std::size_t spans = closed ? n : n - 1;
    for (std::size_t i = 0; i < spans; ++i) {
        Pt p1 = get(long(i)), p2 = get(long(i) + 1);
        Pt p0 = get(long(i) - 1), p3 = get(long(i) + 2);
        // A corner (or an open end) uses the chord itself as its tangent's neighbour.
        if (isCorner(i) || (!closed && i == 0))
            p0 = {2 * p1.x - p2.x, 2 * p1.y - p2.y};
        // The reflected point makes both knot intervals equal, which reduces the tangent to the
        // plain chord p2 - p1. Nothing from beyond the corner then bends this span.
        if (isCorner((i + 1) % n) || (!closed && i + 2 >= n))
            p3 = {2 * p2.x - p1.x, 2 * p2.y - p1.y};
        // Knot spacing is the square root of the distance. Its floor keeps the divisions below
        // finite when points coincide.
        auto knot = [](Pt a, Pt b) { return std::max(std::sqrt(std::hypot(b.x - a.x, b.y - a.y)), 1e-3f); };
        float t01 = knot(p0, p1), t12 = knot(p1, p2), t23 = knot(p2, p3);
        // Tangents of the centripetal spline, scaled to the span.
        Pt m1{(p2.x - p1.x) + t12 * ((p1.x - p0.x) / t01 - (p2.x - p0.x) / (t01 + t12)),
              (p2.y - p1.y) + t12 * ((p1.y - p0.y) / t01 - (p2.y - p0.y) / (t01 + t12))};
        Pt m2{(p2.x - p1.x) + t12 * ((p3.x - p2.x) / t23 - (p3.x - p1.x) / (t12 + t23)),
              (p2.y - p1.y) + t12 * ((p3.y - p2.y) / t23 - (p3.y - p1.y) / (t12 + t23))};
        // Each span leaves out its end point, because the next one starts there. Four points at 8
        // steps give 32 points when closed and 25 when open, counting the last point added below.
        for (int k = 0; k < steps; ++k) {
            float t = float(k) / float(steps);
            float t2 = t * t, t3 = t2 * t;
            float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
            out.push_back({h00 * p1.x + h10 * m1.x + h01 * p2.x + h11 * m2.x,
                           h00 * p1.y + h10 * m1.y + h01 * p2.y + h11 * m2.y});
        }
    }
    if (!closed)
        out.push_back(pts.back());
    return out;
}

std::vector<Pt> cubic(Pt a, Pt b, Pt c, Pt d, int steps) { return paint::bezier(a, b, c, d, steps); }

// The control point c comes before the end point b. The result has steps + 1 points, and steps
// must be at least 1.
std::vector<Pt> quadratic(Pt a, Pt c, Pt b, int steps)
{
    std::vector<Pt> out;
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / float(steps), u = 1 - t;
        out.push_back(
            {u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y});
    }
    return out;
}

float lengthOf(const std::vector<Pt>& pts)
{
    float s = 0;
    for (std::size_t i = 1; i < pts.size(); ++i)
        s += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    return s;
}

// Along (0,0), (4,0), (4,4) with t 0.75, the target length is 6, so the answer lies halfway up the
// second segment at (4,2). Zero-length segments are passed over, and the last point covers
// rounding that leaves the target just out of reach.
Pt pointAt(const std::vector<Pt>& pts, float t)
{
    if (pts.empty())
        return {};
    float target = std::clamp(t, 0.f, 1.f) * lengthOf(pts), s = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        float l = std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
        if (s + l >= target && l > 0) {
            float u = (target - s) / l;
            return {pts[i - 1].x + (pts[i].x - pts[i - 1].x) * u,
                    pts[i - 1].y + (pts[i].y - pts[i - 1].y) * u};
        }
        s += l;
    }
    return pts.back();
}

std::vector<Pt> portion(const std::vector<Pt>& pts, float t0, float t1)
{
    std::vector<Pt> out;
    if (pts.size() < 2)
        return pts;
    float total = lengthOf(pts);
    float a = t0 * total, b = t1 * total, s = 0;
    out.push_back(pointAt(pts, t0));
    for (std::size_t i = 1; i < pts.size(); ++i) {
        s += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
        // Strict comparisons keep a vertex lying exactly on a cut from doubling the end point. On
        // the path (0,0), (4,0), (4,4), the range 0.25 to 0.75 gives (2,0), (4,0), (4,2).
        if (s > a && s < b)
            out.push_back(pts[i]);
    }
    out.push_back(pointAt(pts, t1));
    return out;
}

// The order of points is kept, so a closed contour's winding flips. Filled in one fillContours
// call with its original, it cancels where the two overlap.
std::vector<Pt> mirrored(const std::vector<Pt>& pts, float axis)
{
    std::vector<Pt> out = pts;
    for (Pt& p : out)
        p.x = 2 * axis - p.x;
    return out;
}

std::vector<Pt> reversed(std::vector<Pt> pts)
{
    std::reverse(pts.begin(), pts.end());
    return pts;
}

// Drops a point that nearly equals the one before it, so pieces sharing an end join without a
// zero-length segment.
void append(std::vector<Pt>& to, const std::vector<Pt>& more)
{
    for (Pt p : more) {
        if (!to.empty() && std::fabs(to.back().x - p.x) < 1e-4f && std::fabs(to.back().y - p.y) < 1e-4f)
            continue;
        to.push_back(p);
    }
}

// ---- Plane arithmetic ------------------------------------------------------------------------

void unite(Plane& dst, const Plane& src, float k)
{
    Box b = src.used;
    ensure(dst, b);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            float& d = ref(dst, x, y);
            // Covers build up without passing 1: 0.5 over 0.5 gives 0.75.
            d = d + k * at(src, x, y) * (1 - d);
        }
}

// Only the overlap is visited, so dst never grows.
void subtract(Plane& dst, const Plane& src, float k)
{
    Box b = intersect(dst.used, src.used);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x)
            ref(dst, x, y) *= 1 - k * at(src, x, y);
}

void multiply(Plane& dst, const Plane& src)
{
    // This goes over all of dst, not just the overlap, so that dst also changes where src stores
    // no pixels.
    Box b = dst.used;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x)
            ref(dst, x, y) *= at(src, x, y);
}

void maximum(Plane& dst, const Plane& src)
{
    Box b = src.used;
    ensure(dst, b);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x)
            ref(dst, x, y) = std::max(ref(dst, x, y), at(src, x, y));
}

// Three box passes in each direction approximate a Gaussian. A radius of 5 gives r 3, and the box
// first grows by 10 pixels, as three passes spread values by up to 3r. Since r is at least 1, even
// radius 0 softens the plane.
void blur(Plane& p, float radius)
{
    int r = std::max(1, int(std::lround(radius / 1.7f)));
    if (isEmpty(p.used))
        return;
    ensure(p, grown(p.used, 3 * r + 1));
    Box b = p.used;
    int w = b.x1 - b.x0, h = b.y1 - b.y0;
    std::vector<float> line, tmp;
    for (int round = 0; round < 3; ++round) {
        for (int y = 0; y < h; ++y) {
            line.assign(p.v.begin() + std::ptrdiff_t(y) * w, p.v.begin() + std::ptrdiff_t(y + 1) * w);
            boxPass(line, tmp, r, p.fill);
            std::copy(line.begin(), line.end(), p.v.begin() + std::ptrdiff_t(y) * w);
        }
        line.resize(std::size_t(h));
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                line[std::size_t(y)] = p.v[std::size_t(y) * w + x];
            boxPass(line, tmp, r, p.fill);
            for (int y = 0; y < h; ++y)
                p.v[std::size_t(y) * w + x] = line[std::size_t(y)];
        }
    }
}

Plane blurred(const Plane& p, float radius)
{
    Plane q = p;
    blur(q, radius);
    return q;
}

Plane shifted(const Plane& p, int dx, int dy)
{
    Plane q = makePlane(p.fill);
    Box b = p.used;
    ensure(q, {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy});
    // Looping over q's clipped box drops whatever moved off the canvas, so shifting back does not
    // restore it.
    for (int y = q.used.y0; y < q.used.y1; ++y)
        for (int x = q.used.x0; x < q.used.x1; ++x)
            ref(q, x, y) = at(p, x - dx, y - dy);
    return q;
}

Plane distanceInside(const Plane& cover) { return distanceTo(cover, true); }

// Distances run between pixel centres, so the outermost inside pixel has distance 1. With width 2,
// distances 1, 2 and 3 keep 1, 0.5 and 0 of the cover.
Plane innerRim(const Plane& cover, float width)
{
    Plane d = distanceInside(cover);
    Plane ring = makePlane(0);
    Box u = cover.used;
    ensure(ring, u);
    for (int y = u.y0; y < u.y1; ++y)
        for (int x = u.x0; x < u.x1; ++x)
            ref(ring, x, y) = at(cover, x, y) * std::clamp(width + 0.5f - at(d, x, y), 0.f, 1.f);
    return ring;
}
Plane distanceOutside(const Plane& cover) { return distanceTo(cover, false); }

// ---- Grey layers -----------------------------------------------------------------------------

void paintGrey(GreyLayer& l, const Plane& cover, const std::function<float(int, int)>& levelAt, float opacity)
{
    // The level plane must have its pixels before layOver calls the visitor, since layOver grows
    // only the alpha.
    ensure(l.level, cover.used);
    layOver(l.alpha, cover, opacity, [&](int x, int y, const Over& o) {
        float& v = ref(l.level, x, y);
        v = o.mixed(v, levelAt(x, y));
    });
}

void paintGrey(GreyLayer& l, const Plane& cover, float level, float opacity)
{
    paintGrey(
        l, cover, [level](int, int) { return level; }, opacity);
}

// Pulls existing levels towards the given one and leaves alpha alone, so it never extends the
// painted shape. Level 0.8 pulled towards 0.2 at strength 0.5 becomes 0.5; the cap on m prevents
// overshooting when k is above 1.
void shadeGrey(GreyLayer& l, const Plane& cover, float level, float k)
{
    Box b = intersect(cover.used, l.level.used);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            float m = at(cover, x, y) * k;
            if (m > 0) {
                float& v = ref(l.level, x, y);
                v += (level - v) * std::min(m, 1.f);
            }
        }
}

// The sum is not clamped, so repeated calls can take levels outside 0 to 1.
void addLevel(GreyLayer& l, const Plane& cover, float amount)
{
    Box b = intersect(cover.used, l.level.used);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            float m = at(cover, x, y);
            if (m != 0)
                ref(l.level, x, y) += amount * m;
        }
}

void paintColour(ColourLayer& l, const Plane& cover, const std::function<paint::Rgb(int, int)>& colourAt,
                 float opacity)
{
    for (Plane* p : {&l.r, &l.g, &l.b})
        ensure(*p, cover.used);
    // Alpha advances once per pixel, after all three channels are mixed, so they share the same
    // weights.
    layOver(l.alpha, cover, opacity, [&](int x, int y, const Over& o) {
        paint::Rgb c = colourAt(x, y);
        auto mixIn = [&](Plane& ch, float value) {
            float& v = ref(ch, x, y);
            v = o.mixed(v, value);
        };
        mixIn(l.r, c.r);
        mixIn(l.g, c.g);
        mixIn(l.b, c.b);
    });
}

void paintColour(ColourLayer& l, const Plane& cover, paint::Rgb c, float opacity)
{
    paintColour(
        l, cover, [c](int, int) { return c; }, opacity);
}

// Factors multiply, so repeated strokes deepen: depth 0.3 at full cover takes 1 to 0.7, then to
// 0.49. Cover times depth should stay within 1, or the factor turns negative.
void darken(ShadeLayer& l, const Plane& cover, float depth)
{
    Box b = cover.used;
    ensure(l.factor, b);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            float m = at(cover, x, y);
            if (m > 0)
                ref(l.factor, x, y) *= 1 - m * depth;
        }
}

} // namespace datagen::cast
