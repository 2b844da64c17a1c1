// Laying a screen picture's wallpaper layer over the background tiles.
#include "raster/wallpaper_layer.h"

#include <algorithm>

namespace raster {

// The layer's read error and exact size are checked before the screen surface is touched. The
// tiles must be laid before the loop, because each pixel takes its ground from the screen surface
// and then overwrites it.
BmpError loadPictureOverWallpaper(const std::filesystem::path& layerFile, Surfaces& s)
{
    Image layer;
    BmpError e = readBmpFile(layerFile, layer);
    if (e != BmpError::None)
        return e;
    if (layer.width != kScreenWidth || layer.height != 2 * kScreenHeight)
        return BmpError::BadHeader;
    fillBackgroundTiles(s);
    const std::size_t half = std::size_t(kScreenWidth) * kScreenHeight;
    auto over = [](int colour, int through, int ground) {
        // Adding 127 rounds to the nearest value: through 128 over ground 101 gives 13055 / 255 =
        // 51, where plain division gives 50.
        return std::min(255, colour + (through * ground + 127) / 255);
    };
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            std::size_t i = std::size_t(y) * kScreenWidth + std::size_t(x);
            Colour c = layer.pixels[i], t = layer.pixels[half + i], g = pixelAt(s.screen, x, y);
            setPixelAt(s.screen, x, y,
                       rgb(over(red(c), red(t), red(g)), over(green(c), green(t), green(g)),
                           over(blue(c), blue(t), blue(g))));
        }
    return BmpError::None;
}

} // namespace raster
