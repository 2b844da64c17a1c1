// Scaling a picture to another size for presenting: each target pixel the
// coverage-weighted mean of the source pixels under it when shrinking, linear
// interpolation between pixel centres when enlarging, an exact copy at the same size.
#pragma once

#include "platform/host.h"

#include <cstdint>
#include <vector>

namespace platform {

// A picture being written, laid out as PixelView.
struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0; // pixels from the start of one row to the next
};

// How one axis maps a source size onto a target size: target pixel i reads the
// `stride` source pixels from first[i] on, with weights[i * stride + k] (adding up to 1,
// zero for those it does not cover). first[i] + stride never passes the source size.
struct ScaleTaps {
    int from = 0, to = 0;
    int stride = 0;
    std::vector<int> first;
    std::vector<float> weights;
};

// Both axes' taps for one pair of sizes and the working rows; scalePicture builds it
// again only when the sizes change, so one kept plan serves every frame.
struct ScalePlan {
    ScaleTaps columns, rows;
    std::vector<float> mixed;  // one target row's source rows mixed, per channel
    std::vector<float> across; // the same mixed across to the target width
};

// Area weights when `to` is smaller, linear ones when larger, one weight 1 when equal.
ScaleTaps planAxis(int from, int to);

// Scales `from` to fill `to` exactly. Does nothing if either is empty or a pitch is
// shorter than its width.
void scalePicture(ScalePlan& plan, const PixelView& from, const PixelTarget& to);
void scalePicture(const PixelView& from, const PixelTarget& to);

} // namespace platform
