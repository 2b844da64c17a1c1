// Screen 6, the main menu: the game modes offered by the progress masks, the options,
// its help page and the end of the program (asked first when there is unsaved work). Escape does
// nothing here: no key ends the game. Its start also resets what the modes read on entry.
#include "menu/menu_entries.h"
#include "menu/menu_screens.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "ui/end_question.h"
#include "ui/layout.h"
#include "ui/message_box.h"

namespace menu {

namespace {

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
    kHelp = 9,
};
constexpr int kHelpPage = 17;

void start(Program& p, int)
{
    MenuState& m = menuState(p);
    m.currentCharacter = 0;
    m.afterStoryAction = 0;
    m.dressingViewFlags = kAllCharacters;
    p.accessoryScreen.tab = 0; // a new game starts the accessory screen on its first tab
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
        s.gameSubMode = app::kSubModeStory;
        program::postCommand(p, program::kCommandStartStory, 6);
        break;
    case kContinue:
        s.gameSubMode = app::kSubModeStory;
        program::goToScreen(p, program::kScreenCharacterChoice);
        break;
    case kPrivate:
        s.gameSubMode = app::kSubModePrivate;
        if (p.settings.progressFlags & kDirectPrivateBit)
            program::startScreen(p, program::kScreenDressingRoom, 1);
        else
            program::postCommand(p, program::kCommandStartStory, 9);
        break;
    case kParty:
        s.gameSubMode = app::kSubModeParty;
        program::postCommand(p, program::kCommandStartStory, 17);
        break;
    case kSlideshow:
        s.gameSubMode = app::kSubModeSlideshow;
        program::startScreen(p, program::kScreenSlideshowFolders, 1);
        break;
    case kAnimation:
        s.gameSubMode = app::kSubModeAnimation;
        program::goToScreen(p, program::kScreenAnimationTop);
        break;
    case kOptions:
        s.gameSubMode = app::kSubModeOptions;
        program::goToScreen(p, program::kScreenOptions);
        break;
    case kQuit: ui::endOrAsk(p); break;
    case kHelp: ui::showHelpPage(p, kHelpPage); break;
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

void registerMainMenu(program::ScreenTable& t)
{
    t.screens[program::kScreenMainMenu] = {.start = start, .command = command};
}

} // namespace menu
