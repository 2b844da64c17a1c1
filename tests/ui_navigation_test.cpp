// Keyboard focus moves: arrow navigation with its band, the remembered direction
// of the other axis, wrapping, and Tab between groups.
#include "ui_fixture.h"

namespace {

using uitest::ButtonLine;
using uitest::UiTest;

constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kTab = 9, kShift = 16;

struct NavigationTest : UiTest {
    // Loads in keyboard mode with the focus on `focus`, then presses the keys.
    int focusAfter(const std::string& wraps, const std::vector<ButtonLine>& buttons, int focus,
                   const std::vector<int>& keys)
    {
        load(std::to_string(focus) + "," + wraps + ",1,0,0,0", buttons);
        for (int k : keys)
            key(k);
        return p.ui.focus;
    }
};

// A at the left, B tall in the middle, E and C to its right above each other.
const std::vector<ButtonLine> kBand = {
    {.column = 0, .row = 0, .width = 4, .height = 2},   // 1 A
    {.column = 10, .row = 0, .width = 4, .height = 6},  // 2 B
    {.column = 20, .row = 4, .width = 4, .height = 2},  // 3 C
    {.column = 20, .row = 0, .width = 4, .height = 2},  // 4 E
};

// Three in a row, two under the ends, and a wide one at the bottom.
const std::vector<ButtonLine> kRows = {
    {.column = 0, .row = 0},                // 1
    {.column = 10, .row = 0},               // 2
    {.column = 20, .row = 0},               // 3
    {.column = 0, .row = 4},                // 4
    {.column = 20, .row = 4},               // 5
    {.column = 5, .row = 8, .width = 10},   // 6
};

TEST_F(NavigationTest, ArrowsFindTheNextButtonInTheirDirection)
{
    struct Case {
        const char* what;
        const std::vector<ButtonLine>* layout;
        const char* wraps;
        int from;
        std::vector<int> keys;
        int to;
    } cases[] = {
        {"right along a row", &kRows, "0,0", 1, {kRight}, 2},
        {"right twice", &kRows, "0,0", 1, {kRight, kRight}, 3},
        {"no wrap at the edge", &kRows, "0,0", 3, {kRight}, 3},
        {"wrap from the right edge", &kRows, "1,0", 3, {kRight}, 1},
        {"wrap from the left edge", &kRows, "1,0", 1, {kLeft}, 3},
        {"down the column", &kRows, "0,0", 1, {kDown}, 4},
        {"down to a button off the band", &kRows, "0,0", 4, {kDown}, 6},
        {"off the band the left side comes first", &kRows, "0,0", 6, {kUp}, 4},
        {"vertical wrap, the band's right end first", &kRows, "0,1", 6, {kDown}, 2},
        {"no vertical wrap", &kRows, "0,0", 6, {kDown}, 6},
        {"the band of consecutive moves", &kBand, "0,0", 1, {kRight, kRight}, 4},
        {"a fresh band scans from its bottom", &kBand, "0,0", 2, {kRight}, 3},
        {"after a move down the band scans from its top", &kBand, "0,0", 2, {kDown, kRight}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(focusAfter(c.wraps, *c.layout, c.from, c.keys), c.to);
    }
}

TEST_F(NavigationTest, AButtonInTheBandBeforeTheFarEdgeOfAHitWins)
{
    // Moving right from F: G is met first below the band, but H lies in the band
    // before G's far edge.
    std::vector<ButtonLine> layout = {
        {.column = 0, .row = 10},                          // 1 F
        {.column = 10, .row = 14, .width = 10},            // 2 G
        {.column = 15, .row = 10, .width = 2},             // 3 H
    };
    EXPECT_EQ(focusAfter("0,0", layout, 1, {kRight}), 3);
    layout[2].column = 25; // beyond G's far edge: G stays the target
    EXPECT_EQ(focusAfter("0,0", layout, 1, {kRight}), 2);
}

TEST_F(NavigationTest, DisabledButtonsAndSameColumnButtonsAreSkipped)
{
    std::vector<ButtonLine> layout = {
        {.column = 0, .row = 0},                  // 1
        {.column = 10, .row = 0, .disabled = 1},  // 2
        {.column = 20, .row = 0},                 // 3
        {.column = 2, .row = 4},                  // 4 shares columns with 1
    };
    EXPECT_EQ(focusAfter("0,0", layout, 1, {kRight}), 3);
    EXPECT_EQ(focusAfter("0,0", layout, 3, {kLeft}),
              1); // 4 is met first, but 1 lies in the band before its far edge
}

TEST_F(NavigationTest, TabMovesBetweenGroups)
{
    std::vector<ButtonLine> layout = {
        {.column = 0, .tabGroup = 0},                 // 1
        {.column = 5, .tabGroup = 0},                 // 2
        {.column = 10, .tabGroup = 1},                // 3
        {.column = 15, .disabled = 1, .tabGroup = 2}, // 4
        {.column = 20, .tabGroup = 1},                // 5
        {.column = 25, .tabGroup = 2},                // 6
    };
    struct Case {
        int from;
        bool back;
        int to;
    } cases[] = {
        {1, false, 3}, {3, false, 6}, {6, false, 1}, {2, false, 3},
        {6, true, 3},  {5, true, 1},  {3, true, 1},  {1, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.back ? " back" : ""));
        load(std::to_string(c.from) + ",0,0,1,0,0,0", layout);
        if (c.back)
            keyDown(kShift);
        key(kTab);
        if (c.back)
            keyUp(kShift);
        EXPECT_EQ(p.ui.focus, c.to);
    }
}

TEST_F(NavigationTest, TheFirstTabInMouseModeOnlyShowsTheFocus)
{
    load("1,0,0,0,0,0,0", {{.column = 0, .tabGroup = 0}, {.column = 10, .tabGroup = 1}});
    key(kTab);
    EXPECT_TRUE(p.ui.keyboardMode);
    EXPECT_EQ(p.ui.focus, 1);
    key(kTab);
    EXPECT_EQ(p.ui.focus, 2);
}

} // namespace
