// Screen 4, the makeup screen: the eight regions, their hue, luminance and saturation
// with limits, the colour picker, the tone curves with their graph, copy, swap, reset
// and release, loading and saving, and the made-up face as the try-on draws it.
#pragma once

#include "program/screen_table.h"
#include "raster/surface.h"

#include <string>

struct Program;

namespace wardrobe_screens {

constexpr int kMakeupLayout = 7;
constexpr int kMakeupHelpPage = 7;

void registerMakeupScreen(program::ScreenTable& t);

void startMakeupScreen(Program& p, int arg);
void resumeMakeupScreen(Program& p);
void makeupCommand(Program& p, int button);
// The dressing room's face of the makeup button: the current character's face with the
// working makeup, shrunk to 84 x 84; false while the makeup is her own.
bool makeupFace(Program& p, raster::Surface& face84);

// The text under the curve graph: the centre as "%2d / %2d".
std::string curveCentreText(int x, int y);

} // namespace wardrobe_screens
