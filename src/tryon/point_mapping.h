// Carrying a flat garment point through the frame's fitting grid into view pixels, and
// the two walks that pull a point onto the body outline: sideways off a flagged grid
// edge, and onward past a line end.
#pragma once

#include "tryon/fit_work.h"

namespace tryon {

struct MappedPoint {
    raster::Point at;
    int status = kStatusNone;
};

// Garment point (x, y) of face 0 or 1, 0 <= x, y < 688. Nodes beyond the 86 x 86 grid
// count as absent.
MappedPoint mapGarmentPoint(FitContext& c, int face, int x, int y);

// Start p on the edge from a to b, moved sideways (side 1: to the left of a -> b in
// screen terms, otherwise to the right) to the last body pixel before the outline.
raster::Point outlinePoint(FitContext& c, raster::Point p, raster::Point a, raster::Point b, int side);
// End point p walked along the direction from p toward its neighbour q to the last
// body pixel before the outline.
raster::Point skirtPoint(FitContext& c, raster::Point p, raster::Point q);

} // namespace tryon
