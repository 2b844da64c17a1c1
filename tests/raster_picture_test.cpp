// Tests of the picture services: plain, sized, centred and pixel-surface loads, saving
// regions by extension, composition files, and drawing sheet parts with transparency,
// shadows, mirroring, clipping and the remembered sheet.
#include "raster/picture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <random>

namespace {

using raster::BmpError;
using raster::Colour;
using raster::PixelFormat;
using raster::rgb;
using raster::Surface;

// Decodes the bytes itself, so the expected values do not rest on the library's own pixel access.
// Bgr24 rows store blue first in 3 bytes, while Word32 rows hold the colour as a 4-byte word;
// memcpy reads it without needing the row to be aligned.
Colour at(const Surface& s, int x, int y)
{
    const std::uint8_t* row = raster::rowBytes(s, y);
    if (s.format == PixelFormat::Bgr24)
        return rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    Colour c;
    std::memcpy(&c, row + 4 * x, 4);
    return c;
}

// Mirrors at(): in a Bgr24 row rgb(1, 2, 3) is stored as the bytes 3, 2, 1. Coordinates are not
// checked, so callers stay within the surface.
void put(Surface& s, int x, int y, Colour c)
{
    std::uint8_t* row = raster::rowBytes(s, y);
    if (s.format == PixelFormat::Bgr24) {
        row[3 * x] = std::uint8_t(raster::blue(c));
        row[3 * x + 1] = std::uint8_t(raster::green(c));
        row[3 * x + 2] = std::uint8_t(raster::red(c));
    } else {
        std::memcpy(row + 4 * x, &c, 4);
    }
}

// Calls with equal arguments give equal bytes, so a test can compare a surface with a newly filled
// one to show that nothing was touched.
Surface filled(int width, int height, Colour c, PixelFormat format = PixelFormat::Word32)
{
    Surface s = raster::makeSurface(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            put(s, x, y, c);
    return s;
}

// A colour that tells every picture coordinate below 2000 x 2000 apart.
Colour pattern(int x, int y) { return rgb(x % 251, y % 241, (x / 251) * 16 + y / 241); }

// Marks pixels a load must leave alone. The picture pattern cannot produce it at the sizes used
// here: a blue of 9 needs a y of at least 2169.
const Colour kGrey = rgb(9, 9, 9);

// The pixels go through put() and the file is written over on each call, so loops can reuse one
// name. A failed ASSERT here ends only this helper; the calling test goes on.
void writePattern(const std::filesystem::path& file, int width, int height)
{
    Surface s = raster::makeSurface(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            put(s, x, y, pattern(x, y));
    ASSERT_EQ(raster::writeBmpFile(file, s, width, height), BmpError::None);
}

// Checks every pixel of the target: inside the copied rectangle the picture pixel at the
// same place plus the offset, elsewhere `other`.
void expectPicture(const Surface& target, int copiedX, int copiedY, int copiedWidth, int copiedHeight,
                   int offsetX, int offsetY, Colour other)
{
    // Stops after five wrong pixels, since a misplaced picture would otherwise report a failure
    // for nearly every pixel of a large surface.
    int wrong = 0;
    for (int y = 0; y < target.height && wrong < 5; ++y)
        for (int x = 0; x < target.width && wrong < 5; ++x) {
            bool inside =
                x >= copiedX && y >= copiedY && x < copiedX + copiedWidth && y < copiedY + copiedHeight;
            // The offset is added to go from target to picture: with an offset of -192, target
            // column 192 shows picture column 0.
            Colour want = inside ? pattern(x + offsetX, y + offsetY) : other;
            if (at(target, x, y) != want) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
                ++wrong;
            }
        }
}

// In each direction the copied size is the smallest of picture, surface and requested size: widths
// of 1100, 1400 and 1024 give 1024.
struct SizedLoad {
    int pictureWidth, pictureHeight; // the file
    int targetWidth, targetHeight;   // the surface
    int width, height;               // asked for
    int copiedWidth, copiedHeight;   // expected
};

TEST(LoadPicture, CopiesTheTopLeftPartThatFitsAndKeepsTheRest)
{
    const SizedLoad cases[] = {
        {300, 200, 1024, 768, 1024, 768, 300, 200},       // small picture, whole screen asked
        {1100, 800, 1400, 1200, 1024, 768, 1024, 768},    // screen-sized load onto a larger surface
        {1500, 1300, 1400, 1200, 1400, 1200, 1400, 1200}, // sheet load into a work surface
        {300, 200, 1024, 768, 100, 50, 100, 50},          // sized load
        {300, 200, 120, 90, 1024, 768, 120, 90},          // surface smaller than asked
    };
    TempFolder dir;
    for (const SizedLoad& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pictureWidth << "x" << c.pictureHeight << " asked " << c.width);
        writePattern(dir.path / "pic.dat", c.pictureWidth, c.pictureHeight);
        // The grey fill must survive outside the copied part, because this kind of load does not
        // clear the rest. The centred load below does.
        Surface target = filled(c.targetWidth, c.targetHeight, kGrey);
        ASSERT_EQ(raster::loadPicture(dir.path / "pic.dat", target, c.width, c.height), BmpError::None);
        expectPicture(target, 0, 0, c.copiedWidth, c.copiedHeight, 0, 0, kGrey);
    }
}

// Covers two ways to fail, a file that does not exist and one whose content is not a bitmap. Both
// must be noticed before the target is written to.
TEST(LoadPicture, FailedReadsChangeNothing)
{
    TempFolder dir;
    std::ofstream(dir.path / "junk.dat") << "not a picture";
    for (const char* name : {"missing.dat", "junk.dat"}) {
        SCOPED_TRACE(name);
        Surface target = filled(64, 32, kGrey);
        Surface pixel = filled(64, 32, kGrey, PixelFormat::Bgr24);
        EXPECT_NE(raster::loadPicture(dir.path / name, target), BmpError::None);
        EXPECT_NE(raster::loadPictureCentred(dir.path / name, target), BmpError::None);
        // Starting from 5 shows that a failed call sets both sizes to 0 itself, so a caller is not
        // left with the sizes of an earlier picture.
        int width = 5, height = 5;
        EXPECT_NE(raster::loadIntoPixelSurface(dir.path / name, pixel, width, height), BmpError::None);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
        // This also holds the centred load to its order: the screen may be blackened only once the
        // picture has been read.
        EXPECT_EQ(target.bytes, filled(64, 32, kGrey).bytes);
        EXPECT_EQ(pixel.bytes, filled(64, 32, kGrey, PixelFormat::Bgr24).bytes);
    }
}

// The offset is half the difference between picture and screen: (1600 - 1024) / 2 = 288, and (640
// - 1024) / 2 = -192 for a smaller picture. Halves are cut towards zero, so a height of 767 gives
// 0 and not -1, and the one black row is at the bottom.
struct CentredLoad {
    int width, height;    // the picture
    int offsetX, offsetY; // picture coordinate minus screen coordinate
};

TEST(LoadPictureCentred, ShowsTheMiddleOfLargePicturesAndCentresSmallOnesOnBlack)
{
    const CentredLoad cases[] = {
        {1600, 1200, 288, 216}, // middle 1024 x 768
        {640, 480, -192, -144}, // placed at (192, 144)
        {1100, 500, 38, -134},  // cut across, centred down
        {1025, 767, 0, 0},      // odd differences round down
        {1024, 768, 0, 0},
    };
    TempFolder dir;
    for (const CentredLoad& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        writePattern(dir.path / "view.bmp", c.width, c.height);
        Surface target = filled(1024, 768, kGrey);
        ASSERT_EQ(raster::loadPictureCentred(dir.path / "view.bmp", target), BmpError::None);
        // A negative offset becomes the margin before the picture, and a positive one means that
        // the picture starts at the screen's edge with its own left or top part cut off.
        int x0 = std::max(0, -c.offsetX), y0 = std::max(0, -c.offsetY);
        expectPicture(target, x0, y0, std::min(c.width, 1024), std::min(c.height, 768), c.offsetX, c.offsetY,
                      rgb(0, 0, 0));
    }
}

// The limit is the 1024 x 768 screen and not the target: 1100 x 800 would fit on this 1200 x 900
// surface but is still cut. The returned sizes are those of the part copied, and pixels beyond it
// stay grey.
TEST(LoadIntoPixelSurface, ReturnsTheClippedSize)
{
    TempFolder dir;
    for (auto [w, h, wantW, wantH] : {std::array{1100, 800, 1024, 768}, std::array{640, 480, 640, 480}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        writePattern(dir.path / "body.bmp", w, h);
        Surface pixel = filled(1200, 900, kGrey, PixelFormat::Bgr24); // larger than the screen
        int width = 0, height = 0;
        ASSERT_EQ(raster::loadIntoPixelSurface(dir.path / "body.bmp", pixel, width, height), BmpError::None);
        EXPECT_EQ(width, wantW);
        EXPECT_EQ(height, wantH);
        expectPicture(pixel, 0, 0, wantW, wantH, 0, 0, kGrey);
    }
}

TEST(SaveSurfaceRegion, OnlyBitmapNamesAreWrittenInAnyCase)
{
    TempFolder dir;
    Surface src = raster::makeSurface(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            put(src, x, y, pattern(x, y));
    // Only the last extension decides, whatever its case.
    for (const char* name : {"x.BMP", "y.bmp", "z.Bmp"}) {
        ASSERT_EQ(raster::saveSurfaceRegion(25, 10, src, dir.path / name), BmpError::None) << name;
        raster::Image out;
        ASSERT_EQ(raster::readBmpFile(dir.path / name, out), BmpError::None);
        EXPECT_EQ(out.width, 25);
        EXPECT_EQ(out.height, 10);
        // Pixel (24, 9) is the last of the 25 x 10 region. Finding it at 9 * 25 + 24 shows that
        // rows are cut to the region's width and are not the source's 40 pixels long.
        EXPECT_EQ(out.pixels[9 * 25 + 24], pattern(24, 9));
    }
    // "x.bmp.txt" ends in another extension and "bmp" has no dot, so neither counts as a bitmap
    // name. A refused name must not leave an empty file behind.
    for (const char* name : {"x.png", "x", "x.bmp.txt", "bmp"}) {
        EXPECT_EQ(raster::saveSurfaceRegion(25, 10, src, dir.path / name), BmpError::Unsupported) << name;
        EXPECT_FALSE(std::filesystem::exists(dir.path / name)) << name;
    }
}

TEST(SaveSurfaceRegion, ClipsToTheSourceAndReportsWriteFailures)
{
    TempFolder dir;
    Surface src = filled(40, 30, rgb(1, 2, 3));
    ASSERT_EQ(raster::saveSurfaceRegion(2000, 2000, src, dir.path / "all.bmp"), BmpError::None);
    raster::Image out;
    ASSERT_EQ(raster::readBmpFile(dir.path / "all.bmp", out), BmpError::None);
    EXPECT_EQ(out.width, 40);
    EXPECT_EQ(out.height, 30);
    // The folder "no" does not exist, and saving is expected to fail rather than create it.
    EXPECT_EQ(raster::saveSurfaceRegion(10, 10, src, dir.path / "no" / "such.bmp"), BmpError::Write);
    // Only the failure matters here, not which error is reported, and no file may remain.
    EXPECT_NE(raster::saveSurfaceRegion(0, 10, src, dir.path / "empty.bmp"), BmpError::None);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "empty.bmp"));
}

TEST(CompositionFile, KeepsNonEmptyLinesAndForgetsTheSheet)
{
    TempFolder dir;
    // Binary mode keeps the line ends exactly as typed on every platform. The text mixes both
    // kinds of line end, blank lines of either kind and a last line without an end; the temporary
    // stream closes the file at the end of the statement, before it is read.
    std::ofstream(dir.path / "tc07.dat", std::ios::binary) << "1,0,2\r\n\r\n\n3,4\n\r\nlast";
    // The stale entry shows that the list is replaced and not appended to.
    std::vector<std::string> lines = {"stale"};
    raster::SheetState state{5};
    ASSERT_TRUE(raster::loadCompositionFile(dir.path, 7, lines, state));
    EXPECT_EQ(lines, (std::vector<std::string>{"1,0,2", "3,4", "last"}));
    EXPECT_EQ(state.rememberedSheet, -1);

    state.rememberedSheet = 5;
    // A missing file also empties the list and forgets the sheet, so a caller cannot go on with
    // the previous composition. File names have two digits, 7 being tc07.dat, and the calls below
    // expect -1 and 100 to be refused.
    EXPECT_FALSE(raster::loadCompositionFile(dir.path, 8, lines, state));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(state.rememberedSheet, -1);
    EXPECT_FALSE(raster::loadCompositionFile(dir.path, -1, lines, state));
    EXPECT_FALSE(raster::loadCompositionFile(dir.path, 100, lines, state));
}

// The sheet's first row: the key family and its neighbours.
const Colour kSheetRow[] = {
    rgb(0, 128, 255), // shadow
    rgb(0, 255, 255), // transparent
    rgb(1, 255, 255), // opaque: red is not 0
    rgb(10, 20, 30),  // opaque
    rgb(0, 0, 255),   // darkest shadow
    rgb(0, 255, 254), // opaque: blue is not 255
};
// Must match the number of entries in kSheetRow and kComposed, because the loops index both by it.
constexpr int kPartWidth = 6;
// The three channels differ, so a shadow scaled with swapped channels would show. Under the shadow
// of green 128 they become 200 * 128 / 255 = 100, 50 and 25, each rounded down.
const Colour kBackground = rgb(200, 100, 50);
// What each sheet pixel leaves on the background.
const Colour kComposed[kPartWidth] = {rgb(100, 50, 25), kBackground,  rgb(1, 255, 255),
                                      rgb(10, 20, 30),  rgb(0, 0, 0), rgb(0, 255, 254)};
const Colour kSheetBelow = rgb(7, 7, 7); // the sheet's other pixels

// Prepares only what composing uses: the screen, work surface B, on which sheets are loaded, and a
// folder with sheet 1 as bg01.dat. The sheet is just 6 x 2 pixels, so the rest of the work surface
// stays black, and black is drawn as an opaque colour. Some clipping cases rely on that.
class ComposeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        surfaces.screen = filled(raster::kScreenWidth, raster::kScreenHeight, kBackground);
        surfaces.workB = filled(raster::kWorkWidth, raster::kWorkHeight, rgb(0, 0, 0));
        Surface sheet = filled(kPartWidth, 2, kSheetBelow);
        for (int c = 0; c < kPartWidth; ++c)
            put(sheet, c, 0, kSheetRow[c]);
        ASSERT_EQ(raster::writeBmpFile(dir.path / "bg01.dat", sheet, kPartWidth, 2), BmpError::None);
    }
    // The same state is passed to each call, so a sheet loaded for one line is still remembered
    // for the next within a test.
    void compose(const std::string& line) { raster::composeLine(surfaces, state, dir.path, line); }
    Colour screen(int x, int y) const { return at(surfaces.screen, x, y); }
    // The screen row y from x on, as far as the part reaches.
    std::vector<Colour> screenRow(int x, int y, int count) const
    {
        std::vector<Colour> out;
        for (int i = 0; i < count; ++i)
            out.push_back(screen(x + i, y));
        return out;
    }
    // Mirroring reverses the order of the finished pixels; what each sheet colour does to the
    // background stays the same.
    std::vector<Colour> composed(bool mirrored) const
    {
        std::vector<Colour> out(kComposed, kComposed + kPartWidth);
        if (mirrored)
            std::reverse(out.begin(), out.end());
        return out;
    }

    TempFolder dir;
    raster::Surfaces surfaces;
    raster::SheetState state;
};

