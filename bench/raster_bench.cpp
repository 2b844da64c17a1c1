// Speed of presenting a frame: the screen surface copied into the back buffer and the
// back buffer stretched to each window size, against plain memcpy of the same bytes;
// and the 1024 x 768 to 1280 x 960 stretch against SDL's software stretch.
#include "raster/surface.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Window sizes the picture is presented at.
void windowSizes(benchmark::internal::Benchmark* b)
{
    // Each pair arrives in the benchmark as range(0) for the width and range(1) for the height.
    // The second pair equals the back buffer's size, so that case stretches nothing.
    b->Args({800, 600})->Args({1024, 768})->Args({1152, 864})->Args({1280, 960});
}

raster::Surface patterned(int width, int height)
{
    raster::Surface s = raster::makeSurface(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            raster::writePixel(s, x, y, raster::rgb(x, y, x ^ y));
    return s;
}

// Bytes written for one frame: the whole back buffer plus the whole window, four bytes a pixel.
// For 800 x 600 that is (786432 + 480000) * 4 = 5065728. Both paint benchmarks use it, which keeps
// their rates comparable.
std::int64_t frameBytes(int windowWidth, int windowHeight)
{
    return (std::int64_t(kWidth) * kHeight + std::int64_t(windowWidth) * windowHeight) * 4;
}

void BM_PaintFrame(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    const raster::Surface screen = patterned(kWidth, kHeight);
    raster::Surface back = raster::makeSurface(kWidth, kHeight);
    raster::Surface window = raster::makeSurface(w, h);
    for (auto _ : state) {
        // The copy has to come first, since the stretch takes its source from the back buffer it
        // fills.
        raster::blockCopy(back, 0, 0, kWidth, kHeight, screen, 0, 0);
        raster::stretchCopy(window, {0, 0, w, h}, back, {0, 0, kWidth, kHeight});
        benchmark::DoNotOptimize(window.bytes.data());
        // Makes the compiler treat the written pixels as observed, so it cannot drop or merge the
        // copies of successive passes.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * frameBytes(w, h));
}
BENCHMARK(BM_PaintFrame)->Apply(windowSizes)->Unit(benchmark::kMicrosecond);

// The floor for a frame: memcpy of as many destination bytes as the paint writes.
void BM_PaintFrameMemcpy(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    const std::size_t screenBytes = std::size_t(kWidth) * kHeight * 4;
    const std::size_t windowBytes = std::size_t(w) * h * 4;
    // The window gets a source of its own size, because memcpy cannot scale the 1024 x 768 picture
    // to it.
    const std::vector<std::uint8_t> screen(screenBytes, 1), picture(windowBytes, 2);
    std::vector<std::uint8_t> back(screenBytes), window(windowBytes);
    for (auto _ : state) {
        std::memcpy(back.data(), screen.data(), screenBytes);
        std::memcpy(window.data(), picture.data(), windowBytes);
        benchmark::DoNotOptimize(back.data());
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * frameBytes(w, h));
}
BENCHMARK(BM_PaintFrameMemcpy)->Apply(windowSizes)->Unit(benchmark::kMicrosecond);

// Times the stretch alone, without the copy into the back buffer that BM_PaintFrame includes, so
// that it can be set against the SDL version below.
void BM_StretchToLargestWindow(benchmark::State& state)
{
    const raster::Surface back = patterned(kWidth, kHeight);
    raster::Surface window = raster::makeSurface(1280, 960);
    for (auto _ : state) {
        raster::stretchCopy(window, {0, 0, 1280, 960}, back, {0, 0, kWidth, kHeight});
        benchmark::DoNotOptimize(window.bytes.data());
        benchmark::ClobberMemory();
    }
    // Only destination bytes count, 1280 * 960 * 4 = 4915200 a pass. The SDL benchmark uses the
    // same figure, so the two rates compare directly.
    state.SetBytesProcessed(state.iterations() * 1280 * 960 * 4);
}
BENCHMARK(BM_StretchToLargestWindow)->Unit(benchmark::kMicrosecond);

// The same stretch by SDL's software stretcher on surfaces of the same layout.
void BM_StretchToLargestWindowSdl(benchmark::State& state)
{
    // Both surfaces get the same pixel format, which SDL_SoftStretch requires because it scales
    // without converting.
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_XBGR8888);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 1280, 960, 32, SDL_PIXELFORMAT_XBGR8888);
    // Either creation may have failed alone. SDL_FreeSurface accepts null, so both pointers can be
    // released without telling the cases apart, and the error text is taken before those calls.
    if (src == nullptr || dst == nullptr) {
        state.SkipWithError(SDL_GetError());
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
        return;
    }
    const raster::Surface back = patterned(kWidth, kHeight);
    // Copied row by row because SDL chooses the pitch, which may be larger than the 4096 bytes of
    // pixels in a row.
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(static_cast<std::uint8_t*>(src->pixels) + std::size_t(y) * src->pitch,
                    raster::rowBytes(back, y), std::size_t(kWidth) * 4);
    for (auto _ : state) {
        // Null rectangles select the whole of each surface. On failure the break leaves the loop
        // but not the function, so the surfaces are still freed below.
        if (SDL_SoftStretch(src, nullptr, dst, nullptr) != 0) {
            state.SkipWithError(SDL_GetError());
            break;
        }
        benchmark::DoNotOptimize(dst->pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 1280 * 960 * 4);
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}
BENCHMARK(BM_StretchToLargestWindowSdl)->Unit(benchmark::kMicrosecond);

} // namespace
