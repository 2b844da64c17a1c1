// Story mode's events: the reading sub-mode's tick, paint, mouse and keys, and the
// hand-off of the menus, the log and the slot screen.
#include "story/story_screen.h"

#include "base/trace.h"
#include "platform/virtual_keys.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "story/choice_list.h"
#include "story/interpreter.h"
#include "story/message_log.h"
#include "story/read_text.h"
#include "story/screen_effects.h"
#include "story/slot_screen.h"
#include "story/story_menu.h"
#include "story/story_picture.h"
#include "story/story_requests.h"
#include "story/text_window.h"
#include "ui/layout.h"
#include "ui/message_box.h"

namespace story {

namespace {

using namespace platform::keys;

// Routes the frame loop's events to whichever sub-mode is open and runs the reading itself. The
// tick drives the page through its states, with the interpreter and the typing handing the line to
// each other; presses, releases and keys change the same state between ticks. Handlers leave their
// wishes in the story's requests, and finishEvent composes the scene and carries them out.
// Painting then lays the page, the choices and any effect over the composed picture.
constexpr int kHelpPage = 8;
constexpr int kTitleYes = 900, kTitleNo = 901;
constexpr int kMaxPasses = 16; // interpreting and typing handed back and forth in one tick

// With a lock value of 5, bits 0 and 2 are locked.
bool locked(const StoryState& s, int bit) { return (s.scene.keyLock >> bit) & 1u; }

// The four arrow keys have consecutive codes, so one range covers them.
bool isGoOnKey(int vk) { return vk == kVkSpace || vk == kVkReturn || (vk >= kVkLeft && vk <= kVkDown); }

// What the interpreter left: a list just opened, an effect begun, the story ended.
void afterInterpreter(Program& p, int before)
{
    StoryState& s = p.story;
    // Comparing with the state before the run makes the opening work happen once, on entering the
    // state.
    if (s.pageState == kPageChoosing && before != kPageChoosing)
        choicesOpened(p);
    if (s.pageState == kPageEffect && before != kPageEffect)
        effectStarted(p);
    if (s.file.number == 0)
        saveReadText(p);
}

bool showsScene(const StoryState& s)
{
    // A title question asked from the menu leaves the menu's layout on the screen surface, and
    // composing the scene there would wipe it out.
    return s.subMode == kSubReading || s.subMode == kSubAllView ||
        (s.subMode == kSubTitleQuestion && s.previousSubMode != kSubMenu);
}

void finishEvent(Program& p)
{
    // Composed before the requests go out, so the screen surface is up to date when a repaint is
    // asked for.
    if (showsScene(p.story))
        composeScene(p, false);
    carryOutRequests(p);
}

// A release counts only when its press was seen in the same sub-mode: the release of
// the click that opened a menu or a view does nothing inside it.
bool releaseCounts(Program& p)
{
    int& pressed = p.storyScreen.pressSubMode;
    bool counts = pressed == p.story.subMode;
    // Used up whether it counted or not, so a second release without a press does nothing.
    pressed = -1;
    return counts;
}

void followLabel(Program& p, bool escape)
{
    // Must come before the line count is set to -1, because logOpenPage takes a negative count as
    // no open page and would log nothing.
    logOpenPage(p);
    Context c = storyContext(p);
    if (escape)
        followEscapeLabel(p.story, c);
    else {
        p.story.page.lineCount = -1;
        followInputLabel(p.story, c);
    }
    // Pieces left from the old place must not be typed after the jump. Segment 0 makes typeTick
    // look up the new text's key, and clearing pageLogged lets the next page into the log.
    p.storyScreen.typing.queue.clear();
    p.storyScreen.typing.segment = 0;
    p.storyScreen.typing.pageLogged = false;
    p.story.requests.repaint = true;
}

bool canViewAll(const StoryState& s) { return s.scene.background > 0 || (s.scene.sheet > 0 && s.scene.pose > 0); }

void paintReading(Program& p)
{
    StoryState& s = p.story;
    if (s.subMode == kSubAllView)
        return;
    // The name plate and gauge are left out while an effect hides them, and as long as a fade's
    // level is held on the picture.
    bool extras = !effectHidesExtras(p) && p.storyScreen.heldFade == 0;
    if (extras)
        paintNamePlate(p);
    if (s.scene.textWindowOn)
        paintTextWindow(p);
    if (s.pageState == kPageChoosing)
        paintChoices(p);
    // Applied after the page and the choices, so it acts on them too; the gauge is painted later
    // and stays untouched by it.
    applyEffect(p, p.surfaces.back);
    if (extras)
        paintGauge(p);
}

} // namespace

void startStoryMode(Program& p, int arg)
{
    StoryState& s = p.story;
    p.shell.mode = app::kModeStory;
    ui::loadLayout(p, 0);
    StoryScreen& v = p.storyScreen;
    v.typing = Typing{};
    v.heldFade = 0;
    // With -1 everywhere the first composition sees a changed sheet and reads its lines, even when
    // its number is the one shown in an earlier story.
    v.shownBackground = v.shownSheet = v.shownPose = -1;
    v.sheetLines.clear();
    v.sheetState = raster::SheetState{};
    v.logRead.fill(false);
    v.pressSubMode = -1;
    loadReadText(p);
    Context c = storyContext(p);
    startStory(s, c, arg);
    // startStory may itself choose the slot sub-mode; its screen is then opened here for loading.
    if (s.subMode == kSubSlots)
        openSlotScreen(p, SlotScreenMode::Load, false);
    composeScene(p, true);
    s.requests.repaint = true;
    carryOutRequests(p);
}

void storyTick(Program& p)
{
    StoryState& s = p.story;
    if (s.subMode == kSubReading) {
        Context c = storyContext(p);
        // One tick may change hands several times: typing meets ":" and gives the line to the
        // interpreter, which may find more text and return to typing. The limit keeps a script
        // that goes round without waiting from holding the tick for ever.
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            int before = s.pageState;
            if (s.pageState == kPageInterpreting) {
                Stop stop = runInterpreter(s, c);
                afterInterpreter(p, before);
                // Goes round again only when the interpreter stopped with text to type; any other
                // outcome waits for the next tick.
                if (stop != Stop::Waiting || s.pageState != kPageTyping)
                    break;
            } else if (s.pageState == kPageTyping) {
                typeTick(p);
                if (s.pageState != kPageInterpreting)
                    break;
            } else if (s.pageState == kPageWaiting) {
                // Even when the wait ends here, the next page starts on the following tick.
                waitTick(p);
                break;
            } else {
                // A list that timed out and an effect that ran out read on in the same tick.
                if (s.pageState == kPageChoosing)
                    choiceTick(p);
                else
                    effectTick(p);
                if (s.pageState != kPageInterpreting)
                    break;
            }
        }
        // Inside the reading branch, so the gauge stands still while a menu, the log or the slot
        // screen is open.
        gaugeTick(p);
    }
    finishEvent(p);
}

