// The dressing room with the game's own layouts and strings: the layering rules and
// the move menu, the garment menu of a right click, moving and deleting stored
// garments, the questions of the delete buttons, the figure choices, the start per
// game sub-mode and the hand-over to the editor, the try-on and the other screens.
#include "app/shell.h"
#include "base/string_table.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "garment/garment.h"
#include "platform/headless_host.h"
#include "screen_fixture.h"
#include "menu/dressing_room.h"
#include "ui/layout.h"
#include "raster/text.h"
#include "menu/menu_screens.h"
#include "wardrobe_screens/accessory_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using screentest::gStarts;
using screentest::Starts;

// Garment g is bit g - 1, as in the program's own mask: {3, 7} gives 4 + 64 = 68.
std::uint16_t maskOf(std::initializer_list<int> garments)
{
    std::uint16_t m = 0;
    for (int g : garments)
        m = std::uint16_t(m | (1u << (g - 1)));
    return m;
}

struct DressingTest : screentest::ScreenTest {
    void SetUp() override
    {
        ScreenTest::SetUp();
        menu::registerDressingRoom(p.screens);
        // The neighbouring screens only record that they were started, so leaving the room shows
        // up as a text such as "screen 6 0" and none of their own code runs.
        for (int n : {3, 5, 6, 7, 11})
            program::screenHandlers(p, n).start = screentest::recordScreen;
        program::modeHandlers(p, app::kModeEditor).start = [](Program&, int n) {
            gStarts.push_back("editor " + std::to_string(n));
        };
        program::modeHandlers(p, app::kModeTryOn).start = [](Program&, int arg) {
            gStarts.push_back("tryon " + std::to_string(arg));
        };
        menu::resetDressingState(p);
    }

    void TearDown() override
    {
        program::modeHandlers(p, app::kModeEditor) = program::Handlers{};
        program::modeHandlers(p, app::kModeTryOn) = program::Handlers{};
    }

    // Private mode with progress bit 2, every character open.
    void enterPrivate(std::uint16_t garments = 0)
    {
        p.shell.gameSubMode = 1;
        // Bits 0 to 4, one for each of the five characters.
        p.settings.privateMask2 = 31;
        p.settings.progressFlags = 4;
        p.garments.mask = garments;
        // Argument 1 is an ordinary entry. The tests of opened files start the room with 0
        // instead, which is the way back from the browser.
        program::startScreen(p, 1, 1);
        app::runCommandLoop(p);
    }
};

