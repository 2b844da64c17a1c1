// The two base pictures of the parts picture: bp01.dat (button faces, frames, thumbs,
// story marks, garment faces) and bp02.dat (panel frames, wallpapers, icons, character
// icons). Shapes are vector_draw's distance fields, their edges ramped over a pixel;
// pixels the theme recolours are written as key codes (grey levels in the key channels)
// rather than colours.
#include "datagen/accessory_strip.h"
#include "datagen/cast_pictures.h"
#include "datagen/generators.h"
#include "datagen/vector_draw.h"
#include "garment/template_shape.h"
#include "raster/bmp.h"
#include "ui/parts_regions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace datagen {

namespace {

namespace parts = ui::parts;
using parts::Region;
using namespace paint;

// ---- Canvas with colour families --------------------------------------------------------
// A pixel is either a fixed colour or a level of one of the key families. Within a family
// coverage blends the values; across families the larger share wins the whole pixel,
// because one pixel can carry only one key.

enum class Family : std::uint8_t {
    Fixed,    // an ordinary colour (v = red, green, blue)
    Gradient, // bp01: the button-background gradient of its row (no value)
    Frame,    // bp01: a button-frame shade, v[0] = level 0..255
    Key1,     // bp02: button-background pair at level v[0]
    Key2,     // bp02: button-frame pair at level v[0]
    Key3,     // bp02: wallpaper pair at level v[0]
};

struct Ink {
    Family family = Family::Fixed;
    float v[3] = {0, 0, 0}; // colour channels, or the level in v[0]
};

struct Cell {
    Family family = Family::Fixed;
    float v[3] = {0, 0, 0};
};

struct Cells {
    int width = 0, height = 0;
    std::vector<Cell> cells;
    Cell& at(int x, int y) { return cells[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

using InkAt = std::function<Ink(float, float)>;

Cells makeCells(int width, int height)
{
    return Cells{width, height, std::vector<Cell>(std::size_t(width) * std::size_t(height))};
}

Ink fixed(Rgb c) { return Ink{Family::Fixed, {c.r, c.g, c.b}}; }
Ink fixed(float r, float g, float b) { return Ink{Family::Fixed, {r, g, b}}; }
Ink level(Family f, float l) { return Ink{f, {std::clamp(l, 0.f, 255.f), 0, 0}}; }

Rgb scale(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }

void put(Cell& c, const Ink& ink, float cover)
{
    if (cover <= 0)
        return;
    if (c.family == ink.family) {
        for (int i = 0; i < 3; ++i)
            c.v[i] += (ink.v[i] - c.v[i]) * std::min(cover, 1.f);
    } else if (cover >= 0.5f) {
        c.family = ink.family;
        for (int i = 0; i < 3; ++i)
            c.v[i] = ink.v[i];
    }
}

// Fills the part of the shape inside box; soft > 1 widens the edge into a soft falloff.
void fill(Cells& cv, Region box, const Shape& shape, const InkAt& ink, float opacity = 1, float soft = 1)
{
    int x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
    int x1 = std::min(box.x + box.width, cv.width), y1 = std::min(box.y + box.height, cv.height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            float cover = rampCover(shape.distance(fx, fy), soft) * opacity;
            if (cover > 0)
                put(cv.at(x, y), ink(fx, fy), cover);
        }
    }
}

void fill(Cells& cv, Region box, const Shape& shape, Ink ink, float opacity = 1, float soft = 1)
{
    fill(
        cv, box, shape, [ink](float, float) { return ink; }, opacity, soft);
}

void fillRect(Cells& cv, Region r, const InkAt& ink)
{
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, cv.height); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, cv.width); ++x)
            put(cv.at(x, y), ink(float(x) + 0.5f, float(y) + 0.5f), 1);
}

void fillRect(Cells& cv, Region r, Ink ink)
{
    fillRect(cv, r, [ink](float, float) { return ink; });
}

void copyCells(Cells& to, int tx, int ty, const Cells& from, Region r)
{
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            to.at(tx + x, ty + y) =
                from.cells[std::size_t(r.y + y) * std::size_t(from.width) + std::size_t(r.x + x)];
}

// ---- Picture output ----------------------------------------------------------------------

int toByte(float v) { return std::clamp(int(std::lround(v)), 0, 255); }

struct EncodeReport {
    int misplacedKeys = 0;   // key families outside the zone that recolours them
    int adjustedColours = 0; // fixed colours nudged out of a key family
};

// bp01: in the keyed block the green channel carries the key; fixed colours there
// must have green 0.
raster::Surface encodeBase1(const Cells& cv, EncodeReport& report)
{
    raster::Surface s = raster::makeSurface(cv.width, cv.height);
    for (int y = 0; y < cv.height; ++y) {
        for (int x = 0; x < cv.width; ++x) {
            const Cell& c = cv.cells[std::size_t(y) * std::size_t(cv.width) + std::size_t(x)];
            bool keyed = parts::isKeyed1(x, y);
            raster::Colour out = 0;
            switch (c.family) {
            case Family::Fixed:
                out = raster::rgb(toByte(c.v[0]), keyed ? 0 : toByte(c.v[1]), toByte(c.v[2]));
                if (keyed && toByte(c.v[1]) != 0)
                    ++report.adjustedColours;
                break;
            case Family::Gradient:
                out = raster::rgb(8, 8, 8);
                report.misplacedKeys += keyed ? 0 : 1;
                break;
            case Family::Frame: {
                int g = parts::frameKey(toByte(c.v[0]));
                out = raster::rgb(g, g, g);
                report.misplacedKeys += keyed ? 0 : 1;
                break;
            }
            default:
                ++report.misplacedKeys;
                break;
            }
            raster::writePixel(s, x, y, out);
        }
    }
    return s;
}

// bp02: key pixels (level, k, 255) only inside the key rectangle; a fixed colour that
// happens to look like a key there is moved off blue 255.
raster::Surface encodeBase2(const Cells& cv, EncodeReport& report)
{
    raster::Surface s = raster::makeSurface(cv.width, cv.height);
    for (int y = 0; y < cv.height; ++y) {
        for (int x = 0; x < cv.width; ++x) {
            const Cell& c = cv.cells[std::size_t(y) * std::size_t(cv.width) + std::size_t(x)];
            raster::Colour out = 0;
            if (c.family == Family::Fixed) {
                int r = toByte(c.v[0]), g = toByte(c.v[1]), b = toByte(c.v[2]);
                if (parts::isKeyed2(x, y) && parts::isKeyPixel2(r, g, b)) {
                    b = 254;
                    ++report.adjustedColours;
                }
                out = raster::rgb(r, g, b);
            } else if (c.family == Family::Key1 || c.family == Family::Key2 || c.family == Family::Key3) {
                int k = c.family == Family::Key1 ? 1 : c.family == Family::Key2 ? 2 : 3;
                bool wall = x >= parts::kWallpaperColumn.x && y < parts::kWallpaperColumn.height;
                if (!parts::isKeyed2(x, y) && !(wall && k == 3))
                    ++report.misplacedKeys;
                out = raster::rgb(toByte(c.v[0]), k, 255);
            } else {
                ++report.misplacedKeys;
            }
            raster::writePixel(s, x, y, out);
        }
    }
    return s;
}

// ---- Palette ------------------------------------------------------------------------------

// Beyond rounded corners of opaque pieces: a near-black that reads as a soft outline.
constexpr Rgb kOutside = {10, 0, 12};
constexpr Rgb kTransparent = {0, 0, 0}; // picture pixels under a white mask
constexpr Rgb kWhite = {255, 255, 255};

// The six accent colours of theme values 3 and 9, in choice order: wine, plum, gold,
// rose, mint, pink (the same colours the emphasis list offers).
constexpr Rgb kAccents[parts::kSelectedColours] = {
    {128, 24, 64}, {96, 40, 112}, {255, 208, 96}, {152, 16, 80}, {128, 232, 200}, {255, 176, 208}};

