// Whole figures built with fitted garments on the shipped data. The paced build must give
// the same pictures as a build that runs one line per tick; the developer test (run with
// --gtest_also_run_disabled_tests) writes a wardrobe of looks to /tmp/qx-fit for viewing.
#include "editor/drawing_tools.h"
#include "editor/fill_commands.h"
#include "raster/bmp.h"
#include "tryon/build.h"
#include "tryon/garment_fitter.h"
#include "tryon_fit_design.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace tryon;
using raster::rgb;

const std::filesystem::path kData = QX_DATA_DIR;

material::MaterialRecord plain(int kind, raster::Colour c, int opacity = 100, int strength = 50)
{
    material::MaterialRecord r;
    r.kind = std::int16_t(kind);
    r.colour1 = c;
    r.opacity1 = std::int16_t(opacity);
    r.brightness1 = std::int16_t(strength);
    return r;
}

material::MaterialRecord textured(int kind, int texture, int format, raster::Colour c1, raster::Colour c2,
                                  int opacity = 100, int strength = 50)
{
    material::MaterialRecord r = plain(kind, c1, opacity, strength);
    r.texture = std::int16_t(texture);
    r.format = std::int16_t(format);
    r.colour2 = c2;
    return r;
}

struct Wardrobe {
    material::TextureStore textures;
    base::StringTable programs = fitdesign::loadPrograms(QX_SOURCE_DIR);
    garment::GarmentStore store;
    wardrobe::CastMakeup makeup{};

    Wardrobe()
    {
        material::loadTextureStore(kData / "dt01.dat", textures);
        std::string error;
        wardrobe::readMakeupDefaults(kData / "makeup_defaults.txt", makeup, error);
    }

    // Opens garment n, lets draw add lines on both faces, fills the regions at the given
    // face points (face, x, y, slot) and everything else with slot 1, and stores it.
    void make(int n, const std::function<void(garment::Workspace&)>& draw,
              const std::vector<std::array<int, 4>>& fills, const std::vector<material::MaterialRecord>& slots)
    {
        auto w = std::make_unique<garment::Workspace>();
        w->textures = &textures;
        ASSERT_EQ(garment::startEditing(*w, store, kData, n), garment::SessionResult::Done);
        for (int face = 0; face < 2; ++face) {
            w->state.face = std::int16_t(face);
            draw(*w);
        }
        w->state.stage = 1;
        garment::renderPlanes(*w, 1);
        for (const auto& f : fills)
            if (garment::regionAt(w->planes, f[0], f[1], f[2]) == 0)
                editor::fillClick(*w, f[0], f[1], f[2], f[3]);
        editor::fillExposed(*w, 0, 1);
        editor::fillExposed(*w, 1, 1);
        for (std::size_t i = 0; i < slots.size(); ++i)
            w->materials[i + 1] = slots[i];
        garment::storeWorkingGarment(store, *w);
        garment::endEditing(*w);
    }

    void line(garment::Workspace& w, raster::Point a, raster::Point b)
    {
        garment::Stroke s;
        s.kind = garment::kLine;
        s.start = a;
        s.end = b;
        editor::commitStroke(w, s);
    }

    void decoration(garment::Workspace& w, int k, raster::Point a, raster::Point b)
    {
        garment::DecorationState st;
        garment::seedRandom(st.random, 7);
        for (const garment::Stroke& s :
             garment::runDecoration(base::text(programs, garment::kFirstDecorationText + k), a, b, true, st))
            editor::commitStroke(w, s);
    }
};

// Builds the figure of one character with the worn garments, every tick run; false
// when the build did not finish. The session's message is left for the caller.
bool buildFigure(TryOnBuild& b, FitSession& s, const Wardrobe& wardrobe, int character, int worn, int pose,
                 std::chrono::nanoseconds budget, int* ticks = nullptr)
{
    BuildRequest r;
    r.dataDir = kData;
    r.character = character;
    r.figure.pose = pose;
    r.figure.background = 2;
    r.figure.wornGarments = worn;
    r.castMakeup = wardrobe.makeup;
    r.fitter = garmentFitter(s);
    r.tickBudget = budget;
    b.state = kBuildRunning;
    if (startBuild(b, r) != StartResult::Started)
        return false;
    for (int t = 1; t < 100000; ++t)
        if (continueBuild(b) == TickResult::Complete) {
            if (ticks)
                *ticks = t;
            return true;
        }
    return false;
}

