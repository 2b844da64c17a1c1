// Fades, the shake and pauses over the composed story screen.
#include "story/screen_effects.h"

#include "program/program.h"

#include <algorithm>
#include <cstdlib>

namespace story {

namespace {

enum Kind : int { kPause = 0, kOutBlack = 1, kInBlack = 2, kOutWhite = 3, kInWhite = 4, kShake = 5 };

bool running(const Program& p) { return p.story.pageState == kPageEffect; }

int kindOf(const Program& p) { return p.story.effect.kind; }

int progress(const Effect& e)
{
    return e.duration > 0 ? std::clamp(e.counter * 256 / e.duration, 0, 256) : 256;
}

} // namespace

int triangleWave(int x, int period)
{
    if (x < 1 || period <= 0)
        return 0;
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
    int add = level * target;
    int keep = 256 - level;
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = raster::rowBytes(back, y);
        int bytes = back.format == raster::PixelFormat::Bgr24 ? 3 * w : 4 * w;
        int step = back.format == raster::PixelFormat::Bgr24 ? 3 : 4;
        for (int i = 0; i < bytes; i += step)
            for (int c = 0; c < 3; ++c)
                row[i + c] = std::uint8_t((add + keep * row[i + c]) / 256);
    }
}

bool effectHidesExtras(const Program& p) { return running(p) && kindOf(p) != kPause && kindOf(p) >= 1 && kindOf(p) <= kShake; }

} // namespace story
