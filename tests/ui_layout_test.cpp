// Layout files and the hit grid: the file format and its limits, drawing
// instructions and backgrounds, overlap, hidden and disabled cells, "@" captions,
// focus validation and the show/hide toggle.
#include "ui_fixture.h"

#include "raster/bmp.h"
#include "ui/message_box.h"
#include "ui/submenu.h"

namespace {

using uitest::ButtonLine;
using uitest::UiTest;

struct LayoutTest : UiTest {
    // The grid is stored column by column, 64 rows each: cell (5, 5) is entry 5 * 64 + 5 = 325. A
    // cell holds the button's number, the negative number if it is disabled, or 0 where nothing
    // can be hit.
    int cell(int column, int row) const { return p.ui.grid[column * ui::kGridRows + row]; }
};

TEST_F(LayoutTest, ReadsTheHeaderAndStopsAtTheFirstEmptyLine)
{
    // Lines starting with 100 and 105 are drawing instructions and take no button number, so the
    // line with column 10 becomes button 2 although it is the fourth. The value 513 is 2 * 256 +
    // 1, so its low byte is 1 as well.
    loadLines("3,257,1,513,2,1,0", {uitest::buttonLine({.column = 1}), "100\t10\t10\t4\t4", "105\t1\t1\t1\t1",
                                    uitest::buttonLine({.column = 10}), uitest::buttonLine({.column = 20}),
                                    "", uitest::buttonLine({.column = 30})});
    const ui::LayoutHeader& h = p.ui.header;
    EXPECT_EQ(h.initialFocus, 3);
    EXPECT_TRUE(h.wrapHorizontal); // only the low byte counts: 257 is 1
    EXPECT_TRUE(h.wrapVertical);
    EXPECT_TRUE(h.keyboardStart);
    EXPECT_EQ(h.wheelUpButton, 2);
    EXPECT_EQ(h.wheelDownButton, 1);
    ASSERT_EQ(p.ui.buttonCount, 3); // instructions are not buttons; the line after the empty one is not read
    EXPECT_EQ(p.ui.buttons[2].column, 10);
    EXPECT_EQ(p.ui.buttons[3].column, 20);
    // The header's initial focus is a button number, counted without the instructions.
    EXPECT_EQ(p.ui.focus, 3);
    EXPECT_TRUE(p.ui.keyboardMode);
}

TEST_F(LayoutTest, ParsesFieldsWithTheCommonRules)
{
    // Short lines leave the rest 0; a minus anywhere negates; other characters are
    // ignored; fields past the 28th are dropped.
    std::string longLine = "11\t2\t3\t8\t2";
    // Appends fields 6 to 40: 50 in field 22, 7 in field 28 and 999 in those past the 28th. If an
    // extra field were taken in, 999 would show up in place of an expected value.
    for (int i = 6; i <= 40; ++i)
        longLine += "\t" + std::to_string(i == 22 ? 50 : i == 28 ? 7 : i > 28 ? 999 : 0);
    // Four lines, four rules: one that ends after the width, one with stray characters, the
    // overlong one, and one with 99999 in field 15, the submenu.
    loadLines("0,0,0,0,0,0,0", {"3\t1\t2\t3", "3\t4-\tx5\t2\t2", longLine,
                                "3\t0\t0\t2\t2\t0\t0\t0\t0\t0\t0\t0\t0"
                                "\t0\t99999"});
    ASSERT_EQ(p.ui.buttonCount, 4);
    EXPECT_EQ(p.ui.buttons[1].height, 0);
    // "4-" reads as -4, and "x5" in the next field reads as 5.
    EXPECT_EQ(p.ui.buttons[2].homeColumn, -4);
    EXPECT_EQ(p.ui.buttons[2].homeRow, 5);
    EXPECT_EQ(p.ui.buttons[3].maximum1, 50);
    EXPECT_EQ(p.ui.buttons[3].hintNumber, 7);
    EXPECT_EQ(p.ui.buttons[4].submenu, 0); // past 16 bits names no menu
}

// A damaged layout cannot make a screen allocate or draw past the grid: places and
// sizes are held to the 84 x 64 cells (a place may start up to one grid off the screen).
TEST_F(LayoutTest, PlacesAndSizesAreHeldToTheGrid)
{
    // The first button holds the extremes of a 16-bit number, the second values that are less far
    // out. The two instructions carry wild sizes as well: loading has to get through them, and
    // they do not count as buttons.
    loadLines("0,0,0,0,0,0,0", {uitest::buttonLine({.column = 32767, .row = -32768, .width = 32767, .height = 32767}),
                                uitest::buttonLine({.column = -500, .row = 900, .width = -3, .height = 70}),
                                "110\t999999999\t1\t1\t1\t1", "100\t-999999\t5\t99999\t99999"});
    ASSERT_EQ(p.ui.buttonCount, 2);
    const ui::Button& a = p.ui.buttons[1];
    // Column 32767 is held to 84 and row -32768 to -64, one full grid off the screen on either
    // side. Width and height become 84 and 64.
    EXPECT_EQ(a.column, ui::kGridColumns);
    EXPECT_EQ(a.row, -ui::kGridRows);
    EXPECT_EQ(a.width, ui::kGridColumns);
    EXPECT_EQ(a.height, ui::kGridRows);
    const ui::Button& b = p.ui.buttons[2];
    // Column -500 is held to -84 and row 900 to 64. A negative width becomes 0 rather than a
    // positive size, and the height of 70 is cut to 64.
    EXPECT_EQ(b.homeColumn, -ui::kGridColumns);
    EXPECT_EQ(b.homeRow, ui::kGridRows);
    EXPECT_EQ(b.width, 0);
    EXPECT_EQ(b.height, ui::kGridRows);
}

TEST_F(LayoutTest, KeepsAtMostTheLayoutLimitAndLeavesTheAnswerButtonsAlone)
{
    // Fills the answer buttons first. They live in the same array as the layout's buttons, so
    // their text and row show whether the 1100 lines below ran into them.
    ui::showNotice(p, 2, 0);
    std::string answer = p.ui.buttons[ui::kFirstAnswerButton].displayText;
    std::vector<ButtonLine> many(1100, ButtonLine{.column = 5, .row = 5, .width = 1, .height = 1});
    load("0,0,0,0,0,0,0", many);
    EXPECT_EQ(p.ui.buttonCount, ui::kLayoutButtonLimit);
    EXPECT_EQ(p.ui.buttons[ui::kFirstAnswerButton].displayText, answer);
    // The notice's own row; a layout line written over this button would have left 5 here.
    EXPECT_EQ(p.ui.buttons[ui::kFirstAnswerButton].row, 34);
    // The buttons lie on top of one another and the highest number wins, so the cell names the
    // last button that was kept.
    EXPECT_EQ(cell(5, 5), ui::kLayoutButtonLimit);
}

TEST_F(LayoutTest, AMissingFileGivesAScreenWithoutButtons)
{
    // No tm77.dat was written to the temporary folder. The layout number is still recorded, a
    // press is left unconsumed and the focus is 0, which stands for no button.
    ui::loadLayout(p, 77);
    EXPECT_EQ(p.ui.layoutNumber, 77);
    EXPECT_EQ(p.ui.buttonCount, 0);
    EXPECT_FALSE(ui::onLeftPress(p, 100, 100));
    EXPECT_EQ(p.ui.focus, 0);
}

TEST_F(LayoutTest, GridCellsFollowAvailabilityAndOrder)
{
    // Button 5 reaches past the lower right corner, so just columns 82 and 83 of rows 62 and 63
    // are on the grid. Button 6 covers columns -2 to 0 and keeps one cell, in column 0. Cells off
    // the grid must be left out, not wrapped into a neighbouring column.
    load("0,0,0,0,0,0,0", {
                              {.column = 0, .row = 0, .width = 6, .height = 4},               // 1
                              {.column = 4, .row = 2, .width = 4, .height = 4},               // 2 over 1
                              {.column = 10, .row = 0, .width = 2, .height = 2, .hidden = 1}, // 3
                              {.column = 14, .row = 0, .width = 2, .height = 2, .disabled = 1},
                              {.column = 82, .row = 62, .width = 5, .height = 5},  // 5 leaves the grid
                              {.column = -2, .row = 10, .width = 3, .height = 1},  // 6
                              {.column = 20, .row = 0, .width = 2, .height = 2, .menuPath = 1},
                          });
    EXPECT_EQ(cell(0, 0), 1);
    EXPECT_EQ(cell(4, 2), 2); // the higher number wins the overlap
    EXPECT_EQ(cell(5, 3), 2);
    EXPECT_EQ(cell(3, 3), 1);
    EXPECT_EQ(cell(10, 0), 0); // hidden
    EXPECT_EQ(cell(14, 1), -4); // disabled cells hold the negative number
    EXPECT_EQ(cell(83, 63), 5);
    EXPECT_EQ(cell(0, 10), 6);
    EXPECT_EQ(cell(1, 10), 0);
    EXPECT_EQ(cell(20, 0), 0); // on a closed submenu
    ui::openSubmenu(p, 0);     // nothing chosen: stays closed
    EXPECT_EQ(cell(20, 0), 0);

    // The hit test: x - 8 in cells, y in cells; the margin and the right strip are outside.
    EXPECT_EQ(ui::gridAt(p.ui, 8, 0), 1);
    // Pixel 7 lies in the left margin, one short of column 0.
    EXPECT_EQ(ui::gridAt(p.ui, 7, 0), 0);
    // (1015 - 8) / 12 is column 83 and 767 / 12 is row 63, the last cell. One pixel further right
    // would be column 84, which the grid does not have.
    EXPECT_EQ(ui::gridAt(p.ui, 1015, 767), 5);
    EXPECT_EQ(ui::gridAt(p.ui, 1016, 767), 0);
}

TEST_F(LayoutTest, ClicksOnDisabledButtonsAreSwallowed)
{
    int pressesSeen = 0;
    // The handler captures nothing, so it reaches the local counter through a static pointer. The
    // pointer is set in a separate statement because a static is initialised just once, even if
    // the test runs again.
    static int* counter = nullptr;
    counter = &pressesSeen;
    program::screenHandlers(p, uitest::kTestScreen).press = [](Program&, int, int, int) { ++*counter; };
    // Both buttons are out of use, but in different ways: the disabled one still holds its cells,
    // as negative numbers, while the hidden one holds none.
    load("0,0,0,0,0,0,0", {{.column = 2, .row = 2, .disabled = 1}, {.column = 20, .row = 2, .hidden = 1}});
    click(cx(3), cy(3));
    ticks(1);
    EXPECT_TRUE(seen().empty());
    EXPECT_EQ(pressesSeen, 0); // consumed by the disabled button
    click(cx(21), cy(3));
    EXPECT_EQ(pressesSeen, 1); // a hidden button is empty space: the screen gets the press
}

TEST_F(LayoutTest, CaptionsShowTheExtraTextInPlaceOfTheirFirstAt)
{
    // Caption 3 is "Value @" and caption 1 is "Plain", which has no "@" to replace.
    load("0,0,0,0,0,0,0", {{.caption = 3}, {.column = 10, .caption = 1}});
    // With no extra text yet, the "@" is replaced by nothing and the space before it stays.
    EXPECT_EQ(p.ui.buttons[1].displayText, "Value ");
    ui::setExtraNumber(p, 1, 12);
    EXPECT_EQ(p.ui.buttons[1].displayText, "Value 12");
    // A caption without "@" has no place for the extra text, so the display does not change.
    ui::setExtraText(p, 2, "ignored");
    EXPECT_EQ(p.ui.buttons[2].displayText, "Plain");
    // The first number is the button that receives: the shown text of button 2 becomes the extra
    // text of button 1 and fills its "@".
    ui::copyDisplayText(p, 1, 2);
    EXPECT_EQ(p.ui.buttons[1].displayText, "Value Plain");
    EXPECT_EQ(ui::extraText(p, 1), "Plain");
    EXPECT_EQ(ui::makeDisplayText("@", "12"), "12");
    // Just the first "@" is replaced; a later one stays in the caption as it is.
    EXPECT_EQ(ui::makeDisplayText("a@b@c", "X"), "aXb@c");
}

TEST_F(LayoutTest, FocusIsValidatedInItsOrder)
{
    // Button 1 is disabled in the file; buttons 2 to 4 are enabled.
    struct Case {
        // Each row first checks the focus after loading. Rows with a button to lose then focus it
        // and disable it. In the third row, falling back to 4 rather than 2 shows that the initial
        // focus comes before the first enabled button.
        const char* what;
        int initial;  // header field 1
        int atLoad;   // focus after loading
        int lose;     // focused, then disabled; 0 none
        int after;    // focus after the rebuild
    } cases[] = {
        {"the initial focus is taken", 3, 3, 0, 3},
        {"a disabled initial focus falls to the first enabled", 1, 2, 0, 2},
        {"a lost focus goes back to the initial focus", 4, 4, 3, 4},
        {"without an initial focus, to the first enabled", 0, 2, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Button 1 is disabled, so the first enabled button is 2.
        load(std::to_string(c.initial) + ",0,0,0,0,0,0",
             {{.column = 0, .disabled = 1}, {.column = 5}, {.column = 10}, {.column = 15}});
        EXPECT_EQ(p.ui.focus, c.atLoad);
        // The focus has to be on the button before it is disabled, or nothing would be lost. The
        // rebuild then finds the focus on an unusable button and picks a new one.
        if (c.lose != 0) {
            ui::setFocus(p, c.lose);
            ASSERT_EQ(p.ui.focus, c.lose);
            ui::enableButton(p, c.lose, false);
            ui::rebuildHitGrid(p, false);
        }
        EXPECT_EQ(p.ui.focus, c.after);
    }
}

TEST_F(LayoutTest, FocusReturnsToTheRememberedButtonOfAnOpenLevel)
{
    // The submenu value of one button is the menu path of those it reveals: 1 leads to buttons 2
    // and 3, and 0x21 to button 4. The initial focus is button 1, so ending on 3 shows that the
    // remembered focus was used.
    load("1,0,0,0,0,0,0", {
                              {.column = 0, .row = 0, .submenu = 1},          // 1 opens level 1
                              {.column = 0, .row = 4, .menuPath = 1},         // 2
                              {.column = 0, .row = 8, .submenu = 0x21, .menuPath = 1}, // 3 opens level 2
                              {.column = 10, .row = 0, .menuPath = 0x21},     // 4
                          });
    ui::openSubmenu(p, 1);
    // This focus is the one remembered when the next call opens level 2, so the order of these two
    // calls matters.
    ui::setFocus(p, 3);
    ui::openSubmenu(p, 3);
    ui::setFocus(p, 4);
    EXPECT_EQ(p.ui.depth, 2);
    // True means that a level was open and has been closed. The focus was on button 4, which is no
    // longer available, and needs a new place.
    ASSERT_TRUE(ui::closeSubmenuLevel(p)); // button 4 goes away
    EXPECT_EQ(p.ui.focus, 3);              // the focus saved when level 2 opened
}

TEST_F(LayoutTest, TheShowHideToggleKeepsButtonsTheScreenHid)
{
    // Button 1 is hidden by the layout itself, the other two by the toggle. The two reasons must
    // be kept apart, or the second toggle would reveal button 1 too.
    load("0,0,0,0,0,0,0", {{.column = 0, .hidden = 1}, {.column = 10}, {.column = 20}});
    ui::toggleAllButtons(p); // hide
    EXPECT_EQ(cell(10, 0), 0);
    EXPECT_EQ(cell(20, 0), 0);
    // With no button to be seen, none can hold the focus.
    EXPECT_EQ(p.ui.focus, 0);
    ui::toggleAllButtons(p); // show again
    EXPECT_EQ(cell(0, 0), 0); // the screen's own hidden button stays hidden
    EXPECT_EQ(cell(10, 0), 2);
    EXPECT_EQ(cell(20, 0), 3);
    EXPECT_EQ(p.ui.buttons[1].hidden, 1);
}

TEST_F(LayoutTest, RightDoubleClickInThePictureViewTogglesTheButtons)
{
    load("0,0,0,0,0,0,0", {{.column = 10}});
    // The gesture is tied to this mode and sub-mode, so both are set by hand before the events.
    p.shell.mode = app::kModeTryOn;
    p.shell.tryOnSubMode = 2;
    // A right press (button 2) with click count 2, at cell (40, 40), well away from the button at
    // columns 10 to 13. The first one hides the buttons, the second brings them back.
    send(platform::EventKind::MouseDown, cx(40), cy(40), 2, 2);
    EXPECT_EQ(cell(10, 0), 0);
    send(platform::EventKind::MouseDown, cx(40), cy(40), 2, 2);
    EXPECT_EQ(cell(10, 0), 1);
}

TEST_F(LayoutTest, DrawingInstructionsAndBackgroundsGoOntoTheScreenSurface)
{
    raster::Surfaces& s = p.surfaces;
    // A known ground, so that a changed pixel must come from the layout. The panel covers columns
    // and rows 10 to 13: cell 12 lies inside it and cell 30 outside. Dimming the rest does not
    // disturb the second check, since black stays black.
    raster::fillRect(s.screen, 0, 0, 1024, 768, raster::rgb(0, 0, 0));
    loadLines("0,0,0,0,0,0,0", {"100\t10\t10\t4\t4"});
    EXPECT_NE(raster::readPixel(s.screen, raster::cellX(12), raster::cellY(12)), raster::rgb(0, 0, 0));
    EXPECT_EQ(raster::readPixel(s.screen, raster::cellX(30), raster::cellY(30)), raster::rgb(0, 0, 0));

    // Background 1, the seventh header field, is painted from this 64 x 64 piece of the parts
    // surface. Giving the piece one plain colour lets a single pixel in the middle of the screen
    // prove it.
    raster::fillRect(s.parts, 984, 72, 64, 64, raster::rgb(1, 2, 3));
    loadLines("0,0,0,0,0,0,1", {});
    EXPECT_EQ(raster::readPixel(s.screen, 500, 400), raster::rgb(1, 2, 3));

    raster::Surface picture = raster::makeSurface(1024, 768);
    raster::fillRect(picture, 0, 0, 1024, 768, raster::rgb(9, 8, 7));
    // Background 5 is read from the bitmap file jd05.dat in the data folder, so the picture has to
    // be written before the layout is loaded.
    ASSERT_EQ(raster::writeBmpFile(dir / "jd05.dat", picture, 1024, 768), raster::BmpError::None);
    loadLines("0,0,0,0,0,0,5", {});
    EXPECT_EQ(raster::readPixel(s.screen, 500, 400), raster::rgb(9, 8, 7));
}

TEST_F(LayoutTest, APanelDimsTheRestOfTheScreenUnlessItsSixthFieldIsSet)
{
    struct Case {
        const char* line;
        bool dims;
    };
    // The sixth field counts from the 100. Left out or 0, the panel dims its surroundings; set to
    // 1, it leaves them alone.
    const Case cases[] = {{"100\t10\t10\t4\t4", true}, {"100\t10\t10\t4\t4\t0", true},
                          {"100\t10\t10\t4\t4\t1", false}};
    raster::Surfaces& s = p.surfaces;
    const raster::Colour grey = raster::rgb(120, 120, 120);
    raster::Colour inside[std::size(cases)] = {};
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        // Grey rather than black, because dimming black would not show. The ground is painted
        // afresh for each case, so one case's dimming cannot carry over into the next.
        raster::fillRect(s.screen, 0, 0, 1024, 768, grey);
        loadLines("0,0,0,0,0,0,0", {cases[n].line});
        bool dimmed = raster::readPixel(s.screen, raster::cellX(40), raster::cellY(40)) != grey;
        EXPECT_EQ(dimmed, cases[n].dims) << cases[n].line;
        inside[n] = raster::readPixel(s.screen, raster::cellX(12), raster::cellY(12));
        EXPECT_NE(inside[n], grey) << cases[n].line;
        // The first case is the reference: dimming may change the surroundings but not the panel.
        EXPECT_EQ(inside[n], inside[0]) << cases[n].line << ": the panel itself looks the same";
    }
}

TEST_F(LayoutTest, TheLayoutPictureIsDrawnAgainWithoutTouchingTheButtons)
{
    raster::Surfaces& s = p.surfaces;
    const raster::Colour grey = raster::rgb(120, 120, 120);
    raster::fillRect(s.screen, 0, 0, 1024, 768, grey);
    // The panel's sixth field is 1, so the ground outside it must still be plain grey after each
    // drawing.
    loadLines("2,0,0,0,0,0,0", {"100\t10\t10\t4\t4\t1", uitest::buttonLine({.column = 1}),
                                uitest::buttonLine({.column = 20})});
    raster::Colour panel = raster::readPixel(s.screen, raster::cellX(12), raster::cellY(12));
    // Moves the focus away from the header's button 2 and then disables that button. A full reload
    // would undo both, so the checks below can tell a redraw from a reload.
    ui::setFocus(p, 1);
    ui::enableButton(p, 2, false);
    // Wipes out the panel; its colour can then return only if the picture is really drawn again.
    raster::fillRect(s.screen, 0, 0, 1024, 768, grey);
    ui::drawLayoutPicture(p);
    EXPECT_EQ(raster::readPixel(s.screen, raster::cellX(12), raster::cellY(12)), panel);
    EXPECT_EQ(raster::readPixel(s.screen, raster::cellX(40), raster::cellY(40)), grey);
    EXPECT_EQ(p.ui.buttonCount, 2);
    EXPECT_EQ(p.ui.focus, 1);
    EXPECT_NE(p.ui.buttons[2].disabled, 0);
    EXPECT_EQ(p.ui.header.initialFocus, 2);
}

TEST_F(LayoutTest, LayoutZeroMeansNoLayout)
{
    // A working layout comes first, so that there is a button for layout 0 to clear away.
    load("0,0,0,0,0,0,0", {{.column = 2, .row = 2}});
    ui::loadLayout(p, 0);
    EXPECT_EQ(p.ui.layoutNumber, 0);
    // The press lands where the button used to be and is no longer consumed.
    EXPECT_FALSE(ui::onLeftPress(p, cx(3), cy(3)));
    EXPECT_FALSE(ui::onWheel(p, 1));
}

} // namespace
