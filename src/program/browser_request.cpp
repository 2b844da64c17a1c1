// The callers' entries into the file browser: each is the option list of its caller.
#include "program/browser_request.h"

#include "program/program.h"
#include "program/screen_protocol.h"

namespace program {

namespace {

// Stores the request and switches to the browser, or does nothing at all when that screen isn't
// ready: the earlier request and result then stay as they were. The result is cleared before the
// switch so that the returning screen can't take an older OK or name for this one's.
void open(Program& p, browser::BrowserRequest r)
{
    if (!screenReady(p, kScreenBrowser))
        return;
    p.browser.request = std::move(r);
    p.browser.result = {};
    goToScreen(p, kScreenBrowser);
}

// Takes the screen shown now as the caller. Options left at -1 fall back to it with argument 0, so
// a caller sets only what differs.
browser::BrowserRequest request(Program& p, int kind, int operation)
{
    browser::BrowserRequest r;
    r.kind = kind;
    r.operation = operation;
    r.callerScreen = p.shell.screenId;
    return r;
}

} // namespace

void browseGarmentFiles(Program& p, int operation, int fixedGarment)
{
    browser::BrowserRequest r = request(p, browser::kKindGarments, operation);
    // Any other number leaves the option at 0, which means no restriction: 13 acts on all
    // garments, just as 0 does.
    if (fixedGarment >= 1 && fixedGarment <= 12)
        r.options.fixedGarment = fixedGarment;
    open(p, std::move(r));
}

void browseAccessoryFiles(Program& p, int operation, const files::AccessorySet& current, int callerScreen)
{
    browser::BrowserRequest r = request(p, browser::kKindAccessories, operation);
    // Replaces the screen id that request() took from the shell, so both endings return by default
    // to the screen the caller names.
    r.callerScreen = callerScreen;
    r.design.accessories = current;
    open(p, std::move(r));
}

void browseMakeupFiles(Program& p, int operation, const wardrobe::MakeupSet* current, int callerScreen)
{
    browser::BrowserRequest r = request(p, browser::kKindMakeup, operation);
    r.callerScreen = callerScreen;
    // With null, hasMakeup stays false, which tells an absent makeup from one whose values are all
    // defaults.
    if (current) {
        r.design.makeup = *current;
        r.design.hasMakeup = true;
    }
    open(p, std::move(r));
}

void browsePictureFiles(Program& p, PictureCall call)
{
    // ViewerPlayFile sets no options below, so both its endings return to the calling screen with
    // argument 0.
    int kind = call == PictureCall::ViewerPlayFile ? browser::kKindAnimationPlay : browser::kKindPicture;
    browser::BrowserRequest r = request(p, kind, browser::kOperationOpen);
    if (call == PictureCall::SlideshowPicture) {
        r.options.screenAfterOk = kScreenPictureViewer;
        r.options.argumentAfterOk = 1;
    } else if (call == PictureCall::ViewerPicture) {
        r.options.argumentAfterOk = r.options.argumentAfterCancel = 1;
    }
    open(p, std::move(r));
}

void browseAnimationFiles(Program& p, AnimationCall call, const std::filesystem::path& animationFolder,
                          const anim::AnimationEdit& edit)
{
    browser::BrowserRequest r;
    // Each case assigns the whole request, so options must be set after request(); set earlier,
    // they would be lost.
    switch (call) {
    case AnimationCall::TopOpenEdit:
        r = request(p, browser::kKindAnimationEdit, browser::kOperationOpen);
        r.options.screenAfterOk = kScreenAnimationEditor;
        r.options.argumentAfterOk = 3;
        break;
    case AnimationCall::TopOpenPlay:
        r = request(p, browser::kKindAnimationPlay, browser::kOperationOpen);
        r.options.screenAfterOk = kScreenPictureViewer;
        break;
    case AnimationCall::EditorOpenEdit:
        r = request(p, browser::kKindAnimationEdit, browser::kOperationOpen);
        r.options.argumentAfterOk = 3;
        r.options.argumentAfterCancel = 1;
        break;
    case AnimationCall::EditorSaveEdit:
        r = request(p, browser::kKindAnimationEdit, browser::kOperationSave);
        r.options.argumentAfterOk = 6;
        r.options.argumentAfterCancel = 1;
        // Saving can't leave the animation folder, while the accessory pick below uses 1: browsing
        // elsewhere is possible, but the picked file must be in that folder.
        r.options.restriction = 2;
        r.options.fixedFolder = animationFolder;
        r.design.animation = edit;
        break;
    case AnimationCall::EditorPickAccessory:
        r = request(p, browser::kKindAccessories, browser::kOperationPick);
        r.options.argumentAfterOk = 4;
        r.options.argumentAfterCancel = 1;
        r.options.restriction = 1;
        r.options.fixedFolder = animationFolder;
        r.options.wantsName = true;
        r.options.showDesign = false;
        break;
    }
    open(p, std::move(r));
}

} // namespace program
