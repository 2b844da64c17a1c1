// The tool action that every move of a drag on the main view runs, and the release
// runs once more: the point after the Shift constraint and snapping, the strokes of
// the tool (line kinds, decorations, shapes, patterns) previewed or committed, and the
// editing tools' rectangle, click and drag.
#pragma once

#include "raster/surface.h"

struct Program;

namespace editor {

// Runs the tool for the drag from the editor's drag start to face point `current`
// (before clamping). Buttons other than 1 (left) and 2 (right, the editing tools by
// the modifiers) do nothing. While not final only the main view's preview changes.
void runToolAction(Program& p, raster::Point current, int button, int modifiers, bool final);

// The editing tool the right button or the tool choice gives for the drag.
int activeTool(const Program& p, int button, int modifiers);

} // namespace editor
