// Tests of the try-on build on fixture data sets written into a temporary folder: the
// pacing of eight executed lines per tick, the P-line entry of the fitting, party offsets,
// backgrounds and poses, makeup reaching the layers, missing files, the lighting at the
// end, and a packed copy of a data set building exactly the same views.
#include "tryon/build.h"
#include "tryon/lighting.h"
#include "tryon/packed.h"
#include "tryon_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace tryontest;
using tryon::kViewPixels;
using tryon::kViewWidth;

// What the fitter saw at one P line. The body map and grid belong to the build, which loads the
// next frame into them, so the values are copied out during the call.
struct FitCall {
    int garment, frame;
    bool prepare, dark;
    int tick;
    std::uint16_t bodyAt; // body map at (100, 100) when called
    int nodeKind;         // kind of grid node (0, 0, 0)
};

struct FitLog {
    std::vector<FitCall> calls;
    // Counted by TryOnBuildTest::build and read by logFit, which puts the current tick on each
    // call.
    int tick = 0;
};

void logFit(tryon::TryOnBuild& b, int garment, int frame, bool prepare, void* context)
{
    FitLog& log = *static_cast<FitLog*>(context);
    log.calls.push_back({garment, frame, prepare, b.darkFrame, log.tick, b.bodyMap[100 * kViewWidth + 100],
                         tryon::gridNode(b.grid, 0, 0, 0).kind});
}

struct TryOnBuildTest : DataDirTest {
    tryon::TryOnBuild b;
    tryon::BuildRequest r;
    FitLog log;

    void SetUp() override
    {
        DataDirTest::SetUp();
        r.dataDir = dir;
        // The fitter gets a plain function and a context pointer. The log is a member of the
        // fixture, so it outlives every build that calls back into it.
        r.fitter = {logFit, &log};
        r.tickBudget = std::chrono::hours(1); // these tests count lines per tick, not time
    }
    void TearDown() override
    {
        // Several tests have already released b and one never got it started, so releaseBuild has
        // to accept a build with nothing left to free.
        tryon::releaseBuild(b);
        DataDirTest::TearDown();
    }
    // Starts and ticks until the build completes; the number of ticks.
    int build(int maxTicks = 1000)
    {
        // startBuild refuses a build in state kBuildNone, so the state is set before the call.
        b.state = tryon::kBuildRunning;
        if (tryon::startBuild(b, r) != tryon::StartResult::Started)
            return -1;
        // The loop counter is the log's own tick, so fits made inside continueBuild are logged
        // with the right number. A refused start and running out of ticks both give -1, which is
        // why callers check for a result above 0.
        for (log.tick = 1; log.tick <= maxTicks; ++log.tick)
            if (tryon::continueBuild(b) == tryon::TickResult::Complete)
                return log.tick;
        return -1;
    }
    Colour front(int x, int y) { return tryon::viewPicture(b, 0)[y * kViewWidth + x]; }
    Colour back(int x, int y) { return tryon::viewPicture(b, 1)[y * kViewWidth + x]; }
};

TEST_F(TryOnBuildTest, EightExecutedLinesPerTickAndSkippedLinesAreFree)
{
    std::string script;
    // Each round adds six lines, counting the comment and the blank one, but just the first is
    // executed. 40 executed lines at eight per tick fill five ticks.
    for (int i = 0; i < 40; ++i) {
        script += "P1,10,0,0\n";
        script += "# a comment\n\n";
        script += "P2,11,0,0\n";    // garment 2 is not worn
        script += "P1,12,0,0,F3\n"; // expression 3 is not shown
        script += "M0,1\n";         // does not parse
    }
    writeText(set(1) / "qx.dat", script);
    // One bit per garment, with garment 1 in the lowest bit.
    r.figure.wornGarments = 1;
    const int ticks = build();
    EXPECT_EQ(ticks, 6) << "five ticks of eight lines, then the script's end";
    ASSERT_EQ(log.calls.size(), 40u);
    for (std::size_t i = 0; i < log.calls.size(); ++i)
        EXPECT_EQ(log.calls[i].tick, int(i / 8) + 1) << i;
    // lineCount covers skipped, blank and unparsable lines too, unlike the pacing above.
    EXPECT_EQ(b.lineCount, 40 * 6);
}

