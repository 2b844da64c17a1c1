// Background music and sound effects. A worker thread owns the music device and polls
// the block of src/app/audio.h every 100 ms; the window thread only stores requests
// there. Effects are played directly, one at a time.
#pragma once

struct Program;

namespace app {

constexpr int kLastTrack = 99; // music files are "mmNN.dat", two digits

// Starts the worker on the host's audio functions (the device should be open by now).
void startMusicWorker(Program& p);
// Asks the worker to close the music and end, and waits for it. The worker notices the
// request at once, or as soon as an audio call it is in returns.
void stopMusicWorker(Program& p);
// Selects the track to loop: 0 is silence; values outside 0..kLastTrack mean silence.
void requestTrack(Program& p, int n);
// The music-on setting and the worker's enable flag together.
void setMusicOn(Program& p, bool on);
// Plays "wwNN.dat" on the effect channel, replacing the one still playing, when the
// sound-effects setting is on; a missing file plays nothing.
void playSoundEffect(Program& p, int n);

} // namespace app
