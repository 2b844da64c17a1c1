// The materials screen driven through its real handlers: the material controls and
// their presets and enabled states, the list commands with the cursor, the questions
// answered both ways, the colour picker round trip and the hand-over to the editor.
#include "screen_fixture.h"

#include "app/shell.h"
#include "material/material_files.h"
#include "program/save_failure.h"
#include "material/material_list.h"
#include "material/material_render.h"
#include "menu/materials_screen.h"
#include "raster/bmp.h"
#include "raster/text.h"
#include "ui/layout.h"
#include "ui/widget_layer.h"
#include "ui/parts_regions.h"
#include "ui/theme.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

namespace {

using material::MaterialRecord;
using screentest::Starts;

constexpr int kInsert = 171, kStore = 172, kAppend = 173, kSearch = 174;
constexpr int kSort = 175, kDuplicates = 176, kResetList = 177, kReload = 178, kSave = 179;

MaterialRecord plain(int kind, raster::Colour c)
{
    MaterialRecord m;
    material::setKind(m, kind);
    m.colour1 = c;
    return m;
}

// Entries told apart by their colour: entry i is plain cloth of red i.
MaterialRecord numbered(int i) { return plain(0, raster::rgb(i % 256, i / 256, 7)); }
int numberOf(const MaterialRecord& m) { return raster::red(m.colour1) + 256 * raster::green(m.colour1); }

void recordEditor(Program&) { screentest::gStarts.push_back("editor"); }
void recordPicker(Program&, int arg) { screentest::gStarts.push_back("picker " + std::to_string(arg)); }

struct MaterialsTest : screentest::ScreenTest {
    MaterialsTest() : ScreenTest({.user = true}) {}

    void SetUp() override
    {
        ScreenTest::SetUp();
        menu::registerMaterialsScreen(p.screens);
        program::modeHandlers(p, app::kModeEditor).resume = recordEditor;
        program::modeHandlers(p, app::kModePicker).start = recordPicker;
        material::loadTextureStore(p.folders.data / "dt01.dat", p.materials.textures);
    }

    menu::MaterialsScreen& screen() { return p.materialsScreen; }
    MaterialRecord& edited() { return p.materialsScreen.edited; }
    material::MaterialList& list() { return p.materials.list; }

