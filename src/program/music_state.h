// The music worker's parameter block: the requested track and the music-on flag in
// one atomic word that the window thread writes and the worker polls, and the worker
// thread itself (src/app/music.h starts and stops it; the requests are in
// src/program/music_requests.h).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace app {

// The block's word: the track as a signed 16-bit value in the low half, the enable
// flag in bit 16, so that the worker always sees a track and a flag stored together.
constexpr std::uint32_t kMusicEnableBit = 0x10000;

constexpr std::uint32_t packMusicWord(int track, bool enabled)
{
    return std::uint32_t(std::uint16_t(std::int16_t(track))) | (enabled ? kMusicEnableBit : 0u);
}
constexpr int musicTrackOf(std::uint32_t word) { return std::int16_t(std::uint16_t(word & 0xFFFFu)); }
constexpr bool musicEnabledOf(std::uint32_t word) { return (word & kMusicEnableBit) != 0; }

// Whole run. Only the window thread writes the word; the worker reads it.
struct MusicBlock {
    std::atomic<std::uint32_t> word{packMusicWord(0, true)}; // track 0 silence, -1 ends the worker
    int pollMs = 100;                     // the worker's polling period; tests shorten it
    std::atomic<std::uint32_t> polls{0};  // polls the worker has finished, for tests
    std::mutex audioLock;                 // one host audio call at a time, from either thread
    std::mutex sleepLock;                 // held by the worker while it waits for the next poll
    std::condition_variable_any sleeping; // woken by the stop request
    std::jthread worker;                  // last, so that it ends before the members it uses
};

} // namespace app
