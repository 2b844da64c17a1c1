// The colour picker: its palettes, fields and sliders as arithmetic, and mode 3 in the
// program with the real layouts 9 to 11 — ways, choices, number entry, confirm, cancel
// and the hand-back to the calling screen.
#include "app/shell.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "colour/picker.h"
#include "platform/headless_host.h"
#include "program_fixture.h"
#include "raster/colour.h"
#include "ui/layout.h"
#include "menu/menu_screens.h"
#include "ui/text_field.h"
#include "ui/theme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

using raster::rgb;

// The hue and saturation cells at the top of each palette may differ, but the last row must hold
// greys in even steps, so black and white can be picked from every type.
TEST(PickerPalette, EveryTypeEndsInAGreyRampFromBlackToWhite)
{
    // Indexed by type - 1, as palette types are numbered from 1.
    const colour::GridSize expected[colour::kPaletteTypes] = {{21, 21}, {24, 22}, {16, 17}, {18, 13},
                                                              {27, 28}, {27, 28}, {27, 28}};
    for (int type = 1; type <= colour::kPaletteTypes; ++type) {
        colour::GridSize size = colour::paletteSize(type);
        ASSERT_EQ(size.columns, expected[type - 1].columns) << type;
        ASSERT_EQ(size.rows, expected[type - 1].rows) << type;
        int last = size.rows - 1;
        EXPECT_EQ(colour::paletteCell(type, 0, last), rgb(0, 0, 0)) << type;
        EXPECT_EQ(colour::paletteCell(type, size.columns - 1, last), rgb(255, 255, 255)) << type;
        for (int c = 0; c < size.columns; ++c) {
            // Integer division, so the steps are cut down and not rounded: with 21 columns, column
            // 1 gives 255 / 20 = 12. A palette that rounded would give 13 and fail here.
            int grey = 255 * c / (size.columns - 1);
            EXPECT_EQ(colour::paletteCell(type, c, last), rgb(grey, grey, grey)) << type << " " << c;
        }
    }
    // A type below 1 has an empty grid, so a loop over its size does nothing.
    EXPECT_EQ(colour::paletteSize(0).columns, 0);
    EXPECT_EQ(colour::paletteCell(4, 18, 0), 0u); // outside the grid
}

TEST(PickerPalette, SafeColoursAreTheMultiplesOf51)
{
    // Twelve rows of 18 cells make 216, which is also 6 x 6 x 6, the number of colours whose
    // components are all one of 0, 51, 102, 153, 204 and 255. Row 12, the grey ramp, is left out
    // because its steps of 15 are not multiples of 51.
    std::set<raster::Colour> seen;
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 18; ++c) {
            raster::Colour cell = colour::paletteCell(4, c, r);
            for (int v : {raster::red(cell), raster::green(cell), raster::blue(cell)})
                EXPECT_EQ(v % 51, 0) << c << "," << r;
            seen.insert(cell);
        }
    // A full count of distinct colours means no cell repeats another, so together with the check
    // above each combination occurs exactly once.
    EXPECT_EQ(seen.size(), 216u);
}

// Single cells are traced by hand. For type 1, cell (9, 5): 9 / 7 = 1 and 5 / 4 = 1 give hue 64, 9
// mod 7 = 2 gives lightness 96, and 5 mod 4 = 1 gives saturation 180.
TEST(PickerPalette, HlsCellsFollowTheirRows)
{
    // Type 1: hue 16 x (c / 7 + 3 x (r / 4)), lightness 24 x (c mod 7 + 2), saturation 60 x (4 - r mod 4).
    EXPECT_EQ(colour::paletteCell(1, 9, 5), raster::hlsToRgb(16 * (1 + 3), 24 * 4, 60 * 3));
    // Type 2, third block: hue 30 x (c mod 8) at saturation 40 from column 16.
    EXPECT_EQ(colour::paletteCell(2, 17, 15), raster::hlsToRgb(30, 24 * 7, 40));
    // Types 5 to 7 put the major component in blocks of 9 x 9.
    EXPECT_EQ(colour::paletteCell(5, 10, 20), rgb(255 * 7 / 8, 255 / 8, 255 * 2 / 8));
    // In cell (10, 20) the block is 10 / 9 + 3 x (20 / 9) = 7, and inside it the column is 1 and
    // the row 2. The three types differ only in which component takes the block number: red, green
    // or blue.
    EXPECT_EQ(colour::paletteCell(6, 10, 20), rgb(255 / 8, 255 * 7 / 8, 255 * 2 / 8));
    EXPECT_EQ(colour::paletteCell(7, 10, 20), rgb(255 / 8, 255 * 2 / 8, 255 * 7 / 8));
}

