// Run-time faces of the garment editor's icon buttons: every drawing tool, decoration,
// shape and pattern button shows what it really draws (the element paths and stroke
// programs of the tools), inked at three times the size and averaged down on a card.
#pragma once

struct Program;

namespace editor {

// What a button's icon shows.
enum class IconKind : int {
    None,       // no run-time icon (caption and parts-picture buttons, layout 4)
    Element,    // tools 1 to 6: one element of kind `index` (1..6)
    Decoration, // decoration `index` (0..79) along a sample drag
    Shape,      // shape `index` (0..59) in a square box
    Pattern,    // pattern choice `index` (0..29) tiled over a box
    Editing,    // editing tool `index` (10..13) as a drawn symbol
};

struct IconSubject {
    IconKind kind = IconKind::None; // what is drawn
    int index = 0;                  // which one of the kind
};

// The icon button b of the loaded layout stands for (None for buttons whose face is
// not on the button-face surface). Tools 7, 8 and 9 show the first item of their
// tool and tool 10 the eraser until the screen draws the current choice over them.
IconSubject iconSubject(const Program& p, int b);

// Draws the icon of every button of the loaded layout that has one, at the button's
// face place on the button-face surface and at its face size.
void drawEditorIcons(Program& p);

// Draws the icon of button iconOf into the face of button `button` (the editing tool
// button showing the tool last chosen from its menu, a tool button its current item).
void drawToolIcon(Program& p, int button, int iconOf);

} // namespace editor