TEST(DressingRules, OnlyTheFirstLayeringRuleThatAppliesIsReported)
{
    struct Case {
        std::initializer_list<int> garments;
        int message;
    };
    // Message 0 means the garments may be worn together. The order of the rules matters where
    // several clash: {5, 6, 8, 9} contains the pair {6, 9}, which alone gives 425, yet 422 is
    // reported.
    const Case cases[] = {
        {{1, 7}, 0},          // tights under a leotard
        {{3, 7}, 417},        // suit and leotard
        {{4, 5, 7}, 418},     // the leotard rule stops at its first match
        {{6, 7, 8}, 420},     // no further rule once the leotard is there
        {{5, 8}, 422},
        {{5, 6, 8, 9}, 422},  // the overall rule wins over the dress rule
        {{6, 9}, 425},
        {{6, 10}, 426},
        {{10}, 0},
        {{1, 2, 3, 11, 12}, 0},
        {{}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(menu::layeringMessage(maskOf(c.garments)), c.message) << maskOf(c.garments);
}

TEST(DressingRules, MoveEntriesFollowTheRelatedTemplatesAndRefuseTakenOnes)
{
    struct Case {
        std::initializer_list<int> garments;
        int t;
        int targets[4];
        bool usable[4];
    };
    // Target 0 means there is no such entry. An entry is usable only if the source is stored and
    // the target is free: with {1, 3, 8} and template 1, targets 2 and 7 are free while 3 and 8
    // are taken.
    const Case cases[] = {
        {{1}, 1, {2, 3, 7, 8}, {true, true, true, true}},
        {{1, 3, 8}, 1, {2, 3, 7, 8}, {true, false, true, false}},
        {{4, 9}, 4, {9, 0, 0, 0}, {false, false, false, false}}, // template 9 already holds one
        {{9}, 9, {4, 0, 0, 0}, {true, false, false, false}},
        {{5}, 5, {0, 0, 0, 0}, {false, false, false, false}},
        {{2}, 0, {0, 0, 0, 0}, {false, false, false, false}},  // no current template
        {{2}, 13, {0, 0, 0, 0}, {false, false, false, false}}, // out of range
        {{}, 2, {1, 3, 7, 8}, {false, false, false, false}},   // nothing stored to move
    };
    for (const Case& c : cases)
        for (int k = 0; k < 4; ++k) {
            menu::MoveEntry e = menu::moveEntry(maskOf(c.garments), c.t, k);
            EXPECT_EQ(e.target, c.targets[k]) << c.t << " " << k;
            EXPECT_EQ(e.usable, c.usable[k]) << c.t << " " << k;
        }
}

TEST_F(DressingTest, PrivateStartShowsTheChoicesAndTheStoreButtons)
{
    // Bit 0 is clear and the others are set. Background n has button 66 + n, so 66 must be
    // disabled and 67 enabled further down.
    p.settings.backgroundMask = 0xFFE; // background 0 locked
    enterPrivate();
    EXPECT_EQ(p.ui.layoutNumber, 2);
    EXPECT_EQ(label(1), "キャラクター:春野ひより");
    EXPECT_EQ(label(9), "ポーズ:前/後ろ");
    EXPECT_EQ(label(8), "モード:プライベートモード");
    EXPECT_FALSE(enabled(32)); // nothing to reset
    EXPECT_FALSE(enabled(33)); // no garment
    EXPECT_FALSE(enabled(36));
    EXPECT_FALSE(shown(56)); // there is no sixth character
    EXPECT_FALSE(enabled(66));
    EXPECT_TRUE(enabled(67));
    // The overlay buttons stay disabled as long as expression 0 is chosen.
    for (int b : {15, 16, 17})
        EXPECT_FALSE(enabled(b)) << b;
}

TEST_F(DressingTest, RightClickOffersWhatFitsTheGarment)
{
    struct Case {
        std::initializer_list<int> garments;
        int button;
        bool append, save, move, remove;
    };
    // Template t has button 17 + t. Append is offered only for an empty template, save and remove
    // only for a stored one, and move needs a related template as well.
    const Case cases[] = {
        {{}, 18, true, false, false, false},
        {{1}, 18, false, true, true, true},
        {{5}, 22, false, true, false, true}, // one-piece B has no related template
        {{9}, 26, false, true, true, true},
    };
    for (const Case& c : cases) {
        enterPrivate(maskOf(c.garments));
        rightClick(c.button);
        // The right click also makes the template current, and the menu commands 39 to 42 then act
        // on that one.
        EXPECT_EQ(menu::dressingState(p).currentTemplate, c.button - 17);
        EXPECT_EQ(enabled(39), c.append) << c.button;
        EXPECT_EQ(enabled(40), c.save) << c.button;
        EXPECT_EQ(enabled(41), c.move) << c.button;
        EXPECT_EQ(enabled(42), c.remove) << c.button;
    }
}

TEST_F(DressingTest, MovingAGarmentCopiesItToTheTargetAndDropsTheSource)
{
    enterPrivate(maskOf({4}));
    garment::Element e = garment::makeFillElement(3, 100, 200);
    // Template 4 sits at index 3. One element in its drawing makes the content traceable: the mask
    // alone would change even if the drawing were left behind.
    ASSERT_TRUE(garment::pushElement(p.garments.garments[3].drawing.lists[2], e));
    rightClick(21); // one-piece A
    // Opens the list of targets on buttons 43 to 46. Template 4 has one related template, so the
    // other three are hidden.
    choose(41);
    EXPECT_TRUE(shown(43));
    EXPECT_TRUE(enabled(43));
    EXPECT_EQ(label(43), "ドレスAへ");
    for (int b : {44, 45, 46})
        EXPECT_FALSE(shown(b)) << b;
    choose(43);
    EXPECT_EQ(p.garments.mask, maskOf({9}));
    EXPECT_EQ(garment::elementCount(p.garments.garments[8].drawing.lists[2]), 1);
    // The current template follows the garment, so that a further command acts on the moved one
    // and not on the emptied source.
    EXPECT_EQ(menu::dressingState(p).currentTemplate, 9);
    // A button's radio entry holds its own number when it is marked and 0 when it is not.
    EXPECT_EQ(p.ui.radio[26], 26); // dress A shows as present
    EXPECT_EQ(p.ui.radio[21], 0);
}

TEST_F(DressingTest, AMoveOntoATakenTemplateIsRefused)
{
    enterPrivate(maskOf({4, 9}));
    rightClick(21);
    choose(41);
    EXPECT_FALSE(enabled(43));
    choose(43); // reached anyway, by a key say
    // Disabling the button is not enough: the command itself must check the target, or the garment
    // stored in template 9 would be overwritten.
    EXPECT_EQ(p.garments.mask, maskOf({4, 9}));
}

TEST_F(DressingTest, StoreCommandsWithoutACurrentTemplateChangeNothing)
{
    enterPrivate(maskOf({1, 2}));
    // No right click has chosen a template yet. The commands must then neither touch the mask nor
    // start the editor.
    for (int b : {39, 40, 42, 43, 44})
        choose(b);
    EXPECT_EQ(p.garments.mask, maskOf({1, 2}));
    EXPECT_TRUE(starts().empty());
}

TEST_F(DressingTest, DeleteOneAndDeleteAllAfterTheirQuestion)
{
    enterPrivate(maskOf({1, 2, 7}));
    // Button 19 is template 2. Deleting a single garment takes effect at once, while deleting all
    // of them asks first.
    rightClick(19);
    choose(42);
    EXPECT_EQ(p.garments.mask, maskOf({1, 7}));
    choose(33);
    EXPECT_EQ(p.shell.messageBoxState, 1);
    EXPECT_EQ(p.shell.lastMessage, 306);
    EXPECT_EQ(p.garments.mask, maskOf({1, 7})); // nothing before the answer
    // The message box is closed by hand, and the command its Yes would send is given directly: 201
    // for this question, 200 for the one of the reset button.
    p.shell.messageBoxState = 0;
    choose(201); // Yes
    EXPECT_EQ(p.garments.mask, 0);
    EXPECT_FALSE(enabled(33));
}

TEST_F(DressingTest, ResetAllClearsGarmentsAndFigureChoices)
{
    enterPrivate(maskOf({3}));
    choose(70);  // background 4
    // Expressions start at button 92. This one has to come before the overlay, whose button is
    // disabled at expression 0.
    choose(95);  // expression 3
    choose(16);  // overlay 1
    menu::DressingState& d = menu::dressingState(p);
    EXPECT_EQ(d.background, 4);
    // Overlays are bits: button 16 is overlay 1, so the value is 2.
    EXPECT_EQ(d.faceOverlays, 2);
    choose(32);
    EXPECT_EQ(p.shell.lastMessage, 305);
    p.shell.messageBoxState = 0;
    choose(200);
    EXPECT_EQ(p.garments.mask, 0);
    EXPECT_EQ(d.background, 0);
    EXPECT_EQ(d.expression, 0);
    EXPECT_EQ(d.faceOverlays, 0);
    EXPECT_FALSE(enabled(32));
}

TEST_F(DressingTest, ExpressionZeroDisablesTheOverlaysButKeepsTheirBits)
{
    enterPrivate();
    choose(95);
    choose(15);
    EXPECT_TRUE(enabled(15));
    EXPECT_EQ(p.ui.radio[15], 15);
    // Back to expression 0. The overlay button goes dark, but the chosen bit must survive in the
    // state so that the next expression shows it again.
    choose(92);
    for (int b : {15, 16, 17})
        EXPECT_FALSE(enabled(b)) << b;
    choose(95);
    EXPECT_EQ(menu::dressingState(p).faceOverlays, 1);
    EXPECT_EQ(p.ui.radio[15], 15);
    EXPECT_EQ(label(14), "表情:照れ");
}

TEST_F(DressingTest, TryOnChecksTheLayeringRules)
{
    enterPrivate(maskOf({3, 7}));
    choose(37);
    EXPECT_EQ(p.shell.lastMessage, 417);
    // A broken rule gives its message and stops there; the try-on must not start behind the
    // message box.
    EXPECT_TRUE(starts().empty());
    enterPrivate(maskOf({1, 7}));
    choose(37);
    EXPECT_EQ(starts(), (Starts{"tryon 0"}));
}

TEST_F(DressingTest, AGarmentButtonStartsTheEditorOnAClearedTemplate)
{
    enterPrivate();
    // The mask is empty, so template 2 counts as free even though its drawing still holds an
    // element.
    garment::ElementList& front = p.garments.garments[1].drawing.lists[0];
    ASSERT_TRUE(garment::pushElement(front, garment::makeFillElement(1, 5, 5))); // left-overs of a deleted one
    choose(19);
    EXPECT_EQ(starts(), (Starts{"editor 2"}));
    // The drawing is emptied before the editor starts. Otherwise a new garment would open with the
    // old element in it.
    EXPECT_EQ(garment::elementCount(front), 0);
}

TEST_F(DressingTest, BackGoesWhereTheSubModeCameFrom)
{
    const std::pair<int, const char*> cases[] = {{1, "screen 6 0"}, {4, "screen 11 0"}, {0, "screen 7 0"}};
    for (auto [sub, where] : cases) {
        enterPrivate();
        p.settings.storyMask2 = 1;
        p.shell.gameSubMode = std::int16_t(sub);
        program::startScreen(p, 1, 1);
        // Called for its effect: reading the records also empties them, so the comparison below
        // sees only what the Back button started.
        starts();
        choose(38);
        EXPECT_EQ(starts(), (Starts{where})) << sub;
    }
}

TEST_F(DressingTest, EnteringWithoutAnOpenCharacterGoesBackToTheMainMenu)
{
    struct Case {
        int subMode;
        std::int16_t privateMask2, progress;
        int message;
    };
    const Case cases[] = {
        {1, 0, 4, 415},
        {1, 32, 4, 415}, // only a sixth character's bit: no character at all
        {2, 31, 0, 416}, // party before the story is cleared
    };
    // Each case must end on screen 6 with its message. The box is closed at the end of the round
    // so the next case does not begin with one open.
    for (const Case& c : cases) {
        p.shell.gameSubMode = std::int16_t(c.subMode);
        p.settings.privateMask2 = c.privateMask2;
        p.settings.progressFlags = c.progress;
        program::startScreen(p, 1, 1);
        app::runCommandLoop(p);
        EXPECT_EQ(p.shell.lastMessage, c.message);
        EXPECT_EQ(p.shell.screenId, 6);
        p.shell.messageBoxState = 0;
    }
}

TEST_F(DressingTest, TheLowestOpenCharacterBecomesCurrent)
{
    p.shell.gameSubMode = 1;
    // Bits 2, 3 and 5. Bit 5 belongs to no character, so the lowest open one is 2. Character c has
    // button 51 + c, which makes 51 a locked one and 53 the current one.
    p.settings.privateMask2 = 0b101100;
    program::startScreen(p, 1, 1);
    EXPECT_EQ(menu::menuState(p).currentCharacter, 2);
    EXPECT_FALSE(enabled(51));
    EXPECT_TRUE(enabled(53));
    choose(51); // locked: stays
    EXPECT_EQ(menu::menuState(p).currentCharacter, 2);
}

TEST_F(DressingTest, PartyModeShowsTheMembersAndTogglesThem)
{
    p.shell.gameSubMode = 2;
    // Any party member can be shown at this progress value; with 0, party mode is refused, as the
    // test of entering shows.
    p.settings.progressFlags = 2;
    program::startScreen(p, 1, 1);
    EXPECT_FALSE(shown(1));
    EXPECT_FALSE(shown(2));
    for (int b = 3; b <= 7; ++b) {
        EXPECT_TRUE(shown(b)) << b;
        EXPECT_EQ(p.ui.radio[b], b) << b;
    }
    choose(5);
    // Buttons 3 to 7 are bits 0 to 4 of the view flags. Button 5 switches bit 2 off and leaves 31
    // - 4 = 27.
    EXPECT_EQ(menu::menuState(p).dressingViewFlags, 31 & ~4);
    EXPECT_EQ(p.ui.radio[5], 0);
}

} // namespace

namespace {

constexpr raster::Rect kPreview = {132, 232, 340, 340};
constexpr raster::Rect kPreviewText = {296, 352, 172, 100}; // beside her figure
// Ends at x = 291, short of the text that begins at 296, so a change of figure cannot disturb a
// comparison of the text area.
constexpr raster::Rect kPreviewFigure = {142, 246, 150, 300};

// Row by row from the top left, so that two results for equally large rectangles can be compared
// index by index, even from different places on the surface.
std::vector<raster::Colour> pixelsOf(const raster::Surface& s, raster::Rect r)
{
    std::vector<raster::Colour> v;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            v.push_back(raster::readPixel(s, x, y));
    return v;
}

// Counts positions, not distinct colours. If the lengths differ, only the common part is compared.
int differing(const std::vector<raster::Colour>& a, const std::vector<raster::Colour>& b)
{
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// Pixels of a rectangle of the screen surface: non-white ones and dark (text) ones.
struct PreviewCount {
    int marked = 0, dark = 0;
};
PreviewCount countPreview(const raster::Surface& s, raster::Rect r = kPreview)
{
    PreviewCount c;
    for (raster::Colour v : pixelsOf(s, r)) {
        c.marked += v != raster::rgb(255, 255, 255);
        // Dark means that the three components average below 150, which also catches the softened
        // edges of letters.
        c.dark += raster::red(v) + raster::green(v) + raster::blue(v) < 3 * 150;
    }
    return c;
}

TEST_F(DressingTest, ThePreviewShowsTheGarmentsAndIsClearedWhenTheyGo)
{
    enterPrivate();
    // Taken before any garment is stored, as the reference for the cleared preview.
    std::vector<raster::Colour> empty = pixelsOf(p.surfaces.screen, kPreview);
    enterPrivate(maskOf({1}));
    std::vector<raster::Colour> worn = pixelsOf(p.surfaces.screen, kPreview);
    EXPECT_GT(countPreview(p.surfaces.screen).marked, 1000); // the figure's outline at least
    EXPECT_GT(differing(worn, empty), 1000);                 // the garment instead of the empty state
    choose(201);
    // Nothing of the garment stays: the empty state is back as it was.
    EXPECT_EQ(differing(pixelsOf(p.surfaces.screen, kPreview), empty), 0);
    // With an accessory worn the empty state is left out, and no old garment stays behind.
    enterPrivate(maskOf({1}));
    // Only the flag is set, which is enough to suppress the figure and text of the empty state.
    // The preview must then be plain white, so any mark left would be from the old garment.
    menu::dressingState(p).accessoriesSet = true;
    choose(201);
    EXPECT_EQ(countPreview(p.surfaces.screen).marked, 0);
}

TEST_F(DressingTest, TheEmptyPreviewShowsTheCharacterAndWhatToDoNext)
{
    // Without the fonts no text can be drawn, so the check for dark text pixels is made only when
    // they opened. The figure is checked either way.
    bool fonts = openFonts();
    enterPrivate();
    // Her figure stands on the sheet; the text beside her says what to do.
    EXPECT_GT(countPreview(p.surfaces.screen, kPreviewFigure).dark, 500);
    if (fonts) {
        EXPECT_GT(countPreview(p.surfaces.screen, kPreviewText).dark, 100);
    }
    // Each character stands there in turn, and the text stays.
    std::vector<std::vector<raster::Colour>> figures;
    std::vector<raster::Colour> text = pixelsOf(p.surfaces.screen, kPreviewText);
    for (int c = 0; c < 5; ++c) {
        choose(51 + c);
        figures.push_back(pixelsOf(p.surfaces.screen, kPreviewFigure));
        EXPECT_EQ(differing(pixelsOf(p.surfaces.screen, kPreviewText), text), 0) << c;
    }
    // Every pair is compared, ten in all, so two characters sharing one picture would be found
    // even if they are not neighbours in the menu.
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b)
            EXPECT_GT(differing(figures[std::size_t(a)], figures[std::size_t(b)]), 1000) << a << " " << b;
    // A stored garment takes the whole preview: the text is gone with the empty state.
    enterPrivate(maskOf({2}));
    EXPECT_GT(differing(pixelsOf(p.surfaces.screen, kPreviewText), text), 1000);
}

TEST_F(DressingTest, LabelOneShowsTheCurrentCharactersFace)
{
    enterPrivate();
    const ui::Button& character = p.ui.buttons[1];
    // The face is a square one cell smaller than the button is high: a button of height 8 has a
    // face of 84 pixels.
    raster::Rect face = {character.faceX, character.faceY, 12 * character.height - 12,
                         12 * character.height - 12};
    std::vector<std::vector<raster::Colour>> faces;
    for (int c = 0; c < 5; ++c) {
        choose(51 + c);
        EXPECT_EQ(label(1), "キャラクター:" + base::text(p.strings, 1101 + c)) << c;
        faces.push_back(pixelsOf(p.surfaces.faces, face));
        // The face is the one her entry in the character menu shows.
        const ui::Button& entry = p.ui.buttons[51 + c];
        // The menu entry's face is read at its own place but in the size used by button 1, since
        // the two pictures must match pixel for pixel.
        EXPECT_EQ(faces.back(), pixelsOf(p.surfaces.faces, {entry.faceX, entry.faceY, face.width, face.height}))
            << c;
    }
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b)
            EXPECT_GT(differing(faces[std::size_t(a)], faces[std::size_t(b)]), 200) << a << " " << b;
}

} // namespace

