// The list half of the materials screen: the list page with its cells and paging, the
// list commands and their questions (sort, duplicates, reset, reload, save), and the
// entry menu of a clicked cell with its two-point and range operations.
#include "menu/materials_screen_list.h"

#include "base/string_table.h"
#include "material/material_files.h"
#include "material/material_list.h"
#include "menu/materials_screen.h"
#include "program/program.h"
#include "program/save_failure.h"
#include "program/screen_protocol.h"
#include "raster/text.h"
#include "ui/layout.h"
#include "ui/material_swatch.h"
#include "ui/message_box.h"
#include "ui/submenu.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace menu {

namespace {

// Questions 308..312 (text 300 + k) of commands 175..179, and the notice after saving.
constexpr int kFirstQuestion = 8;
constexpr int kSavedNotice = 13;
constexpr int kAnswerYes = 1, kAnswerNo = 2; // the answer selected when the box opens
// The user's list file held records the list lost on reading: question 383 before
// saving over it, and the notices of what reading found.
constexpr int kKeepBackupQuestion = 83;
constexpr int kLostRecordsNotice = 81, kRepairedNotice = 82, kTooLargeNotice = 84;

constexpr int kPageText = 1310, kCountText = 1311;
constexpr int kTextFont = 1;
constexpr int kPageTextX = 992, kPageTextY = 30; // right end, middle of the list's title row
constexpr int kPageTextLeft = 816, kPageTextTop = 18, kPageTextHeight = 24;

material::MaterialList& listOf(Program& p) { return p.materials.list; }
// Signed, so that entry numbers and page sums can be compared with -1, which stands for no entry.
int sizeOf(Program& p) { return int(p.materials.list.entries.size()); }
// Turns down both the -1 of "none" and a number left over from a time when the list was longer.
bool validEntry(Program& p, int e) { return e >= 0 && e < sizeOf(p); }

// The page stays where it is, within the pages the list has now.
void clampPage(Program& p)
{
    MaterialsScreen& m = p.materialsScreen;
    // std::clamp needs its upper bound to be no less than the lower, so this relies on listPages
    // giving at least 1, even for an empty list.
    m.page = std::clamp(m.page, 0, listPages(sizeOf(p)) - 1);
}

// After every change of the list: the clicked entry is spent and the page redrawn.
void listChanged(Program& p)
{
    // After an insertion, removal or sort the old number may stand for another record, so no later
    // entry command may use it.
    p.materialsScreen.clicked = -1;
    clampPage(p);
    refreshMaterialsScreen(p);
}

// An insertion the list refused because it is full.
void refuseWhenFull(Program& p, bool inserted)
{
    // Takes the result of the insert, append and copy calls directly; false means the record did
    // not go in.
    if (!inserted)
        program::postMessage(p, material::kListFullMessage);
}

// The question of command b (175..179) with its "yes" answer.
void ask(Program& p, int b)
{
    // Question and answer run in step with the commands: 177 gives i = 2, so question 10 and
    // answer button 603, which listCommand turns back into 177.
    int i = b - kSortList;
    int selected = b == kSaveList ? kAnswerYes : kAnswerNo; // only saving keeps what the list holds
    ui::showQuestion(p, 0, 0, kFirstQuestion + i, kFirstAnswer + i, 0, selected);
}

void answerYes(Program& p, int b);

} // namespace

void reportListRead(Program& p, const material::MaterialFileRead& r)
{
    // At most one notice is shown, the gravest first: a file with both lost and repaired records
    // reports only the loss.
    if (r.tooLarge)
        ui::showNotice(p, kTooLargeNotice, 0);
    else if (r.lostRecords())
        ui::showNotice(p, kLostRecordsNotice, 0);
    else if (r.repaired > 0)
        ui::showNotice(p, kRepairedNotice, 0);
}

