// The separable scaler: every target row first mixes the source rows under it
// (weights per row), then that mixed row is mixed across (weights per column). The
// mixed row is kept in floating point, so the picture is rounded only once.
#include "platform/picture_scale.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// The row loops go into each compiled form of scaleRows (below) rather than being
// called from it, so that each gets its own vector instructions.
#if defined(__GNUC__)
#define QX_INLINE [[gnu::always_inline]] inline
#else
#define QX_INLINE inline
#endif
#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__)
#define QX_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define QX_WIDE_VECTORS
#endif

constexpr int kChannels = 4; // bytes of a pixel, mixed alike (the top one stays 0)

// Puts one target pixel's weights (which sum to 1) at its place in the taps,
// starting at source pixel `start`, moving the window back where it would pass the end.
void placeTaps(ScaleTaps& t, int i, int start, const float* w, int count)
{
    int first = std::min(start, t.from - t.stride);
    t.first[i] = first;
    float* to = &t.weights[std::size_t(i) * t.stride];
    for (int k = 0; k < count; ++k)
        to[start - first + k] = w[k];
}

// Shrinking: target pixel i covers source span [i * from, (i + 1) * from) in units of
// 1 / to source pixel; each source pixel weighs what of it lies inside.
void planArea(ScaleTaps& t)
{
    const std::int64_t from = t.from, to = t.to;
    t.stride = 0;
    for (int i = 0; i < t.to; ++i) {
        std::int64_t lo = i * from, hi = lo + from;
        t.stride = std::max(t.stride, int((hi - 1) / to - lo / to + 1));
    }
    t.first.assign(std::size_t(t.to), 0);
    t.weights.assign(std::size_t(t.to) * t.stride, 0);
    std::vector<float> w(std::size_t(t.stride));
    for (int i = 0; i < t.to; ++i) {
        std::int64_t lo = i * from, hi = lo + from;
        int j0 = int(lo / to), j1 = int((hi - 1) / to), count = j1 - j0 + 1;
        for (int k = 0; k < count; ++k) {
            std::int64_t covered = std::min(hi, (j0 + k + 1) * to) - std::max(lo, (j0 + k) * to);
            w[k] = float(double(covered) / double(from));
        }
        placeTaps(t, i, j0, w.data(), count);
    }
}

// Enlarging: target pixel i's centre lies at source position (i + 1/2) * from / to - 1/2,
// between two source pixel centres; beyond the outer centres the edge pixel holds.
void planLinear(ScaleTaps& t)
{
    const std::int64_t from = t.from, to = t.to;
    t.stride = 2;
    t.first.assign(std::size_t(t.to), 0);
    t.weights.assign(std::size_t(t.to) * 2, 0);
    for (int i = 0; i < t.to; ++i) {
        std::int64_t at = (2 * i + 1) * from - to; // in units of 1 / (2 * to) source pixel
        float w[2] = {1, 0};
        int j = 0;
        if (at >= 2 * to * (from - 1)) {
            j = int(from - 1);
        } else if (at > 0) {
            j = int(at / (2 * to));
            std::int64_t part = at - j * 2 * to;
            w[1] = float(double(part) / double(2 * to));
            w[0] = 1 - w[1];
        }
        placeTaps(t, i, j, w, j + 1 < t.from ? 2 : 1);
    }
}

// Target row y's source rows mixed into plan.mixed, four channels per source pixel.
// Stride is the taps' stride when the caller knows it, or 0 to read it from the taps.
template <int Stride>
QX_INLINE void mixRows(ScalePlan& plan, const PixelView& from, int y)
{
    const ScaleTaps& t = plan.rows;
    const int stride = Stride > 0 ? Stride : t.stride;
    const float* w = &t.weights[std::size_t(y) * stride];
    const int n = from.width * kChannels;
    float* __restrict mixed = plan.mixed.data();
    const auto* __restrict row = reinterpret_cast<const std::uint8_t*>(from.pixels + std::size_t(t.first[y]) * from.pitch);
    const std::size_t pitch = std::size_t(from.pitch) * kChannels;
    if (Stride == 1) {
        for (int b = 0; b < n; ++b)
            mixed[b] = w[0] * float(row[b]);
    } else if (Stride == 2) {
        for (int b = 0; b < n; ++b)
            mixed[b] = w[0] * float(row[b]) + w[1] * float(row[b + pitch]);
    } else if (Stride == 3) {
        for (int b = 0; b < n; ++b)
            mixed[b] = w[0] * float(row[b]) + w[1] * float(row[b + pitch]) + w[2] * float(row[b + 2 * pitch]);
    } else {
        for (int b = 0; b < n; ++b)
            mixed[b] = w[0] * float(row[b]);
        for (int k = 1; k < stride; ++k) {
            if (w[k] == 0)
                continue;
            const float weight = w[k];
            const std::uint8_t* __restrict next = row + k * pitch;
            for (int b = 0; b < n; ++b)
                mixed[b] += weight * float(next[b]);
        }
    }
}

