// The rules behind the menu screens: which main-menu and reset buttons the progress
// values allow, the name screen's accept rule, the track of each screen start and the
// interlude's opening iris.
#include "raster/surface.h"
#include "menu/menu_screens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Masks {
    std::int16_t storyMask1, privateMask1, privateMask2;
    bool continueStory, privateMode, partyMode;
};

TEST(MenuRules, MainMenuButtonsFollowTheMasks)
{
    const Masks cases[] = {
        {0, 0, 1, false, true, false},   // a first run: private mode open, party closed
        {0, 0, 0, false, false, false},  // both private masks empty
        {0, 4, 0, false, true, false},   // private mask 1 alone opens private mode
        {3, 0, 15, true, true, false},   // four of five characters: no party yet
        {1, 0, 31, true, true, true},    // all five: party
        {0, 0, -1, false, true, true},   // higher bits do not hide the five
        {0, 0, 0x7FE0, false, true, false}, // only higher bits: not the five characters
    };
    for (const Masks& c : cases) {
        app::Settings s;
        s.storyMask1 = c.storyMask1;
        s.privateMask1 = c.privateMask1;
        s.privateMask2 = c.privateMask2;
        menu::MainMenuButtons b = menu::mainMenuButtons(s);
        SCOPED_TRACE(std::to_string(c.storyMask1) + "," + std::to_string(c.privateMask1) + "," +
                     std::to_string(c.privateMask2));
        EXPECT_EQ(b.continueStory, c.continueStory);
        EXPECT_EQ(b.privateMode, c.privateMode);
        EXPECT_EQ(b.partyMode, c.partyMode);
    }
}

struct Progress {
    std::int16_t progressFlags, privateMask1, storyMask2, storyMask1, privateMask2;
    bool progress;
};

TEST(MenuRules, ProgressResetIsOfferedWheneverAnyProgressValueIsSet)
{
    const Progress cases[] = {
        {0, 0, 0, 0, 1, false},  // private mask 2 alone is not progress
        {0, 0, 0, 0, 31, false},
        {4, 0, 0, 0, 1, true},
        {0, 0, 0, 1, 1, true},
        {-1, 0, 0, 1, 1, true},  // values that add up to zero still are progress
        {-32768, 16384, 16384, 0, 1, true},
        {0, 1, -1, 0, 1, true},
    };
    for (const Progress& c : cases) {
        app::Settings s;
        s.progressFlags = c.progressFlags;
        s.privateMask1 = c.privateMask1;
        s.storyMask2 = c.storyMask2;
        s.storyMask1 = c.storyMask1;
        s.privateMask2 = c.privateMask2;
        EXPECT_EQ(menu::resetButtons(s).progress, c.progress)
            << c.progressFlags << "," << c.privateMask1 << "," << c.storyMask2 << "," << c.storyMask1;
    }
}

TEST(MenuRules, AffectionResetIsOfferedWhenAnyOfTheSixValuesIsSet)
{
    for (int i = -1; i < app::kAffectionCount; ++i) {
        app::Settings s;
        if (i >= 0)
            s.affection[i] = std::int16_t(i == 3 ? -5 : 7);
        EXPECT_EQ(menu::resetButtons(s).affection, i >= 0) << "affection " << i + 1;
    }
}

struct NameCase {
    const char* surnameField;
    const char* givenField;
    bool accepted;
    const char* surname;
    const char* givenName;
    const char* fullName;
};

TEST(MenuRules, AcceptedNamesFillAnEmptyPartFromTheOther)
{
    const NameCase cases[] = {
        {"山田", "花子", true, "山田", "花子", "山田花子"},
        {"", "X", true, "X", "X", "X"},
        {"X", "", true, "X", "X", "X"},
        {"同じ", "同じ", true, "同じ", "同じ", "同じ"},
        {"", "", false, "", "", ""},
        {" \t", "\xE3\x80\x80", false, "", "", ""},          // blanks only, the ideographic space too
        {"\xE3\x80\x80星川 ", " ゆう", true, "星川", "ゆう", "星川ゆう"}, // blanks around: not kept
        {"A\r\nB", "C", true, "AB", "C", "ABC"},             // a line break cannot reach the file
        {"\xFF\xFEZ", "", true, "Z", "Z", "Z"},              // stray bytes are dropped
    };
    for (const NameCase& c : cases) {
        menu::Names n;
        SCOPED_TRACE(std::string(c.surnameField) + "|" + c.givenField);
        ASSERT_EQ(menu::acceptNames(c.surnameField, c.givenField, n), c.accepted);
        if (!c.accepted)
            continue;
        EXPECT_EQ(n.surname, c.surname);
        EXPECT_EQ(n.givenName, c.givenName);
        EXPECT_EQ(n.fullName, c.fullName);
    }
}

