// The working copy set up for the editor, for previews and for the try-on: loading
// templates and base pictures, the faint lower garment, storing, and the three steps
// of the try-on preparation.
#include "garment/garment_session.h"

#include "garment/path.h"
#include "garment/render.h"
#include "garment/template_shape.h"

#include <algorithm>
#include <cstring>

namespace garment {

namespace {

using raster::Point;

// The base pictures are loaded only on request and only after the template plane succeeded.
bool loadShape(Workspace& w, const std::filesystem::path& dataDir, int shape, bool pictures)
{
    if (loadTemplatePlane(w, dataDir, shape) != TemplateError::None)
        return false;
    return !pictures ||
           loadBasePictures(basePictureFile(dataDir, shape), w.pictures) == raster::BmpError::None;
}

// Copies both parts, so clearing lists or trimming pieces afterwards changes the working copy and
// not the store. The editor state is left alone.
void takeGarment(Workspace& w, const StoredGarment& g)
{
    w.drawing = g.drawing;
    w.materials = g.materials;
}

// base = (base x 223 + lower x 32) / 255 per channel over the whole picture.
void mixFaintly(raster::Surface& base, const raster::Surface& lower)
{
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            raster::Colour b = pictureAt(base, x, y), l = pictureAt(lower, x, y);
            // The weights add up to 255, so equal channels stay as they are and the result cannot
            // leave 0..255. Base 200 and lower 100 give 47800 / 255 = 187, truncated.
            auto mix = [](int bv, int lv) { return (bv * 223 + lv * 32) / 255; };
            setPictureAt(base, x, y,
                         raster::rgb(mix(raster::red(b), raster::red(l)),
                                     mix(raster::green(b), raster::green(l)),
                                     mix(raster::blue(b), raster::blue(l))));
        }
    }
}

// The nearest stored garment below n rendered on its own base pictures at both
// stages, then mixed into the base pictures already loaded for n. Skipped when the
// temporary picture cannot be had or the lower garment's data is unusable.
void showLowerGarment(Workspace& w, const GarmentStore& store, const std::filesystem::path& dataDir, int n)
{
    // The search walks down from n - 1 and stops at the first stored garment; for n = 1 it finds
    // none.
    int lower = 0;
    for (int m = n - 1; m >= 1 && lower == 0; --m)
        if (garmentStored(store, m))
            lower = m;
    if (lower == 0)
        return;
    // Holds the drawing stage result while composed holds the materials one, because both base
    // pictures are reloaded before the mixing.
    raster::Surface drawn;
    if (!allocateSurface(drawn, kPictureWidth, kPictureHeight, 0))
        return;
    int shape = templateShapeOf(n);
    // This replaces the template and base pictures of n, so a failure here loads those of n again.
    if (!loadShape(w, dataDir, templateShapeOf(lower), true)) {
        loadShape(w, dataDir, shape, true);
        return;
    }
    takeGarment(w, store.garments[std::size_t(lower - 1)]);
    renderPlanes(w, 0);
    composeFaces(w, w.pictures.drawingStage, drawn, 3);
    renderPlanes(w, 1);
    composeFaces(w, w.pictures.materialStage, w.pictures.composed, 3);
    // Brings back the base pictures of n as the ground for the mix.
    if (loadBasePictures(basePictureFile(dataDir, shape), w.pictures) != raster::BmpError::None)
        return;
    mixFaintly(w.pictures.drawingStage, drawn);
    mixFaintly(w.pictures.materialStage, w.pictures.composed);
}

} // namespace

