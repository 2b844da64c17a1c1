// The tone curves against a table of levels, the colour's hue and saturation held to
// their ranges, and the makeup screen's region edits, the changed flag the try-on
// builds from, the graph's text and cancel.
#include "screen_fixture.h"

#include "raster/colour.h"
#include "ui/layout.h"
#include "wardrobe/makeup.h"
#include "wardrobe_screens/makeup_screen.h"

namespace {

using wardrobe::MakeupCurve;

TEST(MakeupCurves, KindsAgainstATable)
{
    struct Case {
        MakeupCurve curve;
        int level, expected;
    };
    const Case cases[] = {
        {{5, 0, 0, 5, 5}, 0, 18},    {{5, 0, 0, 5, 5}, 36, 18},   {{5, 0, 0, 5, 5}, 37, 55},
        {{5, 0, 0, 5, 5}, 255, 240}, {{5, -7, 0, 5, 5}, 100, 64}, // held at -5 (steps of 128): no division by 0
        {{5, 9, 0, 5, 5}, 255, 253}, // held at 5 (steps of 22), never above 255
        {{4, -5, -5, 10, 10}, 0, 0}, {{4, -5, -5, 10, 10}, 1, 1}, {{4, -5, -5, 10, 10}, 200, 200},
        {{9, 3, 3, 5, 5}, 77, 77},   {{1, 0, 0, 5, 5}, 123, 123},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wardrobe::toneCurve(c.level, c.curve), c.expected) << c.curve.kind << "/" << c.curve.degree << " at " << c.level;
    // The S-curves meet their centre and keep to 0..255 for every degree and centre.
    for (int kind : {2, 3})
        for (int d = -5; d <= 5; ++d)
            for (int cx = 0; cx <= 10; ++cx)
                for (int v = 0; v <= 255; v += 15) {
                    int out = wardrobe::toneCurve(v, {std::int16_t(kind), std::int16_t(d), 0, std::int16_t(cx), 5});
                    ASSERT_GE(out, 0);
                    ASSERT_LE(out, 255);
                }
}

TEST(MakeupCurves, HueWrapsBothWaysAndSaturationIsHeld)
{
    wardrobe::MakeupRecord r;
    r.hueBase = 10;
    r.hueRange = -600; // far below 0
    r.satUpper = r.satLower = 255;
    r.lumUpper = r.lumLower = 128;
    raster::Colour c = wardrobe::makeupColour(0, r);
    raster::Hls h = raster::rgbToHls(c);
    EXPECT_GE(h.hue, 0);
    EXPECT_LE(h.saturation, 240);
    r.hueRange = 0;
    for (int level : {0, 128, 255})
        EXPECT_EQ(wardrobe::makeupColour(level, r), wardrobe::makeupColour(0, r));
}

struct MakeupScreenTest : screentest::ScreenTest {
    MakeupScreenTest() : ScreenTest({.user = true}) {}
    void SetUp() override
    {
        ScreenTest::SetUp();
        wardrobe_screens::registerMakeupScreen(p.screens);
        program::screenHandlers(p, program::kScreenDressingRoom).start = screentest::recordScreen;
        program::goToScreen(p, program::kScreenMakeup);
        app::runCommandLoop(p);
    }
};

TEST_F(MakeupScreenTest, EditsReachTheWorkingRecordsAndTheFlagCancelRestores)
{
    const wardrobe::MakeupSet start = p.dressing.workingMakeup;
    EXPECT_FALSE(p.dressing.makeupChanged);
    raster::Image before = p.makeupScreen.facePicture;
    choose(2); // hair
    ui::setButtonValues(p, 10, 40, 0);
    choose(10);
    EXPECT_EQ(p.dressing.workingMakeup[1].hueBase, 40);
    EXPECT_TRUE(p.dressing.makeupChanged); // the try-on builds with the edit
    EXPECT_NE(p.makeupScreen.facePicture.pixels, before.pixels);
    choose(17 + 4); // steps on the hue curve
    EXPECT_EQ(p.dressing.workingMakeup[1].hueCurve.kind, 5);
    choose(34); // copy hair to skin
    EXPECT_EQ(p.dressing.workingMakeup[0].hueBase, 40);
    choose(27); // reset hair
    EXPECT_EQ(p.dressing.workingMakeup[1].hueBase, start[1].hueBase);
    choose(33); // cancel
    EXPECT_FALSE(p.dressing.makeupChanged);
    EXPECT_EQ(p.dressing.workingMakeup[0].hueBase, start[0].hueBase);
    EXPECT_EQ(wardrobe_screens::curveCentreText(5, 10), " 5 / 10");
}

} // namespace