TEST_F(TryOnBuildTest, GarmentLinesLoadTheirFrameAndPrepareOnlyOnAChange)
{
    raster::Image map = solidImage(200, 200, rgb(0, 0, 255));
    // Row 100, column 100 of a picture 200 wide, the place logFit samples. With the P line at 0,0
    // the picture and view coordinates are the same.
    map.pixels[100 * 200 + 100] = rgb(77, 77, 77);
    writeImage(set(1) / "p0050.bmp", map);
    // A single row with a single field is enough; the places the text does not reach stay empty.
    writeText(set(1) / "t0050.txt", "3:100:100:0:0,\n");
    writeText(set(1) / "qx.dat", "P1,50,0,0\nP1,149,0,0\nP4,150,0,0\nP1,3,0,0\n");
    // Garments 1 and 4, whose bits are 1 and 8.
    r.figure.wornGarments = 1 | 8;
    ASSERT_GT(build(), 0);
    ASSERT_EQ(log.calls.size(), 4u);
    // The first line prepares garment 1, the second continues it, the third changes to garment 4,
    // and the fourth goes back to 1, which counts as a change again.
    const bool prepares[] = {true, false, true, true};
    // Frames 50 and 150 are expected to be dark, 149 and 3 are not, so the pair 149 and 150 sits
    // on either side of a limit.
    const bool darks[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(log.calls[std::size_t(i)].prepare, prepares[i]) << i;
        EXPECT_EQ(log.calls[std::size_t(i)].dark, darks[i]) << i;
    }
    EXPECT_EQ(log.calls[0].bodyAt, 77);
    EXPECT_EQ(log.calls[0].nodeKind, 3);
    EXPECT_EQ(log.calls[1].bodyAt, tryon::kBodyOutside) << "a missing frame is all outside";
    EXPECT_EQ(log.calls[1].nodeKind, 0) << "and its grid is empty";
    EXPECT_EQ(log.calls[3].garment, 1);
}

TEST_F(TryOnBuildTest, FivePartyCharactersStandSideBySide)
{
    // Character n takes its front view from set 2n - 1, so five characters use sets 1, 3, 5, 7 and
    // 9. The loop variable hides the fixture's set function, hence this->set.
    for (int set = 1; set <= 9; set += 2) {
        writeImage(this->set(set) / "m0001.bmp", solidImage(1, 768, rgb(set, 0, 0)));
        writeText(this->set(set) / "qx.dat", "M0,1,500,0\n");
    }
    r.partyMask = 31;
    ASSERT_GT(build(), 0);
    // Each script draws at x = 500 and the party offset moves it: 500 - 404 = 96 for character 1,
    // then 200 further right for each following one, up to 500 + 396 = 896.
    const int columns[] = {96, 296, 496, 696, 896};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(front(columns[i], 400), rgb(2 * i + 1, 0, 0)) << "character " << i + 1;
    EXPECT_EQ(front(500, 400), 0u);
    // The second argument runs against the character order: 4 gives the leftmost place, where
    // character 1 stands, and 0 the rightmost.
    EXPECT_EQ(tryon::partyOffset(5, 4), -404);
    EXPECT_EQ(tryon::partyOffset(5, 0), 396);
    EXPECT_EQ(tryon::partyOffset(2, 1), -197);
    EXPECT_EQ(tryon::partyOffset(1, 0), 0);
}

