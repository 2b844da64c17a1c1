// Screen 5's life: the start from the caller's request and options, the refresh levels
// 0 to 2 (listing, reselection, limits and enabled buttons), moving between folders,
// sorting, filtering, the views, and the ending that hands back to the caller.
#include "browser/browser.h"

#include "base/string_table.h"
#include "browser/browser_parts.h"
#include "browser/listing.h"
#include "platform/folder_entries.h"
#include "platform/virtual_keys.h"
#include "platform/user_dirs.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "ui/layout.h"
#include "ui/message_box.h"
#include "ui/submenu.h"
#include "ui/text_field.h"

#include <algorithm>

namespace browser {

namespace {

constexpr int kSubStateFromBrowser = 4; // the accessory screen's sub-state on a return

// Pictures have a user folder of their own; the other kinds share the user data folder.
std::filesystem::path userFolderOf(const Program& p, int kind)
{
    return kind == kKindPicture ? p.folders.pictures : p.folders.userData;
}

// The folder to list when the current one is gone: the user folder, else the user
// root, else the home folder (the data folder is never written, so it is no fallback).
std::filesystem::path fallbackFolder(const Program& p)
{
    for (const std::filesystem::path& f : {userFolderOf(p, p.browser.kind), p.folders.user, platform::homeFolder()})
        if (!f.empty() && platform::folderExists(f))
            return f;
    // With none of the three present, the user root is returned all the same, so callers must not
    // take the result as proof that the folder exists.
    return p.folders.user;
}

// Negative screens and arguments mean "not given" and leave the caller's values that
// startBrowser() has set. This must run after copyRecordIn(), because it overrides the restored
// folder and may also adopt it as the fixed one.
void applyOptions(BrowserState& b, const BrowserRequest& r)
{
    const BrowserOptions& o = r.options;
    if (o.screenAfterOk >= 0)
        b.screenAfterOk = o.screenAfterOk;
    if (o.argumentAfterOk >= 0)
        b.argumentAfterOk = o.argumentAfterOk;
    if (o.screenAfterCancel >= 0)
        b.screenAfterCancel = o.screenAfterCancel;
    if (o.argumentAfterCancel >= 0)
        b.argumentAfterCancel = o.argumentAfterCancel;
    // A fixed garment counts only from 1 to 12 and only for garments; otherwise the field stays 0,
    // which stands for a free choice.
    if (o.fixedGarment >= 1 && o.fixedGarment <= 12 && b.kind == kKindGarments)
        b.fixedGarment = o.fixedGarment;
    b.restriction = std::clamp(o.restriction, 0, 2);
    if (!o.fixedFolder.empty()) {
        b.fixedFolder = o.fixedFolder.lexically_normal();
        b.currentFolder = b.fixedFolder;
    }
    // A restriction without a folder of its own ties the browser to the folder restored from the
    // kind's record.
    if (b.restriction != 0 && b.fixedFolder.empty())
        b.fixedFolder = b.currentFolder;
    b.showDesign = o.showDesign;
}

void copyRecordIn(BrowserState& b, const Program& p)
{
    // Each kind remembers its own folder, view and last file between visits. An empty folder marks
    // a record not used yet. b.kind must already be within range, since it is the index.
    KindRecord& k = b.kinds[b.kind];
    if (k.folder.empty()) {
        // First use in this run: the kind's user folder and the view of the settings word.
        k.folder = userFolderOf(p, b.kind);
        // Each kind owns one bit of the settings word, counted from kind 1 at bit 0: a word of 2
        // gives kind 2 the short view and kind 1 the long one. endBrowser() writes the bit back.
        k.itemsPerPage = (p.settings.browserFolderKinds >> (b.kind - 1)) & 1 ? kShortItemsPerPage : kLongItemsPerPage;
    }
    b.itemsPerPage = k.itemsPerPage;
    b.absolutePath = k.absolutePath;
    b.currentFolder = k.folder;
    b.lastFolder = k.lastFolder;
    b.lastName = k.lastName;
}

int titleNumber(int operation)
{
    // The titles are indexed by the operation, so their order must follow the operation numbers.
    static constexpr int kTitles[4] = {1020, 1021, 1018, 1022}; // 保存, 開く, 追加, 取得
    return kTitles[std::clamp(operation, 0, 3)];
}

// The screen's own captions and hints on the buttons whose layout line leaves them open.
void labelButtons(Program& p)
{
    struct Text {
        int button, text;
    };
    static constexpr Text kCaptions[] = {
        {kUserFolder, 3300}, {kDocuments, 3301}, {kDesktop, 3302}, {kFilterAll, 3304},
    };
    for (const Text& t : kCaptions)
        ui::setExtraText(p, t.button, base::text(p.strings, t.text));
    static constexpr Text kHints[] = {
        {kPageUp, 3331}, {kScrollBar, 3332}, {kPageDown, 3333}, {kMenuButton, 3334}, {kParentFolder, 3335},
        {kNameField, 3336}, {kFilterAll, 3337}, {kUserFolder, 3339}, {kDocuments, 3340}, {kDesktop, 3341},
        {kRenameField, 3342}, {kNewFolderField, 3343},
    };
    // A hint number is the string number less 2000, so text 3331 becomes hint 1331, next to
    // kEntryHint at 1330. Buttons the layout lacks are skipped.
    for (const Text& t : kHints)
        if (ui::isButton(p.ui, t.button))
            p.ui.buttons[t.button].hintNumber = std::int16_t(t.text - 2000);
    for (int g = 1; g <= 12; ++g)
        if (ui::isButton(p.ui, kFilterAll + g))
            p.ui.buttons[kFilterAll + g].hintNumber = 3338 - 2000;
    // The long entries 2..57 and the short ones 58..85 are adjacent, so one loop covers the
    // buttons of both views.
    for (int b = kFirstLongEntry; b < kFirstShortEntry + kShortItemsPerPage; ++b)
        if (ui::isButton(p.ui, b))
            p.ui.buttons[b].hintNumber = kEntryHint;
    bool save = p.browser.operation == kOperationSave;
    // Captions are numbered 1000 below their strings: title 1021 is passed as 21. The OK button
    // thus bears the name of the operation.
    ui::setCaption(p, kOk, titleNumber(p.browser.operation) - 1000);
    if (ui::isButton(p.ui, kOk)) {
        p.ui.buttons[kOk].hintNumber = std::int16_t(save ? 738 : 737);
        p.ui.buttons[kCancel].hintNumber = std::int16_t(save ? 740 : 739);
        p.ui.buttons[kFileDialog].hintNumber = std::int16_t(save ? 742 : 741);
    }
}

void listCurrentFolder(Program& p)
{
    BrowserState& b = p.browser;
    // A remembered folder may have been deleted or moved since the last visit. If its replacement
    // lies outside the kind's user folder, the path mode turns absolute, because a relative
    // display has no meaning there.
    if (!platform::folderExists(b.currentFolder)) {
        program::postMessage(p, kFolderMissing);
        b.currentFolder = fallbackFolder(p);
        if (!sameOrInside(b.currentFolder, b.userFolder))
            b.absolutePath = true;
    }
    // listFolder() is handed fileTag() to get the header value of a file. Those values end up in
    // the entries' tags, which the usability test below reads.
    ListingOutcome r = listFolder(b.currentFolder, b.kind, b.filterGarment, fileTag, b.entries);
    sortEntries(b.entries, b.sortOrder);
    if (r.invalidLeftOut)
        program::postMessage(p, kInvalidFiles);
    if (r.entriesLeftOut)
        program::postMessage(p, kEntriesLeftOut); // only when entries were really left out
    // The flags follow the positions of the list, so they are built after the sort.
    b.unusable.assign(b.entries.size(), false);
    if (b.operation == kOperationAppend && b.fixedGarment != 0)
        for (std::size_t i = 0; i < b.entries.size(); ++i)
            b.unusable[i] = !b.entries[i].isFolder() && !(b.entries[i].tag & (1 << (b.fixedGarment - 1)));
}

void reselect(Program& p)
{
    BrowserState& b = p.browser;
    b.scrollRow = 0;
    b.selected = -1;
    // The last file is selected again only in its own folder and while its name still stands in
    // the name field. Text typed since then is a different choice and leaves nothing selected.
    if (b.currentFolder == b.lastFolder && !b.lastName.empty() && ui::extraText(p, kNameField) == b.lastName) {
        int e = findEntry(b.entries, b.lastName, false);
        if (e >= 0) {
            b.selected = e;
            b.scrollRow = e / b.itemsPerPage;
        }
    }
}

void updateLimits(Program& p)
{
    BrowserState& b = p.browser;
    // scrollRow counts whole pages, not lines. With 56 entries on a page, 56 entries give last
    // page 0 and 57 give 1; an empty list gives 0 as well. The clamp then pulls back a page number
    // that deletions or a new view have put out of range.
    b.lastScrollRow = std::max(0, (int(b.entries.size()) - 1) / b.itemsPerPage);
    b.scrollRow = std::clamp(b.scrollRow, 0, b.lastScrollRow);
    bool pages = b.lastScrollRow > 0;
    ui::enableButton(p, kParentFolder, goingUpAllowed(p));
    ui::enableButton(p, kPageUp, pages && b.scrollRow > 0);
    ui::enableButton(p, kPageDown, pages && b.scrollRow < b.lastScrollRow);
    if (ui::isButton(p.ui, kScrollBar)) {
        // The scroll bar's range is kept at 1 or more even for a single page, where the bar is
        // disabled. The range is set before the value that depends on it.
        p.ui.buttons[kScrollBar].maximum1 = std::int16_t(std::max(1, b.lastScrollRow));
        p.ui.buttons[kScrollBar].span = 1;
    }
    ui::setButtonValues(p, kScrollBar, b.scrollRow, 0);
    ui::enableButton(p, kScrollBar, pages);
    ui::enableButton(p, kUserFolder, b.restriction != 2 && !atUserFolder(p));
    ui::enableButton(p, kDocuments, b.restriction != 2);
    ui::enableButton(p, kDesktop, b.restriction != 2);
    ui::enableButton(p, kFileDialog, fileDialogAvailable(p));
    bool garments = b.kind == kKindGarments;
    for (int g = 0; g <= 12; ++g) {
        ui::showButton(p, kFilterAll + g, garments);
        // A fixed garment keeps its filter: the others cannot be chosen.
        ui::enableButton(p, kFilterAll + g, garments && (b.fixedGarment == 0 || g == b.fixedGarment));
    }
    int group = ui::isButton(p.ui, kFilterAll) ? p.ui.buttons[kFilterAll].radioGroup : 0;
    ui::selectRadio(p, group, garments ? kFilterAll + b.filterGarment : 0);
    // Both views have their own set of buttons. One set is hidden entirely, and in the other the
    // positions past the end of the list are hidden too, so they cannot be clicked.
    bool longView = b.itemsPerPage == kLongItemsPerPage;
    for (int i = 0; i < kLongItemsPerPage; ++i)
        ui::showButton(p, kFirstLongEntry + i, longView && entryAt(b, i) >= 0);
    for (int i = 0; i < kShortItemsPerPage; ++i)
        ui::showButton(p, kFirstShortEntry + i, !longView && entryAt(b, i) >= 0);
}

void changeFolder(Program& p, const std::filesystem::path& folder)
{
    BrowserState& b = p.browser;
    b.currentFolder = folder;
    // The clicked index belongs to the old listing and would point to another entry in the new
    // one. The selection needs no reset here, as the relisting passes through reselect().
    b.clicked = -1;
    refresh(p, kRelist);
}

void chooseEntry(Program& p, int position)
{
    BrowserState& b = p.browser;
    int e = entryAt(b, position);
    if (e < 0)
        return;
    if (b.unusable[std::size_t(e)])
        return;
    b.selected = e;
    const Entry& entry = b.entries[std::size_t(e)];
    // Selecting a folder puts the last file name back into the field, so a folder's name is not
    // offered as the name of a file.
    ui::setExtraText(p, kNameField, entry.isFolder() ? b.lastName : entry.name);
    refresh(p, kDetail);
}

void openEntry(Program& p, int e)
{
    BrowserState& b = p.browser;
    if (e < 0 || e >= int(b.entries.size()))
        return;
    const Entry& entry = b.entries[std::size_t(e)];
    if (!entry.isFolder()) {
        // An unusable file is ignored even on a double click, which comes here without passing
        // chooseEntry().
        if (!b.unusable[std::size_t(e)])
            performOk(p, entry.name);
        return;
    }
    if (b.restriction == 2)
        return;
    enterFolder(p, b.currentFolder / entry.name, b.absolutePath);
}

void goToKnownFolder(Program& p, int code)
{
    BrowserState& b = p.browser;
    if (b.restriction == 2)
        return;
    if (code == kUserFolder) {
        changeFolder(p, b.userFolder);
        return;
    }
    std::filesystem::path f = platform::userDir(code == kDocuments ? platform::UserDir::Documents
                                                                   : platform::UserDir::Desktop);
    if (f.empty()) {
        program::postMessage(p, kFolderMissing);
        return;
    }
    // These folders are shown with their full path, as they need not lie inside the user folder.
    b.absolutePath = true;
    changeFolder(p, f);
}

void switchView(Program& p)
{
    BrowserState& b = p.browser;
    bool toShort = b.itemsPerPage == kLongItemsPerPage;
    b.itemsPerPage = toShort ? kShortItemsPerPage : kLongItemsPerPage;
    // One long page holds as much as two short ones (56 against 28 entries), so long page 3
    // becomes short page 6, and short page 7 becomes long page 3. A selected entry overrides this
    // with its own page.
    b.scrollRow = toShort ? b.scrollRow * 2 : b.scrollRow / 2;
    if (b.selected >= 0)
        b.scrollRow = b.selected / b.itemsPerPage; // the selected entry stays in sight
    refresh(p, kLimits);
}

void scrollTo(Program& p, int row)
{
    BrowserState& b = p.browser;
    // Callers may ask for one page too many in either direction, as the page buttons do; the clamp
    // turns that into staying where it is.
    b.scrollRow = std::clamp(row, 0, b.lastScrollRow);
    refresh(p, kLimits);
}

void sortBy(Program& p, int order)
{
    BrowserState& b = p.browser;
    b.sortOrder = order;
    std::string selectedName = b.selected >= 0 ? b.entries[std::size_t(b.selected)].name : "";
    sortEntries(b.entries, order);
    // Sorting moves the entries but not the flags, so these are worked out again from the tags, by
    // the same rule as in listCurrentFolder().
    b.unusable.assign(b.entries.size(), false);
    if (b.operation == kOperationAppend && b.fixedGarment != 0)
        for (std::size_t i = 0; i < b.entries.size(); ++i)
            b.unusable[i] = !b.entries[i].isFolder() && !(b.entries[i].tag & (1 << (b.fixedGarment - 1)));
    b.clipboard.clear();
    b.clipboardOperation = kClipboardEmpty;
    // The old selected index may now mean another entry, so the refresh starts with the
    // reselection. The folder itself needs no new reading.
    refresh(p, kReselect);
}

} // namespace

int pageColumns(const BrowserState& b) { return b.itemsPerPage == kLongItemsPerPage ? 8 : 4; }

int entryAt(const BrowserState& b, int position)
{
    // On page 1 of the short view, position 3 is entry 28 + 3 = 31. Positions outside the page or
    // past the last entry give -1, which callers must test before indexing.
    int e = b.scrollRow * b.itemsPerPage + position;
    return position >= 0 && position < b.itemsPerPage && e < int(b.entries.size()) ? e : -1;
}

std::filesystem::path pathOf(const Program& p, const Entry& e)
{
    return entryPath(p.browser.currentFolder, e, p.browser.extension);
}

bool atUserFolder(const Program& p) { return p.browser.currentFolder == p.browser.userFolder; }

bool goingUpAllowed(const Program& p)
{
    const BrowserState& b = p.browser;
    if (b.restriction == 2)
        return false;
    // In absolute mode the way up ends at the root of the file system, where no relative part is
    // left. Otherwise it ends at the user folder, which cannot be left upwards.
    if (b.absolutePath)
        return b.currentFolder.has_relative_path(); // not at the root
    return sameOrInside(b.currentFolder, b.userFolder) && b.currentFolder != b.userFolder;
}

void enterFolder(Program& p, const std::filesystem::path& folder, bool absolute)
{
    // A path over the limit is refused before any state changes, so the present folder stays open.
    // The length is counted in the platform's native path units.
    if (folder.native().size() > kPathLimit) {
        program::postMessage(p, kPathTooLong);
        return;
    }
    // Entering a folder can turn the absolute mode on but not off. The path is normalized
    // afterwards because folders are compared as paths elsewhere, and "." or ".." parts would make
    // equal folders differ.
    p.browser.absolutePath = absolute || p.browser.absolutePath;
    changeFolder(p, folder.lexically_normal());
}

void refresh(Program& p, int level)
{
    // Once another screen's layout is loaded, a late refresh must not list or draw over it.
    if (p.ui.layoutNumber != kBrowserLayout)
        return;
    // The cases fall through on purpose: kRelist runs all three steps and kLimits just the last.
    // Their order matters, because reselection searches the new list and the limits depend on the
    // page it picked.
    switch (level) {
    case kRelist: listCurrentFolder(p); [[fallthrough]];
    case kReselect: reselect(p); [[fallthrough]];
    case kLimits: updateLimits(p); [[fallthrough]];
    default: break;
    }
    // Levels 0 to 2 have done their own work by now, so drawing starts at kFaces for them; higher
    // levels start at their own step.
    drawFromLevel(p, std::max(level, int(kFaces)));
}

void endBrowser(Program& p, bool ok)
{
    BrowserState& b = p.browser;
    KindRecord& k = b.kinds[b.kind];
    k.itemsPerPage = b.itemsPerPage;
    k.absolutePath = b.absolutePath;
    // Kind 3 owns the bit of value 4. It is set for the short view and cleared for the long one,
    // leaving the bits of the other kinds alone.
    std::int16_t bit = std::int16_t(1 << (b.kind - 1));
    if (b.itemsPerPage == kShortItemsPerPage)
        p.settings.browserFolderKinds = std::int16_t(p.settings.browserFolderKinds | bit);
    else
        p.settings.browserFolderKinds = std::int16_t(p.settings.browserFolderKinds & ~bit);
    // Leaving by cancel still keeps the view and the path mode, but the folder and last file
    // remembered for this kind stay as they were before the visit.
    if (ok) {
        k.folder = b.currentFolder;
        k.lastFolder = b.lastFolder;
        k.lastName = b.lastName;
    }
    b.result.ok = ok;
    b.result.kind = b.kind;
    b.result.operation = b.operation;
    if (ok) {
        // The caller gets the last folder and name, not the text of the name field, so these must
        // be up to date before the browser ends with OK.
        b.result.folder = b.lastFolder;
        b.result.name = b.lastName;
    }
    int screen = ok ? b.screenAfterOk : b.screenAfterCancel;
    int arg = ok ? b.argumentAfterOk : b.argumentAfterCancel;
    // The accessory screen gets its own sub-state here, whatever argument the request named.
    if (screen == program::kScreenAccessories)
        arg = kSubStateFromBrowser;
    // The result and the target screen have been read by now, so the working state can be emptied.
    // b.result is left for the caller, and startScreen() comes last because it hands control over.
    b.currentFolder.clear();
    b.extension.clear();
    b.lastFolder.clear();
    b.lastName.clear();
    b.clipboard.clear();
    b.clipboardOperation = kClipboardEmpty;
    b.entries.clear();
    b.pending = {};
    program::startScreen(p, screen, arg);
}

void startBrowser(Program& p, int arg)
{
    (void)arg;
    BrowserState& b = p.browser;
    const BrowserRequest& r = b.request;
    b.kind = std::clamp(r.kind, 1, kKindCount);
    b.operation = std::clamp(r.operation, 0, 3);
    // Adding to the design exists for garments only; for another kind the request is treated as
    // opening.
    if (b.operation == kOperationAppend && b.kind != kKindGarments)
        b.operation = kOperationOpen;
    // A caller outside the known screens is replaced by the main menu, so the browser has
    // somewhere to return to.
    int caller = r.callerScreen >= 1 && r.callerScreen <= app::kScreenCount ? r.callerScreen
                                                                             : program::kScreenMainMenu;
    b.screenAfterOk = b.screenAfterCancel = caller;
    b.argumentAfterOk = b.argumentAfterCancel = 0;
    b.fixedGarment = 0;
    b.restriction = 0;
    b.fixedFolder.clear();
    b.showDesign = true;
    b.sortOrder = 0;
    b.overwriteConfirmed = false;
    copyRecordIn(b, p);
    // The order of these steps counts: the record supplies the folder, the options may replace it,
    // and the filter and path mode are derived from what both have left.
    applyOptions(b, r);
    b.extension = std::string(kindExtension(b.kind));
    b.filterGarment = b.kind == kKindGarments ? b.fixedGarment : 0;
    b.userFolder = userFolderOf(p, b.kind);
    // Relative display works only inside the user folder. A fixed or remembered folder elsewhere
    // switches to the full path.
    if (!b.absolutePath && !sameOrInside(b.currentFolder, b.userFolder))
        b.absolutePath = true;
    b.dialogFolder = b.dialogFolder.empty() ? p.folders.user : b.dialogFolder;
    b.selected = b.clicked = -1;
    b.scrollRow = 0;
    b.clipboard.clear();
    b.clipboardOperation = kClipboardEmpty;
    b.pending = {};
    b.result = {};

    // The layout is loaded first, since the labels need its buttons and refresh() does nothing
    // under another layout. The name field must be filled before the refresh, because reselect()
    // compares it with the last name.
    ui::loadLayout(p, kBrowserLayout);
    labelButtons(p);
    ui::setExtraText(p, kNameField, b.lastName);
    drawStaticParts(p);
    refresh(p, kRelist);
}

void browserCommand(Program& p, int code)
{
    BrowserState& b = p.browser;
    int longLast = kFirstLongEntry + kLongItemsPerPage, shortLast = kFirstShortEntry + kShortItemsPerPage;
    if (code >= kFirstLongEntry && code < longLast) {
        chooseEntry(p, code - kFirstLongEntry);
    } else if (code >= kFirstShortEntry && code < shortLast) {
        chooseEntry(p, code - kFirstShortEntry);
    } else if (code >= kFilterAll && code <= kFilterAll + 12) {
        // The same rule as in updateLimits() is applied to the command itself: a fixed garment
        // accepts only its own filter. A new filter changes which files belong to the list, so the
        // folder is read again.
        if (b.kind == kKindGarments && (b.fixedGarment == 0 || code - kFilterAll == b.fixedGarment)) {
            b.filterGarment = code - kFilterAll;
            refresh(p, kRelist);
        }
    } else if (code >= kFirstSort && code < kFirstSort + 5) {
        sortBy(p, code - kFirstSort + 1);
    } else {
        switch (code) {
        case kPageUp: scrollTo(p, b.scrollRow - 1); break;
        case kPageDown: scrollTo(p, b.scrollRow + 1); break;
        case kScrollBar: scrollTo(p, ui::buttonValues(p, kScrollBar).value1); break;
        case kMenuButton:
            // Opened from its button, the menu has no entry to act on. Resetting the index makes
            // prepareMenu() disable the entry commands.
            b.clicked = -1;
            prepareMenu(p);
            ui::openSubmenu(p, 0);
            break;
        case kSortMenu:
        case kMoveMenu: ui::openSubmenu(p, 0); break;
        case kCloseMenu: ui::closeAllSubmenus(p); break;
        case kParentFolder:
            if (goingUpAllowed(p))
                changeFolder(p, b.currentFolder.parent_path());
            break;
        case kNameField: {
            const std::string& typed = ui::extraText(p, kNameField);
            // Typing a name that differs from the selected entry drops the selection, so the
            // highlighted entry and the name in the field do not contradict each other.
            if (b.selected >= 0 && b.entries[std::size_t(b.selected)].name != typed) {
                b.selected = -1;
                refresh(p, kDetail);
            }
            break;
        }
        case kOk: performOk(p, ui::extraText(p, kNameField)); break;
        case kCancel: endBrowser(p, false); break;
        case kOpenEntry:
        case kOpenEntryDouble: openEntry(p, b.clicked); break;
        case kSwitchView: switchView(p); break;
        case kSwitchAbsolute:
            b.absolutePath = !b.absolutePath;
            if (!b.absolutePath && !sameOrInside(b.currentFolder, b.userFolder))
                b.absolutePath = true; // a folder outside the user folder is always shown in full
            refresh(p, kLimits);
            break;
        case kFileDialog:
        case kMenuFileDialog: showFileDialog(p); break;
        case kUserFolder:
        case kDocuments:
        case kDesktop: goToKnownFolder(p, code); break;
        case kMenuUserFolder:
        case kMenuUserFolder + 1:
        // The menu's three folder buttons run parallel to those on the screen: 137 becomes 131 +
        // 137 - 136 = 132, the documents folder.
        case kMenuUserFolder + 2: goToKnownFolder(p, kUserFolder + code - kMenuUserFolder); break;
        default:
            // What is left is either an entry command or an answer for opening and saving. The
            // first handler's return value decides whether the second is asked.
            if (!entryCommand(p, code))
                openSaveAnswer(p, code);
            break;
        }
    }
}

namespace {

void browserDoubleClick(Program& p, int code)
{
    int longLast = kFirstLongEntry + kLongItemsPerPage, shortLast = kFirstShortEntry + kShortItemsPerPage;
    // Both views lead to the same page positions: button 60 is position 2 of the short view, just
    // as button 4 is of the long one.
    int position = code >= kFirstLongEntry && code < longLast     ? code - kFirstLongEntry
                   : code >= kFirstShortEntry && code < shortLast ? code - kFirstShortEntry
                                                                  : -1;
    if (position < 0) {
        browserCommand(p, code); // the scroll buttons repeat
        return;
    }
    p.browser.clicked = entryAt(p.browser, position);
    openEntry(p, p.browser.clicked);
}

// A right click on an entry: it is the clicked one, and the menu opens beside it.
void browserSecondary(Program& p, int code)
{
    int longLast = kFirstLongEntry + kLongItemsPerPage, shortLast = kFirstShortEntry + kShortItemsPerPage;
    int position = code >= kFirstLongEntry && code < longLast     ? code - kFirstLongEntry
                   : code >= kFirstShortEntry && code < shortLast ? code - kFirstShortEntry
                                                                  : -1;
    // A click outside the entries clears the clicked index, and prepareMenu() then offers only
    // what needs no entry.
    p.browser.clicked = position >= 0 ? entryAt(p.browser, position) : -1;
    prepareMenu(p);
    ui::rebuildHitGrid(p, false);
}

int missingData(Program& p) { return ui::layoutExists(p, kBrowserLayout) ? 0 : 75; }

} // namespace

void browserTick(Program& p)
{
    if (p.ui.layoutNumber != kBrowserLayout)
        return;
    // An answer field stands in the name field's place only while it is being typed in.
    bool answering = ui::activeTextField(p) == kRenameField || ui::activeTextField(p) == kNewFolderField;
    // While a message box is open the answer field stays, because its answer may be kRenameAgain
    // or kNewFolderAgain, which continue with the typed text. The hit grid is rebuilt once the
    // name field is back.
    if (!answering && p.shell.messageBoxState == 0 && ui::isButton(p.ui, kRenameField) &&
        (!p.ui.buttons[kRenameField].hidden || !p.ui.buttons[kNewFolderField].hidden)) {
        ui::showButton(p, kRenameField, false);
        ui::showButton(p, kNewFolderField, false);
        ui::showButton(p, kNameField, true);
        ui::rebuildHitGrid(p, true);
    }
    if (p.shell.messageBoxState == 0)
        refresh(p, kPreviews);
}

namespace {

// F1: the browser's help page (its layout has no help button; every other screen's F1
// is its help button's shortcut).
constexpr int kHelpPage = 21;

bool browserKey(Program& p, int vk, int)
{
    // Keys other than F1 are reported as not handled.
    if (vk != platform::keys::kVkF1)
        return false;
    ui::showHelpPage(p, kHelpPage);
    return true;
}

} // namespace

void registerBrowser(program::ScreenTable& t)
{
    t.screens[program::kScreenBrowser] = {
        .start = startBrowser, .missingData = missingData, .command = browserCommand,
        .doubleClick = browserDoubleClick, .secondary = browserSecondary, .tick = browserTick,
        .paint = paintBrowser, .key = browserKey,
    };
}

} // namespace browser
