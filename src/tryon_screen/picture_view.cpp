// Sub-mode 2, the picture view: layout 14 over the finished figure, the front, back or
// both views laid into the screen surface (which is what a save captures), and the
// try-on count drawn over it while the buttons are shown.
#include "tryon_screen/tryon_parts.h"

#include "base/string_table.h"
#include "program/screen_protocol.h"
#include "raster/text.h"
#include "ui/layout.h"
#include "ui/message_box.h"

#include <algorithm>
#include <cstdio>

namespace tryon_screen {

namespace {

constexpr int kMostTryOns = 10000;
constexpr int kBothColumn = 220, kBothWidth = 512;            // one view's middle columns
constexpr int kPartyFrontRow = 76, kPartyBackRow = 153, kPartyRows = 384; // rows in party mode

// Copies `rows` rows of `width` columns of a view picture into the screen surface.
void copyView(raster::Surface& to, int toX, int toY, const raster::Colour* view, int fromX, int fromY, int width,
              int rows)
{
    for (int y = 0; y < rows; ++y) {
        const raster::Colour* row = view + std::size_t(fromY + y) * tryon::kViewWidth + std::size_t(fromX);
        for (int x = 0; x < width; ++x)
            raster::setPixelAt(to, toX + x, toY + y, row[x] & 0xFFFFFF);
    }
}

} // namespace

void showView(Program& p, int view)
{
    TryOnScreen& s = p.tryOn;
    const tryon::TryOnBuild& b = s.build;
    const int pose = b.figure.pose;
    if (pose != 2)
        view = pose; // only the pose's view was built
    view = std::clamp(view, 0, 2);
    raster::Surface& screen = p.surfaces.screen;
    const raster::Colour* front = tryon::viewPicture(b, 0);
    const raster::Colour* back = tryon::viewPicture(b, 1);
    if (!front || !back)
        return;
    if (view < 2) {
        copyView(screen, 0, 0, view == 0 ? front : back, 0, 0, tryon::kViewWidth, tryon::kViewHeight);
    } else if (b.partyMask != 0) {
        copyView(screen, 0, 0, front, 0, kPartyFrontRow, tryon::kViewWidth, kPartyRows);
        copyView(screen, 0, kPartyRows, back, 0, kPartyBackRow, tryon::kViewWidth, kPartyRows);
    } else {
        copyView(screen, 0, 0, front, kBothColumn, 0, kBothWidth, tryon::kViewHeight);
        copyView(screen, kBothWidth, 0, back, kBothColumn, 0, kBothWidth, tryon::kViewHeight);
    }
    s.shownView = view;
    ui::selectRadio(p, kPoseGroup, kShowFront + view);
    program::setRepaint(p, app::kRepaint);
}

void showPictureView(Program& p)
{
    TryOnScreen& s = p.tryOn;
    p.settings.points = std::int16_t(std::min(p.settings.points + 1, kMostTryOns));
    s.rememberedParty = s.build.partyMask;
    setSubMode(p, tryon::kSubShown);
    ui::loadLayout(p, kPictureLayout);
    ui::setExtraText(p, kAbandon, base::text(p.strings, kAbandonCaption));
    const int pose = s.build.figure.pose;
    for (int v = 0; v < 3; ++v)
        ui::enableButton(p, kShowFront + v, pose == 2 || pose == v);
    showView(p, pose == 2 && s.build.partyMask != 0 ? 0 : pose);
}

void paintPictureView(Program& p)
{
    if (p.ui.layoutHidden || p.shell.messageBoxState != 0)
        return;
    raster::Surface& back = p.surfaces.back;
    const raster::Colour ink = raster::rgb(255, 250, 240), edge = raster::rgb(40, 28, 40);
    std::string count = ui::formatMessage(base::text(p.strings, kCounterText), p.settings.points, 0);
    raster::drawOutlinedText(p.fonts, back, count, 16, 12, 1, 2, ink, edge);
    if (!p.tryOn.lastSaved.empty()) {
        std::string saved = base::text(p.strings, kSavedAsText);
        std::size_t at = saved.find('@');
        if (at != std::string::npos)
            saved.replace(at, 1, p.tryOn.lastSaved.filename().string());
        raster::drawOutlinedText(p.fonts, back, saved, 16, 34, 1, 2, ink, edge);
    }
    raster::drawOutlinedText(p.fonts, back, base::text(p.strings, kHiddenHint), 16, 752, 7, 0, ink, edge);
}

} // namespace tryon_screen