namespace {

void reloadList(Program& p)
{
    // Set by loadWorkingList; the result of the read is reported only when it comes back true.
    bool own = false;
    material::MaterialFileRead r = material::loadWorkingList(p.materials, p.folders.data, p.folders.user, own);
    if (own)
        reportListRead(p, r);
}

void answerYes(Program& p, int b)
{
    material::MaterialList& l = listOf(p);
    const app::Folders& f = p.folders;
    // Cases that break go on to search for the edited material and redraw. Sorting returns before
    // that, as it shows the first page and not the page of a match.
    switch (b) {
    case kSortList:
        material::sortList(l);
        p.materialsScreen.page = 0;
        listChanged(p);
        return;
    case kRemoveDuplicates: material::removeDuplicates(l); break;
    case kResetList: material::loadMaterialList(material::initialListFile(f.data), l); break;
    case kReloadList: reloadList(p); break;
    case kSaveList:
        // The first "yes" only leads to a second question here. Nothing has changed yet, so it
        // returns without a redraw; the second "yes" comes back as kSaveKeepingBackup.
        if (p.materials.userFileHoldsMore) {
            ui::showQuestion(p, 0, 0, kKeepBackupQuestion, kSaveKeepingBackup, 0, kAnswerNo);
            return;
        }
        // A failed write is reported with its reason; the old file is left as it was.
        if (base::WriteResult r = material::saveMaterialList(material::userListFile(f.user), l))
            ui::showNotice(p, kSavedNotice, 0);
        else
            program::postSaveFailure(p, kSaveFailedMessage, r.error);
        break;
    case kSaveKeepingBackup:
        if (base::WriteResult r = material::saveMaterialListKeepingBackup(f.user, l)) {
            // Cleared only once the write succeeded; after a failure the next save asks about the
            // backup again.
            p.materials.userFileHoldsMore = false;
            ui::showNotice(p, kSavedNotice, 0);
        } else {
            program::postSaveFailure(p, kSaveFailedMessage, r.error);
        }
        break;
    default: return;
    }
    // The list may have been replaced or shortened, so the cursor is found anew from the edited
    // material instead of keeping its old number. This must precede listChanged, which draws
    // cursor and page.
    searchEdited(p);
    listChanged(p);
}

void cursorCommand(Program& p, int b)
{
    material::MaterialList& l = listOf(p);
    const material::MaterialRecord& e = p.materialsScreen.edited;
    // Without a usable cursor both inserting and storing fall back to appending, so the edited
    // material is still taken while there is room.
    bool hasCursor = validEntry(p, l.cursor);
    switch (b) {
    case kInsertAtCursor:
        refuseWhenFull(p, hasCursor ? material::insertEntry(l, l.cursor, e) : material::appendEntry(l, e));
        break;
    case kStoreAtCursor:
        if (hasCursor)
            l.entries[std::size_t(l.cursor)] = e;
        else
            refuseWhenFull(p, appendEntry(l, e));
        break;
    case kAppend: refuseWhenFull(p, appendEntry(l, e)); break;
    case kSearch: searchEdited(p); break;
    default: return;
    }
    listChanged(p);
}

// Commands of the entry menu on the clicked entry c (the cursor, if any, is the other end).
void entryCommand(Program& p, int b)
{
    material::MaterialList& l = listOf(p);
    // Copied, because listChanged resets the field at the end.
    int c = p.materialsScreen.clicked;
    if (!validEntry(p, c))
        return;
    // Refers to the screen's own record and not to one inside the list, so it stays valid when an
    // insertion makes the vector reallocate.
    const material::MaterialRecord& e = p.materialsScreen.edited;
    int n = sizeOf(p), cur = l.cursor;
    bool twoPoints = validEntry(p, cur) && cur != c;
    // Worked out even without a second point, but used only by the cases behind the twoPoints
    // test.
    EntryRange r = entryRange(l, c);
    switch (b) {
    case kSetCursor: l.cursor = c; break;
    case kClearCursor: l.cursor = -1; break;
    case kInsertHere: refuseWhenFull(p, material::insertEntry(l, c, e)); break;
    case kStoreHere: l.entries[std::size_t(c)] = e; break;
    case kDeleteHere: material::removeEntries(l, c, 1); break;
    // Targets of moves and copies are gaps counted before the operation: 0 lies before the first
    // entry, n behind the last. Moves keep the number of entries, so they need no check for a full
    // list.
    case kMoveToHead: material::moveEntries(l, c, 1, 0); break;
    case kMoveToEnd: moveEntries(l, c, 1, n); break;
    case kCopyToHead: refuseWhenFull(p, material::copyEntries(l, c, 1, 0)); break;
    case kCopyToEnd: refuseWhenFull(p, copyEntries(l, c, 1, n)); break;
    default:
        // The remaining commands need a cursor apart from the clicked entry. Returning here leaves
        // the clicked entry set and draws nothing.
        if (!twoPoints)
            return;
        switch (b) {
        // The cursor's entry ends up at the clicked place, on either side of it.
        case kMoveCursorHere: moveEntries(l, cur, 1, cur < c ? c + 1 : c); break;
        // The copy goes in at c, ahead of the clicked entry, which moves one place back.
        case kCopyCursorHere: refuseWhenFull(p, copyEntries(l, cur, 1, c)); break;
        case kOverwriteWithCursor: l.entries[std::size_t(c)] = l.entries[std::size_t(cur)]; break;
        case kSwapWithCursor: std::swap(l.entries[std::size_t(c)], l.entries[std::size_t(cur)]); break;
        case kRangeInsert: {
            // One copy of the edited material for each entry of the range, put in ahead of it: a
            // range of 4 gains 4 new entries and keeps its own.
            std::vector<material::MaterialRecord> copies(std::size_t(r.count), e);
            refuseWhenFull(p, material::insertEntries(l, r.first, copies.data(), r.count));
            break;
        }
        case kRangeStore:
            // Overwrites in place, so the size stays the same and the list cannot turn out full.
            std::fill_n(l.entries.begin() + r.first, r.count, e);
            break;
        case kRangeDelete: removeEntries(l, r.first, r.count); break;
        // The copy lands directly behind the range: first 2 and count 3 give target 5.
        case kRangeCopy: refuseWhenFull(p, copyEntries(l, r.first, r.count, r.first + r.count)); break;
        case kRangeMoveToHead: moveEntries(l, r.first, r.count, 0); break;
        case kRangeMoveToEnd: moveEntries(l, r.first, r.count, n); break;
        case kRangeCopyToHead: refuseWhenFull(p, copyEntries(l, r.first, r.count, 0)); break;
        case kRangeCopyToEnd: refuseWhenFull(p, copyEntries(l, r.first, r.count, n)); break;
        default: return;
        }
    }
    listChanged(p);
}

void drawPageText(Program& p)
{
    // The old text is wiped by copying its strip, x 816 to 991 and y 18 to 41, back from the clean
    // picture; otherwise new figures would be drawn over the old ones. Without a clean picture
    // this step is skipped.
    const MaterialsScreen& m = p.materialsScreen;
    raster::Surface& screen = p.surfaces.screen;
    if (m.clean.width > 0)
        raster::blockCopy(screen, kPageTextLeft, kPageTextTop, kPageTextX - kPageTextLeft, kPageTextHeight,
                          m.clean, kPageTextLeft, kPageTextTop);
    std::string text = ui::formatMessage(base::text(p.strings, kPageText), m.page + 1, listPages(sizeOf(p)));
    text += "　" + ui::formatMessage(base::text(p.strings, kCountText), sizeOf(p), 0);
    raster::drawText(p.fonts, screen, text, kPageTextX, kPageTextY, 6, kTextFont, p.ui.theme.text);
}

} // namespace

