// The frame loop's state and operations: routing of input to the widget layer and
// the current mode, the 30 ms tick, the command loop, message requests, repaint
// flags, window sizing and full screen.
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

// Operations offered to every handler.
void postCommand(Program& p, int code, int arg);
void postMessage(Program& p, int k);
void setRepaint(Program& p, std::uint16_t flags);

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

// Sets mode 0 and starts menu screen n with argument 0.
void goToScreen(Program& p, int n);
// Runs the screen-start operation of menu screen n with arg (the screen return kind
// is readable during the start and 0 afterwards).
void startScreen(Program& p, int n, int arg);

// Client sizes per window size index.
platform::Size clientSizeOf(int sizeIndex);

} // namespace app
