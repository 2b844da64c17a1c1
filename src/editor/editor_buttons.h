// The editor's button numbers: the two layouts (drawing stage and materials stage)
// number their buttons by the command each one gives, so the screen, its icons and
// its tests all name them from here.
#pragma once

namespace editor {

constexpr int kDrawingLayout = 3;
constexpr int kMaterialsLayout = 4;

// Both stages.
enum CommonButton : int {
    kZoomOut = 11,
    kZoomIn = 12,
    kUndo = 13,
    kRedo = 14,
    kSwitchFace = 15,
    kFaceMenu = 16,
    kHelp = 17,
    kCancel = 24,
};

// Drawing stage (tools 1 to 9 are the tool numbers themselves).
enum DrawingButton : int {
    kEditingToolButton = 10,
    kToMaterials = 18,
    kDeleteDrawing = 19,
    kFlipFace = 20,
    kFlipBoth = 21,
    kDeleteOtherFace = 22,
    kCopyToOtherFace = 23,
    kFirstEditingChoice = 25, // 25..28 give tools 10..13
    kLastEditingChoice = 28,
    kFirstDecorationCategory = 29,
    kFirstDecorationItem = 36,
    kLastDecorationItem = 115,
    kFirstShapeCategory = 116,
    kFirstShapeItem = 119,
    kLastShapeItem = 178,
    kFirstPatternCategory = 179,
    kFirstPatternItem = 185,
    kLastPatternItem = 214,
};

// Materials stage.
enum MaterialsButton : int {
    kFirstSlot = 1,
    kLastSlot = 10,
    kComplete = 18,
    kBackToDrawing = 19,
    kDeleteFills = 20,
    kDeleteEverything = 21,
    kFillFace = 22,
    kFillBoth = 23,
    kEditMenuSlot = 25,
    kCopyIntoMenuSlot = 26,
    kSwapWithMenuSlot = 27,
    kResetMenuSlot = 28,
};

} // namespace editor