// Disabled pieces: level 0 .. 255 of the theme's disabled ramp, written as the grey the
// theme build recolours (level 0 the panel's side, 255 the muted ink, as a frame pair runs).
Rgb disabledGrey(float l)
{
    float g = float(parts::disabledGrey(int(std::lround(std::clamp(l, 0.f, 255.f)))));
    return {g, g, g};
}
// Face background of disabled buttons, by gradient level: nearly flat, the top on the
// faded face and the bottom a little toward the ink.
Rgb disabledFaceGrey(float l)
{
    return disabledGrey(float(parts::kDisabledFaceLevel) + (255 - std::clamp(l, 0.f, 255.f)) * 20 / 255);
}

// A fixed colour ramp through an accent: level 0 deep, 140 the accent, 255 near white.
Rgb accentRamp(Rgb accent, float l)
{
    l = std::clamp(l, 0.f, 255.f);
    if (l < 140)
        return mix(scale(accent, 0.22f), accent, l / 140);
    return mix(accent, lighten(accent, 0.7f), (l - 140) / 115);
}

// How a drawing's abstract shade levels become pixels: key levels or fixed colours.
struct Painter {
    std::function<Ink(float)> shade; // level 0..255 to ink
};

Painter framePainter()
{
    return {[](float l) { return level(Family::Frame, l); }};
}
Painter greyPainter()
{
    return {[](float l) { return fixed(disabledGrey(l)); }};
}
Painter accentPainter(Rgb accent)
{
    return {[accent](float l) { return fixed(accentRamp(accent, l)); }};
}
Painter keyPainter(Family f)
{
    return {[f](float l) { return level(f, l); }};
}

// Piecewise-linear profile through (distance, level) points, flat beyond the ends.
float profile(const std::vector<Pt>& pts, float d)
{
    if (d <= pts.front().x)
        return pts.front().y;
    for (std::size_t i = 1; i < pts.size(); ++i)
        if (d <= pts[i].x)
            return pts[i - 1].y + (pts[i].y - pts[i - 1].y) * (d - pts[i - 1].x) / (pts[i].x - pts[i - 1].x);
    return pts.back().y;
}

// ---- Frames ---------------------------------------------------------------------------------
// A frame is drawn as one 36 x 36 rounded ring whose pieces are then cut out, so that
// corners and edges always join.

struct RingLook {
    float radius = 6;       // outer corner radius
    std::vector<Pt> levels; // shade level by inward distance from the outer edge
    std::vector<Pt> bottom; // different levels for the lower half, or empty
    Painter painter;        // level to ink
    Ink outside = fixed(kOutside); // beyond the rounded corners
    Ink line = fixed(kOutside);    // the outlines
    bool outlined = false;  // a one-pixel line along the outer edge
    bool innerLine = false; // and along the inner edge of a 6-pixel band
};

Cells renderRing(const RingLook& look)
{
    constexpr int kSize = 36;
    Cells v = makeCells(kSize, kSize);
    fillRect(v, {0, 0, kSize, kSize}, look.outside);
    Shape outer = centredBox({18, 18}, 18, 18, look.radius);
    fill(v, {0, 0, kSize, kSize}, outer, [&](float x, float y) {
        float d = std::max(-outer.distance(x, y), 0.f);
        if (look.bottom.empty())
            return look.painter.shade(profile(look.levels, d));
        // The bottom profile holds where the bottom edge is the nearest edge, blended
        // across the corners' diagonals so that the sides stay uniform.
        float side = std::min(x, float(kSize) - x), fromBottom = float(kSize) - y;
        float w = smooth((side - fromBottom + 1.5f) / 3);
        return look.painter.shade(
            profile(look.levels, d) + w * (profile(look.bottom, d) - profile(look.levels, d)));
    });
    if (look.outlined) {
        fill(v, {0, 0, kSize, kSize}, outline(grow(outer, -0.5f), 0.5f), look.line);
        if (look.innerLine)
            fill(v, {0, 0, kSize, kSize}, outline(grow(outer, -5.5f), 0.5f), look.line);
    }
    return v;
}

// Button frame picture (12 x 24) at (ox, oy): corners, edges, top edge and then either
// the submenu marker (normal frame) or the bottom edge (alternate frame).
void drawButtonFrame(Cells& cv, int ox, int oy, const RingLook& look, bool alternate, Ink markerInk)
{
    Cells v = renderRing(look);
    copyCells(cv, ox, oy, v, {0, 0, 6, 6});
    copyCells(cv, ox + 6, oy, v, {30, 0, 6, 6});
    copyCells(cv, ox, oy + 6, v, {0, 15, 6, 6});
    copyCells(cv, ox + 6, oy + 6, v, {30, 15, 6, 6});
    copyCells(cv, ox, oy + 12, v, {0, 30, 6, 6});
    copyCells(cv, ox + 6, oy + 12, v, {30, 30, 6, 6});
    copyCells(cv, ox, oy + 18, v, {15, 0, 6, 6});
    if (alternate) {
        copyCells(cv, ox + 6, oy + 18, v, {15, 30, 6, 6});
        return;
    }
    // The marker sits on the bottom edge, which for the normal frame is the top-edge piece.
    copyCells(cv, ox + 6, oy + 18, v, {15, 0, 6, 6});
    float mx = float(ox + 6), my = float(oy + 18);
    Shape tri = grow(polygon({{mx + 0.5f, my + 1.3f}, {mx + 5.5f, my + 1.3f}, {mx + 3.0f, my + 4.8f}}), 0.1f);
    fill(cv, {ox + 6, oy + 18, 6, 6}, tri, markerInk);
}

// Symmetric tube (top and bottom edges share one piece): dark rims, bright middle.
std::vector<Pt> tubeLevels(float rim, float body, float peak)
{
    return {{0.5f, rim}, {1.5f, body}, {2.6f, peak}, {3.4f, peak}, {4.5f, body}, {5.5f, rim}};
}

// The alternate frame of double-click buttons: a flatter tile lit from above.
RingLook alternateLook(Painter painter, float shift)
{
    RingLook look;
    look.radius = 3.5f;
    look.levels = {{0.5f, 40 + shift}, {1.5f, 250 + shift}, {2.5f, 200 + shift}, {4.5f, 175 + shift},
        {5.5f, 70 + shift}};
    look.bottom = {{0.5f, 30 + shift}, {1.5f, 120 + shift}, {2.5f, 165 + shift}, {4.5f, 175 + shift},
        {5.5f, 70 + shift}};
    look.painter = std::move(painter);
    look.outlined = true;
    look.innerLine = true;
    return look;
}

RingLook tubeLook(Painter painter, float rim, float body, float peak)
{
    RingLook look;
    look.radius = 6;
    look.levels = tubeLevels(rim, body, peak);
    look.painter = std::move(painter);
    look.outlined = true;
    look.innerLine = true;
    return look;
}

// The same look with its corners and outlines in another ink.
RingLook edged(RingLook look, Ink edge)
{
    look.outside = edge;
    look.line = edge;
    return look;
}

void drawFramePair(Cells& cv, int ox, int oy, const RingLook& normal, const RingLook& alternate, Ink marker)
{
    drawButtonFrame(cv, ox, oy, normal, false, marker);
    drawButtonFrame(cv, ox + parts::kFramePieceWidth, oy, alternate, true, marker);
}

