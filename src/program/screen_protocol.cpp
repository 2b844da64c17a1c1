// The screen protocol's operations: the posting of commands, messages and repaint
// flags, the screen start with its trace and music, the refusal of what is not there,
// and the carrying out of each pending command through the screen table.
#include "program/screen_protocol.h"

#include "program/music_requests.h"
#include "program/program.h"

namespace program {

namespace {

// Screens without a track of their own keep the current one.
void selectScreenTrack(Program& p, int n)
{
    if (int track = p.screens.tracks[std::size_t(n)]; track >= 0)
        requestTrack(p, track);
}

// True, with the refusal traced and its message posted, when mode m (with screen n in
// mode 0) may not be entered.
bool refuse(Program& p, int m, int n)
{
    int k = refusalOf(p, m, n);
    if (k == 0)
        return false;
    base::traceEvent(p.trace, "refused", m, n);
    postMessage(p, k);
    return true;
}

void startMode(Program& p, int mode, int arg)
{
    if (refuse(p, mode, 0))
        return;
    if (auto start = modeHandlers(p, mode).start)
        start(p, arg); // a mode's start sets the mode itself
}

// Screen n becomes current: its start with arg, or when resuming its resume (a screen
// without one starts afresh, and may read the result it was waiting for then).
void enterScreen(Program& p, int n, int arg, bool resuming)
{
    if (n < 1 || n > app::kScreenCount)
        return;
    p.shell.screenId = std::int16_t(n);
    base::traceEvent(p.trace, "screen", n);
    Handlers& h = screenHandlers(p, n);
    if (resuming && h.resume)
        h.resume(p);
    else if (h.start)
        h.start(p, arg);
    selectScreenTrack(p, n);
    setRepaint(p, app::kRepaint);
}

void returnFromPicker(Program& p)
{
    p.shell.mode = app::kModeMenu;
    enterScreen(p, p.shell.screenId, 0, true);
    p.picker.result.returnKind = colour::kPickerForNothing; // the hand-over ends with the resume
}

void returnFromMaterials(Program& p)
{
    if (auto resume = modeHandlers(p, app::kModeEditor).resume)
        resume(p); // the editor sets its mode itself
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
    return n >= 1 && n <= app::kScreenCount && !(p.screens.screens[n] == Handlers{});
}

bool drawScreenFace(Program& p, int n, raster::Surface& face84)
{
    Handlers& h = screenHandlers(p, n);
    return h.face != nullptr && h.face(p, face84);
}

int refusalOf(Program& p, int m, int n)
{
    Handlers& h = m == app::kModeMenu ? screenHandlers(p, n) : modeHandlers(p, m);
    if (h == Handlers{})
        return kNotAvailableMessage;
    return h.missingData ? h.missingData(p) : 0;
}

bool screenReady(Program& p, int n) { return !refuse(p, app::kModeMenu, n); }

void postCommand(Program& p, int code, int arg)
{
    if (p.shell.pendingCode != 0)
        base::traceEvent(p.trace, "replaced", p.shell.pendingCode, p.shell.pendingArg);
    p.shell.pendingArg = std::int16_t(arg);
    p.shell.pendingCode = code;
}

void postMessage(Program& p, int k) { postMessage(p, k, 0); }

void postMessage(Program& p, int k, int reasonText)
{
    p.shell.messageRequest = std::int16_t(k);
    p.shell.messageReason = std::int16_t(reasonText);
}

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
    if (n < 1 || n > app::kScreenCount || refuse(p, app::kModeMenu, n))
        return;
    enterScreen(p, n, arg, false);
}

void goToScreen(Program& p, int n)
{
    if (n < 1 || n > app::kScreenCount || refuse(p, app::kModeMenu, n))
        return;
    p.shell.mode = app::kModeMenu;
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
    case kCommandReturnFromMaterials: returnFromMaterials(p); break;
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
