// Screen 3, the accessory screen: the tabs of body parts and themed groups, wearing and
// taking off accessories, clearing and restoring, loading and saving through the file
// browser, and the preview of the stored garments with the accessories worn.
#pragma once

#include "program/screen_table.h"
#include "raster/surface.h"

struct Program;

namespace wardrobe_screens {

constexpr int kAccessoryLayout = 6;
constexpr int kAccessoryHelpPage = 6;
constexpr int kFromBrowser = 4; // the start argument of a return from the file browser

void registerAccessoryScreen(program::ScreenTable& t);

void startAccessoryScreen(Program& p, int arg);
void accessoryCommand(Program& p, int button);
void accessorySecondary(Program& p, int button);

// The tab's accessory on button b (15..77), 0 for none.
int accessoryOnButton(Program& p, int b);
// Draws the preview again: the kept garment picture with the worn accessories' pieces.
void refreshAccessoryPreview(Program& p);
// The dressing room's face of the accessory button: the worn accessories' pieces on
// white, the square around them shrunk to 84 x 84; false when none is worn.
bool accessoryFace(Program& p, raster::Surface& face84);

} // namespace wardrobe_screens
