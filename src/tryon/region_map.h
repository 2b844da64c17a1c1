// The region map of a fitting before voting: the body area with the fitted lines and the
// markers in it, line ends carried on to what they touched in the flat garment, and the
// one-pixel gaps that mapping leaves between a line end and a neighbour closed.
#pragma once

#include "tryon/fit_work.h"

namespace tryon {

// Outside the layer bounds and outside the body kMapOutside; inside it a line pixel, a
// marker or an open pixel.
void buildRegionMap(FitContext& c);
// Lengthens by up to 10 pixels each line end that touches something in the flat garment
// but stops short of it on the body.
void extendLineEnds(FitContext& c);
// Bridges a one-pixel gap between a line end and anything two pixels away.
void closeGaps(FitContext& c);

} // namespace tryon
