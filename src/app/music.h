// The background music's worker thread: it owns the music device and polls the block
// of src/program/music_state.h every 100 ms, where the window thread only stores
// requests (src/program/music_requests.h).
#pragma once

struct Program;

namespace app {

// Starts the worker on the host's audio functions (the device should be open by now).
void startMusicWorker(Program& p);
// Asks the worker to close the music and end, and waits for it. The worker notices the
// request at once, or as soon as an audio call it is in returns.
void stopMusicWorker(Program& p);

} // namespace app
