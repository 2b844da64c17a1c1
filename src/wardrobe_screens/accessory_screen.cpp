// Screen 3, the accessory screen (layout 6): its start (fresh or back from the file
// browser), the tab commands, wearing and taking off, the questions of clear all and
// restore, the captions and states after every change, and the preview.
#include "wardrobe_screens/accessory_screen.h"

#include "base/string_table.h"
#include "garment/garment_session.h"
#include "program/browser_request.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "raster/text.h"
#include "ui/layout.h"
#include "ui/message_box.h"
#include "ui/parts_regions.h"
#include "wardrobe_screens/accessory_preview.h"
#include "wardrobe_screens/accessory_rules.h"
#include "wardrobe_screens/button_face.h"

#include <algorithm>
#include <string>

namespace wardrobe_screens {

namespace {

enum AccessoryButton : int {
    kFirstThemedTab = 1, // 1..7: tabs 7..13
    kFirstTab = 8,       // 8..14: tabs 0..6
    kFirstPartButton = 15,
    kPartButtons = 42,   // 15..56: the accessories of a body-part tab or the other tab
    kFirstGroupButton = 57, // 57..77: a themed group, three per body part
    kLastAccessoryButton = 77,
    kClearAll = 78,
    kRestore = 79,
    kLoad = 80,
    kSave = 81,
    kHelp = 82,
    kDone = 83,
    kCancel = 84,
    kPreviousTab = 85,
    kNextTab = 86,
    kClearGroup = 87,
    kClearPart = 88,
    kClearOthers = 89,
    kClearAllYes = 200, // answers of the questions
    kRestoreYes = 201,
};

constexpr int kTabRadio = 1;
constexpr int kFirstThemedTabIndex = 7;
constexpr int kClearAllQuestion = 14, kRestoreQuestion = 15; // texts 314, 315
constexpr int kAnswerNo = 2;
constexpr int kNoAccessoryMessage = 28;  // message 428
constexpr int kOutOfMemoryMessage = 7;   // message 407
constexpr int kMissingLayoutMessage = 75;
constexpr int kFirstPartCaption = 1131;  // 1131..1137 head .. other
constexpr int kFirstGroupCaption = 1390; // 1390..1396
constexpr int kFirstName = 1101;
constexpr int kCountText = 3504, kEmptyText = 3505; // "@個", "---"
constexpr int kClearAllText = 3500; // 3500..3503: the captions of 78 and 87..89

// The preview and the character's picture.
constexpr int kPreviewX = 72, kPreviewY = 208, kPreviewSize = 340, kPreviewInset = 2;
constexpr int kIconX = 300, kIconY = 148, kIconSize = 40;
constexpr int kNameX = 350, kNameY = 168, kNameFont = 3;
constexpr raster::Colour kFaceGround = raster::rgb(255, 255, 255); // the dressing room's button face
constexpr int kFaceMargin = 6;
constexpr int kRowLabelColumn = 54, kRowLabelFont = 1; // the themed tab's part names

AccessoryScreen& screen(Program& p) { return p.accessoryScreen; }
files::AccessorySet& slots(Program& p) { return p.dressing.accessories; }

int character(Program& p) { return std::clamp<int>(p.menu.currentCharacter, 0, 4); }

bool themed(int tab) { return tab >= kFirstThemedTabIndex; }

// The range of accessories a body-part tab (0..5) lists: hundreds the first, the rest
// the last; the other tab lists 55..70.
struct Range {
    int first = 0, last = -1;
};
Range tabRange(Program& p, int tab)
{
    if (tab == kOtherPart)
        return {files::kFirstOtherAccessory, files::kMaxAccessory};
    const int b = kFirstTab + tab;
    if (tab < 0 || tab >= kOtherPart || !ui::isButton(p.ui, b))
        return {};
    const int item = p.ui.buttons[b].itemValue;
    Range r{item / 100, item % 100};
    // A range outside the body parts' numbers or longer than the buttons is no range.
    if (r.first < 1 || r.last >= files::kFirstOtherAccessory || r.last < r.first ||
        r.last - r.first + 1 > kPartButtons)
        return {};
    return r;
}

std::string caption(Program& p, int n) { return base::text(p.strings, kFirstAccessoryCaption + n); }

void drawCharacter(Program& p)
{
    const int c = character(p);
    const ui::parts::Region& icons = ui::parts::kCharacterIcons;
    raster::blockCopy(p.surfaces.screen, kIconX, kIconY, kIconSize, kIconSize, p.surfaces.parts,
                      icons.x + kIconSize * c, icons.y);
    raster::drawText(p.fonts, p.surfaces.screen, base::text(p.strings, kFirstName + c), kNameX, kNameY, 4,
                     kNameFont, p.ui.theme.text);
}

// Slot captions, the tab buttons, the accessory buttons of the tab and the clear
// commands, as the slots stand now.
void refreshButtons(Program& p)
{
    AccessoryScreen& s = screen(p);
    const files::AccessorySet& set = slots(p);
    const std::string& none = base::text(p.strings, kEmptyText);
    for (int part = 0; part < files::kBodyPartSlots; ++part) {
        const int worn = set.slots[std::size_t(part)];
        ui::setExtraText(p, kFirstTab + part, base::text(p.strings, kFirstPartCaption + part) + "：" +
                                                  (worn != 0 ? caption(p, worn) : none));
    }
    const int others = otherCount(set);
    ui::setExtraText(p, kFirstTab + kOtherPart,
                     base::text(p.strings, kFirstPartCaption + kOtherPart) + "：" +
                         (others != 0 ? ui::makeDisplayText(base::text(p.strings, kCountText), std::to_string(others))
                                      : none));
    ui::selectRadio(p, kTabRadio, themed(s.tab) ? kFirstThemedTab + s.tab - kFirstThemedTabIndex : kFirstTab + s.tab);
    ui::enableButton(p, kPreviousTab, s.tab > 0);
    ui::enableButton(p, kNextTab, s.tab < kAccessoryTabs - 1);

    const int mask = p.settings.accessoryMask;
    bool groupWorn = false;
    for (int b = kFirstPartButton; b <= kLastAccessoryButton; ++b) {
        const int n = accessoryOnButton(p, b);
        const bool inTab = themed(s.tab) ? b >= kFirstGroupButton : b < kFirstGroupButton;
        ui::showButton(p, b, inTab && n != 0);
        if (n == 0)
            continue;
        ui::setExtraText(p, b, caption(p, n));
        ui::enableButton(p, b, accessoryAvailable(p.strings, mask, n));
        ui::selectRadio(p, b, wearing(set, n) ? b : 0);
        groupWorn = groupWorn || wearing(set, n);
    }
    ui::enableButton(p, kClearAll, files::anyAccessory(set));
    ui::enableButton(p, kRestore, set.slots != s.backup.slots);
    ui::enableButton(p, kSave, files::anyAccessory(set));
    ui::showButton(p, kClearGroup, themed(s.tab));
    ui::enableButton(p, kClearGroup, groupWorn);
    ui::showButton(p, kClearPart, s.tab < kOtherPart);
    ui::enableButton(p, kClearPart, s.tab < kOtherPart && set.slots[std::size_t(s.tab)] != 0);
    ui::showButton(p, kClearOthers, s.tab == kOtherPart);
    ui::enableButton(p, kClearOthers, others != 0);
    ui::rebuildHitGrid(p, false);
}

// After a change of the slots: the flag, the captions and the picture.
void slotsChanged(Program& p)
{
    p.dressing.accessoriesSet = files::anyAccessory(slots(p));
    refreshButtons(p);
    refreshAccessoryPreview(p);
}

void showTab(Program& p, int tab)
{
    screen(p).tab = std::clamp(tab, 0, kAccessoryTabs - 1);
    refreshButtons(p);
}

void clearSlots(Program& p, int first, int last)
{
    for (int s = first; s <= last; ++s)
        slots(p).slots[std::size_t(s - 1)] = 0;
}

void clearGroup(Program& p)
{
    const int tab = screen(p).tab;
    if (!themed(tab))
        return;
    for (int n : themedGroup(p.strings, tab - kFirstThemedTabIndex + 1))
        for (std::uint16_t& v : slots(p).slots)
            if (n != 0 && v == n)
                v = 0;
}

// Back from the file browser: an opened file replaces the slots once, when every value
// in it is an accessory in its own slot; otherwise it is refused as a broken file and
// the slots stay as they were.
void takeOpenedFile(Program& p)
{
    browser::BrowserResult& r = p.browser.result;
    if (r.ok && r.kind == browser::kKindAccessories && r.operation == browser::kOperationOpen) {
        if (files::validAccessorySet(r.design.accessories)) {
            slots(p) = r.design.accessories;
            p.dressing.accessoriesSet = files::anyAccessory(slots(p));
        } else {
            program::postMessage(p, files::kMsgInvalid);
        }
    }
    r = {};
}

int missingData(Program& p) { return ui::layoutExists(p, kAccessoryLayout) ? 0 : kMissingLayoutMessage; }

// Row labels of the themed tab, drawn over the screen each frame while it shows.
void paintRowLabels(Program& p)
{
    if (!themed(screen(p).tab) || p.ui.depth != 0)
        return;
    for (int part = 0; part <= kOtherPart; ++part) {
        const int b = kFirstGroupButton + 3 * part;
        if (!ui::isButton(p.ui, b))
            continue;
        const ui::Button& button = p.ui.buttons[b];
        ui::drawTextAtCell(p, p.surfaces.back, base::text(p.strings, kFirstPartCaption + part), kRowLabelColumn,
                           button.row, 0, button.height, 4, kRowLabelFont, p.ui.theme.text);
    }
}

} // namespace

bool accessoryFace(Program& p, raster::Surface& face84)
{
    if (!files::anyAccessory(slots(p)))
        return false;
    raster::Surface view = raster::makeSurface(kPreviewViewSize, kPreviewViewSize);
    raster::fillRect(view, 0, 0, view.width, view.height, kFaceGround);
    layAccessories(view, p.surfaces.parts, p.strings, slots(p));
    const raster::Image picture = pictureOf(view);
    raster::Rect square;
    if (!squareAroundContent(picture, kFaceGround, kFaceMargin, square))
        return false; // worn, but nothing of it in the view
    shrinkToFace(picture, square.x, square.y, square.width, kFaceGround, face84);
    return true;
}

void registerAccessoryScreen(program::ScreenTable& t)
{
    t.screens[program::kScreenAccessories] = {.start = startAccessoryScreen,
                                              .missingData = missingData,
                                              .command = accessoryCommand,
                                              .secondary = accessorySecondary,
                                              .paint = paintRowLabels,
                                              .face = accessoryFace};
}

int accessoryOnButton(Program& p, int b)
{
    const int tab = screen(p).tab;
    if (b >= kFirstGroupButton && b <= kLastAccessoryButton) {
        if (!themed(tab))
            return 0;
        return themedGroup(p.strings, tab - kFirstThemedTabIndex + 1)[std::size_t(b - kFirstGroupButton)];
    }
    if (b < kFirstPartButton || b >= kFirstGroupButton || themed(tab))
        return 0;
    const Range r = tabRange(p, tab);
    const int n = r.first + (b - kFirstPartButton);
    return n <= r.last ? n : 0;
}

void refreshAccessoryPreview(Program& p)
{
    AccessoryScreen& s = screen(p);
    if (!s.garmentViewReady) {
        const std::uint16_t mask = p.garments.mask & ((1u << garment::kBaseGarmentCount) - 1);
        garment::SessionResult r =
            garment::previewStoredGarments(p.garmentWork, p.garments, p.folders.data, mask, s.garmentView);
        if (r == garment::SessionResult::NoMemory) {
            program::postMessage(p, kOutOfMemoryMessage);
            return;
        }
        s.garmentViewReady = s.garmentView.width >= kPreviewViewSize && s.garmentView.height >= kPreviewViewSize;
        if (!s.garmentViewReady)
            return;
    }
    s.view = s.garmentView;
    layAccessories(s.view, p.surfaces.parts, p.strings, slots(p));
    raster::blockCopy(p.surfaces.screen, kPreviewX, kPreviewY, kPreviewSize, kPreviewSize, s.view, kPreviewInset,
                      kPreviewInset);
    program::setRepaint(p, app::kRepaint);
}

void startAccessoryScreen(Program& p, int arg)
{
    AccessoryScreen& s = screen(p);
    if (arg == kFromBrowser) {
        takeOpenedFile(p);
    } else {
        s.backup = slots(p);
        s.garmentViewReady = false; // the garments may have changed since the last opening
    }
    s.tab = std::clamp(s.tab, 0, kAccessoryTabs - 1);
    ui::loadLayout(p, kAccessoryLayout);
    for (int k = 0; k < 4; ++k)
        ui::setExtraText(p, k == 0 ? kClearAll : kClearGroup + k - 1, base::text(p.strings, kClearAllText + k));
    drawCharacter(p);
    refreshButtons(p);
    refreshAccessoryPreview(p);
    if (p.settings.accessoryMask == 0)
        program::postMessage(p, kNoAccessoryMessage);
}

void accessoryCommand(Program& p, int b)
{
    AccessoryScreen& s = screen(p);
    if (b >= kFirstThemedTab && b < kFirstThemedTab + kThemedGroups) {
        showTab(p, kFirstThemedTabIndex + b - kFirstThemedTab);
        return;
    }
    if (b >= kFirstTab && b <= kFirstTab + kOtherPart) {
        showTab(p, b - kFirstTab);
        return;
    }
    if (b >= kFirstPartButton && b <= kLastAccessoryButton) {
        const int n = accessoryOnButton(p, b);
        if (n == 0 || !accessoryAvailable(p.strings, p.settings.accessoryMask, n))
            return;
        // The row of three in a themed tab says the body part; row 6 is "other".
        const int part = b >= kFirstGroupButton ? (b - kFirstGroupButton) / 3 : s.tab;
        if (toggleAccessory(slots(p), part, n))
            slotsChanged(p);
        return;
    }
    switch (b) {
    case kClearAll: ui::showQuestion(p, 0, 0, kClearAllQuestion, kClearAllYes, 0, kAnswerNo); break;
    case kRestore: ui::showQuestion(p, 0, 0, kRestoreQuestion, kRestoreYes, 0, kAnswerNo); break;
    case kClearAllYes:
        slots(p) = {};
        s.tab = 0;
        slotsChanged(p);
        break;
    case kRestoreYes:
        slots(p) = s.backup;
        s.tab = 0;
        slotsChanged(p);
        break;
    case kLoad:
    case kSave:
        program::browseAccessoryFiles(p, b == kLoad ? browser::kOperationOpen : browser::kOperationSave, slots(p),
                                      program::kScreenAccessories);
        break;
    case kHelp: ui::showHelpPage(p, kAccessoryHelpPage); break;
    case kDone: program::goToScreen(p, program::kScreenDressingRoom); break;
    case kCancel:
        slots(p) = s.backup;
        p.dressing.accessoriesSet = files::anyAccessory(slots(p));
        program::goToScreen(p, program::kScreenDressingRoom);
        break;
    case kPreviousTab: showTab(p, s.tab - 1); break;
    case kNextTab: showTab(p, s.tab + 1); break;
    case kClearGroup:
        clearGroup(p);
        slotsChanged(p);
        break;
    case kClearPart:
        if (s.tab < kOtherPart)
            clearSlots(p, s.tab + 1, s.tab + 1);
        slotsChanged(p);
        break;
    case kClearOthers:
        clearSlots(p, files::kBodyPartSlots + 1, files::kAccessorySlots);
        slotsChanged(p);
        break;
    default: break;
    }
}

// A right click on the arrows goes to the first or last tab of the section.
void accessorySecondary(Program& p, int b)
{
    const int tab = screen(p).tab;
    if (b == kPreviousTab)
        showTab(p, themed(tab) ? kFirstThemedTabIndex : 0);
    else if (b == kNextTab)
        showTab(p, themed(tab) ? kAccessoryTabs - 1 : kOtherPart);
}

} // namespace wardrobe_screens
