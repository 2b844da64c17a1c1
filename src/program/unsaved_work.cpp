// The one rule of what counts as unsaved work when the game is about to end.
#include "program/unsaved_work.h"

#include "program/program.h"

namespace program {

bool unsavedWork(const Program& p)
{
    return p.garments.mask != 0 || p.editorScreen.changed || p.dressing.accessoriesSet || p.dressing.makeupChanged;
}

} // namespace program
