// The fitting's stages in order with their times, the per-build cache of prepared
// garments, and the hook the build's P lines call.
#include "tryon/garment_fitter.h"

#include "garment/garment_session.h"
#include "tryon/fitted_lines.h"
#include "tryon/fitted_paint.h"
#include "tryon/region_map.h"
#include "tryon/region_vote.h"
#include "tryon/unreached_areas.h"

namespace tryon {

namespace {

constexpr int kMessageSeamLinesCut = 3; // some seam lines found no room in the list
constexpr int kMessageMissingData = 94; // a template or base picture is missing

template <class F> void timed(FitTimes* t, FitTimes::Stage s, F f)
{
    if (!t) {
        f();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    f();
    t->stage[s] += std::chrono::steady_clock::now() - start;
}

void fitHook(TryOnBuild& b, int baseGarment, int, bool, void* context)
{
    fitBuildFrame(b, *static_cast<FitSession*>(context), baseGarment);
}

} // namespace

void fitGarment(const PreparedGarment& g, const material::TextureStore* textures, const FitTarget& target,
                FitWork& work, FitTimes* times)
{
    FitContext c;
    c.garment = &g;
    c.textures = textures;
    c.target = target;
    c.work = &work;
    timed(times, FitTimes::Lines, [&] { drawFittedLines(c); });
    timed(times, FitTimes::Map, [&] { buildRegionMap(c); });
    timed(times, FitTimes::Ends, [&] { extendLineEnds(c); });
    timed(times, FitTimes::Gaps, [&] { closeGaps(c); });
    timed(times, FitTimes::Votes, [&] { voteRegions(c); });
    timed(times, FitTimes::Unreached, [&] { assignUnreached(c); });
    timed(times, FitTimes::Markers, [&] { clearMarkersBesideEmpty(c); });
    timed(times, FitTimes::Paint, [&] { paintFittedGarment(c); });
}

bool prepareGarment(FitSession& s, int n)
{
    if (n < 1 || n > garment::kBaseGarmentCount || !s.store)
        return false;
    const std::size_t i = std::size_t(n - 1);
    if (s.tried[i])
        return s.garments[i] != nullptr;
    s.tried[i] = true;
    if (!s.workspace)
        s.workspace = std::make_unique<garment::Workspace>();
    garment::Workspace& w = *s.workspace;
    w.textures = s.textures;
    const garment::SessionResult r = garment::prepareTryOn(w, *s.store, s.dataDir, n);
    if (r == garment::SessionResult::BadData)
        s.message = kMessageMissingData;
    if (r != garment::SessionResult::Done && r != garment::SessionResult::SeamLinesCut)
        return false;
    if (r == garment::SessionResult::SeamLinesCut)
        s.message = kMessageSeamLinesCut;
    auto g = std::make_unique<PreparedGarment>();
    g->lists[0] = w.drawing.lists[0];
    g->lists[1] = w.drawing.lists[1];
    g->region = w.planes.region;
    g->materials = w.materials;
    s.garments[i] = std::move(g);
    ++s.prepared;
    return true;
}

void fitBuildFrame(TryOnBuild& b, FitSession& s, int baseGarment)
{
    if (s.buildSerial != b.serial) {
        s.buildSerial = b.serial;
        s.tried.fill(false);
        for (auto& g : s.garments)
            g.reset();
    }
    if (!prepareGarment(s, baseGarment) || !b.regionMap || !b.bodyMap || !b.views)
        return;
    FitTarget t;
    t.grid = &b.grid;
    t.bodyMap = b.bodyMap.get();
    t.regionMap = b.regionMap.get();
    t.view = viewPicture(b, b.view);
    t.layer = b.layer;
    t.partyOffset = b.partyOffset;
    t.darkFrame = b.darkFrame;
    s.work.message = 0;
    fitGarment(*s.garments[std::size_t(baseGarment - 1)], s.textures, t, s.work, &s.times);
    if (s.work.message)
        s.message = s.work.message;
}

GarmentFitter garmentFitter(FitSession& s)
{
    GarmentFitter f;
    f.fit = fitHook;
    f.context = &s;
    return f;
}

} // namespace tryon