// An accessory or makeup file opened from the room's own buttons comes back as the
// browser's result when the room starts again with argument 0.
struct OpenedFile {
    const char* name;
    files::AccessorySet set;
    bool taken;
};

TEST_F(DressingTest, AccessoryFilesOpenedHereAreTakenInOnlyWhenEverySlotIsSound)
{
    // Slot position and accessory number must fit each other: 55 is accepted in the seventh slot,
    // 56 in that same slot is not. One unsuitable slot refuses the whole set.
    const OpenedFile cases[] = {
        {"head and an other", {{3, 0, 0, 0, 0, 0, 55}}, true},
        {"number 71 on the head", {{71}}, false},
        {"other accessory off its slot", {{0, 0, 0, 0, 0, 0, 56}}, false},
        {"other slot holding a body-part accessory", {{0, 0, 0, 0, 0, 0, 0, 4}}, false},
    };
    // Differs from every set in the cases, so it is clear whether the worn accessories were kept
    // or replaced.
    const files::AccessorySet worn{{0, 16}};
    for (const OpenedFile& c : cases) {
        enterPrivate();
        menu::DressingState& d = menu::dressingState(p);
        d.accessories = worn;
        d.accessoriesSet = true;
        choose(60);
        EXPECT_EQ(p.browser.request.kind, browser::kKindAccessories) << c.name;
        // The browser does not run here. Its result is filled in by hand after the button has made
        // the request, with the kind and operation the room expects.
        p.browser.result = {};
        p.browser.result.ok = true;
        p.browser.result.kind = browser::kKindAccessories;
        p.browser.result.operation = browser::kOperationOpen;
        p.browser.result.design.accessories = c.set;
        // Cleared so that the message of an earlier case cannot count for this one.
        p.shell.lastMessage = 0;
        program::startScreen(p, program::kScreenDressingRoom, 0);
        app::runCommandLoop(p);
        EXPECT_EQ(d.accessories.slots, (c.taken ? c.set : worn).slots) << c.name;
        EXPECT_TRUE(d.accessoriesSet) << c.name;
        EXPECT_EQ(p.shell.lastMessage == 464 || p.shell.messageRequest == 64, !c.taken) << c.name;
        // The result is used up whether it was accepted or refused, so a later start with argument
        // 0 does not take the same file in again.
        EXPECT_FALSE(p.browser.result.ok) << c.name; // taken once
    }
}

