// Painting a fitted garment. Material values come clamped to 0..100 before they reach
// the power curve of leather, whose 129 levels are tabled per exponent.
#include "tryon/fitted_paint.h"

#include "material/material_render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace tryon {

namespace {

// Turns a finished region map into garment pixels over the view picture. A map value picks a slot
// material, black for lines and markers, or nothing; shadedPixel shades the material's colour by
// the body level and packs the opacity above it, and laidOver mixes the result with the view.
// paintFittedGarment does both in one pass, while shadeFittedGarment stores the shaded rectangle
// without using the view or the party offset, and layShadedGarment lays it later.
// clearMarkersBesideEmpty changes the map, so it has to run before either.
constexpr int kLeather = 2, kVinyl = 3;

// Leather strength for exponent p (0..5) at |g - 128| = 0..128.
struct LeatherTable {
    int f[6][129];
    LeatherTable()
    {
        for (int p = 0; p < 6; ++p)
            for (int d = 0; d <= 128; ++d) {
                // At d = 64 exponent 0 gives 100, exponent 1 gives 50 and exponent 2 gives 25. The
                // divisor is based on 127, so d = 128 can pass 100 at the higher exponents;
                // shadedPixel cuts that back.
                const double v = std::pow(double(d), double(p)) * 100.0 / std::pow(127.0, double(p));
                f[p][d] = int(v);
            }
    }
};

const LeatherTable& leatherTable()
{
    static const LeatherTable table;
    return table;
}

int shadeChannel(int c, int level)
{
    // Level 128 keeps the channel, 0 makes it black and 255 white. A channel of 100 becomes 50 at
    // level 64 and 176 at level 191.
    return level < 128 ? c * level / 128 : (255 * (level - 128) + c * (255 - level)) / 127;
}

int blend(int c, int v, int o) { return (c * o + v * (100 - o)) / 100; }

} // namespace

std::uint32_t shadedPixel(const material::MaterialRecord& m, raster::Colour colour, int opacity, int strength,
                          int level, bool darkFrame)
{
    int o = std::clamp(opacity, 0, 100);
    const int h = std::clamp(strength, 0, 100);
    const int g = std::clamp(level, 0, 255);
    int f;
    if (m.kind == kLeather) {
        // Strength 100 picks exponent 0, 50 picks 2 and 0 picks 5, so the clamp on h is what keeps
        // the row inside the table.
        f = std::min(leatherTable().f[(100 - h) / 20][std::abs(g - 128)], 100);
    } else {
        f = h;
        if (m.kind == kVinyl) {
            const int e = darkFrame ? 12 : 128, d = darkFrame ? 48 : 255;
            // Vinyl turns more opaque at dark levels. With opacity 40 and level 64 in a normal
            // frame, 64 x 100 / 255 = 25 and 25 x 60 / 50 = 30, giving 70; level 0 gives 100. A
            // dark frame starts below level 12 and closes at most half of the gap to 100.
            if (g < e)
                o = std::min(100, o + ((e - g) * 100 / d) * (100 - o) / 50);
        }
    }
    int r = raster::red(colour), gr = raster::green(colour), b = raster::blue(colour);
    if (f >= 1) {
        // With f at most 100, L stays within 0..255: level 28 at f = 50 gives 78.
        const int L = 128 + (g - 128) * f / 100;
        r = shadeChannel(r, L);
        gr = shadeChannel(gr, L);
        b = shadeChannel(b, L);
    }
    return raster::rgb(r, gr, b) | std::uint32_t(o) << 24;
}

raster::Colour laidOver(std::uint32_t shaded, raster::Colour v)
{
    const int o = int(shaded >> 24);
    const raster::Colour c = shaded & 0xFFFFFF;
    if (o >= 100)
        return c;
    return raster::rgb(blend(raster::red(c), raster::red(v), o), blend(raster::green(c), raster::green(v), o),
                       blend(raster::blue(c), raster::blue(v), o));
}

raster::Colour shadedColour(const material::MaterialRecord& m, raster::Colour colour, int opacity, int strength,
                            int level, raster::Colour v, bool darkFrame)
{
    return laidOver(shadedPixel(m, colour, opacity, strength, level, darkFrame), v);
}