    void fillList(int n)
    {
        list() = {};
        for (int i = 0; i < n; ++i)
            list().entries.push_back(numbered(i));
    }
    std::vector<int> numbers()
    {
        std::vector<int> v;
        for (const MaterialRecord& m : list().entries)
            v.push_back(numberOf(m));
        return v;
    }
    // What the editor's double-click on a slot holding m does: the request is filled and
    // command 11 posted when the protocol finds the screen ready.
    void request(const MaterialRecord& m)
    {
        if (program::screenReady(p, program::kScreenMaterials)) {
            p.materialsScreen.request.material = m;
            program::postCommand(p, program::kCommandToMaterials, 0);
        }
        app::runCommandLoop(p);
    }
    void open(const MaterialRecord& m)
    {
        request(m);
        ASSERT_EQ(p.shell.screenId, 2);
        ASSERT_EQ(p.ui.layoutNumber, 5);
        starts();
    }
    // The cell of entry e on the page shown.
    int cellOf(int e) { return menu::kFirstListCell + e - screen().page * menu::kListPageCells; }
    // Answers the open question as the box does: its yes code, or its no code (none).
    void answer(bool yes)
    {
        ASSERT_EQ(p.shell.messageBoxState, 1);
        int code = p.ui.answerCodes[yes ? 0 : 1];
        p.shell.messageBoxState = 0;
        if (code != 0)
            choose(code);
    }
    void closeBox() { p.shell.messageBoxState = 0; }
    // A click (button 1) or right click (2) on button b through the widget layer.
    void clickOn(int b, int mouse)
    {
        raster::Rect r = ui::buttonRect(p.ui.buttons[b]);
        int x = r.x + r.width / 2, y = r.y + r.height / 2;
        if (mouse == 1)
            ui::onLeftPress(p, x, y);
        else
            ui::onRightPress(p, x, y);
        ui::onRelease(p, x, y, mouse);
        app::runCommandLoop(p);
        ui::continueMenuAction(p);
    }
};

// ---- Material controls ----------------------------------------------------------------

struct KindCase {
    int button;                  // kind button 138..147, or a format button after a kind
    int thenFormat;              // format button pressed next, 0 none
    int kind, format;            // what the record has then
    int op1, br1, op2, br2;      // its presets
};
const KindCase kKindCases[] = {
    {138, 0, 0, 0, 100, 50, 0, 0},   {139, 0, 1, 0, 50, 0, 0, 0},    {141, 0, 3, 0, 50, 0, 0, 0},
    {142, 0, 4, 0, 100, 50, 0, 0},   {143, 0, 5, 5, 100, 50, 0, 0},  {144, 0, 6, 2, 100, 50, 100, 50},
    {145, 0, 7, 3, 100, 0, 0, 0},    {146, 0, 8, 3, 100, 0, 0, 0},   {147, 0, 9, 1, 100, 0, 0, 0},
    {143, 150, 5, 2, 100, 50, 100, 50}, {147, 148, 9, 0, 100, 50, 0, 0},
    {144, 151, 6, 3, 100, 0, 0, 0},
    // Formats the kind does not offer change nothing: 0 and 1 only for kinds 4 and 9.
    {143, 148, 5, 5, 100, 50, 0, 0}, {142, 149, 4, 0, 100, 50, 0, 0},
};

TEST_F(MaterialsTest, ADataFolderWithoutTheLayoutKeepsTheEditor)
{
    p.folders.data = user; // no tm05.dat there
    request(MaterialRecord{});
    EXPECT_NE(p.shell.screenId, 2);
    EXPECT_EQ(p.shell.lastMessage, 475);
}

TEST_F(MaterialsTest, KindAndFormatButtonsSetTheirPresets)
{
    for (const KindCase& c : kKindCases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " then " << c.thenFormat);
        open(plain(0, raster::rgb(10, 20, 30)));
        edited().opacity1 = 30;
        edited().opacity2 = 70;
        choose(c.button);
        if (c.thenFormat)
            choose(c.thenFormat);
        const MaterialRecord& e = edited();
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.format, c.format);
        EXPECT_EQ(e.opacity1, c.op1);
        EXPECT_EQ(e.brightness1, c.br1);
        EXPECT_EQ(e.opacity2, c.op2);
        EXPECT_EQ(e.brightness2, c.br2);
        EXPECT_EQ(p.ui.radio[p.ui.buttons[138].radioGroup], 138 + c.kind);
        EXPECT_EQ(p.ui.radio[p.ui.buttons[148].radioGroup], 148 + c.format);
    }
}

struct ControlCase {
    int kind, format;
    bool colour1, colour2, secondPair, format0, format1, orientation;
};
const ControlCase kControlCases[] = {
    {0, 0, true, false, false, false, false, false}, {3, 0, true, false, false, false, false, false},
    {4, 0, false, false, false, true, false, true},  {9, 1, false, false, true, true, true, true},
    {6, 2, true, true, true, false, false, true},    {7, 3, true, false, true, false, false, true},
    {5, 5, true, false, false, false, false, true},  {8, 6, true, false, false, false, false, true},
};

TEST_F(MaterialsTest, ControlsThatDoNotApplyAreDisabled)
{
    for (const ControlCase& c : kControlCases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " format " << c.format);
        MaterialRecord m = plain(c.kind, raster::rgb(1, 2, 3));
        m.format = std::int16_t(c.format);
        open(m);
        EXPECT_EQ(enabled(4), c.colour1);
        EXPECT_EQ(enabled(7), c.colour2);
        for (int b = 163; b <= 166; ++b)
            EXPECT_EQ(enabled(b), c.colour2) << b;
        EXPECT_TRUE(enabled(167) && enabled(168));
        EXPECT_EQ(enabled(169), c.secondPair);
        EXPECT_EQ(enabled(170), c.secondPair);
        EXPECT_EQ(enabled(148), c.format0);
        EXPECT_EQ(enabled(149), c.format1);
        EXPECT_EQ(enabled(150), c.orientation); // format 2: every textured kind
        for (int b = 155; b <= 162; ++b)
            EXPECT_EQ(enabled(b), c.orientation) << b;
        EXPECT_FALSE(enabled(134)); // nothing changed yet
    }
}

