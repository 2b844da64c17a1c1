// The fitting's stages in order with their times, the per-build cache of prepared
// garments, and the hook the build's P lines call.
#include "tryon/garment_fitter.h"

#include "garment/garment_session.h"
#include "tryon/fitted_lines.h"
#include "tryon/fitted_paint.h"
#include "tryon/region_map.h"
#include "tryon/region_vote.h"
#include "tryon/unreached_areas.h"

#include <algorithm>
#include <new>

namespace tryon {

namespace {

// Fits stored garments onto a build's view, either by the tick itself or from mappings made ahead
// by workers. The hooks all receive the FitSession as their untyped context: planHook hands the
// build's fits to a FitAhead, fitHook lays or makes one fit, and releaseHook ends the FitAhead. A
// fit that matches no plan entry goes through fitBuildFrame, which keeps its garments in the
// session's own cache. fitGarment and shadeGarment share the same mapping stages and differ only
// in their last step.
constexpr int kMessageSeamLinesCut = 3; // some seam lines found no room in the list
constexpr int kMessageMissingData = 94; // a template or base picture is missing

// Adds the duration of f to stage s, so repeated fittings accumulate. A null t runs f without
// reading the clock.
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

void fitHook(TryOnBuild& b, int baseGarment, int frame, bool, void* context)
{
    fitPlannedFrame(b, *static_cast<FitSession*>(context), baseGarment, frame);
}

void planHook(TryOnBuild& b, std::vector<PlannedFit> fits, void* context)
{
    FitSession& s = *static_cast<FitSession*>(context);
    s.ahead.reset(); // stops the workers of an earlier build
    // The flags start afresh with the plan, so a garment's message and count are reported once in
    // each planned build.
    s.used.fill(false);
    // With no store there is no plan either; fitPlannedFrame then finds no FitAhead and falls back
    // to fitBuildFrame.
    if (!s.store)
        return;
    try {
        auto a = std::make_unique<FitAhead>();
        a->store = *s.store;
        if (s.textures) {
            a->textures = *s.textures;
            a->texturesGiven = true;
        }
        a->dataDir = s.dataDir;
        a->plan = std::move(fits);
        a->build = &b;
        // Address and serial together identify the build, because a later build may live in the
        // same object.
        a->serial = b.serial;
        startFitAhead(*a, s.workers);
        // Handed over only after startFitAhead has returned, so a bad_alloc before this point
        // leaves s.ahead null.
        s.ahead = std::move(a);
    } catch (const std::bad_alloc&) {
        // no room to work ahead: every fit is done by its tick
    }
}

void releaseHook(TryOnBuild& b, void* context)
{
    FitSession& s = *static_cast<FitSession*>(context);
    // A release for another build or serial leaves the present work running.
    if (s.ahead && s.ahead->build == &b && s.ahead->serial == b.serial)
        s.ahead.reset();
}

FitContext fitContext(const PreparedGarment& g, const material::TextureStore* textures, const FitTarget& target,
                      FitWork& work)
{
    FitContext c;
    c.garment = &g;
    c.textures = textures;
    c.target = target;
    c.work = &work;
    return c;
}

// Every stage of the fitting before the paint.
void mapFittedGarment(FitContext& c, FitTimes* times)
{
    // The stages run in this order over the same context; both callers go straight on from the
    // markers to painting or shading.
    timed(times, FitTimes::Lines, [&] { drawFittedLines(c); });
    timed(times, FitTimes::Map, [&] { buildRegionMap(c); });
    timed(times, FitTimes::Ends, [&] { extendLineEnds(c); });
    timed(times, FitTimes::Gaps, [&] { closeGaps(c); });
    timed(times, FitTimes::Votes, [&] { voteRegions(c); });
    timed(times, FitTimes::Unreached, [&] { assignUnreached(c); });
    timed(times, FitTimes::Markers, [&] { clearMarkersBesideEmpty(c); });
}

FitTarget targetOf(TryOnBuild& b)
{
    FitTarget t;
    // Grid and maps are borrowed pointers that the build still owns, so the target must not
    // outlive them.
    t.grid = &b.grid;
    t.bodyMap = b.bodyMap.get();
    t.regionMap = b.regionMap.get();
    t.view = viewPicture(b, b.view);
    t.layer = b.layer;
    t.partyOffset = b.partyOffset;
    t.darkFrame = b.darkFrame;
    return t;
}

} // namespace

void fitGarment(const PreparedGarment& g, const material::TextureStore* textures, const FitTarget& target,
                FitWork& work, FitTimes* times)
{
    FitContext c = fitContext(g, textures, target, work);
    mapFittedGarment(c, times);
    timed(times, FitTimes::Paint, [&] { paintFittedGarment(c); });
}

void shadeGarment(const PreparedGarment& g, const material::TextureStore* textures, const FitTarget& target,
                  FitWork& work, std::vector<std::uint32_t>& shaded)
{
    FitContext c = fitContext(g, textures, target, work);
    mapFittedGarment(c, nullptr);
    shadeFittedGarment(c, shaded);
}

std::unique_ptr<PreparedGarment> prepareStoredGarment(garment::Workspace& w, const garment::GarmentStore& store,
                                                      const std::filesystem::path& dataDir, int n, int& message)
{
    message = 0;
    const garment::SessionResult r = garment::prepareTryOn(w, store, dataDir, n);
    if (r == garment::SessionResult::BadData)
        message = kMessageMissingData;
    // SeamLinesCut still yields a usable garment, with its message beside it. Any other failure
    // returns null, and unless it was BadData the message stays 0.
    if (r != garment::SessionResult::Done && r != garment::SessionResult::SeamLinesCut)
        return nullptr;
    if (r == garment::SessionResult::SeamLinesCut)
        message = kMessageSeamLinesCut;
    auto g = std::make_unique<PreparedGarment>();
    // The workspace serves the next preparation too, so what the fitting needs is copied into an
    // object of its own.
    g->lists[0] = w.drawing.lists[0];
    g->lists[1] = w.drawing.lists[1];
    g->region = w.planes.region;
    g->materials = w.materials;
    return g;
}

bool prepareGarment(FitSession& s, int n)
{
    if (n < 1 || n > garment::kBaseGarmentCount || !s.store)
        return false;
    const std::size_t i = std::size_t(n - 1);
    // A garment that failed is not tried again in the same build: its entry stays null and this
    // returns false without setting the message anew.
    if (s.tried[i])
        return s.garments[i] != nullptr;
    s.tried[i] = true;
    if (!s.workspace)
        s.workspace = std::make_unique<garment::Workspace>();
    s.workspace->textures = s.textures;
    int message = 0;
    s.garments[i] = prepareStoredGarment(*s.workspace, *s.store, s.dataDir, n, message);
    // Only a non-zero message is stored, so one left by an earlier garment survives a later
    // success.
    if (message)
        s.message = message;
    if (!s.garments[i])
        return false;
    ++s.prepared;
    return true;
}

void fitBuildFrame(TryOnBuild& b, FitSession& s, int baseGarment)
{
    // The flags must be cleared together with the garments: with the garments gone and tried still
    // set, prepareGarment would report each of them as failed.
    if (s.buildSerial != b.serial || s.build != &b) {
        s.buildSerial = b.serial;
        s.build = &b;
        s.tried.fill(false);
        for (auto& g : s.garments)
            g.reset();
    }
    // The preparation is tested first, so it can run and leave its message even when the build
    // lacks a map and nothing is painted.
    if (!prepareGarment(s, baseGarment) || !b.regionMap || !b.bodyMap || !b.views)
        return;
    s.work.message = 0;
    fitGarment(*s.garments[std::size_t(baseGarment - 1)], s.textures, targetOf(b), s.work, &s.times);
    if (s.work.message)
        s.message = s.work.message;
}

void fitPlannedFrame(TryOnBuild& b, FitSession& s, int baseGarment, int frame)
{
    FitAhead* a = s.ahead.get();
    const int k = b.garmentLine;
    // The range of k is tested before it indexes the plan. Garment, frame and data set must agree
    // as well, or a mapping made for something else would be laid here.
    if (!a || a->build != &b || a->serial != b.serial || k < 0 || k >= int(a->plan.size()) ||
        a->plan[std::size_t(k)].baseGarment != baseGarment || a->plan[std::size_t(k)].frame != frame ||
        a->plan[std::size_t(k)].dataSet != b.dataSet) {
        // Not a line of the plan: fitted here, its frame loaded first.
        if (b.fitter.plan && b.bodyMap)
            loadGarmentFrame(b, b.dataSet, b.packed, frame);
        fitBuildFrame(b, s, baseGarment);
        return;
    }
    if (!b.regionMap || !b.bodyMap || !b.views)
        return;
    if (!s.workspace)
        s.workspace = std::make_unique<garment::Workspace>();
    MappedFit m;
    const bool mapped = takeFit(*a, k, m);
    // Fetched even when the mapping is ready, because the garment's message and count are still to
    // be reported.
    const AheadGarment& g = aheadGarment(*a, baseGarment, *s.workspace);
    const std::size_t i = std::size_t(baseGarment - 1);
    if (!s.used[i]) { // a preparation is told and counted at its garment's first fit
        s.used[i] = true;
        if (g.message)
            s.message = g.message;
        if (g.prepared)
            ++s.prepared;
    }
    if (!g.prepared)
        return;
    if (mapped) {
        // The rectangle comes with the mapping, while the party offset and the view are taken from
        // the build only now; shading needs neither.
        layShadedGarment(m.shaded, m.layer, b.partyOffset, viewPicture(b, b.view));
        s.work.message = m.message;
    } else {
        // No mapping was ready, so the whole fitting is done here and its stages are timed.
        loadGarmentFrame(b, b.dataSet, b.packed, frame);
        s.work.message = 0;
        fitGarment(*g.prepared, s.textures, targetOf(b), s.work, &s.times);
    }
    if (s.work.message)
        s.message = s.work.message;
}

GarmentFitter garmentFitter(FitSession& s, int workers)
{
    GarmentFitter f;
    f.fit = fitHook;
    f.context = &s;
    f.plan = planHook;
    f.release = releaseHook;
    // Kept in the session because planHook, which starts the workers, reads the number from there.
    s.workers = workers;
    return f;
}

} // namespace tryon
