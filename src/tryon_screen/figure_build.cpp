// Sub-mode 1: the figure settings of the dressing room turned into a build request, the
// build started behind layout 13 and continued tick by tick until the figure is shown.
#include "tryon_screen/tryon_parts.h"

#include "program/screen_protocol.h"
#include "ui/layout.h"

#include <algorithm>
#include <cstdio>

namespace tryon_screen {

namespace {

constexpr int kCharacterBits = 31;

// Each character's own makeup, read once; a missing or broken file leaves the records
// at their defaults (the figure is still built, in the records' plain colours).
void readCastMakeup(Program& p)
{
    TryOnScreen& s = p.tryOn;
    if (s.castMakeupRead)
        return;
    s.castMakeupRead = true;
    std::string error;
    if (!wardrobe::readMakeupDefaults(p.folders.data / "makeup_defaults.txt", s.castMakeup, error))
        std::fprintf(stderr, "qx: %s\n", error.c_str());
}

tryon::BuildRequest requestFor(Program& p)
{
    TryOnScreen& s = p.tryOn;
    const menu::DressingState& d = p.dressing;
    readCastMakeup(p);
    tryon::BuildRequest r;
    r.dataDir = p.folders.data;
    r.figure.pose = std::clamp<int>(d.pose, 0, 2);
    r.figure.background = std::clamp<int>(d.background, 0, tryon::kNoBackground);
    r.figure.plainColour = raster::Colour(p.settings.tryOnBackground) & 0xFFFFFF;
    r.figure.lighting = std::clamp<int>(d.lighting, 0, 12);
    r.figure.expression = std::clamp<int>(d.expression, 0, 15);
    r.figure.overlays = d.faceOverlays & 7;
    r.figure.wornGarments = p.garments.mask & ((1 << garment::kBaseGarmentCount) - 1);
    for (std::size_t k = 0; k < r.figure.accessories.size(); ++k)
        r.figure.accessories[k] = d.accessories.slots[k];
    r.character = s.character;
    r.partyMask = inParty(p) ? p.menu.dressingViewFlags & kCharacterBits : 0;
    r.castMakeup = s.castMakeup;
    // The dressing room's makeup edits are built whenever they differ from her own.
    r.makeupOverride = d.makeupChanged;
    r.makeup = d.workingMakeup;
    s.fitting.store = &p.garments;
    s.fitting.textures = &p.materials.textures;
    s.fitting.dataDir = p.folders.data;
    s.fitting.message = 0;
    r.fitter = tryon::garmentFitter(s.fitting);
    return r;
}

} // namespace

void beginBuild(Program& p)
{
    TryOnScreen& s = p.tryOn;
    setSubMode(p, tryon::kSubBuilding);
    ui::loadLayout(p, kBuildingLayout);
    tryon::BuildRequest r = requestFor(p);
    if (inParty(p) && r.partyMask == 0)
        r.partyMask = 1 << (s.character - 1); // nobody chosen: the current character alone
    s.build.state = tryon::kBuildRunning;
    s.fittingReported = false;
    tryon::StartResult started = tryon::startBuild(s.build, r);
    if (started == tryon::StartResult::OutOfMemory) {
        program::postMessage(p, kOutOfMemoryMessage);
        abandonTryOn(p);
        return;
    }
    program::setRepaint(p, app::kRepaint);
}

void continueFigure(Program& p)
{
    TryOnScreen& s = p.tryOn;
    tryon::TickResult t = tryon::continueBuild(s.build);
    // A fitting fault is told once per build; the figure is still finished.
    if (s.fitting.message != 0 && !s.fittingReported) {
        program::postMessage(p, s.fitting.message);
        s.fittingReported = true;
    }
    s.fitting.message = 0;
    if (t == tryon::TickResult::Complete)
        showPictureView(p);
    program::setRepaint(p, app::kRepaint);
}

} // namespace tryon_screen