TEST_F(MaterialsTest, ResetIsOfferedOnlyWhileTheMaterialDiffers)
{
    open(plain(0, raster::rgb(9, 9, 9)));
    choose(139);
    EXPECT_TRUE(enabled(134));
    choose(134);
    EXPECT_EQ(edited().kind, 0);
    EXPECT_FALSE(enabled(134));
}

TEST_F(MaterialsTest, TextureCommandsSetKindAndTextureAndAreRememberedPerKind)
{
    open(plain(0, 0));
    EXPECT_EQ(p.ui.buttons[144].itemValue, 304); // kind 6's first texture command
    choose(204 + 2 * 50 + 7);
    EXPECT_EQ(edited().kind, 6);
    EXPECT_EQ(edited().texture, 7);
    EXPECT_EQ(edited().format, 2); // kind 6 came with its own format
    choose(150 + 3);               // format 5 (shading)
    choose(204 + 2 * 50 + 9);      // another texture of the same kind keeps the format
    EXPECT_EQ(edited().texture, 9);
    EXPECT_EQ(edited().format, 5);
    choose(204 + 12); // kind 4, texture 12
    EXPECT_EQ(edited().kind, 4);
    EXPECT_EQ(edited().texture, 12);
    clickOn(144, 1); // back to kind 6: its texture is the one last used with it
    EXPECT_EQ(edited().texture, 9);
    EXPECT_EQ(p.ui.openPath, 4); // and its texture menu is open
    clickOn(204 + 2 * 50 + 20, 1);
    EXPECT_EQ(edited().texture, 20);
    EXPECT_EQ(p.ui.openPath, 0);
    choose(142);
    EXPECT_EQ(edited().texture, 12);
    EXPECT_EQ(p.ui.radio[p.ui.buttons[204].radioGroup], 204 + 12);
}

TEST_F(MaterialsTest, SlidersStoreTenTimesTheirValueAndCopyAndSwapTheColours)
{
    MaterialRecord m = plain(6, raster::rgb(200, 0, 0));
    m.colour2 = raster::rgb(0, 0, 200);
    open(m);
    for (int i = 0; i < 4; ++i) {
        ui::setButtonValues(p, 167 + i, 3 + i, 0);
        choose(167 + i);
    }
    EXPECT_EQ(edited().opacity1, 30);
    EXPECT_EQ(edited().brightness1, 40);
    EXPECT_EQ(edited().opacity2, 50);
    EXPECT_EQ(edited().brightness2, 60);
    choose(164);
    EXPECT_EQ(edited().colour1, raster::rgb(0, 0, 200));
    EXPECT_EQ(edited().colour2, raster::rgb(200, 0, 0));
    choose(163);
    EXPECT_EQ(edited().colour2, raster::rgb(0, 0, 200));
    edited().colour2 = raster::rgb(5, 6, 7);
    choose(165);
    EXPECT_EQ(edited().colour1, raster::rgb(5, 6, 7));
}

// ---- Hand-over with the editor and the picker ------------------------------------------

TEST_F(MaterialsTest, OkHandsTheEditedMaterialBackAndCancelLeavesTransferAsItCame)
{
    MaterialRecord in = plain(2, raster::rgb(40, 50, 60));
    for (int b : {136, 137}) {
        open(in);
        choose(145); // kind 7
        choose(b);
        EXPECT_EQ(starts(), (Starts{"editor"}));
        const MaterialRecord& t = screen().result.material;
        EXPECT_EQ(t.kind, b == 136 ? 7 : 2) << b;
        EXPECT_EQ(t.colour1, in.colour1);
    }
}

