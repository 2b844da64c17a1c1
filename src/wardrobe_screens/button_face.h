// The 84 x 84 faces of the dressing room's accessory and makeup buttons: a square of a
// picture averaged down (or repeated up) into the face, and the box around what a
// picture shows over its ground.
#pragma once

#include "raster/bmp.h"
#include "raster/surface.h"

namespace wardrobe_screens {

constexpr int kButtonFaceSize = 84;

// The square of side `side` at (x, y) of the picture into face84 (made 84 x 84); parts
// of the square outside the picture take the ground colour.
void shrinkToFace(const raster::Image& picture, int x, int y, int side, raster::Colour ground,
                  raster::Surface& face84);

// The smallest square, with a margin, around every pixel that is not the ground;
// false when there is none.
bool squareAroundContent(const raster::Image& picture, raster::Colour ground, int margin, raster::Rect& square);

// The surface's pixels as a picture.
raster::Image pictureOf(const raster::Surface& s);

} // namespace wardrobe_screens
