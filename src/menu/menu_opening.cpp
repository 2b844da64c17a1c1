// Screen 8, the interlude between story chapters: opens with an iris that widens from
// the centre over 64 ticks, then hands over to the story, the dressing room or the
// main menu as the story asked.
#include "menu/menu_entries.h"
#include "menu/menu_screens.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "raster/surfaces.h"
#include "ui/layout.h"

#include <cmath>

namespace menu {

namespace {

constexpr int kLayout = 20;
constexpr int kTitle = 1694, kTitleY = 354; // "ひと休み"
constexpr int kPrompt = 1706, kPromptY = 408; // "クリックすると次へ進みます"
constexpr int kIrisTicks = 64;   // the frame counter runs from -64 to 0
constexpr int kIrisReach = 776;  // radius at the end: the half diagonal 640 plus the rim 136
constexpr int kCentreX = 512, kCentreY = 384;
constexpr int kDarkRim = 120;    // o below this darkens by o / 128
constexpr int kSoftRim = 136;    // o below this darkens by (o + 120) / 256

constexpr int kContinue = 1, kMenu = 2;

void start(Program& p, int)
{
    loadMenuLayout(p, kLayout);
    drawMenuTitle(p, kTitle, kTitleY);
    drawMenuText(p, kPrompt, 512, kPromptY, 5);
    ui::rebuildHitGrid(p, true);
    p.shell.frameCounter = -kIrisTicks;
}

void tick(Program& p)
{
    if (p.shell.frameCounter <= 0)
        program::setRepaint(p, app::kRepaint);
}

void paint(Program& p)
{
    if (p.shell.frameCounter < 0)
        applyIris(p.surfaces.back, p.shell.frameCounter);
}

void goOn(Program& p)
{
    p.shell.gameSubMode = app::kSubModeStory;
    int action = menuState(p).afterStoryAction;
    if (action == 1)
        program::postCommand(p, program::kCommandStartStory, 0);
    else if (action == 2)
        program::goToScreen(p, program::kScreenDressingRoom);
    else
        program::goToScreen(p, program::kScreenMainMenu);
}

void command(Program& p, int button)
{
    if (button == kContinue)
        goOn(p);
    else if (button == kMenu)
        program::goToScreen(p, program::kScreenMainMenu);
}

// A press the buttons did not take acts as button 1.
void press(Program& p, int, int, int) { goOn(p); }

} // namespace

void applyIris(raster::Surface& s, int c)
{
    if (c < -kIrisTicks || c >= 0)
        return;
    int radius = kIrisReach * (c + kIrisTicks) / kIrisTicks;
    for (int y = 0; y < s.height; ++y) {
        long dy = y - kCentreY;
        for (int x = 0; x < s.width; ++x) {
            long dx = x - kCentreX;
            int d = int(std::sqrt(double(dx * dx + dy * dy)));
            int o = radius - d;
            if (o >= kSoftRim)
                continue;
            raster::Colour v = raster::readPixel(s, x, y);
            int r = raster::red(v), g = raster::green(v), b = raster::blue(v);
            if (o < 1)
                r = g = b = 0;
            else if (o < kDarkRim)
                r = r * o / 128, g = g * o / 128, b = b * o / 128;
            else
                r = r * (o + 120) / 256, g = g * (o + 120) / 256, b = b * (o + 120) / 256;
            raster::writePixel(s, x, y, raster::rgb(r, g, b));
        }
    }
}

void registerInterlude(program::ScreenTable& t)
{
    t.screens[program::kScreenInterlude] = {
        .start = start, .command = command, .tick = tick, .paint = paint, .press = press
    };
}

} // namespace menu
