// The garment editor as the player meets it (mode 1): its start and end, and the entry
// points of its commands and mouse handlers. What it keeps beside the working copy is
// in src/program/editor_state.h.
#pragma once

#include "program/editor_state.h"

struct Program;
namespace program {
struct ScreenTable;
}

namespace editor {

// Pending command 4: opens the editor on base garment n (1..12). Out-of-range numbers
// and unusable data leave the mode and screen as they were (with a message).
void startEditor(Program& p, int n);
// Completion (store) and cancel: pictures and history released, back to the dressing room.
void finishEditor(Program& p, bool store);

// The command tables of the two stages, the double-click and the second action.
void editorCommand(Program& p, int button);
void editorDoubleClick(Program& p, int button);
void editorSecondary(Program& p, int button);
// The editor's resume, by pending command 12: the materials screen's result goes into
// the remembered slot.
void returnFromMaterials(Program& p);

// Mouse handlers on the views (back-buffer coordinates).
void editorPress(Program& p, int x, int y, int button);
void editorMove(Program& p, int x, int y, int held, int modifiers);
void editorRelease(Program& p, int x, int y, int button, int modifiers);

// A history step of the kind, when the history exists, followed by the button states.
void takeEditorStep(Program& p, int kind);
// Recomputes the button states and applies those that changed.
void updateEditorButtons(Program& p);
// Renders the garment and refreshes the views and buttons.
void renderAndRefresh(Program& p);

// Loads the stage's layout, its icons and swatches and draws the views.
void drawEditorScreen(Program& p);

void registerEditorScreen(program::ScreenTable& t);

} // namespace editor
