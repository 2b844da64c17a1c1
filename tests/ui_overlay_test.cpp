// Overlays that can be read: message boxes and help pages stand on an opaque panel over
// a veiled screen (nothing of a busy picture or the buttons beneath shows through), the
// error box's text stands out from its panel, and hints stand in a panel inside the
// screen, never over the button they describe.
#include "ui_fixture.h"

#include "raster/colour.h"
#include "raster/overlay_panel.h"
#include "ui/hints.h"
#include "ui/message_box.h"

#include <fstream>

namespace {

using uitest::UiTest;

struct OverlayTest : UiTest {
    void SetUp() override
    {
        UiTest::SetUp();
        fonts = openFonts();
        std::ofstream help(dir / "th01.dat", std::ios::binary);
        help << "!01\r\nHelp title\r\nThe first line of the page\r\nThe second line\r\n";
        // Buttons under where the boxes open, so that their frames and captions could show.
        load("0,0,0,0,0,0,0", {{.column = 20, .row = 22, .width = 44, .height = 3, .caption = 1},
                               {.column = 24, .row = 28, .width = 36, .height = 4, .caption = 1},
                               {.column = 30, .row = 34, .width = 24, .height = 3, .caption = 1}});
    }
    // A busy screen: stripes of two colours, vertical or horizontal.
    void paintBusy(bool vertical)
    {
        raster::Surface& s = p.surfaces.screen;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) {
                int band = (vertical ? x : y) / 3 % 2;
                raster::writePixel(s, x, y,
                                   vertical ? (band ? raster::rgb(250, 20, 40) : raster::rgb(10, 230, 90))
                                            : (band ? raster::rgb(30, 40, 250) : raster::rgb(250, 240, 20)));
            }
        raster::blockCopy(p.surfaces.back, 0, 0, 1024, 768, s, 0, 0);
        ui::paintOverlays(p);
    }
    std::vector<raster::Colour> pixels(raster::Rect r) const
    {
        std::vector<raster::Colour> out;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                out.push_back(raster::readPixel(p.surfaces.back, x, y));
        return out;
    }
    static raster::Colour veiled(raster::Colour c)
    {
        auto m = [](int v, int b) { return (v * raster::kVeilStrength + b * (256 - raster::kVeilStrength)) / 256; };
        raster::Colour v = raster::kVeilColour;
        return raster::rgb(m(raster::red(v), raster::red(c)), m(raster::green(v), raster::green(c)),
                           m(raster::blue(v), raster::blue(c)));
    }
    // The colour in the rectangle that stands out most from the given one.
    raster::Colour mostContrasting(raster::Rect r, raster::Colour against) const
    {
        raster::Colour best = against;
        for (raster::Colour c : pixels(r))
            if (raster::contrastRatio(c, against) > raster::contrastRatio(best, against))
                best = c;
        return best;
    }
    bool fonts = false;
};