TEST_F(DressingTest, AMakeupFileOpenedHereBecomesTheWorkingMakeup)
{
    enterPrivate();
    menu::DressingState& d = menu::dressingState(p);
    choose(63);
    EXPECT_EQ(p.browser.request.kind, browser::kKindMakeup);
    p.browser.result = {};
    p.browser.result.ok = true;
    p.browser.result.kind = browser::kKindMakeup;
    p.browser.result.operation = browser::kOperationOpen;
    p.browser.result.design.hasMakeup = true;
    p.browser.result.design.makeup[1].hueBase = 160;
    p.browser.result.design.makeup[1].enabled = 1;
    program::startScreen(p, program::kScreenDressingRoom, 0);
    app::runCommandLoop(p);
    EXPECT_TRUE(d.makeupChanged);
    EXPECT_EQ(d.workingMakeup[1].hueBase, 160);
    EXPECT_TRUE(enabled(65)); // the character's own makeup can come back
    // A cancelled browser changes nothing.
    choose(65);
    p.browser.result = {};
    p.browser.result.kind = browser::kKindMakeup;
    program::startScreen(p, program::kScreenDressingRoom, 0);
    app::runCommandLoop(p);
    EXPECT_FALSE(d.makeupChanged);
}

TEST_F(DressingTest, ClearingAndResettingTakeTheAccessoriesOff)
{
    // Two ways lead here: 62 takes off the accessories alone, 200 is the Yes to resetting
    // everything.
    for (int answer : {62, 200}) {
        enterPrivate();
        menu::DressingState& d = menu::dressingState(p);
        d.accessories = files::AccessorySet{{5, 0, 0, 0, 0, 0, 55}};
        d.accessoriesSet = true;
        choose(answer);
        // What the try-on reads is gone, not only the flag.
        EXPECT_FALSE(files::anyAccessory(d.accessories)) << answer;
        EXPECT_FALSE(d.accessoriesSet) << answer;
    }
}

TEST_F(DressingTest, TheAccessoryButtonShowsWhatIsWorn)
{
    program::screenHandlers(p, program::kScreenAccessories).face = wardrobe_screens::accessoryFace;
    enterPrivate();
    const ui::Button& b = p.ui.buttons[10];
    // Reads the surface anew at each call, so one lambda serves before and after every change.
    auto face = [&] { return pixelsOf(p.surfaces.faces, {b.faceX, b.faceY, 84, 84}); };
    const std::vector<raster::Colour> empty = face();
    menu::DressingState& d = menu::dressingState(p);
    // Only the slot is filled, not the flag. Starting the room with argument 0 has to work out
    // accessoriesSet from the slots, as the check below shows.
    d.accessories.slots[0] = 1;
    program::startScreen(p, program::kScreenDressingRoom, 0);
    app::runCommandLoop(p);
    EXPECT_TRUE(d.accessoriesSet);
    EXPECT_GT(differing(face(), empty), 200);
    choose(62);
    // Taking the accessories off must restore the first picture exactly, with nothing left of the
    // worn one.
    EXPECT_EQ(differing(face(), empty), 0);
}
