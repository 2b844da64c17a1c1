// User file speed: reading and writing the largest legal garment file (twelve
// garments of four full lists), and reading a thousand headers with their
// previews as the file browser lists a folder.
#include "files/file_header.h"
#include "files/garment_file.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Fills every list of every base garment to its capacity. The benchmarks that use it depend on
// this, since they compute their rate from the largest file size.
std::unique_ptr<garment::GarmentStore> fullStore()
{
    auto s = std::make_unique<garment::GarmentStore>();
    for (int g = 1; g <= garment::kBaseGarmentCount; ++g) {
        garment::GarmentDrawing& d = s->garments[std::size_t(g - 1)].drawing;
        // Lists 0 and 1 receive lines and the rest receive fills. The coordinates wrap at 600:
        // element 605 is a line from 5,10 to 20,5, or a fill with slot 6 at 5,30.
        for (int l = 0; l < garment::kListCount; ++l) {
            garment::clearList(d.lists[std::size_t(l)]);
            for (int i = 0; i < garment::kListCapacity; ++i)
                garment::pushElement(
                    d.lists[std::size_t(l)],
                    l < 2 ? garment::makeDrawingElement(garment::kLine, 0, {i % 600, 10}, {20, i % 600}, {0, 0}, {0, 0})
                          : garment::makeFillElement(1 + i % 10, i % 600, 30));
        }
        // Garment g is marked by bit g - 1, so garment 3 adds 4. A garment without its bit would
        // not be marked as present in the store.
        s->mask = std::uint16_t(s->mask | (1u << (g - 1)));
    }
    return s;
}

fs::path benchFolder(const char* tag)
{
    // The tag separates the benchmarks of one run and the process id separates runs going on at
    // the same time.
    fs::path p = fs::temp_directory_path() / ("qx-bench-" + std::string(tag) + "-" + std::to_string(::getpid()));
    fs::create_directories(p);
    return p;
}

void BM_WriteLargestGarmentFile(benchmark::State& state)
{
    auto store = fullStore();
    const raster::Surface preview = files::makePreviewSurface();
    const fs::path dir = benchFolder("write");
    for (auto _ : state)
        benchmark::DoNotOptimize(files::writeGarmentFile(dir / "big.qxd", *store, 0, preview));
    // The rate uses the size limit and not the size actually written, so it is right only while
    // fullStore() produces a file of exactly that size.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(files::kMaxGarmentFileBytes));
    fs::remove_all(dir);
}
BENCHMARK(BM_WriteLargestGarmentFile)->Unit(benchmark::kMillisecond);

void BM_ReadLargestGarmentFile(benchmark::State& state)
{
    auto store = fullStore();
    const fs::path dir = benchFolder("read");
    // Written once before the loop, so the timing covers reading alone.
    files::writeGarmentFile(dir / "big.qxd", *store, 0, files::makePreviewSurface());
    for (auto _ : state) {
        // A new set for each pass, so nothing carries over from the previous read. Its
        // construction and destruction are included in the time.
        files::GarmentSet set;
        benchmark::DoNotOptimize(files::readGarmentFile(dir / "big.qxd", 0, set));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(files::kMaxGarmentFileBytes));
    fs::remove_all(dir);
}
BENCHMARK(BM_ReadLargestGarmentFile)->Unit(benchmark::kMillisecond);

void BM_ListThousandHeadersWithPreviews(benchmark::State& state)
{
    const fs::path dir = benchFolder("list");
    auto store = std::make_unique<garment::GarmentStore>();
    // One garment with an empty first list is enough here, because the loop reads only headers and
    // previews.
    garment::clearList(store->garments[0].drawing.lists[0]);
    store->mask = 1;
    const raster::Surface preview = files::makePreviewSurface();
    for (int i = 0; i < 1000; ++i)
        files::writeGarmentFile(dir / ("g" + std::to_string(i) + ".qxd"), *store, 0, preview);
    for (auto _ : state) {
        // The surface is shared by the thousand reads of a pass and made anew for the next one.
        // One pass is the whole folder, so the time per file is the reported time divided by 1000.
        raster::Surface shown;
        for (int i = 0; i < 1000; ++i) {
            files::HeaderInfo info;
            benchmark::DoNotOptimize(
                files::readHeader(dir / ("g" + std::to_string(i) + ".qxd"), files::FileKind::Garment, info, &shown));
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_ListThousandHeadersWithPreviews)->Unit(benchmark::kMillisecond);

} // namespace
