// One decoration along a 600-pixel line at the release: the interpreter alone, and the
// interpreter with the pixel paths of all its strokes (what a commit has to trace).
#include "garment/decoration.h"

#include <benchmark/benchmark.h>

namespace {

// A few decorations of different weight: zigzag, random jagged line, circle chain, stars.
const char* const kPrograms[] = {
    "/S+3>[P2r-;7>P2l-;7>]",
    "$/S+2>[P1&7%l-;4>P1&7%r-4>]",
    "13>[P12v12w+P12x12y*;30>]",
    "7>[/P6w+P2x2w-P6x2w-P3x1y-P4x5y-P3y-P4v5y-P3v1y-P6v2w-P2v2w-P6w-;14>]",
};
constexpr raster::Point kStart{44, 344};
constexpr raster::Point kEnd{644, 344};

void interpretDecoration(benchmark::State& state)
{
    const char* program = kPrograms[state.range(0)];
    garment::DecorationState st;
    std::size_t strokes = 0;
    for (auto _ : state) {
        std::vector<garment::Stroke> out = garment::runDecoration(program, kStart, kEnd, true, st);
        strokes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["strokes"] = double(strokes);
}

void interpretAndTraceDecoration(benchmark::State& state)
{
    const char* program = kPrograms[state.range(0)];
    garment::DecorationState st;
    std::vector<raster::Point> path;
    std::size_t pixels = 0;
    for (auto _ : state) {
        std::vector<garment::Stroke> out = garment::runDecoration(program, kStart, kEnd, true, st);
        pixels = 0;
        for (const garment::Stroke& s : out) {
            path.clear();
            garment::tracePath(s.kind, s.start, s.end, path);
            pixels += path.size();
        }
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["pixels"] = double(pixels);
}

BENCHMARK(interpretDecoration)->DenseRange(0, 3);
BENCHMARK(interpretAndTraceDecoration)->DenseRange(0, 3);

} // namespace
