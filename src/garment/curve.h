// The curve through points: a smooth curve that passes through every given point in
// order, as a 4-connected pixel path. The try-on draws its fitted lines with it.
#pragma once

#include "raster/surface.h"

#include <vector>

namespace garment {

// Centripetal Catmull-Rom spline through the points (repeated neighbours count once),
// sampled densely and joined with the line rule, so consecutive pixels differ by one
// horizontal or vertical step. The path starts at the first point and ends at the
// last; every given point is on it. A list whose last point equals its first (with at
// least three distinct points) is closed: the curve runs smoothly through the join.
// One point gives that pixel, two give the straight line between them.
void traceCurve(const raster::Point* points, int count, std::vector<raster::Point>& out);

} // namespace garment
