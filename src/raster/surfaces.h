// The fixed surfaces that live for the whole run, and the shared drawing services
// built on them: translucent panels with frame and shadow, the tiled background,
// block-average shrinking and the sample block of the parts picture.
#pragma once

#include "raster/surface.h"

namespace raster {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kPartsWidth = 1200;
constexpr int kPartsHeight = 828;
constexpr int kWorkWidth = 1400;
constexpr int kWorkHeight = 1200;

// Created once at start-up, never resized; contents are undefined until a screen fills them.
struct Surfaces {
    Surface back;   // 1024 x 768, the picture that is presented
    Surface screen; // 1024 x 768, the static picture of the current screen
    Surface parts;  // 1200 x 828, the interface parts picture
    Surface workA;  // 1400 x 1200 scratch canvas (garment outlines, try-on scratch)
    Surface workB;  // 1400 x 1200 loaded picture sheets, viewer sources
    Surface pixel;  // 1024 x 768, 24-bit blue-green-red, edited byte by byte
    Surface faces;  // 1024 x 768 button faces that screens render at run time
};

void createSurfaces(Surfaces& s);

// Cell grid of the layouts: column c starts at x = 12c + 8, row r at y = 12r.
constexpr int cellX(int column) { return column * 12 + 8; }
constexpr int cellY(int row) { return row * 12; }

// Panel over a rectangle of cells: shadow, tint towards the panel colour with the
// inside strength, dimming of the rest with the outside strength, then the frame.
void drawPanel(Surfaces& s, Colour panel, Surface& target, int column, int row, int widthCells, int heightCells,
               int insideStrength, int outsideStrength, bool shadow);
void drawPanelFrame(Surfaces& s, int row, Surface& target, int column, int widthCells, int heightCells);
// The same frame around a rectangle of pixels.
void drawFrameRect(Surfaces& s, Surface& target, Rect r);

// Covers the screen surface with the 64 x 64 background tile of the parts picture.
void fillBackgroundTiles(Surfaces& s);
// Puts the tile back under a rectangle of screen pixels, aligned with fillBackgroundTiles.
void tileArea(Surfaces& s, Rect r);
// Puts the tile back under a rectangle of cells, aligned with fillBackgroundTiles.
void restoreBackgroundTiles(Surfaces& s, int widthCells, int column, int heightCells, int row);

// Block-average shrink in place in the pixel surface; the result starts at (0, 0).
// Factor 1 copies the rectangle to the top-left corner.
void shrinkBlocks(Surfaces& s, int x, int y, int width, int height, int factor);

// The 36 x 36 sample block of the parts picture at (1116, 0), column by column.
constexpr int kPixelBlockSize = 36 * 36;
void readPixelBlock(const Surfaces& s, Colour out[kPixelBlockSize]);

} // namespace raster
