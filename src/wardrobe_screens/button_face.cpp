// Shrinking a square of a picture into a button face with block averages, and finding
// the part of a picture worth showing there.
#include "wardrobe_screens/button_face.h"

#include <algorithm>

namespace wardrobe_screens {

// Face pixel ox averages the source columns from x + ox * side / 84 up to, but not including, x +
// (ox + 1) * side / 84; rows go the same way. With side 264, 72 blocks are 3 wide and 12 are 4 (ox
// = 6 takes 18..21); with side 42 each picture pixel fills two face pixels each way.
void shrinkToFace(const raster::Image& picture, int x, int y, int side, raster::Colour ground,
                  raster::Surface& face84)
{
    const int n = kButtonFaceSize;
    if (face84.width != n || face84.height != n)
        face84 = raster::makeSurface(n, n);
    side = std::max(side, 1);
    // Bounds are tested before the casts, as a negative coordinate would turn into a huge index.
    auto at = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= picture.width || py >= picture.height)
            return ground & 0xFFFFFF;
        return picture.pixels[std::size_t(py) * std::size_t(picture.width) + std::size_t(px)] & 0xFFFFFF;
    };
    for (int oy = 0; oy < n; ++oy) {
        // The max keeps at least one row in a block when side is under 84, so count cannot be 0 in
        // the division below.
        const int y0 = y + oy * side / n, y1 = std::max(y0 + 1, y + (oy + 1) * side / n);
        for (int ox = 0; ox < n; ++ox) {
            const int x0 = x + ox * side / n, x1 = std::max(x0 + 1, x + (ox + 1) * side / n);
            unsigned r = 0, g = 0, b = 0, count = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const raster::Colour c = at(sx, sy);
                    r += unsigned(raster::red(c));
                    g += unsigned(raster::green(c));
                    b += unsigned(raster::blue(c));
                    ++count;
                }
            raster::setPixelAt(face84, ox, oy, raster::rgb(int(r / count), int(g / count), int(b / count)));
        }
    }
}

bool squareAroundContent(const raster::Image& picture, raster::Colour ground, int margin, raster::Rect& square)
{
    // An inverted box, so the first pixel off the ground sets all four edges. If right is still -1
    // afterwards there was none, and square is left as it was.
    int left = picture.width, top = picture.height, right = -1, bottom = -1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if ((picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] & 0xFFFFFF) !=
                (ground & 0xFFFFFF)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return false;
    // Never closer than one face pixel per picture pixel: a small ring stays small.
    const int side = std::max({right - left + 1, bottom - top + 1, kButtonFaceSize - 2 * margin}) + 2 * margin;
    // Left 10, right 19 and margin 4 give side 84 and x = (30 - 84) / 2 = -27. A negative corner
    // is allowed, as shrinkToFace fills what lies outside the picture with ground.
    square = {(left + right + 1 - side) / 2, (top + bottom + 1 - side) / 2, side, side};
    return true;
}

raster::Image pictureOf(const raster::Surface& s)
{
    raster::Image out{s.width, s.height, std::vector<raster::Colour>(std::size_t(s.width) * std::size_t(s.height))};
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            out.pixels[std::size_t(y) * std::size_t(s.width) + std::size_t(x)] = raster::pixelAt(s, x, y);
    return out;
}

} // namespace wardrobe_screens
