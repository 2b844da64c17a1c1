// Speed of garment fitting on the shipped body data: FitGarment by stage on a typical
// design, a stress design and a sparse grid; a figure with twelve garments front and
// back; a five-character party. Designs are drawn with the editor's tools.
#include "../tests/tryon_fit_design.h"
#include "tryon/body_data.h"
#include "tryon/build.h"
#include "tryon/garment_fitter.h"
#include "tryon/layer_script.h"
#include "wardrobe/makeup.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

using namespace tryon;

const std::filesystem::path kData = QX_DATA_DIR;
// Two steps up from this source file, to the folder that holds bench, which is handed to
// fitdesign::loadPrograms. The path is fixed at compile time, so the sources must still be there
// when the benchmark runs.
const std::filesystem::path kSource = std::filesystem::path(__FILE__).parent_path().parent_path();

// The garments to fit, drawn once and shared by the benchmarks. The textures are loaded first
// because each storeDesign call is handed their store.
struct Designs {
    material::TextureStore textures;
    garment::GarmentStore typical, stress, all;
    Designs()
    {
        material::loadTextureStore(kData / "dt01.dat", textures);
        const base::StringTable programs = fitdesign::loadPrograms(kSource);
        fitdesign::storeDesign(typical, kData, programs, &textures, 1, {5, 3}, 1);
        fitdesign::storeDesign(stress, kData, programs, &textures, 1, {34, 32}, 2);
        for (int n = 1; n <= garment::kBaseGarmentCount; ++n)
            fitdesign::storeDesign(all, kData, programs, &textures, n, {}, std::uint32_t(n));
    }
};

const Designs& designs()
{
    // First used while a benchmark sets up, so drawing the designs is not timed.
    static const Designs d;
    return d;
}

int elements(const garment::GarmentStore& s, int n)
{
    // Garments are numbered from 1 but stored from 0; the sum covers both drawing lists.
    return garment::elementCount(s.garments[std::size_t(n - 1)].drawing.lists[0]) +
        garment::elementCount(s.garments[std::size_t(n - 1)].drawing.lists[1]);
}

// Garment 1's first frame of the front view of character 1, loaded into a build record.
void loadFrame(TryOnBuild& b)
{
    // make_unique zeroes the three buffers, and they stay zero if no script line matches. views
    // has room for two pictures.
    b.bodyMap = std::make_unique<std::uint16_t[]>(kViewPixels);
    b.regionMap = std::make_unique<std::uint16_t[]>(kViewPixels);
    b.views = std::make_unique<raster::Colour[]>(2 * std::size_t(kViewPixels));
    const std::filesystem::path folder = dataSetFolder(kData, 1, false);
    std::ifstream in(scriptPath(folder));
    for (std::string text; std::getline(in, text);) {
        LayerLine line;
        // Unparsed lines and other layers are passed over, and the return below ends the search at
        // the first hit. line.first is the garment, line.second the number that names both its
        // body map and its grid.
        if (parseLayerLine(text, line) != LineParse::Layer || line.kind != LayerKind::Garment || line.first != 1)
            continue;
        b.layer = {line.left, line.top, 0, 0};
        loadBodyMap(layerPicturePath(folder, LayerKind::Garment, line.second, false), false, b.bodyMap.get(), b.layer);
        loadGrid(gridPath(folder, line.second, false), false, b.grid);
        return;
    }
}

void fitBench(benchmark::State& state, const garment::GarmentStore& store, bool sparse)
{
    FitSession s;
    s.store = &store;
    s.textures = &designs().textures;
    s.dataDir = kData;
    TryOnBuild b;
    loadFrame(b);
    if (sparse) {
        // The fixed seed clears the same nodes in every run, about three in ten: those that draw a
        // remainder of 0, 1 or 2.
        std::mt19937 random(5);
        for (GridNode& n : b.grid.nodes)
            if (random() % 10 < 3)
                n = GridNode{};
    }
    fitBuildFrame(b, s, 1); // prepares the garment
    // The fit above is not to count in the stage times. Clearing them leaves just the timed fits,
    // so dividing by the iterations below gives the mean for one fit.
    s.times = {};
    for (auto _ : state) {
        fitBuildFrame(b, s, 1);
        benchmark::DoNotOptimize(b.views.get());
    }
    // The order must follow the stage indices of FitTimes. A stage added without a name would
    // leave a null pointer here, which std::string must not be given.
    const char* names[FitTimes::Count] = {"lines", "map", "ends", "gaps", "votes", "unreached", "markers", "paint"};
    for (int i = 0; i < FitTimes::Count; ++i)
        state.counters[std::string(names[i]) + "_ms"] =
            std::chrono::duration<double, std::milli>(s.times.stage[std::size_t(i)]).count() / double(state.iterations());
    state.counters["elements"] = elements(store, 1);
    state.counters["regions"] = double(s.work.regions.size());
    state.counters["message"] = s.message;
}

void BM_FitTypical(benchmark::State& state) { fitBench(state, designs().typical, false); }
BENCHMARK(BM_FitTypical)->Unit(benchmark::kMillisecond);

void BM_FitStress(benchmark::State& state) { fitBench(state, designs().stress, false); }
BENCHMARK(BM_FitStress)->Unit(benchmark::kMillisecond);

void BM_FitSparseGrid(benchmark::State& state) { fitBench(state, designs().typical, true); }
BENCHMARK(BM_FitSparseGrid)->Unit(benchmark::kMillisecond);

// A whole build of the figure, every tick run; ticks and the slowest tick reported.
void buildBench(benchmark::State& state, int character, int partyMask)
{
    wardrobe::CastMakeup makeup{};
    std::string error;
    wardrobe::readMakeupDefaults(kData / "makeup_defaults.txt", makeup, error);
    // One session serves all the builds, so its count of preparations runs on across them and is
    // divided by the iterations at the end.
    FitSession s;
    s.store = &designs().all;
    s.textures = &designs().textures;
    s.dataDir = kData;
    double ticks = 0, slowest = 0;
    for (auto _ : state) {
        TryOnBuild b;
        BuildRequest r;
        r.dataDir = kData;
        r.character = character;
        r.partyMask = partyMask;
        r.figure.pose = 2;
        r.figure.background = 2;
        // With twelve base garments this is 0xFFF, a bit for each.
        r.figure.wornGarments = (1 << garment::kBaseGarmentCount) - 1;
        r.castMakeup = makeup;
        r.fitter = garmentFitter(s);
        b.state = kBuildRunning;
        // The request is filled in, fitter included, before the build starts. The benchmark's time
        // covers this call, but slowest_tick_ms does not.
        startBuild(b, r);
        ticks = 0;
        for (;;) {
            const auto start = std::chrono::steady_clock::now();
            const TickResult t = continueBuild(b);
            slowest = std::max(slowest,
                               std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            ++ticks;
            if (t != TickResult::Building)
                break;
        }
        releaseBuild(b);
    }
    state.counters["ticks"] = ticks;
    state.counters["slowest_tick_ms"] = slowest;
    state.counters["preparations"] = double(s.prepared) / double(state.iterations());
}

void BM_BuildTwelveGarmentsBothViews(benchmark::State& state) { buildBench(state, 1, 0); }
BENCHMARK(BM_BuildTwelveGarmentsBothViews)->Unit(benchmark::kMillisecond)->Iterations(2);

// 0x1F sets five bits, one for each character of the party.
void BM_BuildPartyOfFive(benchmark::State& state) { buildBench(state, 1, 0x1F); }
BENCHMARK(BM_BuildPartyOfFive)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
