// The music worker's parameter block. The window thread writes the track and the
// enable flag; the worker polls them. Single-word atomics, no lock.
#pragma once

#include <atomic>

namespace app {

struct MusicBlock {
    std::atomic<int> track{1};       // track to play; 0 silence, -1 ends the worker
    std::atomic<bool> enabled{true}; // copy of the music-on setting
};

} // namespace app
