// Screen 20, the other settings: screen mode, window size, music, sound effects and the
// hint delay chosen from submenus, and the try-on background colour through the colour
// picker. Changes apply at once; Cancel puts back the values found on entry.
#include "menu/menu_entries.h"
#include "menu/menu_screens.h"
#include "program/music_requests.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "raster/surfaces.h"
#include "ui/layout.h"
#include "ui/submenu.h"

namespace menu {

namespace {

constexpr int kLayout = 31;
constexpr int kTitle = 1698, kTitleY = 180; // "その他の設定"

// Option labels 1..5 and their choices; the choices of one option form a radio group.
constexpr int kScreenModeLabel = 1, kSizeLabel = 2, kMusicLabel = 3, kSoundLabel = 4, kHintLabel = 5;
constexpr int kSwatch = 6, kOk = 7, kCancel = 8;
constexpr int kFullscreenOn = 9, kFullscreenOff = 10;
constexpr int kFirstSize = 11, kLastSize = 14;
constexpr int kMusicOn = 15, kMusicOff = 16;
constexpr int kSoundOn = 17, kSoundOff = 18;
constexpr int kFirstHint = 19, kLastHint = 24;

constexpr int kSwatchSize = 36;      // block of the pixel surface stretched onto the swatch
constexpr int kRecheckTicks = 30;    // how often the choices are compared with the settings

// The choice button that matches each option's current setting (0: none matches).
struct Choices {
    int screenMode = 0; // 9 or 10
    int size = 0;       // 11..14
    int music = 0;      // 15 or 16
    int sound = 0;      // 17 or 18
    int hint = 0;       // 19..24
};

Choices currentChoices(const app::Settings& s)
{
    Choices c;
    c.screenMode = s.fullscreen ? kFullscreenOn : kFullscreenOff;
    bool sizeKnown = s.windowSizeIndex >= 0 && s.windowSizeIndex <= kLastSize - kFirstSize;
    c.size = sizeKnown ? kFirstSize + s.windowSizeIndex : 0;
    c.music = s.musicOn ? kMusicOn : kMusicOff;
    c.sound = s.soundOn ? kSoundOn : kSoundOff;
    bool hintKnown = s.hintOption >= 0 && s.hintOption <= kLastHint - kFirstHint;
    c.hint = hintKnown ? kFirstHint + s.hintOption : 0;
    return c;
}

int groupOf(const Program& p, int b) { return isButton(p.ui, b) ? p.ui.buttons[b].radioGroup : 0; }

// Selects the choice in its group and shows its text in the option's label.
void showChoice(Program& p, int label, int choice, int anyChoiceOfGroup)
{
    ui::selectRadio(p, groupOf(p, anyChoiceOfGroup), choice);
    if (choice != 0)
        ui::copyDisplayText(p, label, choice);
    else
        ui::setExtraText(p, label, "");
}

void refresh(Program& p)
{
    Choices c = currentChoices(p.settings);
    showChoice(p, kScreenModeLabel, c.screenMode, kFullscreenOn);
    showChoice(p, kSizeLabel, c.size, kFirstSize);
    showChoice(p, kMusicLabel, c.music, kMusicOn);
    showChoice(p, kSoundLabel, c.sound, kSoundOn);
    showChoice(p, kHintLabel, c.hint, kFirstHint);
    raster::fillRect(p.surfaces.pixel, 0, 0, kSwatchSize, kSwatchSize, p.settings.tryOnBackground & 0xFFFFFF);
    ui::stretchIntoFace(p, kSwatch, {0, 0, kSwatchSize, kSwatchSize});
    program::setRepaint(p, app::kRepaint);
}

void remember(Program& p)
{
    const app::Settings& s = p.settings;
    SavedOptions& v = menuState(p).saved;
    v.fullscreen = s.fullscreen;
    v.windowSizeIndex = s.windowSizeIndex;
    v.musicOn = s.musicOn;
    v.soundOn = s.soundOn;
    v.hintOption = s.hintOption;
    raster::Colour c = raster::Colour(s.tryOnBackground);
    v.red = raster::red(c);
    v.green = raster::green(c);
    v.blue = raster::blue(c);
}

void restore(Program& p)
{
    app::Settings& s = p.settings;
    const SavedOptions& v = menuState(p).saved;
    s.fullscreen = v.fullscreen;
    s.windowSizeIndex = v.windowSizeIndex;
    s.soundOn = v.soundOn;
    s.hintOption = v.hintOption;
    s.tryOnBackground = std::int32_t(raster::rgb(v.red, v.green, v.blue));
    program::setRepaint(p, app::kResizeWindow | app::kApplyFullscreen);
    program::setMusicOn(p, v.musicOn);
}

void show(Program& p)
{
    loadMenuLayout(p, kLayout);
    drawMenuTitle(p, kTitle, kTitleY);
    refresh(p);
    ui::rebuildHitGrid(p, true);
}

void start(Program& p, int)
{
    remember(p);
    show(p);
}

// Back from the colour picker: a confirmed colour becomes the try-on background; a
// cancelled one (negative kind) leaves the colour and what Cancel restores alone.
void resume(Program& p)
{
    const colour::PickerResult& r = p.picker.result;
    if (r.returnKind > 0)
        p.settings.tryOnBackground = std::int32_t(r.colour);
    else if (r.returnKind == 0)
        remember(p); // nothing was picked: as a fresh entry
    show(p);
}

void tick(Program& p)
{
    if (p.shell.frameCounter % kRecheckTicks != 0)
        return;
    // F2, F3 and F4 change these settings behind the screen's back.
    Choices c = currentChoices(p.settings);
    const ui::WidgetState& ui = p.ui;
    if (ui.radio[groupOf(p, kFullscreenOn)] != c.screenMode || ui.radio[groupOf(p, kFirstSize)] != c.size ||
        ui.radio[groupOf(p, kMusicOn)] != c.music)
        refresh(p);
}

void command(Program& p, int button)
{
    app::Settings& s = p.settings;
    if (button >= kScreenModeLabel && button <= kHintLabel) {
        ui::openSubmenu(p, 0);
    } else if (button == kSwatch) {
        p.picker.request = {colour::kPickerForBackground, raster::Colour(s.tryOnBackground) & 0xFFFFFF};
        program::postCommand(p, program::kCommandStartPicker, colour::kPickColour);
    } else if (button == kOk) {
        program::goToScreen(p, program::kScreenOptions);
    } else if (button == kCancel) {
        restore(p);
        program::goToScreen(p, program::kScreenOptions);
    } else if (button == kFullscreenOn || button == kFullscreenOff) {
        s.fullscreen = button == kFullscreenOn;
        program::setRepaint(p, app::kApplyFullscreen);
        refresh(p);
    } else if (button >= kFirstSize && button <= kLastSize) {
        s.windowSizeIndex = std::int16_t(button - kFirstSize);
        program::setRepaint(p, app::kResizeWindow);
        refresh(p);
    } else if (button == kMusicOn || button == kMusicOff) {
        program::setMusicOn(p, button == kMusicOn);
        refresh(p);
    } else if (button == kSoundOn || button == kSoundOff) {
        s.soundOn = button == kSoundOn;
        refresh(p);
    } else if (button >= kFirstHint && button <= kLastHint) {
        s.hintOption = std::int16_t(button - kFirstHint);
        refresh(p);
    }
}

} // namespace

void registerOtherSettings(program::ScreenTable& t)
{
    t.screens[program::kScreenOtherSettings] = {.start = start, .resume = resume, .command = command, .tick = tick};
}

} // namespace menu
