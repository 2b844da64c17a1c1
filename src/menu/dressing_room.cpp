// Screen 1, the dressing room: start per game sub-mode, the refresh of its parts,
// the garment store commands with their questions, the figure choices and the
// hand-over to the editor (command 4), the try-on (command 6) and the other screens.
#include "menu/dressing_room.h"

#include "base/string_table.h"
#include "menu/dressing_pictures.h"
#include "garment/garment.h"
#include "garment/garment_session.h"
#include "menu/menu_screens.h"
#include "program/browser_request.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "raster/picture.h"
#include "raster/surfaces.h"
#include "raster/text.h"
#include "ui/layout.h"
#include "ui/message_box.h"
#include "ui/submenu.h"

namespace menu {

namespace {

// The story has a layout of its own with fewer controls; the refresh code therefore skips the
// accessory, makeup, background and lighting buttons there.
constexpr int kStoryLayout = 1, kOtherLayout = 2;
constexpr int kCharacters = 5;
constexpr int kCharacterBits = 31;        // bits 0..4; a sixth character does not exist
constexpr int kPartyClearedBit = 2;       // progress bit 1: the story is cleared
constexpr int kDirectPrivateBit = 4;      // progress bit 2
// Eleven and eight bits set. refreshButtons compares for equality, so a single missing bit keeps
// the matching open and save buttons disabled.
constexpr int kAllAccessories = 2047, kAllMakeup = 255;

// Message requests (message 400 + k).
constexpr int kNoCharacterMessage = 15, kNotClearedMessage = 16;
// Question boxes (text 300 + k).
constexpr int kResetAllQuestion = 5, kDeleteAllQuestion = 6;
constexpr int kAnswerNo = 2; // initial selection of the questions: No, they delete garments

// The preview: the inner 340 x 340 of the 344 x 344 half-size view.
constexpr int kPreviewX = 132, kPreviewY = 232, kPreviewSize = 340, kPreviewInset = 2;
// This ground stays visible when no garment is stored but accessories are set, and when the
// garment view cannot be made.
constexpr raster::Colour kPreviewGround = raster::rgb(255, 255, 255);
// The empty accessory / makeup picture of the parts surface and the story's icon and name.
constexpr int kEmptyPictureX = 900, kEmptyPictureY = 156, kEmptyPictureSize = 84;
// The icons lie side by side on the parts surface, one every 40 pixels: character 3 is taken from
// x = 900 + 3 * 40 = 1020.
constexpr int kIconX = 900, kIconY = 680, kIconSize = 40, kIconToX = 780, kIconToY = 160;
constexpr int kNameX = 860, kNameY = 180, kNameFont = 3, kFirstName = 1101;

// The button numbers the layouts and command share. Groups are handled by subtracting their first
// number, so the entries of a group must stay consecutive and in the order of the values they
// stand for. The last two are the Yes answers handed to the question boxes.
enum RoomButton : int {
    kCharacterLabel = 1,
    kScenario = 2,
    kFirstMember = 3, // 3..7
    kModeLabel = 8,
    kPoseLabel = 9,
    kAccessory = 10,
    kMakeup = 11,
    kBackgroundLabel = 12,
    kLightingLabel = 13,
    kExpressionLabel = 14,
    kFirstOverlay = 15, // 15..17
    kFirstGarment = 18, // 18..29
    kLastGarment = 29,
    kStoryButton = 30,
    kHelp = 31,
    kResetAll = 32,
    kDeleteAll = 33,
    kOpenGarments = 34,
    kAppendGarments = 35,
    kSaveGarments = 36,
    kTryOn = 37,
    kBack = 38,
    kAppendOne = 39,
    kSaveOne = 40,
    kMove = 41,
    kDeleteOne = 42,
    kFirstMoveEntry = 43, // 43..46
    kStoryMode = 47,
    kPrivateMode = 48,
    kPartyMode = 49,
    kFirstCharacter = 51, // 51..56
    kFirstPose = 57,      // 57..59
    kOpenAccessories = 60,
    kSaveAccessories = 61,
    kClearAccessories = 62,
    kOpenMakeup = 63,
    kSaveMakeup = 64,
    kResetMakeup = 65,
    kFirstBackground = 66, // 66..78, 78 none
    kFirstLighting = 79,   // 79..91, 79 none
    kFirstExpression = 92, // 92..107
    kResetAllYes = 200,
    kDeleteAllYes = 201,
};

// Whole run; the program record has no member for it yet.

bool stored(std::uint16_t mask, int t)
{
    // Garment t has bit t - 1, so garment 3 is mask value 4. The range test comes first and keeps
    // the shift count valid; garment 0 or one past the last simply counts as not stored.
    return t >= 1 && t <= garment::kBaseGarmentCount && ((mask >> (t - 1)) & 1) != 0;
}
bool validTemplate(int t) { return t >= 1 && t <= garment::kBaseGarmentCount; }
bool inStory(const Program& p) { return p.shell.gameSubMode == app::kSubModeStory; }

// Pose and the contents of workingMakeup are left as they are; clearing makeupChanged is what
// marks the makeup as untouched. Callers that also want the starting pose set it themselves.
void resetFigure(DressingState& d)
{
    d.accessories = {};
    d.accessoriesSet = false;
    d.makeupChanged = false;
    d.expression = d.faceOverlays = d.lighting = d.background = 0;
}

// Declared ahead because drawPreview needs it before its definition.
int currentCharacter(Program& p);

// Only the bits of the base garments count; a higher bit in the mask must not make the preview
// look occupied.
std::uint16_t storedMask(const Program& p) { return p.garments.mask & ((1u << garment::kBaseGarmentCount) - 1); }

// Chooses between three pictures: the stored garments, the empty preview with its prompt, or the
// bare ground when only accessories are set. It draws straight onto the screen surface, so the
// layout must already be there.
void drawPreview(Program& p)
{
    DressingState& d = p.dressing;
    raster::Surface& screen = p.surfaces.screen;
    // Cleared first, so a deleted garment does not stay visible behind the accessories.
    raster::fillRect(screen, kPreviewX, kPreviewY, kPreviewSize, kPreviewSize, kPreviewGround);
    std::uint16_t mask = storedMask(p);
    if (mask != 0) {
        raster::Surface view;
        // The view is larger than the target by the inset on each side: 344 - 2 * 2 = 340. If the
        // session does not report Done, nothing is copied and the ground stays.
        if (garment::previewStoredGarments(p.garmentWork, p.garments, p.folders.data, mask, view) ==
            garment::SessionResult::Done)
            raster::blockCopy(screen, kPreviewX, kPreviewY, kPreviewSize, kPreviewSize, view, kPreviewInset,
                              kPreviewInset);
    } else if (!d.accessoriesSet) {
        // Nothing designed yet: the character stands on the sheet, with what to do next.
        drawEmptyPreview(p, {kPreviewX, kPreviewY, kPreviewSize, kPreviewSize}, currentCharacter(p), true);
    }
}

// The face of button b: the picture of what `screen` edits, drawn by that screen, or
// the empty picture while there is nothing to show.
void drawButtonFace(Program& p, int b, int screen)
{
    // The number is checked before it is used as an index into the buttons.
    if (!isButton(p.ui, b))
        return;
    const ui::Button& button = p.ui.buttons[b];
    raster::Surface face;
    // The other screen draws into a surface of its own, and only an 84 x 84 part goes to this
    // button's place on the shared face surface. A false return selects the empty picture instead.
    if (program::drawScreenFace(p, screen, face))
        raster::blockCopy(p.surfaces.faces, button.faceX, button.faceY, kEmptyPictureSize, kEmptyPictureSize, face,
                          0, 0);
    else
        raster::blockCopy(p.surfaces.faces, button.faceX, button.faceY, kEmptyPictureSize, kEmptyPictureSize,
                          p.surfaces.parts, kEmptyPictureX, kEmptyPictureY);
}

// Back from the file browser: an accessory or makeup file opened here is taken in. The
// browser has read it; slots that are not accessories in their own places are refused
// all the same, so the try-on never reads them.
void takeOpenedFile(Program& p)
{
    browser::BrowserResult& r = p.browser.result;
    DressingState& d = p.dressing;
    // The result must match the request openBrowser noted in d.browser, in operation here and in
    // kind below. A cancelled or failed browse, a save, or a result of another kind changes
    // nothing.
    if (r.ok && r.operation == browser::kOperationOpen && d.browser.operation == browser::kOperationOpen) {
        if (r.kind == browser::kKindAccessories && d.browser.kind == 2) {
            if (files::validAccessorySet(r.design.accessories)) {
                d.accessories = r.design.accessories;
                // A valid set can still be empty, so the flag is taken from the slots and not from
                // the fact that a file was opened.
                d.accessoriesSet = files::anyAccessory(d.accessories);
            } else {
                program::postMessage(p, files::kMsgInvalid);
            }
        } else if (r.kind == browser::kKindMakeup && d.browser.kind == 3 && r.design.hasMakeup) {
            d.workingMakeup = r.design.makeup;
            d.makeupChanged = true;
        }
    }
    // Request and result are both dropped, so the next start with argument 0 cannot take the same
    // file in a second time and undo later changes.
    d.browser = {};
    r = {};
}

// Derives the lit and enabled state of the buttons from the store, the figure and the settings. It
// keeps no state of its own, so it has to run again after a change to any of these.
void refreshButtons(Program& p)
{
    const DressingState& d = p.dressing;
    const app::Settings& s = p.settings;
    std::uint16_t mask = p.garments.mask;
    bool anyGarment = (mask & 0xFFF) != 0;
    for (int t = 1; t <= garment::kBaseGarmentCount; ++t) {
        int b = kFirstGarment + t - 1;
        ui::selectRadio(p, b, stored(mask, t) ? b : 0);
    }
    bool anything = anyGarment;
    // Outside the story, reset also covers the figure, so one changed figure choice is enough to
    // enable it. In the story only garments count.
    if (!inStory(p))
        anything = anything || d.accessoriesSet || d.makeupChanged || d.background != 0 || d.lighting != 0 ||
                   d.expression != 0 || d.faceOverlays != 0;
    ui::enableButton(p, kResetAll, anything);
    ui::enableButton(p, kDeleteAll, anyGarment);
    ui::enableButton(p, kSaveGarments, anyGarment);
    if (inStory(p))
        return;
    // Opening needs the complete set unlocked, and saving also needs something to save. Clearing
    // and resetting depend only on there being something to undo.
    bool accessories = s.accessoryMask == kAllAccessories, makeup = s.makeupMask == kAllMakeup;
    ui::enableButton(p, kOpenAccessories, accessories);
    ui::enableButton(p, kSaveAccessories, accessories && d.accessoriesSet);
    ui::enableButton(p, kClearAccessories, d.accessoriesSet);
    ui::enableButton(p, kOpenMakeup, makeup);
    ui::enableButton(p, kSaveMakeup, makeup && d.makeupChanged);
    ui::enableButton(p, kResetMakeup, d.makeupChanged);
}

void refreshModes(Program& p)
{
    const app::Settings& s = p.settings;
    int sub = p.shell.gameSubMode;
    // Any sub-mode other than story and party, the animation one included, shows the private
    // caption.
    int label = sub == app::kSubModeStory ? kStoryMode : sub == app::kSubModeParty ? kPartyMode : kPrivateMode;
    ui::copyDisplayText(p, kModeLabel, label);
    ui::enableButton(p, kStoryMode, s.storyMask2 != 0);
    // Private mode needs both an available character and its progress bit, the value 4 in
    // progressFlags.
    ui::enableButton(p, kPrivateMode, s.privateMask2 != 0 && (s.progressFlags & kDirectPrivateBit) != 0);
    if (inStory(p))
        return;
    for (int i = 0; i < 12; ++i) {
        ui::enableButton(p, kFirstBackground + i, (s.backgroundMask >> i) & 1);
        // Lighting is shifted by one because its first entry stands for none: mask bit 0 enables
        // button 80 here, but button 66 for the backgrounds. Buttons 78 and 79 are not touched.
        ui::enableButton(p, kFirstLighting + 1 + i, (s.lightingMask >> i) & 1);
    }
}

// An index outside 0..4 is read as 0, so callers can shift masks and index per-character tables
// with the result without checking it. The stored value itself is not corrected.
int currentCharacter(Program& p)
{
    int c = menuState(p).currentCharacter;
    return c >= 0 && c < kCharacters ? c : 0;
}

// Black screen, then the story engine on scenario n; while the story cannot be entered
// the room stays on show under the refusal's message.
void startStory(Program& p, int n)
{
    // The screen is blacked out only when no refusal is pending. The command is posted in both
    // cases, since the refusal's message follows from it.
    if (program::refusalOf(p, app::kModeStory, 0) == 0)
        raster::fillRect(p.surfaces.screen, 0, 0, raster::kScreenWidth, raster::kScreenHeight, 0);
    program::postCommand(p, program::kCommandStartStory, n);
}

// The file browser takes the request; it comes back to start with argument 0, which
// takes in an accessory or makeup file opened.
void openBrowser(Program& p, int kind, int operation, int fixedGarment)
{
    // The request is noted before the browser takes over; takeOpenedFile compares the result with
    // it on return. Kind 1 is garments, 2 accessories and 3 makeup; fixedGarment is 0 unless the
    // request is for one garment.
    p.dressing.browser = {kind, operation, fixedGarment};
    if (kind == 1)
        program::browseGarmentFiles(p, operation, fixedGarment);
    else if (kind == 2)
        program::browseAccessoryFiles(p, operation, p.dressing.accessories, program::kScreenDressingRoom);
    else
        program::browseMakeupFiles(p, operation, &p.dressing.workingMakeup, program::kScreenDressingRoom);
}

// True when the garments may be worn together; otherwise the rule's message is posted.
bool layeringAllows(Program& p)
{
    // layeringMessage returns the full text number while postMessage takes it relative to 400, so
    // 422 is posted as 22.
    int m = layeringMessage(p.garments.mask);
    if (m != 0)
        program::postMessage(p, m - 400);
    return m == 0;
}

// Fills the move submenu for the current garment and must run before the submenu opens. A choice
// without a target is hidden; one whose target is taken stays visible but disabled.
void prepareMoveMenu(Program& p)
{
    int t = p.dressing.currentTemplate;
    for (int k = 0; k < garment::kMoveChoices; ++k) {
        int b = kFirstMoveEntry + k;
        MoveEntry e = moveEntry(p.garments.mask, t, k);
        ui::showButton(p, b, e.target != 0);
        if (e.target == 0)
            continue;
        // Targets count from 1, hence the - 1: target 1 shows the first caption.
        ui::setExtraText(p, b, base::text(p.strings, garment::kFirstGarmentCaption - 1 + e.target));
        ui::enableButton(p, b, e.usable);
    }
}

// Layouts 1 and 2 keep the screen picture: the background picture of screen 1 goes
// under them (a picture number of 1 in a layout header means the tiles), so that the
// layout's panels, frame and captions come on top.
void loadRoomLayout(Program& p, int n)
{
    raster::fillBackgroundTiles(p.surfaces);
    raster::loadPicture(p.folders.data / "jd01.dat", p.surfaces.screen);
    // The layout has to be in place before the portraits, because drawPortraitFace looks its
    // buttons up and does nothing for a number that is not a button.
    ui::loadLayout(p, n);
    // The character menu shows each face; label 1 copies the current one's.
    for (int k = 0; k < kCharacters; ++k)
        drawPortraitFace(p, kFirstCharacter + k, k);
}

// The shift and exclusive or are done in int and then narrowed: 5 with bit 1 becomes 7, and a
// second call brings back 5.
void toggleBit(std::int16_t& v, int bit) { v = std::int16_t(v ^ (1 << bit)); }

// Checks that the sub-mode may be entered, settles the character, loads the layout and refreshes
// everything. Outside the story, argument 1 means a fresh start; any other value keeps the figure
// and takes in a file the browser opened. A refused entry returns before anything is drawn.
void start(Program& p, int arg)
{
    DressingState& d = p.dressing;
    app::Settings& s = p.settings;
    int sub = p.shell.gameSubMode;
    if (sub == app::kSubModeParty && (s.progressFlags & kPartyClearedBit) == 0) {
        program::postMessage(p, kNotClearedMessage);
        program::postCommand(p, program::kCommandToMainMenu, 0);
        return;
    }
    MenuState& m = menuState(p);
    if (sub == app::kSubModeStory || sub == app::kSubModePrivate) {
        // Each sub-mode has its own set of available characters. Bits above the fifth are cut off,
        // so a mask holding only those counts as empty.
        int mask = (sub == app::kSubModeStory ? s.storyMask2 : s.privateMask2) & kCharacterBits;
        if (mask == 0) {
            program::postMessage(p, kNoCharacterMessage);
            program::postCommand(p, program::kCommandToMainMenu, 0);
            return;
        }
        // An available character is kept. Otherwise the loop runs downwards and the last
        // assignment wins, which selects the lowest available one: mask 10100 in binary sets 4,
        // then 2.
        if (((mask >> currentCharacter(p)) & 1) == 0)
            for (int c = kCharacters - 1; c >= 0; --c)
                if ((mask >> c) & 1)
                    m.currentCharacter = std::int16_t(c);
    }
    int c = currentCharacter(p);
    if (sub == app::kSubModeStory) {
        loadRoomLayout(p, kStoryLayout);
        d.affection = s.affection[c];
        m.afterStoryAction = 2;
        d.pose = 2;
        // The story resets the figure on each start, whatever the argument is.
        resetFigure(d);
        // Icon and name are drawn after the layout is loaded, because the background picture would
        // otherwise cover them.
        raster::blockCopy(p.surfaces.screen, kIconToX, kIconToY, kIconSize, kIconSize, p.surfaces.parts,
                          kIconX + kIconSize * c, kIconY);
        raster::drawText(p.fonts, p.surfaces.screen, base::text(p.strings, kFirstName + c), kNameX, kNameY, 5,
                         kNameFont, p.ui.theme.text);
        refreshDressingRoom(p, kRefreshAll);
        return;
    }
    loadRoomLayout(p, kOtherLayout);
    if (arg == 1) {
        resetFigure(d);
        // The pose is an offset from kFirstPose, so 2 shows the caption of button 59.
        d.pose = 2;
    } else {
        takeOpenedFile(p);
        // Recomputed on every return, so that the flag agrees with the slots whatever they hold
        // now.
        d.accessoriesSet = files::anyAccessory(d.accessories);
    }
    // Private and animation mode offer the single-character menu, with the nonexistent sixth entry
    // hidden. Party mode hides the character label and scenario and shows the five member buttons
    // instead.
    if (sub == app::kSubModePrivate || sub == app::kSubModeAnimation) {
        for (int k = 0; k < kCharacters; ++k)
            ui::enableButton(p, kFirstCharacter + k, (s.privateMask2 >> k) & 1);
        ui::showButton(p, kFirstCharacter + kCharacters, false);
    } else if (sub == app::kSubModeParty) {
        ui::showButton(p, kCharacterLabel, false);
        ui::showButton(p, kScenario, false);
        for (int k = 0; k < kCharacters; ++k)
            ui::showButton(p, kFirstMember + k, true);
    }
    refreshDressingRoom(p, kRefreshAll);
}

// Handles the numbered groups by range first, each returning at once, and leaves single buttons to
// the switch. Each change is followed by a refresh naming just the parts that depend on it, or by
// a command that leaves the screen.
void command(Program& p, int button)
{
    DressingState& d = p.dressing;
    garment::GarmentStore& store = p.garments;
    const material::MaterialTable& defaults = p.materials.defaults;
    // The current garment is the one last chosen by a right click or a move; a left click on a
    // garment button does not change it.
    int b = button, t = d.currentTemplate;
    if (b >= kFirstGarment && b <= kLastGarment) {
        int n = b - kFirstGarment + 1;
        // A garment that is not stored goes to the editor blank: its entry is reset and its
        // drawing lists are emptied, so leftovers of an earlier drawing do not turn up. A stored
        // one is opened as it is.
        if (!garment::garmentStored(store, n)) {
            garment::deleteGarment(store, n, defaults);
            for (garment::ElementList& l : store.garments[std::size_t(n - 1)].drawing.lists)
                garment::clearList(l);
        }
        program::postCommand(p, program::kCommandStartEditor, n);
        return;
    }
    if (b >= kFirstMember && b < kFirstMember + kCharacters) {
        // Members are independent switches, one bit each, so any combination can be shown.
        toggleBit(menuState(p).dressingViewFlags, b - kFirstMember);
        refreshDressingRoom(p, kRefreshParty);
        return;
    }
    if (b >= kFirstOverlay && b < kFirstOverlay + 3) {
        toggleBit(d.faceOverlays, b - kFirstOverlay);
        // The buttons are refreshed too, because an overlay counts towards enabling the reset
        // button.
        refreshDressingRoom(p, kRefreshButtons | kRefreshOverlays);
        return;
    }
    if (b >= kFirstMoveEntry && b < kFirstMoveEntry + garment::kMoveChoices) {
        // The entry is worked out again from the present mask: button 44 is choice 1. Only after a
        // successful move does the current garment follow to the target, so the menu commands keep
        // acting on the same garment.
        MoveEntry e = moveEntry(store.mask, t, b - kFirstMoveEntry);
        if (e.usable && garment::moveGarment(store, t, b - kFirstMoveEntry, defaults))
            d.currentTemplate = std::int16_t(e.target);
        refreshDressingRoom(p, kRefreshPreview | kRefreshButtons);
        return;
    }
    if (b >= kFirstCharacter && b < kFirstCharacter + kCharacters) {
        int c = b - kFirstCharacter;
        // Outside the story a character missing from the private mask is ignored; the refresh then
        // shows the unchanged choice.
        if ((p.settings.privateMask2 >> c) & 1 || inStory(p))
            menuState(p).currentCharacter = std::int16_t(c);
        refreshDressingRoom(p, kRefreshCharacter | kRefreshWorkingMakeup);
        return;
    }
    if (b >= kFirstPose && b < kFirstPose + 3) {
        d.pose = std::int16_t(b - kFirstPose);
        refreshDressingRoom(p, kRefreshPose);
        return;
    }
    if (b >= kFirstBackground && b <= kFirstBackground + 12) {
        d.background = std::int16_t(b - kFirstBackground);
        refreshDressingRoom(p, kRefreshButtons | kRefreshBackground);
        return;
    }
    if (b >= kFirstLighting && b <= kFirstLighting + 12) {
        d.lighting = std::int16_t(b - kFirstLighting);
        refreshDressingRoom(p, kRefreshButtons | kRefreshLighting);
        return;
    }
    if (b >= kFirstExpression && b < kFirstExpression + 16) {
        d.expression = std::int16_t(b - kFirstExpression);
        // Overlays are included because their buttons are enabled only while the expression is not
        // 0.
        refreshDressingRoom(p, kRefreshButtons | kRefreshExpression | kRefreshOverlays);
        return;
    }
    switch (b) {
    case kCharacterLabel:
    case kModeLabel:
    case kPoseLabel:
    case kBackgroundLabel:
    case kLightingLabel:
    case kExpressionLabel:
    case kMove:
        if (b == kMove)
            prepareMoveMenu(p);
        ui::openSubmenu(p, 0);
        break;
    // Scenarios are numbered from 11 by character, so character 2 starts 13; the story button uses
    // 10.
    case kScenario: startStory(p, 11 + currentCharacter(p)); break;
    case kAccessory: program::goToScreen(p, program::kScreenAccessories); break;
    case kMakeup: program::goToScreen(p, program::kScreenMakeup); break;
    case kStoryButton: startStory(p, 10); break;
    case kHelp: ui::showHelpPage(p, inStory(p) ? 1 : 2); break;
    // Nothing is deleted here. The box is given the number of the Yes command, and the work is
    // done in that case further down.
    case kResetAll: ui::showQuestion(p, 0, 0, kResetAllQuestion, kResetAllYes, 0, kAnswerNo); break;
    case kDeleteAll: ui::showQuestion(p, 0, 0, kDeleteAllQuestion, kDeleteAllYes, 0, kAnswerNo); break;
    case kOpenGarments: openBrowser(p, 1, 1, 0); break;
    case kAppendGarments: openBrowser(p, 1, 2, 0); break;
    case kSaveGarments:
        // Saving all garments and the try-on both need a wearable combination. Saving one garment
        // skips the test, since the rules concern pairs.
        if (layeringAllows(p))
            openBrowser(p, 1, 0, 0);
        break;
    case kTryOn:
        // The story's own try-on (its hand-over is open) goes back to the story.
        if (layeringAllows(p))
            program::postCommand(p, p.story.tryOn.active ? program::kCommandStartTryOnForStory
                                                         : program::kCommandStartTryOn,
                                 0);
        break;
    case kBack:
        // Private and party mode both fall through to the main menu.
        program::goToScreen(p, inStory(p)                                   ? program::kScreenCharacterChoice
                              : p.shell.gameSubMode == app::kSubModeAnimation ? program::kScreenAnimationTop
                                                                              : program::kScreenMainMenu);
        break;
    case kAppendOne:
        // One garment can be appended only into a free place, and saved or deleted only from an
        // occupied one. The test is made here as well as in the menu's enabled states.
        if (validTemplate(t) && !stored(store.mask, t))
            openBrowser(p, 1, 2, t);
        break;
    case kSaveOne:
        if (stored(store.mask, t))
            openBrowser(p, 1, 0, t);
        break;
    case kDeleteOne:
        if (stored(store.mask, t))
            garment::deleteGarment(store, t, defaults);
        refreshDressingRoom(p, kRefreshPreview | kRefreshButtons);
        break;
    case kStoryMode:
    case kPrivateMode:
        // The sub-mode is set before the screen restarts, because start reads it to choose layout
        // and characters. Argument 1 makes the figure start afresh.
        p.shell.gameSubMode = std::int16_t(b == kStoryMode ? app::kSubModeStory : app::kSubModePrivate);
        program::startScreen(p, program::kScreenDressingRoom, 1);
        break;
    case kOpenAccessories: openBrowser(p, 2, 1, 0); break;
    case kSaveAccessories: openBrowser(p, 2, 0, 0); break;
    case kClearAccessories:
        d.accessories = {};
        d.accessoriesSet = false;
        refreshDressingRoom(p, kRefreshPreview | kRefreshButtons | kRefreshAccessory);
        break;
    case kOpenMakeup: openBrowser(p, 3, 1, 0); break;
    case kSaveMakeup: openBrowser(p, 3, 0, 0); break;
    case kResetMakeup:
        // Only the flag is cleared here; the values in workingMakeup stay until something
        // overwrites them.
        d.makeupChanged = false;
        refreshDressingRoom(p, kRefreshButtons | kRefreshMakeup | kRefreshWorkingMakeup);
        break;
    case kResetAllYes:
        garment::deleteAllGarments(store, defaults);
        // Reset differs from delete in also clearing the figure's choices, hence the full refresh.
        // The pose stays as it is.
        resetFigure(d);
        refreshDressingRoom(p, kRefreshAll);
        break;
    case kDeleteAllYes:
        garment::deleteAllGarments(store, defaults);
        refreshDressingRoom(p, kRefreshPreview | kRefreshButtons);
        break;
    default: break;
    }
}

// A right click on a garment button: it becomes the current one and its menu offers
// what fits the garment's state.
void secondary(Program& p, int button)
{
    if (button < kFirstGarment || button > kLastGarment)
        return;
    int t = button - kFirstGarment + 1;
    // The commands for one garment act on currentTemplate, so it must be set before any of them
    // can be chosen.
    p.dressing.currentTemplate = std::int16_t(t);
    GarmentMenu g = garmentMenu(p.garments.mask, t);
    ui::enableButton(p, kAppendOne, g.appendOne);
    ui::enableButton(p, kSaveOne, g.saveOne);
    ui::enableButton(p, kMove, g.move);
    ui::enableButton(p, kDeleteOne, g.remove);
    // The hit grid is rebuilt after the last enabling change so that it reflects all four buttons.
    ui::rebuildHitGrid(p, false);
}

} // namespace

DressingState& dressingState(Program& p) { return p.dressing; }

// This also drops the loaded cast picture, which is read from its file again when next needed.
void resetDressingState(Program& p) { p.dressing = DressingState{}; }

// Returns the text number of the first forbidden pair, or 0. The early returns lose nothing: 7
// excludes 3 to 6, 8 excludes 4 to 6, 9 excludes 5 and 6, and 10 excludes 6, so each later list
// lies within the earlier ones. Mask 0x90, garments 5 and 8, gives 422.
int layeringMessage(std::uint16_t mask)
{
    auto has = [mask](int t) { return stored(mask, t); };
    if (has(7))
        return has(3) ? 417 : has(4) ? 418 : has(5) ? 419 : has(6) ? 420 : 0;
    if (has(8))
        return has(4) ? 421 : has(5) ? 422 : has(6) ? 423 : 0;
    if (has(9))
        return has(5) ? 424 : has(6) ? 425 : 0;
    return has(10) && has(6) ? 426 : 0;
}

GarmentMenu garmentMenu(std::uint16_t mask, int t)
{
    GarmentMenu g;
    if (!validTemplate(t))
        return g;
    bool here = stored(mask, t);
    g.appendOne = !here;
    g.saveOne = g.remove = here;
    // Only the existence of a first target is tested. Whether it is free is decided per entry by
    // moveEntry, so the submenu can open with all entries disabled.
    g.move = here && garment::moveTargetOf(t, 0) != 0;
    return g;
}

// The target is filled in even when the move is not usable, which lets the menu show a disabled
// entry. An invalid garment or choice returns the default entry.
MoveEntry moveEntry(std::uint16_t mask, int t, int k)
{
    MoveEntry e;
    if (!validTemplate(t) || k < 0 || k >= garment::kMoveChoices)
        return e;
    e.target = garment::moveTargetOf(t, k);
    e.usable = e.target != 0 && stored(mask, t) && !stored(mask, e.target);
    return e;
}

// Redraws the parts named in bits from the present state, so callers change the state first. Parts
// are independent, except that a character change can also redraw the empty preview.
void refreshDressingRoom(Program& p, int bits)
{
    const DressingState& d = p.dressing;
    bool story = inStory(p);
    if (bits & kRefreshPreview)
        drawPreview(p);
    if (bits & kRefreshButtons)
        refreshButtons(p);
    // The story has no accessory or makeup button to redraw, so these bits are ignored there even
    // under kRefreshAll.
    if ((bits & kRefreshAccessory) && !story) {
        drawButtonFace(p, kAccessory, program::kScreenAccessories);
        ui::selectRadio(p, kAccessory, d.accessoriesSet ? kAccessory : 0);
    }
    if ((bits & kRefreshMakeup) && !story) {
        drawButtonFace(p, kMakeup, program::kScreenMakeup);
        ui::selectRadio(p, kMakeup, d.makeupChanged ? kMakeup : 0);
    }
    if (bits & kRefreshCharacter) {
        int c = currentCharacter(p);
        ui::enableButton(p, kScenario, (p.settings.privateMask1 >> c) & 1);
        ui::copyDisplayText(p, kCharacterLabel, kFirstCharacter + c);
        // The face is copied from the character's menu button, so loadRoomLayout must have put the
        // portraits there first.
        ui::copyFace(p, kCharacterLabel, kFirstCharacter + c);
        // The empty preview shows her.
        if (!(bits & kRefreshPreview) && storedMask(p) == 0 && !d.accessoriesSet)
            drawPreview(p);
    }
    if (bits & kRefreshPose)
        ui::copyDisplayText(p, kPoseLabel, kFirstPose + d.pose);
    if (bits & kRefreshBackground)
        ui::copyDisplayText(p, kBackgroundLabel, kFirstBackground + d.background);
    if (bits & kRefreshLighting)
        ui::copyDisplayText(p, kLightingLabel, kFirstLighting + d.lighting);
    if (bits & kRefreshParty)
        for (int k = 0; k < kCharacters; ++k)
            ui::selectRadio(p, kFirstMember + k, (menuState(p).dressingViewFlags >> k) & 1 ? kFirstMember + k : 0);
    if (bits & kRefreshExpression)
        ui::copyDisplayText(p, kExpressionLabel, kFirstExpression + d.expression);
    if (bits & kRefreshOverlays)
        for (int k = 0; k < 3; ++k) {
            ui::selectRadio(p, kFirstOverlay + k, (d.faceOverlays >> k) & 1 ? kFirstOverlay + k : 0);
            // Without an expression the overlay buttons are disabled, but their bits are kept and
            // show again as selected.
            ui::enableButton(p, kFirstOverlay + k, d.expression != 0);
        }
    if (bits & kRefreshModes)
        refreshModes(p);
    // Done once at the end, after all parts have settled which buttons are enabled.
    ui::rebuildHitGrid(p, false);
}

void registerDressingRoom(program::ScreenTable& t)
{
    // Only these three handlers are supplied; the other members of the screen entry take their
    // defaults.
    t.screens[program::kScreenDressingRoom] = {.start = start, .command = command, .secondary = secondary};
}

} // namespace menu
