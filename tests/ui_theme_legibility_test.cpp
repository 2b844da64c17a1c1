// Every theme preset of string 42 is legible: each text colour against the surface it is
// drawn on reaches a contrast ratio of 4.5 (relative luminance, (L1 + 0.05) / (L2 + 0.05)).
// The colours come from the real theme colours and the parts picture the real build makes
// from the generated base pictures; panels are drawn by the real panel service.
#include "program/program.h"
#include "base/string_table.h"
#include "program_fixture.h"
#include "raster/surfaces.h"
#include "ui/parts_regions.h"
#include "ui/theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

namespace parts = ui::parts;

constexpr double kLeastContrast = 4.5;

double channelLight(int v)
{
    double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(raster::Colour c)
{
    return 0.2126 * channelLight(raster::red(c)) + 0.7152 * channelLight(raster::green(c)) +
        0.0722 * channelLight(raster::blue(c));
}

double contrast(raster::Colour a, raster::Colour b)
{
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string describe(raster::Colour c)
{
    return "(" + std::to_string(raster::red(c)) + ", " + std::to_string(raster::green(c)) + ", " +
        std::to_string(raster::blue(c)) + ")";
}

// The colours of a rectangle of a surface, each once.
std::vector<raster::Colour> coloursIn(const raster::Surface& s, raster::Rect r)
{
    std::set<raster::Colour> seen;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            seen.insert(raster::readPixel(s, x, y));
    return {seen.begin(), seen.end()};
}

// A panel as the screens draw it, over the preset's own wallpaper: what lies inside its
// frame, shadow and all.
constexpr int kPanelColumn = 10, kPanelRow = 10, kPanelWidth = 30, kPanelHeight = 20;
constexpr raster::Rect kPanelInside = {12 * kPanelColumn + 8 + 4, 12 * kPanelRow + 4, 12 * kPanelWidth - 8,
    12 * kPanelHeight - 8};
// Strengths of the callers: screen layouts 160; help, message boxes and the picker 192.
constexpr int kLayoutStrength = 160, kBoxStrength = 192;
// The prompt above a text field: a panel four rows high without shadow, over a panel.
constexpr int kPromptRow = kPanelRow + 4, kPromptRows = 4;
constexpr raster::Rect kPromptInside = {12 * kPanelColumn + 8 + 4, 12 * kPromptRow + 4, 12 * kPanelWidth - 8,
    12 * kPromptRows - 8};

struct LegibilityTest : programtest::ProgramTest {
    LegibilityTest() : ProgramTest({.user = true, .host = false, .running = false}) {}

    // The preset's values, applied through the real theme build.
    void usePreset(const std::int16_t (&values)[ui::kThemeItems])
    {
        std::copy(values, values + ui::kThemeItems, p.settings.theme);
        ui::applyTheme(p, 2);
    }
    std::vector<raster::Colour> panelSurface(int strength)
    {
        raster::Surfaces& s = p.surfaces;
        raster::fillBackgroundTiles(s);
        raster::drawPanel(s, p.ui.theme.panel, s.screen, kPanelColumn, kPanelRow, kPanelWidth, kPanelHeight,
            strength, 0, true);
        return coloursIn(s.screen, kPanelInside);
    }
    std::vector<raster::Colour> promptSurface()
    {
        raster::Surfaces& s = p.surfaces;
        raster::fillBackgroundTiles(s);
        raster::drawPanel(s, p.ui.theme.panel, s.screen, kPanelColumn, kPanelRow, kPanelWidth, kPanelHeight,
            kLayoutStrength, 0, true);
        raster::drawPanel(s, p.ui.theme.panel, s.screen, kPanelColumn, kPromptRow, kPanelWidth, kPromptRows,
            kLayoutStrength, 0, false);
        return coloursIn(s.screen, kPromptInside);
    }
};

struct Role {
    const char* name;
    raster::Colour ink;
    std::vector<raster::Colour> surface;
};

TEST_F(LegibilityTest, EveryPresetReadsOnItsOwnSurfaces)
{
    ui::ThemePresets presets = ui::parseThemePresets(base::text(p.strings, 42));
    for (int n = 0; n < ui::kThemePresets; ++n) {
        ASSERT_TRUE(presets.valid[n]) << "preset " << n;
        usePreset(presets.values[n]);
        const ui::ThemeColours& t = p.ui.theme;
        ASSERT_EQ(t.text, ui::computeThemeColours(presets.values[n]).text);

        // Button faces are cut from the plain-face bands of the built picture; they are the
        // same in the normal, selected, pressed and highlighted looks (only the frame
        // changes). Disabled buttons are checked on their own below.
        std::vector<raster::Colour> faces = coloursIn(p.surfaces.parts,
            {parts::kFacePlain.x, parts::kFacePlain.y, parts::kFacePlain.width, parts::kFacePlain.height});
        // Text fields draw their text on the field strip, between its shadow and its lip.
        const parts::Region f = parts::kFieldStrip;
        std::vector<raster::Colour> field = coloursIn(p.surfaces.parts, {f.x, f.y + 3, f.width, f.height - 6});
        std::vector<raster::Colour> layoutPanel = panelSurface(kLayoutStrength);
        std::vector<raster::Colour> boxPanel = panelSurface(kBoxStrength);

        const Role roles[] = {
            {"text on a screen panel", t.text, layoutPanel},
            {"text on a help or message panel", t.text, boxPanel},
            {"emphasis on a screen panel", t.emphasis, layoutPanel},
            {"emphasis on a help panel", t.emphasis, boxPanel},
            {"help text on a help panel", t.hint, boxPanel},
            {"text on a field prompt", t.text, promptSurface()},
            {"caption on a button face", t.caption, faces},
            {"shortcut on a button face", t.shortcut, faces},
            {"text in a text field", t.text, field},
            {"selected text on its mark", t.selectedText, {t.text}},
        };
        for (const Role& r : roles) {
            ASSERT_FALSE(r.surface.empty()) << r.name;
            auto worst = std::min_element(r.surface.begin(), r.surface.end(),
                [&](raster::Colour a, raster::Colour b) { return contrast(r.ink, a) < contrast(r.ink, b); });
            EXPECT_GE(contrast(r.ink, *worst), kLeastContrast)
                << "preset " << n << ", " << r.name << ": " << describe(r.ink) << " on " << describe(*worst);
        }
    }
}

// Disabled buttons belong to their theme and still read: the disabled caption (and key
// label) reaches 3:1 on every row of the disabled face, and that face is plainly not the
// enabled one: another colour on average and a flatter gradient.
TEST_F(LegibilityTest, EveryPresetsDisabledButtonsReadAndLookDisabled)
{
    constexpr double kLeastDisabledContrast = 3.0;
    constexpr int kLeastFaceDistance = 30; // summed channel difference, mean over the rows
    ui::ThemePresets presets = ui::parseThemePresets(base::text(p.strings, 42));
    const parts::Region on = parts::kFacePlain, off = parts::disabledFace(parts::kFacePlain);
    for (int n = 0; n < ui::kThemePresets; ++n) {
        ASSERT_TRUE(presets.valid[n]) << "preset " << n;
        usePreset(presets.values[n]);
        const ui::ThemeColours& t = p.ui.theme;
        ASSERT_EQ(t.disabledCaption, ui::computeThemeColours(presets.values[n]).disabledCaption);

        std::vector<raster::Colour> disabledFaces =
            coloursIn(p.surfaces.parts, {off.x, off.y, off.width, off.height});
        ASSERT_FALSE(disabledFaces.empty());
        for (raster::Colour c : disabledFaces)
            EXPECT_GE(contrast(t.disabledCaption, c), kLeastDisabledContrast)
                << "preset " << n << ": disabled caption " << describe(t.disabledCaption) << " on "
                << describe(c);
        // Row by row the faces must differ on average, and the disabled one must be the
        // flatter (its rows closer together than the enabled gradient's).
        int total = 0, spreadOn = 0, spreadOff = 0;
        auto distance = [](raster::Colour a, raster::Colour b) {
            return std::abs(raster::red(a) - raster::red(b)) + std::abs(raster::green(a) - raster::green(b)) +
                std::abs(raster::blue(a) - raster::blue(b));
        };
        auto onAt = [&](int y) { return raster::readPixel(p.surfaces.parts, on.x + on.width / 2, on.y + y); };
        auto offAt = [&](int y) { return raster::readPixel(p.surfaces.parts, off.x + off.width / 2, off.y + y); };
        for (int y = 0; y < parts::kGradientPeriod; ++y)
            total += distance(onAt(y), offAt(y));
        spreadOn = distance(onAt(0), onAt(parts::kGradientPeriod - 1));
        spreadOff = distance(offAt(0), offAt(parts::kGradientPeriod - 1));
        EXPECT_GE(total / parts::kGradientPeriod, kLeastFaceDistance)
            << "preset " << n << ": disabled face " << describe(offAt(18)) << " against " << describe(onAt(18));
        EXPECT_LT(spreadOff, spreadOn) << "preset " << n << ": the disabled face is no flatter";
    }
}

// The check itself: known pairs give their known ratios.
TEST(Contrast, KnownPairs)
{
    EXPECT_NEAR(contrast(raster::rgb(0, 0, 0), raster::rgb(255, 255, 255)), 21.0, 1e-9);
    EXPECT_NEAR(contrast(raster::rgb(255, 255, 255), raster::rgb(255, 255, 255)), 1.0, 1e-9);
    EXPECT_NEAR(contrast(raster::rgb(118, 118, 118), raster::rgb(255, 255, 255)), 4.54, 0.01);
}

} // namespace
