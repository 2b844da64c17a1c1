// The story screen's own pieces of the parts picture that the other drawing leaves to
// it: the gauge frame (caps and a middle that is stretched to the gauge's height).
#pragma once

#include "datagen/vector_draw.h"

#include <functional>

namespace datagen {

// Draws every story piece through `set`, which stores one opaque pixel of bp01.
void drawStoryParts(const std::function<void(int x, int y, paint::Rgb colour)>& set);

} // namespace datagen
