// The headless runner: reads a script of input commands, one per line, turns them
// into host events in window coordinates, runs ticks on the virtual clock, dumps the
// back buffer and checks expectations.
#include "app/frame_loop.h"

#include "app/shell.h"
#include "base/data_lines.h"
#include "platform/headless_host.h"
#include "platform/key_names.h"
#include "platform/virtual_keys.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "raster/bmp.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace app {

namespace {

// Plays a script against the program: runScript reads the lines and runLine turns each into host
// events, ticks, a picture file or a check. Input goes through send, which hands events to the
// program at once, while ticks run only through runTicks, which moves the host's clock first.
// Runner carries what lasts from line to line, the held buttons and the line number quoted in
// messages. Status 3 from runLine means the program has ended, and endedEarly then decides whether
// the rest of the script makes that a failure.
struct Runner {
    Program& p;
    platform::HeadlessHost& host;
    std::string file;
    int lineNo = 0;
    int held = 0; // mouse buttons held, kMk bits
};

int mouseFlags(const Runner& r)
{
    int mods = r.host.modifierKeys();
    // Bit 1 of the modifiers is Shift and bit 2 Control, the same bits key() sets.
    return r.held | ((mods & 1) ? platform::kMkShift : 0) | ((mods & 2) ? platform::kMkControl : 0);
}

// The window coordinate that the current scaling turns into back-buffer coordinate
// `target` on one axis; where none maps exactly (a shrunken window), the nearest.
int toWindowAxis(const Runner& r, int target, bool horizontal)
{
    int guess;
    // In fullscreen the viewport may start away from 0, so its offset is added; otherwise the
    // picture is taken to fill the client area.
    if (r.p.shell.fullscreenApplied) {
        platform::Viewport v = r.host.viewport();
        guess = horizontal ? v.x + target * v.width / 1024 : v.y + target * v.height / 768;
    } else {
        platform::Size c = r.host.clientSize();
        guess = horizontal ? target * c.width / 1024 : target * c.height / 768;
    }
    // Integer division can land beside the right pixel, so the seven positions around the guess
    // are put through scalePoint and the closest is kept, the lowest on a tie. With a client width
    // of 1536, target 101 gives 101 * 1536 / 1024 = 151, and 148 to 154 are tried.
    int best = guess, bestError = 1 << 30;
    for (int w = guess - 3; w <= guess + 3; ++w) {
        int x = horizontal ? w : 0, y = horizontal ? 0 : w;
        scalePoint(r.p, x, y);
        int error = std::abs((horizontal ? x : y) - target);
        if (error < bestError) {
            bestError = error;
            best = w;
        }
    }
    return best;
}

void send(Runner& r, platform::Event e)
{
    r.host.push(e);
    platform::Event next;
    // Taking events with no wait until none is left means one queued during handling is also dealt
    // with before the next script line.
    while (r.host.waitEvent(next, 0))
        handleEvent(r.p, next);
}

void mouse(Runner& r, platform::EventKind kind, int x, int y, int button, int clicks)
{
    platform::Event e;
    e.kind = kind;
    e.x = toWindowAxis(r, x, true);
    e.y = toWindowAxis(r, y, false);
    e.button = button;
    e.clicks = clicks;
    int bit = button == 2 ? platform::kMkRButton : platform::kMkLButton;
    // The held buttons change before the flags are taken, so a press reports its own button as
    // down and a release reports it as up.
    if (kind == platform::EventKind::MouseDown)
        r.held |= bit;
    if (kind == platform::EventKind::MouseUp)
        r.held &= ~bit;
    e.mouseFlags = mouseFlags(r);
    send(r, e);
}

void key(Runner& r, platform::EventKind kind, int vk)
{
    int mods = r.host.modifierKeys();
    int bit = vk == platform::keys::kVkShift ? 1 : vk == platform::keys::kVkControl ? 2 : 0;
    // The modifier state is set before the event is sent, so the handler of Shift going down
    // already finds it held, and later mouse events carry it until the key goes up.
    if (bit)
        r.host.setModifierKeys(kind == platform::EventKind::KeyDown ? (mods | bit) : (mods & ~bit));
    if (vk == platform::keys::kVkAlt)
        r.host.setAltDown(kind == platform::EventKind::KeyDown);
    platform::Event e;
    e.kind = kind;
    e.vk = vk;
    send(r, e);
}

bool runTicks(Runner& r, long n)
{
    for (long i = 0; i < n; ++i) {
        // The clock moves one period before each tick, so time and ticks stay in step however fast
        // the script runs.
        r.host.advance(kTickMs);
        if (!runTimerTick(r.p))
            return false;
    }
    return true;
}

bool parseInt(const std::string& s, long& v)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    v = std::strtol(s.c_str(), &end, 10);
    // The whole word must be used up, so "12x" is refused.
    return *end == '\0';
}

