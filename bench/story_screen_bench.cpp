// Speed of the story screen: a tick with its paint while a full page is typed at the
// slowest speed and the gauge moves, and one frame of a fade over the composed screen.
#include "app/screen_registry.h"
#include "base/string_table.h"
#include "program/program.h"
#include "raster/surfaces.h"
#include "raster/text.h"
#include "story/interpreter.h"
#include "story/story_screen.h"
#include "ui/theme.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

struct StoryProgram {
    std::unique_ptr<Program> program = std::make_unique<Program>();
    Program& p = *program;
    bool ready = false;

    StoryProgram()
    {
        p.folders.data = QX_DATA_DIR;
        // The theme keeps its parts picture in the user folder: one of our own, not the
        // folder the benchmark runs in.
        p.folders.user = std::filesystem::temp_directory_path() / "qx-story-screen-bench";
        std::filesystem::create_directories(p.folders.user);
        raster::createSurfaces(p.surfaces);
        ready = base::loadStringTable(p.strings, p.folders.data / "strings.txt") && raster::createFonts(p.fonts);
        ui::applyTheme(p, 0);
        app::registerScreens(p.screens);
        p.settings.surname = "星川";
        p.settings.givenName = "ゆう";
        p.settings.fullName = "星川ゆう";
    }
    ~StoryProgram() { raster::destroyFonts(p.fonts); }

    void open(const std::string& text, int speed)
    {
        p.settings.storySetting1 = std::int16_t(speed);
        story::startStoryMode(p, 6);
        story::openScenarioText(p.story, 6, text);
        story::Context c{p.settings, p.menu, p.random, p.folders.data};
        story::jumpToLabel(p.story, c, 0);
        p.story.pageState = story::kPageInterpreting;
    }
    void frame()
    {
        raster::blockCopy(p.surfaces.back, 0, 0, raster::kScreenWidth, raster::kScreenHeight, p.surfaces.screen, 0, 0);
        story::storyPaint(p);
    }
};

// Five full lines with names, a ruby and a run; the gauge climbs from 0 to 100.
const std::string kFullPage = "l0000\nd1,0,z2,100\nb,q:ひより:\n"
    "'仕立'したて'屋の朝は、$さんの淹れるお茶の香りから始まる。ミシンの音が;"
    "静かな商店街に響いて、&の一日がゆっくりと動き出していく^5;"
    "窓辺の布は春の光を受けて、やわらかな影を床に落としている.3;"
    "ひよりは今日も、とびきりの笑顔で店のドアを開けるのだろう;"
    "そんな毎日が、ずっと続けばいいのにと思う。_\nzz2\n";

void BM_TypingTickWithFullPage(benchmark::State& state)
{
    StoryProgram sp;
    if (!sp.ready) {
        state.SkipWithError("the data folder or the fonts are missing");
        return;
    }
    sp.open(kFullPage, 4);
    for (auto _ : state) {
        if (sp.p.story.pageState != story::kPageTyping && sp.p.story.pageState != story::kPageInterpreting) {
            state.PauseTiming();
            sp.open(kFullPage, 4);
            state.ResumeTiming();
        }
        ++sp.p.shell.frameCounter;
        story::storyTick(sp.p);
        sp.frame();
    }
}
BENCHMARK(BM_TypingTickWithFullPage)->Unit(benchmark::kMicrosecond);

void BM_FadeFrame(benchmark::State& state)
{
    StoryProgram sp;
    if (!sp.ready) {
        state.SkipWithError("the data folder or the fonts are missing");
        return;
    }
    sp.open("l0000\nd1,n:春の朝。_\ne|5\nzz2\n", 0);
    story::storyTick(sp.p);
    story::storyPress(sp.p, 500, 600, 1); // on to the fade
    story::storyTick(sp.p);
    if (sp.p.story.pageState != story::kPageEffect) {
        state.SkipWithError("the fade did not start");
        return;
    }
    for (auto _ : state) {
        sp.p.story.effect.counter = std::int16_t((sp.p.story.effect.counter + 1) % 80);
        sp.frame();
    }
}
BENCHMARK(BM_FadeFrame)->Unit(benchmark::kMicrosecond);

} // namespace
