// The browser's operation on a file: saving the design in memory, opening a file into
// the program (garments straight into the garment store, the other kinds into the
// result for the caller), adding garments with the overlap question, picking a name,
// and the same through the desktop's file chooser. A file's data is taken in only
// after its reader has checked all of it.
#include "base/string_table.h"
#include "browser/browser.h"
#include "browser/browser_parts.h"
#include "browser/listing.h"
#include "files/animation_files.h"
#include "files/file_header.h"
#include "files/garment_file.h"
#include "files/makeup_file.h"
#include "files/previews.h"
#include "garment/garment_session.h"
#include "platform/file_chooser.h"
#include "platform/folder_entries.h"
#include "platform/host.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "ui/layout.h"
#include "ui/message_box.h"
#include "ui/parts_regions.h"

namespace browser {

namespace {

constexpr int kNothingToSave = 70; // notice 370
constexpr int kNotInFile = 66;     // message 466: the file holds nothing that can be taken
constexpr int kDialogAddTitle = 27, kFirstFilter = 28;

std::filesystem::path filePath(const Program& p, const std::string& name)
{
    return p.browser.currentFolder / (name + p.browser.extension);
}

// The preview a saved garment file carries: the stored garments' front view shrunk.
raster::Surface garmentPreview(Program& p, std::uint16_t mask)
{
    raster::Surface preview = files::makePreviewSurface();
    raster::Surface view;
    if (garment::previewStoredGarments(p.garmentWork, p.garments, p.folders.data, mask, view) ==
        garment::SessionResult::Done)
        files::previewFromEditorArea(view, preview);
    return preview;
}

// A preview the caller gave, or the file icon where it gave none.
raster::Surface givenPreview(Program& p)
{
    raster::Surface preview = files::makePreviewSurface();
    const ui::parts::Region r = ui::parts::kFileIcon;
    raster::blockCopy(preview, 0, 0, r.width, r.height, p.surfaces.parts, r.x, r.y);
    return preview;
}

files::FileResult write(Program& p, const std::filesystem::path& path)
{
    BrowserState& b = p.browser;
    const BrowserDesign& d = b.request.design;
    switch (b.kind) {
    case kKindGarments: {
        std::uint16_t mask = b.fixedGarment != 0 ? files::singleGarmentMask(b.fixedGarment)
                                                 : std::uint16_t(p.garments.mask & files::kAllGarments);
        return files::writeGarmentFile(path, p.garments, mask, garmentPreview(p, mask));
    }
    case kKindAccessories: return files::writeAccessoryFile(path, d.accessories, givenPreview(p));
    case kKindMakeup: return d.hasMakeup ? files::writeMakeupFile(path, d.makeup) : files::failed(0);
    case kKindAnimationEdit: {
        raster::Surface preview = files::makePreviewSurface();
        files::animationEditPreview(d.animation, b.fixedFolder.empty() ? b.currentFolder : b.fixedFolder,
                                    p.surfaces.parts, preview);
        return files::writeAnimationEdit(path, d.animation, preview);
    }
    default: return files::failed(kNothingToSave);
    }
}

void reportFailure(Program& p, const files::FileResult& r, bool saving)
{
    if (r.message != 0)
        program::postMessage(p, r.message);
    else if (saving)
        ui::showNotice(p, kNothingToSave, 0);
    else
        program::postMessage(p, kNotInFile);
}

void remember(Program& p, const std::filesystem::path& path)
{
    p.browser.lastFolder = path.parent_path();
    p.browser.lastName = path.stem().string();
}

// Saving to the path; `inBrowser` lists the new file and says so before ending.
void save(Program& p, const std::filesystem::path& path, bool inBrowser)
{
    BrowserState& b = p.browser;
    files::FileResult r = write(p, path);
    b.overwriteConfirmed = false;
    if (!r) {
        reportFailure(p, r, true);
        return;
    }
    remember(p, path);
    if (inBrowser)
        refresh(p, kRelist);
    ui::showNotice(p, kSavedNotice, kSavedOk);
}

// Reads the garments of `wanted` and puts them into the store; nothing changes unless
// the whole file read.
bool takeGarments(Program& p, const std::filesystem::path& path, files::GarmentLoad load)
{
    files::GarmentSet set;
    files::FileResult r = files::readGarmentFile(path, load.wanted, set);
    if (!r) {
        reportFailure(p, r, false);
        return false;
    }
    files::applyGarmentSet(set, load.replace, p.materials.defaults, p.garments);
    return true;
}

// Opens the path as the operation says; true when the browser may end with OK.
bool open(Program& p, const std::filesystem::path& path, bool replaceGarments)
{
    BrowserState& b = p.browser;
    files::FileResult r = files::succeeded();
    switch (b.kind) {
    case kKindGarments:
        return takeGarments(p, path, replaceGarments ? files::replaceLoad() : files::GarmentLoad{});
    case kKindAccessories: r = files::readAccessoryFile(path, b.result.design.accessories); break;
    case kKindMakeup:
        r = files::readMakeupFile(path, b.result.design.makeup);
        b.result.design.hasMakeup = bool(r);
        break;
    case kKindAnimationEdit: r = files::readAnimationEdit(path, b.result.design.animation); break;
    case kKindAnimationPlay: {
        anim::AnimationPlay play;
        r = files::readAnimationPlay(path, play);
        break;
    }
    case kKindPicture:
        if (files::checkPicture(path).result < 0)
            r = files::failed(files::kMsgNotBitmap);
        break;
    default: return false;
    }
    if (!r)
        reportFailure(p, r, false);
    return bool(r);
}

// Adding garments: one fixed garment alone, or the file's garments with the question
// when some are present already.
void append(Program& p, const std::filesystem::path& path, bool viaDialog)
{
    BrowserState& b = p.browser;
    int tag = files::readHeaderValue(path, files::FileKind::Garment);
    if (tag < 0) {
        program::postMessage(p, files::kMsgInvalid);
        return;
    }
    if (b.fixedGarment != 0) {
        if (!(tag & (1 << (b.fixedGarment - 1)))) {
            if (viaDialog)
                program::postMessage(p, kNotInFile);
            return;
        }
        if (takeGarments(p, path, files::partialLoad(b.fixedGarment))) {
            remember(p, path);
            endBrowser(p, true);
        }
        return;
    }
    if (files::appendChoice(std::uint16_t(tag), p.garments.mask) == files::AppendChoice::AskDiscard) {
        b.pending = {};
        b.pending.folder = path.parent_path();
        b.pending.names = {path.filename().string()};
        if (viaDialog)
            ui::showThreeWay(p, kDuplicateQuestion, kDuplicateYes, kDuplicateNo, 1);
        else
            ui::showQuestion(p, 0, 0, kDuplicateQuestion, kDuplicateYes, kDuplicateNo, 1);
        return;
    }
    if (takeGarments(p, path, files::GarmentLoad{})) {
        remember(p, path);
        endBrowser(p, true);
    }
}

void answerDuplicate(Program& p, bool discard)
{
    BrowserState& b = p.browser;
    if (b.pending.names.size() != 1)
        return;
    std::filesystem::path path = b.pending.folder / b.pending.names[0];
    b.pending = {};
    if (takeGarments(p, path, files::appendLoad(discard, p.garments.mask))) {
        remember(p, path);
        endBrowser(p, true);
    }
}

} // namespace

int fileTag(const std::filesystem::path& file, int kind)
{
    if (kind == kKindPicture)
        return files::checkPicture(file).result;
    return files::readHeaderValue(file, files::kindFromNumber(kind));
}

void performOk(Program& p, const std::string& name)
{
    BrowserState& b = p.browser;
    if (name.empty())
        return;
    if (!nameAllowed(name)) {
        ui::showNotice(p, kNameRefused, 0);
        return;
    }
    if (b.restriction != 0 && b.currentFolder.lexically_normal() != b.fixedFolder)
        return; // the file must be in the fixed folder
    std::filesystem::path path = filePath(p, name);
    switch (b.operation) {
    case kOperationSave:
        if (platform::anythingAt(path) && !b.overwriteConfirmed) {
            b.pendingName = name;
            ui::showQuestion(p, 0, 0, kOverwriteQuestion, kOverwriteYes, 0, 2);
            return;
        }
        if (!platform::anythingAt(path) && int(b.entries.size()) >= kEntryCapacity) {
            program::postMessage(p, kTooManyFiles);
            return;
        }
        save(p, path, true);
        return;
    case kOperationOpen:
        if (open(p, path, true)) {
            remember(p, path);
            endBrowser(p, true);
        }
        return;
    case kOperationAppend: append(p, path, false); return;
    case kOperationPick:
        if (!platform::anythingAt(path)) {
            program::postMessage(p, kPickMissing);
            return;
        }
        b.result.pickedName = name;
        remember(p, path);
        endBrowser(p, true);
        return;
    default: return;
    }
}

bool openSaveAnswer(Program& p, int code)
{
    BrowserState& b = p.browser;
    switch (code) {
    case kOverwriteYes:
        b.overwriteConfirmed = true;
        performOk(p, b.pendingName);
        return true;
    case kDuplicateYes:
    case kDuplicateNo: answerDuplicate(p, code == kDuplicateYes); return true;
    case kSavedOk: endBrowser(p, true); return true;
    default: return false;
    }
}

bool fileDialogAvailable(const Program& p)
{
    const BrowserState& b = p.browser;
    // Not for picking a name, and never where the caller fixed the folder: the chooser
    // could leave it.
    return b.operation != kOperationPick && b.restriction == 0 && p.host && p.host->onDesktop() &&
           platform::fileChooserPresent();
}

void showFileDialog(Program& p)
{
    BrowserState& b = p.browser;
    if (!fileDialogAvailable(p))
        return;
    platform::FileChooserRequest r;
    r.save = b.operation == kOperationSave;
    r.title = base::text(p.strings, b.operation == kOperationAppend ? kDialogAddTitle
                                    : r.save                       ? 1020
                                                                   : 1021);
    r.folder = b.dialogFolder;
    std::string filter = base::text(p.strings, kFirstFilter + b.kind - 1);
    r.filterName = filter.substr(0, filter.find('|'));
    r.pattern = "*" + b.extension;
    std::optional<std::filesystem::path> chosen = platform::chooseFile(r);
    if (!chosen) {
        refresh(p, kRelist);
        return;
    }
    std::filesystem::path path = *chosen;
    if (r.save && path.extension() != b.extension)
        path += b.extension;
    b.dialogFolder = path.parent_path();
    if (!nameAllowed(path.stem().string())) {
        ui::showNotice(p, kNameRefused, 0);
        return;
    }
    if (r.save) {
        save(p, path, false);
        return;
    }
    if (b.operation == kOperationAppend) {
        append(p, path, true);
        return;
    }
    // Opening through the chooser replaces the present garments, as opening in the browser does.
    if (open(p, path, true)) {
        remember(p, path);
        endBrowser(p, true);
    }
}

} // namespace browser
