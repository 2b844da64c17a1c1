// Rendering the garment model: elements into the region and endpoint planes, the
// append that every tool goes through, re-rendering the planes from the lists, and
// the composed picture with its half-size views and seam markers.
#pragma once

#include "garment/garment.h"
#include "material/region_fill.h"

#include <span>

namespace garment {

constexpr raster::Colour kLineColour = raster::rgb(0, 0, 0);
constexpr raster::Colour kSeamMarkerColour = raster::rgb(0, 128, 255);

enum class AppendResult : std::uint8_t {
    Appended, // rendered and stored
    Empty,    // rendered to nothing (a fill on its own material, a piece not on its path): not stored
    Full,     // the list holds 8191 elements: not rendered, not stored (message 404)
    Overflow, // a fill overflowed its span stack and was taken back: not stored (message 406)
};

// Renders drawing element e into the planes of face; with draw set, the composed
// picture follows each changed pixel. Returns the number of pixels covered.
int renderDrawingElement(Workspace& w, int face, const Element& e, bool draw);
// Takes a rendered element's pixels out again: coverage goes back up by one, the
// template value returns where it reaches 0, and its ends leave the endpoint plane.
void unrenderDrawingElement(Workspace& w, int face, const Element& e, bool draw);
// The same two for an element whose piece is traced already (in path order): the
// plane and picture changes only, the endpoint counts being left to movePieceEnds.
// Rendering returns the number of face pixels covered; unrendering whether a pixel
// was left undrawn (its coverage went back to none).
int renderTracedPiece(Workspace& w, int face, std::span<const raster::Point> piece, bool draw);
bool unrenderTracedPiece(Workspace& w, int face, std::span<const raster::Point> piece, bool draw);
// The endpoint counts at both ends of element e's piece move by delta.
void movePieceEnds(Workspace& w, int face, const Element& e, int delta);
// The region fill of fill element e.
material::FillResult renderFillElement(Workspace& w, int face, const Element& e, bool draw);

// Appends e to list (face + 2 x stage) after rendering it (the composed picture is
// updated when the pictures are allocated). Sets the element-added flag when stored.
AppendResult appendElement(Workspace& w, int list, const Element& e);
// The same at position i (1..count + 1) of a drawing list.
AppendResult insertDrawingElement(Workspace& w, int face, int i, const Element& e);

// Template plane into both region planes, endpoint planes cleared, the drawing lists
// rendered, and at stage 1 the fill lists too (each in list order). No pictures.
void renderPlanes(Workspace& w, int stage);
// renderPlanes for the current stage, then the composed picture (with seam markers at
// the drawing stage) when the pictures are allocated.
void renderGarment(Workspace& w);

// The colour of material slot 1..10 at face or half-size position (x, y) over base.
// Textured kinds sample the texture store (plain colour 1 without one).
raster::Colour materialColourAt(const material::TextureStore* textures, const material::MaterialTable& m, int slot,
                                int x, int y, raster::Colour base);

// Builds both faces of `out` from the stage picture `stage` and the region planes:
// drawn pixels black, filled pixels in their materials, the half-size views from 2 x 2
// blocks. stage and out may be the same picture. faceMask bit f selects face f.
void composeFaces(Workspace& w, const raster::Surface& stage, raster::Surface& out, int faceMask);
// Recolours one face pixel of the composed picture and its half-size pixel after its
// region value changed.
void updateComposedPixel(Workspace& w, int face, int x, int y);
// Star markers where lines of the other face meet the outline of face.
void drawSeamMarkers(Workspace& w, int face);
// After a face switch or a copy to the other face: the outside pixels of face come
// back from the drawing-stage picture and the markers are drawn again.
void refreshSeamMarkers(Workspace& w, int face);

} // namespace garment
