// Tests of the makeup colour computation: tone curves of every kind against worked-out
// tables, the ranges held for values from user files, MakeupColour's limits and hue
// circle, the 44-byte record layout, and the cast's default makeup file.
#include "raster/colour.h"
#include "wardrobe/makeup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

using wardrobe::MakeupCurve;
using wardrobe::MakeupRecord;

// Checks the makeup colour code against worked-out numbers, from single tone curves up to whole
// colours, the packed record and the text file of defaults. The colour tests build on the curves:
// makeupColour sends a level through a record's curves and mixes the record's limits by the
// result. They start from flatRecord and change only the fields they are about. The last test
// writes altered copies of the real defaults file to a temporary file and expects each to be
// refused.
MakeupCurve curve(int kind, int degree, int degree2 = 0, int cx = 5, int cy = 5)
{
    return {std::int16_t(kind), std::int16_t(degree), std::int16_t(degree2), std::int16_t(cx),
            std::int16_t(cy)};
}

struct CurveCase {
    const char* what;
    MakeupCurve curve;
    int level;
    int expected;
};

// Centres count in tenths of 255, cut to whole numbers: 5 is 127, and (4, 6) is (102, 153). For
// the bow, degrees 2, 3 and 5 are the powers 1.5, 2 and 5. The steps kind moves a level to the
// middle of its step: degree 0 has steps of 37, so 73 lies in the second and gives 37 + 18 = 55.
// Degree 5 has steps of 22, and 255 gives 11 * 22 + 11 = 253.
const CurveCase kCurveCases[] = {
    {"bow degree 0 is the identity", curve(1, 0), 77, 77},
    {"bow degree 3 bends down: 255 (128/255)^2", curve(1, 3), 128, 64},
    {"bow degree -3 bends up: 255 - 255 (127/255)^2", curve(1, -3), 128, 191},
    {"bow degree 2 uses the power 1.5", curve(1, 2), 128, 90},
    {"bow degree 5 keeps the top", curve(1, 5), 255, 255},
    {"bow degree 9 is held at 5: 255 (200/255)^5", curve(1, 9), 200, 75},
    {"S-curve degree 0 through the centre is straight", curve(2, 0), 64, 64},
    {"S-curve passes through its centre", curve(2, 3, 0, 4, 6), 102, 153},
    {"S1 lower half bends down: 127 (64/127)^2", curve(2, 3), 64, 32},
    {"S1 upper half bends up: 127 + 128 - 128 (64/128)^2", curve(2, 3), 191, 223},
    {"S2 upper half bends down like the lower: 127 + 128 (64/128)^2", curve(3, 3), 191, 159},
    {"S-curve with centre x 0 is flat at the centre height below it", curve(2, 2, 0, 0, 3), 0, 76},
    {"S-curve with centre x 10 ends at the centre height", curve(2, 2, 0, 10, 7), 255, 178},
    {"crank with centre (10, 10) and degrees -5 is the identity", curve(4, -5, -5, 10, 10), 200, 200},
    {"crank identity keeps 1", curve(4, -5, -5, 10, 10), 1, 1},
    {"crank gives 0 at 0", curve(4, 0, 0), 0, 0},
    {"crank of width 0 and full height: below the knee 0", curve(4, -5, 5), 126, 0},
    {"crank of width 0 and full height: at the knee 255", curve(4, -5, 5), 127, 255},
    {"crank slope between the knees", curve(4, 0, -5), 100, 127},
    {"steps degree 0: 0 maps to 18", curve(5, 0), 0, 18},
    {"steps degree 0: 36 maps to 18", curve(5, 0), 36, 18},
    {"steps degree 0: 37 maps to 55", curve(5, 0), 37, 55},
    {"steps degree 0: 73 maps to 55", curve(5, 0), 73, 55},
    {"steps degree 0: 255 maps to 240", curve(5, 0), 255, 240},
    {"steps degree -7 is held at -5 (no division by zero): step 128", curve(5, -7), 200, 192},
    {"steps degree 8 is held at 5 and stays in range: step 22", curve(5, 8), 255, 253},
    {"unknown kind leaves the level", curve(9, 3), 123, 123},
    {"kind 0 leaves the level", curve(0, 3), 5, 5},
    {"levels outside 0..255 are held", curve(1, 0), 300, 255},
};

