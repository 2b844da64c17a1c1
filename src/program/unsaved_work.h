// What the player has made in this run that no file holds yet: what the end of the
// game asks about before it throws it away.
#pragma once

struct Program;

namespace program {

// True while some work would be lost by ending now: a stored garment, a garment being
// edited with changes, worn accessories or changed makeup.
bool unsavedWork(const Program& p);

} // namespace program
