// Submenus: opening from a screen's command handler and from a secondary action,
// toggling, placement beside the parent with its candidates, overflow, Escape one
// level at a time, closing from outside, and the focus memory of the deepest level.
#include "ui_fixture.h"

#include "ui/submenu.h"

namespace {

using uitest::ButtonLine;
using uitest::Seen;
using uitest::UiTest;

constexpr int kEscape = 27;

struct SubmenuTest : UiTest {
    void SetUp() override
    {
        UiTest::SetUp();
        // Like a screen: a chosen button that has a submenu opens (or closes) it.
        program::screenHandlers(p, uitest::kTestScreen).command = [](Program& p, int b) {
            uitest::gSeen.push_back("1 " + std::to_string(b));
            if (p.ui.buttons[b].submenu != 0)
                ui::openSubmenu(p, 0);
        };
    }
    void choose(int b)
    {
        clickButton(b);
        ticks(1);
    }
};

// A parent with two items and a nested parent with one item.
const std::vector<ButtonLine> kMenus = {
    {.column = 2, .row = 2, .submenu = 1},                             // 1 opens level 1
    {.column = 2, .row = 6, .menuPath = 1},                            // 2
    {.column = 2, .row = 10, .submenu = 0x21, .menuPath = 1},          // 3 opens level 2
    {.column = 10, .row = 10, .menuPath = 0x21},                       // 4
    {.column = 40, .row = 2},                                          // 5 always there
};

TEST_F(SubmenuTest, ChoosingAParentOpensItsLevelAndChoosingAnItemClosesAll)
{
    load("0,0,0,0,0,0,0", kMenus);
    EXPECT_FALSE(ui::isAvailable(p.ui, 2));
    choose(1);
    EXPECT_EQ(p.ui.openPath, 1);
    EXPECT_EQ(p.ui.depth, 1);
    EXPECT_TRUE(ui::isAvailable(p.ui, 2));
    choose(3);
    EXPECT_EQ(p.ui.openPath, 0x21);
    EXPECT_EQ(p.ui.depth, 2);
    EXPECT_TRUE(ui::isAvailable(p.ui, 4));
    EXPECT_TRUE(ui::isAvailable(p.ui, 2)); // level 1 stays open under level 2
    choose(4);
    EXPECT_EQ(p.ui.openPath, 0);
    EXPECT_FALSE(ui::isAvailable(p.ui, 4));
    EXPECT_EQ(seen(), (Seen{"1 1", "1 3", "1 4"}));
}

TEST_F(SubmenuTest, ChoosingAnOpenParentAgainClosesBackToItsLevel)
{
    load("0,0,0,0,0,0,0", kMenus);
    choose(1);
    choose(3);
    choose(3); // level 2 is open: back to level 1
    EXPECT_EQ(p.ui.openPath, 1);
    choose(1);
    EXPECT_EQ(p.ui.openPath, 0);
}

TEST_F(SubmenuTest, EscapeClosesOneLevelAndAPressOutsideClosesAll)
{
    load("0,0,0,0,0,0,0", kMenus);
    choose(1);
    choose(3);
    key(kEscape);
    EXPECT_EQ(p.ui.openPath, 1);
    EXPECT_EQ(p.ui.depth, 1);
    choose(3);
    click(3, 300); // left of the grid
    ticks(1);
    EXPECT_EQ(p.ui.openPath, 0);
    choose(1);
    click(cx(60), cy(40)); // empty cell
    ticks(1);
    EXPECT_EQ(p.ui.openPath, 0);
    choose(1);
    choose(5); // a button of level 0 closes the menus too
    EXPECT_EQ(p.ui.openPath, 0);
}

TEST_F(SubmenuTest, ARightClickOpensTheSubmenuThroughThePendingAction)
{
    program::screenHandlers(p, uitest::kTestScreen).command = nullptr;
    load("0,0,0,0,0,0,0", kMenus);
    click(centreX(1), centreY(1), 2);
    ticks(1);
    EXPECT_EQ(seen(), Seen{"3 1"});
    EXPECT_EQ(p.ui.openPath, 1);
    click(centreX(1), centreY(1), 2); // open: the toggle closes it
    ticks(1);
    EXPECT_EQ(p.ui.openPath, 0);
}

TEST_F(SubmenuTest, ALevelIsPlacedByTheFirstCandidateThatFits)
{
    // Items have home positions relative to the parent; offset c = 10 columns, r = 6 rows.
    struct Case {
        const char* what;
        int parentColumn, parentRow;
        int itemColumn, itemRow; // where the item lands
    } cases[] = {
        {"(0, 0) fits", 30, 20, 30 + 5, 20 + 4},
        {"(0, r) when the bottom would overflow", 30, 59, 30 + 5, 59 + 4 - 6},
        {"(c, 0) when the right would overflow", 76, 20, 76 + 5 - 10, 20 + 4},
        {"(c, r) when both would", 76, 59, 76 + 5 - 10, 59 + 4 - 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load("0,0,0,0,0,0,0", {{.column = c.parentColumn, .row = c.parentRow, .width = 4, .height = 2,
                                .submenu = 1, .offset = 1006},
                               {.column = 5, .row = 4, .width = 4, .height = 2, .menuPath = 1}});
        choose(1);
        EXPECT_EQ(p.ui.buttons[2].column, c.itemColumn);
        EXPECT_EQ(p.ui.buttons[2].row, c.itemRow);
        EXPECT_EQ(p.ui.grid[c.itemColumn * ui::kGridRows + c.itemRow], 2);
        EXPECT_EQ(p.shell.messageBoxState, 0);
    }
}

TEST_F(SubmenuTest, ALevelThatFitsNowhereShowsTheOverflowMessageAndStaysAtHome)
{
    load("0,0,0,0,0,0,0", {{.column = 76, .row = 58, .width = 4, .height = 2, .submenu = 1, .offset = 101},
                           {.column = 5, .row = 4, .width = 10, .height = 10, .menuPath = 1}});
    choose(1);
    ticks(1); // the message request is shown at the next pass
    EXPECT_EQ(p.shell.messageBoxState, 1);
    EXPECT_EQ(p.shell.lastMessage, 402);
    EXPECT_EQ(p.ui.messageText, "Menu overflow;report this"); // "!" adds the fault report
    EXPECT_EQ(p.ui.buttons[2].column, 5);
    EXPECT_EQ(p.ui.buttons[2].row, 4);
}

TEST_F(SubmenuTest, ASecondParentOfTheSameLevelMovesIt)
{
    load("0,0,0,0,0,0,0", {{.column = 2, .row = 2, .submenu = 1, .offset = 1},
                           {.column = 40, .row = 2, .submenu = 1, .offset = 1},
                           {.column = 0, .row = 3, .menuPath = 1}});
    choose(1);
    EXPECT_EQ(p.ui.buttons[3].column, 2);
    choose(2); // open already, but for another parent: opens again beside it
    EXPECT_EQ(p.ui.openPath, 1);
    EXPECT_EQ(p.ui.buttons[3].column, 40);
}

TEST_F(SubmenuTest, TheDeepestLevelHasItsOwnFocusMemory)
{
    load("0,0,0,0,0,0,0", {{.column = 0, .row = 0, .submenu = 0x1},
                           {.column = 0, .row = 4, .submenu = 0x21, .menuPath = 0x1},
                           {.column = 0, .row = 8, .submenu = 0x321, .menuPath = 0x21},
                           {.column = 0, .row = 12, .submenu = 0x4321, .menuPath = 0x321},
                           {.column = 0, .row = 16, .menuPath = 0x4321},
                           {.column = 40, .row = 40}});
    for (int b = 1; b <= 4; ++b)
        choose(b);
    EXPECT_EQ(p.ui.depth, 4);
    EXPECT_TRUE(ui::isAvailable(p.ui, 5));
    ui::setFocus(p, 5);
    choose(4); // closes level 4 from level 3: the focus of depth 4 is kept
    EXPECT_EQ(p.ui.depth, 3);
    EXPECT_EQ(p.ui.rememberedFocus[4], 5);
    EXPECT_EQ(p.ui.rememberedFocus[3], 1); // saved when level 4 opened
    EXPECT_EQ(p.ui.focus, 1);
}

TEST_F(SubmenuTest, PathsMatchByTheirOwnDigits)
{
    struct Case {
        unsigned open, path;
        bool on;
        int depth;
    } cases[] = {
        {0, 0, true, 0},          {0, 1, false, 1},          {0x21, 1, true, 1},
        {0x21, 0x21, true, 2},    {0x21, 0x31, false, 2},    {0x21, 0x321, false, 3},
        {0x4321, 0x321, true, 3}, {0x8321, 0x8321, true, 4}, {0x8321, 0x9321, false, 4},
        {0xF, 0xF, true, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::pathOpen(c.open, c.path), c.on) << std::hex << c.open << " " << c.path;
        EXPECT_EQ(ui::pathDepth(c.path), c.depth);
    }
}

} // namespace
