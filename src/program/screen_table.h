// The table through which the protocol and the frame loop reach the screens and
// modes: one entry of handlers per menu screen and per mode, and the music track each
// screen's start selects. It lives in the program record and is filled once at
// start-up; an empty handler does nothing.
#pragma once

#include "program/shell_state.h"

#include <array>
#include <cstdint>

struct Program;
namespace raster {
struct Surface;
}

namespace program {

struct Handlers {
    void (*start)(Program&, int arg) = nullptr;
    // Instead of start, when a screen or mode this one called returns to it; the caller
    // reads the callee's result itself. Without it the return starts the screen afresh.
    void (*resume)(Program&) = nullptr;
    // The message k (message 400 + k) that refuses the screen when the data it needs is
    // missing; 0 when it can start.
    int (*missingData)(Program&) = nullptr;
    void (*command)(Program&, int button) = nullptr;     // command 1
    void (*doubleClick)(Program&, int button) = nullptr; // command 2
    void (*secondary)(Program&, int button) = nullptr;   // command 3
    void (*tick)(Program&) = nullptr;
    void (*paint)(Program&) = nullptr;                   // per-frame overlay into the back buffer
    void (*press)(Program&, int x, int y, int button) = nullptr;
    void (*pressDouble)(Program&, int x, int y, int button) = nullptr;
    void (*move)(Program&, int x, int y, int held, int modifiers) = nullptr;
    void (*release)(Program&, int x, int y, int button, int modifiers) = nullptr;
    void (*wheel)(Program&, int direction, int modifiers) = nullptr;
    bool (*key)(Program&, int vk, int modifiers) = nullptr; // true: handled
    bool (*keyUp)(Program&, int vk) = nullptr;              // true: handled
    // The 84 x 84 picture of what the screen edits, for the face of the button that leads
    // to it; false when there is nothing to show (the button keeps its empty picture).
    bool (*face)(Program&, raster::Surface& face84) = nullptr;

    bool operator==(const Handlers&) const = default; // equal to Handlers{}: nothing registered
};

constexpr std::array<std::int8_t, app::kScreenCount + 1> noTracks()
{
    std::array<std::int8_t, app::kScreenCount + 1> t{};
    t.fill(-1);
    return t;
}

// Whole run: filled at start-up by app, read by the protocol and the frame loop.
struct ScreenTable {
    Handlers screens[app::kScreenCount + 1]; // index = screen id, 0 unused
    Handlers modes[app::kModeCount];         // index = mode, 0 unused (the menu screens)
    Handlers none;                           // returned for numbers out of range; emptied at every use
    // The track each screen's start selects, -1 to keep the current one; set by the menu.
    std::array<std::int8_t, app::kScreenCount + 1> tracks = noTracks();
};

} // namespace program
