// Garment fitting worked ahead of the ticks: worker threads load the frames a build will
// fit, prepare its garments and fit each up to the shaded pixels it lays, in the build's
// order and a few fits ahead; the tick lays them (or fits a line nobody has started).
#pragma once

#include "garment/garment.h"
#include "material/texture_store.h"
#include "tryon/build.h"
#include "tryon/fit_work.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tryon {

// Fits done and not yet taken, at most; bounds the memory the results hold.
constexpr int kFitsAhead = 12;

// A fit done up to laying its pixels: the shaded pixels of the layer's rectangle.
struct MappedFit {
    LayerBounds layer;                 // the clipped bounds of the body map
    std::vector<std::uint32_t> shaded; // the rectangle, row by row (fitted_paint.h)
    int message = 0;                   // message request the fitting left, 0 for none
};

// A garment prepared once for the whole build, by whoever needs it first.
struct AheadGarment {
    std::once_flag once;
    std::unique_ptr<PreparedGarment> prepared; // null when it cannot be prepared
    int message = 0;                            // message request of the preparation
};

enum class FitJob : std::uint8_t { Waiting, Taken, Mapped };

struct FitAhead {
    // Inputs, fixed before the workers start; the store and textures are the build's own
    // copies, so that no worker reads the program's while they change or go.
    garment::GarmentStore store;
    material::TextureStore textures;
    bool texturesGiven = false; // without, materials are sampled as with no store at all
    std::filesystem::path dataDir;
    std::vector<PlannedFit> plan;
    const TryOnBuild* build = nullptr; // the build the plan belongs to, with its serial
    int serial = 0;
    std::array<AheadGarment, garment::kBaseGarmentCount> garments;

    std::mutex mutex; // guards what follows
    std::condition_variable changed;
    std::vector<FitJob> jobs;
    std::vector<MappedFit> results; // a job's result while it is mapped and not taken
    int next = 0;                   // first job a worker may still take
    int taken = 0;                  // jobs the build has taken
    bool stopping = false;

    std::vector<std::thread> workers;
    ~FitAhead();
};

// Workers to start on this machine: one per core, one to four.
int fitWorkerCount();
// Starts up to `workers` threads on the plan; with none (or none that could start) every
// fit is mapped by the tick that takes it.
void startFitAhead(FitAhead& a, int workers);
// Stops the workers and waits for them; their unfinished fits are dropped.
void stopFitAhead(FitAhead& a);

// The preparation of garment n, run once by the first caller (in workspace w); the others
// wait for it.
const AheadGarment& aheadGarment(FitAhead& a, int n, garment::Workspace& w);

// Takes job `index` for painting: true with its mapping in `out` when a worker mapped it
// (waiting for the worker that has it), false when nobody had started it: the caller
// maps it itself.
bool takeFit(FitAhead& a, int index, MappedFit& out);

} // namespace tryon
