// The story menu's buttons.
#include "story/story_menu.h"

#include "base/string_table.h"
#include "program/program.h"
#include "story/interpreter.h"
#include "story/message_log.h"
#include "story/read_text.h"
#include "story/slot_screen.h"
#include "story/story_picture.h"
#include "story/text_window.h"
#include "ui/layout.h"
#include "ui/message_box.h"
#include "ui/submenu.h"

#include <algorithm>

namespace story {

namespace {

// Lays the menu's layout over the composed scene, keeps its buttons in step with the story state
// and turns button numbers into actions. Opening changes the sub-mode, composes the scene, loads
// the layout over it and only then refreshes the buttons, which belong to that layout. Commands
// either change a setting and refresh, or take the layout away and hand over to another sub-mode.
// The layout overwrites the screen surface, so opening and closing both forget the scene and the
// next composition draws it again.
constexpr int kLayout = 17;
constexpr int kHelpPage = 8;
enum : int {
    kView = 1, kLogButton, kSkip, kLoad, kSave, kSettings, kTitle, kBack, kHelp, kClose, kSpeed, kAuto,
    kFirstSpeed = 13, kFirstAuto = 18, kUnread = 23,
};
constexpr int kSkipOffCaption = 474, kSkipOnCaption = 475; // strings 1474 and 1475
constexpr int kUnreadOn = 2950, kUnreadOff = 2951;
constexpr int kSpeedGroup = 1, kAutoGroup = 2;

// Key lock bit of each button, -1 none.
int lockBitOf(int b)
{
    // The bit equals the button number up to 7; help is button 9 but bit 8, because the back
    // button between them has no lock. Bit 0 belongs to no button: it locks the menu as a whole.
    switch (b) {
    case kView: return 1;
    case kLogButton: return 2;
    case kSkip: return 3;
    case kLoad: return 4;
    case kSave: return 5;
    case kSettings: return 6;
    case kTitle: return 7;
    case kHelp: return 8;
    default: return -1;
    }
}

void refresh(Program& p)
{
    StoryState& s = p.story;
    for (int b = kView; b <= kHelp; ++b) {
        int bit = lockBitOf(b);
        if (bit >= 0)
            ui::enableButton(p, b, !(s.scene.keyLock & (1u << bit)));
    }
    // Comes after the loop, which looks at the lock alone and would leave the log enabled with no
    // entries; 4 is the mask of bit 2.
    ui::enableButton(p, kLogButton, !(s.scene.keyLock & 4u) && s.log.count > 0);
    bool choosing = s.pageState == kPageChoosing;
    ui::setCaption(p, kSkip, s.scene.skip && !choosing ? kSkipOffCaption : kSkipOnCaption);
    // toggleSkip refuses while choices are open, so the button is disabled whatever its lock bit
    // said.
    if (choosing)
        ui::enableButton(p, kSkip, false);
    // The clamp keeps the selection inside the group of five: setting 3 selects button 16, and a
    // stored 9 selects 17.
    ui::selectRadio(p, kSpeedGroup, kFirstSpeed + std::clamp<int>(p.settings.storySetting1, 0, 4));
    ui::selectRadio(p, kAutoGroup, kFirstAuto + std::clamp<int>(p.settings.storySetting2, 0, 4));
    loadReadText(p);
    ui::setExtraText(p, kUnread, base::text(p.strings, p.storyScreen.read.skipUnread ? kUnreadOn : kUnreadOff));
}

} // namespace

void openStoryMenu(Program& p, bool settings)
{
    StoryState& s = p.story;
    setSubMode(s, kSubMenu);
    composeScene(p, true);
    if (s.scene.textWindowOn)
        paintPageOn(p, p.surfaces.screen); // the page stays under the panel
    ui::loadLayout(p, kLayout);
    // composeScene has just noted the scene as shown, but the layout now covers it.
    forgetScene(p);
    refresh(p);
    // Asked after refresh, which has applied lock bit 6 to this button.
    if (settings && ui::isUsable(p.ui, kSettings))
        ui::openSubmenu(p, kSettings);
    s.requests.repaint = true;
}

void closeStoryMenu(Program& p)
{
    ui::loadLayout(p, 0);
    setSubMode(p.story, kSubReading);
    forgetScene(p);
    p.story.requests.repaint = true;
}

void toggleSkip(Program& p)
{
    StoryState& s = p.story;
    if (s.pageState == kPageChoosing)
        return;
    s.scene.skip = !s.scene.skip;
    s.requests.repaint = true;
}

void openAllView(Program& p)
{
    // The all-view hides the text window, which composeScene notices as a change and so draws the
    // picture without the panel.
    setSubMode(p.story, kSubAllView);
    p.story.requests.repaint = true;
}

void storyMenuCommand(Program& p, int b)
{
    StoryState& s = p.story;
    switch (b) {
    case kView:
        ui::loadLayout(p, 0);
        forgetScene(p);
        s.subMode = kSubReading; // the all-view returns to reading
        openAllView(p);
        break;
    case kLogButton:
        if (s.log.count > 0)
            openMessageLog(p);
        break;
    case kSkip:
        // With choices open the toggle does nothing, but the menu still closes.
        toggleSkip(p);
        closeStoryMenu(p);
        break;
    case kLoad:
    case kSave:
        ui::loadLayout(p, 0);
        s.subMode = kSubReading;
        openSlotScreen(p, b == kLoad ? SlotScreenMode::Load : SlotScreenMode::Save, true);
        break;
    case kSettings:
    case kSpeed:
    case kAuto: ui::openSubmenu(p, 0); break;
    case kTitle: askReturnToTitle(s); break;
    case kHelp: ui::showHelpPage(p, kHelpPage); break;
    case kBack:
    case kClose: closeStoryMenu(p); break;
    case kUnread:
        // Saved before refresh, since refresh calls loadReadText before it picks the caption.
        setSkipUnread(p, !p.storyScreen.read.skipUnread);
        saveReadText(p);
        refresh(p);
        break;
    default:
        if (b >= kFirstSpeed && b < kFirstSpeed + 5) {
            p.settings.storySetting1 = std::int16_t(b - kFirstSpeed);
            // Typing reads the page's own speed, so the copy makes the choice count for the open
            // page too; button 15 gives speed 2.
            s.page.textSpeed = p.settings.storySetting1;
            refresh(p);
        } else if (b >= kFirstAuto && b < kFirstAuto + 5) {
            p.settings.storySetting2 = std::int16_t(b - kFirstAuto);
            // A waiting page already has its countdown running from the old setting, so it is
            // worked out again.
            if (s.pageState == kPageWaiting)
                s.page.autoCountdown = std::int16_t(autoCountdown(p, p.settings.storySetting2));
            refresh(p);
        }
        break;
    }
}

} // namespace story