TEST(PickerPalette, TheNearestCellPrefersTheLastOfEqualOnes)
{
    // White stands in the grid at (17, 11) and again at the end of the grey row.
    colour::Cell white = colour::nearestCell(4, rgb(255, 255, 255));
    // The search must let a later cell replace an earlier one at the same distance. Keeping the
    // first match would leave the marker at row 11.
    EXPECT_EQ(white.column, 17);
    EXPECT_EQ(white.row, 12);
    colour::Cell near = colour::nearestCell(4, rgb(100, 2, 160));
    // Each component goes to its closest multiple of 51: 100 to 102, 2 to 0 and 160 to 153.
    EXPECT_EQ(colour::paletteCell(4, near.column, near.row), rgb(102, 0, 153));
}

TEST(PickerColour, RgbAndHlsChangesKeepEachOther)
{
    colour::PickerColour pc = colour::pickerColourOf(rgb(10, 200, 30));
    // A grey has no hue of its own, so the entered 100 survives only because the HLS values are
    // stored beside the RGB ones and not worked out again from the colour.
    colour::setHls(pc, 100, 120, 0); // a grey, but the entered hue stays
    EXPECT_EQ(pc.colour, rgb(pc.red, pc.red, pc.red));
    EXPECT_EQ(pc.hue, 100);
    // The other direction does work HLS out afresh, which drops the hue of 100 kept until now.
    colour::setRgb(pc, 90, 90, 90); // equal components: hue 0
    EXPECT_EQ(pc.hue, 0);
    EXPECT_EQ(pc.saturation, 0);
    colour::setRgb(pc, 300, -5, 128); // clamped
    EXPECT_EQ(pc.colour, rgb(255, 0, 128));
}

TEST(PickerField, APointSetsTheComponentsOfItsAxes)
{
    colour::PickerColour pc = colour::pickerColourOf(rgb(40, 60, 200));
    int lightness = pc.lightness;
    // For pair 1 the x axis is hue and the y axis saturation, counted from the bottom: y = 0 is
    // the full 240. Lightness belongs to the strip and must stay untouched.
    colour::chooseFieldPoint(pc, 1, 80, 0);
    EXPECT_EQ(pc.hue, 80);
    EXPECT_EQ(pc.saturation, 240);
    EXPECT_EQ(pc.lightness, lightness);
    EXPECT_EQ(pc.colour, raster::hlsToRgb(80, lightness, 240));
}

TEST(PickerField, MarkersStandWhereThePointsWereChosen)
{
    struct Case {
        int pair, x, y, k;
    };
    // Pairs 1 to 3 work on HLS with values up to 240, pairs 4 to 6 on RGB with values up to 255.
    // The points are uneven on purpose of telling the axes apart: swapped x, y or k would not read
    // back.
    const Case cases[] = {{1, 30, 50, 70}, {2, 200, 10, 100}, {3, 17, 99, 155},
                          {4, 12, 250, 3}, {5, 128, 64, 32}, {6, 255, 0, 77}};
    for (const Case& c : cases) {
        colour::PickerColour pc = colour::pickerColourOf(rgb(120, 90, 60));
        // Strip and field are set by separate calls, and reading all three positions back shows
        // that neither call disturbs what the other one set.
        colour::chooseStripPoint(pc, c.pair, c.k);
        colour::chooseFieldPoint(pc, c.pair, c.x, c.y);
        colour::FieldMarks m = colour::fieldMarks(c.pair, pc);
        EXPECT_EQ(m.x, c.x) << c.pair;
        EXPECT_EQ(m.y, c.y) << c.pair;
        EXPECT_EQ(m.k, c.k) << c.pair;
        // The field shows the chosen colour under its marker.
        if (c.pair >= 4) {
            EXPECT_EQ(colour::fieldColour(c.pair, m.x, m.y, pc), pc.colour) << c.pair;
        }
    }
    // The sizes count both ends: 0 to 240 is 241 values, 0 to 255 is 256.
    EXPECT_EQ(colour::fieldSize(3), 241);
    EXPECT_EQ(colour::fieldSize(4), 256);
}

