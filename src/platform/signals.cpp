// SIGINT and SIGTERM become a request to quit, which the host turns into a Quit
// event so that the program ends through its usual shutdown and keeps the settings.
#include "platform/host.h"

#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t quitFlag = 0; // set by the handler, read by the host

void onQuitSignal(int)
{
    quitFlag = 1;
}

} // namespace

void installQuitSignals()
{
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // A second signal of the same kind takes the default action, so a program that
    // fails to stop can still be ended from the terminal.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool quitSignalled() { return quitFlag != 0; }

} // namespace platform
