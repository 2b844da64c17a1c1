// The slot screen of story mode: five slot buttons whose faces show each slot's picture,
// chapter, scene caption and update time; saving the save point into a slot or loading
// one, retrying from the save point, copying and deleting slots with their questions.
#include "story/slot_screen.h"

#include "base/string_table.h"
#include "platform/file_time.h"
#include "platform/virtual_keys.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "raster/surfaces.h"
#include "raster/text.h"
#include "story/interpreter.h"
#include "story/save_slots.h"
#include "story/story_picture.h"
#include "ui/layout.h"
#include "ui/message_box.h"
#include "ui/parts_regions.h"
#include "ui/title.h"

#include <cstdlib>
#include <string>

namespace story {

namespace {

constexpr int kLayout = 19;
constexpr int kMenuLayout = 17, kLogLayout = 18; // the story menu and the message log

// Buttons of the layout.
constexpr int kRetry = 6, kHelp = 7, kLeave = 8, kClose = 9, kDelete = 10, kCopyFrom = 11;
constexpr int kFirstCopyTarget = 12; // 12..16: copy onto slot 1..5
// Answers of the questions.
constexpr int kDeleteAnswer = 100;
// The answers come back through slotScreenCommand just as button presses do, so these codes must
// stay clear of the layout's 1 to 16. The slot number is part of the code: 103 means slot 3.
constexpr int kFirstOverwriteAnswer = 101; // 101..105: overwrite slot 1..5
constexpr int kOverwriteQuestion = 2, kDeleteQuestion = 3; // messages 302, 303
constexpr int kSelectNo = 2;
constexpr int kSaveHelp = 9, kLoadHelp = 10;

// Texts.
constexpr int kSaveTitle = 1487, kLoadTitle = 1488;
constexpr int kToMenuCaption = 491, kBackToStoryCaption = 492;     // captions 1491, 1492
constexpr int kCopyFromCaption = 494, kCancelCopyCaption = 496;    // captions 1494, 1496
constexpr int kUpdatedText = 1497, kChapterBefore = 1498, kChapterAfter = 1499;
constexpr int kEmptyText = 3000, kSlotNameText = 3001, kUnreadableText = 3002;
constexpr int kNoSavePointText = 3003, kSavePrompt = 3004, kLoadPrompt = 3005;
constexpr int kCopySourceBadge = 3006, kCopyPrompt = 3007, kLockedText = 3008, kToolsHeading = 3009;

// Where things go.
constexpr int kTitleX = 8 + 12 * 28, kTitleY = 30;     // over the slot column
constexpr int kPromptY = 58;
constexpr int kNameFont = 2, kCaptionFont = 3, kSmallFont = 1, kPromptFont = 2;
constexpr int kPictureInset = 6;   // the picture's distance from the face's top-left
constexpr int kTextLeft = 150;     // from the face's left
constexpr int kMarkWidth = 8;      // the selected slot's bar at the face's right
constexpr int kMarkFrame = 2;      // and its frame
// Text alignment codes: the horizontal reference, then top, middle or bottom.
constexpr int kTopLeft = 1, kTopRight = 3, kMiddleLeft = 4, kCentre = 5, kBottomLeft = 7, kBottomCentre = 8;

SlotScreen& state(Program& p) { return p.story.slots; }
bool validSlot(int n) { return n >= 1 && n <= kSlotCount; }
// Slots count from 1 and the array from 0, so n must already be a valid slot; 0 would index far
// outside.
SlotView& view(Program& p, int n) { return state(p).slots[std::size_t(n - 1)]; }
bool hasSavePoint(const Program& p) { return p.story.savePoint.scenario != 0; }
const std::string& text(Program& p, int n) { return base::text(p.strings, n); }

// Rebuilds each view from disk, starting from a fresh SlotView so that nothing of a deleted or
// replaced slot stays behind. A file that is there but cannot be loaded has exists set and valid
// clear, so it can still be selected, copied over and deleted.
void readSlots(Program& p)
{
    for (int n = 1; n <= kSlotCount; ++n) {
        SlotView v;
        SavePoint sp;
        SlotRead r = readSlot(p.folders.saveData, n, p.folders.data, sp);
        v.exists = r != SlotRead::Missing;
        v.valid = r == SlotRead::Loaded;
        if (v.valid) {
            v.scenario = sp.scenario;
            v.caption = sp.scene.caption;
            v.picture = std::move(sp.picture);
        }
        platform::LocalTime t;
        // The time comes from the file itself, so an unreadable slot shows one too. If it cannot
        // be had, date stays empty and drawSlotFace leaves the line out.
        if (v.exists && platform::fileLocalTime(slotFile(p.folders.saveData, n), t)) {
            v.date = formatSlotDate(t);
            v.time = formatSlotTime(t);
        }
        view(p, n) = std::move(v);
    }
}

// Whether button n (1..5) can be chosen in the screen's mode.
bool slotUsable(Program& p, int n)
{
    // Saving depends on the save point alone, so empty slots can be chosen. Loading needs only a
    // file: an unreadable or locked slot stays enabled, and load() answers with a message.
    return state(p).saving ? hasSavePoint(p) : view(p, n).exists;
}

// Mixes a rectangle a quarter of the way towards the ink colour.
void shade(raster::Surface& f, raster::Rect r, raster::Colour ink)
{
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            raster::Colour c = raster::readPixel(f, x, y);
            // Three parts of the old channel to one of the ink: 200 towards 40 gives 160.
            auto mix = [](int a, int b) { return (3 * a + b) / 4; };
            raster::writePixel(f, x, y,
                               raster::rgb(mix(raster::red(c), raster::red(ink)), mix(raster::green(c), raster::green(ink)),
                                           mix(raster::blue(c), raster::blue(ink))));
        }
}

void fillFace(Program& p, raster::Rect face, bool disabled)
{
    raster::Surfaces& s = p.surfaces;
    constexpr int kBandHeight = 36;
    // The band is as wide as the face, so the stretch changes only its height, from 36 rows to the
    // face's.
    ui::parts::Region band{0, ui::parts::plainFaceY(kBandHeight), face.width, kBandHeight};
    if (disabled)
        band = ui::parts::disabledFace(band);
    raster::stretchCopy(s.faces, face, s.parts, {band.x, band.y, band.width, band.height});
}

// The face of slot button n on the button-face surface, where the layout's at-button
// face reads it.
void drawSlotFace(Program& p, int n)
{
    const ui::Button& b = p.ui.buttons[n];
    // Button sizes count in units of 12 pixels, and the face is one unit smaller each way: a width
    // of 20 gives 228 pixels.
    raster::Rect face{b.faceX, b.faceY, 12 * b.width - 12, 12 * b.height - 12};
    bool disabled = !slotUsable(p, n);
    fillFace(p, face, disabled);
    raster::Surface& f = p.surfaces.faces;
    const SlotView& v = view(p, n);
    const ui::ThemeColours& th = p.ui.theme;
    raster::Colour ink = disabled ? th.disabledCaption : th.caption;

    raster::Rect pic{face.x + kPictureInset, face.y + kPictureInset, kSlotPictureWidth, kSlotPictureHeight};
    // The copy takes exactly this many pixels from the picture, so a picture of another size, such
    // as the one of an empty or unreadable slot, gets the shaded frame instead.
    if (v.picture.width == kSlotPictureWidth && v.picture.height == kSlotPictureHeight)
        raster::blockCopy(f, pic.x, pic.y, pic.width, pic.height, v.picture, 0, 0);
    else
        shade(f, pic, ink); // an empty frame: the face a little darker inside
    raster::frameRect(f, {pic.x - 1, pic.y - 1, pic.width + 2, pic.height + 2}, ink);

    int x = face.x + kTextLeft;
    int right = face.x + face.width - 12;
    raster::drawText(p.fonts, f, ui::formatMessage(text(p, kSlotNameText), n, 0), x, face.y + 10, kTopLeft, kNameFont, ink);
    if (!v.exists) {
        raster::drawText(p.fonts, f, text(p, kEmptyText), x, face.y + face.height / 2, kMiddleLeft, kCaptionFont, ink);
    } else if (!v.valid) {
        raster::drawText(p.fonts, f, text(p, kUnreadableText), x, face.y + face.height / 2, kMiddleLeft, kCaptionFont, ink);
    } else {
        std::string chapter = text(p, kChapterBefore) + std::to_string(v.scenario) + text(p, kChapterAfter);
        std::string caption = v.caption.empty() ? chapter : v.caption + " (" + chapter + ")";
        // Fitted to the room between the text's left edge and the margin of 12 pixels at the
        // right, as a caption with its chapter can be long.
        caption = raster::fitText(p.fonts, caption, kCaptionFont, right - x, false);
        raster::drawText(p.fonts, f, caption, x, face.y + face.height / 2, kMiddleLeft, kCaptionFont, ink);
        // Only a note on the face: the button stays enabled, and load() applies the same
        // loadAllowed test when it is pressed.
        if (!state(p).saving && !loadAllowed(p.settings, v.scenario))
            raster::drawText(p.fonts, f, text(p, kLockedText), right, face.y + 12, kTopRight, kSmallFont, ink);
    }
    if (!v.date.empty())
        raster::drawText(p.fonts, f, text(p, kUpdatedText) + "  " + v.date + "  " + v.time, x,
                         face.y + face.height - 10, kBottomLeft, kSmallFont, ink);

    const SlotScreen& ss = state(p);
    if (ss.copySource == n) {
        std::string badge = text(p, kCopySourceBadge);
        int w = raster::textWidth(p.fonts, kSmallFont, badge) + 12;
        raster::Rect r{right - w, face.y + face.height - 28, w, 20};
        raster::fillRect(f, r.x, r.y, r.width, r.height, th.emphasis);
        raster::drawText(p.fonts, f, badge, r.x + r.width / 2, r.y + r.height / 2, kCentre, kSmallFont, th.panel);
    }
    // Drawn last, so that the bar and the two nested frames lie over the picture and the texts.
    if (ss.selected == n) {
        raster::fillRect(f, face.x + face.width - kMarkWidth, face.y, kMarkWidth, face.height, th.emphasis);
        for (int i = 0; i < kMarkFrame; ++i)
            raster::frameRect(f, {face.x + i, face.y + i, face.width - 2 * i, face.height - 2 * i}, th.emphasis);
    }
}

// The title and the line under it, over the layout's picture.
void drawScreenTexts(Program& p)
{
    ui::drawLayoutPicture(p);
    const SlotScreen& ss = state(p);
    raster::Surface& screen = p.surfaces.screen;
    ui::drawTitle(p, screen, text(p, ss.saving ? kSaveTitle : kLoadTitle), kTitleX, kTitleY);
    // Choosing a copy target comes before the screen's own purpose, so the copy prompt replaces
    // the save or load prompt while a source is set.
    int prompt = ss.copySource != 0 ? kCopyPrompt
                 : ss.saving        ? (hasSavePoint(p) ? kSavePrompt : kNoSavePointText)
                                    : kLoadPrompt;
    raster::drawText(p.fonts, screen, text(p, prompt), kTitleX, kPromptY, kCentre, kPromptFont, p.ui.theme.text);
    const ui::Button& del = p.ui.buttons[kDelete];
    raster::Rect r = ui::buttonRect(del);
    raster::drawText(p.fonts, screen, text(p, kToolsHeading), r.x + r.width / 2, r.y - 10, kBottomCentre, kPromptFont,
                     p.ui.theme.text);
}

void updateButtons(Program& p)
{
    const SlotScreen& ss = state(p);
    for (int n = 1; n <= kSlotCount; ++n) {
        ui::enableButton(p, n, slotUsable(p, n));
        // The copy targets are there only while a source is chosen.
        ui::showButton(p, kFirstCopyTarget + n - 1, ss.copySource != 0);
        // The source's own target stays visible but disabled, so a slot is not offered as a copy
        // of itself.
        ui::enableButton(p, kFirstCopyTarget + n - 1, ss.copySource != 0 && ss.copySource != n);
    }
    // Nothing is selected when no slot was in use at opening, so the range is tested before view()
    // is asked.
    bool selectedExists = validSlot(ss.selected) && view(p, ss.selected).exists;
    ui::enableButton(p, kRetry, hasSavePoint(p));
    ui::enableButton(p, kDelete, selectedExists);
    // This button also cancels the copying, so it must stay enabled while a source is set,
    // whatever is selected.
    ui::enableButton(p, kCopyFrom, ss.copySource != 0 || selectedExists);
    ui::setCaption(p, kCopyFrom, ss.copySource != 0 ? kCancelCopyCaption : kCopyFromCaption);
    std::string number = validSlot(ss.selected) ? std::to_string(ss.selected) : "";
    ui::setExtraText(p, kDelete, number);
    ui::setExtraText(p, kCopyFrom, number);
    ui::setCaption(p, kLeave, ss.fromReading ? kBackToStoryCaption : kToMenuCaption);
    // Comes after the changes above, so that the grid the pointer is looked up in matches the
    // buttons now shown and enabled.
    ui::rebuildHitGrid(p, true);
}

void drawFaces(Program& p)
{
    for (int n = 1; n <= kSlotCount; ++n)
        drawSlotFace(p, n);
    program::setRepaint(p, app::kRepaint);
}

// After every change on disk or of the choices: the slots read again and shown.
void refresh(Program& p)
{
    // The slots are read first because the buttons, the texts and the faces all follow from the
    // views or the choices made on them.
    readSlots(p);
    updateButtons(p);
    drawScreenTexts(p);
    drawFaces(p);
}

int layoutOfSubMode(int subMode)
{
    switch (subMode) {
    case kSubMenu: return kMenuLayout;
    case kSubLog: return kLogLayout;
    default: return 0;
    }
}

void leave(Program& p)
{
    // Opened from outside the story there is no sub-mode to return to, so the change of screen is
    // posted as a command and nothing is restored here.
    if (!state(p).fromReading) {
        program::postCommand(p, program::kCommandToCharacterChoice, 0);
        return;
    }
    int back = p.story.previousSubMode;
    ui::loadLayout(p, layoutOfSubMode(back));
    setSubMode(p.story, back);
    forgetScene(p); // the slot screen was drawn where the scene lies
    p.story.requests.repaint = true;
    program::setRepaint(p, app::kRepaint);
}

// Reading goes on from the save point as the story's start from it does.
void continueFromSavePoint(Program& p)
{
    program::postCommand(p, program::kCommandStartStory, kStartFromSavePoint);
}

void save(Program& p, int n)
{
    if (!hasSavePoint(p)) {
        ui::showNotice(p, kNoSavePointNotice, 0);
        return;
    }
    // After a failed write the slots are read again, so the faces show what the disk now holds and
    // not what was meant to be written.
    if (!writeSlot(p.folders.saveData, n, p.story.savePoint)) {
        ui::showNotice(p, kSlotWriteFailedNotice, 0);
        refresh(p);
        return;
    }
    base::traceText(p.trace, "write", slotFile(p.folders.saveData, n).string());
    // While reading, a successful save closes the screen and the story goes on; otherwise the
    // screen stays and shows the slot's new contents.
    if (state(p).fromReading)
        leave(p);
    else
        refresh(p);
}

void load(Program& p, int n)
{
    // Read into a local first: a missing, invalid or locked slot leaves the player's present save
    // point as it was.
    SavePoint sp;
    switch (readSlot(p.folders.saveData, n, p.folders.data, sp)) {
    // The file can have gone since the faces were drawn; reading again shows the slot as empty.
    case SlotRead::Missing: refresh(p); return;
    case SlotRead::Invalid: program::postMessage(p, kSlotInvalidMessage); return;
    case SlotRead::Loaded: break;
    }
    if (!loadAllowed(p.settings, sp.scenario)) {
        program::postMessage(p, kSlotNotYetMessage);
        return;
    }
    p.story.savePoint = std::move(sp);
    continueFromSavePoint(p);
}

void copy(Program& p, int from, int to)
{
    // A finished copy or a vanished source ends the copying. After a failure, or a target equal to
    // the source, the source stays set so that another target can be chosen.
    switch (copySlot(p.folders.saveData, from, to)) {
    case CopyResult::Copied: state(p).copySource = 0; break;
    case CopyResult::SameSlot: ui::showNotice(p, kCopyOntoItselfNotice, 0); break;
    case CopyResult::NoSource:
        state(p).copySource = 0;
        ui::showNotice(p, kCopyEmptySourceNotice, 0);
        break;
    case CopyResult::Failed: program::postMessage(p, kSlotCopyFailedMessage); break;
    }
    // Cleared whatever the result, so an overwrite answer arriving later no longer matches a
    // target and does nothing.
    state(p).copyTarget = 0;
    refresh(p);
}

void askCopy(Program& p, int to)
{
    SlotScreen& ss = state(p);
    // The source may have been emptied by a refresh since it was chosen, so it is checked before
    // the target. Only a target that holds a file, readable or not, brings up the question; an
    // empty one is copied onto at once.
    if (ss.copySource == 0 || !view(p, ss.copySource).exists) {
        ss.copySource = 0;
        ui::showNotice(p, kCopyEmptySourceNotice, 0);
        refresh(p);
    } else if (ss.copySource == to) {
        ui::showNotice(p, kCopyOntoItselfNotice, 0);
    } else if (view(p, to).exists) {
        ss.copyTarget = std::int16_t(to);
        ui::showQuestion(p, 0, 0, kOverwriteQuestion, kFirstOverwriteAnswer + to - 1, 0, kSelectNo);
    } else {
        copy(p, ss.copySource, to);
    }
}

void remove(Program& p, int n)
{
    SlotScreen& ss = state(p);
    // Only a failed move to the trash stops here, with the views and the copy source untouched.
    // Any other result leads to a refresh.
    if (deleteSlot(p.folders.saveData, n) == DeleteResult::TrashFailed) {
        program::postMessage(p, kSlotDeleteFailedMessage);
        return;
    }
    // A deleted slot can no longer be copied from, so the copying ends with it.
    if (ss.copySource == n)
        ss.copySource = 0;
    refresh(p);
}

void chooseCopySource(Program& p)
{
    SlotScreen& ss = state(p);
    // The one button works both ways: with a source set it cancels, otherwise it takes the
    // selected slot if that holds a file.
    if (ss.copySource != 0)
        ss.copySource = 0;
    else if (validSlot(ss.selected) && view(p, ss.selected).exists)
        ss.copySource = ss.selected;
    refresh(p);
}

} // namespace

