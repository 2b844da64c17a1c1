// Headless-runner scripts over a fixture screen: submenus by mouse and keys, the
// hint delay options, and message-box flows answered by mouse and by keyboard.
// The screen and its layout are the test's own; the scripts run as the runner runs them.
#include "ui_fixture.h"

#include "app/frame_loop.h"
#include "raster/bmp.h"
#include "ui/message_box.h"
#include "ui/submenu.h"

#include <fstream>
#include <sstream>

namespace {

using uitest::ButtonLine;

// The fixture screen's buttons (layout 90):
//   1 "Ask" at column 2, row 2: opens question 302 (answers 101 and 102)
//   2 "Menu" at column 20, row 2, hint 1: opens submenu 1 placed below it
//   3, 4 items of submenu 1
//   5 "Keep" at column 40, row 2, shortcut K, hint 2
const std::vector<ButtonLine> kScreenButtons = {
    {.column = 2, .row = 2, .width = 8, .height = 3, .caption = 1},
    {.column = 20, .row = 2, .width = 8, .height = 3, .caption = 3, .submenu = 1, .offset = 0, .hint = 1},
    {.column = 20, .row = 6, .width = 8, .height = 3, .menuPath = 1},
    {.column = 20, .row = 10, .width = 8, .height = 3, .menuPath = 1},
    {.column = 40, .row = 2, .width = 8, .height = 3, .shortcut = 'K', .hint = 2},
};

struct ScriptTest : uitest::UiTest {
    std::string tracePath;

    void SetUp() override
    {
        UiTest::SetUp();
        program::Handlers& h = program::screenHandlers(p, uitest::kTestScreen);
        h.start = [](Program& p, int) { ui::loadLayout(p, uitest::kLayout); };
        h.command = [](Program& p, int b) {
            if (b == 1)
                ui::showQuestion(p, 0, 0, 2, 101, 102, 1);
            else if (b == 2)
                ui::openSubmenu(p, 0);
        };
        load("0,0,0,0,0,0,0", kScreenButtons);
        tracePath = (dir / "trace.txt").string();
        ASSERT_TRUE(base::openTrace(p.trace, tracePath));
    }

    // Runs the script; returns the runner's status.
    int run(const std::string& script)
    {
        auto path = dir / "s.qxs";
        std::ofstream(path) << script;
        program::startScreen(p, uitest::kTestScreen, 0);
        int status = app::runScript(p, host, path.string());
        base::closeTrace(p.trace);
        return status;
    }

    // The "command CODE ARG" lines of the trace, in order.
    std::vector<std::string> commands() const
    {
        std::ifstream in(tracePath);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) {
            std::size_t at = line.find(" command ");
            if (at != std::string::npos)
                out.push_back(line.substr(at + 9));
        }
        return out;
    }

    int hintPixels(const std::string& dump)
    {
        raster::Image image;
        if (raster::readBmpFile(dir / dump, image) != raster::BmpError::None || image.width != 1024)
            return -1;
        int n = 0;
        for (int y = 740; y < 765; ++y)
            for (int x = 4; x < 400; ++x)
                n += image.pixels[std::size_t(y * image.width + x)] == p.ui.theme.hint;
        return n;
    }
};

TEST_F(ScriptTest, MessageBoxesAnswerByMouseAndByKeys)
{
    // OK at column 38 is not used here; Yes is at column 33, No at column 44, row 34.
    int status = run(R"(# the question opens from button 1
click 62 30
wait 1
expect message 302
# the screen's own buttons are out of reach while it is open
click 260 30
key K
wait 1
# the first Right shows the selection, the second moves it to No
key RIGHT
key RIGHT
key RETURN
wait 1
click 62 30
wait 1
key Y
wait 1
click 62 30
wait 1
press 560 432
release 560 432
wait 1
click 62 30
wait 1
key ESCAPE
wait 1
)");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(commands(), (std::vector<std::string>{"1 1", "1 102", "1 1", "1 101", "1 1", "1 102", "1 1",
                                                      "1 102"}));
}

TEST_F(ScriptTest, SubmenusOpenAndCloseByMouseAndKeys)
{
    int status = run(R"(click 280 30
wait 1
click 280 90
wait 1
click 280 30
wait 1
key ESCAPE
wait 1
click 280 30
wait 1
click 3 300
wait 1
click 280 30 right
wait 1
)");
    EXPECT_EQ(status, 0);
    // Opened, item 3 chosen (closing all), opened again, closed by Escape, opened,
    // closed by a click left of the grid, opened by the secondary action.
    EXPECT_EQ(commands(), (std::vector<std::string>{"1 2", "1 3", "1 2", "1 2", "3 2"}));
    EXPECT_EQ(p.ui.openPath, 1);
    EXPECT_TRUE(ui::isAvailable(p.ui, 4));
}

TEST_F(ScriptTest, HintsFollowTheDelayOption)
{
    if (!raster::createFonts(p.fonts))
        GTEST_SKIP() << "no interface fonts";
    struct Case {
        int option, before, due; // ticks to wait: still hidden, then shown
    } cases[] = {{0, 5, 9}, {1, 30, 32}, {3, 95, 98}};
    for (const Case& c : cases) {
        SCOPED_TRACE("hint option " + std::to_string(c.option));
        p.settings.hintOption = std::int16_t(c.option);
        ASSERT_TRUE(base::openTrace(p.trace, tracePath));
        std::string d = dir.string() + "/";
        std::ostringstream script;
        script << "move 280 30\nwait " << c.before << "\ndump " << d << "early.bmp\nwait " << c.due - c.before
               << "\ndump " << d << "due.bmp\nwait 40\ndump " << d << "later.bmp\nmove 500 500\nmove 560 30\n"
               << "wait " << c.due - 1 << "\ndump " << d << "other.bmp\n";
        EXPECT_EQ(run(script.str()), 0);
        EXPECT_EQ(hintPixels("early.bmp"), 0);
        EXPECT_GT(hintPixels("due.bmp"), 0);
        EXPECT_GT(hintPixels("later.bmp"), 0); // stays up while the pointer rests
        EXPECT_EQ(hintPixels("other.bmp"), 0); // a new button starts its own delay
    }
    p.settings.hintOption = 5;
    ASSERT_TRUE(base::openTrace(p.trace, tracePath));
    EXPECT_EQ(run("move 280 30\nwait 300\ndump " + dir.string() + "/off.bmp\n"), 0);
    EXPECT_EQ(hintPixels("off.bmp"), 0);
    raster::destroyFonts(p.fonts);
}

} // namespace
