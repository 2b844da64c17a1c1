// qx: the dress-up game. Parses the command line, creates the window owner (the SDL
// window, or the headless host for scripted runs), starts up, runs and ends in order.
#include "app/frame_loop.h"
#include "app/shell.h"
#include "app/startup.h"
#include "platform/headless_host.h"
#include "program/program.h"

#include <cstdio>
#include <memory>

// Takes the game from command line to exit code. The options choose a headless host driven by a
// script or an SDL window driven by the window loop, and the rest of the run uses either through
// the same Host pointer. Start-up must succeed before the window opens, because the title comes
// from the loaded strings and the size from the settings. Bad options give 2, a failed start-up or
// window gives 1.
int main(int argc, char** argv)
{
    app::Options options;
    std::string error;
    if (!app::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "qx: %s\nusage: qx [--headless --script FILE] [--data DIR] [--user DIR] "
                             "[--seed N] [--trace FILE] [--desktop WxH] [--fullscreen-fails]\n",
                     error.c_str());
        return 2;
    }
    platform::installQuitSignals();

    auto program = std::make_unique<Program>();
    Program& p = *program;
    std::unique_ptr<platform::Host> host;
    platform::HeadlessHost* headless = nullptr;
    if (options.headless) {
        auto h = std::make_unique<platform::HeadlessHost>();
        h->setDesktop({options.desktopWidth, options.desktopHeight});
        h->setFullscreenFails(options.fullscreenFails);
        // The raw pointer stays valid after the move, which passes on ownership but leaves the
        // object in place.
        headless = h.get();
        host = std::move(h);
    } else {
        host = platform::makeSdlHost();
    }
    p.host = host.get();

    if (!app::startUp(p, options, error)) {
        std::fprintf(stderr, "qx: %s\n", error.c_str());
        return 1;
    }
    if (!host->open(base::text(p.strings, 1), app::clientSizeOf(p.settings.windowSizeIndex))) {
        std::fprintf(stderr, "qx: cannot open the window\n");
        app::shutDown(p);
        return 1;
    }
    host->openAudio();
    app::openWindow(p);

    int status = 0;
    if (headless)
        status = app::runScript(p, *headless, options.script);
    else
        app::runWindowLoop(p);

    bool saved = app::shutDown(p);
    host->closeAudio();
    host->close();
    // A script's own failure code is kept; a false result from shutDown only turns 0 into 1.
    if (status == 0 && !saved)
        status = 1;
    return status;
}
