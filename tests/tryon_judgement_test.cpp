// The garment judgement: the rule language's values and faults, the threshold with
// affection, the coverage counters over a fixture garment, and the five characters'
// rule files telling apart the garments their tastes describe.
#include "tryon/judgement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace tryon;

// A fixture garment: per region and face the slot that fills the region's cells
// (-1 outside the garment), on the map given.
struct Design {
    std::array<std::array<int, 2>, kMapRegions> slot{};
    Design()
    {
        for (auto& s : slot)
            s = {-1, -1};
    }
    Design& fill(int region, int face, int s)
    {
        if (face == 2)
            slot[std::size_t(region)] = {s, s};
        else
            slot[std::size_t(region)][std::size_t(face)] = s;
        return *this;
    }
};

std::unique_ptr<garment::Planes> planesOf(const JudgementMap& map, const Design& d)
{
    auto planes = std::make_unique<garment::Planes>();
    planes->region.fill(garment::kRegionOutside);
    for (int row = 0; row < kMapRows; ++row)
        for (int k = kMapFirstColumn; k < kMapColumns; ++k) {
            int r = map.cells[std::size_t(row)][std::size_t(k)];
            for (int face = 0; face < 2; ++face) {
                int s = d.slot[std::size_t(r)][std::size_t(face)];
                if (r == 0 || s < 0)
                    continue;
                for (int x = k * 8; x < k * 8 + 8; ++x)
                    for (int y = (row + kMapFirstRow) * 8; y < (row + kMapFirstRow) * 8 + 8; ++y)
                        garment::setRegionAt(*planes, face, face == 0 ? x : garment::kMirrorAxis - x, y,
                                             std::int16_t(s));
            }
        }
    return planes;
}

// A small map: row 0 (cell row 12) has two chest cells, row 1 one arm cell.
JudgementMap smallMap()
{
    JudgementMap m;
    m.cells[0][10] = m.cells[0][11] = kRegionChest;
    m.cells[1][10] = kRegionArms;
    m.cellCount[kRegionChest] = 2;
    m.cellCount[kRegionArms] = 1;
    return m;
}

material::MaterialTable table()
{
    material::MaterialTable t{};
    t[1] = {0, 0, 0, 0, raster::rgb(230, 40, 40), 0, 100, 0, 50, 0};   // red cloth
    t[2] = {1, 0, 0, 0, raster::rgb(20, 20, 60), 0, 50, 0, 50, 0};     // dark navy sheer, 50 %
    t[3] = {8, 0, 3, 0, raster::rgb(250, 210, 230), 0, 100, 0, 0, 0};  // pastel pink lace
    return t;
}

TEST(RuleLanguage, ExpressionsHaveTheirValues)
{
    JudgementMap map = smallMap();
    // Chest: front fully slot 1 (128 px), back half slot 2 (64 px) and half unfilled (64 px);
    // arms: front slot 3 (64 px), back outside the garment.
    CoverageCounters c;
    c.pixels[kRegionChest][0][1] = 128;
    c.pixels[kRegionChest][1][2] = 64;
    c.pixels[kRegionChest][1][0] = 64;
    c.pixels[kRegionArms][0][3] = 64;
    material::MaterialTable t = table();
    RuleInput in{&c, &map, &t};
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"2 ^ 3 ^ 2", 512},
        {"-2 ^ 2", -4},
        {"7 / 2", 3.5},
        {"5 / 0", 0},
        {"1 < 2 & 2 < 1", 0},
        {"0 | 3", 1},
        {"!0 + !5", 1},
        {"1 ? 10 : 20", 10},
        {"0 ? 10 : 0 ? 20 : 30", 30},
        {"area(front, chest)", 128},
        {"area(both, chest, arms)", 384},
        {"cover(front, chest)", 1},
        {"cover(back, chest)", 0.25},   // 64 px at 50 % of 128
        {"filled(back, chest)", 0.5},
        {"unfilled(back, chest)", 0.5},
        {"opacity(back, chest)", 0.5},
        {"cover(back, arms)", 0},
        {"cover(both, chest, arms)", (128 + 32 + 64) / 384.0},
        {"slot(2, back, chest)", 64},
        {"kind(lace)", 64 / 256.0},
        {"kind(cloth, front, chest, arms)", 128 / 192.0},
        {"slots()", 3},
        {"colours()", 3},
        {"dark()", 64 / 256.0},
        {"warm()", (128 + 64) / 256.0}, // the red and the pink
        {"pastel()", 64 / 256.0},
        {"ramp(0.5, 0, 1)", 50},
        {"ramp(0.9, 0.8, 0.1)", 0},
        {"ramp(2, 0, 1)", 100},
        {"clamp(5, 0, 3) + min(4, 2, 8) + max(1, 6) + abs(-1)", 12},
        {"# a comment\n 3", 3},
    };
    for (const auto& k : cases) {
        double v = -999;
        RuleError e;
        ASSERT_TRUE(evaluateExpression(k.text, in, v, e)) << k.text << ": " << e.what;
        EXPECT_NEAR(v, k.value, 1e-9) << k.text;
    }
}