void clearMarkersBesideEmpty(FitContext& c)
{
    std::uint16_t* map = c.target.regionMap;
    const LayerBounds& b = c.target.layer;
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) {
            std::uint16_t& v = map[viewIndex(x, y)];
            if (v != kMapMarker)
                continue;
            bool besideEmpty = false;
            for (int dy = -1; dy <= 1 && !besideEmpty; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx || dy) && insideView(x + dx, y + dy) && map[viewIndex(x + dx, y + dy)] == 0) {
                        besideEmpty = true;
                        break;
                    }
            // A cleared marker becomes kMapOutside, not 0, so it cannot set off the markers next
            // to it and the scan order does not matter.
            if (besideEmpty)
                v = kMapOutside;
        }
}

namespace {

// The garment's slot materials, made ready once for a whole fit.
struct FitSlots {
    std::array<material::PreparedMaterial, garment::kMaterialSlotCount + 1> slots;
    explicit FitSlots(const FitContext& c)
    {
        for (int v = 1; v <= garment::kMaterialSlotCount; ++v)
            slots[std::size_t(v)] = material::prepareMaterial(c.textures, c.garment->materials[std::size_t(v)]);
    }
};

// What the fitted garment lays at (x, y) of its region map: a shaded pixel, black, or
// kNotPainted.
std::uint32_t fittedPixel(const FitContext& c, const FitSlots& f, std::uint16_t v, int x, int y)
{
    if (v >= 1 && v <= garment::kMaterialSlotCount) {
        // Sampled at map coordinates without the party offset, so the pattern does not shift with
        // the figure's place in the view.
        const material::MaterialSample s = material::preparedSample(f.slots[v], x, y);
        return shadedPixel(c.garment->materials[v], s.colour, s.opacity, s.brightness,
                           c.target.bodyMap[viewIndex(x, y)], c.target.darkFrame);
    }
    if (v == kMapLine || v == kMapMarker)
        return kOpaqueBlack;
    return kNotPainted;
}

} // namespace

void paintFittedGarment(FitContext& c)
{
    const std::uint16_t* map = c.target.regionMap;
    const LayerBounds& b = c.target.layer;
    const FitSlots slots(c);
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) {
            const std::uint16_t v = map[viewIndex(x, y)];
            const int vx = x + c.target.partyOffset;
            if (v == kMapOutside || vx < 0 || vx >= kViewWidth)
                continue;
            const std::uint32_t p = fittedPixel(c, slots, v, x, y);
            if (p != kNotPainted) {
                raster::Colour& out = c.target.view[viewIndex(vx, y)];
                out = laidOver(p, out);
            }
        }
}

void shadeFittedGarment(const FitContext& c, std::vector<std::uint32_t>& rect)
{
    const std::uint16_t* map = c.target.regionMap;
    const LayerBounds& b = c.target.layer;
    rect.resize(std::size_t(b.right - b.left) * std::size_t(b.bottom - b.top));
    std::uint32_t* to = rect.data();
    const FitSlots slots(c);
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) {
            const std::uint16_t v = map[viewIndex(x, y)];
            *to++ = v == kMapOutside ? kNotPainted : fittedPixel(c, slots, v, x, y);
        }
}

void layShadedGarment(const std::vector<std::uint32_t>& rect, const LayerBounds& b, int partyOffset,
                      raster::Colour* view)
{
    const int width = b.right - b.left;
    // An empty rectangle, as mapPlanned leaves it when the garment could not be prepared, lays
    // nothing.
    if (width <= 0 || rect.size() < std::size_t(width) * std::size_t(b.bottom - b.top))
        return;
    // Only the columns that land inside the view at the party offset.
    const int x0 = std::max(b.left, -partyOffset), x1 = std::min(b.right, kViewWidth - partyOffset);
    for (int y = b.top; y < b.bottom; ++y) {
        // Rows are stored at full layer width even when columns are clipped: with left 100 and
        // offset -200, x starts at 200, reads entry 100 and lands in view column 0.
        const std::uint32_t* from = rect.data() + std::size_t(y - b.top) * std::size_t(width);
        raster::Colour* row = view + viewIndex(0, y);
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = from[x - b.left];
            if (p != kNotPainted)
                row[x + partyOffset] = laidOver(p, row[x + partyOffset]);
        }
    }
}

} // namespace tryon