TEST_F(MaterialsTest, PickedColourComesBackIntoItsSlotAndTheScreenAsItWas)
{
    fillList(300);
    MaterialRecord m = numbered(250);
    material::setKind(m, 6);
    m.colour2 = raster::rgb(1, 1, 1);
    open(m);
    choose(132); // page 1, which must survive the trip
    choose(7);
    EXPECT_EQ(starts(), (Starts{"picker 1"}));
    EXPECT_EQ(p.picker.request.colour, raster::rgb(1, 1, 1));
    EXPECT_EQ(p.picker.request.returnKind, 2);
    // The picker confirms: it leaves its colour in its result and posts command 10.
    p.picker.result = {2, raster::rgb(90, 80, 70)};
    run(10, 0);
    EXPECT_EQ(p.ui.layoutNumber, 5);
    EXPECT_EQ(edited().colour2, raster::rgb(90, 80, 70));
    EXPECT_EQ(edited().colour1, m.colour1);
    EXPECT_EQ(edited().kind, 6);
    EXPECT_EQ(screen().page, 1);
    EXPECT_EQ(screen().incoming.colour2, raster::rgb(1, 1, 1)); // reset still goes back to it
    EXPECT_TRUE(enabled(134));
    // Cancelled: the return kind comes back negated and nothing is stored.
    choose(4);
    p.picker.result = {-1, raster::rgb(3, 3, 3)};
    run(10, 0);
    EXPECT_EQ(edited().colour1, m.colour1);
    // A fresh entry clears the pick state: the request is taken again.
    open(plain(1, raster::rgb(4, 4, 4)));
    EXPECT_EQ(edited().kind, 1);
    EXPECT_EQ(screen().page, 0);
}

TEST_F(MaterialsTest, PickedColourOfAnotherScreenIsNotTaken)
{
    open(plain(0, raster::rgb(8, 8, 8)));
    p.shell.screenId = 17;
    p.picker.result = {1, raster::rgb(200, 200, 200)};
    menu::storePickedColour(p);
    EXPECT_EQ(edited().colour1, raster::rgb(8, 8, 8));
}

// ---- The list ---------------------------------------------------------------------------

TEST_F(MaterialsTest, FreshStartShowsThePageOfTheFirstEqualEntryWithItAsCursor)
{
    fillList(300);
    list().entries[260] = numbered(250);
    open(numbered(250));
    EXPECT_EQ(list().cursor, 250);
    EXPECT_EQ(screen().page, 2);
    EXPECT_EQ(p.ui.radio[p.ui.buttons[10].radioGroup], cellOf(250));
    // Cells beyond the list are hidden; the page controls know where they are.
    EXPECT_TRUE(shown(cellOf(299)));
    EXPECT_FALSE(shown(cellOf(300)));
    EXPECT_FALSE(enabled(132));
    EXPECT_TRUE(enabled(130));
    open(numbered(999));
    EXPECT_EQ(list().cursor, -1);
    EXPECT_EQ(screen().page, 0);
}

TEST_F(MaterialsTest, CellClickEditsTheEntryAndDoubleClickAlsoConfirms)
{
    fillList(5);
    open(plain(3, 0));
    choose(cellOf(2));
    EXPECT_EQ(numberOf(edited()), 2);
    EXPECT_EQ(list().cursor, 2);
    run(2, cellOf(4));
    EXPECT_EQ(starts(), (Starts{"editor"}));
    EXPECT_EQ(numberOf(screen().result.material), 4);
}

TEST_F(MaterialsTest, PagingByButtonsDoubleClickAndSlider)
{
    fillList(600);
    open(numbered(0));
    choose(132);
    EXPECT_EQ(screen().page, 1);
    run(2, 132);
    EXPECT_EQ(screen().page, 4);
    choose(132);
    EXPECT_EQ(screen().page, 4);
    ui::setButtonValues(p, 131, 2, 0);
    choose(131);
    EXPECT_EQ(screen().page, 2);
    EXPECT_EQ(p.ui.buttons[131].maximum1, 4);
    run(2, 130);
    EXPECT_EQ(screen().page, 0);
}

struct CursorCase {
    int command;
    int cursor;              // before
    std::vector<int> list;   // after (99 is the edited material)
    int cursorAfter;
};
const CursorCase kCursorCases[] = {
    {kInsert, 1, {0, 99, 1, 2}, 2},  // the cursor moves down with its entry
    {kInsert, -1, {0, 1, 2, 99}, -1},
    {kStore, 1, {0, 99, 2}, 1},
    {kStore, -1, {0, 1, 2, 99}, -1},
    {kAppend, 0, {0, 1, 2, 99}, 0},
};

TEST_F(MaterialsTest, InsertOverwriteAndAppendAtTheCursor)
{
    for (const CursorCase& c : kCursorCases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command << " cursor " << c.cursor);
        fillList(3);
        open(numbered(99));
        list().cursor = c.cursor;
        choose(c.command);
        EXPECT_EQ(numbers(), c.list);
        EXPECT_EQ(list().cursor, c.cursorAfter);
    }
}

