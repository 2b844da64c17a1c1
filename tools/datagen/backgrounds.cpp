// The twelve try-on backgrounds "bw01.dat" to "bw12.dat" (1024 x 768 illustrations in one
// perspective with the eye at the figure's waist, calm behind her and soft in the light)
// and the four masks of the lighting effects "be01.dat" to "be04.dat" (curtain, wire
// mesh, iron bars, steam; red is the strength, green the grey of the mesh and bars).
#include "datagen/generators.h"
#include "datagen/vector_draw.h"
#include "raster/bmp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace datagen {

namespace {

using namespace paint;

// Scenes and masks share this one pixel grid and place things in absolute coordinates. kW is also
// the row stride in the direct pixel loops of blurCanvas, window and writeSteamMask, so a canvas
// of another width would be read at wrong offsets there.
constexpr int kW = 1024;
constexpr int kH = 768;
// Centre column: the vanishing point of the floors and the street, the axis for the loops over
// side = -1 and 1, and the line from which the steam mask measures. It has to stay half of kW,
// because the curtain mask mirrors with kW - x to the right of it.
constexpr float kCx = 512;

// A small repeatable sequence for scattered details.
struct Dice {
    // The whole sequence follows from this seed. Each scene that scatters things makes its own
    // Dice with a fixed seed, so the threads share no state and a picture comes out the same on
    // each run.
    std::uint32_t state;
    float next()
    {
        // Unsigned overflow wraps by definition and is part of the sequence. From state 7 the next
        // state is 7 * 1664525 + 1013904223 = 1025555898, which gives 4006077 / 16777216, about
        // 0.239.
        state = state * 1664525u + 1013904223u;
        // The low eight bits are dropped because they repeat with short periods in this kind of
        // generator. The 24 bits kept fit a float exactly, so the result can be 0 but never
        // reaches 1.
        return float((state >> 8) & 0xFFFFFF) / float(0x1000000);
    }
    // Uses up exactly one step of the sequence. Adding or removing a call therefore moves
    // everything the same Dice scatters afterwards.
    float between(float a, float b) { return a + (b - a) * next(); }
};

// ---- Helpers ----------------------------------------------------------------------------------

Paint vertical(float y0, float y1, std::vector<Stop> stops)
{
    // Both ends have x = 0, so the colour depends on y alone. The rows are canvas rows and not
    // relative to the shape, so a gradient may start above the shape it fills, as the studio floor
    // does.
    return linear({0, y0}, {0, y1}, std::move(stops));
}

void fillRows(Canvas& cv, float y0, float y1, const Paint& p)
{
    // The box reaches two pixels past both sides so that its edges lie off the canvas and the
    // first and last columns are fully covered. Callers pass kH + 2 as y1 for the same reason at
    // the bottom.
    fill(cv, roundedBox(-2, y0, float(kW) + 2, y1, 0), p);
}

// The pixels of a canvas blurred within a rectangle (a soft far distance).
void blurCanvas(Canvas& cv, int x0, int y0, int x1, int y1, int radius)
{
    x0 = std::max(0, x0), y0 = std::max(0, y0), x1 = std::min(cv.width, x1), y1 = std::min(cv.height, y1);
    // A Mask holds one value per pixel, so red, green and blue are blurred in three passes. A pass
    // writes back its own channel only, so the later passes still read unblurred values.
    for (int channel = 0; channel < 3; ++channel) {
        Mask m = makeMask(x1 - x0, y1 - y0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // The row offset uses kW and not cv.width: the canvas has to be kW pixels wide.
                const Rgb& c = cv.pixels[std::size_t(y) * kW + x];
                m.alpha[std::size_t(y - y0) * m.width + (x - x0)] = channel == 0   ? c.r
                                                                    : channel == 1 ? c.g
                                                                                   : c.b;
            }
        // Edges repeat the border instead of fading to black: pad by copying.
        blurMask(m, radius);
        // Pixels closer than three radii to the rectangle's border keep their old colour. With
        // radius 2, the rectangle 0..1024 by 250..470 changes columns 6 to 1017 and rows 256 to
        // 463. A rectangle less than six radii wide or high is not changed at all.
        for (int y = y0 + radius * 3; y < y1 - radius * 3; ++y)
            for (int x = x0 + radius * 3; x < x1 - radius * 3; ++x) {
                Rgb& c = cv.pixels[std::size_t(y) * kW + x];
                float v = m.alpha[std::size_t(y - y0) * m.width + (x - x0)];
                (channel == 0 ? c.r : channel == 1 ? c.g : c.b) = v;
            }
    }
}

void vignette(Canvas& cv, float strength, Rgb tint)
{
    wash(
        cv, {0, 0, float(kW), float(kH)},
        [&](float x, float y) {
            // An ellipse centred at row 400. The argument of smooth passes 0 where the squared sum
            // is 0.45 and 1 where it is 1.25. At the left edge on row 400 the sum is 0.68, which
            // gives 0.29; in the top corners it is 1.41, which gives about 1.2, so the corners get
            // the full strength.
            float dx = (x - kCx) / 620, dy = (y - 400) / 470;
            return strength * smooth((dx * dx + dy * dy - 0.45f) / 0.8f);
        },
        solid(tint), Blend::Multiply);
}

// Soft light falling from a point (a window, a lamp): screen-blended glow.
void glow(Canvas& cv, Pt c, float r, Rgb colour, float opacity)
{
    // The core is a fifth of r and the softness is r itself: r = 420 gives a core of 84 with a
    // fade of 420. Screen can only lighten, and it acts on what is already painted, so furniture
    // drawn after the call keeps its own colours.
    fillSoft(cv, circle(c, r * 0.2f), colour, opacity, r, Blend::Screen);
}

// A wooden floor from the wall line down to the bottom, boards running to the vanishing point.
void woodFloor(Canvas& cv, float wallY, float vpY, Rgb light, Rgb dark, int boards)
{
    // Darker at the wall and lighter towards the viewer; the boards and seams below are thin tints
    // over this base. The vanishing row vpY must lie above wallY, and wallY above kH, for the
    // boards to narrow towards the wall.
    fillRows(cv, wallY, float(kH) + 2, vertical(wallY, float(kH), {{0, dark}, {1, light}}));
    Pt vp{kCx, vpY};
    // At the bottom edge the boards span about 1843 pixels to either side of the centre, whatever
    // their number. That much is needed because they shrink towards the wall, where the row still
    // has to reach past both sides of the picture.
    for (int i = -boards; i <= boards; ++i) {
        float xb = kCx + float(i) * 2 * float(kW) / float(boards) * 0.9f;
        // Similar triangles: the share of the bottom offset that is left at the wall line. For the
        // bedroom it is (560 - 300) / (768 - 300) = 0.556, so a board about 132 pixels wide at the
        // front is about 73 wide at the wall.
        float t = (wallY - vp.y) / (float(kH) - vp.y);
        float xw = vp.x + (xb - vp.x) * t;
        float xb2 = kCx + float(i + 1) * 2 * float(kW) / float(boards) * 0.9f;
        float xw2 = vp.x + (xb2 - vp.x) * t;
        float shade = 0.04f * float((i * 37 + 11) % 5) / 4.f;
        fill(cv, polygon({{xw, wallY}, {xw2, wallY}, {xb2, float(kH) + 2}, {xb, float(kH) + 2}}), dark,
             shade);
        std::vector<Pt> seam = {{xw, wallY}, {xb, float(kH)}};
        fill(cv, stroke(seam, 0.7f), darken(dark, 0.25f), 0.35f);
    }
}

// y is the bottom edge and the band rises h above it, so passing the wall line makes it sit on the
// floor. The thin second box is the light caught on its upper edge.
void skirting(Canvas& cv, float y, float h, Rgb c)
{
    fill(cv, roundedBox(-2, y - h, float(kW) + 2, y, 0), vertical(y - h, y, {{0, lighten(c, 0.2f)}, {1, c}}));
    fill(cv, roundedBox(-2, y - h, float(kW) + 2, y - h + 1.5f, 0), lighten(c, 0.5f), 0.7f);
}

// A rug: a flattened rounded shape on the floor.
void rug(Canvas& cv, Pt c, float rx, float ry, Rgb base, Rgb border)
{
    dropShadow(cv, ellipse(c, rx, ry), 0, 3, 8, {90, 70, 70}, 0.25f);
    fill(cv, ellipse(c, rx, ry), base);
    // The border rings are inset less vertically than horizontally (8 and 3, then 16 and 6), which
    // keeps them as flat as the rug: 330 x 58 has rings of 322 x 55 and 314 x 52. rx must be
    // larger than 16 and ry larger than 6.
    fill(cv, outline(ellipse(c, rx - 8, ry - 3), 2.5f), border, 0.8f);
    fill(cv, outline(ellipse(c, rx - 16, ry - 6), 1.0f), border, 0.5f);
}

// A window in a wall with its view painted by `outside`.
void window(Canvas& cv, float x0, float y0, float x1, float y1, const std::function<void(Canvas&)>& outside,
            Rgb frame)
{
    // The view gets a full-size canvas of its own, so `outside` can use the same coordinates as
    // the wall and paint past the pane; the copy below crops it.
    Canvas view = makeCanvas(kW, kH, {255, 255, 255});
    outside(view);
    Shape pane = roundedBox(x0, y0, x1, y1, 3);
    // The copy replaces the wall pixels outright, so curtains, glows and anything else in front of
    // the window must be painted after this call. It takes the square corners too, and the frame
    // drawn next runs over them.
    for (int y = int(y0); y < int(y1); ++y)
        for (int x = int(x0); x < int(x1); ++x)
            if (x >= 0 && y >= 0 && x < kW && y < kH)
                cv.pixels[std::size_t(y) * kW + x] = view.pixels[std::size_t(y) * kW + x];
    fill(cv, outline(pane, 5), frame);
    fill(cv, stroke({{(x0 + x1) / 2, y0}, {(x0 + x1) / 2, y1}}, 3), frame);
    // The crossbar sits 45% of the way down, since the expression equals 0.55 * y0 + 0.45 * y1.
    // For a pane from 110 to 400 that is row 240.5.
    fill(cv, stroke({{x0, (y0 + y1) * 0.45f + y0 * 0.1f}, {x1, (y0 + y1) * 0.45f + y0 * 0.1f}}, 2.5f), frame);
    fill(cv, roundedBox(x0 - 12, y1, x1 + 12, y1 + 10, 2),
         vertical(y1, y1 + 10, {{0, lighten(frame, 0.2f)}, {1, darken(frame, 0.1f)}}));
    // The glass catches a little light.
    fill(cv, polygon({{x0 + 8, y1 - 10}, {x0 + 40, y0 + 10}, {x0 + 60, y0 + 10}, {x0 + 28, y1 - 10}}),
         {255, 255, 255}, 0.12f);
}

void daySky(Canvas& cv, float y0, float y1)
{
    fillRows(cv, y0, y1, vertical(y0, y1, {{0, hex(0x8EC3EE)}, {0.7f, hex(0xCDE6F7)}, {1, hex(0xEAF4F8)}}));
}

void cloud(Canvas& cv, Pt c, float s, float opacity)
{
    // The four ellipses are joined into one shape before filling. Filled one by one at partial
    // opacity, they would show denser patches where they overlap.
    Shape puff = unite(
        unite(ellipse({c.x, c.y}, 46 * s, 18 * s), ellipse({c.x - 30 * s, c.y + 4 * s}, 30 * s, 13 * s)),
        unite(ellipse({c.x + 28 * s, c.y + 2 * s}, 34 * s, 15 * s),
              ellipse({c.x + 6 * s, c.y - 12 * s}, 26 * s, 16 * s)));
    fillSoft(cv, puff, {255, 255, 255}, opacity, 6 * s);
    // The same outline moved down by 6 * s tints the underside blue-grey. Its opacity is tied to
    // the cloud's, so a faint cloud gets a faint shadow.
    fill(cv, moved(puff, 0, 6 * s), {214, 226, 240}, 0.18f * opacity);
}

// `left` decides which way the hem leans: four pixels to the left when true, four to the right
// when false. Paired curtains pass opposite values so that they open away from the window.
void curtain(Canvas& cv, float x0, float x1, float y0, float y1, Rgb c, bool left)
{
    int folds = 5;
    for (int k = 0; k < folds; ++k) {
        // The right edge of one fold is computed like the left edge of the next, so the folds meet
        // without gaps. The gradient runs across each fold, dark, light, dark, to make it look
        // round.
        float a = x0 + (x1 - x0) * float(k) / float(folds), b = x0 + (x1 - x0) * float(k + 1) / float(folds);
        fill(cv, polygon({{a, y0}, {b, y0}, {b + (left ? -4.f : 4.f), y1}, {a + (left ? -4.f : 4.f), y1}}),
             linear({a, 0}, {b, 0},
                    {{0, darken(c, 0.12f)}, {0.5f, lighten(c, 0.15f)}, {1, darken(c, 0.08f)}}));
    }
    // The rail comes last, to cover the straight upper ends of the folds.
    fill(cv, roundedBox(x0 - 6, y0 - 6, x1 + 6, y0 + 8, 3), darken(c, 0.2f));
}

// ---- The twelve backgrounds -------------------------------------------------------------------

void bedroom(Canvas& cv)
{
    // The row where wall and floor meet. The wall fill, the skirting and woodFloor all take it, so
    // they stay joined when it changes.
    const float wallY = 560;
    fillRows(cv, 0, wallY, vertical(0, wallY, {{0, hex(0xF6E3E6)}, {1, hex(0xFBEFEF)}}));
    // Wallpaper: soft vertical stripes and small flowers.
    for (int i = 0; i < 26; ++i) {
        // Stripes are 14 wide on a pitch of 40, which leaves a gap from x + 14 to x + 40; the
        // flowers at x + 27 sit in its middle. Odd columns start 40 lower, half the flower spacing
        // of 80, for a staggered pattern.
        float x = float(i) * 40 + 10;
        fill(cv, roundedBox(x, 0, x + 14, wallY, 0), {255, 255, 255}, 0.22f);
        for (float y = 30; y < wallY; y += 80)
            fill(cv, circle({x + 27, y + float(i % 2) * 40}, 3), hex(0xE8A9B8), 0.35f);
    }
    window(
        cv, 600, 110, 860, 400,
        [](Canvas& v) {
            daySky(v, 100, 410);
            cloud(v, {700, 180}, 0.9f, 0.9f);
            cloud(v, {820, 250}, 0.6f, 0.8f);
            fill(v, roundedBox(580, 330, 880, 420, 0), hex(0x9CCB8C));
            // Circles of radius 34 at steps of 55 overlap, so the bushes read as one hedge along
            // the top of the green strip.
            for (int k = 0; k < 6; ++k)
                fill(v, circle({600.f + 55 * float(k), 335.f + float(k % 2) * 10}, 34), hex(0x88BC78));
        },
        hex(0xFFFFFF));
    // Painted after the window because the window's copy would wipe them out. Each curtain hangs
    // across one side of the pane: 560 to 640 over the left edge at 600, 820 to 900 over the right
    // edge at 860.
    curtain(cv, 560, 640, 90, 440, hex(0xF3B7C6), true);
    curtain(cv, 820, 900, 90, 440, hex(0xF3B7C6), false);
    glow(cv, {730, 260}, 420, hex(0xFFF3D8), 0.35f);
    skirting(cv, wallY, 14, hex(0xF2DCD6));
    woodFloor(cv, wallY, 300, hex(0xE3B98E), hex(0xC99A70), 14);
    rug(cv, {512, 690}, 330, 58, hex(0xF7E9EC), hex(0xE49AB0));
    // The bed on the left: headboard, mattress and covers in perspective.
    dropShadow(cv, polygon({{0, 520}, {290, 520}, {250, 720}, {0, 740}}), 6, 8, 16, {120, 80, 90}, 0.3f);
    fill(cv, roundedBox(-20, 330, 230, 540, 26),
         vertical(330, 540, {{0, hex(0xFFFFFF)}, {1, hex(0xEED8DC)}}));
    fill(cv, outline(roundedBox(-20, 330, 230, 540, 26), 3), hex(0xD9B7BE));
    fill(cv, polygon({{0, 470}, {250, 470}, {300, 640}, {0, 660}}),
         vertical(470, 660, {{0, hex(0xFDF4F6)}, {1, hex(0xF0D5DB)}}));
    // The cover lies on the mattress in the same perspective. At row 520 the mattress edge has
    // reached about x = 265, and the cover starts at 268; both end at (300, 640), so the two have
    // to be moved together.
    fill(cv, polygon({{0, 520}, {268, 520}, {300, 640}, {0, 660}}),
         vertical(520, 660, {{0, hex(0xF6C6D2)}, {1, hex(0xE9A7B9)}}));
    fill(cv, stroke({{0, 522}, {268, 522}}, 2), hex(0xFFFFFF), 0.7f);
    fill(cv, ellipse({110, 485}, 70, 20), hex(0xFFFFFF));
    fill(cv, outline(ellipse({110, 485}, 70, 20), 1.5f), hex(0xE6C8CF));
    // A nightstand with a lamp on the right.
    dropShadow(cv, roundedBox(900, 470, 1010, 600, 6), 4, 6, 10, {110, 80, 70}, 0.3f);
    fill(cv, roundedBox(900, 470, 1010, 600, 6),
         vertical(470, 600, {{0, hex(0xF5E6DA)}, {1, hex(0xDCC3B0)}}));
    fill(cv, stroke({{905, 530}, {1005, 530}}, 1.5f), hex(0xC8AA95));
    fill(cv, circle({955, 505}, 4), hex(0xC9A27F));
    fill(cv, circle({955, 563}, 4), hex(0xC9A27F));
    fill(cv, roundedBox(945, 420, 965, 470, 3), hex(0xE8D2C2));
    fill(cv, polygon({{915, 420}, {995, 420}, {980, 360}, {930, 360}}),
         vertical(360, 420, {{0, hex(0xFFF6E6)}, {1, hex(0xF7DCC0)}}));
    glow(cv, {955, 395}, 120, hex(0xFFE7B8), 0.45f);
    // A shelf with a teddy bear and books above the bed.
    fill(cv, roundedBox(250, 250, 420, 262, 3), hex(0xE0C2A8));
    // Books are 12 wide on a pitch of 14. Their heights alternate, but all end at 250, the top of
    // the shelf.
    for (int k = 0; k < 5; ++k)
        fill(cv, roundedBox(262.f + 14 * float(k), 196.f + float(k % 2) * 8, 274.f + 14 * float(k), 250, 2),
             k % 2 ? hex(0xB9D5EC) : hex(0xF2C1CE));
    Rgb bear = hex(0xD7A77A);
    fill(cv, ellipse({370, 226}, 20, 22), bear);
    fill(cv, circle({370, 198}, 15), bear);
    fill(cv, circle({358, 186}, 6), bear);
    fill(cv, circle({382, 186}, 6), bear);
    fill(cv, ellipse({370, 203}, 6, 4), hex(0xF0D6B8));
    // Comes last so that the darkening towards the corners also covers the furniture; the other
    // scenes with a vignette keep the same order.
    vignette(cv, 0.18f, {200, 170, 180});
}

void livingRoom(Canvas& cv)
{
    const float wallY = 540;
    fillRows(cv, 0, wallY, vertical(0, wallY, {{0, hex(0xEFE6D8)}, {1, hex(0xF6F0E6)}}));
    // A wide garden window across the back wall.
    window(
        cv, 250, 90, 774, 430,
        [](Canvas& v) {
            daySky(v, 80, 440);
            cloud(v, {380, 160}, 1.0f, 0.9f);
            cloud(v, {640, 200}, 0.8f, 0.8f);
            fill(v, roundedBox(200, 330, 820, 440, 0), hex(0xA7D39A));
            // (k * 3) % 4 runs through 0, 3, 2, 1 and lifts or lowers the bushes by 0, 18, 12 or 6
            // pixels, an uneven row without any random draw.
            for (int k = 0; k < 9; ++k)
                fill(v, circle({260.f + 66 * float(k), 332.f + float((k * 3) % 4) * 6}, 40),
                     k % 2 ? hex(0x86BE7C) : hex(0x92C884));
            fill(v, roundedBox(200, 405, 820, 440, 0), hex(0xD8C9A8));
        },
        hex(0xFAF7F2));
    glow(cv, {512, 250}, 520, hex(0xFFF6E0), 0.32f);
    curtain(cv, 200, 260, 70, 470, hex(0xE9DCC6), true);
    curtain(cv, 764, 824, 70, 470, hex(0xE9DCC6), false);
    skirting(cv, wallY, 14, hex(0xE6DCCC));
    woodFloor(cv, wallY, 280, hex(0xD7A97D), hex(0xB48460), 12);
    rug(cv, {512, 680}, 360, 60, hex(0xE8E1F0), hex(0xA89AC8));
    // Sofa on the left, low table and a plant on the right.
    dropShadow(cv, roundedBox(-40, 470, 230, 640, 18), 6, 8, 14, {90, 70, 60}, 0.3f);
    fill(cv, roundedBox(-40, 430, 230, 560, 22),
         vertical(430, 560, {{0, hex(0xA9C7D9)}, {1, hex(0x8CAEC4)}}));
    // The seat is painted over the lower part of the back, and the armrest further down over the
    // end of the seat, so the order of these boxes gives the sofa its depth.
    fill(cv, roundedBox(-40, 520, 250, 630, 18),
         vertical(520, 630, {{0, hex(0xB8D3E2)}, {1, hex(0x90B2C7)}}));
    fill(cv, roundedBox(40, 470, 140, 540, 14), hex(0xF4D9A6));
    fill(cv, roundedBox(150, 480, 220, 540, 12), hex(0xF1B7C3));
    fill(cv, roundedBox(190, 540, 260, 640, 16),
         vertical(540, 640, {{0, hex(0xA3C2D6)}, {1, hex(0x86A8BE)}}));
    // Floor lamp.
    fill(cv, roundedBox(916, 300, 922, 640, 2), hex(0x8D7A6A));
    fill(cv, polygon({{880, 300}, {960, 300}, {945, 240}, {895, 240}}),
         vertical(240, 300, {{0, hex(0xFFF5DE)}, {1, hex(0xF2D9B6)}}));
    glow(cv, {920, 280}, 150, hex(0xFFE6B0), 0.4f);
    fill(cv, ellipse({919, 642}, 30, 6), hex(0x7E6C5E));
    // Plant.
    fill(cv, polygon({{820, 560}, {880, 560}, {870, 640}, {830, 640}}),
         vertical(560, 640, {{0, hex(0xE9E2D8)}, {1, hex(0xCFC3B4)}}));
    for (int k = 0; k < 7; ++k) {
        // Angles run from -2.6 to -0.5. Rows grow downwards, so a negative sine points up and the
        // leaves fan out above the pot: the first tip is near (773, 508), the last near (929,
        // 512).
        float a = -2.6f + 0.35f * float(k);
        Pt tip{850 + std::cos(a) * 90, 560 + std::sin(a) * 100};
        fill(cv, stroke(bezier({850, 560}, {850 + std::cos(a) * 30, 520}, {tip.x, tip.y + 30}, tip, 12), 6),
             hex(0x6FAE6A));
    }
    // Picture frames on the wall.
    fill(cv, roundedBox(70, 160, 180, 260, 3), hex(0xFFFFFF));
    fill(cv, outline(roundedBox(70, 160, 180, 260, 3), 4), hex(0xC9A883));
    fill(cv, circle({125, 210}, 26), hex(0xF2C6A0), 0.7f);
    vignette(cv, 0.16f, {190, 175, 160});
}

void classroom(Canvas& cv)
{
    const float wallY = 545;
    fillRows(cv, 0, wallY, vertical(0, wallY, {{0, hex(0xF1EDE2)}, {1, hex(0xF5F2EA)}}));
    fill(cv, roundedBox(-2, 360, float(kW) + 2, wallY, 0), hex(0xE4DCCB));
    fill(cv, stroke({{0, 360}, {float(kW), 360}}, 2), hex(0xCFC3AE));
    // Blackboard.
    fill(cv, roundedBox(250, 140, 774, 360, 4), vertical(140, 360, {{0, hex(0x3D6B55)}, {1, hex(0x2F5A46)}}));
    fill(cv, outline(roundedBox(250, 140, 774, 360, 4), 7), hex(0xB88E63));
    fill(cv, roundedBox(244, 360, 780, 372, 2), hex(0xA77F57));
    for (int k = 0; k < 3; ++k)
        fill(cv, roundedBox(300.f + 30 * float(k), 361, 318.f + 30 * float(k), 366, 2),
             k == 1 ? hex(0xF7A8B8) : hex(0xFFFFFF));
    // Chalk: a few soft strokes and a little flower.
    fill(cv, stroke(bezier({300, 200}, {360, 180}, {420, 220}, {480, 195}, 16), 1.6f), {240, 240, 230},
         0.55f);
    fill(cv, stroke(bezier({300, 240}, {330, 235}, {380, 245}, {430, 238}, 12), 1.4f), {240, 240, 230},
         0.45f);
    for (int k = 0; k < 5; ++k) {
        float a = float(k) * 2 * kPi / 5;
        fill(cv, outline(circle({680 + std::cos(a) * 14, 230 + std::sin(a) * 14}, 9), 1.2f), hex(0xF6B6C4),
             0.6f);
    }
    // Clock.
    fill(cv, circle({512, 90}, 26), hex(0xFFFFFF));
    fill(cv, outline(circle({512, 90}, 26), 3), hex(0x9C8A78));
    fill(cv, stroke({{512, 90}, {512, 72}}, 1.6f), hex(0x5A4A40));
    fill(cv, stroke({{512, 90}, {526, 96}}, 1.6f), hex(0x5A4A40));
    // Windows on the left wall with the light coming in.
    fill(cv, polygon({{0, 0}, {150, 60}, {150, 470}, {0, 545}}),
         vertical(0, 545, {{0, hex(0xE9E4D6)}, {1, hex(0xE0D9C8)}}));
    fill(cv, polygon({{10, 70}, {130, 110}, {130, 380}, {10, 400}}),
         vertical(70, 400, {{0, hex(0xB9DCF4)}, {1, hex(0xE6F3FA)}}));
    fill(cv, stroke({{70, 90}, {70, 390}}, 3), hex(0xF6F3EC));
    fill(cv, stroke({{10, 235}, {130, 245}}, 3), hex(0xF6F3EC));
    // The wash comes before the skirting, floor and desks, which are then painted over it, so the
    // light shows on the walls and not on the floor.
    wash(
        cv, {0, 0, float(kW), float(kH)},
        [](float x, float y) {
            // Zero along a slanted line down to the right, for example at (250, 320), where 110 *
            // 0.6 and 120 * 0.55 are both 66. The light fades to nothing about 197 pixels to
            // either side of that line.
            float band = std::fabs((x - 140) * 0.6f - (y - 200) * 0.55f);
            // The second factor fades the beam from x = 100 to x = 800, as if it lost strength on
            // its way from the window.
            return 0.18f * (1 - smooth(band / 160)) * (1 - smooth((x - 100) / 700));
        },
        solid(hex(0xFFF7DE)), Blend::Screen);
    skirting(cv, wallY, 10, hex(0xC9BAA2));
    woodFloor(cv, wallY, 300, hex(0xD9B58C), hex(0xB98F66), 16);
    // Desks in rows at both sides.
    for (int row = 0; row < 3; ++row)
        for (float side : {-1.f, 1.f}) {
            // Rows run from the back to the front, so nearer desks cover farther ones. y goes 560,
            // 620, 680, the scale 0.7, 0.95, 1.2 and the distance from the centre 300, 410, 520,
            // which keeps the middle free; the front desks are partly outside the picture.
            float y = 560 + 60 * float(row), s = 0.7f + 0.25f * float(row);
            float x = kCx + side * (300 + 110 * float(row));
            Rgb top = hex(0xE2C39C), leg = hex(0x8A8F99);
            fill(cv, roundedBox(x - 70 * s, y, x + 70 * s, y + 10 * s, 3 * s), top);
            fill(cv, roundedBox(x - 64 * s, y + 10 * s, x + 64 * s, y + 30 * s, 2 * s), hex(0xC7A883));
            fill(cv, roundedBox(x - 60 * s, y + 30 * s, x - 56 * s, y + 90 * s, 1), leg);
            fill(cv, roundedBox(x + 56 * s, y + 30 * s, x + 60 * s, y + 90 * s, 1), leg);
        }
    vignette(cv, 0.14f, {180, 170, 150});
}

// Takes the scene's Dice by reference and uses four draws for each leaf clump, with one clump for
// every nine pixels of width. Changing a hedge's width therefore also moves whatever the scene
// scatters after it.
void hedge(Canvas& cv, float x0, float x1, float top, float bottom, Rgb c, Dice& d)
{
    fill(cv, roundedBox(x0, top, x1, bottom, 14),
         vertical(top, bottom, {{0, lighten(c, 0.12f)}, {1, darken(c, 0.2f)}}));
    for (int k = 0; k < int((x1 - x0) / 9); ++k)
        fill(cv, circle({d.between(x0 + 4, x1 - 4), d.between(top + 3, bottom - 6)}, d.between(3, 6)),
             d.next() < 0.5f ? lighten(c, 0.2f) : darken(c, 0.1f), 0.45f);
}

void garden(Canvas& cv)
{
    // One sequence serves the three hedges, the roses on the posts and the flower beds, in that
    // order. Reordering those calls changes the picture even if no number is touched.
    Dice d{7};
    const float horizon = 430;
    daySky(cv, 0, horizon + 10);
    cloud(cv, {200, 110}, 1.2f, 0.95f);
    cloud(cv, {760, 80}, 0.9f, 0.9f);
    cloud(cv, {900, 200}, 0.6f, 0.7f);
    // Far trees, then the lawn and a stone path to a white arch.
    for (int k = 0; k < 14; ++k)
        fill(cv, circle({float(k) * 80 - 10, horizon - 30 + float((k * 5) % 3) * 12}, 60 + float(k % 3) * 10),
             k % 2 ? hex(0x8DBE86) : hex(0x9CC994));
    // Blurred before the lawn is painted: the trees go soft, while the lawn then covers their
    // lower part with a sharp edge.
    blurCanvas(cv, 0, 250, kW, int(horizon) + 40, 2);
    fillRows(cv, horizon, float(kH) + 2,
             vertical(horizon, float(kH), {{0, hex(0xA6D58F)}, {1, hex(0x7EB76A)}}));
    fill(cv, polygon({{470, horizon}, {554, horizon}, {760, float(kH) + 2}, {264, float(kH) + 2}}),
         vertical(horizon, float(kH), {{0, hex(0xE8DFD0)}, {1, hex(0xD5C6AE)}}));
    for (int k = 0; k < 14; ++k) {
        // Squaring t crowds the joints towards the horizon. The half width 42 + 206 * t * t
        // follows the path's sides, which go from 42 at the horizon to 248 at the bottom: for k =
        // 7, y is 514.5 and the half width 93.5. Change the path's corners and these numbers
        // together.
        float t = float(k) / 14, y = horizon + (float(kH) - horizon) * t * t;
        fill(cv, stroke({{512 - (42 + 206 * t * t), y}, {512 + (42 + 206 * t * t), y}}, 0.6f + 1.5f * t),
             hex(0xBFAE95), 0.6f);
    }
    // A white rose arch over a gap in the left hedge, off to the side so that it frames
    // the garden and not the figure; the hedges and the flower beds at the sides.
    const Pt arch{196, 246};
    const float archHalf = 72, archRise = 42;
    Rgb white = hex(0xFFFFFF);
    // The first two hedges end 8 pixels outside the posts, at 116 and 276, which leaves the
    // opening free. The posts and roses are painted later and so stand in front.
    hedge(cv, -20, arch.x - archHalf - 8, 380, 470, hex(0x5E9C58), d);
    hedge(cv, arch.x + archHalf + 8, 318, 380, 470, hex(0x5E9C58), d);
    hedge(cv, 724, 1044, 380, 470, hex(0x5E9C58), d);
    for (float side : {-1.f, 1.f})
        fill(cv, roundedBox(arch.x + side * archHalf - 5, arch.y, arch.x + side * archHalf + 5, horizon + 44, 2),
             white);
    fill(cv, outline(ellipse(arch, archHalf, archRise), 5), white);
    for (int k = 0; k < 22; ++k) {
        // Goes from pi to 2 * pi, where the sine is negative, so the roses follow the upper half
        // of the ellipse. Dividing by 21 for 22 roses puts one on each end, at (124, 246) and
        // (268, 246).
        float a = kPi + kPi * float(k) / 21;
        Pt p{arch.x + std::cos(a) * archHalf, arch.y + std::sin(a) * archRise};
        fill(cv, circle(p, 5), k % 3 ? hex(0xF29BB2) : hex(0xFFD0DC));
        fill(cv, circle({p.x + 5, p.y + 3}, 4), hex(0x6FA562), 0.8f);
    }
    for (int k = 0; k < 8; ++k)
        for (float side : {-1.f, 1.f}) {
            // Values in a braced list are evaluated from left to right, so x takes the first draw
            // and y the second with any compiler.
            Pt p{arch.x + side * archHalf + d.between(-5, 5), arch.y + 20 + float(k) * 26 + d.between(-6, 6)};
            fill(cv, circle({p.x + 3, p.y + 4}, 4), hex(0x6FA562), 0.85f);
            fill(cv, circle(p, 4.5f), k % 2 ? hex(0xF29BB2) : hex(0xFFD0DC));
        }
    for (float side : {-1.f, 1.f})
        for (int k = 0; k < 60; ++k) {
            // t is the nearness, and position and size follow from it: y from 490 to 760, radius
            // from 3 to 8, at least 260 to 520 pixels from the centre. The path is about 78 wide
            // to each side at row 490 and 242 at row 760, so no flower grows on it.
            float t = d.next();
            float y = 490 + 270 * t;
            float x = kCx + side * (260 + 260 * t + d.between(0, 200));
            Rgb flower = k % 4 == 0   ? hex(0xFFFFFF)
                         : k % 4 == 1 ? hex(0xF6A5B8)
                         : k % 4 == 2 ? hex(0xF7D26A)
                                      : hex(0xC9A6E8);
            fill(cv, circle({x, y}, 3 + 5 * t), flower);
            fill(cv, circle({x, y}, 1 + 1.5f * t), hex(0xFFF1B0));
        }
    glow(cv, {820, 60}, 500, hex(0xFFF8E2), 0.3f);
    vignette(cv, 0.12f, {150, 170, 140});
}

void beach(Canvas& cv)
{
    const float horizon = 360;
    fillRows(cv, 0, horizon + 2,
             vertical(0, horizon, {{0, hex(0x5FB2EA)}, {0.7f, hex(0xA8D8F4)}, {1, hex(0xDDF1F8)}}));
    cloud(cv, {180, 130}, 1.1f, 0.95f);
    cloud(cv, {820, 90}, 1.3f, 0.9f);
    cloud(cv, {620, 250}, 0.5f, 0.7f);
    fillRows(cv, horizon, 560, vertical(horizon, 560, {{0, hex(0x3B9FCF)}, {1, hex(0x7FD1DF)}}));
    // Waves: light streaks getting wider towards the shore.
    Dice d{3};
    for (int k = 0; k < 90; ++k) {
        // Squaring t gathers the streaks near the horizon, where they are also short, thin and
        // faint. The last ones may reach row 554; the sand painted afterwards covers what runs
        // past the shore.
        float t = d.next(), y = horizon + 4 + 190 * t * t;
        float x = d.between(0, float(kW)), len = 10 + 60 * t;
        fill(cv, stroke({{x, y}, {x + len, y}}, 0.6f + 1.2f * t), {255, 255, 255}, 0.35f + 0.3f * t);
    }
    glow(cv, {760, horizon + 30}, 260, hex(0xFFFFFF), 0.25f);
    // Sand with the wet edge and foam.
    fill(
        cv,
        polygon({{-2, 540}, {300, 530}, {700, 545}, {1026, 530}, {1026, float(kH) + 2}, {-2, float(kH) + 2}}),
        vertical(530, float(kH), {{0, hex(0xF1DDB6)}, {1, hex(0xE8CD9E)}}));
    // The foam is painted over the seam between water and sand and hides its straight pieces; the
    // darker line about ten pixels lower is the wet edge.
    fill(cv, stroke(bezier({-2, 542}, {300, 528}, {700, 552}, {1026, 532}, 40), 5), hex(0xFFFFFF), 0.85f);
    fill(cv, stroke(bezier({-2, 552}, {320, 540}, {690, 562}, {1026, 544}, 40), 3), hex(0xD9C39A), 0.5f);
    for (int k = 0; k < 40; ++k)
        fill(cv, circle({d.between(0, float(kW)), d.between(570, 760)}, d.between(1, 2.5f)), hex(0xD8BE90),
             0.6f);
    // A palm on the right and a starfish and shell.
    Rgb trunk = hex(0xA27B58);
    // The trunk ends at the crown, (820, 210), and the fronds are painted afterwards so that they
    // hide its blunt end.
    fill(cv, stroke(bezier({930, 720}, {900, 560}, {880, 380}, {820, 210}, 30), 11), trunk);
    for (int k = 0; k < 8; ++k) {
        float a = -2.9f + 0.62f * float(k);
        // The added 70 makes the fronds hang: the tips lie between rows 215 and 355, so none rises
        // above the crown at 212, and the bend comes from the control points in between.
        Pt tip{820 + std::cos(a) * 175, 215 + std::sin(a) * 70 + 70};
        std::vector<Pt> rib = bezier({820, 212}, {820 + std::cos(a) * 70, 190 + std::sin(a) * 40},
                                     {tip.x, tip.y - 40}, tip, 24);
        // A tapered frond with its leaflets.
        std::vector<Station> st = stations(rib, 4);
        std::vector<Pt> left, right;
        for (const Station& s2 : st) {
            // The share of the rib's length covered so far. The lower limit of 1 keeps the
            // division valid for a rib of no length.
            float t = s2.s / std::max(1.f, st.back().s);
            // Half width along the frond: 1 at the stem, 15 a little before the middle and 1 again
            // from t = 0.95. The added 1 keeps the outline from collapsing at its ends.
            float w = 14 * std::sin(kPi * std::min(1.f, t * 1.05f)) + 1;
            left.push_back({s2.at.x + s2.normal.x * w, s2.at.y + s2.normal.y * w});
            right.push_back({s2.at.x - s2.normal.x * w, s2.at.y - s2.normal.y * w});
        }
        std::vector<Pt> frond = left;
        // Out along one side and back along the other in reverse order. Without the reversal the
        // outline would cross itself.
        frond.insert(frond.end(), right.rbegin(), right.rend());
        Rgb leaf = k % 2 ? hex(0x4E9B5E) : hex(0x5BAA68);
        fill(cv, polygon(frond), leaf);
        // Leaves out the two stations at either end, where the frond is too narrow for leaflets.
        // Written as i + 2 < size because size - 2 would wrap around for a list of fewer than two
        // entries.
        for (std::size_t i = 2; i + 2 < st.size(); i += 2)
            fill(cv,
                 stroke({st[i].at,
                         {st[i].at.x + st[i].normal.x * 14 + (st[i].at.x - 820) * 0.04f,
                          st[i].at.y + st[i].normal.y * 14 + 6}},
                        0.8f),
                 darken(leaf, 0.25f), 0.6f);
        fill(cv, stroke(rib, 1.2f), darken(leaf, 0.3f), 0.8f);
    }
    fill(cv, star({140, 690}, 20, 8, 5, 0.3f), hex(0xF08A6E));
    fill(cv, ellipse({220, 720}, 14, 9), hex(0xFBE8E0));
    vignette(cv, 0.1f, {150, 170, 190});
}

void cherryTree(Canvas& cv, Pt base, float s, Dice& d)
{
    // `base` is the foot of the trunk, and the offsets and widths are multiplied by s, so one
    // drawing serves for near and far trees. The two branches leave the trunk at 160 and 180 above
    // the foot.
    Rgb bark = hex(0x7A5A50);
    fill(cv,
         stroke(bezier(base, {base.x - 10 * s, base.y - 120 * s}, {base.x + 20 * s, base.y - 200 * s},
                       {base.x, base.y - 260 * s}, 20),
                12 * s),
         bark);
    fill(cv,
         stroke(bezier({base.x, base.y - 160 * s}, {base.x + 60 * s, base.y - 200 * s},
                       {base.x + 100 * s, base.y - 240 * s}, {base.x + 140 * s, base.y - 250 * s}, 16),
                6 * s),
         bark);
    fill(cv,
         stroke(bezier({base.x, base.y - 180 * s}, {base.x - 50 * s, base.y - 220 * s},
                       {base.x - 90 * s, base.y - 250 * s}, {base.x - 130 * s, base.y - 260 * s}, 16),
                6 * s),
         bark);
    for (int k = 0; k < 40; ++k) {
        // Blossom centres lie 220 to 380 above the foot. They are painted after the wood and so
        // hide the branch ends and the top of the trunk. Each puff takes four draws, 160 for a
        // tree.
        Pt c{base.x + d.between(-190, 190) * s, base.y - d.between(220, 380) * s};
        float r = d.between(30, 55) * s;
        fill(cv, circle(c, r), d.next() < 0.5f ? hex(0xF7C6D4) : hex(0xF2B0C4), 0.85f);
        fill(cv, circle({c.x - r * 0.3f, c.y - r * 0.3f}, r * 0.5f), hex(0xFDE3EA), 0.5f);
    }
}

void springPark(Canvas& cv)
{
    Dice d{11};
    const float horizon = 440;
    fillRows(cv, 0, horizon + 4, vertical(0, horizon, {{0, hex(0xA9D3F0)}, {1, hex(0xEAF3F5)}}));
    cloud(cv, {512, 120}, 1.2f, 0.9f);
    for (int k = 0; k < 12; ++k)
        fill(cv, circle({float(k) * 92, horizon - 20 + float(k % 3) * 8}, 50), hex(0xB7D7A6));
    // As in the garden, the blur comes before the grass, so the distant trees soften and the grass
    // keeps a clean edge.
    blurCanvas(cv, 0, 330, kW, int(horizon) + 30, 2);
    fillRows(cv, horizon, float(kH) + 2,
             vertical(horizon, float(kH), {{0, hex(0xBBE09E)}, {1, hex(0x92C777)}}));
    fill(cv, polygon({{440, horizon}, {584, horizon}, {820, float(kH) + 2}, {204, float(kH) + 2}}),
         vertical(horizon, float(kH), {{0, hex(0xF2E5D0)}, {1, hex(0xE3D0B2)}}));
    // The scale goes with the row of the foot: about 1 at 620 to 640 and below a half near 470,
    // close to the horizon at 440. The trees share one Dice, so their order decides the shape of
    // each crown.
    cherryTree(cv, {130, 640}, 1.1f, d);
    cherryTree(cv, {900, 620}, 1.0f, d);
    cherryTree(cv, {330, 470}, 0.45f, d);
    cherryTree(cv, {700, 465}, 0.42f, d);
    // A bench on the right.
    Rgb wood = hex(0xB78B62);
    for (int k = 0; k < 3; ++k)
        fill(cv, roundedBox(720, 560.f + 9 * float(k), 860, 566.f + 9 * float(k), 2), wood);
    fill(cv, roundedBox(730, 585, 736, 620, 1), hex(0x6A5A52));
    fill(cv, roundedBox(844, 585, 850, 620, 1), hex(0x6A5A52));
    // Petals in the air and on the grass.
    for (int k = 0; k < 160; ++k) {
        Pt p{d.between(0, float(kW)), d.between(0, float(kH))};
        // Half a turn is enough, because an ellipse looks the same after 180 degrees. It turns
        // about its own centre p, so the petal stays where it was drawn.
        float a = d.between(0, kPi);
        fill(cv, rotated(ellipse(p, 4, 2.4f), p, a), d.next() < 0.5f ? hex(0xF9CAD6) : hex(0xFFFFFF), 0.8f);
    }
    glow(cv, {512, 60}, 600, hex(0xFFF9EA), 0.25f);
    vignette(cv, 0.1f, {170, 160, 170});
}

void shoppingStreet(Canvas& cv)
{
    const float horizon = 380;
    const Pt vp{kCx, horizon};
    daySky(cv, 0, horizon);
    cloud(cv, {512, 90}, 0.9f, 0.8f);
    // Paving in perspective.
    fillRows(cv, horizon, float(kH) + 2,
             vertical(horizon, float(kH), {{0, hex(0xD9D2C8)}, {1, hex(0xC4B9AA)}}));
    for (int k = -12; k <= 12; ++k) {
        float xb = kCx + float(k) * 110;
        fill(cv, stroke({vp, {xb, float(kH)}}, 0.8f), hex(0xB0A393), 0.5f);
    }
    for (int k = 1; k < 16; ++k) {
        // Squaring spaces the cross joints wider towards the viewer: k = 8 gives y = 380 + 388 *
        // 0.25 = 477, only a quarter of the way down.
        float t = float(k) / 16, y = horizon + (float(kH) - horizon) * t * t;
        fill(cv, stroke({{0, y}, {float(kW), y}}, 0.5f + t), hex(0xB0A393), 0.45f);
    }
    // Shop fronts on both sides, each narrower towards the vanishing point.
    const Rgb fronts[] = {hex(0xF4D7C6), hex(0xE6EEF4), hex(0xF7EBC9),
                          hex(0xE9DDF2), hex(0xDDEFE2), hex(0xF6D5DC)};
    const Rgb awnings[] = {hex(0xE77F8F), hex(0x79A9D8), hex(0xF2B659),
                           hex(0xA98BD0), hex(0x6DBB8C), hex(0xEE8FA8)};
    for (float side : {-1.f, 1.f})
        for (int k = 5; k >= 0; --k) {
            // Depth as a scale: 1 for the near edge of the nearest shop, and 0.72 times the
            // previous value at each further edge. t1 of one shop is t0 of the next, so neighbours
            // share an edge. k counts down so that near shops and awnings are painted over far
            // ones.
            float t0 = std::pow(0.72f, float(k)), t1 = std::pow(0.72f, float(k + 1));
            // On the right, the nearest shop runs from x = 1092, outside the picture, to 946.4;
            // its top goes from row -100 to 34.4 and its bottom from 770 to 660.8. `side` mirrors
            // this for the left.
            auto xAt = [&](float t) { return kCx + side * (60 + 520 * t); };
            float xa = xAt(t0), xb = xAt(t1);
            float topA = horizon - 480 * t0, topB = horizon - 480 * t1;
            float botA = horizon + 390 * t0, botB = horizon + 390 * t1;
            // The offset of 3 gives facing shops different fronts, and the offset of 2 does the
            // same for the awnings. The remainder by 6 must match the length of the tables.
            Rgb c = fronts[(k + (side > 0 ? 3 : 0)) % 6];
            fill(cv, polygon({{xa, topA}, {xb, topB}, {xb, botB}, {xa, botA}}), c);
            fill(cv, polygon({{xa, topA}, {xb, topB}, {xb, botB}, {xa, botA}}),
                 linear({xa, 0}, {xb, 0}, {{0, darken(c, 0.0f)}, {1, darken(c, 0.12f)}}), 0.6f);
            // Window and door.
            float wa0 = topA + (botA - topA) * 0.5f, wa1 = topA + (botA - topA) * 0.85f;
            float wb0 = topB + (botB - topB) * 0.5f, wb1 = topB + (botB - topB) * 0.85f;
            float xa2 = xa + (xb - xa) * 0.1f, xb2 = xa + (xb - xa) * 0.65f;
            // The same fractions as in xa2 and xb2. They interpolate the window's height between
            // the two edges of the front; if one pair changes without the other, the window no
            // longer follows the slant of the wall.
            float ta = 0.1f, tb = 0.65f;
            fill(cv,
                 polygon({{xa2, wa0 + (wb0 - wa0) * ta},
                          {xb2, wa0 + (wb0 - wa0) * tb},
                          {xb2, wa1 + (wb1 - wa1) * tb},
                          {xa2, wa1 + (wb1 - wa1) * ta}}),
                 vertical(wa0, wa1, {{0, hex(0xCFE6F2)}, {1, hex(0xF6FAFB)}}));
            // The awning.
            float aa0 = topA + (botA - topA) * 0.4f, ab0 = topB + (botB - topB) * 0.4f;
            float aa1 = aa0 + 60 * t0, ab1 = ab0 + 60 * t1;
            Rgb aw = awnings[(k + (side > 0 ? 2 : 0)) % 6];
            // The lower edge is moved by `side` towards the middle of the street, more at the near
            // end than at the far one, so the awning juts out over the paving.
            fill(cv, polygon({{xa, aa0}, {xb, ab0}, {xb - side * 10 * t1, ab1}, {xa - side * 30 * t0, aa1}}),
                 aw);
            for (int s = 0; s < 4; ++s) {
                float f0 = float(s) / 4 + 0.06f, f1 = f0 + 0.12f;
                auto lerp2 = [&](float f, float ya, float yb) { return ya + (yb - ya) * f; };
                fill(cv,
                     polygon({{xa + (xb - xa) * f0, lerp2(f0, aa0, ab0)},
                              {xa + (xb - xa) * f1, lerp2(f1, aa0, ab0)},
                              {xa + (xb - xa) * f1, lerp2(f1, aa1, ab1)},
                              {xa + (xb - xa) * f0, lerp2(f0, aa1, ab1)}}),
                     {255, 255, 255}, 0.55f);
            }
            fill(cv, stroke({{xa, topA}, {xa, botA}}, 1.2f), darken(c, 0.25f), 0.6f);
        }
    // The far end: a gateway over the street and the buildings behind it.
    fill(cv, roundedBox(396, 250, 628, horizon + 2, 2),
         vertical(250, horizon, {{0, hex(0xE9DCCF)}, {1, hex(0xD8C8B8)}}));
    for (int k = 0; k < 6; ++k)
        for (int r = 0; r < 3; ++r)
            fill(cv,
                 roundedBox(410.f + 36 * float(k), 268.f + 34 * float(r), 430.f + 36 * float(k),
                            290.f + 34 * float(r), 2),
                 hex(0xC4DCEB));
    fill(cv, roundedBox(430, 300, 594, 318, 4), hex(0xE77F8F));
    fill(cv, roundedBox(438, 318, 446, horizon, 1), hex(0xB86A78));
    fill(cv, roundedBox(578, 318, 586, horizon, 1), hex(0xB86A78));
    fill(cv, roundedBox(446, 303, 578, 315, 3), hex(0xFFF3F5), 0.5f);
    // Bunting across the street.
    for (int row = 0; row < 2; ++row) {
        float y = 60 + 80 * float(row), sag = 40;
        for (int k = 0; k < 16; ++k) {
            float t = (float(k) + 0.5f) / 16, x = 40 + 944 * t;
            // A parabola that is 0 at both ends and `sag` in the middle: the first row hangs from
            // 60 down to 100. The rope below uses the same formula, and the two must stay alike or
            // the flags come off it.
            float yy = y + sag * 4 * t * (1 - t);
            fill(cv, polygon({{x - 14, yy}, {x + 14, yy}, {x, yy + 26}}), awnings[(k + row) % 6]);
        }
        std::vector<Pt> rope;
        for (int k = 0; k <= 32; ++k) {
            float t = float(k) / 32;
            rope.push_back({40 + 944 * t, y + sag * 4 * t * (1 - t)});
        }
        fill(cv, stroke(rope, 1), hex(0x8C7A6A));
    }
    vignette(cv, 0.12f, {160, 150, 150});
}

void stage(Canvas& cv)
{
    fill(cv, roundedBox(-2, -2, float(kW) + 2, float(kH) + 2, 0),
         vertical(0, float(kH), {{0, hex(0x140E1C)}, {1, hex(0x2A1E30)}}));
    // Back curtain: deep folds.
    for (int k = 0; k < 22; ++k) {
        // Twenty-two folds of 48 cover 1056 pixels, a little more than the width. Each starts in
        // the colour in which the previous one ends, so no seam shows.
        float x = float(k) * 48;
        fill(cv, roundedBox(x, 40, x + 48, 560, 0),
             linear({x, 0}, {x + 48, 0}, {{0, hex(0x3A0E22)}, {0.5f, hex(0x6C1A36)}, {1, hex(0x3A0E22)}}));
    }
    // The stage floor.
    fill(cv, polygon({{-2, 560}, {1026, 560}, {1026, float(kH) + 2}, {-2, float(kH) + 2}}),
         vertical(560, float(kH), {{0, hex(0x6B4A34)}, {1, hex(0x9A6C48)}}));
    // The joints are 50 apart at row 560 and 130 at the bottom, so they all point to one spot on
    // the centre line, at row 430.
    for (int k = -10; k <= 10; ++k)
        fill(cv, stroke({{kCx + float(k) * 50, 560}, {kCx + float(k) * 130, float(kH)}}, 0.8f), hex(0x4E3424),
             0.6f);
    fill(cv, stroke({{0, 561}, {float(kW), 561}}, 2), hex(0xC99A6A), 0.6f);
    // Side curtains and the valance.
    for (float side : {-1.f, 1.f}) {
        // The right range mirrors the left one: 1024 - 164 = 860 and 1024 + 10 = 1034. The hem
        // moves 12 pixels outwards on either side.
        float x0 = side < 0 ? -10.f : 860.f, x1 = side < 0 ? 164.f : 1034.f;
        for (int k = 0; k < 5; ++k) {
            float a = x0 + (x1 - x0) * float(k) / 5, b = x0 + (x1 - x0) * float(k + 1) / 5;
            fill(cv, polygon({{a, 0}, {b, 0}, {b + side * 12, float(kH)}, {a + side * 12, float(kH)}}),
                 linear({a, 0}, {b, 0}, {{0, hex(0x7A1430)}, {0.5f, hex(0xB8284C)}, {1, hex(0x7A1430)}}));
        }
    }
    for (int k = 0; k < 11; ++k) {
        float x = float(k) * 96 - 10;
        // The swags are 112 wide on a pitch of 96, so neighbours overlap. The gold band painted
        // next covers their upper part, and the fringe hangs from its lower edge.
        fill(cv, ellipse({x + 48, 30}, 56, 52),
             radial({x + 40, 10}, 70, {{0, hex(0xC3304F)}, {1, hex(0x7C1530)}}));
    }
    fill(cv, roundedBox(-2, 0, float(kW) + 2, 22, 0), hex(0xD9A84E));
    for (int k = 0; k < 34; ++k)
        fill(cv, stroke({{float(k) * 31 + 8, 22}, {float(k) * 31 + 8, 34}}, 1.6f), hex(0xE9C06A));
    // Spotlights: cones converging on the centre and a pool of light on the floor.
    for (int k = 0; k < 3; ++k) {
        float x = 200.f + 312 * float(k);
        Pt src{x, -10};
        fill(cv,
             polygon({{src.x - 14, src.y},
                      {src.x + 14, src.y},
                      {kCx + 150 + (x - kCx) * 0.1f, 700},
                      {kCx - 150 + (x - kCx) * 0.1f, 700}}),
             linear(src, {kCx, 700}, {{0, hex(0xFFF3D6)}, {1, hex(0x4A3A30)}}), 0.22f, Blend::Screen);
    }
    fillSoft(cv, ellipse({kCx, 700}, 200, 42), hex(0xFFE9C2), 0.55f, 50, Blend::Screen);
    // Footlights.
    for (int k = 0; k < 12; ++k)
        fillSoft(cv, circle({60.f + 82 * float(k), 756}, 6), hex(0xFFE3A0), 0.8f, 14, Blend::Screen);
}

void ballroom(Canvas& cv)
{
    const float wallY = 520, vpY = 330;
    fillRows(cv, 0, wallY, vertical(0, wallY, {{0, hex(0xE9D9C2)}, {1, hex(0xF4E9D8)}}));
    // Arched windows between columns on the back wall.
    for (int k = 0; k < 5; ++k) {
        float x = 120.f + 196 * float(k);
        fill(cv, unite(roundedBox(x - 48, 170, x + 48, 460, 0), ellipse({x, 170}, 48, 50)),
             vertical(120, 460, {{0, hex(0x9CC0E4)}, {1, hex(0xE6F0F6)}}));
        fill(cv, outline(unite(roundedBox(x - 48, 170, x + 48, 460, 0), ellipse({x, 170}, 48, 50)), 4),
             hex(0xFFF8EC));
        fill(cv, stroke({{x, 120}, {x, 460}}, 2.5f), hex(0xFFF8EC));
        fill(cv, stroke({{x - 48, 300}, {x + 48, 300}}, 2), hex(0xFFF8EC));
    }
    for (int k = 0; k < 6; ++k) {
        // Columns stand at 22 + 196 * k and windows at 120 + 196 * k, so each column falls halfway
        // between windows. Both use the pitch of 196, as do the reflections on the floor, and they
        // must change together.
        float x = 22.f + 196 * float(k);
        fill(cv, roundedBox(x - 20, 60, x + 20, wallY, 2),
             linear({x - 20, 0}, {x + 20, 0},
                    {{0, hex(0xE4D2B8)}, {0.4f, hex(0xFFF9EF)}, {1, hex(0xD6C1A2)}}));
        fill(cv, roundedBox(x - 28, 50, x + 28, 66, 3), hex(0xE8C98E));
        fill(cv, roundedBox(x - 28, wallY - 18, x + 28, wallY, 3), hex(0xE8C98E));
    }
    fill(cv, roundedBox(-2, 30, float(kW) + 2, 52, 0), hex(0xE2C07E));
    // Marble chequered floor in perspective.
    fillRows(cv, wallY, float(kH) + 2, vertical(wallY, float(kH), {{0, hex(0xEDE6DC)}, {1, hex(0xFFFFFF)}}));
    Pt vp{kCx, vpY};
    auto floorPt = [&](float gx, float gy) {
        // gx across in tiles from the centre, gy rows from the wall (0) forwards.
        float depth = 1 + gy * 0.55f;
        // Row and column offsets grow by the same depth, so the tile lines between wall and viewer
        // meet at the vanishing point. For gx = 3 and gy = 1, depth is 1.55, which gives (837.5,
        // 624.5); gy = 0 falls on the wall line, row 520.
        float y = vp.y + (wallY - vp.y) * depth;
        float x = kCx + gx * 70 * depth;
        return Pt{x, y};
    };
    // Paints one colour of the chequer over the light base. Comparing the remainder with 0 also
    // works for negative gx, where it can be -1 but never 1.
    for (int gy = 0; gy < 8; ++gy)
        for (int gx = -12; gx < 12; ++gx)
            if ((gx + gy) % 2 == 0)
                fill(cv,
                     polygon({floorPt(float(gx), float(gy)), floorPt(float(gx + 1), float(gy)),
                              floorPt(float(gx + 1), float(gy + 1)), floorPt(float(gx), float(gy + 1))}),
                     hex(0xC9B8A6), 0.55f);
    // Chandeliers.
    for (float x : {256.f, 768.f}) {
        fill(cv, stroke({{x, 0}, {x, 80}}, 1.5f), hex(0xC7A661));
        for (int ring = 0; ring < 2; ++ring) {
            float r = 70.f - 30 * float(ring), y = 100.f + 26 * float(ring);
            fill(cv, outline(ellipse({x, y}, r, r * 0.25f), 2), hex(0xD9B66E));
            for (int k = 0; k < 9; ++k) {
                float a = float(k) * 2 * kPi / 9;
                // The candles use the same radius and the same flattening of 0.25 as the ring, so
                // they sit on it. Nine of them stand 40 degrees apart.
                Pt p{x + std::cos(a) * r, y + std::sin(a) * r * 0.25f};
                fill(cv, ellipse({p.x, p.y + 8}, 2.5f, 7), hex(0xFFFFFF), 0.9f);
                fillSoft(cv, circle({p.x, p.y - 4}, 3), hex(0xFFE8B0), 0.9f, 10, Blend::Screen);
            }
        }
        glow(cv, {x, 110}, 260, hex(0xFFE8C0), 0.35f);
    }
    // Reflections of the windows on the floor.
    for (int k = 0; k < 5; ++k) {
        float x = 120.f + 196 * float(k);
        // Each reflection starts below its window and widens from 30 to 60 to either side. It
        // comes after the tiles, since it has to lie on top of the pattern.
        fillSoft(cv, polygon({{x - 30, wallY + 4}, {x + 30, wallY + 4}, {x + 60, 700}, {x - 60, 700}}),
                 hex(0xFFFFFF), 0.12f, 20);
    }
    vignette(cv, 0.16f, {170, 150, 120});
}

void nightCity(Canvas& cv)
{
    Dice d{13};
    fillRows(cv, 0, 520, vertical(0, 520, {{0, hex(0x0D1330)}, {0.6f, hex(0x2A2358)}, {1, hex(0x5B3F72)}}));
    for (int k = 0; k < 120; ++k)
        fill(cv, circle({d.between(0, float(kW)), d.between(0, 300)}, d.between(0.4f, 1.3f)), hex(0xFFFFFF),
             d.between(0.3f, 0.9f));
    fill(cv, circle({820, 110}, 34), hex(0xFFF6DA));
    fillSoft(cv, circle({820, 110}, 34), hex(0xFFF0C8), 0.3f, 80, Blend::Screen);
    // Skyline: far buildings, then nearer ones with lit windows.
    for (int layer = 0; layer < 2; ++layer) {
        Rgb c = layer == 0 ? hex(0x3A3566) : hex(0x231E42);
        float x = -20;
        // Buildings are placed from left to right until the row is full. A width is at least 40,
        // so the loop ends, and the number of buildings depends on the draws.
        while (x < float(kW)) {
            float w = d.between(40, 100), h = layer == 0 ? d.between(120, 260) : d.between(60, 200);
            // The far layer is raised by 60 and has its roofs between rows 200 and 340, while the
            // near ones lie between 320 and 460. The far skyline thus stays visible above the near
            // one.
            float top = 520 - h - (layer == 0 ? 60 : 0);
            fill(cv, roundedBox(x, top, x + w, 521, 1), c);
            // A possible window takes one draw, and a lit one takes a second for its colour. The
            // limits keep the windows inside the walls and above the promenade. Because the number
            // of draws varies, changing a chance here shifts everything after it.
            for (float wy = top + 10; wy < 510; wy += 14)
                for (float wx = x + 6; wx < x + w - 8; wx += 12)
                    if (d.next() < (layer == 0 ? 0.25f : 0.4f))
                        fill(cv, roundedBox(wx, wy, wx + 5, wy + 7, 1),
                             d.next() < 0.7f ? hex(0xFFD98A) : hex(0xA8D8FF), 0.8f);
            x += w + d.between(2, 10);
        }
        // Runs between the two layers: the far buildings, with the sky around them, become
        // slightly soft, and the near buildings painted next stay sharp.
        if (layer == 0)
            blurCanvas(cv, 0, 100, kW, 540, 1);
    }
    // The promenade: railing, street lamps and a wet paving with reflections.
    fillRows(cv, 520, float(kH) + 2, vertical(520, float(kH), {{0, hex(0x2C2746)}, {1, hex(0x4A4060)}}));
    for (int k = 0; k < 60; ++k) {
        float x = d.between(0, float(kW));
        fillSoft(cv, roundedBox(x, 530, x + 3, 530 + d.between(20, 90), 1),
                 d.next() < 0.6f ? hex(0xFFD98A) : hex(0xA8D8FF), 0.25f, 6, Blend::Screen);
    }
    // Changes rows 509 to 758 and columns 9 to 1014. It must come before the railing and the
    // lamps, which stand on these rows and would be smeared.
    blurCanvas(cv, 0, 500, kW, kH, 3); // the reflections ripple on the wet paving
    fill(cv, roundedBox(-2, 505, float(kW) + 2, 510, 1), hex(0x6F6890));
    for (int k = 0; k < 40; ++k)
        fill(cv, roundedBox(float(k) * 26, 480, float(k) * 26 + 3, 520, 1), hex(0x57507A));
    fill(cv, roundedBox(-2, 478, float(kW) + 2, 483, 1), hex(0x807AA2));
    for (float x : {120.f, 904.f}) {
        fill(cv, roundedBox(x - 3, 300, x + 3, 700, 2), hex(0x3A3456));
        fill(cv, ellipse({x, 296}, 14, 18), hex(0xFFF1C8));
        fillSoft(cv, circle({x, 296}, 10), hex(0xFFE2A0), 0.7f, 120, Blend::Screen);
        fillSoft(cv, ellipse({x, 700}, 70, 14), hex(0xFFE2A0), 0.25f, 40, Blend::Screen);
    }
    // Bokeh.
    for (int k = 0; k < 26; ++k) {
        Pt p{d.between(0, float(kW)), d.between(380, 560)};
        fillSoft(cv, circle(p, d.between(8, 22)), k % 3 ? hex(0xFFC98A) : hex(0xC8A8FF), 0.2f, 6,
                 Blend::Screen);
    }
}

void snowField(Canvas& cv)
{
    Dice d{17};
    const float horizon = 420;
    fillRows(cv, 0, horizon + 40, vertical(0, horizon, {{0, hex(0xB8CDE6)}, {1, hex(0xEEF3F8)}}));
    // Far mountains, hills, snow-laden firs.
    fill(cv,
         polygon({{-2, horizon},
                  {160, 300},
                  {300, 360},
                  {460, 270},
                  {640, 350},
                  {820, 290},
                  {1026, 380},
                  {1026, horizon + 4},
                  {-2, horizon + 4}}),
         vertical(270, horizon, {{0, hex(0xDDE7F2)}, {1, hex(0xC3D3E6)}}));
    // The blur must come before the snow ground, whose sharp edge then covers the foot of the
    // mountains.
    blurCanvas(cv, 0, 250, kW, int(horizon) + 20, 2);
    fill(cv,
         polygon({{-2, horizon + 10},
                  {300, horizon - 20},
                  {700, horizon + 10},
                  {1026, horizon - 30},
                  {1026, float(kH) + 2},
                  {-2, float(kH) + 2}}),
         vertical(horizon - 30, float(kH), {{0, hex(0xF6F9FC)}, {1, hex(0xE3EBF5)}}));
    fill(cv, stroke(bezier({-2, 600}, {300, 560}, {700, 640}, {1026, 590}, 40), 30), hex(0xD2DEEE), 0.35f);
    auto fir = [&](Pt base, float s) {
        fill(cv, roundedBox(base.x - 5 * s, base.y - 20 * s, base.x + 5 * s, base.y, 1), hex(0x6B5A50));
        for (int k = 0; k < 4; ++k) {
            // Each tier starts 38 * s higher and is 14 * s narrower to either side, from 70 * s to
            // 28 * s. A tier is 60 * s high, more than the step, so it covers the tip of the one
            // below and the tree has no gaps.
            float y = base.y - 20 * s - float(k) * 38 * s, w = (70 - 14 * float(k)) * s;
            fill(cv, polygon({{base.x - w, y}, {base.x + w, y}, {base.x, y - 60 * s}}), hex(0x3F6E62));
            // The snow reaches 0.9 of the width on the left but 0.6 on the right, so a dark strip
            // stays visible as the shaded side.
            fill(cv,
                 polygon(
                     {{base.x - w * 0.9f, y - 4 * s}, {base.x + w * 0.6f, y - 10 * s}, {base.x, y - 58 * s}}),
                 hex(0xF8FBFF), 0.85f);
        }
    };
    // The scale follows the row of the foot, from 0.4 at row 450 to 1.4 at row 640, which makes
    // the trees seem to stand at different distances.
    fir({120, 620}, 1.3f);
    fir({250, 560}, 0.8f);
    fir({880, 640}, 1.4f);
    fir({770, 540}, 0.7f);
    fir({400, 450}, 0.4f);
    fir({650, 455}, 0.45f);
    for (int k = 0; k < 220; ++k) {
        Pt p{d.between(0, float(kW)), d.between(0, float(kH))};
        float r = d.between(1, 3.5f);
        fillSoft(cv, circle(p, r), hex(0xFFFFFF), 0.85f, r);
    }
    glow(cv, {512, 80}, 600, hex(0xFFFFFF), 0.25f);
    vignette(cv, 0.1f, {170, 185, 210});
}

void studio(Canvas& cv)
{
    // A seamless paper backdrop sweeping into the floor, lit from both sides.
    fill(cv, roundedBox(-2, -2, float(kW) + 2, float(kH) + 2, 0),
         radial({kCx, 360}, 720, {{0, hex(0xF6F1F4)}, {0.6f, hex(0xE3DCE6)}, {1, hex(0xC9C0D0)}}));
    // The gradient starts 40 rows above the box, so the box begins about a fifth of the way into
    // it. With an opacity of 0.8 the backdrop shows through, which softens the change from wall to
    // floor.
    fill(cv, roundedBox(-2, 600, float(kW) + 2, float(kH) + 2, 0),
         vertical(560, float(kH), {{0, hex(0xF2EDF0)}, {1, hex(0xDCD3DE)}}), 0.8f);
    fillSoft(cv, ellipse({kCx, 735}, 220, 30), hex(0xB8AEC0), 0.25f, 40, Blend::Multiply);
    for (float side : {-1.f, 1.f}) {
        float x = kCx + side * 420;
        fill(cv, stroke({{x, 300}, {x - side * 40, 760}}, 3), hex(0x4A4650));
        fill(cv, stroke({{x, 300}, {x + side * 40, 760}}, 3), hex(0x4A4650));
        fill(cv, stroke({{x, 300}, {x, 760}}, 2.5f), hex(0x55505C));
        // Housing and white face turn about the same point by the same angle, about 14 degrees and
        // mirrored by `side`. With different centres the face would slip out of its housing.
        fill(cv, rotated(roundedBox(x - 60, 180, x + 60, 300, 6), {x, 240}, side * -0.25f), hex(0x3C3842));
        fill(cv, rotated(roundedBox(x - 52, 188, x + 52, 292, 4), {x, 240}, side * -0.25f), hex(0xFFFFFF));
        fillSoft(cv, circle({x - side * 40, 240}, 40), hex(0xFFFFFF), 0.35f, 200, Blend::Screen);
    }
    vignette(cv, 0.12f, {160, 150, 170});
}

// ---- Lighting masks ---------------------------------------------------------------------------

// Writes a mask whose red and green channels hold the two values per pixel.
bool writeMask(const std::filesystem::path& file,
               const std::function<std::pair<float, float>(int, int)>& value)
{
    // `value` is called once for each pixel and returns strength and grey on a scale of 0 to 255;
    // blue stays 0. False means that the file could not be written.
    raster::Surface s = raster::makeSurface(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            auto [r, g] = value(x, y);
            // Clamping is needed, not just a precaution: far from a wire the mesh formula returns
            // greys down to about -396, which have to end up as 0.
            raster::writePixel(s, x, y,
                               raster::rgb(std::clamp(int(std::lround(r)), 0, 255),
                                           std::clamp(int(std::lround(g)), 0, 255), 0));
        }
    return raster::writeBmpFile(file, s, kW, kH) == raster::BmpError::None;
}

bool writeCurtainMask(const std::filesystem::path& file)
{
    // Drapes at both sides, gathered at a tie, and a scalloped valance; folds vary the strength.
    return writeMask(file, [](int px, int py) {
        // Measures at pixel centres, which makes the mirroring exact: column 0 is 0.5 from the
        // left edge and column 1023 is 0.5 from the right edge.
        float x = float(px) + 0.5f, y = float(py) + 0.5f;
        float side = x < kCx ? x : float(kW) - x;
        float tieY = 470;
        // Width of the drape on its side: 150 at the top, 80 at the tie and 140 again from row
        // 730. The two formulas meet at 80, and the drape would show a step at tieY if one changed
        // alone.
        float gather = y < tieY ? 150 - 70 * smooth(y / tieY) : 80 + 60 * smooth((y - tieY) / 260);
        float edge = side - gather;
        float folds = 0.82f + 0.18f * std::sin(side * 0.13f + y * 0.004f);
        // `edge` is negative inside the drape, and the coverage falls off across its border. The
        // folds vary it between 0.64 and 1, one fold about every 48 pixels.
        float a = rampCover(edge) * folds;
        // The absolute sine repeats every 128 pixels, which gives eight scallops across the width,
        // between 70 and 88 pixels deep.
        float scallop = 70 + 18 * std::fabs(std::sin(x * kPi / 128));
        float valance = rampCover(y - scallop) * (0.9f + 0.1f * std::sin(x * 0.08f));
        // The larger value wins where drape and valance overlap; a sum could go beyond full
        // strength.
        a = std::max(a, valance);
        return std::pair<float, float>{255 * a, 0};
    });
}

bool writeWireMask(const std::filesystem::path& file)
{
    // Chain-link: two sets of diagonal wires with a round section.
    return writeMask(file, [](int px, int py) {
        float x = float(px) + 0.5f, y = float(py) + 0.5f;
        const float pitch = 34;
        // The wires lie where x + y or x - y comes to a multiple of the pitch. x - y goes down to
        // -767, and adding 2048 keeps it positive; otherwise the absolute value would mirror the
        // pattern along the diagonal.
        float u = std::fmod(std::fabs(x + y), pitch), v = std::fmod(std::fabs(x - y + 2048), pitch);
        // Distance to the nearer wire, divided by the root of 2 because x + y grows that much
        // faster than the distance across the wire. For x + y = 30 the nearest multiple is 34, 4
        // away, which is 2.83 pixels.
        float du = std::min(u, pitch - u) / 1.4142f, dv = std::min(v, pitch - v) / 1.4142f;
        float half = 1.7f;
        // Here cv is the coverage of the second set of wires, not a canvas.
        float cu = rampCover(du - half), cv = rampCover(dv - half);
        // Where they cross, the wire in front alternates.
        float a = std::max(cu, cv);
        float d = cu >= cv ? du : dv;
        // 240 in the middle of a wire and 150 at its edge, less 40 in every second diagonal band,
        // so the wires change brightness along their length.
        float shade = 150 + 90 * (1 - d / half) - 40 * float(int((x + y) / pitch) % 2);
        return std::pair<float, float>{255 * a, shade};
    });
}

bool writeBarsMask(const std::filesystem::path& file)
{
    // Round vertical bars with two flat cross bars.
    return writeMask(file, [](int px, int py) {
        float x = float(px) + 0.5f, y = float(py) + 0.5f;
        const float pitch = 96, half = 9;
        // 4096 keeps the value positive left of x = 48. It leaves a remainder of 64 when divided
        // by 96, so the bars are centred at x = 80, 176 and so on up to 944.
        float local = std::fmod(x - 48 + 4096, pitch);
        float d = std::min(local, pitch - local);
        float bar = rampCover(d - half);
        float across = std::clamp(d / half, 0.f, 1.f);
        // A round section with a highlight three pixels from the middle: about 194 at the centre,
        // 217 at d = 3 and 70 at the edge. The clamp above holds the grey at 70 beyond the bar
        // instead of letting it fall.
        float grey = 70 + 120 * (1 - across * across) + 40 * std::exp(-std::pow((d - 3) / 2.f, 2));
        for (float cy : {150.f, 620.f}) {
            float dd = std::fabs(y - cy) - 8;
            float cross = rampCover(dd);
            if (cross > 0) {
                float g2 = 90 + 100 * (1 - std::clamp(std::fabs(y - cy) / 8, 0.f, 1.f));
                // Mixed by coverage, so the grey changes gradually at the rim of a cross bar.
                // Where it covers fully, its own grey replaces that of the upright, which places
                // it in front.
                grey = grey * (1 - cross) + g2 * cross;
                bar = std::max(bar, cross);
            }
        }
        return std::pair<float, float>{255 * bar, grey};
    });
}

bool writeSteamMask(const std::filesystem::path& file)
{
    // Billows of steam, thick at the bottom and the edges, clearer where the figure stands.
    Mask m = makeMask(kW, kH);
    Dice d{23};
    for (int k = 0; k < 90; ++k) {
        float x = d.between(-60, float(kW) + 60), y = d.between(200, float(kH) + 80);
        float r = d.between(40, 120);
        // Weaker for billows near the centre line and stronger towards the sides and the bottom.
        // The most it can reach is 0.35 + 0.52 + 0.3 = 1.17.
        float keep = 0.35f + 0.65f * smooth(std::fabs(x - kCx) / 400) * 0.8f + 0.3f * smooth((y - 450) / 300);
        for (int py = int(y - r); py < int(y + r); ++py)
            for (int px = int(x - r); px < int(x + r); ++px) {
                // Centres may lie outside the picture so that billows are cut by its edge; the
                // part outside has no element in the mask and must be skipped.
                if (px < 0 || py < 0 || px >= kW || py >= kH)
                    continue;
                float dd = std::hypot(float(px) - x, float(py) - y) / r;
                if (dd < 1) {
                    float& a = m.alpha[std::size_t(py) * kW + px];
                    // Adds a share of what is still missing to 1: from 0.4, a share of 0.5 leads
                    // to 0.7. The share is at most about 0.59, so the value stays below 1 however
                    // many billows overlap, and their order does not matter.
                    a = a + (1 - a) * (1 - dd * dd) * 0.5f * keep;
                }
            }
    }
    // Blurred before the final weighting, to melt the rims of the circles into one another.
    blurMask(m, 12);
    return writeMask(file, [&](int x, int y) {
        // Thickest at the sides and along the bottom; thin over the figure's face and body.
        float side = smooth((std::fabs(float(x) - kCx) - 110) / 280);
        float low = 0.85f * smooth((float(y) - 540) / 220);
        // 0.18 is what remains in the middle, within 110 pixels of the centre line and above row
        // 540. It rises to 1 at 390 pixels to either side, and to about 0.88 along the bottom.
        float keep = 0.18f + 0.82f * std::max(side, low);
        // The gain of 1.25 is capped at 1, so red never goes beyond 235. In the middle, an alpha
        // of 0.8 gives 0.8 * 1.25 * 0.18 = 0.18, a red of 42.
        float a = std::min(1.f, m.alpha[std::size_t(y) * kW + x] * 1.25f * keep);
        return std::pair<float, float>{235 * a, 0};
    });
}

} // namespace

