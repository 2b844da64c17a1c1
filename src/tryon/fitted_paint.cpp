// Painting a fitted garment. Material values come clamped to 0..100 before they reach
// the power curve of leather, whose 129 levels are tabled per exponent.
#include "tryon/fitted_paint.h"

#include "material/material_render.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tryon {

namespace {

constexpr int kLeather = 2, kVinyl = 3;

// Leather strength for exponent p (0..5) at |g - 128| = 0..128.
struct LeatherTable {
    int f[6][129];
    LeatherTable()
    {
        for (int p = 0; p < 6; ++p)
            for (int d = 0; d <= 128; ++d) {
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
    return level < 128 ? c * level / 128 : (255 * (level - 128) + c * (255 - level)) / 127;
}

int blend(int c, int v, int o) { return (c * o + v * (100 - o)) / 100; }

} // namespace

raster::Colour shadedColour(const material::MaterialRecord& m, raster::Colour colour, int opacity, int strength,
                            int level, raster::Colour v, bool darkFrame)
{
    int o = std::clamp(opacity, 0, 100);
    const int h = std::clamp(strength, 0, 100);
    const int g = std::clamp(level, 0, 255);
    int f;
    if (m.kind == kLeather) {
        f = std::min(leatherTable().f[(100 - h) / 20][std::abs(g - 128)], 100);
    } else {
        f = h;
        if (m.kind == kVinyl) {
            const int e = darkFrame ? 12 : 128, d = darkFrame ? 48 : 255;
            if (g < e)
                o = std::min(100, o + ((e - g) * 100 / d) * (100 - o) / 50);
        }
    }
    int r = raster::red(colour), gr = raster::green(colour), b = raster::blue(colour);
    if (f >= 1) {
        const int L = 128 + (g - 128) * f / 100;
        r = shadeChannel(r, L);
        gr = shadeChannel(gr, L);
        b = shadeChannel(b, L);
    }
    if (o >= 100)
        return raster::rgb(r, gr, b);
    return raster::rgb(blend(r, raster::red(v), o), blend(gr, raster::green(v), o), blend(b, raster::blue(v), o));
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
            if (besideEmpty)
                v = kMapOutside;
        }
}

void paintFittedGarment(FitContext& c)
{
    const std::uint16_t* map = c.target.regionMap;
    const LayerBounds& b = c.target.layer;
    const material::MaterialTable& table = c.garment->materials;
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) {
            const std::uint16_t v = map[viewIndex(x, y)];
            const int vx = x + c.target.partyOffset;
            if (v == kMapOutside || vx < 0 || vx >= kViewWidth)
                continue;
            raster::Colour& out = c.target.view[viewIndex(vx, y)];
            if (v >= 1 && v <= garment::kMaterialSlotCount) {
                const material::MaterialRecord& m = table[v];
                const material::MaterialSample s = material::sampleMaterial(c.textures, m, x, y);
                out = shadedColour(m, s.colour, s.opacity, s.brightness, c.target.bodyMap[viewIndex(x, y)], out,
                                   c.target.darkFrame);
            } else if (v == kMapLine || v == kMapMarker) {
                out = raster::rgb(0, 0, 0);
            }
        }
}

} // namespace tryon
