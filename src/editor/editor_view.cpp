// The editor's views: the clean view is rebuilt from the composed picture after every
// change, the main view shows its current face (enlarged when zoomed) with the drag
// preview on top, and the overview shows the other face or, zoomed, where the main
// view looks. The column beside the main view carries the stage's title, the garment's
// name and hints.
#include "editor/editor_view.h"

#include "base/string_table.h"
#include "editor/editor_screen.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "raster/surfaces.h"
#include "raster/text.h"
#include "ui/title.h"

#include <algorithm>

namespace editor {

namespace {

// Also the ink of the stage line beside the main view, so a new value recolours both that text and
// the zoom rectangle.
constexpr raster::Colour kZoomFrame = raster::rgb(226, 70, 118);
constexpr raster::Colour kZoomFrameInner = raster::rgb(255, 255, 255);
constexpr raster::Colour kViewEdge = raster::rgb(120, 96, 110);
// Texts of the column beside the main view.
constexpr int kFirstFaceName = 13;                 // 13 front, 14 back
constexpr int kStageName = 1980;                   // 1980 drawing stage, 1981 materials stage
constexpr int kSwitchHint = 1982, kZoomHint = 1983; // "click to show", "drag the frame"
constexpr int kZoomCaption = 1984;                  // "zoom @"
constexpr int kStageTitle = 1748;                   // 1748 drawing stage, 1749 materials stage
constexpr int kTitleY = 70;

// Makes the surface again only when its size differs, which drops its old picture. False means the
// new surface lacks the width asked for, and callers then draw nothing.
bool ensureSurface(raster::Surface& s, int width, int height)
{
    if (s.width == width && s.height == height)
        return true;
    s = raster::makeSurface(width, height);
    return s.width == width;
}

// The main view picture from the clean view's face at the current zoom.
void buildMainView(Program& p)
{
    EditorScreen& es = p.editorScreen;
    const garment::EditorState& st = p.garmentWork.state;
    if (!ensureSurface(es.mainView, kViewSize, kViewSize) || es.cleanView.width != kCleanViewWidth)
        return;
    int z = std::clamp<int>(st.zoom, 1, kMaxZoom);
    if (z == 1) {
        raster::blockCopy(es.mainView, 0, 0, kViewSize, kViewSize, es.cleanView, 0, 0);
        return;
    }
    // The origin is in half-size pixels, hence the doubling. At zoom 2 with origin 4, view columns
    // 0 and 1 both show face column 8, and column 687 shows 8 + 343 = 351.
    int fx0 = 2 * st.viewOrigin.x, fy0 = 2 * st.viewOrigin.y;
    for (int y = 0; y < kViewSize; ++y) {
        int fy = std::min(fy0 + y / z, garment::kFaceSize - 1);
        for (int x = 0; x < kViewSize; ++x) {
            int fx = std::min(fx0 + x / z, garment::kFaceSize - 1);
            raster::setPixelAt(es.mainView, x, y, raster::pixelAt(es.cleanView, fx, fy));
        }
    }
}

void drawColumnTexts(Program& p)
{
    const garment::EditorState& st = p.garmentWork.state;
    raster::Surfaces& s = p.surfaces;
    // The texts are centred on the overview: column 688 + 168 = 856 for face 0, and 168 for face
    // 1.
    int left = overviewLeft(st.face), middle = left + kOverviewSize / 2;
    raster::Colour ink = raster::rgb(74, 52, 66), accent = kZoomFrame, paper = raster::rgb(255, 250, 246);
    ui::drawTitle(p, s.screen, base::text(p.strings, kStageTitle + (st.stage != 0)), middle, kTitleY);
    // Garments count from 1, so garment 1 takes the first caption.
    const std::string& garment = base::text(p.strings, garment::kFirstGarmentCaption - 1 + st.baseGarment);
    raster::drawOutlinedText(p.fonts, s.screen, garment, middle, 108, 5, 3, ink, paper);
    raster::drawOutlinedText(p.fonts, s.screen, base::text(p.strings, kStageName + (st.stage != 0)), middle, 146,
                             5, 1, accent, paper);
    // The caption must name the face that showViews puts in the overview: the other one at zoom 1,
    // the current one when zoomed.
    std::string face = base::text(p.strings, kFirstFaceName + (st.face == 0 ? 1 : 0));
    if (st.zoom > 1)
        face = base::text(p.strings, kFirstFaceName + st.face);
    raster::drawOutlinedText(p.fonts, s.screen, face, middle, 196, 5, 2, ink, paper);
    int hint = st.zoom > 1 ? kZoomHint : kSwitchHint;
    raster::drawOutlinedText(p.fonts, s.screen, base::text(p.strings, hint), middle, 590, 5, 1, ink, paper);
    // A copy, so that putting the number in leaves the string table's text alone. A text without
    // '@' is drawn as it stands.
    std::string zoom = base::text(p.strings, kZoomCaption);
    std::size_t at = zoom.find('@');
    if (at != std::string::npos)
        zoom.replace(at, 1, std::to_string(st.zoom));
    raster::drawOutlinedText(p.fonts, s.screen, zoom, middle, 624, 5, 1, ink, paper);
}

} // namespace

int clampOrigin(int v, int zoom)
{
    // At zoom 2 the side is 172, so the origin runs 4..168. At zoom 1 the side of 344 would give
    // -4, below the lower bound, and std::clamp needs its bounds in order; the max holds it at 4.
    int last = std::max(kOverviewFirst, kOverviewLast + 1 - zoomSide(zoom));
    return std::clamp(v, kOverviewFirst, last);
}

bool onMainView(int face, int x, int y)
{
    int left = mainViewLeft(face);
    return x >= left && x < left + kViewSize && y >= kEditorTop && y <= kEditorBottom;
}

bool onOverview(int face, int zoom, int x, int y)
{
    int left = overviewLeft(face);
    if (x < left || x >= left + kOverviewSize)
        return false;
    // Unzoomed, the captions above and below the overview count as part of it; zoomed, only rows
    // 224..559 do.
    if (zoom == 1)
        return y >= kEditorTop && y <= kEditorBottom;
    return y >= kOverviewTop && y < kOverviewTop + kOverviewSize;
}

raster::Point overviewPoint(int face, int x, int y)
{
    // Screen column 688 becomes 688 - 684 = 4 for face 0, and row 224 becomes 4. Nothing is
    // clamped, so points in the column above the overview give smaller or negative rows.
    return {face == 0 ? x - (kViewSize - kOverviewFirst) : x + kOverviewFirst, y - (kOverviewTop - kOverviewFirst)};
}

raster::Point viewToFace(const garment::EditorState& s, int x, int y)
{
    int z = std::clamp<int>(s.zoom, 1, kMaxZoom);
    if (z == 1)
        return {x, y};
    // Adding z / 2 rounds to the nearest face pixel instead of down: at zoom 4 with origin 10,
    // view column 5 gives 1 + 20 = 21 and column 6 gives 2 + 20 = 22.
    return {(x + z / 2) / z + 2 * s.viewOrigin.x, (y + z / 2) / z + 2 * s.viewOrigin.y};
}

bool changeZoom(garment::EditorState& s, int step)
{
    int z = s.zoom + step;
    if (z < 1 || z > kMaxZoom || step == 0)
        return false;
    raster::Point centre{garment::kHalfSize / 2, garment::kHalfSize / 2};
    // The middle has to be taken while s.zoom and the origin still belong to the old rectangle.
    if (s.zoom > 1) {
        int side = zoomSide(s.zoom);
        centre = {s.viewOrigin.x + side / 2, s.viewOrigin.y + side / 2};
    }
    s.zoom = std::int16_t(z);
    if (z == 1) {
        resetZoom(s);
        return true;
    }
    int side = zoomSide(z);
    // From zoom 1 the middle is 172, so zoom 2 starts at 172 - 86 = 86 and zoom 3 at 172 - 57 =
    // 115. Near an edge the clamp wins and the middle shifts: zooming out from zoom 4 at origin 4,
    // the middle 47 would give -10 and becomes 4.
    s.viewOrigin = {clampOrigin(centre.x - side / 2, z), clampOrigin(centre.y - side / 2, z)};
    return true;
}

void resetZoom(garment::EditorState& s)
{
    s.zoom = 1;
    // Zero lies outside the range clampOrigin allows, which does no harm because the views and
    // mappings here read the origin only when zoomed.
    s.viewOrigin = {0, 0};
}

void moveZoomOrigin(garment::EditorState& s, raster::Point o)
{
    // The range depends on s.zoom, so a new zoom must be set before the origin is moved.
    s.viewOrigin = {clampOrigin(o.x, s.zoom), clampOrigin(o.y, s.zoom)};
}

void refreshViews(Program& p)
{
    EditorScreen& es = p.editorScreen;
    garment::Workspace& w = p.garmentWork;
    if (!garment::picturesReady(w.pictures) || !ensureSurface(es.cleanView, kCleanViewWidth, kViewSize))
        return;
    const raster::Surface& c = w.pictures.composed;
    // Layout of the clean view: the current face at full size in columns 0..687, then both
    // half-size faces in columns 688..1023, face 0 from row 0 and face 1 from row kHalfSize.
    // showViews relies on these places.
    raster::blockCopy(es.cleanView, 0, 0, kViewSize, kViewSize, c, garment::faceColumn(w.state.face, 0), 0);
    for (int f = 0; f < 2; ++f)
        raster::blockCopy(es.cleanView, kViewSize, f * garment::kHalfSize, kOverviewSize, kOverviewSize, c,
                          garment::kHalfViewX + kOverviewFirst, f * garment::kHalfSize + kOverviewFirst);
    restoreMainView(p);
}

// A preview is drawn only into the main view picture, so building that again from the clean view
// removes it.
void clearPreview(Program& p) { buildMainView(p); }

void restoreMainView(Program& p)
{
    buildMainView(p);
    showViews(p);
}

void showViews(Program& p)
{
    EditorScreen& es = p.editorScreen;
    const garment::EditorState& st = p.garmentWork.state;
    raster::Surface& screen = p.surfaces.screen;
    if (es.mainView.width != kViewSize || es.cleanView.width != kCleanViewWidth)
        return;
    raster::blockCopy(screen, mainViewLeft(st.face), kEditorTop, kViewSize, kViewSize, es.mainView, 0, 0);
    int left = overviewLeft(st.face);
    // Both faces are always in the clean view, so this choice needs no new copy from the composed
    // picture.
    int shown = st.zoom > 1 ? st.face : 1 - st.face;
    raster::blockCopy(screen, left, kOverviewTop, kOverviewSize, kOverviewSize, es.cleanView, kViewSize,
                      shown * garment::kHalfSize);
    raster::frameRect(screen, {left, kOverviewTop, kOverviewSize, kOverviewSize}, kViewEdge);
    if (st.zoom > 1) {
        int side = zoomSide(st.zoom);
        // Overview coordinates start at 4, so that much comes off again: for face 0 at zoom 2 with
        // origin 86, the rectangle starts at column 688 + 86 - 4 = 770 and row 224 + 86 - 4 = 306.
        raster::Rect r{left + st.viewOrigin.x - kOverviewFirst, kOverviewTop + st.viewOrigin.y - kOverviewFirst,
                       side, side};
        raster::frameRect(screen, r, kZoomFrame);
        raster::frameRect(screen, {r.x + 1, r.y + 1, r.width - 2, r.height - 2}, kZoomFrameInner);
        raster::frameRect(screen, {r.x - 1, r.y - 1, r.width + 2, r.height + 2}, kZoomFrame);
    }
    program::setRepaint(p, app::kRepaint);
}

void drawEditorArea(Program& p)
{
    const garment::EditorState& st = p.garmentWork.state;
    int left = overviewLeft(st.face);
    // The background goes first, since it wipes the old captions and would cover new ones.
    raster::tileArea(p.surfaces, {left, kEditorTop, kOverviewSize, kEditorBottom + 1 - kEditorTop});
    drawColumnTexts(p);
    refreshViews(p);
}

// Changes the picture only; nothing appears on the screen until showViews copies it.
void plotFacePixel(Program& p, int x, int y, raster::Colour c)
{
    EditorScreen& es = p.editorScreen;
    const garment::EditorState& st = p.garmentWork.state;
    if (!garment::insideFace(x, y) || es.mainView.width != kViewSize)
        return;
    int z = std::clamp<int>(st.zoom, 1, kMaxZoom);
    if (z == 1) {
        raster::setPixelAt(es.mainView, x, y, c);
        return;
    }
    // The reverse of buildMainView's mapping: at zoom 4 with origin 50, face column 103 fills view
    // columns 12..15.
    int vx = (x - 2 * st.viewOrigin.x) * z, vy = (y - 2 * st.viewOrigin.y) * z;
    // Only blocks wholly outside are dropped. At zoom 3 the last block starts at column 687 and
    // shows just one of its three columns.
    if (vx + z <= 0 || vy + z <= 0 || vx >= kViewSize || vy >= kViewSize)
        return;
    raster::fillRect(es.mainView, vx, vy, z, z, c);
}

// The corners may come in any order and both belong to the frame; equal corners give a single
// pixel. Each pixel is tested on its own, so a box reaching past the face or the zoomed part still
// shows the sides that fall inside.
void frameFaceBox(Program& p, raster::Point a, raster::Point b, raster::Colour c)
{
    int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    for (int x = x0; x <= x1; ++x) {
        plotFacePixel(p, x, y0, c);
        plotFacePixel(p, x, y1, c);
    }
    for (int y = y0; y <= y1; ++y) {
        plotFacePixel(p, x0, y, c);
        plotFacePixel(p, x1, y, c);
    }
}

} // namespace editor
