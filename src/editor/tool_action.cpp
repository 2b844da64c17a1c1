// The tool action: one function that turns the drag so far into the tool's strokes,
// previews them on the main view while the button is held and commits them at the
// release; the editing tools frame their rectangle and erase or copy at the release.
#include "editor/tool_action.h"

#include "base/string_table.h"
#include "editor/drawing_tools.h"
#include "editor/editing_tools.h"
#include "editor/editor_screen.h"
#include "editor/editor_view.h"
#include "garment/decoration.h"
#include "garment/patterns.h"
#include "garment/render.h"
#include "garment/shapes.h"
#include "material/region_fill.h"
#include "platform/host.h"
#include "program/program.h"
#include "program/screen_protocol.h"

#include <vector>

namespace editor {

namespace {

using raster::Point;

constexpr raster::Colour kBoxColour = raster::rgb(226, 70, 118);

// Groups are numbered up to 32767; both lists are renumbered before a figure needs more.
int& groupCounter(Program& p)
{
    // Held and returned by reference, so the renumbering changes the stored counter, and a caller
    // that passes it on lets new groups advance that same counter.
    int& counter = p.editorScreen.decoration.groupCounter;
    if (counter >= garment::kMaxGroup)
        renumberGroups(p.garmentWork.drawing, counter);
    return counter;
}

void previewStrokes(Program& p, const std::vector<garment::Stroke>& strokes)
{
    std::vector<Point>& path = p.garmentWork.path; // the workspace's scratch: nothing renders meanwhile
    for (const garment::Stroke& s : strokes) {
        // The range starts out empty (0 to -1), so a stroke for which traceStroke sets no range
        // draws nothing. Both ends are inclusive, and each stroke reuses the same path buffer.
        int from = 0, to = -1;
        traceStroke(s, path, from, to);
        for (int i = from; i <= to; ++i)
            plotFacePixel(p, path[std::size_t(i)].x, path[std::size_t(i)].y, garment::kLineColour);
    }
}

int commitStrokes(Program& p, const std::vector<garment::Stroke>& strokes)
{
    int appended = 0;
    for (const garment::Stroke& s : strokes) {
        CommitResult r = commitStroke(p, p.garmentWork, s);
        // Counted before the test for a full list, so what a stroke stored before the list ran out
        // still earns a history step. The strokes after it are dropped, while the earlier ones
        // stay.
        appended += r.appended;
        if (r.full)
            break;
    }
    return appended;
}

// Tools 10 to 13 at the release: a click finds one element, a drag a rectangle.
void finishEditingTool(Program& p, int tool, Point start, Point end)
{
    garment::Workspace& w = p.garmentWork;
    Box box = boxOf(start, end);
    // A click acts at the release point, a drag on the box between both points. The two erase
    // tools differ only for a drag; both copy tools share their calls and pass on whether the copy
    // goes to the other face.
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
    // Done before refreshViews, so that the redrawn views already take in the refreshed markers.
    if (r.changed && tool == kToolFaceCopy)
        garment::refreshSeamMarkers(w, w.state.face);
    refreshViews(p);
    // A face copy changes the face that is not being shown, so its history step is recorded for
    // the other face; the other editing tools record the current one.
    if (r.changed)
        takeEditorStep(p, tool == kToolFaceCopy ? garment::kStepOtherFace : garment::kStepCurrentFace);
}

// Message 495: a shape or pattern program asks for more drawing than one run may do.
constexpr int kProgramTooLargeMessage = 95;

void patternClick(Program& p, Point at)
{
    garment::Workspace& w = p.garmentWork;
    int e = p.editorScreen.patternItem;
    int appended = 0;
    auto fill = [&w](std::int16_t* plane, int x, int y, std::int16_t value) {
        material::fillRegion(plane, x, y, value, true, w.fill);
    };
    // The pattern program may hand over strokes several times in one run. Each batch is committed
    // at once and added to the total, which decides on the history step at the end.
    auto commit = [&](const std::vector<garment::Stroke>& strokes) { appended += commitStrokes(p, strokes); };
    bool refused = false;
    garment::runPatternClick(garment::regionPlane(w.planes, w.state.face), at.x, at.y, base::text(p.strings, garment::patternText(e)), e,
                    groupCounter(p), fill, commit, &refused);
    // A refusal does not take back what was committed before it: the views are still refreshed,
    // and a step is still taken when anything was appended.
    if (refused)
        program::postMessage(p, kProgramTooLargeMessage);
    refreshViews(p);
    if (appended > 0)
        takeEditorStep(p, garment::kStepCurrentFace);
}

std::vector<garment::Stroke> strokesOf(Program& p, int tool, Point start, Point end, bool final)
{
    EditorScreen& es = p.editorScreen;
    std::vector<garment::Stroke> out;
    // An exactly horizontal or vertical drag becomes a plain line, even for the shape tool: from
    // (10, 20) to (10, 90) the x values match, so one kLine stroke results. Decorations and
    // patterns keep their own program at any angle.
    bool straight = start.x == end.x || start.y == end.y;
    if (straight && tool != kToolDecoration && tool != kToolPattern) {
        garment::Stroke s;
        s.kind = garment::kLine;
        s.start = start;
        s.end = end;
        out.push_back(s);
    } else if (tool == kToolDecoration) {
        // Called only for its renumbering; the counter reaches runDecoration inside es.decoration.
        groupCounter(p);
        out = garment::runDecoration(base::text(p.strings, garment::kFirstDecorationText + es.decorationItem), start, end, final,
                            es.decoration);
    } else if (tool == kToolShape) {
        bool refused = false;
        out = garment::runShape(base::text(p.strings, garment::kFirstShapeText + es.shapeItem), start, end, final, groupCounter(p),
                                &refused);
        // Reported at the release only, otherwise every move of the drag would post the message
        // again.
        if (refused && final)
            program::postMessage(p, kProgramTooLargeMessage);
    } else if (tool == kToolPattern) {
        int& counter = groupCounter(p);
        // Copied after groupCounter, which may renumber, and before the run advances the counter:
        // the pair before and counter then tells keepVisibleStrokes which groups this run handed
        // out.
        int before = counter;
        bool refused = false;
        out = garment::runPatternDrag(base::text(p.strings, garment::patternText(es.patternItem)), es.patternItem, start, end,
                             final, counter, &refused);
        if (refused && final)
            program::postMessage(p, kProgramTooLargeMessage);
        // Previews skip this filter, so a drag may show pattern strokes that the release then
        // leaves out.
        if (final)
            garment::keepVisibleStrokes(out, regionPlane(p.garmentWork.planes, p.garmentWork.state.face), before, counter);
    } else {
        garment::Stroke s;
        // When the drag gives no stroke the list stays empty, and nothing is previewed or
        // committed.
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
    garment::Workspace& w = p.garmentWork;
    int tool = activeTool(p, button, modifiers);
    Point start = w.state.dragStart;
    Point end = toolPoint(w, tool, button, start, current, modifiers);
    bool endDrag = false; // a decoration drag forgets its seed at the release
    // Each move wipes the preceding preview before drawing its own. The release leaves that to the
    // redraw at its end.
    if (!final)
        clearPreview(p);
    // The editing tools are numbered last, so this one comparison sends them all here; a drawing
    // tool numbered above kToolMirrorCopy would be taken for one of them.
    if (tool >= kToolMirrorCopy) {
        // Without a drag there is no rectangle to trim against, so the overlap tool acts as the
        // plain erase tool.
        if (tool == kToolEraseOverlap && garment::samePoint(start, end))
            tool = kToolErase;
        if (final) {
            finishEditingTool(p, tool, start, end);
        } else {
            frameFaceBox(p, start, end, kBoxColour);
            showViews(p);
        }
        return;
    }
    // Settled before the test for an unmoved drag, because both ways out below must end the
    // decoration drag.
    if (final && tool == kToolDecoration)
        endDrag = true;
    // A drag that has not moved draws no strokes. Only the pattern tool acts on such a release, as
    // a click; the others just put the main view back.
    if (garment::samePoint(start, end)) {
        if (final && tool == kToolPattern)
            patternClick(p, end);
        else if (final)
            restoreMainView(p);
        else
            showViews(p);
        if (endDrag)
            garment::endDecorationDrag(p.editorScreen.decoration, clock(p));
        return;
    }
    std::vector<garment::Stroke> strokes = strokesOf(p, tool, start, end, final);
    if (!final) {
        previewStrokes(p, strokes);
        showViews(p);
        return;
    }
    int appended = commitStrokes(p, strokes);
    // Has to follow strokesOf, which still draws from the decoration state whose seed is dropped
    // here.
    if (endDrag)
        garment::endDecorationDrag(p.editorScreen.decoration, clock(p));
    refreshViews(p);
    if (appended > 0)
        takeEditorStep(p, garment::kStepCurrentFace);
}

} // namespace editor
