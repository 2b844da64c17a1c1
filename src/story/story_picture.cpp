// Background, character pose, name plate and gauge of the story screen.
#include "story/story_picture.h"

#include "base/string_table.h"
#include "program/program.h"
#include "raster/picture.h"
#include "raster/text.h"
#include "story/text_window.h"
#include "ui/parts_regions.h"

#include <algorithm>
#include <cstdio>

namespace story {

namespace {

// Composes the story's picture on the screen surface and paints the name plate and gauge on the
// back surface. composeScene compares the scene with the shown values kept in StoryScreen and
// draws only on a difference or when forced, then records what it drew. Forgetting the scene
// spoils that record, so the next call draws. The gauge's shown value is moved by its own tick and
// merely read by the painting.
constexpr int kPlateStrength = 160;
constexpr int kMaxPlateColumns = 82;
constexpr int kGaugeX = 36, kGaugeBottom = 524, kGaugeWidth = 16;
constexpr raster::Colour kGaugeColour = raster::rgb(255, 64, 64);

// Pads to two digits: prefix "jd" and 7 give "jd07.dat".
std::string numbered(const char* prefix, int n)
{
    char name[16];
    std::snprintf(name, sizeof name, "%s%02d.dat", prefix, n);
    return name;
}

raster::Colour deepPanel(const Program& p) { return deepPanelColour(p); }

bool windowShown(const Program& p) { return p.story.scene.textWindowOn && p.story.subMode != kSubAllView; }

} // namespace

// No background from 0 up equals -1, so the next composeScene draws. The sheet's record stays, so
// its lines are not read again, and a held fade stays too, as its reset needs a shown background.
void forgetScene(Program& p) { p.storyScreen.shownBackground = -1; }

bool composeScene(Program& p, bool force)
{
    StoryScreen& v = p.storyScreen;
    const Scene& sc = p.story.scene;
    bool sheetChanged = sc.sheet != v.shownSheet;
    if (!force && sc.background == v.shownBackground && !sheetChanged && sc.pose == v.shownPose &&
        windowShown(p) == v.shownWindow)
        return false;
    if (v.shownBackground >= 0 && (sc.background != v.shownBackground || sheetChanged || sc.pose != v.shownPose))
        v.heldFade = 0; // a new picture: a fade-out's level gives way to it
    raster::Surface& screen = p.surfaces.screen;
    // Black is what remains where no background covers the screen, as with background 0.
    raster::fillRect(screen, 0, 0, raster::kScreenWidth, raster::kScreenHeight, raster::rgb(0, 0, 0));
    if (sc.background > 0)
        raster::loadPicture(p.folders.data / numbered("jd", sc.background), screen);
    // The sheet's lines are read only when its number changes; a pose change alone reuses them. A
    // failed load leaves the list empty, so no pose is drawn, and the number is still recorded
    // below, so the file is not tried again at each call.
    if (sheetChanged) {
        v.sheetLines.clear();
        if (sc.sheet > 0 && !raster::loadCompositionFile(p.folders.data, sc.sheet, v.sheetLines, v.sheetState))
            v.sheetLines.clear();
    }
    // Poses count from 1: pose 3 takes the line at index 2. Pose 0 or one past the sheet's end
    // draws nothing.
    if (sc.pose > 0 && std::size_t(sc.pose) <= v.sheetLines.size())
        raster::composeLine(p.surfaces, v.sheetState, p.folders.data, v.sheetLines[std::size_t(sc.pose - 1)]);
    v.shownWindow = windowShown(p);
    // Drawn last so that the panel lies over the pose.
    if (v.shownWindow)
        drawWindowPanel(p, screen);
    v.shownBackground = sc.background;
    v.shownSheet = sc.sheet;
    v.shownPose = sc.pose;
    return true;
}

void paintNamePlate(Program& p)
{
    const Scene& sc = p.story.scene;
    if (!sc.namePlateOn || sc.name.empty())
        return;
    std::string name = expandPlainText(p, sc.name);
    // The widest plate is 82 columns of 12 pixels; less 35 for the margins this leaves 949 pixels
    // for the name.
    int limit = kMaxPlateColumns * 12 - 35;
    name = raster::fitText(p.fonts, name, kStoryFont, limit, false);
    int w = raster::textWidth(p.fonts, kStoryFont, name);
    // A name 100 pixels wide gives 135 / 12 + 1 = 12 columns, or 144 pixels, and is then centred
    // with 22 pixels on each side. The clamp matters at the limit, where 949 pixels would give 83
    // columns.
    int columns = std::clamp((w + 35) / 12 + 1, 4, kMaxPlateColumns);
    raster::Surface& back = p.surfaces.back;
    raster::drawPanel(p.surfaces, deepPanel(p), back, 1, 1, columns, 3, kPlateStrength, 0, true);
    int x = raster::cellX(1) + (columns * 12 - w) / 2, y = raster::cellY(1) + 18;
    raster::Colour colour = speakerColour(p.story.scene.speaker == 0 ? 0 : p.story.scene.speaker);
    raster::drawText(p.fonts, back, name, x + 1, y + 2, 4, kStoryFont, raster::rgb(20, 12, 28));
    raster::drawText(p.fonts, back, name, x, y, 4, kStoryFont, colour);
}

void paintGauge(Program& p)
{
    const Scene& sc = p.story.scene;
    if (sc.gaugeKind != 1 && sc.gaugeKind != 2)
        return;
    raster::Surface& back = p.surfaces.back;
    int value = std::clamp<int>(sc.gaugeShown, 0, 100);
    int top = kGaugeBottom - 400;
    // The frame: its caps, and its middle stretched between them; the bar inside it.
    namespace parts = ui::parts;
    const parts::Region f = parts::kGaugeFrame;
    int fx = kGaugeX - parts::kGaugeInset, fy = top - parts::kGaugeInset;
    int bottomCap = kGaugeBottom + parts::kGaugeInset - parts::kGaugeCap;
    const raster::Surface& pic = p.surfaces.parts;
    raster::blockCopy(back, fx, fy, f.width, parts::kGaugeCap, pic, f.x, f.y);
    // The frame's picture is three bands of one cap's height; only the middle one is stretched, to
    // fill what the two caps leave.
    raster::stretchCopy(back, {fx, fy + parts::kGaugeCap, f.width, bottomCap - fy - parts::kGaugeCap}, pic,
        {f.x, f.y + parts::kGaugeCap, f.width, parts::kGaugeCap});
    raster::blockCopy(back, fx, bottomCap, f.width, parts::kGaugeCap, pic, f.x, f.y + 2 * parts::kGaugeCap);
    // Four pixels for each unit, growing upwards from the fixed bottom: value 35 is 140 pixels
    // high and starts at y 384. Value 100 reaches `top`.
    int h = 4 * value;
    raster::fillRect(back, kGaugeX, kGaugeBottom - h, kGaugeWidth, h, kGaugeColour);
    raster::fillRect(back, kGaugeX + 3, kGaugeBottom - h, 3, h, raster::rgb(255, 150, 150)); // a soft shine
    char number[12];
    std::snprintf(number, sizeof number, "%d", value);
    std::string caption =
        base::text(p.strings, sc.gaugeKind == 1 ? 4 : 5) + number + base::text(p.strings, 6);
    // Left-aligned over the frame, clear of the screen's edge.
    raster::drawOutlinedText(p.fonts, back, caption, fx + 2, top - 10, 7, 2, raster::rgb(255, 255, 255),
        raster::rgb(60, 20, 40));
}

void gaugeTick(Program& p)
{
    StoryState& s = p.story;
    int target = std::clamp<int>(s.registers[0], 0, 100);
    // Moves only on even frame counts, and asks for a repaint only when the value changed.
    // advancePage sets the value straight to its target.
    if (s.scene.gaugeShown != target && p.shell.frameCounter % 2 == 0) {
        s.scene.gaugeShown = std::int16_t(s.scene.gaugeShown + (target > s.scene.gaugeShown ? 1 : -1));
        s.requests.repaint = true;
    }
}

} // namespace story
