// The entry menu of screen 5 and what it does to the files: rename, delete and range
// delete to the Trash, copy, cut and paste with free names, and new folders. Every
// question keeps the names it was asked about, so its answer acts on them.
#include "base/string_table.h"
#include "browser/browser.h"
#include "browser/browser_parts.h"
#include "browser/listing.h"
#include "platform/file_ops.h"
#include "platform/folder_entries.h"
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

constexpr int kAnswerNo = 2; // the answer selected when a delete question opens

bool validEntry(const BrowserState& b, int e) { return e >= 0 && e < int(b.entries.size()); }

// Entries hold a file's name without its extension, so the extension of the browser's kind is put
// back here to reach the disk; a folder's name is used as it stands. The folder is a parameter
// because captured questions and the clipboard may refer to one that is no longer the current
// folder.
std::filesystem::path pathIn(const Program& p, const std::filesystem::path& folder, const std::string& name,
                             bool isFolder)
{
    return folder / (isFolder ? name : name + p.browser.extension);
}

// The names of the entries first..first + count - 1 and the folder they are in.
void capture(BrowserState& b, int first, int count)
{
    // Starts from an empty question, so names left by an earlier one cannot be mixed in. The two
    // lists grow in step: names[i] and folders[i] describe the same entry, and later code indexes
    // both with one i. Names are stored instead of positions because positions shift when the list
    // is sorted, read again or shortened.
    b.pending = {};
    b.pending.folder = b.currentFolder;
    for (int i = first; i < first + count && validEntry(b, i); ++i) {
        b.pending.names.push_back(b.entries[std::size_t(i)].name);
        b.pending.folders.push_back(b.entries[std::size_t(i)].isFolder());
    }
}

// One protected path is enough to refuse the whole question, so a range is not deleted in part
// around it.
bool anyProtected(const Program& p, const PendingQuestion& q)
{
    for (std::size_t i = 0; i < q.names.size(); ++i)
        if (protectedPath(p, pathIn(p, q.folder, q.names[i], q.folders[i])))
            return true;
    return false;
}

void clearClipboard(BrowserState& b)
{
    b.clipboard.clear();
    b.clipboardOperation = kClipboardEmpty;
}

// Shows one of the answer fields in the name field's place and starts the entry in it.
void prompt(Program& p, int field, const std::string& text)
{
    // The fields take turns in one place, so the name field is hidden before the answer field
    // appears. The hit grid is rebuilt after both changes so that clicks reach the field now
    // visible, and typing starts last, once the text is in. browserTick() puts the name field back
    // when the typing has ended.
    ui::showButton(p, kNameField, false);
    ui::showButton(p, field, true);
    ui::setExtraText(p, field, text);
    ui::rebuildHitGrid(p, true);
    ui::startTextEntry(p, field);
}

void askDelete(Program& p)
{
    BrowserState& b = p.browser;
    if (!validEntry(b, b.clicked))
        return;
    // The capture comes before the protection check, which works on the pending names. A refused
    // question leaves them pending, and the next capture() replaces them.
    capture(b, b.clicked, 1);
    if (anyProtected(p, b.pending)) {
        ui::showNotice(p, kProtectedFolder, 0);
        return;
    }
    const Entry& e = b.entries[std::size_t(b.clicked)];
    if (!e.isFolder()) {
        ui::showQuestion(p, 0, 0, kDeleteFileQuestion, kDeleteYes, 0, kAnswerNo);
        return;
    }
    // Everything the Trash will take is counted, hidden files and the whole tree included.
    platform::FolderCounts c = platform::countFolder(pathOf(p, e));
    int d = c.allFolders, f = c.allFiles;
    // The four folder questions follow one another: 36 for an empty folder, 37 with folders only,
    // 38 with files only, 39 with both. Two folders and five files show question 39 with the
    // numbers 2 and 5; five files alone show 38 with 5 as the first number.
    int k = kEmptyFolderQuestion + (d > 0 && f > 0 ? 3 : f > 0 ? 2 : d > 0 ? 1 : 0);
    ui::showQuestion(p, d > 0 ? d : f, f, k, kDeleteYes, 0, kAnswerNo);
}