TEST_F(MaterialsTest, SearchFindsTheFirstEqualEntryAndShowsItsPage)
{
    fillList(400);
    open(numbered(7));
    edited() = numbered(333);
    choose(kSearch);
    EXPECT_EQ(list().cursor, 333);
    EXPECT_EQ(screen().page, 2);
    edited() = numbered(1000);
    choose(kSearch);
    EXPECT_EQ(list().cursor, -1);
}

struct EntryCase {
    int command;
    int cursor, clicked;     // before
    std::vector<int> list;   // after; 99 is the edited material
    int cursorAfter;
};
const EntryCase kEntryCases[] = {
    {180, -1, 3, {0, 1, 2, 3, 4, 5}, 3},
    {181, 3, 3, {0, 1, 2, 3, 4, 5}, -1},
    {182, 4, 2, {0, 1, 99, 2, 3, 4, 5}, 5},
    {183, 4, 2, {0, 1, 99, 3, 4, 5}, 4},
    {184, 4, 2, {0, 1, 3, 4, 5}, 3},
    {184, 5, 5, {0, 1, 2, 3, 4}, -1},       // the cursor's entry deleted at the end
    {188, 1, 4, {4, 0, 1, 2, 3, 5}, 2},
    {189, 1, 1, {0, 2, 3, 4, 5, 1}, 5},
    {190, 2, 3, {3, 0, 1, 2, 3, 4, 5}, 3},
    {191, -1, 0, {0, 1, 2, 3, 4, 5, 0}, -1},
    {192, 1, 4, {0, 2, 3, 4, 1, 5}, 4},     // the cursor's entry lands on the clicked place
    {192, 4, 1, {0, 4, 1, 2, 3, 5}, 1},
    {193, 1, 4, {0, 1, 2, 3, 1, 4, 5}, 1},
    {194, 1, 4, {0, 1, 2, 3, 1, 5}, 1},
    {195, 1, 4, {0, 4, 2, 3, 1, 5}, 1},
    {196, 4, 2, {0, 1, 99, 99, 99, 2, 3, 4, 5}, 7},
    {197, 1, 3, {0, 99, 99, 99, 4, 5}, 1},
    {198, 1, 3, {0, 4, 5}, 1},               // the cursor moves to the range's start
    {198, 5, 3, {0, 1, 2}, -1},              // or goes when the list became too short
    {199, 3, 1, {0, 1, 2, 3, 1, 2, 3, 4, 5}, 3},
    {200, 4, 2, {2, 3, 4, 0, 1, 5}, 2},
    {201, 1, 2, {0, 3, 4, 5, 1, 2}, 4},
    {202, 3, 4, {3, 4, 0, 1, 2, 3, 4, 5}, 5},
    {203, 1, 2, {0, 1, 2, 3, 4, 5, 1, 2}, 1},
};

TEST_F(MaterialsTest, EntryMenuCommandsKeepTheCursorOnItsEntry)
{
    for (const EntryCase& c : kEntryCases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command << " cursor " << c.cursor << " clicked "
                                        << c.clicked);
        fillList(6);
        open(numbered(99));
        list().cursor = c.cursor;
        clickOn(cellOf(c.clicked), 2);
        EXPECT_EQ(screen().clicked, c.clicked);
        EXPECT_EQ(p.ui.openPath, 1); // the entry menu is open
        if (c.command >= 188)
            clickOn(c.command < 192 ? 185 : c.command < 196 ? 186 : 187, 1);
        EXPECT_TRUE(ui::isAvailable(p.ui, c.command));
        ASSERT_TRUE(enabled(c.command));
        clickOn(c.command, 1);
        EXPECT_EQ(p.ui.openPath, 0);
        EXPECT_EQ(numbers(), c.list);
        EXPECT_EQ(list().cursor, c.cursorAfter);
    }
}

struct MenuStateCase {
    int cursor, clicked;
    std::vector<int> usable, unusable;
};
const MenuStateCase kMenuStateCases[] = {
    {-1, 0, {180, 182, 183, 184, 189, 191}, {181, 186, 187, 188, 190}},
    {2, 2, {181, 188, 189}, {180, 186, 187}},
    {0, 5, {180, 186, 187, 188, 190, 192, 194, 195, 196, 199}, {181, 189, 191, 200, 201, 202, 203}},
    {1, 4, {186, 200, 201, 202, 203}, {181}},
};

