// The pixel rules under every drawn element: the straight line, the quarter ellipse
// the curved kinds are built from, and finding the run of a stored element's path
// that belongs to it (its piece).
#pragma once

#include "garment/garment.h"
#include "garment/stroke.h"

#include <vector>

namespace garment {

// Where a piece lies on its element's path: indices from..to, running past the end
// of the path and on from its start when wraps is set (pieces of cut ellipses).
struct PieceSpan {
    int from = 0;
    int to = -1;
    bool wraps = false;
};

// Appends the line from a to b: 4-connected, from a to b, one corner pixel per
// diagonal step; nothing when a equals b.
void appendLine(raster::Point a, raster::Point b, std::vector<raster::Point>& out);

// The quarter ellipse from (rx, 0) to (0, ry) for radii of at least 1, x falling and
// y rising, as offsets from the centre.
void traceQuarter(int rx, int ry, std::vector<raster::Point>& out);

// Finds the piece of element e on its path; false when the element has no pixels
// (its piece start or end is not on the path).
bool findPiece(const Element& e, const std::vector<raster::Point>& path, PieceSpan& span);
inline int pieceLength(const PieceSpan& s, int pathLength)
{
    return s.wraps ? pathLength - s.from + s.to + 1 : s.to - s.from + 1;
}
// Path index of position k (0-based) along the piece.
inline int pieceIndex(const PieceSpan& s, int k, int pathLength)
{
    int i = s.from + k;
    return i >= pathLength ? i - pathLength : i;
}

// The piece's pixels in path order (path is scratch and receives the whole path).
void tracePiece(const Element& e, std::vector<raster::Point>& path, std::vector<raster::Point>& piece);

} // namespace garment
