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

// The fixed colours of kBlendBlack to kBlendRed.
constexpr Colour kFixedColours[kBlendRed - kBlendBlack + 1] = {rgb(0, 0, 0), rgb(255, 255, 255), rgb(255, 96, 96),
                                                             rgb(200, 20, 16)};

// The drawable modes by what their entries hold: the packed format code, and with it
// how a source pixel becomes an entry (format 2 and 3 entries are one byte, 4 two, 6 four).
struct BlendRange {
    int first, last; // modes, both included
    int packedCode;
};
constexpr BlendRange kBlendRanges[] = {
    {kBlendOpaque, kBlendOpaque, 0},                 // the layer colour (R, G, B)
    {kBlendStrength, kBlendStrength, 6},             // the layer colour and the strength
    {kBlendBlack, kBlendShadeHalf, 2},               // R: a strength or a shade level
    {kBlendMakeupFirst, kBlendMakeupLast, 3},        // G: the makeup level
    {kBlendMakeupMixFirst, kBlendMakeupMixLast, 4},  // G: the makeup level, then R: the strength
    {kBlendFadeFirst, kBlendFadeLast, 0},            // the layer colour (R, G, B)
};

bool inRange(int mode, int first, int last) { return mode >= first && mode <= last; }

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

bool isDrawableMode(int mode) { return packedCodeForMode(mode) >= 0; }

LayerEntry sourceEntry(int mode, Colour pixel, std::uint8_t strength)
{
    const auto r = std::uint8_t(raster::red(pixel)), g = std::uint8_t(raster::green(pixel)),
               b = std::uint8_t(raster::blue(pixel));
    switch (packedCodeForMode(mode)) {
    case 6: return {r, g, b, strength};
    case 2: return {r, 0, 0, 0};
    case 3: return {g, 0, 0, 0};
    case 4: return {g, r, 0, 0};
    default: return {r, g, b, 0};
    }
}

int packedCodeForMode(int mode)
{
    for (const BlendRange& range : kBlendRanges)
        if (inRange(mode, range.first, range.last))
            return range.packedCode;
    return -1;
}

Colour blendEntry(int mode, const LayerEntry& e, Colour v, const Colour (*tables)[256])
{
    switch (mode) {
    case kBlendOpaque: return entryColour(e);
    case kBlendStrength: return mix(entryColour(e), e.b4, v);
    case kBlendBlack:
    case kBlendWhite:
    case kBlendPink:
    case kBlendRed: return mix(kFixedColours[mode - kBlendBlack], e.b1, v);
    case kBlendShade: return raster::shadeByLevel(v, e.b1);
    case kBlendShadeHalf: return raster::shadeByLevel(v, 128 - e.b1 / 2);
    default: break;
    }
    if (inRange(mode, kBlendMakeupFirst, kBlendMakeupLast))
        return tables ? tables[mode - kBlendMakeupFirst][e.b1] : v;
    if (inRange(mode, kBlendMakeupMixFirst, kBlendMakeupMixLast))
        return tables ? mix(tables[mode - kBlendMakeupMixFirst][e.b1], e.b2, v) : v;
    if (inRange(mode, kBlendFadeFirst, kBlendFadeLast))
        return mix(entryColour(e), (mode - kBlendFadeFirst) * 255 / 10, v);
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
    drawSourceLayer(t, kBlendOpaque, picture, nullptr, 0, 0);
}

} // namespace tryon
