// The story's screen effects and pauses (page state 4): fades from and to black and
// white, the shake, and the level a fade-out leaves on the screen until the picture
// changes; the triangle wave the bobbing marks and the shake swing by.
#pragma once

#include "raster/surface.h"

struct Program;

namespace story {

// t(x, p): 0 below 1; then x, 2p - x, 2p - x, x - 4p by the quarter (x / p) mod 4.
int triangleWave(int x, int period);

// One tick of the running effect; page state 0 when it has run its duration.
void effectTick(Program& p);
// A click or key: the effect ends almost at once.
void cutEffect(Program& p);
// A new effect was asked for: a fade or shake ends the held level.
void effectStarted(Program& p);
// The level (0..256) of the target colour mixed into the screen now, and the target
// (0 black, 255 white); 0 when no fade shows.
int fadeLevel(const Program& p, int& target);
// Mixes the back buffer as the effect (or a held fade-out) asks.
void applyEffect(Program& p, raster::Surface& back);
// Whether a running effect hides the name plate and the gauge.
bool effectHidesExtras(const Program& p);

} // namespace story
