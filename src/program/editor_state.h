// The editor screen's state in the program record, beside the working copy of the
// garment: history, tool choices, the drag, the view pictures. The screen is in
// src/editor/editor_screen.h.
#pragma once

#include "garment/decoration.h"
#include "garment/history.h"
#include "raster/surface.h"

#include <array>
#include <cstdint>
#include <memory>

namespace editor {

constexpr int kDecorationCategories = 7;
constexpr int kShapeCategories = 3;
constexpr int kPatternCategories = 6;

// Button states as last applied, so that only changes touch the buttons.
struct EditorButtonStates {
    bool valid = false; // false: apply everything next time
    bool zoomOut = false, zoomIn = false, undo = false, redo = false;
    bool deleteAll = false, faceEdits = false, deleteOther = false;
};

// Whole run: tool choices persist between editor sessions; the rest is set up by
// each start.
struct EditorScreen {
    std::unique_ptr<garment::History> history;  // null while the editor is closed or when memory ran out
    garment::DecorationState decoration;        // the decoration drag's seed and the group counter
    int decorationItem = 0;            // 0..79, what tool 7 draws
    int shapeItem = 0;                 // 0..59
    int patternItem = 0;               // 0..29
    std::array<std::int8_t, kDecorationCategories> decorationPosition{}; // last position chosen per category
    std::array<std::int8_t, kShapeCategories> shapePosition{};
    std::array<std::int8_t, kPatternCategories> patternPosition{};
    int editingTool = 12;              // 10..13, the last editing tool chosen from its menu
    // The drag that drives a tool, kept so that a new tool can redraw its preview.
    raster::Point dragPoint;           // last pointer position, face coordinates before snapping
    int dragButton = 0;                // 1 left, 2 right
    int dragModifiers = 0;             // Shift bit 0, Ctrl bit 1
    raster::Point panPoint;            // panning: the remembered half point
    raster::Point overviewGrab;        // overview drag: pointer offset inside the zoom rectangle
    int menuSlot = 1;                  // the slot whose menu the right button opened
    int openedSlot = 0;                // the slot the materials screen edits, 0 none
    raster::Surface cleanView;         // 1024 x 688: current face, front and back half views
    raster::Surface mainView;          // 688 x 688: the clean face (zoomed) plus the drag preview
    EditorButtonStates buttons;        // what the buttons show now
    bool changed = false;              // the garment was edited since the editor opened; false once it closes
};

} // namespace editor