void openSlotScreen(Program& p, SlotScreenMode mode, bool fromReading)
{
    // Skipped when the screen is already open, so that opening it again does not enter the
    // sub-mode from itself; leave() relies on previousSubMode for the way back.
    if (p.story.subMode != kSubSlots)
        setSubMode(p.story, kSubSlots);
    SlotScreen& ss = state(p);
    // Replacing the whole state drops the selection, the copy source and any pending answer of an
    // earlier opening. The two settings below must therefore come after it.
    ss = SlotScreen{};
    ss.saving = mode == SlotScreenMode::Save;
    ss.fromReading = fromReading;
    ui::loadLayout(p, kLayout);
    // The loop below needs the views already; refresh() reads them once more.
    readSlots(p);
    // Counting down lets the lowest slot win: with 2 and 4 in use, 4 is set first and then
    // replaced by 2.
    for (int n = kSlotCount; n >= 1; --n) // delete and copy start on the first slot in use
        if (view(p, n).exists)
            ss.selected = std::int16_t(n);
    refresh(p);
}

void slotScreenCommand(Program& p, int code)
{
    SlotScreen& ss = state(p);
    // Pressing a slot selects it and acts at once, saving or loading by the screen's mode.
    if (validSlot(code)) {
        ss.selected = std::int16_t(code);
        if (ss.saving)
            save(p, code);
        else
            load(p, code);
        return;
    }
    if (code >= kFirstCopyTarget && code < kFirstCopyTarget + kSlotCount) {
        askCopy(p, code - kFirstCopyTarget + 1);
        return;
    }
    if (code >= kFirstOverwriteAnswer && code < kFirstOverwriteAnswer + kSlotCount) {
        int to = code - kFirstOverwriteAnswer + 1;
        // The answer counts only for the target last asked about and while a source is still set;
        // 103 is ignored unless copyTarget is 3.
        if (ss.copyTarget == to && ss.copySource != 0)
            copy(p, ss.copySource, to);
        return;
    }
    switch (code) {
    case kRetry:
        if (hasSavePoint(p))
            continueFromSavePoint(p);
        else
            ui::showNotice(p, kNoSavePointNotice, 0);
        break;
    case kHelp: ui::showHelpPage(p, ss.saving ? kSaveHelp : kLoadHelp); break;
    case kLeave:
    case kClose: leave(p); break;
    case kDelete:
        if (validSlot(ss.selected) && view(p, ss.selected).exists) {
            ss.deleteTarget = ss.selected; // the answer deletes the slot asked about
            ui::showQuestion(p, 0, 0, kDeleteQuestion, kDeleteAnswer, 0, kSelectNo);
        }
        break;
    case kDeleteAnswer:
        // The target is cleared even when the deletion fails, so a repeated answer deletes
        // nothing.
        if (validSlot(ss.deleteTarget))
            remove(p, ss.deleteTarget);
        ss.deleteTarget = 0;
        break;
    case kCopyFrom: chooseCopySource(p); break;
    default: break;
    }
}