void askRangeDelete(Program& p)
{
    BrowserState& b = p.browser;
    // A range needs two different ends, the selected entry and the clicked one. A single entry
    // goes through askDelete() instead.
    if (!validEntry(b, b.clicked) || !validEntry(b, b.selected) || b.clicked == b.selected)
        return;
    EntryRange r = rangeBetween(b.selected, b.clicked);
    capture(b, r.first, r.count);
    if (anyProtected(p, b.pending)) {
        ui::showNotice(p, kProtectedFolder, 0);
        return;
    }
    int folders = int(std::count(b.pending.folders.begin(), b.pending.folders.end(), true));
    // The rest of the range are files: five entries with two folders among them give 3 and 2. The
    // question takes the files first here, while askDelete() passes the folders first.
    int files = r.count - folders;
    if (folders > 0) // the folders go with all they hold: the question says so
        ui::showQuestion(p, files, folders, kRangeWithFolders, kRangeDeleteYes, 0, kAnswerNo);
    else
        ui::showQuestion(p, files, 0, kRangeQuestion, kRangeDeleteYes, 0, kAnswerNo);
}

// The answer of a delete question: the captured names go to the Trash in order; the
// first failure stops.
void deleteCaptured(Program& p)
{
    BrowserState& b = p.browser;
    // The question is taken out of the state before anything is deleted, so a second answer finds
    // no names and does nothing. An answer that arrives after the folder has changed is dropped as
    // well.
    PendingQuestion q = std::move(b.pending);
    b.pending = {};
    if (q.names.empty() || q.folder != b.currentFolder)
        return;
    // The selection is remembered by name and type, since each erase below shifts the positions
    // behind it. If the selected entry is itself deleted, the search afterwards finds nothing and
    // the selection is cleared.
    std::string selectedName = validEntry(b, b.selected) ? b.entries[std::size_t(b.selected)].name : "";
    bool selectedFolder = validEntry(b, b.selected) && b.entries[std::size_t(b.selected)].isFolder();
    for (std::size_t i = 0; i < q.names.size(); ++i) {
        std::filesystem::path path = pathIn(p, q.folder, q.names[i], q.folders[i]);
        // Protection is tested again for each path at the moment of deletion. trash() reports an
        // error as a true value, so either condition ends the loop; entries already sent to the
        // Trash stay deleted and have left the list.
        if (protectedPath(p, path) || b.fileOps.trash(path)) {
            program::postMessage(p, kDeleteFailed);
            break;
        }
        int e = findEntry(b.entries, q.names[i], q.folders[i]);
        if (e >= 0) {
            // entries and unusable are parallel lists, so both lose the same position. Erasing
            // from one alone would attach the flags to the wrong entries.
            b.entries.erase(b.entries.begin() + e);
            b.unusable.erase(b.unusable.begin() + e);
        }
    }
    b.selected = selectedName.empty() ? -1 : findEntry(b.entries, selectedName, selectedFolder);
    b.clicked = -1;
    clearClipboard(b);
    // The list already matches the deletions, so the folder is not read again. Starting at kLimits
    // also skips reselect(), which would replace the selection just restored, and it brings the
    // page back into range if the last page has vanished.
    refresh(p, kLimits);
}

void takeIntoClipboard(Program& p, int first, int count, int operation)
{
    BrowserState& b = p.browser;
    // The entries are copied, so the clipboard outlives a change of folder; their own folder is
    // kept beside them because an entry holds just a name. Callers must make sure that
    // first..first + count - 1 lies inside the list.
    b.clipboard.assign(b.entries.begin() + first, b.entries.begin() + first + count);
    b.clipboardFolder = b.currentFolder;
    b.clipboardOperation = operation;
}

