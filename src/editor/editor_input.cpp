// The mouse on the editor's views: a press on the main view starts a tool drag, a
// fill, or panning of the zoomed view; on the overview it moves the zoom rectangle
// or, at zoom 1, switches faces at the release.
#include "editor/editor_screen.h"

#include "editor/drawing_tools.h"
#include "editor/editor_buttons.h"
#include "editor/editor_view.h"
#include "editor/fill_commands.h"
#include "editor/tool_action.h"
#include "program/program.h"

#include <algorithm>

namespace editor {

namespace {

// The value is stored as a plain int in EditorState::dragState and outlives a single event. A new
// press is refused while it is not kNoDrag, and editorCommand compares it with 1 to see whether a
// tool drag is still held.
enum DragState : int { kNoDrag = 0, kToolDrag = 1, kOverviewDrag = 2, kPanning = 3 };

raster::Point faceOfScreen(const garment::EditorState& s, int x, int y)
{
    return viewToFace(s, x - mainViewLeft(s.face), y - kEditorTop);
}

// During a drag the pointer can leave the overview, so the point is held to its range and the zoom
// rectangle keeps following along the edge.
raster::Point clampedOverview(const garment::EditorState& s, int x, int y)
{
    raster::Point o = overviewPoint(s.face, x, y);
    return {std::clamp(o.x, kOverviewFirst, kOverviewLast), std::clamp(o.y, kOverviewFirst, kOverviewLast)};
}

void fillClickAt(Program& p, raster::Point at, int button)
{
    garment::Workspace& w = p.garmentWork;
    // A click off the face is dropped, whereas a tool drag may start there and has its start point
    // clamped instead.
    if (!garment::insideFace(at))
        return;
    FillOutcome o = fillClick(w, w.state.face & 1, at.x, at.y, button == kButtonLeft ? w.state.materialSlot : 0);
    reportFill(p, o);
    // A step is taken only for a fill that was really added, so a click without effect leaves no
    // entry in the history.
    if (o.added) {
        refreshViews(p);
        takeEditorStep(p, garment::kStepCurrentFace);
    }
}

void pressOverview(Program& p, int x, int y)
{
    garment::EditorState& s = p.garmentWork.state;
    s.dragState = kOverviewDrag;
    // At zoom 1 there is no rectangle to move. The drag state is set all the same, because
    // editorRelease needs it to recognise a click that switches faces.
    if (s.zoom == 1)
        return;
    raster::Point o = clampedOverview(s, x, y);
    int side = zoomSide(s.zoom);
    bool inside = o.x >= s.viewOrigin.x && o.x < s.viewOrigin.x + side && o.y >= s.viewOrigin.y &&
                  o.y < s.viewOrigin.y + side;
    if (!inside)
        moveZoomOrigin(s, {o.x - side / 2, o.y - side / 2});
    // Measured after the possible move and from the origin as it now stands, so the rectangle does
    // not jump on the first mouse move.
    p.editorScreen.overviewGrab = {o.x - s.viewOrigin.x, o.y - s.viewOrigin.y};
    restoreMainView(p);
}

} // namespace

void editorPress(Program& p, int x, int y, int button)
{
    garment::Workspace& w = p.garmentWork;
    EditorScreen& es = p.editorScreen;
    garment::EditorState& s = w.state;
    // A press beside an open menu only closes the menu (the widget layer does that).
    if (!garment::picturesReady(w.pictures) || s.dragState != kNoDrag || p.ui.depth > 0)
        return;
    if (onMainView(s.face, x, y)) {
        bool alt = p.shell.altHeld;
        // At zoom 1 any button gets in here. On a zoomed view Alt with the right button, or a
        // button other than left and right, falls through to panning.
        if (s.zoom == 1 || button == kButtonLeft || (button == kButtonRight && !alt)) {
            raster::Point at = faceOfScreen(s, x, y);
            if (s.stage == 1) {
                fillClickAt(p, at, button);
                return;
            }
            if (button != kButtonLeft && button != kButtonRight)
                return;
            int modifiers = p.shell.mouseModifiers;
            int tool = activeTool(p, button, modifiers);
            raster::Point start = toolPoint(w, tool, kButtonRight, {0, 0}, at, 0); // clamped only
            if (button == kButtonLeft && tool <= kToolPattern)
                start = snapPoint(w, tool, {0, 0}, start, modifiers);
            // The start is kept clamped and perhaps snapped, while dragPoint keeps the raw
            // position that runToolAction receives.
            s.dragStart = start;
            s.dragState = kToolDrag;
            es.dragPoint = at;
            es.dragButton = button;
            es.dragModifiers = modifiers;
            return;
        }
        s.dragState = kPanning;
        es.panPoint = {x / 2, y / 2};
        return;
    }
    if (onOverview(s.face, s.zoom, x, y))
        pressOverview(p, x, y);
}

void editorMove(Program& p, int x, int y, int /*held*/, int modifiers)
{
    garment::Workspace& w = p.garmentWork;
    EditorScreen& es = p.editorScreen;
    garment::EditorState& s = w.state;
    if (!garment::picturesReady(w.pictures))
        return;
    if (s.dragState == kToolDrag && s.stage == 0) {
        es.dragPoint = faceOfScreen(s, x, y);
        es.dragModifiers = modifiers;
        runToolAction(p, es.dragPoint, es.dragButton, modifiers, false);
    } else if (s.dragState == kPanning && s.zoom > 1) {
        // Halving the positions rather than their difference loses no slow movement: going 101,
        // 100, 99 gives 50, 50, 49, so the view moves by one after two pixels.
        raster::Point half{x / 2, y / 2};
        raster::Point before = s.viewOrigin;
        moveZoomOrigin(s, {s.viewOrigin.x + es.panPoint.x - half.x, s.viewOrigin.y + es.panPoint.y - half.y});
        es.panPoint = half;
        if (!garment::samePoint(before, s.viewOrigin))
            restoreMainView(p);
    } else if (s.dragState == kOverviewDrag && s.zoom > 1) {
        raster::Point o = clampedOverview(s, x, y);
        raster::Point before = s.viewOrigin;
        moveZoomOrigin(s, {o.x - es.overviewGrab.x, o.y - es.overviewGrab.y});
        // If the origin could not follow the pointer fully, the grab offset is taken anew, so
        // reversing the movement takes effect at once.
        es.overviewGrab = {o.x - s.viewOrigin.x, o.y - s.viewOrigin.y};
        if (!garment::samePoint(before, s.viewOrigin))
            restoreMainView(p);
    }
}

void editorRelease(Program& p, int x, int y, int button, int modifiers)
{
    garment::Workspace& w = p.garmentWork;
    EditorScreen& es = p.editorScreen;
    garment::EditorState& s = w.state;
    if (!garment::picturesReady(w.pictures))
        return;
    int state = s.dragState;
    if (state == kToolDrag && button != es.dragButton)
        return; // another button let go while the tool's button is still held
    // Cleared before anything else, so a tool drag whose stage has changed meanwhile simply ends
    // without running the tool.
    s.dragState = kNoDrag;
    if (state == kToolDrag && s.stage == 0) {
        es.dragPoint = faceOfScreen(s, x, y);
        s.dragState = kToolDrag; // the tool still sees its drag while it finishes
        runToolAction(p, es.dragPoint, es.dragButton, modifiers, true);
        s.dragState = kNoDrag;
    } else if (state == kOverviewDrag && s.zoom == 1 && onOverview(s.face, 1, x, y)) {
        editorCommand(p, kSwitchFace);
    }
}

} // namespace editor
