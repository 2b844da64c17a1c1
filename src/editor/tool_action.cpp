// The tool action: one function that turns the drag so far into the tool's strokes,
// previews them on the main view while the button is held and commits them at the
// release; the editing tools frame their rectangle and erase or copy at the release.
#include "editor/tool_action.h"

#include "app/program.h"
#include "base/string_table.h"
#include "editor/decoration.h"
#include "editor/drawing_tools.h"
#include "editor/editing_tools.h"
#include "editor/editor_screen.h"
#include "editor/editor_view.h"
#include "editor/patterns.h"
#include "editor/render.h"
#include "editor/shapes.h"
#include "material/region_fill.h"
#include "platform/host.h"

#include <vector>

namespace editor {

namespace {

using raster::Point;

constexpr raster::Colour kBoxColour = raster::rgb(226, 70, 118);

// Groups are numbered up to 32767; both lists are renumbered before a figure needs more.
int& groupCounter(Program& p)
{
    int& counter = p.editorScreen.decoration.groupCounter;
    if (counter >= kMaxGroup)
        renumberGroups(p.garmentWork.drawing, counter);
    return counter;
}

void previewStrokes(Program& p, const std::vector<Stroke>& strokes)
{
    std::vector<Point>& path = p.garmentWork.path; // the workspace's scratch: nothing renders meanwhile
    for (const Stroke& s : strokes) {
        int from = 0, to = -1;
        traceStroke(s, path, from, to);
        for (int i = from; i <= to; ++i)
            plotFacePixel(p, path[std::size_t(i)].x, path[std::size_t(i)].y, kLineColour);
    }
}

int commitStrokes(Program& p, const std::vector<Stroke>& strokes)
{
    int appended = 0;
    for (const Stroke& s : strokes) {
        CommitResult r = commitStroke(p, p.garmentWork, s);
        appended += r.appended;
        if (r.full)
            break;
    }
    return appended;
}

// Tools 10 to 13 at the release: a click finds one element, a drag a rectangle.
void finishEditingTool(Program& p, int tool, Point start, Point end)
{
    Workspace& w = p.garmentWork;
    Box box = boxOf(start, end);
    bool click = isClick(box);
    EditResult r;
    if (tool == kToolErase)
        r = click ? eraseClick(w, end) : eraseInside(w, box);
    else if (tool == kToolEraseOverlap)
        r = click ? eraseClick(w, end) : eraseOverlap(w, box);
    else if (click)
        r = copyClick(w, end, tool == kToolFaceCopy, groupCounter(p));
    else
        r = copyInside(w, box, tool == kToolFaceCopy, groupCounter(p));
    reportFull(p, r);
    if (r.changed && tool == kToolFaceCopy)
        refreshSeamMarkers(w, w.state.face);
    refreshViews(p);
    if (r.changed)
        takeEditorStep(p, tool == kToolFaceCopy ? 1 : 0);
}

void patternClick(Program& p, Point at)
{
    Workspace& w = p.garmentWork;
    int e = p.editorScreen.patternItem;
    int appended = 0;
    auto fill = [&w](std::int16_t* plane, int x, int y, std::int16_t value) {
        material::fillRegion(plane, x, y, value, true, w.fill);
    };
    auto commit = [&](const std::vector<Stroke>& strokes) { appended += commitStrokes(p, strokes); };
    runPatternClick(regionPlane(w.planes, w.state.face), at.x, at.y, base::text(p.strings, patternText(e)), e,
                    groupCounter(p), fill, commit);
    refreshViews(p);
    if (appended > 0)
        takeEditorStep(p, 0);
}

std::vector<Stroke> strokesOf(Program& p, int tool, Point start, Point end, bool final)
{
    EditorScreen& es = p.editorScreen;
    std::vector<Stroke> out;
    bool straight = start.x == end.x || start.y == end.y;
    if (straight && tool != kToolDecoration && tool != kToolPattern) {
        Stroke s;
        s.kind = kLine;
        s.start = start;
        s.end = end;
        out.push_back(s);
    } else if (tool == kToolDecoration) {
        groupCounter(p);
        out = runDecoration(base::text(p.strings, kFirstDecorationText + es.decorationItem), start, end, final,
                            es.decoration);
    } else if (tool == kToolShape) {
        out = runShape(base::text(p.strings, kFirstShapeText + es.shapeItem), start, end, final, groupCounter(p));
    } else if (tool == kToolPattern) {
        int& counter = groupCounter(p);
        int before = counter;
        out = runPatternDrag(base::text(p.strings, patternText(es.patternItem)), es.patternItem, start, end,
                             final, counter);
        if (final)
            keepVisibleStrokes(out, regionPlane(p.garmentWork.planes, p.garmentWork.state.face), before, counter);
    } else {
        Stroke s;
        if (strokeForDrag(tool, start, end, s))
            out.push_back(s);
    }
    return out;
}

std::uint32_t clock(const Program& p) { return std::uint32_t(p.host ? p.host->milliseconds() : 0); }

} // namespace

int activeTool(const Program& p, int button, int modifiers)
{
    return button == kButtonRight ? rightButtonTool(modifiers) : p.garmentWork.state.tool;
}

void runToolAction(Program& p, Point current, int button, int modifiers, bool final)
{
    if (button != kButtonLeft && button != kButtonRight)
        return;
    Workspace& w = p.garmentWork;
    int tool = activeTool(p, button, modifiers);
    Point start = w.state.dragStart;
    Point end = toolPoint(w, tool, button, start, current, modifiers);
    bool endDrag = false; // a decoration drag forgets its seed at the release
    if (!final)
        clearPreview(p);
    if (tool >= kToolMirrorCopy) {
        if (tool == kToolEraseOverlap && samePoint(start, end))
            tool = kToolErase;
        if (final) {
            finishEditingTool(p, tool, start, end);
        } else {
            frameFaceBox(p, start, end, kBoxColour);
            showViews(p);
        }
        return;
    }
    if (final && tool == kToolDecoration)
        endDrag = true;
    if (samePoint(start, end)) {
        if (final && tool == kToolPattern)
            patternClick(p, end);
        else if (final)
            restoreMainView(p);
        else
            showViews(p);
        if (endDrag)
            endDecorationDrag(p.editorScreen.decoration, clock(p));
        return;
    }
    std::vector<Stroke> strokes = strokesOf(p, tool, start, end, final);
    if (!final) {
        previewStrokes(p, strokes);
        showViews(p);
        return;
    }
    int appended = commitStrokes(p, strokes);
    if (endDrag)
        endDecorationDrag(p.editorScreen.decoration, clock(p));
    refreshViews(p);
    if (appended > 0)
        takeEditorStep(p, 0);
}

} // namespace editor
