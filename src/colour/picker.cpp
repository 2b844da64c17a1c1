// Mode 3, the colour picker: the panel over a copy of the calling screen, the three
// ways with their layouts (9 palettes, 10 two-axis field, 11 sliders), the swatches of
// the picked and the current colour, number entry, restore, confirm and cancel.
#include "colour/picker.h"

#include "base/string_table.h"
#include "base/trace.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "raster/overlay_panel.h"
#include "raster/surfaces.h"
#include "raster/text.h"
#include "ui/layout.h"
#include "ui/submenu.h"
#include "ui/text_field.h"

namespace colour {

namespace {

constexpr int kFirstLayout = 9; // layouts 9, 10, 11 for ways 1, 2, 3

// The panel, in cells, and the two swatches in pixels.
constexpr int kPanelColumn = 22, kPanelRow = 11, kPanelWidth = 42, kPanelHeight = 41;
constexpr int kSwatchX = 300, kPickedY = 232, kCurrentY = 276, kSwatchWidth = 88, kSwatchHeight = 44;
constexpr raster::Colour kSwatchEdge = raster::rgb(32, 32, 40);

// Buttons every way shares: the way choices (radio group 1) and the menu button.
constexpr int kWayGroup = 1, kChoiceGroup = 2;
// In ways 1 and 2 this button opens the choice submenu. In way 3 the same number is the first
// slider's number field, so sliderCommand has no submenu branch.
constexpr int kMenuButton = 4;

// Layout 9.
constexpr int kPaletteRgb = 5; // 5, 6, 7 red, green, blue
constexpr int kPalette = 8, kPaletteRestore = 9, kPaletteOk = 10, kPaletteCancel = 11;
constexpr int kFirstPaletteType = 12; // 12..18
// Layout 10.
constexpr int kFieldRgb = 5;
constexpr int kMainField = 8, kStrip = 9, kFieldRestore = 10, kFieldOk = 11, kFieldCancel = 12;
constexpr int kFirstPair = 13; // 13..18
// Layout 11: number field 4 + 2i and slider 5 + 2i for the sliders i = 0..5.
constexpr int kFirstSliderField = 4;
// Six fields and six sliders take up 4..15, so the remaining buttons start at 16; another slider
// would shift these three.
constexpr int kSliderRestore = 16, kSliderOk = 17, kSliderCancel = 18;


// Brings a stored setting into 1..last, so that a 0 or a number too large selects the first choice
// instead of a layout or palette that does not exist.
int inRange(int v, int last) { return v >= 1 && v <= last ? v : 1; }

// Copies both the screen and the button faces. This has to run before openWay draws anything,
// because the copies are the source for each later restore.
void saveCaller(Program& p)
{
    Picker& k = p.picker;
    raster::Surfaces& s = p.surfaces;
    k.savedScreen = raster::makeSurface(s.screen.width, s.screen.height, s.screen.format);
    raster::blockCopy(k.savedScreen, 0, 0, s.screen.width, s.screen.height, s.screen, 0, 0);
    k.savedFaces = raster::makeSurface(s.faces.width, s.faces.height, s.faces.format);
    raster::blockCopy(k.savedFaces, 0, 0, s.faces.width, s.faces.height, s.faces, 0, 0);
}

// Leaves the saved copies untouched, so it can run on each change of way and once more when the
// picker ends.
void restoreCaller(Program& p)
{
    Picker& k = p.picker;
    raster::Surfaces& s = p.surfaces;
    raster::blockCopy(s.screen, 0, 0, k.savedScreen.width, k.savedScreen.height, k.savedScreen, 0, 0);
    raster::blockCopy(s.faces, 0, 0, k.savedFaces.width, k.savedFaces.height, k.savedFaces, 0, 0);
}

// Draws a picture of width x height pixels into the pixel surface and stretches it
// onto button b's face.
template <typename Pixel> void renderFace(Program& p, int b, int width, int height, Pixel pixel)
{
    // The largest picture drawn through here is a red-green-blue field of 256 x 256 pixels, so the
    // pixel surface needs at least that much room.
    raster::Surface& px = p.surfaces.pixel;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            raster::setPixelAt(px, x, y, pixel(x, y));
    ui::stretchIntoFace(p, b, {0, 0, width, height});
}

// The maxima are the last valid index, not the count: 21 columns give 20. The command functions
// then use the button's values directly as a cell or field position.
void setMaxima(Program& p, int b, int maximum1, int maximum2)
{
    if (!ui::isButton(p.ui, b))
        return;
    p.ui.buttons[b].maximum1 = std::int16_t(maximum1);
    p.ui.buttons[b].maximum2 = std::int16_t(maximum2);
}

void drawSwatches(Program& p)
{
    raster::Surface& s = p.surfaces.screen;
    // Masked to the 24 colour bits for drawing; the request itself keeps its upper bits, which
    // finish returns on cancel.
    raster::Colour picked = p.picker.request.colour & 0xFFFFFF;
    raster::fillRect(s, kSwatchX, kPickedY, kSwatchWidth, kSwatchHeight, picked);
    raster::fillRect(s, kSwatchX, kCurrentY, kSwatchWidth, kSwatchHeight, p.picker.current.colour);
    // The two swatches touch: the picked one fills rows 232..275 and the current one starts at
    // 276. This frame is one row shorter than the next, so both draw their common edge on row 275.
    raster::frameRect(s, {kSwatchX - 1, kPickedY - 1, kSwatchWidth + 2, kSwatchHeight + 1}, kSwatchEdge);
    raster::frameRect(s, {kSwatchX - 1, kCurrentY - 1, kSwatchWidth + 2, kSwatchHeight + 2}, kSwatchEdge);
}

// Component i goes to button firstButton + i * stride. Way 3 passes stride 2 because a slider sits
// between two fields: blue, i = 2, lands on button 8.
void showNumbers(Program& p, int firstButton, int count, int stride)
{
    for (int i = 0; i < count; ++i)
        ui::setExtraNumber(p, firstButton + i * stride, sliderValue(i, p.picker.current));
}

void drawPaletteWay(Program& p, bool full)
{
    int type = paletteType(p);
    GridSize size = paletteSize(type);
    if (full) {
        setMaxima(p, kPalette, size.columns - 1, size.rows - 1);
        auto cell = [&](int x, int y) { return paletteCell(type, x, y); };
        renderFace(p, kPalette, size.columns, size.rows, cell);
    }
    // The mark is searched again on each change, since a colour typed as numbers need not be in
    // the palette; the closest cell stands in for it.
    Cell marked = nearestCell(type, p.picker.current.colour);
    ui::setButtonValues(p, kPalette, marked.column, marked.row);
    showNumbers(p, kPaletteRgb, 3, 1);
}

void drawFieldWay(Program& p, bool full)
{
    int pair = axisPair(p);
    // The size differs between hue-lightness-saturation pairs and red-green-blue pairs, so the
    // maxima have to be set again when the pair changes.
    int n = fieldSize(pair);
    const PickerColour& pc = p.picker.current;
    if (full) {
        setMaxima(p, kMainField, n - 1, n - 1);
        setMaxima(p, kStrip, n - 1, 0);
    }
    // On a plain colour change a picture is redrawn only if it depends on the current colour; the
    // marks and numbers below are updated either way.
    if (full || fieldFollowsColour(pair))
        renderFace(p, kMainField, n, n, [&](int x, int y) { return fieldColour(pair, x, y, pc); });
    if (full || stripFollowsColour(pair))
        renderFace(p, kStrip, 1, n, [&](int, int k) { return stripColour(pair, k, pc); });
    FieldMarks marks = fieldMarks(pair, pc);
    ui::setButtonValues(p, kMainField, marks.x, marks.y);
    ui::setButtonValues(p, kStrip, marks.k, 0);
    showNumbers(p, kFieldRgb, 3, 1);
}

void drawSliderWay(Program& p, bool full)
{
    const PickerColour& pc = p.picker.current;
    for (int i = 0; i < kSliders; ++i) {
        int slider = kFirstSliderField + 2 * i + 1;
        // The lightness and saturation gradients show the current hue.
        if (full || i >= 4) {
            auto step = [&](int x, int) { return sliderColour(i, x, pc); };
            // One pixel per value, hence the maximum plus one: a red slider of 0..255 gets a
            // picture 256 wide and 1 high, stretched over the face.
            renderFace(p, slider, sliderMaximum(i) + 1, 1, step);
        }
        // For black and white the hue and saturation knobs stay where they are, while their
        // numbers are still written below.
        if (sliderKnobFollows(i, pc))
            ui::setButtonValues(p, slider, sliderValue(i, pc), 0);
    }
    showNumbers(p, kFirstSliderField, kSliders, 2);
}

// Shows the current colour in everything of the way; full redraws what depends only
// on the way, type or pair as well.
void showColour(Program& p, bool full)
{
    // All that follows reads the picker's current colour and settings, so callers must change
    // those first.
    drawSwatches(p);
    switch (pickerWay(p)) {
    case 1: drawPaletteWay(p, full); break;
    case 2: drawFieldWay(p, full); break;
    default: drawSliderWay(p, full); break;
    }
    program::setRepaint(p, app::kRepaint);
}

// The choice submenu's selection and the menu button's text.
void showChoice(Program& p, int firstChoice, int choice)
{
    // Choices are numbered from 1 and their buttons are consecutive: palette type 3 is button 12 +
    // 3 - 1 = 14.
    ui::selectRadio(p, kChoiceGroup, firstChoice + choice - 1);
    ui::copyDisplayText(p, kMenuButton, firstChoice + choice - 1);
}

// Puts the calling screen back, veiled, under a fresh opaque panel and loads the way's
// layout.
void openWay(Program& p)
{
    // Starting from the caller's clean picture matters on a change of way: otherwise a second veil
    // would fall on the first and the old panel would remain underneath.
    restoreCaller(p);
    raster::Surfaces& s = p.surfaces;
    raster::drawVeil(s.screen);
    raster::drawOverlayPanel(s, s.screen,
                             {raster::cellX(kPanelColumn), raster::cellY(kPanelRow), kPanelWidth * ui::kCellSize,
                              kPanelHeight * ui::kCellSize},
                             p.ui.theme.panel);
    int way = pickerWay(p);
    ui::loadLayout(p, kFirstLayout + way - 1);
    // The way buttons carry the numbers 1..3 themselves, so the way serves as the button number.
    ui::selectRadio(p, kWayGroup, way);
    if (way == 1)
        showChoice(p, kFirstPaletteType, paletteType(p));
    else if (way == 2)
        showChoice(p, kFirstPair, axisPair(p));
    showColour(p, true);
    ui::rebuildHitGrid(p, true);
}

void switchWay(Program& p, int way)
{
    // Stored before openWay, which reads the way from the settings. The current colour is not
    // touched, so it carries over into the new way.
    p.settings.pickerSetting1 = std::int16_t(way);
    openWay(p);
}

void restoreColour(Program& p)
{
    // Only the colour goes back to the request; way, palette type and axis pair stay as chosen.
    p.picker.current = pickerColourOf(p.picker.request.colour & 0xFFFFFF);
    showColour(p, false);
}

// Confirm hands the current colour over; cancel hands back the caller's return kind
// negated and its colour as it came.
void finish(Program& p, bool confirmed)
{
    Picker& k = p.picker;
    // A return kind of 3 comes back as -3 on cancel. Zero has no negative, so for it only the
    // cancelled flag tells the two endings apart.
    k.result.returnKind = std::int16_t(confirmed ? k.request.returnKind : -k.request.returnKind);
    k.result.colour = confirmed ? k.current.colour : k.request.colour;
    k.cancelled = !confirmed;
    // From here pickerCommand ignores buttons, so a further press cannot finish twice before the
    // posted command is handled.
    k.kind = 0;
    restoreCaller(p);
    ui::closeAllSubmenus(p);
    base::traceEvent(p.trace, "picker", confirmed ? 1 : 0, long(k.current.colour));
    program::postCommand(p, program::kCommandReturnFromPicker, 0);
}

// A number field's value as component i (0..5 red, green, blue, hue, lightness,
// saturation) of the current colour.
void enterComponent(Program& p, int field, int i)
{
    int v = 0;
    // Without a number from the field the colour stays unchanged.
    if (!ui::fieldNumber(p, field, v))
        return;
    PickerColour& pc = p.picker.current;
    if (i < 3) {
        // Replaces one component and passes the other two on. setRgb clamps, so 300 typed as red
        // becomes 255, and showColour writes 255 back into the field.
        int rgb[3] = {pc.red, pc.green, pc.blue};
        rgb[i] = v;
        setRgb(pc, rgb[0], rgb[1], rgb[2]);
    } else {
        // Goes through setHls so that the entered hue, lightness and saturation are kept as given,
        // not worked out again from the rounded colour.
        int hls[3] = {pc.hue, pc.lightness, pc.saturation};
        hls[i - 3] = v;
        setHls(pc, hls[0], hls[1], hls[2]);
    }
    showColour(p, false);
}

void paletteCommand(Program& p, int b)
{
    if (b == 2 || b == 3) {
        switchWay(p, b);
    } else if (b == kMenuButton) {
        ui::openSubmenu(p, 0);
    } else if (b >= kPaletteRgb && b < kPaletteRgb + 3) {
        enterComponent(p, b, b - kPaletteRgb);
    } else if (b == kPalette) {
        ui::ButtonValues v = ui::buttonValues(p, kPalette);
        PickerColour& pc = p.picker.current;
        // The mark may then settle on another cell of the same colour: black at the top left of
        // type 3 is marked in the grey row, as nearestCell prefers the later cell.
        pc = pickerColourOf(paletteCell(paletteType(p), v.value1, v.value2));
        showColour(p, false);
    } else if (b == kPaletteRestore) {
        restoreColour(p);
    } else if (b == kPaletteOk || b == kPaletteCancel) {
        finish(p, b == kPaletteOk);
    } else if (b >= kFirstPaletteType && b < kFirstPaletteType + kPaletteTypes) {
        // Button 14 gives type 3. The setting must be stored before the redraw, which has to be
        // full because the grid's size and picture depend on the type.
        p.settings.pickerSetting2 = std::int16_t(b - kFirstPaletteType + 1);
        showChoice(p, kFirstPaletteType, paletteType(p));
        showColour(p, true);
    }
}

void fieldCommand(Program& p, int b)
{
    PickerColour& pc = p.picker.current;
    if (b == 1 || b == 3) {
        switchWay(p, b);
    } else if (b == kMenuButton) {
        ui::openSubmenu(p, 0);
    } else if (b >= kFieldRgb && b < kFieldRgb + 3) {
        enterComponent(p, b, b - kFieldRgb);
    } else if (b == kMainField) {
        ui::ButtonValues v = ui::buttonValues(p, kMainField);
        chooseFieldPoint(pc, axisPair(p), v.value1, v.value2);
        showColour(p, false);
    } else if (b == kStrip) {
        // The strip has a single axis, so its second value is ignored.
        chooseStripPoint(pc, axisPair(p), ui::buttonValues(p, kStrip).value1);
        showColour(p, false);
    } else if (b == kFieldRestore) {
        restoreColour(p);
    } else if (b == kFieldOk || b == kFieldCancel) {
        finish(p, b == kFieldOk);
    } else if (b >= kFirstPair && b < kFirstPair + kAxisPairs) {
        p.settings.pickerSetting3 = std::int16_t(b - kFirstPair + 1);
        showChoice(p, kFirstPair, axisPair(p));
        showColour(p, true);
    }
}

void sliderCommand(Program& p, int b)
{
    if (b == 1 || b == 2) {
        switchWay(p, b);
    } else if (b >= kFirstSliderField && b < kFirstSliderField + 2 * kSliders) {
        // Integer division pairs a field with its slider: buttons 8 and 9 both give i = 2, blue,
        // and the remainder tells field (0) from slider (1).
        int i = (b - kFirstSliderField) / 2;
        if ((b - kFirstSliderField) % 2 == 0) {
            enterComponent(p, b, i);
            return;
        }
        // A slider moved: its value becomes the component.
        ui::setExtraNumber(p, b - 1, ui::buttonValues(p, b).value1);
        enterComponent(p, b - 1, i);
    } else if (b == kSliderRestore) {
        restoreColour(p);
    } else if (b == kSliderOk || b == kSliderCancel) {
        finish(p, b == kSliderOk);
    }
}

} // namespace

Picker& picker(Program& p) { return p.picker; }

int pickerWay(const Program& p) { return inRange(p.settings.pickerSetting1, kWays); }
int paletteType(const Program& p) { return inRange(p.settings.pickerSetting2, kPaletteTypes); }
int axisPair(const Program& p) { return inRange(p.settings.pickerSetting3, kAxisPairs); }

void startPicker(Program& p, int arg)
{
    // A second open while picking would save the picker's own picture as the caller's.
    if (arg != kPickColour || p.shell.mode == app::kModePicker) {
        base::traceEvent(p.trace, "picker refused", arg);
        return;
    }
    Picker& k = p.picker;
    p.shell.mode = app::kModePicker;
    k.kind = kPickColour;
    k.cancelled = false;
    // The caller must have filled in the request by now. The colour and the saved pictures both
    // have to be ready before openWay, which uses them.
    k.current = pickerColourOf(k.request.colour & 0xFFFFFF);
    saveCaller(p);
    openWay(p);
}

void pickerCommand(Program& p, int b)
{
    if (p.picker.kind != kPickColour)
        return;
    // The same number means different things in each way: button 10 is OK in way 1, restore in way
    // 2 and the hue field in way 3.
    switch (pickerWay(p)) {
    case 1: paletteCommand(p, b); break;
    case 2: fieldCommand(p, b); break;
    default: sliderCommand(p, b); break;
    }
}

void registerPicker(program::ScreenTable& t)
{
    t.modes[app::kModePicker] = {.start = startPicker, .command = pickerCommand};
}

} // namespace colour
