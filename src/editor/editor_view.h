// The editor's two views: where the main view and the overview sit for each face,
// the mapping from the screen to face pixels at every zoom, the zoom rectangle, and
// the pictures behind the views (clean view, main view) copied onto the screen.
#pragma once

#include "garment/garment.h"

struct Program;

namespace editor {

constexpr int kEditorTop = 48;        // the views run from this row ...
constexpr int kEditorBottom = 735;    // ... to this one
constexpr int kViewSize = 688;        // main view, square
constexpr int kOverviewSize = 336;    // overview, square
constexpr int kOverviewTop = 224;
constexpr int kOverviewFirst = 4;     // overview coordinates run 4..339 (half-size face pixels)
constexpr int kOverviewLast = 339;
constexpr int kMaxZoom = 4;
constexpr int kCleanViewWidth = 1024;

// Left edges of the views for the current face.
inline int mainViewLeft(int face) { return face == 0 ? 0 : kOverviewSize; }
inline int overviewLeft(int face) { return face == 0 ? kViewSize : 0; }

// Side of the zoom rectangle in overview coordinates: 172, 114, 86 (344 at zoom 1).
inline int zoomSide(int zoom) { return garment::kHalfSize / (zoom < 1 ? 1 : zoom); }
// The origin held within 4 .. 340 - side.
int clampOrigin(int v, int zoom);

bool onMainView(int face, int x, int y);
// The overview proper, or at zoom 1 the whole column beside the main view.
bool onOverview(int face, int zoom, int x, int y);
// Back-buffer point to overview coordinates.
raster::Point overviewPoint(int face, int x, int y);
// Main-view point (view coordinates) to face pixel: ((x + zoom / 2) / zoom + 2 vx, ...).
raster::Point viewToFace(const garment::EditorState& s, int x, int y);

// Zoom by one step (+1 in, -1 out) around the middle of the zoom rectangle, or the
// face's middle at zoom 1. False at the limits.
bool changeZoom(garment::EditorState& s, int step);
// Sets zoom 1 and forgets the rectangle.
void resetZoom(garment::EditorState& s);
// Moves the zoom rectangle so that its origin is at o (held to its range).
void moveZoomOrigin(garment::EditorState& s, raster::Point o);

// The clean view from the composed picture, then the main view and the screen.
void refreshViews(Program& p);
// The main view picture from the clean view (dropping any preview) and onto the screen.
void restoreMainView(Program& p);
// The same without the screen: the preview that follows is drawn before showing.
void clearPreview(Program& p);
// The main view picture and the overview onto the screen, with the zoom frame.
void showViews(Program& p);
// The whole editor area: the column beside the main view with its captions, and the views
// rebuilt from the composed picture.
void drawEditorArea(Program& p);

// Drawing into the main view picture in face coordinates (what the zoom shows of them).
void plotFacePixel(Program& p, int x, int y, raster::Colour c);
void frameFaceBox(Program& p, raster::Point a, raster::Point b, raster::Colour c);

} // namespace editor
