// The accessory rules and screen: wearing and replacing, the fixed "other" slots, the
// themed groups' checks, pieces clipped to the view and the strip, and the screen's
// cancel, mask 0 and preview pixels through its real handlers.
#include "screen_fixture.h"

#include "wardrobe_screens/accessory_rules.h"
#include "wardrobe_screens/accessory_screen.h"
#include "ui/parts_regions.h"

namespace {

using namespace wardrobe_screens;

base::StringTable fixtureStrings()
{
    base::StringTable t;
    // 70 letters: the first two outside A..K, the rest A.
    std::string letters = "Z@" + std::string(68, 'A');
    std::string text = "41\t" + letters + "\n201\t1;-5,-5,10,10,0,0\n202\t2;340,340,10,10,115,655\n"
                       "271\t1,2,0,15,0,0,0,0,0,0,0,0,0,0,0,0,0,0,60,3,0\n";
    EXPECT_TRUE(base::parseStringTable(t, text));
    return t;
}

TEST(AccessoryRules, WearingReplacingAndTheFixedSlots)
{
    files::AccessorySet set;
    EXPECT_TRUE(toggleAccessory(set, 0, 3));
    EXPECT_EQ(set.slots[0], 3);
    EXPECT_TRUE(toggleAccessory(set, 0, 4)); // the same part: replaced
    EXPECT_EQ(set.slots[0], 4);
    EXPECT_TRUE(toggleAccessory(set, 0, 4)); // again: taken off
    EXPECT_EQ(set.slots[0], 0);
    for (int n : {60, 55, 70})
        EXPECT_TRUE(toggleAccessory(set, 2, n)); // others ignore the part they are chosen under
    EXPECT_EQ(set.slots[11], 60);
    EXPECT_EQ(set.slots[6], 55);
    EXPECT_EQ(set.slots[21], 70);
    EXPECT_EQ(otherCount(set), 3);
    EXPECT_FALSE(toggleAccessory(set, kOtherPart, 5)); // a body-part accessory in an other row
    EXPECT_FALSE(toggleAccessory(set, 0, 71));
    EXPECT_FALSE(toggleAccessory(set, 0, 0));
}

TEST(AccessoryRules, LettersGroupsAndPiecesFromTheStringsAreChecked)
{
    base::StringTable t = fixtureStrings();
    EXPECT_EQ(accessoryCategory(t, 1), -1); // "Z"
    EXPECT_EQ(accessoryCategory(t, 2), -1); // "@"
    EXPECT_EQ(accessoryCategory(t, 3), 0);
    EXPECT_EQ(accessoryCategory(t, 71), -1);
    EXPECT_FALSE(accessoryAvailable(t, 0, 3));
    EXPECT_TRUE(accessoryAvailable(t, 1, 3));
    std::array<int, kGroupSize> g = themedGroup(t, 1);
    EXPECT_EQ(g[0], 1);
    EXPECT_EQ(g[2], 0);  // a 0 leaves its button empty
    EXPECT_EQ(g[3], 15);
    EXPECT_EQ(g[18], 60);
    EXPECT_EQ(g[19], 0); // a body-part accessory in the other row is refused
    PieceList a = accessoryPieces(t, 1);
    ASSERT_EQ(a.pieces.size(), 1u);
    EXPECT_EQ(a.pass, 1);
    EXPECT_EQ(a.pieces[0].x, 0);
    EXPECT_EQ(a.pieces[0].sx, 5); // cut on the same side of the source
    EXPECT_EQ(a.pieces[0].w, 5);
    PieceList b = accessoryPieces(t, 2);
    ASSERT_EQ(b.pieces.size(), 1u);
    EXPECT_EQ(b.pieces[0].w, 4); // the view's right edge
    EXPECT_EQ(b.pieces[0].h, 4); // the view's and the strip's bottom edges
    EXPECT_EQ(clipPiece({400, 0, 5, 5, 0, 0}).w, 0);
}

struct AccessoryScreenTest : screentest::ScreenTest {
    AccessoryScreenTest() : ScreenTest({.user = true}) {}
    void SetUp() override
    {
        ScreenTest::SetUp();
        registerAccessoryScreen(p.screens);
        program::screenHandlers(p, program::kScreenDressingRoom).start = screentest::recordScreen;
    }
    void open()
    {
        program::goToScreen(p, program::kScreenAccessories);
        app::runCommandLoop(p);
    }
};

TEST_F(AccessoryScreenTest, CancelRestoresExactlyAndDoneKeeps)
{
    p.dressing.accessories.slots[1] = 16;
    open();
    choose(8); // head tab
    choose(15);
    choose(16);
    choose(14); // other tab
    choose(15); // accessory 55
    EXPECT_EQ(p.dressing.accessories.slots[0], 2);
    EXPECT_EQ(p.dressing.accessories.slots[6], 55);
    choose(84);
    EXPECT_EQ(p.dressing.accessories.slots, (files::AccessorySet{{0, 16}}).slots);
    open();
    choose(8);
    choose(15);
    choose(83);
    EXPECT_EQ(p.dressing.accessories.slots[0], 1);
    EXPECT_TRUE(p.dressing.accessoriesSet);
}

TEST_F(AccessoryScreenTest, MaskZeroSaysSoAndDisablesEveryAccessory)
{
    p.settings.accessoryMask = 0;
    open();
    EXPECT_TRUE(p.shell.messageRequest == 28 || p.shell.lastMessage == 428);
    for (int b = 15; b <= 77; ++b) {
        if (shown(b)) {
            EXPECT_FALSE(enabled(b)) << b;
        }
    }
}

TEST_F(AccessoryScreenTest, AWornAccessoryShowsOnThePreview)
{
    open();
    raster::Surface before = p.surfaces.screen;
    choose(8);
    choose(15); // accessory 1
    PieceList pieces = accessoryPieces(p.strings, 1);
    ASSERT_FALSE(pieces.pieces.empty());
    int changed = 0;
    for (const Piece& piece : pieces.pieces)
        for (int y = 0; y < piece.h; ++y)
            for (int x = 0; x < piece.w; ++x) {
                int sx = 72 + piece.x + x - 2, sy = 208 + piece.y + y - 2;
                if (sx < 72 || sy < 208 || sx >= 412 || sy >= 548)
                    continue;
                changed += raster::pixelAt(p.surfaces.screen, sx, sy) != raster::pixelAt(before, sx, sy);
            }
    EXPECT_GT(changed, 0);
    choose(15); // off again: the garment picture comes back
    for (int y = 208; y < 548; y += 7)
        for (int x = 72; x < 412; x += 7)
            ASSERT_EQ(raster::pixelAt(p.surfaces.screen, x, y), raster::pixelAt(before, x, y));
}

} // namespace

