// The colour picker's arithmetic: palettes, two-axis fields, strips and slider
// gradients as functions of a cell or pixel and the current colour, and the changes
// that a chosen cell, point or value makes to it.
#include "colour/picker_model.h"

#include "raster/colour.h"

#include <algorithm>
#include <cstdlib>

namespace colour {

namespace {

// Top of the scale for hue, lightness and saturation alike. Vertical axes in these units run as
// kMax minus the position, which puts the greatest value at the top.
constexpr int kMax = raster::kHlsMax;

// Colour from HLS with the grey convention of rebuilt colours (hue 160 at saturation 0).
raster::Colour fromHls(int hue, int lightness, int saturation)
{
    // At saturation 0 the hue passed in is ignored, so equal greys are built the same way whatever
    // hue the caller still holds.
    return raster::hlsToRgb(saturation == 0 ? raster::kHueUndefined : hue, lightness, saturation);
}

raster::Colour hlsCell(int type, int c, int r)
{
    // Fifteen hue blocks, three across and five down, each with 7 lightnesses by 4 saturations.
    // Column 9, row 5 gives hue 16 * (1 + 3) = 64, lightness 24 * 4 = 96, saturation 60 * 3 = 180.
    if (type == 1)
        return fromHls(16 * (c / 7 + 3 * (r / 4)), 24 * (c % 7 + 2), 60 * (4 - r % 4));
    // Three bands of seven rows, lightest on top. Lower bands trade hue steps for saturations: 24
    // hues at one, 12 at two, 8 at three. Column 13, row 8 gives hue 20, lightness 168, saturation
    // 160.
    int lightness = 24 * (8 - r % 7);
    if (r < 7)
        return fromHls(10 * c, lightness, 240);
    if (r < 14)
        return fromHls(20 * (c % 12), lightness, c < 12 ? 200 : 160);
    return fromHls(30 * (c % 8), lightness, c < 8 ? 120 : c < 16 ? 80 : 40);
}

raster::Colour rgbCell(int type, int c, int r)
{
    switch (type) {
    // Four tiles of 8 x 8, red across and green down, with blue fixed per tile at 0, 85, 170 or
    // 255.
    case 3: return raster::rgb(255 * (c % 8) / 7, 255 * (r % 8) / 7, 255 * (c / 8 + 2 * (r / 8)) / 3);
    case 4: return raster::rgb(51 * (c % 6), 51 * (r % 6), 51 * (c / 6 + 3 * (r / 6)));
    default: {
        // Nine tiles of 9 x 9; the tile sets one channel and the position inside it the other two.
        // Column 20, row 9 is tile 5: major 159, across 63, down 0, so type 6 gives (63, 159, 0).
        int major = 255 * (c / 9 + 3 * (r / 9)) / 8, across = 255 * (c % 9) / 8, down = 255 * (r % 9) / 8;
        if (type == 5)
            return raster::rgb(major, across, down);
        if (type == 6)
            return raster::rgb(across, major, down);
        return raster::rgb(across, down, major);
    }
    }
}

bool isHlsPair(int pair) { return pair >= 1 && pair <= 3; }

} // namespace

PickerColour pickerColourOf(raster::Colour c)
{
    PickerColour pc;
    setRgb(pc, raster::red(c), raster::green(c), raster::blue(c));
    return pc;
}

// Red, green and blue lead here and the other three are derived, so any hue held before is
// replaced.
void setRgb(PickerColour& pc, int red, int green, int blue)
{
    pc.red = std::clamp(red, 0, 255);
    pc.green = std::clamp(green, 0, 255);
    pc.blue = std::clamp(blue, 0, 255);
    pc.colour = raster::rgb(pc.red, pc.green, pc.blue);
    raster::Hls h = raster::rgbToHls(pc.colour);
    pc.hue = h.hue;
    pc.lightness = h.luminance;
    pc.saturation = h.saturation;
}

// Keeps the clamped hue, lightness and saturation as set. Lightness can therefore go to 0 and back
// up without losing the hue, although the colour was black in between.
void setHls(PickerColour& pc, int hue, int lightness, int saturation)
{
    pc.hue = std::clamp(hue, 0, kMax);
    pc.lightness = std::clamp(lightness, 0, kMax);
    pc.saturation = std::clamp(saturation, 0, kMax);
    pc.colour = fromHls(pc.hue, pc.lightness, pc.saturation);
    pc.red = raster::red(pc.colour);
    pc.green = raster::green(pc.colour);
    pc.blue = raster::blue(pc.colour);
}

GridSize paletteSize(int type)
{
    // The row counts include the grey row at the bottom: type 3 is 16 x 16 colours plus one row.
    static constexpr GridSize kSizes[kPaletteTypes] = {{21, 21}, {24, 22}, {16, 17}, {18, 13},
                                                       {27, 28}, {27, 28}, {27, 28}};
    return type >= 1 && type <= kPaletteTypes ? kSizes[type - 1] : GridSize{};
}

raster::Colour paletteCell(int type, int column, int row)
{
    GridSize size = paletteSize(type);
    if (column < 0 || row < 0 || column >= size.columns || row >= size.rows)
        return 0;
    if (row == size.rows - 1) {
        // Runs from black to white over the full width; in type 1, column 10 of 21 gives 255 * 10
        // / 20 = 127.
        int grey = 255 * column / (size.columns - 1);
        return raster::rgb(grey, grey, grey);
    }
    return type <= 2 ? hlsCell(type, column, row) : rgbCell(type, column, row);
}

Cell nearestCell(int type, raster::Colour c)
{
    GridSize size = paletteSize(type);
    Cell best;
    int bestDistance = -1;
    for (int r = 0; r < size.rows; ++r)
        for (int col = 0; col < size.columns; ++col) {
            raster::Colour cell = paletteCell(type, col, r);
            int d = std::abs(raster::red(cell) - raster::red(c)) +
                    std::abs(raster::green(cell) - raster::green(c)) +
                    std::abs(raster::blue(cell) - raster::blue(c));
            // With <= the last of equally close cells wins, so an exact grey is marked in the
            // bottom row even if the same colour also occurs above it.
            if (bestDistance < 0 || d <= bestDistance) {
                bestDistance = d;
                best = {col, r};
            }
        }
    return best;
}

int fieldSize(int pair) { return isHlsPair(pair) ? kMax + 1 : 256; }

raster::Colour fieldColour(int pair, int x, int y, const PickerColour& pc)
{
    switch (pair) {
    // Pairs 1 and 2 draw the third component at a fixed 120, so their picture does not depend on
    // the current colour; the others read one component from it.
    case 1: return fromHls(x, 120, kMax - y);
    case 2: return fromHls(x, kMax - y, 120);
    case 3: return fromHls(pc.hue, kMax - y, kMax - x);
    case 4: return raster::rgb(x, y, pc.blue);
    case 5: return raster::rgb(x, pc.green, y);
    default: return raster::rgb(pc.red, x, y);
    }
}

raster::Colour stripColour(int pair, int k, const PickerColour& pc)
{
    switch (pair) {
    case 1: return fromHls(pc.hue, kMax - k, pc.saturation);
    case 2: return fromHls(pc.hue, pc.lightness, kMax - k);
    case 3: return fromHls(k, 120, kMax);
    case 4: return raster::rgb(0, 0, k);
    case 5: return raster::rgb(0, k, 0);
    default: return raster::rgb(k, 0, 0);
    }
}

// These two must agree with fieldColour and stripColour: if a case there begins to read the
// current colour and is not named here, its picture goes stale.
bool fieldFollowsColour(int pair) { return pair >= 3; }
bool stripFollowsColour(int pair) { return pair == 1 || pair == 2; }

// The inverse of chooseFieldPoint and chooseStripPoint; a flipped axis has to be flipped in all
// three, or the mark jumps away from the chosen point.
FieldMarks fieldMarks(int pair, const PickerColour& pc)
{
    switch (pair) {
    case 1: return {pc.hue, kMax - pc.saturation, kMax - pc.lightness};
    case 2: return {pc.hue, kMax - pc.lightness, kMax - pc.saturation};
    case 3: return {kMax - pc.saturation, kMax - pc.lightness, pc.hue};
    case 4: return {pc.red, pc.green, pc.blue};
    case 5: return {pc.red, pc.blue, pc.green};
    default: return {pc.green, pc.blue, pc.red};
    }
}

void chooseFieldPoint(PickerColour& pc, int pair, int x, int y)
{
    switch (pair) {
    // The third component comes from the current colour, not from the 120 used in the picture, so
    // the result can be lighter or darker than the pixel chosen.
    case 1: setHls(pc, x, pc.lightness, kMax - y); break;
    case 2: setHls(pc, x, kMax - y, pc.saturation); break;
    case 3: setHls(pc, pc.hue, kMax - y, kMax - x); break;
    case 4: setRgb(pc, x, y, pc.blue); break;
    case 5: setRgb(pc, x, pc.green, y); break;
    default: setRgb(pc, pc.red, x, y); break;
    }
}

void chooseStripPoint(PickerColour& pc, int pair, int k)
{
    switch (pair) {
    case 1: setHls(pc, pc.hue, kMax - k, pc.saturation); break;
    case 2: setHls(pc, pc.hue, pc.lightness, kMax - k); break;
    case 3: setHls(pc, k, pc.lightness, pc.saturation); break;
    case 4: setRgb(pc, pc.red, pc.green, k); break;
    case 5: setRgb(pc, pc.red, k, pc.blue); break;
    default: setRgb(pc, k, pc.green, pc.blue); break;
    }
}

int sliderMaximum(int slider) { return slider < 3 ? 255 : kMax; }

raster::Colour sliderColour(int slider, int i, const PickerColour& pc)
{
    switch (slider) {
    case 0: return raster::rgb(i, 0, 0);
    case 1: return raster::rgb(0, i, 0);
    case 2: return raster::rgb(0, 0, i);
    case 3: return fromHls(i, 120, kMax);
    // This gradient and the saturation one read the current hue, which is why drawSliderWay
    // redraws sliders 4 and 5 on each change.
    case 4: return fromHls(pc.hue, i, kMax);
    default: return fromHls(pc.hue, 120, i);
    }
}

int sliderValue(int slider, const PickerColour& pc)
{
    // The order is shared with enterComponent, which takes the same index as the component to
    // change.
    const int values[kSliders] = {pc.red, pc.green, pc.blue, pc.hue, pc.lightness, pc.saturation};
    return slider >= 0 && slider < kSliders ? values[slider] : 0;
}

bool sliderKnobFollows(int slider, const PickerColour& pc)
{
    // Black and white look the same at any hue or saturation, so those two knobs are left alone;
    // the lightness knob still follows.
    bool blackOrWhite = (pc.colour & 0xFFFFFF) == 0 || (pc.colour & 0xFFFFFF) == 0xFFFFFF;
    return !(blackOrWhite && (slider == 3 || slider == 5));
}

} // namespace colour
