// Erasing, trimming and copying drawn elements. A trim walks the element's piece (on
// through the connected elements of its group, and around closed figures) from the
// clicked pixel to the nearest crossing on each side, then replaces what it touched
// by the pieces that remain outside the removed stretch.
#include "editor/editing_tools.h"

#include "editor/erase_candidates.h"

#include "garment/path.h"
#include "garment/render.h"
#include "program/screen_protocol.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <span>
#include <unordered_map>

namespace editor {

namespace {

using raster::Point;

// Consecutive elements first..last of one group, each starting where the one before
// ends; closed when the last ends where the first starts (or a lone closed ellipse).
struct Chain {
    int first = 0, last = 0;
    bool closed = false;
};

// The pixels of a chain in walking order: shared joints appear once. A chain of one
// element walks its piece as it is.
struct ChainWalk {
    std::vector<std::span<const Point>> pieces; // per chain element, its piece
    std::vector<std::vector<Point>> traced;     // per chain element, its piece when traced here
    std::vector<std::vector<int>> owner;        // per element and piece pixel, its index in points (none for one element)
    std::vector<Point> joined;                  // the points of a longer chain
    std::span<const Point> points;
    std::vector<int> element; // chain element of each point (none for one element)
    int ownerOf(int j, int k) const { return owner.empty() ? k : owner[std::size_t(j)][std::size_t(k)]; }
    int elementOf(int s) const { return element.empty() ? 0 : element[std::size_t(s)]; }
};

struct WalkEnd {
    bool crossing = false; // a covered stretch was met
    int index = -1;        // the crossing: the far end of that stretch
    int distance = 0;      // steps from the start of the walk to it
    bool leftBox = false;  // a pixel walked over before stopping lies outside the limit
};

bool isClosedEllipse(std::span<const Point> piece)
{
    if (piece.size() < 4)
        return false;
    Point a = piece.front(), b = piece.back();
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1;
}

Chain chainOf(const garment::ElementList& l, int i, std::span<const Point> piece)
{
    Chain c{i, i, false};
    const garment::Element& e = elementAt(l, i);
    int group = e.w[garment::kWordGroup];
    if (e.w[garment::kWordKind] == garment::kEllipse) {
        c.closed = isClosedEllipse(piece);
        return c;
    }
    if (group == 0)
        return c;
    auto linked = [&](int a, int b) { // b follows a in the chain
        const garment::Element& ea = elementAt(l, a);
        const garment::Element& eb = elementAt(l, b);
        return ea.w[garment::kWordGroup] == group && eb.w[garment::kWordGroup] == group && ea.w[garment::kWordKind] != garment::kEllipse &&
               eb.w[garment::kWordKind] != garment::kEllipse && garment::samePoint(garment::pieceEndOf(ea), garment::pieceStartOf(eb));
    };
    int n = garment::elementCount(l);
    while (c.first > 1 && linked(c.first - 1, c.first))
        --c.first;
    while (c.last < n && linked(c.last, c.last + 1))
        ++c.last;
    c.closed =
        c.last > c.first && garment::samePoint(garment::pieceEndOf(garment::elementAt(l, c.last)), garment::pieceStartOf(garment::elementAt(l, c.first)));
    return c;
}

// `known` is the piece of element `knownIndex`, traced already.
void buildWalk(garment::Workspace& w, const garment::ElementList& l, const Chain& c, int knownIndex,
               std::span<const Point> known, ChainWalk& cw)
{
    int count = c.last - c.first + 1;
    cw.pieces.assign(std::size_t(count), {});
    cw.owner.clear();
    cw.element.clear();
    if (count == 1) {
        cw.pieces[0] = known;
        cw.points = known;
        return;
    }
    if (cw.traced.size() < std::size_t(count))
        cw.traced.resize(std::size_t(count));
    cw.owner.resize(std::size_t(count));
    cw.joined.clear();
    for (int j = 0; j < count; ++j) {
        if (c.first + j == knownIndex) {
            cw.pieces[std::size_t(j)] = known;
        } else {
            garment::tracePiece(garment::elementAt(l, c.first + j), w.path, cw.traced[std::size_t(j)]);
            cw.pieces[std::size_t(j)] = cw.traced[std::size_t(j)];
        }
        std::span<const Point> piece = cw.pieces[std::size_t(j)];
        std::vector<int>& owner = cw.owner[std::size_t(j)];
        owner.assign(piece.size(), 0);
        for (std::size_t i = 0; i < piece.size(); ++i) {
            if (i == 0 && j > 0 && !cw.joined.empty() && garment::samePoint(piece[0], cw.joined.back())) {
                owner[0] = int(cw.joined.size()) - 1; // the joint belongs to the element before
                continue;
            }
            owner[i] = int(cw.joined.size());
            cw.joined.push_back(piece[i]);
            cw.element.push_back(j);
        }
    }
    if (c.closed && cw.joined.size() > 1 && garment::samePoint(cw.joined.back(), cw.joined.front())) {
        cw.joined.pop_back();
        cw.element.pop_back();
        cw.owner.back().back() = 0;
    }
    cw.points = cw.joined;
}

// Whether another line than the group's own covers pixel p: `own` counts the group's
// pixels at each face pixel, or is null while they are out of the plane.
bool coveredByOthers(const garment::Workspace& w, int face, const std::int16_t* own, Point p)
{
    int v = garment::regionAt(w.planes, face, p.x, p.y);
    return v < 0 && (!own || -v > own[garment::planeIndex(p.x, p.y)]);
}

// covered(p): whether a line other than the trimmed one covers p.
template <class Covered>
WalkEnd walkFrom(const ChainWalk& cw, bool closed, int u, int dir, const Box* limit, const Covered& covered)
{
    WalkEnd r;
    int n = int(cw.points.size());
    int idx = u;
    bool onCrossing = false;
    for (int d = 0;; ++d) {
        Point p = cw.points[std::size_t(idx)];
        bool isCovered = covered(p);
        if (!isCovered && onCrossing)
            break; // back on uncovered pixels past the crossing
        if (limit && !contains(*limit, p))
            r.leftBox = true;
        if (isCovered) {
            onCrossing = true;
            r.crossing = true;
            r.index = idx;
            r.distance = d;
        }
        int next = idx + dir;
        if (closed) {
            if (d + 1 >= n)
                break; // all the way round
            next = (next + n) % n;
        } else if (next < 0 || next >= n) {
            break;
        }
        idx = next;
    }
    return r;
}

// The stretch a trim from walk position u removes, and whether it is worth removing:
// only a stretch with pixels no other line covers is.
struct Stretch {
    WalkEnd back, fwd;
    int from = 0, count = 0; // the walk positions removed: from, from + 1 ... (round a closed walk)
    bool worthwhile = false;
    bool removes(int s, int n) const { return ((s - from) % n + n) % n < count; }
};

template <class Covered>
Stretch findStretch(const ChainWalk& cw, bool closed, int u, const Box* limit, const Covered& covered)
{
    Stretch st;
    const int n = int(cw.points.size());
    st.back = walkFrom(cw, closed, u, -1, limit, covered);
    st.fwd = walkFrom(cw, closed, u, 1, limit, covered);
    if (closed) {
        if (!st.back.crossing || !st.fwd.crossing || st.back.distance + st.fwd.distance >= n) {
            st.from = 0; // no second crossing: the whole figure goes
            st.count = n;
        } else {
            st.from = ((u - (st.back.distance - 1)) % n + n) % n;
            st.count = st.back.distance + st.fwd.distance - 1;
        }
    } else {
        st.from = st.back.crossing ? st.back.index + 1 : 0;
        int hi = st.fwd.crossing ? st.fwd.index - 1 : n - 1;
        st.count = std::max(0, hi - st.from + 1);
    }
    for (int k = 0; k < st.count && !st.worthwhile; ++k) {
        int s = st.from + k;
        st.worthwhile = !covered(cw.points[std::size_t(s >= n ? s - n : s)]);
    }
    return st;
}

// Group members of face's list whose pixels leave the plane during a trim's search.
void groupMembers(const garment::ElementList& l, int i, std::vector<int>& out)
{
    out.clear();
    const garment::Element& e = elementAt(l, i);
    int group = e.w[garment::kWordGroup];
    if (group == 0 || e.w[garment::kWordKind] == garment::kEllipse) {
        out.push_back(i);
        return;
    }
    int n = garment::elementCount(l);
    for (int k = 1; k <= n; ++k)
        if (garment::elementAt(l, k).w[garment::kWordGroup] == group && garment::elementAt(l, k).w[garment::kWordKind] != garment::kEllipse)
            out.push_back(k);
}

Box overlapOf(const Box& a, const Box& b)
{
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

struct Replacement {
    int index = 0;               // list index of the element replaced
    std::vector<garment::Element> pieces; // what takes its place, in order
    std::vector<int> starts;              // where each piece starts along the replaced element's piece
};

// The element a click at p on the face reaches, newest first, with the drawn pixel it
// was found by; 0 when no drawn pixel is within reach or no element covers it.
int clickedElement(garment::Workspace& w, int face, Point p, Point& pixel)
{
    if (!findDrawnPixel(w, face, p, pixel))
        return 0;
    return findElementAt(w, face, pixel);
}

} // namespace

Box boxOf(Point a, Point b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool findDrawnPixel(const garment::Workspace& w, int face, Point p, Point& found)
{
    int best = INT_MAX;
    for (int dy = -kPickReach; dy <= kPickReach; ++dy) {
        for (int dx = -kPickReach; dx <= kPickReach; ++dx) {
            if (garment::regionAt(w.planes, face, p.x + dx, p.y + dy) >= 0)
                continue;
            int score = std::min(std::abs(dx), std::abs(dy)) + 10 * std::max(std::abs(dx), std::abs(dy));
            if (score < best) {
                best = score;
                found = {p.x + dx, p.y + dy};
            }
        }
    }
    return best != INT_MAX;
}

int findElementAt(garment::Workspace& w, int face, Point pixel)
{
    const garment::ElementList& l = w.drawing.lists[std::size_t(face & 1)];
    thread_local std::vector<Point> piece;
    for (int i = garment::elementCount(l); i >= 1; --i) {
        const garment::Element& e = elementAt(l, i);
        if (!contains(boxOf(garment::startOf(e), garment::endOf(e)), pixel))
            continue;
        garment::tracePiece(e, w.path, piece);
        for (const Point& q : piece)
            if (garment::samePoint(q, pixel))
                return i;
    }
    return 0;
}

void deleteDrawingElement(garment::Workspace& w, int face, int i)
{
    garment::ElementList& l = w.drawing.lists[std::size_t(face & 1)];
    if (i < 1 || i > garment::elementCount(l))
        return;
    unrenderDrawingElement(w, face & 1, garment::elementAt(l, i), picturesReady(w.pictures));
    garment::removeElement(l, i);
    w.state.elementAdded = true;
}

namespace {

// A piece traced already (by the erase-overlap candidates).
struct KnownPiece {
    std::span<const Point> pixels;
    bool simple = false; // no face pixel appears twice in it
    int passes = 0;      // how many times it passes the trimmed pixel
    int first = 0;       // where along it the first pass lies
    bool shown = false;  // the plane showed every pixel of it when last looked at, and none was undrawn since
                         // (set by the trim when it looked)
    EraseCandidates* near = nullptr; // the candidates it is one of, as `id`: they keep the paths of its pieces
    int id = -1;
};

// tracePiece for a piece trimmed from a known candidate: its path comes from the
// candidates, traced once for all the pieces of that line.
void tracePart(const garment::Element& part, const KnownPiece* known, garment::Workspace& w, std::vector<Point>& piece)
{
    if (!known || !known->near) {
        garment::tracePiece(part, w.path, piece);
        return;
    }
    const std::vector<Point>& path = known->near->pathOf(known->id, part);
    piece.clear();
    garment::PieceSpan span;
    if (!garment::findPiece(part, path, span))
        return;
    const int n = int(path.size()), len = garment::pieceLength(span, n);
    for (int k = 0; k < len; ++k)
        piece.push_back(path[std::size_t(garment::pieceIndex(span, k, n))]);
}

// What remains of each element of the chain outside the removed stretch takes its
// place; the list and the planes follow.
void replaceTrimmed(garment::Workspace& w, int face, const Chain& chain, const ChainWalk& cw, const Stretch& st,
                    TrimLog* log, EditResult& result, int clicked, const KnownPiece* known)
{
    garment::ElementList& l = w.drawing.lists[std::size_t(face)];
    thread_local std::vector<Replacement> changes;
    std::size_t changed = 0;
    struct Span {
        int from, to;
    };
    thread_local std::vector<Span> kept;
    int growth = 0;
    for (int j = 0; j <= chain.last - chain.first; ++j) {
        std::span<const Point> pc = cw.pieces[std::size_t(j)];
        int len = int(pc.size());
        kept.clear();
        if (cw.owner.empty()) { // one element: its piece is the walk
            int end = st.from + st.count - 1;
            if (st.count >= len) {
            } else if (st.count <= 0) {
                kept.push_back({0, len - 1});
            } else if (end < len) {
                if (st.from > 0)
                    kept.push_back({0, st.from - 1});
                if (end < len - 1)
                    kept.push_back({end + 1, len - 1});
            } else {
                kept.push_back({end - len + 1, st.from - 1});
            }
        } else {
            const int n = int(cw.points.size());
            for (int k = 0; k < len; ++k) {
                if (st.removes(cw.ownerOf(j, k), n))
                    continue;
                if (!kept.empty() && kept.back().to == k - 1)
                    kept.back().to = k;
                else
                    kept.push_back({k, k});
            }
        }
        if (kept.size() == 1 && kept[0].from == 0 && kept[0].to == len - 1)
            continue; // untouched
        const garment::Element& e = elementAt(l, chain.first + j);
        int kind = e.w[garment::kWordKind];
        bool loop = kind == garment::kEllipse && chain.closed;
        if (loop && kept.size() >= 2 && kept.front().from == 0 && kept.back().to == len - 1) {
            kept.front().from = kept.back().from; // the remaining arc runs across the path's start
            kept.pop_back();
        }
        if (changes.size() <= changed)
            changes.resize(changed + 1);
        Replacement& r = changes[changed++];
        r.index = chain.first + j;
        r.pieces.clear();
        r.starts.clear();
        for (const Span& s : kept) {
            int pixels = s.to >= s.from ? s.to - s.from + 1 : len - s.from + s.to + 1;
            if (pixels < kShortestPiece)
                continue;
            garment::Element part = e;
            if (kind == garment::kEllipse)
                part.w[garment::kWordKind] = garment::kEllipsePiece;
            Point a = pc[std::size_t(s.from)], b = pc[std::size_t(s.to)];
            part.w[garment::kWordPieceStartX] = std::int16_t(a.x);
            part.w[garment::kWordPieceStartY] = std::int16_t(a.y);
            part.w[garment::kWordPieceEndX] = std::int16_t(b.x);
            part.w[garment::kWordPieceEndY] = std::int16_t(b.y);
            r.pieces.push_back(part);
            r.starts.push_back(s.from);
        }
        growth += int(r.pieces.size()) - 1;
    }
    if (changed == 0)
        return;
    if (growth > 0 && garment::elementCount(l) + growth > garment::kListCapacity) {
        result.full = true; // the element stays as it was
        return;
    }
    // Each element gives way to its pieces: its pixels out, then each piece's in; the
    // first piece that draws anything takes its slot, the rest are put in after it.
    const bool draw = picturesReady(w.pictures);
    thread_local std::vector<Point> partPiece;
    for (std::size_t c = changed; c-- > 0;) {
        const Replacement& change = changes[c];
        const garment::Element& old = garment::elementAt(l, change.index);
        std::span<const Point> oldPiece = cw.pieces[std::size_t(change.index - chain.first)];
        if (garment::unrenderTracedPiece(w, face, oldPiece, draw) && log)
            log->uncovered = true;
        if (std::any_of(oldPiece.begin(), oldPiece.end(), [](Point p) { return garment::insideFace(p); }))
            garment::movePieceEnds(w, face, old, 1);
        if (log)
            log->edits.push_back({false, change.index, {}});
        int at = change.index;
        for (std::size_t p = 0; p < change.pieces.size(); ++p) {
            const garment::Element& part = change.pieces[p];
            if (at != change.index && garment::elementCount(l) >= garment::kListCapacity)
                continue; // (the capacity was checked above)
            tracePart(part, change.index == clicked ? known : nullptr, w, partPiece);
            if (garment::renderTracedPiece(w, face, partPiece, draw) == 0)
                continue;
            garment::movePieceEnds(w, face, part, -1);
            if (at == change.index)
                garment::elementAt(l, at) = part;
            else
                garment::insertElement(l, at, part);
            if (log) {
                std::size_t from = log->pixels.size();
                log->pixels.insert(log->pixels.end(), partPiece.begin(), partPiece.end());
                log->edits.push_back({true, at, part, from, log->pixels.size(), change.starts[p]});
            }
            ++at;
        }
        if (at == change.index)
            garment::removeElement(l, change.index);
    }
    w.state.elementAdded = true;
    result.changed = true;
}

// trimElement, telling `log` (when given) each change it makes to the list; `known`,
// when given, is element i's piece.
EditResult trimLogged(garment::Workspace& w, int face, int i, Point pixel, const Box* limit, TrimLog* log,
                      KnownPiece* known = nullptr)
{
    EditResult result;
    face &= 1;
    garment::ElementList& l = w.drawing.lists[std::size_t(face)];
    if (i < 1 || i > garment::elementCount(l))
        return result;
    thread_local std::vector<Point> traced;
    std::span<const Point> piece;
    if (known) {
        piece = known->pixels;
    } else {
        garment::tracePiece(garment::elementAt(l, i), w.path, traced);
        piece = traced;
    }
    const garment::Element& clicked = elementAt(l, i);
    const bool lone = clicked.w[garment::kWordGroup] == 0 || clicked.w[garment::kWordKind] == garment::kEllipse;
    if (lone) {
        // A lone element clicked where another line covers it: both walks stop on that
        // line at once and would remove only covered pixels, so it stays as it is.
        // (The planes hold what the lists render to, so the element's own coverage of
        // the pixel is the number of times its piece passes it.)
        int v = regionAt(w.planes, face, pixel.x, pixel.y), own = 0;
        if (known)
            own = known->passes;
        else
            for (const Point& q : piece)
                own += garment::samePoint(q, pixel) && garment::insideFace(q) ? 1 : 0;
        if (v < 0 && -v > own)
            return result;
    }
    Chain chain = chainOf(l, i, piece);
    thread_local ChainWalk cw;
    buildWalk(w, l, chain, i, piece, cw);
    int n = int(cw.points.size());
    int u = known && cw.owner.empty() && known->passes > 0 ? known->first : -1;
    for (int s = 0; s < n && u < 0; ++s)
        if (cw.elementOf(s) == i - chain.first && garment::samePoint(cw.points[std::size_t(s)], pixel))
            u = s;
    for (int s = 0; s < n && u < 0; ++s)
        if (garment::samePoint(cw.points[std::size_t(s)], pixel))
            u = s;
    if (u < 0)
        return result;

    const std::int16_t* plane = garment::regionPlane(w.planes, face);
    Stretch st;
    // A lone piece that passes each pixel once counts once wherever it lies; while the
    // plane shows it everywhere, a pixel is covered by others where the plane counts two.
    bool once = lone && known && known->simple;
    for (std::size_t s = 0; s < piece.size() && once && !known->shown; ++s)
        once = !garment::insideFace(piece[s]) || plane[garment::planeIndex(piece[s].x, piece[s].y)] <= -1;
    if (known)
        known->shown = once;
    if (once) {
        st = findStretch(cw, chain.closed, u, limit, [plane](Point q) {
            return garment::insideFace(q) && plane[garment::planeIndex(q.x, q.y)] < -1;
        });
    } else {
        // Search as if the group's own pixels were out of the plane, so that only other
        // lines count as crossings: their counts are kept aside while the plane agrees
        // with them, else they are taken out and put back.
        thread_local std::vector<int> members;
        groupMembers(l, i, members);
        thread_local std::vector<std::vector<Point>> others; // members outside the chain
        std::size_t outside = 0;
        for (int m : members) {
            if (m >= chain.first && m <= chain.last)
                continue;
            if (others.size() <= outside)
                others.resize(outside + 1);
            garment::tracePiece(elementAt(l, m), w.path, others[outside++]);
        }
        thread_local std::vector<std::span<const Point>> memberPieces;
        memberPieces.clear();
        outside = 0;
        for (int m : members)
            memberPieces.push_back(m >= chain.first && m <= chain.last ? cw.pieces[std::size_t(m - chain.first)]
                                                                         : std::span<const Point>(others[outside++]));
        thread_local std::vector<std::int16_t> ownPlane(std::size_t(garment::kFacePixels), 0);
        auto countOwn = [&](int delta) {
            for (std::span<const Point> mp : memberPieces)
                for (const Point& q : mp)
                    if (garment::insideFace(q))
                        ownPlane[garment::planeIndex(q.x, q.y)] = std::int16_t(ownPlane[garment::planeIndex(q.x, q.y)] + delta);
        };
        countOwn(1);
        bool agrees = true;
        for (std::span<const Point> mp : memberPieces)
            for (const Point& q : mp)
                if (garment::insideFace(q))
                    agrees = agrees && -regionAt(w.planes, face, q.x, q.y) >= ownPlane[garment::planeIndex(q.x, q.y)];
        const std::int16_t* own = ownPlane.data();
        if (!agrees) {
            countOwn(-1);
            own = nullptr;
            for (int m : members)
                unrenderDrawingElement(w, face, elementAt(l, m), false);
        }
        st = findStretch(cw, chain.closed, u, limit, [&](Point q) { return coveredByOthers(w, face, own, q); });
        if (own) {
            countOwn(-1);
        } else {
            for (int m : members)
                renderDrawingElement(w, face, elementAt(l, m), false);
        }
    }
    if (!st.worthwhile || (limit && (st.back.leftBox || st.fwd.leftBox)))
        return result;
    replaceTrimmed(w, face, chain, cw, st, log, result, i, known);
    return result;
}

} // namespace

EditResult trimElement(garment::Workspace& w, int face, int i, Point pixel, const Box* limit)
{
    return trimLogged(w, face, i, pixel, limit, nullptr);
}

EditResult eraseClick(garment::Workspace& w, Point p)
{
    int face = w.state.face & 1;
    Point pixel;
    int i = clickedElement(w, face, p, pixel);
    if (i == 0)
        return {};
    return trimElement(w, face, i, pixel, nullptr);
}

EditResult eraseOverlap(garment::Workspace& w, const Box& box)
{
    EditResult result;
    int face = w.state.face & 1;
    const Box area = overlapOf(box, {0, 0, garment::kFaceSize - 1, garment::kFaceSize - 1});
    if (area.x0 > area.x1 || area.y0 > area.y1)
        return result;
    EraseCandidates near(w, face, box, area);
    const std::int16_t* plane = garment::regionPlane(w.planes, face);
    const garment::ElementList& l = w.drawing.lists[std::size_t(face)];
    thread_local TrimLog log;
    // Per candidate, the count of undrawing trims when the plane was last seen to show
    // all of its piece: the plane shows it still while no trim has undrawn a pixel.
    thread_local std::vector<std::uint32_t> shownAt;
    shownAt.clear();
    std::uint32_t undrawing = 1;
    for (int y = area.y0; y <= area.y1; ++y) {
        for (int x = area.x0; x <= area.x1; ++x) {
            int v = plane[garment::planeIndex(x, y)];
            if (v >= 0)
                continue;
            int passes = 0, first = 0;
            int id = near.at({x, y}, passes, first);
            if (id < 0)
                continue;
            int i = near.indexOf(id);
            const garment::Element& e = garment::elementAt(l, i);
            bool lone = e.w[garment::kWordGroup] == 0 || e.w[garment::kWordKind] == garment::kEllipse;
            if (e.w[garment::kWordGroup] == 0 && v < -passes)
                continue; // a lone element under another line here: the trim would leave it (see trimLogged)
            if (shownAt.size() <= std::size_t(id))
                shownAt.resize(std::size_t(id) + 1, 0);
            KnownPiece known{near.piece(id), lone && near.simple(id), passes, first, shownAt[std::size_t(id)] == undrawing,
                             &near, id};
            log.edits.clear();
            log.pixels.clear();
            log.uncovered = false;
            EditResult r = trimLogged(w, face, i, {x, y}, &box, &log, &known);
            shownAt[std::size_t(id)] = known.shown ? undrawing : 0;
            undrawing += log.uncovered ? 1 : 0;
            result.changed |= r.changed;
            result.full |= r.full;
            near.apply(log, {x, y}, id);
        }
    }
    return result;
}

void selectElements(garment::Workspace& w, int face, const Box& box, std::vector<int>& out)
{
    out.clear();
    const garment::ElementList& l = w.drawing.lists[std::size_t(face & 1)];
    thread_local std::vector<Point> piece;
    for (int i = 1; i <= garment::elementCount(l); ++i) {
        const garment::Element& e = elementAt(l, i);
        if (!contains(box, garment::pieceStartOf(e)) || !contains(box, garment::pieceEndOf(e)))
            continue;
        int kind = e.w[garment::kWordKind];
        bool inside = true;
        if (kind != garment::kLine && kind != garment::kArc1 && kind != garment::kArc2) {
            garment::tracePiece(e, w.path, piece);
            int n = int(piece.size());
            for (int k = 1; k <= 7 && inside && n > 0; ++k)
                inside = contains(box, piece[std::size_t(n * k / 8)]);
        }
        if (inside)
            out.push_back(i);
    }
}

EditResult eraseInside(garment::Workspace& w, const Box& box)
{
    int face = w.state.face & 1;
    std::vector<int> chosen;
    selectElements(w, face, box, chosen);
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
        deleteDrawingElement(w, face, *it);
    EditResult r;
    r.changed = !chosen.empty();
    return r;
}

EditResult copyElements(garment::Workspace& w, const std::vector<int>& indices, bool otherFace, int& groupCounter)
{
    EditResult result;
    int face = w.state.face & 1, target = otherFace ? 1 - face : face;
    const garment::ElementList& l = w.drawing.lists[std::size_t(face)];
    std::unordered_map<int, int> groups;
    thread_local std::vector<Point> piece;
    std::vector<garment::Element> sources;
    for (int i : indices)
        if (i >= 1 && i <= garment::elementCount(l))
            sources.push_back(garment::elementAt(l, i));
    for (garment::Element c : sources) {
        for (int word : {garment::kWordStartX, garment::kWordEndX, garment::kWordPieceStartX, garment::kWordPieceEndX})
            c.w[word] = std::int16_t(garment::mirrorColumn(c.w[word]));
        tracePiece(c, w.path, piece);
        bool fresh = false;
        for (const Point& p : piece)
            fresh |= regionAt(w.planes, target, p.x, p.y) >= 0;
        if (!fresh)
            continue;
        int group = c.w[garment::kWordGroup];
        auto it = groups.find(group);
        bool newGroup = group != 0 && it == groups.end();
        if (group != 0) // a source group's number is taken with its first copy that is kept
            c.w[garment::kWordGroup] = std::int16_t(newGroup ? std::min(groupCounter + 1, 32767) : it->second);
        garment::AppendResult a = appendElement(w, target, c);
        if (a == garment::AppendResult::Full) {
            result.full = true;
            break;
        }
        if (a != garment::AppendResult::Appended)
            continue;
        if (newGroup) {
            groupCounter = c.w[garment::kWordGroup];
            groups.emplace(group, groupCounter);
        }
        result.changed = true;
    }
    return result;
}

EditResult copyClick(garment::Workspace& w, Point p, bool otherFace, int& groupCounter)
{
    int face = w.state.face & 1;
    Point pixel;
    int i = clickedElement(w, face, p, pixel);
    if (i == 0)
        return {};
    const garment::ElementList& l = w.drawing.lists[std::size_t(face)];
    thread_local std::vector<Point> piece;
    garment::tracePiece(garment::elementAt(l, i), w.path, piece);
    Chain c = chainOf(l, i, piece);
    std::vector<int> indices;
    for (int k = c.first; k <= c.last; ++k)
        indices.push_back(k);
    return copyElements(w, indices, otherFace, groupCounter);
}

EditResult copyInside(garment::Workspace& w, const Box& box, bool otherFace, int& groupCounter)
{
    std::vector<int> chosen;
    selectElements(w, w.state.face & 1, box, chosen);
    return copyElements(w, chosen, otherFace, groupCounter);
}

void renumberGroups(garment::GarmentDrawing& d, int& counter)
{
    int next = 0;
    for (int list = 0; list < 2; ++list) {
        garment::ElementList& l = d.lists[std::size_t(list)];
        std::unordered_map<int, int> numbers;
        for (int i = 1; i <= garment::elementCount(l); ++i) {
            std::int16_t& g = garment::elementAt(l, i).w[garment::kWordGroup];
            if (g == 0)
                continue;
            auto it = numbers.find(g);
            if (it == numbers.end())
                it = numbers.emplace(g, ++next).first;
            g = std::int16_t(it->second);
        }
    }
    counter = next;
}

void reportFull(Program& p, const EditResult& r)
{
    if (r.full)
        program::postMessage(p, 4);
}

} // namespace editor
