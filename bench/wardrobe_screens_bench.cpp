// The accessory and makeup screens as the player uses them, on the generated data with
// twelve designed garments stored: a click on an accessory to the repainted frame with
// the refreshed preview, and one step of a slider drag in the makeup screen to the
// repainted frame with the face drawn again. The frame's length (16 ms) is the goal.
#include "headless_program.h"
#include "app/screen_registry.h"
#include "app/shell.h"
#include "material/texture_store.h"
#include "platform/headless_host.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "ui/theme.h"
#include "ui/layout.h"

#include "../tests/tryon_fit_design.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kHeadTab = 8, kFirstAccessory = 15;         // accessory screen buttons
constexpr int kHairRegion = 2, kHueSlider = 10;           // makeup screen buttons

struct Session : benchsetup::HeadlessProgram {
    Session()
    {
        p.folders.user = p.folders.pictures = std::filesystem::temp_directory_path();
        ui::applyTheme(p, 0); // builds the parts picture with the accessory strip
        material::loadTextureStore(p.folders.data / "dt01.dat", p.materials.textures);
        app::registerScreens(p.screens);
        for (int n = 1; n <= garment::kBaseGarmentCount; ++n)
            fitdesign::storeDesign(p.garments, p.folders.data, p.strings, &p.materials.textures, n,
                                   {.gridLines = 3, .figures = 1}, std::uint32_t(n));
    }

    // What a frame does after the event: the commands, then the repaint.
    void frame()
    {
        app::runCommandLoop(p);
        app::applyRepaintFlags(p);
    }
    void open(int screen) { program::goToScreen(p, screen), frame(); }
    void command(int b) { program::postCommand(p, 1, b), frame(); }
};

void BM_AccessoryClickToPreview(benchmark::State& state)
{
    Session s;
    s.open(program::kScreenAccessories);
    s.command(kHeadTab);
    s.command(kFirstAccessory);
    if (s.p.dressing.accessories.slots[0] == 0 || !s.p.accessoryScreen.garmentViewReady)
        state.SkipWithError("the click wore nothing, or the garments are not in the preview");
    for (auto _ : state)
        s.command(kFirstAccessory); // on, then off again: each click changes the picture
    state.counters["garments"] = double(__builtin_popcount(s.p.garments.mask & 0xFFF));
}
BENCHMARK(BM_AccessoryClickToPreview)->Unit(benchmark::kMillisecond);

void BM_MakeupSliderDragToFace(benchmark::State& state)
{
    Session s;
    s.open(program::kScreenMakeup);
    s.command(kHairRegion);
    int hue = 0;
    for (auto _ : state) {
        // What the slider does under the moving mouse: a new value, then its command.
        hue = (hue + 4) % 240;
        ui::setButtonValues(s.p, kHueSlider, hue, 0);
        s.command(kHueSlider);
    }
    if (s.p.dressing.workingMakeup[1].hueBase != hue || s.p.makeupScreen.facePicture.pixels.empty())
        state.SkipWithError("the slider did not reach the hair, or no face was drawn");
}
BENCHMARK(BM_MakeupSliderDragToFace)->Unit(benchmark::kMillisecond);

} // namespace