TEST(PickerSliders, HueAndSaturationKnobsStayForBlackAndWhite)
{
    for (raster::Colour c : {rgb(0, 0, 0), rgb(255, 255, 255)}) {
        colour::PickerColour pc = colour::pickerColourOf(c);
        // Sliders 3, 4 and 5 are hue, lightness and saturation. Black and white look the same at
        // any hue or saturation, so only the lightness knob has a position to follow.
        EXPECT_FALSE(colour::sliderKnobFollows(3, pc));
        EXPECT_FALSE(colour::sliderKnobFollows(5, pc));
        EXPECT_TRUE(colour::sliderKnobFollows(4, pc));
    }
    // A middle grey has no hue either, yet its knob follows: the exception is for pure black and
    // white, not for every grey.
    EXPECT_TRUE(colour::sliderKnobFollows(3, colour::pickerColourOf(rgb(128, 128, 128))));
    // The saturation gradient starts grey whatever the hue, and the lightness one black.
    colour::PickerColour pc = colour::pickerColourOf(rgb(200, 0, 0));
    raster::Colour grey = colour::sliderColour(5, 0, pc);
    EXPECT_EQ(raster::red(grey), raster::green(grey));
    EXPECT_EQ(raster::green(grey), raster::blue(grey));
    EXPECT_EQ(colour::sliderColour(4, 0, pc), rgb(0, 0, 0));
    // Hue 80 is a third of the 240 circle, pure green. The current colour is a darker red, so the
    // hue gradient does not take over its lightness.
    EXPECT_EQ(colour::sliderColour(3, 80, pc), rgb(0, 255, 0));
}

// ---- Mode 3 in the program --------------------------------------------------------------

constexpr int kCaller = 2; // a stand-in for a screen that opens the picker
// The start handler below captures nothing, so what it records lives outside the fixture.
int gCallerStarts = 0;
int gKindAtStart = 0;

// The theme's parts-picture cache goes to the user folder.
struct PickerModeTest : programtest::ProgramTest {
    PickerModeTest() : ProgramTest({.user = true, .theme = 0}) {}

    void SetUp() override
    {
        ProgramTest::SetUp();
        gCallerStarts = 0;
        // The kind is copied at the moment the caller starts, which lets the tests show that the
        // picker had written its result before handing control back.
        program::screenHandlers(p, kCaller).start = [](Program& q, int) {
            ++gCallerStarts;
            gKindAtStart = q.picker.result.returnKind;
            ui::loadLayout(q, 0);
        };
        colour::registerPicker(p.screens);
        program::goToScreen(p, kCaller);
        // Entering the caller is a start too. Clearing the count here leaves only restarts that
        // the picker causes.
        gCallerStarts = 0;
    }

    // The colour and kind travel in the request, not in the command, so the request must be filled
    // before the command loop runs.
    void open(raster::Colour c, int kind = 5)
    {
        p.picker.request = {std::int16_t(kind), c};
        program::postCommand(p, 9, colour::kPickColour);
        app::runCommandLoop(p);
    }
    void click(int b)
    {
        const ui::Button& k = p.ui.buttons[b];
        platform::Event e;
        // The middle of the button: cells are 12 pixels wide and columns begin at x = 8. Column 10
        // with width 4 covers 128 to 176, so the click lands at 152. It is worked out before any
        // event, as a click may load another layout.
        e.x = 8 + 12 * k.column + 6 * k.width;
        e.y = 12 * k.row + 6 * k.height;
        e.button = 1;
        e.kind = platform::EventKind::MouseDown;
        app::handleEvent(p, e);
        e.kind = platform::EventKind::MouseUp;
        app::handleEvent(p, e);
        app::tick(p);
    }
    // Types a number into field b and accepts it.
    void enter(int b, const char* text)
    {
        click(b);
        // An ASSERT inside a helper leaves only the helper, so after a failure here the calling
        // test still goes on.
        ASSERT_EQ(ui::activeTextField(p), b);
        ui::showOrHideTextInput(p);
        ui::textFieldText(p, text);
        ASSERT_TRUE(ui::acceptTextEntry(p));
        app::runCommandLoop(p);
    }
    raster::Colour current() { return colour::picker(p).current.colour; }
};

