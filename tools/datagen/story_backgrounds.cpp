// The story's backgrounds jd31..jd40.dat (1024 x 768 painted scenes in one-point
// perspective, the middle kept calm where the characters stand): the atelier by day and
// at sunset, a school corridor, a café, a shrine's summer festival at night, the arcade
// street at night, a stage, a beach, a bedroom and a park in spring.
#include "datagen/generators.h"
#include "datagen/vector_draw.h"
#include "raster/bmp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace datagen {

namespace {

using namespace paint;

constexpr float kW = 1024, kH = 768;

// Repeatable scatter for leaves, petals, stars and the like.
struct Scatter {
    std::uint32_t seed;
    float unit()
    {
        seed = seed * 747796405u + 2891336453u;
        std::uint32_t v = ((seed >> ((seed >> 28) + 4)) ^ seed) * 277803737u;
        return float((v >> 9) & 0x7FFFFF) / float(0x800000);
    }
    float in(float a, float b) { return a + (b - a) * unit(); }
};

// ---- Painting helpers ------------------------------------------------------------------------

Paint ramp(float y0, float y1, Rgb top, Rgb bottom) { return linear({0, y0}, {0, y1}, {{0, top}, {1, bottom}}); }
Paint across(float x0, float x1, Rgb left, Rgb right) { return linear({x0, 0}, {x1, 0}, {{0, left}, {1, right}}); }

void rows(Canvas& cv, float y0, float y1, const Paint& p) { fill(cv, roundedBox(-4, y0, kW + 4, y1, 0), p); }

void quad(Canvas& cv, Pt a, Pt b, Pt c, Pt d, const Paint& p, float opacity = 1, Blend blend = Blend::Normal)
{
    fill(cv, polygon({a, b, c, d}), p, opacity, blend);
}

// A glow of light around a point, added over what is there.
void light(Canvas& cv, Pt c, float radius, Rgb colour, float opacity)
{
    fillSoft(cv, circle(c, radius * 0.15f), colour, opacity, radius, Blend::Screen);
}

// A soft beam from a narrow top to a wide bottom.
void beam(Canvas& cv, Pt top, float topHalf, Pt bottom, float bottomHalf, Rgb colour, float opacity)
{
    Shape s = polygon({{top.x - topHalf, top.y}, {top.x + topHalf, top.y}, {bottom.x + bottomHalf, bottom.y},
                       {bottom.x - bottomHalf, bottom.y}});
    fillSoft(cv, grow(s, -12), linear(top, bottom, {{0, colour}, {1, darken(colour, 0.5f)}}), opacity, 24,
             Blend::Screen);
}

// The point a fraction t of the way from p to the vanishing point.
Pt toward(Pt p, Pt vp, float t) { return {p.x + (vp.x - p.x) * t, p.y + (vp.y - p.y) * t}; }

// Darkens towards the corners.
void corners(Canvas& cv, float strength, Rgb tint)
{
    wash(
        cv, {0, 0, kW, kH},
        [&](float x, float y) {
            float dx = (x - kW / 2) / 600, dy = (y - kH * 0.5f) / 460;
            return strength * smooth((dx * dx + dy * dy - 0.5f) / 0.9f);
        },
        solid(tint), Blend::Multiply);
}

// A whole-picture tint (evening light, night).
void tint(Canvas& cv, Rgb colour, float opacity, Blend blend)
{
    wash(cv, {0, 0, kW, kH}, [&](float, float) { return opacity; }, solid(colour), blend);
}

void cloud(Canvas& cv, Pt c, float s, Rgb colour, float opacity)
{
    Shape puff = unite(unite(ellipse({c.x - 40 * s, c.y + 6 * s}, 44 * s, 20 * s), ellipse(c, 52 * s, 30 * s)),
                       ellipse({c.x + 46 * s, c.y + 8 * s}, 40 * s, 18 * s));
    fillSoft(cv, puff, colour, opacity, 6 * s);
    fill(cv, intersect(puff, moved(puff, 0, 9 * s)), darken(colour, 0.08f), opacity * 0.35f);
}

// ---- Rooms -----------------------------------------------------------------------------------

// A room seen square on: the back wall's rectangle and the vanishing point.
struct Room {
    float left, right, top, bottom; // the back wall
    Pt vp;                          // vanishing point (on the eye line)
};

// A point on the ray from the vanishing point through p, k times as far out.
Pt ray(const Room& r, Pt p, float k) { return {r.vp.x + (p.x - r.vp.x) * k, r.vp.y + (p.y - r.vp.y) * k}; }

// The floor plane: the back wall's foot to the bottom edge, boards (or tiles) running
// to the vanishing point.
void floorPlane(Canvas& cv, const Room& r, Rgb near, Rgb far, int boards, float gloss)
{
    const float k = 8;
    Shape floor = polygon({{r.left, r.bottom}, {r.right, r.bottom}, ray(r, {r.right, r.bottom}, k), ray(r, {r.left, r.bottom}, k)});
    fill(cv, floor, ramp(r.bottom, kH, far, near));
    const float out = (kH - r.vp.y) / (r.bottom - r.vp.y); // the bottom edge's distance along a ray
    for (int i = 0; i <= 3 * boards; ++i) {
        float t = float(i) / float(3 * boards);
        Pt back{r.left - (r.right - r.left) + 3 * (r.right - r.left) * t, r.bottom};
        fill(cv, intersect(stroke({back, ray(r, back, out + 0.1f)}, 0.5f + 0.9f * std::fabs(t - 0.5f)), floor),
             darken(far, 0.3f), 0.4f);
    }
    // The shine of the light on the floor.
    fillSoft(cv, ellipse({kW / 2, (r.bottom + kH) / 2 + 30}, 260, 40), lighten(near, 0.5f), gloss, 90, Blend::Screen);
}

// Side walls, ceiling and back wall of the room, their edges on rays from the
// vanishing point through the back wall's corners.
void shell(Canvas& cv, const Room& r, Rgb wall, Rgb ceiling)
{
    const float k = 8;
    Rgb side = darken(wall, 0.12f);
    Pt tl{r.left, r.top}, tr{r.right, r.top}, bl{r.left, r.bottom}, br{r.right, r.bottom};
    quad(cv, ray(r, tl, k), tl, bl, ray(r, bl, k), across(0, r.left, darken(side, 0.1f), side));
    quad(cv, ray(r, tr, k), tr, br, ray(r, br, k), across(r.right, kW, side, darken(side, 0.12f)));
    quad(cv, ray(r, tl, k), ray(r, tr, k), tr, tl, ramp(0, r.top, darken(ceiling, 0.1f), ceiling));
    fill(cv, roundedBox(r.left, r.top, r.right, r.bottom, 0), ramp(r.top, r.bottom, lighten(wall, 0.08f), wall));
    // Skirting along the foot of the walls: a band whose height grows towards the viewer.
    Rgb board = darken(wall, 0.34f);
    quad(cv, {r.left, r.bottom - 10}, {r.right, r.bottom - 10}, br, bl, solid(board));
    for (Pt foot : {bl, br}) {
        Pt up{foot.x, foot.y - 10};
        quad(cv, foot, up, ray(r, up, k), ray(r, foot, k), solid(darken(board, 0.05f)));
    }
}

// A window in the back wall with its view drawn by `outside` (clipped to the panes).
void backWindow(Canvas& cv, float x0, float y0, float x1, float y1, Rgb frame,
                const std::function<void(Canvas&)>& outside)
{
    Canvas view = makeCanvas(int(kW), int(kH), {0, 0, 0});
    outside(view);
    for (int y = std::max(0, int(y0)); y < std::min(int(kH), int(y1)); ++y)
        for (int x = std::max(0, int(x0)); x < std::min(int(kW), int(x1)); ++x)
            cv.pixels[std::size_t(y) * std::size_t(kW) + std::size_t(x)] =
                view.pixels[std::size_t(y) * std::size_t(kW) + std::size_t(x)];
    // Glass sheen, frame, mullions and sill.
    fill(cv, polygon({{x0 + (x1 - x0) * 0.15f, y0}, {x0 + (x1 - x0) * 0.4f, y0}, {x0 + (x1 - x0) * 0.1f, y1}, {x0, y1}, {x0, y0 + 20}}),
         {255, 255, 255}, 0.12f, Blend::Screen);
    fill(cv, outline(roundedBox(x0, y0, x1, y1, 2), 5), frame);
    fill(cv, roundedBox((x0 + x1) / 2 - 3, y0, (x0 + x1) / 2 + 3, y1, 0), frame);
    fill(cv, roundedBox(x0, y0 + (y1 - y0) * 0.4f - 2.5f, x1, y0 + (y1 - y0) * 0.4f + 2.5f, 0), frame);
    fill(cv, roundedBox(x0 - 14, y1 + 2, x1 + 14, y1 + 14, 3), ramp(y1, y1 + 14, lighten(frame, 0.25f), darken(frame, 0.15f)));
    fill(cv, roundedBox(x0 - 14, y1 + 2, x1 + 14, y1 + 3.2f, 0), lighten(frame, 0.6f), 0.8f);
}

void curtainPanel(Canvas& cv, float x0, float x1, float y0, float y1, Rgb c, float gather)
{
    Shape s = polygon({{x0, y0}, {x1, y0}, {x1 + gather, y1}, {x0 + gather * 0.3f, y1}});
    fill(cv, s, c);
    for (int k = 0; k < 5; ++k) {
        float t = (float(k) + 0.5f) / 5;
        float xa = x0 + (x1 - x0) * t, xb = x0 + gather * 0.3f + (x1 + gather - x0 - gather * 0.3f) * t;
        fill(cv, intersect(stroke({{xa, y0}, {xb, y1}}, (x1 - x0) / 22), s), darken(c, 0.18f), 0.6f);
        fill(cv, intersect(stroke({{xa + (x1 - x0) / 14, y0}, {xb + (x1 - x0) / 14, y1}}, (x1 - x0) / 40), s),
             lighten(c, 0.3f), 0.5f);
    }
}

void daySky(Canvas& cv, Scatter& d)
{
    rows(cv, 0, kH, ramp(0, kH * 0.6f, hex(0x8EC3EE), hex(0xE6F2FB)));
    for (int i = 0; i < 6; ++i)
        cloud(cv, {d.in(0, kW), d.in(60, 300)}, d.in(0.6f, 1.2f), {255, 255, 255}, 0.9f);
}

void sunsetSky(Canvas& cv, Scatter& d)
{
    rows(cv, 0, kH, linear({0, 0}, {0, kH * 0.6f},
                           {{0, hex(0x5B5C9E)}, {0.45f, hex(0xE98A7A)}, {0.75f, hex(0xFFC07A)}, {1, hex(0xFFE0A0)}}));
    light(cv, {kW * 0.35f, kH * 0.42f}, 200, hex(0xFFD090), 0.8f);
    for (int i = 0; i < 5; ++i)
        cloud(cv, {d.in(0, kW), d.in(80, 320)}, d.in(0.6f, 1.3f), hex(0xF3A08C), 0.7f);
}

// Roofs and trees seen through a window, far away.
void skyline(Canvas& cv, float baseY, Rgb colour, Scatter& d)
{
    for (float x = -20; x < kW + 40; x += d.in(40, 90)) {
        float h = d.in(30, 90), w = d.in(40, 90);
        fill(cv, roundedBox(x, baseY - h, x + w, kH, 2), colour);
        fill(cv, polygon({{x - 6, baseY - h}, {x + w / 2, baseY - h - d.in(10, 26)}, {x + w + 6, baseY - h}}),
             darken(colour, 0.1f));
    }
    for (int i = 0; i < 10; ++i)
        fill(cv, circle({d.in(0, kW), baseY - d.in(0, 20)}, d.in(16, 34)), mix(colour, {90, 150, 90}, 0.6f));
}

// ---- Furniture and objects ---------------------------------------------------------------------

// A table seen from the front a little above: top, front edge and legs.
void table(Canvas& cv, float x0, float x1, float y, float depth, Rgb wood)
{
    for (float x : {x0 + 10, x1 - 16})
        fill(cv, roundedBox(x, y + 10, x + 8, y + 150, 2), ramp(y, y + 150, darken(wood, 0.25f), darken(wood, 0.45f)));
    dropShadow(cv, roundedBox(x0, y - depth, x1, y + 12, 4), 0, 10, 20, {40, 20, 10}, 0.3f);
    quad(cv, {x0 + 24, y - depth}, {x1 - 24, y - depth}, {x1, y}, {x0, y}, ramp(y - depth, y, lighten(wood, 0.1f), wood));
    fill(cv, roundedBox(x0, y, x1, y + 12, 2), darken(wood, 0.22f));
    fill(cv, roundedBox(x0, y, x1, y + 1.5f, 0), lighten(wood, 0.45f), 0.8f);
}

// A sewing machine standing on a table at (cx, y): the C-shaped arm, the head with its
// wheel, the needle and the bed plate.
void sewingMachine(Canvas& cv, float cx, float y, float s, Rgb body)
{
    Rgb shade = darken(body, 0.25f);
    fill(cv, roundedBox(cx - 80 * s, y - 14 * s, cx + 80 * s, y, 4 * s), ramp(y - 14 * s, y, lighten(body, 0.1f), shade));
    Shape arm = unite(unite(roundedBox(cx - 70 * s, y - 100 * s, cx + 60 * s, y - 72 * s, 14 * s),
                            roundedBox(cx + 28 * s, y - 100 * s, cx + 64 * s, y - 12 * s, 10 * s)),
                      roundedBox(cx - 72 * s, y - 100 * s, cx - 44 * s, y - 40 * s, 8 * s));
    dropShadow(cv, arm, 4 * s, 6 * s, 10 * s, {40, 30, 30}, 0.3f);
    fill(cv, arm, linear({cx - 70 * s, y - 100 * s}, {cx + 60 * s, y}, {{0, lighten(body, 0.2f)}, {1, shade}}));
    fill(cv, roundedBox(cx - 66 * s, y - 98 * s, cx + 56 * s, y - 95 * s, 2 * s), {255, 255, 255}, 0.6f);
    fill(cv, roundedBox(cx - 14 * s, y - 92 * s, cx + 22 * s, y - 80 * s, 4 * s), hex(0xE8A0B0));
    // The hand wheel at the right, the needle bar at the left.
    fill(cv, ellipse({cx + 70 * s, y - 78 * s}, 9 * s, 20 * s), darken(body, 0.4f));
    fill(cv, ellipse({cx + 68 * s, y - 78 * s}, 6 * s, 16 * s), lighten(body, 0.15f));
    fill(cv, roundedBox(cx - 62 * s, y - 40 * s, cx - 56 * s, y - 18 * s, 1), hex(0xB8B8C4));
    fill(cv, stroke({{cx - 59 * s, y - 18 * s}, {cx - 59 * s, y - 10 * s}}, 0.8f), hex(0x888896));
    // A spool on its pin.
    fill(cv, roundedBox(cx + 8 * s, y - 124 * s, cx + 20 * s, y - 100 * s, 2 * s), hex(0x5A8FD8));
    fill(cv, roundedBox(cx + 6 * s, y - 126 * s, cx + 22 * s, y - 122 * s, 1), hex(0xE0C090));
    fill(cv, roundedBox(cx + 6 * s, y - 102 * s, cx + 22 * s, y - 99 * s, 1), hex(0xE0C090));
}

// A dress form: a padded torso on a pole and a three-footed stand, with a half-pinned cloth.
void dressForm(Canvas& cv, float cx, float baseY, float s, Rgb cover, Rgb cloth)
{
    float top = baseY - 300 * s;
    fill(cv, roundedBox(cx - 3 * s, top + 150 * s, cx + 3 * s, baseY - 10 * s, 2), hex(0x8A6A50));
    for (float dx : {-40.f, 0.f, 40.f})
        fill(cv, stroke({{cx, baseY - 14 * s}, {cx + dx * s, baseY + (dx == 0 ? 6.f : 0.f) * s}}, 3 * s), hex(0x6E523E));
    std::vector<Pt> torso = bezier({cx - 16 * s, top}, {cx - 60 * s, top + 10 * s}, {cx - 56 * s, top + 40 * s},
                                   {cx - 46 * s, top + 70 * s}, 8);
    std::vector<Pt> lower = bezier({cx - 46 * s, top + 70 * s}, {cx - 32 * s, top + 100 * s}, {cx - 54 * s, top + 130 * s},
                                   {cx - 50 * s, top + 160 * s}, 8);
    torso.insert(torso.end(), lower.begin() + 1, lower.end());
    std::vector<Pt> shape = torso;
    for (auto it = torso.rbegin(); it != torso.rend(); ++it)
        shape.push_back({2 * cx - it->x, it->y});
    Shape body = polygon(shape);
    dropShadow(cv, body, 8 * s, 8 * s, 14 * s, {50, 30, 30}, 0.3f);
    fill(cv, body, linear({cx - 50 * s, top}, {cx + 50 * s, top + 80 * s}, {{0, lighten(cover, 0.25f)}, {1, darken(cover, 0.2f)}}));
    fill(cv, roundedBox(cx - 8 * s, top - 12 * s, cx + 8 * s, top + 2 * s, 4 * s), hex(0x8A6A50));
    fill(cv, circle({cx, top - 14 * s}, 7 * s), hex(0xA88468));
    // Cloth draped over one shoulder, pinned at the waist.
    Shape drape = polygon({{cx - 6 * s, top + 2 * s}, {cx + 44 * s, top + 16 * s}, {cx + 52 * s, top + 170 * s},
                           {cx + 10 * s, top + 190 * s}, {cx - 14 * s, top + 90 * s}});
    fill(cv, intersect(grow(body, 3 * s), drape), linear({cx, top}, {cx + 50 * s, top + 190 * s}, {{0, lighten(cloth, 0.15f)}, {1, darken(cloth, 0.2f)}}));
    fill(cv, polygon({{cx + 10 * s, top + 150 * s}, {cx + 40 * s, top + 160 * s}, {cx + 34 * s, top + 230 * s}, {cx + 6 * s, top + 220 * s}}),
         darken(cloth, 0.1f));
    for (int k = 0; k < 4; ++k)
        fill(cv, circle({cx + (8 + 10 * float(k)) * s, top + (100 + 2 * float(k)) * s}, 2.2f * s), hex(0xF06A8A));
}

// Rolls of cloth standing on end in a rack: each a cylinder with a lit top.
void clothRolls(Canvas& cv, float x0, float baseY, float s, const std::vector<Rgb>& colours, Scatter& d)
{
    float x = x0;
    for (Rgb c : colours) {
        float r = d.in(14, 20) * s, h = d.in(150, 210) * s;
        fill(cv, roundedBox(x - r, baseY - h, x + r, baseY, 2),
             across(x - r, x + r, darken(c, 0.3f), lighten(c, 0.15f)));
        fill(cv, roundedBox(x + r * 0.2f, baseY - h, x + r * 0.45f, baseY, 0), lighten(c, 0.4f), 0.5f);
        fill(cv, ellipse({x, baseY - h}, r, r * 0.35f), lighten(c, 0.25f));
        fill(cv, ellipse({x, baseY - h}, r * 0.3f, r * 0.12f), hex(0xC8A070));
        x += r * 2.1f;
    }
}

// Shelf boards along a wall with folded cloth and jars on them.
void shelf(Canvas& cv, float x0, float x1, float y, Rgb wood, const std::vector<Rgb>& goods, Scatter& d)
{
    float x = x0 + 8;
    for (Rgb c : goods) {
        float w = d.in(26, 40), h = d.in(14, 26);
        if (x + w > x1 - 8)
            break;
        for (float k = 0; k < h; k += 7)
            fill(cv, roundedBox(x, y - k - 7, x + w, y - k, 3), k / 7 == std::floor(k / 14) * 2 ? c : darken(c, 0.1f));
        x += w + d.in(4, 12);
    }
    fill(cv, roundedBox(x0, y, x1, y + 8, 2), ramp(y, y + 8, lighten(wood, 0.15f), darken(wood, 0.2f)));
    fill(cv, roundedBox(x0, y + 8, x1, y + 16, 0), {40, 20, 10}, 0.12f);
}

// A hanging lamp with a conical shade; lit, it glows and lights the room below it.
void pendantLamp(Canvas& cv, float x, float y, float s, Rgb shade, bool lit)
{
    fill(cv, stroke({{x, -10}, {x, y - 20 * s}}, 1.2f), hex(0x504040));
    fill(cv, polygon({{x - 12 * s, y - 22 * s}, {x + 12 * s, y - 22 * s}, {x + 34 * s, y}, {x - 34 * s, y}}),
         across(x - 34 * s, x + 34 * s, lighten(shade, 0.1f), darken(shade, 0.3f)));
    fill(cv, ellipse({x, y}, 34 * s, 5 * s), lit ? hex(0xFFF0C8) : darken(shade, 0.4f));
    if (lit) {
        light(cv, {x, y + 6 * s}, 150 * s, hex(0xFFD890), 0.55f);
        beam(cv, {x, y}, 30 * s, {x, y + 320 * s}, 170 * s, hex(0xFFE6B0), 0.16f);
    }
}

void pottedPlant(Canvas& cv, float x, float baseY, float s, Scatter& d)
{
    for (int i = 0; i < 14; ++i) {
        float a = d.in(-2.6f, -0.5f), l = d.in(40, 80) * s;
        Pt tip{x + std::cos(a) * l, baseY - 36 * s + std::sin(a) * l};
        fill(cv, stroke({{x, baseY - 36 * s}, tip}, 1.2f), hex(0x4A7A40));
        fill(cv, rotated(ellipse(tip, 12 * s, 5 * s), tip, a), mix(hex(0x5EA050), hex(0x3E7A3A), d.unit()));
    }
    fill(cv, polygon({{x - 22 * s, baseY - 40 * s}, {x + 22 * s, baseY - 40 * s}, {x + 16 * s, baseY}, {x - 16 * s, baseY}}),
         across(x - 22 * s, x + 22 * s, hex(0xD88A60), hex(0xA05A3A)));
}

// ---- The scenes --------------------------------------------------------------------------------

// The atelier: a small tailoring shop with a window on the back wall, a sewing machine on
// its table at the left, a dress form at the right and rolls of cloth in the corner.
void atelier(Canvas& cv, bool evening)
{
    Scatter d{evening ? 31u : 17u};
    Room r{180, 844, 70, 500, {512, 330}};
    Rgb wall = evening ? hex(0xF2D2B8) : hex(0xF6E8D6);
    shell(cv, r, wall, hex(0xEADCC8));
    // Wainscot on the back wall.
    fill(cv, roundedBox(r.left, 390, r.right, r.bottom - 10, 0), ramp(390, r.bottom, hex(0xE6CFAE), hex(0xD8BC98)));
    fill(cv, roundedBox(r.left, 388, r.right, 394, 0), hex(0xC8A27A));
    for (float x = r.left + 40; x < r.right - 30; x += 96)
        fill(cv, outline(roundedBox(x, 406, x + 70, r.bottom - 26, 3), 1.2f), hex(0xC4A07A), 0.7f);
    floorPlane(cv, r, hex(0xC99466), hex(0x9E6E48), 14, evening ? 0.15f : 0.25f);
    backWindow(cv, 380, 120, 644, 330, hex(0xF4F0E8), [&](Canvas& v) {
        Scatter sky{5};
        if (evening)
            sunsetSky(v, sky);
        else
            daySky(v, sky);
        skyline(v, 330, evening ? hex(0x9A6A78) : hex(0xC8D4E4), sky);
    });
    curtainPanel(cv, 340, 392, 96, 350, evening ? hex(0xE49A8C) : hex(0xF4B8C0), -6);
    curtainPanel(cv, 632, 684, 96, 350, evening ? hex(0xE49A8C) : hex(0xF4B8C0), 6);
    fill(cv, roundedBox(320, 92, 704, 98, 3), hex(0xC8A070));
    // Shelves on the back wall, left and right of the window.
    shelf(cv, 200, 350, 210, hex(0xB88A5E), {hex(0xF4A0B0), hex(0x9CC8E8), hex(0xF8E0A0), hex(0xB8E0C0)}, d);
    shelf(cv, 200, 350, 300, hex(0xB88A5E), {hex(0xD8B0E8), hex(0xF6C8A8), hex(0xA8D8D0)}, d);
    shelf(cv, 674, 824, 210, hex(0xB88A5E), {hex(0xFFD0D8), hex(0xC0D0F0), hex(0xE8C8A0), hex(0xF0A8A8)}, d);
    // A bright patch of the window's light on the floor.
    Rgb sun = evening ? hex(0xFFB070) : hex(0xFFF4D8);
    quad(cv, {380, 500}, {644, 500}, {760, 700}, {430, 700}, solid(sun), evening ? 0.22f : 0.18f, Blend::Screen);
    beam(cv, {512, 150}, 120, {600, 690}, 180, sun, evening ? 0.22f : 0.12f);
    // Rolls of cloth in the right corner, the dress form before them, the machine at the left.
    clothRolls(cv, 860, 560, 1.1f, {hex(0xE86A80), hex(0x6A9AD8), hex(0xF4D070), hex(0x80C0A0), hex(0xB88AD8)}, d);
    dressForm(cv, 800, 640, 1.15f, hex(0xF2E6D8), evening ? hex(0xD86A7A) : hex(0xF28AA0));
    table(cv, -40, 250, 560, 40, hex(0xB07A50));
    sewingMachine(cv, 110, 548, 1.0f, hex(0xF6F0EA));
    // Measuring tape trailing off the table.
    fill(cv, stroke(bezier({200, 560}, {230, 600}, {190, 640}, {215, 690}, 16), 3), hex(0xF4D060));
    pendantLamp(cv, 512, 40, 1.2f, hex(0xE8C890), evening);
    if (evening) {
        tint(cv, hex(0xFFB080), 0.22f, Blend::Multiply);
        light(cv, {512, 220}, 420, hex(0xFF9860), 0.12f);
    } else {
        light(cv, {512, 200}, 460, hex(0xFFF8E8), 0.14f);
    }
    corners(cv, evening ? 0.35f : 0.2f, evening ? hex(0x806080) : hex(0xC0A890));
}

void corridor(Canvas& cv)
{
    Room r{380, 644, 210, 430, {512, 330}};
    shell(cv, r, hex(0xF0EEE6), hex(0xF4F4F0));
    // The far end: a window onto the sky.
    backWindow(cv, 420, 250, 604, 390, hex(0xE0E0D8), [&](Canvas& v) {
        Scatter sky{9};
        daySky(v, sky);
    });
    // The floor: polished, with the windows' light lying on it.
    floorPlane(cv, r, hex(0xC8B8A0), hex(0xB0A088), 6, 0.3f);
    // Depths along the side walls: 1 at the far wall, 1 / z for z times as near.
    // A point of a side wall at a height of the back wall's edge, carried towards the viewer.
    auto onWall = [&](float side, float y, float depth) {
        Pt edge{side < 0 ? r.left : r.right, y};
        return ray(r, edge, 1 / std::max(0.02f, depth));
    };
    // Left wall: windows of sky at regular steps, their light falling across the floor.
    for (int i = 0; i < 5; ++i) {
        float f0 = 1 / (3.8f - 0.62f * float(i)), f1 = 1 / (3.45f - 0.62f * float(i));
        Pt a = onWall(-1, 236, f0), b = onWall(-1, 236, f1), c = onWall(-1, 372, f1), e = onWall(-1, 372, f0);
        quad(cv, a, b, c, e, ramp(a.y, e.y, hex(0x8EC4EE), hex(0xE4F2FC)));
        Pt ma = toward(a, b, 0.5f), mc = toward(e, c, 0.5f);
        fill(cv, stroke({a, b, c, e, a}, 4.f * (1 - f0)), hex(0xD4D4CC));
        fill(cv, stroke({ma, mc}, 3.f * (1 - f0)), hex(0xD4D4CC));
        fill(cv, stroke({toward(a, e, 0.45f), toward(b, c, 0.45f)}, 2.5f * (1 - f0)), hex(0xD4D4CC));
        // The light they throw on the floor, slanting across to the right.
        Pt f0a = onWall(-1, 430, f0 * 1.1f), f1a = onWall(-1, 430, f1 * 1.1f);
        Pt f1b = onWall(1, 430, f1 * 1.5f), f0b = onWall(1, 430, f0 * 1.5f);
        quad(cv, f0a, f1a, toward(f1a, f1b, 0.6f), toward(f0a, f0b, 0.6f), solid(hex(0xFFF6DC)), 0.22f, Blend::Screen);
    }
    // Right wall: classroom doors with small windows, a notice board between them.
    for (int i = 0; i < 3; ++i) {
        float f0 = 1 / (3.6f - 1.0f * float(i)), f1 = 1 / (3.2f - 1.0f * float(i));
        Pt a = onWall(1, 280, f0), b = onWall(1, 280, f1), c = onWall(1, 430, f1), e = onWall(1, 430, f0);
        quad(cv, a, b, c, e, across(std::min(a.x, b.x), std::max(a.x, b.x), hex(0xC8A078), hex(0xA88058)));
        fill(cv, stroke({a, b, c, e, a}, 3.f * (1 - f0)), hex(0x8A6444));
        Pt wa = toward(toward(a, b, 0.2f), toward(e, c, 0.2f), 0.1f), wb = toward(toward(a, b, 0.8f), toward(e, c, 0.8f), 0.1f);
        Pt wc = toward(toward(a, b, 0.8f), toward(e, c, 0.8f), 0.32f), we = toward(toward(a, b, 0.2f), toward(e, c, 0.2f), 0.32f);
        quad(cv, wa, wb, wc, we, solid(hex(0xD8ECF8)));
        Pt handle = toward(toward(a, b, 0.85f), toward(e, c, 0.85f), 0.55f);
        fill(cv, circle(handle, 4 * (1 - f0)), hex(0xD8D0C0));
        float g0 = 1 / (3.05f - 1.0f * float(i)), g1 = 1 / (2.8f - 1.0f * float(i));
        if (g1 < 1) {
            Pt na = onWall(1, 296, g0), nb = onWall(1, 296, g1), nc = onWall(1, 350, g1), ne = onWall(1, 350, g0);
            quad(cv, na, nb, nc, ne, solid(hex(0x9AB88A)));
            fill(cv, stroke({na, nb, nc, ne, na}, 2.f * (1 - g0)), hex(0xB89870));
            for (int k = 0; k < 3; ++k) {
                Pt p = toward(toward(na, nb, 0.3f + 0.2f * float(k)), toward(ne, nc, 0.3f + 0.2f * float(k)), 0.25f + 0.2f * float(k % 2));
                fill(cv, roundedBox(p.x - 9 * (1 - g0), p.y - 12 * (1 - g0), p.x + 9 * (1 - g0), p.y + 12 * (1 - g0), 1),
                     k == 1 ? hex(0xF8E8A0) : hex(0xF8F8F0));
            }
        }
    }
    // Ceiling lights receding to the far end.
    for (int i = 0; i < 6; ++i) {
        float t = 0.15f + 0.14f * float(i);
        Pt p = toward({512, -60}, r.vp, 1 - t);
        float w = 90 * (1 - t) + 12;
        fill(cv, roundedBox(p.x - w, p.y - 3 * (1 - t) - 1, p.x + w, p.y + 3 * (1 - t) + 1, 2), hex(0xFFFFF4));
        light(cv, p, 60 * (1 - t) + 20, hex(0xFFFFF0), 0.25f);
    }
    // A faint reflection of the far window on the polished floor.
    fillSoft(cv, roundedBox(450, 440, 574, 560, 8), hex(0xE0F0FF), 0.25f, 20, Blend::Screen);
    corners(cv, 0.2f, hex(0xA0A0B0));
}

void cafe(Canvas& cv)
{
    Scatter d{34};
    Room r{140, 884, 60, 470, {512, 320}};
    shell(cv, r, hex(0xEEDDC4), hex(0x8A6448));
    // Brick lower wall and a warm wooden counter along the back.
    for (float y = 360; y < r.bottom; y += 14)
        for (float x = r.left + (int(y / 14) % 2) * 18; x < r.right; x += 36)
            fill(cv, roundedBox(x + 1, y + 1, x + 35, y + 13, 2), mix(hex(0xC07858), hex(0xA86048), d.unit()));
    floorPlane(cv, r, hex(0x8A5E40), hex(0x6E4830), 18, 0.2f);
    // The counter: a top slab over a panelled front, a coffee machine and a cake stand on it.
    dropShadow(cv, roundedBox(220, 430, 804, 520, 3), 0, 8, 16, {30, 15, 5}, 0.35f);
    fill(cv, roundedBox(224, 440, 800, 520, 2), ramp(440, 520, hex(0x8A5A38), hex(0x6A4228)));
    for (float x = 236; x < 796; x += 48) {
        fill(cv, roundedBox(x, 450, x + 40, 512, 3), ramp(450, 512, hex(0x9A6A44), hex(0x7A4E30)));
        fill(cv, roundedBox(x, 450, x + 40, 451.5f, 0), hex(0xC8946A), 0.7f);
    }
    quad(cv, {240, 420}, {784, 420}, {808, 440}, {216, 440}, ramp(420, 440, hex(0xE8D8C0), hex(0xD0BCA0)));
    fill(cv, roundedBox(214, 440, 810, 446, 2), hex(0xB8A080));
    fill(cv, roundedBox(300, 360, 360, 424, 6), across(300, 360, hex(0xD8D8DC), hex(0x98989E)));
    fill(cv, roundedBox(306, 370, 354, 392, 4), hex(0x3A3A40));
    fill(cv, roundedBox(318, 398, 342, 410, 2), hex(0xF6F0E6));
    fill(cv, roundedBox(700, 404, 740, 408, 1), hex(0xE8E8EC));
    fill(cv, roundedBox(717, 408, 723, 424, 1), hex(0xD0D0D4));
    fill(cv, ellipse({720, 396}, 22, 8), hex(0xFFF4E8));
    fill(cv, roundedBox(700, 384, 740, 398, 3), ramp(384, 398, hex(0xFFF0F4), hex(0xF0C8D0)));
    fill(cv, circle({712, 382}, 3.5f), hex(0xE04858));
    fill(cv, circle({728, 382}, 3.5f), hex(0xE04858));
    // Shelves of cups and jars behind the counter.
    for (float y : {170.f, 250.f}) {
        fill(cv, roundedBox(r.left + 20, y, r.right - 20, y + 8, 2), hex(0x7A5034));
        for (float x = r.left + 40; x < r.right - 40; x += d.in(34, 50)) {
            if (x > 410 && x < 614)
                continue;
            float h = d.in(18, 34);
            Rgb c = mix(hex(0xF6F0E6), hex(0xC8E0E8), d.unit());
            if (d.unit() > 0.5f) {
                fill(cv, roundedBox(x, y - h, x + 20, y, 4), across(x, x + 20, c, darken(c, 0.2f)));
                fill(cv, roundedBox(x + 2, y - h, x + 18, y - h + 4, 2), hex(0xA07850));
            } else {
                fill(cv, roundedBox(x, y - 16, x + 18, y, 3), across(x, x + 18, c, darken(c, 0.15f)));
                fill(cv, outline(ellipse({x + 21, y - 8}, 4, 5), 1.3f), darken(c, 0.2f));
            }
        }
    }
    // A chalkboard of pictures (a cup, a slice of cake) in the middle of the wall.
    fill(cv, roundedBox(420, 110, 604, 250, 6), hex(0x8A6040));
    fill(cv, roundedBox(428, 118, 596, 242, 3), ramp(118, 242, hex(0x3E4A44), hex(0x2E3834)));
    Rgb chalk = hex(0xF4F0E4);
    fill(cv, outline(roundedBox(455, 160, 495, 205, 6), 1.6f), chalk, 0.9f);
    fill(cv, outline(ellipse({503, 180}, 8, 10), 1.4f), chalk, 0.8f);
    for (float k = 0; k < 3; ++k)
        fill(cv, stroke(bezier({465 + k * 10, 150}, {460 + k * 10, 140}, {472 + k * 10, 135}, {466 + k * 10, 125}, 8), 1.3f), chalk, 0.7f);
    fill(cv, outline(polygon({{530, 205}, {580, 205}, {580, 180}}), 1.6f), chalk, 0.9f);
    fill(cv, circle({572, 172}, 5), hex(0xF08080), 0.9f);
    // Pendant lamps, lit.
    for (float x : {260.f, 512.f, 764.f})
        pendantLamp(cv, x, 60, 1.0f, hex(0x3A4A44), true);
    // Small round tables and chairs at the sides, nearer the viewer.
    for (float side : {-1.f, 1.f}) {
        float x = 512 + side * 400;
        dropShadow(cv, ellipse({x, 640}, 110, 26), 0, 6, 14, {30, 20, 10}, 0.35f);
        fill(cv, roundedBox(x - 6, 640, x + 6, kH + 10, 2), hex(0x4A3A30));
        fill(cv, ellipse({x, 632}, 110, 24), ramp(610, 656, hex(0xF6EEE0), hex(0xD8CCB8)));
        fill(cv, roundedBox(x - 110, 632, x + 110, 642, 3), hex(0xB8AC98));
        fill(cv, roundedBox(x - 18 * side - 14, 600, x - 18 * side + 14, 628, 5), hex(0xFFFFFF));
        fill(cv, ellipse({x - 18 * side, 600}, 14, 4), hex(0x7A4A2A));
        light(cv, {x, 620}, 90, hex(0xFFE0B0), 0.2f);
    }
    pottedPlant(cv, 190, 470, 1.3f, d);
    pottedPlant(cv, 840, 470, 1.2f, d);
    tint(cv, hex(0xFFE2B8), 0.12f, Blend::Multiply);
    corners(cv, 0.35f, hex(0x806048));
}

// A paper lantern glowing on a string.
void lantern(Canvas& cv, Pt c, float s, Rgb colour)
{
    light(cv, c, 70 * s, colour, 0.5f);
    fill(cv, ellipse(c, 13 * s, 17 * s), radial({c.x - 3 * s, c.y - 4 * s}, 18 * s, {{0, hex(0xFFF6D8)}, {0.6f, colour}, {1, darken(colour, 0.3f)}}));
    for (float k : {-0.5f, 0.f, 0.5f})
        fill(cv, stroke({{c.x - 12 * s * std::cos(k), c.y + k * 20 * s}, {c.x + 12 * s * std::cos(k), c.y + k * 20 * s}}, 0.6f * s),
             darken(colour, 0.35f), 0.5f);
    fill(cv, roundedBox(c.x - 7 * s, c.y - 20 * s, c.x + 7 * s, c.y - 16 * s, 1), hex(0x2A2020));
    fill(cv, roundedBox(c.x - 7 * s, c.y + 16 * s, c.x + 7 * s, c.y + 20 * s, 1), hex(0x2A2020));
}

// A row of lanterns along a sagging string between two points.
void lanternString(Canvas& cv, Pt a, Pt b, int count, float s, Scatter& d)
{
    std::vector<Pt> line = bezier(a, {a.x + (b.x - a.x) / 3, a.y + 40}, {a.x + 2 * (b.x - a.x) / 3, b.y + 40}, b, 24);
    fill(cv, stroke(line, 1), hex(0x302020));
    for (int i = 1; i <= count; ++i) {
        Pt p = line[std::size_t(i * int(line.size() - 1) / (count + 1))];
        lantern(cv, {p.x, p.y + 22 * s}, s, d.unit() > 0.35f ? hex(0xF05A4A) : hex(0xFFF0D8));
    }
}

// A festival stall: a lit counter under a striped awning, seen at an angle.
void stall(Canvas& cv, float x0, float x1, float baseY, float h, Rgb awning, Scatter& d)
{
    float top = baseY - h;
    fill(cv, roundedBox(x0, top + h * 0.25f, x1, baseY, 0), ramp(top, baseY, hex(0x4A2E24), hex(0x2A1A14)));
    fill(cv, roundedBox(x0 + 8, top + h * 0.3f, x1 - 8, baseY - h * 0.35f, 2), ramp(top, baseY, hex(0xFFD890), hex(0xE89850)));
    light(cv, {(x0 + x1) / 2, top + h * 0.45f}, (x1 - x0) * 0.8f, hex(0xFFC070), 0.35f);
    for (float x = x0 + 16; x < x1 - 16; x += d.in(18, 28))
        fill(cv, circle({x, baseY - h * 0.38f}, d.in(5, 8)), mix(hex(0xF08878), hex(0xF8E8C0), d.unit()));
    fill(cv, roundedBox(x0 - 6, baseY - h * 0.36f, x1 + 6, baseY - h * 0.3f, 2), hex(0x8A5A3A));
    int stripes = int((x1 - x0) / 26);
    for (int k = 0; k < stripes; ++k) {
        float a = x0 - 10 + (x1 - x0 + 20) * float(k) / float(stripes), b = x0 - 10 + (x1 - x0 + 20) * float(k + 1) / float(stripes);
        fill(cv, polygon({{a + 6, top}, {b + 6, top}, {b, top + h * 0.25f}, {a, top + h * 0.25f}}), k % 2 ? awning : hex(0xFFF6EC));
        fill(cv, ellipse({(a + b) / 2, top + h * 0.25f}, (b - a) / 2, 6), k % 2 ? awning : hex(0xFFF6EC));
    }
}

void torii(Canvas& cv, float cx, float baseY, float s)
{
    Rgb red = hex(0xD8402E), dark = hex(0x8A2418);
    for (float side : {-1.f, 1.f})
        fill(cv, roundedBox(cx + side * 70 * s - 7 * s, baseY - 200 * s, cx + side * 70 * s + 7 * s, baseY, 2),
             across(cx + side * 70 * s - 7 * s, cx + side * 70 * s + 7 * s, red, dark));
    fill(cv, roundedBox(cx - 92 * s, baseY - 168 * s, cx + 92 * s, baseY - 158 * s, 2), red);
    fill(cv, polygon({{cx - 118 * s, baseY - 208 * s}, {cx + 118 * s, baseY - 208 * s}, {cx + 104 * s, baseY - 194 * s}, {cx - 104 * s, baseY - 194 * s}}),
         red);
    fill(cv, polygon({{cx - 126 * s, baseY - 222 * s}, {cx + 126 * s, baseY - 222 * s}, {cx + 118 * s, baseY - 208 * s}, {cx - 118 * s, baseY - 208 * s}}),
         hex(0x2A1E1E));
    fill(cv, roundedBox(cx - 10 * s, baseY - 194 * s, cx + 10 * s, baseY - 168 * s, 1), dark);
}

void nightSky(Canvas& cv, Scatter& d, Rgb top, Rgb bottom, int stars)
{
    rows(cv, 0, kH, ramp(0, kH * 0.7f, top, bottom));
    for (int i = 0; i < stars; ++i) {
        Pt p{d.in(0, kW), d.in(0, kH * 0.45f)};
        float r = d.in(0.5f, 1.5f);
        fill(cv, circle(p, r), hex(0xFFFFF0), d.in(0.4f, 1));
        if (r > 1.3f)
            light(cv, p, 8, hex(0xC8D8FF), 0.3f);
    }
}

void festival(Canvas& cv)
{
    Scatter d{35};
    nightSky(cv, d, hex(0x101838), hex(0x3A3060), 140);
    // Fireworks far away.
    for (Pt c : {Pt{200, 120}, Pt{820, 90}}) {
        Rgb col = c.x < 500 ? hex(0xFFB0C8) : hex(0xA8E0FF);
        light(cv, c, 90, col, 0.25f);
        for (int k = 0; k < 28; ++k) {
            float a = float(k) * 2 * kPi / 28;
            fill(cv, stroke({{c.x + std::cos(a) * 18, c.y + std::sin(a) * 18}, {c.x + std::cos(a) * 62, c.y + std::sin(a) * 62 + 6}}, 1.2f), col, 0.8f);
            fill(cv, circle({c.x + std::cos(a) * 66, c.y + std::sin(a) * 66 + 8}, 1.8f), lighten(col, 0.5f));
        }
    }
    // Dark trees of the shrine's grove behind.
    for (int i = 0; i < 24; ++i) {
        float x = d.in(-40, kW + 40), y = d.in(230, 300);
        fill(cv, circle({x, y}, d.in(50, 90)), mix(hex(0x141E28), hex(0x1E2A30), d.unit()));
    }
    rows(cv, 300, kH, ramp(300, kH, hex(0x1A2028), hex(0x3A3434)));
    // The shrine hall at the end of the approach, lit from within.
    fill(cv, roundedBox(420, 250, 604, 330, 0), hex(0x3A2420));
    fill(cv, roundedBox(436, 270, 588, 330, 0), ramp(270, 330, hex(0xFFC878), hex(0xE88A40)));
    fill(cv, polygon({{390, 256}, {634, 256}, {600, 220}, {424, 220}}), hex(0x2A2226));
    light(cv, {512, 300}, 140, hex(0xFFB060), 0.4f);
    torii(cv, 512, 392, 1.0f);
    // The stone approach, lit in warm pools.
    quad(cv, {470, 392}, {554, 392}, {760, kH}, {264, kH}, ramp(392, kH, hex(0x5A5048), hex(0x8A7868)));
    for (float t = 0.05f; t < 1; t += 0.12f) {
        float y = 392 + (kH - 392) * t * t, hw = 42 + (248 - 42) * t * t;
        fill(cv, stroke({{512 - hw, y}, {512 + hw, y}}, 0.8f + 1.5f * t), hex(0x3A322C), 0.5f);
    }
    // Stalls on both sides, lantern strings across.
    stall(cv, -20, 200, 560, 190, hex(0xE04848), d);
    stall(cv, 824, 1044, 560, 190, hex(0x4878D8), d);
    stall(cv, 190, 330, 470, 120, hex(0xF09030), d);
    stall(cv, 694, 834, 470, 120, hex(0xD84890), d);
    lanternString(cv, {-20, 150}, {440, 210}, 6, 1.0f, d);
    lanternString(cv, {584, 210}, {1044, 150}, 6, 1.0f, d);
    lanternString(cv, {180, 280}, {420, 300}, 4, 0.7f, d);
    lanternString(cv, {604, 300}, {844, 280}, 4, 0.7f, d);
    // The warm haze of the festival.
    light(cv, {512, 560}, 500, hex(0xFF9050), 0.12f);
    corners(cv, 0.45f, hex(0x201828));
}

void arcade(Canvas& cv)
{
    Scatter d{36};
    Pt vp{512, 340};
    rows(cv, 0, kH, ramp(0, kH, hex(0x1C1A2E), hex(0x2A2436)));
    fill(cv, ellipse({512, 330}, 640, 330), ramp(0, 330, hex(0x2A3058), hex(0x3A3458)));
    // The arched glass roof with its ribs, night above it.
    for (int i = 0; i < 10; ++i) {
        float t = float(i) / 10;
        float k = 1 - t * 0.92f;
        Pt c = toward({512, 120}, vp, t);
        float rx = 620 * k, ry = 300 * k;
        fill(cv, arc({c.x, c.y + ry * 0.6f}, rx, 3.5f * k + 0.8f, kPi * 1.02f, kPi * 1.98f), hex(0x8A86A8));
        for (float side : {-1.f, 1.f}) {
            Pt lampAt{c.x + side * rx * 0.7f, c.y + ry * 0.6f - 0.714f * ry};
            fill(cv, circle(lampAt, 5 * k + 1.5f), hex(0xFFF0D0));
            light(cv, lampAt, 40 * k + 8, hex(0xFFE8B8), 0.4f);
        }
    }
    // Shop fronts down both sides: lit windows, signs, awnings.
    const Rgb signs[] = {hex(0xF06880), hex(0x58B8E8), hex(0xF8C850), hex(0x88D098), hex(0xC088E8)};
    for (int i = 0; i < 7; ++i) {
        float t0 = float(i) * 0.13f, t1 = t0 + 0.12f;
        for (float side : {-1.f, 1.f}) {
            float x = 512 + side * 900;
            Pt a = toward({x, 140}, vp, t0), b = toward({x, 140}, vp, t1);
            Pt c = toward({x, kH + 120}, vp, t1), e = toward({x, kH + 120}, vp, t0);
            quad(cv, a, b, c, e, solid(hex(0x2E2838)));
            Pt wa = toward(a, e, 0.35f), wb = toward(b, c, 0.35f), wc = toward(b, c, 0.85f), we = toward(a, e, 0.85f);
            Rgb glowColour = mix(hex(0xFFE0A8), hex(0xFFF4E0), d.unit());
            quad(cv, wa, wb, wc, we, ramp(wa.y, we.y, glowColour, darken(glowColour, 0.2f)));
            Pt sa = toward(a, e, 0.12f), sb = toward(b, c, 0.12f), sc = toward(b, c, 0.26f), se = toward(a, e, 0.26f);
            Rgb sign = signs[std::size_t(i + (side > 0 ? 2 : 0)) % 5];
            quad(cv, sa, sb, sc, se, solid(sign));
            light(cv, {(sa.x + sc.x) / 2, (sa.y + sc.y) / 2}, 60 * (1 - t0), sign, 0.35f);
            light(cv, {(wa.x + wc.x) / 2, (wa.y + wc.y) / 2}, 120 * (1 - t0), glowColour, 0.25f);
            // A striped awning over the window.
            Pt aa = toward(a, e, 0.3f), ab = toward(b, c, 0.3f);
            Pt ac{ab.x - side * 40 * (1 - t1), ab.y + 30 * (1 - t1)}, ae{aa.x - side * 40 * (1 - t0), aa.y + 30 * (1 - t0)};
            quad(cv, aa, ab, ac, ae, solid(i % 2 ? hex(0xE8E0D8) : sign), 0.9f);
        }
    }
    // The far end: a brighter street beyond.
    fill(cv, roundedBox(470, 300, 554, 380, 4), hex(0xFFE8C0));
    light(cv, vp, 120, hex(0xFFD8A0), 0.5f);
    // Paving, wet and shining with every light.
    quad(cv, toward({-400, kH + 120}, vp, 0.9f), toward({kW + 400, kH + 120}, vp, 0.9f), {kW + 400, kH + 120}, {-400, kH + 120},
         ramp(380, kH, hex(0x3A3444), hex(0x5A5060)));
    for (int i = 0; i < 14; ++i) {
        float t = float(i) / 14;
        Pt a = toward({-400 + (kW + 800) * t, kH + 120}, vp, 0.92f);
        fill(cv, stroke({a, {-400 + (kW + 800) * t, kH + 120}}, 0.8f), hex(0x2A2432), 0.6f);
    }
    for (int k = 0; k < 8; ++k)
        fillSoft(cv, ellipse({d.in(100, 924), d.in(460, 740)}, d.in(30, 80), d.in(4, 10)), signs[k % 5], 0.25f, 14, Blend::Screen);
    fillSoft(cv, ellipse({512, 520}, 80, 150), hex(0xFFD8A0), 0.2f, 40, Blend::Screen);
    corners(cv, 0.4f, hex(0x181424));
}

void stage(Canvas& cv)
{
    Scatter d{37};
    rows(cv, 0, kH, ramp(0, kH, hex(0x140C1C), hex(0x20142A)));
    // The back curtain in deep blue, folds catching a little light.
    for (float x = 0; x < kW; x += 36) {
        fill(cv, roundedBox(x, 60, x + 36, 540, 0), across(x, x + 36, hex(0x1E2458), hex(0x2E3878)));
        fill(cv, roundedBox(x + 22, 60, x + 27, 540, 2), hex(0x4A58A0), 0.5f);
    }
    // The stage floor, boards to the vanishing point, its front edge and the footlights.
    Room r{0, kW, 60, 540, {512, 300}};
    quad(cv, {0, 540}, {kW, 540}, {kW + 300, 720}, {-300, 720}, ramp(540, 720, hex(0x5A3A28), hex(0x8A5A3A)));
    for (int i = 0; i <= 20; ++i) {
        float t = float(i) / 20;
        fill(cv, stroke({{kW * t, 540}, {-300 + (kW + 600) * t, 720}}, 0.8f), hex(0x3A2418), 0.5f);
    }
    (void)r;
    fill(cv, roundedBox(-4, 716, kW + 4, kH + 4, 0), ramp(716, kH, hex(0x2A1810), hex(0x100808)));
    for (float x = 30; x < kW; x += 64) {
        fill(cv, ellipse({x, 722}, 14, 5), hex(0xFFE8B0));
        light(cv, {x, 716}, 40, hex(0xFFD890), 0.35f);
    }
    // Red side curtains and the valance.
    curtainPanel(cv, -20, 170, 0, kH, hex(0xB8203A), 40);
    curtainPanel(cv, 854, 1044, 0, kH, hex(0xB8203A), -40);
    for (float x = -20; x < kW + 20; x += 64) {
        fill(cv, ellipse({x + 32, 54}, 34, 26), ramp(28, 80, hex(0xC02840), hex(0x801428)));
        fill(cv, ellipse({x + 32, 44}, 24, 10), hex(0xE04858), 0.4f);
    }
    fill(cv, roundedBox(-4, 0, kW + 4, 34, 0), ramp(0, 34, hex(0xA01830), hex(0xC02840)));
    fill(cv, roundedBox(-4, 30, kW + 4, 34, 0), hex(0xE8C068));
    // Three spotlights from above meeting on the middle of the stage.
    beam(cv, {220, 0}, 18, {470, 640}, 150, hex(0xFFD8F0), 0.35f);
    beam(cv, {804, 0}, 18, {560, 640}, 150, hex(0xD0E8FF), 0.35f);
    beam(cv, {512, 0}, 20, {512, 640}, 170, hex(0xFFF4D8), 0.4f);
    fillSoft(cv, ellipse({512, 630}, 220, 44), hex(0xFFF0D8), 0.55f, 40, Blend::Screen);
    // Dust in the light.
    for (int i = 0; i < 120; ++i) {
        Pt p{d.in(360, 664), d.in(80, 620)};
        fill(cv, circle(p, d.in(0.6f, 1.4f)), hex(0xFFFFFF), d.in(0.2f, 0.6f));
    }
    corners(cv, 0.35f, hex(0x100818));
}

void beach(Canvas& cv)
{
    Scatter d{38};
    rows(cv, 0, 360, ramp(0, 360, hex(0x5EA8E8), hex(0xD4ECFA)));
    light(cv, {820, 90}, 160, hex(0xFFF8D8), 0.6f);
    fill(cv, circle({820, 90}, 26), hex(0xFFFCEC));
    for (int i = 0; i < 5; ++i)
        cloud(cv, {d.in(0, 700), d.in(80, 250)}, d.in(0.7f, 1.4f), {255, 255, 255}, 0.85f);
    // The sea to the horizon, glittering under the sun; a far island.
    fill(cv, ellipse({180, 360}, 150, 26), hex(0x8AB0A8));
    rows(cv, 360, 520, ramp(360, 520, hex(0x3A8AC8), hex(0x5CC0D8)));
    for (int i = 0; i < 160; ++i) {
        float y = d.in(362, 515), x = d.in(0, kW);
        float near = (y - 360) / 160;
        fill(cv, roundedBox(x, y, x + d.in(6, 22) * (0.4f + near), y + 1 + near, 1), hex(0xE8FAFF), d.in(0.3f, 0.8f));
    }
    fillSoft(cv, ellipse({820, 420}, 70, 60), hex(0xFFF8E0), 0.4f, 40, Blend::Screen);
    // The surf: foam lines running up the sand.
    rows(cv, 500, kH, ramp(500, kH, hex(0xF2E2C0), hex(0xE6CC9E)));
    std::vector<Pt> surf;
    for (float x = -10; x <= kW + 10; x += 16)
        surf.push_back({x, 505 + 8 * std::sin(x / 70) + 4 * std::sin(x / 23)});
    std::vector<Pt> wet = surf;
    wet.push_back({kW + 10, 470});
    wet.push_back({-10, 470});
    fill(cv, polygon(wet), hex(0x5CC0D8));
    fill(cv, stroke(surf, 3), hex(0xFFFFFF), 0.9f);
    std::vector<Pt> damp;
    for (Pt p : surf)
        damp.push_back({p.x, p.y + 14 + 4 * std::sin(p.x / 40)});
    fill(cv, stroke(damp, 5), hex(0xD8C8A8), 0.5f);
    // A palm at the left leaning in, a parasol and a towel at the right.
    std::vector<Pt> trunk = bezier({60, 760}, {90, 600}, {40, 400}, {130, 230}, 20);
    for (std::size_t i = 0; i + 1 < trunk.size(); ++i)
        fill(cv, stroke({trunk[i], trunk[i + 1]}, 16 - 8 * float(i) / float(trunk.size())),
             i % 2 ? hex(0x8A6A48) : hex(0x9A7A56));
    for (int k = 0; k < 7; ++k) {
        float a = -kPi + float(k) * kPi / 6 + 0.2f;
        std::vector<Pt> leaf = bezier({130, 230}, {130 + std::cos(a) * 80, 200 + std::sin(a) * 60},
                                      {130 + std::cos(a) * 150, 240 + std::sin(a) * 50}, {130 + std::cos(a) * 190, 300 + std::sin(a) * 40}, 16);
        for (std::size_t i = 0; i + 1 < leaf.size(); ++i)
            fill(cv, stroke({leaf[i], leaf[i + 1]}, 14 * std::sin(kPi * float(i + 1) / float(leaf.size()))), mix(hex(0x3E9A48), hex(0x2A7A3A), float(k % 2)));
    }
    fill(cv, stroke({{880, 720}, {860, 470}}, 3), hex(0xF0F0F0));
    Shape umbrella = intersect(ellipse({860, 470}, 130, 60), above(470));
    fill(cv, umbrella, hex(0xF06A6A));
    for (int k = -2; k <= 2; k += 2)
        fill(cv, intersect(umbrella, polygon({{860, 410}, {860 + float(k) * 26 - 13, 470}, {860 + float(k) * 26 + 13, 470}})), hex(0xFFF8F0));
    fillSoft(cv, ellipse({850, 720}, 130, 20), hex(0x7A6040), 0.2f, 20, Blend::Multiply);
    quad(cv, {740, 690}, {900, 680}, {940, 740}, {760, 752}, solid(hex(0x58B8E8)));
    for (float t : {0.3f, 0.6f})
        fill(cv, stroke({{740 + 160 * t, 690 - 10 * t}, {760 + 180 * t, 752 - 12 * t}}, 5), hex(0xFFFFFF), 0.8f);
    // Shells and footprints.
    for (int i = 0; i < 10; ++i)
        fill(cv, ellipse({d.in(200, 700), d.in(560, 760)}, 4, 2.5f), hex(0xC8A880), 0.6f);
    corners(cv, 0.15f, hex(0xA08860));
}

void bedroom(Canvas& cv)
{
    Scatter d{39};
    Room r{200, 824, 60, 480, {512, 320}};
    shell(cv, r, hex(0xF8E4E8), hex(0xFAF0F0));
    // Wallpaper of small dots.
    for (float y = r.top + 20; y < r.bottom - 20; y += 28)
        for (float x = r.left + (int(y / 28) % 2) * 14 + 10; x < r.right; x += 28)
            fill(cv, circle({x, y}, 2), hex(0xF0C8D0), 0.7f);
    floorPlane(cv, r, hex(0xD8B08A), hex(0xB88C66), 12, 0.2f);
    backWindow(cv, 390, 110, 634, 300, hex(0xFFFFFF), [&](Canvas& v) {
        Scatter sky{12};
        daySky(v, sky);
        skyline(v, 300, hex(0xC8D8E8), sky);
    });
    curtainPanel(cv, 350, 402, 90, 330, hex(0xFFFFFF), -8);
    curtainPanel(cv, 622, 674, 90, 330, hex(0xFFFFFF), 8);
    beam(cv, {512, 150}, 120, {560, 700}, 200, hex(0xFFF8E8), 0.14f);
    // The bed along the right wall: headboard, mattress, a quilt hanging over its side.
    quad(cv, {690, 330}, {824, 296}, {824, 450}, {690, 462}, ramp(296, 462, hex(0xE0B888), hex(0xC0946A)));
    quad(cv, {700, 342}, {814, 314}, {814, 440}, {700, 452}, ramp(314, 452, hex(0xEAC89C), hex(0xD0A47A)));
    fill(cv, stroke({{686, 330}, {828, 294}}, 5), hex(0xA87A50));
    fill(cv, stroke({{686, 328}, {828, 292}}, 1.2f), hex(0xE8C8A0));
    Pt bl{690, 452}, br{824, 436}, fr{kW + 80, 600}, fl{650, 640};
    dropShadow(cv, polygon({bl, br, fr, {fr.x, fr.y + 90}, {fl.x, fl.y + 90}, fl}), -12, 8, 22, {80, 50, 60}, 0.3f);
    quad(cv, {bl.x, bl.y}, fl, {fl.x, fl.y + 60}, {bl.x, bl.y + 34}, solid(hex(0xE0C8B0)));
    // The quilt: over the top, then down the side with a soft wavy hem.
    std::vector<Pt> hem;
    for (int k = 0; k <= 12; ++k) {
        float t = float(k) / 12;
        Pt p = toward({bl.x - 4, bl.y + 30}, {fl.x - 8, fl.y + 70}, t);
        hem.push_back({p.x, p.y + 5 * std::sin(t * kPi * 5)});
    }
    std::vector<Pt> quiltPts = {{bl.x + 30, bl.y - 4}, {br.x, br.y - 4}, fr, {fr.x, kH + 40}, {fl.x + 40, kH + 40}};
    for (auto it = hem.rbegin(); it != hem.rend(); ++it)
        quiltPts.push_back(*it);
    Shape quilt = polygon(quiltPts);
    fill(cv, quilt, linear({640, 440}, {kW, kH}, {{0, hex(0xFFE0EA)}, {1, hex(0xF0B0C8)}}));
    fill(cv, intersect(quilt, polygon({{bl.x - 10, bl.y}, {fl.x - 10, fl.y}, {fl.x + 40, kH + 40}, {bl.x + 40, bl.y}})), hex(0xD890A8), 0.35f);
    for (int k = 0; k < 4; ++k)
        fill(cv, intersect(quilt, stroke({toward(bl, br, 0.25f * float(k) + 0.1f), toward(fl, fr, 0.25f * float(k) + 0.1f)}, 1.4f)),
             hex(0xE8A0B8), 0.7f);
    fill(cv, stroke(hem, 1.4f), hex(0xD88AA4), 0.8f);
    fill(cv, rotated(ellipse({765, 446}, 58, 20), {765, 446}, -0.12f), ramp(426, 466, hex(0xFFFFFF), hex(0xE6DEEA)));
    fill(cv, outline(rotated(ellipse({765, 446}, 58, 20), {765, 446}, -0.12f), 0.8f), hex(0xD0C4D4));
    // A bedside table with a lamp at the left, a shelf with a plush rabbit.
    table(cv, 210, 330, 500, 20, hex(0xF0E4D8));
    fill(cv, roundedBox(262, 440, 270, 490, 2), hex(0xB89878));
    fill(cv, polygon({{240, 410}, {292, 410}, {304, 446}, {228, 446}}), ramp(410, 446, hex(0xFFF0D8), hex(0xF0D0B0)));
    light(cv, {266, 430}, 90, hex(0xFFE0B0), 0.3f);
    shelf(cv, 214, 340, 220, hex(0xF0E4D8), {hex(0xB8D8F0), hex(0xF8C8D0), hex(0xF8E8B0)}, d);
    Pt bun{296, 286};
    fill(cv, ellipse({bun.x, bun.y + 14}, 18, 16), hex(0xFFFFFF));
    fill(cv, circle(bun, 13), hex(0xFFFFFF));
    for (float side : {-1.f, 1.f}) {
        fill(cv, rotated(ellipse({bun.x + side * 6, bun.y - 20}, 4, 12), {bun.x + side * 6, bun.y - 20}, side * 0.2f), hex(0xFFFFFF));
        fill(cv, rotated(ellipse({bun.x + side * 6, bun.y - 20}, 2, 8), {bun.x + side * 6, bun.y - 20}, side * 0.2f), hex(0xF8C0D0));
        fill(cv, circle({bun.x + side * 5, bun.y}, 1.6f), hex(0x403040));
    }
    fill(cv, outline(ellipse({bun.x, bun.y + 14}, 18, 16), 0.8f), hex(0xD8C8D0));
    // A round rug.
    dropShadow(cv, ellipse({420, 660}, 220, 60), 0, 4, 10, {90, 60, 60}, 0.2f);
    fill(cv, ellipse({420, 660}, 220, 60), hex(0xF8F0E8));
    fill(cv, outline(ellipse({420, 660}, 190, 48), 3), hex(0xF0B8C8));
    pottedPlant(cv, 150, 560, 1.2f, d);
    corners(cv, 0.2f, hex(0xC8A0A8));
}

// A blossoming cherry tree: a dark trunk splitting into branches, clouds of blossom.
void cherry(Canvas& cv, Pt base, float s, Scatter& d)
{
    Rgb bark = hex(0x5A4040);
    fill(cv, stroke({base, {base.x + 6 * s, base.y - 160 * s}}, 10 * s), bark);
    for (int k = 0; k < 5; ++k) {
        float a = -kPi / 2 + d.in(-1.1f, 1.1f);
        Pt from{base.x + 6 * s, base.y - d.in(120, 160) * s};
        Pt to{from.x + std::cos(a) * d.in(70, 120) * s, from.y + std::sin(a) * d.in(60, 100) * s};
        fill(cv, stroke({from, to}, 4 * s), bark);
    }
    for (int i = 0; i < 34; ++i) {
        Pt c{base.x + d.in(-130, 140) * s, base.y - d.in(150, 290) * s};
        float r = d.in(26, 44) * s;
        Rgb pink = mix(hex(0xFAD0DC), hex(0xF4A8C0), d.unit());
        fill(cv, circle(c, r), radial({c.x - r * 0.3f, c.y - r * 0.4f}, r * 1.3f, {{0, lighten(pink, 0.5f)}, {1, darken(pink, 0.08f)}}));
    }
}

void park(Canvas& cv)
{
    Scatter d{40};
    rows(cv, 0, 380, ramp(0, 380, hex(0x9CCBF0), hex(0xEAF4FA)));
    for (int i = 0; i < 4; ++i)
        cloud(cv, {d.in(100, 900), d.in(60, 200)}, d.in(0.6f, 1.1f), {255, 255, 255}, 0.9f);
    // Far hills and a row of trees, soft with distance.
    fill(cv, ellipse({200, 400}, 420, 70), hex(0xB8D8B8));
    fill(cv, ellipse({820, 400}, 460, 80), hex(0xA8CCA8));
    for (int i = 0; i < 20; ++i)
        fill(cv, circle({d.in(0, kW), d.in(360, 380)}, d.in(18, 30)), mix(hex(0xE8C0D0), hex(0x98C098), d.unit()), 0.8f);
    rows(cv, 380, kH, ramp(380, kH, hex(0xA8D490), hex(0x78B860)));
    // A path winding to the middle distance.
    quad(cv, {490, 380}, {534, 380}, {760, kH}, {264, kH}, ramp(380, kH, hex(0xE8D8B8), hex(0xD8C098)));
    fill(cv, stroke({{490, 380}, {264, kH}}, 2), hex(0xC8B088), 0.7f);
    fill(cv, stroke({{534, 380}, {760, kH}}, 2), hex(0xC8B088), 0.7f);
    // Cherry trees down both sides of the path, the nearest biggest.
    cherry(cv, {330, 420}, 0.55f, d);
    cherry(cv, {700, 420}, 0.55f, d);
    cherry(cv, {190, 520}, 0.9f, d);
    cherry(cv, {850, 520}, 0.9f, d);
    cherry(cv, {20, 700}, 1.35f, d);
    cherry(cv, {1010, 700}, 1.35f, d);
    // A bench and a lamp post.
    fill(cv, roundedBox(800, 600, 940, 612, 3), hex(0xA87850));
    fill(cv, roundedBox(800, 570, 940, 580, 3), hex(0xA87850));
    for (float x : {812.f, 928.f})
        fill(cv, roundedBox(x - 3, 580, x + 3, 650, 1), hex(0x4A4A50));
    fill(cv, roundedBox(236, 430, 242, 640, 2), hex(0x3A3A44));
    fill(cv, roundedBox(226, 410, 252, 436, 6), hex(0xF8F4E0));
    // Petals drifting and lying on the grass.
    for (int i = 0; i < 260; ++i) {
        Pt p{d.in(0, kW), d.in(0, kH)};
        fill(cv, rotated(ellipse(p, d.in(2, 4), d.in(1.2f, 2)), p, d.in(0, kPi)), mix(hex(0xFFE0EA), hex(0xF8B8CC), d.unit()), 0.9f);
    }
    light(cv, {300, 60}, 400, hex(0xFFF8E8), 0.15f);
    corners(cv, 0.15f, hex(0x90A890));
}

struct Scene {
    int number;
    void (*draw)(Canvas&);
};

void atelierDay(Canvas& cv) { atelier(cv, false); }
void atelierEvening(Canvas& cv) { atelier(cv, true); }

const Scene kScenes[] = {{31, atelierDay}, {32, atelierEvening}, {33, corridor}, {34, cafe},   {35, festival},
                         {36, arcade},     {37, stage},          {38, beach},    {39, bedroom}, {40, park}};

} // namespace

