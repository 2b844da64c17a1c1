// The smooth map from the flat garment face (688 x 688 template pixels) to the try-on
// view of one character: a thin-plate spline through point pairs, sampled on a lattice
// so that the many lookups of a data set stay cheap.
#pragma once

#include "datagen/cast/plane.h"

#include <vector>

namespace datagen::cast {

struct Warp {
    std::vector<Pt> centres;    // the source points
    std::vector<double> wx, wy; // kernel weights per centre
    double ax[3] = {0, 1, 0};   // affine part of x: ax0 + ax1 u + ax2 v
    double ay[3] = {0, 0, 1};   // affine part of y
};

// The spline taking from[i] to to[i]; smoothing > 0 lets it pass near instead of through.
Warp fitWarp(const std::vector<Pt>& from, const std::vector<Pt>& to, double smoothing);
Pt applyWarp(const Warp& w, Pt p);

// The warp sampled every `step` source pixels over a rectangle, read bilinearly.
struct WarpLattice {
    float u0 = 0, v0 = 0, step = 4; // source position of sample (0, 0) and the spacing
    int columns = 0, rows = 0;
    std::vector<Pt> at; // rows x columns
};
WarpLattice sampleWarp(const Warp& w, float u0, float v0, float u1, float v1, float step);
Pt mapPoint(const WarpLattice& l, Pt p);

} // namespace datagen::cast
