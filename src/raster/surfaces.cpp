// The surfaces of the whole run and the drawing services shared by the screens: panels
// with shadow and frame, the tiled background, block-average shrinking and the sample
// block. Panel and shrink loops are clipped to the surfaces they touch.
#include "raster/surfaces.h"

#include <algorithm>
#include <cstring>

namespace raster {

namespace {

constexpr int kCell = 12;
// Cell numbers beyond this are far off every surface; clamping them keeps pixel
// arithmetic within int.
constexpr int kCellLimit = 1 << 20;

// Frame picture in the parts surface: nine 4 x 4 pieces, the centre one unused.
constexpr int kFrameX = 1068;
constexpr int kFrameY = 36;
constexpr int kFramePiece = 4;

constexpr int kTileX = 984;
constexpr int kTileY = 72;
constexpr int kTileSize = 64;

constexpr int kBlockX = 1116;
constexpr int kBlockY = 0;
constexpr int kBlockSide = 36;

constexpr int kShadowOffset = 8; // shadow starts 8 px right of and below the panel
constexpr int kShadowGrow = 16;  // and ends 16 px beyond its right and bottom edges
constexpr int kShadowDepth = 8;  // distance from the shadow edge at which it is darkest
constexpr int kShadowStep = 8;   // channel decrease per pixel of that distance

// Pixel rectangle of a panel and its shadow, right and bottom exclusive.
struct PanelBox {
    int left, top, right, bottom;                         // the panel
    int shadowLeft, shadowTop, shadowRight, shadowBottom; // the shadow
};

int clampCells(int v) { return std::clamp(v, -kCellLimit, kCellLimit); }

PanelBox panelBox(int column, int row, int widthCells, int heightCells)
{
    PanelBox b;
    b.left = cellX(clampCells(column));
    b.top = cellY(clampCells(row));
    b.right = b.left + clampCells(widthCells) * kCell;
    b.bottom = b.top + clampCells(heightCells) * kCell;
    b.shadowLeft = b.left + kShadowOffset;
    b.shadowTop = b.top + kShadowOffset;
    b.shadowRight = b.right + kShadowGrow;
    b.shadowBottom = b.bottom + kShadowGrow;
    return b;
}

int blendChannel(int towards, int old, int t) { return (towards * t + old * (256 - t)) / 256; }

Colour blendColour(Colour towards, Colour old, int t)
{
    return rgb(blendChannel(red(towards), red(old), t), blendChannel(green(towards), green(old), t),
               blendChannel(blue(towards), blue(old), t));
}

// Darkening of a pixel of the shadow: 8 per pixel of distance to the nearest shadow edge,
// at most 64.
int shadowAmount(const PanelBox& b, int x, int y)
{
    const int d = std::min(
        {x - b.shadowLeft, b.shadowRight - x - 1, y - b.shadowTop, b.shadowBottom - y - 1, kShadowDepth});
    return kShadowStep * d;
}

Colour darken(Colour c, int amount)
{
    return rgb(std::max(red(c) - amount, 0), std::max(green(c) - amount, 0), std::max(blue(c) - amount, 0));
}

} // namespace

void createSurfaces(Surfaces& s)
{
    s.back = makeSurface(kScreenWidth, kScreenHeight);
    s.screen = makeSurface(kScreenWidth, kScreenHeight);
    s.parts = makeSurface(kPartsWidth, kPartsHeight);
    s.workA = makeSurface(kWorkWidth, kWorkHeight);
    s.workB = makeSurface(kWorkWidth, kWorkHeight);
    s.pixel = makeSurface(kScreenWidth, kScreenHeight, PixelFormat::Bgr24);
    s.faces = makeSurface(kScreenWidth, kScreenHeight);
}

void drawPanel(Surfaces& s, Colour panel, Surface& target, int column, int row, int widthCells,
               int heightCells, int insideStrength, int outsideStrength, bool shadow)
{
    // The panel works on the top-left 1024 x 768 of the target. Rows are converted to
    // colour words, edited and written back, so any target format is handled alike.
    const PanelBox b = panelBox(column, row, widthCells, heightCells);
    const int inside = std::clamp(insideStrength, 0, 256);
    const int outside = std::clamp(outsideStrength, 0, 256);
    const int areaWidth = std::min(target.width, kScreenWidth);
    const int areaHeight = std::min(target.height, kScreenHeight);
    // Only the panel and its shadow change unless the rest of the screen is dimmed.
    int x0 = 0, y0 = 0, x1 = areaWidth, y1 = areaHeight;
    if (outside == 0) {
        x0 = std::max(x0, b.left);
        y0 = std::max(y0, b.top);
        x1 = std::min(x1, shadow ? b.shadowRight : b.right);
        y1 = std::min(y1, shadow ? b.shadowBottom : b.bottom);
    }
    if (x0 < x1 && y0 < y1) {
        Surface line = makeSurface(x1 - x0, 1);
        std::uint8_t* words = line.bytes.data();
        for (int y = y0; y < y1; ++y) {
            blockCopy(line, 0, 0, x1 - x0, 1, target, x0, y);
            const bool panelRow = y >= b.top && y < b.bottom;
            const bool shadowRow = shadow && y >= b.shadowTop && y < b.shadowBottom;
            for (int x = x0; x < x1; ++x) {
                Colour c;
                std::memcpy(&c, words + 4 * std::size_t(x - x0), sizeof c);
                if (shadowRow && x >= b.shadowLeft && x < b.shadowRight)
                    c = darken(c, shadowAmount(b, x, y));
                if (panelRow && x >= b.left && x < b.right)
                    c = blendColour(panel, c, inside);
                else if (outside != 0)
                    c = blendColour(0, c, outside);
                std::memcpy(words + 4 * std::size_t(x - x0), &c, sizeof c);
            }
            blockCopy(target, x0, y, x1 - x0, 1, line, 0, 0);
        }
    }
    drawPanelFrame(s, row, target, column, widthCells, heightCells);
}

void drawPanelFrame(Surfaces& s, int row, Surface& target, int column, int widthCells, int heightCells)
{
    drawFrameRect(s, target,
                  {cellX(clampCells(column)), cellY(clampCells(row)), clampCells(widthCells) * kCell,
                   clampCells(heightCells) * kCell});
}

void drawFrameRect(Surfaces& s, Surface& target, Rect r)
{
    const int x = r.x, y = r.y, w = r.width, h = r.height;
    if (w <= 0 || h <= 0)
        return;
    constexpr int p = kFramePiece;
    const Surface& parts = s.parts;
    blockCopy(target, x, y, p, p, parts, kFrameX, kFrameY);
    blockCopy(target, x + w - p, y, p, p, parts, kFrameX + 2 * p, kFrameY);
    blockCopy(target, x, y + h - p, p, p, parts, kFrameX, kFrameY + 2 * p);
    blockCopy(target, x + w - p, y + h - p, p, p, parts, kFrameX + 2 * p, kFrameY + 2 * p);
    stretchCopy(target, {x + p, y, w - 2 * p, p}, parts, {kFrameX + p, kFrameY, p, p});
    stretchCopy(target, {x, y + p, p, h - 2 * p}, parts, {kFrameX, kFrameY + p, p, p});
    stretchCopy(target, {x + w - p, y + p, p, h - 2 * p}, parts, {kFrameX + 2 * p, kFrameY + p, p, p});
    stretchCopy(target, {x + p, y + h - p, w - 2 * p, p}, parts, {kFrameX + p, kFrameY + 2 * p, p, p});
}

void fillBackgroundTiles(Surfaces& s)
{
    constexpr int t = kTileSize;
    for (int ty = 0; ty < kScreenHeight / t; ++ty)
        for (int tx = 0; tx < kScreenWidth / t; ++tx)
            blockCopy(s.screen, tx * t, ty * t, t, t, s.parts, kTileX, kTileY);
}

void tileArea(Surfaces& s, Rect r)
{
    // Clipped to the screen surface first, so every grid square below lies on it and the
    // offsets into the tile stay within 0..63.
    const long long left = std::max(0LL, (long long)r.x);
    const long long top = std::max(0LL, (long long)r.y);
    const long long right = std::min<long long>(s.screen.width, (long long)r.x + r.width);
    const long long bottom = std::min<long long>(s.screen.height, (long long)r.y + r.height);
    if (left >= right || top >= bottom)
        return;
    for (long long gy = top / kTileSize * kTileSize; gy < bottom; gy += kTileSize) {
        for (long long gx = left / kTileSize * kTileSize; gx < right; gx += kTileSize) {
            const long long x0 = std::max(left, gx), x1 = std::min(right, gx + kTileSize);
            const long long y0 = std::max(top, gy), y1 = std::min(bottom, gy + kTileSize);
            blockCopy(s.screen, int(x0), int(y0), int(x1 - x0), int(y1 - y0), s.parts, int(kTileX + x0 - gx),
                      int(kTileY + y0 - gy));
        }
    }
}

void restoreBackgroundTiles(Surfaces& s, int widthCells, int column, int heightCells, int row)
{
    // Cells are held to +-2^20, so the pixel values stay well inside an int.
    tileArea(s, {clampCells(column) * kCell + 12, clampCells(row) * kCell + 4, clampCells(widthCells) * kCell - 8,
                 clampCells(heightCells) * kCell - 8});
}

void shrinkBlocks(Surfaces& s, int x, int y, int width, int height, int factor)
{
    Surface& p = s.pixel;
    if (factor < 1)
        return;
    if (factor == 1) {
        if (x != 0 || y != 0)
            blockCopy(p, 0, 0, width, height, p, x, y);
        return;
    }
    // Whole blocks only: a block must lie inside both the rectangle and the surface.
    // Block (i, j) starts at (x + i f, y + j f) and its average goes to pixel (i, j).
    const long long f = factor;
    auto blockRange = [f](long long start, long long size, int surfaceSize, long long& first,
                          long long& last) {
        first = start < 0 ? (-start + f - 1) / f : 0;
        last = std::min(size, surfaceSize - start) / f; // blocks that end within both
        return first < last;
    };
    long long i0, i1, j0, j1;
    if (!blockRange(x, width, p.width, i0, i1) || !blockRange(y, height, p.height, j0, j1))
        return;
    // Averages are gathered first and written afterwards, so no block is overwritten
    // before it is read wherever the rectangle lies.
    const int outWidth = int(i1 - i0);
    std::vector<Colour> averages(std::size_t(outWidth) * std::size_t(j1 - j0));
    const long long area = f * f;
    for (long long j = j0; j < j1; ++j) {
        for (long long i = i0; i < i1; ++i) {
            long long sums[3] = {0, 0, 0};
            for (long long v = 0; v < f; ++v) {
                for (long long u = 0; u < f; ++u) {
                    const Colour c = readPixel(p, int(x + i * f + u), int(y + j * f + v));
                    sums[0] += red(c);
                    sums[1] += green(c);
                    sums[2] += blue(c);
                }
            }
            averages[std::size_t(j - j0) * outWidth + std::size_t(i - i0)] =
                rgb(int(sums[0] / area), int(sums[1] / area), int(sums[2] / area));
        }
    }
    for (long long j = j0; j < j1; ++j)
        for (long long i = i0; i < i1; ++i)
            writePixel(p, int(i), int(j), averages[std::size_t(j - j0) * outWidth + std::size_t(i - i0)]);
}

void readPixelBlock(const Surfaces& s, Colour out[kPixelBlockSize])
{
    for (int x = 0; x < kBlockSide; ++x)
        for (int y = 0; y < kBlockSide; ++y)
            out[x * kBlockSide + y] = readPixel(s.parts, kBlockX + x, kBlockY + y);
}

} // namespace raster
