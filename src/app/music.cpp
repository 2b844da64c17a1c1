// The music worker's polling loop over the host's audio functions, the requests the
// window thread stores for it, and the sound-effect player. Trace lines are written
// here on the window thread only; the worker writes nothing but audio calls.
#include "app/music.h"

#include "app/program.h"
#include "platform/host.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace app {

namespace {

std::string dataFile(const std::filesystem::path& folder, const char* prefix, int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d.dat", prefix, n);
    return (folder / name).string();
}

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
        s.opened = host.playMusic(dataFile(folder, "mm", s.track));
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

void storeWord(MusicBlock& m, int track, bool enabled) { m.word.store(packMusicWord(track, enabled)); }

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
    storeWord(m, -1, musicEnabledOf(m.word.load()));
    if (!m.worker.joinable())
        return;
    m.worker.request_stop();
    m.worker.join();
}

void requestTrack(Program& p, int n)
{
    if (n < 0 || n > kLastTrack)
        n = 0; // -1 would end the worker; only shutdown may ask for that
    std::uint32_t word = p.music.word.load();
    if (musicTrackOf(word) == n)
        return;
    base::traceEvent(p.trace, "music", n);
    storeWord(p.music, n, musicEnabledOf(word));
}

void setMusicOn(Program& p, bool on)
{
    p.settings.musicOn = on;
    std::uint32_t word = p.music.word.load();
    if (musicEnabledOf(word) == on)
        return;
    base::traceEvent(p.trace, "music-on", on ? 1 : 0);
    storeWord(p.music, musicTrackOf(word), on);
}

void playSoundEffect(Program& p, int n)
{
    if (!p.settings.soundOn || n < 0)
        return;
    base::traceEvent(p.trace, "sound", n);
    std::string path = dataFile(p.folders.data, "ww", n);
    std::error_code ec;
    if (!p.host || !std::filesystem::is_regular_file(path, ec))
        return;
    std::lock_guard<std::mutex> lock(p.music.audioLock);
    p.host->playSound(path);
}

} // namespace app
