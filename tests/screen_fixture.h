// Shared set-up of the tests that drive the game's screens through their commands: the
// program fixture on the generated data folder, a log of the starts that stand-in
// screens and modes record, and readers of the buttons' state.
#pragma once

#include "app/shell.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "platform/headless_host.h"
#include "menu/menu_screens.h"
#include "program_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace screentest {

inline std::vector<std::string> gStarts; // what stand-ins recorded, in order

// A stand-in menu screen: records "screen N ARG".
inline void recordScreen(Program& p, int arg)
{
    gStarts.push_back("screen " + std::to_string(p.shell.screenId) + " " + std::to_string(arg));
}

struct ScreenTest : programtest::ProgramTest {
    explicit ScreenTest(const programtest::Options& o = {}) : ProgramTest(o) {}

    // Clears the log and every screen entry; the test then registers what it drives.
    void SetUp() override
    {
        gStarts.clear();
        ProgramTest::SetUp();
        menu::resetMenuState(p);
    }

    // Posts a command as the widget layer does and runs the command loop.
    void run(int code, int arg)
    {
        program::postCommand(p, code, arg);
        app::runCommandLoop(p);
    }
    void choose(int b) { run(1, b); }
    void rightClick(int b) { run(3, b); }
    // The starts recorded since the last call.
    std::vector<std::string> starts()
    {
        std::vector<std::string> s;
        s.swap(gStarts);
        return s;
    }
    bool enabled(int b) const { return p.ui.buttons[b].disabled == 0; }
    bool shown(int b) const { return p.ui.buttons[b].hidden == 0; }
    std::string label(int b) const { return p.ui.buttons[b].displayText; }
};

using Starts = std::vector<std::string>;

} // namespace screentest
