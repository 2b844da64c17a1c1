// Drawing-tool geometry: Shift constraint, snapping, strokes of a drag, preview and
// the commit that cuts a stroke's path into the runs inside the garment.
#include "editor/drawing_tools.h"

#include "garment/path.h"
#include "garment/render.h"
#include "program/screen_protocol.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace editor {

namespace {

using raster::Point;

constexpr int kSnapReach = 2;       // line ends and seam meetings within this many pixels catch the point
constexpr int kGridMargin = 8;      // nearer the face edge than this, points go to the grid
constexpr int kLastGridPoint = 680; // the last grid line on the face

Point clampToFace(Point p) { return {std::clamp(p.x, 0, garment::kFaceSize - 1), std::clamp(p.y, 0, garment::kFaceSize - 1)}; }

// v moved to distance d from s on its own side of s.
int setOffset(int v, int s, int d) { return v > s ? s + d : (v < s ? s - d : s); }

// Room on the face from s towards v.
int roomTowards(int v, int s) { return v > s ? garment::kFaceSize - 1 - s : s; }

Point transposed(Point p) { return {p.y, p.x}; }

// Shift on the half ellipse whose flat side lies along x: the drag's box becomes a
// square, or, when it is more than one and a half times as wide as tall, a half
// circle's box (the width by half the width) kept on the face.
Point constrainHalfFlat(Point start, Point p)
{
    int h = std::abs(p.x - start.x), v = std::abs(p.y - start.y);
    Point r = p;
    if (h > v) {
        if (3 * v >= 2 * h) {
            r.x = setOffset(p.x, start.x, v);
        } else {
            int d = h / 2, room = roomTowards(p.y, start.y);
            if (p.y != start.y && d > room)
                r.x = setOffset(p.x, start.x, 2 * room), d = room;
            r.y = setOffset(p.y, start.y, d);
        }
    } else {
        r.y = setOffset(p.y, start.y, h);
    }
    return r;
}

struct Run {
    int from, to;
};

} // namespace

int rightButtonTool(int modifiers)
{
    bool shift = modifiers & kModifierShift, ctrl = modifiers & kModifierCtrl;
    if (shift && ctrl)
        return kToolEraseOverlap;
    if (shift)
        return kToolMirrorCopy;
    if (ctrl)
        return kToolFaceCopy;
    return kToolErase;
}

int elementKindOfTool(int tool)
{
    static constexpr int kKinds[7] = {0, garment::kLine, garment::kEllipse, garment::kHalfEllipseFlat, garment::kHalfEllipseSide, garment::kArc1, garment::kArc2};
    return tool >= 1 && tool <= 6 ? kKinds[tool] : 0;
}

int snapToGrid(int v)
{
    if (v < 0)
        return 0;
    return std::min((v + garment::kGridStep / 2) / garment::kGridStep * garment::kGridStep, kLastGridPoint);
}

Point constrainShift(int tool, Point start, Point p)
{
    int h = std::abs(p.x - start.x), v = std::abs(p.y - start.y);
    Point r = p;
    switch (tool) {
    case kToolLine:
    case kToolDecoration:
        if (h > v) {
            if (2 * v >= h)
                r.x = setOffset(p.x, start.x, v);
            else
                r.y = start.y;
        } else {
            if (2 * h >= v)
                r.y = setOffset(p.y, start.y, h);
            else
                r.x = start.x;
        }
        break;
    case kToolHalfFlat: r = constrainHalfFlat(start, p); break;
    // The half ellipse with its flat side along y: the same with the axes exchanged.
    case kToolHalfSide: r = transposed(constrainHalfFlat(transposed(start), transposed(p))); break;
    case kToolEllipse:
    case kToolArc1:
    case kToolArc2:
    case kToolShape:
    case kToolPattern:
        if (h > v)
            r.x = setOffset(p.x, start.x, v);
        else
            r.y = setOffset(p.y, start.y, h);
        break;
    default: break;
    }
    return clampToFace(r);
}