bool listCommand(Program& p, int b)
{
    MaterialsScreen& m = p.materialsScreen;
    if (b >= kFirstAnswer && b < kFirstAnswer + 5) {
        // Maps 601..605 back to 175..179. Button 606 has no command of its own in that row and is
        // passed on as it is.
        answerYes(p, kSortList + b - kFirstAnswer);
    } else if (b == kSaveKeepingBackup) {
        answerYes(p, b);
    } else if (b == kPreviousPage || b == kNextPage) {
        // May step to -1 or past the last page; clampPage brings it back.
        m.page += b == kPreviousPage ? -1 : 1;
        clampPage(p);
        refreshListPage(p);
    } else if (b == kPageSlider) {
        m.page = ui::buttonValues(p, kPageSlider).value1;
        clampPage(p);
        refreshListPage(p);
    } else if (b == kEntryMenu) {
        // The cursor's entry is the clicked one; its menu opens beside this button.
        m.clicked = validEntry(p, listOf(p).cursor) ? listOf(p).cursor : -1;
        // Still true: the button belongs to the list even when there is no entry to open a menu
        // for.
        if (m.clicked < 0)
            return true;
        prepareEntryMenu(p);
        ui::openSubmenu(p, 0);
    } else if (b >= kInsertAtCursor && b <= kSearch) {
        cursorCommand(p, b);
    } else if (b >= kSortList && b <= kSaveList) {
        ask(p, b);
    } else if (b >= 185 && b <= 187) {
        // Must be tested before the next branch, whose span 180..203 includes these numbers;
        // entryCommand has no case for them.
        ui::openSubmenu(p, 0); // copy and move, two points, range
    } else if (b >= kSetCursor && b <= kRangeCopyToEnd) {
        entryCommand(p, b);
    } else {
        return false;
    }
    return true;
}