// Panel frame (12 x 12, nine 4 x 4 pieces) in one accent colour.
void drawPanelFrame(Cells& cv, int ox, int oy, Rgb accent)
{
    RingLook look;
    look.radius = 3.5f;
    look.painter = {[accent](float l) {
        // Levels below 100 darken the accent, above 100 lighten it.
        return l < 100 ? fixed(mix(scale(accent, 0.18f), scale(accent, 0.8f), l / 100))
                       : fixed(mix(scale(accent, 0.8f), lighten(accent, 0.75f), (l - 100) / 155));
    }};
    look.levels = {{0.5f, 10}, {1.5f, 255}, {2.5f, 150}, {3.5f, 60}};
    Cells v = renderRing(look);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            copyCells(cv, ox + 4 * i, oy + 4 * j, v, {16 * i, 16 * j, 4, 4});
}

// ---- Icon and strip glyphs --------------------------------------------------------------
// Glyphs are designed on a unit square and scaled to the face size.

Shape triangleRight(float x0, float x1, float cy, float half)
{
    return polygon({{x0, cy - half}, {x1, cy}, {x0, cy + half}});
}

Shape iconShape(int icon, float w) // w: half width of strokes in unit coordinates
{
    switch (icon) {
    case parts::kIconLeft:
        return grow(flipped(triangleRight(0.36f, 0.68f, 0.5f, 0.22f), 0.5f), 0.03f);
    case parts::kIconRight:
        return grow(triangleRight(0.36f, 0.68f, 0.5f, 0.22f), 0.03f);
    case parts::kIconUp:
        return grow(polygon({{0.28f, 0.62f}, {0.5f, 0.32f}, {0.72f, 0.62f}}), 0.03f);
    case parts::kIconDown:
        return grow(polygon({{0.28f, 0.38f}, {0.72f, 0.38f}, {0.5f, 0.68f}}), 0.03f);
    case parts::kIconPlus:
        return unite(capsule({0.27f, 0.5f}, {0.73f, 0.5f}, w), capsule({0.5f, 0.27f}, {0.5f, 0.73f}, w));
    case parts::kIconMinus:
        return capsule({0.27f, 0.5f}, {0.73f, 0.5f}, w);
    case parts::kIconClose:
        return unite(capsule({0.31f, 0.31f}, {0.69f, 0.69f}, w), capsule({0.69f, 0.31f}, {0.31f, 0.69f}, w));
    case parts::kIconCheck:
        return stroke({{0.26f, 0.52f}, {0.43f, 0.68f}, {0.75f, 0.33f}}, w);
    case parts::kIconFirst:
        return unite(capsule({0.31f, 0.3f}, {0.31f, 0.7f}, w * 0.8f),
            grow(flipped(triangleRight(0.38f, 0.7f, 0.5f, 0.21f), 0.54f), 0.03f));
    case parts::kIconLast:
        return unite(capsule({0.69f, 0.3f}, {0.69f, 0.7f}, w * 0.8f),
            grow(triangleRight(0.3f, 0.62f, 0.5f, 0.21f), 0.03f));
    case parts::kIconPlay:
        return grow(triangleRight(0.37f, 0.71f, 0.5f, 0.23f), 0.04f);
    case parts::kIconStop:
        return centredBox({0.5f, 0.5f}, 0.18f, 0.18f, 0.05f);
    case parts::kIconUndo:
        return unite(arc({0.53f, 0.54f}, 0.17f, w * 0.85f, -1.3f, 2.6f),
            grow(polygon({{0.22f, 0.38f}, {0.44f, 0.28f}, {0.42f, 0.5f}}), 0.02f));
    case parts::kIconRedo:
        return flipped(unite(arc({0.53f, 0.54f}, 0.17f, w * 0.85f, -1.3f, 2.6f),
                            grow(polygon({{0.22f, 0.38f}, {0.44f, 0.28f}, {0.42f, 0.5f}}), 0.02f)), 0.5f);
    case parts::kIconHeart:
        return heart({0.5f, 0.52f}, 0.5f);
    default:
        return grow(star({0.5f, 0.53f}, 0.27f, 0.12f, 5, 0), 0.02f);
    }
}

Shape stripShape(int strip, float w)
{
    switch (strip) {
    case parts::kStripBox:
    case parts::kStripBoxChecked:
        return outline(centredBox({0.5f, 0.5f}, 0.25f, 0.25f, 0.07f), w * 0.7f);
    case parts::kStripRadio:
    case parts::kStripRadioOn:
        return outline(circle({0.5f, 0.5f}, 0.25f), w * 0.7f);
    case parts::kStripBullet:
        return circle({0.5f, 0.5f}, 0.17f);
    default:
        return grow(triangleRight(0.4f, 0.66f, 0.5f, 0.17f), 0.03f);
    }
}

// Inner marks of the strips: the check and the radio dot (no shape: never inside).
Shape stripMark(int strip, float w)
{
    if (strip == parts::kStripBoxChecked)
        return stroke({{0.36f, 0.5f}, {0.46f, 0.6f}, {0.65f, 0.38f}}, w * 0.75f);
    if (strip == parts::kStripRadioOn)
        return circle({0.5f, 0.5f}, 0.12f);
    return nothing();
}

Shape stripWell(int strip)
{
    if (strip == parts::kStripBox || strip == parts::kStripBoxChecked)
        return centredBox({0.5f, 0.5f}, 0.25f, 0.25f, 0.07f);
    if (strip == parts::kStripRadio || strip == parts::kStripRadioOn)
        return circle({0.5f, 0.5f}, 0.25f);
    return nothing();
}

// A glyph with a thin darker rim, lit from above: rim at `rimLevel`, body from `top`
// to `bottom` level across the face.
void drawGlyph(Cells& cv, Region face, const Shape& shape, const Painter& p, float rim, float top,
    float bottom, float rimWidth)
{
    float y0 = float(face.y), h = float(face.height);
    fill(cv, face, grow(shape, rimWidth), p.shade(rim));
    fill(cv, face, shape, [&](float, float y) { return p.shade(top + (bottom - top) * (y - y0) / h); });
}

float strokeFor(int size) { return size == 12 ? 0.1f : size == 24 ? 0.075f : 0.065f; }
float rimFor(int size) { return size == 12 ? 0.7f : 1.0f; }

// Icons and strips of one size, themed (frame shades on the button gradient) or in greys.
void drawIconRow(Cells& cv, int size, bool disabled)
{
    Painter p = disabled ? greyPainter() : framePainter();
    int dy = disabled ? parts::kDisabledFaceOffset : 0;
    float w = strokeFor(size), rim = rimFor(size);
    for (int i = 0; i < parts::kIconCount; ++i) {
        Region face = parts::iconFace(i, size);
        face.y += dy;
        Shape s = scaled(iconShape(i, w), {float(face.x), float(face.y)}, float(size));
        drawGlyph(cv, face, s, p, disabled ? 20 : 25, 255, disabled ? 170 : 200, rim);
    }
    for (int i = 0; i < parts::kStripCount; ++i) {
        Region face = parts::stripFace(i, size);
        face.y += dy;
        auto place = [&](Shape unit) { return scaled(unit, {float(face.x), float(face.y)}, float(size)); };
        Shape well = place(stripWell(i));
        fill(cv, face, grow(well, rim * 0.5f), p.shade(disabled ? 15 : 20));
        drawGlyph(
            cv, face, place(stripShape(i, w)), p, disabled ? 20 : 25, 255, disabled ? 170 : 205, rim);
        fill(cv, face, place(stripMark(i, w)), p.shade(255));
    }
}

// ---- Thumbs, bars and story marks --------------------------------------------------------

