// Story mode's screen (mode 4): its handlers for the frame loop and the protocol, and
// their registration in the screen table.
#pragma once

struct Program;

namespace program {
struct ScreenTable;
}

namespace story {

void startStoryMode(Program& p, int arg);
void storyTick(Program& p);
void storyPaint(Program& p);
void storyCommand(Program& p, int code);
void storyDoubleClickCommand(Program& p, int button);
void storyPress(Program& p, int x, int y, int button);
void storyPressDouble(Program& p, int x, int y, int button);
void storyMove(Program& p, int x, int y, int held, int modifiers);
void storyRelease(Program& p, int x, int y, int button, int modifiers);
bool storyKey(Program& p, int vk, int modifiers);
bool storyKeyUp(Program& p, int vk);

void registerStoryScreen(program::ScreenTable& t);

} // namespace story
