// How a surface is handed to the window: a view of its 32-bit colour words in the
// pixel layout the host takes, without a copy.
#pragma once

#include "platform/host.h"
#include "raster/surface.h"

namespace raster {

// A view of a display-format surface; empty for a 24-bit surface or one whose bytes
// do not cover its rows. The view lasts as long as the surface's bytes.
platform::PixelView pixelView(const Surface& s);

} // namespace raster
