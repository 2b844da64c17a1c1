// How buttons and overlays look, checked at chosen pixels against a parts picture
// whose pieces are each filled with their own colour: frames per state, the
// highlighted frame, faces, grey disabled faces, thumbs, the red error panel, hints.
#include "ui_fixture.h"

#include "ui/button_look.h"
#include "ui/message_box.h"

namespace {

using uitest::UiTest;

// Colour of the 6 x 6 frame piece at parts (x, y).
raster::Colour pieceColour(int x, int y) { return raster::rgb(x - 700, y - 700, 99); }

struct LookTest : UiTest {
    void SetUp() override
    {
        UiTest::SetUp();
        raster::Surface& parts = p.surfaces.parts;
        raster::fillRect(parts, 0, 0, raster::kPartsWidth, raster::kPartsHeight, raster::rgb(0, 0, 0));
        // Sixteen columns by four rows of pieces: x 720 to 810 and y 756 to 774 in steps of 6.
        // Since x goes into red and y into green, no two pieces share a colour.
        for (int x = 720; x < 816; x += 6)
            for (int y = 756; y < 780; y += 6)
                raster::fillRect(parts, x, y, 6, 6, pieceColour(x, y));
        // This block and the faces surface both cover (100, 200), so one face position can be
        // looked up in either and the colour shows which was used.
        raster::fillRect(parts, 100, 200, 200, 100, kPartsFace);
        raster::fillRect(p.surfaces.faces, 0, 0, 1024, 768, kSurfaceFace);
        raster::fillRect(parts, 624, 372, 84, 12, raster::rgb(0, 0, 0)); // masks: the whole piece shows
        raster::fillRect(parts, 624, 348, 84, 12, kThumb);
        raster::fillRect(p.surfaces.screen, 0, 0, 1024, 768, kScreen);
    }
    void paint()
    {
        // Copying the whole screen first wipes what an earlier paint left in the back buffer, so a
        // test can paint several times.
        raster::blockCopy(p.surfaces.back, 0, 0, 1024, 768, p.surfaces.screen, 0, 0);
        ui::paintOverlays(p);
    }
    raster::Colour at(int x, int y) const { return raster::readPixel(p.surfaces.back, x, y); }