TEST(Makeup, ToneCurvesFollowTheirTables)
{
    for (const CurveCase& c : kCurveCases)
        EXPECT_EQ(wardrobe::toneCurve(c.level, c.curve), c.expected) << c.what;
}

TEST(Makeup, ToneGammaEnds)
{
    // Both ends stay fixed whatever the bend, also for k at -6 and 6, beyond the 5 at which curve
    // degrees are held.
    for (int k = -6; k <= 6; ++k) {
        EXPECT_DOUBLE_EQ(wardrobe::toneGamma(0, 240, k), 0) << k;
        EXPECT_DOUBLE_EQ(wardrobe::toneGamma(240, 240, k), 240) << k;
    }
    EXPECT_DOUBLE_EQ(wardrobe::toneGamma(100, 240, 0), 100);
    // Values outside 0..m are held instead of giving NaN from a negative base.
    EXPECT_DOUBLE_EQ(wardrobe::toneGamma(300, 240, -3), 240);
    EXPECT_DOUBLE_EQ(wardrobe::toneGamma(-5, 240, 2), 0);
}

// One hue, full saturation and a luminance that runs from 0 to 255. The curves keep their
// defaults, and the linear mixes expected below rely on those leaving a level unchanged.
MakeupRecord flatRecord()
{
    MakeupRecord r;
    r.hueBase = 40;
    r.hueRange = 0;
    r.lumUpper = 255;
    r.lumLower = 0;
    r.satUpper = 255;
    r.satLower = 255;
    return r;
}

struct ColourCase {
    const char* what;
    int level;
    int hue, luminance, saturation; // what MakeupColour hands to the HLS conversion
};

TEST(Makeup, MakeupColourMixesTheLimitsAndTurnsTheHue)
{
    MakeupRecord r = flatRecord();
    r.hueBase = 10;
    r.hueRange = -255;
    r.lumLower = 40;
    r.lumUpper = 200;
    r.satLower = 60;
    r.satUpper = 250;
    // At level 0 the hue is 10 - 255 = -245 and needs two turns of 241 to reach 237. At level 128
    // the luminance is 30680 / 255 = 120, then 120 * 241 / 256 = 112. Each division drops its
    // remainder, so the order of operations matters.
    const ColourCase cases[] = {
        // hue 10 - 255 (255 - v) / 255 on the 241-step circle; limits mixed, then x 241 / 256
        {"level 255 is the upper end", 255, 10, 200 * 241 / 256, 250 * 241 / 256},
        {"level 0 is the lower end and the hue wraps to 237", 0, 237, 40 * 241 / 256, 60 * 241 / 256},
        {"level 128", 128, (10 - 127 + 241) % 241, (40 * 127 + 200 * 128) / 255 * 241 / 256,
         (60 * 127 + 250 * 128) / 255 * 241 / 256},
    };
    for (const ColourCase& c : cases)
        EXPECT_EQ(wardrobe::makeupColour(c.level, r), raster::hlsToRgb(c.hue, c.luminance, c.saturation))
            << c.what;
}

TEST(Makeup, HueRangeZeroGivesTheBaseHueAtEveryLevel)
{
    MakeupRecord r = flatRecord();
    r.lumLower = 60;
    r.lumUpper = 180;
    for (int level = 0; level < 256; level += 15) {
        // Only the luminance moves with the level. The saturation limit of 255 becomes 255 * 241 /
        // 256 = 240, the last argument below.
        const int lum = (60 * (255 - level) + 180 * level) / 255 * 241 / 256;
        EXPECT_EQ(wardrobe::makeupColour(level, r), raster::hlsToRgb(40, lum, 240)) << level;
    }
}

