// Coverage and value planes over the 1024 x 768 try-on view for the character generator:
// exact area coverage of filled contours (scanline accumulation, so silhouettes of
// thousands of points stay cheap), strokes of varying width, tapered ribbons, smooth
// curves, blurs and the distance to a shape's edge. Points and curves are vector_draw's.
#pragma once

#include "datagen/vector_draw.h"

#include <functional>
#include <vector>

namespace datagen::cast {

using paint::Pt;
using Contour = std::vector<Pt>; // a closed outline (the last point joins the first) or a line

constexpr int kViewW = 1024;
constexpr int kViewH = 768;

// A pixel rectangle, half-open: x0 <= x < x1, y0 <= y < y1.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A value per view pixel. Only a window is stored; every value outside it is the fill.
struct Plane {
    std::vector<float> v; // the window's values, row by row
    float fill = 0;       // the value outside the window
    Box used;             // the window (inside the view)
};

// ---- Boxes and planes ------------------------------------------------------------------------

bool isEmpty(Box b);
Box unite(Box a, Box b);
Box intersect(Box a, Box b);
Box grown(Box b, int k);
Box clipped(Box b); // to the view
Box boxOf(const std::vector<Pt>& pts, float margin);
constexpr Box kWholeView{0, 0, kViewW, kViewH};

Plane makePlane(float fill = 0);
// Grows the window to hold the box (new values are the fill).
void ensure(Plane& p, Box b);
inline bool inWindow(const Plane& p, int x, int y)
{
    return x >= p.used.x0 && y >= p.used.y0 && x < p.used.x1 && y < p.used.y1;
}
inline float at(const Plane& p, int x, int y)
{
    if (!inWindow(p, x, y))
        return p.fill;
    return p.v[std::size_t(y - p.used.y0) * std::size_t(p.used.x1 - p.used.x0) + std::size_t(x - p.used.x0)];
}
// A value inside the window, to change it.
inline float& ref(Plane& p, int x, int y)
{
    return p.v[std::size_t(y - p.used.y0) * std::size_t(p.used.x1 - p.used.x0) + std::size_t(x - p.used.x0)];
}
// 0 outside the view.
float sample(const Plane& p, int x, int y);
// The smallest box holding every value above the threshold (empty when none).
Box extent(const Plane& p, float threshold);

// ---- Shapes ----------------------------------------------------------------------------------

// Non-zero coverage of closed contours (overlaps count once).
Plane fillContours(const std::vector<Contour>& contours);
Plane fillContour(const Contour& c);
// A line of round-capped segments whose half-width runs along it (one per point).
Plane strokeLine(const std::vector<Pt>& pts, const std::vector<float>& halfWidths, bool closed = false);
Plane strokeLine(const std::vector<Pt>& pts, float halfWidth, bool closed = false);
// The half-widths of a line along its points: half(t) at t = 0..1 of its length.
std::vector<float> taperedWidths(const std::vector<Pt>& pts, const std::function<float(float)>& half);
// The closed outline of a strand along `spine`, halfWidth(t) at t = 0..1 of its length.
Contour ribbon(const std::vector<Pt>& spine, const std::function<float(float)>& halfWidth);
Plane ellipseCover(Pt c, float rx, float ry, float turn = 0);

// ---- Curves ----------------------------------------------------------------------------------

// Centripetal Catmull-Rom through the points, `steps` points per span; `corner[i]` breaks
// the tangent at point i (may be empty).
std::vector<Pt> smoothCurve(const std::vector<Pt>& pts, bool closed, int steps,
                            const std::vector<bool>& corner = {});
std::vector<Pt> cubic(Pt a, Pt b, Pt c, Pt d, int steps);
// Quadratic Bezier through a control point.
std::vector<Pt> quadratic(Pt a, Pt c, Pt b, int steps);
float lengthOf(const std::vector<Pt>& pts);
// The part of a line between arc-length fractions t0 and t1.
std::vector<Pt> portion(const std::vector<Pt>& pts, float t0, float t1);
Pt pointAt(const std::vector<Pt>& pts, float t);
std::vector<Pt> mirrored(const std::vector<Pt>& pts, float axis);
std::vector<Pt> reversed(std::vector<Pt> pts);
void append(std::vector<Pt>& to, const std::vector<Pt>& more); // skips a repeated joint

// ---- Plane arithmetic ------------------------------------------------------------------------

void unite(Plane& dst, const Plane& src, float k = 1);    // dst + k src (1 - dst)
void subtract(Plane& dst, const Plane& src, float k = 1); // dst (1 - k src)
void multiply(Plane& dst, const Plane& src);              // dst src
void maximum(Plane& dst, const Plane& src);
void blur(Plane& p, float radius);
Plane blurred(const Plane& p, float radius);
Plane shifted(const Plane& p, int dx, int dy);
// Distance in pixels from each pixel of the shape (coverage >= 0.5) to the nearest pixel
// outside it; 0 outside.
Plane distanceInside(const Plane& cover);
// Distance from each pixel outside the shape to the shape; 0 inside.
Plane distanceOutside(const Plane& cover);
// The inner rim of a shape, `width` pixels wide: an outline drawn just inside its edge.
Plane innerRim(const Plane& cover, float width);

// ---- Grey layers -----------------------------------------------------------------------------

// A grey-level layer: the level a makeup region is looked up at (0..255) and the strength.
struct GreyLayer {
    Plane level; // straight (not multiplied by alpha)
    Plane alpha; // 0..1
};

// Lays a shape of the given coverage over the layer, its level given per pixel.
void paintGrey(GreyLayer& l, const Plane& cover, const std::function<float(int, int)>& levelAt,
               float opacity = 1);
void paintGrey(GreyLayer& l, const Plane& cover, float level, float opacity = 1);
// Changes the level where the cover is (keeping the alpha): towards `level` by cover x k.
void shadeGrey(GreyLayer& l, const Plane& cover, float level, float k = 1);
// Adds `amount` x cover to the level inside the layer (shading, highlights).
void addLevel(GreyLayer& l, const Plane& cover, float amount);

// A colour layer (fixed colours, modes 0 and 1): straight colour and strength.
struct ColourLayer {
    Plane r, g, b;
    Plane alpha;
};
void paintColour(ColourLayer& l, const Plane& cover, const std::function<paint::Rgb(int, int)>& colourAt,
                 float opacity = 1);
void paintColour(ColourLayer& l, const Plane& cover, paint::Rgb c, float opacity = 1);

// A shading layer for mode 6: a factor per pixel, 1 leaves the pixel beneath unchanged,
// below 1 darkens it towards black, above 1 lightens it (2 = white).
struct ShadeLayer {
    Plane factor = makePlane(1);
};
// Multiplies the factor by (1 - cover x depth): a dark line or shadow of that depth.
void darken(ShadeLayer& l, const Plane& cover, float depth);

} // namespace datagen::cast
