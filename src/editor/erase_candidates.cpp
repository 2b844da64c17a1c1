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
    std::vector<int> refs;
    std::vector<std::size_t> refFrom;
    std::vector<std::int16_t> index;
    std::vector<std::size_t> pieceFrom;
    std::vector<raster::Point> pool;
    std::vector<signed char> simple;
    std::vector<raster::Point> piece;
};

Tables& tables()
{
    thread_local Tables t;
    return t;
}

} // namespace

EraseCandidates::EraseCandidates(garment::Workspace& w, int face, const Box& box, const Box& area)
    : w_(w), box_(box), area_(area), packedFrom_(tables().packedFrom), packed_(tables().packed), head_(tables().head), nodes_(tables().nodes), refs_(tables().refs), refFrom_(tables().refFrom), index_(tables().index),
      pieceFrom_(tables().pieceFrom), pool_(tables().pool), simple_(tables().simple), piece_(tables().piece)
{
    width_ = area.x1 - area.x0 + 1;
    const std::size_t pixels = std::size_t(width_) * std::size_t(area.y1 - area.y0 + 1);
    head_.assign(pixels, -1);
    nodes_.clear();
    refs_.clear();
    refFrom_.assign(1, 0);
    index_.clear();
    pieceFrom_.assign(1, 0);
    pool_.clear();
    simple_.clear();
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
        for (std::size_t k = 0; k < pc.size(); ++k) {
            if (!contains(area_, pc[k]))
                continue;
            int ref = packedFrom_[slot(pc[k])]++;
            packed_[std::size_t(ref)] = {int(id), -1, int(k)};
            refs_.push_back(ref);
        }
        refFrom_.push_back(refs_.size());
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
    auto visit = [&](const Node& node) { // (without branches: which node wins is anyone's guess)
        int i = index_[std::size_t(node.entry)];
        bool newer = i > bestIndex, same = i == bestIndex;
        passes = newer ? 1 : passes + (same ? 1 : 0);
        first = newer ? node.position : (same ? std::min(first, node.position) : first);
        best = newer ? node.entry : best;
        bestIndex = newer ? i : bestIndex;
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
            if (whole && edits[j].partOf >= 0)
                addPart(trimmed, edits[j].partOf, edits[j].index, edits[j].element, pieceOf(edits[j]), doneSlot);
            else
                add(edits[j].index, edits[j].element, pieceOf(edits[j]), doneSlot);
        }
        k = end;
    }
}

void EraseCandidates::replaceAt(int r, int count)
{
    // (List indices stay within 1..8192, so they fit 16 bits.)
    const std::int16_t at = std::int16_t(r), d = std::int16_t(count - 1);
    std::int16_t* index = index_.data();
    // Whole blocks of lanes, so that the loop becomes vector code.
    for (std::size_t b = 0; b < index_.size(); b += kLanes) {
        for (std::size_t k = 0; k < kLanes; ++k) {
            std::int16_t v = index[b + k];
            bool gone = v == at;
            v = v > at ? std::int16_t(v + d) : v;
            index[b + k] = gone ? kGone : v;
        }
    }
}

void EraseCandidates::insertAt(int r)
{
    const std::int16_t at = std::int16_t(r);
    std::int16_t* index = index_.data();
    for (std::size_t b = 0; b < index_.size(); b += kLanes)
        for (std::size_t k = 0; k < kLanes; ++k)
            index[b + k] = std::int16_t(index[b + k] + (index[b + k] >= at ? 1 : 0));
}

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
        refs_.push_back(-head_[s] - 1);
    }
    refFrom_.push_back(refs_.size());
}

void EraseCandidates::addPart(int whole, int from, int index, const garment::Element& e,
                              std::span<const raster::Point> piece, std::size_t done)
{
    // A piece that runs along the whole's piece passes where the whole passed; any
    // other is chained afresh.
    std::span<const raster::Point> all = this->piece(whole);
    const std::size_t n = all.size();
    bool along = piece.size() <= n && std::size_t(from) < n;
    for (std::size_t k = 0, j = std::size_t(from); k < piece.size() && along; ++k, j = j + 1 == n ? 0 : j + 1)
        along = garment::samePoint(piece[k], all[j]);
    if (!along) {
        add(index, e, piece, done);
        return;
    }
    if (!take(index, e, piece))
        return;
    all = this->piece(whole); // (the pool may have moved)
    const int id = int(count_) - 1;
    if (simple_[std::size_t(whole)] == 1)
        simple_.back() = 1; // (a run of a piece without repeated pixels has none)
    for (std::size_t r = refFrom_[std::size_t(whole)]; r < refFrom_[std::size_t(whole) + 1]; ++r) {
        Node& pass = node(refs_[r]);
        if (pass.entry != whole || slot(all[std::size_t(pass.position)]) <= done)
            continue;
        int along = pass.position - from;
        along += along < 0 ? int(n) : 0;
        if (std::size_t(along) >= piece.size())
            continue;
        pass.entry = id;
        pass.position = along;
        const int ref = refs_[r];
        refs_.push_back(ref);
    }
    refFrom_.push_back(refs_.size());
}

} // namespace editor