bool writeStoryBackgrounds(Context& c)
{
    auto start = std::chrono::steady_clock::now();
    std::vector<int> failed(std::size(kScenes), 0);
    std::vector<std::thread> workers;
    const unsigned threads = std::max(2u, std::min(4u, std::thread::hardware_concurrency()));
    for (unsigned w = 0; w < threads; ++w)
        workers.emplace_back([&, w] {
            for (std::size_t i = w; i < std::size(kScenes); i += threads) {
                Canvas cv = makeCanvas(int(kW), int(kH), {0, 0, 0});
                kScenes[i].draw(cv);
                raster::Surface s = toSurface(cv);
                char name[32];
                std::snprintf(name, sizeof name, "jd%02d.dat", kScenes[i].number);
                if (raster::writeBmpFile(c.out / name, s, s.width, s.height) != raster::BmpError::None)
                    failed[i] = 1;
            }
        });
    for (std::thread& t : workers)
        t.join();
    bool ok = true;
    for (std::size_t i = 0; i < failed.size(); ++i)
        if (failed[i]) {
            std::fprintf(stderr, "story backgrounds: cannot write jd%02d.dat\n", kScenes[i].number);
            ok = false;
        }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("story backgrounds: 10 pictures in %.1f s\n", seconds);
    return ok;
}

} // namespace datagen
