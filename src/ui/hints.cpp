// The hint countdown and its overlay, and the per-tick timers of the widget layer:
// the hint delay and the auto-repeat of a held value control. A hint stands in a
// small panel: in the hint bar at the bottom-left when no button is there, otherwise
// beside the pointer, clear of the button it describes.
#include "ui/hints.h"

#include "program/program.h"
#include "program/screen_protocol.h"
#include "raster/colour.h"
#include "raster/overlay_panel.h"
#include "raster/text.h"
#include "ui/button_kinds.h"
#include "ui/layout.h"
#include "ui/value_controls.h"
#include "ui/widget_layer.h"

#include <algorithm>
#include <climits>

namespace ui {

namespace {

constexpr int kDelayTicks[6] = {10, 33, 66, 99, 165, 0};
constexpr int kHintFont = 6;
constexpr int kBarLeft = 4, kBarBottom = 764; // the hint bar's bottom-left corner
constexpr int kPadX = 10, kPadY = 8;          // from the panel's edge to the text: frame and air
constexpr int kTextHeight = 12;
constexpr int kGap = 10;    // between the hovered button and a hint beside it
constexpr int kMargin = 4;  // kept free at the screen's edges
constexpr int kHighlightGrowth = 6; // the hovered button's frame grows by this much
constexpr int kScreenW = 1024, kScreenH = 768;

bool overlaps(const raster::Rect& a, const raster::Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool onScreen(const raster::Rect& r)
{
    return r.x >= kMargin && r.y >= kMargin && r.x + r.width <= kScreenW - kMargin &&
           r.y + r.height <= kScreenH - kMargin;
}

// How far the point lies from the rectangle (0 inside), squared.
long distanceSquared(const raster::Rect& r, int x, int y)
{
    long dx = std::max({r.x - x, 0, x - (r.x + r.width - 1)});
    long dy = std::max({r.y - y, 0, y - (r.y + r.height - 1)});
    return dx * dx + dy * dy;
}

bool barIsFree(const WidgetState& ui, const raster::Rect& bar)
{
    for (int n = 1; n <= ui.buttonCount; ++n)
        if (isAvailable(ui, n) && overlaps(buttonRect(ui.buttons[n]), bar))
            return false;
    return true;
}

} // namespace

int hintDelayTicks(int option) { return option >= 0 && option <= 5 ? kDelayTicks[option] : 0; }

void restartHintDelay(Program& p)
{
    p.ui.hintCountdown = std::int16_t(hintDelayTicks(p.settings.hintOption));
}

void cancelHintDelay(Program& p)
{
    if (p.ui.hintCountdown == 1)
        program::setRepaint(p, app::kRepaint); // the hint on screen goes away
    p.ui.hintCountdown = 0;
}

void advanceTimers(Program& p)
{
    WidgetState& ui = p.ui;
    // The countdown stops at 1: the hint stays up until the next input, however
    // often the screen repaints meanwhile.
    if (ui.hintCountdown > 1) {
        --ui.hintCountdown;
        if (ui.hintCountdown == 1)
            program::setRepaint(p, app::kRepaint);
    }
    if (ui.repeatCountdown > 0 && --ui.repeatCountdown == 0) {
        int b = ui.pressed;
        if (b != 0 && b == ui.hover && !ui.keyboardMode && isButton(ui, b) &&
            ui.buttons[b].kind == kButtonValueControl)
            valueControlEvent(p, b, ValueEvent::Repeat, ui.pointerX, ui.pointerY);
    }
}

raster::Rect hintPanelRect(const WidgetState& ui, int hovered, int textWidth, int pointerX, int pointerY)
{
    int w = std::min(textWidth + 2 * kPadX, kScreenW - 2 * kMargin), h = kTextHeight + 2 * kPadY;
    raster::Rect bar = {kBarLeft, kBarBottom - h, w, h};
    if (!isButton(ui, hovered) || barIsFree(ui, bar))
        return bar;
    // Beside the pointer: below, above, right of or left of the hovered button (with
    // room for its highlight), whichever fits on the screen nearest to the pointer.
    raster::Rect b = buttonRect(ui.buttons[hovered]);
    int away = kHighlightGrowth + kGap;
    int px = std::clamp(pointerX, b.x, b.x + b.width - 1), py = std::clamp(pointerY, b.y, b.y + b.height - 1);
    int x = std::clamp(px - w / 2, kMargin, kScreenW - kMargin - w);
    int y = std::clamp(py - h / 2, kMargin, kScreenH - kMargin - h);
    const raster::Rect candidates[] = {
        {x, b.y + b.height + away, w, h},
        {x, b.y - away - h, w, h},
        {b.x + b.width + away, y, w, h},
        {b.x - away - w, y, w, h},
    };
    const raster::Rect* best = nullptr;
    long bestDistance = LONG_MAX;
    for (const raster::Rect& c : candidates) {
        long d = distanceSquared(c, px, py);
        if (onScreen(c) && d < bestDistance) {
            best = &c;
            bestDistance = d;
        }
    }
    return best ? *best : bar; // a button covering the whole screen leaves only the bar
}

void drawHint(Program& p)
{
    const WidgetState& ui = p.ui;
    if (ui.hintCountdown != 1 || p.shell.messageBoxState != 0 || p.shell.textEntryActive)
        return;
    if (!isButton(ui, ui.hover) || ui.buttons[ui.hover].hintNumber == 0 || ui.hintText.empty())
        return;
    raster::Surfaces& s = p.surfaces;
    int width = raster::textWidth(p.fonts, kHintFont, ui.hintText);
    raster::Rect r = hintPanelRect(ui, ui.hover, width, ui.pointerX, ui.pointerY);
    raster::drawOverlayPanel(s, s.back, r, ui.theme.panel);
    std::string text = raster::fitText(p.fonts, ui.hintText, kHintFont, r.width - 2 * kPadX, false);
    raster::drawText(p.fonts, s.back, text, r.x + kPadX, r.y + r.height / 2, 4, kHintFont,
                     raster::readableOn(ui.theme.hint, ui.theme.panel));
}

} // namespace ui