TEST(FitBuild, PacingByTimeChangesNoPixelAndGarmentsArePreparedOnce)
{
    const base::StringTable programs = fitdesign::loadPrograms(QX_SOURCE_DIR);
    Wardrobe w;
    for (int n : {2, 9})
        ASSERT_TRUE(fitdesign::storeDesign(w.store, kData, programs, &w.textures, n, {}, std::uint32_t(n)));
    FitSession s;
    s.store = &w.store;
    s.textures = &w.textures;
    s.dataDir = kData;
    const int worn = 1 << 1 | 1 << 8;
    TryOnBuild paced, stepped;
    int pacedTicks = 0, steppedTicks = 0;
    ASSERT_TRUE(buildFigure(paced, s, w, 2, worn, 2, kTickBudget, &pacedTicks));
    EXPECT_EQ(s.prepared, 2); // two garments, both views, all their frames
    ASSERT_TRUE(buildFigure(stepped, s, w, 2, worn, 2, std::chrono::nanoseconds(0), &steppedTicks));
    EXPECT_EQ(s.prepared, 4);
    EXPECT_GT(steppedTicks, pacedTicks);
    for (int view = 0; view < 2; ++view)
        EXPECT_TRUE(std::equal(viewPicture(paced, view), viewPicture(paced, view) + kViewPixels,
                               viewPicture(stepped, view)))
            << "view " << view;
    releaseBuild(paced);
    releaseBuild(stepped);
}

// A party of three (offsets that push figures past the view's edges), both views, fitted
// three ways: on worker threads ahead of the ticks, by each tick with no worker, and
// through the bare fitting hook that plans nothing. Pictures, messages and preparations
// must agree.
TEST(FitBuild, FittingAheadOnWorkersGivesTheFiguresOfFittingInTheTicks)
{
    const base::StringTable programs = fitdesign::loadPrograms(QX_SOURCE_DIR);
    Wardrobe w;
    for (int n : {1, 4, 9, 11})
        ASSERT_TRUE(fitdesign::storeDesign(w.store, kData, programs, &w.textures, n, {}, std::uint32_t(n)));
    struct Result {
        std::vector<raster::Colour> views;
        int message = 0, prepared = 0, executed = 0;
    };
    auto build = [&](int workers, bool planned, int worn = 1 << 0 | 1 << 3 | 1 << 8 | 1 << 10) {
        FitSession s;
        s.store = &w.store;
        s.textures = &w.textures;
        s.dataDir = kData;
        BuildRequest r;
        r.dataDir = kData;
        r.partyMask = 0b10101;
        r.figure.pose = 2;
        r.figure.background = 2;
        r.figure.wornGarments = worn;
        r.castMakeup = w.makeup;
        r.fitter = garmentFitter(s, workers);
        if (!planned)
            r.fitter.plan = nullptr, r.fitter.release = nullptr;
        TryOnBuild b;
        b.state = kBuildRunning;
        Result out;
        if (startBuild(b, r) != StartResult::Started)
            return out;
        for (int t = 0; t < 100000 && continueBuild(b) != TickResult::Complete; ++t) {
            if (s.message)
                out.message = s.message; // the last message of the build, as the screen would see it
        }
        out.message = s.message ? s.message : out.message;
        out.views.assign(viewPicture(b, 0), viewPicture(b, 0) + 2 * kViewPixels);
        out.prepared = s.prepared;
        out.executed = b.executedLines;
        releaseBuild(b);
        return out;
    };
    const Result ahead = build(3, true), inTicks = build(0, true), unplanned = build(0, false);
    ASSERT_FALSE(unplanned.views.empty());
    const Result bare = build(3, true, 0);
    ASSERT_EQ(bare.views.size(), unplanned.views.size());
    long dressed = 0;
    for (std::size_t i = 0; i < bare.views.size(); ++i)
        dressed += bare.views[i] != unplanned.views[i];
    EXPECT_GT(dressed, 100000); // the garments are there to compare
    EXPECT_EQ(unplanned.prepared, 4);
    EXPECT_GT(unplanned.executed, 0);
    for (const Result* r : {&ahead, &inTicks}) {
        ASSERT_EQ(r->views.size(), unplanned.views.size());
        EXPECT_TRUE(r->views == unplanned.views) << (r == &ahead ? "ahead" : "in the ticks");
        EXPECT_EQ(r->message, unplanned.message);
        EXPECT_EQ(r->prepared, unplanned.prepared);
        EXPECT_EQ(r->executed, unplanned.executed);
    }
}

