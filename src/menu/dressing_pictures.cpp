// The cast picture (cf01.dat) read once into the dressing state, portraits put on button
// faces, and the empty garment preview: a white sheet whose lower part fades into a floor
// in the panel colour's hue, her figure standing on it with a soft shadow, and beside her
// what to do next, in ink of the same hue so that it reads in every theme.
#include "menu/dressing_pictures.h"

#include "base/string_table.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "raster/bmp.h"
#include "raster/colour.h"
#include "raster/surfaces.h"
#include "raster/text.h"
#include "ui/button_kinds.h"
#include "ui/cast_pictures.h"
#include "ui/layout.h"
#include "ui/parts_regions.h"

#include <algorithm>
#include <cmath>

namespace menu {

namespace {

namespace cast = ui::cast;

constexpr int kTitleText = 10, kPromptText = 11, kNoteText = 12;
constexpr int kTitleFont = 3, kPromptFont = 1, kNoteFont = 0;
constexpr int kFigureInset = 10;     // from the sheet's left edge
constexpr int kSolesAboveBottom = 30; // the figure's soles above the sheet's bottom
constexpr float kFloorFrom = 0.5f;   // share of the sheet above the floor

// The cast picture, read on first use; false when it is missing or not the expected size.
bool castPicturesReady(Program& p)
{
    raster::Surface& s = p.dressing.castPictures;
    if (s.width == 0) {
        raster::Image image;
        if (raster::readBmpFile(p.folders.data / cast::kFileName, image) != raster::BmpError::None ||
            image.width != cast::kPictureWidth || image.height != cast::kPictureHeight)
            return false;
        s = raster::makeSurface(image.width, image.height);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                raster::setPixelAt(s, x, y, image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)]);
    }
    return s.width == cast::kPictureWidth;
}

raster::Colour mix(raster::Colour a, raster::Colour b, float t)
{
    auto channel = [t](int x, int y) { return int(std::lround(float(x) + float(y - x) * t)); };
    return raster::rgb(channel(raster::red(a), raster::red(b)), channel(raster::green(a), raster::green(b)),
                       channel(raster::blue(a), raster::blue(b)));
}

// Tones of the panel colour's hue: luminance on the 0..240 scale, saturation held down.
struct Tones {
    int hue = 0, saturation = 0;
    raster::Colour at(int luminance, int maxSaturation) const
    {
        return raster::hlsToRgb(hue, luminance, std::min(saturation, maxSaturation));
    }
};

void drawSheet(raster::Surface& screen, raster::Rect a, const Tones& tones, int shadowX, int shadowY)
{
    const raster::Colour white = raster::rgb(255, 255, 255), floor = tones.at(222, 120),
                         shadow = tones.at(176, 90);
    for (int y = 0; y < a.height; ++y) {
        float t = float(y) / float(a.height);
        float f = t < kFloorFrom ? 0.f : (t - kFloorFrom) / (1 - kFloorFrom);
        raster::Colour row = mix(white, floor, f * f * (3 - 2 * f));
        for (int x = 0; x < a.width; ++x) {
            // A soft oval shadow where she stands.
            float dx = float(a.x + x - shadowX) / 58.f, dy = float(a.y + y - shadowY) / 9.f;
            float d = dx * dx + dy * dy;
            raster::Colour c = d < 1 ? mix(row, shadow, 0.55f * (1 - d) * (1 - d)) : row;
            raster::setPixelAt(screen, a.x + x, a.y + y, c);
        }
    }
}

// The figure over what is already there: colour premultiplied by its coverage.
void drawFigure(raster::Surface& screen, const raster::Surface& pictures, int k, int left, int top)
{
    raster::Rect colour = cast::figureColour(k), cover = cast::figureCoverage(k);
    for (int y = 0; y < colour.height; ++y)
        for (int x = 0; x < colour.width; ++x) {
            int sx = left + x, sy = top + y;
            if (!raster::contains(screen, sx, sy))
                continue;
            int a = raster::red(raster::pixelAt(pictures, cover.x + x, cover.y + y));
            if (a == 0)
                continue;
            raster::Colour c = raster::pixelAt(pictures, colour.x + x, colour.y + y);
            raster::Colour v = raster::pixelAt(screen, sx, sy);
            auto channel = [a](int f, int g) { return std::min(255, f + (g * (255 - a) + 127) / 255); };
            raster::setPixelAt(screen, sx, sy,
                               raster::rgb(channel(raster::red(c), raster::red(v)),
                                           channel(raster::green(c), raster::green(v)),
                                           channel(raster::blue(c), raster::blue(v))));
        }
}

} // namespace

void drawPortraitFace(Program& p, int b, int character)
{
    if (!ui::isButton(p.ui, b) || character < 0 || character >= cast::kCharacters)
        return;
    const ui::Button& button = p.ui.buttons[b];
    if (!ui::faceOnFaceSurface(button.kind))
        return;
    raster::Surfaces& s = p.surfaces;
    int h = 12 * button.height - 12, w = ui::hasSquareFace(button.kind) ? h : 12 * button.width - 12;
    if (h <= 0 || w <= 0)
        return;
    // The button background of the parts picture, then the portrait as a square at the left.
    int band = std::clamp(h, 12, ui::parts::kGradientPeriod);
    raster::stretchCopy(s.faces, {button.faceX, button.faceY, w, h}, s.parts,
                        {0, ui::parts::plainFaceY(band), std::min(w, ui::parts::kFacePlain.width), band});
    if (castPicturesReady(p))
        raster::stretchCopy(s.faces, {button.faceX, button.faceY, h, h}, p.dressing.castPictures,
                            cast::portrait(character));
    program::setRepaint(p, app::kRepaint);
}

void drawEmptyPreview(Program& p, raster::Rect a, int character, bool prompt)
{
    raster::Surface& screen = p.surfaces.screen;
    raster::Hls panel = raster::rgbToHls(p.ui.theme.panel);
    Tones tones{panel.hue, panel.saturation};
    int left = a.x + kFigureInset, soles = a.y + a.height - kSolesAboveBottom;
    drawSheet(screen, a, tones, left + cast::kFigureWidth / 2, soles);
    if (character >= 0 && character < cast::kCharacters && castPicturesReady(p))
        drawFigure(screen, p.dressing.castPictures, character, left, soles - cast::kFigureSoles);
    if (!prompt)
        return;
    // The text stands in the space beside her, a little above the sheet's middle.
    int x = (left + cast::kFigureWidth + a.x + a.width) / 2, y = a.y + a.height / 2 - 16;
    raster::drawText(p.fonts, screen, base::text(p.strings, kTitleText), x, y, 5, kTitleFont,
                     tones.at(80, 170));
    raster::fillRect(screen, x - 28, y + 15, 56, 1, tones.at(196, 110));
    raster::drawText(p.fonts, screen, base::text(p.strings, kPromptText), x, y + 32, 5, kPromptFont,
                     tones.at(60, 140));
    raster::drawText(p.fonts, screen, base::text(p.strings, kNoteText), x, y + 54, 5, kNoteFont,
                     tones.at(112, 90));
}

} // namespace menu