TEST(MenuRules, LongNamesAreCutAtACharacterAndTheFullNameStaysWhole)
{
    std::string longPart;
    for (int i = 0; i < 20; ++i)
        longPart += "あ"; // 60 bytes
    menu::Names n;
    ASSERT_TRUE(menu::acceptNames(longPart, longPart + "い", n));
    EXPECT_EQ(n.surname.size(), 30u); // ten characters fit in 32 bytes
    EXPECT_EQ(n.surname, longPart.substr(0, 30));
    EXPECT_EQ(n.givenName, n.surname); // cut to the same ten characters
    EXPECT_EQ(n.fullName, n.surname);
    ASSERT_TRUE(menu::acceptNames(longPart, "い", n));
    EXPECT_EQ(n.fullName, n.surname + "い");
    EXPECT_LE(n.fullName.size(), app::kMaxNameBytes);
}

TEST(MenuRules, ScreenStartsSelectTheirTracks)
{
    const int tracks[21] = {-1, 3, -1, -1, -1, -1, 1, 1, 5, 2, 4, 2, -1, -1, -1, 2, -1, -1, -1, -1, -1};
    for (int n = 0; n <= 20; ++n)
        EXPECT_EQ(menu::menuScreenTrack(n), tracks[n]) << "screen " << n;
    EXPECT_EQ(menu::menuScreenTrack(21), -1);
    EXPECT_EQ(menu::menuScreenTrack(-1), -1);
}

// ---- The iris -------------------------------------------------------------------------

constexpr raster::Colour kGrey = raster::rgb(200, 100, 40);

raster::Surface greyPicture()
{
    raster::Surface s = raster::makeSurface(1024, 768);
    raster::fillRect(s, 0, 0, 1024, 768, kGrey);
    return s;
}

// The expected shade of kGrey at rim offset o.
raster::Colour shaded(int o)
{
    auto ch = [&](int c) { return o < 1 ? 0 : o <= 119 ? c * o / 128 : o <= 135 ? c * (o + 120) / 256 : c; };
    return raster::rgb(ch(200), ch(100), ch(40));
}

TEST(MenuIris, TheRimDarkensByItsDistanceFromTheEdge)
{
    raster::Surface s = greyPicture();
    menu::applyIris(s, -32); // radius 776 * 32 / 64 = 388
    EXPECT_EQ(raster::readPixel(s, 512, 384), kGrey);
    for (int o : {-100, 0, 1, 60, 119, 120, 128, 135, 136, 200}) {
        int x = 512 + 388 - o; // on the row through the centre the distance is exact
        EXPECT_EQ(raster::readPixel(s, x, 384), shaded(o)) << "o = " << o;
    }
    EXPECT_EQ(raster::readPixel(s, 0, 0), 0u);
    EXPECT_EQ(raster::readPixel(s, 1023, 767), 0u);
}

TEST(MenuIris, DistancesOffTheAxesAreTruncated)
{
    raster::Surface s = greyPicture();
    menu::applyIris(s, -1); // radius 776 * 63 / 64 = 763 (truncated)
    // (0, 0) lies 640 from the centre: o = 123.
    EXPECT_EQ(raster::readPixel(s, 0, 0), shaded(123));
    // (1023, 767): dx 511, dy 383, d = 638.6 -> 638, o = 125.
    EXPECT_EQ(raster::readPixel(s, 1023, 767), shaded(125));
    // (100, 700): dx 412, dy 316, d = 519.2 -> 519, o = 244: unchanged.
    EXPECT_EQ(raster::readPixel(s, 100, 700), kGrey);
}

TEST(MenuIris, TheFirstFrameIsBlackAndCounterValuesOutsideTheOpeningChangeNothing)
{
    raster::Surface s = greyPicture();
    menu::applyIris(s, -64);
    for (auto [x, y] : {std::pair{512, 384}, std::pair{0, 0}, std::pair{700, 100}})
        EXPECT_EQ(raster::readPixel(s, x, y), 0u);
    for (int c : {0, 1, -65, 300}) {
        raster::Surface t = greyPicture();
        menu::applyIris(t, c);
        EXPECT_EQ(t.bytes, greyPicture().bytes) << "c = " << c;
    }
}

} // namespace
