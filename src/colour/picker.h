// The colour picker (mode 3): opened by command 9 over the calling screen with the
// request of src/program/picker_state.h, it lets the user choose one colour from
// palettes, two-axis fields or sliders and hands it back in its result through
// command 10, which resumes the caller (the colour on confirm, a negated return kind
// on cancel).
#pragma once

#include "colour/picker_model.h"
#include "program/picker_state.h"
#include "raster/surface.h"

struct Program;
namespace program {
struct ScreenTable;
}

namespace colour {

Picker& picker(Program& p);

// Way 1..3, palette type 1..7 and axis pair 1..6 from the settings; a value out of
// range counts as 1.
int pickerWay(const Program& p);
int paletteType(const Program& p);
int axisPair(const Program& p);

// Command 9: opens the picker for purpose arg over the current screen, starting from
// the request's colour. Any purpose other than picking a colour is refused and the
// caller stays where it is.
void startPicker(Program& p, int arg);
// Command 1 of mode 3: button b of the current way's layout.
void pickerCommand(Program& p, int b);

// Enters the start and command entries of mode 3.
void registerPicker(program::ScreenTable& t);

} // namespace colour