SessionResult startEditing(Workspace& w, const GarmentStore& store, const std::filesystem::path& dataDir,
                           int n)
{
    // Shape 0 rejects any n outside 1..12, which also keeps the index n - 1 below in range.
    int shape = templateShapeOf(n);
    if (shape == 0)
        return SessionResult::BadData;
    // Pictures still allocated are reused. The state is reset only after this test, so running out
    // of memory leaves the former state in place.
    if (!picturesReady(w.pictures) && !allocatePictures(w.pictures))
        return SessionResult::NoMemory;
    w.state = EditorState{};
    w.state.baseGarment = std::int16_t(n);
    w.state.viewOrigin = {4, 4};
    if (loadBasePictures(basePictureFile(dataDir, shape), w.pictures) != raster::BmpError::None) {
        releasePictures(w.pictures);
        return SessionResult::BadData;
    }
    // Must come before takeGarment and loadTemplatePlane: it uses the working drawing, materials
    // and planes for the lower garment and does not put them back.
    showLowerGarment(w, store, dataDir, n);
    const StoredGarment& g = store.garments[std::size_t(n - 1)];
    takeGarment(w, g);
    // A stored garment opens at the materials stage. Otherwise the slot may still hold a deleted
    // drawing, so the lists are emptied, while the slot's material table stays in use.
    if (garmentStored(store, n)) {
        w.state.stage = 1;
    } else {
        for (ElementList& l : w.drawing.lists)
            clearList(l);
        w.state.stage = 0;
    }
    if (loadTemplatePlane(w, dataDir, shape) != TemplateError::None) {
        releasePictures(w.pictures);
        return SessionResult::BadData;
    }
    renderGarment(w);
    w.state.elementAdded = false;
    return SessionResult::Done;
}


// The target slot comes from the state, which startEditing sets. Previews and prepareTryOn load
// other drawings without changing that number, so store before either of them uses the workspace.
void storeWorkingGarment(GarmentStore& store, const Workspace& w)
{
    storeGarment(store, w.state.baseGarment, w.drawing, w.materials);
}

void endEditing(Workspace& w) { releasePictures(w.pictures); }

// Composes the stored garments selected by mask on the base picture of shape 1 and copies the
// half-size front view to out. The working drawing, materials and planes are overwritten and not
// restored.
SessionResult previewStoredGarments(Workspace& w, const GarmentStore& store,
                                    const std::filesystem::path& dataDir, std::uint16_t mask,
                                    raster::Surface& out)
{
    // Pictures the workspace already holds are used and kept, though their contents change; only
    // those allocated here are released.
    bool ownPictures = !picturesReady(w.pictures);
    if (ownPictures && !allocatePictures(w.pictures))
        return SessionResult::NoMemory;
    if (!allocateSurface(out, kHalfSize, kHalfSize, 0)) {
        if (ownPictures)
            releasePictures(w.pictures);
        return SessionResult::NoMemory;
    }
    std::int16_t stage = w.state.stage, face = w.state.face;
    SessionResult result = SessionResult::Done;
    if (loadBasePictures(basePictureFile(dataDir, 1), w.pictures) != raster::BmpError::None)
        result = SessionResult::BadData;
    for (int n = 1; n <= kBaseGarmentCount && result == SessionResult::Done; ++n) {
        // Mask 5 selects garments 1 and 3, each only if it is also stored.
        if (!((mask >> (n - 1)) & 1) || !garmentStored(store, n))
            continue;
        takeGarment(w, store.garments[std::size_t(n - 1)]);
        // Lists 1 and 3 are the back face at the two stages, by face + 2 x stage.
        clearList(w.drawing.lists[1]);
        clearList(w.drawing.lists[3]);
        if (loadTemplatePlane(w, dataDir, templateShapeOf(n)) != TemplateError::None) {
            result = SessionResult::BadData;
            break;
        }
        renderPlanes(w, 1);
        // Base and target are the same picture, so the garments build up in ascending number.
        composeFaces(w, w.pictures.materialStage, w.pictures.materialStage, 1);
    }
    // Runs after a failure too; out then shows whatever the materials picture holds at that point.
    // The front view is columns 1376..1719, rows 0..343.
    for (int y = 0; y < kHalfSize; ++y)
        for (int x = 0; x < kHalfSize; ++x)
            setPictureAt(out, x, y, pictureAt(w.pictures.materialStage, kHalfViewX + x, y));
    w.state.stage = stage;
    w.state.face = face;
    if (ownPictures)
        releasePictures(w.pictures);
    return result;
}

