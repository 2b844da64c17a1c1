// The story menu (story sub-mode 1, layout 17) and the all-view: commands of the
// reading, the text speed and auto-advance settings, skipping unread text.
#pragma once

struct Program;

namespace story {

void openStoryMenu(Program& p, bool settings);
void closeStoryMenu(Program& p);
void storyMenuCommand(Program& p, int button);
// Toggles skip mode (not while choices are open).
void toggleSkip(Program& p);
void openAllView(Program& p);

} // namespace story