int fail(const Runner& r, const std::string& what)
{
    // Reporting and returning the bad-line status together lets callers leave with a single return
    // statement.
    std::fprintf(stderr, "%s:%d: %s\n", r.file.c_str(), r.lineNo, what.c_str());
    return 2;
}

// Runs one line; 0 go on, 1 a failed expect, 2 a bad line, 3 the program ended.
int runLine(Runner& r, const std::string& line)
{
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    if (cmd.empty() || cmd[0] == '#')
        return 0;
    std::vector<std::string> args;
    for (std::string a; in >> a;)
        args.push_back(a);
    // A missing argument counts as a bad number, so callers need no length check of their own.
    auto number = [&](std::size_t i, long& v) { return i < args.size() && parseInt(args[i], v); };
    auto button = [&](std::size_t i, int& b) {
        // No button word means left; a word other than left or right makes the line bad.
        b = 1;
        if (i >= args.size())
            return true;
        if (args[i] == "left")
            return true;
        b = 2;
        return args[i] == "right";
    };
    using platform::EventKind;
    long x = 0, y = 0, n = 0;
    int b = 1;

    if (cmd == "wait") {
        if (!number(0, n) || n < 0)
            return fail(r, "wait needs a number of ticks");
        return runTicks(r, n) ? 0 : 3;
    }
    if (cmd == "move" || cmd == "press" || cmd == "release" || cmd == "click" || cmd == "dblclick") {
        if (!number(0, x) || !number(1, y) || !button(2, b))
            return fail(r, cmd + " needs X Y [left|right]");
        if (cmd == "move") {
            mouse(r, EventKind::MouseMove, int(x), int(y), 0, 0);
        } else if (cmd == "press") {
            mouse(r, EventKind::MouseDown, int(x), int(y), b, 1);
        } else if (cmd == "release") {
            mouse(r, EventKind::MouseUp, int(x), int(y), b, 1);
        } else if (cmd == "click") {
            mouse(r, EventKind::MouseDown, int(x), int(y), b, 1);
            // One tick passes with the button down; if it ends the program, the release is not
            // sent.
            if (!runTicks(r, 1))
                return 3;
            mouse(r, EventKind::MouseUp, int(x), int(y), b, 1);
        } else { // the order a double-click arrives in: down, up, double-click, up
            mouse(r, EventKind::MouseDown, int(x), int(y), b, 1);
            mouse(r, EventKind::MouseUp, int(x), int(y), b, 1);
            if (!runTicks(r, 1)) // the first click is carried out before the second comes
                return 3;
            mouse(r, EventKind::MouseDown, int(x), int(y), b, 2);
            mouse(r, EventKind::MouseUp, int(x), int(y), b, 2);
        }
        // Handling an event can itself end the program, without a tick to report it.
        return r.p.shell.running ? 0 : 3;
    }
    if (cmd == "wheel") {
        if (!number(0, n) || (n != 1 && n != -1))
            return fail(r, "wheel needs 1 or -1");
        platform::Event e;
        e.kind = EventKind::Wheel;
        e.wheel = int(n);
        send(r, e);
        return 0;
    }
    if (cmd == "keydown" || cmd == "keyup" || cmd == "key") {
        // A missing name becomes 0, which the range check below refuses.
        int vk = args.empty() ? 0 : platform::virtualKeyByName(args[0]);
        if (vk <= 0 || vk > 255)
            return fail(r, cmd + " needs a key name or code");
        // The command "key" passes both tests and sends down, then up, with no tick between.
        if (cmd != "keyup")
            key(r, EventKind::KeyDown, vk);
        if (cmd != "keydown")
            key(r, EventKind::KeyUp, vk);
        return 0;
    }
    if (cmd == "text") {
        // The text is cut from the raw line because the split arguments have lost their spacing.
        // Only one space is taken as the divider, so "text" followed by two spaces and "a b" types
        // " a b".
        std::size_t at = line.find("text") + 4;
        if (at < line.size() && line[at] == ' ')
            ++at;
        platform::Event e;
        e.kind = EventKind::Text;
        e.text = line.substr(at);
        send(r, e);
        return 0;
    }
    if (cmd == "dump") {
        if (args.size() != 1)
            return fail(r, "dump needs a file name");
        // Painting here puts changes made since the last tick into the file.
        paint(r.p);
        raster::BmpError err = raster::writeBmpFile(args[0], r.p.surfaces.back, raster::kScreenWidth,
                                                    raster::kScreenHeight);
        if (err != raster::BmpError::None)
            return fail(r, "cannot write " + args[0] + ": " + raster::bmpErrorText(err));
        base::traceText(r.p.trace, "write", args[0]);
        return 0;
    }
    if (cmd == "expect" && !args.empty() && args[0] == "pixel") {
        // expect pixel X Y RRGGBB: the back buffer as the next frame shows it
        unsigned long rgbValue = 0;
        char* end = nullptr;
        if (args.size() == 4)
            rgbValue = std::strtoul(args[3].c_str(), &end, 16);
        // Without exactly four arguments end stays null, and the test stops there before args[3]
        // is read. Six digits are required, so "ff" is refused rather than read as 0000ff.
        if (!number(1, x) || !number(2, y) || end == nullptr || *end != '\0' || args[3].size() != 6 || x < 0 ||
            y < 0 || x >= raster::kScreenWidth || y >= raster::kScreenHeight)
            return fail(r, "expect pixel needs X Y RRGGBB on the screen");
        paint(r.p);
        raster::Colour c = raster::pixelAt(r.p.surfaces.back, int(x), int(y));
        unsigned long found = (unsigned long)(raster::red(c)) << 16 | (unsigned long)(raster::green(c)) << 8 |
                              (unsigned long)(raster::blue(c));
        if (found != rgbValue) {
            std::fprintf(stderr, "%s:%d: expected pixel %ld %ld %06lx, found %06lx\n", r.file.c_str(), r.lineNo, x,
                         y, rgbValue, found);
            return 1;
        }
        return 0;
    }
    if (cmd == "expect" && args.size() == 1 && args[0] == "end") {
        constexpr int kEndTicks = 5; // a chosen button is carried out in one tick and ends at the next
        // A false result is the wanted outcome here: status 3 hands over to endedEarly.
        if (!runTicks(r, kEndTicks))
            return 3;
        std::fprintf(stderr, "%s:%d: expected the program to end, it goes on\n", r.file.c_str(), r.lineNo);
        return 1;
    }
    if (cmd == "expect") {
        if (args.size() != 2 || !number(1, n))
            return fail(r, "expect needs mode, screen or message and a number");
        long found = 0;
        if (args[0] == "mode")
            found = r.p.shell.mode;
        else if (args[0] == "screen")
            found = r.p.shell.screenId;
        else if (args[0] == "message")
            found = r.p.shell.lastMessage;
        else
            return fail(r, "expect knows mode, screen, message and pixel");
        if (found != n) {
            std::fprintf(stderr, "%s:%d: expected %s %ld, found %ld\n", r.file.c_str(), r.lineNo, args[0].c_str(),
                         n, found);
            return 1;
        }
        return 0;
    }
    // Only the request is sent; a script checks with "expect end" whether the program then ends.
    if (cmd == "close") { // the window's close box
        platform::Event e;
        e.kind = EventKind::CloseRequested;
        send(r, e);
        return 0;
    }
    if (cmd == "quit") {
        r.p.shell.endedBySignal = true; // as SIGINT: nothing is asked on the way out
        program::setRepaint(r.p, kEndProgram);
        // This tick applies the flag just set; its result is not needed, since the script stops
        // here either way.
        runTicks(r, 1);
        return 3;
    }
    return fail(r, "unknown command " + cmd);
}