// A masked 12 x 12 piece: the picture at (x, y), its grey twin at (x, greyY) when greyY
// is not negative, and the mask at (x, maskY): black where the rimmed shape covers half
// a pixel or more.
void drawMaskedPiece(Cells& cv, int x, int y, int width, int height, const Shape& local, Painter p,
    float rim, float top, float bottom, int greyY, int maskX, int maskY)
{
    auto at = [&](int oy) { return moved(local, float(x), float(oy)); };
    auto paint = [&](int oy, const Painter& painter, float r, float t, float b) {
        Region box{x, oy, width, height};
        fillRect(cv, box, fixed(kTransparent));
        Shape s = at(oy);
        // A near-black outline keeps the piece readable on light and dark tracks alike.
        fill(cv, box, grow(s, 1.0f), r < 0 ? fixed(kOutside) : painter.shade(r));
        fill(cv, box, s,
            [&](float, float py) { return painter.shade(t + (b - t) * (py - float(oy)) / float(height)); });
    };
    paint(y, p, rim, top, bottom);
    if (greyY >= 0)
        paint(greyY, greyPainter(), -1, 235, 160);
    Shape m = grow(local, 1.0f);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            bool shows = m.distance(float(i) + 0.5f, float(j) + 0.5f) <= 0;
            float v = shows ? 0.f : 255.f;
            cv.at(maskX + i, maskY + j) = Cell{Family::Fixed, {v, v, v}};
            if (shows)
                continue;
            // Faint edge coverage outside the mask would tint the screen through the OR.
            cv.at(x + i, y + j) = Cell{Family::Fixed, {0, 0, 0}};
            if (greyY >= 0)
                cv.at(x + i, greyY + j) = Cell{Family::Fixed, {0, 0, 0}};
        }
}

Shape thumbShape(int px)
{
    switch (px) {
    case parts::kThumbVertical:
        return centredBox({5.5f, 5.5f}, 4.6f, 3.2f, 2.2f);
    case parts::kThumbSlider:
        return unite(grow(polygon({{4.5f, 1.4f}, {7.6f, 5.6f}, {1.4f, 5.6f}}), 0.4f),
            centredBox({4.5f, 7.4f}, 3.3f, 2.2f, 1.4f));
    case parts::kThumbUp:
        return grow(polygon({{5.5f, 1.5f}, {9.6f, 9.6f}, {1.4f, 9.6f}}), 0.5f);
    case parts::kThumbDown:
        return grow(polygon({{1.4f, 2.4f}, {9.6f, 2.4f}, {5.5f, 10.5f}}), 0.5f);
    case parts::kThumbPad:
        return outline(circle({5.5f, 5.5f}, 3.4f), 1.05f);
    default: // story wait marker
        return grow(polygon({{2.2f, 3.2f}, {9.8f, 3.2f}, {6.0f, 9.0f}}), 0.6f);
    }
}

void drawThumbs(Cells& cv)
{
    for (int px = parts::kThumbVertical; px <= parts::kWaitMarker; px += parts::kThumbSize)
        drawMaskedPiece(cv, px, parts::kThumbPictureY, 12, 12, thumbShape(px), framePainter(), -1, 255, 175,
            parts::kThumbDisabledY, px, parts::kThumbMaskY);
}

// Bar thumbs are copied opaquely: a vertical pill lit across its width.
void drawBar(Cells& cv, Region r, Painter p)
{
    fillRect(cv, r, fixed(kOutside));
    Shape pill = centredBox({float(r.x) + 6, float(r.y) + 6}, 6, 6, 3);
    fill(cv, r, pill, [&](float x, float) {
        float u = std::abs(x - float(r.x) - 6) / 6; // 0 centre, 1 edge
        float l = u > 0.84f ? 30 : 255 - 120 * u * u;
        return p.shade(l);
    });
}

// Story choice arrows: normal and hovered pictures share one mask, so they share a shape.
void drawStoryArrows(Cells& cv)
{
    Shape left = grow(polygon({{2.6f, 12}, {9.2f, 4.5f}, {9.2f, 19.5f}}), 0.7f);
    Shape right = flipped(left, 6);
    const int ax = parts::kStoryArrows.x, ay = parts::kStoryArrows.y;
    const int mx = parts::kStoryArrowMasks.x, my = parts::kStoryArrowMasks.y;
    drawMaskedPiece(cv, ax, ay, 12, 24, left, framePainter(), -1, 215, 130, -1, mx, my);
    drawMaskedPiece(cv, ax + 12, ay, 12, 24, left, framePainter(), -1, 255, 225, -1, mx, my);
    drawMaskedPiece(cv, ax + 24, ay, 12, 24, right, framePainter(), -1, 215, 130, -1, mx + 12, my);
    drawMaskedPiece(cv, ax + 36, ay, 12, 24, right, framePainter(), -1, 255, 225, -1, mx + 12, my);
}

// Text-field strip: the button background of the theme (the shade the text colours
// are chosen to read on, light or dark), under a thin frame-shade shadow at the top
// and over a frame-coloured lower lip. Bands are three rows deep so that any stretched
// height keeps them.
void drawFieldStrip(Cells& cv)
{
    const Region r = parts::kFieldStrip;
    fillRect(cv, r, [&](float, float y) {
        float row = y - float(r.y);
        if (row < 1)
            return level(Family::Frame, 20);
        if (row < 3)
            return level(Family::Frame, 110);
        if (row >= 33)
            return level(Family::Frame, 150);
        return Ink{Family::Gradient, {0, 0, 0}};
    });
}

// Story glyphs: bar, wave, heart, exclamation and question marks as set pixels.
void drawGlyphStrip(Cells& cv)
{
    const Region r = parts::kGlyphStrip;
    const float ox = float(r.x), oy = float(r.y), mid = oy + 10.5f;
    std::vector<Pt> wave;
    for (float x = ox + 46.5f; x <= ox + 85.5f; x += 0.25f)
        wave.push_back({x, mid + 2.3f * std::sin(2 * kPi * (x - ox - 56) / 19)});
    Shape bar = capsule({ox + 2.5f, mid}, {ox + 40.5f, mid}, 1.25f);
    Shape waves = stroke(wave, 1.2f);
    Shape love = heart({ox + 100.5f, mid + 0.3f}, 17);
    float ex = ox + 120.5f, qx = ox + 137.5f;
    Shape bang = unite(
        polygon({{ex - 2.6f, oy + 2.5f}, {ex + 2.6f, oy + 2.5f}, {ex + 1.2f, oy + 14}, {ex - 1.2f, oy + 14}}),
        circle({ex, oy + 17.2f}, 2.1f));
    Shape query = unite(unite(arc({qx, oy + 7.2f}, 4.4f, 1.9f, -1.0f, 3.3f),
                            capsule({qx + 2.2f, oy + 10.6f}, {qx, oy + 13.0f}, 1.8f)),
        circle({qx, oy + 17.2f}, 2.1f));
    Shape all = unite(unite(bar, waves), unite(love, unite(bang, query)));
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            bool set = all.distance(float(x) + 0.5f, float(y) + 0.5f) <= 0;
            cv.at(x, y) = set ? Cell{Family::Fixed, {255, 255, 255}} : Cell{Family::Fixed, {0, 0, 0}};
        }
}

