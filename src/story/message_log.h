// The message log (story sub-mode 3, layout 18): the last 101 entries, twenty a view,
// scrolled by keys, the layout's buttons and its scroll bar.
#pragma once

struct Program;

namespace story {

constexpr int kLogView = 20; // entries a view shows

void openMessageLog(Program& p);
void closeMessageLog(Program& p);
void messageLogCommand(Program& p, int button);
bool messageLogKey(Program& p, int vk, int modifiers);
// Moves the view by n entries, kept to the log.
void scrollLog(Program& p, int n);
void paintMessageLog(Program& p);

} // namespace story
