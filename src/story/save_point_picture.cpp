// Keeping the screen at the save point as the picture of the slots.
#include "story/save_point_picture.h"

#include "program/program.h"
#include "story/save_slots.h"

namespace story {

void keepSavePointPicture(Program& p)
{
    const StoryState& s = p.story;
    SavePoint& sp = p.story.savePoint;
    if (sp.scenario == 0 || sp.picture.width != 0 || s.subMode != kSubReading || s.pageState == kPageEffect ||
        p.surfaces.back.width < kSlotPictureWidth * 8)
        return;
    sp.picture = shrinkScreen(p.surfaces.back);
}

} // namespace story
