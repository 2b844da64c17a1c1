// The accessory screen's preview sprites: every accessory drawn on the half-size flat
// front view of the bodysuit template (or beside it, laid out like a flat-lay), cut
// into pieces, packed onto the 120 x 660 accessory strip of the parts picture, and the
// piece strings (201..270) that put them back.
#pragma once

#include "datagen/vector_draw.h"
#include "raster/surface.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace datagen {

constexpr int kStripWidth = 120;
constexpr int kStripHeight = 660;

struct AccessorySprites {
    bool ok = false;
    std::string error;
    std::vector<raster::Colour> strip; // kStripWidth x kStripHeight, pure blue where empty
    std::vector<std::string> pieces;   // strings 201..270, index n - 1
};

// Drawn once per run from data/templates/body_proportions.txt under `source`.
const AccessorySprites& accessorySprites(const std::filesystem::path& source);

// Paints the strip through `put` (strip pixel x, y and its colour; pure blue is empty).
bool drawAccessoryStrip(const std::filesystem::path& source, const std::function<void(int, int, paint::Rgb)>& put);

} // namespace datagen
