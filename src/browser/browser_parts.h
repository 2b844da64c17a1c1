// What the browser's files share among themselves: the button and answer codes, the
// refresh levels and the operations each file offers the others.
#pragma once

#include "program/browser_state.h"

#include <filesystem>
#include <string>

struct Program;

namespace browser {

// Button codes of layout 8.
enum Code : int {
    kFirstLongEntry = 2,   // 2..57
    kFirstShortEntry = 58, // 58..85
    kPageUp = 86,
    kScrollBar = 87,
    kPageDown = 88,
    kMenuButton = 89,
    kParentFolder = 90,
    kNameField = 91,
    kOk = 92,
    kCancel = 93,
    kFilterAll = 94,       // 95..106 base garments 1..12
    kOpenEntry = 107,
    kOpenEntryDouble = 108,
    kRenamePrompt = 109,
    kDeleteEntry = 110,
    kCopyEntry = 111,
    kCutEntry = 112,
    kRenameField = 114,
    kRangeDelete = 115,
    kRangeCopy = 116,
    kRangeCut = 117,
    kNewFolderPrompt = 118,
    kPaste = 119,
    kCloseMenu = 120,
    kSwitchView = 121,
    kSwitchAbsolute = 122,
    kFileDialog = 124,
    kNewFolderField = 125,
    kFirstSort = 126,      // 126..130
    kUserFolder = 131,
    kDocuments = 132,
    kDesktop = 133,
    kSortMenu = 134,
    kMoveMenu = 135,
    kMenuUserFolder = 136, // 136..138 as 131..133, from the menu
    kMenuFileDialog = 139,
    // Answers of the message boxes.
    kOverwriteYes = 200,
    kDuplicateYes = 201,
    kDuplicateNo = 202,
    kDeleteYes = 203,
    kSavedOk = 204,
    kRangeDeleteYes = 205,
    kRenameAgain = 206,
    kNewFolderAgain = 207,
};

// Refresh levels: each does its own step and every step after it.
enum Level : int {
    kRelist = 0,
    kReselect = 1,
    kLimits = 2,
    kFaces = 3,
    kDetail = 4,
    kPreviews = 5,
};

// Message requests (string 400 + k) and notices (string 300 + k).
constexpr int kTooManyFiles = 49, kFolderFailed = 50, kPathTooLong = 51, kPickMissing = 52;
constexpr int kPasteSourceGone = 53, kPasteIntoItself = 54, kPasteNamesTaken = 55;
constexpr int kCopyFailed = 56, kMoveFailed = 57, kRenameFailed = 58, kDeleteFailed = 59;
constexpr int kEntriesLeftOut = 60, kInvalidFiles = 62, kFolderMissing = 72;
constexpr int kFileExists = 69, kFolderExists = 70;
constexpr int kOverwriteQuestion = 2, kDeleteFileQuestion = 3, kRangeQuestion = 35;
constexpr int kEmptyFolderQuestion = 36; // 36..39 by what the folder holds
constexpr int kSavedNotice = 40, kDuplicateQuestion = 41;
constexpr int kNameRefused = 66, kRangeWithFolders = 67, kProtectedFolder = 68;

constexpr int kEntryHint = 1330; // hints 3330.. are set by the screen

void refresh(Program& p, int level);
int pageColumns(const BrowserState& b);     // 8 or 4
bool goingUpAllowed(const Program& p);
bool atUserFolder(const Program& p);
std::filesystem::path pathOf(const Program& p, const Entry& e);
// The entry of a page position, or -1.
int entryAt(const BrowserState& b, int position);
// Ends the browser: OK or cancel.
void endBrowser(Program& p, bool ok);
// Opens the folder an entry names, or changes to a folder (checks the path limit).
void enterFolder(Program& p, const std::filesystem::path& folder, bool absolute);

// browser_view.cpp: the pictures of the screen.
// The layout's picture with the title, the design and the labels (once per start).
void drawStaticParts(Program& p);
// Levels 3 to 5: the entry faces, the detail panel, the previews still waiting.
void drawFromLevel(Program& p, int level);
// The open menu levels stand on a panel of their own.
void paintBrowser(Program& p);

// browser_entries.cpp: the entry menu and what it does to files.
void prepareMenu(Program& p);
bool entryCommand(Program& p, int code);
// Whether the path may not be deleted, moved or renamed (the home, user and data
// folders and every folder above them).
bool protectedPath(const Program& p, const std::filesystem::path& path);

// open_save.cpp: the operation with the typed or chosen name.
void performOk(Program& p, const std::string& name);
bool openSaveAnswer(Program& p, int code);
void showFileDialog(Program& p);
bool fileDialogAvailable(const Program& p);
// The header value of a file of the kind (the picture check for pictures), -1 when invalid.
int fileTag(const std::filesystem::path& file, int kind);
// Draws the design in memory (kinds 1..3) at (24, 124).
void drawDesign(Program& p);

} // namespace browser
