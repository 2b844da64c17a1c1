// Erasing, trimming and copying drawn elements. A trim walks the element's piece (on
// through the connected elements of its group, and around closed figures) from the
// clicked pixel to the nearest crossing on each side, then replaces what it touched
// by the pieces that remain outside the removed stretch.
#include "editor/editing_tools.h"

#include "garment/path.h"
#include "garment/render.h"
#include "program/screen_protocol.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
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

// The pixels of a chain in walking order: shared joints appear once.
struct ChainWalk {
    std::vector<std::vector<Point>> pieces; // per chain element, its piece
    std::vector<std::vector<int>> owner;    // per element and piece pixel, its index in points
    std::vector<Point> points;
    std::vector<int> element; // chain element of each point
};

struct WalkEnd {
    bool crossing = false; // a covered stretch was met
    int index = -1;        // the crossing: the far end of that stretch
    int distance = 0;      // steps from the start of the walk to it
    bool leftBox = false;  // a pixel walked over before stopping lies outside the limit
};

bool isClosedEllipse(const std::vector<Point>& piece)
{
    if (piece.size() < 4)
        return false;
    Point a = piece.front(), b = piece.back();
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1;
}

Chain chainOf(const garment::ElementList& l, int i, const std::vector<Point>& piece)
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
               const std::vector<Point>& known, ChainWalk& cw)
{
    int count = c.last - c.first + 1;
    cw.pieces.assign(std::size_t(count), {});
    cw.owner.assign(std::size_t(count), {});
    cw.points.clear();
    cw.element.clear();
    for (int j = 0; j < count; ++j) {
        std::vector<Point>& piece = cw.pieces[std::size_t(j)];
        if (c.first + j == knownIndex)
            piece = known;
        else
            garment::tracePiece(garment::elementAt(l, c.first + j), w.path, piece);
        std::vector<int>& owner = cw.owner[std::size_t(j)];
        owner.assign(piece.size(), 0);
        for (std::size_t i = 0; i < piece.size(); ++i) {
            if (i == 0 && j > 0 && !cw.points.empty() && garment::samePoint(piece[0], cw.points.back())) {
                owner[0] = int(cw.points.size()) - 1; // the joint belongs to the element before
                continue;
            }
            owner[i] = int(cw.points.size());
            cw.points.push_back(piece[i]);
            cw.element.push_back(j);
        }
    }
    if (c.closed && count > 1 && cw.points.size() > 1 && garment::samePoint(cw.points.back(), cw.points.front())) {
        cw.points.pop_back();
        cw.element.pop_back();
        cw.owner.back().back() = 0;
    }
}

// Whether another line than the group's own covers pixel p: `own` counts the group's
// pixels at each face pixel, or is null while they are out of the plane.
bool coveredByOthers(const garment::Workspace& w, int face, const std::int16_t* own, Point p)
{
    int v = garment::regionAt(w.planes, face, p.x, p.y);
    return v < 0 && (!own || -v > own[garment::planeIndex(p.x, p.y)]);
}

