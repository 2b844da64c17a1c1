// Playing a song into a mastered stereo loop, the audio files written by the
// generator, and the game's songs.
#pragma once

#include "datagen/music/score.h"

#include <filesystem>

namespace datagen::music {

// Measurements of a mastered loop.
struct Levels {
    double seconds = 0;
    double rmsDb = 0;      // plain RMS, dBFS
    double loudness = 0;   // K-weighted, ungated
    float peak = 0;        // largest sample magnitude
    float seam = 0;        // jump across the wrap against the largest step near it
    double gainDb = 0;     // the normalising gain that was applied
};

constexpr double kTargetLoudness = -17.0;
constexpr float kCeiling = 0.87f; // -1.2 dBFS, room for the encoder's overshoot

// Renders exactly bars x beatsPerBar beats of the song, with what rings past the end
// folded onto the start, normalised to the target loudness and limited.
Stereo renderSong(const Song& s, Levels& levels);
// Ogg Vorbis of a stereo buffer; false when the file cannot be written.
bool writeVorbis(const std::filesystem::path& file, const Stereo& s, float quality);
// 16-bit PCM WAV, samples limited to -1..1.
bool writeWave(const std::filesystem::path& file, const Stereo& s);

// The songs of the game, by number.
std::vector<Song> composeSongs();

} // namespace datagen::music
