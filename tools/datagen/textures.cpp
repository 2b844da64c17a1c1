// The texture store dt01.dat: 50 textures for each textured kind (4 prints in colour,
// 5 fabrics, 6 two-colour motifs, 7 meshes and nets, 8 laces, 9 special surfaces with
// transparency), every one drawn from functions periodic over its own width and height
// so that it tiles without a seam.
#include "base/atomic_file.h"
#include "datagen/generators.h"
#include "datagen/vector_draw.h"
#include "material/texture_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace datagen {

namespace {

using paint::Rgb;
using paint::rampCover;

// Builds each texture as a size and a function that gives the colour at a point, then samples that
// function into bytes. writeTextureStore walks all texture numbers in order, textureOf hands each
// to the builder of its kind, and encode turns the resulting tile into a small header and pixels.
// The builders take a pattern family from the remainder of the number and a size or variant from
// the quotient. All irregularity comes from hashing lattice points with a seed made from the
// texture number, so a rerun gives the same store.
struct Texel {
    float r = 0, g = 0, b = 0, a = 1; // channels 0..1
};

// One texture being drawn: every field takes the pixel centre (x, y) within w x h.
struct Tile {
    // encode stores each size in a single byte, so neither may pass 255.
    int w = 64, h = 64;
    // Called after the builder has returned, so it must hold copies of what it uses. A copied tile
    // has the size of that moment: set w and h before making the function.
    std::function<Texel(float, float)> at;
};

// One full turn in radians. Over a position 0..1, the sine of position x kTau / 2 is a single hump
// from 0 to 1 and back, and with kTau / 4 it is only the rising part.
constexpr float kTau = 6.2831853f;

// ---- Periodic building blocks -----------------------------------------------------------

float wd(float d, float period) { return d - period * std::round(d / period); }
float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Scrambles a key so that neighbouring lattice points get unrelated values. Each step can be
// undone, so different keys stay different here. The last shift brings high bits down into the low
// 16, which are the ones lattice keeps.
std::uint32_t mixBits(std::uint32_t v)
{
    v ^= v >> 16; v *= 0x7feb352du; v ^= v >> 15; v *= 0x846ca68bu; v ^= v >> 16;
    return v;
}
// A stable pseudo-random 0..1 for a lattice point.
float lattice(int i, int j, int seed)
{
    // Unsigned arithmetic lets the products wrap around without undefined behaviour. Another seed
    // gives another field over the same points.
    std::uint32_t key =
        std::uint32_t(i) * 73856093u ^ std::uint32_t(j) * 19349663u ^ std::uint32_t(seed) * 83492791u;
    // Dividing by 65535 makes both ends reachable: 0 gives 0 and 0xffff gives exactly 1.
    return float(mixBits(key) & 0xffff) / 65535.f;
}

// Value noise with cells x cells lattice cells across the tile, periodic over it.
float noise(float x, float y, const Tile& t, int cellsX, int cellsY, int seed)
{
    // The position in lattice cells: with a 64 pixel tile and 4 cells, x = 24 gives 1.5, halfway
    // through cell 1.
    float gx = x / float(t.w) * float(cellsX), gy = y / float(t.h) * float(cellsY);
    // floor and not a plain cast, because the fur passes a shifted x that can be below zero.
    int i = int(std::floor(gx)), j = int(std::floor(gy));
    float fx = gx - float(i), fy = gy - float(j);
    // Eases the blend so that its slope is zero at the cell borders, which hides the lattice: 0.25
    // becomes about 0.16 and 0.5 stays 0.5.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto v = [&](int a, int b) {
        // Wrapping the indices makes the noise periodic: with 4 cells, corner 4 is corner 0 again.
        // The second remainder brings a negative index into range, so -1 becomes 3.
        return lattice(((a % cellsX) + cellsX) % cellsX, ((b % cellsY) + cellsY) % cellsY, seed);
    };
    float top = v(i, j) + (v(i + 1, j) - v(i, j)) * fx;
    float bottom = v(i, j + 1) + (v(i + 1, j + 1) - v(i, j + 1)) * fx;
    return top + (bottom - top) * fy;
}

// Adds layers of noise, each with twice the cells and half the weight of the one before. Every
// layer has a whole number of cells and so tiles by itself. Layer o uses seed + o, which is why
// callers give other fields of the same texture seeds further on. octaves must be at least 1, or
// the sum is divided by zero.
float fbm(float x, float y, const Tile& t, int cells, int octaves, int seed)
{
    float sum = 0, amp = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o, cells *= 2, amp *= 0.5f) {
        sum += amp * noise(x, y, t, cells, cells, seed + o);
        total += amp;
    }
    // Three octaves weigh 0.5, 0.25 and 0.125; dividing by their total of 0.875 brings the result
    // back to 0..1.
    return sum / total;
}

// Distances to the nearest and second nearest jittered cell point (cells x cells, periodic).
void cellular(float x, float y, const Tile& t, int cells, int seed, float& f1, float& f2)
{
    float cw = float(t.w) / float(cells), ch = float(t.h) / float(cells);
    // The casts cut towards zero, which equals floor only for positions that are not negative;
    // encode samples from 0.25 upwards.
    int ci = int(x / cw), cj = int(y / ch);
    f1 = f2 = 1e9f;
    for (int dj = -2; dj <= 2; ++dj) // two cells around: the nearest two points are always among them
        for (int di = -2; di <= 2; ++di) {
            // Cells past an edge take the hash of the cell at the opposite edge, so both sides of
            // the seam see the same points.
            int i = ((ci + di) % cells + cells) % cells, j = ((cj + dj) % cells + cells) % cells;
            // The point lies between 0.15 and 0.85 of its cell and never on the cell's border. x
            // and y use separate seeds, otherwise all points would lie on the cell diagonals.
            float px = (float(i) + 0.15f + 0.7f * lattice(i, j, seed)) * cw;
            float py = (float(j) + 0.15f + 0.7f * lattice(i, j, seed + 7)) * ch;
            // wd picks the nearest repeat of the point: on a 64 pixel tile an offset of 60 becomes
            // -4.
            float d = std::hypot(wd(x - px, float(t.w)), wd(y - py, float(t.h)));
            // The old nearest distance must move to f2 before f1 is replaced.
            if (d < f1) { f2 = f1; f1 = d; } else if (d < f2) f2 = d;
        }
}

// A motif placed on the tile: its field is evaluated at the wrapped offset from its centre.
struct Placed {
    paint::Shape shape; // centred on (0, 0)
    float x = 0, y = 0; // centre on the tile
    int tone = 0;       // which colour of the palette
};

