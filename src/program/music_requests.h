// What the screens ask of the music and the sound effects: a track to loop, music on
// or off, one effect. Requests are stored in the block of src/program/music_state.h
// for the worker of src/app/music.h and traced; effects are played directly.
#pragma once

#include <filesystem>
#include <string>

struct Program;

namespace program {

constexpr int kLastTrack = 99; // music files are "mmNN.dat", two digits

// "mmNN.dat" or "wwNN.dat" (prefix "mm" or "ww") in the folder.
std::string audioFile(const std::filesystem::path& folder, const char* prefix, int n);

// Selects the track to loop: 0 is silence; values outside 0..kLastTrack mean silence.
void requestTrack(Program& p, int n);
// The music-on setting and the worker's enable flag together.
void setMusicOn(Program& p, bool on);
// Plays "wwNN.dat" on the effect channel, replacing the one still playing, when the
// sound-effects setting is on; a missing file plays nothing.
void playSoundEffect(Program& p, int n);

} // namespace program