// A masked badge for browser previews: soft shadowed disc or square with a symbol.
void drawBadge(Cells& cv, Region picture, Region maskArea, bool play)
{
    fillRect(cv, picture, fixed(kTransparent));
    const float ox = float(picture.x), oy = float(picture.y);
    Shape base = play ? circle({ox + 10, oy + 14}, 8.6f) : centredBox({ox + 10, oy + 14}, 8.6f, 8.6f, 3.2f);
    Rgb tone = play ? Rgb{120, 190, 240} : Rgb{244, 150, 178};
    fill(cv, picture, grow(base, 1.0f), fixed(30, 20, 36));
    fill(cv, picture, base, [&](float, float y) {
        return fixed(mix(lighten(tone, 0.35f), scale(tone, 0.82f), (y - oy - 5) / 18));
    });
    fill(cv, picture, outline(grow(base, -1.2f), 0.45f), fixed(lighten(tone, 0.6f)), 0.6f);
    if (play) {
        fill(cv, picture, grow(triangleRight(ox + 7.6f, ox + 14.2f, oy + 14, 4.4f), 0.5f), fixed(kWhite));
    } else {
        // A pencil laid from lower left to upper right.
        Shape body = capsule({ox + 6.2f, oy + 18.0f}, {ox + 13.6f, oy + 10.6f}, 1.9f);
        fill(cv, picture, body, fixed(kWhite));
        fill(cv, picture,
            polygon({{ox + 4.2f, oy + 20.2f}, {ox + 5.0f, oy + 16.8f}, {ox + 7.4f, oy + 19.4f}}),
            fixed(70, 40, 60));
        fill(cv, picture, capsule({ox + 12.4f, oy + 11.8f}, {ox + 13.6f, oy + 10.6f}, 1.9f),
            fixed(255, 214, 226));
    }
    Shape m = grow(base, 1.0f);
    for (int j = 0; j < maskArea.height; ++j)
        for (int i = 0; i < maskArea.width; ++i) {
            float v = m.distance(ox + float(i) + 0.5f, oy + float(j) + 0.5f) <= 0 ? 0.f : 255.f;
            cv.at(maskArea.x + i, maskArea.y + j) = Cell{Family::Fixed, {v, v, v}};
        }
    for (int j = 0; j < picture.height; ++j) // the picture must be black wherever the mask is white
        for (int i = 0; i < picture.width; ++i)
            if (cv.at(maskArea.x + i, maskArea.y + j).v[0] > 0)
                cv.at(picture.x + i, picture.y + j) = Cell{Family::Fixed, {0, 0, 0}};
}

// ---- Folder, file and accessory pictures (84 x 84 faces) -----------------------------------

// Colours of an icon face through a painter per part: background, body and marks.
struct IconInks {
    Painter back;  // face background, by level
    Painter body;  // the folder or sheet
    Painter marks; // details drawn on the body
};

void drawFaceBackground(Cells& cv, Region r, const Painter& p)
{
    fillRect(cv, r, [&](float, float y) { return p.shade(205 - 150 * (y - float(r.y)) / float(r.height)); });
}

void drawFolder(Cells& cv, Region r, const IconInks& inks, bool locked)
{
    drawFaceBackground(cv, r, inks.back);
    const float ox = float(r.x), oy = float(r.y);
    Shape back = unite(roundedBox(ox + 15, oy + 22, ox + 69, oy + 64, 4),
        roundedBox(ox + 15, oy + 17, ox + 38, oy + 28, 3.5f));
    Shape front = polygon({{ox + 13, oy + 33}, {ox + 71, oy + 33}, {ox + 68, oy + 66}, {ox + 16, oy + 66}});
    Shape frontRound = grow(front, 1.2f);
    fill(cv, r, moved(grow(back, 1.0f), 1.5f, 2.5f), inks.back.shade(20), 1, 3);
    fill(cv, r, grow(back, 1.0f), inks.body.shade(40));
    fill(cv, r, back, inks.body.shade(150));
    // A sheet peeking out.
    fill(cv, r, roundedBox(ox + 20, oy + 27, ox + 64, oy + 40, 2), inks.marks.shade(245));
    fill(cv, r, grow(frontRound, 1.0f), inks.body.shade(40));
    fill(cv, r, frontRound, [&](float, float y) { return inks.body.shade(250 - 70 * (y - oy - 32) / 34); });
    fill(cv, r, capsule({ox + 18, oy + 37.5f}, {ox + 66, oy + 37.5f}, 0.6f), inks.body.shade(255), 0.9f);
    if (locked) {
        float lx = ox + 58, ly = oy + 58;
        fill(cv, r, grow(roundedBox(lx - 9, ly - 4, lx + 9, ly + 11, 2.5f), 1.2f), fixed(40, 36, 46));
        fill(cv, r, arc({lx, ly - 4}, 5.2f, 1.4f, 0, kPi), fixed(200, 200, 210));
        fill(cv, r, roundedBox(lx - 9, ly - 4, lx + 9, ly + 11, 2.5f), [&](float, float y) {
            return fixed(mix({250, 214, 120}, {214, 160, 60}, (y - ly + 4) / 15));
        });
        fill(cv, r, unite(circle({lx, ly + 2.5f}, 1.9f), capsule({lx, ly + 3}, {lx, ly + 7}, 0.9f)),
            fixed(90, 60, 30));
    }
}

void drawFileIcon(Cells& cv, Region r, const IconInks& inks)
{
    drawFaceBackground(cv, r, inks.back);
    const float ox = float(r.x), oy = float(r.y);
    Shape sheet = polygon(
        {{ox + 22, oy + 12}, {ox + 52, oy + 12}, {ox + 63, oy + 23}, {ox + 63, oy + 72}, {ox + 22, oy + 72}});
    Shape sheetRound = grow(sheet, 1.5f);
    fill(cv, r, moved(sheetRound, 2, 3), inks.back.shade(25), 1, 3);
    fill(cv, r, grow(sheetRound, 1.0f), inks.body.shade(40));
    fill(cv, r, sheetRound, [&](float, float y) { return inks.body.shade(255 - 40 * (y - oy - 12) / 60); });
    fill(cv, r, polygon({{ox + 51, oy + 11}, {ox + 64, oy + 24}, {ox + 51, oy + 24}}), inks.body.shade(150));
    // A small picture: sky, a sun and two hills.
    Region pic{int(ox) + 28, int(oy) + 32, 29, 26};
    Shape frame = roundedBox(ox + 28, oy + 32, ox + 57, oy + 58, 2);
    fill(cv, pic, frame, inks.marks.shade(195));
    fill(cv, pic, intersect(frame, circle({ox + 35, oy + 39}, 3.2f)), inks.marks.shade(255));
    fill(cv, pic, intersect(frame, circle({ox + 50, oy + 66}, 14)), inks.marks.shade(95));
    fill(cv, pic, intersect(frame, circle({ox + 34, oy + 69}, 15)), inks.marks.shade(130));
}

void drawEmptyAccessory(Cells& cv, Region r, const Painter& p)
{
    drawFaceBackground(cv, r, p);
    const float cx = float(r.x) + 42, cy = float(r.y) + 42;
    // A dotted circle and a faint bow: the place where an accessory would show.
    for (int i = 0; i < 24; ++i) {
        float a = 2 * kPi * float(i) / 24;
        fill(cv, r, circle({cx + 28 * std::cos(a), cy + 28 * std::sin(a)}, 1.3f), p.shade(225), 0.8f);
    }
    Shape wingL = grow(polygon({{cx - 3, cy - 1}, {cx - 17, cy - 10}, {cx - 17, cy + 8}}), 2.5f);
    Shape wingR = flipped(wingL, cx);
    Shape tails = unite(polygon({{cx - 2, cy + 2}, {cx - 10, cy + 18}, {cx - 5, cy + 18}, {cx + 1, cy + 4}}),
        polygon({{cx + 2, cy + 2}, {cx + 10, cy + 18}, {cx + 5, cy + 18}, {cx - 1, cy + 4}}));
    Shape bow = unite(unite(wingL, wingR), tails);
    fill(cv, r, outline(bow, 0.9f), p.shade(235), 0.8f);
    fill(cv, r, bow, p.shade(200), 0.35f);
    fill(cv, r, circle({cx, cy}, 3.6f), p.shade(235), 0.8f);
}

