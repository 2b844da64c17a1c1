// Speed of scaling the 1024 x 768 back buffer for presenting: to each window size and
// to the letterboxed picture of a 1920 x 1080 full screen, with a plan kept between
// frames as the window keeps it.
#include "platform/picture_scale.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

void targetSizes(benchmark::internal::Benchmark* b)
{
    const platform::Viewport fit = platform::letterbox(1920, 1080);
    b->Args({800, 600})->Args({1024, 768})->Args({1152, 864})->Args({1280, 960})->Args({fit.width, fit.height});
}

void BM_ScalePicture(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    std::vector<std::uint32_t> back(std::size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            back[std::size_t(y) * kWidth + x] = std::uint32_t(x & 255) | std::uint32_t(y & 255) << 8
                                              | std::uint32_t((x ^ y) & 255) << 16;
    std::vector<std::uint32_t> window(std::size_t(w) * h);
    const platform::PixelView from{back.data(), kWidth, kHeight, kWidth};
    const platform::PixelTarget to{window.data(), w, h, w};
    platform::ScalePlan plan;
    for (auto _ : state) {
        platform::scalePicture(plan, from, to);
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(w) * h * 4);
}
BENCHMARK(BM_ScalePicture)->Apply(targetSizes)->Unit(benchmark::kMicrosecond);

} // namespace