// Coverage of the motifs at (x, y) and the tone of the topmost one that covers it.
float motifs(const std::vector<Placed>& m, const Tile& t, float x, float y, int& tone)
{
    // The strongest coverage is kept, not the sum, so overlapping motifs never exceed 1.
    float best = 0;
    for (const Placed& p : m) {
        // Wrapping the offset makes a motif that crosses one edge of the tile continue at the
        // opposite edge.
        float c = rampCover(p.shape.distance(wd(x - p.x, float(t.w)), wd(y - p.y, float(t.h))));
        if (c > 0.001f) {
            best = std::max(best, c);
            // tone is set only where a motif covers more than half, and the last such motif in the
            // list wins. On a faint edge it keeps the caller's value, so callers must set it
            // first.
            if (c > 0.5f)
                tone = p.tone;
        }
    }
    return best;
}

paint::Shape flower(float r, int petals, float turn)
{
    return paint::field([=](float x, float y) {
        float a = std::atan2(y, x) + turn, d = std::hypot(x, y);
        // The petal edge swings between 0.55 r and r, and the absolute cosine repeats once for
        // each petal in a full turn. It never passes r, which the bounds below rely on.
        float edge = r * (0.55f + 0.45f * std::abs(std::cos(float(petals) * a / 2)));
        // The gap measured along the radius is at least as long as the true distance to a slanting
        // petal side; the factor makes it smaller.
        return (d - edge) * 0.7f;
    }, {-r, -r, r, r});
}

// Motifs on a half-drop grid of cols x rows, alternate ones turned and toned.
std::vector<Placed> scatter(const Tile& t, int cols, int rows, int tones, int seed,
                            const std::function<paint::Shape(int, float)>& make)
{
    std::vector<Placed> out;
    float cw = float(t.w) / float(cols), ch = float(t.h) / float(rows);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            int k = j * cols + i;
            // Moves the motif by at most an eighth of a cell either way.
            float jx = (lattice(i, j, seed) - 0.5f) * cw * 0.25f;
            float jy = (lattice(i, j, seed + 3) - 0.5f) * ch * 0.25f;
            // Odd rows move half a cell to the right. With 2 columns the second motif of such a
            // row lands at the tile's right edge; motifs wraps it, so x need not be brought back.
            float x = (float(i) + 0.5f + (j % 2 ? 0.5f : 0.f)) * cw + jx, y = (float(j) + 0.5f) * ch + jy;
            // make receives the running index and a turn of 0 up to a full circle. Tones go round
            // in index order, so 2 columns with 2 tones give each column its own tone. The max
            // keeps a tone count of 0 from dividing by zero.
            out.push_back({make(k, lattice(i, j, seed + 5) * kTau), x, y, k % std::max(1, tones)});
        }
    return out;
}

Texel grey(float v) { return {v, v, v, 1}; }
Texel colour(Rgb c, float a = 1) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, a}; }
// Clamps the amount, so callers may pass sums or scaled values without checking the range.
Rgb blend(Rgb a, Rgb b, float t) { return paint::mix(a, b, clamp01(t)); }

// ---- Fabrics (grey, shaded around the middle) --------------------------------------------

// A woven surface: warp and weft floats given by which(ix, iy) on a grid of pitch px.
float weave(float x, float y, float pitch, const std::function<bool(int, int)>& warpUp)
{
    int ix = int(std::floor(x / pitch)), iy = int(std::floor(y / pitch));
    float fx = x / pitch - float(ix), fy = y / pitch - float(iy);
    // A yarn pair is one grid square. When warpUp is true the upright yarn lies on top, otherwise
    // the level one. The tile must hold a whole number of repeats of that pattern.
    bool up = warpUp(ix, iy);
    float across = up ? fx : fy; // position across the yarn on top
    float along = up ? fy : fx;
    float round = std::sin(across * kTau / 2);
    // The outer 8 percent on each side of the yarn lose most of their brightness, which draws the
    // dark gap between neighbours.
    float gap = std::min(across, 1 - across) < 0.08f ? 0.35f : 1.f;
    // Results lie between about 0.32 and 0.9, so callers can add slubs or flecks before clamping.
    return (0.35f + 0.55f * round * gap) * (0.92f + 0.08f * std::sin(along * kTau / 2));
}

