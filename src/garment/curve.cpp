// The curve through points. Each stretch between two given points is a centripetal
// Catmull-Rom segment (knot spacing the square root of the chord length, which keeps
// the curve from looping or overshooting at sharp turns); the ends of an open list
// get mirrored neighbours. Samples are rounded to pixels and joined by the line rule.
#include "garment/curve.h"

#include "garment/path.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace garment {

namespace {

using raster::Point;

struct Vec {
    double x, y;
};

Vec mix(Vec a, Vec b, double ta, double tb, double t)
{
    double d = tb - ta;
    if (d <= 0)
        return a;
    double wa = (tb - t) / d, wb = (t - ta) / d;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb};
}

double knotStep(Vec a, Vec b) { return std::sqrt(std::hypot(b.x - a.x, b.y - a.y)); }

// The point at fraction u of the segment from p1 to p2 (Barry and Goldman's form).
Vec catmullRom(Vec p0, Vec p1, Vec p2, Vec p3, double u)
{
    double t0 = 0, t1 = t0 + knotStep(p0, p1), t2 = t1 + knotStep(p1, p2), t3 = t2 + knotStep(p2, p3);
    double t = t1 + (t2 - t1) * u;
    Vec a1 = mix(p0, p1, t0, t1, t), a2 = mix(p1, p2, t1, t2, t), a3 = mix(p2, p3, t2, t3, t);
    Vec b1 = mix(a1, a2, t0, t2, t), b2 = mix(a2, a3, t1, t3, t);
    return mix(b1, b2, t1, t2, t);
}

Vec toVec(Point p) { return {double(p.x), double(p.y)}; }

// Joins p to the path. A pixel that would be left again at once (a rounding spike)
// is dropped, unless it is at or before `keep` (a given point).
void lineTo(Point p, std::size_t keep, std::vector<Point>& line, std::vector<Point>& out)
{
    if (samePoint(out.back(), p))
        return;
    line.clear();
    appendLine(out.back(), p, line);
    for (std::size_t i = 1; i < line.size(); ++i) {
        out.push_back(line[i]);
        std::size_t n = out.size();
        if (n >= 3 && n - 2 > keep && samePoint(out[n - 3], out[n - 1]))
            out.resize(n - 2);
    }
}

} // namespace

void traceCurve(const Point* points, int count, std::vector<Point>& out)
{
    out.clear();
    std::vector<Point> p;
    for (int i = 0; i < count; ++i)
        if (p.empty() || !samePoint(p.back(), points[i]))
            p.push_back(points[i]);
    if (p.empty())
        return;
    bool closed = p.size() >= 4 && samePoint(p.front(), p.back());
    if (closed)
        p.pop_back();
    int m = int(p.size());
    out.push_back(p[0]);
    std::vector<Point> line;
    if (m == 1)
        return;
    if (m == 2 && !closed) {
        lineTo(p[1], 0, line, out);
        return;
    }
    auto at = [&](int i) -> Vec {
        if (closed)
            return toVec(p[std::size_t((i % m + m) % m)]);
        if (i < 0) // mirrored neighbours before the first and after the last point
            return {2.0 * p[0].x - p[1].x, 2.0 * p[0].y - p[1].y};
        if (i >= m)
            return {2.0 * p[std::size_t(m - 1)].x - p[std::size_t(m - 2)].x,
                    2.0 * p[std::size_t(m - 1)].y - p[std::size_t(m - 2)].y};
        return toVec(p[std::size_t(i)]);
    };
    int segments = closed ? m : m - 1;
    for (int i = 0; i < segments; ++i) {
        Vec p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        Point target = p[std::size_t((i + 1) % m)];
        int chord = std::max(std::abs(target.x - int(p1.x)), std::abs(target.y - int(p1.y)));
        int steps = std::max(2, chord * 2);
        std::size_t knot = out.size() - 1;
        for (int s = 1; s < steps; ++s) {
            Vec v = catmullRom(p0, p1, p2, p3, double(s) / steps);
            lineTo({int(std::floor(v.x + 0.5)), int(std::floor(v.y + 0.5))}, knot, line, out);
        }
        lineTo(target, out.size(), line, out);
    }
}

} // namespace garment
