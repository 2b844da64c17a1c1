// Screen 7, the character choice: the five characters with icon, name and affection,
// each with a scenario button and a dressing-room button enabled by the masks of the
// current game sub-mode (story or private); load or free dressing, help and back.
#include "menu/menu_entries.h"
#include "menu/menu_screens.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "raster/surfaces.h"
#include "raster/text.h"
#include "ui/layout.h"
#include "ui/message_box.h"
#include "ui/parts_regions.h"

#include <cstdio>

namespace menu {

namespace {

// Builds the character screen once in start and then only reacts to button numbers in command.
// Both sides share one numbering: character k owns button 2k + 1 for the scenario and 2k + 2 for
// dressing, so a change to it must be made in both. Both also read gameSubMode, which the main
// menu sets before coming here, and treat every value other than story as private.
constexpr int kLayout = 16;

constexpr int kStoryTitle = 1467;   // "続きから"
constexpr int kPrivateTitle = 1047; // "プライベートモード"
constexpr int kTitleY = 180;
constexpr int kAffectionText = 4;   // "好感度"
constexpr int kPercentText = 6;     // "％"
constexpr int kFirstName = 1101;    // character k's name is 1101 + k
constexpr int kNameFont = 3;
constexpr int kIconX = 324, kIconY = 244, kRowStep = 60;
constexpr int kNameX = 392, kNameY = 264;
constexpr int kFirstScenarioHint = 713; // private sub-mode: hint 713 + k and 718 + k
constexpr int kFirstDressingHint = 718;

constexpr int kLoadStory = 11;     // story sub-mode only
constexpr int kFreeDressing = 12;  // private sub-mode only
constexpr int kBack = 13;
constexpr int kHelp = 14;
constexpr int kHelpPage = 18;

// Row k lies 60 pixels below the one before: for k = 2 the icon's top is 364 and the text's y is
// 384. Name and affection share one anchor point, and only the alignment codes 7 and 1 set them
// apart.
void drawCharacter(Program& p, int k)
{
    raster::Surfaces& s = p.surfaces;
    ui::parts::Region icon = ui::parts::characterIcon(k);
    int top = kIconY + kRowStep * k;
    raster::blockCopy(s.screen, kIconX, top, icon.width, icon.height, s.parts, icon.x, icon.y);
    int y = kNameY + kRowStep * k;
    raster::drawText(p.fonts, s.screen, base::text(p.strings, kFirstName + k), kNameX, y, 7, kNameFont,
                     p.ui.theme.text);
    char line[96];
    std::snprintf(line, sizeof line, "%s%d%s", base::text(p.strings, kAffectionText).c_str(),
                  int(p.settings.affection[k]), base::text(p.strings, kPercentText).c_str());
    raster::drawText(p.fonts, s.screen, line, kNameX, y, 1, kNameFont, p.ui.theme.text);
}

void start(Program& p, int)
{
    loadMenuLayout(p, kLayout);
    bool story = p.shell.gameSubMode == app::kSubModeStory;
    drawMenuTitle(p, story ? kStoryTitle : kPrivateTitle, kTitleY);
    const app::Settings& st = p.settings;
    // Bit k of each mask belongs to character k: a maskA of 5 enables scenario buttons 1 and 5,
    // for characters 0 and 2.
    int maskA = story ? st.storyMask1 : st.privateMask1;
    int maskB = story ? st.storyMask2 : st.privateMask2;
    ui::showButton(p, story ? kFreeDressing : kLoadStory, false);
    for (int k = 0; k < ui::parts::kCharacterCount; ++k) {
        drawCharacter(p, k);
        ui::enableButton(p, 2 * k + 1, (maskA >> k) & 1);
        ui::enableButton(p, 2 * k + 2, (maskB >> k) & 1);
        // Story rows keep the hint numbers they have after loading. In private, character 2 gets
        // 715 on button 5 and 720 on button 6.
        if (!story) {
            p.ui.buttons[2 * k + 1].hintNumber = std::int16_t(kFirstScenarioHint + k);
            p.ui.buttons[2 * k + 2].hintNumber = std::int16_t(kFirstDressingHint + k);
        }
    }
    ui::rebuildHitGrid(p, true);
}

void dressCharacter(Program& p, int k)
{
    // Stored before the screen change so that the choice is already in place when the dressing
    // room starts.
    menuState(p).currentCharacter = std::int16_t(k);
    program::startScreen(p, program::kScreenDressingRoom, 1);
}

void command(Program& p, int button)
{
    // Undoes the numbering of start: buttons 5 and 6 both give k = 2, and the odd one is the
    // scenario.
    if (button >= 1 && button <= 2 * ui::parts::kCharacterCount) {
        int k = (button - 1) / 2;
        // The command's argument tells the sub-modes apart: character 2 posts 3 in story and 13 in
        // private.
        if (button % 2 == 1)
            program::postCommand(p, program::kCommandStartStory,
                                 p.shell.gameSubMode == app::kSubModeStory ? k + 1 : k + 11);
        else
            dressCharacter(p, k);
        return;
    }
    switch (button) {
    case kLoadStory: program::postCommand(p, program::kCommandStartStory, -1); break;
    // Free dressing begins with character 0, whatever the masks enable.
    case kFreeDressing: dressCharacter(p, 0); break;
    case kBack: program::goToScreen(p, program::kScreenMainMenu); break;
    case kHelp: ui::showHelpPage(p, kHelpPage); break;
    default: break;
    }
}

} // namespace

void registerCharacterChoice(program::ScreenTable& t)
{
    t.screens[program::kScreenCharacterChoice] = {.start = start, .command = command};
}

} // namespace menu