// The default icon of animation edit files without a garment: a dress on a hanger.
void drawDefaultIcon(Cells& cv, Region r)
{
    const float ox = float(r.x), oy = float(r.y), cx = ox + 42;
    fillRect(cv, r, [&](float x, float y) {
        float t = (y - oy) / 84, u = std::abs(x - cx) / 42;
        return fixed(mix(mix({255, 244, 236}, {246, 214, 222}, t), {236, 200, 212}, 0.25f * u * u));
    });
    fill(cv, r, arc({cx, oy + 13}, 3.6f, 1.0f, -0.6f, 3.3f), fixed(150, 130, 120));
    fill(
        cv, r, stroke({{cx - 21, oy + 27}, {cx, oy + 17}, {cx + 21, oy + 27}}, 1.5f), fixed(170, 140, 110));
    Shape bodice = polygon({{cx - 9, oy + 22}, {cx + 9, oy + 22}, {cx + 8, oy + 40}, {cx - 8, oy + 40}});
    Shape skirt = polygon({{cx - 8, oy + 39}, {cx + 8, oy + 39}, {cx + 24, oy + 73}, {cx - 24, oy + 73}});
    Shape sleeves = unite(
        grow(polygon({{cx - 9, oy + 22}, {cx - 16, oy + 26}, {cx - 13, oy + 32}, {cx - 8, oy + 29}}), 1.2f),
        grow(polygon({{cx + 9, oy + 22}, {cx + 16, oy + 26}, {cx + 13, oy + 32}, {cx + 8, oy + 29}}), 1.2f));
    Shape dress = grow(unite(unite(bodice, skirt), sleeves), 1.0f);
    fill(cv, r, moved(dress, 2.5f, 3), fixed(200, 150, 170), 0.6f, 3);
    fill(cv, r, grow(dress, 1.0f), fixed(150, 60, 96));
    fill(cv, r, dress, [&](float x, float y) {
        float t = (y - oy - 20) / 54, side = (x - cx) / 26;
        Rgb c = mix({246, 140, 172}, {214, 84, 128}, t);
        return fixed(mix(c, lighten(c, 0.5f), std::max(0.f, -side) * 0.6f));
    });
    fill(cv, r, capsule({cx - 8, oy + 40}, {cx + 8, oy + 40}, 1.3f), fixed(255, 236, 242));
    for (int i = 0; i < 5; ++i) { // soft pleats of the skirt
        float x = cx - 14 + 7 * float(i);
        fill(cv, r, capsule({cx + (x - cx) * 0.35f, oy + 44}, {x * 1.0f, oy + 71}, 0.5f), fixed(190, 70, 112),
            0.35f);
    }
    fill(cv, r, circle({cx, oy + 30}, 1.6f), fixed(255, 226, 236));
}

// Transparency backdrop: a soft two-tone checker.
void drawChecker(Cells& cv, Region r, int cell)
{
    fillRect(cv, r, [&](float x, float y) {
        int i = int(x - float(r.x)) / cell, j = int(y - float(r.y)) / cell;
        return (i + j) % 2 ? fixed(204, 200, 212) : fixed(238, 236, 242);
    });
}

void drawProgressBar(Cells& cv, Region r)
{
    fillRect(cv, r, [&](float, float y) {
        float t = (y - float(r.y)) / float(r.height);
        Rgb top{255, 170, 200}, mid{226, 88, 138}, low{150, 40, 90};
        Rgb c = t < 0.45f ? mix(top, mid, t / 0.45f) : mix(mid, low, (t - 0.45f) / 0.55f);
        if (t < 0.13f)
            c = lighten(c, 0.45f);
        if (t > 0.93f)
            c = scale(c, 0.6f);
        return fixed(c);
    });
}

// ---- Character icons -------------------------------------------------------------------
// Each character's portrait cut from her composed front view, with a thin two-tone frame
// so that it reads as a picture on any background.

void drawCharacterIcon(Cells& cv, Region r, const CastView& v)
{
    std::vector<Rgb> px = castPortrait(v, r.width);
    fillRect(cv, r, [&](float x, float y) {
        return fixed(px[std::size_t(int(y) - r.y) * std::size_t(r.width) + std::size_t(int(x) - r.x)]);
    });
    const Pt centre{float(r.x) + float(r.width) / 2, float(r.y) + float(r.height) / 2};
    const float half = float(r.width) / 2;
    fill(cv, r, outline(centredBox(centre, half - 1, half - 1, 0.5f), 0.5f), fixed(lighten(v.accent, 0.75f)),
        0.8f);
    fill(cv, r, outline(centredBox(centre, half, half, 0.5f), 0.5f), fixed(scale(v.accent, 0.45f)));
}

// ---- Garment faces ---------------------------------------------------------------------
// The silhouette of a base garment's template shape: its outline, fitted into the box.

Shape silhouette(const garment::TemplateShape& t, Region box)
{
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const garment::OutlinePoint& p : t.outline) {
        x0 = std::min(x0, float(p.x)), x1 = std::max(x1, float(p.x));
        y0 = std::min(y0, float(p.y)), y1 = std::max(y1, float(p.y));
    }
    if (t.outline.size() < 3 || x1 <= x0 || y1 <= y0)
        return nothing();
    float k = std::min(float(box.width) / (x1 - x0), float(box.height) / (y1 - y0));
    float cx = float(box.x) + float(box.width) / 2, cy = float(box.y) + float(box.height) / 2;
    std::vector<Pt> pts;
    for (const garment::OutlinePoint& p : t.outline)
        pts.push_back({cx + (float(p.x) - (x0 + x1) / 2) * k, cy + (float(p.y) - (y0 + y1) / 2) * k});
    return polygon(pts);
}

// The twelve garment faces, themed (frame shades on the button gradient) or in greys.
void drawGarmentFaces(Cells& cv, const std::vector<garment::TemplateShape>& shapes, bool disabled)
{
    Painter p = disabled ? greyPainter() : framePainter();
    for (int g = 1; g <= parts::kGarmentFaceCount; ++g) {
        Region face = parts::garmentFace(g);
        if (disabled)
            face = parts::disabledFace(face);
        int shape = garment::templateShapeOf(g);
        if (shape < 1 || shape > int(shapes.size()))
            continue;
        const Region box{face.x + parts::kGarmentSilhouette.x, face.y + parts::kGarmentSilhouette.y,
            parts::kGarmentSilhouette.width, parts::kGarmentSilhouette.height};
        drawGlyph(cv, face, silhouette(shapes[std::size_t(shape - 1)], box), p, disabled ? 20 : 25, 255,
            disabled ? 170 : 195, 1.0f);
    }
}

// ---- Wallpapers ---------------------------------------------------------------------------
// Twelve seamless 64 x 64 patterns in wallpaper-key levels; every shape is repeated with
// the tile's period so that the edges meet.

constexpr float kTile = 64;
constexpr float kWallBase = 60; // level of the ground