TEST_F(ComposeTest, KeyColoursAreTransparentOrShadowsAndOthersOpaque)
{
    // The eight numbers of a group are sheet, mirrored or not, sheet x and y, width, height, and
    // screen x and y. This one draws the sheet's first row at (100, 50).
    compose("1,0,0,0,6,1,100,50");
    EXPECT_EQ(screenRow(100, 50, kPartWidth), composed(false));
    EXPECT_EQ(screen(99, 50), kBackground);
    EXPECT_EQ(screen(106, 50), kBackground);
    EXPECT_EQ(screen(100, 51), kBackground);
    EXPECT_EQ(state.rememberedSheet, 1);
}

// Each screen channel is multiplied by the key's green and divided by 255, rounding down: 254 *
// 128 / 255 = 127, and 1 * 128 / 255 = 0. Green 254 is nearly clear but still takes 255 down to
// 254.
TEST_F(ComposeTest, ShadowsScaleByGreenOver255RoundingDown)
{
    put(surfaces.workB, 0, 0, rgb(0, 128, 255));
    put(surfaces.workB, 1, 0, rgb(0, 254, 255));
    // Naming sheet 9 as remembered makes the compose call use the two pixels just placed on work
    // surface B; no bg09.dat exists to be loaded.
    state.rememberedSheet = 9;
    put(surfaces.screen, 10, 10, rgb(255, 254, 1));
    put(surfaces.screen, 11, 10, rgb(255, 128, 2));
    compose("9,0,0,0,2,1,10,10");
    EXPECT_EQ(screen(10, 10), rgb(128, 127, 0));
    EXPECT_EQ(screen(11, 10), rgb(254, 127, 1));
}

