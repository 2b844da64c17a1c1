// The music generator: renders every song into "mmNN.dat" (Ogg Vorbis), the songs
// shared out over the processor's cores. With QX_MUSIC_REPORT set to a folder, it also
// prints each loop's levels and writes the loops there as WAV files for inspection.
#include "datagen/generators.h"
#include "datagen/music/render.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace datagen {

namespace {

constexpr float kVorbisQuality = 0.4f; // about 128 kbit/s

} // namespace

bool writeMusic(Context& c)
{
    std::vector<music::Song> songs = music::composeSongs();
    for (const music::Song& s : songs)
        if (!s.error.empty()) {
            std::fprintf(stderr, "qx-data: %s\n", s.error.c_str());
            return false;
        }
    const char* report = std::getenv("QX_MUSIC_REPORT");
    std::vector<music::Levels> levels(songs.size());
    std::vector<char> written(songs.size(), 0);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < songs.size();) {
            music::Stereo loop = music::renderSong(songs[k], levels[k]);
            char name[32];
            std::snprintf(name, sizeof name, "mm%02d.dat", songs[k].number);
            written[k] = music::writeVorbis(c.out / name, loop, kVorbisQuality);
            if (report) {
                std::snprintf(name, sizeof name, "mm%02d.wav", songs[k].number);
                music::writeWave(std::filesystem::path(report) / name, loop);
            }
        }
    };
    unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), unsigned(songs.size())));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();

    bool ok = true;
    for (std::size_t k = 0; k < songs.size(); ++k) {
        if (!written[k]) {
            std::fprintf(stderr, "qx-data: cannot write mm%02d.dat\n", songs[k].number);
            ok = false;
        }
        if (report) {
            const music::Levels& l = levels[k];
            std::printf("mm%02d  %-32s %6.1f s  rms %6.1f dBFS  loudness %6.1f  peak %6.1f dBFS  seam %.2f\n",
                        songs[k].number, songs[k].title, l.seconds, l.rmsDb, l.loudness,
                        20.0 * std::log10(std::max(l.peak, 1e-6f)), l.seam);
        }
    }
    return ok;
}

} // namespace datagen