void storyPaint(Program& p)
{
    StoryState& s = p.story;
    switch (s.subMode) {
    case kSubSlots: paintSlotScreen(p); return;
    case kSubLog: paintMessageLog(p); return;
    case kSubMenu: return; // the scene and the menu's panel are on the screen surface
    default: break;
    }
    if (!showsScene(s))
        return;
    // When the composition happens only now, the back surface lacks the new picture, so it is
    // copied before the page is painted on it.
    if (composeScene(p, false))
        raster::blockCopy(p.surfaces.back, 0, 0, raster::kScreenWidth, raster::kScreenHeight, p.surfaces.screen, 0, 0);
    paintReading(p);
}

void storyCommand(Program& p, int code)
{
    StoryState& s = p.story;
    // Tested first, so in the slot screen every code goes to that screen, 900 and 901 included.
    if (s.subMode == kSubSlots) {
        slotScreenCommand(p, code);
    } else if (code == kTitleYes || code == kTitleNo) {
        // An answer that arrives in another sub-mode is dropped.
        if (s.subMode == kSubTitleQuestion) {
            if (code == kTitleYes) {
                ui::loadLayout(p, 0);
                saveReadText(p);
            }
            answerReturnToTitle(s, code);
            forgetScene(p);
        }
    } else if (s.subMode == kSubMenu) {
        storyMenuCommand(p, code);
    } else if (s.subMode == kSubLog) {
        messageLogCommand(p, code);
    }
    finishEvent(p);
}

void storyDoubleClickCommand(Program& p, int button)
{
    if (p.story.subMode == kSubLog)
        messageLogCommand(p, button);
    finishEvent(p);
}

void storyPress(Program& p, int x, int y, int button)
{
    StoryState& s = p.story;
    // Noted ahead of every early return below, so that the matching release counts even where the
    // press itself did nothing.
    p.storyScreen.pressSubMode = s.subMode;
    if (s.subMode != kSubReading || s.scene.noWait)
        return;
    // The right button opens the menu on its release; it does not also turn the page.
    if (button == 2 && !locked(s, 0))
        return;
    // The press is spent on ending skip mode and does not also turn the page.
    if (s.scene.skip) {
        s.scene.skip = false;
        s.requests.repaint = true;
    } else {
        switch (s.pageState) {
        // Speed 0 lifts the quota, so the next tick types on until the page waits or ends.
        case kPageTyping: s.page.textSpeed = 0; break;
        case kPageWaiting: advancePage(p); break;
        case kPageChoosing: choicePress(p, x, y); break;
        case kPageEffect: cutEffect(p); break;
        default: break;
        }
    }
    finishEvent(p);
}

void storyPressDouble(Program& p, int x, int y, int button)
{
    // The second press of a quick left double click is an ordinary press, so fast clicking turns
    // pages. Other buttons only note the sub-mode for their release.
    if (button == 1)
        storyPress(p, x, y, button);
    else
        p.storyScreen.pressSubMode = p.story.subMode;
}

