// Fades, the shake and pauses over the composed story screen.
#include "story/screen_effects.h"

#include "program/program.h"

#include <algorithm>
#include <cstdlib>

namespace story {

namespace {

// The order matters, because the code below tests ranges: 1 to 4 are the fades, 1 and 2 the black
// ones, and 1 to 5 everything but the pause. heldFade holds kOutBlack, kOutWhite or 0.
enum Kind : int { kPause = 0, kOutBlack = 1, kInBlack = 2, kOutWhite = 3, kInWhite = 4, kShake = 5 };

bool running(const Program& p) { return p.story.pageState == kPageEffect; }

int kindOf(const Program& p) { return p.story.effect.kind; }

// How far the effect has run, 0 to 256: 15 ticks of 30 give 128. A duration of zero or less counts
// as finished, which also avoids dividing by it.
int progress(const Effect& e)
{
    return e.duration > 0 ? std::clamp(e.counter * 256 / e.duration, 0, 256) : 256;
}

} // namespace

int triangleWave(int x, int period)
{
    if (x < 1 || period <= 0)
        return 0;
    // With a period of 32, x = 40 falls in quarter 1 and gives 24, and x = 100 falls in quarter 3
    // and gives -28.
    int q = (x / period) % 4;
    if (q == 0)
        return x;
    if (q == 1 || q == 2)
        return 2 * period - x;
    return x - 4 * period;
}

void effectTick(Program& p)
{
    StoryState& s = p.story;
    Effect& e = s.effect;
    ++e.counter;
    if (e.kind != kPause)
        s.requests.repaint = true;
    if (e.counter < e.duration)
        return;
    // A fade-out keeps its level; the next picture or effect takes it away.
    if (e.kind == kOutBlack || e.kind == kOutWhite)
        p.storyScreen.heldFade = e.kind;
    else if (e.kind == kInBlack || e.kind == kInWhite)
        p.storyScreen.heldFade = 0;
    s.pageState = kPageInterpreting;
    s.requests.repaint = true;
}

void cutEffect(Program& p)
{
    Effect& e = p.story.effect;
    // Stops two ticks short instead of ending here, so that effectTick still reaches its own
    // ending and sets heldFade. The counter never moves back.
    if (e.duration - 2 > e.counter)
        e.counter = std::int16_t(e.duration - 2);
}

void effectStarted(Program& p)
{
    int k = kindOf(p);
    if (k >= kOutBlack && k <= kShake)
        p.storyScreen.heldFade = 0;
}

int fadeLevel(const Program& p, int& target)
{
    int k = running(p) ? kindOf(p) : 0;
    if (k >= kOutBlack && k <= kInWhite) {
        target = k <= kInBlack ? 0 : 255;
        int level = progress(p.story.effect);
        // A fade-in starts at 255 and falls; the min keeps the level from reaching -1 when
        // progress is 256.
        return (k == kInBlack || k == kInWhite) ? 255 - std::min(level, 255) : level;
    }
    int held = p.storyScreen.heldFade;
    if (held == kOutBlack || held == kOutWhite) {
        target = held == kOutBlack ? 0 : 255;
        return 256;
    }
    target = 0;
    return 0;
}

void applyEffect(Program& p, raster::Surface& back)
{
    int w = std::min(back.width, 1024), h = std::min(back.height, 768);
    if (running(p) && kindOf(p) == kShake) {
        // While the effect runs progress stays below 256, so the wave gets at most 127, within one
        // full swing of 4 * 32.
        int dx = triangleWave(progress(p.story.effect) / 2, 32);
        raster::blockCopy(back, dx, 0, w, h, back, 0, 0);
        if (dx > 0)
            raster::fillRect(back, 0, 0, dx, h, raster::rgb(0, 0, 0));
        else if (dx < 0)
            raster::fillRect(back, w + dx, 0, -dx, h, raster::rgb(0, 0, 0));
        return;
    }
    int target = 0;
    int level = fadeLevel(p, target);
    if (level <= 0)
        return;
    // One table of the 256 mixed values serves every channel of every pixel.
    std::uint8_t mixed[256];
    for (int v = 0; v < 256; ++v)
        mixed[v] = std::uint8_t((level * target + (256 - level) * v) / 256);
    if (back.format == raster::PixelFormat::Word32) {
        // Two channels at a time in one word: red and blue, then green.
        const std::uint32_t keep = std::uint32_t(256 - level);
        // The target's share is the same for each pixel: level 128 towards 255 gives 127, and a
        // channel of 100 adds 50, making 177. The two shares never exceed 255 together, so no
        // channel carries into its neighbour.
        const std::uint32_t add = std::uint32_t(level * target / 256);
        const std::uint32_t addRB = add | (add << 16), addG = add << 8;
        for (int y = 0; y < h; ++y) {
            std::uint32_t* __restrict px = reinterpret_cast<std::uint32_t*>(raster::rowBytes(back, y));
            for (int x = 0; x < w; ++x) {
                const std::uint32_t c = px[x];
                std::uint32_t rb = (((c & 0x00FF00FFu) * keep) >> 8) & 0x00FF00FFu;
                std::uint32_t g = (((c & 0x0000FF00u) * keep) >> 8) & 0x0000FF00u;
                px[x] = (rb + addRB) | (g + addG);
            }
        }
        return;
    }
    // Any format other than Word32 is walked as three bytes a pixel, through the table.
    int step = 3;
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = raster::rowBytes(back, y);
        std::uint8_t* end = row + std::size_t(step) * std::size_t(w);
        for (std::uint8_t* px = row; px < end; px += step) {
            px[0] = mixed[px[0]];
            px[1] = mixed[px[1]];
            px[2] = mixed[px[2]];
        }
    }
}

// A held fade-out alone does not hide them, since an effect must be running.
bool effectHidesExtras(const Program& p) { return running(p) && kindOf(p) != kPause && kindOf(p) >= 1 && kindOf(p) <= kShake; }

} // namespace story
