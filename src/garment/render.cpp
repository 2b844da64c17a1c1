// Rendering elements into the planes, appending, re-rendering from the lists, and
// composing the picture the editor shows (drawn pixels black, fills in their
// materials, half-size views from 2 x 2 blocks, star markers on the seams).
#include "garment/render.h"

#include "garment/path.h"
#include "material/material_render.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace garment {

namespace {

// Star of the seam marker over the 7 x 7 square, indexed by |dx| + 4 |dy|.
constexpr bool kStar[16] = {false, true, true,  true,  true, false, true,  false,
                            true,  true, false, false, true, false, false, false};

bool isSlot(int v) { return v >= 1 && v <= kMaterialSlotCount; }

raster::Colour composedColour(const Workspace& w, int v, int x, int y, raster::Colour base)
{
    if (v < 0)
        return kLineColour;
    if (isSlot(v))
        return materialColourAt(w.textures, w.materials, v, x, y, base);
    return base;
}

// The value half-size pixel (hx, hy) of face takes from its 2 x 2 block, read in the
// order (2x, 2y), (2x + 1, 2y), (2x, 2y + 1), (2x + 1, 2y + 1): values are taken while
// they are unfilled or filled inside area; a drawn pixel reached makes it black, a
// material reached last colours it, anything else leaves the stage pixel.
int halfValue(const Workspace& w, int face, int hx, int hy)
{
    const std::int16_t* plane = regionPlane(w.planes, face);
    int x = 2 * hx, y = 2 * hy;
    const std::int16_t block[4] = {plane[planeIndex(x, y)], plane[planeIndex(x + 1, y)],
                                   plane[planeIndex(x, y + 1)], plane[planeIndex(x + 1, y + 1)]};
    int v = block[0];
    for (int i = 1; i < 4 && v >= 0 && v <= kMaterialSlotCount; ++i)
        v = block[i];
    return v;
}

raster::Colour halfColour(const Workspace& w, int face, int hx, int hy, raster::Colour base)
{
    return composedColour(w, halfValue(w, face, hx, hy), hx, hy, base);
}

std::int16_t covered(std::int16_t v)
{
    return v >= 0 ? std::int16_t(-1) : std::int16_t(std::max(-32768, v - 1));
}

// Visits the pixels of e's piece that lie on the face, in order along the piece, and
// returns how many it visited; 0 also when the piece is not on e's path. w.path holds
// the traced path meanwhile.
template <class Visit> int forEachPiecePixel(Workspace& w, const Element& e, Visit visit)
{
    tracePath(e.w[kWordKind], startOf(e), endOf(e), w.path);
    PieceSpan span;
    if (!findPiece(e, w.path, span))
        return 0;
    // The piece as one or two runs of the path (two when it wraps past the path's end).
    const int n = int(w.path.size()), len = pieceLength(span, n);
    const int first = std::min(len, n - span.from);
    const raster::Point* path = w.path.data();
    int pixels = 0;
    auto run = [&](const raster::Point* p, int count) {
        for (int k = 0; k < count; ++k) {
            if (!insideFace(p[k]))
                continue;
            ++pixels;
            visit(p[k]);
        }
    };
    run(path + span.from, first);
    run(path, len - first);
    return pixels;
}

// The endpoint counts at both ends of e's piece move by delta.
void addPieceEnds(Workspace& w, int face, const Element& e, int delta)
{
    raster::Point a = pieceStartOf(e), b = pieceEndOf(e);
    addEndpointAt(w.planes, face, a.x, a.y, delta);
    addEndpointAt(w.planes, face, b.x, b.y, delta);
}

} // namespace

raster::Colour materialColourAt(const material::TextureStore* textures, const material::MaterialTable& m, int slot,
                                int x, int y, raster::Colour base)
{
    if (!isSlot(slot))
        return base;
    return material::materialColour(textures, m[std::size_t(slot)], x, y, base);
}

