// Start-up and the orderly end of the program: folders, surfaces, fonts, strings,
// defaults and the settings file, the first screen; and what runs when it ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct Program;

namespace app {

struct Options {
    bool headless = false;
    std::string script;            // headless: the script to run
    std::string dataDir;           // --data, else dat/ beside the program
    std::string userDir;           // --user, else user/ beside the program or under XDG data home
    std::string traceFile;         // --trace
    std::optional<std::uint32_t> seed; // --seed, else the clock
    int desktopWidth = 1920;       // headless: the pretend desktop
    int desktopHeight = 1080;
    bool fullscreenFails = false;  // headless: the display refuses full screen
};

// Parses the command line; false with a message in error for a bad one.
bool parseOptions(int argc, char** argv, Options& o, std::string& error);

// Everything before the first tick. The host must be set in p.host. False when the
// program cannot run at all (no data folder; a user folder that is not safe or is in
// use by another run); the reason is in error.
bool startUp(Program& p, const Options& o, std::string& error);
// The first paint and window placement, after start-up.
void openWindow(Program& p);
// The orderly end: writes the settings file (false when that failed) and releases.
bool shutDown(Program& p);
// Writes the settings file at once (the story's progress changed), so that a run that
// ends abnormally keeps it; the first failure of a run is reported (notice 357).
bool saveSettingsNow(Program& p);

} // namespace app