TEST_F(ComposeTest, MirroredPartsDrawColumnsRightToLeft)
{
    compose("1,1,0,0,6,2,100,50");
    EXPECT_EQ(screenRow(100, 50, kPartWidth), composed(true));
    // The second row stays below the first, so mirroring swaps left and right only.
    EXPECT_EQ(screenRow(100, 51, kPartWidth), std::vector<Colour>(kPartWidth, kSheetBelow));
}

struct ClipCase {
    const char* line;
    int x, y;                 // screen place checked
    std::vector<Colour> want; // from there to the right
};

TEST_F(ComposeTest, PartsAreClippedToTheSheetAndTheScreen)
{
    const Colour bg = kBackground, black = rgb(0, 0, 0);
    // Clipped columns are dropped without moving the others. At x = -3 the first three drawn
    // columns are lost: 0, 1 and 2 normally, but 5, 4 and 3 when mirrored. Work surface B is 1400
    // wide, so from sheet x 1398 just two columns exist; mirrored, they land at the right end of
    // the part. Each case checks its own screen row, since they share one screen.
    const ClipCase cases[] = {
        {"1,0,0,0,6,1,-3,60", 0, 60, {kComposed[3], kComposed[4], kComposed[5], bg}},
        {"1,1,0,0,6,1,-3,61", 0, 61, {kComposed[2], kComposed[1], kComposed[0], bg}},
        {"1,0,0,0,6,1,1020,62", 1018, 62, {bg, bg, kComposed[0], kComposed[1], kComposed[2], kComposed[3]}},
        {"1,0,1398,0,6,1,10,63", 10, 63, {black, black, bg, bg, bg, bg, bg}},
        {"1,1,1398,0,6,1,10,64", 10, 64, {bg, bg, bg, bg, black, black, bg}},
        {"1,0,-2,0,6,1,10,65", 10, 65, {bg, bg, kComposed[0], kComposed[1], kComposed[2], kComposed[3], bg}},
        {"1,1,-2,0,6,1,10,68", 10, 68, {kComposed[3], kComposed[2], kComposed[1], kComposed[0], bg, bg}},
        {"1,0,0,-1,6,2,10,66", 10, 67, composed(false)}, // sheet row -1 is skipped, row 0 lands one lower
        {"1,0,0,0,6,2,10,-1", 10, 0, {kSheetBelow, kSheetBelow, kSheetBelow}}, // screen row -1 is skipped
        {"1,0,0,0,6,1,10,767", 10, 767, composed(false)},
    };
    for (const ClipCase& c : cases) {
        compose(c.line);
        EXPECT_EQ(screenRow(c.x, c.y, int(c.want.size())), c.want) << c.line;
    }
}

