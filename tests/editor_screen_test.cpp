// The garment editor screen driven through its real handlers and layouts: the zoom
// mapping and rectangle, drawing with the mouse on the main view, undo and redo
// against tables of list counts, the whole-face commands, the materials stage's fills
// with their paired history, the slot menu, completing and cancelling.
#include "app/shell.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "editor/editor_screen.h"
#include "editor/editor_view.h"
#include "editor/garment_messages.h"
#include "garment/garment.h"
#include "garment/render.h"
#include "screen_fixture.h"
#include "temp_folder.h"
#include "ui/layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using garment::elementCount;
using raster::Point;

// Face pixels inside every base garment's front and back (the torso).
constexpr int kTop = 48;

struct EditorTest : screentest::ScreenTest {
    void SetUp() override
    {
        ScreenTest::SetUp();
        editor::registerEditorScreen(p.screens);
        program::screenHandlers(p, 1).start = screentest::recordScreen;
        program::screenHandlers(p, 2).start = screentest::recordScreen;
    }
    void TearDown() override
    {
        editor::finishEditor(p, false);
        program::modeHandlers(p, app::kModeEditor) = program::Handlers{};
    }

    void open(int garment = 1)
    {
        run(4, garment);
        ASSERT_EQ(p.shell.mode, app::kModeEditor);
    }
    garment::EditorState& state() { return p.garmentWork.state; }
    int count(int list) { return elementCount(p.garmentWork.drawing.lists[std::size_t(list)]); }
    // A drag on the main view in face coordinates.
    void drag(Point a, Point b, int button = 1, int modifiers = 0)
    {
        int left = editor::mainViewLeft(state().face);
        p.shell.mouseModifiers = std::uint16_t(modifiers);
        editor::editorPress(p, left + a.x, kTop + a.y, button);
        editor::editorMove(p, left + (a.x + b.x) / 2, kTop + (a.y + b.y) / 2, button, modifiers);
        editor::editorMove(p, left + b.x, kTop + b.y, button, modifiers);
        editor::editorRelease(p, left + b.x, kTop + b.y, button, modifiers);
        app::runCommandLoop(p);
    }
    void click(Point a, int button = 1) { drag(a, a, button); }
    // A short line across the torso (inside every garment at y 120..296).
    void line(int y) { drag({312, y}, {376, y}); }
};