TEST_F(OverlayTest, BoxesAndHelpPagesAreOpaqueOverABusyScreenWhichIsVeiled)
{
    struct Case {
        const char* what;
        void (*open)(Program&);
        raster::Rect inside; // well within the panel, text included
    } cases[] = {
        {"notice", [](Program& p) { ui::showNotice(p, 2, 0); }, {280, 296, 464, 176}},
        {"question", [](Program& p) { ui::showQuestion(p, 1, 2, 35, 0, 0, 1); }, {280, 296, 464, 176}},
        {"error", [](Program& p) { ui::showErrorBox(p, 0, 47, 0); }, {280, 296, 464, 176}},
        {"help page", [](Program& p) { ui::showHelpPage(p, 1); }, {480, 320, 64, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open(p);
        ASSERT_NE(p.shell.messageBoxState, 0);
        paintBusy(true);
        std::vector<raster::Colour> first = pixels(c.inside);
        // Away from the panel the screen is there, dimmed by the veil.
        EXPECT_EQ(raster::readPixel(p.surfaces.back, 20, 700), veiled(raster::readPixel(p.surfaces.screen, 20, 700)));
        paintBusy(false);
        EXPECT_EQ(raster::readPixel(p.surfaces.back, 20, 700), veiled(raster::readPixel(p.surfaces.screen, 20, 700)));
        // Whatever lies beneath, the panel shows the same pixels: nothing shows through.
        EXPECT_EQ(pixels(c.inside), first);
        p.shell.messageBoxState = 0;
    }
}

TEST_F(OverlayTest, BoxTextStandsOutFromItsPanelWhateverTheThemeColours)
{
    if (!fonts)
        GTEST_SKIP() << "no interface fonts";
    raster::Rect line = {272, 338, 480, 20}; // the one line of a short message
    struct Case {
        const char* what;
        raster::Colour text;
        bool error;
    } cases[] = {
        {"error box", raster::rgb(250, 250, 250), true},
        {"error box, a red text colour", raster::rgb(255, 40, 40), true},
        {"notice", raster::rgb(250, 250, 250), false},
        {"notice, text in the panel colour", raster::rgb(40, 80, 120), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.ui.theme.text = c.text;
        if (c.error)
            ui::showErrorBox(p, 0, 47, 0);
        else
            ui::showNotice(p, 2, 0);
        paintBusy(true);
        raster::Colour panel = raster::readPixel(p.surfaces.back, 290, 348);
        EXPECT_GE(raster::contrastRatio(mostContrasting(line, panel), panel), raster::kReadableRatio);
        if (c.error) {
            EXPECT_GT(raster::red(panel), raster::green(panel) + 40); // still a red panel
        }
    }
}

// Hints over a table of buttons and pointer positions: inside the screen, clear of the
// hovered button and its highlight, in the bottom-left bar when that place is free.
TEST_F(OverlayTest, HintsStayOnTheScreenAndOffTheButtonTheyDescribe)
{
    load("0,0,0,0,0,0,0", {
                              {.column = 0, .row = 0, .width = 10, .height = 3},   // 1 top-left corner
                              {.column = 74, .row = 0, .width = 10, .height = 3},  // 2 top-right corner
                              {.column = 0, .row = 61, .width = 8, .height = 3},   // 3 bottom-left, on the bar
                              {.column = 76, .row = 61, .width = 8, .height = 3},  // 4 bottom-right corner
                              {.column = 30, .row = 20, .width = 24, .height = 4}, // 5 middle
                              {.column = 0, .row = 4, .width = 6, .height = 56},   // 6 tall, at the left edge
                              {.column = 2, .row = 4, .width = 80, .height = 56},  // 7 nearly the whole screen
                          });
    struct Case {
        int button;
        int x, y; // the pointer
        int width; // of the hint text
    } cases[] = {
        {1, 10, 5, 200},   {1, 120, 30, 600},  {2, 1016, 2, 300}, {2, 900, 20, 1000}, {3, 10, 760, 200},
        {3, 100, 740, 400}, {4, 1020, 766, 250}, {4, 930, 740, 80}, {5, 400, 250, 300}, {5, 640, 287, 700},
        {6, 20, 60, 200},  {6, 60, 700, 350},  {7, 500, 400, 300}, {7, 40, 60, 150},  {7, 1000, 700, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button) + " at " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        raster::Rect r = ui::hintPanelRect(p.ui, c.button, c.width, c.x, c.y);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, 1024);
        EXPECT_LE(r.y + r.height, 768);
        EXPECT_GE(r.width, std::min(c.width, 1000));
        raster::Rect b = ui::buttonRect(p.ui.buttons[c.button]);
        b = {b.x - 6, b.y - 6, b.width + 12, b.height + 12}; // with the highlight
        bool apart = r.x >= b.x + b.width || b.x >= r.x + r.width || r.y >= b.y + b.height ||
                     b.y >= r.y + r.height;
        EXPECT_TRUE(apart) << "hint " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
    // With nothing at the bottom-left the hint stands in the bar there.
    load("0,0,0,0,0,0,0", {{.column = 30, .row = 20, .width = 24, .height = 4}});
    raster::Rect bar = ui::hintPanelRect(p.ui, 1, 200, 400, 250);
    EXPECT_EQ(bar.x, 4);
    EXPECT_EQ(bar.y + bar.height, 764);
}

TEST_F(OverlayTest, AHintIsDrawnOnAPanelOverWhatLiesBelow)
{
    if (!fonts)
        GTEST_SKIP() << "no interface fonts";
    load("0,0,0,0,0,0,0", {{.column = 30, .row = 20, .width = 24, .height = 4, .hint = 1},
                           {.column = 0, .row = 61, .width = 8, .height = 3}});
    move(centreX(1), centreY(1));
    ticks(12);
    int width = raster::textWidth(p.fonts, 6, p.ui.hintText);
    raster::Rect r = ui::hintPanelRect(p.ui, 1, width, centreX(1), centreY(1));
    paintBusy(true);
    std::vector<raster::Colour> first = pixels(r);
    paintBusy(false);
    EXPECT_EQ(pixels(r), first);
    EXPECT_GT(std::count(first.begin(), first.end(), p.ui.theme.hint), 0); // the text, in the hint colour
}

} // namespace
