// Screen 17, the theme customisation (layout 28): the layout's panel over the wallpaper,
// the preset list of string 42, one choice list per theme item with colour samples,
// previews that apply the theme at once, restore, OK (rebuild and cache) and Cancel.
#include "menu/theme_screen.h"

#include "program/program.h"
#include "program/screen_protocol.h"
#include "raster/surfaces.h"
#include "raster/text.h"
#include "ui/button_kinds.h"
#include "ui/layout.h"
#include "ui/parts_regions.h"
#include "ui/submenu.h"
#include "ui/title.h"

#include <algorithm>

namespace menu {

namespace {

constexpr int kLayout = 28;

// Buttons of layout 28.
constexpr int kPresetButton = 1;
constexpr int kFirstItemButton = 2; // items 0..11 are buttons 2..13
constexpr int kRestoreButton = 14;
constexpr int kOkButton = 15;
constexpr int kCancelButton = 16;
constexpr int kFirstPresetButton = 17; // presets 0..15 are buttons 17..32
constexpr int kFirstChoiceButton = 33;
constexpr int kLastChoiceButton = 58;

constexpr int kPresetList = 42;   // string: sixteen codes, each followed by a comma
constexpr int kUserTheme = 35;    // "ユーザー設定": the values are no preset
constexpr int kSampleText = 36;   // shown in the emphasis colour
constexpr int kTitle = 1578;      // "画面カスタマイズ"

constexpr int kFont = 1;
constexpr int kTitleX = 506, kTitleY = 156;
constexpr int kSampleX = 620, kSampleY = 228;
constexpr raster::Colour kSampleEdge = raster::rgb(32, 32, 40);

// Items whose choice changes only the theme colours; the others rebuild the parts picture.
constexpr bool kColoursOnly[ui::kThemeItems] = {false, false, true, false, true, true,
                                            false, false, true, false, true, true};

// Items whose choices are pictures of the parts surface rather than colours.
constexpr int kFrameColourItem = 3;
constexpr int kSelectedFrameItem = 9;

// Whole run. The program record has no member for it yet; one instance serves the
// single program of a run (tests reset it through a fresh start).

bool sameValues(const std::int16_t a[ui::kThemeItems], const std::int16_t b[ui::kThemeItems])
{
    return std::equal(a, a + ui::kThemeItems, b);
}

ui::ThemePresets presets(Program& p) { return ui::parseThemePresets(base::text(p.strings, kPresetList)); }

// The first choice button of item i, from the item button's layout value.
int firstChoice(Program& p, int item)
{
    int b = kFirstItemButton + item;
    return isButton(p.ui, b) ? p.ui.buttons[b].itemValue : 0;
}

// The button showing item i's current value, or 0 when the layout has none.
int currentChoice(Program& p, int item)
{
    int b = firstChoice(p, item) + p.settings.theme[item];
    return b >= kFirstChoiceButton && b <= kLastChoiceButton && isButton(p.ui, b) ? b : 0;
}

void selectChoice(Program& p, int item)
{
    if (int c = currentChoice(p, item))
        ui::selectRadio(p, p.ui.buttons[c].radioGroup, c);
}

// A colour sample: one colour, or a pair shaded from its 255 end at the top to its 0
// end at the bottom, as button backgrounds are.
void paintColourSample(raster::Surface& faces, raster::Rect r, const ui::ChoiceColours& c)
{
    for (int y = 0; y < r.height; ++y) {
        int level = r.height > 1 ? 255 - y * 255 / (r.height - 1) : 255;
        auto mix = [level](int a, int b) { return (level * b + (256 - level) * a) / 256; };
        raster::Colour row = raster::rgb(mix(raster::red(c.from), raster::red(c.to)),
            mix(raster::green(c.from), raster::green(c.to)), mix(raster::blue(c.from), raster::blue(c.to)));
        raster::fillRect(faces, r.x, r.y + y, r.width, 1, row);
    }
    raster::fillRect(faces, r.x, r.y, r.width, 1, kSampleEdge);
    raster::fillRect(faces, r.x, r.y + r.height - 1, r.width, 1, kSampleEdge);
    raster::fillRect(faces, r.x, r.y, 1, r.height, kSampleEdge);
    raster::fillRect(faces, r.x + r.width - 1, r.y, 1, r.height, kSampleEdge);
}

// A frame sample: a small box of the frame's own corner pieces.
void paintFrameSample(Program& p, raster::Rect r, int item, int value)
{
    raster::Surfaces& s = p.surfaces;
    if (item == kFrameColourItem) {
        ui::parts::Region v = ui::parts::panelFrameVariant(value);
        raster::stretchCopy(s.faces, r, s.parts, {v.x, v.y, v.width, v.height});
        return;
    }
    ui::parts::Region f = ui::parts::selectedFrame(value, false);
    int half = r.height / 2;
    raster::stretchCopy(s.faces, {r.x, r.y, r.width, half}, s.parts, {f.x, f.y, f.width, 6});
    raster::stretchCopy(s.faces, {r.x, r.y + half, r.width, r.height - half}, s.parts,
                        {f.x, f.y + 12, f.width, 6});
}

// The samples at the left of the colour choices, for the item being chosen.
void paintSamples(Program& p, int item)
{
    int first = firstChoice(p, item), count = ui::themeChoiceCount(item);
    for (int v = 0; v < count; ++v) {
        int b = first + v;
        if (!isButton(p.ui, b) || p.ui.buttons[b].kind != ui::kButtonFaceIcon)
            continue;
        const ui::Button& button = p.ui.buttons[b];
        int size = ui::kCellSize * button.height - ui::kCellSize;
        raster::Rect r = {button.faceX, button.faceY, size, size};
        ui::ChoiceColours c = ui::choiceColours(item, v);
        if (c.shown)
            paintColourSample(p.surfaces.faces, r, c);
        else if (item == kFrameColourItem || item == kSelectedFrameItem)
            paintFrameSample(p, r, item, v);
    }
    program::setRepaint(p, app::kRepaint);
}

void restoreValues(Program& p)
{
    std::copy(p.themeScreen.remembered, p.themeScreen.remembered + ui::kThemeItems, p.settings.theme);
}

void applyPreset(Program& p, int n)
{
    ui::ThemePresets list = presets(p);
    if (n < 0 || n >= ui::kThemePresets || !list.valid[n])
        return;
    std::copy(list.values[n], list.values[n] + ui::kThemeItems, p.settings.theme);
    ui::applyTheme(p, 2);
    drawThemeScreen(p);
}

void applyChoice(Program& p, int b)
{
    int item = p.themeScreen.currentItem;
    int first = firstChoice(p, item);
    // Only a choice of the item being chosen, within that item's list, is taken.
    if (b < first || b >= first + ui::themeChoiceCount(item) || !isButton(p.ui, b))
        return;
    int value = p.ui.buttons[b].itemValue;
    if (value < 0 || value >= ui::themeChoiceCount(item))
        return;
    p.settings.theme[item] = std::int16_t(value);
    ui::applyTheme(p, kColoursOnly[item] ? 1 : 2);
    drawThemeScreen(p);
}

void chooseItem(Program& p, int item)
{
    p.themeScreen.currentItem = item;
    selectChoice(p, item);
    paintSamples(p, item);
}

} // namespace

ThemeScreen& themeScreen(Program& p) { return p.themeScreen; }

void registerThemeScreen(program::ScreenTable& t)
{
    t.screens[program::kScreenTheme] = {
        .start = startThemeScreen, .command = themeScreenCommand, .secondary = themeScreenSecondary
    };
}

void startThemeScreen(Program& p, int arg)
{
    ui::loadLayout(p, kLayout);
    p.themeScreen = ThemeScreen{};
    std::copy(p.settings.theme, p.settings.theme + ui::kThemeItems, p.themeScreen.remembered);
    paintSamples(p, p.themeScreen.currentItem);
    drawThemeScreen(p);
}

void drawThemeScreen(Program& p)
{
    raster::Surfaces& s = p.surfaces;
    const ui::ThemeColours& theme = p.ui.theme;
    ui::drawLayoutPicture(p); // the wallpaper tiles and the panel in the current theme
    ui::drawTitle(p, s.screen, base::text(p.strings, kTitle), kTitleX, kTitleY);
    raster::drawText(p.fonts, s.screen, base::text(p.strings, kSampleText), kSampleX, kSampleY, 5, kFont,
                     theme.emphasis);

    ui::ThemePresets list = presets(p);
    for (int n = 0; n < ui::kThemePresets; ++n)
        ui::enableButton(p, kFirstPresetButton + n, list.valid[n]); // a damaged code is never applied
    int preset = ui::findThemePreset(list, p.settings.theme);
    int presetGroup = isButton(p.ui, kFirstPresetButton) ? p.ui.buttons[kFirstPresetButton].radioGroup : 0;
    if (preset >= 0 && isButton(p.ui, kFirstPresetButton + preset)) {
        ui::selectRadio(p, presetGroup, kFirstPresetButton + preset);
        ui::setExtraText(p, kPresetButton, p.ui.buttons[kFirstPresetButton + preset].caption);
    } else {
        ui::selectRadio(p, presetGroup, 0);
        ui::setExtraText(p, kPresetButton, base::text(p.strings, kUserTheme));
    }
    for (int item = 0; item < ui::kThemeItems; ++item) {
        int c = currentChoice(p, item);
        ui::setExtraText(p, kFirstItemButton + item, c != 0 ? p.ui.buttons[c].caption : std::string());
        selectChoice(p, item);
    }
    // The lists are shared between items: the one being chosen shows its own value.
    selectChoice(p, p.themeScreen.currentItem);
    ui::enableButton(p, kRestoreButton, !sameValues(p.settings.theme, p.themeScreen.remembered));
    ui::rebuildHitGrid(p, true);
}

void themeScreenCommand(Program& p, int button)
{
    if (button == kPresetButton) {
        ui::openSubmenu(p, 0);
    } else if (button >= kFirstItemButton && button < kFirstItemButton + ui::kThemeItems) {
        chooseItem(p, button - kFirstItemButton);
        ui::openSubmenu(p, 0);
    } else if (button == kRestoreButton) {
        restoreValues(p);
        ui::applyTheme(p, 2);
        drawThemeScreen(p);
    } else if (button == kOkButton) {
        ui::applyTheme(p, 3);
        program::goToScreen(p, program::kScreenOptions);
    } else if (button == kCancelButton) {
        restoreValues(p);
        ui::applyTheme(p, 0);
        program::goToScreen(p, program::kScreenOptions);
    } else if (button >= kFirstPresetButton && button < kFirstPresetButton + ui::kThemePresets) {
        applyPreset(p, button - kFirstPresetButton);
    } else if (button >= kFirstChoiceButton && button <= kLastChoiceButton) {
        applyChoice(p, button);
    }
}

void themeScreenSecondary(Program& p, int button)
{
    // A right click on an item opens its list (the widget layer opens it after this).
    if (button >= kFirstItemButton && button < kFirstItemButton + ui::kThemeItems)
        chooseItem(p, button - kFirstItemButton);
}

} // namespace menu
