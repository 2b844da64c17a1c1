// Vector drawing for every picture generator (namespace datagen::paint): distance-field
// shapes with bounds, filled onto a floating-point RGB canvas with 4 x 4 supersampled edges
// or soft falloffs (or ramped over a pixel onto a caller's own pixels), gradient paints,
// coverage masks (lettering, grown and blurred), and a dithered conversion to a surface.
#pragma once

#include "raster/surface.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace datagen::paint {

// ---- Types ---------------------------------------------------------------------------

struct Rgb {
    float r = 0, g = 0, b = 0; // channels 0..255
};

struct Pt {
    float x = 0, y = 0; // canvas pixels; pixel centres at +0.5
};

struct Bounds {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // a rectangle holding the whole shape
};

// Signed distance in pixels to the shape's edge, negative inside. Its size must never
// exceed the true distance, inside or out: fills skip whole tiles by it and supersample
// where it is below one pixel. Smaller estimates only cost time.
using Distance = std::function<float(float, float)>;

struct Shape {
    Distance distance; // the field
    Bounds bounds;     // nothing of the shape lies outside
};

using Paint = std::function<Rgb(float, float)>;   // colour at a canvas point
using Amount = std::function<float(float, float)>; // opacity 0..1 at a canvas point

struct Stop {
    float at = 0; // position along the gradient, 0..1
    Rgb colour{}; // colour there
};

enum class Blend : std::uint8_t {
    Normal,   // the paint over the canvas
    Screen,   // lightens: light, glows, sheen
    Multiply, // darkens by the paint: tinted shadows
};

struct Canvas {
    int width = 0, height = 0;
    std::vector<Rgb> pixels; // width * height, row 0 first
};

struct Mask {
    int width = 0, height = 0;
    std::vector<float> alpha; // coverage 0..1, width * height, row 0 first
};

// A point of a resampled path.
struct Station {
    Pt at;       // the point
    Pt normal;   // unit normal, to the left of the direction of travel
    float s = 0; // arc length from the start
};

constexpr float kPi = 3.14159265f;

// ---- Colours and numbers ----------------------------------------------------------------

Rgb hex(std::uint32_t rrggbb);
Rgb mix(Rgb a, Rgb b, float t);
Rgb lighten(Rgb a, float t); // towards white by t
Rgb darken(Rgb a, float t);  // towards black by t
float smooth(float t);       // smoothstep of t clamped to 0..1

// ---- Paints ------------------------------------------------------------------------------

Paint solid(Rgb c);
Paint linear(Pt from, Pt to, std::vector<Stop> stops);
Paint radial(Pt centre, float radius, std::vector<Stop> stops);

// ---- Shapes ------------------------------------------------------------------------------

Shape circle(Pt c, float r);
Shape ellipse(Pt c, float rx, float ry);
// An ellipse as a circle stretched to it: cheaper than ellipse(), but its distances are
// scaled by the shorter radius, so only the edge of a gentle ellipse is true.
Shape stretchedCircle(Pt c, float rx, float ry);
Shape roundedBox(float x0, float y0, float x1, float y1, float radius); // radius held to the half sizes
// A rectangle by its centre and half sizes. A radius beyond a half size is kept: the
// corner arcs then reach past the middle of the side and bulge it a little.
Shape centredBox(Pt c, float halfWidth, float halfHeight, float radius);
Shape capsule(Pt a, Pt b, float r);
Shape polygon(std::vector<Pt> pts);
Shape stroke(std::vector<Pt> pts, float halfWidth); // an open polyline of round caps
Shape star(Pt c, float outer, float inner, int points, float turn);
Shape heart(Pt c, float size);
// Part of a ring between two angles (radians, 0 = right, counter-clockwise on screen),
// with round ends.
Shape arc(Pt c, float r, float halfWidth, float from, float to);
Shape above(float y);  // the half plane above the line: inside where y is smaller
Shape nothing();       // no pixel inside: unite() with it keeps the other shape
// A field with no bounds of its own, limited to the given rectangle.
Shape field(Distance d, Bounds b);

