// The drawing tools' geometry: the Shift constraint, snapping to the grid, to line
// ends and to seams, the stroke a drag gives, its preview, and the commit that clips
// a stroke at the garment outline into elements.
#pragma once

#include "garment/garment.h"
#include "garment/stroke.h"
#include "raster/surface.h"

#include <vector>

struct Program;

namespace editor {

constexpr int kModifierShift = 1;
constexpr int kModifierCtrl = 2;
constexpr int kButtonLeft = 1;
constexpr int kButtonRight = 2;

enum Tool : int {
    kToolLine = 1,
    kToolEllipse = 2,
    kToolHalfFlat = 3,
    kToolHalfSide = 4,
    kToolArc1 = 5,
    kToolArc2 = 6,
    kToolDecoration = 7,
    kToolShape = 8,
    kToolPattern = 9,
    kToolMirrorCopy = 10,
    kToolFaceCopy = 11,
    kToolErase = 12,
    kToolEraseOverlap = 13,
};

// The editing tool the right button uses with the modifiers: 12 none, 10 Shift,
// 11 Ctrl, 13 both.
int rightButtonTool(int modifiers);
// Element kind of tools 1..6; 0 for the others.
int elementKindOfTool(int tool);

// The nearest multiple of 8 (halves up), held on the face: 684..687 give 680.
int snapToGrid(int v);

// The Shift constraint of tool on the point p of a drag from start. The result stays
// on the face: a half-ellipse box that would leave it shrinks, keeping its shape.
raster::Point constrainShift(int tool, raster::Point start, raster::Point p);

// Snapping of point p of a drag from start on the current face (for the press point,
// start is (0, 0)). Ctrl turns it off; with Shift the point snaps to the grid only
// when the start is on the grid; tools 7 to 9 snap to the grid; tools 1 to 6 snap to
// a piece end or a seam meeting within 2 pixels, else to the grid.
raster::Point snapPoint(const garment::Workspace& w, int tool, raster::Point start, raster::Point p, int modifiers);

// The point a tool works with for the pointer at p: clamped to the face, then for the
// left button the Shift constraint (tools 1 to 9) and snapping.
raster::Point toolPoint(const garment::Workspace& w, int tool, int button, raster::Point start, raster::Point p,
                        int modifiers);

// The stroke tools 1..6 make for a drag from start to end: a straight line for a
// horizontal or vertical drag, nothing (false) for a click or another tool.
bool strokeForDrag(int tool, raster::Point start, raster::Point end, garment::Stroke& out);

// The path of s, or its part pieceFrom..pieceTo for a partial stroke.
void traceStroke(const garment::Stroke& s, std::vector<raster::Point>& path, int& from, int& to);

// Draws the stroke's path in black into target, face pixel (x, y) at (left + x, top + y);
// points outside the face are skipped. Nothing is stored.
void previewStroke(raster::Surface& target, int left, int top, const garment::Stroke& s,
                   std::vector<raster::Point>& scratch);

struct CommitResult {
    int appended = 0;  // elements stored
    bool full = false; // a piece was refused because the list is full (message 404)
};

// Clips the stroke at the outline of the current face and appends each piece to the
// current face's drawing list: every run of path pixels inside the garment becomes
// an element with the stroke's geometry words. A closed ellipse that leaves the
// garment, and any part of an ellipse, is stored as pieces of kind 14.
CommitResult commitStroke(garment::Workspace& w, const garment::Stroke& s);
// The same, posting message 404 when the list was full.
CommitResult commitStroke(Program& p, garment::Workspace& w, const garment::Stroke& s);

} // namespace editor
