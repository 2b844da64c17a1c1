// Screen 2, the materials screen (layout 5): start fresh from the editor or again after
// the colour picker, the material controls (kind, texture menus, format, orientation,
// colours, sliders), the preview and the swatches it draws, OK and cancel.
#include "menu/materials_screen.h"

#include "base/string_table.h"
#include "material/material_list.h"
#include "material/material_render.h"
#include "menu/materials_screen_list.h"
#include "menu/menu_screens.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "raster/surfaces.h"
#include "ui/layout.h"
#include "ui/material_swatch.h"
#include "ui/message_box.h"
#include "ui/parts_regions.h"
#include "ui/submenu.h"

#include <algorithm>
#include <utility>

namespace menu {

namespace {

constexpr int kHelpPage = 5;
constexpr int kMissingLayoutMessage = 75; // message 475

// The preview of the edited material.
constexpr int kPreviewX = 108, kPreviewY = 112, kPreviewSize = 196;

// Texts the screen draws: the slider labels above the slider rows.
constexpr int kOpacityLabel = 1308, kBrightnessLabel = 1309;
constexpr int kLabelFont = 1;
struct SliderLabel {
    int text, column, row, slot; // string, cell of the label, colour 1 or 2
};
constexpr SliderLabel kSliderLabels[4] = {
    {kOpacityLabel, 3, 52, 1},
    {kBrightnessLabel, 3, 56, 1},
    {kOpacityLabel, 21, 52, 2},
    {kBrightnessLabel, 21, 56, 2},
};
constexpr int kSliderLabelWidth = 16; // cells cleared under a label

// The texture menus show every texture in one fixed pair of colours, so that the
// shade of each can be seen whatever the material being edited looks like.
constexpr raster::Colour kSampleColour1 = raster::rgb(72, 64, 120);
constexpr raster::Colour kSampleColour2 = raster::rgb(244, 238, 226);
constexpr raster::Colour kSwatchEdge = raster::rgb(40, 40, 48);
constexpr int kBackdropStrength = 235; // a menu's panel over the list hides the list

int radioGroupOf(Program& p, int b) { return ui::isButton(p.ui, b) ? p.ui.buttons[b].radioGroup : 0; }

// The first texture command of textured kind k: its kind button's item value.
int firstTextureCommand(Program& p, int kind)
{
    int b = kFirstKind + kind;
    return ui::isButton(p.ui, b) ? p.ui.buttons[b].itemValue : 0;
}

void rememberTexture(MaterialsScreen& m, const material::MaterialRecord& r)
{
    if (material::isTexturedKind(r.kind))
        m.lastTexture[std::size_t(r.kind - material::kFirstTexturedKind)] = r.texture;
}

material::SwatchBackground previewBackground(Program& p)
{
    const ui::parts::Region& r = ui::parts::kPreviewBackground;
    return {&p.surfaces.parts, {r.x, r.y, r.width, r.height}, 2};
}

// Every texture of every textured kind on its menu button; one that the store does not
// hold stays on the menu, greyed.
void drawTextureFaces(Program& p)
{
    raster::Surface scratch = raster::makeSurface(ui::kSwatchSize, ui::kSwatchSize);
    for (int kind = material::kFirstTexturedKind; kind < material::kMaterialKinds; ++kind) {
        int first = firstTextureCommand(p, kind);
        for (int t = 0; t < material::kTexturesPerKind && first > 0; ++t) {
            int b = first + t;
            bool present = findTexture(p.materials.textures, kind, t) != nullptr;
            ui::enableButton(p, b, present);
            if (!present)
                continue;
            material::MaterialRecord r;
            r.texture = std::int16_t(t);
            material::setKind(r, kind);
            r.colour1 = kSampleColour1;
            r.colour2 = kSampleColour2;
            ui::drawFaceSwatch(p, b, r, scratch);
        }
    }
}

// A slider's track: for opacity the colour fading in over the swatch background, for
// brightness dark to light; the page slider gets a plain groove.
void drawTrack(Program& p, int b, int slot, bool opacity)
{
    if (!ui::isButton(p.ui, b))
        return;
    raster::Rect f = ui::swatchFace(p.ui.buttons[b]);
    const material::MaterialRecord& e = p.materialsScreen.edited;
    raster::Colour c = slot == 1 ? e.colour1 : e.colour2;
    const raster::Surface& parts = p.surfaces.parts;
    const ui::parts::Region& bg = ui::parts::kMaterialBlock;
    for (int x = 0; x < f.width; ++x) {
        int t = f.width > 1 ? x * 255 / (f.width - 1) : 255;
        for (int y = 0; y < f.height; ++y) {
            raster::Colour v;
            if (slot == 0) {
                v = y == f.height / 2 ? kSwatchEdge : raster::rgb(206, 206, 214);
            } else if (opacity) {
                raster::Colour base = raster::pixelAt(parts, bg.x + x % bg.width, bg.y + y % bg.height);
                auto mix = [t](int a, int b2) { return (a * (255 - t) + b2 * t) / 255; };
                v = raster::rgb(mix(raster::red(base), raster::red(c)),
                                mix(raster::green(base), raster::green(c)),
                                mix(raster::blue(base), raster::blue(c)));
            } else {
                v = raster::rgb(t, t, t);
            }
            raster::setPixelAt(p.surfaces.faces, f.x + x, f.y + y, v);
        }
    }
    raster::frameRect(p.surfaces.faces, f, kSwatchEdge);
}

void drawColourFace(Program& p, int b, raster::Colour c)
{
    if (!ui::isButton(p.ui, b))
        return;
    raster::Rect f = ui::swatchFace(p.ui.buttons[b]);
    raster::fillRect(p.surfaces.faces, f.x, f.y, f.width, f.height, c);
    raster::frameRect(p.surfaces.faces, f, kSwatchEdge);
}

void drawPreview(Program& p)
{
    raster::Surface view = raster::makeSurface(kPreviewSize, kPreviewSize);
    drawSwatch(&p.materials.textures, p.materialsScreen.edited, kPreviewSize, previewBackground(p), view);
    raster::blockCopy(p.surfaces.screen, kPreviewX, kPreviewY, kPreviewSize, kPreviewSize, view, 0, 0);
}

void drawSliderLabels(Program& p)
{
    const MaterialsScreen& m = p.materialsScreen;
    const material::MaterialRecord& e = m.edited;
    const int values[4] = {e.opacity1, e.brightness1, e.opacity2, e.brightness2};
    for (int i = 0; i < 4; ++i) {
        const SliderLabel& l = kSliderLabels[i];
        int x = 12 * l.column + 8, y = 12 * l.row;
        if (m.clean.width > 0)
            raster::blockCopy(p.surfaces.screen, x, y, 12 * kSliderLabelWidth, 12, m.clean, x, y);
        bool usable = ui::isButton(p.ui, kFirstSlider + i) && p.ui.buttons[kFirstSlider + i].disabled == 0;
        std::string text = ui::formatMessage(base::text(p.strings, l.text), l.slot, values[i]);
        ui::drawTextAtCell(p, p.surfaces.screen, text, l.column, l.row, 0, 1, 4, kLabelFont,
                           usable ? p.ui.theme.text : raster::rgb(150, 150, 150));
    }
}

void refreshControls(Program& p)
{
    MaterialsScreen& m = p.materialsScreen;
    const material::MaterialRecord& e = m.edited;
    MaterialControls c = materialControls(e);
    ui::selectRadio(p, radioGroupOf(p, kFirstKind), kFirstKind + e.kind);
    ui::selectRadio(p, radioGroupOf(p, kFirstFormat), kFirstFormat + e.format);
    ui::selectRadio(p, radioGroupOf(p, kFirstOrientation), kFirstOrientation + e.orientation);
    for (int f = 0; f < material::kMaterialFormats; ++f)
        ui::enableButton(p, kFirstFormat + f, c.texture && material::formatAllowed(e.kind, f));
    for (int o = 0; o < material::kMaterialOrientations; ++o)
        ui::enableButton(p, kFirstOrientation + o, c.texture);
    if (material::isTexturedKind(e.kind)) {
        int b = firstTextureCommand(p, e.kind) + e.texture;
        ui::selectRadio(p, radioGroupOf(p, b), b);
    }
    ui::enableButton(p, kPickColour1, c.colour1);
    ui::enableButton(p, kPickColour2, c.colour2);
    for (int b = kCopyToColour2; b <= kSwapFromColour2; ++b)
        ui::enableButton(p, b, c.colour2);
    ui::enableButton(p, kFirstSlider + 2, c.secondPair);
    ui::enableButton(p, kFirstSlider + 3, c.secondPair);
    drawColourFace(p, kPickColour1, e.colour1);
    drawColourFace(p, kPickColour2, e.colour2);
    const int values[4] = {e.opacity1, e.brightness1, e.opacity2, e.brightness2};
    for (int i = 0; i < 4; ++i) {
        ui::setButtonValues(p, kFirstSlider + i, (values[i] + 5) / 10, 0);
        drawTrack(p, kFirstSlider + i, i < 2 ? 1 : 2, i % 2 == 0);
    }
    ui::enableButton(p, kResetButton, !material::materialsEqual(e, m.incoming));
    drawSliderLabels(p);
    drawPreview(p);
}

// After every change of the edited material.
void edited(Program& p) { refreshMaterialsScreen(p); }

// The cell's entry becomes the edited material and the cursor; false on an empty cell.
bool chooseCell(Program& p, int b)
{
    MaterialsScreen& m = p.materialsScreen;
    material::MaterialList& l = p.materials.list;
    int e = m.page * kListPageCells + b - kFirstListCell;
    if (e < 0 || e >= int(l.entries.size()))
        return false;
    m.edited = l.entries[std::size_t(e)];
    rememberTexture(m, m.edited);
    l.cursor = e;
    refreshMaterialsScreen(p);
    return true;
}

void chooseKind(Program& p, int kind)
{
    MaterialsScreen& m = p.materialsScreen;
    material::setKind(m.edited, kind);
    if (material::isTexturedKind(kind)) {
        m.edited.texture = m.lastTexture[std::size_t(kind - material::kFirstTexturedKind)];
        ui::openSubmenu(p, 0); // the kind's texture menu
    }
    edited(p);
}

void chooseTexture(Program& p, int b)
{
    MaterialsScreen& m = p.materialsScreen;
    int kind = material::kFirstTexturedKind + (b - kFirstTexture) / material::kTexturesPerKind;
    int t = b - firstTextureCommand(p, kind);
    if (t < 0 || t >= material::kTexturesPerKind)
        return;
    if (m.edited.kind != kind)
        material::setKind(m.edited, kind);
    m.edited.texture = std::int16_t(t);
    rememberTexture(m, m.edited);
    edited(p);
}

// The picker's return kind for colour slot 1 or 2.
colour::PickerReturn pickerReturnOf(int slot)
{
    return slot == 1 ? colour::kPickerForMaterialsColour1 : colour::kPickerForMaterialsColour2;
}

void pickColour(Program& p, int slot)
{
    MaterialsScreen& m = p.materialsScreen;
    m.pickState = slot;
    p.picker.request = {pickerReturnOf(slot), slot == 1 ? m.edited.colour1 : m.edited.colour2};
    program::postCommand(p, program::kCommandStartPicker, colour::kPickColour);
}

bool materialCommand(Program& p, int b)
{
    MaterialsScreen& m = p.materialsScreen;
    material::MaterialRecord& e = m.edited;
    if (b >= kFirstKind && b < kFirstKind + material::kMaterialKinds) {
        chooseKind(p, b - kFirstKind);
    } else if (b >= kFirstFormat && b < kFirstFormat + material::kMaterialFormats) {
        int f = b - kFirstFormat;
        if (material::isTexturedKind(e.kind) && material::formatAllowed(e.kind, f)) {
            e.format = std::int16_t(f);
            material::applyPresets(e);
        }
        edited(p);
    } else if (b >= kFirstOrientation && b < kFirstOrientation + material::kMaterialOrientations) {
        e.orientation = std::int16_t(b - kFirstOrientation);
        edited(p);
    } else if (b >= kFirstSlider && b < kFirstSlider + 4) {
        std::int16_t v = std::int16_t(10 * std::clamp(ui::buttonValues(p, b).value1, 0, 10));
        std::int16_t* fields[4] = {&e.opacity1, &e.brightness1, &e.opacity2, &e.brightness2};
        *fields[b - kFirstSlider] = v;
        edited(p);
    } else if (b == kCopyToColour2 || b == kCopyToColour1 || b == kSwapFromColour1 || b == kSwapFromColour2) {
        if (b == kCopyToColour2)
            e.colour2 = e.colour1;
        else if (b == kCopyToColour1)
            e.colour1 = e.colour2;
        else
            std::swap(e.colour1, e.colour2);
        edited(p);
    } else if (b >= kFirstTexture && b <= kLastTexture) {
        chooseTexture(p, b);
    } else {
        return false;
    }
    return true;
}

// An open menu level (the texture menus and the entry menu open over the list) stands
// on a panel of its own, so that its swatches do not run into the list's.
void paintMenuBackdrop(Program& p)
{
    const ui::WidgetState& ui = p.ui;
    if (ui.depth == 0 || ui.openPath == 0)
        return;
    ui::CellBox box = ui::boxOfAvailableButtons(p, [&](unsigned path) { return path == unsigned(ui.openPath); });
    if (box.width == 0)
        return;
    // The theme's panel colour lightened towards white, so the level stands out from the panel below.
    raster::Colour c = p.ui.theme.panel;
    auto lighter = [](int v) { return (v * 3 + 255 * 2) / 5; };
    raster::Colour light = raster::rgb(lighter(raster::red(c)), lighter(raster::green(c)), lighter(raster::blue(c)));
    raster::drawPanel(p.surfaces, light, p.surfaces.back, box.column - 1, box.row - 1, box.width + 2, box.height + 2,
                      kBackdropStrength, 0, true);
}

// Without its layout the screen would have no button to go back to the editor by.
int missingData(Program& p) { return ui::layoutExists(p, kMaterialsScreenLayout) ? 0 : kMissingLayoutMessage; }

// The screen as a fresh entry from the editor (fresh) or as it was before the colour
// picker opened over it.
void showMaterialsScreen(Program& p, bool fresh)
{
    MaterialsScreen& m = p.materialsScreen;
    if (fresh) {
        // A slot holding values out of range is edited held to them; the request
        // itself stays as it came, for cancel.
        material::MaterialRecord r = m.request.material;
        material::repairMaterial(r);
        m.edited = m.incoming = r;
        m.page = 0;
        rememberTexture(m, m.edited);
    }
    m.clicked = -1;
    ui::loadLayout(p, kMaterialsScreenLayout);
    m.clean = p.surfaces.screen;
    drawTextureFaces(p);
    drawTrack(p, kPageSlider, 0, false);
    if (fresh)
        searchEdited(p);
    refreshMaterialsScreen(p);
}

} // namespace

void registerMaterialsScreen(program::ScreenTable& t)
{
    t.screens[program::kScreenMaterials] = {
        .start = startMaterialsScreen, .resume = resumeMaterialsScreen, .missingData = missingData,
        .command = materialsCommand, .doubleClick = materialsDoubleClick, .secondary = materialsSecondary,
        .paint = paintMenuBackdrop
    };
}

void startMaterialsScreen(Program& p, int arg)
{
    (void)arg;
    p.materialsScreen.pickState = 0;
    showMaterialsScreen(p, true);
}

void resumeMaterialsScreen(Program& p)
{
    storePickedColour(p);
    // Back from a picking of this screen's: it shows what it showed.
    showMaterialsScreen(p, p.materialsScreen.pickState == 0);
}

void materialsCommand(Program& p, int b)
{
    if (listCommand(p, b) || materialCommand(p, b))
        return;
    MaterialsScreen& m = p.materialsScreen;
    if (b >= kFirstListCell && b < kFirstListCell + kListPageCells) {
        chooseCell(p, b);
        return;
    }
    switch (b) {
    case kPickColour1: pickColour(p, 1); break;
    case kPickColour2: pickColour(p, 2); break;
    case kResetButton:
        m.edited = m.incoming;
        rememberTexture(m, m.edited);
        edited(p);
        break;
    case kHelpButton: ui::showHelpPage(p, kHelpPage); break;
    case kOkButton:
    case kCancelButton:
        m.result.material = b == kOkButton ? m.edited : m.request.material;
        program::postCommand(p, program::kCommandReturnFromMaterials, 0);
        break;
    default: break;
    }
}

void materialsDoubleClick(Program& p, int b)
{
    if (b >= kFirstListCell && b < kFirstListCell + kListPageCells) {
        if (chooseCell(p, b))
            materialsCommand(p, kOkButton);
        return;
    }
    MaterialsScreen& m = p.materialsScreen;
    if (b == kPreviousPage || b == kNextPage) {
        m.page = b == kPreviousPage ? 0 : listPages(int(p.materials.list.entries.size())) - 1;
        refreshListPage(p);
    }
}

void materialsSecondary(Program& p, int b)
{
    MaterialsScreen& m = p.materialsScreen;
    if (b < kFirstListCell || b >= kFirstListCell + kListPageCells)
        return;
    int e = m.page * kListPageCells + b - kFirstListCell;
    m.clicked = e < int(p.materials.list.entries.size()) ? e : -1;
    prepareEntryMenu(p);
    ui::rebuildHitGrid(p, false);
}

void storePickedColour(Program& p)
{
    MaterialsScreen& m = p.materialsScreen;
    const colour::PickerResult& r = p.picker.result;
    // Only a confirmed picking this screen started: other screens' return kinds are theirs.
    bool mine = p.shell.screenId == program::kScreenMaterials && m.pickState != 0;
    if (!mine || r.returnKind != pickerReturnOf(m.pickState))
        return;
    raster::Colour c = r.colour & 0xFFFFFF;
    (m.pickState == 1 ? m.edited.colour1 : m.edited.colour2) = c;
}

int listPages(int entries) { return std::max(1, (entries + kListPageCells - 1) / kListPageCells); }

EntryRange entryRange(const material::MaterialList& l, int clicked)
{
    int n = int(l.entries.size());
    if (clicked < 0 || clicked >= n)
        return {};
    int other = l.cursor >= 0 && l.cursor < n ? l.cursor : clicked;
    int first = std::min(other, clicked), last = std::max(other, clicked);
    return {first, last - first + 1};
}

MaterialControls materialControls(const material::MaterialRecord& m)
{
    MaterialControls c;
    bool textured = material::isTexturedKind(m.kind);
    c.texture = textured;
    c.colour1 = !textured || (m.format != 0 && m.format != 1);
    c.colour2 = textured && m.format == 2;
    c.secondPair = textured && m.format >= 1 && m.format <= 3;
    return c;
}

void refreshMaterialsScreen(Program& p)
{
    if (p.ui.layoutNumber != kMaterialsScreenLayout)
        return;
    refreshControls(p);
    refreshListPage(p);
    ui::rebuildHitGrid(p, false);
}

} // namespace menu
