// The screen protocol's operations: the posting of commands, messages and repaint
// flags, the screen start with its trace and music, and the carrying out of each
// pending command through the screen table.
#include "program/screen_protocol.h"

#include "program/music_requests.h"
#include "program/program.h"

namespace program {

namespace {

void startMode(Program& p, int mode, int arg)
{
    if (auto start = modeHandlers(p, mode).start)
        start(p, arg); // a mode's start sets the mode itself
}

void returnFromPicker(Program& p)
{
    p.shell.mode = app::kModeMenu;
    if (p.shell.screenReturnKind == 1 || p.shell.screenReturnKind == 2)
        if (auto store = p.screens.hooks.storePickedColour)
            store(p, p.shell.screenReturnKind);
    startScreen(p, p.shell.screenId, 0);
}

bool doubleClickMode(int mode)
{
    return mode == app::kModeMenu || mode == app::kModeEditor || mode == app::kModeStory;
}

} // namespace

Handlers& screenHandlers(Program& p, int n)
{
    ScreenTable& t = p.screens;
    if (n < 1 || n > app::kScreenCount) {
        t.none = Handlers{};
        return t.none;
    }
    return t.screens[n];
}

Handlers& modeHandlers(Program& p, int m)
{
    ScreenTable& t = p.screens;
    if (m < 1 || m >= app::kModeCount) {
        t.none = Handlers{};
        return t.none;
    }
    return t.modes[m];
}

Handlers& currentHandlers(Program& p)
{
    return p.shell.mode == app::kModeMenu ? screenHandlers(p, p.shell.screenId) : modeHandlers(p, p.shell.mode);
}

bool hasScreen(const Program& p, int n)
{
    return n >= 1 && n <= app::kScreenCount && p.screens.screens[n].start != nullptr;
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

void traceMode(Program& p)
{
    static_assert(app::kModeCount == 5);
    if (p.shell.mode != p.shell.tracedMode) {
        p.shell.tracedMode = p.shell.mode;
        base::traceEvent(p.trace, "mode", p.shell.mode);
    }
}

void startScreen(Program& p, int n, int arg)
{
    if (n < 1 || n > app::kScreenCount)
        return;
    p.shell.screenId = std::int16_t(n);
    base::traceEvent(p.trace, "screen", n);
    if (auto start = screenHandlers(p, n).start)
        start(p, arg);
    // Screens without a track of their own keep the current one.
    if (int track = p.screens.tracks[std::size_t(n)]; track >= 0)
        requestTrack(p, track);
    p.shell.screenReturnKind = 0;
    setRepaint(p, app::kRepaint);
}

void goToScreen(Program& p, int n)
{
    if (n < 1 || n > app::kScreenCount)
        return;
    p.shell.mode = app::kModeMenu;
    p.shell.screenReturnKind = 0;
    traceMode(p);
    startScreen(p, n, 0);
}

void carryOutCommand(Program& p, int code, int arg)
{
    base::traceEvent(p.trace, "command", code, arg);
    Handlers& h = currentHandlers(p);
    int mode = p.shell.mode;
    switch (code) {
    case kCommandButton:
        if (h.command)
            h.command(p, arg);
        break;
    case kCommandDoubleClick:
        if (doubleClickMode(mode) && h.doubleClick)
            h.doubleClick(p, arg);
        break;
    case kCommandSecondary:
        if (doubleClickMode(mode) && h.secondary)
            h.secondary(p, arg);
        break;
    case kCommandStartEditor: startMode(p, app::kModeEditor, arg); break;
    case kCommandEditorToDressingRoom:
    case kCommandTryOnToDressingRoom:
    case kCommandStoryToDressingRoom: goToScreen(p, kScreenDressingRoom); break;
    case kCommandStartTryOn: startMode(p, app::kModeTryOn, 0); break;
    case kCommandNothing: break;
    case kCommandStartPicker: startMode(p, app::kModePicker, arg); break;
    case kCommandReturnFromPicker: returnFromPicker(p); break;
    case kCommandToMaterials: goToScreen(p, kScreenMaterials); break;
    case kCommandReturnFromMaterials:
        if (auto back = p.screens.hooks.materialsToEditor)
            back(p);
        break;
    case kCommandStartStory: startMode(p, app::kModeStory, arg); break;
    case kCommandToInterlude: goToScreen(p, kScreenInterlude); break;
    case kCommandToMainMenu: goToScreen(p, kScreenMainMenu); break;
    case kCommandToCharacterChoice: goToScreen(p, kScreenCharacterChoice); break;
    case kCommandStartTryOnForStory: startMode(p, app::kModeTryOn, 1); break;
    case kCommandGoToScreen:
        if (arg == 0)
            returnFromPicker(p);
        else if (arg >= 1 && arg <= app::kScreenCount)
            goToScreen(p, arg);
        break;
    default: break;
    }
    traceMode(p);
}

} // namespace program