Tile fabric(int n)
{
    Tile t;
    // Number 20 gives family 3 in scale 1. Family 16, the default case, is reached only by 16 and
    // 33 when the numbers stop at 49, so it has two members.
    int family = n % 17, scale = n / 17; // three sizes of most families
    int seed = 100 + n;
    float s = 1.f + 0.5f * float(scale);
    switch (family) {
    case 0: // plain weave
        // Size and pitch grow together, so the tile always holds 8 yarns: 24 / 3, 36 / 4.5 and 48
        // / 6.
        t.w = t.h = int(24 * s);
        t.at = [=](float x, float y) {
            return grey(weave(x, y, 3 * s, [](int i, int j) { return (i + j) % 2 == 0; }));
        };
        break;
    case 1: { // denim: 3/1 twill with slub and fading
        int pitch = 3 + scale;
        // Sixteen yarns are four repeats of the 4-yarn twill, which closes the pattern at the
        // edges.
        t.w = t.h = 16 * pitch;
        Tile tt = t;
        t.at = [=](float x, float y) {
            float v = weave(x, y, float(pitch), [](int i, int j) { return ((i + j) % 4 + 4) % 4 != 0; });
            float slub = fbm(x, y, tt, 4, 3, seed) - 0.5f;
            // One noise cell to a pixel across but only 8 down the tile, so values above 0.85 show
            // as thin upright light streaks.
            float weft = noise(x, y, tt, 16 * pitch, 8, seed + 3) > 0.85f ? 0.08f : 0.f;
            return grey(clamp01(v * 0.85f + 0.08f + slub * 0.15f + weft));
        };
        break;
    }
    case 2: // 2/2 twill
        t.w = t.h = int(48 * s);
        t.at = [=](float x, float y) {
            // i - j can be negative, and so can its remainder; adding 4 and taking it again gives
            // 0..3.
            return grey(weave(x, y, 3 * s, [](int i, int j) { return ((i - j) % 4 + 4) % 4 < 2; }));
        };
        break;
    case 3: // herringbone
        // The bands are 6 yarns wide and alternate in direction, a repeat of 12 across and 4 down.
        // The 24 yarns of the tile hold both a whole number of times.
        t.w = t.h = 24 * (3 + scale);
        t.at = [=](float x, float y) {
            return grey(weave(x, y, float(3 + scale), [](int i, int j) {
                int band = (i / 6) % 2;
                int k = band ? (i + j) : (i - j);
                return ((k % 4) + 4) % 4 < 2;
            }));
        };
        break;
    case 4: // stockinette knit: rows of V loops
        t.w = int(16 * s); t.h = int(16 * s);
        t.at = [=](float x, float y) {
            float pw = 4 * s, ph = 4 * s;
            float fx = std::fmod(x, pw) / pw, fy = std::fmod(y, ph) / ph;
            float side = fx < 0.5f ? fx * 2 : (1 - fx) * 2;   // 0 at the loop edge, 1 at its middle
            // The bright leg lies at 0.6 of the loop's height at its sides and slides to 0 at its
            // middle; the two halves together make the V.
            float leg = std::abs(fy - (1 - side) * 0.6f);
            float v = 0.25f + 0.7f * clamp01(1 - leg * 2.2f) * (0.6f + 0.4f * std::sin(side * kTau / 4));
            return grey(v);
        };
        break;
    case 5: // rib knit
        t.w = int(8 * s); t.h = int(8 * s);
        t.at = [=](float x, float y) {
            // Runs from 0 to 2, which gives two ribs across the tile. The loop term below repeats
            // four times down it.
            float fx = x / float(t.w) * 2;
            float rib = 0.5f + 0.4f * std::cos(fx * kTau);
            float loop = 0.9f + 0.1f * std::cos(y / (2 * s) * kTau);
            return grey(clamp01(rib * loop + 0.05f));
        };
        break;
    case 6: { // satin: long smooth floats with soft sheen
        t.w = t.h = 64;
        Tile tt = t;
        t.at = [=](float x, float y) {
            float v = 0.55f + 0.3f * std::sin((x / 64 + 0.5f * fbm(x, y, tt, 2, 2, seed)) * kTau);
            int row = int(y / 2);
            // Each row of 2 pixels shifts the dark ticks by 5, and they repeat every 8 pixels. The
            // 32 rows shift them by 160 in all, a multiple of 8, so the top and bottom edges meet.
            float step = std::abs(wd(x - float(row * 5 % 64) * 1.f, 8.f)) < 0.6f ? -0.12f : 0.f;
            return grey(clamp01(v + step));
        };
        break;
    }
    case 7: // corduroy wales
        // The tile is one wale wide: the hump falls to 0 at both sides, so the groove lies on the
        // seam.
        t.w = int(6 * s) ; t.h = 32;
        t.at = [=](float x, float y) {
            float wale = std::sin(x / float(t.w) * kTau / 2);
            // Rows of 2 pixels over a height of 32 are 16 steps.
            float pile = 0.9f + 0.1f * lattice(int(x), int(y / 2) % 16, seed);
            return grey(clamp01((0.25f + 0.65f * wale) * pile));
        };
        break;
    case 8: { // leather grain
        t.w = t.h = 64;
        Tile tt = t;
        t.at = [=](float x, float y) {
            float f1, f2;
            int cells = 10 + 3 * scale;
            cellular(x, y, tt, cells, seed, f1, f2);
            // f2 - f1 is zero on the border between two cells, so the creases stay dark. It
            // reaches full brightness after 0.3 of a cell: with 10 cells that is 1.92 pixels.
            float pebble = paint::smooth((f2 - f1) / (64.f / float(cells) * 0.3f));
            float fine = fbm(x, y, tt, 16, 2, seed + 9);
            return grey(clamp01(0.3f + 0.4f * pebble + 0.25f * fine));
        };
        break;
    }
    case 9: { // suede and velvet: soft fine nap
        t.w = t.h = 64;
        Tile tt = t;
        t.at = [=](float x, float y) {
            float nap = fbm(x, y, tt, 4, 4, seed);
            // The scale changes only the contrast around the middle grey, by 1.2, 1.6 or 2.
            return grey(clamp01(0.5f + (nap - 0.5f) * (1.2f + 0.4f * float(scale))));
        };
        break;
    }
    case 10: { // fur: streaks along the nap
        t.w = t.h = 64;
        Tile tt = t;
        t.at = [=](float x, float y) {
            // Shifts the hairs sideways by up to 3 pixels. The hair noise has 32 cells across and
            // 2 down, so its cells are 2 pixels wide and 32 long, which makes the streaks.
            float bend = 6 * (noise(x, y, tt, 2, 2, seed) - 0.5f);
            float hair = noise(x + bend, y, tt, 32, 2, seed + 1);
            float clump = fbm(x, y, tt, 4, 2, seed + 2);
            return grey(clamp01(0.15f + 0.6f * hair + 0.35f * clump - 0.1f));
        };
        break;
    }
    case 11: { // vinyl gloss: broad smooth highlights
        t.w = t.h = 128;
        Tile tt = t;
        t.at = [=](float x, float y) {
            float v = fbm(x, y, tt, 2, 2, seed);
            // Nothing below 0.45 shines, and the cube keeps the highlight narrow: v = 0.6 gives
            // 0.45 before the power and only about 0.09 after it.
            float hl = std::pow(clamp01((v - 0.45f) * 3.f), 3.f);
            return grey(clamp01(0.4f + 0.2f * v + 0.45f * hl));
        };
        break;
    }
    case 12: { // linen: uneven slubbed plain weave
        t.w = t.h = 64;
        Tile tt = t;
        t.at = [=](float x, float y) {
            float v = weave(x, y, 2.f, [](int i, int j) { return (i + j) % 2 == 0; });
            // One noise is stretched along the level yarns and the other along the upright ones.
            // Their short side is 2 pixels, the same as the yarn pitch, so the thickness varies
            // from yarn to yarn.
            float slub = noise(x, y, tt, 4, 32, seed) * 0.5f + noise(x, y, tt, 32, 4, seed + 1) * 0.5f;
            return grey(clamp01(v * 0.8f + (slub - 0.5f) * 0.5f + 0.1f));
        };
        break;
    }
    case 13: // basket weave
        t.w = t.h = int(48 * s);
        t.at = [=](float x, float y) {
            return grey(weave(x, y, 3 * s, [](int i, int j) { return ((i / 2) + (j / 2)) % 2 == 0; }));
        };
        break;
    case 14: // quilted diamonds
        t.w = t.h = int(32 * s);
        t.at = [=](float x, float y) {
            float u = (x + y) / float(t.w), v = (x - y) / float(t.h);
            // Zero on a seam and 0.5 in the middle between two. The cloth rises over the first
            // 0.35, so the middle of each diamond is evenly bright.
            float du = std::abs(wd(u, 1.f)), dv = std::abs(wd(v, 1.f));
            float seam = std::min(du, dv) * float(t.w);
            float puff = std::sin(clamp01(seam / (float(t.w) * 0.35f)) * kTau / 4);
            return grey(clamp01(0.2f + 0.65f * puff));
        };
        break;
    case 15: { // crepe: crinkled fine texture
        t.w = t.h = 64;
        Tile tt = t;
        t.at = [=](float x, float y) {
            float f1, f2;
            cellular(x, y, tt, 16, seed, f1, f2);
            return grey(clamp01(0.35f + 0.3f * clamp01(f1 / 3.f) + 0.3f * fbm(x, y, tt, 16, 2, seed + 4)));
        };
        break;
    }
    default: { // tweed: flecked twill
        t.w = t.h = 64;
        Tile tt = t;
        t.at = [=](float x, float y) {
            float v = weave(x, y, 2.f, [](int i, int j) { return ((i + j) % 4 + 4) % 4 < 2; });
            // The lattice is read for blocks of 2 x 2 pixels, so a fleck or knot fills one block.
            // Only values above 0.93 or 0.9 count, which keeps them sparse.
            float fleck = lattice(int(x / 2), int(y / 2), seed) > 0.93f ? 0.35f : 0.f;
            float knot = lattice(int(x / 2), int(y / 2), seed + 1) > 0.9f ? 0.15f : 0.f;
            return grey(clamp01(v * 0.75f + 0.1f + fleck - knot));
        };
        break;
    }
    }
    return t;
}