// Abandoning a build half-way stops its workers at once; the session then builds the
// next figure exactly as a fresh session does.
TEST(FitBuild, AnAbandonedBuildStopsItsWorkers)
{
    const base::StringTable programs = fitdesign::loadPrograms(QX_SOURCE_DIR);
    Wardrobe w;
    for (int n : {3, 6, 12})
        ASSERT_TRUE(fitdesign::storeDesign(w.store, kData, programs, &w.textures, n, {}, std::uint32_t(n)));
    const int worn = 1 << 2 | 1 << 5 | 1 << 11;
    auto session = [&](FitSession& s) {
        s.store = &w.store;
        s.textures = &w.textures;
        s.dataDir = kData;
    };
    FitSession used, fresh;
    session(used);
    session(fresh);
    TryOnBuild abandoned, again, reference;
    BuildRequest r;
    r.dataDir = kData;
    r.character = 3;
    r.figure.pose = 2;
    r.figure.wornGarments = worn;
    r.castMakeup = w.makeup;
    r.fitter = garmentFitter(used, 2);
    abandoned.state = kBuildRunning;
    ASSERT_EQ(startBuild(abandoned, r), StartResult::Started);
    ASSERT_NE(used.ahead, nullptr);
    continueBuild(abandoned);
    continueBuild(abandoned);
    releaseBuild(abandoned);
    EXPECT_EQ(used.ahead, nullptr);
    ASSERT_TRUE(buildFigure(again, used, w, 3, worn, 2, kTickBudget));
    ASSERT_TRUE(buildFigure(reference, fresh, w, 3, worn, 2, kTickBudget));
    EXPECT_TRUE(std::equal(viewPicture(again, 0), viewPicture(again, 0) + 2 * kViewPixels, viewPicture(reference, 0)));
    releaseBuild(again);
    releaseBuild(reference);
}

// A new build record where an old one was (the same address, a fresh record) is still a
// new build: its garments are prepared afresh, never taken from the old build's cache.
TEST(FitBuild, ABuildRecordInTheSamePlaceIsANewBuild)
{
    const base::StringTable programs = fitdesign::loadPrograms(QX_SOURCE_DIR);
    Wardrobe w;
    ASSERT_TRUE(fitdesign::storeDesign(w.store, kData, programs, &w.textures, 2, {}, 2));
    FitSession s;
    s.store = &w.store;
    s.textures = &w.textures;
    s.dataDir = kData;
    std::optional<TryOnBuild> b;
    for (int round = 1; round <= 2; ++round) {
        b.emplace();
        BuildRequest r;
        r.dataDir = kData;
        r.figure.pose = 0;
        r.figure.wornGarments = 1 << 1;
        r.fitter = garmentFitter(s);
        r.fitter.plan = nullptr, r.fitter.release = nullptr; // the session's own cache
        b->state = kBuildRunning;
        ASSERT_EQ(startBuild(*b, r), StartResult::Started);
        for (int t = 0; t < 10000 && continueBuild(*b) != TickResult::Complete; ++t) {
        }
        EXPECT_EQ(s.prepared, round);
        releaseBuild(*b);
    }
}

