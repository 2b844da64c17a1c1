// The file browser on a folder of 1000 garment files with their previews: the start
// up to the first page on screen (listing, faces, the first slice of previews), and
// the ticks until every preview of the page is in, with the longest tick's work.
#include "headless_program.h"
#include "app/screen_registry.h"
#include "app/shell.h"
#include "browser/browser.h"
#include "files/file_header.h"
#include "platform/headless_host.h"
#include "program/browser_request.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "raster/text.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 1000;

// A folder of 1000 garment files, each with a preview of its own, made once.
const fs::path& folderOfFiles()
{
    // The static is initialised by the first call and later calls return the same path. That first
    // call comes from a Session constructor, ahead of the timed loops, so making the files is not
    // measured.
    static fs::path folder = [] {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/qx-browser-bench-XXXXXX";
        fs::path root = ::mkdtemp(pattern);
        fs::create_directories(root / "data");
        fs::create_directories(root / "bmp");
        raster::Surface preview = files::makePreviewSurface();
        // One buffer serves all the files: the header and the preview are overwritten for each,
        // and the bytes they do not touch stay zero.
        std::string bytes(files::kBodyOffset + 64, '\0');
        for (int i = 0; i < kFiles; ++i) {
            // The red ramp starts at i and blue equals i, both modulo 256, so neighbouring files
            // look different: file 300 starts at red 44 with blue 44.
            for (int y = 0; y < files::kPreviewSide; ++y)
                for (int x = 0; x < files::kPreviewSide; ++x)
                    raster::writePixel(preview, x, y, raster::rgb((x * 3 + i) & 255, (y * 3) & 255, i & 255));
            // Sets a single bit out of twelve, cycling with the file number: file 0 gets 1, file
            // 11 gets 2048 and file 12 gets 1 again.
            files::encodeHeader(files::FileKind::Garment, std::int16_t(1 << (i % 12)),
                                reinterpret_cast<std::uint8_t*>(bytes.data()));
            files::encodePreview(preview, reinterpret_cast<std::uint8_t*>(bytes.data()) + files::kHeaderBytes);
            // Adding 1000 gives every name four digits, so sorting by name is also sorting by
            // number. The temporary stream closes the file at the end of the statement.
            std::ofstream(root / "data" / ("design" + std::to_string(1000 + i) + ".qxd"), std::ios::binary) << bytes;
        }
        return root;
    }();
    return folder;
}

struct Session : benchsetup::HeadlessProgram {
    Session()
    {
        raster::createFonts(p.fonts);
        p.folders.user = folderOfFiles();
        p.folders.userData = p.folders.user / "data";
        p.folders.pictures = p.folders.user / "bmp";
        app::registerScreens(p.screens);
    }
    ~Session() { raster::destroyFonts(p.fonts); }

    void open()
    {
        // The screen id is set again before every request, so each pass asks for the browser from
        // the same screen.
        p.shell.screenId = program::kScreenDressingRoom;
        program::browseGarmentFiles(p, 1, 0);
    }
};

void BM_BrowserFirstPage(benchmark::State& state)
{
    Session s;
    for (auto _ : state) {
        s.open();
        benchmark::DoNotOptimize(s.p.browser.entries.size());
    }
    state.counters["entries"] = double(s.p.browser.entries.size());
}
BENCHMARK(BM_BrowserFirstPage)->Unit(benchmark::kMillisecond);

void BM_BrowserPreviewsComplete(benchmark::State& state)
{
    Session s;
    // The two counters have different scopes: longest is the maximum over all passes, ticks is the
    // count of the last pass.
    double longest = 0, ticks = 0;
    for (auto _ : state) {
        // Opening is inside the timed loop too, so the reported time is the opening plus the
        // ticks, while longest covers the ticks alone.
        s.open();
        int n = 0;
        // The limit of 1000 ticks ends the loop even if the page never reports itself loaded.
        while (!s.p.browser.pageLoaded && n < 1000) {
            auto start = std::chrono::steady_clock::now();
            browser::browserTick(s.p);
            std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, took.count());
            ++n;
        }
        ticks = n;
    }
    state.counters["ticks"] = ticks;
    state.counters["longest_tick_ms"] = longest;
}
BENCHMARK(BM_BrowserPreviewsComplete)->Unit(benchmark::kMillisecond);

} // namespace