void prepareEntryMenu(Program& p)
{
    material::MaterialList& l = listOf(p);
    int c = p.materialsScreen.clicked;
    if (!validEntry(p, c))
        return;
    int n = sizeOf(p), cur = l.cursor;
    const material::MaterialRecord& here = l.entries[std::size_t(c)];
    bool twoPoints = validEntry(p, cur) && cur != c;
    // The twoPoints test comes first, so the list is never indexed with a missing cursor.
    // Overwriting or swapping equal records would change nothing, hence both are switched off
    // below.
    bool same = twoPoints && material::materialsEqual(l.entries[std::size_t(cur)], here);
    EntryRange r = entryRange(l, c);
    auto enable = [&p](int b, bool on) { ui::enableButton(p, b, on); };
    enable(kSetCursor, c != cur);
    enable(kClearCursor, c == cur);
    enable(kStoreHere, !materialsEqual(here, p.materialsScreen.edited));
    enable(kMoveToHead, c > 0);
    enable(kCopyToHead, c > 0);
    enable(kMoveToEnd, c < n - 1);
    enable(kCopyToEnd, c < n - 1);
    enable(186, twoPoints);
    enable(187, twoPoints);
    enable(kMoveCursorHere, twoPoints);
    enable(kCopyCursorHere, twoPoints);
    enable(kOverwriteWithCursor, twoPoints && !same);
    enable(kSwapWithCursor, twoPoints && !same);
    // Relies on the four range commands 196..199 being numbered without a gap.
    for (int b = kRangeInsert; b <= kRangeCopy; ++b)
        enable(b, twoPoints);
    // With 10 entries, a range of 4 starting at 6 reaches the end, as 6 + 4 = 10.
    bool atHead = r.first == 0, atEnd = r.first + r.count >= n;
    enable(kRangeMoveToHead, twoPoints && !atHead);
    enable(kRangeCopyToHead, twoPoints && !atHead);
    enable(kRangeMoveToEnd, twoPoints && !atEnd);
    enable(kRangeCopyToEnd, twoPoints && !atEnd);
}

void showPageOf(Program& p, int e)
{
    // The test matters: -1 divided by the number of cells rounds to 0 and would jump to the first
    // page.
    if (e >= 0)
        p.materialsScreen.page = e / kListPageCells;
    clampPage(p);
}

void searchEdited(Program& p)
{
    // Changes only cursor and page; the callers redraw through listChanged.
    material::MaterialList& l = listOf(p);
    l.cursor = material::findEntry(l, p.materialsScreen.edited);
    showPageOf(p, l.cursor);
}

void refreshListPage(Program& p)
{
    // Under another layout the same button numbers would belong to a different screen.
    if (p.ui.layoutNumber != kMaterialsScreenLayout)
        return;
    MaterialsScreen& m = p.materialsScreen;
    const material::MaterialList& l = listOf(p);
    clampPage(p);
    int n = sizeOf(p), pages = listPages(n);
    raster::Surface scratch = raster::makeSurface(ui::kSwatchSize, ui::kSwatchSize);
    for (int i = 0; i < kListPageCells; ++i) {
        int b = kFirstListCell + i, e = m.page * kListPageCells + i;
        if (!ui::isButton(p.ui, b))
            continue;
        // On a last page that is not full, the cells behind the final entry are hidden.
        ui::showButton(p, b, e < n);
        if (e < n)
            ui::drawFaceSwatch(p, b, l.entries[std::size_t(e)], scratch);
    }
    // A cursor of -1 gives a negative number on every page, so it selects no cell, just like a
    // cursor on another page.
    int onPage = l.cursor - m.page * kListPageCells;
    int group = ui::isButton(p.ui, kFirstListCell) ? p.ui.buttons[kFirstListCell].radioGroup : 0;
    ui::selectRadio(p, group, onPage >= 0 && onPage < kListPageCells ? kFirstListCell + onPage : 0);
    // Pages count from 0, so the maximum is pages - 1. It is held to at least 1 for a single page,
    // where the slider is disabled anyway.
    if (ui::isButton(p.ui, kPageSlider))
        p.ui.buttons[kPageSlider].maximum1 = std::int16_t(std::max(1, pages - 1));
    ui::setButtonValues(p, kPageSlider, m.page, 0);
    ui::enableButton(p, kPageSlider, pages > 1);
    ui::enableButton(p, kPreviousPage, m.page > 0);
    ui::enableButton(p, kNextPage, m.page < pages - 1);
    // The same condition under which listCommand opens the menu.
    ui::enableButton(p, kEntryMenu, validEntry(p, l.cursor));
    ui::enableButton(p, kSearch, n > 0);
    ui::enableButton(p, kSortList, n > 1);
    ui::enableButton(p, kRemoveDuplicates, n > 1);
    drawPageText(p);
    // Comes last, once every button has been shown, hidden, enabled or disabled for this page.
    ui::rebuildHitGrid(p, false);
}

} // namespace menu
