// The frame loop: every input event is scaled to back-buffer coordinates, offered to
// the widget layer and then to the current mode; the tick advances timers, the mode
// and the command loop; paint composes the back buffer and presents it.
#include "app/shell.h"

#include "app/dispatch.h"
#include "app/music.h"
#include "app/program.h"
#include "menu/menu_screens.h"
#include "raster/pixel_view.h"
#include "ui/widget_layer.h"

namespace app {

namespace {

constexpr int kVkShift = 16;
constexpr int kVkControl = 17;
constexpr int kVkF2 = 113;
constexpr int kVkF3 = 114;
constexpr int kVkF4 = 115;
constexpr int kVkNumpad0 = 96;
constexpr int kVkNumpad9 = 105;

constexpr platform::Size kClientSizes[4] = {{800, 600}, {1024, 768}, {1152, 864}, {1280, 960}};

// Handlers of what is current: the menu screen in mode 0, otherwise the mode.
Handlers& current(Program& p)
{
    return p.shell.mode == kModeMenu ? screenHandlers(p.shell.screenId) : modeHandlers(p.shell.mode);
}

int mapKeypadDigit(int vk) { return vk >= kVkNumpad0 && vk <= kVkNumpad9 ? vk - kVkNumpad0 + '0' : vk; }

// Mouse flags to the modifier bits handlers read: Shift bit 0, Ctrl bit 1.
std::uint16_t modifiersOf(int mouseFlags) { return std::uint16_t((mouseFlags >> 2) & 3); }

int heldButtonOf(int mouseFlags)
{
    if (mouseFlags & platform::kMkLButton)
        return 1;
    return (mouseFlags & platform::kMkRButton) ? 2 : 0;
}

void traceModeChange(Program& p)
{
    static_assert(kModeCount == 5);
    if (p.shell.mode != p.shell.tracedMode) {
        p.shell.tracedMode = p.shell.mode;
        base::traceEvent(p.trace, "mode", p.shell.mode);
    }
}

void startMode(Program& p, int mode, int arg)
{
    if (auto start = modeHandlers(mode).start)
        start(p, arg); // a mode's start sets the mode itself
}

void returnFromPicker(Program& p)
{
    p.shell.mode = kModeMenu;
    if (p.shell.screenReturnKind == 1 || p.shell.screenReturnKind == 2)
        if (auto store = crossHooks().storePickedColour)
            store(p, p.shell.screenReturnKind);
    startScreen(p, p.shell.screenId, 0);
}

void carryOut(Program& p, int code, int arg)
{
    base::traceEvent(p.trace, "command", code, arg);
    Handlers& h = current(p);
    int mode = p.shell.mode;
    switch (code) {
    case 1:
        if (h.command)
            h.command(p, arg);
        break;
    case 2:
        if ((mode == kModeMenu || mode == kModeEditor || mode == kModeStory) && h.doubleClick)
            h.doubleClick(p, arg);
        break;
    case 3:
        if ((mode == kModeMenu || mode == kModeEditor || mode == kModeStory) && h.secondary)
            h.secondary(p, arg);
        break;
    case 4: startMode(p, kModeEditor, arg); break;
    case 5:
    case 7:
    case 14: goToScreen(p, 1); break;
    case 6: startMode(p, kModeTryOn, 0); break;
    case 8: break;
    case 9: startMode(p, kModePicker, arg); break;
    case 10: returnFromPicker(p); break;
    case 11: goToScreen(p, 2); break;
    case 12:
        if (auto back = crossHooks().materialsToEditor)
            back(p);
        break;
    case 13: startMode(p, kModeStory, arg); break;
    case 15: goToScreen(p, 8); break;
    case 16: goToScreen(p, 6); break;
    case 17: goToScreen(p, 7); break;
    case 18: startMode(p, kModeTryOn, 1); break;
    case 19:
        if (arg == 0)
            returnFromPicker(p);
        else if (arg >= 1 && arg <= kScreenCount)
            goToScreen(p, arg);
        break;
    default: break;
    }
    traceModeChange(p);
}

void press(Program& p, int x, int y, int button, int flags)
{
    bool consumed = button == 1 ? ui::onLeftPress(p, x, y) : ui::onRightPress(p, x, y);
    if (!consumed && p.shell.messageBoxState == 0) {
        p.shell.mouseModifiers = modifiersOf(flags);
        if (auto f = current(p).press)
            f(p, x, y, button);
    }
}

void doubleClick(Program& p, int x, int y, int flags)
{
    bool consumed = ui::onDoubleClick(p, x, y);
    p.shell.lastDoubleClickConsumed = consumed;
    if (!consumed && p.shell.messageBoxState == 0) {
        p.shell.mouseModifiers = modifiersOf(flags);
        if (auto f = current(p).pressDouble)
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
    else if (auto f = current(p).pressDouble) // a quick second right press elsewhere is a press
        f(p, x, y, 2);
}

void move(Program& p, int x, int y, int flags)
{
    if (ui::onMove(p, x, y))
        return;
    if (auto f = current(p).move)
        f(p, x, y, heldButtonOf(flags), modifiersOf(flags));
}

void release(Program& p, int x, int y, int button, int flags)
{
    if (ui::onRelease(p, x, y, button))
        return;
    if (auto f = current(p).release)
        f(p, x, y, button, modifiersOf(flags));
}

void wheel(Program& p, int direction)
{
    ui::cancelHintDelay(p);
    if (p.shell.messageBoxState != 0 || ui::onWheel(p, direction))
        return;
    if (auto f = current(p).wheel)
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
        setMusicOn(p, !p.settings.musicOn);
        return;
    }
    if (vk == kVkF3) {
        if (!s.textEntryActive && !p.settings.fullscreen) {
            p.settings.windowSizeIndex = std::int16_t((p.settings.windowSizeIndex + 1) % 4);
            setRepaint(p, kResizeWindow);
        }
        return;
    }
    if (vk == kVkF4) {
        if (!s.textEntryActive) {
            p.settings.fullscreen = !p.settings.fullscreen;
            setRepaint(p, kApplyFullscreen);
        }
        return;
    }
    vk = mapKeypadDigit(vk);
    if (s.messageBoxState == 0)
        if (auto f = current(p).key)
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
        if (auto f = modeHandlers(kModeStory).keyUp)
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

void postCommand(Program& p, int code, int arg)
{
    if (p.shell.pendingCode != 0)
        base::traceEvent(p.trace, "replaced", p.shell.pendingCode, p.shell.pendingArg);
    p.shell.pendingArg = std::int16_t(arg);
    p.shell.pendingCode = code;
}

void postMessage(Program& p, int k) { p.shell.messageRequest = std::int16_t(k); }

void setRepaint(Program& p, std::uint16_t flags) { p.shell.repaintFlags |= flags; }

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
    case EventKind::Quit: setRepaint(p, kEndProgram); break;
    case EventKind::None: break;
    }
    showPendingMessage(p);
}

void showPendingMessage(Program& p)
{
    if (p.shell.messageRequest == 0)
        return;
    // A question waits for its answer: the error box comes after it, not over it.
    if (p.shell.messageBoxState == 1 && (p.ui.boxType == 2 || p.ui.boxType == 3))
        return;
    int k = p.shell.messageRequest;
    p.shell.messageRequest = 0;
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
        if (auto f = current(p).tick)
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
            if (code >= 1 && code <= 19)
                carryOut(p, code, arg);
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
    if (auto f = current(p).paint)
        f(p);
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
    if (flags & kEndProgram)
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

void startScreen(Program& p, int n, int arg)
{
    if (n < 1 || n > kScreenCount)
        return;
    p.shell.screenId = std::int16_t(n);
    base::traceEvent(p.trace, "screen", n);
    if (auto start = screenHandlers(n).start)
        start(p, arg);
    menu::requestScreenTrack(p, n); // screens without a track of their own keep the current one
    p.shell.screenReturnKind = 0;
    setRepaint(p, kRepaint);
}

void goToScreen(Program& p, int n)
{
    if (n < 1 || n > kScreenCount)
        return;
    p.shell.mode = kModeMenu;
    p.shell.screenReturnKind = 0;
    traceModeChange(p);
    startScreen(p, n, 0);
}

} // namespace app
