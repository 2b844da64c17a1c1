// The candidates of erase overlap: each element whose drag box meets the box is traced
// once, its pixels inside the box are chained per pixel, and the list indices follow
// every removal and insertion a trim makes.
#include "editor/erase_candidates.h"

#include "garment/path.h"

#include <algorithm>
#include <cstdint>

namespace editor {

namespace {

bool meets(const Box& a, const Box& b)
{
    return std::max(a.x0, b.x0) <= std::min(a.x1, b.x1) && std::max(a.y0, b.y0) <= std::min(a.y1, b.y1);
}

// The tables of the thread's candidates; their memory stays for the next use.
struct Tables {
    std::vector<int> packedFrom;
    std::vector<EraseCandidates::Node> packed;
    std::vector<int> head;
    std::vector<EraseCandidates::Node> nodes;
    std::vector<std::int16_t> index;
    std::vector<std::size_t> pieceFrom;
    std::vector<raster::Point> pool;
    std::vector<signed char> simple;
    std::vector<int> line, start, nextInLine, firstInLine;
    std::vector<raster::Point> piece;
    std::vector<EraseCandidates::Path> paths;
    std::vector<int> firstPath;
};

Tables& tables()
{
    thread_local Tables t;
    return t;
}

} // namespace

EraseCandidates::EraseCandidates(garment::Workspace& w, int face, const Box& box, const Box& area)
    : w_(w), box_(box), area_(area), packedFrom_(tables().packedFrom), packed_(tables().packed),
      head_(tables().head), nodes_(tables().nodes), index_(tables().index), pieceFrom_(tables().pieceFrom),
      pool_(tables().pool), simple_(tables().simple), line_(tables().line), start_(tables().start),
      nextInLine_(tables().nextInLine), firstInLine_(tables().firstInLine), piece_(tables().piece),
      paths_(tables().paths), firstPath_(tables().firstPath)
{
    width_ = area.x1 - area.x0 + 1;
    const std::size_t pixels = std::size_t(width_) * std::size_t(area.y1 - area.y0 + 1);
    head_.assign(pixels, -1);
    nodes_.clear();
    index_.clear();
    pieceFrom_.assign(1, 0);
    pool_.clear();
    simple_.clear();
    line_.clear();
    start_.clear();
    nextInLine_.clear();
    firstInLine_.clear();
    paths_.clear(); // (keeps nothing; the pixel vectors are made again as needed)
    firstPath_.clear();
    const garment::ElementList& l = w.drawing.lists[std::size_t(face)];
    for (int i = 1; i <= garment::elementCount(l); ++i) {
        const garment::Element& e = garment::elementAt(l, i);
        if (!meets(boxOf(garment::startOf(e), garment::endOf(e)), box_))
            continue;
        garment::tracePiece(e, w_.path, piece_);
        take(i, e, piece_);
    }
    // Pack the passes of the list's candidates: count them per pixel, then place them.
    packedFrom_.assign(pixels + 1, 0);
    for (std::size_t id = 0; id < count_; ++id)
        for (const raster::Point& q : piece(int(id)))
            if (contains(area_, q))
                ++packedFrom_[slot(q) + 1];
    for (std::size_t s = 0; s < pixels; ++s)
        packedFrom_[s + 1] += packedFrom_[s];
    packed_.resize(std::size_t(packedFrom_[pixels]));
    for (std::size_t id = 0; id < count_; ++id) {
        std::span<const raster::Point> pc = piece(int(id));
        for (std::size_t k = 0; k < pc.size(); ++k)
            if (contains(area_, pc[k]))
                packed_[std::size_t(packedFrom_[slot(pc[k])]++)] = {int(id), -1, int(k)};
    }
    for (std::size_t s = pixels; s > 0; --s) // each start moved on to the next pixel's: move them back
        packedFrom_[s] = packedFrom_[s - 1];
    packedFrom_[0] = 0;
}

int EraseCandidates::at(raster::Point p, int& passes, int& first) const
{
    int best = -1, bestIndex = 0;
    passes = 0;
    first = 0;
    auto visit = [&](const Node& node) {
        // The pass is the candidate's whose range of the line holds its position.
        const int n = length(node.line);
        for (int c = firstInLine_[std::size_t(node.line)]; c >= 0; c = nextInLine_[std::size_t(c)]) {
            int along = node.position - start_[std::size_t(c)];
            along += along < 0 ? n : 0;
            if (along >= length(c))
                continue;
            int i = index_[std::size_t(c)];
            bool newer = i > bestIndex, same = i == bestIndex; // (without branches: the winner is anyone's guess)
            passes = newer ? 1 : passes + (same ? 1 : 0);
            first = newer ? along : (same ? std::min(first, along) : first);
            best = newer ? c : best;
            bestIndex = newer ? i : bestIndex;
            return;
        }
    };
    const std::size_t s = slot(p);
    for (int k = packedFrom_[s]; k < packedFrom_[s + 1]; ++k)
        visit(packed_[std::size_t(k)]);
    for (int n = head_[s]; n >= 0; n = nodes_[std::size_t(n)].next)
        visit(nodes_[std::size_t(n)]);
    return best;
}

bool EraseCandidates::simple(int id)
{
    signed char& known = simple_[std::size_t(id)];
    if (known >= 0)
        return known == 1;
    // One bit per face pixel, set while the piece is walked and cleared after.
    thread_local std::vector<std::uint64_t> seen(std::size_t(garment::kFacePixels + 63) / 64, 0);
    std::span<const raster::Point> pc = piece(id);
    std::size_t walked = 0;
    known = 1;
    for (; walked < pc.size() && known == 1; ++walked) {
        const raster::Point& q = pc[walked];
        if (!garment::insideFace(q))
            continue;
        std::size_t k = garment::planeIndex(q.x, q.y);
        std::uint64_t bit = std::uint64_t(1) << (k % 64);
        if (seen[k / 64] & bit)
            known = 0;
        seen[k / 64] |= bit;
    }
    for (std::size_t j = 0; j < walked; ++j)
        if (garment::insideFace(pc[j]))
            seen[garment::planeIndex(pc[j].x, pc[j].y) / 64] = 0;
    return known == 1;
}

const std::vector<raster::Point>& EraseCandidates::pathOf(int id, const garment::Element& e)
{
    auto sameKey = [&](const garment::Element& k) {
        return k.w[garment::kWordKind] == e.w[garment::kWordKind] && garment::samePoint(garment::startOf(k), garment::startOf(e)) &&
               garment::samePoint(garment::endOf(k), garment::endOf(e));
    };
    int& first = firstPath_[std::size_t(line_[std::size_t(id)])];
    for (int p = first; p >= 0; p = paths_[std::size_t(p)].next)
        if (sameKey(paths_[std::size_t(p)].key))
            return paths_[std::size_t(p)].pixels;
    paths_.push_back({e, {}, first});
    first = int(paths_.size()) - 1;
    garment::tracePath(e.w[garment::kWordKind], garment::startOf(e), garment::endOf(e), paths_.back().pixels);
    return paths_.back().pixels;
}

void EraseCandidates::apply(const TrimLog& log, raster::Point done, int trimmed)
{
    const std::size_t doneSlot = slot(done);
    const std::vector<ListEdit>& edits = log.edits;
    auto pieceOf = [&](const ListEdit& e) {
        return std::span<const raster::Point>(log.pixels.data() + e.from, log.pixels.data() + e.to);
    };
    for (std::size_t k = 0; k < edits.size();) {
        const ListEdit& e = edits[k];
        if (e.insert) { // (a trim always takes an element out before putting pieces in)
            insertAt(e.index);
            add(e.index, e.element, pieceOf(e), doneSlot);
            ++k;
            continue;
        }
        // The pieces that take the removed element's place follow it at index, index + 1 ...
        std::size_t end = k + 1;
        while (end < edits.size() && edits[end].insert && edits[end].index == e.index + int(end - k - 1))
            ++end;
        const bool whole = trimmed >= 0 && indexOf(trimmed) == e.index;
        replaceAt(e.index, int(end - k - 1));
        for (std::size_t j = k + 1; j < end; ++j) {
            const ListEdit& part = edits[j];
            if (!whole || part.partOf < 0 || !addPart(trimmed, part.partOf, part.index, part.element, pieceOf(part), doneSlot))
                add(part.index, part.element, pieceOf(part), doneSlot);
        }
        if (whole)
            leaveLine(trimmed);
        k = end;
    }
}

namespace {

// Both index passes run once per trim over every candidate: on x86-64 they are compiled
// twice, for the baseline vector instructions and for wider ones chosen at run time.
#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__)
#define QX_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define QX_WIDE_VECTORS
#endif

constexpr std::size_t kIndexLanes = 16; // the candidates' index padding (checked below)

// Index `at` is gone and the ones after it move by d; `count` is a whole number of
// blocks of lanes, so that the loop becomes vector code.
QX_WIDE_VECTORS void replaceIndices(std::int16_t* index, std::size_t count, std::int16_t at, std::int16_t d,
                                    std::int16_t gone)
{
    for (std::size_t b = 0; b < count; b += kIndexLanes) {
        for (std::size_t k = 0; k < kIndexLanes; ++k) {
            std::int16_t v = index[b + k];
            bool taken = v == at;
            v = v > at ? std::int16_t(v + d) : v;
            index[b + k] = taken ? gone : v;
        }
    }
}

// An index put in at `at`: the ones from it on move up by one.
QX_WIDE_VECTORS void insertIndex(std::int16_t* index, std::size_t count, std::int16_t at)
{
    for (std::size_t b = 0; b < count; b += kIndexLanes)
        for (std::size_t k = 0; k < kIndexLanes; ++k)
            index[b + k] = std::int16_t(index[b + k] + (index[b + k] >= at ? 1 : 0));
}

#undef QX_WIDE_VECTORS

} // namespace

void EraseCandidates::replaceAt(int r, int count)
{
    static_assert(kLanes == kIndexLanes);
    // (List indices stay within 1..8192, so they fit 16 bits.)
    replaceIndices(index_.data(), index_.size(), std::int16_t(r), std::int16_t(count - 1), kGone);
}

void EraseCandidates::insertAt(int r) { insertIndex(index_.data(), index_.size(), std::int16_t(r)); }

bool EraseCandidates::take(int index, const garment::Element& e, std::span<const raster::Point> piece)
{
    if (!meets(boxOf(garment::startOf(e), garment::endOf(e)), box_))
        return false;
    int id = int(count_++);
    if (index_.size() < count_)
        index_.resize(index_.size() + kLanes, kGone);
    index_[std::size_t(id)] = std::int16_t(index);
    simple_.push_back(-1);
    pool_.insert(pool_.end(), piece.begin(), piece.end());
    pieceFrom_.push_back(pool_.size());
    line_.push_back(id);
    start_.push_back(0);
    nextInLine_.push_back(-1);
    firstInLine_.push_back(id);
    firstPath_.push_back(-1);
    return true;
}

void EraseCandidates::add(int index, const garment::Element& e, std::span<const raster::Point> piece, std::size_t done)
{
    if (!take(index, e, piece))
        return;
    const int id = int(count_) - 1;
    for (std::size_t k = 0; k < piece.size(); ++k) {
        if (!contains(area_, piece[k]))
            continue;
        std::size_t s = slot(piece[k]);
        if (s <= done)
            continue;
        nodes_.push_back({id, head_[s], int(k)});
        head_[s] = int(nodes_.size()) - 1;
    }
}

bool EraseCandidates::addPart(int whole, int from, int index, const garment::Element& e,
                              std::span<const raster::Point> piece, std::size_t done)
{
    (void)done; // (the line's passes are chained already)
    const int root = line_[std::size_t(whole)];
    const int n = length(root), wholeLength = length(whole);
    // Within the whole's range (round the root's end only when the whole is all of it).
    if (from < 0 || from >= wholeLength || (from + int(piece.size()) > wholeLength && wholeLength != n))
        return false;
    int begin = start_[std::size_t(whole)] + from;
    begin -= begin >= n ? n : 0;
    std::span<const raster::Point> all = this->piece(root);
    bool along = int(piece.size()) <= n;
    for (std::size_t k = 0, j = std::size_t(begin); k < piece.size() && along; ++k, j = j + 1 == std::size_t(n) ? 0 : j + 1)
        along = garment::samePoint(piece[k], all[j]);
    if (!along || !take(index, e, piece))
        return false;
    const int id = int(count_) - 1;
    if (simple_[std::size_t(whole)] == 1)
        simple_.back() = 1; // (a run of a piece without repeated pixels has none)
    line_.back() = root;
    start_.back() = begin;
    firstInLine_.back() = -1;
    nextInLine_.back() = firstInLine_[std::size_t(root)];
    firstInLine_[std::size_t(root)] = id;
    return true;
}

void EraseCandidates::leaveLine(int id)
{
    int* link = &firstInLine_[std::size_t(line_[std::size_t(id)])];
    while (*link >= 0 && *link != id)
        link = &nextInLine_[std::size_t(*link)];
    if (*link == id)
        *link = nextInLine_[std::size_t(id)];
}

} // namespace editor
