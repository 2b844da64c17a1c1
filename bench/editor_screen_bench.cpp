// The editor screen's edits as the player makes them, on a front face that already
// holds 4000 elements: from the mouse release of a line and of a decoration line to
// the repainted frame, and the undo of such an edit to its repainted frame.
#include "headless_program.h"
#include "app/screen_registry.h"
#include "app/shell.h"
#include "editor/drawing_tools.h"
#include "editor/editor_screen.h"
#include "editor/editor_view.h"
#include "platform/headless_host.h"
#include "program/program.h"
#include "program/screen_protocol.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int kTop = 48;
constexpr int kElements = 4000;

struct Session : benchsetup::HeadlessProgram {
    Session()
    {
        app::registerScreens(p.screens);
        program::postCommand(p, 4, 1);
        app::runCommandLoop(p);
        // Short lines all over the torso, committed as the tools commit them.
        std::mt19937 random(7);
        garment::Workspace& w = p.garmentWork;
        garment::ElementList& front = w.drawing.lists[0];
        while (garment::elementCount(front) < kElements) {
            garment::Stroke s;
            s.start = {int(random() % 300) + 190, int(random() % 400) + 140};
            s.end = {s.start.x + int(random() % 41) - 20, s.start.y + int(random() % 41) - 20};
            if (editor::commitStroke(w, s).appended == 0)
                continue;
        }
        editor::takeEditorStep(p, 0);
        editor::refreshViews(p);
        app::applyRepaintFlags(p);
    }

    void dragLine(int y)
    {
        editor::editorPress(p, 220, kTop + y, 1);
        editor::editorMove(p, 380, kTop + y + 30, 1, 0);
        editor::editorMove(p, 460, kTop + y + 40, 1, 0);
    }
    void release(int y)
    {
        editor::editorRelease(p, 460, kTop + y + 40, 1, 0);
        app::runCommandLoop(p);
        app::applyRepaintFlags(p);
    }
    void command(int b)
    {
        program::postCommand(p, 1, b);
        app::runCommandLoop(p);
        app::applyRepaintFlags(p);
    }
};

void releaseOf(benchmark::State& state, int tool)
{
    Session s;
    s.command(tool);
    int y = 200;
    for (auto _ : state) {
        state.PauseTiming();
        s.dragLine(y);
        state.ResumeTiming();
        s.release(y);
        state.PauseTiming();
        s.command(13); // undo, so the face keeps its 4000 elements
        y = y == 200 ? 260 : 200;
        state.ResumeTiming();
    }
}

void BM_ReleaseLineToFrame(benchmark::State& state) { releaseOf(state, 1); }
void BM_ReleaseDecorationToFrame(benchmark::State& state) { releaseOf(state, 7); }

void BM_UndoToFrame(benchmark::State& state)
{
    Session s;
    s.command(7);
    s.dragLine(220);
    s.release(220);
    for (auto _ : state) {
        s.command(13);
        state.PauseTiming();
        s.command(14);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ReleaseLineToFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReleaseDecorationToFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoToFrame)->Unit(benchmark::kMillisecond);

} // namespace
