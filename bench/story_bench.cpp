// Speed of the scenario interpreter: the shipped prologue read from the data folder and
// run to its first wait, and a long generated scenario (arithmetic, tests, label jumps
// found through the label cache) opened and run to its first wait.
#include "program/menu_state.h"
#include "program/settings_state.h"
#include "program/story_state.h"
#include "story/context.h"
#include "story/interpreter.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

struct Records {
    app::Settings settings;
    menu::MenuState menu;
    std::mt19937 random{1};
    story::StoryState s;
    story::Context c{settings, menu, random, QX_DATA_DIR};
};

void BM_PrologueToFirstWait(benchmark::State& state)
{
    Records r;
    for (auto _ : state) {
        story::startStory(r.s, r.c, 6);
        if (story::runInterpreter(r.s, r.c) != story::Stop::Waiting)
            state.SkipWithError("the prologue did not reach its first wait");
    }
}
BENCHMARK(BM_PrologueToFirstWait);

// 50 sections of 20 lines: each works its registers and jumps on to the next section's
// label, which lies 20 lines further; a text line that is never reached sits in each.
std::string longScenario()
{
    std::string t = "l0000\nj100\n";
    for (int section = 1; section <= 50; ++section) {
        t += "l" + std::to_string(10000 + section * 100).substr(1) + "\n";
        for (int i = 0; i < 16; ++i)
            t += "A+" + std::to_string(i) + ",B=A,B%7,C^B,D==C,Df3;Dx2,E++\n";
        t += "E?0,n:決して表示されない_\n";
        t += "# section " + std::to_string(section) + "\n";
        t += section < 50 ? "j" + std::to_string((section + 1) * 100) + "\n" : "w1\n";
    }
    return t;
}

void BM_LongScenarioToFirstWait(benchmark::State& state)
{
    Records r;
    const std::string text = longScenario();
    for (auto _ : state) {
        story::openScenarioText(r.s, 1, text);
        r.s.pageState = story::kPageInterpreting;
        story::jumpToLabel(r.s, r.c, 0);
        if (story::runInterpreter(r.s, r.c) != story::Stop::Waiting || r.s.pageState != story::kPageEffect)
            state.SkipWithError("the scenario did not reach its pause");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_LongScenarioToFirstWait);

} // namespace
