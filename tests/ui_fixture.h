// Shared set-up of the widget-layer tests: the program fixture with a data folder of
// its own where each test writes its fixture layouts, and a menu screen that records
// the commands it receives. Events go through the real frame loop.
#pragma once

#include "app/shell.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "platform/headless_host.h"
#include "program_fixture.h"
#include "ui/layout.h"
#include "ui/widget_layer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace uitest {

// One button line of a layout file, with the fields named; 3 is a caption button.
struct ButtonLine {
    // The fields stand in the order of the file's 28 columns, and designated initialisers must
    // name them in this same order. The defaults give an enabled, visible caption button of 4 x 2
    // cells at the grid's top left corner, so a test spells out just what it is about.
    int kind = 3, column = 0, row = 0, width = 4, height = 2, caption = 0;
    int faceX = 0, faceY = 0, disabledFaceX = 0, disabledFaceY = 0;
    int radio = 0, disabled = 0, hidden = 0, doubleClick = 0, submenu = 0, menuPath = 0, offset = 0;
    int shortcut = 0, alwaysActive = 0, tabGroup = 0, valueKind = 0, maximum1 = 0, maximum2 = 0;
    int step = 0, jump = 0, span = 0, item = 0, hint = 0;
};

// Joins the numbers with tabs, without a tab at the end and without a line end: {3, 1, 2} gives
// "3", tab, "1", tab, "2".
inline std::string fieldsLine(const std::vector<long>& fields)
{
    std::string s;
    for (std::size_t i = 0; i < fields.size(); ++i)
        s += (i ? "\t" : "") + std::to_string(fields[i]);
    return s;
}

// The position in this list is the field number in the file: caption is field 6, submenu 15,
// maximum1 22 and hint 28. A member added or moved in ButtonLine has to be placed here by hand.
inline std::string buttonLine(const ButtonLine& b)
{
    return fieldsLine(
        {b.kind,     b.column,        b.row,           b.width,    b.height,       b.caption,  b.faceX,
         b.faceY,    b.disabledFaceX, b.disabledFaceY, b.radio,    b.disabled,     b.hidden,   b.doubleClick,
         b.submenu,  b.menuPath,      b.offset,        b.shortcut, b.alwaysActive, b.tabGroup, b.valueKind,
         b.maximum1, b.maximum2,      b.step,          b.jump,     b.span,         b.item,     b.hint});
}

// The handlers that fill this list are lambdas without captures, so it has to be a global. The
// first number is the kind of action (1 command, 2 double click, 3 secondary), the second the
// button.
inline std::vector<std::string> gSeen; // commands the test screen received: "1 5", "2 3", "3 7"

constexpr int kTestScreen = 20;
// Default layout number of load and loadLines, which makes the file tm90.dat.
constexpr int kLayout = 90;

struct UiTest : programtest::ProgramTest {
    // The temporary data folder lets tests write layout files freely. Without the program's own
    // strings, captions and hints come from the small table parsed in SetUp.
    UiTest() : ProgramTest({.data = programtest::Data::Temporary, .strings = false}) {}

    void SetUp() override
    {
        // The list outlives a test, so commands left over from the one before must go.
        gSeen.clear();
        ProgramTest::SetUp();
        program::Handlers& h = program::screenHandlers(p, kTestScreen);
        h.command = [](Program&, int b) { gSeen.push_back("1 " + std::to_string(b)); };
        h.doubleClick = [](Program&, int b) { gSeen.push_back("2 " + std::to_string(b)); };
        h.secondary = [](Program&, int b) { gSeen.push_back("3 " + std::to_string(b)); };
        // The handlers above are registered for this screen number, so the shell has to be on it
        // before events are sent.
        p.shell.screenId = kTestScreen;
        // Each line is a number, a tab and the text. A button's caption n is string 1000 + n and
        // its hint n is string 2000 + n: caption 3 shows "Value @", hint 1 shows "Hint one".
        base::parseStringTable(p.strings, "37\t;report this\n1002\tOK\n1005\tCancel\n1008\tYes\n1009\tNo\n"
                                         "1001\tPlain\n1003\tValue @\n2001\tHint one\n2002\tHint two\n"
                                         "302\tOverwrite?\n335\tDelete @ files?;Sure?\n"
                                         "402\t!Menu overflow\n447\tName missing\n401\t@ to @\n");
        p.ui.theme.panel = raster::rgb(40, 80, 120);
        p.ui.theme.text = raster::rgb(250, 250, 250);
        p.ui.theme.caption = raster::rgb(20, 20, 20);
        p.ui.theme.hint = raster::rgb(255, 255, 0);
        p.ui.theme.shortcut = raster::rgb(0, 0, 200);
        p.ui.theme.emphasis = raster::rgb(255, 128, 0);
    }

