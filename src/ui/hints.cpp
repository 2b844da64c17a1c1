// The hint countdown and its overlay, and the per-tick timers of the widget layer:
// the hint delay and the auto-repeat of a held value control.
#include "ui/hints.h"

#include "program/program.h"
#include "program/screen_protocol.h"
#include "ui/button_kinds.h"
#include "ui/layout.h"
#include "ui/value_controls.h"
#include "ui/widget_layer.h"

namespace ui {

namespace {

constexpr int kDelayTicks[6] = {10, 33, 66, 99, 165, 0};
constexpr int kHintFont = 6;
constexpr int kHintX = 4, kHintY = 764;
constexpr int kAlignBottomLeft = 7;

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

void drawHint(Program& p)
{
    const WidgetState& ui = p.ui;
    if (ui.hintCountdown != 1 || p.shell.messageBoxState != 0 || p.shell.textEntryActive)
        return;
    if (!isButton(ui, ui.hover) || ui.buttons[ui.hover].hintNumber == 0 || ui.hintText.empty())
        return;
    raster::drawOutlinedText(p.fonts, p.surfaces.back, ui.hintText, kHintX, kHintY, kAlignBottomLeft,
                             kHintFont, ui.theme.hint, raster::rgb(0, 0, 0));
}

} // namespace ui