// After the program has ended: true, with a report, when commands other than
// "expect end" are left that would never run (an expect among them would pass unseen).
bool endedEarly(const Runner& r, base::LineReader& in)
{
    // The reader is the one runScript was using, so this starts at the line after the one that
    // ended the program.
    for (base::DataLine line; base::nextLine(in, line);) {
        std::istringstream rest{std::string(line.text)};
        std::string cmd, what, more;
        rest >> cmd >> what >> more;
        // The program has already ended, so this expectation is met and does not count as left
        // over.
        if (cmd == "expect" && what == "end" && more.empty())
            continue;
        if (!cmd.empty() && cmd[0] != '#') {
            std::fprintf(stderr, "%s:%d: the program ended here; line %d and after did not run\n", r.file.c_str(),
                         r.lineNo, line.number);
            return true;
        }
    }
    return false;
}

} // namespace

int runScript(Program& p, platform::HeadlessHost& host, const std::string& scriptPath)
{
    std::string text;
    if (!base::readTextFile(scriptPath, text)) {
        std::fprintf(stderr, "qx: cannot read the script %s\n", scriptPath.c_str());
        return 2;
    }
    Runner r{p, host, scriptPath};
    base::LineReader in{text};
    for (base::DataLine line; base::nextLine(in, line);) {
        r.lineNo = line.number;
        int status = runLine(r, std::string(line.text));
        // "quit" followed by "expect end" gives 0, while "quit" followed by "wait 1" gives 1.
        if (status == 3)
            return endedEarly(r, in) ? 1 : 0;
        if (status != 0)
            return status;
    }
    // Running out of lines with the program still going is a success too.
    return 0;
}

} // namespace app
