// The accessories laid over the half-size front view: every worn accessory's pieces of
// the sprite strip, pass 1 before pass 2, pure blue left out.
#pragma once

#include "base/string_table.h"
#include "files/accessory_file.h"
#include "raster/surface.h"

namespace wardrobe_screens {

// view is the 344 x 344 half-size front view; the strip is read from the parts surface.
void layAccessories(raster::Surface& view, const raster::Surface& parts, const base::StringTable& strings,
                    const files::AccessorySet& set);

} // namespace wardrobe_screens
