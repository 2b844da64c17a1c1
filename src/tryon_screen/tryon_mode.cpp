// Mode 2's entry points: the start from the dressing room (command 6) or the story
// (command 18), and the command, tick, paint and press handlers by sub-mode.
#include "tryon_screen/tryon_parts.h"
#include "tryon_screen/tryon_screen.h"

#include "base/trace.h"
#include "program/screen_protocol.h"
#include "ui/layout.h"
#include "ui/message_box.h"

#include <algorithm>

namespace tryon_screen {

bool inParty(const Program& p) { return p.shell.gameSubMode == app::kSubModeParty; }
// The story's own try-on: entered by command 18 while the story's hand-over is open.
bool forStory(const Program& p) { return p.tryOn.entry == kEntryStory; }

void setSubMode(Program& p, int subMode)
{
    p.tryOn.build.subMode = subMode;
    p.shell.tryOnSubMode = subMode;
}

namespace {

void startTryOn(Program& p, int arg)
{
    TryOnScreen& s = p.tryOn;
    tryon::releaseBuild(s.build);
    s.entry = arg == kEntryStory && p.story.tryOn.active ? kEntryStory : kEntryMenus;
    s.character = std::clamp<int>(p.menu.currentCharacter, 0, 4) + 1;
    s.judged = false;
    s.judgement = tryon::Judgement{};
    s.affection = s.total = 0;
    s.shownView = 0;
    s.lastSaved.clear();
    s.build.state = tryon::kBuildRunning;
    s.build.storyCaller = s.entry == kEntryStory;
    p.shell.mode = app::kModeTryOn;
    program::traceMode(p);
    if (p.shell.gameSubMode == app::kSubModeStory) {
        setSubMode(p, tryon::kSubSelection);
        startConversation(p);
    } else {
        beginBuild(p);
    }
}

void tryOnCommand(Program& p, int b)
{
    switch (p.tryOn.build.subMode) {
    case tryon::kSubSelection:
        if (b == kTalkNext)
            advanceConversation(p);
        else if (b == kTalkBack)
            abandonTryOn(p);
        else if (b == kTalkHelp)
            ui::showHelpPage(p, kConversationHelpPage);
        break;
    case tryon::kSubBuilding: abandonTryOn(p); break;
    default:
        switch (b) {
        case kShowFront:
        case kShowBack:
        case kShowBoth: showView(p, b - kShowFront); break;
        case kSavePicture: savePicture(p); break;
        case kLeave: leaveTryOn(p); break;
        case kAbandon: abandonTryOn(p); break;
        case kPictureHelp: ui::showHelpPage(p, kPictureHelpPage); break;
        default: break;
        }
    }
}

void tryOnTick(Program& p)
{
    if (p.tryOn.build.subMode == tryon::kSubBuilding)
        continueFigure(p);
}

void tryOnPaint(Program& p)
{
    if (p.tryOn.build.subMode == tryon::kSubBuilding)
        paintProgress(p);
    else if (p.tryOn.build.subMode == tryon::kSubShown)
        paintPictureView(p);
}

// A click outside the buttons: the conversation goes on; a build is abandoned.
void tryOnPress(Program& p, int x, int y, int button)
{
    if (p.tryOn.build.subMode == tryon::kSubSelection && button == 1)
        advanceConversation(p);
    else if (p.tryOn.build.subMode == tryon::kSubBuilding)
        abandonTryOn(p);
}

// The try-on cannot be shown without its three layouts (message 475).
int missingData(Program& p)
{
    constexpr int kMissingLayoutMessage = 75;
    for (int n : {kConversationLayout, kBuildingLayout, kPictureLayout})
        if (!ui::layoutExists(p, n))
            return kMissingLayoutMessage;
    return 0;
}

} // namespace

void registerTryOnScreen(program::ScreenTable& t)
{
    program::Handlers& h = t.modes[app::kModeTryOn];
    h.start = startTryOn;
    h.missingData = missingData;
    h.command = tryOnCommand;
    h.tick = tryOnTick;
    h.paint = tryOnPaint;
    h.press = tryOnPress;
}

} // namespace tryon_screen
