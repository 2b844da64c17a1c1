// The shape tool's figures: an outline of items "op,x,y" in percent of the dragged box,
// turned into strokes of the ordinary element kinds (lines, ellipses, half ellipses,
// arcs) and into pairs of curves cut where they meet.
#pragma once

#include "garment/stroke.h"

#include <string_view>
#include <vector>

namespace garment {

constexpr int kFirstShapeText = 131; // string of shape k is 131 + k
constexpr int kShapeCount = 60;

// The strokes of the outline scaled into the box of s and f (the caller has already
// applied the Shift constraint, so a square box comes in as such). At the release
// the figure takes a group number and op -1 starts another; while dragging every
// stroke has group 0. Ellipses are always ungrouped. A pair of curves (ops 21 to 26)
// gives two partial strokes: the remembered curve up to the point where the new one
// last meets it, and the new one from there on. An outline past the bounds of
// garment/program_bounds.h gives no strokes and sets *refused.
std::vector<Stroke> runShape(std::string_view outline, raster::Point s, raster::Point f, bool final,
                             int& groupCounter, bool* refused = nullptr);

} // namespace garment
