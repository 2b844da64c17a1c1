// Fitting a stored garment onto the frame a P line names: the stages in their order, the
// garments prepared once per build and kept for all their frames and views, and the
// hook the build calls. The message the fitting leaves is for the caller to post.
#pragma once

#include "garment/garment.h"
#include "material/texture_store.h"
#include "tryon/build.h"
#include "tryon/fit_ahead.h"
#include "tryon/fit_work.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>

namespace tryon {

// Time spent in each stage, summed over the fittings since the last reset.
struct FitTimes {
    enum Stage { Lines, Map, Ends, Gaps, Votes, Unreached, Markers, Paint, Count };
    std::array<std::chrono::nanoseconds, Count> stage{};
};

// One stored garment fitted onto the target: lines, region map, line ends, gaps, votes,
// unreached areas, markers, paint.
void fitGarment(const PreparedGarment& g, const material::TextureStore* textures, const FitTarget& target,
                FitWork& work, FitTimes* times = nullptr);
// fitGarment up to the pixels it lays: every stage, the paint stopping at the shaded
// pixels of the layer's rectangle (nothing reads or writes the view; target.view is not
// used). layShadedGarment (fitted_paint.h) lays them over the view.
void shadeGarment(const PreparedGarment& g, const material::TextureStore* textures, const FitTarget& target,
                  FitWork& work, std::vector<std::uint32_t>& shaded);

// The try-on preparation of stored garment n in workspace w, copied out; null when n is
// not stored or its template cannot be read. `message` receives the message request the
// preparation leaves (0 for none).
std::unique_ptr<PreparedGarment> prepareStoredGarment(garment::Workspace& w, const garment::GarmentStore& store,
                                                      const std::filesystem::path& dataDir, int n, int& message);

// The garments a build fits, prepared on first use and kept until the next build.
struct FitSession {
    const garment::GarmentStore* store = nullptr;
    const material::TextureStore* textures = nullptr;
    std::filesystem::path dataDir;
    int message = 0;  // last message request k of the build (message 400 + k), 0 for none
    int prepared = 0; // try-on preparations run (one per garment and build)
    FitTimes times;

    // Kept between fittings.
    FitWork work;
    std::unique_ptr<garment::Workspace> workspace;
    std::array<std::unique_ptr<PreparedGarment>, garment::kBaseGarmentCount> garments;
    std::array<bool, garment::kBaseGarmentCount> tried{}; // preparation attempted this build
    int buildSerial = -1;          // the build the cache belongs to
    const TryOnBuild* build = nullptr;

    // A build started with the planning hook fits through this, ahead of its ticks.
    std::unique_ptr<FitAhead> ahead;
    int workers = 0; // threads a planned build fits on, set by garmentFitter
    std::array<bool, garment::kBaseGarmentCount> used{}; // garment fitted by the planned build yet
};

// The try-on preparation of stored garment n (1..12) copied out of the workspace; false
// when n is not stored or its template cannot be read (the message is set then).
bool prepareGarment(FitSession& s, int n);

// The hooks for BuildRequest::fitter; the session must outlive the build. The build's P
// lines are fitted ahead of its ticks on `workers` threads (none: each by its tick).
GarmentFitter garmentFitter(FitSession& s, int workers = fitWorkerCount());

// The fitting of one P line: the target from the build, the garment from the session.
void fitBuildFrame(TryOnBuild& b, FitSession& s, int baseGarment);
// The fitting of the P line of a build started with the planning hook: its mapping taken
// from the workers (or made here when none had started it), then painted.
void fitPlannedFrame(TryOnBuild& b, FitSession& s, int baseGarment, int frame);

} // namespace tryon