// ---- Two-colour motifs (grey: white is colour 1, black colour 2) ----------------------------

Tile motif(int n)
{
    Tile t;
    // The scale runs from 0 to 3 for numbers up to 49, so s is 1, 1.5, 2 or 2.5. Families 11 and
    // 12 stop at scale 2.
    int family = n % 13, scale = n / 13;
    int seed = 300 + n;
    float s = 1.f + 0.5f * float(scale);
    // Sets the tile size before scatter reads it, and gives the function its own copies of the
    // motifs and the size because both are locals here.
    auto placedTile = [&](int size, int cols, int rows, const std::function<paint::Shape(int, float)>& make) {
        t.w = t.h = size;
        std::vector<Placed> m = scatter(t, cols, rows, 1, seed, make);
        Tile tt = t;
        t.at = [m, tt](float x, float y) { int tone = 0; return grey(motifs(m, tt, x, y, tone)); };
    };
    switch (family) {
    case 0: placedTile(int(16 * s), 2, 2, [=](int, float) { return paint::circle({0, 0}, 2.2f * s); }); break;
    case 1: placedTile(int(32 * s), 2, 2, [=](int, float) { return flower(5.5f * s, 5, 0); }); break;
    case 2: placedTile(int(32 * s), 2, 2, [=](int, float) { return paint::heart({0, 1}, 9 * s); }); break;
    // Odd stars get the random turn, even ones stand upright.
    case 3: placedTile(int(32 * s), 2, 2, [=](int k, float a) { return paint::star({0, 0}, 5 * s, 2.2f * s,
        5, k % 2 ? a : 0); }); break;
    case 4: // stripes
        t.w = t.h = int(16 * s);
        // Coverage holds within a quarter of the width to each side of the seam, so half the tile
        // is white.
        t.at = [=](float x, float) {
            return grey(rampCover(std::abs(wd(x, float(t.w))) - float(t.w) * 0.25f));
        };
        break;
    case 5: // gingham check as three tones
        t.w = t.h = int(16 * s);
        t.at = [=](float x, float y) {
            float a = rampCover(std::abs(wd(x, float(t.w))) - float(t.w) * 0.25f);
            float b = rampCover(std::abs(wd(y, float(t.h))) - float(t.h) * 0.25f);
            // Neither band gives 0, one gives 0.5 and a crossing gives 1.
            return grey(clamp01(0.5f * a + 0.5f * b));
        };
        break;
    case 6: // waves
        t.w = t.h = int(24 * s);
        t.at = [=](float x, float y) {
            float c = float(t.h) * 0.12f * std::sin(x / float(t.w) * kTau);
            // Wrapping by half the height draws two waves. Their centre line makes one full sine
            // over the width and so meets itself at the seam.
            return grey(rampCover(std::abs(wd(y - c, float(t.h) / 2)) - float(t.h) * 0.08f));
        };
        break;
    case 7: // fish scales
        t.w = t.h = int(16 * s);
        t.at = [=](float x, float y) {
            float r = float(t.w) / 2;
            float best = 1e9f;
            // One circle is centred on the tile corner and one in the middle. Taking the nearer
            // outline of the two joins them into staggered rows.
            for (int k = 0; k < 2; ++k) {
                float cx = k ? r : 0, cy = k ? r : 0;
                float d = std::hypot(wd(x - cx, float(t.w)), wd(y - cy, float(t.h)));
                best = std::min(best, std::abs(d - r * 0.9f));
            }
            return grey(rampCover(best - 0.8f * s));
        };
        break;
    case 8: // chevron
        t.w = t.h = int(24 * s);
        t.at = [=](float x, float y) {
            // The absolute wrapped x climbs to half the width and falls again, which folds level
            // stripes into zigzags with their corners on the seam.
            float v = y + std::abs(wd(x, float(t.w))) ;
            return grey(rampCover(std::abs(wd(v, float(t.h) / 2)) - float(t.h) * 0.1f));
        };
        break;
    case 9: // argyle diamonds with crossing lines
        t.w = t.h = int(32 * s);
        t.at = [=](float x, float y) {
            float u = std::abs(wd(x, float(t.w))) / float(t.w), v = std::abs(wd(y, float(t.h))) / float(t.h);
            // The diamond is centred on the tile corner. The lines on u = v are faded out inside
            // it, so the greys are 0.15 for the ground, 0.55 for a line and 0.75 for the diamond.
            float diamond = rampCover((u + v - 0.5f) * float(t.w));
            float line = rampCover(std::abs(u - v) * float(t.w) - 0.5f);
            return grey(clamp01(0.15f + 0.6f * diamond + 0.4f * line * (1 - diamond)));
        };
        break;
    case 10: // windowpane: fine crossing lines, one bold
        t.w = t.h = int(24 * s);
        t.at = [=](float x, float y) {
            // The bold lines lie on the tile's own edges and the fine ones halfway between them;
            // where they meet, the brighter value wins.
            float bold = std::min(std::abs(wd(x, float(t.w))), std::abs(wd(y, float(t.h)))) - 1.2f * s;
            float fx = std::abs(wd(x - float(t.w) / 2, float(t.w)));
            float fy = std::abs(wd(y - float(t.h) / 2, float(t.h)));
            float fine = std::min(fx, fy) - 0.45f;
            return grey(std::max(rampCover(bold), 0.7f * rampCover(fine)));
        };
        break;
    case 11: // lattice
        t.w = t.h = int(16 * s);
        t.at = [=](float x, float y) {
            // x + y grows 1.414 times as fast as the true distance across a diagonal, so the
            // division gives the line its width in pixels.
            float d = std::min(std::abs(wd(x + y, float(t.w))), std::abs(wd(x - y, float(t.w)))) / 1.414f;
            return grey(rampCover(d - 0.9f * s));
        };
        break;
    default: // damask-like: flower within ring
        placedTile(int(48 * s), 1, 2, [=](int, float) {
            return paint::unite(flower(8 * s, 6, 0), paint::outline(paint::circle({0, 0}, 13 * s), 1.2f * s));
        });
        break;
    }
    return t;
}

// ---- Meshes and nets (grey: threads white, holes black) -----------------------------------

