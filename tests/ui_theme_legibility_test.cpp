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
        std::copy(presets.values[n], presets.values[n] + ui::kThemeItems, p.settings.theme);
        ui::applyTheme(p, 2);
        const ui::ThemeColours& t = p.ui.theme;
        ASSERT_EQ(t.text, ui::computeThemeColours(presets.values[n]).text);

        // Button faces are cut from the plain-face bands of the built picture; they are the
        // same in the normal, selected, pressed and highlighted looks (only the frame
        // changes). Disabled buttons draw fixed greys in every theme, no theme colour.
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

// The check itself: known pairs give their known ratios.
TEST(Contrast, KnownPairs)
{
    EXPECT_NEAR(contrast(raster::rgb(0, 0, 0), raster::rgb(255, 255, 255)), 21.0, 1e-9);
    EXPECT_NEAR(contrast(raster::rgb(255, 255, 255), raster::rgb(255, 255, 255)), 1.0, 1e-9);
    EXPECT_NEAR(contrast(raster::rgb(118, 118, 118), raster::rgb(255, 255, 255)), 4.54, 0.01);
}

} // namespace