TEST_F(EditorTest, ZoomRectangleAndMapping)
{
    garment::EditorState s;
    editor::resetZoom(s);
    EXPECT_EQ(editor::viewToFace(s, 200, 200).x, 200);
    ASSERT_TRUE(editor::changeZoom(s, 1));
    EXPECT_EQ(s.zoom, 2);
    EXPECT_EQ(s.viewOrigin.x, 86);
    EXPECT_EQ(s.viewOrigin.y, 86);
    EXPECT_EQ(editor::zoomSide(2), 172);
    Point f = editor::viewToFace(s, 200, 200);
    EXPECT_EQ(f.x, 272);
    EXPECT_EQ(f.y, 272);
    struct Case {
        int zoom, wanted, held;
    } cases[] = {{2, 0, 4}, {2, 500, 168}, {3, 500, 226}, {4, 500, 254}, {4, 100, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(editor::clampOrigin(c.wanted, c.zoom), c.held) << c.zoom << " " << c.wanted;
    ASSERT_TRUE(editor::changeZoom(s, 1));
    ASSERT_TRUE(editor::changeZoom(s, 1));
    EXPECT_FALSE(editor::changeZoom(s, 1)); // 4 is the limit
    for (int z = 3; z >= 1; --z)
        ASSERT_TRUE(editor::changeZoom(s, -1));
    EXPECT_FALSE(editor::changeZoom(s, -1));
    EXPECT_EQ(s.zoom, 1);
}

TEST_F(EditorTest, StartRefusesGarmentsThatDoNotExist)
{
    for (int n : {0, 13, -1}) {
        run(4, n);
        EXPECT_EQ(p.shell.mode, app::kModeMenu) << n;
    }
    // A data folder without the editor's layouts: a message, and the dressing room stays.
    std::filesystem::path empty = std::filesystem::temp_directory_path() / "qx-editor-no-layouts";
    std::filesystem::create_directories(empty);
    p.folders.data = empty;
    run(4, 1);
    EXPECT_EQ(p.shell.mode, app::kModeMenu);
    EXPECT_EQ(p.shell.lastMessage, 475);
    std::filesystem::remove_all(empty);
}

// A data folder with the editor's screens whose garment data is missing or broken:
// the missing-data message (494), not the out-of-memory one (407), and the dressing
// room stays. The mapping keeps 407 for a failed allocation.
TEST_F(EditorTest, MissingOrBrokenGarmentDataIsReportedAsMissingData)
{
    using garment::SessionResult;
    EXPECT_EQ(editor::startMessageOf(SessionResult::NoMemory), 7);
    EXPECT_EQ(editor::startMessageOf(SessionResult::BadData), 94);
    EXPECT_EQ(editor::startMessageOf(SessionResult::Done), 0);

    struct Case {
        const char* what;
        const char* left;    // the file of garment 1's shape left out
        const char* broken;  // a file written as a few bytes of nothing, or ""
    } cases[] = {
        {"template missing", "to01.dat", ""},
        {"base picture missing", "bd01.dat", ""},
        {"base picture unusable", "", "bd01.dat"},
        {"template unusable", "", "to01.dat"},
    };
    const std::filesystem::path generated = p.folders.data;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder data("editor-data");
        for (const char* name : {"tm03.dat", "tm04.dat", "to01.dat", "bd01.dat"})
            if (std::string(name) != c.left)
                std::filesystem::copy_file(generated / name, data.path / name);
        if (*c.broken)
            testing_files::writeFile(data.path / c.broken, "qx");
        p.folders.data = data.path;
        p.shell.lastMessage = 0;
        run(4, 1);
        EXPECT_EQ(p.shell.mode, app::kModeMenu);
        EXPECT_EQ(p.shell.lastMessage, 494);
        p.shell.messageBoxState = 0;
    }
    p.folders.data = generated;
    open(); // the real data still opens
}

TEST_F(EditorTest, DrawingOnTheMainViewStoresLinesAndTheirSteps)
{
    open();
    EXPECT_FALSE(enabled(13)); // nothing to undo at entry
    line(296);
    EXPECT_EQ(count(0), 1);
    EXPECT_TRUE(enabled(13));
    EXPECT_FALSE(enabled(14));
    // The line's pixels are black in the composed picture and on the screen.
    EXPECT_EQ(raster::pixelAt(p.surfaces.screen, 344, kTop + 296), garment::kLineColour);
    // A drag wholly outside the garment stores nothing.
    drag({2, 2}, {60, 2});
    EXPECT_EQ(count(0), 1);
    // A click stores nothing either.
    click({300, 400});
    EXPECT_EQ(count(0), 1);
}

TEST_F(EditorTest, UndoAndRedoFollowTheTableOfCounts)
{
    struct Case {
        const char* steps; // L line, U undo, R redo, F switch face
        int front, back, face;
        bool undo, redo;
    } cases[] = {
        {"LLL", 3, 0, 0, true, false},
        {"LLLUU", 1, 0, 0, true, true},
        {"LLLUUUU", 0, 0, 0, false, true},
        {"LLUUR", 1, 0, 0, true, true},
        {"LLULL", 3, 0, 0, true, false},
        {"LFLU", 1, 0, 1, true, true},
        {"LFLUU", 1, 0, 0, true, true},
        {"LFLUUR", 1, 0, 1, true, true},
        {"LFLURR", 1, 1, 1, true, false},
    };
    for (const Case& c : cases) {
        open();
        for (const char* s = c.steps; *s; ++s) {
            switch (*s) {
            case 'L': line(128 + 8 * int(s - c.steps)); break;
            case 'U': choose(13); break;
            case 'R': choose(14); break;
            case 'F': choose(15); break;
            }
        }
        EXPECT_EQ(count(0), c.front) << c.steps;
        EXPECT_EQ(count(1), c.back) << c.steps;
        EXPECT_EQ(state().face, c.face) << c.steps;
        EXPECT_EQ(enabled(13), c.undo) << c.steps;
        EXPECT_EQ(enabled(14), c.redo) << c.steps;
        choose(240); // cancel, the question answered Yes
    }
}

TEST_F(EditorTest, OnlyTheLastFifteenStepsCanBeUndone)
{
    open();
    for (int i = 0; i < 20; ++i)
        line(128 + 8 * i);
    ASSERT_EQ(count(0), 20);
    for (int i = 0; i < 16; ++i)
        choose(13);
    EXPECT_EQ(count(0), 5);
    EXPECT_FALSE(enabled(13));
}

TEST_F(EditorTest, WholeFaceCommandsMirrorCopyAndDelete)
{
    open();
    drag({312, 200}, {336, 200});
    const garment::Element& e = garment::elementAt(p.garmentWork.drawing.lists[0], 1);
    int startX = e.w[garment::kWordStartX];
    EXPECT_FALSE(enabled(22)); // the back is empty
    choose(23);                // copy to the back, mirrored
    ASSERT_EQ(count(1), 1);
    EXPECT_EQ(garment::elementAt(p.garmentWork.drawing.lists[1], 1).w[garment::kWordStartX], 688 - startX);
    EXPECT_TRUE(enabled(22));
    choose(20); // flip the front
    EXPECT_EQ(garment::elementAt(p.garmentWork.drawing.lists[0], 1).w[garment::kWordStartX], 688 - startX);
    choose(22); // delete the back
    EXPECT_EQ(count(1), 0);
    choose(13); // undo brings the back again
    EXPECT_EQ(count(1), 1);
    choose(19); // delete everything drawn
    EXPECT_EQ(count(0) + count(1), 0);
    EXPECT_FALSE(enabled(19));
    choose(13);
    EXPECT_EQ(count(0), 1);
    EXPECT_EQ(count(1), 1);
}

TEST_F(EditorTest, FaceMenuNamesTheOtherFace)
{
    open();
    choose(16);
    EXPECT_EQ(label(22), base::text(p.strings, 14) + "を削除");
    EXPECT_EQ(label(23), base::text(p.strings, 14) + "へコピー");
    choose(15);
    choose(16);
    EXPECT_EQ(label(22), base::text(p.strings, 13) + "を削除");
}

TEST_F(EditorTest, RightButtonErasesAndShiftRightMirrorCopies)
{
    open();
    drag({312, 200}, {336, 200});
    ASSERT_EQ(count(0), 1);
    drag({300, 190}, {344, 210}, 2, 1); // Shift + right drag around it: a mirrored copy
    EXPECT_EQ(count(0), 2);
    click({320, 200}, 2); // a right click on the line erases it
    EXPECT_EQ(count(0), 1);
    choose(13);
    EXPECT_EQ(count(0), 2);
}

TEST_F(EditorTest, AQuickSecondRightClickErasesLikeTheFirst)
{
    open();
    line(176);
    line(240);
    ASSERT_EQ(count(0), 2);
    for (int clicks : {1, 2}) { // the second arrives as the press of a double-click
        int y = kTop + (clicks == 1 ? 176 : 240);
        for (platform::EventKind kind : {platform::EventKind::MouseDown, platform::EventKind::MouseUp}) {
            platform::Event e;
            e.kind = kind;
            e.x = 330;
            e.y = y;
            e.button = 2;
            e.clicks = clicks;
            e.mouseFlags = kind == platform::EventKind::MouseDown ? platform::kMkRButton : 0;
            app::handleEvent(p, e);
        }
        app::runCommandLoop(p);
    }
    EXPECT_EQ(count(0), 0);
}

TEST_F(EditorTest, MaterialsStageFillsAndUndoesBothFacesAsOnePair)
{
    open();
    choose(2);
    drag({320, 136}, {368, 200}); // an ellipse: a region of its own inside the torso
    choose(18);                   // to the materials stage
    EXPECT_EQ(state().stage, 1);
    click({344, 168}); // fill the inside of the ellipse with slot 1
    EXPECT_EQ(count(2), 1);
    choose(23); // fill both faces
    int front = count(2), back = count(3);
    EXPECT_GT(front, 1);
    EXPECT_GT(back, 0);
    choose(13); // one undo takes both faces' fills back
    EXPECT_EQ(count(2), 1);
    EXPECT_EQ(count(3), 0);
    choose(14);
    EXPECT_EQ(count(2), front);
    EXPECT_EQ(count(3), back);
    click({344, 168}, 2); // the right button clears a fill
    EXPECT_EQ(count(2), front - 1);
    choose(19); // back to drawing: the fills go
    EXPECT_EQ(state().stage, 0);
    EXPECT_EQ(count(2) + count(3), 0);
    EXPECT_EQ(count(0), 1);
}

TEST_F(EditorTest, SlotMenuCopiesSwapsAndResets)
{
    open();
    choose(18);
    material::MaterialTable& m = p.garmentWork.materials;
    m[1].colour1 = raster::rgb(200, 10, 10);
    m[2].colour1 = raster::rgb(10, 10, 200);
    rightClick(1); // the menu of the selected slot: copy and swap make no sense
    EXPECT_FALSE(enabled(26));
    EXPECT_FALSE(enabled(27));
    rightClick(2);
    EXPECT_TRUE(enabled(26));
    choose(27); // swap 1 and 2
    EXPECT_EQ(m[1].colour1, raster::rgb(10, 10, 200));
    EXPECT_EQ(m[2].colour1, raster::rgb(200, 10, 10));
    choose(26); // copy 1 into 2
    EXPECT_EQ(m[2].colour1, raster::rgb(10, 10, 200));
    EXPECT_TRUE(enabled(28));
    choose(28); // reset 2
    EXPECT_EQ(std::memcmp(&m[2], &p.materials.defaults[2], sizeof m[2]), 0);
    rightClick(2);
    EXPECT_FALSE(enabled(28));
}

TEST_F(EditorTest, MaterialsScreenRoundTripStoresIntoTheSlot)
{
    open();
    choose(18);
    run(2, 3); // double-click on slot 3
    EXPECT_EQ(p.editorScreen.openedSlot, 3);
    EXPECT_EQ(starts(), (screentest::Starts{"screen 2 0"}));
    // The screen's OK hands back the material it was asked to edit, with a new colour.
    p.materialsScreen.result.material = p.materialsScreen.request.material;
    p.materialsScreen.result.material.colour1 = raster::rgb(1, 2, 3);
    run(12, 0);
    EXPECT_EQ(p.shell.mode, app::kModeEditor);
    EXPECT_EQ(state().stage, 1);
    EXPECT_EQ(p.garmentWork.materials[3].colour1, raster::rgb(1, 2, 3));
}

TEST_F(EditorTest, CompleteStoresAndCancelDoesNot)
{
    open(2);
    choose(24); // nothing drawn yet: no question
    EXPECT_EQ(p.shell.messageBoxState, 0);
    EXPECT_EQ(starts(), (screentest::Starts{"screen 1 0"}));
    open(2);
    line(296);
    choose(24); // a drawn garment asks first and stays open until Yes
    EXPECT_EQ(p.shell.messageBoxState, 1);
    EXPECT_EQ(p.shell.mode, app::kModeEditor);
    p.shell.messageBoxState = 0;
    choose(240);
    EXPECT_FALSE(garment::garmentStored(p.garments, 2));
    EXPECT_EQ(starts(), (screentest::Starts{"screen 1 0"}));
    open(2);
    line(296);
    choose(18);
    choose(18); // complete
    EXPECT_TRUE(garment::garmentStored(p.garments, 2));
    EXPECT_EQ(elementCount(p.garments.garments[1].drawing.lists[0]), 1);
    EXPECT_FALSE(garment::picturesReady(p.garmentWork.pictures));
    open(2); // a stored garment opens at the materials stage
    EXPECT_EQ(state().stage, 1);
    EXPECT_EQ(count(0), 1);
}

TEST_F(EditorTest, ZoomedViewMapsPressesAndPansWithTheOverview)
{
    open();
    choose(12);
    EXPECT_EQ(state().zoom, 2);
    EXPECT_FALSE(enabled(13));
    // A press on the overview outside the rectangle centres the rectangle there.
    int ox = editor::overviewLeft(0);
    editor::editorPress(p, ox + 300, editor::kOverviewTop + 300, 1);
    editor::editorRelease(p, ox + 300, editor::kOverviewTop + 300, 1, 0);
    EXPECT_EQ(state().viewOrigin.x, editor::clampOrigin(304 - 86, 2));
    // Drawing while zoomed lands on the mapped face pixels.
    state().viewOrigin = {86, 86};
    p.shell.mouseModifiers = 2;
    editor::editorPress(p, 256, kTop + 200, 1);
    editor::editorMove(p, 416, kTop + 200, 1, 2);
    editor::editorRelease(p, 416, kTop + 200, 1, 2); // Ctrl: no snapping
    ASSERT_EQ(count(0), 1);
    const garment::Element& e = garment::elementAt(p.garmentWork.drawing.lists[0], 1);
    EXPECT_EQ(e.w[garment::kWordStartX], (256 + 1) / 2 + 172);
    EXPECT_EQ(e.w[garment::kWordEndX], (416 + 1) / 2 + 172);
    EXPECT_EQ(e.w[garment::kWordStartY], (200 + 1) / 2 + 172);
}

} // namespace