void drawWallpaper(Cells& cv, Region r, int pattern)
{
    const float ox = float(r.x), oy = float(r.y);
    auto key = [](float l) { return level(Family::Key3, l); };
    auto rep = [&](Shape local) { return tiled(local, {ox, oy}, kTile); };
    // A faint diagonal sheen over the ground keeps large areas from looking flat.
    fillRect(cv, r, [&](float x, float y) {
        float u = (x - ox + y - oy) / kTile; // one period per tile, so the edges meet
        return key(kWallBase + 6 * std::sin(2 * kPi * u));
    });
    switch (pattern) {
    case 0: // polka dots
        fill(cv, r, rep(unite(circle({16, 16}, 6.5f), circle({48, 48}, 6.5f))), key(150));
        fill(cv, r, rep(unite(circle({16, 14.5f}, 3.2f), circle({48, 46.5f}, 3.2f))), key(175), 0.5f, 2);
        fill(cv, r, rep(unite(circle({48, 16}, 2.3f), circle({16, 48}, 2.3f))), key(115));
        break;
    case 1: { // diagonal stripes: a wide soft band and a fine line between
        fillRect(cv, r, [&](float x, float y) {
            float u = std::fmod(x - ox + y - oy + 256, 16.f);
            float band = smooth(1 - std::abs(u - 4) / 3.2f);
            float line = smooth(1 - std::abs(u - 12) / 0.9f);
            return key(kWallBase + 8 * std::sin(2 * kPi * (x - ox + y - oy) / kTile) + 55 * band + 70 * line);
        });
        break;
    }
    case 2: // gingham: crossing translucent bands and pin lines
        fillRect(cv, r, [&](float x, float y) {
            float ux = std::fmod(x - ox, 32.f), uy = std::fmod(y - oy, 32.f);
            float bx = ux < 16 ? 1.f : 0.f, by = uy < 16 ? 1.f : 0.f;
            float pin = (std::abs(ux - 24) < 0.6f || std::abs(uy - 24) < 0.6f) ? 1.f : 0.f;
            return key(kWallBase + 38 * bx + 38 * by + 30 * pin);
        });
        break;
    case 3: { // small flowers with a dotted centre and two leaves
        for (int k = 0; k < 2; ++k) {
            float fx = k ? 48.f : 16.f, fy = k ? 48.f : 16.f, turn = k ? 0.6f : 0.f;
            Shape petals = nothing();
            for (int i = 0; i < 5; ++i) {
                float a = turn + 2 * kPi * float(i) / 5;
                petals = unite(petals, circle({fx + 4.6f * std::sin(a), fy - 4.6f * std::cos(a)}, 3.3f));
            }
            Shape leaves = unite(
                stretchedCircle({fx + 9, fy + 6}, 3.6f, 1.6f), stretchedCircle({fx - 8, fy + 8}, 3.2f, 1.5f));
            fill(cv, r, rep(leaves), key(105));
            fill(cv, r, rep(petals), key(165));
            fill(cv, r, rep(circle({fx, fy}, 2.1f)), key(95));
        }
        fill(cv, r, rep(unite(circle({48, 16}, 1.4f), circle({16, 48}, 1.4f))), key(120));
        break;
    }
    case 4: { // lace: overlapping rings with pierced dots
        Shape rings = unite(
            unite(circle({0, 0}, 16), circle({32, 32}, 16)), unite(circle({32, 0}, 16), circle({0, 32}, 16)));
        fill(cv, r, rep(outline(rings, 0.8f)), key(140));
        fill(cv, r, rep(outline(grow(rings, -3), 0.5f)), key(110));
        Shape dots = unite(unite(circle({16, 16}, 2.2f), circle({48, 16}, 2.2f)),
            unite(circle({16, 48}, 2.2f), circle({48, 48}, 2.2f)));
        fill(cv, r, rep(dots), key(165));
        break;
    }
    case 5: // hearts, large and small
        fill(cv, r, rep(unite(heart({16, 17}, 15), heart({48, 49}, 15))), key(150));
        fill(cv, r, rep(unite(heart({48, 16}, 7), heart({16, 48}, 7))), key(110));
        break;
    case 6: { // stars and sparkles
        fill(cv, r, rep(unite(star({15, 18}, 7.5f, 3.2f, 5, 0), star({47, 44}, 5.5f, 2.4f, 5, 0.4f))),
            key(160));
        Shape sparkles = unite(unite(star({44, 13}, 4, 0.9f, 4, 0), star({20, 50}, 3.2f, 0.8f, 4, 0)),
            star({56, 30}, 2.6f, 0.7f, 4, 0));
        fill(cv, r, rep(sparkles), key(140));
        fill(cv, r, rep(unite(unite(circle({30, 30}, 1.0f), circle({6, 38}, 0.9f)), circle({34, 58}, 1.0f))),
            key(130));
        break;
    }
    case 7: { // waves
        std::vector<Pt> w1, w2;
        for (float x = -8; x <= 72; x += 0.5f) {
            w1.push_back({x, 10 + 3.2f * std::sin(2 * kPi * x / 32)});
            w2.push_back({x, 15 + 3.2f * std::sin(2 * kPi * x / 32)});
        }
        Shape lines = unite(stroke(w1, 1.3f), stroke(w2, 0.6f));
        fill(cv, r, rep(unite(lines, moved(lines, 16, 32))), key(140));
        break;
    }
    case 8: { // argyle diamonds with dashed cross lines
        Shape diamond = polygon({{32, 6}, {58, 32}, {32, 58}, {6, 32}});
        fill(cv, r, rep(diamond), key(100));
        fill(cv, r, rep(outline(diamond, 0.6f)), key(125));
        Shape cross = unite(capsule({0, 0}, {64, 64}, 0.55f), capsule({64, 0}, {0, 64}, 0.55f));
        Shape dashes = field(
            [cross = cross.distance](float x, float y) {
                float t = std::fmod(x + 64, 6.f);
                return t < 3.2f ? cross(x, y) : 1e9f;
            },
            cross.bounds);
        fill(cv, r, rep(dashes), key(170));
        fill(cv, r, rep(unite(circle({32, 32}, 2.2f), circle({0, 0}, 2.2f))), key(175));
        break;
    }
    case 9: { // ribbons: small bows
        for (int k = 0; k < 2; ++k) {
            float bx = k ? 48.f : 16.f, by = k ? 46.f : 16.f;
            Shape wings = unite(grow(polygon({{bx - 1, by}, {bx - 8, by - 5}, {bx - 8, by + 5}}), 1.2f),
                grow(polygon({{bx + 1, by}, {bx + 8, by - 5}, {bx + 8, by + 5}}), 1.2f));
            Shape tails = unite(capsule({bx - 1, by + 1}, {bx - 4, by + 9}, 1.1f),
                capsule({bx + 1, by + 1}, {bx + 4, by + 9}, 1.1f));
            fill(cv, r, rep(tails), key(125));
            fill(cv, r, rep(wings), key(155));
            fill(cv, r, rep(circle({bx, by}, 2.0f)), key(180));
        }
        fill(cv, r, rep(unite(circle({48, 16}, 1.3f), circle({16, 48}, 1.3f))), key(115));
        break;
    }
    case 10: { // snowflakes
        for (int k = 0; k < 2; ++k) {
            float fx = k ? 47.f : 16.f, fy = k ? 46.f : 17.f, rr = k ? 5.5f : 8.f;
            Shape flake = nothing();
            for (int i = 0; i < 6; ++i) {
                float a = kPi * float(i) / 3, ca = std::cos(a), sa = std::sin(a);
                flake = unite(flake, capsule({fx, fy}, {fx + rr * ca, fy + rr * sa}, 0.7f));
                float bx = fx + rr * 0.6f * ca, by = fy + rr * 0.6f * sa;
                float l = rr * 0.3f;
                flake = unite(flake,
                    capsule({bx, by}, {bx + l * std::cos(a + 0.8f), by + l * std::sin(a + 0.8f)}, 0.55f));
                flake = unite(flake,
                    capsule({bx, by}, {bx + l * std::cos(a - 0.8f), by + l * std::sin(a - 0.8f)}, 0.55f));
            }
            fill(cv, r, rep(flake), key(k ? 140 : 165));
        }
        fill(cv, r, rep(unite(unite(circle({44, 14}, 1.3f), circle({20, 44}, 1.2f)), circle({4, 30}, 1.0f))),
            key(130));
        break;
    }
    default: { // four-leaf clovers
        for (int k = 0; k < 2; ++k) {
            float fx = k ? 48.f : 16.f, fy = k ? 48.f : 16.f;
            Shape leaf =
                unite(unite(circle({fx - 3.6f, fy - 3.6f}, 3.5f), circle({fx + 3.6f, fy - 3.6f}, 3.5f)),
                    unite(circle({fx - 3.6f, fy + 3.6f}, 3.5f), circle({fx + 3.6f, fy + 3.6f}, 3.5f)));
            fill(cv, r, rep(capsule({fx + 1, fy + 2}, {fx + 5, fy + 10}, 0.7f)), key(110));
            fill(cv, r, rep(leaf), key(145));
            fill(cv, r, rep(circle({fx, fy}, 1.2f)), key(105));
        }
        break;
    }
    }
}

// ---- The two pictures ----------------------------------------------------------------------