    static constexpr raster::Colour kPartsFace = raster::rgb(10, 200, 30);
    static constexpr raster::Colour kSurfaceFace = raster::rgb(30, 60, 200);
    static constexpr raster::Colour kThumb = raster::rgb(250, 0, 250);
    static constexpr raster::Colour kScreen = raster::rgb(5, 5, 5);
};

TEST_F(LookTest, FramesComeFromThePiecesOfTheButtonsState)
{
    // Buttons at column 2, row 2, 6 x 4 cells: pixels x 32..103, y 24..71.
    struct Case {
        const char* what;
        // A cell is 12 pixels square and columns start at x = 8: column 2 gives 8 + 24 = 32, and 6
        // columns end at 32 + 72 - 1 = 103.
        uitest::ButtonLine line;
        int state;
        bool alternate;
    } cases[] = {
        {"normal", {.column = 2, .row = 2, .width = 6, .height = 4}, 0, false},
        {"radio selected", {.column = 2, .row = 2, .width = 6, .height = 4, .radio = 3}, 1, false},
        {"disabled", {.column = 2, .row = 2, .width = 6, .height = 4, .disabled = 1}, 3, false},
        {"double-click frame", {.column = 2, .row = 2, .width = 6, .height = 4, .doubleClick = 1}, 0, true},
        {"disabled double-click frame",
         {.column = 2, .row = 2, .width = 6, .height = 4, .disabled = 1, .doubleClick = 2}, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load("0,0,0,0,0,0,0", {c.line});
        // Group 3 gets the value 1 in every case, but only the radio line names that group, so the
        // other cases are not affected.
        p.ui.radio[3] = 1;
        paint();
        // States lie 24 pixels apart, with the alternate frame 12 to the right of the normal one.
        // The last case gives 732 + 24 * 3 = 804, and its right-hand pieces at 810 are the last
        // column filled in SetUp.
        int x0 = (c.alternate ? 732 : 720) + 24 * c.state;
        EXPECT_EQ(at(32, 24), pieceColour(x0, 756));          // top-left corner
        EXPECT_EQ(at(103, 24), pieceColour(x0 + 6, 756));     // top-right
        EXPECT_EQ(at(32, 71), pieceColour(x0, 768));          // bottom-left
        EXPECT_EQ(at(103, 71), pieceColour(x0 + 6, 768));     // bottom-right
        EXPECT_EQ(at(32, 50), pieceColour(x0, 762));          // left edge, stretched
        EXPECT_EQ(at(100, 50), pieceColour(x0 + 6, 762));     // right edge
        EXPECT_EQ(at(60, 26), pieceColour(x0, 774));          // top edge
        // The normal frame reuses its top-edge piece at the bottom, as x0 + 6 in that row holds
        // the submenu marker; the alternate frame has a bottom piece there.
        EXPECT_EQ(at(60, 69), pieceColour(c.alternate ? x0 + 6 : x0, 774)); // bottom edge
    }
}

TEST_F(LookTest, PressedButtonsAndSubmenuMarkers)
{
    load("0,0,0,0,0,0,0", {{.column = 2, .row = 2, .width = 6, .height = 4, .submenu = 1}});
    paint();
    EXPECT_EQ(at(67, 69), pieceColour(726, 774)); // marker at the bottom centre, state 0
    EXPECT_EQ(at(45, 69), pieceColour(720, 774));
    // The button is held, not released, so it is painted in state 2: 720 + 24 * 2 = 768.
    press(60, 50);
    paint();
    EXPECT_EQ(at(32, 24), pieceColour(768, 756));
    EXPECT_EQ(at(67, 69), pieceColour(726 + 48, 774));
}

TEST_F(LookTest, TheHighlightedLookDrawsALargerFrame)
{
    load("0,0,0,0,0,0,0", {{.column = 2, .row = 2, .width = 6, .height = 4, .faceX = 100, .faceY = 200},
                           {.kind = 11,
                            .column = 20,
                            .row = 2,
                            .width = 6,
                            .height = 4,
                            .faceX = 0,
                            .faceY = 0,
                            .valueKind = 1,
                            .maximum1 = 10}});
    move(60, 50);
    paint();
    // The button's corner is (32, 24), so the larger frame starts at (26, 18). Its corner piece
    // grows from 6 to 9 pixels and ends at (34, 26), which puts the first face pixel at (35, 27).
    EXPECT_EQ(at(26, 18), pieceColour(720, 756)); // 6 pixels outside, 9-pixel corners
    EXPECT_EQ(at(34, 26), pieceColour(720, 756));
    EXPECT_EQ(at(35, 27), kPartsFace); // the face, stretched, reaches 3 pixels further out
    move(8 + 12 * 23, 50);
    paint();
    EXPECT_EQ(at(26, 18), kScreen);                   // the first is back to normal
    EXPECT_EQ(at(8 + 240 - 3, 21), pieceColour(720, 756)); // a value control: 3 pixels outside
    EXPECT_EQ(at(8 + 240 + 6, 30), kSurfaceFace);     // its face stays in place
}

TEST_F(LookTest, FacesComeFromTheirSurfaceAndDisabledFacesAreGrey)
{
    struct Case {
        const char* what;
        uitest::ButtonLine line;
        raster::Colour face;
    } cases[] = {
        {"kind 3 from the parts picture", {.kind = 3, .faceX = 100, .faceY = 200}, kPartsFace},
        {"kind 6 from the button faces", {.kind = 6, .faceX = 100, .faceY = 200}, kSurfaceFace},
        {"disabled without a face: grey", {.kind = 6, .faceX = 100, .faceY = 200, .disabled = 1},
         raster::rgb(160, 160, 160)},
        {"disabled kind 6 from the parts picture",
         {.kind = 6, .faceX = 0, .faceY = 0, .disabledFaceX = 100, .disabledFaceY = 200, .disabled = 1},
         kPartsFace},
        {"disabled kind 8 from the button faces",
         {.kind = 8, .faceX = 0, .faceY = 0, .disabledFaceX = 100, .disabledFaceY = 200, .disabled = 1},
         kSurfaceFace},
        {"a square face at the left of kind 4", {.kind = 4, .faceX = 100, .faceY = 200}, kPartsFace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uitest::ButtonLine line = c.line;
        line.column = 2, line.row = 2, line.width = 10, line.height = 4;
        load("0,0,0,0,0,0,0", {line});
        paint();
        EXPECT_EQ(at(40, 32), c.face);
    }
    // Relies on kind 4 being the last case, since the back buffer still holds its painting. The
    // button starts at 32, the frame takes 6 and the square face 48 - 12 = 36, so x = 84 is 10
    // pixels past the face.
    EXPECT_EQ(at(8 + 24 + 6 + 36 + 10, 32), kScreen); // kind 4's caption area shows what lies below
}

TEST_F(LookTest, ThumbsSitWhereTheValuesSay)
{
    load("0,0,0,0,0,0,0", {{.kind = 11, .column = 2, .row = 2, .width = 12, .height = 2, .valueKind = 1,
                            .maximum1 = 10}});
    ui::setButtonValues(p, 1, 5, 0);
    paint();
    // X = 38, L = 132: the thumb's left edge at 38 + 131 x 5 / 10 - 4 = 99, top Y + 6 = 36.
    EXPECT_EQ(at(99, 36), kThumb);
    // The division drops the fraction: 655 / 10 is 65, and 38 + 65 - 4 = 99. The thumb is 12
    // pixels square, so it covers x 99 to 110 and y 36 to 47.
    EXPECT_EQ(at(110, 47), kThumb);
    EXPECT_NE(at(98, 36), kThumb);
    EXPECT_NE(at(111, 36), kThumb);
}

TEST_F(LookTest, ValueControlsWithEmptyRangesOrOneCellDrawSafely)
{
    std::vector<uitest::ButtonLine> lines;
    // Every value kind from 0 to 10 is tried with no maximum set. A one-cell control is 12 pixels
    // wide, so the frame's 6 on each side leave no length for a thumb to move in.
    for (int kind = 0; kind <= 10; ++kind) {
        lines.push_back(
            {.kind = 11, .column = 2 * kind, .row = 0, .width = 1, .height = 1, .valueKind = kind});
        lines.push_back(
            {.kind = 11, .column = 3 * kind, .row = 10, .width = 3, .height = 6, .valueKind = kind});
    }
    load("0,0,0,0,0,0,0", lines);
    paint();
    EXPECT_EQ(at(500, 700), kScreen);
}

TEST_F(LookTest, ErrorBoxesAreRedAndOthersUseThePanelColour)
{
    ui::showNotice(p, 2, 0);
    paint();
    raster::Colour notice = at(290, 300);
    ui::showErrorBox(p, 0, 47, 0);
    paint();
    raster::Colour error = at(290, 300);
    EXPECT_NE(notice, error);
    EXPECT_GT(raster::red(error), raster::green(error) + 40);
    EXPECT_GT(raster::blue(notice), raster::red(notice));
    // The OK answer: column 38, row 34, on the plain face at (0, 0) of the parts picture.
    EXPECT_EQ(at(8 + 12 * 38, 12 * 34), pieceColour(720, 756));
}

TEST_F(LookTest, HintsAreDrawnOnlyWhenDue)
{
    if (!raster::createFonts(p.fonts))
        GTEST_SKIP() << "no interface fonts";
    load("0,0,0,0,0,0,0", {{.column = 2, .row = 2, .hint = 2}});
    // Counts pixels in the hint text's colour in the bottom-left bar; with the button far away,
    // that is where the hint stands.
    auto hintPixels = [&] {
        int n = 0;
        for (int y = 740; y < 765; ++y)
            for (int x = 4; x < 300; ++x)
                n += at(x, y) == p.ui.theme.hint;
        return n;
    };
    move(centreX(1), centreY(1));
    ticks(5);
    paint();
    EXPECT_EQ(hintPixels(), 0);
    // Eleven ticks in all with the pointer at rest: the hint falls due after the fifth and by the
    // eleventh.
    ticks(6);
    paint();
    EXPECT_GT(hintPixels(), 0);
    raster::destroyFonts(p.fonts);
}

TEST(ShortcutLabels, NameTheirKeys)
{
    // Codes 33 and 34 are the paging keys, not the arrows 38 and 40. Letters and digits name
    // themselves, and a code without a name gives an empty text.
    struct Case {
        int vk;
        const char* label;
    } cases[] = {
        {8, "BS"},  {13, "RET"}, {27, "ESC"}, {33, "UP"}, {34, "DOWN"}, {45, "INS"}, {46, "DEL"}, {112, "F1"},
        {116, "F5"}, {188, "<"}, {190, ">"},  {'A', "A"}, {'7', "7"},   {200, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::shortcutLabel(c.vk), c.label) << c.vk;
}

} // namespace