TEST_F(MaterialsTest, EntryMenuOffersWhatFitsTheClickedEntry)
{
    for (const MenuStateCase& c : kMenuStateCases) {
        SCOPED_TRACE(testing::Message() << "cursor " << c.cursor << " clicked " << c.clicked);
        fillList(6);
        open(numbered(3));
        list().cursor = c.cursor;
        rightClick(cellOf(c.clicked));
        for (int b : c.usable)
            EXPECT_TRUE(enabled(b)) << b;
        for (int b : c.unusable)
            EXPECT_FALSE(enabled(b)) << b;
    }
    // The entry equal to the edited material is not stored again; equal entries are
    // neither swapped nor overwritten with each other.
    fillList(6);
    list().entries[4] = numbered(1);
    open(numbered(1));
    list().cursor = 1;
    rightClick(cellOf(4));
    EXPECT_FALSE(enabled(183));
    EXPECT_FALSE(enabled(194));
    EXPECT_FALSE(enabled(195));
    EXPECT_TRUE(enabled(192));
}

TEST_F(MaterialsTest, AFullListRefusesEveryInsertionWithItsMessage)
{
    fillList(material::kListCapacity);
    open(numbered(9999));
    list().cursor = 10;
    std::vector<int> before = numbers();
    for (int b : {kInsert, kAppend, 182, 190, 196, 199}) {
        SCOPED_TRACE(b);
        if (b >= 180) {
            rightClick(cellOf(12));
            ASSERT_TRUE(enabled(b));
        }
        p.shell.lastMessage = 0;
        choose(b);
        EXPECT_EQ(p.shell.lastMessage, 427);
        closeBox();
        EXPECT_EQ(numbers(), before);
        EXPECT_EQ(list().cursor, 10);
    }
    choose(kStore); // overwriting needs no room
    EXPECT_EQ(numberOf(list().entries[10]), 9999);
}

TEST_F(MaterialsTest, ListQuestionsActOnlyOnYes)
{
    struct Step {
        int command;
        int question;
    };
    for (Step s : {Step{kSort, 308}, Step{kDuplicates, 309}}) {
        // For the sort, entry i is of kind i - 1 (kind first in the order).
        list() = {};
        for (int i : {5, 3, 5, 1}) {
            MaterialRecord m = numbered(i);
            if (s.command == kSort)
                material::setKind(m, (i - 1) / 2);
            list().entries.push_back(m);
        }
        open(numbered(5));
        std::vector<int> before = numbers();
        choose(s.command);
        EXPECT_EQ(p.shell.lastMessage, s.question);
        answer(false);
        EXPECT_EQ(numbers(), before);
        choose(s.command);
        answer(true);
        if (s.command == kSort) {
            EXPECT_EQ(numbers(), (std::vector<int>{1, 3, 5, 5}));
            EXPECT_EQ(screen().page, 0);
        } else {
            EXPECT_EQ(numbers(), (std::vector<int>{5, 3, 1}));
            EXPECT_EQ(list().cursor, 0); // the edited material searched again
        }
    }
}

