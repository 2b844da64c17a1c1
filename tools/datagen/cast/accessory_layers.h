// The accessory layers of one data set: each accessory drawn at the character's anchors
// and cut into one layer per stage of the layer order, guarded by its `A` condition.
#pragma once

#include "datagen/cast/accessory_art.h"
#include "datagen/cast/figure.h"

#include <array>
#include <vector>

namespace datagen::cast {

// Her anchors in the figure's view; `skin` is the coverage of her skin in that view.
Anchors figureAnchors(const Figure& f, const Plane& skin);

// Layers (mode 1, colour and strength pictures) by stage, in accessory order.
std::array<std::vector<Layer>, kStages> accessoryLayers(const Figure& f, const Plane& skin);

} // namespace datagen::cast