TEST_F(TryOnBuildTest, PartyOfTwoBuildsBothViewsOfEach)
{
    // Characters 2 and 5 use sets 3 and 9 for the front and 4 and 10 for the back. Ten times the
    // set number as red value tells which set a pixel came from.
    for (int set : {3, 4, 9, 10}) {
        writeImage(this->set(set) / "m0001.bmp", solidImage(1, 1, rgb(set * 10, 0, 0)));
        writeText(this->set(set) / "qx.dat", "M0,1,500,0\n");
    }
    r.partyMask = 2 | 16; // characters 2 and 5
    r.figure.pose = 2;
    ASSERT_GT(build(), 0);
    // With two in the party the offsets are -197 and +197, so x = 500 lands on 303 and 697. Places
    // depend on how many take part, not on the characters' own numbers.
    EXPECT_EQ(front(303, 0), rgb(30, 0, 0));
    EXPECT_EQ(front(697, 0), rgb(90, 0, 0));
    EXPECT_EQ(back(303, 0), rgb(40, 0, 0));
    EXPECT_EQ(back(697, 0), rgb(100, 0, 0));
}

TEST_F(TryOnBuildTest, BackgroundsFollowThePose)
{
    // Background 2 is read from bw03.dat, so the number in the file name is one higher than the
    // setting.
    writeImage(dir / "bw03.dat", solidImage(1024, 768, rgb(10, 20, 30)));
    writeText(set(1) / "qx.dat", "");
    writeText(set(2) / "qx.dat", "");
    r.figure.background = 2;
    r.figure.pose = 1;
    ASSERT_GT(build(), 0);
    EXPECT_EQ(back(0, 0), rgb(10, 20, 30));
    EXPECT_EQ(front(0, 0), 0u) << "the front is not shown";
    tryon::releaseBuild(b);

    // The pose is still 1, yet the plain colour is expected in both views, while the picture
    // background above left the front untouched.
    r.figure.background = tryon::kNoBackground;
    r.figure.plainColour = rgb(1, 2, 3);
    ASSERT_GT(build(), 0);
    EXPECT_EQ(front(512, 384), rgb(1, 2, 3));
    EXPECT_EQ(back(512, 384), rgb(1, 2, 3));
}

TEST_F(TryOnBuildTest, MissingFilesLeaveEmptyLayers)
{
    // The first three lines name pictures that do not exist. The line that can be drawn comes
    // last, so its pixels show that the script went on past them.
    writeText(set(1) / "qx.dat", "M0,7,0,0\nF1,8,0,0\nA21,9,0,0\nM0,1,0,0\n");
    writeImage(set(1) / "m0001.bmp", solidImage(2, 2, rgb(5, 5, 5)));
    r.figure.background = tryon::kNoBackground;
    r.figure.plainColour = rgb(200, 200, 200);
    ASSERT_GT(build(), 0);
    EXPECT_EQ(front(0, 0), rgb(5, 5, 5));
    // The first pixel diagonally outside the 2 x 2 layer, where the plain colour must still show.
    EXPECT_EQ(front(2, 2), rgb(200, 200, 200));
    // A whole data set may be missing: the view is finished with what it has.
    tryon::releaseBuild(b);
    // Character 4 would use set 7 for its front view, which this test does not create.
    r.character = 4;
    EXPECT_GT(build(), 0);
}

TEST_F(TryOnBuildTest, MakeupOfTheCharacterOrTheOverrideColoursTheLayers)
{
    writeImage(set(3) / "m0001.bmp", solidImage(1, 1, rgb(90, 90, 90)));
    writeImage(set(3) / "m0002.bmp", solidImage(1, 1, rgb(0, 0, 0)));
    // S2 lets a line through if region 2 is enabled, s2 if it is not. The two lines draw the same
    // black picture at x = 1 and x = 2, so exactly one of those pixels turns black.
    writeText(set(3) / "qx.dat", "M11,1,0,0\nM0,2,1,0,S2\nM0,2,2,0,s2\n");
    wardrobe::MakeupRecord skin;
    skin.hueBase = 20;
    skin.lumUpper = 250;
    skin.lumLower = 10;
    skin.satUpper = skin.satLower = 200;
    r.character = 2;
    // Both indexes count from 0: this is region 1 of character 2, and the next line enables that
    // character's region 2.
    r.castMakeup[1][0] = skin;
    r.castMakeup[1][1].enabled = 1;
    r.figure.background = tryon::kNoBackground;
    // White, so that the black picture can be told from a line that was not executed.
    r.figure.plainColour = rgb(255, 255, 255);
    ASSERT_GT(build(), 0);
    EXPECT_EQ(front(0, 0), wardrobe::makeupColour(90, skin));
    EXPECT_EQ(front(1, 0), 0u) << "S2 holds: region 2 is enabled";
    EXPECT_EQ(front(2, 0), rgb(255, 255, 255));
    tryon::releaseBuild(b);

    r.makeupOverride = true;
    r.makeup[0] = skin;
    // A different hue from the character's own, so the colour at (0, 0) tells which makeup was
    // used.
    r.makeup[0].hueBase = 120;
    ASSERT_GT(build(), 0);
    EXPECT_EQ(front(0, 0), wardrobe::makeupColour(90, r.makeup[0]));
    EXPECT_EQ(front(2, 0), 0u) << "the override's region 2 is not enabled";
}

