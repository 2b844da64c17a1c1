// Between the two halves of the materials screen: its button numbers and the list half
// (list commands with their questions, the entry menu, paging that keeps the cursor in
// view). Used only by the screen itself.
#pragma once

#include "material/material.h"
#include "material/material_files.h"
#include "raster/surface.h"

struct Program;

namespace menu {

// Buttons of layout 5 that both halves of the screen use.
enum MaterialsButton : int {
    kPickColour1 = 4,
    kPickColour2 = 7,
    kPreviousPage = 130,
    kPageSlider = 131,
    kNextPage = 132,
    kEntryMenu = 133,
    kResetButton = 134,
    kHelpButton = 135,
    kOkButton = 136,
    kCancelButton = 137,
    kFirstKind = 138,        // 138..147
    kFirstFormat = 148,      // 148..154
    kFirstOrientation = 155, // 155..162
    kCopyToColour2 = 163,
    kSwapFromColour1 = 164,
    kCopyToColour1 = 165,
    kSwapFromColour2 = 166,
    kFirstSlider = 167,      // opacity 1, brightness 1, opacity 2, brightness 2
    kInsertAtCursor = 171,
    kStoreAtCursor = 172,
    kAppend = 173,
    kSearch = 174,
    kSortList = 175,
    kRemoveDuplicates = 176,
    kResetList = 177,
    kReloadList = 178,
    kSaveList = 179,
    kSetCursor = 180,
    kClearCursor = 181,
    kInsertHere = 182,
    kStoreHere = 183,
    kDeleteHere = 184,
    kMoveToHead = 188,
    kMoveToEnd = 189,
    kCopyToHead = 190,
    kCopyToEnd = 191,
    kMoveCursorHere = 192,
    kCopyCursorHere = 193,
    kOverwriteWithCursor = 194,
    kSwapWithCursor = 195,
    kRangeInsert = 196,
    kRangeStore = 197,
    kRangeDelete = 198,
    kRangeCopy = 199,
    kRangeMoveToHead = 200,
    kRangeMoveToEnd = 201,
    kRangeCopyToHead = 202,
    kRangeCopyToEnd = 203,
    kFirstTexture = 204,     // 204..503, 50 per textured kind
    kLastTexture = 503,
    kFirstAnswer = 601,      // "yes" of the questions of commands 175..179
    kSaveKeepingBackup = 606, // "yes" of the question before saving over a file that held more
};

// Tells the player what reading the user's list file found: records it could not take,
// values it held to their ranges, a file too large to be a list (nothing when sound).
void reportListRead(Program& p, const material::MaterialFileRead& r);

// Commands 130..133, 171..203 and the answers; false when b is none of them.
bool listCommand(Program& p, int b);
// The clicked entry's menu: which of its entries are usable.
void prepareEntryMenu(Program& p);
// The page showing entry e becomes the page (nothing for -1).
void showPageOf(Program& p, int e);
// The first entry equal to the edited material becomes the cursor, its page shown;
// no cursor when there is none.
void searchEdited(Program& p);
// Draws the cells of the page, the page controls and the list's counts.
void refreshListPage(Program& p);

} // namespace menu