TEST_F(ComposeTest, HugeNumbersAreClippedWithoutHarm)
{
    // The height does not fit in 32 bits, and it must neither wrap nor make the drawing run over
    // the surface. The part starts at (0, 0) and so covers the whole screen.
    compose("1,0,0,0,2000000000,99999999999,0,0");
    EXPECT_EQ(screenRow(0, 0, kPartWidth), composed(false));
    EXPECT_EQ(screen(1023, 767), rgb(0, 0, 0)); // the rest of work surface B
    compose("1,1,-999999999999,0,999999999999,1,-999999999999,700");
    compose("1,0,0,0,6,1,999999999999,999999999999");
    // The black is what the first line left there; the second part ends at column -1 and the third
    // lies far off the screen.
    EXPECT_EQ(screen(0, 700), rgb(0, 0, 0));
}

TEST_F(ComposeTest, InvalidGroupsAreSkippedAndTheLineGoesOn)
{
    // A skipped group still uses up its eight fields, otherwise the next group would start in the
    // wrong place. Each group aims at its own row, so a part drawn by mistake can be traced to its
    // group, and the valid last one shows that the line was read to its end.
    compose("1,0,0,0,0,1,100,50,"   // no width
            "1,0,0,0,6,0,100,51,"   // no height
            "1,0,0,0,-6,1,100,52,"  // negative width
            "-1,0,0,0,6,1,100,53,"  // negative sheet
            "100,0,0,0,6,1,100,54," // sheet beyond 99
            "2,0,0,0,6,1,100,55,"   // sheet file missing
            "1,0,0,0,6,1,100,56");
    for (int y = 50; y <= 55; ++y)
        EXPECT_EQ(screenRow(100, y, kPartWidth), std::vector<Colour>(kPartWidth, kBackground)) << y;
    EXPECT_EQ(screenRow(100, 56, kPartWidth), composed(false));
}