Tile mesh(int n)
{
    Tile t;
    // Scale 0 to 6 gives a pitch of 4 to 16 pixels, while the thread width goes round through
    // three values.
    int family = n % 8, scale = n / 8; // seven pitches
    float p = 4.f + 2.f * float(scale);
    float th = 0.5f + 0.2f * float(scale % 3);
    // Four pitches hold a whole number of the repeats p and 2 p used below. The limit of 252 is
    // not reached by these pitches, whose tiles go up to 64.
    t.w = t.h = std::min(252, int(p * 4));
    switch (family) {
    case 0: // square net
        t.at = [=](float x, float y) {
            float d = std::min(std::abs(wd(x, p)), std::abs(wd(y, p)));
            return grey(rampCover(d - th));
        };
        break;
    case 1: // diamond fishnet
        t.at = [=](float x, float y) {
            float d = std::min(std::abs(wd(x + y, 2 * p)), std::abs(wd(x - y, 2 * p))) / 1.414f;
            return grey(rampCover(d - th));
        };
        break;
    case 2: // hexagonal tulle
        // 0.866 is the height ratio of a regular triangle, which spaces the hole rows evenly. The
        // height is rounded to an even number: pitch 4 gives 16 x 14.
        t.w = std::min(252, int(p * 4)); t.h = std::min(252, int(std::round(p * 4 * 0.866f / 2) * 2));
        t.at = [=](float x, float y) {
            Tile tt{t.w, t.h, {}};
            float f1, f2;
            float best = 1e9f;
            for (int k = 0; k < 2; ++k) {
                // The second set of holes is moved half a column and half a row distance, which
                // makes 16 staggered centres in the tile.
                float cx = k ? float(t.w) / 8 : 0, cy = k ? float(t.h) / 4 : 0;
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 2; ++j) {
                        float px = cx + float(i) * float(t.w) / 4, py = cy + float(j) * float(t.h) / 2;
                        best = std::min(best, std::hypot(wd(x - px, float(t.w)), wd(y - py, float(t.h))));
                    }
            }
            (void)tt; (void)f1; (void)f2;
            float r = float(t.w) / 8 * 0.9f;
            // Thread lies wherever the nearest hole centre is further away than r - th.
            return grey(rampCover(r - best - th));
        };
        break;
    case 3: // perforated: round holes
        t.at = [=](float x, float y) {
            float d = std::hypot(wd(x, p), wd(y, p));
            return grey(rampCover(p * 0.3f - d) < 1 ? 1 - rampCover(p * 0.3f - d) : 0.f);
        };
        break;
    case 4: // honeycomb cells from a cellular field
        t.at = [=](float x, float y) {
            Tile tt{t.w, t.h, {}};
            float f1, f2;
            cellular(x, y, tt, 4, 700 + n, f1, f2);
            // Half of f2 - f1 is zero on a cell border and grows away from it, so it serves as the
            // distance to the thread's middle.
            return grey(rampCover((f2 - f1) / 2 - th));
        };
        break;
    case 5: // knotted net: square net with knots
        t.at = [=](float x, float y) {
            float d = std::min(std::abs(wd(x, p)), std::abs(wd(y, p)));
            float knot = std::hypot(wd(x, p), wd(y, p));
            return grey(std::max(rampCover(d - th), rampCover(knot - th * 2.5f)));
        };
        break;
    case 6: // woven mesh: over-under shading on a square net
        t.at = [=](float x, float y) {
            float dx = std::abs(wd(x, p)), dy = std::abs(wd(y, p));
            // Adding 0.5 before floor finds the nearest crossing. Its parity decides which of the
            // two threads is dimmed to 0.75, so each thread goes over and under in turn. Four
            // crossings to a side keep the parity equal across the seam.
            int cell = int(std::floor(x / p + 0.5f)) + int(std::floor(y / p + 0.5f));
            float v = dx < dy ? (cell % 2 ? 1.f : 0.75f) : (cell % 2 ? 0.75f : 1.f);
            return grey(rampCover(std::min(dx, dy) - th) * v);
        };
        break;
    default: // stretched fishnet: tall diamonds
        t.h = std::min(252, t.w * 2);
        t.at = [=](float x, float y) {
            // Halving y makes the diamonds twice as tall as wide, which is why the tile is twice
            // as high. 1.12 is about the square root of 1 + 0.25, the growth of x + y / 2 across
            // the thread.
            float d = std::min(std::abs(wd(x + y / 2, 2 * p)), std::abs(wd(x - y / 2, 2 * p))) / 1.12f;
            return grey(rampCover(d - th));
        };
        break;
    }
    return t;
}

// ---- Laces (grey: solid motifs white, net ground a light grey, holes black) -----------------

Tile lace(int n)
{
    Tile t;
    // Scale runs from 0 to 8: its remainder by 4 sets the size (48, 60, 72 or 84 pixels) and its
    // quotient the variant.
    int family = n % 6, scale = n / 6;
    int seed = 500 + n;
    float s = 1.f + 0.25f * float(scale % 4);
    int variant = scale / 4; // 0..2: net pitch and eyelet count
    t.w = t.h = std::min(252, int(48 * s));
    // The net's diagonal period 2 x pitch divides the tile, so the ground tiles too.
    float netPitch = float(t.w) / (2 * std::round(float(t.w) / (2.f * (3.f + float(variant)))));
    Tile tt = t;
    // A 60 pixel tile with variant 1 asks for pitch 4, but 60 / 8 is rounded to 8 repeats, so the
    // pitch becomes 3.75. The net stays at 0.55 so that motifs at full white stand out when the
    // larger value is taken.
    auto net = [=](float x, float y) {
        float d = std::min(std::abs(wd(x + y, 2 * netPitch)), std::abs(wd(x - y, 2 * netPitch))) / 1.414f;
        return 0.55f * rampCover(d - 0.45f);
    };
    std::vector<Placed> m;
    // Cases that only fill m break and share the function set after the switch. Those with a
    // function of their own must return, or it would be replaced there.
    switch (family) {
    case 0: // rosettes: flowers with ring outlines
        m = scatter(tt, 2, 2, 1, seed, [=](int, float a) {
            // The outline leaves the inside of the flower open, so the net shows between the
            // petals and the centre dot.
            return paint::unite(paint::outline(flower(9 * s, 6, a), 1.1f), paint::circle({0, 0}, 2.2f * s));
        });
        break;
    case 1: // leaves and sprigs
        m = scatter(tt, 2, 2, 1, seed, [=](int k, float a) {
            paint::Shape leaf = paint::ellipse({0, 0}, 7 * s, 2.6f * s);
            return paint::rotated(paint::outline(leaf, 1.f), {0, 0}, a + float(k));
        });
        break;
    case 2: // solid daisies
        m = scatter(tt, 2, 3, 1, seed, [=](int, float a) { return flower(6 * s, 8, a); });
        break;
    case 3: // scalloped rows of arcs
        t.at = [=](float x, float y) {
            float r = float(t.w) / 4;
            float cx = wd(x, 2 * r);
            float cy = wd(y, float(t.h) / 2);
            // The ring of radius 0.8 r sits 0.3 r off the middle of its row. It would reach 1.1 r,
            // but the row ends at r, so its edge is cut off and the rows look scalloped.
            float ring = std::abs(std::hypot(cx, cy + r * 0.3f) - r * 0.8f) - 1.2f;
            float dot = std::hypot(cx, cy + r * 0.3f) - r * 0.25f;
            return grey(std::max(net(x, y), std::max(rampCover(ring), rampCover(dot))));
        };
        return t;
    case 4: // eyelets: ringed holes on solid cloth
        t.at = [=](float x, float y) {
            // The variants give 4, 6 or 8 columns. An even count is needed because every second
            // column is moved by half a pitch, and the columns on both sides of the seam must
            // differ.
            float pitch = float(t.w) / float(4 + 2 * variant);
            float px = wd(x, pitch), py = wd(y - (int(std::floor(x / pitch + 0.5f)) % 2 ? pitch / 2 : 0.f),
                pitch);
            float d = std::hypot(px, py);
            float hole = rampCover(pitch * 0.22f - d);
            float rim = rampCover(std::abs(d - pitch * 0.27f) - 0.8f);
            return grey(clamp01(0.9f * (1 - hole) + 0.1f * rim));
        };
        return t;
    default: // vines: wavy stems with small flowers
        m = scatter(tt, 2, 2, 1, seed, [=](int, float a) { return paint::outline(flower(5 * s, 5, a),
            0.9f); });
        t.at = [=](float x, float y) {
            int tone = 0;
            // Two stems to a tile, each with two full waves over the width, so they meet at the
            // seam.
            float stem = std::abs(wd(y - float(t.h) / 8 * std::sin(x / float(t.w) * kTau * 2),
                float(t.h) / 2)) - 0.9f;
            return grey(std::max({net(x, y), rampCover(stem), motifs(m, tt, x, y, tone)}));
        };
        return t;
    }
    t.at = [=](float x, float y) {
        int tone = 0;
        return grey(std::max(net(x, y), motifs(m, tt, x, y, tone)));
    };
    return t;
}

