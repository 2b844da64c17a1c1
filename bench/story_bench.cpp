// Speed of the scenario interpreter: the shipped prologue read from the data folder and
// run to its first wait, and a long generated scenario (arithmetic, tests, label jumps
// found through the label cache) opened and run to its first wait.
#include "program/menu_state.h"
#include "program/settings_state.h"
#include "program/story_state.h"
#include "story/context.h"
#include "story/interpreter.h"
#include "story/scenario_file.h"
#include "story/scenario_lint.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <set>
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

namespace {

// The linter over the largest shipped scenario file.
void BM_LintLargestScenario(benchmark::State& state)
{
    std::map<int, std::string> files;
    for (int n = 1; n <= story::kLastScenario; ++n) {
        std::string text;
        if (story::readScenario(QX_DATA_DIR, n, text))
            files[n] = std::move(text);
    }
    if (files.empty()) {
        state.SkipWithError("no scenarios in the data folder");
        return;
    }
    std::set<int> shipped;
    int largest = files.begin()->first;
    for (const auto& [n, text] : files) {
        shipped.insert(n);
        if (text.size() > files[largest].size())
            largest = n;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(story::lintScenario(largest, files[largest], shipped));
    state.SetLabel("ta" + std::to_string(largest) + ", " + std::to_string(files[largest].size()) + " bytes");
}
BENCHMARK(BM_LintLargestScenario)->Unit(benchmark::kMillisecond);

} // namespace