Point snapPoint(const garment::Workspace& w, int tool, Point start, Point p, int modifiers)
{
    if ((modifiers & kModifierCtrl) || tool < kToolLine || tool > kToolPattern)
        return p;
    Point grid{snapToGrid(p.x), snapToGrid(p.y)};
    if (modifiers & kModifierShift)
        return start.x % garment::kGridStep == 0 && start.y % garment::kGridStep == 0 ? grid : p;
    if (tool >= kToolDecoration)
        return grid;
    if (p.x < kGridMargin || p.y < kGridMargin || p.x >= kLastGridPoint || p.y >= kLastGridPoint)
        return grid;
    int face = w.state.face & 1, other = 1 - face;
    int best = INT_MAX;
    Point found = grid;
    for (int dy = -kSnapReach; dy <= kSnapReach; ++dy) {
        for (int dx = -kSnapReach; dx <= kSnapReach; ++dx) {
            int x = p.x + dx, y = p.y + dy;
            bool end = garment::endpointAt(w.planes, face, x, y) != 0;
            bool seam = garment::templateAt(w.planes, x, y) == garment::kRegionOutline &&
                        garment::endpointAt(w.planes, other, garment::mirrorColumn(x), y) != 0;
            int score = std::min(std::abs(dx), std::abs(dy)) + 4 * std::max(std::abs(dx), std::abs(dy));
            if ((end || seam) && score < best) {
                best = score;
                found = {x, y};
            }
        }
    }
    return found;
}

Point toolPoint(const garment::Workspace& w, int tool, int button, Point start, Point p, int modifiers)
{
    p = clampToFace(p);
    if (button != kButtonLeft || tool < kToolLine || tool > kToolPattern)
        return p;
    if (modifiers & kModifierShift)
        p = constrainShift(tool, start, p);
    return clampToFace(snapPoint(w, tool, start, p, modifiers));
}

bool strokeForDrag(int tool, Point start, Point end, garment::Stroke& out)
{
    int kind = elementKindOfTool(tool);
    if (kind == 0 || garment::samePoint(start, end))
        return false;
    out = garment::Stroke{};
    out.kind = std::int16_t(start.x == end.x || start.y == end.y ? garment::kLine : kind);
    out.start = start;
    out.end = end;
    return true;
}

void traceStroke(const garment::Stroke& s, std::vector<Point>& path, int& from, int& to)
{
    garment::tracePath(s.kind, s.start, s.end, path);
    from = 0;
    to = int(path.size()) - 1;
    if (s.partial) {
        from = std::max(from, s.pieceFrom);
        to = std::min(to, s.pieceTo);
    }
}

void previewStroke(raster::Surface& target, int left, int top, const garment::Stroke& s, std::vector<Point>& scratch)
{
    int from, to;
    traceStroke(s, scratch, from, to);
    for (int i = from; i <= to; ++i) {
        Point p = scratch[std::size_t(i)];
        if (garment::insideFace(p))
            raster::writePixel(target, left + p.x, top + p.y, garment::kLineColour);
    }
}

CommitResult commitStroke(garment::Workspace& w, const garment::Stroke& s)
{
    CommitResult result;
    thread_local std::vector<Point> path; // the stroke's own path: appending reuses the workspace's
    int from, to;
    traceStroke(s, path, from, to);
    if (from > to)
        return result;
    int face = w.state.face & 1;
    const std::int16_t* plane = regionPlane(w.planes, face);
    auto inside = [&](int i) {
        Point p = path[std::size_t(i)];
        return garment::insideFace(p) && plane[garment::planeIndex(p.x, p.y)] < garment::kRegionOutside;
    };
    std::vector<Run> runs;
    for (int i = from; i <= to; ++i) {
        if (!inside(i))
            continue;
        if (!runs.empty() && runs.back().to == i - 1)
            runs.back().to = i;
        else
            runs.push_back({i, i});
    }
    if (runs.empty())
        return result;
    int kind = s.kind;
    if (kind == garment::kEllipse || kind == garment::kEllipsePiece) {
        bool whole = runs.size() == 1 && runs[0].from == from && runs[0].to == to;
        if (!s.partial && whole) {
            kind = garment::kEllipse;
        } else {
            kind = garment::kEllipsePiece;
            // Around a closed ellipse the run open at the end goes on into the first run.
            if (!s.partial && runs.size() >= 2 && runs.front().from == from && runs.back().to == to) {
                runs.front().from = runs.back().from;
                runs.pop_back();
            }
        }
    }
    for (const Run& r : runs) {
        garment::Element e = garment::makeDrawingElement(kind, s.group, s.start, s.end, path[std::size_t(r.from)],
                                       path[std::size_t(r.to)]);
        garment::AppendResult a = appendElement(w, garment::listIndex(face, 0), e);
        if (a == garment::AppendResult::Full) {
            result.full = true;
            break;
        }
        if (a == garment::AppendResult::Appended)
            ++result.appended;
    }
    return result;
}

CommitResult commitStroke(Program& p, garment::Workspace& w, const garment::Stroke& s)
{
    CommitResult r = commitStroke(w, s);
    if (r.full)
        program::postMessage(p, 4);
    return r;
}

} // namespace editor