TEST(Makeup, ZeroSaturationIsGreyAndLimitsStayOnTheScale)
{
    MakeupRecord r = flatRecord();
    r.satUpper = r.satLower = 0;
    // Level 128 gives luminance 128 * 241 / 256 = 120, and 120 * 255 / 240 cut to a whole number
    // is 127, not 128.
    EXPECT_EQ(wardrobe::makeupColour(128, r), raster::rgb(127, 127, 127));
    EXPECT_EQ(wardrobe::makeupColour(255, r), raster::rgb(255, 255, 255));
    EXPECT_EQ(wardrobe::makeupColour(0, r), raster::rgb(0, 0, 0));
    // Limits far beyond the scale from a careless record are held at 240.
    r.lumUpper = 2000;
    r.lumLower = 2000;
    EXPECT_EQ(wardrobe::makeupColour(10, r), raster::rgb(255, 255, 255));
}

TEST(Makeup, MakeupTableHoldsEveryLevel)
{
    MakeupRecord r = flatRecord();
    r.lumCurve = curve(5, 0);
    raster::Colour table[256];
    wardrobe::fillMakeupTable(r, table);
    for (int level = 0; level < 256; ++level)
        ASSERT_EQ(table[level], wardrobe::makeupColour(level, r)) << level;
    // Steps of 37 put levels 0 to 36 together and 37 in the next step, which shows that the
    // record's curve reached the table.
    EXPECT_EQ(table[0], table[36]);
    EXPECT_NE(table[36], table[37]);
}

TEST(Makeup, RecordBytesRoundTripAndHoldRanges)
{
    MakeupRecord r = flatRecord();
    r.enabled = 1;
    r.spare = 7;
    r.hueRange = -90;
    r.lumCurve = curve(4, -3, 2, 7, 2);
    r.satCurve = curve(2, 4, 0, 3, 8);
    std::uint8_t bytes[wardrobe::kMakeupRecordBytes] = {};
    wardrobe::encodeMakeupRecord(r, bytes);
    EXPECT_EQ(bytes[4], 0xA6); // -90 little-endian
    EXPECT_EQ(bytes[5], 0xFF);
    EXPECT_EQ(bytes[20], 4); // luminance curve kind at offset 20
    std::uint8_t again[wardrobe::kMakeupRecordBytes] = {};
    // Comparing a second encoding with the first checks the whole record at once, without naming
    // each field.
    wardrobe::encodeMakeupRecord(wardrobe::decodeMakeupRecord(bytes), again);
    EXPECT_EQ(std::memcmp(bytes, again, sizeof bytes), 0);

    // A record from a user file with fields out of range.
    bytes[2] = 0x2C; // hue base 300
    bytes[3] = 0x01;
    bytes[22] = 40; // luminance curve degree 40
    bytes[23] = 0;
    bytes[26] = 0xFF; // centre x -1
    bytes[27] = 0xFF;
    bytes[16] = 0xE8; // luminance upper 1000
    bytes[17] = 0x03;
    // Decoding holds bad values at the nearest limit instead of refusing the record: 300 becomes
    // 240, degree 40 becomes 5, centre -1 becomes 0 and 1000 becomes 255.
    const MakeupRecord d = wardrobe::decodeMakeupRecord(bytes);
    EXPECT_EQ(d.hueBase, 240);
    EXPECT_EQ(d.lumCurve.degree, 5);
    EXPECT_EQ(d.lumCurve.centreX, 0);
    EXPECT_EQ(d.lumUpper, 255);
}

std::filesystem::path defaultsFile()
{
    return std::filesystem::path(QX_SOURCE_DIR) / "data/cast/makeup_defaults.txt";
}

