// The colour picker's arithmetic, free of the program: the current colour with its RGB
// and HLS values, the seven palettes, the six two-axis fields with their strips, the
// slider gradients, and what a chosen cell or point does to the colour.
#pragma once

#include "program/picker_state.h"
#include "raster/surface.h"

namespace colour {

constexpr int kPaletteTypes = 7; // palette types 1..7
constexpr int kAxisPairs = 6;    // axis pairs 1..6
constexpr int kWays = 3;         // 1 palette, 2 two-axis field, 3 sliders

// From a colour: HLS recomputed (hue 0 for greys).
PickerColour pickerColourOf(raster::Colour c);
// From RGB (each clamped to 0..255): HLS recomputed.
void setRgb(PickerColour& pc, int red, int green, int blue);
// From HLS (each clamped to 0..240): the colour rebuilt with hue 160 for a saturation
// of 0, RGB recomputed; the given H, L and S are kept as they are.
void setHls(PickerColour& pc, int hue, int lightness, int saturation);

// ---- Palettes ------------------------------------------------------------------------------

struct GridSize {
    int columns = 0, rows = 0;
};
// Cells of palette type 1..7; 0 x 0 for any other type.
GridSize paletteSize(int type);
// The colour of cell (column, row); the last row is a grey ramp. Black outside the grid.
raster::Colour paletteCell(int type, int column, int row);
struct Cell {
    int column = 0, row = 0;
};
// The cell nearest to c by |dR| + |dG| + |dB|; the last in row-major order wins ties.
Cell nearestCell(int type, raster::Colour c);

// ---- Two-axis fields ----------------------------------------------------------------------

// Side of the main field and length of the strip: 241 for pairs 1..3, 256 for 4..6.
int fieldSize(int pair);
// Main-field pixel (x, y) and strip position k (from the top) for the current colour.
raster::Colour fieldColour(int pair, int x, int y, const PickerColour& pc);
raster::Colour stripColour(int pair, int k, const PickerColour& pc);
// Whether the main field or the strip shows something of the current colour, so that a
// change of colour has to redraw it.
bool fieldFollowsColour(int pair);
bool stripFollowsColour(int pair);
// Where the markers stand for the current colour.
struct FieldMarks {
    int x = 0, y = 0; // main field
    int k = 0;        // strip
};
FieldMarks fieldMarks(int pair, const PickerColour& pc);
// A point chosen in the main field sets the two components of its axes; a position in
// the strip sets the third.
void chooseFieldPoint(PickerColour& pc, int pair, int x, int y);
void chooseStripPoint(PickerColour& pc, int pair, int k);

// ---- Sliders -------------------------------------------------------------------------------

// Sliders 0..5: red, green, blue, hue, lightness, saturation.
constexpr int kSliders = 6;
int sliderMaximum(int slider); // 255 for red, green, blue; 240 for the others
// Step i of a slider's gradient for the current colour.
raster::Colour sliderColour(int slider, int i, const PickerColour& pc);
int sliderValue(int slider, const PickerColour& pc);
// Hue and saturation knobs stay where they were for pure black and pure white.
bool sliderKnobFollows(int slider, const PickerColour& pc);

} // namespace colour
