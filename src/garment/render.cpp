// Rendering elements into the planes, appending, re-rendering from the lists, and
// composing the picture the editor shows (drawn pixels black, fills in their
// materials, half-size views from 2 x 2 blocks, star markers on the seams).
#include "garment/render.h"

#include "base/parallel.h"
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
template <class Visit> int forEachPiecePixel(std::vector<raster::Point>& scratch, const Element& e, Visit visit)
{
    tracePath(e.w[kWordKind], startOf(e), endOf(e), scratch);
    PieceSpan span;
    if (!findPiece(e, scratch, span))
        return 0;
    // The piece as one or two runs of the path (two when it wraps past the path's end).
    const int n = int(scratch.size()), len = pieceLength(span, n);
    const int first = std::min(len, n - span.from);
    const raster::Point* path = scratch.data();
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

// One pass of a piece over pixel p of a face, drawn or taken out again: coverage
// counts down from -1 over the template value, and back up to it. Taking out returns
// whether p was left undrawn.
void coverPixel(Workspace& w, int face, std::int16_t* plane, raster::Point p, bool draw)
{
    std::int16_t& v = plane[planeIndex(p.x, p.y)];
    v = covered(v);
    if (draw)
        updateComposedPixel(w, face, p.x, p.y);
}
bool uncoverPixel(Workspace& w, int face, std::int16_t* plane, raster::Point p, bool draw)
{
    std::int16_t& v = plane[planeIndex(p.x, p.y)];
    if (v >= 0)
        return false;
    const bool undrawn = v == -1;
    v = undrawn ? w.planes.shape[planeIndex(p.x, p.y)] : std::int16_t(v + 1);
    if (draw)
        updateComposedPixel(w, face, p.x, p.y);
    return undrawn;
}

} // namespace

void movePieceEnds(Workspace& w, int face, const Element& e, int delta)
{
    raster::Point a = pieceStartOf(e), b = pieceEndOf(e);
    addEndpointAt(w.planes, face, a.x, a.y, delta);
    addEndpointAt(w.planes, face, b.x, b.y, delta);
}

int renderTracedPiece(Workspace& w, int face, std::span<const raster::Point> piece, bool draw)
{
    std::int16_t* plane = regionPlane(w.planes, face);
    int pixels = 0;
    for (raster::Point p : piece) {
        if (!insideFace(p))
            continue;
        ++pixels;
        coverPixel(w, face, plane, p, draw);
    }
    return pixels;
}

bool unrenderTracedPiece(Workspace& w, int face, std::span<const raster::Point> piece, bool draw)
{
    std::int16_t* plane = regionPlane(w.planes, face);
    bool undrawn = false;
    for (raster::Point p : piece)
        if (insideFace(p))
            undrawn = uncoverPixel(w, face, plane, p, draw) || undrawn;
    return undrawn;
}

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
    int pixels = draw ? forEachPiecePixel(w.path, e, [&](raster::Point p) { coverPixel(w, face, plane, p, true); })
                      : forEachPiecePixel(w.path, e, [&](raster::Point p) { coverPixel(w, face, plane, p, false); });
    if (pixels > 0)
        movePieceEnds(w, face, e, -1);
    return pixels;
}

void unrenderDrawingElement(Workspace& w, int face, const Element& e, bool draw)
{
    std::int16_t* plane = regionPlane(w.planes, face);
    int pixels = forEachPiecePixel(w.path, e, [&](raster::Point p) { uncoverPixel(w, face, plane, p, draw); });
    if (pixels > 0)
        movePieceEnds(w, face, e, 1);
}

namespace {
void updateFullPixel(Workspace& w, int face, int x, int y);
void updateHalfPixel(Workspace& w, int face, int hx, int hy);
} // namespace

namespace {
// The fill element's region filled on face's plane, with the given scratch.
material::FillResult fillForElement(Workspace& w, int face, const Element& e, material::FillScratch& scratch)
{
    int slot = e.w[kWordKind];
    if (slot < 0 || slot > kMaterialSlotCount)
        return material::FillResult::Nothing;
    return material::fillRegion(regionPlane(w.planes, face), e.w[kWordStartX], e.w[kWordStartY],
                                std::int16_t(slot), false, scratch);
}
} // namespace

