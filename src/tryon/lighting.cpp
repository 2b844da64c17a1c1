// Lighting passes over one view. The HLS passes map each colour through a small memo
// (the result depends on the colour alone), the vignettes use a table by distance, and
// the glow keeps running sums, so every effect stays well inside one tick.
#include "tryon/lighting.h"

#include "raster/colour.h"
#include "tryon/body_data.h"
#include "wardrobe/makeup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tryon {

namespace {

using raster::Colour;

constexpr int kMemoBits = 16;
constexpr int kMaxDistance = 1400; // beyond any view pixel's distance from a centre

// A direct-mapped memo of a colour function: slot holds (colour + 1 << 24) << 32 | result.
template <class F> void mapColours(Colour* view, F&& f)
{
    std::vector<std::uint64_t> memo(std::size_t(1) << kMemoBits, 0);
    for (int i = 0; i < kViewPixels; ++i) {
        const Colour c = view[i] & 0xFFFFFF;
        const std::size_t slot = (c * 2654435761u) >> (32 - kMemoBits);
        const std::uint64_t tag = std::uint64_t(c | 1u << 24) << 32;
        if ((memo[slot] & 0xFFFFFFFF00000000ull) != tag)
            memo[slot] = tag | f(c);
        view[i] = Colour(memo[slot] & 0xFFFFFF);
    }
}

// HLS of a colour with the hue taken as 0 for greys, and back with hue 160 for greys.
raster::Hls toHls(Colour c)
{
    raster::Hls h = raster::rgbToHlsRaw(c);
    if (h.saturation == 0)
        h.hue = 0;
    return h;
}
Colour fromHls(int hue, int luminance, int saturation)
{
    return raster::hlsToRgb(saturation == 0 ? raster::kHueUndefined : hue, luminance, saturation);
}

// Luminance and saturation tables, one entry per value 0..240.
struct HlsTables {
    int luminance[241];
    int saturation[241];
};

void mapHls(Colour* view, const HlsTables& t)
{
    mapColours(view, [&](Colour c) {
        const raster::Hls h = toHls(c);
        return fromHls(h.hue, t.luminance[h.luminance], t.saturation[h.saturation]);
    });
}

Colour mixTowards(Colour e, int t, Colour v)
{
    const int r = (raster::red(e) * t + raster::red(v) * (255 - t)) / 255;
    const int g = (raster::green(e) * t + raster::green(v) * (255 - t)) / 255;
    const int b = (raster::blue(e) * t + raster::blue(v) * (255 - t)) / 255;
    return raster::rgb(r, g, b);
}

// Strength of a vignette by integer distance from its centre.
std::vector<int> radialStrengths(int c, int d)
{
    std::vector<int> t(kMaxDistance + 1);
    for (int r = 0; r <= kMaxDistance; ++r) {
        int v = d > 0 ? std::clamp((r - c) * 256 / d, 0, 255) : (r > c ? 255 : 0);
        if (v > 0 && v < 255)
            v = int(wardrobe::toneGamma(v, 256, 2));
        t[std::size_t(r)] = v;
    }
    return t;
}

// Integer distances of one row's pixels from a centre: the distance only grows from the
// centre column outwards, so it is found by stepping instead of a square root per pixel.
void rowDistances(int y, int cx, int cy, int* out)
{
    const long dy2 = long(y - cy) * (y - cy);
    for (int dir = -1; dir <= 1; dir += 2) {
        long r = std::labs(long(y - cy));
        for (int x = dir > 0 ? std::max(cx, 0) : std::min(cx - 1, kViewWidth - 1); x >= 0 && x < kViewWidth;
             x += dir) {
            const long sq = long(x - cx) * (x - cx) + dy2;
            while ((r + 1) * (r + 1) <= sq)
                ++r;
            out[x] = int(std::min<long>(r, kMaxDistance));
        }
    }
}

void vignette(Colour* view, const std::vector<int>& t, Colour e, bool twin)
{
    int near[kViewWidth], other[kViewWidth];
    for (int y = 0; y < kViewHeight; ++y) {
        rowDistances(y, twin ? 384 : 512, 384, near);
        if (twin) {
            rowDistances(y, 640, 384, other);
            for (int x = 0; x < kViewWidth; ++x)
                near[x] = std::min(near[x], other[x]);
        }
        Colour* row = view + std::size_t(y) * kViewWidth;
        for (int x = 0; x < kViewWidth; ++x) {
            const int s = t[std::size_t(near[x])];
            if (s >= 255)
                row[x] = e;
            else if (s > 0)
                row[x] = mixTowards(e, s, row[x]);
        }
    }
}

// Calls f(viewPixel, red, green) for every view pixel the mask covers with a nonzero
// red; a mask smaller than the view leaves the rest alone.
template <class F> void forMaskedPixels(Colour* view, const raster::Image& mask, F&& f)
{
    const int width = std::min(mask.width, kViewWidth), height = std::min(mask.height, kViewHeight);
    for (int y = 0; y < height; ++y) {
        const Colour* m = mask.pixels.data() + std::size_t(y) * std::size_t(mask.width);
        Colour* row = view + std::size_t(y) * kViewWidth;
        for (int x = 0; x < width; ++x)
            if (const int red = raster::red(m[x]); red > 0)
                f(row[x], red, raster::green(m[x]));
    }
}

bool readMask(const std::filesystem::path& dataDir, int number, raster::Image& mask)
{
    char name[16];
    std::snprintf(name, sizeof name, "be%02d.dat", number);
    return raster::readBmpFile(dataDir / name, mask) == raster::BmpError::None;
}

} // namespace