TEST_F(MaterialsTest, ResetReloadAndSaveUseTheirFiles)
{
    fillList(4);
    open(numbered(2));
    choose(kSave);
    EXPECT_EQ(p.shell.lastMessage, 312);
    answer(false);
    EXPECT_FALSE(std::filesystem::exists(material::userListFile(user)));
    choose(kSave);
    answer(true);
    EXPECT_EQ(p.shell.lastMessage, 313);
    closeBox();
    ASSERT_TRUE(std::filesystem::exists(material::userListFile(user)));

    // Reload brings the saved list back; reset the shipped initial list.
    choose(kAppend);
    EXPECT_EQ(list().entries.size(), 5u);
    choose(kReload);
    EXPECT_EQ(p.shell.lastMessage, 311);
    answer(true);
    EXPECT_EQ(numbers(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list().cursor, 2); // the edited material found again
    material::MaterialList shipped;
    ASSERT_TRUE(material::loadMaterialList(material::initialListFile(p.folders.data), shipped).opened);
    choose(kResetList);
    EXPECT_EQ(p.shell.lastMessage, 310);
    answer(true);
    EXPECT_EQ(list().entries.size(), shipped.entries.size());
}

TEST_F(MaterialsTest, AFailedSaveIsReportedAndNotCalledSaved)
{
    fillList(3);
    p.folders.user = user / "not-there" / "deeper";
    open(numbered(1));
    choose(kSave);
    answer(true);
    EXPECT_EQ(p.shell.lastMessage, 400 + menu::kSaveFailedMessage);
    EXPECT_NE(base::text(p.strings, p.shell.lastMessage), "");
    // It says why: here the folder is not there.
    const std::string reason = base::text(p.strings, program::kFirstReasonText + 4);
    ASSERT_FALSE(reason.empty());
    EXPECT_NE(p.ui.messageText.find(reason), std::string::npos) << p.ui.messageText;
}

TEST_F(MaterialsTest, AReloadedListWithValuesOutOfRangeIsHeldToThem)
{
    {
        std::ofstream out(material::userListFile(user), std::ios::binary);
        out << "12,70,9,11,300,2,3,4,5,6,250,-5,999,40\n"
               "5,49,2,3,1,2,3,4,5,6,100,100,50,50\n";
    }
    fillList(1);
    open(numbered(0));
    choose(kReload);
    answer(true);
    ASSERT_EQ(list().entries.size(), 2u);
    for (const MaterialRecord& m : list().entries) {
        MaterialRecord copy = m;
        EXPECT_FALSE(material::repairMaterial(copy)); // already in range
    }
    choose(cellOf(0)); // and it can be edited and drawn
    EXPECT_GE(edited().kind, 0);
    EXPECT_LT(edited().kind, material::kMaterialKinds);
}

TEST_F(MaterialsTest, PreviewAndCellsShowTheMaterials)
{
    fillList(2);
    list().entries[1] = plain(0, raster::rgb(0, 200, 0));
    open(plain(0, raster::rgb(200, 0, 0)));
    // Opaque plain cloth: the preview is its colour, every cell its entry's.
    EXPECT_EQ(raster::pixelAt(p.surfaces.screen, 108, 112), raster::rgb(200, 0, 0));
    EXPECT_EQ(raster::pixelAt(p.surfaces.screen, 303, 307), raster::rgb(200, 0, 0));
    const ui::Button& cell = p.ui.buttons[cellOf(1)];
    EXPECT_EQ(raster::pixelAt(p.surfaces.faces, cell.faceX + 17, cell.faceY + 17), raster::rgb(0, 200, 0));
    // Every list cell and texture has a face of its own.
    std::set<std::pair<int, int>> faces;
    for (int b = 10; b <= 503; ++b)
        if (b < 130 || b >= 204)
            faces.insert({p.ui.buttons[b].faceX, p.ui.buttons[b].faceY});
    EXPECT_EQ(faces.size(), 120u + 300u);
}

} // namespace

namespace {

// A list file that lost records on reading: reloading it says so, and saving asks
// first and keeps the original; answering no writes nothing.
TEST_F(MaterialsTest, SavingOverAListThatLostRecordsAsksAndKeepsABackup)
{
    const std::string original = "5,49,2,3,1,2,3,4,5,6,100,100,50,50\n"
                                 "1,2,3\n"
                                 "5,49,2,3,1,2,3,4,5,6,100,100,50,50\n";
    std::ofstream(material::userListFile(user), std::ios::binary) << original;
    fillList(1);
    open(numbered(0));
    choose(kReload);
    answer(true);
    EXPECT_EQ(p.shell.lastMessage, 381);
    closeBox();
    ASSERT_EQ(list().entries.size(), 2u);

    choose(kSave);
    answer(true); // "save the list?"
    EXPECT_EQ(p.shell.lastMessage, 383);
    answer(false);
    EXPECT_FALSE(std::filesystem::exists(material::userListBackupFile(user)));
    choose(kSave);
    answer(true);
    answer(true);
    EXPECT_EQ(p.shell.lastMessage, 313);
    closeBox();
    std::ifstream in(material::userListBackupFile(user), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), original);

    // Once saved, the file holds what the list holds: the next save asks only its question.
    choose(kSave);
    answer(true);
    EXPECT_EQ(p.shell.lastMessage, 313);
}

} // namespace