TEST_F(ComposeTest, FieldsFollowTheNumberRuleAndTheLastGroupIsPadded)
{
    // Characters other than digits are passed over, so "6x" reads as 6, "1 0 0" as 100 and "y9z0"
    // as 90.
    compose(" 1, 0, 0, 0, 6x, 1, 1 0 0, y9z0");
    EXPECT_EQ(screenRow(100, 90, kPartWidth), composed(false));
    compose("1,0,0,0,6,1,20-0,91"); // '-' anywhere: -200, off the screen
    EXPECT_EQ(screenRow(0, 91, kPartWidth), std::vector<Colour>(kPartWidth, kBackground));
    compose("1,0,0,0,6,1"); // destination fields missing: (0, 0)
    EXPECT_EQ(screenRow(0, 0, kPartWidth), composed(false));
    compose("");
    // Twelve empty fields are more than one group. Nothing is checked after these two calls; they
    // only have to return.
    compose(",,,,,,,,,,,");
}

TEST_F(ComposeTest, TheRememberedSheetIsNotReadAgain)
{
    // Work surface B already holds sheet 3, which exists nowhere on disk.
    state.rememberedSheet = 3;
    put(surfaces.workB, 0, 0, rgb(50, 60, 70));
    put(surfaces.workB, 1, 0, rgb(0, 255, 255));
    // Both groups name the remembered sheet, so neither needs a file. The second is mirrored,
    // which puts the transparent pixel first.
    compose("3,0,0,0,2,1,10,10,3,1,0,0,2,1,20,10");
    EXPECT_EQ(screenRow(10, 10, 2), (std::vector<Colour>{rgb(50, 60, 70), kBackground}));
    EXPECT_EQ(screenRow(20, 10, 2), (std::vector<Colour>{kBackground, rgb(50, 60, 70)}));

    // A loaded sheet stays in use after its file is gone, until a composition file is read.
    compose("1,0,0,0,6,1,100,20");
    // With the file gone, the next part can come only from work surface B.
    std::filesystem::remove(dir.path / "bg01.dat");
    compose("1,0,0,0,6,1,100,21");
    EXPECT_EQ(screenRow(100, 21, kPartWidth), composed(false));
    std::vector<std::string> lines;
    std::ofstream(dir.path / "tc01.dat") << "1,0,0,0,6,1,100,22\n";
    // Reading a composition file resets the remembered sheet to -1, so the next line has to load
    // bg01.dat again. That now fails, the part is skipped and the state stays at -1.
    ASSERT_TRUE(raster::loadCompositionFile(dir.path, 1, lines, state));
    compose(lines[0]);
    EXPECT_EQ(screenRow(100, 22, kPartWidth), std::vector<Colour>(kPartWidth, kBackground));
    EXPECT_EQ(state.rememberedSheet, -1);
}

TEST_F(ComposeTest, ASheetThatFailsToLoadIsNotRemembered)
{
    compose("1,0,0,0,6,1,100,30");
    // The failed load must clear the remembered number. If it still named sheet 1, later lines
    // would use the work surface without reading the sheet again.
    compose("4,0,0,0,6,1,100,31"); // no bg04.dat: skipped, sheet 1 forgotten
    EXPECT_EQ(state.rememberedSheet, -1);
    // bg01.dat still exists here, so sheet 1 is loaded a second time and remembered again.
    compose("1,0,0,0,6,1,100,32");
    EXPECT_EQ(screenRow(100, 31, kPartWidth), std::vector<Colour>(kPartWidth, kBackground));
    EXPECT_EQ(screenRow(100, 32, kPartWidth), composed(false));
    EXPECT_EQ(state.rememberedSheet, 1);
}

} // namespace
