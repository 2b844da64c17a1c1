// Running the program: the real window's loop of events and 30 ms ticks, and the
// headless runner that takes its input from a script.
#pragma once

#include <string>

struct Program;
namespace platform {
class HeadlessHost;
}

namespace app {

// Until the orderly end; ticks are never bunched up to catch up lost time.
void runWindowLoop(Program& p);

// Runs one tick as a timer message does: repaint flags first, then the tick.
// False once the program has ended.
bool runTimerTick(Program& p);

// Runs the script; returns the exit status (0 ok, 1 a failed expect or commands left
// after the program ended, 2 a bad script).
int runScript(Program& p, platform::HeadlessHost& host, const std::string& scriptPath);

} // namespace app
