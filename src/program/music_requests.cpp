// The music and effect requests of the window thread: the track and the enable flag
// stored together in the block's word, each change traced, and the effect player.
#include "program/music_requests.h"

#include "platform/host.h"
#include "program/program.h"

#include <cstdio>

namespace program {

namespace {

void storeWord(app::MusicBlock& m, int track, bool enabled) { m.word.store(app::packMusicWord(track, enabled)); }

} // namespace

std::string audioFile(const std::filesystem::path& folder, const char* prefix, int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d.dat", prefix, n);
    return (folder / name).string();
}

void requestTrack(Program& p, int n)
{
    if (n < 0 || n > kLastTrack)
        n = 0; // -1 would end the worker; only shutdown may ask for that
    std::uint32_t word = p.music.word.load();
    if (app::musicTrackOf(word) == n)
        return;
    base::traceEvent(p.trace, "music", n);
    storeWord(p.music, n, app::musicEnabledOf(word));
}

void setMusicOn(Program& p, bool on)
{
    p.settings.musicOn = on;
    std::uint32_t word = p.music.word.load();
    if (app::musicEnabledOf(word) == on)
        return;
    base::traceEvent(p.trace, "music-on", on ? 1 : 0);
    storeWord(p.music, app::musicTrackOf(word), on);
}

void playSoundEffect(Program& p, int n)
{
    if (!p.settings.soundOn || n < 0)
        return;
    base::traceEvent(p.trace, "sound", n);
    std::string path = audioFile(p.folders.data, "ww", n);
    std::error_code ec;
    if (!p.host || !std::filesystem::is_regular_file(path, ec))
        return;
    std::lock_guard<std::mutex> lock(p.music.audioLock);
    p.host->playSound(path);
}

} // namespace program