bool pasteAllowed(const BrowserState& b)
{
    // Cut entries cannot be pasted into the folder they came from, as that would move them onto
    // themselves. Copied ones can, and paste() then finds them a free name.
    return !b.clipboard.empty() && int(b.entries.size()) < kEntryCapacity &&
           !(b.clipboardOperation == kClipboardCut && b.clipboardFolder == b.currentFolder);
}

void paste(Program& p)
{
    BrowserState& b = p.browser;
    if (!pasteAllowed(b))
        return;
    bool cut = b.clipboardOperation == kClipboardCut;
    std::filesystem::path here = platform::resolvedPath(b.currentFolder);
    bool stopped = false;
    for (const Entry& e : b.clipboard) {
        std::filesystem::path from = pathIn(p, b.clipboardFolder, e.name, e.isFolder());
        platform::FolderEntry status;
        // The source may have vanished since it was taken, or something of the other type may now
        // bear its name; both count as gone. Clearing the clipboard destroys the entry that e
        // refers to, so the loop has to be left at once without touching e again.
        if (!platform::entryStatus(from, status) || status.isFolder != e.isFolder()) {
            program::postMessage(p, kPasteSourceGone);
            clearClipboard(b);
            stopped = true;
            break;
        }
        // A folder cannot be pasted into itself or anything below it: copying /a into /a/b would
        // have the copy contain its own target. Both sides are resolved first, so two spellings of
        // one place compare as equal.
        if (e.isFolder() && sameOrInside(here, platform::resolvedPath(from))) {
            program::postMessage(p, kPasteIntoItself);
            stopped = true;
            break;
        }
        if (int(b.entries.size()) >= kEntryCapacity) { // checked for every entry pasted
            program::postMessage(p, kTooManyFiles);
            stopped = true;
            break;
        }
        if (cut && protectedPath(p, from)) {
            ui::showNotice(p, kProtectedFolder, 0);
            stopped = true;
            break;
        }
        // Names are tried against the disk, not the list, because the listing can omit files that
        // the filter or the validity check left out. An empty result means that no free name was
        // found.
        std::string name = pasteName(e.name, [&](const std::string& n) {
            return platform::anythingAt(pathIn(p, b.currentFolder, n, e.isFolder()));
        });
        if (name.empty()) {
            program::postMessage(p, kPasteNamesTaken);
            stopped = true;
            break;
        }
        std::filesystem::path to = pathIn(p, b.currentFolder, name, e.isFolder());
        if (cut ? b.fileOps.move(from, to) : b.fileOps.copy(from, to)) {
            program::postMessage(p, cut ? kMoveFailed : kCopyFailed);
            stopped = true;
            break;
        }
        // The pasted entry keeps its type and tag but takes size and dates from the new file. If
        // these cannot be read, the values of the source stay.
        Entry added = e;
        added.name = name;
        platform::FolderEntry now;
        if (platform::entryStatus(to, now)) {
            added.size = now.size;
            added.created = now.created;
            added.modified = now.modified;
        }
        b.entries.push_back(added);
        b.unusable.push_back(false);
    }
    if (stopped) {
        // An interrupted paste may have moved or copied some entries already, so the folder is
        // read anew.
        refresh(p, kRelist);
        return;
    }
    // Moved entries no longer exist at their old place, so the clipboard is emptied. After a copy
    // it stays filled and can be pasted again.
    if (cut)
        clearClipboard(b);
    refresh(p, kLimits);
}

