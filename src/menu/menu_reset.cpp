// Screen 19, the game-content reset: affection values and story progress, each after a
// question and followed by a notice. The points-and-bonuses reset is kept in the layout
// but never offered.
#include "menu/menu_entries.h"
#include "menu/menu_screens.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "ui/layout.h"
#include "ui/message_box.h"

namespace menu {

namespace {

constexpr int kLayout = 30;
constexpr int kTitle = 1697, kTitleY = 216; // "ゲーム内容の初期化"

enum Button : int {
    kResetAffection = 1,
    kResetProgress = 2,
    kResetPoints = 3,
    kBack = 5,
    kBackToo = 6,
    kAffectionYes = 101,
    kProgressYes = 102,
    kPointsYes = 103,
};

// Question k (300 + k) asked before reset n, and notice k shown after it.
constexpr int kAffectionQuestion = 27, kProgressQuestion = 28, kPointsQuestion = 29;
constexpr int kAffectionDone = 31, kProgressDone = 32, kPointsDone = 33;

// Works out the usable buttons from the settings as they are now, so it has to run after any
// change to them. Once a reset has cleared its values, this pass turns that reset's button off
// again.
void refresh(Program& p)
{
    ResetButtons b = resetButtons(p.settings);
    ui::enableButton(p, kResetAffection, b.affection);
    ui::enableButton(p, kResetProgress, b.progress);
    ui::enableButton(p, kResetPoints, false);
    ui::rebuildHitGrid(p, false);
}

void start(Program& p, int)
{
    loadMenuLayout(p, kLayout);
    drawMenuTitle(p, kTitle, kTitleY);
    // Comes after the layout is loaded, because it switches buttons that belong to that layout.
    refresh(p);
}

// Clears nothing itself: it hands the number `yes` to the question, and the clearing waits until
// command receives that number as a button, for example 101 after question 27.
void ask(Program& p, int question, int yes) { ui::showQuestion(p, 0, 0, question, yes, 0, 1); }

void command(Program& p, int button)
{
    app::Settings& s = p.settings;
    switch (button) {
    case kResetAffection: ask(p, kAffectionQuestion, kAffectionYes); break;
    case kResetProgress: ask(p, kProgressQuestion, kProgressYes); break;
    case kResetPoints: ask(p, kPointsQuestion, kPointsYes); break;
    case kBack:
    case kBackToo: program::goToScreen(p, program::kScreenOptions); break;
    case kAffectionYes:
        for (auto& a : s.affection)
            a = 0;
        // The values are zeroed before the notice and the refresh, so resetButtons already finds
        // nothing left to reset.
        ui::showNotice(p, kAffectionDone, 0);
        refresh(p);
        break;
    case kProgressYes:
        // Private mask 2 is kept.
        s.progressFlags = s.privateMask1 = s.storyMask2 = s.storyMask1 = 0;
        ui::showNotice(p, kProgressDone, 0);
        refresh(p);
        break;
    case kPointsYes:
        s.lightingMask = s.backgroundMask = s.accessoryMask = s.makeupMask = s.points = 0;
        ui::showNotice(p, kPointsDone, 0);
        refresh(p);
        break;
    default: break;
    }
}

} // namespace

// Affection counts as present when at least one value differs from zero, negative ones included:
// 0, 0, -3 gives true, all zeros gives false.
ResetButtons resetButtons(const app::Settings& s)
{
    ResetButtons b;
    for (std::int16_t a : s.affection)
        b.affection = b.affection || a != 0;
    // Tests the same four values that the progress reset clears. Private mask 2 is left out
    // because the reset keeps it; counting it would leave the button usable with nothing to clear.
    b.progress = s.progressFlags != 0 || s.privateMask1 != 0 || s.storyMask2 != 0 || s.storyMask1 != 0;
    return b;
}

void registerContentReset(program::ScreenTable& t)
{
    t.screens[program::kScreenContentReset] = {.start = start, .command = command};
}

} // namespace menu
