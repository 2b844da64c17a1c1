// The window icon "icon.dat": a rose dress on a hanger, 48 x 48, drawn with 4 x 4
// supersampling. Pure black is the transparent background.
#include "datagen/generators.h"
#include "raster/bmp.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {

// Coverage test of the figure at a point of the 48 x 48 square: 0 outside, 1 dress,
// 2 hanger, 3 waist ribbon.
int partAt(double x, double y)
{
    double cx = 24.0;
    // Hanger: a hook and a thin triangle.
    double hx = x - cx, hy = y - 6.0;
    if (std::abs(std::hypot(hx, hy + 1.5) - 2.5) < 0.7 && hy < 0.5 && hx > -1.0)
        return 2;
    if (y > 8.0 && y < 12.0) {
        double half = (y - 8.0) * 3.2;
        if (std::abs(x - cx) < half + 0.6 && std::abs(x - cx) > half - 0.6)
            return 2;
    }
    if (y >= 11.0 && y < 12.2 && std::abs(x - cx) < 13.0)
        return 2;
    // Bodice from the shoulders to the waist, then a flared skirt.
    if (y >= 12.0 && y < 24.0) {
        double t = (y - 12.0) / 12.0;
        double half = 8.0 - 3.0 * t;
        double neck = y < 16.0 ? 3.5 * std::sqrt(std::max(0.0, 1.0 - (y - 12.0) / 4.0)) : 0.0;
        double d = std::abs(x - cx);
        if (d < half && d >= neck)
            return (y >= 22.0) ? 3 : 1;
    }
    if (y >= 24.0 && y < 44.0) {
        double t = (y - 24.0) / 20.0;
        double half = 5.0 + 14.0 * std::pow(t, 0.8);
        double hem = 43.0 + 1.0 * std::cos((x - cx) / 2.0);
        if (std::abs(x - cx) < half && y < hem)
            return 1;
    }
    return 0;
}

} // namespace

bool writeIcon(Context& c)
{
    raster::Surface icon = raster::makeSurface(48, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            double r = 0, g = 0, b = 0;
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    double px = x + (sx + 0.5) / 4.0, py = y + (sy + 0.5) / 4.0;
                    int part = partAt(px, py);
                    if (part == 0)
                        continue;
                    ++hits;
                    // Soft light from the upper left over the rose fabric.
                    double shade = 1.0 - 0.25 * (px / 48.0) - 0.15 * (py / 48.0);
                    if (part == 1) {
                        r += 236 * shade;
                        g += 120 * shade;
                        b += 152 * shade;
                    } else if (part == 2) {
                        r += 150;
                        g += 110;
                        b += 80;
                    } else {
                        r += 120;
                        g += 50;
                        b += 90;
                    }
                }
            }
            raster::Colour col = 0;
            if (hits >= 6) { // a pixel mostly covered is part of the figure
                col = raster::rgb(int(r / hits), int(g / hits), int(b / hits));
                if (col == 0)
                    col = raster::rgb(1, 1, 1);
            }
            raster::writePixel(icon, x, y, col);
        }
    }
    return raster::writeBmpFile(c.out / "icon.dat", icon, 48, 48) == raster::BmpError::None;
}

} // namespace datagen