// Shortens pieces that begin or finish with a run along the template outline, so that one outline
// pixel remains at such an end. Only the piece words change; the element's own start and end stay.
void trimOutlineEnds(Workspace& w)
{
    thread_local std::vector<Point> piece;
    auto onOutline = [&](Point p) { return templateAt(w.planes, p.x, p.y) == kRegionOutline; };
    for (int list = 0; list < 2; ++list) {
        ElementList& l = w.drawing.lists[std::size_t(list)];
        // Runs backwards because removeElement moves later elements down; the positions still to
        // be visited keep their elements.
        for (int i = elementCount(l); i >= 1; --i) {
            Element& e = elementAt(l, i);
            bool atStart = onOutline(pieceStartOf(e)), atEnd = onOutline(pieceEndOf(e));
            if (!atStart && !atEnd)
                continue;
            tracePiece(e, w.path, piece);
            int n = int(piece.size());
            // Counts the outline pixels at the front of the piece. In a piece of 10 pixels with 3
            // on the outline at the front and 2 at the back, firstOff is 3 and lastOff 7, so the
            // ends move to pixels 2 and 8.
            int firstOff = 0;
            while (firstOff < n && onOutline(piece[std::size_t(firstOff)]))
                ++firstOff;
            if (firstOff == n) { // the whole piece runs on the outline
                // Only a part of an element is dropped here; one whose piece spans it from start
                // to end is kept. After the removal e refers to a different element, hence the
                // immediate continue.
                if (n > 0 && !(samePoint(pieceStartOf(e), startOf(e)) && samePoint(pieceEndOf(e), endOf(e))))
                    removeElement(l, i);
                continue;
            }
            // Needs no lower bound: firstOff < n proves that a pixel off the outline exists.
            int lastOff = n - 1;
            while (onOutline(piece[std::size_t(lastOff)]))
                --lastOff;
            if (atStart && firstOff > 0) {
                e.w[kWordPieceStartX] = std::int16_t(piece[std::size_t(firstOff - 1)].x);
                e.w[kWordPieceStartY] = std::int16_t(piece[std::size_t(firstOff - 1)].y);
            }
            if (atEnd && lastOff < n - 1) {
                e.w[kWordPieceEndX] = std::int16_t(piece[std::size_t(lastOff + 1)].x);
                e.w[kWordPieceEndY] = std::int16_t(piece[std::size_t(lastOff + 1)].y);
            }
        }
    }
}

// Adds a line along those stretches of the side seams where front and back show different
// materials. It reads the region planes, so renderPlanes must have run for the current drawing.
// False when a line found no room.
bool addSeamLines(Workspace& w)
{
    bool room = true;
    std::vector<Point> seg;
    std::vector<int> cuts;
    auto isMaterial = [](int v) { return v >= 0 && v <= kMaterialSlotCount; };
    const std::vector<OutlinePoint>& outline = w.shape.outline;
    // Starts at 1 because the flag of point k describes the segment from k - 1 to k.
    for (std::size_t k = 1; k < outline.size(); ++k) {
        if (outline[k].seam == 0)
            continue;
        seg.clear();
        appendLine({outline[k - 1].x * kGridStep, outline[k - 1].y * kGridStep},
                   {outline[k].x * kGridStep, outline[k].y * kGridStep}, seg);
        if (seg.empty())
            continue;
        // A seam is cut where either face no longer shows the outline value, and at its last
        // pixel. With 41 pixels and a cut at 15 the stretches are 0..15 and 15..40, sharing the
        // pixel at the cut.
        cuts.clear();
        for (int j = 0; j < int(seg.size()); ++j) {
            Point p = seg[std::size_t(j)];
            if (regionAt(w.planes, 0, p.x, p.y) != kRegionOutline ||
                regionAt(w.planes, 1, mirrorColumn(p.x), p.y) != kRegionOutline || j == int(seg.size()) - 1)
                cuts.push_back(j);
        }
        int prev = 0;
        for (int c : cuts) {
            Point a = seg[std::size_t(prev)], b = seg[std::size_t(c)];
            prev = c;
            Point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
            // Looks for a material in the 3 x 3 pixels around the middle of the stretch; the last
            // one found wins. Value 0, unfilled, counts as a material, while outline and outside
            // do not.
            int front = -1, back = -1;
            for (int y = mid.y - 1; y <= mid.y + 1; ++y) {
                for (int x = mid.x - 1; x <= mid.x + 1; ++x) {
                    int fv = regionAt(w.planes, 0, x, y), bv = regionAt(w.planes, 1, mirrorColumn(x), y);
                    if (isMaterial(fv))
                        front = fv;
                    // The face test is needed for the back alone: mirrorColumn turns x = -1 into
                    // column 687, a real column, whereas regionAt already answers outside for the
                    // front.
                    if (insideFace(x, y) && isMaterial(bv))
                        back = bv;
                }
            }
            // Equal materials on both sides need no line, and a side without a material gives
            // nothing to compare.
            if (front < 0 || back < 0 || front == back)
                continue;
            // A full list does not end the loop; the caller learns of it through the result.
            if (appendElement(w, 0, makeDrawingElement(kLine, 0, a, b, a, b)) == AppendResult::Full)
                room = false;
        }
    }
    return room;
}

