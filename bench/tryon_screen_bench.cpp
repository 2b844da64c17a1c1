// The try-on as the player waits for it: from the dressing room's command 6 to the
// picture view, tick by tick through the mode's own handlers on the generated data, with
// twelve designed garments worn. Counters: the ticks taken, the work of all of them in
// milliseconds, shown_ms (when the figure is on screen, each tick taking the frame's
// 30 ms or its work if longer: one character front and back should stay under 500, a
// five-character party under 2000), the slowest tick (under 30, the frame's length) and
// the layer lines executed.
#include "headless_program.h"
#include "app/shell.h"
#include "material/texture_store.h"
#include "platform/headless_host.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "tryon_screen/tryon_screen.h"

#include "../tests/tryon_fit_design.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

struct Setup : benchsetup::HeadlessProgram {
    Setup()
    {
        p.folders.user = p.folders.pictures = std::filesystem::temp_directory_path();
        material::loadTextureStore(p.folders.data / "dt01.dat", p.materials.textures);
        tryon_screen::registerTryOnScreen(p.screens);
        for (int n = 1; n <= garment::kBaseGarmentCount; ++n)
            fitdesign::storeDesign(p.garments, p.folders.data, p.strings, &p.materials.textures, n,
                                   {.gridLines = 3, .figures = 1}, std::uint32_t(n));
        p.dressing.pose = 2;
        p.dressing.background = 0;
        p.dressing.lighting = 1;
        p.menu.currentCharacter = 0;
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

// The frame loop runs a tick every 30 ms; a tick with more work than that delays the next.
constexpr double kFrameMs = 30;

double millisecondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void tryOnToThePicture(benchmark::State& state, int gameSubMode, int party)
{
    Program& p = *setup().program;
    p.shell.gameSubMode = gameSubMode;
    p.menu.dressingViewFlags = std::int16_t(party);
    double slowest = 0, work = 0, shown = 0;
    long ticks = 0;
    for (auto _ : state) {
        p.shell.mode = app::kModeMenu;
        work = slowest = 0;
        ticks = 0;
        auto t0 = std::chrono::steady_clock::now();
        program::postCommand(p, program::kCommandStartTryOn, 0);
        app::runCommandLoop(p);
        work += millisecondsSince(t0);
        shown = work; // the command runs as the press is handled, then a tick comes every frame
        while (p.shell.mode == app::kModeTryOn && p.shell.tryOnSubMode == 1 && ticks < 10000) {
            t0 = std::chrono::steady_clock::now();
            app::tick(p);
            app::runCommandLoop(p);
            app::showPendingMessage(p);
            p.shell.messageBoxState = 0; // a fitting fault's notice, answered at once
            const double ms = millisecondsSince(t0);
            work += ms;
            shown += std::max(kFrameMs, ms);
            slowest = std::max(slowest, ms);
            ++ticks;
        }
        if (p.shell.tryOnSubMode != 2) {
            std::string why = "the figure was not shown: mode " + std::to_string(p.shell.mode) + " sub-mode " +
                              std::to_string(p.shell.tryOnSubMode) + " message " +
                              std::to_string(p.shell.messageRequest) + " box " + std::to_string(p.shell.lastMessage);
            state.SkipWithError(why.c_str());
        }
        tryon::releaseBuild(p.tryOn.build);
    }
    state.counters["ticks"] = double(ticks);
    state.counters["work_ms"] = work;
    state.counters["slowest_tick_ms"] = slowest;
    state.counters["shown_ms"] = shown;
    state.counters["executed_lines"] = p.tryOn.build.executedLines;
}

void BM_TryOnOneCharacterTwelveGarments(benchmark::State& state)
{
    tryOnToThePicture(state, app::kSubModePrivate, 0);
}
BENCHMARK(BM_TryOnOneCharacterTwelveGarments)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TryOnPartyOfFive(benchmark::State& state)
{
    tryOnToThePicture(state, app::kSubModeParty, 31);
}
BENCHMARK(BM_TryOnPartyOfFive)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