// Back from the browser with a set read from a file: every slot must hold an accessory
// in its place, or the set is refused as a broken file and the worn ones stay.
TEST_F(AccessoryScreenTest, AnOpenedSetIsRefusedUnlessEverySlotIsSound)
{
    struct Case {
        const char* name;
        files::AccessorySet set;
        bool taken;
    };
    const Case cases[] = {
        {"eyes and two others", {{0, 20, 0, 0, 0, 0, 55, 0, 57}}, true},
        {"a value past the last accessory", {{0, 0, 0, 0, 0, 200}}, false},
        {"an other accessory one slot off", {{0, 0, 0, 0, 0, 0, 0, 55}}, false},
    };
    const files::AccessorySet worn{{2}};
    for (const Case& c : cases) {
        p.dressing.accessories = worn;
        open();
        browser::BrowserResult& r = p.browser.result;
        r = browser::BrowserResult{};
        r.ok = true;
        r.kind = browser::kKindAccessories;
        r.operation = browser::kOperationOpen;
        r.design.accessories = c.set;
        p.shell.lastMessage = 0;
        program::startScreen(p, program::kScreenAccessories, kFromBrowser);
        app::runCommandLoop(p);
        EXPECT_EQ(p.dressing.accessories.slots, (c.taken ? c.set : worn).slots) << c.name;
        EXPECT_EQ(p.shell.lastMessage == 464, !c.taken) << c.name;
        // Cancel still goes back to what was worn when the screen opened.
        choose(84);
        EXPECT_EQ(p.dressing.accessories.slots, worn.slots) << c.name;
    }
}