TEST_F(TryOnBuildTest, ExpressionChoosesTheFaceLines)
{
    writeImage(set(1) / "f0001.bmp", solidImage(1, 1, rgb(1, 1, 1)));
    writeImage(set(1) / "f0002.bmp", solidImage(1, 1, rgb(2, 2, 2)));
    // The last field of each line is a condition on the expression: F0 matches 0 alone and F1-15
    // the whole range. Values 1 and 9 test the lower end and the inside of the range.
    writeText(set(1) / "qx.dat", "F0,1,0,0,F0\nF0,2,0,0,F1-15\n");
    for (int e : {0, 1, 9}) {
        r.figure.expression = e;
        ASSERT_GT(build(), 0);
        EXPECT_EQ(front(0, 0), e == 0 ? rgb(1, 1, 1) : rgb(2, 2, 2)) << e;
        tryon::releaseBuild(b);
    }
}

TEST_F(TryOnBuildTest, LightingIsLaidOverEachShownViewAtTheEnd)
{
    writeText(set(1) / "qx.dat", "");
    writeText(set(2) / "qx.dat", "");
    r.figure.background = tryon::kNoBackground;
    r.figure.plainColour = rgb(200, 100, 50);
    r.figure.lighting = 5;
    r.figure.pose = 2;
    const int ticks = build();
    EXPECT_EQ(ticks, 1) << "both empty scripts end in the first tick; the front is lit aside as the back "
                           "begins, the back by the tick";
    // With this lighting the corner is expected to be black and the centre to keep the plain
    // colour. Both views are checked, because they are lit at different moments of the build.
    EXPECT_EQ(front(0, 0), 0u);
    EXPECT_EQ(back(0, 0), 0u);
    EXPECT_EQ(front(512, 384), rgb(200, 100, 50));
    EXPECT_EQ(tryon::buildProgress(b).done, tryon::buildProgress(b).total);
}

// A script's end opens the next script (the back view, the next party character) in the
// same tick while the tick has lines and time left; the end of the last script waits for
// the next tick unless its tick executed nothing.
TEST_F(TryOnBuildTest, AScriptEndOpensTheNextScriptInTheSameTick)
{
    struct Case {
        int front, back; // P lines in each view's script (character 1 in sets 1 and 2)
        int party;       // party mask; characters 1 and 2 use sets 1 and 3 for the front
        std::vector<int> ticks; // tick of every fit, in order
        int total;              // ticks of the whole build
    };
    // With 6 and 6 lines the back view gets the two lines left in tick 1 and its other four in
    // tick 2, and tick 3 finds the end. With 8 and 2 the first tick is used up by the front, so
    // the back starts in tick 2.
    const Case cases[] = {
        {3, 3, 0, {1, 1, 1, 1, 1, 1}, 2},
        {6, 6, 0, {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2}, 3},
        {8, 2, 0, {1, 1, 1, 1, 1, 1, 1, 1, 2, 2}, 3},
        {2, 0, 3, {1, 1, 1, 1}, 2}, // two characters, front only: both scripts in one tick
    };
    for (const Case& c : cases) {
        auto lines = [](int n) {
            // The comment line keeps a script with no P lines from being an empty file, and costs
            // nothing from the eight lines of a tick.
            std::string script = "# fits\n";
            for (int i = 0; i < n; ++i)
                script += "P1," + std::to_string(10 + i) + ",0,0\n";
            return script;
        };
        writeText(set(1) / "qx.dat", lines(c.front));
        writeText(set(2) / "qx.dat", lines(c.back));
        writeText(set(3) / "qx.dat", lines(c.front));
        r.figure.wornGarments = 1;
        // Pose 0 builds the front only, so the party case runs sets 1 and 3 and leaves set 2
        // alone. Pose 2 builds sets 1 and 2.
        r.figure.pose = c.party ? 0 : 2;
        r.partyMask = c.party;
        // The log belongs to the fixture and would otherwise still hold the fits of the previous
        // case.
        log.calls.clear();
        const int ticks = build();
        std::vector<int> fitTicks;
        for (const FitCall& f : log.calls)
            fitTicks.push_back(f.tick);
        EXPECT_EQ(fitTicks, c.ticks) << c.front << " + " << c.back;
        EXPECT_EQ(ticks, c.total) << c.front << " + " << c.back;
        // The count runs on over all scripts of a build: 12 for the case with 6 and 6 lines.
        EXPECT_EQ(b.executedLines, int(c.ticks.size()));
        tryon::releaseBuild(b);
    }
}