// Marks the piece ends that lie both on the template outline and on the reference line. The flags
// replace the group numbers, so this belongs on the try-on copy, after the last element has been
// added.
void setSeamFlags(Workspace& w)
{
    std::vector<Point> ref;
    appendLine({w.shape.reference[0] * kGridStep, w.shape.reference[1] * kGridStep},
               {w.shape.reference[2] * kGridStep, w.shape.reference[3] * kGridStep}, ref);
    std::vector<char> onRef(kFacePixels, 0);
    for (const Point& p : ref)
        if (insideFace(p))
            onRef[planeIndex(p.x, p.y)] = 1;
    auto seamEnd = [&](Point p) {
        if (templateAt(w.planes, p.x, p.y) != kRegionOutline)
            return false;
        // Folds the right half onto the left, so one reference line serves both sides: x = 600 is
        // looked up at 88.
        int x = p.x >= kFaceSize / 2 ? kMirrorAxis - p.x : p.x;
        return insideFace(x, p.y) && onRef[planeIndex(x, p.y)] != 0;
    };
    for (int list = 0; list < 2; ++list) {
        ElementList& l = w.drawing.lists[std::size_t(list)];
        for (int i = 1; i <= elementCount(l); ++i) {
            Element& e = elementAt(l, i);
            std::int16_t flags = 0;
            if (seamEnd(pieceStartOf(e)))
                flags |= kSeamAtStart;
            if (seamEnd(pieceEndOf(e)))
                flags |= kSeamAtEnd;
            e.w[kWordGroup] = flags;
        }
    }
}

// The order matters: addSeamLines reads the planes that renderPlanes fills, and setSeamFlags comes
// last so that the added lines get flags too. SeamLinesCut still leaves a prepared copy, with some
// seam lines left out.
SessionResult prepareTryOn(Workspace& w, const GarmentStore& store, const std::filesystem::path& dataDir,
                           int n)
{
    if (!garmentStored(store, n))
        return SessionResult::NotStored;
    w.state.stage = 1;
    w.state.face = 0;
    takeGarment(w, store.garments[std::size_t(n - 1)]);
    if (loadTemplatePlane(w, dataDir, templateShapeOf(n)) != TemplateError::None)
        return SessionResult::BadData;
    Pictures keep = std::move(w.pictures); // the planes alone are wanted: no picture is touched
    // Moving may leave the old width and height behind, so properly empty pictures are put in
    // place while the planes are rendered.
    w.pictures = Pictures{};
    renderPlanes(w, 1);
    trimOutlineEnds(w);
    bool room = addSeamLines(w);
    setSeamFlags(w);
    w.pictures = std::move(keep);
    return room ? SessionResult::Done : SessionResult::SeamLinesCut;
}


} // namespace garment