int renderDrawingElement(Workspace& w, int face, const Element& e, bool draw)
{
    std::int16_t* plane = regionPlane(w.planes, face);
    int pixels = draw ? forEachPiecePixel(w, e, [&](raster::Point p) {
        std::int16_t& v = plane[planeIndex(p.x, p.y)];
        v = covered(v);
        updateComposedPixel(w, face, p.x, p.y);
    }) : forEachPiecePixel(w, e, [&](raster::Point p) {
        std::int16_t& v = plane[planeIndex(p.x, p.y)];
        v = covered(v);
    });
    if (pixels > 0)
        addPieceEnds(w, face, e, -1);
    return pixels;
}

void unrenderDrawingElement(Workspace& w, int face, const Element& e, bool draw)
{
    std::int16_t* plane = regionPlane(w.planes, face);
    int pixels = forEachPiecePixel(w, e, [&](raster::Point p) {
        std::int16_t& v = plane[planeIndex(p.x, p.y)];
        if (v >= 0)
            return;
        v = v == -1 ? w.planes.shape[planeIndex(p.x, p.y)] : std::int16_t(v + 1);
        if (draw)
            updateComposedPixel(w, face, p.x, p.y);
    });
    if (pixels > 0)
        addPieceEnds(w, face, e, 1);
}

namespace {
void updateFullPixel(Workspace& w, int face, int x, int y);
void updateHalfPixel(Workspace& w, int face, int hx, int hy);
} // namespace

material::FillResult renderFillElement(Workspace& w, int face, const Element& e, bool draw)
{
    int slot = e.w[kWordKind];
    if (slot < 0 || slot > kMaterialSlotCount)
        return material::FillResult::Nothing;
    material::FillResult r = material::fillRegion(regionPlane(w.planes, face), e.w[kWordStartX],
                                                  e.w[kWordStartY], std::int16_t(slot), false, w.fill);
    if (r == material::FillResult::Painted && draw && picturesReady(w.pictures)) {
        // Every painted pixel, then each half-size pixel they touch once, not once per
        // painted pixel of its block.
        constexpr int kHalf = kFaceSize / 2;
        std::vector<bool> halfDone(std::size_t(kHalf) * kHalf, false);
        for (std::uint32_t i : w.fill.painted) {
            int x = int(i / kFaceSize), y = int(i % kFaceSize);
            if (!insideFace(x, y))
                continue;
            updateFullPixel(w, face, x, y);
            std::size_t h = std::size_t(x / 2) * kHalf + std::size_t(y / 2);
            if (!halfDone[h]) {
                halfDone[h] = true;
                updateHalfPixel(w, face, x / 2, y / 2);
            }
        }
    }
    return r;
}

namespace {

AppendResult renderForList(Workspace& w, int list, const Element& e)
{
    bool draw = picturesReady(w.pictures);
    int face = list & 1;
    if (list < 2)
        return renderDrawingElement(w, face, e, draw) > 0 ? AppendResult::Appended : AppendResult::Empty;
    material::FillResult r = renderFillElement(w, face, e, draw);
    if (r == material::FillResult::Overflow)
        return AppendResult::Overflow;
    return r == material::FillResult::Painted ? AppendResult::Appended : AppendResult::Empty;
}

} // namespace

AppendResult appendElement(Workspace& w, int list, const Element& e)
{
    if (list < 0 || list >= kListCount)
        return AppendResult::Empty;
    ElementList& l = w.drawing.lists[std::size_t(list)];
    if (elementCount(l) >= kListCapacity)
        return AppendResult::Full;
    AppendResult r = renderForList(w, list, e);
    if (r != AppendResult::Appended)
        return r;
    pushElement(l, e);
    w.state.elementAdded = true;
    return r;
}

AppendResult insertDrawingElement(Workspace& w, int face, int i, const Element& e)
{
    ElementList& l = w.drawing.lists[std::size_t(face & 1)];
    if (elementCount(l) >= kListCapacity)
        return AppendResult::Full;
    if (i < 1 || i > elementCount(l) + 1)
        return AppendResult::Empty;
    AppendResult r = renderForList(w, face & 1, e);
    if (r != AppendResult::Appended)
        return r;
    insertElement(l, i, e);
    w.state.elementAdded = true;
    return r;
}