// ---- Prints (colour) ------------------------------------------------------------------------

struct Palette {
    Rgb ground, a, b, c; // ground and three motif colours
};

// Prints and special surfaces pick from this table by remainder, so adding, removing or moving a
// row recolours existing textures.
const Palette kPalettes[] = {
    {paint::hex(0xfdf3e7), paint::hex(0xe8799a), paint::hex(0x7fb77e), paint::hex(0xf2c14e)}, // cream, rose
    {paint::hex(0x1f2a4a), paint::hex(0xf4f1e8), paint::hex(0xe3a6b8), paint::hex(0x9fc5e8)}, // navy
    {paint::hex(0xf6d6de), paint::hex(0xffffff), paint::hex(0xc2577a), paint::hex(0x8e6fb5)}, // pink
    {paint::hex(0xe9f3ec), paint::hex(0x3f8f6b), paint::hex(0xf7b267), paint::hex(0x2f4858)}, // mint
    {paint::hex(0x2b2b2b), paint::hex(0xd64550), paint::hex(0xf0e6d2), paint::hex(0xd9a441)}, // black, red
    {paint::hex(0xdfe9f7), paint::hex(0x3b6ea8), paint::hex(0xffffff), paint::hex(0xf28c8c)}, // sky
    {paint::hex(0xf3e6c8), paint::hex(0x8b5e3c), paint::hex(0xc98c5a), paint::hex(0x556b2f)}, // sepia
};
constexpr int kPaletteCount = int(sizeof kPalettes / sizeof kPalettes[0]);