Shape unite(Shape a, Shape b);
Shape intersect(Shape a, Shape b);
Shape cut(Shape a, Shape b);  // a without b
Shape grow(Shape a, float k); // k > 0 grows, k < 0 shrinks
Shape outline(Shape a, float halfWidth);
Shape moved(Shape a, float dx, float dy);
Shape rotated(Shape a, Pt centre, float radians); // clockwise on screen for radians > 0
Shape flipped(Shape a, float axis);               // mirrored across the vertical line x = axis
// A shape drawn on the unit square, placed with that square's corner at origin and
// size pixels across.
Shape scaled(Shape unit, Pt origin, float size);
// The shape repeated with the period in both directions from origin, for seamless tiles;
// only the copies in the neighbouring periods are looked at, so the shape should lie
// within a period of its own tile.
Shape tiled(Shape a, Pt origin, float period);

// Points along a cubic Bezier curve, both ends included.
std::vector<Pt> bezier(Pt a, Pt b, Pt c, Pt d, int steps);
// Points of a polyline resampled at equal spacing, with the unit normal at each.
std::vector<Station> stations(const std::vector<Pt>& line, float spacing);
// The closed outline of a rounded rectangle, clockwise from the top-left corner.
std::vector<Pt> roundedBoxPath(float x0, float y0, float x1, float y1, float radius);

// Coverage of a pixel whose centre lies at the signed distance from a shape's edge, by a
// linear ramp `soft` pixels wide across the edge: the cheap edge of small glyphs, masks
// and texture fields (fill() supersamples instead).
inline float rampCover(float distance, float soft = 1)
{
    return std::clamp(0.5f - distance / soft, 0.f, 1.f);
}

// ---- Drawing -------------------------------------------------------------------------------

Canvas makeCanvas(int width, int height, Rgb ground);
void fillCanvas(Canvas& cv, const Paint& paint);
// Anti-aliased fill; edges are supersampled 4 x 4.
void fill(Canvas& cv, const Shape& s, const Paint& paint, float opacity = 1, Blend blend = Blend::Normal);
void fill(Canvas& cv, const Shape& s, Rgb colour, float opacity = 1, Blend blend = Blend::Normal);
// Full inside the shape, falling smoothly to nothing `radius` pixels outside it.
void fillSoft(Canvas& cv, const Shape& s, const Paint& paint, float opacity, float radius,
              Blend blend = Blend::Normal);
void fillSoft(Canvas& cv, const Shape& s, Rgb colour, float opacity, float radius,
              Blend blend = Blend::Normal);
// Paints every pixel of the bounds with the opacity the amount gives there: washes,
// fabric textures, light.
void wash(Canvas& cv, Bounds b, const Amount& amount, const Paint& paint, Blend blend = Blend::Normal);
// Dashes of the given length and gap along a path, like running stitches.
void drawDashes(Canvas& cv, const std::vector<Pt>& path, float dash, float gap, float halfWidth, Rgb colour,
                float opacity = 1);
// A soft shadow of the shape offset by (dx, dy), darkening towards the tint.
void dropShadow(Canvas& cv, const Shape& s, float dx, float dy, float radius, Rgb tint, float opacity);

// ---- Masks ---------------------------------------------------------------------------------

Mask makeMask(int width, int height);
// Approximately Gaussian: three box passes of the radius in each direction.
void blurMask(Mask& m, int radius);
// Each pixel takes the largest coverage within a disc of the radius.
Mask grownMask(const Mask& m, float radius);
// The mask's coverage times opacity, painted with its top-left corner at (x, y).
void fillMask(Canvas& cv, const Mask& m, int x, int y, const Paint& paint, float opacity = 1,
              Blend blend = Blend::Normal);

// ---- Output --------------------------------------------------------------------------------

// A display-format surface of the canvas, rounded with a faint ordered noise so that
// gentle gradients show no bands.
raster::Surface toSurface(const Canvas& cv);

} // namespace datagen::paint
