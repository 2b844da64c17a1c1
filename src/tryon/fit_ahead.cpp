// The workers that map a build's planned fits ahead of its ticks, and the hand-over of a
// mapped fit to the tick that paints it. Each worker maps in its own scratch; what it
// shares with the others is the job table under the mutex and the once-only preparations.
#include "tryon/fit_ahead.h"

#include "platform/processors.h"
#include "tryon/garment_fitter.h"

#include <algorithm>
#include <exception>
#include <new>
#include <system_error>

namespace tryon {

namespace {

// What one worker maps in; the size of the build's own buffers.
struct WorkerScratch {
    std::unique_ptr<garment::Workspace> workspace = std::make_unique<garment::Workspace>();
    FitWork work;
    FittingGrid grid;
    std::vector<std::uint16_t> bodyMap = std::vector<std::uint16_t>(kViewPixels);
    std::vector<std::uint16_t> regionMap = std::vector<std::uint16_t>(kViewPixels);
};

MappedFit mapPlanned(FitAhead& a, const PlannedFit& f, WorkerScratch& s)
{
    MappedFit m;
    const AheadGarment& g = aheadGarment(a, f.baseGarment, *s.workspace);
    m.layer.left = f.left;
    m.layer.top = f.top;
    const std::filesystem::path folder = dataSetFolder(a.dataDir, f.dataSet, f.packed);
    loadBodyMap(layerPicturePath(folder, LayerKind::Garment, f.frame, f.packed), f.packed, s.bodyMap.data(), m.layer);
    if (!g.prepared)
        return m;
    loadGrid(gridPath(folder, f.frame, f.packed), f.packed, s.grid);
    FitTarget t;
    t.grid = &s.grid;
    t.bodyMap = s.bodyMap.data();
    t.regionMap = s.regionMap.data();
    t.layer = m.layer;
    t.darkFrame = f.frame % 100 >= 50;
    s.work.message = 0;
    shadeGarment(*g.prepared, a.texturesGiven ? &a.textures : nullptr, t, s.work, m.shaded);
    m.message = s.work.message;
    return m;
}

void work(FitAhead& a)
{
    std::unique_ptr<WorkerScratch> scratch;
    try {
        scratch = std::make_unique<WorkerScratch>();
    } catch (const std::bad_alloc&) {
        return; // the fits are mapped by the ticks instead
    }
    const int count = int(a.plan.size());
    std::unique_lock lock(a.mutex);
    for (;;) {
        a.changed.wait(lock, [&] { return a.stopping || a.next >= count || a.next < a.taken + kFitsAhead; });
        if (a.stopping || a.next >= count)
            return;
        const int k = a.next++;
        if (a.jobs[std::size_t(k)] != FitJob::Waiting)
            continue; // a tick took it first
        a.jobs[std::size_t(k)] = FitJob::Taken;
        lock.unlock();
        MappedFit m;
        bool mapped = true;
        try {
            m = mapPlanned(a, a.plan[std::size_t(k)], *scratch);
        } catch (const std::exception&) { // no room, above all: nothing may leave the thread
            mapped = false;
        }
        lock.lock();
        if (!mapped) {
            a.jobs[std::size_t(k)] = FitJob::Waiting; // left to the tick, which maps it itself
            a.changed.notify_all();
            return;
        }
        a.results[std::size_t(k)] = std::move(m);
        a.jobs[std::size_t(k)] = FitJob::Mapped;
        a.changed.notify_all();
    }
}

} // namespace

FitAhead::~FitAhead() { stopFitAhead(*this); }

int fitWorkerCount()
{
    // The tick mostly waits for or lays finished fits, so every core can take a worker.
    return std::clamp(platform::usableProcessors(), 1, 4);
}

void startFitAhead(FitAhead& a, int workers)
{
    a.jobs.assign(a.plan.size(), FitJob::Waiting);
    a.results.assign(a.plan.size(), MappedFit{});
    a.next = a.taken = 0;
    a.stopping = false;
    for (int i = 0; i < workers && !a.plan.empty(); ++i) {
        try {
            a.workers.emplace_back(work, std::ref(a));
        } catch (const std::system_error&) {
            break; // fewer workers; the ticks map what nobody takes
        }
    }
}

void stopFitAhead(FitAhead& a)
{
    {
        std::lock_guard lock(a.mutex);
        a.stopping = true;
    }
    a.changed.notify_all();
    for (std::thread& t : a.workers)
        t.join();
    a.workers.clear();
}

const AheadGarment& aheadGarment(FitAhead& a, int n, garment::Workspace& w)
{
    AheadGarment& g = a.garments[std::size_t(std::clamp(n, 1, garment::kBaseGarmentCount) - 1)];
    std::call_once(g.once, [&] { g.prepared = prepareStoredGarment(w, a.store, a.dataDir, n, g.message); });
    return g;
}

bool takeFit(FitAhead& a, int index, MappedFit& out)
{
    const std::size_t k = std::size_t(index);
    std::unique_lock lock(a.mutex);
    a.taken = std::max(a.taken, index + 1);
    a.changed.notify_all(); // the window moves on
    a.changed.wait(lock, [&] { return a.jobs[k] != FitJob::Taken; });
    if (a.jobs[k] == FitJob::Waiting) {
        a.jobs[k] = FitJob::Taken;
        return false;
    }
    out = std::move(a.results[k]);
    a.results[k] = MappedFit{};
    a.jobs[k] = FitJob::Taken;
    return true;
}

} // namespace tryon