// Runs one thread for each of the sixteen files and waits for them all. A failure does not stop
// the others: the rest are still written, each failed one is reported, and the result is false.
bool writeTryOnBackgrounds(Context& c)
{
    using Scene = void (*)(Canvas&);
    // The position decides the file name: the first scene becomes bw01.dat. Inserting or moving an
    // entry renumbers the pictures after it.
    static const Scene kScenes[12] = {bedroom,        livingRoom, classroom, garden,    beach,     springPark,
                                      shoppingStreet, stage,      ballroom,  nightCity, snowField, studio};
    // One flag for each thread, 0 to 11 for the scenes and 12 to 15 for the masks. Separate bool
    // elements may be written at the same time without a lock; a std::vector<bool> packs them into
    // shared words and would not allow that.
    bool ok[16] = {};
    std::vector<std::thread> workers;
    // n is captured by value because the loop moves on while the thread runs. The rest is captured
    // by reference, which is valid because the threads are joined before this function returns.
    for (int n = 0; n < 12; ++n)
        workers.emplace_back([&, n] {
            Canvas cv = makeCanvas(kW, kH, {255, 255, 255});
            kScenes[n](cv);
            // Two digits built by hand: n = 8 gives "09" and n = 9 gives "10".
            std::string name =
                std::string("bw") + char('0' + (n + 1) / 10) + char('0' + (n + 1) % 10) + ".dat";
            raster::Surface s = toSurface(cv);
            ok[n] = raster::writeBmpFile(c.out / name, s, kW, kH) == raster::BmpError::None;
        });
    workers.emplace_back([&] { ok[12] = writeCurtainMask(c.out / "be01.dat"); });
    workers.emplace_back([&] { ok[13] = writeWireMask(c.out / "be02.dat"); });
    workers.emplace_back([&] { ok[14] = writeBarsMask(c.out / "be03.dat"); });
    workers.emplace_back([&] { ok[15] = writeSteamMask(c.out / "be04.dat"); });
    // Must come before the flags are read, and before `workers` goes away: destroying a thread
    // that has not been joined ends the program.
    for (std::thread& t : workers)
        t.join();
    bool all = true;
    for (int i = 0; i < 16; ++i)
        if (!ok[i]) {
            // The number counts through both sets, so 1 to 12 are the bw files and 13 to 16 stand
            // for be01.dat to be04.dat.
            std::fprintf(stderr, "try-on backgrounds: picture %d cannot be written\n", i + 1);
            all = false;
        }
    return all;
}

} // namespace datagen