    // Writes layout n (CR LF lines) and loads it.
    void load(const std::string& header, const std::vector<ButtonLine>& buttons, int n = kLayout)
    {
        std::vector<std::string> lines;
        for (const ButtonLine& b : buttons)
            lines.push_back(buttonLine(b));
        loadLines(header, lines, n);
    }

    // Takes raw lines, for instructions, short lines and damaged ones that ButtonLine cannot
    // express. An empty string writes the blank line that ends the button list.
    void loadLines(const std::string& header, const std::vector<std::string>& lines, int n = kLayout)
    {
        char name[32];
        // Two digits with a leading zero: layout 5 would be tm05.dat.
        std::snprintf(name, sizeof name, "tm%02d.dat", n);
        // Binary mode keeps the written CR LF as it is; text mode on Windows would turn it into CR
        // CR LF.
        std::ofstream out(dir / name, std::ios::binary);
        out << header << "\r\n";
        for (const std::string& l : lines)
            out << l << "\r\n";
        // Closing flushes the stream; loadLayout opens the file by itself and could otherwise find
        // it incomplete.
        out.close();
        ui::loadLayout(p, n);
    }

    // Button 1 is the left one and 2 the right one. The event is handled before this returns, but
    // a chosen button's command reaches gSeen in a later tick.
    void send(platform::EventKind kind, int x, int y, int button = 1, int clicks = 1)
    {
        platform::Event e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.button = button;
        e.clicks = clicks;
        app::handleEvent(p, e);
    }
    void move(int x, int y) { send(platform::EventKind::MouseMove, x, y); }
    void press(int x, int y, int button = 1) { send(platform::EventKind::MouseDown, x, y, button); }
    void release(int x, int y, int button = 1) { send(platform::EventKind::MouseUp, x, y, button); }
    void click(int x, int y, int button = 1)
    {
        press(x, y, button);
        release(x, y, button);
    }
    // The second press carries the click count 2. No tick runs between the clicks, so a test that
    // wants to see both commands has to send the steps itself.
    void doubleClick(int x, int y)
    {
        click(x, y);
        send(platform::EventKind::MouseDown, x, y, 1, 2);
        release(x, y);
    }
    void keyDown(int vk)
    {
        platform::Event e;
        e.kind = platform::EventKind::KeyDown;
        e.vk = vk;
        app::handleEvent(p, e);
    }
    void keyUp(int vk)
    {
        platform::Event e;
        e.kind = platform::EventKind::KeyUp;
        e.vk = vk;
        app::handleEvent(p, e);
    }
    void key(int vk)
    {
        keyDown(vk);
        keyUp(vk);
    }
    // Direction 1 goes to the header's wheel-up button, -1 to its wheel-down button.
    void wheel(int direction)
    {
        platform::Event e;
        e.kind = platform::EventKind::Wheel;
        e.wheel = direction;
        app::handleEvent(p, e);
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            app::tick(p);
    }
    // Commands seen since the last call.
    std::vector<std::string> seen()
    {
        // The swap leaves gSeen empty, so each check sees just the commands since the previous
        // one.
        std::vector<std::string> s;
        s.swap(gSeen);
        return s;
    }

    // The centre of a cell rectangle, in back-buffer pixels.
    static int cx(int column, int width = 1) { return 8 + 12 * column + 6 * width; }
    // Rows start at pixel 0, while columns start after a margin of 8. A 4 x 2 button at column 2,
    // row 2 has its centre at x = 8 + 24 + 24 = 56 and y = 24 + 12 = 36.
    static int cy(int row, int height = 1) { return 12 * row + 6 * height; }
    // Reads the place from the loaded layout, so load must come first. Button numbers start at 1,
    // in the order of the lines.
    int centreX(int b) const { return cx(p.ui.buttons[b].column, p.ui.buttons[b].width); }
    int centreY(int b) const { return cy(p.ui.buttons[b].row, p.ui.buttons[b].height); }
    void clickButton(int b) { click(centreX(b), centreY(b)); }
};

using Seen = std::vector<std::string>;

} // namespace uitest