Cells drawBase1(const std::vector<garment::TemplateShape>& shapes)
{
    Cells cv = makeCells(parts::kBase1Width, parts::kBase1Height);
    // The keyed block is button background wherever nothing else is drawn, so every
    // face cut from it shows the gradient; disabled faces repeat it in greys.
    for (int y = 0; y < cv.height; ++y)
        for (int x = 0; x < cv.width; ++x)
            if (parts::isKeyed1(x, y))
                cv.at(x, y).family = Family::Gradient;
    for (Region r : {parts::kFacePlain, parts::kIcons12, parts::kIcons24, parts::kIcons36, parts::kStrips12,
             parts::kStrips24, parts::kStrips36, parts::kGarmentFaces}) {
        Region d = parts::disabledFace(r);
        fillRect(cv, d,
            [](float, float y) { return fixed(disabledFaceGrey(float(parts::gradientLevel(int(y))))); });
    }
    for (int size : {12, 24, 36}) {
        drawIconRow(cv, size, false);
        drawIconRow(cv, size, true);
    }
    drawGarmentFaces(cv, shapes, false);
    drawGarmentFaces(cv, shapes, true);
    drawFieldStrip(cv);
    drawStoryArrows(cv);

    // Themed frames keep their corners, outlines and marker at level 0 of the frame
    // pair, the end that lies on the panel's side (pale in light themes, dark in dark ones).
    Ink edge = level(Family::Frame, 0);
    drawFramePair(cv, parts::kFrameNormal.x, parts::kFrameNormal.y,
        edged(tubeLook(framePainter(), 45, 165, 250), edge), edged(alternateLook(framePainter(), 0), edge), edge);
    drawFramePair(cv, parts::kFramePressed.x, parts::kFramePressed.y,
        edged(tubeLook(framePainter(), 10, 60, 105), edge), edged(alternateLook(framePainter(), -95), edge), edge);
    Ink disabledEdge = fixed(disabledGrey(0));
    drawFramePair(cv, parts::kFrameDisabled.x, parts::kFrameDisabled.y,
        edged(tubeLook(greyPainter(), 30, 110, 170), disabledEdge), edged(alternateLook(greyPainter(), -40), disabledEdge),
        disabledEdge);

    drawThumbs(cv);
    drawBar(cv, parts::kBarPicture, framePainter());
    drawBar(cv, parts::kBarDisabled, greyPainter());
    drawGlyphStrip(cv);
    drawBadge(cv, parts::kEditMark, parts::kEditMarkMask, false);
    drawBadge(cv, parts::kPlayMark, parts::kPlayMarkMask, true);
    Painter faceGrey{[](float l) { return fixed(disabledFaceGrey(l)); }};
    drawFolder(cv, parts::kFolderRestricted, {faceGrey, greyPainter(), greyPainter()}, true);
    return cv;
}

// bp02 pixel region of a parts-surface region.
Region inBase2(Region r) { return {r.x - parts::kBase2Offset, r.y, r.width, r.height}; }

Cells drawBase2(const std::vector<CastView>& cast, const std::filesystem::path& source)
{
    Cells cv = makeCells(parts::kBase2Width, parts::kBase2Height);
    drawWallpaper(cv, inBase2(parts::kBackgroundTile), 0);
    for (int v = 1; v < parts::kWallpapers; ++v)
        drawWallpaper(cv, parts::wallpaper(v), v);

    for (int v = 0; v < parts::kPanelFrameColours; ++v) {
        Region r = inBase2(parts::panelFrameVariant(v));
        drawPanelFrame(cv, r.x, r.y, kAccents[v]);
    }
    Region slot = inBase2(parts::kPanelFrame); // overwritten by the build; holds the default
    drawPanelFrame(cv, slot.x, slot.y, kAccents[5]);
    for (int v = 0; v < parts::kSelectedColours; ++v) {
        Region n = inBase2(parts::selectedFrame(v, false));
        Painter p = accentPainter(kAccents[v]);
        // Selected frames serve light and dark themes alike: their corners take the
        // ring's rim shade rather than near-black, their outlines the accent's deep end.
        Ink rim = fixed(accentRamp(kAccents[v], 35)), deep = fixed(accentRamp(kAccents[v], 0));
        RingLook tube = tubeLook(p, 35, 175, 255), flat = alternateLook(p, 5);
        tube.outside = flat.outside = rim;
        tube.line = flat.line = deep;
        drawButtonFrame(cv, n.x, n.y, tube, false, fixed(accentRamp(kAccents[v], 15)));
        Region a = inBase2(parts::selectedFrame(v, true));
        drawButtonFrame(cv, a.x, a.y, flat, true, fixed(accentRamp(kAccents[v], 15)));
    }
    drawProgressBar(cv, inBase2(parts::kProgressBar));

    IconInks themed{keyPainter(Family::Key1), keyPainter(Family::Key2), keyPainter(Family::Key2)};
    drawFolder(cv, inBase2(parts::kFolderIcon), themed, false);
    drawFileIcon(cv, inBase2(parts::kFileIcon),
        {keyPainter(Family::Key1), keyPainter(Family::Key2), keyPainter(Family::Key1)});
    drawEmptyAccessory(cv, inBase2(parts::kEmptyAccessory), keyPainter(Family::Key1));
    drawDefaultIcon(cv, inBase2(parts::kDefaultIcon));

    drawChecker(cv, inBase2(parts::kMaterialBlock), 6);
    drawChecker(cv, inBase2(parts::kPreviewBackground), 7);
    fillRect(cv, inBase2(parts::kAccessoryStrip), fixed(0, 0, 255));
    Region strip = inBase2(parts::kAccessoryStrip);
    drawAccessoryStrip(source, [&](int x, int y, Rgb c) { put(cv.at(strip.x + x, strip.y + y), fixed(c), 1); });
    for (const CastView& v : cast)
        if (v.number >= 1 && v.number <= parts::kCharacterCount)
            drawCharacterIcon(cv, inBase2(parts::characterIcon(v.number - 1)), v);
    return cv;
}

bool writePicture(const std::filesystem::path& file, const raster::Surface& s, const EncodeReport& report)
{
    if (report.misplacedKeys != 0 || report.adjustedColours != 0) {
        std::fprintf(stderr, "%s: %d key pixels outside their zone, %d colours moved off a key\n",
            file.c_str(), report.misplacedKeys, report.adjustedColours);
        return false;
    }
    if (raster::writeBmpFile(file, s, s.width, s.height) != raster::BmpError::None) {
        std::fprintf(stderr, "%s: cannot write\n", file.c_str());
        return false;
    }
    return true;
}

} // namespace

bool writePartsPictures(Context& c)
{
    std::vector<CastView> cast;
    std::vector<garment::TemplateShape> shapes(garment::kTemplateShapeCount);
    std::string error;
    if (!composeCastViews(c, cast, error)) {
        std::fprintf(stderr, "parts pictures: %s\n", error.c_str());
        return false;
    }
    for (int n = 1; n <= garment::kTemplateShapeCount; ++n)
        if (garment::loadTemplate(c.out, n, shapes[std::size_t(n - 1)]) != garment::TemplateError::None) {
            std::fprintf(stderr, "parts pictures: template shape %d cannot be read\n", n);
            return false;
        }
    if (!accessorySprites(c.source).ok) {
        std::fprintf(stderr, "parts pictures: %s\n", accessorySprites(c.source).error.c_str());
        return false;
    }
    EncodeReport r1, r2;
    raster::Surface base1 = encodeBase1(drawBase1(shapes), r1);
    raster::Surface base2 = encodeBase2(drawBase2(cast, c.source), r2);
    bool ok = writePicture(c.out / "bp01.dat", base1, r1);
    return writePicture(c.out / "bp02.dat", base2, r2) && ok;
}

} // namespace datagen