TEST(RuleLanguage, FaultsAreReportedWithLineAndColumn)
{
    const struct {
        const char* text;
        int line, column;
    } cases[] = {
        {"let a = 1 +;", 1, 12},
        {"let a = 1;\nlet a = 2;", 2, 5},
        {"let b = cover(front);", 1, 9},
        {"let c = kind(lace, front);", 1, 9},
        {"let d = nothing;", 1, 9},
        {"let e = 1 $ 2;", 1, 11},
        {"topic 7 weight 10 = 1;", 1, 7},
        {"topic 1 weight 0 = 1;", 1, 16},
        {"topic 1 weight 10 = 1;\ntopic 1 weight 10 = 2;", 2, 7},
        {"topic 1 10 = 1;", 1, 9},
        {"let f = (1 + 2;", 1, 15},
        {"  胸 = 1;", 1, 3},          // columns count characters, not bytes
        {"cover = 1;", 1, 1},
        {"let g = 1 ? 2 3;", 1, 15},
        // Only five topics: the fault is at the end of the file.
        {"topic 1 weight 1 = 1;\ntopic 2 weight 1 = 1;\ntopic 3 weight 1 = 1;\n"
         "topic 4 weight 1 = 1;\ntopic 5 weight 1 = 1;\n",
         6, 1},
    };
    for (const auto& k : cases) {
        RuleProgram p;
        RuleError e;
        EXPECT_FALSE(parseRules(k.text, p, e)) << k.text;
        EXPECT_EQ(e.line, k.line) << k.text << ": " << e.what;
        EXPECT_EQ(e.column, k.column) << k.text << ": " << e.what;
        EXPECT_FALSE(e.what.empty());
    }
}

TEST(RuleLanguage, EvaluationFaultsNameTheExpression)
{
    JudgementMap map = smallMap();
    CoverageCounters c;
    material::MaterialTable t = table();
    RuleInput in{&c, &map, &t};
    const struct {
        const char* text;
        int column;
    } cases[] = {
        {"cover(3, chest)", 7},    // the argument at fault: there is no face 3
        {"cover(front, 0)", 14},   // region 0 is no region
        {"1 + kind(10)", 10},
        {"slot(11, front, chest)", 6},
        {"(-1) ^ 0.5", 6},
        {"clamp(1, 3, 2)", 1},
        {"ramp(1, 2, 2)", 1},
    };
    for (const auto& k : cases) {
        double v = 0;
        RuleError e;
        EXPECT_FALSE(evaluateExpression(k.text, in, v, e)) << k.text;
        EXPECT_EQ(e.line, 1) << k.text;
        EXPECT_EQ(e.column, k.column) << k.text << ": " << e.what;
    }
}

TEST(RuleLanguage, ScoreIsTheWeightedMeanAndTheWeakestTopicIsKept)
{
    RuleProgram p;
    RuleError e;
    ASSERT_TRUE(parseRules("let x = 40;\n"
                           "topic 1 weight 10 = x + 60;\n"
                           "topic 2 weight 30 = x;\n"
                           "topic 3 weight 20 = 250;\n"  // held at 100
                           "topic 4 weight 20 = -5;\n"   // held at 0
                           "topic 5 weight 10 = 0;\n"
                           "topic 6 weight 10 = 99.9;\n",
                           p, e))
        << e.what;
    JudgementMap map;
    CoverageCounters c;
    material::MaterialTable t{};
    RuleScores s;
    ASSERT_TRUE(evaluateRules(p, {&c, &map, &t}, s, e)) << e.what;
    EXPECT_EQ(s.topics, (std::array<int, 6>{100, 40, 100, 0, 0, 99}));
    EXPECT_EQ(s.score, (1000 + 1200 + 2000 + 0 + 0 + 990) / 100);
    EXPECT_EQ(s.lowest, 0);
    EXPECT_EQ(s.weakestTopic, 4); // the first of the two zeros
}

