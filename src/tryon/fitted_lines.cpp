// Drawing the fitted lines: which path points are taken, the runs between unmappable
// points, thinning, the closed-ellipse and short-run special cases, the seam ends pulled
// to the outline, and the curve drawn into the line mask.
#include "tryon/fitted_lines.h"

#include "garment/curve.h"
#include "garment/path.h"
#include "tryon/point_mapping.h"

#include <algorithm>
#include <cmath>

namespace tryon {

namespace {

// Carries the garment's drawing elements onto the body and marks the pixels they cover in the line
// mask of the fitting's scratch. drawElement picks points along an element's path, maps them and
// gathers them into a run; an unmappable point ends the run and the next mappable one begins
// another. A finished run is thinned, then its seam ends are moved by skirtPoint, and only then is
// it traced into the mask. Tracing works in the shared scratch vectors, so two fittings must not
// use one scratch at the same time.
constexpr int kMaxPathPoints = 4096;
constexpr double kThinDistance = 12.0;
constexpr int kShortLine = 24; // a two-point straight line this short needs no midpoint

double distance(raster::Point a, raster::Point b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }

bool onGrid(int v) { return v % 8 == 0; }

// Holds references only, and the path must stay unchanged until finishRun, which goes back to it
// for quarter and middle points.
struct ElementRun {
    FitContext& c;
    int face;
    const garment::Element& e;
    const std::vector<raster::Point>& path;
    std::vector<RunPoint> run;
    int runs = 0;               // runs finished so far
    bool startedAtStart = false; // the current run began with the path's first point
    bool interrupted = false;
};

void drawRun(FitContext& c, const std::vector<RunPoint>& run)
{
    if (run.empty())
        return;
    std::vector<raster::Point>& pts = c.work->points;
    pts.clear();
    for (const RunPoint& p : run)
        pts.push_back(p.at);
    traceFittedCurve(pts, c.work->curve, c.work->path);
    for (raster::Point p : c.work->curve)
        if (insideView(p.x, p.y))
            c.work->lines[viewIndex(p.x, p.y)] = 1;
}

bool seamStart(const garment::Element& e) { return (e.w[garment::kWordGroup] & garment::kSeamAtStart) != 0; }
bool seamEnd(const garment::Element& e) { return (e.w[garment::kWordGroup] & garment::kSeamAtEnd) != 0; }

// A run ended by an unmappable point.
void breakRun(ElementRun& r)
{
    // An empty run is not counted, so after unmappable points at the start of the path the first
    // run that has points still gets the seam start.
    if (r.run.empty())
        return;
    thinPoints(r.run);
    if (r.runs == 0 && seamStart(r.e) && r.run.size() >= 2)
        r.run[0].at = skirtPoint(r.c, r.run[0].at, r.run[1].at);
    drawRun(r.c, r.run);
    r.run.clear();
    ++r.runs;
}

MappedPoint mapPathPoint(ElementRun& r, std::size_t i)
{
    const raster::Point p = r.path[std::min(i, r.path.size() - 1)];
    return mapGarmentPoint(r.c, r.face, p.x, p.y);
}

// The run left after the path's last point.
void finishRun(ElementRun& r)
{
    if (r.run.empty())
        return;
    thinPoints(r.run);
    const std::size_t n = r.path.size();
    const int kind = r.e.w[garment::kWordKind];
    // An ellipse thinned to so few points would lose its shape, so it is rebuilt from its first
    // point and the path points at each quarter: with n = 41 these are 10, 20 and 30. Repeating
    // the first point closes the curve; one unmappable quarter leaves the ellipse undrawn.
    if (kind == garment::kEllipse && !r.interrupted && r.run.size() <= 4) {
        const RunPoint first = r.run[0];
        std::vector<RunPoint> closed{first};
        for (int q = 1; q <= 3; ++q) {
            const MappedPoint m = mapPathPoint(r, n * std::size_t(q) / 4);
            if (m.status == kStatusNone)
                return; // not drawn
            closed.push_back({m.at, m.status});
        }
        closed.push_back(first);
        r.run = closed;
    } else if (r.run.size() == 2 && r.startedAtStart) {
        // A run that still holds the path's first point was never broken, so its two points are
        // the ends of the whole path. The mapped middle point lets the line follow the body
        // between them.
        const bool shortLine = kind == garment::kLine && distance(r.run[0].at, r.run[1].at) <= kShortLine;
        if (!shortLine) {
            const MappedPoint m = mapPathPoint(r, n / 2);
            if (m.status != kStatusNone)
                r.run.insert(r.run.begin() + 1, RunPoint{m.at, m.status});
        }
    }
    if (r.runs == 0 && seamStart(r.e) && r.run.size() >= 2)
        r.run[0].at = skirtPoint(r.c, r.run[0].at, r.run[1].at);
    if (r.run.size() >= 2 && seamEnd(r.e))
        r.run.back().at = skirtPoint(r.c, r.run.back().at, r.run[r.run.size() - 2].at);
    drawRun(r.c, r.run);
    r.run.clear();
}

void drawElement(FitContext& c, int face, const garment::Element& e, std::vector<raster::Point>& path)
{
    std::vector<raster::Point> whole;
    garment::tracePiece(e, whole, path);
    if (path.empty())
        return;
    // Cutting comes before closing, so an ellipse cut here gets no closing point and the limit
    // holds.
    if (path.size() > kMaxPathPoints)
        path.resize(kMaxPathPoints);
    if (e.w[garment::kWordKind] == garment::kEllipse && path.size() < kMaxPathPoints)
        path.push_back(path.front());
    ElementRun r{c, face, e, path, {}};
    bool takenBefore = false;
    const std::size_t n = path.size();
    for (std::size_t i = 0; i < n; ++i) {
        const raster::Point p = path[i];
        const bool endPoint = i == 0 || i + 1 == n;
        const bool gx = onGrid(p.x), gy = onGrid(p.y);
        // Both ends and grid nodes are always taken; a point on just one grid line is taken only
        // if the point before it was not. Along y = 8 from x = 8 this takes 8, 10, 12, 14 and 16.
        const bool taken = endPoint || (gx && gy) || (gx != gy && !takenBefore);
        takenBefore = taken;
        if (!taken)
            continue;
        const MappedPoint m = mapGarmentPoint(c, face, p.x, p.y);
        if (m.status == kStatusNone) {
            r.interrupted = true;
            breakRun(r);
            continue;
        }
        if (r.run.empty()) {
            r.startedAtStart = i == 0;
            r.run.push_back({m.at, kStatusEnd});
        } else if (endPoint) {
            r.run.push_back({m.at, kStatusEnd});
        } else if (m.status != kStatusCell) {
            // Points inside a grid cell can begin a run or end the path, but are left out in
            // between.
            r.run.push_back({m.at, m.status});
        }
    }
    finishRun(r);
}

} // namespace

void thinPoints(std::vector<RunPoint>& run)
{
    if (run.empty())
        return;
    // The last point of a broken run still carries an ordinary status; as a run end it cannot be
    // dropped, which would shorten the line.
    run.back().status = kStatusEnd;
    const std::size_t n = run.size();
    std::vector<bool> dropped(n, false);
    std::size_t current = 0;
    run[0].status = kStatusEnd;
    for (std::size_t next = 1; next < n; ++next) {
        const double d = distance(run[current].at, run[next].at);
        const int sc = run[current].status, sn = run[next].status;
        if (d >= kThinDistance) {
            current = next;
        } else if (sc < sn) {
            // A run end (-1) at 0 and an edge point (4) at 8 lie closer than 12, so the edge point
            // goes and the run end meets the point after it.
            dropped[next] = true;
        } else if (sn < sc) {
            dropped[current] = true;
            current = next;
        } else if (sc != kStatusEnd) {
            // Equal statuses: keep the one that leaves the smaller gap to the point after.
            if (next + 1 < n && distance(run[next].at, run[next + 1].at) < d) {
                dropped[next] = true;
            } else {
                dropped[current] = true;
                current = next;
            }
        } else {
            current = next; // two run ends: both stay
        }
    }
    std::size_t out = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (!dropped[i])
            run[out++] = run[i];
    run.resize(out);
}

void traceFittedCurve(const std::vector<raster::Point>& points, std::vector<raster::Point>& line,
                      std::vector<raster::Point>& scratch)
{
    garment::traceCurve(points.data(), int(points.size()), scratch);
    line.clear();
    for (std::size_t i = 0; i < scratch.size(); ++i) {
        const raster::Point p = scratch[i];
        if (!line.empty() && i + 1 < scratch.size()) {
            // The comparison uses the last kept point, not the previous traced one, so a staircase
            // loses only its corners: (0,0), (1,0), (1,1), (2,1), (2,2) becomes (0,0), (1,1),
            // (2,2). A curve that turns straight back keeps its tip.
            const raster::Point a = line.back(), b = scratch[i + 1];
            if (std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1 && !(a.x == b.x && a.y == b.y))
                continue; // a corner of the staircase: the diagonal step joins its neighbours
        }
        line.push_back(p);
    }
}

void drawFittedLines(FitContext& c)
{
    std::fill(c.work->lines.begin(), c.work->lines.end(), std::uint8_t(0));
    // Kept apart from the scratch path, which drawRun overwrites while later runs of the same
    // element still need this one.
    std::vector<raster::Point> path;
    for (int face = 0; face < 2; ++face) {
        const garment::ElementList& l = c.garment->lists[std::size_t(face)];
        const int count = garment::elementCount(l);
        for (int i = 1; i <= count; ++i)
            drawElement(c, face, garment::elementAt(l, i), path);
    }
}

} // namespace tryon
