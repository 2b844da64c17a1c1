// The file browser's state in the program record: what a caller asks of it (the kind,
// the operation and the caller's options), what it hands back, the per-kind view it
// remembers for the run, and its working state while screen 5 is shown. The screen is
// in src/browser; callers reach it only through the request functions of
// program/browser_request.h.
#pragma once

#include "anim/animation_rows.h"
#include "files/accessory_file.h"
#include "platform/file_ops.h"
#include "raster/surface.h"
#include "wardrobe/makeup.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace browser {

// The file kinds the browser lists, by their numbers.
enum FileKind : int {
    kKindGarments = 1,      // .qxd
    kKindAccessories = 2,   // .acc
    kKindMakeup = 3,        // .skn
    kKindAnimationEdit = 4, // .ane
    kKindAnimationPlay = 5, // .anp
    kKindPicture = 6,       // .bmp
};
constexpr int kKindCount = 6;

enum Operation : int {
    kOperationSave = 0,
    kOperationOpen = 1,
    kOperationAppend = 2, // garments only
    kOperationPick = 3,   // a name for the caller; nothing is read or written
};

constexpr int kEntryCapacity = 1000; // entries of a listing and of the clipboard
constexpr int kFolderTag = -1;       // an entry's tag when it is a folder
constexpr int kLongItemsPerPage = 56;
constexpr int kShortItemsPerPage = 28;
constexpr int kNameLimit = 32;       // characters of a typed file or folder name
constexpr std::size_t kPathLimit = 1024; // bytes of a folder path the browser enters

// One entry of a listing: a folder, or a file of the listed kind without its extension.
struct Entry {
    std::string name;
    std::int16_t tag = kFolderTag; // -1 folder; a file's header value; a picture's 0 (1024 x 768) or 1
    std::uint64_t size = 0;        // bytes of a file
    std::int64_t created = 0;      // seconds since the epoch; the modification time where the system keeps none
    std::int64_t modified = 0;
    bool isFolder() const { return tag == kFolderTag; }
};

// The caller's options (each one of the option letters): -1 or empty keeps the default.
struct BrowserOptions {
    int screenAfterOk = -1;     // "O": default the calling screen
    int argumentAfterOk = -1;   // "o": default 0
    int screenAfterCancel = -1; // "C"
    int argumentAfterCancel = -1; // "c"
    int fixedGarment = 0;       // "W": 1..12 restricts saving and appending to that garment
    int restriction = 0;        // "p": 0 none, 1 the file must be in the fixed folder, 2 and it cannot be left
    std::filesystem::path fixedFolder; // "P": the folder of restrictions 1 and 2, and where the browser starts
    bool wantsName = false;     // "G": operation 3 writes the picked name into the result
    bool showDesign = true;     // "D": kinds 1..3 show the design in memory
};

// The design handed across for the kinds whose data has no home of its own in the
// program record: the caller puts in what is to be saved; an opened file comes back in
// the result's copy.
struct BrowserDesign {
    files::AccessorySet accessories; // kind 2
    wardrobe::MakeupSet makeup{};    // kind 3
    bool hasMakeup = false;          // the makeup is given (and shown as the design)
    anim::AnimationEdit animation;   // kind 4
};

// What a caller fills before it goes to screen 5 (see program/browser_request.h).
struct BrowserRequest {
    int kind = 0;             // a FileKind
    int operation = 0;        // an Operation
    int callerScreen = 0;     // the screen that asked; the default screen after OK and cancel
    BrowserOptions options;
    BrowserDesign design;     // kinds 2..4: what saving writes and the design shown
};

// What the browser leaves for its caller when it ends.
struct BrowserResult {
    bool ok = false;             // ended with OK
    int kind = 0;                // the request's
    int operation = 0;
    std::string pickedName;      // operation 3: the name without folder and extension
    std::filesystem::path folder; // the folder of the file used (the animation folder, the picture folder)
    std::string name;            // the file's name without its extension
    BrowserDesign design;        // kinds 2..4 opened: what the file held
};

// What the browser remembers of each kind for the whole run.
struct KindRecord {
    int itemsPerPage = kLongItemsPerPage;
    bool absolutePath = false;
    std::filesystem::path folder;     // empty until first used: the user folder of the kind
    std::filesystem::path lastFolder; // folder and name of the last file used with the kind
    std::string lastName;
};

enum ClipboardOperation : int { kClipboardEmpty = 0, kClipboardCopy = 1, kClipboardCut = 2 };

// A question whose answer comes back later: the names it was asked about, so that the
// answer acts on them and not on whatever sits at an index by then.
struct PendingQuestion {
    std::vector<std::string> names; // entries in listing order
    std::vector<bool> folders;      // whether each name is a folder
    std::filesystem::path folder;   // the folder they are in
};

// Whole run, but the working part is reset each time screen 5 starts.
struct BrowserState {
    BrowserRequest request; // filled by the caller
    BrowserResult result;   // filled when the browser ends
    KindRecord kinds[kKindCount + 1]; // index = kind, 0 unused; whole run

    // Working state while screen 5 is shown.
    int kind = 0, operation = 0;
    int fixedGarment = 0, filterGarment = 0;
    int screenAfterOk = 0, argumentAfterOk = 0, screenAfterCancel = 0, argumentAfterCancel = 0;
    int restriction = 0;
    std::filesystem::path fixedFolder;
    bool showDesign = true;
    std::vector<Entry> entries;  // at most kEntryCapacity
    int selected = -1;           // index of the selected entry
    int clicked = -1;            // the entry whose menu is open
    int scrollRow = 0, lastScrollRow = 0;
    int itemsPerPage = kLongItemsPerPage;
    bool absolutePath = false;
    std::filesystem::path currentFolder, userFolder, dialogFolder;
    std::string extension;       // with its dot
    std::filesystem::path lastFolder;
    std::string lastName;
    int sortOrder = 0;           // 0 listed order, 1..5 the sort codes 126..130 in order
    bool overwriteConfirmed = false;
    int clipboardOperation = kClipboardEmpty;
    std::vector<Entry> clipboard;
    std::filesystem::path clipboardFolder;
    PendingQuestion pending;     // the entries of an open delete question
    std::string pendingName;     // the name of an open rename or new-folder answer
    std::vector<bool> waiting;   // per page position: the face waits for its preview
    bool pageLoaded = false;
    std::vector<bool> unusable;  // per entry: a file without the fixed garment while appending one
    raster::Surface clean;       // the screen picture without the path and the detail panel
    platform::FileOps fileOps = platform::systemFileOps(); // tests put failing operations in
};

} // namespace browser
