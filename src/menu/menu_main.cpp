// Screen 6, the main menu: the game modes offered by the progress masks, the options
// and the end of the program. Its start also resets what the modes read on entry.
#include "app/dispatch.h"
#include "app/shell.h"
#include "menu/menu_entries.h"
#include "menu/menu_screens.h"
#include "program/program.h"
#include "ui/layout.h"

namespace menu {

namespace {

constexpr int kScreen = 6;
constexpr int kLayout = 15;
constexpr int kAllCharacters = 31;  // bits 0..4
constexpr int kDirectPrivateBit = 4; // progress bit 2: the private button opens the dressing room

enum Button : int {
    kNewStory = 1,
    kContinue = 2,
    kPrivate = 3,
    kParty = 4,
    kSlideshow = 5,
    kAnimation = 6,
    kOptions = 7,
    kQuit = 8,
};

// Game sub-modes.
constexpr int kStory = 0, kPrivateMode = 1, kPartyMode = 2, kSlideshowMode = 3, kAnimationMode = 4,
              kOptionsMode = 5;

constexpr int kStartStory = 13; // command: start the story engine with the argument

void start(Program& p, int)
{
    MenuState& m = menuState(p);
    m.currentCharacter = 0;
    m.afterStoryAction = 0;
    m.dressingViewFlags = kAllCharacters;
    loadMenuLayout(p, kLayout); // the background picture carries the game's title
    MainMenuButtons b = mainMenuButtons(p.settings);
    ui::enableButton(p, kContinue, b.continueStory);
    ui::enableButton(p, kPrivate, b.privateMode);
    ui::enableButton(p, kParty, b.partyMode);
    ui::rebuildHitGrid(p, true);
}

void command(Program& p, int button)
{
    app::Shell& s = p.shell;
    switch (button) {
    case kNewStory:
        s.gameSubMode = kStory;
        app::postCommand(p, kStartStory, 6);
        break;
    case kContinue:
        s.gameSubMode = kStory;
        app::goToScreen(p, 7);
        break;
    case kPrivate:
        s.gameSubMode = kPrivateMode;
        if (p.settings.progressFlags & kDirectPrivateBit)
            app::startScreen(p, 1, 1);
        else
            app::postCommand(p, kStartStory, 9);
        break;
    case kParty:
        s.gameSubMode = kPartyMode;
        app::postCommand(p, kStartStory, 17);
        break;
    case kSlideshow:
        s.gameSubMode = kSlideshowMode;
        app::startScreen(p, 9, 1);
        break;
    case kAnimation:
        s.gameSubMode = kAnimationMode;
        app::goToScreen(p, 11);
        break;
    case kOptions:
        s.gameSubMode = kOptionsMode;
        app::goToScreen(p, 15);
        break;
    case kQuit: app::setRepaint(p, app::kEndProgram); break;
    default: break;
    }
}

} // namespace

MainMenuButtons mainMenuButtons(const app::Settings& s)
{
    MainMenuButtons b;
    b.continueStory = s.storyMask1 != 0;
    b.privateMode = s.privateMask1 != 0 || s.privateMask2 != 0;
    b.partyMode = (s.privateMask2 & kAllCharacters) == kAllCharacters;
    return b;
}

void registerMainMenu()
{
    app::Handlers& h = app::screenHandlers(kScreen);
    h.start = start;
    h.command = command;
}

} // namespace menu
