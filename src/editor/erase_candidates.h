// The elements an erase-overlap rectangle may trim: their traced pieces and, per pixel
// of the rectangle, the candidates passing it, kept up to date through the list edits
// of each trim so that the list is never traced again while the tool runs.
#pragma once

#include "editor/editing_tools.h"

#include <cstdint>
#include <span>
#include <vector>

namespace editor {

// One change a trim made to a drawing list: element `index` taken out, or `element`
// put in at `index`.
struct ListEdit {
    bool insert = false;
    int index = 0;
    garment::Element element;
    std::size_t from = 0, to = 0; // what was put in: its piece in TrimLog::pixels
    int partOf = -1;              // what was put in: where its piece starts along the removed element's
};

// The changes of one trim, in the order made, with the pieces of what it put in.
struct TrimLog {
    std::vector<ListEdit> edits;
    std::vector<raster::Point> pixels;
    bool uncovered = false; // some drawn pixel was left undrawn on the way
};

// Candidates are the elements whose drag box meets the box; pieces of a trimmed
// candidate keep its drag box, so they are candidates again.
//
// A candidate traced from the list is the root of a line: the pieces trimmed from it
// that run along its piece belong to the same line, as ranges of the root's piece that
// never overlap. The passes through the pixels name the line and the position along
// the root's piece, so a trim moves no pass: the line's ranges say whose pass it is.
//
// The tables live in storage of the thread, kept from one use to the next: one table
// per thread at a time.
class EraseCandidates {
public:
    struct Node { // one pass of a line through a pixel of the area
        int line, next;
        int position; // where along the root's piece
    };
    struct Path { // a path traced for a line
        garment::Element key; // (its kind and drag only)
        std::vector<raster::Point> pixels;
        int next; // the line's next path, -1 at the end
    };

    // area: the box within the face.
    EraseCandidates(garment::Workspace& w, int face, const Box& box, const Box& area);

    // The newest candidate whose piece passes through pixel p of the area, -1 if none,
    // in `passes` how many times its piece passes there and in `first` the position
    // along the piece of its first pass.
    int at(raster::Point p, int& passes, int& first) const;
    // The list index of candidate id (1..count).
    int indexOf(int id) const { return index_[std::size_t(id)]; }
    // The candidate's piece as traced.
    std::span<const raster::Point> piece(int id) const
    {
        return {pool_.data() + pieceFrom_[std::size_t(id)], pool_.data() + pieceFrom_[std::size_t(id) + 1]};
    }
    // Whether no face pixel appears twice in the candidate's piece (worked out once).
    bool simple(int id);
    // The path of e, a piece trimmed from candidate id (its kind and drag as the path's
    // key), traced once for the candidate's line.
    const std::vector<raster::Point>& pathOf(int id, const garment::Element& e);

    // Follows the list edits of one trim of candidate `trimmed`, in order. The area is
    // asked about row by row, left to right: pixels up to `done` are not asked about
    // again, so new lines are chained only to the pixels after it.
    void apply(const TrimLog& log, raster::Point done, int trimmed);

private:
    static constexpr std::int16_t kGone = -30000; // the index of a candidate taken out: below any other
    static constexpr std::size_t kLanes = 16;     // index_ is padded to whole blocks of this many

    std::size_t slot(raster::Point p) const
    {
        return std::size_t(p.y - area_.y0) * std::size_t(width_) + std::size_t(p.x - area_.x0);
    }
    int length(int id) const { return int(pieceFrom_[std::size_t(id) + 1] - pieceFrom_[std::size_t(id)]); }
    // Takes e, whose piece is `piece`, in as a candidate at list index `index` when its
    // drag box meets the box, the root of a line of its own whose passes are not yet
    // chained. False when it is no candidate.
    bool take(int index, const garment::Element& e, std::span<const raster::Point> piece);
    // take, with the line's passes chained to the pixels of the area after slot `done`.
    void add(int index, const garment::Element& e, std::span<const raster::Point> piece, std::size_t done);
    // add for a piece of candidate `whole` that starts `from` along its piece: when it
    // runs along it (round its end), it joins whole's line. True when it did.
    bool addPart(int whole, int from, int index, const garment::Element& e, std::span<const raster::Point> piece,
                 std::size_t done);
    // Takes candidate id out of its line's ranges.
    void leaveLine(int id);
    // Candidate at list index r leaves and `count` elements take its place: later ones
    // move up by count - 1.
    void replaceAt(int r, int count);
    // A plain insertion at list index r (later ones move up by one).
    void insertAt(int r);

    garment::Workspace& w_;
    Box box_, area_;
    int width_ = 0;
    std::size_t count_ = 0; // candidates so far
    // The passes through each pixel of the area: those of the list's candidates packed
    // pixel by pixel, then a chain per pixel for the lines begun later.
    std::vector<int>& packedFrom_; // per pixel of the area, its first packed pass; one more at the end
    std::vector<Node>& packed_;    // (next unused)
    std::vector<int>& head_;       // per pixel of the area, its newest chained node
    std::vector<Node>& nodes_;
    std::vector<std::int16_t>& index_;    // per candidate, its list index (kGone once taken out), padded with kGone
    std::vector<std::size_t>& pieceFrom_; // per candidate, where its piece starts in pool_; one more at the end
    std::vector<raster::Point>& pool_;    // the pieces one after another
    std::vector<signed char>& simple_;    // per candidate: 1 simple, 0 not, -1 not worked out yet
    std::vector<int>& line_;              // per candidate, its line (the id of the line's root)
    std::vector<int>& start_;             // per candidate, where its piece starts along the root's
    std::vector<int>& nextInLine_;        // per candidate, the next range of its line, -1 at the end
    std::vector<int>& firstInLine_;       // per root, the first range of its line, -1 when none is left
    std::vector<raster::Point>& piece_;   // scratch of the first tracing
    std::vector<Path>& paths_;
    std::vector<int>& firstPath_; // per root, its line's first path, -1 when none
};

} // namespace editor