void tonePass(Colour* view, int c, int d)
{
    HlsTables t;
    for (int v = 0; v <= 240; ++v) {
        t.luminance[v] = int(wardrobe::toneGamma(v, 240, c));
        t.saturation[v] = int(wardrobe::toneGamma(v, 240, d));
    }
    mapHls(view, t);
}

void splitTonePass(Colour* view, int c, int d)
{
    HlsTables t;
    auto split = [](int v, int k) {
        return v < 120 ? int(wardrobe::toneGamma(v, 120, k))
                       : 120 + int(wardrobe::toneGamma(v - 120, 120, -k));
    };
    for (int v = 0; v <= 240; ++v) {
        t.luminance[v] = split(v, c);
        t.saturation[v] = split(v, d);
    }
    mapHls(view, t);
}

void radialPass(Colour* view, int c, int d, Colour e) { vignette(view, radialStrengths(c, d), e, false); }

void twinRadialPass(Colour* view, int c, int d, Colour e) { vignette(view, radialStrengths(c, d), e, true); }

void tintPass(Colour* view, const raster::Image& mask, Colour e)
{
    forMaskedPixels(view, mask, [&](Colour& v, int red, int) { v = mixTowards(e, red, v); });
}

void greyMaskPass(Colour* view, const raster::Image& mask)
{
    forMaskedPixels(view, mask, [&](Colour& v, int red, int green) {
        v = mixTowards(raster::rgb(green, green, green), red, v);
    });
}

