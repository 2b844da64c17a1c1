// The progress bar of sub-mode 1: the parts picture's bar piece stretched to the share
// of the build done, in a frame, with the percentage under it.
#include "tryon_screen/tryon_parts.h"
#include "tryon_screen/tryon_screen.h"

#include "raster/text.h"
#include "ui/title.h"
#include "ui/parts_regions.h"

#include <algorithm>
#include <cstdio>

namespace tryon_screen {

namespace {

constexpr int kBarX = 384, kBarY = 376, kBarWidth = 256, kBarHeight = 16;
constexpr int kPercentX = 512, kPercentY = 398, kPercentFont = 2;
constexpr raster::Colour kPercentColour = raster::rgb(255, 224, 64);
constexpr raster::Colour kTrackColour = raster::rgb(40, 32, 48);
constexpr int kPercentText = 6; // "％"

} // namespace

// For the story the build's lines become a fraction of one story step. With 1 of 3 steps done and
// the build at 200 of 800, the result is 1000 of 2400.
Progress tryOnProgress(const Program& p)
{
    tryon::BuildProgress b = tryon::buildProgress(p.tryOn.build);
    Progress out{b.done, b.total};
    const story::TryOnHandOver& h = p.story.tryOn;
    if (forStory(p) && h.total > 0 && b.total > 0) {
        // Both caps keep the share at or below the whole, even when the story's count has already
        // reached its total.
        long step = std::min<long>(h.done, h.total);
        out.total = long(h.total) * b.total;
        out.done = std::min(out.total, step * b.total + b.done);
    }
    return out;
}

int progressPercent(long done, long total)
{
    // Besides guarding the division, this keeps the clamp's bounds in order.
    if (total <= 0)
        return 0;
    // Rounds down, so 999 of 1000 is still 99 and 100 appears only when all is done.
    return int(std::clamp(done, 0L, total) * 100 / total);
}

int progressWidth(long done, long total, int width)
{
    if (total <= 0)
        return 0;
    // Multiplies before dividing to keep the fraction: 1000 of 2400 in 256 pixels gives 106.
    return int(std::clamp(done, 0L, total) * width / total);
}

void paintProgress(Program& p)
{
    // abandonTryOn sets the state to none, and from then on no bar is drawn.
    if (p.tryOn.build.state != tryon::kBuildRunning)
        return;
    raster::Surface& back = p.surfaces.back;
    ui::drawTitle(p, back, base::text(p.strings, kBuildingTitle), 512, 324);
    Progress g = tryOnProgress(p);
    raster::fillRect(back, kBarX, kBarY, kBarWidth, kBarHeight, kTrackColour);
    int w = progressWidth(g.done, g.total, kBarWidth);
    // The whole piece is squeezed into w pixels, not cut off at w; a width of 0 leaves the bare
    // track.
    if (w > 0) {
        const ui::parts::Region& piece = ui::parts::kProgressBar;
        raster::stretchCopy(back, {kBarX, kBarY, w, kBarHeight}, p.surfaces.parts,
                            {piece.x, piece.y, piece.width, piece.height});
    }
    raster::frameRect(back, {kBarX - 1, kBarY - 1, kBarWidth + 2, kBarHeight + 2}, p.ui.theme.text);
    char text[64];
    std::snprintf(text, sizeof text, "%d%s", progressPercent(g.done, g.total),
                  base::text(p.strings, kPercentText).c_str());
    raster::drawOutlinedText(p.fonts, back, text, kPercentX, kPercentY, 2, kPercentFont, kPercentColour,
                             raster::rgb(40, 24, 16));
}

} // namespace tryon_screen
