// The frame loop: every input event is scaled to back-buffer coordinates, offered to
// the widget layer and then to the current mode; the tick advances timers, the mode
// and the command loop (each command is carried out by the screen protocol); paint
// composes the back buffer and presents it.
#include "app/shell.h"

#include "app/music.h"
#include "app/startup.h"
#include "app/settings.h"
#include "menu/menu_screens.h"
#include "platform/virtual_keys.h"
#include "program/music_requests.h"
#include "program/program.h"
#include "program/save_failure.h"
#include "program/screen_protocol.h"
#include "raster/pixel_view.h"
#include "story/save_point_picture.h"
#include "ui/end_question.h"
#include "ui/message_box.h"
#include "ui/widget_layer.h"

namespace app {

namespace {

using namespace platform::keys;

constexpr platform::Size kClientSizes[4] = {{800, 600}, {1024, 768}, {1152, 864}, {1280, 960}};

int mapKeypadDigit(int vk) { return vk >= kVkNumpad0 && vk <= kVkNumpad9 ? vk - kVkNumpad0 + '0' : vk; }

// Mouse flags to the modifier bits handlers read: Shift bit 0, Ctrl bit 1.
std::uint16_t modifiersOf(int mouseFlags) { return std::uint16_t((mouseFlags >> 2) & 3); }

int heldButtonOf(int mouseFlags)
{
    if (mouseFlags & platform::kMkLButton)
        return 1;
    return (mouseFlags & platform::kMkRButton) ? 2 : 0;
}

void press(Program& p, int x, int y, int button, int flags)
{
    bool consumed = button == 1 ? ui::onLeftPress(p, x, y) : ui::onRightPress(p, x, y);
    if (!consumed && p.shell.messageBoxState == 0) {
        p.shell.mouseModifiers = modifiersOf(flags);
        if (auto f = program::currentHandlers(p).press)
            f(p, x, y, button);
    }
}

void doubleClick(Program& p, int x, int y, int flags)
{
    bool consumed = ui::onDoubleClick(p, x, y);
    p.shell.lastDoubleClickConsumed = consumed;
    if (!consumed && p.shell.messageBoxState == 0) {
        p.shell.mouseModifiers = modifiersOf(flags);
        if (auto f = program::currentHandlers(p).pressDouble)
            f(p, x, y, 1);
    }
}

void rightDoubleClick(Program& p, int x, int y, int flags)
{
    bool consumed = ui::onRightPress(p, x, y);
    p.shell.lastDoubleClickConsumed = consumed;
    if (consumed || p.shell.messageBoxState != 0)
        return;
    p.shell.mouseModifiers = modifiersOf(flags);
    if (p.shell.mode == kModeTryOn && p.shell.tryOnSubMode == 2)
        ui::toggleAllButtons(p);
    else if (auto f = program::currentHandlers(p).pressDouble) // a quick second right press elsewhere is a press
        f(p, x, y, 2);
}

void move(Program& p, int x, int y, int flags)
{
    if (ui::onMove(p, x, y))
        return;
    if (auto f = program::currentHandlers(p).move)
        f(p, x, y, heldButtonOf(flags), modifiersOf(flags));
}

void release(Program& p, int x, int y, int button, int flags)
{
    if (ui::onRelease(p, x, y, button))
        return;
    if (auto f = program::currentHandlers(p).release)
        f(p, x, y, button, modifiersOf(flags));
}

void wheel(Program& p, int direction)
{
    ui::cancelHintDelay(p);
    if (p.shell.messageBoxState != 0 || ui::onWheel(p, direction))
        return;
    if (auto f = program::currentHandlers(p).wheel)
        f(p, direction, p.shell.keyModifiers);
}

void keyDown(Program& p, int vk)
{
    Shell& s = p.shell;
    if (vk == kVkShift || vk == kVkControl) {
        s.keyModifiers |= vk == kVkShift ? 1 : 2;
        return;
    }
    if (vk == kVkF2) {
        program::setMusicOn(p, !p.settings.musicOn);
        return;
    }
    if (vk == kVkF3) {
        if (!s.textEntryActive && !p.settings.fullscreen) {
            p.settings.windowSizeIndex = std::int16_t((p.settings.windowSizeIndex + 1) % 4);
            program::setRepaint(p, kResizeWindow);
        }
        return;
    }
    if (vk == kVkF4) {
        if (!s.textEntryActive) {
            p.settings.fullscreen = !p.settings.fullscreen;
            program::setRepaint(p, kApplyFullscreen);
        }
        return;
    }
    vk = mapKeypadDigit(vk);
    if (s.messageBoxState == 0)
        if (auto f = program::currentHandlers(p).key)
            if (f(p, vk, s.keyModifiers))
                return;
    ui::onKey(p, vk, s.keyModifiers);
}

void keyUp(Program& p, int vk)
{
    if (vk == kVkShift || vk == kVkControl) {
        p.shell.keyModifiers &= vk == kVkShift ? ~1u : ~2u;
        return;
    }
    vk = mapKeypadDigit(vk);
    if (p.shell.messageBoxState == 0 && p.shell.mode == kModeStory)
        if (auto f = program::modeHandlers(p, kModeStory).keyUp)
            if (f(p, vk))
                return;
    ui::onKeyUp(p, vk);
}

void activate(Program& p, bool active)
{
    if (active) // a key released while we were away would leave a modifier stuck
        p.shell.keyModifiers = std::uint16_t(p.host->modifierKeys() & 3);
    if (p.settings.fullscreen)
        applyFullscreen(p, active && !p.shell.minimised);
}

} // namespace

platform::Size clientSizeOf(int sizeIndex)
{
    return kClientSizes[sizeIndex >= 0 && sizeIndex < 4 ? sizeIndex : 1];
}

void scalePoint(const Program& p, int& x, int& y)
{
    if (p.shell.fullscreenApplied) {
        // The picture is letterboxed inside the desktop mode: map through the viewport.
        platform::Viewport v = p.host->viewport();
        if (v.width > 0 && v.height > 0) {
            x = int(double(x - v.x) * 1024.0 / v.width);
            y = int(double(y - v.y) * 768.0 / v.height);
        }
        return;
    }
    switch (p.settings.windowSizeIndex) {
    case 0:
        x = int(double(x) * 1.28);
        y = int(double(y) * 1.28);
        break;
    case 2:
        x = int(double(x) / 1.125);
        y = int(double(y) / 1.125);
        break;
    case 3:
        x = int(double(x) / 1.25);
        y = int(double(y) / 1.25);
        break;
    default: break;
    }
}

void handleEvent(Program& p, const platform::Event& e)
{
    using platform::EventKind;
    int x = e.x, y = e.y;
    scalePoint(p, x, y);
    switch (e.kind) {
    case EventKind::MouseDown:
        // A second press of a double-click takes the double-click path instead.
        if (e.clicks >= 2)
            e.button == 1 ? doubleClick(p, x, y, e.mouseFlags) : rightDoubleClick(p, x, y, e.mouseFlags);
        else
            press(p, x, y, e.button, e.mouseFlags);
        p.host->captureMouse(true);
        break;
    case EventKind::MouseUp:
        release(p, x, y, e.button, e.mouseFlags);
        p.host->captureMouse(false);
        break;
    case EventKind::MouseMove: move(p, x, y, e.mouseFlags); break;
    case EventKind::Wheel: wheel(p, e.wheel > 0 ? 1 : e.wheel < 0 ? -1 : 0); break;
    case EventKind::KeyDown: keyDown(p, e.vk); break;
    case EventKind::KeyUp: keyUp(p, e.vk); break;
    case EventKind::Text: ui::onTextInput(p, e.text); break;
    case EventKind::Editing: ui::onTextEditing(p, e.text, e.cursor); break;
    case EventKind::FocusGained: activate(p, true); break;
    case EventKind::FocusLost: activate(p, false); break;
    case EventKind::Minimised:
        p.shell.minimised = true;
        activate(p, false);
        break;
    case EventKind::Restored:
        p.shell.minimised = false;
        activate(p, true);
        break;
    case EventKind::Exposed: paint(p); break;
    case EventKind::CloseRequested: ui::endOrAsk(p); break;
    case EventKind::Quit:
        p.shell.endedBySignal = true;
        program::setRepaint(p, kEndProgram);
        break;
    case EventKind::None: break;
    }
    showPendingMessage(p);
}

namespace {

// Notice 386: the settings could not be saved as the game ends; its answer ends it.
constexpr int kSettingsNotSavedNotice = 86;

bool settingsSavedForTheEnd(Program& p)
{
    if (p.shell.endedBySignal || p.shell.endSaveReported)
        return true;
    base::WriteResult r = writeSettings(p.settings, p.folders.settingsFile());
    if (r)
        return true;
    // Said once, with the reason; the answer ends the game (the last save is tried again).
    p.shell.endSaveReported = true;
    ui::showNotice(p, kSettingsNotSavedNotice, ui::kAnswerEndsProgram, program::reasonTextOf(r.error));
    return false;
}

} // namespace

void showPendingMessage(Program& p)
{
    if (p.shell.messageRequest == 0)
        return;
    // A question waits for its answer: the error box comes after it, not over it.
    if (p.shell.messageBoxState == 1 && (p.ui.boxType == 2 || p.ui.boxType == 3))
        return;
    int k = p.shell.messageRequest, reason = p.shell.messageReason;
    p.shell.messageRequest = p.shell.messageReason = 0;
    if (reason != 0)
        ui::showErrorBoxWithReason(p, k, reason, 0);
    else
        ui::showErrorBox(p, 0, k, 0);
}

void tick(Program& p)
{
    Shell& s = p.shell;
    ++p.trace.tick;
    s.altHeld = p.host->altDown();
    if (++s.frameCounter >= kFrameCounterWrap)
        s.frameCounter = 0;
    ui::advanceTimers(p);
    if (s.messageBoxState == 0)
        if (auto f = program::currentHandlers(p).tick)
            f(p);
    runCommandLoop(p);
}

void runCommandLoop(Program& p)
{
    Shell& s = p.shell;
    for (int pass = 0;; ++pass) {
        showPendingMessage(p);
        if (s.pendingCode != 0) {
            if (pass >= kMaxCommandPasses) {
                // A handler re-posts without end: drop the command, keep the program alive.
                base::traceEvent(p.trace, "dropped", s.pendingCode, s.pendingArg);
                s.pendingCode = 0;
                s.pendingArg = 0;
                break;
            }
            int code = s.pendingCode, arg = s.pendingArg;
            s.pendingCode = 0;
            s.pendingArg = 0;
            if (code >= 1 && code <= program::kLastCommand)
                program::carryOutCommand(p, code, arg);
        }
        ui::continueMenuAction(p);
        if (s.pendingCode == 0)
            break;
    }
    showPendingMessage(p); // a request made by the last command shows in this tick
}

void paint(Program& p)
{
    raster::Surfaces& sf = p.surfaces;
    raster::blockCopy(sf.back, 0, 0, raster::kScreenWidth, raster::kScreenHeight, sf.screen, 0, 0);
    if (auto f = program::currentHandlers(p).paint)
        f(p);
    if (p.shell.mode == kModeStory)
        story::keepSavePointPicture(p); // the scene without boxes or hints over it
    ui::paintOverlays(p);
    p.host->present(raster::pixelView(sf.back));
}

void applyRepaintFlags(Program& p)
{
    std::uint16_t flags = p.shell.repaintFlags;
    if (flags == 0)
        return;
    p.shell.repaintFlags = 0;
    // The text field is drawn by us, so repaints go on while it is shown; only the
    // window may not move under it.
    if (flags & kRepaint)
        paint(p);
    if ((flags & kResizeWindow) && !p.shell.textEntryActive)
        sizeWindow(p);
    if ((flags & kApplyFullscreen) && !p.shell.textEntryActive)
        applyFullscreen(p, p.settings.fullscreen);
    if (flags & kShowTextField)
        ui::showHideTextField(p);
    if (flags & kSaveSettings)
        saveSettingsNow(p);
    if ((flags & kEndProgram) && settingsSavedForTheEnd(p))
        p.shell.running = false;
}

void sizeWindow(Program& p)
{
    if (p.shell.fullscreenApplied || p.settings.windowSizeIndex == -1)
        return;
    if (p.settings.windowSizeIndex < 0 || p.settings.windowSizeIndex > 3)
        p.settings.windowSizeIndex = 1;
    platform::Size desktop = p.host->desktopSize();
    platform::Size client = clientSizeOf(p.settings.windowSizeIndex);
    if (p.settings.windowSizeIndex != 0 && (desktop.width < client.width || desktop.height < client.height)) {
        p.settings.windowSizeIndex = 0;
        client = kClientSizes[0];
    }
    p.host->placeWindow(client);
    paint(p);
}

void applyFullscreen(Program& p, bool on)
{
    if (on == p.shell.fullscreenApplied)
        return;
    if (on) {
        if (!p.host->setFullscreen(true)) {
            // The display refused: stay windowed, and say so in the setting, so that
            // scaling, F3 and the settings file all agree with what is on screen.
            p.settings.fullscreen = false;
            base::traceEvent(p.trace, "fullscreen-failed", 1);
            return;
        }
        p.shell.fullscreenApplied = true;
        paint(p);
    } else {
        p.host->setFullscreen(false);
        p.shell.fullscreenApplied = false;
        sizeWindow(p);
    }
}

} // namespace app