TEST(Judgement, ThresholdWithAffection)
{
    const struct {
        int affection, judgement, total;
        bool accepted;
    } cases[] = {
        {100, 67, 70, true}, {100, 66, 69, false}, {0, 78, 70, true}, {0, 77, 69, false},
        {59, 72, 69, false}, // 5 + trunc(64.8): the fraction is dropped, not rounded
        {0, 0, 0, false},    {100, 100, 100, true},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(judgementTotal(k.affection, k.judgement), k.total) << k.affection << " " << k.judgement;
        EXPECT_EQ(judgementAccepts(k.affection, k.judgement), k.accepted) << k.affection << " " << k.judgement;
    }
}

TEST(Judgement, ExactlyOneGarmentCanBeJudged)
{
    EXPECT_EQ(singleWornGarment(0), 0);
    EXPECT_EQ(singleWornGarment(1), 1);
    EXPECT_EQ(singleWornGarment(1 << 11), 12);
    EXPECT_EQ(singleWornGarment(0b101), 0);
    EXPECT_EQ(singleWornGarment(1 << 13), 0); // no base garment 14
    EXPECT_EQ(singleWornGarment(0x10000 | 4), 3); // bits above the fifteen low ones are not read
}

TEST(JudgementMap, CountersOverAFixtureGarment)
{
    JudgementMap map = smallMap();
    Design d;
    d.fill(kRegionChest, 0, 4).fill(kRegionChest, 1, 0).fill(kRegionArms, 0, 10);
    auto planes = planesOf(map, d);
    // A pixel of the chest cell drawn as outline (99) is not a slot and is not counted.
    garment::setRegionAt(*planes, 0, 80, 96, garment::kRegionOutline);
    CoverageCounters c;
    countCoverage(*planes, map, c);
    EXPECT_EQ(c.pixels[kRegionChest][0][4], 127);
    EXPECT_EQ(c.pixels[kRegionChest][1][0], 128); // the back at the mirrored columns
    EXPECT_EQ(c.pixels[kRegionArms][0][10], 64);
    EXPECT_EQ(c.pixels[kRegionArms][1][10], 0);
    long all = 0;
    for (auto& r : c.pixels)
        for (auto& f : r)
            for (int v : f)
                all += v;
    EXPECT_EQ(all, 127 + 128 + 64);

    // The same garment over a map of region 0 everywhere adds nothing.
    JudgementMap empty;
    countCoverage(*planes, empty, c);
    for (auto& r : c.pixels)
        for (auto& f : r)
            for (int v : f)
                ASSERT_EQ(v, 0);
}

TEST(JudgementMap, ReadsTheTableAndRefusesUnknownCharacters)
{
    JudgementMap m;
    MapError where;
    // Line 1: four unread cells, then 肩 at column 4 and 脛 at 5; line 2 is short.
    ASSERT_EQ(parseJudgementMap("・・・・肩脛\n・・・・Ａ\n", m, &where), MapResult::Read);
    EXPECT_EQ(m.cells[0][4], kRegionShoulders);
    EXPECT_EQ(m.cells[0][5], kRegionShins);
    EXPECT_EQ(m.cells[1][4], 10);
    EXPECT_EQ(m.cells[1][5], 0);
    EXPECT_EQ(m.cellCount[kRegionShoulders], 1);
    // The first four characters are not read even when they name a region.
    ASSERT_EQ(parseJudgementMap("胸胸胸胸\n", m), MapResult::Read);
    EXPECT_EQ(m.cellCount[kRegionChest], 0);
    EXPECT_EQ(parseJudgementMap("・・・・肩\n・・x\n", m, &where), MapResult::Corrupt);
    EXPECT_EQ(where.line, 2);
    EXPECT_EQ(where.column, 3);
    EXPECT_EQ(regionCharacters().size(), 93u);
    for (int n = 0; n < kMapRegions; ++n)
        EXPECT_EQ(regionOfCharacter(regionCharacters()[std::size_t(n)]), n);
}

