// The music worker's polling loop over the host's audio functions. The worker writes
// nothing but audio calls; the requests it polls for are stored and traced on the
// window thread (src/program/music_requests.cpp).
#include "app/music.h"

#include "platform/host.h"
#include "program/music_requests.h"
#include "program/program.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace app {

namespace {

// The worker's view of the device: e (playing enabled) and t (open track) of the
// polling rules, and whether the open track's file could be played at all.
struct WorkerState {
    bool enabled = false; // e: the music-on flag last acted on
    int track = 0;        // t: the track open, or that would be open with music on
    bool opened = false;  // the last play request for the track succeeded
};

// What the worker thread works with; its functions are the device calls it makes.
struct Worker {
    MusicBlock& block;            // the requests, and the lock shared with effects
    platform::Host& host;         // the audio device
    std::filesystem::path folder; // the data folder of the music files

    void open(WorkerState& s)
    {
        std::lock_guard<std::mutex> lock(block.audioLock);
        s.opened = host.playMusic(program::audioFile(folder, "mm", s.track));
    }

    void close(WorkerState& s)
    {
        std::lock_guard<std::mutex> lock(block.audioLock);
        host.stopMusic();
        s.opened = false;
    }

    bool playing()
    {
        std::lock_guard<std::mutex> lock(block.audioLock);
        return host.musicPlaying();
    }
};

int requestedTrack(const std::stop_token& stop, std::uint32_t word)
{
    return stop.stop_requested() ? -1 : musicTrackOf(word);
}

// One poll after another until track -1 (or the thread's stop request) is seen. After
// every audio call the stop request is checked again, so that a slow device call is
// followed by the close and the end rather than by more calls or a sleep.
void runWorker(std::stop_token stop, Worker w)
{
    WorkerState s;
    for (;;) {
        std::uint32_t word = w.block.word.load();
        int r = requestedTrack(stop, word);
        bool f = musicEnabledOf(word);
        if (f != s.enabled || r != s.track) {
            if (s.enabled && s.track != 0)
                w.close(s);
            if (f != s.enabled) {
                s.enabled = f;
                s.track = 0;
            }
            if (r != s.track) {
                if (r == -1)
                    break;
                s.track = r;
                if (s.enabled && r != 0) {
                    w.open(s);
                    if (stop.stop_requested())
                        continue;
                }
            }
        }
        // The host loops the music itself; a track that stopped anyway (it ended, or
        // the device lost it) starts again from the beginning.
        if (s.enabled && s.track != 0 && s.opened && !w.playing() && !stop.stop_requested())
            w.open(s);
        w.block.polls.fetch_add(1);
        std::unique_lock<std::mutex> lock(w.block.sleepLock);
        auto period = std::chrono::milliseconds(w.block.pollMs);
        w.block.sleeping.wait_for(lock, stop, period, [] { return false; });
    }
    w.block.polls.fetch_add(1);
}

} // namespace

void startMusicWorker(Program& p)
{
    MusicBlock& m = p.music;
    if (!p.host || m.worker.joinable())
        return;
    m.worker = std::jthread(runWorker, Worker{m, *p.host, p.folders.data});
}

void stopMusicWorker(Program& p)
{
    MusicBlock& m = p.music;
    m.word.store(packMusicWord(-1, musicEnabledOf(m.word.load())));
    if (!m.worker.joinable())
        return;
    m.worker.request_stop();
    m.worker.join();
}

} // namespace app