void rename(Program& p)
{
    BrowserState& b = p.browser;
    std::string name = ui::extraText(p, kRenameField);
    // The entry being renamed is the one captured when the prompt opened, not the one clicked now.
    // It stays pending through every refusal below, so kRenameAgain can reopen the field for the
    // same entry; success clears it.
    if (b.pending.names.size() != 1 || b.pending.folder != b.currentFolder)
        return;
    const std::string old = b.pending.names[0];
    bool isFolder = b.pending.folders[0];
    if (name.empty() || name == old)
        return;
    if (!nameAllowed(name)) {
        ui::showNotice(p, kNameRefused, kRenameAgain);
        return;
    }
    std::filesystem::path from = pathIn(p, b.currentFolder, old, isFolder);
    std::filesystem::path to = pathIn(p, b.currentFolder, name, isFolder);
    if (protectedPath(p, from)) {
        ui::showNotice(p, kProtectedFolder, 0);
        return;
    }
    // An entry of that exact name is another one: never replaced. (A name that differs
    // only in letter case may be this very entry on a case-blind disk; the rename
    // itself refuses it when it is not.)
    bool caseOnly = name.size() == old.size() &&
                    std::equal(name.begin(), name.end(), old.begin(), [](char x, char y) {
                        // The cast matters for UTF-8 text: bytes from 0x80 up may be negative as
                        // char, and std::tolower is undefined for such values.
                        return std::tolower((unsigned char)x) == std::tolower((unsigned char)y);
                    });
    int exists = isFolder ? kFolderExists : kFileExists;
    if (platform::anythingAt(to) && !caseOnly) {
        ui::showErrorBox(p, 0, 0, exists, kRenameAgain);
        return;
    }
    std::error_code ec = b.fileOps.rename(from, to);
    // The check above can be passed by a case-only change or overtaken by another program, so a
    // name found taken by the rename itself gets the same message and another try.
    if (ec == std::errc::file_exists) {
        ui::showErrorBox(p, 0, 0, exists, kRenameAgain);
        return;
    }
    if (ec) {
        program::postMessage(p, kRenameFailed);
        refresh(p, kRelist);
        return;
    }
    int e = findEntry(b.entries, old, isFolder);
    if (e >= 0)
        b.entries[std::size_t(e)].name = name;
    // The remembered file follows its new name; otherwise reselect() would search for one that no
    // longer exists.
    if (!isFolder && b.lastName == old && b.lastFolder == b.currentFolder)
        b.lastName = name;
    b.pending = {};
    // The entry keeps its position and the number of entries is unchanged, so redrawing the faces
    // is enough.
    refresh(p, kFaces);
}

void createFolder(Program& p)
{
    BrowserState& b = p.browser;
    std::string name = ui::extraText(p, kNewFolderField);
    if (name.empty())
        return;
    if (!nameAllowed(name)) {
        ui::showNotice(p, kNameRefused, kNewFolderAgain);
        return;
    }
    if (int(b.entries.size()) >= kEntryCapacity) {
        program::postMessage(p, kTooManyFiles);
        return;
    }
    std::filesystem::path folder = b.currentFolder / name;
    if (platform::anythingAt(folder)) {
        ui::showErrorBox(p, 0, 0, kFolderExists, kNewFolderAgain);
        return;
    }
    if (b.fileOps.makeFolder(folder)) {
        program::postMessage(p, kFolderFailed);
        return;
    }
    platform::FolderEntry status;
    platform::entryStatus(folder, status);
    b.entries.push_back(Entry{name, kFolderTag, 0, status.created, status.modified});
    b.unusable.push_back(false);
    // The new folder stands at the end of the list, so its index and page follow from the size.
    // The refresh starts at kLimits because reselect() would drop this selection.
    b.selected = int(b.entries.size()) - 1;
    b.scrollRow = b.selected / b.itemsPerPage;
    refresh(p, kLimits);
}

} // namespace

bool protectedPath(const Program& p, const std::filesystem::path& path)
{
    std::filesystem::path target = platform::resolvedPath(path);
    const app::Folders& f = p.folders;
    for (const std::filesystem::path& kept :
         {platform::homeFolder(), f.user, f.userData, f.pictures, f.saveData, f.data, f.program}) {
        // An unknown folder comes as an empty path and protects nothing.
        if (kept.empty())
            continue;
        // The folder itself, or any folder above it.
        if (sameOrInside(platform::resolvedPath(kept), target))
            return true;
    }
    return false;
}