// The cast's own maps and rule files, over garments that fit one taste and not another.
struct CastJudgement : ::testing::Test {
    JudgementMap map;
    std::array<RuleProgram, 5> rules;
    void SetUp() override
    {
        ASSERT_EQ(loadJudgementMap(QX_DATA_DIR, 1, map), MapResult::Read);
        for (int n = 1; n <= 5; ++n) {
            RuleError e;
            ASSERT_TRUE(loadRules(QX_DATA_DIR, n, rules[std::size_t(n - 1)], e))
                << n << ":" << e.line << ":" << e.column << " " << e.what;
            JudgementMap other;
            ASSERT_EQ(loadJudgementMap(QX_DATA_DIR, n, other), MapResult::Read);
        }
        for (int r = 1; r <= kLastBodyRegion; ++r)
            EXPECT_GT(map.cellCount[std::size_t(r)], 0) << "region " << r;
    }
    Judgement judge(int character, const Design& d, const material::MaterialTable& t)
    {
        auto planes = planesOf(map, d);
        return judgePreparedGarment(*planes, t, map, rules[std::size_t(character - 1)]);
    }
};

TEST_F(CastJudgement, EachTasteLikesItsOwnGarment)
{
    // A bright short dress of print and lace: covered to the hips, legs and arms bare.
    material::MaterialTable bright{};
    bright[1] = {4, 0, 0, 0, raster::rgb(255, 170, 60), 0, 100, 0, 50, 0};  // orange print
    bright[2] = {8, 0, 3, 0, raster::rgb(255, 200, 120), 0, 100, 0, 0, 0}; // light warm lace
    Design shortDress;
    for (int r : {kRegionChest, kRegionBelly, kRegionShoulders})
        shortDress.fill(r, 2, 1);
    for (int r : {kRegionHips, kRegionCrotch})
        shortDress.fill(r, 2, 2);
    // A long black leather dress with sleeves, the back closed.
    material::MaterialTable dark{};
    dark[1] = {2, 0, 0, 0, raster::rgb(20, 20, 40), 0, 100, 0, 50, 0};
    Design longDress;
    for (int r = 1; r <= kLastBodyRegion; ++r)
        longDress.fill(r, 2, 1);

    Judgement hiyoriShort = judge(1, shortDress, bright), hiyoriLong = judge(1, longDress, dark);
    Judgement renaShort = judge(2, shortDress, bright), renaLong = judge(2, longDress, dark);
    ASSERT_TRUE(hiyoriShort.made && hiyoriLong.made && renaShort.made && renaLong.made);
    EXPECT_GE(hiyoriShort.scores.score, 78); // she agrees even before she likes the player
    EXPECT_LT(hiyoriLong.scores.score, 60);
    EXPECT_GE(renaLong.scores.score, 78);
    EXPECT_LT(renaShort.scores.score, 50);

    // Nothing filled: nobody agrees.
    Design nothing;
    material::MaterialTable none{};
    for (int n = 1; n <= 5; ++n) {
        Judgement j = judge(n, nothing, none);
        ASSERT_TRUE(j.made);
        EXPECT_FALSE(judgementAccepts(100, j.scores.score)) << n << " " << j.scores.score;
    }
}

TEST_F(CastJudgement, TheWeakestTopicNamesWhatShePickedOn)
{
    // The long dark dress is everything 紗希 wants but its colour and its leather.
    material::MaterialTable dark{};
    dark[1] = {2, 0, 0, 0, raster::rgb(20, 20, 40), 0, 100, 0, 50, 0};
    Design longDress;
    for (int r = 1; r <= kLastBodyRegion; ++r)
        longDress.fill(r, 2, 1);
    Judgement j = judge(4, longDress, dark);
    ASSERT_TRUE(j.made);
    EXPECT_EQ(j.scores.lowest, 0);
    EXPECT_TRUE(j.scores.weakestTopic == 4 || j.scores.weakestTopic == 5) << j.scores.weakestTopic;
    EXPECT_EQ(j.scores.topics[0], 100); // the legs are covered as she likes
}

TEST(Judgement, AFaultyRuleFileIsReportedAndCountsAsNothing)
{
    JudgementMap map = smallMap();
    RuleProgram p;
    RuleError e;
    ASSERT_TRUE(parseRules("topic 1 weight 1 = cover(front, chest);\ntopic 2 weight 1 = 1;\n"
                           "topic 3 weight 1 = 1;\ntopic 4 weight 1 = 1;\ntopic 5 weight 1 = 1;\n"
                           "topic 6 weight 1 = kind(12);\n",
                           p, e));
    Design d;
    d.fill(kRegionChest, 0, 1);
    auto planes = planesOf(map, d);
    material::MaterialTable t = table();
    Judgement j = judgePreparedGarment(*planes, t, map, p);
    EXPECT_FALSE(j.made);
    EXPECT_TRUE(j.fault);
    EXPECT_EQ(j.error.line, 6);
    EXPECT_EQ(j.scores.score, 0);
}

} // namespace
