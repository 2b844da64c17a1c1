// The garment's drawn lines carried onto the body: each element's piece sampled at the
// grid, mapped, broken into runs where it cannot be mapped, thinned, and drawn as a
// one-pixel curve into the line mask of the fitting.
#pragma once

#include "tryon/fit_work.h"

#include <vector>

namespace tryon {

struct RunPoint {
    raster::Point at;
    int status = kStatusNone;
};

// Thins a run: of two points closer than 12 pixels the less trustworthy one goes (see
// the rules in the source). The last point becomes a run end first.
void thinPoints(std::vector<RunPoint>& run);

// The curve through the points as an 8-connected one-pixel line (corner pixels of the
// 4-connected curve taken out), so that it has exactly two neighbours along its length.
void traceFittedCurve(const std::vector<raster::Point>& points, std::vector<raster::Point>& line,
                      std::vector<raster::Point>& scratch);

// Clears the line mask and draws every drawing element of face 0, then face 1.
void drawFittedLines(FitContext& c);

} // namespace tryon