TEST(FitBuild, ProgressOfAnEmptyScriptNeverDividesByZero)
{
    TryOnBuild b;
    b.lineCount = 0;
    b.figure.pose = 2;
    const BuildProgress p = buildProgress(b);
    EXPECT_GE(p.total, 1);
    EXPECT_LE(p.done, p.total);
}

void writeView(const TryOnBuild& b, int view, const std::filesystem::path& file)
{
    raster::Surface s = raster::makeSurface(kViewWidth, kViewHeight);
    const raster::Colour* v = viewPicture(b, view);
    for (int y = 0; y < kViewHeight; ++y)
        for (int x = 0; x < kViewWidth; ++x)
            raster::writePixel(s, x, y, v[std::size_t(y) * kViewWidth + std::size_t(x)]);
    raster::writeBmpFile(file, s, kViewWidth, kViewHeight);
}

TEST(FitBuild, DISABLED_WriteLooks)
{
    Wardrobe w;
    // A dress: rose cloth, a lace band at the hem, ribbon decorations along the seams.
    w.make(
        9,
        [&](garment::Workspace& ws) {
            w.line(ws, {0, 300}, {687, 300});
            w.line(ws, {0, 520}, {687, 520});
            w.decoration(ws, 20, {60, 300}, {620, 300});
            w.decoration(ws, 33, {60, 520}, {620, 520});
        },
        {{0, 344, 200, 1}, {1, 344, 200, 1}, {0, 344, 420, 2}, {1, 344, 420, 2}, {0, 344, 600, 3}, {1, 344, 600, 3}},
        {plain(0, rgb(214, 96, 140)), plain(0, rgb(236, 150, 180)), textured(8, 3, 3, rgb(255, 250, 250), 0, 90, 40)});
    // A leather jacket: dark brown leather with its sheen, a black collar band.
    w.make(
        3,
        [&](garment::Workspace& ws) {
            w.line(ws, {0, 120}, {687, 120});
            w.line(ws, {344, 120}, {344, 687});
        },
        {{0, 200, 60, 2}, {1, 200, 60, 2}},
        {plain(2, rgb(92, 52, 30), 100, 85), plain(2, rgb(24, 20, 20), 100, 90)});
    // A striped swimsuit: navy and white bands.
    w.make(
        2,
        [&](garment::Workspace& ws) {
            for (int y = 40; y < 688; y += 40)
                w.line(ws, {0, y}, {687, y});
        },
        [] {
            std::vector<std::array<int, 4>> f;
            for (int face = 0; face < 2; ++face)
                for (int y = 20, k = 0; y < 688; y += 40, ++k)
                    for (int x = 20; x < 680; x += 16)
                        f.push_back({face, x, y, k % 2 + 1});
            return f;
        }(),
        {plain(0, rgb(30, 40, 110)), plain(0, rgb(245, 245, 240))});
    // A knit sweater dress: cloth texture shaded in a warm oatmeal.
    w.make(
        5, [&](garment::Workspace& ws) { w.line(ws, {0, 560}, {687, 560}); }, {{0, 344, 620, 2}, {1, 344, 620, 2}},
        {textured(5, 2, 5, rgb(206, 180, 140), 0), textured(5, 4, 5, rgb(150, 60, 50), 0)});
    FitSession s;
    s.store = &w.store;
    s.textures = &w.textures;
    s.dataDir = kData;
    const std::filesystem::path out = "/tmp/qx-fit";
    std::filesystem::create_directories(out);
    for (int g : {9, 3, 2, 5})
        for (int c = 1; c <= 5; ++c) {
            TryOnBuild b;
            s.message = 0;
            ASSERT_TRUE(buildFigure(b, s, w, c, 1 << (g - 1), 2, kTickBudget));
            for (int view = 0; view < 2; ++view)
                writeView(b, view,
                          out / ("g" + std::to_string(g) + "_c" + std::to_string(c) + (view ? "_back" : "_front") + ".bmp"));
            std::printf("garment %d character %d message %d\n", g, c, s.message);
            releaseBuild(b);
        }
}

} // namespace
