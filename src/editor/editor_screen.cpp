// The editor screen's life and commands: opening on a base garment, the command
// tables of the drawing and materials stages, the choice menus of decorations, shapes
// and patterns, the slot menu, the hand-over to the materials screen and back, the
// button states, and completing or cancelling.
#include "editor/editor_screen.h"

#include "base/string_table.h"
#include "base/trace.h"
#include "editor/drawing_tools.h"
#include "editor/editor_buttons.h"
#include "editor/editor_icons.h"
#include "editor/editor_view.h"
#include "editor/fill_commands.h"
#include "editor/garment_messages.h"
#include "editor/tool_action.h"
#include "garment/garment_session.h"
#include "garment/render.h"
#include "material/material_list.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "ui/layout.h"
#include "ui/material_swatch.h"
#include "ui/message_box.h"
#include "ui/submenu.h"

#include <algorithm>
#include <cstring>

namespace editor {

namespace {

// Message requests.
constexpr int kNoHistoryMessage = 5;
constexpr int kMissingLayoutMessage = 75; // message 475: the editor's screens are not in the data folder
constexpr int kFirstFaceName = 13; // 13 front, 14 back
constexpr int kDrawingHelp = 3, kMaterialsHelp = 4;
// Cancelling an edited garment asks first (question 350); Yes comes back as this code.
constexpr int kCancelQuestion = 50, kCancelYes = 240, kAnswerNo = 2;

// Decorations, shapes and patterns: the choice menus share one scheme.
struct ChoiceFamily {
    // `categories` is a count, while `lastItem` is itself still an item, so the two ranges are
    // tested differently in chooseFromMenu.
    int firstCategory, categories, firstItem, lastItem, tool;
};
constexpr ChoiceFamily kDecorations{kFirstDecorationCategory, kDecorationCategories, kFirstDecorationItem,
                                    kLastDecorationItem, kToolDecoration};
constexpr ChoiceFamily kShapes{kFirstShapeCategory, kShapeCategories, kFirstShapeItem, kLastShapeItem, kToolShape};
constexpr ChoiceFamily kPatterns{kFirstPatternCategory, kPatternCategories, kFirstPatternItem, kLastPatternItem,
                                 kToolPattern};

// Lists 0 and 1 hold the drawing of face 0 and face 1, lists 2 and 3 their fills. A face number
// therefore serves directly as the index of its drawing list.
garment::ElementList& list(garment::Workspace& w, int i) { return w.drawing.lists[std::size_t(i)]; }
bool empty(garment::Workspace& w, int i) { return garment::elementCount(list(w, i)) == 0; }
int otherFace(const garment::Workspace& w) { return 1 - (w.state.face & 1); }

// "lists F B FF FB": the element counts of the four lists after every step, undo and redo.
void traceLists(Program& p)
{
    if (p.trace.file == nullptr)
        return;
    std::string counts;
    for (int i = 0; i < garment::kListCount; ++i)
        counts += (i ? " " : "") + std::to_string(garment::elementCount(list(p.garmentWork, i)));
    base::traceText(p.trace, "lists", counts);
}

const std::string& faceName(Program& p, int face) { return base::text(p.strings, kFirstFaceName + (face & 1)); }

// Returns a reference so that the caller can store a new choice through it. Any tool other than
// decoration and shape is taken as the pattern tool.
int& itemOf(Program& p, int tool)
{
    EditorScreen& es = p.editorScreen;
    return tool == kToolDecoration ? es.decorationItem : tool == kToolShape ? es.shapeItem : es.patternItem;
}
// One entry per category: the place within that category of the item last picked from it, which
// chooseFromMenu uses when the category is chosen again.
std::int8_t* positionsOf(Program& p, int tool)
{
    EditorScreen& es = p.editorScreen;
    return tool == kToolDecoration ? es.decorationPosition.data()
           : tool == kToolShape    ? es.shapePosition.data()
                                   : es.patternPosition.data();
}

// A button that the loaded layout lacks counts as value 0 instead of being looked up.
int itemValue(const Program& p, int b) { return ui::isButton(p.ui, b) ? p.ui.buttons[b].itemValue : 0; }

// The face of tool buttons 7 to 10 shows what the tool does now.
void showToolFaces(Program& p)
{
    if (p.garmentWork.state.stage != 0)
        return;
    EditorScreen& es = p.editorScreen;
    ui::copyFace(p, kToolDecoration, kFirstDecorationItem + es.decorationItem);
    ui::copyFace(p, kToolShape, kFirstShapeItem + es.shapeItem);
    ui::copyFace(p, kToolPattern, kFirstPatternItem + es.patternItem);
    // Turns the tool number into the number of its choice button: kToolMirrorCopy gives
    // kFirstEditingChoice, the next tool the next button. drawingCommand does the reverse when a
    // choice is clicked.
    drawToolIcon(p, kEditingToolButton, es.editingTool - kToolMirrorCopy + kFirstEditingChoice);
}

// Makes a tool current in the state, on the radio buttons and on the button faces. The faces are
// drawn from the items and the editing tool in EditorScreen, so a new choice must be stored there
// before this call.
void selectTool(Program& p, int tool)
{
    p.garmentWork.state.tool = std::int16_t(tool);
    // The editing tools have no radio button of their own on the tool bar; they share one.
    int toolButton = tool >= kToolMirrorCopy ? kEditingToolButton : tool;
    if (ui::isButton(p.ui, toolButton))
        ui::selectRadio(p, p.ui.buttons[toolButton].radioGroup, toolButton);
    showToolFaces(p);
}

// A slot number is at the same time its button number and its index in the material table.
void drawSlotSwatch(Program& p, int slot)
{
    if (!ui::isButton(p.ui, slot))
        return;
    raster::Surface scratch = raster::makeSurface(ui::kSwatchSize, ui::kSwatchSize);
    ui::drawFaceSwatch(p, slot, p.garmentWork.materials[std::size_t(slot)], scratch);
    ui::enableButton(p, slot, true); // redraws the button with its new face
}

// Choosing from a category or an item button of the choice menus (false: not one).
bool chooseFromMenu(Program& p, int b)
{
    for (const ChoiceFamily* f : {&kDecorations, &kShapes, &kPatterns}) {
        std::int8_t* positions = positionsOf(p, f->tool);
        if (b >= f->firstCategory && b < f->firstCategory + f->categories) {
            int c = b - f->firstCategory, last = f->lastItem - f->firstItem;
            int first = std::clamp(itemValue(p, b), 0, last); // the layout's number, held to the items
            // A category reopens at its remembered item: with a first item of 16 and a remembered
            // position of 3 the choice is item 19. If the sum passes the last item, the category's
            // first one is taken.
            int item = first + positions[c];
            if (item > last)
                item = first;
            itemOf(p, f->tool) = item;
            selectTool(p, f->tool);
            if (p.ui.buttons[b].submenu != 0)
                ui::openSubmenu(p, b);
            return true;
        }
        if (b >= f->firstItem && b <= f->lastItem) {
            // An item button packs its category and its position there into one number: 203 means
            // category 2, position 3. A category out of range is not remembered, but the item is
            // still chosen.
            int value = itemValue(p, b), c = value / 100;
            if (c >= 0 && c < f->categories)
                positions[c] = std::int8_t(value % 100);
            itemOf(p, f->tool) = b - f->firstItem;
            selectTool(p, f->tool);
            return true;
        }
    }
    return false;
}

void mirrorList(garment::ElementList& l)
{
    // Elements are numbered from 1, so the loop includes n.
    int n = elementCount(l);
    for (int i = 1; i <= n; ++i) {
        garment::Element& e = elementAt(l, i);
        // Only x coordinates change. Each becomes kMirrorAxis minus itself, so mirroring a list
        // twice restores it, and start and end keep their roles.
        for (int word : {garment::kWordStartX, garment::kWordEndX, garment::kWordPieceStartX, garment::kWordPieceEndX})
            e.w[word] = std::int16_t(garment::kMirrorAxis - e.w[word]);
    }
}

void copyList(garment::ElementList& to, const garment::ElementList& from)
{
    int n = garment::elementCount(from);
    // Slot 0 lies ahead of the elements and has to go along, hence n + 1 slots. Slots of the
    // target beyond these keep their old contents.
    std::memcpy(&to.slots[0], &from.slots[0], sizeof(garment::Element) * std::size_t(n + 1));
}

void zoomBy(Program& p, int step)
{
    // False means the zoom did not change, so nothing needs to be redrawn.
    if (!changeZoom(p.garmentWork.state, step))
        return;
    drawEditorArea(p);
    updateEditorButtons(p);
}

void switchFace(Program& p)
{
    garment::Workspace& w = p.garmentWork;
    w.state.face = std::int16_t(otherFace(w));
    // Switching faces is recorded in the history like an edit, and after the change, so that the
    // step sees the new face.
    takeEditorStep(p, garment::kStepCurrentFace);
    if (w.state.stage == 0 && garment::picturesReady(w.pictures))
        garment::refreshSeamMarkers(w, w.state.face);
    drawEditorArea(p);
}

void moveInHistory(Program& p, bool back)
{
    EditorScreen& es = p.editorScreen;
    garment::Workspace& w = p.garmentWork;
    // The history is absent when its allocation failed in startEditor; undo and redo then do
    // nothing.
    if (!es.history)
        return;
    garment::HistoryMove m = back ? undoStep(*es.history, w) : redoStep(*es.history, w);
    if (!m.moved)
        return;
    // The zoomed part was chosen on another face or stage, so the view starts again from the reset
    // zoom.
    if (m.stageChanged || m.faceChanged)
        resetZoom(w.state);
    // The step may have replaced any of the lists, so the garment is rendered again before a
    // redraw. Only a change of stage needs another button layout and with it the whole screen. No
    // step is taken here, as that would record the undo itself.
    garment::renderGarment(w);
    if (m.stageChanged)
        drawEditorScreen(p);
    else
        drawEditorArea(p);
    updateEditorButtons(p);
    traceLists(p);
}

// Leaves one stage for the other with the lists given emptied.
void changeStage(Program& p, int stage, bool clearDrawing, int stepKind)
{
    garment::Workspace& w = p.garmentWork;
    // The fills in lists 2 and 3 are emptied on every change of stage, in either direction; the
    // drawing goes too only with clearDrawing.
    for (int i = clearDrawing ? 0 : 2; i < garment::kListCount; ++i)
        garment::clearList(list(w, i));
    w.state.stage = std::int16_t(stage);
    w.state.face = 0;
    resetZoom(w.state);
    garment::renderGarment(w);
    drawEditorScreen(p);
    // Taken last, when the lists, the stage and the face already have their new values.
    takeEditorStep(p, stepKind);
}

// The editing commands share one pattern: return if the lists concerned are empty, change them,
// take a step naming the faces touched, then render. The early return keeps steps without effect
// out of the history.
void drawingCommand(Program& p, int b)
{
    garment::Workspace& w = p.garmentWork;
    int face = w.state.face & 1, other = otherFace(w);
    switch (b) {
    case kEditingToolButton: selectTool(p, p.editorScreen.editingTool); return;
    case kToMaterials: changeStage(p, 1, false, garment::kStepBothEmptied); return;
    case kDeleteDrawing:
        if (empty(w, 0) && empty(w, 1))
            return;
        for (int i = 0; i < garment::kListCount; ++i)
            garment::clearList(list(w, i));
        takeEditorStep(p, garment::kStepBothEmptied);
        renderAndRefresh(p);
        return;
    case kFlipFace:
        if (empty(w, face))
            return;
        mirrorList(list(w, face));
        takeEditorStep(p, garment::kStepCurrentFace);
        renderAndRefresh(p);
        return;
    case kFlipBoth: {
        bool mine = !empty(w, face), theirs = !empty(w, other);
        if (!mine && !theirs)
            return;
        if (mine)
            mirrorList(list(w, face));
        if (theirs)
            mirrorList(list(w, other));
        // The kind names the faces that really changed: with elements on the shown face only, it
        // is kStepCurrentFace even though both were asked for.
        takeEditorStep(p, mine && theirs ? garment::kStepBothFaces
                          : mine          ? garment::kStepCurrentFace
                                          : garment::kStepOtherFace);
        renderAndRefresh(p);
        return;
    }
    case kDeleteOtherFace:
        if (empty(w, other))
            return;
        garment::clearList(list(w, other));
        takeEditorStep(p, garment::kStepOtherFace);
        renderAndRefresh(p);
        return;
    case kCopyToOtherFace:
        if (empty(w, face))
            return;
        // The copy replaces whatever the other face held. Only the copy is then mirrored; the
        // shown face stays as it is.
        copyList(list(w, other), list(w, face));
        mirrorList(list(w, other));
        takeEditorStep(p, garment::kStepOtherFace);
        renderAndRefresh(p);
        return;
    default: break;
    }
    // For these buttons the button number is the tool number.
    if (b >= 1 && b <= kToolPattern) {
        selectTool(p, b);
    } else if (b >= kFirstEditingChoice && b <= kLastEditingChoice) {
        p.editorScreen.editingTool = b - kFirstEditingChoice + kToolMirrorCopy;
        selectTool(p, p.editorScreen.editingTool);
    } else {
        chooseFromMenu(p, b);
    }
}

void fillBothFaces(Program& p)
{
    garment::Workspace& w = p.garmentWork;
    int slot = w.state.materialSlot, face = w.state.face & 1;
    // Both faces are filled and reported separately, the shown one first, but they make a single
    // step, so one undo takes back both.
    FillOutcome mine = fillExposed(w, face, slot);
    reportFill(p, mine);
    FillOutcome theirs = fillExposed(w, 1 - face, slot);
    reportFill(p, theirs);
    if (mine.added || theirs.added)
        takeEditorStep(p, garment::kStepBothFaces);
    refreshViews(p);
}

void openMaterialsOn(Program& p, int slot)
{
    if (slot < kFirstSlot || slot > kLastSlot)
        return;
    // Remembers where the result belongs: returnFromMaterials writes the material that comes back
    // into this slot.
    p.editorScreen.openedSlot = slot;
    if (!program::screenReady(p, program::kScreenMaterials))
        return;
    p.materialsScreen.request.material = p.garmentWork.materials[std::size_t(slot)];
    // The change of screen is only posted here; this function returns with the editor still the
    // current mode.
    program::postCommand(p, program::kCommandToMaterials, 0);
}

void slotChanged(Program& p, int slot)
{
    // Set by hand because a material change takes no history step, which would otherwise set it.
    // Without it Cancel would drop the new material without asking.
    p.editorScreen.changed = true;
    drawSlotSwatch(p, slot);
    renderAndRefresh(p);
}

void materialsCommand(Program& p, int b)
{
    garment::Workspace& w = p.garmentWork;
    EditorScreen& es = p.editorScreen;
    material::MaterialTable& m = w.materials;
    // Two slots are in play: `selected` is the one fills use, `menu` the one whose slot menu was
    // last prepared by editorSecondary. They may be the same.
    int selected = w.state.materialSlot, menu = es.menuSlot;
    switch (b) {
    case kComplete: finishEditor(p, true); return;
    case kBackToDrawing: changeStage(p, 0, false, garment::kStepCurrentFace); return;
    case kDeleteFills:
        if (empty(w, 2) && empty(w, 3))
            return;
        garment::clearList(list(w, 2));
        garment::clearList(list(w, 3));
        takeEditorStep(p, garment::kStepBothEmptied);
        renderAndRefresh(p);
        return;
    // Returns to the drawing stage with all four lists emptied, unlike kBackToDrawing, which keeps
    // the drawing.
    case kDeleteEverything: changeStage(p, 0, true, garment::kStepBothEmptied); return;
    case kFillFace: {
        FillOutcome o = fillExposed(w, w.state.face & 1, selected);
        reportFill(p, o);
        if (o.added)
            takeEditorStep(p, garment::kStepCurrentFace);
        refreshViews(p);
        return;
    }
    case kFillBoth: fillBothFaces(p); return;
    case kEditMenuSlot: openMaterialsOn(p, menu); return;
    case kCopyIntoMenuSlot:
        m[std::size_t(menu)] = m[std::size_t(selected)];
        slotChanged(p, menu);
        return;
    case kSwapWithMenuSlot:
        std::swap(m[std::size_t(menu)], m[std::size_t(selected)]);
        // A swap alters two slots, and slotChanged redraws only the swatch of the one it is given.
        drawSlotSwatch(p, selected);
        slotChanged(p, menu);
        return;
    case kResetMenuSlot:
        m[std::size_t(menu)] = p.materials.defaults[std::size_t(menu)];
        slotChanged(p, menu);
        return;
    default: break;
    }
    if (b >= kFirstSlot && b <= kLastSlot)
        w.state.materialSlot = std::int16_t(b);
}

void prepareFaceMenu(Program& p)
{
    garment::Workspace& w = p.garmentWork;
    // The drawing stage's commands act on the other face, so that one is named; kFillFace acts on
    // the shown face. The texts are set before the menu opens.
    if (w.state.stage == 0) {
        ui::setExtraText(p, kDeleteOtherFace, faceName(p, otherFace(w)));
        ui::setExtraText(p, kCopyToOtherFace, faceName(p, otherFace(w)));
    } else {
        ui::setExtraText(p, kFillFace, faceName(p, w.state.face));
    }
    ui::openSubmenu(p, 0);
}

void start(Program& p, int arg) { startEditor(p, arg); }

} // namespace

void startEditor(Program& p, int n)
{
    if (n < 1 || n > garment::kBaseGarmentCount)
        return;
    // Without its layouts the editor would have no button to leave by.
    if (!ui::layoutExists(p, kDrawingLayout) || !ui::layoutExists(p, kMaterialsLayout)) {
        program::postMessage(p, kMissingLayoutMessage);
        return;
    }
    garment::Workspace& w = p.garmentWork;
    EditorScreen& es = p.editorScreen;
    // The checks that can refuse the garment come before the mode, zoom and flags are touched.
    if (startEditing(p, w, p.garments, p.folders.data, n) != garment::SessionResult::Done)
        return; // the mode and the screen stay as they were
    // The mode changes only now that the pictures exist.
    p.shell.mode = app::kModeEditor;
    resetZoom(w.state);
    w.state.dragState = 0;
    es.openedSlot = 0;
    es.menuSlot = 1;
    es.changed = false;
    // Running out of memory here is not fatal: the user gets a message and the editor opens
    // without undo and redo.
    es.history = garment::allocateHistory();
    if (!es.history)
        program::postMessage(p, kNoHistoryMessage);
    else
        garment::startHistory(*es.history, w);
    drawEditorScreen(p);
}

void finishEditor(Program& p, bool store)
{
    garment::Workspace& w = p.garmentWork;
    EditorScreen& es = p.editorScreen;
    // Storing reads the working garment, so it comes before endEditing closes the session.
    if (store)
        storeWorkingGarment(p.garments, w);
    garment::endEditing(w);
    es.changed = false; // stored or thrown away: nothing of this session is at stake any more
    es.history.reset();
    es.cleanView = raster::Surface{};
    es.mainView = raster::Surface{};
    w.state.dragState = 0;
    // The mode is still the editor's when this returns; the posted command makes the change later.
    program::postCommand(p, program::kCommandEditorToDressingRoom, 0);
}

void drawEditorScreen(Program& p)
{
    garment::Workspace& w = p.garmentWork;
    ui::loadLayout(p, w.state.stage == 0 ? kDrawingLayout : kMaterialsLayout);
    // The new layout has fresh buttons, so the remembered states no longer describe them. Left
    // valid, updateEditorButtons would skip buttons whose state seems unchanged.
    p.editorScreen.buttons.valid = false;
    // Comes before selectTool, which draws the current choices over the general icons of the tool
    // buttons.
    drawEditorIcons(p);
    if (w.state.stage == 0) {
        selectTool(p, w.state.tool);
    } else {
        for (int s = kFirstSlot; s <= kLastSlot; ++s)
            drawSlotSwatch(p, s);
        // The slot indexes buttons and materials, so a number out of range is brought back and
        // stored before use.
        int slot = std::clamp<int>(w.state.materialSlot, kFirstSlot, kLastSlot);
        w.state.materialSlot = std::int16_t(slot);
        if (ui::isButton(p.ui, slot))
            ui::selectRadio(p, p.ui.buttons[slot].radioGroup, slot);
    }
    drawEditorArea(p);
    updateEditorButtons(p);
}

// Handles the commands common to both stages and passes the others to the table of the current
// stage. Button numbers can mean different things in the two stages, so the stage decides.
void editorCommand(Program& p, int b)
{
    garment::Workspace& w = p.garmentWork;
    switch (b) {
    case kZoomOut: zoomBy(p, -1); break;
    case kZoomIn: zoomBy(p, 1); break;
    case kUndo: moveInHistory(p, true); break;
    case kRedo: moveInHistory(p, false); break;
    case kSwitchFace: switchFace(p); break;
    case kFaceMenu: prepareFaceMenu(p); break;
    case kHelp: ui::showHelpPage(p, w.state.stage == 0 ? kDrawingHelp : kMaterialsHelp); break;
    case kCancel:
        if (p.editorScreen.changed)
            ui::showQuestion(p, 0, 0, kCancelQuestion, kCancelYes, 0, kAnswerNo);
        else
            finishEditor(p, false);
        // Both ways of cancelling return at once, so the held drag below is not run on a session
        // that has just ended.
        return;
    case kCancelYes: finishEditor(p, false); return;
    default:
        if (w.state.stage == 0)
            drawingCommand(p, b);
        else
            materialsCommand(p, b);
        break;
    }
    // A drag still held goes on with what the command chose.
    if (p.shell.mode == app::kModeEditor && w.state.stage == 0 && w.state.dragState == 1 &&
        garment::picturesReady(w.pictures)) {
        EditorScreen& es = p.editorScreen;
        // Repeats the last mouse position, button and modifiers, so the drag shows the new tool or
        // undone drawing without waiting for the mouse to move. The final false leaves the drag
        // unfinished.
        runToolAction(p, es.dragPoint, es.dragButton, es.dragModifiers, false);
    }
}

void editorDoubleClick(Program& p, int b)
{
    if (p.garmentWork.state.stage == 1) {
        if (b >= kFirstSlot && b <= kLastSlot)
            openMaterialsOn(p, b);
        return;
    }
    // A double click on a tool button opens its choices, provided the layout gives it a submenu.
    if (b >= kToolDecoration && b <= kEditingToolButton && ui::isButton(p.ui, b) && p.ui.buttons[b].submenu != 0)
        ui::openSubmenu(p, b);
}

void editorSecondary(Program& p, int b)
{
    garment::Workspace& w = p.garmentWork;
    if (w.state.stage != 1 || b < kFirstSlot || b > kLastSlot)
        return;
    // Must be set before a slot menu command runs, since materialsCommand takes its target slot
    // from here.
    p.editorScreen.menuSlot = b;
    // Copying or swapping a slot with itself would change nothing, so both entries are disabled
    // for the selected slot.
    bool selected = b == w.state.materialSlot;
    ui::enableButton(p, kCopyIntoMenuSlot, !selected);
    ui::enableButton(p, kSwapWithMenuSlot, !selected);
    const material::MaterialRecord& mine = w.materials[std::size_t(b)];
    const material::MaterialRecord& initial = p.materials.defaults[std::size_t(b)];
    // The records are compared byte by byte, so any difference from the default enables the reset.
    ui::enableButton(p, kResetMenuSlot, std::memcmp(&mine, &initial, sizeof mine) != 0);
}

void returnFromMaterials(Program& p)
{
    garment::Workspace& w = p.garmentWork;
    EditorScreen& es = p.editorScreen;
    if (!garment::picturesReady(w.pictures))
        return; // the editor is not open: nothing to return to
    int slot = es.openedSlot;
    if (slot >= kFirstSlot && slot <= kLastSlot) {
        // Works on a copy, so the record is repaired before it is compared with the slot or stored
        // in it.
        material::MaterialRecord r = p.materialsScreen.result.material;
        material::repairMaterial(r);
        // Can only turn the flag on: an unchanged material must not hide earlier edits from the
        // Cancel question.
        es.changed = es.changed || std::memcmp(&r, &w.materials[std::size_t(slot)], sizeof r) != 0;
        w.materials[std::size_t(slot)] = r;
    }
    es.openedSlot = 0;
    p.shell.mode = app::kModeEditor;
    w.state.stage = 1;
    garment::renderGarment(w);
    drawEditorScreen(p);
}

// Call it after the edit, with the kind naming the faces touched. Besides recording the step it
// marks the session as changed and updates the undo and redo buttons.
void takeEditorStep(Program& p, int kind)
{
    EditorScreen& es = p.editorScreen;
    es.changed = true;
    if (es.history)
        takeHistoryStep(*es.history, p.garmentWork, kind);
    else
        p.garmentWork.state.elementAdded = false;
    updateEditorButtons(p);
    traceLists(p);
}

void updateEditorButtons(Program& p)
{
    garment::Workspace& w = p.garmentWork;
    EditorScreen& es = p.editorScreen;
    EditorButtonStates now;
    now.valid = true;
    now.zoomOut = w.state.zoom > 1;
    now.zoomIn = w.state.zoom < kMaxZoom;
    now.undo = es.history && garment::canUndo(*es.history);
    now.redo = es.history && garment::canRedo(*es.history);
    int face = w.state.face & 1;
    if (w.state.stage == 0) {
        now.deleteAll = !empty(w, 0) || !empty(w, 1);
        now.faceEdits = !empty(w, face);
        now.deleteOther = !empty(w, 1 - face);
    } else {
        now.deleteAll = !empty(w, 2) || !empty(w, 3);
    }
    // A reference to the remembered states: `apply` compares against the old values through it, so
    // it may be overwritten only after the last call.
    EditorButtonStates& was = es.buttons;
    auto apply = [&](int b, bool on, bool before) {
        if (!was.valid || on != before)
            ui::enableButton(p, b, on);
    };
    apply(kZoomOut, now.zoomOut, was.zoomOut);
    apply(kZoomIn, now.zoomIn, was.zoomIn);
    apply(kUndo, now.undo, was.undo);
    apply(kRedo, now.redo, was.redo);
    if (w.state.stage == 0) {
        apply(kDeleteDrawing, now.deleteAll, was.deleteAll);
        apply(kFlipFace, now.faceEdits, was.faceEdits);
        apply(kCopyToOtherFace, now.faceEdits, was.faceEdits);
        // Depends on two flags, so the combined results are compared. If the shown face becomes
        // empty while the other gains elements, the button stays enabled and is not redrawn.
        apply(kFlipBoth, now.faceEdits || now.deleteOther, was.faceEdits || was.deleteOther);
        apply(kDeleteOtherFace, now.deleteOther, was.deleteOther);
    } else {
        apply(kDeleteFills, now.deleteAll, was.deleteAll);
    }
    was = now;
}

void renderAndRefresh(Program& p)
{
    // The views show the rendered garment, so rendering has to come first.
    renderGarment(p.garmentWork);
    refreshViews(p);
    updateEditorButtons(p);
}

void registerEditorScreen(program::ScreenTable& t)
{
    // pressDouble: a quick second press on the views is a press like any other.
    t.modes[app::kModeEditor] = {
        .start = start, .resume = returnFromMaterials, .command = editorCommand, .doubleClick = editorDoubleClick,
        .secondary = editorSecondary, .press = editorPress, .pressDouble = editorPress, .move = editorMove,
        .release = editorRelease
    };
}

} // namespace editor