material::FillResult renderFillElement(Workspace& w, int face, const Element& e, bool draw)
{
    material::FillResult r = fillForElement(w, face, e, w.fill);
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


namespace {

// What a share of the two drawing lists does to the faces: how often its pieces pass
// each pixel (saturating; both faces, face 0 first) and the ends of the pieces that
// have pixels.
struct PieceCount {
    std::vector<std::uint16_t> passes;
    std::array<std::vector<raster::Point>, 2> ends;
    std::vector<raster::Point> path; // scratch
};

void countPieces(const ElementList& l, int face, int first, int last, PieceCount& c)
{
    std::uint16_t* passes = c.passes.data() + std::size_t(face) * kFacePixels;
    for (int i = first; i <= last; ++i) {
        const Element& e = elementAt(l, i);
        int pixels = forEachPiecePixel(c.path, e, [&](raster::Point p) {
            std::uint16_t& n = passes[planeIndex(p.x, p.y)];
            n = std::uint16_t(n + (n != 0xffff ? 1 : 0));
        });
        if (pixels > 0) {
            c.ends[std::size_t(face)].push_back(pieceStartOf(e));
            c.ends[std::size_t(face)].push_back(pieceEndOf(e));
        }
    }
}

// A region value after `passes` calls of covered().
std::int16_t coveredTimes(std::int16_t v, int passes)
{
    if (passes == 0)
        return v;
    return std::int16_t(std::max(-32768, (v >= 0 ? 0 : int(v)) - passes));
}

constexpr int kElementsPerShare = 512; // below this a thread costs more than it saves
constexpr int kMostShares = 8;

// Both drawing lists rendered onto the region planes, which hold the template: the
// same values as rendering the elements one by one, with the elements shared out
// among a few threads that each count their pieces' passes, then summed pixel range
// by pixel range.
void renderDrawingLists(Workspace& w)
{
    const int counts[2] = {elementCount(w.drawing.lists[0]), elementCount(w.drawing.lists[1])};
    const int total = counts[0] + counts[1];
    const int shares = base::sharesFor(total, kElementsPerShare, kMostShares);
    if (shares == 1) {
        for (int face = 0; face < 2; ++face)
            for (int i = 1; i <= counts[face]; ++i)
                renderDrawingElement(w, face, elementAt(w.drawing.lists[std::size_t(face)], i), false);
        return;
    }
    // Kept between calls, so that the count planes are not new memory each time.
    // (Named through a reference: inside the shares the name alone is each thread's own.)
    thread_local std::vector<PieceCount> kept;
    std::vector<PieceCount>& tally = kept;
    if (tally.size() < std::size_t(shares))
        tally.resize(std::size_t(shares));
    base::runShares(shares, [&](int s) {
        PieceCount& c = tally[std::size_t(s)];
        if (c.passes.empty())
            c.passes.assign(2 * std::size_t(kFacePixels), 0); // and left all zero by the sums below
        // Elements k = first..last of the two lists one after the other.
        const int first = total * s / shares, last = total * (s + 1) / shares - 1;
        for (int face = 0; face < 2; ++face) {
            c.ends[std::size_t(face)].clear();
            const int offset = face == 0 ? 0 : counts[0];
            const int from = std::max(first - offset, 0) + 1, to = std::min(last - offset, counts[face] - 1) + 1;
            if (from <= to)
                countPieces(w.drawing.lists[std::size_t(face)], face, from, to, c);
        }
    });
    base::runShares(shares, [&](int s) {
        // Pixels from..to of both faces' planes, in blocks summed share by share.
        constexpr int kBlock = 4096;
        const int pixels = 2 * kFacePixels;
        std::uint32_t sum[kBlock];
        for (int from = pixels * s / shares, end = pixels * (s + 1) / shares; from < end; from += kBlock) {
            const int n = std::min(kBlock, end - from);
            std::fill(sum, sum + n, 0u);
            for (int c = 0; c < shares; ++c) {
                std::uint16_t* passes = tally[std::size_t(c)].passes.data() + from;
                for (int k = 0; k < n; ++k)
                    sum[k] += passes[k];
                std::fill(passes, passes + n, std::uint16_t(0));
            }
            std::int16_t* plane = w.planes.region.data() + from;
            for (int k = 0; k < n; ++k)
                plane[k] = coveredTimes(plane[k], int(std::min(sum[k], 65535u)));
        }
    });
    for (int s = 0; s < shares; ++s)
        for (int face = 0; face < 2; ++face)
            for (raster::Point p : tally[std::size_t(s)].ends[std::size_t(face)])
                addEndpointAt(w.planes, face, p.x, p.y, -1);
}

} // namespace

void renderPlanes(Workspace& w, int stage)
{
    for (int f = 0; f < 2; ++f)
        std::memcpy(regionPlane(w.planes, f), w.planes.shape.data(), sizeof(std::int16_t) * kFacePixels);
    std::fill(w.planes.endpoint.begin(), w.planes.endpoint.end(), std::int16_t(0));
    renderDrawingLists(w);
    if (stage != 1)
        return;
    // The fills of each face in their order; the two faces at once when both have some.
    thread_local material::FillScratch backScratch;
    material::FillScratch& back = backScratch; // (each thread's own otherwise)
    auto fillFace = [&](int face) {
        const ElementList& l = w.drawing.lists[std::size_t(2 + face)];
        material::FillScratch& scratch = face == 0 ? w.fill : back;
        for (int i = 1, n = elementCount(l); i <= n; ++i)
            fillForElement(w, face, elementAt(l, i), scratch);
    };
    const bool both = elementCount(w.drawing.lists[2]) > 0 && elementCount(w.drawing.lists[3]) > 0;
    base::runShares(both ? 2 : 1, [&](int s) {
        if (both) {
            fillFace(s);
        } else {
            fillFace(0);
            fillFace(1);
        }
    });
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

// composeFaces on two whole pictures: the same pixels, read and written in bands of
// rows, the bands of the faces shared out among a few threads (each band its own rows).
void composeFacesFast(Workspace& w, const raster::Surface& stage, raster::Surface& out, int faceMask)
{
    PreparedSlots slots;
    for (int v = 1; v <= kMaterialSlotCount; ++v)
        slots[std::size_t(v)] = material::prepareMaterial(w.textures, w.materials[std::size_t(v)]);
    auto fullBand = [&](int f, int y0) {
        const std::int16_t* plane = regionPlane(w.planes, f);
        const raster::Colour* in[kBand];
        raster::Colour* to[kBand];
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
    };
    auto halfBand = [&](int f, int hy0) {
        const raster::Colour* in[kBand];
        raster::Colour* to[kBand];
        const int rows = std::min(kBand, kHalfSize - hy0);
        for (int r = 0; r < rows; ++r) {
            in[r] = rowOf(stage, f * kHalfSize + hy0 + r) + kHalfViewX;
            to[r] = rowOf(out, f * kHalfSize + hy0 + r) + kHalfViewX;
        }
        for (int hx = 0; hx < kHalfSize; ++hx)
            for (int r = 0; r < rows; ++r)
                to[r][hx] = preparedHalf(w, slots, f, hx, hy0 + r, in[r][hx] & 0xffffff) & 0xffffff;
    };
    // Band k of a face: the full-size bands, then the half-size ones.
    constexpr int kFullBands = (kFaceSize + kBand - 1) / kBand, kHalfBands = (kHalfSize + kBand - 1) / kBand;
    constexpr int kFaceBands = kFullBands + kHalfBands;
    const int faces[2] = {(faceMask & 1) != 0 ? 0 : 1, 1};
    const int bands = ((faceMask & 3) == 3 ? 2 : 1) * kFaceBands;
    const int shares = base::sharesFor(bands, 16, 8);
    base::runShares(shares, [&](int s) {
        for (int k = s; k < bands; k += shares) {
            const int f = faces[k / kFaceBands], band = k % kFaceBands;
            if (band < kFullBands)
                fullBand(f, band * kBand);
            else
                halfBand(f, (band - kFullBands) * kBand);
        }
    });
}

} // namespace

void composeFaces(Workspace& w, const raster::Surface& stage, raster::Surface& out, int faceMask)
{
    if ((faceMask & 3) == 0)
        return;
    if (wholePicture(stage) && wholePicture(out)) {
        composeFacesFast(w, stage, out, faceMask);
        return;
    }
    for (int f = 0; f < 2; ++f) {
        if (!((faceMask >> f) & 1))
            continue;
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