Tile print(int n)
{
    Tile t;
    int family = n % 10;
    // Ten numbers further on is the same family, and the index moves by 13, which is one step back
    // among 7. Numbers 0, 10, 20, 30 and 40 so get palettes 0, 6, 5, 4 and 3, all different.
    const Palette pal = kPalettes[(n + n / 10 * 3) % kPaletteCount];
    int seed = 900 + n;
    float s = 1.f + 0.25f * float((n / 10) % 3);
    Rgb tones[3] = {pal.a, pal.b, pal.c};
    // toneCount must not be above 3, since the tone of a motif indexes tones. With centres set,
    // each dot reuses the final, jittered position of its motif and so stays in its middle.
    auto placed = [&](int size, int cols, int rows, int toneCount, const std::function<paint::Shape(int,
        float)>& make,
                      bool centres) {
        t.w = t.h = std::min(252, size);
        Tile tt = t;
        std::vector<Placed> m = scatter(tt, cols, rows, toneCount, seed, make);
        std::vector<Placed> dots;
        if (centres)
            for (const Placed& p : m)
                dots.push_back({paint::circle({0, 0}, 1.6f * s), p.x, p.y, 2});
        t.at = [=](float x, float y) {
            int tone = 0, dotTone = 0;
            float c = motifs(m, tt, x, y, tone);
            Rgb col = blend(pal.ground, tones[tone], c);
            float d = motifs(dots, tt, x, y, dotTone);
            // The dots go on after the motifs to lie on top. Without centres the list is empty,
            // the coverage is 0 and the colour stays as it was.
            col = blend(col, pal.c, d);
            return colour(col);
        };
    };
    switch (family) {
    case 0: // flowers with centres
        placed(int(40 * s), 2, 2, 2, [=](int, float a) { return flower(7 * s, 5, a); }, true);
        break;
    case 1: // polka dots
        placed(int(20 * s), 2, 2, 1, [=](int, float) { return paint::circle({0, 0}, 3.2f * s); }, false);
        break;
    case 2: { // stripes of three colours
        t.w = t.h = int(24 * s);
        t.at = [=](float x, float) {
            float u = wd(x, float(t.w));
            Rgb c = blend(pal.ground, pal.a, rampCover(std::abs(u) - float(t.w) * 0.18f));
            // The double absolute value puts a thin line on both sides of the broad one: on a 24
            // pixel tile 8.64 pixels from its middle.
            c = blend(c, pal.b, rampCover(std::abs(std::abs(u) - float(t.w) * 0.36f) - 0.8f));
            return colour(c);
        };
        break;
    }
    case 3: { // gingham check
        t.w = t.h = int(16 * s);
        t.at = [=](float x, float y) {
            float a = rampCover(std::abs(wd(x, float(t.w))) - float(t.w) * 0.25f);
            float b = rampCover(std::abs(wd(y, float(t.h))) - float(t.h) * 0.25f);
            Rgb c = blend(pal.ground, pal.b, 0.45f * (a + b));
            return colour(blend(c, paint::darken(pal.b, 0.1f), a * b * 0.5f));
        };
        break;
    }
    case 4: { // tartan: crossing bands with a fine twill
        t.w = t.h = 64;
        t.at = [=](float x, float y) {
            // Returns an index into cs, measured from the band's middle: 0 for the 20 pixel band,
            // 1 for its 2 pixel borders, 2 for a fine line near 22 and 3 for the ground.
            auto band = [&](float v) {
                float u = std::abs(wd(v, 64.f));
                if (u < 10) return 0;
                if (u < 12) return 1;
                if (std::abs(u - 22) < 1) return 2;
                return 3;
            };
            Rgb cs[4] = {pal.a, pal.c, pal.b, pal.ground};
            int bx = band(x), by = band(y);
            bool warp = ((int(x) + int(y)) & 3) < 2;
            // The twill chooses the band of one direction, then mixes in 35 percent of the average
            // of both, so crossings show a blended colour.
            return colour(blend(cs[warp ? bx : by], blend(cs[bx], cs[by], 0.5f), 0.35f));
        };
        break;
    }
    case 5: // hearts
        placed(int(32 * s), 2, 2, 2, [=](int, float) { return paint::heart({0, 1}, 10 * s); }, false);
        break;
    case 6: // stars
        placed(int(32 * s), 2, 2, 3, [=](int, float a) { return paint::star({0, 0}, 6 * s, 2.6f * s, 5,
            a); }, false);
        break;
    case 7: { // leopard spots
        t.w = t.h = 64;
        Tile tt = t;
        Rgb groundL = paint::hex(0xe2b56d), spot = paint::hex(0x3b2414), inner = paint::hex(0xb0722f);
        t.at = [=](float x, float y) {
            float f1, f2;
            cellular(x, y, tt, 5, seed, f1, f2);
            // The same wobble goes into ring and core, so they stay concentric. At s = 1 the
            // ring's inner edge, 4.5 - 1.3, is exactly the core's 3.2; at larger sizes some ground
            // shows between them.
            float wob = 2.5f * (noise(x, y, tt, 8, 8, seed + 2) - 0.5f);
            float ring = rampCover(std::abs(f1 - 4.5f * s + wob) - 1.3f);
            float core = rampCover(f1 - 3.2f * s + wob);
            Rgb c = blend(groundL, inner, core);
            return colour(blend(c, spot, ring));
        };
        break;
    }
    case 8: { // small flowers and leaves (ditsy)
        t.w = t.h = int(32 * s);
        Tile tt = t;
        std::vector<Placed> fl = scatter(tt, 2, 2, 2, seed, [=](int, float a) { return flower(4 * s, 5,
            a); });
        std::vector<Placed> lv;
        for (const Placed& p : fl)
            lv.push_back({paint::rotated(paint::ellipse({5 * s, 0}, 3 * s, 1.3f * s), {0, 0}, 0.8f), p.x,
                p.y, 1});
        t.at = [=](float x, float y) {
            int tone = 0, lt = 0;
            // Leaves are blended first so that the flowers cover their inner ends.
            Rgb c = blend(pal.ground, pal.b, motifs(lv, tt, x, y, lt));
            float f = motifs(fl, tt, x, y, tone);
            c = blend(c, tone ? pal.c : pal.a, f);
            return colour(c);
        };
        break;
    }
    default: { // camouflage from layered noise
        t.w = t.h = 96;
        Tile tt = t;
        t.at = [=](float x, float y) {
            float a = fbm(x, y, tt, 3, 3, seed), b = fbm(x, y, tt, 3, 3, seed + 11);
            Rgb c = pal.ground;
            // Covers where the noise is above 0.52. The factor 40 turns the shallow noise slope
            // into a crisp patch edge. The second colour comes later and so lies over the first.
            c = blend(c, pal.a, rampCover((0.52f - a) * 40));
            c = blend(c, pal.b, rampCover((0.5f - b) * 40));
            return colour(c);
        };
        break;
    }
    }
    return t;
}

// ---- Special surfaces (colour with transparency) ---------------------------------------------

Tile special(int n)
{
    Tile t;
    int family = n % 8;
    int seed = 1100 + n;
    // Eight numbers further on is the same family and moves the index by 9, two steps among 7
    // palettes, so the seven members of a family all differ.
    const Palette pal = kPalettes[(n / 8 + n) % kPaletteCount];
    t.w = t.h = 64;
    Tile tt = t;
    switch (family) {
    case 0: // sequins: overlapping discs with a highlight
        t.at = [=](float x, float y) {
            float best = 1e9f, hx = 0, hy = 0;
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 8; ++i) {
                    float cx = (float(i) + (j % 2 ? 0.5f : 0.f)) * 8, cy = float(j) * 8;
                    float dx = wd(x - cx, 64), dy = wd(y - cy, 64);
                    float d = std::hypot(dx, dy);
                    // Besides the distance, the offset from the nearest disc is kept: the
                    // highlight is placed by it, 1.5 pixels off the centre in both directions.
                    if (d < best) { best = d; hx = dx; hy = dy; }
                }
            float glint = clamp01(1 - std::hypot(hx + 1.5f, hy + 1.5f) / 3.f);
            float rim = rampCover(std::abs(best - 4.2f) - 0.4f);
            Rgb c = blend(pal.a, paint::lighten(pal.a, 0.8f), glint);
            c = blend(c, paint::darken(pal.a, 0.4f), rim * 0.6f);
            return colour(c);
        };
        break;
    case 1: // glitter on sheer ground
        t.at = [=](float x, float y) {
            int cx = int(x / 3), cy = int(y / 3); // glints of up to 3 x 3 pixels
            // About three glints in ten cells light up. They are opaque, while the ground around
            // them has an alpha of 0.55.
            float spark = lattice(cx, cy, seed);
            float d = std::hypot(std::fmod(x, 3.f) - 1.5f, std::fmod(y, 3.f) - 1.5f);
            if (spark > 0.7f && d < 1.4f) {
                float hot = lattice(cx, cy, seed + 1);
                return colour(blend(pal.c, paint::hex(0xffffff), hot * clamp01(1.4f - d)), 1.f);
            }
            return colour(blend(pal.a, pal.c, 0.3f * lattice(cx, cy, seed + 2)), 0.55f);
        };
        break;
    case 2: // metallic brushed
        t.at = [=](float x, float y) {
            // 2 cells across and 48 down stretch the noise into long level streaks. The weights
            // add up to 1, so the blend uses its full range.
            float streak = noise(x, y, tt, 2, 48, seed) * 0.6f + fbm(x, y, tt, 2, 2, seed + 1) * 0.4f;
            Rgb metal = (n / 8) % 2 ? paint::hex(0xd4af37) : paint::hex(0xc0c4cc);
            return colour(blend(paint::darken(metal, 0.35f), paint::lighten(metal, 0.5f), streak));
        };
        break;
    case 3: // organza: sheer with a shimmer
        t.at = [=](float x, float y) {
            float sheen = 0.5f + 0.5f * std::sin((x + y) / 64 * kTau + 2 * fbm(x, y, tt, 2, 2, seed));
            // The same sheen drives colour and alpha, so the bright folds are also the denser
            // ones: 0.65 against 0.35.
            return colour(blend(pal.a, paint::lighten(pal.b, 0.6f), sheen * 0.6f), 0.35f + 0.3f * sheen);
        };
        break;
    case 4: // holographic
        t.at = [=](float x, float y) {
            // (x + y) / 64 grows by exactly 1 over the tile, a full turn of the sines below, so
            // the colours meet at the seam. The offsets 2.1 and 4.2 are about a third and two
            // thirds of a turn and spread the channels into a rainbow.
            float h = fbm(x, y, tt, 2, 3, seed) * 3 + (x + y) / 64;
            Rgb c{127.5f + 127.5f * std::sin(h * kTau), 127.5f + 127.5f * std::sin(h * kTau + 2.1f),
                  127.5f + 127.5f * std::sin(h * kTau + 4.2f)};
            float band = 0.5f + 0.5f * std::sin(((x - y) / 32 + h) * kTau);
            return colour(blend(blend(c, paint::hex(0xffffff), 0.55f), paint::hex(0x6a5a8a), 0.35f * band));
        };
        break;
    case 5: { // snakeskin scales
        t.at = [=](float x, float y) {
            float f1, f2;
            cellular(x, y, tt, 8, seed, f1, f2);
            float edge = clamp01((f2 - f1) / 2.5f);
            Rgb c = blend(paint::darken(pal.b, 0.6f), pal.b, edge);
            return colour(blend(c, paint::lighten(pal.b, 0.4f), clamp01(1 - f1 / 3) * 0.5f));
        };
        break;
    }
    case 6: // pearls on a sheer ground
        // Replaces the size of 64 set above; with pearls every 8 pixels the tile holds 4 x 4 of
        // them.
        t.w = t.h = 32;
        t.at = [=](float x, float y) {
            float dx = wd(x, 8), dy = wd(y, 8), d = std::hypot(dx, dy);
            if (d > 3.4f)
                return colour(pal.ground, 0.25f);
            float glint = clamp01(1 - std::hypot(dx + 1, dy + 1) / 2.5f);
            Rgb pearl = blend(paint::hex(0xe9e4dc), paint::hex(0xffffff), glint);
            Rgb shaded = blend(pearl, paint::hex(0xb8b0a6), clamp01((d - 2.2f) / 1.2f));
            return colour(shaded, rampCover(d - 3.4f) * 0.75f + 0.25f);
        };
        break;
    default: // glossy vinyl in the palette colour
        t.w = t.h = 128;
        // tt still holds the size of 64, and fbm scales by it; without the new copy the noise
        // would repeat twice across the tile.
        tt = t;
        t.at = [=](float x, float y) {
            float v = fbm(x, y, tt, 2, 2, seed);
            float hl = std::pow(clamp01((v - 0.45f) * 4.f), 2.f);
            return colour(blend(paint::darken(pal.a, 0.5f * (1 - v)), paint::hex(0xffffff), hl * 0.85f));
        };
        break;
    }
    return t;
}

