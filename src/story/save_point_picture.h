// The small picture kept with the save point: once the scenario has recorded a save
// point, the next painted frame of the page is kept at 1/8 size for the slots.
#pragma once

struct Program;

namespace story {

// Called by the frame's paint after story mode has drawn and before the boxes and
// hints go over it: while reading (not in a fade in, nor deep in a fade out) and with a
// save point that has no picture yet, the back buffer is kept as its picture.
void keepSavePointPicture(Program& p);

} // namespace story
