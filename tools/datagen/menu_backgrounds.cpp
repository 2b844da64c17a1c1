// The background pictures of the menu screens, "jdNN.dat" for screen NN (1024 x 768): soft
// pastel grounds with sewing and dress-up motifs toward the edges, calm where the screens
// put their panels, the title lettering on the main menu and the atelier of the dressing room;
// and for each picture with such a ground its wallpaper layer "jwNN.dat", which lays
// everything but the ground over the theme's wallpaper.
#include "base/string_table.h"
#include "datagen/generators.h"
#include "datagen/vector_draw.h"
#include "raster/bmp.h"
#include "raster/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace datagen {

namespace {

using namespace paint;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kLetteringFont = 4; // the Mincho slot, resized for each piece of lettering

// A screen's colours: the ground runs from top to bottom diagonally, motifs use the rest.
struct Mood {
    Rgb top, middle, bottom; // ground gradient
    Rgb light;               // the soft light from above
    Rgb accent;              // ribbons and bows
    Rgb shade;               // multiply tint of shadows
};

// The quiet rectangle where a screen puts its panels; motifs and textures fade out there.
struct Calm {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // pixels
};

enum class Texture : std::uint8_t {
    Dots,    // small polka dots
    Lace,    // interlaced rings
    Stripes, // soft pinstripes
    Gingham, // crossing bands
};

// A small deterministic generator so every run draws the same pictures.
struct Scatter {
    std::uint32_t state = 1; // advanced by each draw
};

// The proportions of the three dress styles, in units of the dress's height.
struct DressCut {
    float waist;  // waist line below the neckline
    float hem;    // hem line
    float flare;  // half width at the hem
    bool sleeves; // puff sleeves
};

// The prints of fabric swatches and bunting.
enum class Weave : std::uint8_t {
    Plain,   // the weave alone
    Stripes, // even stripes
    Dots,    // staggered polka dots
    Gingham, // crossing translucent bands
    Flowers, // five-petalled flowers
};

// The lettering of the main menu.
struct TitleTexts {
    std::string title;    // the game's name
    std::string subtitle; // the line under it
};

// One picture: its number and how it is drawn.
struct Screen {
    int number;                                                          // jdNN.dat
    void (*draw)(Canvas& cv, raster::Fonts* fonts, const TitleTexts& t); // fonts null without lettering
    bool lettering;                                                      // draws text with the fonts
};

const Rgb kWhite = {255, 255, 255};
const Rgb kCream = hex(0xFFF8EE);
const Rgb kGold = hex(0xE2BE78);
const Rgb kWood = hex(0xD9B48A);

// ---- Helpers: randomness and calm -----------------------------------------------------------

// The next number of the sequence, 0..1.
float nextRandom(Scatter& s)
{
    s.state = s.state * 1664525u + 1013904223u;
    return float((s.state >> 8) & 0xFFFF) / 65536.f;
}

float between(Scatter& s, float a, float b) { return a + (b - a) * nextRandom(s); }

// One path of two that meet end to start.
std::vector<Pt> joined(std::vector<Pt> a, const std::vector<Pt>& b)
{
    a.insert(a.end(), b.begin() + (b.empty() ? 0 : 1), b.end());
    return a;
}

// 0 deep inside the calm rectangle, rising to 1 about 150 pixels outside it.
float awayFromCalm(const Calm& c, float x, float y)
{
    if (c.x1 <= c.x0)
        return 1;
    float qx = std::max({c.x0 - x, x - c.x1, 0.f}), qy = std::max({c.y0 - y, y - c.y1, 0.f});
    float inside = std::min(std::min(x - c.x0, c.x1 - x), std::min(y - c.y0, c.y1 - y));
    float d = (qx > 0 || qy > 0) ? std::hypot(qx, qy) : -inside;
    return smooth((d + 30) / 180);
}

// A point of the picture outside the calm area (tries a few, then keeps the last).
Pt scatterPoint(Scatter& s, const Calm& c, float margin)
{
    Pt p;
    for (int tries = 0; tries < 40; ++tries) {
        p = {between(s, margin, kWidth - margin), between(s, margin, kHeight - margin)};
        if (awayFromCalm(c, p.x, p.y) > 0.85f)
            break;
    }
    return p;
}

// x wrapped into 0..p.
float wrap(float x, float p) { return x - p * std::floor(x / p); }

// How much of a fabric texture's print lies at a point, 0..1.
float texture(Texture t, float x, float y)
{
    switch (t) {
    case Texture::Dots: {
        float p = 30, h = p / 2;
        auto dot = [&](float ox, float oy) {
            float u = wrap(x + ox, p) - h, v = wrap(y + oy, p) - h;
            return 1 - smooth(std::hypot(u, v) - 3.2f);
        };
        return std::max(dot(0, 0), dot(h, h) * 0.6f);
    }
    case Texture::Lace: {
        float p = 44, h = p / 2;
        float u = wrap(x, p) - h, v = wrap(y, p) - h;
        float ring = std::abs(std::hypot(u, v) - 15);
        float corner = std::abs(std::hypot(std::abs(u) - h, std::abs(v) - h) - 15);
        float line = std::min(ring, corner);
        float dot = std::hypot(u, v);
        return std::max(1 - smooth(line - 0.4f), (1 - smooth(dot - 2.2f)) * 0.8f);
    }
    case Texture::Stripes: {
        float u = wrap(x, 26);
        return (1 - smooth(std::abs(u - 13) - 2.5f)) * 0.7f + (1 - smooth(std::abs(u - 3) - 0.4f)) * 0.5f;
    }
    case Texture::Gingham: {
        float u = wrap(x, 40), v = wrap(y, 40);
        float a = u < 20 ? 0.5f : 0.f, b = v < 20 ? 0.5f : 0.f;
        return a + b;
    }
    }
    return 0;
}

// ---- Grounds --------------------------------------------------------------------------------

// The wallpaper layer is the picture drawn twice more with a flat ground, black and white:
// while flatGround is set, drawGround lays it in place of the gradient and the fabric
// texture, the part the theme's wallpaper replaces. groundLaid tells that a picture has
// such a ground. Every later drawing blends linearly with what is under it, so the two
// drawings give each pixel's colour over black and how much of the ground shows through.
thread_local const Rgb* flatGround = nullptr;
thread_local bool groundLaid = false;

// Diagonal gradient, a soft light from the upper left, a faint fabric texture that fades
// out over the calm area and a gentle tinted vignette.
void drawGround(Canvas& cv, const Mood& m, const Calm& calm, Texture t, float strength, Pt light)
{
    groundLaid = true;
    if (flatGround)
        fillCanvas(cv, solid(*flatGround));
    else
        fillCanvas(cv, linear({0, 0}, {380, kHeight}, {{0, m.top}, {0.5f, m.middle}, {1, m.bottom}}));
    fillSoft(cv, circle(light, 40), m.light, 0.55f, 620, Blend::Screen);
    Rgb ink = lighten(m.middle, 0.55f);
    if (!flatGround)
        wash(
            cv, {0, 0, kWidth, kHeight},
            [&](float x, float y) {
                float away = awayFromCalm(calm, x, y);
                return away > 0 ? texture(t, x, y) * strength * away : 0.f;
            },
            solid(ink));
    wash(
        cv, {0, 0, kWidth, kHeight},
        [&](float x, float y) {
            float dx = (x - kWidth / 2.f) / (kWidth / 2.f), dy = (y - kHeight / 2.f) / (kHeight / 2.f);
            return 0.35f * smooth((dx * dx + dy * dy - 0.55f) / 1.4f);
        },
        solid(m.shade), Blend::Multiply);
}

// Out-of-focus discs of light scattered outside the calm area.
void drawBokeh(Canvas& cv, Scatter& s, const Calm& calm, int count, Rgb tint)
{
    for (int i = 0; i < count; ++i) {
        Pt p = scatterPoint(s, calm, -20);
        float r = between(s, 8, 34), o = between(s, 0.10f, 0.26f);
        fillSoft(cv, circle(p, r * 0.6f), lighten(tint, 0.6f), o, r * 0.5f, Blend::Screen);
        fill(cv, outline(circle(p, r * 0.85f), 0.8f), kWhite, o * 0.6f, Blend::Screen);
    }
}

// ---- Motifs --------------------------------------------------------------------------------

// A four-pointed glint with curved sides, a soft halo and a bright core.
void drawSparkle(Canvas& cv, Pt c, float size, Rgb tint, float opacity = 1)
{
    auto glint = [&](float r, float turn) {
        std::vector<Pt> pts;
        for (int i = 0; i < 48; ++i) {
            float a = 2 * kPi * float(i) / 48;
            float cx = std::cos(a), sy = std::sin(a);
            float px = r * std::copysign(std::pow(std::abs(cx), 2.6f), cx);
            float py = r * std::copysign(std::pow(std::abs(sy), 2.6f), sy);
            pts.push_back({c.x + px * std::cos(turn) - py * std::sin(turn),
                           c.y + px * std::sin(turn) + py * std::cos(turn)});
        }
        return polygon(pts);
    };
    fillSoft(cv, circle(c, size * 0.12f), lighten(tint, 0.4f), 0.55f * opacity, size * 0.8f, Blend::Screen);
    fill(cv, glint(size, 0), lighten(tint, 0.8f), opacity);
    fill(cv, glint(size * 0.5f, kPi / 4), kWhite, 0.8f * opacity);
    fill(cv, circle(c, size * 0.09f), kWhite, opacity);
}

// Glints of various sizes scattered outside the calm area.
void drawSparkles(Canvas& cv, Scatter& s, const Calm& calm, int count, Rgb tint)
{
    for (int i = 0; i < count; ++i) {
        Pt p = scatterPoint(s, calm, 20);
        drawSparkle(cv, p, between(s, 6, 16), tint, between(s, 0.6f, 0.95f));
    }
}

// A satin band along a path: darker edges, a sheen along the middle, stitches near the edges.
void drawRibbon(Canvas& cv, const std::vector<Pt>& path, float halfWidth, Rgb colour, Rgb shade,
                bool stitched)
{
    Shape band = stroke(path, halfWidth);
    Shape centre = stroke(path, 0);
    dropShadow(cv, band, 3, 6, 12, shade, 0.55f);
    fill(cv, band, [&](float x, float y) {
        float t = std::clamp(centre.distance(x, y) / halfWidth, 0.f, 1.f);
        float sheen = std::exp(-t * t * 9) * 0.35f;
        return lighten(darken(colour, 0.18f * t * t), sheen);
    });
    if (stitched)
        for (float side : {-1.f, 1.f})
            for (const Station& st : stations(path, 9)) {
                if (int(st.s / 9) % 2)
                    continue;
                Pt a{st.at.x + st.normal.x * side * (halfWidth - 4),
                     st.at.y + st.normal.y * side * (halfWidth - 4)};
                Pt b{a.x + (st.normal.y) * 3.5f, a.y - st.normal.x * 3.5f};
                fill(cv, capsule(a, b, 0.75f), lighten(colour, 0.6f), 0.9f);
            }
}

// A bow with two loops, a knot and two notched tails, turned by angle.
void drawBow(Canvas& cv, Pt c, float s, float angle, Rgb colour, Rgb shade)
{
    auto place = [&](Shape sh) { return rotated(std::move(sh), c, angle); };
    auto loop = [&](float side, float k) {
        std::vector<Pt> pts = bezier(c, {c.x + side * s * 0.35f * k, c.y - s * 0.95f * k},
                                     {c.x + side * s * 1.3f * k, c.y - s * 0.8f * k},
                                     {c.x + side * s * 1.15f * k, c.y - s * 0.05f * k}, 20);
        std::vector<Pt> back = bezier(pts.back(), {c.x + side * s * 1.05f * k, c.y + s * 0.55f * k},
                                      {c.x + side * s * 0.45f * k, c.y + s * 0.45f * k}, c, 20);
        pts.insert(pts.end(), back.begin() + 1, back.end());
        return place(polygon(pts));
    };
    auto tail = [&](float side, float len) {
        return place(polygon({{c.x - side * s * 0.05f, c.y},
                              {c.x + side * s * 0.18f, c.y + s * 0.1f},
                              {c.x + side * s * 0.62f, c.y + s * len},
                              {c.x + side * s * 0.42f, c.y + s * (len - 0.14f)},
                              {c.x + side * s * 0.26f, c.y + s * (len + 0.06f)}}));
    };
    Shape loops = unite(loop(-1, 1), loop(1, 1));
    Shape tails = unite(tail(-1, 1.25f), tail(1, 1.1f));
    dropShadow(cv, unite(loops, tails), 4, 7, 12, shade, 0.6f);
    Paint body =
        radial(c, s * 1.3f, {{0, darken(colour, 0.22f)}, {0.35f, colour}, {1, lighten(colour, 0.28f)}});
    fill(cv, tails,
         linear(c, {c.x, c.y + s * 1.2f}, {{0, darken(colour, 0.2f)}, {1, lighten(colour, 0.1f)}}));
    fill(cv, loops, body);
    fill(cv, unite(loop(-1, 0.55f), loop(1, 0.55f)), darken(colour, 0.25f), 0.35f);
    fill(cv, outline(loops, 0.6f), lighten(colour, 0.5f), 0.5f);
    Shape knot =
        place(roundedBox(c.x - s * 0.19f, c.y - s * 0.24f, c.x + s * 0.19f, c.y + s * 0.24f, s * 0.12f));
    fill(cv, knot,
         linear({c.x, c.y - s * 0.25f}, {c.x, c.y + s * 0.25f},
                {{0, lighten(colour, 0.3f)}, {1, darken(colour, 0.12f)}}));
}

// A sewing button: a domed disc with a rim, a recessed centre and two or four holes.
void drawButton(Canvas& cv, Pt c, float r, Rgb colour, int holes, Rgb shade)
{
    Shape disc = circle(c, r);
    dropShadow(cv, disc, r * 0.12f + 1, r * 0.2f + 1.5f, r * 0.45f + 2, shade, 0.7f);
    fill(cv, disc,
         radial({c.x - r * 0.35f, c.y - r * 0.4f}, r * 1.6f,
                {{0, lighten(colour, 0.35f)}, {0.6f, colour}, {1, darken(colour, 0.2f)}}));
    fill(cv, outline(circle(c, r * 0.66f), r * 0.06f), darken(colour, 0.18f), 0.5f);
    fill(cv, outline(circle({c.x, c.y + r * 0.05f}, r * 0.66f), r * 0.04f), lighten(colour, 0.5f), 0.4f);
    float h = r * 0.22f;
    std::vector<Pt> spots =
        holes == 2
            ? std::vector<Pt>{{c.x - h, c.y}, {c.x + h, c.y}}
            : std::vector<Pt>{{c.x - h, c.y - h}, {c.x + h, c.y - h}, {c.x - h, c.y + h}, {c.x + h, c.y + h}};
    for (Pt p : spots)
        fill(cv, circle(p, r * 0.1f + 0.4f), darken(colour, 0.45f));
    fill(cv, ellipse({c.x - r * 0.35f, c.y - r * 0.45f}, r * 0.28f, r * 0.14f), kWhite, 0.35f, Blend::Screen);
}

// A wooden spool of thread standing upright, with a loose end wandering off along `strand`.
void drawSpool(Canvas& cv, Pt c, float h, Rgb thread, const std::vector<Pt>& strand, Rgb shade)
{
    float fw = h * 0.4f, tw = h * 0.32f;
    Shape top = roundedBox(c.x - fw, c.y - h * 0.5f, c.x + fw, c.y - h * 0.39f, h * 0.04f);
    Shape bottom = roundedBox(c.x - fw, c.y + h * 0.39f, c.x + fw, c.y + h * 0.5f, h * 0.04f);
    Shape body = roundedBox(c.x - tw, c.y - h * 0.4f, c.x + tw, c.y + h * 0.4f, h * 0.03f);
    dropShadow(cv, unite(unite(top, bottom), body), h * 0.05f, h * 0.07f, h * 0.12f, shade, 0.6f);
    if (strand.size() >= 2) {
        dropShadow(cv, stroke(strand, 1.2f), 1, 3, 4, shade, 0.35f);
        fill(cv, stroke(strand, 1.2f), darken(thread, 0.05f));
    }
    fill(cv, body, [=](float x, float y) {
        float u = (x - (c.x - tw)) / (2 * tw);
        float roll = std::sin(u * kPi);
        float wound = 0.93f + 0.07f * std::sin(y * 2.1f + x * 0.15f);
        Rgb base = mix(darken(thread, 0.3f), thread, roll);
        base = {base.r * wound, base.g * wound, base.b * wound};
        return lighten(base, 0.4f * std::exp(-std::pow((u - 0.32f) * 6, 2.f)));
    });
    Paint wood = linear({c.x - fw, 0}, {c.x + fw, 0},
                        {{0, darken(kWood, 0.15f)}, {0.35f, lighten(kWood, 0.3f)}, {1, darken(kWood, 0.2f)}});
    fill(cv, top, wood);
    fill(cv, bottom, wood);
    fill(cv, outline(top, 0.5f), darken(kWood, 0.3f), 0.5f);
    fill(cv, outline(bottom, 0.5f), darken(kWood, 0.3f), 0.5f);
}

// A rectangle with pinked (zigzag) edges, turned by angle about its centre.
Shape pinkedRect(Pt c, float hw, float hh, float tooth, float angle)
{
    std::vector<Pt> pts;
    auto edge = [&](Pt a, Pt b, Pt out) {
        float len = std::hypot(b.x - a.x, b.y - a.y);
        int n = std::max(1, int(std::lround(len / tooth)));
        for (int i = 0; i < n; ++i) {
            float t = float(i) / float(n), m = (float(i) + 0.5f) / float(n);
            pts.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            pts.push_back({a.x + (b.x - a.x) * m + out.x * tooth * 0.45f,
                           a.y + (b.y - a.y) * m + out.y * tooth * 0.45f});
        }
    };
    edge({c.x - hw, c.y - hh}, {c.x + hw, c.y - hh}, {0, -1});
    edge({c.x + hw, c.y - hh}, {c.x + hw, c.y + hh}, {1, 0});
    edge({c.x + hw, c.y + hh}, {c.x - hw, c.y + hh}, {0, 1});
    edge({c.x - hw, c.y + hh}, {c.x - hw, c.y - hh}, {-1, 0});
    return rotated(polygon(pts), c, angle);
}

// The printed pattern of a fabric in its own (turned) coordinates.
Paint fabric(Weave w, Rgb base, Rgb print, Pt c, float angle)
{
    float cs = std::cos(angle), sn = std::sin(angle);
    return [=](float x, float y) {
        float dx = x - c.x, dy = y - c.y;
        float u = dx * cs + dy * sn, v = -dx * sn + dy * cs;
        float weave = 0.97f + 0.03f * std::sin(u * 2.4f) * std::sin(v * 2.4f);
        Rgb b = {base.r * weave, base.g * weave, base.b * weave};
        float k = 0;
        switch (w) {
        case Weave::Plain:
            break;
        case Weave::Stripes:
            k = 1 - smooth(std::abs(std::fmod(u + 1000, 14.f) - 7) - 2.5f);
            break;
        case Weave::Dots: {
            float p = 14, a = std::fmod(u + 1000, p) - p / 2,
                  bb = std::fmod(v + 1000 + (int((u + 1000) / p) % 2) * p / 2, p) - p / 2;
            k = 1 - smooth(std::hypot(a, bb) - 2.6f);
            break;
        }
        case Weave::Gingham: {
            float a = std::fmod(u + 1000, 16.f) < 8 ? 0.5f : 0.f,
                  bb = std::fmod(v + 1000, 16.f) < 8 ? 0.5f : 0.f;
            k = a + bb;
            break;
        }
        case Weave::Flowers: {
            float p = 22, a = std::fmod(u + 1000, p) - p / 2, bb = std::fmod(v + 1000, p) - p / 2;
            float r = std::hypot(a, bb), th = std::atan2(bb, a);
            float petal = 4.5f + 2.2f * std::cos(5 * th);
            k = (1 - smooth(r - petal)) * 0.9f;
            if (r < 1.8f)
                k = 0.3f;
            break;
        }
        }
        return mix(b, print, k);
    };
}

// A fabric swatch with pinked edges and its print, lying turned by angle.
void drawSwatch(Canvas& cv, Pt c, float hw, float hh, float angle, Weave w, Rgb base, Rgb print, Rgb shade)
{
    Shape cloth = pinkedRect(c, hw, hh, 9, angle);
    dropShadow(cv, cloth, 3, 6, 10, shade, 0.55f);
    fill(cv, cloth, fabric(w, base, print, c, angle));
    // A light fold across one corner reads as cloth rather than card.
    fill(cv,
         intersect(cloth, rotated(roundedBox(c.x - hw * 2, c.y - hh * 2, c.x + hw * 2, c.y - hh * 0.3f, 0), c,
                                  angle + 0.5f)),
         kWhite, 0.12f, Blend::Screen);
}

// Open scissors: two steel blades crossing at the pivot and two coloured finger rings,
// the blades pointing along `angle` (radians, screen direction).
void drawScissors(Canvas& cv, Pt pivot, float size, float angle, Rgb grip, Rgb shade)
{
    float k = size / 130;
    auto local = [&](float x, float y) { return Pt{pivot.x + x * k, pivot.y + y * k}; };
    Shape metal = circle(pivot, 1), rings = circle(pivot, 1);
    for (float side : {-1.f, 1.f}) {
        float open = side * 0.13f;
        Shape blade = polygon({local(16, side * 3), local(0, side * 9), local(-70, side * 6),
                               local(-130, side * 0.5f), local(-60, -side * 1), local(0, -side * 3)});
        metal = unite(metal, rotated(blade, pivot, open));
        Shape ring = outline(ellipse(local(62, -side * 24), 22 * k, 15 * k), 4.5f * k);
        Shape shank = capsule(local(4, 0), local(44, -side * 18), 4.5f * k);
        rings = unite(rings, rotated(unite(ring, shank), pivot, open));
    }
    float turn = angle - kPi; // the local blades point along -x
    metal = rotated(metal, pivot, turn);
    rings = rotated(rings, pivot, turn);
    dropShadow(cv, unite(metal, rings), 4, 8, 10, shade, 0.6f);
    fill(cv, rings, radial(pivot, size * 0.8f, {{0, lighten(grip, 0.2f)}, {1, darken(grip, 0.15f)}}));
    fill(cv, outline(rings, 0.6f), darken(grip, 0.3f), 0.5f);
    Pt tip{pivot.x + size * std::cos(angle), pivot.y + size * std::sin(angle)};
    fill(cv, metal,
         linear(pivot, tip,
                {{0, hex(0xC3CAD6)}, {0.4f, hex(0xF4F6FA)}, {0.7f, hex(0xB9C1CE)}, {1, hex(0xE6EAF0)}}));
    fill(cv, outline(metal, 0.6f), hex(0x8F97A6), 0.7f);
    fill(cv, circle(pivot, 5 * k + 2), hex(0xA2A9B6));
    fill(cv, circle({pivot.x - 1, pivot.y - 1}, 2 * k + 0.8f), kWhite, 0.8f);
}

// A pin with a round glass head.
void drawPin(Canvas& cv, Pt head, float len, float angle, Rgb colour, Rgb shade)
{
    Pt tip{head.x + len * std::cos(angle), head.y + len * std::sin(angle)};
    dropShadow(cv, capsule(head, tip, 0.8f), 2, 3, 3, shade, 0.5f);
    fill(cv, capsule(head, tip, 0.8f), linear(head, tip, {{0, hex(0xC9CDD6)}, {1, hex(0x8D93A2)}}));
    float r = len * 0.13f + 2;
    dropShadow(cv, circle(head, r), 1.5f, 2.5f, 4, shade, 0.6f);
    fill(cv, circle(head, r),
         radial({head.x - r * 0.4f, head.y - r * 0.4f}, r * 1.6f,
                {{0, lighten(colour, 0.6f)}, {0.5f, colour}, {1, darken(colour, 0.25f)}}));
}

// A tape measure along a path: a cream band with ticks every few pixels and a brass tab.
void drawTapeMeasure(Canvas& cv, const std::vector<Pt>& path, float halfWidth, Rgb colour, Rgb shade)
{
    Shape band = stroke(path, halfWidth);
    dropShadow(cv, band, 2, 5, 9, shade, 0.5f);
    fill(cv, band, colour);
    fill(cv, outline(band, 0.6f), darken(colour, 0.25f), 0.7f);
    Rgb ink = darken(colour, 0.55f);
    for (const Station& st : stations(path, 5)) {
        int n = int(std::lround(st.s / 5));
        float len = n % 10 == 0 ? halfWidth * 1.1f : n % 5 == 0 ? halfWidth * 0.75f : halfWidth * 0.45f;
        Pt a{st.at.x + st.normal.x * halfWidth, st.at.y + st.normal.y * halfWidth};
        Pt b{a.x - st.normal.x * len, a.y - st.normal.y * len};
        fill(cv, capsule(a, b, 0.55f), ink, 0.8f);
        if (n % 10 == 0) {
            Pt d{st.at.x - st.normal.x * halfWidth * 0.45f, st.at.y - st.normal.y * halfWidth * 0.45f};
            fill(cv, circle(d, 1.3f), ink, 0.7f);
        }
    }
    Pt end = path.front(), next = path[std::min<std::size_t>(4, path.size() - 1)];
    float a = std::atan2(next.y - end.y, next.x - end.x);
    Shape tab = rotated(
        roundedBox(end.x - 7, end.y - halfWidth - 1.5f, end.x + 5, end.y + halfWidth + 1.5f, 2), end, a);
    fill(cv, tab,
         linear({end.x, end.y - halfWidth}, {end.x, end.y + halfWidth},
                {{0, lighten(kGold, 0.4f)}, {1, darken(kGold, 0.25f)}}));
}

DressCut dressCut(int style)
{
    switch (style) {
    case 1:
        return {0.34f, 0.92f, 0.5f, true}; // A-line day dress
    case 2:
        return {0.36f, 1.0f, 0.36f, false}; // long slim gown
    default:
        return {0.33f, 0.9f, 0.6f, false}; // full party dress
    }
}

// A dress of the given style: top centre of the neckline at `top`, s pixels per unit.
Shape dressShape(Pt top, float s, int style)
{
    DressCut k = dressCut(style);
    std::vector<Pt> right;
    auto add = [&](std::vector<Pt> seg) {
        right.insert(right.end(), seg.begin() + (right.empty() ? 0 : 1), seg.end());
    };
    add(bezier({0.1f, 0}, {0.14f, -0.01f}, {0.18f, -0.01f}, {0.19f, 0.01f}, 3));
    add(bezier({0.19f, 0.01f}, {0.22f, 0.06f}, {0.19f, 0.11f}, {0.17f, 0.14f}, 5));
    add(bezier({0.17f, 0.14f}, {0.18f, 0.22f}, {0.13f, k.waist - 0.06f}, {0.13f, k.waist}, 6));
    add(bezier({0.13f, k.waist}, {0.2f, k.waist + 0.12f}, {k.flare * 0.92f, k.hem - 0.22f}, {k.flare, k.hem},
               10));
    std::vector<Pt> pts;
    auto put = [&](Pt p) { pts.push_back({top.x + p.x * s, top.y + p.y * s}); };
    for (Pt p : right)
        put(p);
    // The hem swings gently in soft scallops.
    int scallops = style == 2 ? 5 : 7;
    for (int i = 1; i < 32; ++i) {
        float t = float(i) / 32, x = k.flare * (1 - 2 * t);
        float y = k.hem + 0.035f * std::sin(t * kPi) + 0.018f * std::abs(std::sin(t * kPi * float(scallops)));
        put({x, y});
    }
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        put({-it->x, it->y});
    for (Pt p : bezier({-0.1f, 0}, {-0.08f, 0.06f}, {-0.02f, 0.07f}, {0, 0.05f}, 4))
        put(p);
    for (Pt p : bezier({0, 0.05f}, {0.02f, 0.07f}, {0.08f, 0.06f}, {0.1f, 0}, 4))
        put(p);
    Shape dress = polygon(pts);
    if (k.sleeves)
        for (float side : {-1.f, 1.f})
            dress =
                unite(dress, ellipse({top.x + side * 0.215f * s, top.y + 0.05f * s}, 0.075f * s, 0.06f * s));
    return dress;
}

// A dress with soft folds in the skirt, a waist ribbon with a small bow and a lace hem.
void drawDress(Canvas& cv, Pt top, float s, int style, Rgb colour, Rgb shade, float opacity = 1)
{
    DressCut k = dressCut(style);
    Shape d = dressShape(top, s, style);
    dropShadow(cv, d, 4, 7, 12, shade, 0.5f * opacity);
    float waistY = top.y + k.waist * s;
    fill(
        cv, d,
        [=](float x, float y) {
            float u = (x - top.x) / s, v = (y - waistY) / s;
            float depth = smooth(v / (k.hem - k.waist));
            float folds = 0.5f + 0.5f * std::cos(u * 34 / (0.4f + depth));
            Rgb c = y < waistY ? lighten(colour, 0.08f)
                               : mix(colour, darken(colour, 0.16f), folds * depth * 0.8f);
            return lighten(c, 0.2f * std::exp(-std::pow((u + 0.08f) * 5, 2.f)));
        },
        opacity);
    Shape hem = cut(d, moved(d, 0, -0.045f * s));
    fill(cv, intersect(hem, roundedBox(top.x - s, waistY + 0.2f * s, top.x + s, top.y + 1.2f * s, 0)),
         lighten(colour, 0.75f), 0.85f * opacity);
    fill(cv, intersect(d, roundedBox(top.x - s, waistY - 0.028f * s, top.x + s, waistY + 0.018f * s, 0)),
         darken(colour, 0.22f), 0.75f * opacity);
    fill(cv, outline(d, 0.6f), darken(colour, 0.25f), 0.45f * opacity);
    if (s >= 100)
        drawBow(cv, {top.x, waistY - 0.005f * s}, 0.06f * s, 0, darken(colour, 0.1f), shade);
}

// A hanger: hook, and the shoulder bar whose middle is at `neck`.
void drawHanger(Canvas& cv, Pt neck, float w, Rgb colour, Rgb shade)
{
    std::vector<Pt> hook;
    for (int i = 0; i <= 24; ++i) {
        float a = kPi * 1.1f * float(i) / 24 - kPi * 0.15f;
        hook.push_back({neck.x + 7 * std::cos(a), neck.y - 22 - 7 * std::sin(a)});
    }
    hook.push_back({neck.x, neck.y - 8});
    std::reverse(hook.begin(), hook.end());
    Shape bar =
        unite(stroke(hook, 1.3f),
              stroke({{neck.x - w, neck.y + 10}, {neck.x, neck.y - 8}, {neck.x + w, neck.y + 10}}, 2.2f));
    dropShadow(cv, bar, 2, 4, 5, shade, 0.5f);
    fill(cv, bar, colour);
}

// A dress form on a stand: the torso with seam lines, the neck knob, the pole and the feet.
void drawDressForm(Canvas& cv, Pt neck, float s, Rgb linen, Rgb shade)
{
    auto at = [&](float x, float y) { return Pt{neck.x + x * s, neck.y + y * s}; };
    std::vector<Pt> right;
    auto add = [&](std::vector<Pt> seg) {
        right.insert(right.end(), seg.begin() + (right.empty() ? 0 : 1), seg.end());
    };
    add(bezier({7, 0}, {7, 8}, {7, 14}, {8, 20}, 6));
    add(bezier({8, 20}, {22, 24}, {46, 26}, {54, 40}, 12));
    add(bezier({54, 40}, {60, 50}, {56, 62}, {50, 72}, 10));
    add(bezier({50, 72}, {54, 96}, {52, 118}, {44, 140}, 12));
    add(bezier({44, 140}, {38, 156}, {34, 166}, {35, 176}, 10));
    add(bezier({35, 176}, {36, 196}, {52, 212}, {54, 236}, 12));
    std::vector<Pt> pts;
    for (Pt p : right)
        pts.push_back(at(p.x, p.y));
    for (Pt p : bezier({54, 236}, {30, 246}, {-30, 246}, {-54, 236}, 16))
        pts.push_back(at(p.x, p.y));
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        pts.push_back(at(-it->x, it->y));
    Shape torso = polygon(pts);

    Pt base = at(0, 380);
    Shape pole = capsule(at(0, 240), base, 3.2f * s / 1.6f);
    Shape feet = unite(capsule(base, at(-62, 400), 3 * s / 1.6f), capsule(base, at(62, 400), 3 * s / 1.6f));
    feet = unite(feet, capsule(base, at(0, 394), 3 * s / 1.6f));
    Shape stand = unite(pole, feet);
    dropShadow(cv, unite(torso, stand), 6, 10, 18, shade, 0.55f);
    fillSoft(cv, ellipse(at(0, 402), 70 * s, 7 * s), shade, 0.45f, 14, Blend::Multiply);
    Paint wood = linear(at(-4, 0), at(4, 0),
                        {{0, darken(kWood, 0.25f)}, {0.4f, lighten(kWood, 0.25f)}, {1, darken(kWood, 0.3f)}});
    fill(cv, stand, wood);
    for (float x : {-62.f, 62.f, 0.f})
        fill(cv, circle(at(x, x == 0 ? 394.f : 400.f), 4.5f * s / 1.6f), darken(kWood, 0.35f));
    fill(cv, roundedBox(at(-10, 236).x, at(0, 236).y, at(10, 0).x, at(0, 252).y, 3), wood);

    fill(cv, torso, [=](float x, float y) {
        float u = (x - neck.x) / (56 * s);
        float light =
            0.2f * std::exp(-std::pow((u + 0.25f) * 2.2f, 2.f)) - 0.14f * smooth(std::abs(u) * 1.4f - 0.3f);
        Rgb c = light > 0 ? lighten(linen, light) : darken(linen, -light);
        float weave = 0.985f + 0.015f * std::sin(x * 3.1f) * std::sin(y * 3.1f);
        return Rgb{c.r * weave, c.g * weave, c.b * weave};
    });
    // Princess seams and the centre front.
    for (float side : {-1.f, 1.f}) {
        std::vector<Pt> seam;
        for (Pt p : bezier({30, 26}, {26, 80}, {30, 120}, {20, 176}, 16))
            seam.push_back(at(side * p.x, p.y));
        for (Pt p : bezier({20, 176}, {22, 200}, {30, 220}, {32, 240}, 10))
            seam.push_back(at(side * p.x, p.y));
        fill(cv, intersect(torso, stroke(seam, 0.8f)), darken(linen, 0.25f), 0.6f);
    }
    fill(cv, intersect(torso, stroke({at(0, 24), at(0, 244)}, 0.6f)), darken(linen, 0.2f), 0.45f);
    fill(cv, outline(torso, 0.7f), darken(linen, 0.3f), 0.5f);
    Shape knob = ellipse(at(0, -2), 9 * s, 5 * s);
    fill(cv, unite(roundedBox(at(-7, -2).x, at(0, -2).y, at(7, 0).x, at(0, 6).y, 2), knob),
         radial(at(-3, -4), 12 * s, {{0, lighten(kWood, 0.35f)}, {1, darken(kWood, 0.25f)}}));
}

// Lace trim along the top or bottom edge: a band with eyelets and pierced scallops.
void drawLaceEdge(Canvas& cv, float y, bool top, Rgb colour, float opacity, Rgb shade)
{
    float dir = top ? 1.f : -1.f, p = 38, r = 19;
    Shape band = roundedBox(-10, top ? -10.f : y, kWidth + 10, top ? y : kHeight + 10.f, 0);
    Distance scallops = [=](float x, float yy) {
        float u = std::fmod(x + 8 * p, p) - p / 2;
        return std::hypot(u, yy - y) - r;
    };
    Distance holes = [=](float x, float yy) {
        float u = std::fmod(x + 8 * p, p) - p / 2;
        float big = std::hypot(u, yy - (y + dir * 7)) - 4.2f;
        float ring = 1e9f;
        for (int k = -2; k <= 2; ++k) {
            float a = kPi / 2 + float(k) * 0.55f;
            ring = std::min(ring,
                            std::hypot(u - 13.5f * std::cos(a), yy - (y + dir * 13.5f * std::sin(a))) - 1.7f);
        }
        float v = std::fmod(x + 8 * p + p / 2, p) - p / 2;
        float eyelet = std::hypot(v, yy - (y - dir * 9)) - 3;
        return std::min({big, ring, eyelet});
    };
    Bounds b{-10, top ? -10.f : y - r, kWidth + 10.f, top ? y + r : kHeight + 10.f};
    Shape lace = cut(unite(band, field(scallops, b)), field(holes, b));
    dropShadow(cv, lace, 0, 4 * dir, 8, shade, 0.5f * opacity);
    fill(cv, lace, colour, opacity);
    fill(cv, field([=](float x, float yy) { return std::abs(yy - (y - dir * 18)) - 0.7f; }, b),
         darken(colour, 0.12f), 0.5f * opacity);
}

// Lettering in the Mincho face at any height: drawn white on black, its coverage cropped
// to the ink with room kept around it for outlines and glows.
Mask letteringMask(raster::Fonts& f, const std::string& text, int pixelHeight)
{
    raster::Font& font = f.font[kLetteringFont];
    font.style.pixelHeight = pixelHeight;
    font.style.bold = true;
    font.ascent = pixelHeight * 7 / 8;
    font.descent = pixelHeight - font.ascent;
    font.glyphs.clear();
    int pad = pixelHeight / 2 + 24;
    int w = raster::textWidth(f, kLetteringFont, text) + 2 * pad, h = pixelHeight + 2 * pad;
    raster::Surface s = raster::makeSurface(w, h);
    raster::drawText(f, s, text, pad, pad, 1, kLetteringFont, raster::rgb(255, 255, 255));
    // Crop to the ink with the padding kept for outlines and glows.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (raster::red(raster::readPixel(s, x, y)) > 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return {};
    int keep = 24;
    x0 = std::max(0, x0 - keep), y0 = std::max(0, y0 - keep), x1 = std::min(w - 1, x1 + keep),
    y1 = std::min(h - 1, y1 + keep);
    Mask m = makeMask(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            m.alpha[std::size_t(y) * std::size_t(m.width) + std::size_t(x)] =
                float(raster::red(raster::readPixel(s, x0 + x, y0 + y))) / 255.f;
    return m;
}

// ---- The title of the main menu ----------------------------------------------------------

// The title and subtitle from string 1 of the string table written earlier in the run
// (the two are separated by an ideographic space), or the built-in texts.
TitleTexts readTitle(const Context& c)
{
    TitleTexts t{"ドレスアップ・アトリエ", "～わたしだけの一着～"};
    base::StringTable table;
    if (!base::loadStringTable(table, c.out / "strings.txt") || !base::hasText(table, 1))
        return t;
    const std::string& whole = base::text(table, 1);
    std::size_t gap = whole.find("\xE3\x80\x80"); // the ideographic space between the two
    if (gap == std::string::npos) {
        t.title = whole;
        t.subtitle.clear();
    } else {
        t.title = whole.substr(0, gap);
        t.subtitle = whole.substr(gap + 3);
    }
    return t;
}

// A ribbon banner centred at c: the front band with folded, notched tails behind it.
void drawBanner(Canvas& cv, Pt c, float hw, float hh, Rgb colour, Rgb shade)
{
    for (float side : {-1.f, 1.f}) {
        float x0 = c.x + side * (hw - 18), x1 = c.x + side * (hw + 52);
        Shape tail = polygon({{x0, c.y - hh + 12},
                              {x1, c.y - hh + 12},
                              {x1 - side * 16, c.y + 12},
                              {x1, c.y + hh + 12},
                              {x0, c.y + hh + 12}});
        dropShadow(cv, tail, 2, 5, 8, shade, 0.5f);
        fill(cv, tail,
             linear({0, c.y - hh}, {0, c.y + hh + 12},
                    {{0, darken(colour, 0.12f)}, {1, darken(colour, 0.3f)}}));
        Shape fold = polygon({{c.x + side * (hw - 18), c.y + hh},
                              {c.x + side * hw, c.y + hh},
                              {c.x + side * (hw - 18), c.y + hh + 12}});
        fill(cv, fold, darken(colour, 0.45f));
    }
    Shape front = roundedBox(c.x - hw, c.y - hh, c.x + hw, c.y + hh, 3);
    dropShadow(cv, front, 2, 5, 10, shade, 0.6f);
    fill(cv, front,
         linear({0, c.y - hh}, {0, c.y + hh},
                {{0, lighten(colour, 0.3f)}, {0.45f, colour}, {1, darken(colour, 0.12f)}}));
    for (float dy : {-hh + 5, hh - 5})
        for (float x = c.x - hw + 8; x < c.x + hw - 8; x += 10)
            fill(cv, capsule({x, c.y + dy}, {x + 5, c.y + dy}, 0.7f), lighten(colour, 0.65f), 0.9f);
}

// Lettering with a soft shadow, a wide glow, a white rim, a thin coloured line and a
// gradient face with a highlight on its upper edges; (x, y) is the mask's top-left corner.
void drawTitleLettering(Canvas& cv, const Mask& m, int x, int y, Rgb faceTop, Rgb faceBottom, Rgb line,
                        float rim)
{
    Mask rimMask = grownMask(m, rim);
    Mask lineMask = grownMask(m, std::max(1.5f, rim * 0.4f));
    Mask glow = grownMask(m, rim + 2);
    blurMask(glow, int(rim * 1.8f));
    Mask shadow = rimMask;
    blurMask(shadow, int(rim * 0.9f));
    fillMask(cv, shadow, x + 2, y + int(rim * 0.9f), solid(hex(0xB88AA6)), 0.55f, Blend::Multiply);
    fillMask(cv, glow, x, y, solid(kWhite), 0.9f, Blend::Screen);
    fillMask(cv, rimMask, x, y, solid(kWhite));
    fillMask(cv, lineMask, x, y, solid(line));
    float top = float(y), height = float(m.height);
    fillMask(cv, m, x, y,
             linear({0, top + height * 0.3f}, {0, top + height * 0.72f},
                    {{0, faceTop}, {0.5f, mix(faceTop, faceBottom, 0.5f)}, {1, faceBottom}}));
    // Upper-edge highlight: the face minus itself moved down two pixels.
    Mask edge = makeMask(m.width, m.height);
    for (int yy = 2; yy < m.height; ++yy)
        for (int xx = 0; xx < m.width; ++xx) {
            std::size_t i = std::size_t(yy) * std::size_t(m.width) + std::size_t(xx);
            edge.alpha[i] = std::max(0.f, m.alpha[i] - m.alpha[i - 2 * std::size_t(m.width)]);
        }
    fillMask(cv, edge, x, y, solid(kWhite), 0.55f);
}

// ---- Screens ---------------------------------------------------------------------------------

// The title screen: ribbons, a dress form and a hanging dress, swatches and the lettering
// above the menu panel.
void drawMainMenu(Canvas& cv, raster::Fonts* fonts, const TitleTexts& t)
{
    Mood m{hex(0xF7D9E3), hex(0xF6E6EA), hex(0xDCD4EF), hex(0xFFF4E8), hex(0xE98AA7), hex(0xD9C2D6)};
    Calm calm{340, 190, 684, 664}; // the menu panel, x 356..668, y 204..648
    Scatter s{6};
    drawGround(cv, m, calm, Texture::Lace, 0.22f, {300, 60});
    drawBokeh(cv, s, calm, 26, m.light);
    // Ribbons sweeping in from the upper corners.
    drawRibbon(cv, bezier({-40, 330}, {50, 250}, {70, 120}, {210, -30}, 40), 17, m.accent, m.shade, true);
    drawRibbon(cv, bezier({kWidth + 40, 380}, {960, 280}, {965, 120}, {830, -30}, 40), 14, hex(0xC8B6E6),
               m.shade, true);
    drawLaceEdge(cv, 740, false, kWhite, 0.8f, m.shade);
    // Left: the dress form with a tape measure round its neck and a bow.
    Pt neck{168, 232};
    drawDressForm(cv, neck, 1.15f, hex(0xF5EBE1), m.shade);
    drawTapeMeasure(cv,
                    bezier({neck.x - 6, neck.y + 24}, {neck.x - 16, neck.y + 80}, {neck.x - 30, neck.y + 130},
                           {neck.x - 24, neck.y + 196}, 30),
                    7, hex(0xF6E3A0), m.shade);
    drawTapeMeasure(cv,
                    bezier({neck.x + 8, neck.y + 24}, {neck.x + 18, neck.y + 90}, {neck.x + 30, neck.y + 150},
                           {neck.x + 22, neck.y + 226}, 30),
                    7, hex(0xF6E3A0), m.shade);
    drawBow(cv, {neck.x, neck.y + 204}, 24, -0.08f, m.accent, m.shade);
    drawSpool(cv, {282, 692}, 58, hex(0xE98AA7), bezier({300, 684}, {320, 700}, {318, 728}, {350, 730}, 20),
              m.shade);
    drawButton(cv, {48, 690}, 15, hex(0xA9D9CB), 4, m.shade);
    drawButton(cv, {62, 730}, 10, hex(0xF4C9A0), 2, m.shade);
    // Right: a dress on a hanger, fabric swatches, pins and a button.
    drawHanger(cv, {866, 236}, 56, hex(0xD8B48E), m.shade);
    drawDress(cv, {866, 248}, 176, 1, hex(0xF3BFD0), m.shade);
    drawSwatch(cv, {905, 500}, 70, 52, 0.22f, Weave::Gingham, hex(0xF7E2EA), hex(0xEBA6BE), m.shade);
    drawSwatch(cv, {850, 596}, 68, 50, -0.16f, Weave::Dots, hex(0xD9EFE8), kWhite, m.shade);
    drawSwatch(cv, {945, 660}, 62, 46, 0.1f, Weave::Flowers, hex(0xFBF1DC), hex(0xF1B7C6), m.shade);
    drawPin(cv, {832, 552}, 34, 0.9f, hex(0xE98AA7), m.shade);
    drawPin(cv, {925, 616}, 30, 2.1f, hex(0x9BC7EA), m.shade);
    drawButton(cv, {770, 705}, 13, hex(0xF7D27E), 4, m.shade);
    drawSparkles(cv, s, calm, 16, m.light);

    if (!fonts)
        return;
    const float titleY = 70, bannerY = 146;
    Mask title = letteringMask(*fonts, t.title, 76);
    if (!title.alpha.empty()) {
        int x = (kWidth - title.width) / 2, y = int(titleY) - title.height / 2;
        drawTitleLettering(cv, title, x, y, hex(0xE0668F), hex(0x8E3A74), hex(0xF2B8C9), 7);
    }
    if (!t.subtitle.empty()) {
        Mask sub = letteringMask(*fonts, t.subtitle, 26);
        if (!sub.alpha.empty()) {
            float hw = float(sub.width) / 2 + 4;
            drawBanner(cv, {kWidth / 2.f, bannerY}, hw, 19, hex(0xE98AA7), m.shade);
            Mask rimMask = grownMask(sub, 1.6f);
            int x = (kWidth - sub.width) / 2, y = int(bannerY) - sub.height / 2;
            fillMask(cv, rimMask, x, y, solid(hex(0xB4456F)), 0.8f);
            fillMask(cv, sub, x, y, solid(kWhite));
        }
    }
    drawSparkle(cv, {250, 40}, 18, m.light);
    drawSparkle(cv, {786, 104}, 14, m.light);
    drawSparkle(cv, {760, 24}, 9, m.light);
}

// Character choice: bunting of five fabrics, dresses on hangers at the sides, spools.
void drawCharacterChoice(Canvas& cv, raster::Fonts*, const TitleTexts&)
{
    Mood m{hex(0xFBE3D6), hex(0xF9EEE4), hex(0xF1D9DF), hex(0xFFF6EC), hex(0xF0A08C), hex(0xE2C6BE)};
    Calm calm{270, 130, 754, 662}; // the panel, x 284..740, y 144..648
    Scatter s{7};
    drawGround(cv, m, calm, Texture::Dots, 0.3f, {512, 20});
    drawBokeh(cv, s, calm, 22, m.light);
    // Bunting of five fabrics across the top, one for each heroine.
    std::vector<Pt> cord = bezier({-20, 22}, {300, 74}, {724, 74}, {kWidth + 20, 22}, 60);
    fill(cv, stroke(cord, 1.4f), hex(0xC99A8A));
    const Rgb flags[5] = {hex(0xF4B6C8), hex(0xA9B8D8), hex(0xAFDCB8), hex(0xF6DA9A), hex(0xD9CCEA)};
    const Weave weaves[5] = {Weave::Dots, Weave::Stripes, Weave::Gingham, Weave::Flowers, Weave::Dots};
    std::vector<Station> st = stations(cord, 76);
    for (std::size_t i = 1; i + 1 < st.size(); ++i) {
        Pt a = st[i].at;
        Pt b = i + 1 < st.size() ? st[i + 1].at : a;
        float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        Pt l{a.x + dx / len * 6, a.y + dy / len * 6}, r{a.x + dx / len * 62, a.y + dy / len * 62};
        Pt tip{(l.x + r.x) / 2, (l.y + r.y) / 2 + 58};
        Shape flag = polygon({l, r, tip});
        int k = int(i) % 5;
        dropShadow(cv, flag, 3, 6, 9, m.shade, 0.5f);
        fill(cv, flag, fabric(weaves[k], flags[k], lighten(flags[k], 0.6f), tip, 0.3f));
        fill(cv, outline(flag, 0.6f), darken(flags[k], 0.15f), 0.6f);
    }
    drawLaceEdge(cv, 735, false, kWhite, 0.75f, m.shade);
    // Spools and buttons in the lower corners, hangers with dresses at the sides.
    drawHanger(cv, {118, 250}, 58, hex(0xD8B48E), m.shade);
    drawDress(cv, {118, 262}, 190, 1, hex(0xF2B5C4), m.shade);
    drawHanger(cv, {906, 250}, 58, hex(0xD8B48E), m.shade);
    drawDress(cv, {906, 262}, 190, 3, hex(0xB7D3EE), m.shade);
    drawSpool(cv, {90, 650}, 70, hex(0xAFDCB8), bezier({112, 640}, {150, 620}, {170, 700}, {220, 690}, 20),
              m.shade);
    drawSpool(cv, {936, 655}, 64, hex(0xF6DA9A), bezier({915, 650}, {880, 640}, {870, 700}, {820, 706}, 20),
              m.shade);
    drawButton(cv, {180, 720}, 12, hex(0xF4B6C8), 4, m.shade);
    drawButton(cv, {850, 728}, 11, hex(0xD9CCEA), 2, m.shade);
    drawSparkles(cv, s, calm, 14, m.light);
}

// Interlude: a dreamy sky with rays, clouds and drifting music notes, gentle under the iris.
void drawInterlude(Canvas& cv, raster::Fonts*, const TitleTexts&)
{
    Mood m{hex(0xD7D8F2), hex(0xF1DDEC), hex(0xFBE6DA), hex(0xFFF3F6), hex(0xE8A3C0), hex(0xD5C8E3)};
    Calm calm{316, 308, 708, 460}; // the panel, x 332..692, y 324..444
    Scatter s{8};
    drawGround(cv, m, calm, Texture::Stripes, 0.1f, {512, 300});
    // Light rays from the middle and soft clouds below.
    for (int i = 0; i < 14; ++i) {
        float a = 2 * kPi * float(i) / 14 + 0.1f;
        Pt c{512, 330};
        Shape ray = polygon({c,
                             {c.x + 900 * std::cos(a - 0.06f), c.y + 900 * std::sin(a - 0.06f)},
                             {c.x + 900 * std::cos(a + 0.06f), c.y + 900 * std::sin(a + 0.06f)}});
        fillSoft(cv, ray, kWhite, 0.14f, 30, Blend::Screen);
    }
    fillSoft(cv, circle({512, 330}, 90), kWhite, 0.45f, 260, Blend::Screen);
    // Two banks of fluffy clouds along the bottom, the far one tinted.
    for (int layer = 0; layer < 2; ++layer) {
        float base = layer == 0 ? 690.f : 736.f;
        Rgb top = layer == 0 ? hex(0xFBEFF6) : kWhite, under = layer == 0 ? hex(0xE9D6EC) : hex(0xF6E6EE);
        for (int i = 0; i < 8; ++i) {
            float x = -60 + float(i) * 160 + between(s, -30, 30) + float(layer) * 70, r = between(s, 46, 66);
            Shape cloud =
                unite(unite(circle({x, base}, r), circle({x + r * 0.95f, base + r * 0.2f}, r * 0.72f)),
                      unite(circle({x - r * 0.9f, base + r * 0.25f}, r * 0.62f),
                            roundedBox(x - r * 1.5f, base + r * 0.2f, x + r * 1.6f, base + r * 2, r * 0.5f)));
            fillSoft(cv, cloud, kWhite, 0.5f, 18, Blend::Screen);
            fill(cv, cloud, linear({0, base - r}, {0, base + r}, {{0, top}, {1, under}}), 0.92f);
        }
    }
    drawBokeh(cv, s, calm, 30, m.light);
    // Music notes drifting up on both sides.
    auto note = [&](Pt c, float sz, float tilt, bool pair, Rgb col) {
        Shape head = rotated(ellipse(c, sz * 0.42f, sz * 0.3f), c, -0.4f);
        Shape stem =
            capsule({c.x + sz * 0.36f, c.y - sz * 0.05f}, {c.x + sz * 0.36f, c.y - sz * 1.5f}, sz * 0.06f);
        Shape shape = unite(head, stem);
        if (pair) {
            Pt d{c.x + sz * 0.9f, c.y - sz * 0.2f};
            shape = unite(shape, rotated(ellipse(d, sz * 0.42f, sz * 0.3f), d, -0.4f));
            shape = unite(shape, capsule({d.x + sz * 0.36f, d.y - sz * 0.05f},
                                         {d.x + sz * 0.36f, d.y - sz * 1.5f}, sz * 0.06f));
            shape = unite(shape, capsule({c.x + sz * 0.36f, c.y - sz * 1.45f},
                                         {d.x + sz * 0.36f, d.y - sz * 1.65f}, sz * 0.13f));
        } else {
            shape = unite(
                shape,
                stroke(bezier({c.x + sz * 0.36f, c.y - sz * 1.5f}, {c.x + sz * 0.9f, c.y - sz * 1.1f},
                              {c.x + sz * 0.75f, c.y - sz * 0.7f}, {c.x + sz * 0.95f, c.y - sz * 0.5f}, 12),
                       sz * 0.07f));
        }
        shape = rotated(shape, c, tilt);
        fillSoft(cv, shape, kWhite, 0.6f, 10, Blend::Screen);
        fill(cv, shape, col, 0.85f);
    };
    note({120, 260}, 34, -0.15f, false, hex(0xC79BC9));
    note({190, 420}, 26, 0.1f, true, hex(0xE59CB8));
    note({80, 520}, 22, -0.2f, false, hex(0xA8B6E4));
    note({880, 230}, 30, 0.15f, true, hex(0xA8B6E4));
    note({930, 420}, 24, -0.1f, false, hex(0xE59CB8));
    note({820, 520}, 20, 0.2f, false, hex(0xC79BC9));
    drawRibbon(cv, bezier({-40, 120}, {250, 40}, {700, 40}, {kWidth + 40, 110}, 60), 10, hex(0xF1B5CB),
               m.shade, false);
    drawBow(cv, {512, 64}, 30, 0, hex(0xEC9BB9), m.shade);
    drawSparkles(cv, s, calm, 22, m.light);
}

// Animation top: film strips of dresses along the top and bottom edges.
void drawAnimationTop(Canvas& cv, raster::Fonts*, const TitleTexts&)
{
    Mood m{hex(0xCFEAF0), hex(0xE4F2EE), hex(0xE3E2F4), hex(0xF6FFFC), hex(0x8FCFC4), hex(0xBFD6DA)};
    Calm calm{120, 150, 904, 620};
    Scatter s{11};
    drawGround(cv, m, calm, Texture::Dots, 0.25f, {200, 100});
    drawBokeh(cv, s, calm, 20, m.light);
    const Rgb dresses[6] = {hex(0xF3B7C6), hex(0xA9C8EC), hex(0xF6DA9A),
                            hex(0xB9E2C8), hex(0xD9C4EE), hex(0xF6C2A6)};
    auto strip = [&](float y, float shift) {
        Shape band = roundedBox(-20, y - 52, kWidth + 20, y + 52, 6);
        dropShadow(cv, band, 0, 6, 12, m.shade, 0.55f);
        fill(cv, band, linear({0, y - 52}, {0, y + 52}, {{0, hex(0xA29EC2)}, {1, hex(0x8A86AC)}}), 0.85f);
        for (float x = -20 + shift; x < kWidth + 20; x += 26) {
            fill(cv, roundedBox(x, y - 46, x + 12, y - 38, 2.5f), hex(0xF2F0FA), 0.9f);
            fill(cv, roundedBox(x, y + 38, x + 12, y + 46, 2.5f), hex(0xF2F0FA), 0.9f);
        }
        int k = 0;
        for (float x = 10 + shift; x < kWidth; x += 124, ++k) {
            Shape frame = roundedBox(x, y - 32, x + 110, y + 32, 4);
            Rgb c = dresses[k % 6];
            fill(cv, frame,
                 linear({0, y - 32}, {0, y + 32}, {{0, lighten(c, 0.75f)}, {1, lighten(c, 0.45f)}}));
            drawDress(cv, {x + 55, y - 24}, 50, k % 3 + 1, c, m.shade);
        }
    };
    strip(62, 0);
    strip(706, -50);
    drawSparkles(cv, s, calm, 14, m.light);
    drawButton(cv, {60, 400}, 14, hex(0xF3B7C6), 4, m.shade);
    drawButton(cv, {964, 330}, 12, hex(0xA9C8EC), 2, m.shade);
}

// Animation build: film strips of dresses running down both sides.
void drawAnimationBuild(Canvas& cv, raster::Fonts*, const TitleTexts&)
{
    Mood m{hex(0xE6DDF3), hex(0xF1E6F0), hex(0xF8E4DC), hex(0xFFF6F2), hex(0xC9A7E2), hex(0xD6C7DA)};
    Calm calm{180, 120, 844, 650};
    Scatter s{14};
    drawGround(cv, m, calm, Texture::Lace, 0.2f, {700, 80});
    drawBokeh(cv, s, calm, 24, m.light);
    auto column = [&](float x, float shift) {
        Shape band = roundedBox(x - 56, -20, x + 56, kHeight + 20, 6);
        dropShadow(cv, band, 5, 0, 12, m.shade, 0.5f);
        fill(cv, band, linear({x - 56, 0}, {x + 56, 0}, {{0, hex(0xAE9FC4)}, {1, hex(0x9486AE)}}), 0.85f);
        for (float y = -20 + shift; y < kHeight + 20; y += 26) {
            fill(cv, roundedBox(x - 50, y, x - 42, y + 12, 2.5f), hex(0xF4F0FA), 0.9f);
            fill(cv, roundedBox(x + 42, y, x + 50, y + 12, 2.5f), hex(0xF4F0FA), 0.9f);
        }
        const Rgb c[4] = {hex(0xF5C3A9), hex(0xC9A7E2), hex(0xF3B7C6), hex(0xB9E2C8)};
        int k = 0;
        for (float y = 14 + shift; y < kHeight; y += 112, ++k) {
            fill(cv, roundedBox(x - 36, y, x + 36, y + 98, 4), lighten(c[k % 4], 0.7f));
            drawDress(cv, {x, y + 14}, 60, k % 3 + 1, c[k % 4], m.shade);
        }
    };
    column(76, 0);
    column(948, -40);
    drawSparkles(cv, s, calm, 16, m.light);
}

// Options: airy mint with lace, a tape measure, scissors, a pincushion and a spool.
void drawOptions(Canvas& cv, raster::Fonts*, const TitleTexts&)
{
    Mood m{hex(0xD3EEE6), hex(0xE7F4EE), hex(0xD7E6F4), hex(0xF5FFFB), hex(0x86C7B5), hex(0xBBD5D0)};
    Calm calm{340, 152, 684, 640}; // the panel, x 356..668, y 168..624
    Scatter s{15};
    drawGround(cv, m, calm, Texture::Gingham, 0.14f, {150, 80});
    drawBokeh(cv, s, calm, 22, m.light);
    drawLaceEdge(cv, 30, true, kWhite, 0.8f, m.shade);
    drawTapeMeasure(cv,
                    joined(bezier({200, 610}, {180, 520}, {80, 480}, {110, 380}, 40),
                           bezier({110, 380}, {150, 260}, {70, 170}, {-20, 190}, 40)),
                    11, hex(0xF6E3A0), m.shade);
    drawScissors(cv, {900, 200}, 140, -2.4f, hex(0xF0A7BA), m.shade);
    // Pincushion with pins at the lower right.
    {
        Pt c{900, 650};
        Shape cushion = ellipse(c, 70, 46);
        dropShadow(cv, cushion, 4, 8, 14, m.shade, 0.6f);
        fill(cv, cushion,
             radial({c.x - 25, c.y - 20}, 100,
                    {{0, hex(0xF7B3BD)}, {0.7f, hex(0xE5899A)}, {1, hex(0xC96F82)}}));
        for (int i = 0; i < 5; ++i) {
            float x = c.x - 60 + float(i) * 30;
            fill(cv,
                 intersect(cushion,
                           stroke(bezier({c.x, c.y - 46}, {x, c.y - 30}, {x, c.y + 20}, {c.x, c.y + 46}, 16),
                                  0.9f)),
                 hex(0xB85C72), 0.5f);
        }
        fill(cv, ellipse({c.x - 24, c.y - 18}, 22, 10), kWhite, 0.35f, Blend::Screen);
        Shape sepals = star({c.x, c.y - 44}, 20, 7, 5, 0.3f);
        fill(cv, sepals, linear({c.x, c.y - 60}, {c.x, c.y - 30}, {{0, hex(0xB5DDA4)}, {1, hex(0x7FB36F)}}));
        fill(cv, circle({c.x, c.y - 45}, 3.5f), hex(0x6E9E60));
        drawPin(cv, {862, 590}, 40, 1.3f, hex(0x9FC2EA), m.shade);
        drawPin(cv, {934, 596}, 40, 1.9f, hex(0xF6DA9A), m.shade);
        drawPin(cv, {960, 628}, 36, 2.4f, kWhite, m.shade);
    }
    drawSpool(cv, {90, 680}, 66, hex(0x9FC2EA), bezier({110, 670}, {150, 640}, {200, 720}, {260, 700}, 24),
              m.shade);
    drawButton(cv, {200, 60 + 40}, 12, hex(0xF6DA9A), 4, m.shade);
    drawButton(cv, {960, 460}, 14, hex(0xB9E2C8), 2, m.shade);
    drawSparkles(cv, s, calm, 12, m.light);
}

// Name change: a stitched border and name tags hanging from strings.
void drawNameEntry(Canvas& cv, raster::Fonts*, const TitleTexts&)
{
    Mood m{hex(0xFBEBD5), hex(0xFBF3E6), hex(0xF3E2D8), hex(0xFFF8EE), hex(0xE9A58E), hex(0xE0CDB8)};
    Calm calm{256, 224, 768, 508}; // the panel, x 272..752, y 240..492
    Scatter s{16};
    drawGround(cv, m, calm, Texture::Stripes, 0.12f, {512, 40});
    drawBokeh(cv, s, calm, 18, m.light);
    // A stitched border all around, like the edge of a label.
    drawDashes(cv, roundedBoxPath(22, 22, kWidth - 22, kHeight - 22, 18), 8, 6, 0.9f, hex(0xD69C86), 0.8f);
    // Name tags hanging from strings at both sides.
    auto tag = [&](Pt hole, float angle, Rgb colour) {
        Shape body = rotated(polygon({{hole.x - 8, hole.y - 22},
                                      {hole.x + 30, hole.y - 34},
                                      {hole.x + 150, hole.y - 34},
                                      {hole.x + 150, hole.y + 34},
                                      {hole.x + 30, hole.y + 34},
                                      {hole.x - 8, hole.y + 22}}),
                             hole, angle);
        body = cut(body, circle(hole, 6));
        dropShadow(cv, body, 4, 7, 10, m.shade, 0.6f);
        fill(cv, body,
             linear(hole, {hole.x + 150 * std::cos(angle), hole.y + 150 * std::sin(angle)},
                    {{0, lighten(colour, 0.2f)}, {1, colour}}));
        std::vector<Pt> seam;
        for (Pt p : roundedBoxPath(hole.x + 26, hole.y - 24, hole.x + 140, hole.y + 24, 3)) {
            float dx = p.x - hole.x, dy = p.y - hole.y;
            seam.push_back({hole.x + dx * std::cos(angle) - dy * std::sin(angle),
                            hole.y + dx * std::sin(angle) + dy * std::cos(angle)});
        }
        drawDashes(cv, seam, 6, 4, 0.8f, lighten(colour, 0.7f), 0.9f);
        fill(cv, outline(circle(hole, 7.5f), 1.6f), kGold);
    };
    fill(cv, stroke(bezier({-10, 120}, {60, 170}, {90, 200}, {84, 250}, 20), 1.3f), hex(0xB98B74));
    tag({84, 252}, 1.35f, hex(0xF4C6B4));
    fill(cv, stroke(bezier({kWidth + 10, 330}, {980, 360}, {950, 380}, {940, 420}, 20), 1.3f), hex(0xB98B74));
    tag({940, 420}, 1.8f, hex(0xCFE3B6));
    drawSpool(cv, {110, 660}, 64, hex(0xE9A58E), bezier({130, 650}, {170, 630}, {200, 700}, {260, 690}, 20),
              m.shade);
    drawButton(cv, {930, 150}, 16, hex(0xE9A58E), 4, m.shade);
    drawButton(cv, {965, 190}, 10, hex(0xC6D9A8), 2, m.shade);
    drawButton(cv, {900, 690}, 14, hex(0xF6DA9A), 4, m.shade);
    drawSparkles(cv, s, calm, 12, m.light);
}

// Theme customisation: a fan of colour chips and printed swatches.
void drawThemes(Canvas& cv, raster::Fonts*, const TitleTexts&)
{
    Mood m{hex(0xF4DDF0), hex(0xF0EAF6), hex(0xDDEBF5), hex(0xFFF7FD), hex(0xE9A3C9), hex(0xD4C6DE)};
    Calm calm{256, 92, 756, 676}; // the panel, x 272..740, y 108..660
    Scatter s{17};
    drawGround(cv, m, calm, Texture::Dots, 0.22f, {512, 40});
    drawBokeh(cv, s, calm, 26, m.light);
    // A fan of colour chips at the lower left, each graded from light to deep.
    const Rgb chips[8] = {hex(0xF4A9B8), hex(0xF7C59F), hex(0xF6E29A), hex(0xBFE3A8),
                          hex(0x9ED8CF), hex(0xA5C4EE), hex(0xC3B1EA), hex(0xE7B3E0)};
    Pt pivot{118, 706};
    for (int i = 0; i < 8; ++i) {
        float a = -1.05f + float(i) * 0.17f;
        auto piece = [&](float y0, float y1, float r) {
            return rotated(roundedBox(pivot.x - 22, pivot.y - y1, pivot.x + 22, pivot.y - y0, r), pivot, a);
        };
        Shape chip = piece(-16, 236, 10);
        dropShadow(cv, chip, 3, 4, 8, m.shade, 0.45f);
        fill(cv, chip, hex(0xFCFAF8));
        for (int b = 0; b < 3; ++b) {
            float y0 = 84 + float(b) * 48;
            fill(cv, intersect(chip, piece(y0, y0 + 46, 0)),
                 mix(lighten(chips[i], 0.55f), darken(chips[i], 0.08f), float(b) / 2));
        }
        fill(cv, outline(chip, 0.5f), darken(chips[i], 0.2f), 0.4f);
    }
    fill(cv, circle(pivot, 8),
         radial({pivot.x - 3, pivot.y - 3}, 12, {{0, lighten(kGold, 0.5f)}, {1, darken(kGold, 0.2f)}}));
    // Fabric swatches at the upper right.
    drawSwatch(cv, {900, 120}, 74, 54, 0.2f, Weave::Stripes, hex(0xDDEBF8), hex(0xA5C4EE), m.shade);
    drawSwatch(cv, {940, 230}, 64, 48, -0.25f, Weave::Flowers, hex(0xFDF0F4), hex(0xF4A9B8), m.shade);
    drawSwatch(cv, {860, 300}, 60, 44, 0.05f, Weave::Gingham, hex(0xF3FAEC), hex(0xBFE3A8), m.shade);
    drawSwatch(cv, {120, 130}, 60, 44, -0.2f, Weave::Dots, hex(0xF6EDFB), hex(0xC3B1EA), m.shade);
    drawButton(cv, {930, 640}, 16, hex(0xF7C59F), 4, m.shade);
    drawButton(cv, {880, 700}, 11, hex(0x9ED8CF), 2, m.shade);
    drawButton(cv, {968, 710}, 9, hex(0xC3B1EA), 2, m.shade);
    drawSparkles(cv, s, calm, 18, m.light);
}

// Game-content reset: a fresh start, one loose thread looping round from its spool.
void drawReset(Canvas& cv, raster::Fonts*, const TitleTexts&)
{
    Mood m{hex(0xDCE3F3), hex(0xEDE8F4), hex(0xF4E6EA), hex(0xFFFFFF), hex(0xB7A9DC), hex(0xCAC8DC)};
    Calm calm{292, 164, 732, 544}; // the panel, x 308..716, y 180..528
    Scatter s{19};
    drawGround(cv, m, calm, Texture::Lace, 0.18f, {820, 60});
    drawBokeh(cv, s, calm, 20, m.light);
    // One long loose thread looping around the edges from a spool.
    std::vector<Pt> thread = bezier({120, 640}, {-40, 420}, {160, 60}, {512, 50}, 80);
    std::vector<Pt> more = bezier({512, 50}, {860, 40}, {1100, 300}, {900, 520}, 80);
    thread.insert(thread.end(), more.begin() + 1, more.end());
    more = bezier({900, 520}, {760, 680}, {980, 760}, {1060, 660}, 60);
    thread.insert(thread.end(), more.begin() + 1, more.end());
    dropShadow(cv, stroke(thread, 1.5f), 2, 5, 6, m.shade, 0.35f);
    fill(cv, stroke(thread, 1.5f), hex(0xE9A1B6));
    drawSpool(cv, {120, 670}, 74, hex(0xE9A1B6), {}, m.shade);
    drawButton(cv, {60, 560}, 14, hex(0xB7A9DC), 4, m.shade);
    drawButton(cv, {960, 120}, 15, hex(0xF6DA9A), 4, m.shade);
    drawButton(cv, {930, 160}, 9, hex(0xA9D9CB), 2, m.shade);
    drawBow(cv, {512, 50}, 22, 0.05f, hex(0xE9A1B6), m.shade);
    drawSparkles(cv, s, calm, 14, m.light);
}

// Other settings: spools, buttons and a tape measure along the right edge.
void drawOtherSettings(Canvas& cv, raster::Fonts*, const TitleTexts&)
{
    Mood m{hex(0xD6E4F6), hex(0xE8ECF7), hex(0xE6DDF2), hex(0xF8FBFF), hex(0x9DB6E6), hex(0xC6CCE0)};
    Calm calm{208, 128, 816, 688}; // the panel, x 224..800, y 144..672
    Scatter s{20};
    drawGround(cv, m, calm, Texture::Stripes, 0.12f, {200, 60});
    drawBokeh(cv, s, calm, 22, m.light);
    drawTapeMeasure(cv,
                    joined(bezier({900, 120}, {950, 200}, {870, 260}, {900, 340}, 40),
                           bezier({900, 340}, {930, 420}, {1000, 520}, {kWidth + 20, 600}, 40)),
                    11, hex(0xF6E3A0), m.shade);
    drawSpool(cv, {100, 180}, 70, hex(0x9DB6E6), bezier({120, 175}, {170, 200}, {140, 300}, {60, 330}, 30),
              m.shade);
    drawSpool(cv, {150, 660}, 60, hex(0xF2C1A9), bezier({170, 650}, {210, 630}, {230, 710}, {300, 700}, 24),
              m.shade);
    drawButton(cv, {60, 560}, 16, hex(0xF2C1A9), 4, m.shade);
    drawButton(cv, {90, 600}, 10, hex(0x9DB6E6), 2, m.shade);
    drawButton(cv, {940, 700}, 14, hex(0xC9B5E6), 4, m.shade);
    drawLaceEdge(cv, 740, false, kWhite, 0.7f, m.shade);
    drawSparkles(cv, s, calm, 12, m.light);
}

// The dressing room: an atelier with a tall arched window behind the model, a clothes rail,
// a standing mirror, a wooden floor with a rug and light falling from the window.
void drawDressingRoom(Canvas& cv, raster::Fonts*, const TitleTexts&)
{
    Rgb shade = hex(0xD8C4C4);
    const float floorY = 560;
    // Wall: soft stripes above a white wainscot.
    fillCanvas(cv, linear({0, 0}, {0, floorY}, {{0, hex(0xF6E4E2)}, {1, hex(0xF9EDE6)}}));
    wash(
        cv, {0, 0, kWidth, 410},
        [](float x, float) {
            float u = std::fmod(x + 4096, 48.f);
            return (1 - smooth(std::abs(u - 24) - 7)) * 0.35f;
        },
        solid(hex(0xFCF4F0)));
    wash(
        cv, {0, 0, kWidth, 410}, [](float x, float y) { return texture(Texture::Dots, x + 7, y) * 0.18f; },
        solid(hex(0xEFD2D2)));
    fill(cv, roundedBox(-10, 400, kWidth + 10, floorY, 0), hex(0xFBF6F2));
    fill(cv, roundedBox(-10, 398, kWidth + 10, 410, 2), hex(0xFFFFFF));
    fill(cv, roundedBox(-10, 409, kWidth + 10, 412, 0), hex(0xE3CFCB), 0.7f);
    for (float x = 20; x < kWidth; x += 168) {
        Shape panel = outline(roundedBox(x, 428, x + 140, floorY - 22, 4), 1.2f);
        fill(cv, panel, hex(0xE8D8D2), 0.8f);
        fill(cv, moved(panel, 1, 1.5f), kWhite, 0.8f);
    }
    // Floor: light wooden planks in perspective.
    fill(cv, roundedBox(-10, floorY, kWidth + 10, kHeight + 10, 0),
         linear({0, floorY}, {0, kHeight}, {{0, hex(0xE9CFAF)}, {1, hex(0xDDBB95)}}));
    Pt vp{512, 250};
    for (int i = -14; i <= 14; ++i) {
        float bx = 512 + float(i) * 95;
        float t = (floorY - vp.y) / (kHeight - vp.y);
        Pt a{vp.x + (bx - vp.x) * t, floorY};
        fill(cv, stroke({a, {bx, kHeight}}, 0.8f), hex(0xC9A27E), 0.5f);
    }
    for (float y : {590.f, 632.f, 688.f, 756.f})
        fill(cv, stroke({{-10, y}, {kWidth + 10, y}}, 0.6f), hex(0xC9A27E), 0.25f);
    fill(cv, roundedBox(-10, floorY - 16, kWidth + 10, floorY + 2, 2),
         linear({0, floorY - 16}, {0, floorY}, {{0, kWhite}, {1, hex(0xEADDD6)}}));
    fillSoft(cv, roundedBox(-10, floorY + 2, kWidth + 10, floorY + 4, 0), hex(0xB89B84), 0.35f, 10,
             Blend::Multiply);

    // The window behind the model, with its light.
    float wx0 = 362, wx1 = 662, wtop = 70, wbottom = 380;
    float wr = (wx1 - wx0) / 2;
    Shape arch = unite(roundedBox(wx0, wtop + wr, wx1, wbottom, 0), circle({(wx0 + wx1) / 2, wtop + wr}, wr));
    fillSoft(cv, grow(arch, 20), hex(0xFFFDF4), 0.6f, 80, Blend::Screen);
    fill(cv, grow(arch, 14), hex(0xFFFFFF));
    fill(cv, outline(grow(arch, 14), 0.8f), hex(0xE3CFCB));
    fill(cv, arch,
         linear({0, wtop}, {0, wbottom}, {{0, hex(0xBFDDF3)}, {0.7f, hex(0xE4F1F8)}, {1, hex(0xF7F4EC)}}));
    for (int i = 0; i < 4; ++i) {
        float x = wx0 + 40 + float(i) * 70, y = wtop + 150 + float(i % 2) * 40;
        fillSoft(cv,
                 unite(unite(circle({x, y}, 22), circle({x + 24, y - 8}, 18)), circle({x - 22, y + 4}, 14)),
                 kWhite, 0.8f, 10);
    }
    fill(cv,
         intersect(arch,
                   polygon({{wx0 + 20, wbottom}, {wx0 + 120, wtop}, {wx0 + 170, wtop}, {wx0 + 70, wbottom}})),
         kWhite, 0.25f, Blend::Screen);
    // Glazing bars: a fanlight in the arch above two tall casements.
    Pt hub{(wx0 + wx1) / 2, wtop + wr};
    Shape bars = unite(roundedBox(hub.x - 3, hub.y, hub.x + 3, wbottom, 1),
                       roundedBox(wx0, hub.y - 3, wx1, hub.y + 3, 1));
    bars = unite(bars, roundedBox(wx0, hub.y + 112, wx1, hub.y + 117, 1));
    bars = unite(bars, outline(circle(hub, wr * 0.32f), 2.5f));
    for (float a : {-0.25f * kPi, -0.5f * kPi, -0.75f * kPi})
        bars = unite(bars, capsule({hub.x + wr * 0.32f * std::cos(a), hub.y + wr * 0.32f * std::sin(a)},
                                   {hub.x + wr * std::cos(a), hub.y + wr * std::sin(a)}, 2.5f));
    fill(cv, intersect(arch, bars), kWhite);
    fill(cv, intersect(arch, outline(arch, 3)), kWhite);
    // The curtain rod.
    Shape rod = unite(capsule({wx0 - 96, wtop - 34}, {wx1 + 96, wtop - 34}, 3.5f),
                      unite(circle({wx0 - 100, wtop - 34}, 7), circle({wx1 + 100, wtop - 34}, 7)));
    dropShadow(cv, rod, 2, 5, 6, shade, 0.5f);
    fill(cv, rod,
         linear({0, wtop - 42}, {0, wtop - 26}, {{0, lighten(kGold, 0.45f)}, {1, darken(kGold, 0.2f)}}));
    fill(cv, roundedBox(wx0 - 30, wbottom, wx1 + 30, wbottom + 16, 3),
         linear({0, wbottom}, {0, wbottom + 16}, {{0, kWhite}, {1, hex(0xE9DDD8)}}));
    dropShadow(cv, roundedBox(wx0 - 30, wbottom + 10, wx1 + 30, wbottom + 16, 3), 0, 4, 8, shade, 0.6f);
    // Sheer curtains gathered at the sides with ribbons.
    for (float side : {-1.f, 1.f}) {
        float edge = side < 0 ? wx0 - 24 : wx1 + 24;
        std::vector<Pt> pts{{edge - side * 70, wtop - 32}, {edge + side * 40, wtop - 32}};
        for (Pt p : bezier({edge + side * 40, wtop - 30}, {edge + side * 10, 200}, {edge + side * 10, 250},
                           {edge + side * 6, 270}, 12))
            pts.push_back(p);
        for (Pt p : bezier({edge + side * 6, 270}, {edge + side * 4, 320}, {edge + side * 30, 380},
                           {edge + side * 30, 440}, 12))
            pts.push_back(p);
        pts.push_back({edge - side * 60, 440});
        Shape curtain = polygon(pts);
        dropShadow(cv, curtain, side * 4, 6, 14, shade, 0.5f);
        fill(
            cv, curtain,
            [=](float x, float) {
                float folds = 0.5f + 0.5f * std::sin(x * 0.22f);
                return mix(hex(0xFFFFFF), hex(0xF4E6EC), folds);
            },
            0.8f);
        drawBow(cv, {edge + side * 2, 272}, 14, 0, hex(0xE9A1B6), shade);
    }
    for (int i = 0; i < 3; ++i) {
        float x = wx0 + 30 + float(i) * 100;
        Shape beam = polygon({{x, wbottom},
                              {x + 60, wbottom},
                              {x + 170 + float(i) * 40, kHeight},
                              {x - 40 + float(i) * 40, kHeight}});
        fillSoft(cv, intersect(beam, roundedBox(-10, floorY + 4, kWidth + 10, kHeight + 10, 0)),
                 hex(0xFFF9EA), 0.2f, 30, Blend::Screen);
    }
    // The rug under the model's feet.
    Shape rug = ellipse({512, 714}, 270, 44);
    dropShadow(cv, rug, 0, 4, 10, shade, 0.6f);
    fill(cv, rug, radial({512, 714}, 270, {{0, hex(0xF8DCE2)}, {1, hex(0xEFC3CF)}}));
    fill(cv, outline(ellipse({512, 714}, 240, 33), 1.4f), kWhite, 0.7f);
    fill(cv, outline(ellipse({512, 714}, 228, 28), 0.8f), hex(0xE3A8B8), 0.8f);

    // Left: a clothes rail with garments.
    Shape rail = unite(unite(capsule({30, 150}, {300, 150}, 4), capsule({40, 150}, {40, 600}, 4)),
                       capsule({290, 150}, {290, 600}, 4));
    rail = unite(rail, unite(capsule({14, 604}, {70, 604}, 4), capsule({260, 604}, {316, 604}, 4)));
    dropShadow(cv, rail, 5, 8, 10, shade, 0.5f);
    fill(cv, rail, linear({0, 140}, {0, 610}, {{0, lighten(kGold, 0.3f)}, {1, darken(kGold, 0.15f)}}));
    const Rgb clothes[5] = {hex(0xF2B5C4), hex(0xB7D3EE), hex(0xF6DA9A), hex(0xC9B5E6), hex(0xAFDCB8)};
    for (int i = 0; i < 5; ++i) {
        float x = 92 + float(i) * 44;
        drawHanger(cv, {x, 178}, 30, hex(0xD8B48E), shade);
        drawDress(cv, {x, 186}, 150 + float(i % 2) * 26, i % 3 + 1, clothes[i], shade);
    }
    fillSoft(cv, ellipse({165, 612}, 160, 10), shade, 0.5f, 12, Blend::Multiply);
    // Right: a standing oval mirror.
    Pt mc{860, 330};
    Shape glass = ellipse(mc, 92, 170);
    Shape frame = outline(ellipse(mc, 100, 178), 9);
    Shape legs = unite(capsule({mc.x - 70, 480}, {mc.x - 100, 600}, 5),
                       capsule({mc.x + 70, 480}, {mc.x + 100, 600}, 5));
    dropShadow(cv, unite(unite(glass, frame), legs), 6, 10, 16, shade, 0.55f);
    fill(cv, legs, linear({0, 470}, {0, 600}, {{0, kGold}, {1, darken(kGold, 0.2f)}}));
    fill(cv, glass,
         linear({mc.x - 90, mc.y - 170}, {mc.x + 90, mc.y + 170},
                {{0, hex(0xE6F1F6)}, {0.5f, hex(0xCFE0EA)}, {1, hex(0xE8EEF2)}}));
    for (float off : {-40.f, 10.f})
        fill(cv,
             intersect(glass, rotated(roundedBox(mc.x + off, mc.y - 220, mc.x + off + (off < 0 ? 34 : 14),
                                                 mc.y + 220, 0),
                                      mc, 0.45f)),
             kWhite, 0.45f, Blend::Screen);
    fill(cv, frame,
         linear({mc.x - 100, mc.y - 178}, {mc.x + 100, mc.y + 178},
                {{0, lighten(kGold, 0.45f)}, {0.5f, kGold}, {1, darken(kGold, 0.2f)}}));
    fill(cv, outline(ellipse(mc, 100, 178), 0.8f), lighten(kGold, 0.6f), 0.8f);
    drawBow(cv, {mc.x, mc.y - 182}, 18, 0, hex(0xE9A1B6), shade);
    fillSoft(cv, ellipse({mc.x, 604}, 120, 9), shade, 0.5f, 12, Blend::Multiply);
    // A few glints in the light.
    Scatter s{1};
    for (int i = 0; i < 8; ++i)
        drawSparkle(cv, {between(s, 380, 650), between(s, 90, 360)}, between(s, 5, 10), hex(0xFFFFFF), 0.7f);
}

const Screen kScreens[] = {
    {1, drawDressingRoom, false},    // dressing room
    {6, drawMainMenu, true},         // main menu with the title
    {7, drawCharacterChoice, false}, // character choice
    {8, drawInterlude, false},       // interlude, behind the opening iris
    {11, drawAnimationTop, false},   // animation top
    {14, drawAnimationBuild, false}, // animation build
    {15, drawOptions, false},        // options menu
    {16, drawNameEntry, false},      // name change
    {17, drawThemes, false},         // theme customisation
    {19, drawReset, false},          // game-content reset
    {20, drawOtherSettings, false},  // other settings
};

// The wallpaper layer of a screen's picture, 1024 x 1536: the top half the picture over a
// black ground, the bottom half per channel how much of the ground shows through (255 all
// of it); false when the picture lays no ground of its own.
bool drawWallpaperLayer(const Screen& screen, raster::Fonts* fonts, const TitleTexts& title, Canvas& layer)
{
    const Rgb black{0, 0, 0};
    Canvas over[2];
    for (int i = 0; i < 2; ++i) {
        over[i] = makeCanvas(kWidth, kHeight, kCream);
        groundLaid = false;
        flatGround = i == 0 ? &black : &kWhite;
        screen.draw(over[i], fonts, title);
        flatGround = nullptr;
        if (!groundLaid)
            return false;
    }
    layer = makeCanvas(kWidth, 2 * kHeight, black);
    const std::size_t half = over[0].pixels.size();
    for (std::size_t i = 0; i < half; ++i) {
        const Rgb& b = over[0].pixels[i];
        const Rgb& w = over[1].pixels[i];
        layer.pixels[i] = b;
        layer.pixels[half + i] = {w.r - b.r, w.g - b.g, w.b - b.b};
    }
    return true;
}

bool writePicture(const std::filesystem::path& file, const Canvas& cv)
{
    raster::Surface s = toSurface(cv);
    bool ok = raster::writeBmpFile(file, s, s.width, s.height) == raster::BmpError::None;
    if (!ok)
        std::fprintf(stderr, "%s: cannot write\n", file.c_str());
    return ok;
}

} // namespace

bool writeMenuBackgrounds(Context& c)
{
    raster::Fonts fonts;
    bool lettering = raster::createFonts(fonts);
    if (!lettering)
        std::fprintf(stderr, "qx-data: no fonts found; the menu backgrounds are drawn without lettering\n");
    TitleTexts title = readTitle(c);
    // Every picture is independent: each is drawn and written on a thread of its own. Only
    // the screens with lettering use the fonts (and their glyph cache), on this thread.
    std::vector<char> written(std::size(kScreens), 0);
    auto make = [&](std::size_t i) {
        const Screen& screen = kScreens[i];
        raster::Fonts* letters = screen.lettering && lettering ? &fonts : nullptr;
        Canvas cv = makeCanvas(kWidth, kHeight, kCream);
        screen.draw(cv, letters, title);
        char name[16];
        std::snprintf(name, sizeof name, "jd%02d.dat", screen.number);
        written[i] = writePicture(c.out / name, cv);
        Canvas layer;
        if (written[i] && drawWallpaperLayer(screen, letters, title, layer)) {
            std::snprintf(name, sizeof name, "jw%02d.dat", screen.number);
            written[i] = writePicture(c.out / name, layer);
        }
    };
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < std::size(kScreens); ++i)
        if (!kScreens[i].lettering)
            workers.emplace_back(make, i);
    for (std::size_t i = 0; i < std::size(kScreens); ++i)
        if (kScreens[i].lettering)
            make(i);
    for (std::thread& t : workers)
        t.join();
    raster::destroyFonts(fonts);
    return std::all_of(written.begin(), written.end(), [](char w) { return w != 0; });
}

} // namespace datagen