WalkEnd walkFrom(const garment::Workspace& w, int face, const std::int16_t* own, const ChainWalk& cw, bool closed,
                 int u, int dir, const Box* limit)
{
    WalkEnd r;
    int n = int(cw.points.size());
    int idx = u;
    bool onCrossing = false;
    for (int d = 0;; ++d) {
        Point p = cw.points[std::size_t(idx)];
        bool covered = coveredByOthers(w, face, own, p);
        if (!covered && onCrossing)
            break; // back on uncovered pixels past the crossing
        if (limit && !contains(*limit, p))
            r.leftBox = true;
        if (covered) {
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

bool meets(const Box& a, const Box& b)
{
    Box o = overlapOf(a, b);
    return o.x0 <= o.x1 && o.y0 <= o.y1;
}

// One change a trim made to a drawing list, in the order made: element `index` taken
// out, or `element` put in at `index`.
struct ListEdit {
    bool insert = false;
    int index = 0;
    garment::Element element;
};

// The elements whose drag box meets a box, with the pixels of their pieces inside it
// as per-pixel chains, kept up to date through the list edits of each trim, so that the
// newest element through a pixel is found without tracing the list again.
class Candidates {
public:
    Candidates(garment::Workspace& w, int face, const Box& box, const Box& area) : w_(w), box_(box), area_(area)
    {
        width_ = area.x1 - area.x0 + 1;
        head_.assign(std::size_t(width_) * std::size_t(area.y1 - area.y0 + 1), -1);
        const garment::ElementList& l = w.drawing.lists[std::size_t(face)];
        for (int i = 1; i <= garment::elementCount(l); ++i)
            add(i, garment::elementAt(l, i));
    }

    // The newest candidate whose piece passes through the pixel (inside the area), 0 if
    // none, and in `passes` how many times its piece passes there.
    int at(Point p, int& passes) const
    {
        int best = 0;
        passes = 0;
        for (int n = head_[slot(p)]; n >= 0; n = nodes_[std::size_t(n)].next) {
            int i = index_[std::size_t(nodes_[std::size_t(n)].entry)];
            if (i > best)
                passes = 0;
            if (i >= best) {
                best = i;
                ++passes;
            }
        }
        return best;
    }

    void apply(const ListEdit& edit)
    {
        const int r = edit.index;
        if (edit.insert) {
            for (int& i : index_)
                i += i >= r ? 1 : 0;
            add(r, edit.element);
        } else {
            for (int& i : index_)
                i = i == r ? kGone : i - (i > r ? 1 : 0);
        }
    }

private:
    static constexpr int kGone = INT_MIN / 2; // the index of a candidate taken out: below any other
    struct Node {
        int entry, next;
    };

    std::size_t slot(Point p) const { return std::size_t(p.y - area_.y0) * std::size_t(width_) + std::size_t(p.x - area_.x0); }

    void add(int index, const garment::Element& e)
    {
        if (!meets(boxOf(garment::startOf(e), garment::endOf(e)), box_))
            return;
        int id = int(index_.size());
        index_.push_back(index);
        garment::tracePiece(e, w_.path, piece_);
        for (const Point& q : piece_) {
            if (!contains(area_, q))
                continue;
            std::size_t s = slot(q);
            nodes_.push_back({id, head_[s]});
            head_[s] = int(nodes_.size()) - 1;
        }
    }

    garment::Workspace& w_;
    Box box_, area_;
    int width_ = 0;
    std::vector<int> head_; // per pixel of the area, its newest node
    std::vector<Node> nodes_;
    std::vector<int> index_; // per candidate, its list index (kGone once taken out)
    std::vector<Point> piece_;
};

struct Replacement {
    int index = 0;               // list index of the element replaced
    std::vector<garment::Element> pieces; // what takes its place, in order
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

// trimElement, telling `log` (when given) each change it makes to the list.
EditResult trimLogged(garment::Workspace& w, int face, int i, Point pixel, const Box* limit, std::vector<ListEdit>* log)
{
    EditResult result;
    face &= 1;
    garment::ElementList& l = w.drawing.lists[std::size_t(face)];
    if (i < 1 || i > garment::elementCount(l))
        return result;
    thread_local std::vector<Point> piece;
    garment::tracePiece(garment::elementAt(l, i), w.path, piece);
    const garment::Element& clicked = elementAt(l, i);
    if (clicked.w[garment::kWordGroup] == 0 || clicked.w[garment::kWordKind] == garment::kEllipse) {
        // A lone element clicked where another line covers it: both walks stop on that
        // line at once and would remove only covered pixels, so it stays as it is.
        // (The planes hold what the lists render to, so the element's own coverage of
        // the pixel is the number of times its piece passes it.)
        int v = regionAt(w.planes, face, pixel.x, pixel.y), own = 0;
        for (const Point& q : piece)
            own += garment::samePoint(q, pixel) && garment::insideFace(q) ? 1 : 0;
        if (v < 0 && -v > own)
            return result;
    }
    Chain chain = chainOf(l, i, piece);
    thread_local ChainWalk cw;
    buildWalk(w, l, chain, i, piece, cw);
    int n = int(cw.points.size());
    int u = -1;
    for (int s = 0; s < n && u < 0; ++s)
        if (cw.element[std::size_t(s)] == i - chain.first && garment::samePoint(cw.points[std::size_t(s)], pixel))
            u = s;
    for (int s = 0; s < n && u < 0; ++s)
        if (garment::samePoint(cw.points[std::size_t(s)], pixel))
            u = s;
    if (u < 0)
        return result;

    // Search as if the group's own pixels were out of the plane, so that only other
    // lines count as crossings: their counts are kept aside while the plane agrees
    // with them, else they are taken out and put back.
    std::vector<int> members;
    groupMembers(l, i, members);
    thread_local std::vector<std::vector<Point>> others; // members outside the chain
    std::size_t traced = 0;
    for (int m : members) {
        if (m >= chain.first && m <= chain.last)
            continue;
        if (others.size() <= traced)
            others.resize(traced + 1);
        garment::tracePiece(elementAt(l, m), w.path, others[traced++]);
    }
    std::vector<const std::vector<Point>*> memberPieces;
    traced = 0;
    for (int m : members)
        memberPieces.push_back(m >= chain.first && m <= chain.last ? &cw.pieces[std::size_t(m - chain.first)]
                                                                     : &others[traced++]);
    thread_local std::vector<std::int16_t> ownPlane(std::size_t(garment::kFacePixels), 0);
    auto countOwn = [&](int delta) {
        for (const std::vector<Point>* mp : memberPieces)
            for (const Point& q : *mp)
                if (garment::insideFace(q))
                    ownPlane[garment::planeIndex(q.x, q.y)] = std::int16_t(ownPlane[garment::planeIndex(q.x, q.y)] + delta);
    };
    countOwn(1);
    bool agrees = true;
    for (const std::vector<Point>* mp : memberPieces)
        for (const Point& q : *mp)
            if (garment::insideFace(q))
                agrees = agrees && -regionAt(w.planes, face, q.x, q.y) >= ownPlane[garment::planeIndex(q.x, q.y)];
    const std::int16_t* own = ownPlane.data();
    if (!agrees) {
        countOwn(-1);
        own = nullptr;
        for (int m : members)
            unrenderDrawingElement(w, face, elementAt(l, m), false);
    }
    WalkEnd back = walkFrom(w, face, own, cw, chain.closed, u, -1, limit);
    WalkEnd fwd = walkFrom(w, face, own, cw, chain.closed, u, 1, limit);
    std::vector<char> removed(std::size_t(n), 0);
    if (chain.closed) {
        if (!back.crossing || !fwd.crossing || back.distance + fwd.distance >= n) {
            std::fill(removed.begin(), removed.end(), 1); // no second crossing: the whole figure goes
        } else {
            for (int k = -(back.distance - 1); k <= fwd.distance - 1; ++k)
                removed[std::size_t(((u + k) % n + n) % n)] = 1;
        }
    } else {
        int lo = back.crossing ? back.index + 1 : 0;
        int hi = fwd.crossing ? fwd.index - 1 : n - 1;
        for (int s = lo; s <= hi; ++s)
            removed[std::size_t(s)] = 1;
    }
    // Only a stretch with pixels no other line covers is worth removing.
    bool worthwhile = false;
    for (int s = 0; s < n && !worthwhile; ++s)
        worthwhile = removed[std::size_t(s)] && !coveredByOthers(w, face, own, cw.points[std::size_t(s)]);
    if (own) {
        countOwn(-1);
    } else {
        for (int m : members)
            renderDrawingElement(w, face, elementAt(l, m), false);
    }
    if (!worthwhile || (limit && (back.leftBox || fwd.leftBox)))
        return result;

    // What remains of each element of the chain.
    std::vector<Replacement> changes;
    int growth = 0;
    for (int j = 0; j <= chain.last - chain.first; ++j) {
        const std::vector<Point>& pc = cw.pieces[std::size_t(j)];
        const std::vector<int>& owner = cw.owner[std::size_t(j)];
        int len = int(pc.size());
        struct Span {
            int from, to;
        };
        std::vector<Span> kept;
        for (int k = 0; k < len; ++k) {
            if (removed[std::size_t(owner[std::size_t(k)])])
                continue;
            if (!kept.empty() && kept.back().to == k - 1)
                kept.back().to = k;
            else
                kept.push_back({k, k});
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
        Replacement r;
        r.index = chain.first + j;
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
        }
        growth += int(r.pieces.size()) - 1;
        changes.push_back(std::move(r));
    }
    if (changes.empty())
        return result;
    if (growth > 0 && garment::elementCount(l) + growth > garment::kListCapacity) {
        result.full = true; // the element stays as it was
        return result;
    }
    // Each element gives way to its pieces: its pixels out, then each piece's in; the
    // first piece that draws anything takes its slot, the rest are put in after it.
    const bool draw = picturesReady(w.pictures);
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        unrenderDrawingElement(w, face, garment::elementAt(l, it->index), draw);
        if (log)
            log->push_back({false, it->index, {}});
        int at = it->index;
        for (const garment::Element& part : it->pieces) {
            if (at != it->index && garment::elementCount(l) >= garment::kListCapacity)
                continue; // (the capacity was checked above)
            if (renderDrawingElement(w, face, part, draw) == 0)
                continue;
            if (at == it->index)
                garment::elementAt(l, at) = part;
            else
                garment::insertElement(l, at, part);
            if (log)
                log->push_back({true, at, part});
            ++at;
        }
        if (at == it->index)
            garment::removeElement(l, it->index);
    }
    w.state.elementAdded = true;
    result.changed = true;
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
    Candidates near(w, face, box, area);
    std::vector<ListEdit> edits;
    for (int y = area.y0; y <= area.y1; ++y) {
        for (int x = area.x0; x <= area.x1; ++x) {
            if (regionAt(w.planes, face, x, y) >= 0)
                continue;
            int passes = 0;
            int i = near.at({x, y}, passes);
            if (i == 0)
                continue;
            if (garment::elementAt(w.drawing.lists[std::size_t(face)], i).w[garment::kWordGroup] == 0 &&
                regionAt(w.planes, face, x, y) < -passes)
                continue; // a lone element under another line here: the trim would leave it (see trimLogged)
            edits.clear();
            EditResult r = trimLogged(w, face, i, {x, y}, &box, &edits);
            result.changed |= r.changed;
            result.full |= r.full;
            for (const ListEdit& e : edits)
                near.apply(e);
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
