// Titles in the title font and the emphasis colour; the shadow is dark under a light
// emphasis colour and light under a dark one, so the title reads on any theme.
#include "ui/title.h"

#include "program/program.h"
#include "raster/colour.h"
#include "raster/text.h"

namespace ui {

namespace {

constexpr int kShadowShare = 180; // of 256: how far the shadow goes from the emphasis colour

raster::Colour towards(raster::Colour to, raster::Colour from, int t)
{
    auto m = [t](int a, int b) { return (a * t + b * (256 - t)) / 256; };
    return raster::rgb(m(raster::red(to), raster::red(from)), m(raster::green(to), raster::green(from)),
                       m(raster::blue(to), raster::blue(from)));
}

} // namespace

void drawTitle(Program& p, raster::Surface& target, std::string_view text, int x, int y, int align)
{
    raster::Colour ink = p.ui.theme.emphasis;
    bool lightInk = raster::contrastRatio(ink, raster::kDarkInk) >= raster::contrastRatio(ink, raster::kLightInk);
    raster::Colour shadow = towards(lightInk ? raster::kDarkInk : raster::kLightInk, ink, kShadowShare);
    raster::drawText(p.fonts, target, text, x + 1, y + 1, align, kTitleFont, shadow);
    raster::drawText(p.fonts, target, text, x, y, align, kTitleFont, ink);
}

} // namespace ui