TEST_F(TryOnBuildTest, RefusedFigureBuildsNothing)
{
    b.state = tryon::kBuildNone;
    EXPECT_EQ(tryon::startBuild(b, r), tryon::StartResult::Refused);
    EXPECT_EQ(tryon::viewPicture(b, 0), nullptr);
    EXPECT_EQ(tryon::continueBuild(b), tryon::TickResult::Idle);
}

TEST_F(TryOnBuildTest, ProgressRisesToTheTotal)
{
    std::string script;
    // No picture m0001 is written here. The lines still count as executed, so progress does not
    // depend on files being found.
    for (int i = 0; i < 20; ++i)
        script += "M0,1,0,0\n";
    writeText(set(1) / "qx.dat", script);
    writeText(set(2) / "qx.dat", script);
    r.figure.pose = 2;
    b.state = tryon::kBuildRunning;
    ASSERT_EQ(tryon::startBuild(b, r), tryon::StartResult::Started);
    // Below any real value, so a first reading of 0 passes too.
    long last = -1;
    while (tryon::continueBuild(b) == tryon::TickResult::Building) {
        const tryon::BuildProgress p = tryon::buildProgress(b);
        // 20 lines for each of the two views, and already the full number while the first script
        // is running.
        EXPECT_EQ(p.total, 40);
        EXPECT_GE(p.done, last);
        last = p.done;
    }
    // At eight lines a tick all 40 are done after the fifth, and the end of the last script waits
    // for the sixth, so the last reading inside the loop must be close to the total.
    EXPECT_GE(last, 36);
}

// A data set that uses every kind of layer, each blend mode family, a strength picture
// and a body frame with a grid.
void writeRichSet(const std::filesystem::path& folder)
{
    raster::Image colour = solidImage(40, 30, rgb(0, 0, 255));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if ((x + y) % 5)
                colour.pixels[std::size_t(y * 40 + x)] = rgb(x * 6, y * 8, (x * y) % 256);
    for (int n = 1; n <= 8; ++n) {
        writeImage(folder / ("m000" + std::to_string(n) + ".bmp"), colour);
        writeImage(folder / ("f000" + std::to_string(n) + ".bmp"), colour);
        writeImage(folder / ("a000" + std::to_string(n) + ".bmp"), colour);
    }
    raster::Image strength = solidImage(40, 30, rgb(120, 0, 0));
    strength.pixels[5] = rgb(0, 0, 255);
    writeImage(folder / "n0002.bmp", strength);
    raster::Image body = solidImage(50, 60, rgb(0, 0, 255));
    // Levels run from 2 to 251. Level 1 is left out because entry 1 of a packed body map means a
    // marker, so it could not come back unchanged. Every third pixel is set, and those whose index
    // divides by 7 become markers.
    for (int i = 0; i < 50 * 60; i += 3)
        body.pixels[std::size_t(i)] = i % 7 ? rgb(2 + i % 250, 2 + i % 250, 2 + i % 250) : rgb(255, 0, 255);
    writeImage(folder / "p0051.bmp", body);
    writeText(folder / "t0051.txt", "1:100:110:1:2,,2:120:110:0:0,\n");
    // Each picture number is used once, since the packer refuses a picture drawn at two places.
    // The lines at x = -10 and at (1000, 740) reach over the edges of the view, so clipping is
    // compared as well.
    writeText(folder / "qx.dat",
              "M0,1,-10,5\nM1,2,100,100\nM2,3,200,90\nM6,4,210,95\nF11,5,300,300\n"
              "F21,6,310,305\nA35,7,1000,740\nA7,8,400,400\nP1,51,90,100\n");
}

