// The story's picture: the background and the character sheet's pose composed on the
// screen surface when they change, the name plate and the value gauge over it.
#pragma once

struct Program;

namespace story {

// Composes background, pose and the text window's panel on the screen surface when
// they differ from what it holds (or always when forced); true when it drew. A missing
// picture or sheet shows as nothing.
bool composeScene(Program& p, bool force);
// The screen surface no longer holds the scene (a layout was drawn on it).
void forgetScene(Program& p);
void paintNamePlate(Program& p);
void paintGauge(Program& p);
// The shown gauge value moves 1 towards register 0 every second tick.
void gaugeTick(Program& p);

} // namespace story
