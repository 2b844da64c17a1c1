// RGB to HLS and back with the classic integer algorithm (HLS 0..240, RGB 0..255,
// truncating division), and the grey-level shading built on it. Greys come out of the
// plain conversion with hue 160; rgbToHls reports hue 0 for them instead.
#include "raster/colour.h"

#include <algorithm>
#include <cmath>

namespace raster {

namespace {

constexpr int kRgbMax = 255;
constexpr int kHalf = kHlsMax / 2;     // 120, middle luminance
constexpr int kSixth = kHlsMax / 6;    // 40
constexpr int kTwelfth = kHlsMax / 12; // 20, rounding for divisions by kSixth
constexpr int kThird = kHlsMax / 3;    // 80, hue of green

// One channel of the HLS to RGB conversion on the 0..240 scale.
int hueToChannel(int m1, int m2, int hue)
{
    if (hue < 0)
        hue += kHlsMax;
    if (hue > kHlsMax)
        hue -= kHlsMax;
    if (hue < kSixth)
        return m1 + ((m2 - m1) * hue + kTwelfth) / kSixth;
    if (hue < kHalf)
        return m2;
    if (hue < 2 * kThird)
        return m1 + ((m2 - m1) * (2 * kThird - hue) + kTwelfth) / kSixth;
    return m1;
}

int toRgbChannel(int v) { return std::clamp((v * kRgbMax + kHalf) / kHlsMax, 0, kRgbMax); }

} // namespace

Hls rgbToHlsRaw(Colour c)
{
    const int r = red(c), g = green(c), b = blue(c);
    const int hi = std::max({r, g, b});
    const int lo = std::min({r, g, b});
    Hls out;
    out.luminance = ((hi + lo) * kHlsMax + kRgbMax) / (2 * kRgbMax);
    if (hi == lo) {
        out.saturation = 0;
        out.hue = kHueUndefined;
        return out;
    }
    const int span = hi - lo;
    if (out.luminance <= kHalf)
        out.saturation = (span * kHlsMax + (hi + lo) / 2) / (hi + lo);
    else
        out.saturation = (span * kHlsMax + (2 * kRgbMax - hi - lo) / 2) / (2 * kRgbMax - hi - lo);
    const int rd = ((hi - r) * kSixth + span / 2) / span;
    const int gd = ((hi - g) * kSixth + span / 2) / span;
    const int bd = ((hi - b) * kSixth + span / 2) / span;
    if (r == hi)
        out.hue = bd - gd;
    else if (g == hi)
        out.hue = kThird + rd - bd;
    else
        out.hue = 2 * kThird + gd - rd;
    if (out.hue < 0)
        out.hue += kHlsMax;
    if (out.hue > kHlsMax)
        out.hue -= kHlsMax;
    return out;
}

Colour hlsToRgb(int hue, int luminance, int saturation)
{
    // Values from callers' arithmetic are brought onto the scale first: hue turns around
    // the circle, luminance and saturation are clamped.
    hue = ((hue % kHlsMax) + kHlsMax) % kHlsMax;
    luminance = std::clamp(luminance, 0, kHlsMax);
    saturation = std::clamp(saturation, 0, kHlsMax);
    if (saturation == 0) {
        const int grey = luminance * kRgbMax / kHlsMax;
        return rgb(grey, grey, grey);
    }
    const int m2 = luminance <= kHalf ? (luminance * (kHlsMax + saturation) + kHalf) / kHlsMax
                                      : luminance + saturation - (luminance * saturation + kHalf) / kHlsMax;
    const int m1 = 2 * luminance - m2;
    return rgb(toRgbChannel(hueToChannel(m1, m2, hue + kThird)), toRgbChannel(hueToChannel(m1, m2, hue)),
               toRgbChannel(hueToChannel(m1, m2, hue - kThird)));
}

Hls rgbToHls(Colour c)
{
    Hls out = rgbToHlsRaw(c);
    if (out.saturation == 0)
        out.hue = 0;
    return out;
}

Colour shadeByLevel(Colour c, int level)
{
    const Hls h = rgbToHlsRaw(c);
    const int scaled = std::clamp(level, 0, 255) * 241 / 256; // 0..240
    const int lum = scaled >= kHalf ? ((kHlsMax - scaled) * h.luminance + scaled * kHlsMax - 28800) / kHalf
                                    : scaled * h.luminance / kHalf;
    return hlsToRgb(h.saturation == 0 ? kHueUndefined : h.hue, lum, h.saturation);
}

namespace {

// Relative luminance 0..1 with the usual sRGB weights.
double luminanceOf(Colour c)
{
    auto linear = [](int v) {
        double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(red(c)) + 0.7152 * linear(green(c)) + 0.0722 * linear(blue(c));
}

} // namespace

int contrastRatio(Colour a, Colour b)
{
    double la = luminanceOf(a), lb = luminanceOf(b);
    return int((std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05) * 100);
}

Colour readableOn(Colour text, Colour background, int minimumRatio)
{
    if (contrastRatio(text, background) >= minimumRatio)
        return text;
    return contrastRatio(kDarkInk, background) >= contrastRatio(kLightInk, background) ? kDarkInk : kLightInk;
}

} // namespace raster
