// Pictures laid over the wallpaper: a screen picture whose ground is the theme's
// background tile, read from its wallpaper layer (the picture over black above, how
// much of the ground shows through each pixel below).
#pragma once

#include "raster/bmp.h"
#include "raster/surfaces.h"

#include <filesystem>

namespace raster {

// Covers the screen surface with the background tile and lays the layer over it:
// pixel = colour + through x tile / 255 per channel, where the layer file is
// 1024 x 1536 with the colours in its top half and the through values in the bottom
// half. A file that cannot be read, or of another size, changes nothing.
BmpError loadPictureOverWallpaper(const std::filesystem::path& layerFile, Surfaces& s);

} // namespace raster
