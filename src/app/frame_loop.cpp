// The window's loop: waits for events until the next 30 ms tick is due.
#include "app/frame_loop.h"

#include "app/shell.h"
#include "platform/host.h"
#include "program/program.h"
#include "program/screen_protocol.h"

namespace app {

bool runTimerTick(Program& p)
{
    applyRepaintFlags(p);
    if (!p.shell.running)
        return false;
    tick(p);
    return p.shell.running;
}

void runWindowLoop(Program& p)
{
    platform::Host& host = *p.host;
    std::uint64_t due = host.milliseconds() + kTickMs;
    while (p.shell.running) {
        std::uint64_t now = host.milliseconds();
        if (now >= due) {
            if (!runTimerTick(p))
                break;
            due += kTickMs;
            if (due <= now) // we fell behind: start a fresh period instead of a burst
                due = now + kTickMs;
            continue;
        }
        platform::Event e;
        if (host.waitEvent(e, int(due - now)))
            handleEvent(p, e);
        if (platform::quitSignalled()) {
            p.shell.endedBySignal = true;
            program::setRepaint(p, kEndProgram);
        }
    }
}

} // namespace app