TEST(Makeup, CastDefaultsGiveEachCharacterHerColours)
{
    wardrobe::CastMakeup cast;
    std::string error;
    ASSERT_TRUE(wardrobe::readMakeupDefaults(defaultsFile(), cast, error)) << error;
    // Characters count from 1 but the array from 0, and index 1 is the hair region. Hue runs over
    // a circle of 240, so the 20 to 40 asked of character 4 is 30 to 60 degrees.
    auto hairAt = [&](int character, int level) {
        return raster::rgbToHls(wardrobe::makeupColour(level, cast[std::size_t(character - 1)][1]));
    };
    // The cast table: 2 black hair, 5 silver, 4 honey blonde, 1 pink-brown, 3 chestnut.
    EXPECT_LT(hairAt(2, 150).luminance, 50);
    EXPECT_GT(hairAt(5, 150).luminance, 150);
    EXPECT_LT(hairAt(5, 150).saturation, 40);
    EXPECT_GE(hairAt(4, 150).hue, 20);
    EXPECT_LE(hairAt(4, 150).hue, 40);
    EXPECT_GT(hairAt(4, 150).luminance, hairAt(3, 150).luminance);
    for (int c = 1; c <= 5; ++c) {
        const wardrobe::MakeupSet& set = cast[std::size_t(c - 1)];
        for (int region : {0, 1, 2, 3})
            EXPECT_TRUE(set[std::size_t(region)].enabled) << "character " << c << " region " << region + 1;
        EXPECT_FALSE(set[4].enabled) << "region 5 is spare";
        const raster::Hls skin = raster::rgbToHls(wardrobe::makeupColour(200, set[0]));
        EXPECT_GT(skin.luminance, 180) << c;
        EXPECT_LE(skin.hue, 25) << c;
    }
}

struct DefaultsFileTest : ::testing::Test {
    std::filesystem::path file;
    void SetUp() override
    {
        std::random_device rd;
        // The random name keeps tests that run at the same time from sharing a file.
        file = std::filesystem::temp_directory_path() / ("qx-makeup-" + std::to_string(rd()) + ".txt");
    }
    void TearDown() override { std::filesystem::remove(file); }
    bool read(const std::string& text, std::string& error)
    {
        // The unnamed stream is destroyed at the end of this statement, which writes out and
        // closes the file before the parser opens it. Each call replaces the previous text.
        std::ofstream(file) << text;
        wardrobe::CastMakeup cast;
        return wardrobe::readMakeupDefaults(file, cast, error);
    }
};

TEST_F(DefaultsFileTest, IncompleteOrMalformedFilesAreRefused)
{
    std::ifstream in(defaultsFile());
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    // The unchanged text has to pass first, or the refusals below would say nothing about the
    // edits.
    ASSERT_TRUE(read(good, error)) << error;
    // The record of character 1, region 1, with its line end.
    const std::size_t at = good.find("\n  1  1 ");
    ASSERT_NE(at, std::string::npos);
    // at is the line end before the record, so the copy starts one character later, and its length
    // takes in the record's own line end. Erasing it leaves the neighbouring lines whole.
    const std::string line = good.substr(at + 1, good.find('\n', at + 1) - at);
    std::string missing = good;
    missing.erase(missing.find(line), line.size());
    EXPECT_FALSE(read(missing, error));
    EXPECT_NE(error.find("region 1"), std::string::npos) << error;
    EXPECT_FALSE(read(good + line, error)) << "a record given twice";
    EXPECT_FALSE(read(good + "  1  2  1  3\n", error)) << "too few numbers";
    // The first six characters hold the character and region numbers; they are swapped for 6 and 1
    // while the rest of the record stays as it was.
    EXPECT_FALSE(read(good + "  6  1" + line.substr(6), error)) << "character 6";
    EXPECT_FALSE(read(good + line.substr(0, line.size() - 1) + " x\n", error)) << "trailing text";
}

} // namespace