void storyMove(Program& p, int x, int y, int, int)
{
    StoryState& s = p.story;
    if (s.subMode == kSubReading && !s.scene.noWait && s.pageState == kPageChoosing) {
        choiceMove(p, x, y);
        finishEvent(p);
    }
}

void storyRelease(Program& p, int x, int y, int button, int)
{
    StoryState& s = p.story;
    if (!releaseCounts(p))
        return;
    switch (s.subMode) {
    case kSubReading:
        if (s.scene.noWait)
            break;
        // An input label comes before the menu and the choices: any counted release follows it.
        if (s.scene.inputLabel != 0)
            followLabel(p, false);
        else if (button == 2 && !locked(s, 0))
            openStoryMenu(p, false);
        else if (s.pageState == kPageChoosing && button == 1)
            choiceRelease(p, x, y);
        break;
    case kSubAllView:
        // The menu's layout was removed when the view was opened from there, so a return to the
        // menu becomes a return to reading.
        setSubMode(s, s.previousSubMode == kSubMenu ? int(kSubReading) : int(s.previousSubMode));
        s.requests.repaint = true;
        break;
    case kSubMenu: closeStoryMenu(p); break;
    default: break;
    }
    finishEvent(p);
}

bool storyKey(Program& p, int vk, int modifiers)
{
    StoryState& s = p.story;
    bool used = false;
    switch (s.subMode) {
    case kSubSlots: used = slotScreenKey(p, vk, modifiers); break;
    case kSubLog: used = messageLogKey(p, vk, modifiers); break;
    case kSubAllView:
        setSubMode(s, kSubReading);
        s.requests.repaint = true;
        used = true;
        break;
    case kSubReading:
        used = true;
        // Comes before the page handling, so the key that ends skipping does not turn the page as
        // well.
        if (s.scene.skip && (vk == kVkN || isGoOnKey(vk))) {
            s.scene.skip = false;
            s.requests.repaint = true;
        } else if (vk == kVkEscape) {
            // swallowed: the key-up opens the menu
        } else if (vk == kVkF1) {
            // Stands before the noWait test, so help opens during noWait too; when locked, the key
            // still counts as used.
            if (!locked(s, 8))
                ui::showHelpPage(p, kHelpPage);
        } else if (s.scene.noWait) {
        } else if (s.pageState == kPageChoosing) {
            used = choiceKey(p, vk);
        } else if (isGoOnKey(vk)) {
            if (s.pageState == kPageTyping)
                s.page.textSpeed = 0;
            else if (s.pageState == kPageWaiting)
                advancePage(p);
            else if (s.pageState == kPageEffect)
                cutEffect(p);
        } else {
            used = false;
        }
        break;
    default: break;
    }
    finishEvent(p);
    return used;
}

bool storyKeyUp(Program& p, int vk)
{
    StoryState& s = p.story;
    if (s.subMode != kSubReading)
        return false;
    // The first key release only sets the flag and is otherwise swallowed, so it follows no label
    // and opens nothing.
    if (!s.firstKeySeen) {
        s.firstKeySeen = true;
        return true;
    }
    // The order sets what wins: an escape label works even during noWait, an input label does not,
    // and lock bit 0 shuts off every shortcut below it.
    if (vk == kVkEscape && s.scene.escapeLabel != 0) {
        followLabel(p, true);
    } else if (s.scene.noWait) {
    } else if (s.scene.inputLabel != 0) {
        followLabel(p, false);
    } else if (locked(s, 0)) {
    } else {
        switch (vk) {
        case kVkEscape: openStoryMenu(p, false); break;
        case kVkA:
            // The shortcuts use the same lock bits as the menu's buttons, 1 for this view up to 7
            // for the title, so a locked command is closed by both ways.
            if (!locked(s, 1) && canViewAll(s))
                openAllView(p);
            break;
        case kVkH:
            if (!locked(s, 2) && s.log.count > 0)
                openMessageLog(p);
            break;
        case kVkN:
            if (!locked(s, 3) && s.pageState != kPageChoosing && !s.scene.skip)
                toggleSkip(p);
            break;
        case kVkL:
            if (!locked(s, 4))
                openSlotScreen(p, SlotScreenMode::Load, true);
            break;
        case kVkS:
            if (!locked(s, 5))
                openSlotScreen(p, SlotScreenMode::Save, true);
            break;
        case kVkO:
            if (!locked(s, 6))
                openStoryMenu(p, true);
            break;
        case kVkT:
            if (!locked(s, 7))
                askReturnToTitle(s);
            break;
        default: break;
        }
    }
    finishEvent(p);
    return true;
}

void registerStoryScreen(program::ScreenTable& t)
{
    t.modes[app::kModeStory] = {.start = startStoryMode,
        .command = storyCommand,
        .doubleClick = storyDoubleClickCommand,
        .tick = storyTick,
        .paint = storyPaint,
        .press = storyPress,
        .pressDouble = storyPressDouble,
        .move = storyMove,
        .release = storyRelease,
        .key = storyKey,
        .keyUp = storyKeyUp};
}

} // namespace story