void renderPlanes(Workspace& w, int stage)
{
    for (int f = 0; f < 2; ++f)
        std::memcpy(regionPlane(w.planes, f), w.planes.shape.data(), sizeof(std::int16_t) * kFacePixels);
    std::fill(w.planes.endpoint.begin(), w.planes.endpoint.end(), std::int16_t(0));
    for (int list = 0; list < (stage == 1 ? 4 : 2); ++list) {
        const ElementList& l = w.drawing.lists[std::size_t(list)];
        int n = elementCount(l);
        for (int i = 1; i <= n; ++i) {
            if (list < 2)
                renderDrawingElement(w, list, elementAt(l, i), false);
            else
                renderFillElement(w, list & 1, elementAt(l, i), false);
        }
    }
}

void renderGarment(Workspace& w)
{
    renderPlanes(w, w.state.stage);
    if (!picturesReady(w.pictures))
        return;
    composeFaces(w, stagePicture(w.pictures, w.state.stage), w.pictures.composed, 3);
    if (w.state.stage == 0)
        drawSeamMarkers(w, w.state.face);
}

namespace {

constexpr int kBand = 8; // rows composed together, so that the column-by-column plane is read in runs

bool wholePicture(const raster::Surface& s)
{
    return s.format == raster::PixelFormat::Word32 && s.width >= kPictureWidth && s.height >= kPictureHeight &&
        s.stride >= kPictureWidth * 4 && s.bytes.size() >= std::size_t(s.stride) * std::size_t(kPictureHeight);
}

raster::Colour* rowOf(raster::Surface& s, int y)
{
    return reinterpret_cast<raster::Colour*>(s.bytes.data() + std::size_t(y) * std::size_t(s.stride));
}
const raster::Colour* rowOf(const raster::Surface& s, int y)
{
    return reinterpret_cast<const raster::Colour*>(s.bytes.data() + std::size_t(y) * std::size_t(s.stride));
}

// The materials of the slots, made ready once for a whole picture.
using PreparedSlots = std::array<material::PreparedMaterial, kMaterialSlotCount + 1>;

raster::Colour preparedComposed(const PreparedSlots& m, int v, int x, int y, raster::Colour base)
{
    if (v < 0)
        return kLineColour;
    if (isSlot(v))
        return material::preparedColour(m[std::size_t(v)], x, y, base);
    return base;
}

// halfColour with the slots made ready.
raster::Colour preparedHalf(const Workspace& w, const PreparedSlots& m, int face, int hx, int hy, raster::Colour base)
{
    return preparedComposed(m, halfValue(w, face, hx, hy), hx, hy, base);
}

// composeFaces on two whole pictures: the same pixels, read and written in bands of rows.
void composeFacesFast(Workspace& w, const raster::Surface& stage, raster::Surface& out, int f)
{
    PreparedSlots slots;
    for (int v = 1; v <= kMaterialSlotCount; ++v)
        slots[std::size_t(v)] = material::prepareMaterial(w.textures, w.materials[std::size_t(v)]);
    const std::int16_t* plane = regionPlane(w.planes, f);
    const raster::Colour* in[kBand];
    raster::Colour* to[kBand];
    for (int y0 = 0; y0 < kFaceSize; y0 += kBand) {
        const int rows = std::min(kBand, kFaceSize - y0);
        for (int r = 0; r < rows; ++r) {
            in[r] = rowOf(stage, y0 + r) + faceColumn(f, 0);
            to[r] = rowOf(out, y0 + r) + faceColumn(f, 0);
        }
        for (int x = 0; x < kFaceSize; ++x) {
            const std::int16_t* column = plane + planeIndex(x, y0);
            for (int r = 0; r < rows; ++r)
                to[r][x] = preparedComposed(slots, column[r], x, y0 + r, in[r][x] & 0xffffff) & 0xffffff;
        }
    }
    for (int hy0 = 0; hy0 < kHalfSize; hy0 += kBand) {
        const int rows = std::min(kBand, kHalfSize - hy0);
        for (int r = 0; r < rows; ++r) {
            in[r] = rowOf(stage, f * kHalfSize + hy0 + r) + kHalfViewX;
            to[r] = rowOf(out, f * kHalfSize + hy0 + r) + kHalfViewX;
        }
        for (int hx = 0; hx < kHalfSize; ++hx)
            for (int r = 0; r < rows; ++r)
                to[r][hx] = preparedHalf(w, slots, f, hx, hy0 + r, in[r][hx] & 0xffffff) & 0xffffff;
    }
}

} // namespace