void prepareMenu(Program& p)
{
    BrowserState& b = p.browser;
    bool clicked = validEntry(b, b.clicked);
    // unusable is indexed only after the clicked entry has proved valid; the clicked index is -1
    // when the menu was opened from its button.
    bool usable = clicked && !b.unusable[std::size_t(b.clicked)];
    bool range = clicked && validEntry(b, b.selected) && b.selected != b.clicked;
    bool roomLeft = int(b.entries.size()) < kEntryCapacity;
    ui::enableButton(p, kOpenEntry, usable && !(b.entries[std::size_t(b.clicked)].isFolder() && b.restriction == 2));
    for (int code : {kRenamePrompt, kDeleteEntry, kCopyEntry, kCutEntry})
        ui::enableButton(p, code, clicked);
    for (int code : {kRangeDelete, kRangeCopy, kRangeCut})
        ui::enableButton(p, code, range);
    ui::enableButton(p, kPaste, pasteAllowed(b));
    ui::enableButton(p, kNewFolderPrompt, roomLeft);
    ui::enableButton(p, kMoveMenu, b.restriction != 2);
    ui::enableButton(p, kMenuUserFolder, b.restriction != 2 && !atUserFolder(p));
    ui::enableButton(p, kMenuUserFolder + 1, b.restriction != 2);
    ui::enableButton(p, kMenuUserFolder + 2, b.restriction != 2);
    ui::enableButton(p, kMenuFileDialog, fileDialogAvailable(p));
    int group = ui::isButton(p.ui, kFirstSort) ? p.ui.buttons[kFirstSort].radioGroup : 0;
    // Sort orders 1 to 5 map to the buttons 126 to 130, so order 3 marks button 128. With order 0
    // no sort button is named.
    ui::selectRadio(p, group, b.sortOrder > 0 ? kFirstSort + b.sortOrder - 1 : 0);
}

// Returns true for every code that belongs to the entry menu, even if the state allowed no action.
// browserCommand() offers a code to openSaveAnswer() only after false.
bool entryCommand(Program& p, int code)
{
    BrowserState& b = p.browser;
    switch (code) {
    case kRenamePrompt:
    case kRenameAgain:
        // A first prompt captures the clicked entry and offers its present name. A repeated one
        // keeps the captured entry and the text already typed, so a refused name can be corrected.
        if (code == kRenamePrompt) {
            if (!validEntry(b, b.clicked))
                return true;
            capture(b, b.clicked, 1);
        }
        if (b.pending.names.size() == 1)
            prompt(p, kRenameField, code == kRenamePrompt ? b.pending.names[0] : ui::extraText(p, kRenameField));
        return true;
    case kRenameField: rename(p); return true;
    case kDeleteEntry: askDelete(p); return true;
    case kDeleteYes:
    case kRangeDeleteYes: deleteCaptured(p); return true;
    case kRangeDelete: askRangeDelete(p); return true;
    case kCopyEntry:
    case kCutEntry:
        if (validEntry(b, b.clicked))
            takeIntoClipboard(p, b.clicked, 1, code == kCopyEntry ? kClipboardCopy : kClipboardCut);
        return true;
    case kRangeCopy:
    case kRangeCut:
        if (validEntry(b, b.clicked) && validEntry(b, b.selected)) {
            EntryRange r = rangeBetween(b.selected, b.clicked);
            takeIntoClipboard(p, r.first, r.count, code == kRangeCopy ? kClipboardCopy : kClipboardCut);
        }
        return true;
    case kPaste: paste(p); return true;
    case kNewFolderPrompt:
    case kNewFolderAgain:
        prompt(p, kNewFolderField, code == kNewFolderPrompt ? std::string() : ui::extraText(p, kNewFolderField));
        return true;
    case kNewFolderField: createFolder(p); return true;
    default: return false;
    }
}

} // namespace browser
