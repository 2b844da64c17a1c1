// The story gauge's frame: a soft rounded tube of rose gold around a deep plum track,
// anti-aliased, in three bands of 12 rows (top cap, middle, bottom cap).
#include "datagen/story_parts.h"

#include "ui/parts_regions.h"

#include <algorithm>

namespace datagen {

namespace {

namespace parts = ui::parts;
using namespace paint;

constexpr Rgb kGround{250, 236, 240};  // what shows around the rounded corners
constexpr Rgb kRim{196, 120, 142};
constexpr Rgb kRimLight{255, 226, 232};
constexpr Rgb kTrack{58, 30, 52};
constexpr Rgb kTrackLow{86, 48, 74};

Rgb over(Rgb under, Rgb top, float cover) { return mix(under, top, std::clamp(cover, 0.f, 1.f)); }

} // namespace

void drawStoryParts(const std::function<void(int x, int y, paint::Rgb colour)>& set)
{
    const parts::Region r = parts::kGaugeFrame;
    const float x0 = float(r.x), y0 = float(r.y), x1 = x0 + float(r.width), y1 = y0 + float(r.height);
    Shape outer = roundedBox(x0 + 0.5f, y0 + 0.5f, x1 - 0.5f, y1 - 0.5f, 8);
    Shape inner = roundedBox(x0 + parts::kGaugeInset, y0 + parts::kGaugeInset, x1 - parts::kGaugeInset,
        y1 - parts::kGaugeInset, 4);
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // The rim is lit from the left; the track is a little lighter at its bottom.
            float across = (px - x0) / float(r.width);
            Rgb rim = mix(kRimLight, kRim, smooth(across * 1.4f));
            Rgb track = mix(kTrack, kTrackLow, smooth((py - y0) / float(r.height)));
            Rgb c = over(kGround, rim, rampCover(outer.distance(px, py)));
            c = over(c, track, rampCover(inner.distance(px, py)));
            set(x, y, c);
        }
}

} // namespace datagen