TEST_F(PickerModeTest, OpensOverTheCallerInTheRememberedWay)
{
    // Ways 1, 2 and 3 use layouts 9, 10 and 11. Button numbers belong to the layout, so each test
    // that clicks by number depends on the way chosen here.
    p.settings.pickerSetting1 = 2;
    // A plain known colour under the picker makes the restored picture recognisable from one
    // pixel.
    raster::fillRect(p.surfaces.screen, 0, 0, 1024, 768, rgb(9, 9, 9));
    open(rgb(1, 2, 3));
    EXPECT_EQ(p.shell.mode, app::kModePicker);
    EXPECT_EQ(p.ui.layoutNumber, 10);
    EXPECT_EQ(current(), rgb(1, 2, 3));
    EXPECT_EQ(p.ui.buttons[5].displayText, "R:1");
    // The caller's picture comes back when the picker closes.
    click(11);
    EXPECT_EQ(raster::readPixel(p.surfaces.screen, 5, 5), rgb(9, 9, 9));
}

TEST_F(PickerModeTest, AnotherPurposeIsRefused)
{
    p.picker.request.colour = rgb(1, 2, 3);
    // Purpose 7 in place of kPickColour. The request is filled in as usual, so the purpose alone
    // can be what stops the picker from opening.
    program::postCommand(p, 9, 7);
    app::runCommandLoop(p);
    EXPECT_EQ(p.shell.mode, app::kModeMenu);
    EXPECT_EQ(p.shell.screenId, kCaller);
}

TEST_F(PickerModeTest, ASecondOpenWhilePickingKeepsTheCallersPicture)
{
    raster::fillRect(p.surfaces.screen, 0, 0, 1024, 768, rgb(9, 9, 9));
    open(rgb(1, 2, 3));
    // The second request must change neither the colour nor the saved picture. Saving again now
    // would store the picker itself, and cancelling would bring that back instead of the caller.
    open(rgb(4, 5, 6));
    EXPECT_EQ(current(), rgb(1, 2, 3));
    click(11); // cancel
    EXPECT_EQ(raster::readPixel(p.surfaces.screen, 5, 5), rgb(9, 9, 9));
}

TEST_F(PickerModeTest, ConfirmHandsTheColourBackAndRestartsTheCaller)
{
    p.settings.pickerSetting1 = 3;
    open(rgb(10, 20, 30));
    // In layout 11 the number fields for red, green and blue are 4, 6 and 8, and those for hue,
    // lightness and saturation are 10, 12 and 14.
    enter(4, "255");
    enter(6, "255");
    enter(8, "255");
    EXPECT_EQ(current(), rgb(255, 255, 255));
    click(17);
    EXPECT_EQ(p.shell.mode, app::kModeMenu);
    EXPECT_EQ(gCallerStarts, 1);
    EXPECT_EQ(gKindAtStart, 5);
    EXPECT_EQ(p.picker.result.colour, rgb(255, 255, 255));
    EXPECT_FALSE(colour::picker(p).cancelled);
}

TEST_F(PickerModeTest, CancelNegatesTheKindAndKeepsThePickedColour)
{
    p.settings.pickerSetting1 = 3;
    open(rgb(10, 20, 30));
    enter(4, "200");
    ASSERT_EQ(current(), rgb(200, 20, 30));
    click(18);
    // The sign tells the caller how the picker ended: kind 5 comes back as 5 when confirmed and as
    // -5 when cancelled.
    EXPECT_EQ(gKindAtStart, -5);
    // The colour from the request, not the 200 typed in since.
    EXPECT_EQ(p.picker.result.colour, rgb(10, 20, 30));
    EXPECT_TRUE(colour::picker(p).cancelled);
}