// ---- Writing ----------------------------------------------------------------------------------

// Pixels of t in the store's layout for kind, 2 x 2 supersampled, with the shade range.
std::string encode(const Tile& t, int kind)
{
    int n = material::texturePixelBytes(kind);
    std::string px;
    int low = 255, high = 0;
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) {
            Texel sum;
            // A texel starts opaque with alpha 1, which would be added to the four samples.
            sum.a = 0;
            for (int sy = 0; sy < 2; ++sy)
                for (int sx = 0; sx < 2; ++sx) {
                    // Samples lie a quarter pixel inside each border, so the functions see
                    // positions from 0.25 to 0.25 below the tile size.
                    Texel v = t.at(float(x) + 0.25f + 0.5f * float(sx), float(y) + 0.25f + 0.5f * float(sy));
                    sum.r += v.r; sum.g += v.g; sum.b += v.b; sum.a += v.a;
                }
            auto byte = [](float v) { return char(std::clamp(int(std::lround(v / 4 * 255)), 0, 255)); };
            char r = byte(sum.r), g = byte(sum.g), b = byte(sum.b);
            // With one byte per pixel only red is kept, which is enough for the grey kinds because
            // their channels are equal.
            px += r;
            if (n >= 3) { px += g; px += b; }
            if (n == 4) px += byte(sum.a);
            // char may be signed, so a bright 200 could read as -56 without this step.
            int red = std::uint8_t(r), greenV = std::uint8_t(g), blueV = std::uint8_t(b);
            int shadeValue = n == 1 ? red : (red + greenV + blueV) / 3;
            low = std::min(low, shadeValue);
            high = std::max(high, shadeValue);
        }
    // A flat 100 becomes 99..101, 0 becomes 0..2 and 255 becomes 254..255, so low always ends
    // below high.
    if (high <= low) { // a flat texture: any range with low below high shades it the same
        low = std::max(0, low - 1);
        high = std::min(255, low + 2);
    }
    std::string out;
    // Four header bytes stand before the pixels: width, height, lowest and highest shade. They go
    // first though the shades are known only after all pixels are made, hence the separate px.
    out += char(t.w); out += char(t.h); out += char(low); out += char(high);
    return out + px;
}

// The case numbers must agree with the kinds that texturePixelBytes knows, since encode takes the
// pixel layout from the same number.
Tile textureOf(int kind, int n)
{
    switch (kind) {
    case 4: return print(n);
    case 5: return fabric(n);
    case 6: return motif(n);
    case 7: return mesh(n);
    case 8: return lace(n);
    default: return special(n);
    }
}

} // namespace

bool writeTextureStore(Context& c)
{
    std::string directory, body;
    // Each directory entry takes 4 bytes, and offsets count from the start of the file, so the
    // first texture begins right behind the directory.
    std::size_t base = std::size_t(material::kTextureCount) * 4;
    for (int i = 0; i < material::kTextureCount; ++i) {
        int kind = material::kFirstTexturedKind + i / material::kTexturesPerKind;
        Tile t = textureOf(kind, i % material::kTexturesPerKind);
        // Guards the one-byte header fields. The function keeps its own copy of the size, so a
        // tile cut here would no longer close at its edges; the builders stay below the limit.
        t.w = std::clamp(t.w, 1, 255);
        t.h = std::clamp(t.h, 1, 255);
        // Taken before the texture is appended, so it points to its width byte.
        std::uint32_t offset = std::uint32_t(base + body.size());
        // Highest byte first: offset 300 is stored as 0, 0, 1, 44.
        for (int shift = 24; shift >= 0; shift -= 8)
            directory += char((offset >> shift) & 255);
        body += encode(t, kind);
    }
    if (!base::writeFileAtomically(c.out / "dt01.dat", directory + body)) {
        std::fprintf(stderr, "textures: cannot write dt01.dat\n");
        return false;
    }
    return true;
}

} // namespace datagen
