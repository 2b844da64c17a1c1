// The veil and the opaque overlay panel: shadow, shaded body, highlight and frame.
// Every loop is clipped to the target first; the frame comes from the parts picture
// through drawFrameRect, so the panel follows the theme as every other panel does.
#include "raster/overlay_panel.h"

#include <algorithm>

namespace raster {

namespace {

constexpr int kShadowX = 3, kShadowY = 6; // the shadow's offset from the panel
constexpr int kShadowBlur = 12;           // width of its soft edge
constexpr int kShadowDepth = 140;         // darkening (of 256) where it is fullest
constexpr Colour kShadowColour = rgb(20, 10, 24);
constexpr int kBodyLighten = 22, kBodyDarken = 18; // top and bottom shading of the body
constexpr int kHighlight = 90;                     // highlight line: towards white
constexpr int kFrame = 4;                          // the panel frame's width

int mixChannel(int to, int from, int t) { return (to * t + from * (256 - t)) / 256; }

Colour mix(Colour to, Colour from, int t)
{
    return rgb(mixChannel(red(to), red(from), t), mixChannel(green(to), green(from), t),
               mixChannel(blue(to), blue(from), t));
}

// Distance from (x, y) to the rectangle, 0 inside.
int distanceTo(const Rect& r, int x, int y)
{
    int dx = std::max({r.x - x, 0, x - (r.x + r.width - 1)});
    int dy = std::max({r.y - y, 0, y - (r.y + r.height - 1)});
    if (dx == 0)
        return dy;
    if (dy == 0)
        return dx;
    // Rounded at the corners: the integer part of the Euclidean distance.
    int d = std::max(dx, dy);
    while (d * d > dx * dx + dy * dy)
        --d;
    return d;
}

void drawShadow(Surface& target, Rect panel)
{
    Rect shadow = {panel.x + kShadowX, panel.y + kShadowY, panel.width, panel.height};
    int x0 = std::max(0, shadow.x - kShadowBlur), y0 = std::max(0, shadow.y - kShadowBlur);
    int x1 = std::min(target.width, shadow.x + shadow.width + kShadowBlur);
    int y1 = std::min(target.height, shadow.y + shadow.height + kShadowBlur);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (x >= panel.x && x < panel.x + panel.width && y >= panel.y && y < panel.y + panel.height)
                continue; // under the opaque body
            int d = distanceTo(shadow, x, y);
            if (d >= kShadowBlur)
                continue;
            int fade = kShadowBlur - d; // 1..blur
            int t = kShadowDepth * fade * fade / (kShadowBlur * kShadowBlur);
            setPixelAt(target, x, y, mix(kShadowColour, pixelAt(target, x, y), t));
        }
    }
}

} // namespace

void drawVeil(Surface& target, int strength)
{
    int t = std::clamp(strength, 0, 256);
    int w = std::min(target.width, kScreenWidth), h = std::min(target.height, kScreenHeight);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            setPixelAt(target, x, y, mix(kVeilColour, pixelAt(target, x, y), t));
}

Colour overlayBodyAt(Colour body, int top, int height, int y)
{
    int span = std::max(1, height - 1);
    int at = std::clamp(y - top, 0, span);
    Colour light = mix(rgb(255, 255, 255), body, kBodyLighten);
    Colour dark = mix(rgb(0, 0, 0), body, kBodyDarken);
    return mix(dark, light, at * 256 / span);
}

void drawOverlayPanel(Surfaces& s, Surface& target, Rect r, Colour body)
{
    if (r.width <= 0 || r.height <= 0)
        return;
    drawShadow(target, r);
    for (int y = r.y; y < r.y + r.height; ++y)
        fillRect(target, r.x, y, r.width, 1, overlayBodyAt(body, r.y, r.height, y));
    fillRect(target, r.x + kFrame, r.y + kFrame, r.width - 2 * kFrame, 1,
             mix(rgb(255, 255, 255), overlayBodyAt(body, r.y, r.height, r.y + kFrame), kHighlight));
    drawFrameRect(s, target, r);
}

} // namespace raster