TEST_F(TryOnBuildTest, PackedCopyBuildsTheSameViews)
{
    writeRichSet(set(1));
    for (int i = 0; i < 8; ++i) {
        r.castMakeup[0][std::size_t(i)].hueBase = std::int16_t(i * 30);
        r.castMakeup[0][std::size_t(i)].satUpper = 200;
    }
    r.figure.wornGarments = 1;
    r.figure.background = tryon::kNoBackground;
    r.figure.plainColour = rgb(60, 70, 80);
    std::vector<std::uint16_t> sourceMap, packedMap;
    // Captures nothing, so it converts to the plain function pointer the fitter needs; the target
    // vector comes through the context. After the map it appends the right and bottom edges and
    // the x of one grid node, so one comparison covers all three.
    auto keepMap = [](tryon::TryOnBuild& b, int, int, bool, void* to) {
        auto& map = *static_cast<std::vector<std::uint16_t>*>(to);
        map.assign(b.bodyMap.get(), b.bodyMap.get() + kViewPixels);
        map.push_back(std::uint16_t(b.layer.right));
        map.push_back(std::uint16_t(b.layer.bottom));
        map.push_back(std::uint16_t(tryon::gridNode(b.grid, 0, 2, 0).x));
    };
    r.fitter = {keepMap, &sourceMap};
    ASSERT_GT(build(), 0);
    EXPECT_FALSE(b.packed);
    // A copy, because the build is released before the packed one runs.
    const std::vector<Colour> source(tryon::viewPicture(b, 0), tryon::viewPicture(b, 0) + kViewPixels);
    tryon::releaseBuild(b);

    std::string error;
    ASSERT_TRUE(tryon::packDataSet(set(1), dir / "d01", error)) << error;
    r.fitter = {keepMap, &packedMap};
    // The source files are still in place, so this also shows that the packed copy is chosen when
    // both exist.
    ASSERT_GT(build(), 0);
    EXPECT_TRUE(b.packed);
    const std::vector<Colour> packed(tryon::viewPicture(b, 0), tryon::viewPicture(b, 0) + kViewPixels);
    EXPECT_TRUE(source == packed);
    ASSERT_FALSE(sourceMap.empty());
    ASSERT_EQ(sourceMap.size(), packedMap.size());
    for (std::size_t i = 0; i < sourceMap.size(); ++i)
        ASSERT_EQ(sourceMap[i], packedMap[i]) << "body map element " << i;
    // The last element is the x of the node in the third field of t0051.txt. The exact value rules
    // out two grids that are equal just because both stayed empty.
    EXPECT_EQ(sourceMap.back(), 120);
}

TEST_F(TryOnBuildTest, PackerRefusesAPictureUsedTwoWays)
{
    writeImage(set(1) / "m0001.bmp", solidImage(2, 2, rgb(1, 2, 3)));
    // Using a picture twice at one position is accepted, even under another condition. The third
    // line moves it to x = 5, and a packed picture has room for one position in its header.
    writeText(set(1) / "qx.dat", "M0,1,0,0\nM0,1,0,0,F2\nM0,1,5,0\n");
    std::string error;
    EXPECT_FALSE(tryon::packDataSet(set(1), dir / "d01", error));
    // The message has to name the script line at fault, here the third.
    EXPECT_NE(error.find(":3:"), std::string::npos) << error;
}

} // namespace
