// The test card "tp01.dat": a soft gradient with rings and a colour bar, used to
// check picture loading, scaling and presentation end to end.
#include "datagen/generators.h"
#include "raster/bmp.h"

#include <cmath>

namespace datagen {

// Computes each pixel of a 1024 x 768 card from its position, lays the colour patches over the
// gradient and stores the bytes straight into the row before the card is written as a bitmap.
bool writeTestPictures(Context& c)
{
    raster::Surface card = raster::makeSurface(1024, 768);
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 1024; ++x) {
            double t = y / 767.0;
            double dx = x - 512.0, dy = y - 384.0;
            // Runs from 1 at the centre to 0 and back about every 113 pixels (18 times a full
            // turn).
            double ring = 0.5 + 0.5 * std::cos(std::sqrt(dx * dx + dy * dy) / 18.0);
            // With t and ring both 1 the channels are 223, 168 and 196, so no clamping is needed.
            int r = int(255 - 20 * t - 12 * ring);
            int g = int(246 - 60 * t - 18 * ring);
            int b = int(236 - 30 * t - 10 * ring);
            auto* px = raster::rowBytes(card, y) + x * 4;
            raster::Colour col = raster::rgb(r, g, b);
            if (y >= 700 && y < 740 && x >= 112 && x < 912) { // eight colour patches
                static const raster::Colour bar[8] = {
                    raster::rgb(250, 250, 250), raster::rgb(236, 120, 150), raster::rgb(250, 190, 120),
                    raster::rgb(250, 236, 140), raster::rgb(150, 210, 160), raster::rgb(130, 190, 230),
                    raster::rgb(170, 140, 220), raster::rgb(60, 40, 60)};
                // The bar is 800 pixels wide: x 112 gives patch 0 and x 911 gives patch 7.
                col = bar[(x - 112) / 100];
            }
            std::uint32_t word = col;
            px[0] = std::uint8_t(word);
            px[1] = std::uint8_t(word >> 8);
            px[2] = std::uint8_t(word >> 16);
            px[3] = 0;
        }
    }
    return raster::writeBmpFile(c.out / "tp01.dat", card, 1024, 768) == raster::BmpError::None;
}

} // namespace datagen