// plan.mixed mixed across into plan.across. Stride is the taps' stride when the
// caller knows it, or 0 to read it from the taps.
template <int Stride>
QX_INLINE void mixColumns(ScalePlan& plan, int width)
{
    const ScaleTaps& t = plan.columns;
    const int stride = Stride > 0 ? Stride : t.stride;
    const float* __restrict mixed = plan.mixed.data();
    const float* __restrict w = t.weights.data();
    const int* __restrict first = t.first.data();
    float* __restrict out = plan.across.data();
    for (int x = 0; x < width; ++x, w += stride, out += kChannels) {
        const float* p = mixed + std::size_t(first[x]) * kChannels;
        float sum[kChannels] = {};
        for (int k = 0; k < stride; ++k)
            for (int c = 0; c < kChannels; ++c)
                sum[c] += w[k] * p[k * kChannels + c];
        for (int c = 0; c < kChannels; ++c)
            out[c] = sum[c];
    }
}

// plan.across rounded into a target row.
QX_INLINE void storeRow(const ScalePlan& plan, std::uint32_t* to, int width)
{
    const float* __restrict across = plan.across.data();
    auto* __restrict out = reinterpret_cast<std::uint8_t*>(to);
    const int n = width * kChannels;
    for (int b = 0; b < n; ++b)
        out[b] = std::uint8_t(std::min(int(across[b] + 0.5f), 255));
}

// Every target row, in turn. On x86-64 it is compiled twice, for the baseline vector
// unit and for AVX2, and the loader picks the one the processor has.
QX_WIDE_VECTORS void scaleRows(ScalePlan& plan, const PixelView& from, const PixelTarget& to)
{
    for (int y = 0; y < to.height; ++y) {
        switch (plan.rows.stride) {
        case 1: mixRows<1>(plan, from, y); break;
        case 2: mixRows<2>(plan, from, y); break;
        case 3: mixRows<3>(plan, from, y); break;
        default: mixRows<0>(plan, from, y); break;
        }
        switch (plan.columns.stride) {
        case 1: mixColumns<1>(plan, to.width); break;
        case 2: mixColumns<2>(plan, to.width); break;
        case 3: mixColumns<3>(plan, to.width); break;
        default: mixColumns<0>(plan, to.width); break;
        }
        storeRow(plan, to.pixels + std::size_t(y) * to.pitch, to.width);
    }
}

bool usable(const std::uint32_t* pixels, int width, int height, int pitch)
{
    return pixels && width > 0 && height > 0 && pitch >= width;
}

} // namespace

ScaleTaps planAxis(int from, int to)
{
    ScaleTaps t;
    t.from = from;
    t.to = to;
    if (from <= 0 || to <= 0)
        return t;
    if (from == to || from == 1) {
        // One source pixel per target pixel: the same one, or the only one.
        t.stride = 1;
        t.first.resize(std::size_t(to));
        for (int i = 0; i < to; ++i)
            t.first[i] = from == to ? i : 0;
        t.weights.assign(std::size_t(to), 1.0f);
    } else if (to < from) {
        planArea(t);
    } else {
        planLinear(t);
    }
    return t;
}

void scalePicture(ScalePlan& plan, const PixelView& from, const PixelTarget& to)
{
    if (!usable(from.pixels, from.width, from.height, from.pitch) || !usable(to.pixels, to.width, to.height, to.pitch))
        return;
    if (from.width == to.width && from.height == to.height) {
        for (int y = 0; y < to.height; ++y)
            std::memcpy(to.pixels + std::size_t(y) * to.pitch, from.pixels + std::size_t(y) * from.pitch,
                        std::size_t(to.width) * sizeof(std::uint32_t));
        return;
    }
    if (plan.columns.from != from.width || plan.columns.to != to.width)
        plan.columns = planAxis(from.width, to.width);
    if (plan.rows.from != from.height || plan.rows.to != to.height)
        plan.rows = planAxis(from.height, to.height);
    plan.mixed.resize(std::size_t(from.width) * kChannels);
    plan.across.resize(std::size_t(to.width) * kChannels);
    scaleRows(plan, from, to);
}

void scalePicture(const PixelView& from, const PixelTarget& to)
{
    ScalePlan plan;
    scalePicture(plan, from, to);
}

} // namespace platform