void composeFaces(Workspace& w, const raster::Surface& stage, raster::Surface& out, int faceMask)
{
    const bool fast = wholePicture(stage) && wholePicture(out);
    for (int f = 0; f < 2; ++f) {
        if (!((faceMask >> f) & 1))
            continue;
        if (fast) {
            composeFacesFast(w, stage, out, f);
            continue;
        }
        const std::int16_t* plane = regionPlane(w.planes, f);
        for (int y = 0; y < kFaceSize; ++y) {
            for (int x = 0; x < kFaceSize; ++x) {
                int col = faceColumn(f, x);
                setPictureAt(
                    out, col, y,
                    composedColour(w, plane[planeIndex(x, y)], x, y, pictureAt(stage, col, y)));
            }
        }
        for (int hy = 0; hy < kHalfSize; ++hy) {
            for (int hx = 0; hx < kHalfSize; ++hx) {
                int col = kHalfViewX + hx, row = f * kHalfSize + hy;
                setPictureAt(out, col, row, halfColour(w, f, hx, hy, pictureAt(stage, col, row)));
            }
        }
    }
}

namespace {

void updateFullPixel(Workspace& w, int face, int x, int y)
{
    const raster::Surface& stage = stagePicture(w.pictures, w.state.stage);
    int col = faceColumn(face, x);
    setPictureAt(w.pictures.composed, col, y,
                 composedColour(w, regionAt(w.planes, face, x, y), x, y, pictureAt(stage, col, y)));
}

// The half-size pixel (hx, hy) from the 2 x 2 block of face pixels it stands for.
void updateHalfPixel(Workspace& w, int face, int hx, int hy)
{
    const raster::Surface& stage = stagePicture(w.pictures, w.state.stage);
    int hcol = halfColumn(2 * hx), hrow = halfRow(face, 2 * hy);
    setPictureAt(w.pictures.composed, hcol, hrow, halfColour(w, face, hx, hy, pictureAt(stage, hcol, hrow)));
}

} // namespace

void updateComposedPixel(Workspace& w, int face, int x, int y)
{
    if (!insideFace(x, y) || !picturesReady(w.pictures))
        return;
    updateFullPixel(w, face, x, y);
    updateHalfPixel(w, face, x / 2, y / 2);
}

void drawSeamMarkers(Workspace& w, int face)
{
    if (!picturesReady(w.pictures))
        return;
    int other = 1 - (face & 1);
    for (int x = 0; x < kFaceSize; ++x) {
        for (int y = 0; y < kFaceSize; ++y) {
            if (w.planes.shape[planeIndex(x, y)] != kRegionOutline ||
                endpointAt(w.planes, other, mirrorColumn(x), y) == 0)
                continue;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (kStar[std::abs(dx) + 4 * std::abs(dy)] && insideFace(x + dx, y + dy) &&
                        w.planes.shape[planeIndex(x + dx, y + dy)] == kRegionOutside)
                        setPictureAt(w.pictures.composed, faceColumn(face & 1, x + dx), y + dy,
                                     kSeamMarkerColour);
        }
    }
}

void refreshSeamMarkers(Workspace& w, int face)
{
    if (!picturesReady(w.pictures))
        return;
    for (int x = 0; x < kFaceSize; ++x)
        for (int y = 0; y < kFaceSize; ++y)
            if (w.planes.shape[planeIndex(x, y)] == kRegionOutside) {
                int col = faceColumn(face & 1, x);
                setPictureAt(w.pictures.composed, col, y, pictureAt(w.pictures.drawingStage, col, y));
            }
    drawSeamMarkers(w, face);
}

} // namespace garment