TEST_F(PickerModeTest, WhiteLeavesTheHueAndSaturationKnobsWhereTheyWere)
{
    p.settings.pickerSetting1 = 3;
    open(rgb(200, 40, 40));
    int hue = p.ui.buttons[11].value1, saturation = p.ui.buttons[15].value1;
    // Without some saturation to begin with, a knob wrongly reset to 0 would go unnoticed below.
    ASSERT_GT(saturation, 0);
    enter(12, "240"); // lightness 240: white
    EXPECT_EQ(current(), rgb(255, 255, 255));
    EXPECT_EQ(p.ui.buttons[11].value1, hue);
    EXPECT_EQ(p.ui.buttons[15].value1, saturation);
    EXPECT_EQ(p.ui.buttons[13].value1, 240);
}

TEST_F(PickerModeTest, SaturationZeroGivesGreyWithTheEnteredHue)
{
    p.settings.pickerSetting1 = 3;
    open(rgb(200, 40, 40));
    enter(10, "100");
    enter(14, "0");
    colour::PickerColour pc = colour::picker(p).current;
    EXPECT_EQ(pc.red, pc.green);
    EXPECT_EQ(pc.green, pc.blue);
    // The grey's own hue would read 0, so the label must come from the entered value.
    EXPECT_EQ(p.ui.buttons[10].displayText, "H:100");
}

TEST_F(PickerModeTest, PaletteTypesAndCellsChooseColours)
{
    p.settings.pickerSetting1 = 1;
    open(rgb(0, 0, 0));
    click(4); // the type menu
    ASSERT_NE(p.ui.openPath, 0);
    click(15); // safe colours
    EXPECT_EQ(p.settings.pickerSetting2, 4);
    // The maxima are last indexes, one less than the 18 x 13 grid.
    EXPECT_EQ(p.ui.buttons[8].maximum1, 17);
    EXPECT_EQ(p.ui.buttons[8].maximum2, 12);
    // The marker stands on the last black cell, the start of the grey row.
    EXPECT_EQ(p.ui.buttons[8].value1, 0);
    EXPECT_EQ(p.ui.buttons[8].value2, 12);
    // A press on the palette's top-right corner picks cell (17, 0).
    const ui::Button& pad = p.ui.buttons[8];
    platform::Event e;
    // Eight pixels in from the right edge and, below, eight down from the top edge, which falls
    // inside the corner cell.
    e.x = 8 + 12 * pad.column + 12 * pad.width - 8;
    e.y = 12 * pad.row + 8;
    e.button = 1;
    e.kind = platform::EventKind::MouseDown;
    app::handleEvent(p, e);
    e.kind = platform::EventKind::MouseUp;
    app::handleEvent(p, e);
    app::tick(p);
    EXPECT_EQ(current(), colour::paletteCell(4, 17, 0));
    // Restore goes back to the colour the picker was opened with.
    click(9); // restore
    EXPECT_EQ(current(), rgb(0, 0, 0));
}

TEST_F(PickerModeTest, SwitchingWaysKeepsTheColourAndIsRemembered)
{
    p.settings.pickerSetting1 = 1;
    open(rgb(30, 60, 90));
    enter(5, "31");
    click(2);
    EXPECT_EQ(p.ui.layoutNumber, 10);
    // The way is remembered at the switch itself, without waiting for the picker to close.
    EXPECT_EQ(p.settings.pickerSetting1, 2);
    EXPECT_EQ(current(), rgb(31, 60, 90));
    click(4); // the axis menu
    click(16); // RG/B
    // Pair 4 puts red on the x axis, green on the y axis and blue on the strip, so the 31, 60 and
    // 90 show up unchanged as marker positions.
    EXPECT_EQ(p.settings.pickerSetting3, 4);
    EXPECT_EQ(p.ui.buttons[8].value1, 31);
    EXPECT_EQ(p.ui.buttons[8].value2, 60);
    EXPECT_EQ(p.ui.buttons[9].value1, 90);
    click(3);
    EXPECT_EQ(p.ui.layoutNumber, 11);
    EXPECT_EQ(p.ui.buttons[5].value1, 31);
}

TEST_F(PickerModeTest, SettingsOutOfRangeCountAsTheFirst)
{
    p.settings.pickerSetting1 = 9;
    // One setting is too high and the other too low. Both fall back to 1 and are not clamped to
    // the nearest valid value, which would turn way 9 into 3.
    p.settings.pickerSetting2 = -3;
    open(rgb(0, 0, 0));
    EXPECT_EQ(p.ui.layoutNumber, 9);
    EXPECT_EQ(colour::paletteType(p), 1);
}

} // namespace
