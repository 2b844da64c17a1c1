// The frame loop's operations: routing of input to the widget layer and the current
// mode, the 30 ms tick, the command loop, showing message requests, applying repaint
// flags, window sizing and full screen. Its state is in src/program/shell_state.h and
// what handlers post is in src/program/screen_protocol.h.
#pragma once

#include "platform/host.h"
#include "program/shell_state.h"

#include <cstdint>

struct Program;

namespace app {

constexpr int kTickMs = 30;
constexpr int kFrameCounterWrap = 19200;
// A command handler that keeps posting commands cannot hold the tick for longer.
constexpr int kMaxCommandPasses = 64;

// Input from the host, in window client coordinates.
void handleEvent(Program& p, const platform::Event& e);
// Window to back-buffer coordinates for the current size index or viewport.
void scalePoint(const Program& p, int& x, int& y);

void applyRepaintFlags(Program& p);
void tick(Program& p);
void runCommandLoop(Program& p);
void showPendingMessage(Program& p);
void paint(Program& p);
void sizeWindow(Program& p);
void applyFullscreen(Program& p, bool on);

// Client sizes per window size index.
platform::Size clientSizeOf(int sizeIndex);

} // namespace app