bool slotScreenKey(Program& p, int vk, int modifiers)
{
    switch (vk) {
    case platform::keys::kVkEscape:
        // The first Escape only gives up a copy in progress; with none, Escape leaves the screen.
        if (state(p).copySource != 0) {
            state(p).copySource = 0;
            refresh(p);
        } else {
            leave(p);
        }
        return true;
    case platform::keys::kVkF1: slotScreenCommand(p, kHelp); return true;
    default: return false;
    }
}

void paintSlotScreen(Program& p)
{
    // The slot that delete and copy act on follows the pointer and the keyboard focus.
    const ui::WidgetState& ui = p.ui;
    int under = std::abs(ui::gridAt(ui, ui.pointerX, ui.pointerY)); // disabled slots too
    // Keyboard focus counts in keyboard mode and the pointer otherwise. 0 means neither is on a
    // slot, and the selection then stays, so the pointer can travel from a slot to the delete or
    // copy button.
    int pointed = ui.keyboardMode ? (validSlot(ui.focus) ? ui.focus : 0) : validSlot(under) ? under : 0;
    SlotScreen& ss = state(p);
    if (!ss.pictureDrawn) {
        // Whatever was drawn on the screen surface after the screen opened (story mode
        // composing its scene as it starts) goes under the slot screen's own picture.
        ss.pictureDrawn = true;
        drawScreenTexts(p);
        // The back buffer gets the same picture, so that what was composed there before does not
        // show.
        raster::blockCopy(p.surfaces.back, 0, 0, raster::kScreenWidth, raster::kScreenHeight, p.surfaces.screen, 0, 0);
    }
    // While a question is open the pointer crosses slots on its way to the answers.
    if (pointed != 0 && pointed != ss.selected && p.shell.messageBoxState == 0) {
        ss.selected = std::int16_t(pointed);
        // The disk is not read again and the prompt is not redrawn: a new selection changes only
        // the buttons and the faces.
        updateButtons(p);
        drawFaces(p);
    }
}

} // namespace story
