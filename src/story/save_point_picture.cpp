// Keeping the screen at the save point as the picture of the slots.
#include "story/save_point_picture.h"

#include "program/program.h"
#include "story/save_slots.h"

namespace story {

namespace {

// Whether the frame shows the scene as it stands: not during a fade in (the scene is not
// there yet), nor past the first ticks of a fade out (a save point often comes just
// before one).
bool sceneShown(const StoryState& s)
{
    if (s.pageState != kPageEffect)
        return true;
    const Effect& e = s.effect;
    constexpr int kFadeOutBlack = 1, kFadeInBlack = 2, kFadeOutWhite = 3, kFadeInWhite = 4, kFirstTicks = 2;
    if (e.kind == kFadeInBlack || e.kind == kFadeInWhite)
        return false;
    return (e.kind != kFadeOutBlack && e.kind != kFadeOutWhite) || e.counter <= kFirstTicks;
}

} // namespace

void keepSavePointPicture(Program& p)
{
    const StoryState& s = p.story;
    SavePoint& sp = p.story.savePoint;
    if (sp.scenario == 0 || sp.picture.width != 0 || s.subMode != kSubReading || !sceneShown(s) ||
        p.surfaces.back.width < kSlotPictureWidth * 8)
        return;
    sp.picture = shrinkScreen(p.surfaces.back);
}

} // namespace story
