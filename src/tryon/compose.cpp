// The blend modes and the layer loops. A layer is clipped to the view once per row, and
// every drawn pixel goes through blendEntry, whatever form the layer came in.
#include "tryon/compose.h"

#include "raster/colour.h"
#include "tryon/packed.h"

#include <algorithm>

namespace tryon {

namespace {

using raster::Colour;
using raster::rgb;

// The fixed colours of modes 2 to 5.
constexpr Colour kFixedColours[4] = {rgb(0, 0, 0), rgb(255, 255, 255), rgb(255, 96, 96), rgb(200, 20, 16)};

Colour mix(Colour c, int s, Colour v)
{
    if (s >= 255)
        return c;
    if (s <= 0)
        return v;
    const int r = (raster::red(c) * s + raster::red(v) * (255 - s)) / 255;
    const int g = (raster::green(c) * s + raster::green(v) * (255 - s)) / 255;
    const int b = (raster::blue(c) * s + raster::blue(v) * (255 - s)) / 255;
    return rgb(r, g, b);
}

Colour entryColour(const LayerEntry& e) { return rgb(e.b1, e.b2, e.b3); }

} // namespace

bool isDrawableMode(int mode)
{
    return (mode >= 0 && mode <= 7) || (mode >= 11 && mode <= 18) || (mode >= 21 && mode <= 28) ||
        (mode >= 30 && mode <= 39);
}

LayerEntry sourceEntry(int mode, Colour pixel, std::uint8_t strength)
{
    const auto r = std::uint8_t(raster::red(pixel)), g = std::uint8_t(raster::green(pixel)),
               b = std::uint8_t(raster::blue(pixel));
    if (mode == 1)
        return {r, g, b, strength};
    if (mode >= 2 && mode <= 7)
        return {r, 0, 0, 0};
    if (mode >= 11 && mode <= 18)
        return {g, 0, 0, 0};
    if (mode >= 21 && mode <= 28)
        return {g, r, 0, 0};
    return {r, g, b, 0};
}

int packedCodeForMode(int mode)
{
    if (!isDrawableMode(mode))
        return -1;
    if (mode == 1)
        return 6;
    if (mode >= 2 && mode <= 7)
        return 2;
    if (mode >= 11 && mode <= 18)
        return 3;
    if (mode >= 21 && mode <= 28)
        return 4;
    return 0;
}

Colour blendEntry(int mode, const LayerEntry& e, Colour v, const Colour (*tables)[256])
{
    switch (mode) {
    case 0: return entryColour(e);
    case 1: return mix(entryColour(e), e.b4, v);
    case 2:
    case 3:
    case 4:
    case 5: return mix(kFixedColours[mode - 2], e.b1, v);
    case 6: return raster::shadeByLevel(v, e.b1);
    case 7: return raster::shadeByLevel(v, 128 - e.b1 / 2);
    default: break;
    }
    if (mode >= 11 && mode <= 18)
        return tables ? tables[mode - 11][e.b1] : v;
    if (mode >= 21 && mode <= 28)
        return tables ? mix(tables[mode - 21][e.b1], e.b2, v) : v;
    if (mode >= 30 && mode <= 39)
        return mix(entryColour(e), (mode - 30) * 255 / 10, v);
    return v;
}

void drawSourceLayer(ComposeTarget& t, int mode, const raster::Image& picture, const std::uint8_t* alphaMap,
                     int left, int top)
{
    if (!isDrawableMode(mode) || !t.view)
        return;
    const int width = std::min(picture.width, kViewWidth);
    const int height = std::min(picture.height, kViewHeight);
    const int dx = left + t.partyOffset;
    const int x0 = std::max(0, -dx), x1 = std::min(width, kViewWidth - dx);
    const int y0 = std::max(0, -top), y1 = std::min(height, kViewHeight - top);
    for (int y = y0; y < y1; ++y) {
        const Colour* src = picture.pixels.data() + std::size_t(y) * std::size_t(picture.width);
        Colour* dst = t.view + std::size_t(top + y) * kViewWidth + dx;
        const std::uint8_t* alpha = alphaMap ? alphaMap + std::size_t(y) * kViewWidth : nullptr;
        for (int x = x0; x < x1; ++x) {
            const Colour px = src[x] & 0xFFFFFF;
            if (px == kSkipColour)
                continue;
            const LayerEntry e = sourceEntry(mode, px, alpha ? alpha[x] : 0);
            dst[x] = blendEntry(mode, e, dst[x], t.makeupTables);
        }
    }
}

void drawPackedLayer(ComposeTarget& t, int mode, const PackedLayer& layer)
{
    if (!isDrawableMode(mode) || !t.view || layer.width <= 0)
        return;
    const int dx = layer.left + t.partyOffset;
    const int size = layer.entrySize;
    forEachPackedRun(layer, [&](long index, const std::uint8_t* entries, int count) {
        for (int k = 0; k < count; ++k, ++index, entries += size) {
            const int x = dx + int(index % layer.width);
            const int y = layer.top + int(index / layer.width);
            if (x < 0 || x >= kViewWidth || y < 0 || y >= kViewHeight)
                continue;
            LayerEntry e;
            e.b1 = entries[0];
            e.b2 = size >= 2 ? entries[1] : 0;
            e.b3 = size >= 3 ? entries[2] : 0;
            e.b4 = size >= 4 ? entries[3] : 0;
            Colour& v = t.view[std::size_t(y) * kViewWidth + std::size_t(x)];
            v = blendEntry(mode, e, v, t.makeupTables);
        }
    });
}

void drawBackground(Colour* view, const raster::Image& picture)
{
    ComposeTarget t;
    t.view = view;
    drawSourceLayer(t, 0, picture, nullptr, 0, 0);
}

} // namespace tryon
