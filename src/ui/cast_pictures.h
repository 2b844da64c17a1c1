// The cast picture "cf01.dat": each character's standing figure and her portrait, drawn
// by the generator from the cast's own data sets through the try-on build. The generator
// writes it and the screens cut it by these regions; no other file repeats them.
#pragma once

#include "raster/surface.h"

namespace ui::cast {

constexpr int kCharacters = 5;
constexpr const char* kFileName = "cf01.dat";

// Standing figure: the front view (1024 x 768) scaled by 2/5 around the centre line,
// premultiplied over black, with its coverage as a grey picture beneath it.
constexpr int kFigureScaleNumerator = 2, kFigureScaleDenominator = 5;
constexpr int kFigureWidth = 150;  // view columns 512 -+ 187.5
constexpr int kFigureHeight = 310; // view rows 0 .. 775
constexpr raster::Rect figureColour(int k) { return {kFigureWidth * k, 0, kFigureWidth, kFigureHeight}; }
constexpr raster::Rect figureCoverage(int k)
{
    return {kFigureWidth * k, kFigureHeight, kFigureWidth, kFigureHeight};
}
// Where the soles stand in the figure picture (view row 740 scaled).
constexpr int kFigureSoles = 740 * kFigureScaleNumerator / kFigureScaleDenominator;

// Portrait: her head and shoulders on a soft backdrop, opaque, the size of a 4-cell
// button's face.
constexpr int kPortraitSize = 36;
constexpr raster::Rect portrait(int k)
{
    return {kPortraitSize * k, 2 * kFigureHeight, kPortraitSize, kPortraitSize};
}

constexpr int kPictureWidth = kFigureWidth * kCharacters;
constexpr int kPictureHeight = 2 * kFigureHeight + kPortraitSize;

} // namespace ui::cast