void glowPass(Colour* view, int c)
{
    if (c <= 0)
        return;
    // Vertical sums per column, moved down one row at a time; horizontal sums per row.
    std::vector<Colour> out(kViewPixels, Colour(0));
    std::vector<int> column(std::size_t(kViewWidth) * 3, 0);
    // Division by a pixel count as multiply and shift: exact because every sum is at most
    // 255 x count, far below 2^32 / count.
    std::vector<std::uint64_t> inverse(std::size_t(4 * c + 3), 0);
    for (std::size_t n = 1; n < inverse.size(); ++n)
        inverse[n] = (std::uint64_t(1) << 32) / n + 1;
    auto addRow = [&](int y, int sign) {
        const Colour* row = view + std::size_t(y) * kViewWidth;
        for (int x = 0; x < kViewWidth; ++x) {
            column[3 * x] += sign * raster::red(row[x]);
            column[3 * x + 1] += sign * raster::green(row[x]);
            column[3 * x + 2] += sign * raster::blue(row[x]);
        }
    };
    for (int y = 0; y < std::min(c, kViewHeight); ++y)
        addRow(y, 1);
    for (int y = 0; y < kViewHeight; ++y) {
        if (y + c < kViewHeight)
            addRow(y + c, 1);
        if (y - c - 1 >= 0)
            addRow(y - c - 1, -1);
        const int verticalCount = std::min(y + c, kViewHeight - 1) - std::max(y - c, 0) + 1;
        const Colour* row = view + std::size_t(y) * kViewWidth;
        int h[3] = {0, 0, 0};
        for (int x = 0; x < std::min(c, kViewWidth); ++x) {
            h[0] += raster::red(row[x]);
            h[1] += raster::green(row[x]);
            h[2] += raster::blue(row[x]);
        }
        for (int x = 0; x < kViewWidth; ++x) {
            if (x + c < kViewWidth) {
                h[0] += raster::red(row[x + c]);
                h[1] += raster::green(row[x + c]);
                h[2] += raster::blue(row[x + c]);
            }
            if (x - c - 1 >= 0) {
                h[0] -= raster::red(row[x - c - 1]);
                h[1] -= raster::green(row[x - c - 1]);
                h[2] -= raster::blue(row[x - c - 1]);
            }
            const int count = verticalCount + std::min(x + c, kViewWidth - 1) - std::max(x - c, 0) + 1;
            auto average = [&](int sum) { return int((std::uint64_t(sum) * inverse[count]) >> 32); };
            const Colour v = row[x];
            const int r = std::max(raster::red(v), average(h[0] + column[3 * x]));
            const int g = std::max(raster::green(v), average(h[1] + column[3 * x + 1]));
            const int b = std::max(raster::blue(v), average(h[2] + column[3 * x + 2]));
            out[std::size_t(y) * kViewWidth + x] = raster::rgb(r, g, b);
        }
    }
    std::copy(out.begin(), out.end(), view);
}

void luminanceStepsPass(Colour* view, int c)
{
    if (c <= 0)
        return;
    HlsTables t;
    for (int v = 0; v <= 240; ++v) {
        t.luminance[v] = std::clamp(c * ((v + c / 2) / c), 0, raster::kHlsMax);
        t.saturation[v] = v;
    }
    mapHls(view, t);
}

bool applyLighting(Colour* view, int effect, const std::filesystem::path& dataDir)
{
    const Colour black = raster::rgb(0, 0, 0), white = raster::rgb(255, 255, 255);
    raster::Image mask;
    switch (effect) {
    case 1:
        tonePass(view, -2, -2);
        radialPass(view, 64, 512, white);
        return true;
    case 2:
        tonePass(view, 3, 3);
        radialPass(view, 64, 768, black);
        return true;
    case 3:
        tonePass(view, 5, 5);
        radialPass(view, 64, 512, black);
        return true;
    case 4: splitTonePass(view, -3, -3); return true;
    case 5: radialPass(view, 160, 80, black); return true;
    case 6: twinRadialPass(view, 208, 42, black); return true;
    case 7:
        if (!readMask(dataDir, 1, mask))
            return false;
        tintPass(view, mask, raster::rgb(32, 0, 24));
        return true;
    case 8:
    case 9:
        if (!readMask(dataDir, effect - 6, mask))
            return false;
        greyMaskPass(view, mask);
        return true;
    case 10:
        glowPass(view, 10);
        if (!readMask(dataDir, 4, mask))
            return false;
        tintPass(view, mask, white);
        return true;
    case 11: glowPass(view, 20); return true;
    case 12: luminanceStepsPass(view, 32); return true;
    default: return true;
    }
}

} // namespace tryon
