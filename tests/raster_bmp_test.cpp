// Tests of the bitmap reader and writer: one picture stored in every layout the reader
// accepts, a table of damaged headers, a mutation loop over valid files, and the
// writer's size, round trip and failure reporting.
#include "raster/bmp.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

namespace {

using raster::BmpError;
using raster::Colour;
using raster::Image;
using raster::rgb;
using Bytes = std::vector<std::uint8_t>;

// The test picture as palette indices, top row first. Black (index 0) marks the pixels
// the run-length streams skip with end-of-line and delta escapes.
constexpr int kWidth = 7;
constexpr int kHeight = 5;
constexpr int kIndices[kHeight][kWidth] = {
    {0, 0, 0, 0, 2, 3, 4}, //
    {5, 6, 7, 0, 0, 0, 0}, //
    {0, 0, 3, 3, 3, 3, 3}, //
    {2, 1, 2, 1, 2, 0, 0}, //
    {6, 5, 4, 3, 2, 1, 7}, //
};
// Channels are 0 or 255 only, which every depth stores exactly.
const Colour kPalette[8] = {rgb(0, 0, 0),     rgb(255, 0, 0),   rgb(0, 255, 0),   rgb(0, 0, 255),
                            rgb(255, 255, 0), rgb(0, 255, 255), rgb(255, 0, 255), rgb(255, 255, 255)};
// The one-bit version uses bit 0 of each index with these two colours.
const Colour kTwoColours[2] = {rgb(255, 0, 255), rgb(0, 255, 0)};

// The picture bottom-up as RLE8: absolute runs with padding, runs, end of line, deltas.
const Bytes kRle8 = {
    0, 7, 6, 5, 4, 3, 2, 1, 7, 0, 0, 0, // bottom row: absolute 7 + pad, end of line
    0, 5, 2, 1, 2, 1, 2, 0, 0, 0,       // absolute 5 + pad, end of line
    0, 2, 2, 0, 5, 3, 0, 0,             // delta (2, 0), run of 5, end of line
    0, 3, 5, 6, 7, 0, 0, 2, 1, 1,       // absolute 3 + pad, delta (1, 1) into the top row
    0, 3, 2, 3, 4, 0, 0, 1,             // absolute 3 + pad, end of bitmap
};
constexpr std::size_t kRle8Run = 26;       // the count byte of the run of 5
constexpr std::size_t kRle8FirstCount = 1; // the count of the first absolute run
constexpr std::size_t kRle8DeltaDx = 38;   // the delta into the top row
constexpr std::size_t kRle8DeltaDy = 39;

// The same picture as RLE4: nibble pairs, an alternating run, odd-byte absolute padding.
const Bytes kRle4 = {
    0, 5, 0x65, 0x43, 0x20, 0, 2, 0x17, 0, 0, // absolute 5 (3 bytes + pad), run 1 7, end of line
    5, 0x21, 0, 0,                            // alternating run 2 1 2 1 2, end of line
    0, 2, 2, 0, 5, 0x33, 0, 0,                // delta (2, 0), run of 5, end of line
    0, 3, 0x56, 0x70, 0, 2, 1, 1,             // absolute 3, delta (1, 1)
    0, 3, 0x23, 0x40, 0, 1,                   // absolute 3, end of bitmap
};
constexpr std::size_t kRle4Run = 10; // the count of the alternating run

// How a fixture stores the picture.
struct Layout {
    const char* name;
    std::uint32_t infoSize;    // 12, 40, 52, 56, 108 or 124
    int bitCount;              // bits per pixel
    std::uint32_t compression; // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
    bool topDown;              // negative height
    int paletteEntries;        // entries written after the headers
    std::uint32_t clrUsed;     // the header's palette count
    std::uint32_t masks[3];    // red, green, blue for bit fields
    const Bytes* rle;          // the compressed stream, or null
};

const Layout kLayouts[] = {
    {"1-bit", 40, 1, 0, false, 2, 2, {}, nullptr},
    {"4-bit", 40, 4, 0, false, 8, 8, {}, nullptr},
    {"4-bit RLE", 40, 4, 2, false, 8, 8, {}, &kRle4},
    {"8-bit", 40, 8, 0, false, 256, 0, {}, nullptr},
    {"8-bit, no count, short palette", 40, 8, 0, false, 8, 0, {}, nullptr},
    {"8-bit RLE", 40, 8, 1, false, 8, 8, {}, &kRle8},
    {"16-bit 555", 40, 16, 0, false, 0, 0, {}, nullptr},
    {"16-bit 565 bit fields", 40, 16, 3, false, 0, 0, {0xF800, 0x07E0, 0x001F}, nullptr},
    {"16-bit 565, 56-byte header", 56, 16, 3, false, 0, 0, {0xF800, 0x07E0, 0x001F}, nullptr},
    {"24-bit bottom-up", 40, 24, 0, false, 0, 0, {}, nullptr},
    {"24-bit top-down", 40, 24, 0, true, 0, 0, {}, nullptr},
    {"24-bit, 108-byte header", 108, 24, 0, false, 0, 0, {}, nullptr},
    {"32-bit BGRX", 40, 32, 0, false, 0, 0, {}, nullptr},
    {"32-bit bit fields, 124-byte header", 124, 32, 3, false, 0, 0, {0xFF00, 0xFF0000, 0xFF000000}, nullptr},
    {"32-bit bit fields, 52-byte header", 52, 32, 3, true, 0, 0, {0xFF, 0xFF00, 0xFF0000}, nullptr},
    {"OS/2 core 8-bit", 12, 8, 0, false, 8, 0, {}, nullptr},
};

std::uint32_t get32(const Bytes& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
void set32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}
void set16(Bytes& b, std::size_t at, std::uint32_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

// Packs 8-bit channels into a pixel word through the masks; other bits get junk.
std::uint32_t packMasked(Colour c, const std::uint32_t masks[3], std::uint32_t junk)
{
    int channels[3] = {raster::red(c), raster::green(c), raster::blue(c)};
    std::uint32_t v = junk & ~(masks[0] | masks[1] | masks[2]);
    for (int i = 0; i < 3; ++i) {
        int shift = __builtin_ctz(masks[i]);
        int bits = __builtin_popcount(masks[i]);
        v |= (std::uint32_t(channels[i]) >> (8 - bits)) << shift;
    }
    return v;
}

Colour expectedColour(const Layout& l, int x, int y)
{
    int index = kIndices[y][x];
    return l.bitCount == 1 ? kTwoColours[index & 1] : kPalette[index];
}

Image expectedImage(const Layout& l)
{
    Image img;
    img.width = kWidth;
    img.height = kHeight;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            img.pixels.push_back(expectedColour(l, x, y));
    return img;
}

// Stored rows in file order, each padded to four bytes with junk the reader must skip.
Bytes packRows(const Layout& l)
{
    static const std::uint32_t k555[3] = {0x7C00, 0x03E0, 0x001F};
    static const std::uint32_t kBgrx[3] = {0xFF0000, 0xFF00, 0xFF};
    std::size_t rowSize = (std::size_t(kWidth) * l.bitCount + 31) / 32 * 4;
    Bytes out;
    for (int r = 0; r < kHeight; ++r) {
        int y = l.topDown ? r : kHeight - 1 - r;
        Bytes row(rowSize, 0);
        for (int x = 0; x < kWidth; ++x) {
            Colour c = expectedColour(l, x, y);
            int index = kIndices[y][x] & ((1 << std::min(l.bitCount, 8)) - 1);
            switch (l.bitCount) {
            case 1:
            case 4:
            case 8: {
                int perByte = 8 / l.bitCount;
                row[x / perByte] |= std::uint8_t(index << (8 - l.bitCount * (x % perByte + 1)));
                break;
            }
            case 16: set16(row, 2 * x, packMasked(c, l.compression == 3 ? l.masks : k555, 0xFFFF)); break;
            case 24:
                row[3 * x] = std::uint8_t(raster::blue(c));
                row[3 * x + 1] = std::uint8_t(raster::green(c));
                row[3 * x + 2] = std::uint8_t(raster::red(c));
                break;
            case 32:
                set32(row, 4 * x, packMasked(c, l.compression == 3 ? l.masks : kBgrx, 0xA5A5A5A5));
                break;
            }
        }
        std::size_t used = (std::size_t(kWidth) * l.bitCount + 7) / 8;
        std::fill(row.begin() + std::ptrdiff_t(used), row.end(), 0xEE);
        if (l.bitCount < 8 && kWidth * l.bitCount % 8 != 0) // unused low bits of the last byte
            row[used - 1] |= std::uint8_t((1 << (8 - kWidth * l.bitCount % 8)) - 1);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

Bytes buildFixture(const Layout& l)
{
    Bytes pixels = l.rle ? *l.rle : packRows(l);
    bool core = l.infoSize == 12;
    bool fieldsAfterHeader = l.compression == 3 && l.infoSize == 40;
    std::size_t entry = core ? 3 : 4;
    std::size_t offset = 14 + l.infoSize + (fieldsAfterHeader ? 12 : 0) + entry * l.paletteEntries;
    Bytes b(offset, 0);
    b[0] = 'B';
    b[1] = 'M';
    set32(b, 2, std::uint32_t(offset + pixels.size()));
    set32(b, 10, std::uint32_t(offset));
    set32(b, 14, l.infoSize);
    if (core) {
        set16(b, 18, kWidth);
        set16(b, 20, kHeight);
        set16(b, 22, 1);
        set16(b, 24, l.bitCount);
    } else {
        set32(b, 18, kWidth);
        set32(b, 22, l.topDown ? std::uint32_t(-kHeight) : kHeight);
        set16(b, 26, 1);
        set16(b, 28, l.bitCount);
        set32(b, 30, l.compression);
        set32(b, 34, std::uint32_t(pixels.size()));
        set32(b, 46, l.clrUsed);
        if (l.compression == 3)
            for (int i = 0; i < 3; ++i)
                set32(b, 54 + 4 * i, l.masks[i]);
    }
    const Colour* palette = l.bitCount == 1 ? kTwoColours : kPalette;
    std::size_t at = 14 + l.infoSize + (fieldsAfterHeader ? 12 : 0);
    for (int i = 0; i < l.paletteEntries && i < 8; ++i, at += entry) {
        b[at] = std::uint8_t(raster::blue(palette[i]));
        b[at + 1] = std::uint8_t(raster::green(palette[i]));
        b[at + 2] = std::uint8_t(raster::red(palette[i]));
    }
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

const Layout& layout(const std::string& name)
{
    for (const Layout& l : kLayouts)
        if (name == l.name)
            return l;
    ADD_FAILURE() << "no layout " << name;
    return kLayouts[0];
}

BmpError decode(const Bytes& b, Image& out) { return raster::decodeBmp(b.data(), b.size(), out); }

// The shortest prefix of a fixture that still holds every pixel: plain rows may lack
// the last row's padding, run-length data needs its end-of-bitmap code.
std::size_t shortestComplete(const Layout& l, const Bytes& b)
{
    if (l.rle)
        return b.size();
    std::size_t rowSize = (std::size_t(kWidth) * l.bitCount + 31) / 32 * 4;
    return get32(b, 10) + rowSize * (kHeight - 1) + (std::size_t(kWidth) * l.bitCount + 7) / 8;
}

class BmpLayoutTest : public ::testing::TestWithParam<Layout> {};

TEST_P(BmpLayoutTest, DecodesToThePicture)
{
    const Layout& l = GetParam();
    Image out;
    ASSERT_EQ(decode(buildFixture(l), out), BmpError::None);
    Image want = expectedImage(l);
    EXPECT_EQ(out.width, want.width);
    EXPECT_EQ(out.height, want.height);
    EXPECT_EQ(out.pixels, want.pixels);
}

TEST_P(BmpLayoutTest, EveryShortenedFileIsRefusedUntilThePixelsAreComplete)
{
    const Layout& l = GetParam();
    Bytes full = buildFixture(l);
    std::size_t complete = shortestComplete(l, full);
    for (std::size_t n = 0; n <= full.size(); ++n) {
        Bytes cut(full.begin(), full.begin() + std::ptrdiff_t(n));
        Image out;
        BmpError e = decode(cut, out);
        if (n >= complete) {
            EXPECT_EQ(e, BmpError::None) << "length " << n;
            EXPECT_EQ(out.pixels, expectedImage(l).pixels) << "length " << n;
        } else {
            EXPECT_EQ(e, n < 2 ? BmpError::NotBitmap : BmpError::Truncated)
                << "length " << n << ": " << raster::bmpErrorText(e);
            EXPECT_TRUE(out.pixels.empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, BmpLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// A damaged file: a valid fixture with one change.
struct Damage {
    const char* what;
    const char* base;         // layout name of the fixture
    void (*change)(Bytes& b); // the damage
    BmpError expected;
};

std::uint8_t& pixelByte(Bytes& b, std::size_t k) { return b[get32(b, 10) + k]; }

// Rewrites the RLE8 delta into the top row and ends the bitmap right after it, so the
// delta alone decides the outcome.
void endAfterDelta(Bytes& b, std::uint8_t dx, std::uint8_t dy)
{
    pixelByte(b, kRle8DeltaDx) = dx;
    pixelByte(b, kRle8DeltaDy) = dy;
    b.resize(get32(b, 10) + kRle8DeltaDy + 1);
    b.insert(b.end(), {0, 1});
}

const Damage kDamage[] = {
    {"bad magic", "24-bit bottom-up", [](Bytes& b) { b[1] = 'N'; }, BmpError::NotBitmap},
    {"unknown info header size", "24-bit bottom-up", [](Bytes& b) { set32(b, 14, 20); }, BmpError::BadHeader},
    {"OS/2 2.x header size", "24-bit bottom-up", [](Bytes& b) { set32(b, 14, 64); }, BmpError::BadHeader},
    {"info header larger than the file", "24-bit bottom-up",
     [](Bytes& b) {
         set32(b, 14, 124);
         b.resize(100);
     },
     BmpError::Truncated},
    {"zero width", "24-bit bottom-up", [](Bytes& b) { set32(b, 18, 0); }, BmpError::BadHeader},
    {"negative width", "24-bit bottom-up", [](Bytes& b) { set32(b, 18, std::uint32_t(-7)); },
     BmpError::BadHeader},
    {"zero height", "24-bit bottom-up", [](Bytes& b) { set32(b, 22, 0); }, BmpError::BadHeader},
    {"core header zero width", "OS/2 core 8-bit", [](Bytes& b) { set16(b, 18, 0); }, BmpError::BadHeader},
    {"width above the side limit", "24-bit bottom-up",
     [](Bytes& b) { set32(b, 18, raster::kMaxBitmapSide + 1); }, BmpError::TooLarge},
    {"top-down height above the side limit", "24-bit top-down",
     [](Bytes& b) { set32(b, 22, std::uint32_t(-(raster::kMaxBitmapSide + 1))); }, BmpError::TooLarge},
    {"most negative height", "24-bit top-down", [](Bytes& b) { set32(b, 22, 0x80000000u); },
     BmpError::TooLarge},
    {"largest width", "24-bit bottom-up", [](Bytes& b) { set32(b, 18, 0x7FFFFFFF); }, BmpError::TooLarge},
    {"both sides at the limit", "8-bit RLE",
     [](Bytes& b) {
         set32(b, 18, raster::kMaxBitmapSide);
         set32(b, 22, raster::kMaxBitmapSide);
     },
     BmpError::TooLarge},
    {"pixels shorter than the rows", "24-bit bottom-up", [](Bytes& b) { set32(b, 22, 6); },
     BmpError::Truncated},
    {"palette count above 256", "8-bit", [](Bytes& b) { set32(b, 46, 257); }, BmpError::BadPalette},
    {"palette count above the depth", "4-bit", [](Bytes& b) { set32(b, 46, 17); }, BmpError::BadPalette},
    {"palette count of 2^32-1", "8-bit", [](Bytes& b) { set32(b, 46, 0xFFFFFFFF); }, BmpError::BadPalette},
    {"palette past the end of the file", "8-bit",
     [](Bytes& b) {
         set32(b, 46, 256);
         b.resize(600);
         set32(b, 10, 54);
     },
     BmpError::BadPalette},
    {"pixel offset past the end", "24-bit bottom-up",
     [](Bytes& b) { set32(b, 10, std::uint32_t(b.size() + 10)); }, BmpError::Truncated},
    {"pixel offset 2^32-1", "24-bit bottom-up", [](Bytes& b) { set32(b, 10, 0xFFFFFFFF); },
     BmpError::Truncated},
    {"pixel offset inside the header", "24-bit bottom-up", [](Bytes& b) { set32(b, 10, 20); },
     BmpError::BadHeader},
    {"depth 7", "24-bit bottom-up", [](Bytes& b) { set16(b, 28, 7); }, BmpError::Unsupported},
    {"depth 0", "24-bit bottom-up", [](Bytes& b) { set16(b, 28, 0); }, BmpError::Unsupported},
    {"JPEG inside", "24-bit bottom-up", [](Bytes& b) { set32(b, 30, 4); }, BmpError::Unsupported},
    {"PNG inside", "24-bit bottom-up", [](Bytes& b) { set32(b, 30, 5); }, BmpError::Unsupported},
    {"unknown compression", "24-bit bottom-up", [](Bytes& b) { set32(b, 30, 99); }, BmpError::Unsupported},
    {"RLE8 on a 4-bit picture", "4-bit", [](Bytes& b) { set32(b, 30, 1); }, BmpError::BadHeader},
    {"RLE4 on an 8-bit picture", "8-bit", [](Bytes& b) { set32(b, 30, 2); }, BmpError::BadHeader},
    {"bit fields on 24 bits", "24-bit bottom-up", [](Bytes& b) { set32(b, 30, 3); }, BmpError::BadHeader},
    {"top-down RLE", "8-bit RLE", [](Bytes& b) { set32(b, 22, std::uint32_t(-kHeight)); },
     BmpError::BadHeader},
    {"red mask 0", "16-bit 565 bit fields", [](Bytes& b) { set32(b, 54, 0); }, BmpError::BadHeader},
    {"blue mask 0, 124-byte header", "32-bit bit fields, 124-byte header", [](Bytes& b) { set32(b, 62, 0); },
     BmpError::BadHeader},
    {"mask with a hole", "16-bit 565 bit fields", [](Bytes& b) { set32(b, 54, 0xF801); },
     BmpError::BadHeader},
    {"mask beyond 16 bits", "16-bit 565 bit fields", [](Bytes& b) { set32(b, 54, 0x1F0000); },
     BmpError::BadHeader},
    {"masks missing after the header", "16-bit 565 bit fields", [](Bytes& b) { b.resize(60); },
     BmpError::Truncated},
    {"RLE8 delta past the row end", "8-bit RLE", [](Bytes& b) { endAfterDelta(b, 5, 1); }, BmpError::BadRle},
    {"RLE8 delta past the picture", "8-bit RLE", [](Bytes& b) { endAfterDelta(b, 1, 2); }, BmpError::BadRle},
    {"RLE8 absolute run longer than the data", "8-bit RLE",
     [](Bytes& b) {
         b.resize(get32(b, 10) + 2);
         b.push_back(0);
         b.push_back(200); // 200 indices announced, 2 present
         b.push_back(1);
         b.push_back(2);
     },
     BmpError::Truncated},
    {"RLE4 run past the top row", "4-bit RLE",
     [](Bytes& b) {
         Bytes extra = {0, 0, 0, 0, 1, 0x11, 0, 1};
         b.insert(b.end() - 2, extra.begin(), extra.end());
     },
     BmpError::BadRle},
};

TEST(BmpDamage, EachDamagedFileGivesItsError)
{
    for (const Damage& d : kDamage) {
        Bytes b = buildFixture(layout(d.base));
        d.change(b);
        Image out;
        out.width = 3;
        EXPECT_EQ(decode(b, out), d.expected) << d.what;
        EXPECT_EQ(out.width, 3) << d.what << ": a failed decode must leave the output alone";
    }
}

// Writers that pad every row's runs to a multiple of four pixels: the pixels past the
// row's end are dropped, the next row starts where the stream says, and nothing wraps.
TEST(BmpDecode, RunsPaddedPastTheRowEndAreClipped)
{
    struct Case {
        const char* what;
        const char* base;
        std::size_t at;    // pixel-data byte changed
        std::uint8_t value;
        int row;           // top-down row that changes, -1 none
        std::vector<int> indices; // that row's indices after the change
    };
    const Case kCases[] = {
        // The run of 5 from x = 2 grows to 6 (one pixel past the 7-pixel row): the row is unchanged.
        {"RLE8 encoded run", "8-bit RLE", kRle8Run, 6, -1, {}},
        {"RLE8 encoded run of 255", "8-bit RLE", kRle8Run, 255, -1, {}},
        // The first absolute run claims 8 indices where the row holds 7 (its padding byte
        // becomes the eighth): the eighth is dropped.
        {"RLE8 absolute run", "8-bit RLE", kRle8FirstCount, 8, -1, {}},
        // The alternating run of 5 becomes 8: the row fills with the pair, the eighth pixel is dropped.
        {"RLE4 encoded run", "4-bit RLE", kRle4Run, 8, 3, {2, 1, 2, 1, 2, 1, 2}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Bytes plain = buildFixture(layout(c.base));
        Bytes padded = plain;
        pixelByte(padded, c.at) = c.value;
        Image before, after;
        ASSERT_EQ(decode(plain, before), BmpError::None);
        ASSERT_EQ(decode(padded, after), BmpError::None);
        ASSERT_EQ(after.width, kWidth);
        ASSERT_EQ(after.height, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::size_t i = std::size_t(y) * kWidth + std::size_t(x);
                const Colour want = y == c.row ? kPalette[c.indices[std::size_t(x)]] : before.pixels[i];
                EXPECT_EQ(after.pixels[i], want) << "pixel " << x << ", " << y;
            }
    }
}

TEST(BmpDecode, OutOfRangePaletteIndicesAreBlack)
{
    Layout l = layout("8-bit RLE");
    Bytes b = buildFixture(l);
    pixelByte(b, 2) = 200; // first pixel of the bottom row, beyond the 8 entries
    Image out;
    ASSERT_EQ(decode(b, out), BmpError::None);
    EXPECT_EQ(out.pixels[std::size_t(kHeight - 1) * kWidth], rgb(0, 0, 0));
    EXPECT_EQ(out.pixels[std::size_t(kHeight - 1) * kWidth + 1], kPalette[5]);

    l = layout("4-bit");
    b = buildFixture(l);
    pixelByte(b, 0) = 0xC1; // index 12 of an 8-entry palette, then red
    ASSERT_EQ(decode(b, out), BmpError::None);
    EXPECT_EQ(out.pixels[std::size_t(kHeight - 1) * kWidth], rgb(0, 0, 0));
    EXPECT_EQ(out.pixels[std::size_t(kHeight - 1) * kWidth + 1], kPalette[1]);
}

TEST(BmpDecode, NarrowChannelsWidenByBitReplication)
{
    // Pixels of the 16-bit fixtures rewritten with mid-range channel values.
    Bytes b555 = buildFixture(layout("16-bit 555"));
    set16(b555, get32(b555, 10), (1u << 10) | (16u << 5) | 31u); // bottom-left pixel: 1, 16, 31
    Bytes b565 = buildFixture(layout("16-bit 565 bit fields"));
    set16(b565, get32(b565, 10), (16u << 11) | (1u << 5) | 2u); // 16, 1 (6 bits), 2
    Image out;
    ASSERT_EQ(decode(b555, out), BmpError::None);
    EXPECT_EQ(out.pixels[std::size_t(kHeight - 1) * kWidth], rgb(8, 132, 255));
    ASSERT_EQ(decode(b565, out), BmpError::None);
    EXPECT_EQ(out.pixels[std::size_t(kHeight - 1) * kWidth], rgb(132, 4, 16));
}

TEST(BmpDecode, RunLengthStreamMayEndAfterTheLastLineWithoutEndOfBitmap)
{
    Bytes b = buildFixture(layout("8-bit RLE"));
    b.resize(b.size() - 2);    // drop the end of bitmap...
    b.insert(b.end(), {0, 0}); // ...and end the top row instead
    Image out;
    ASSERT_EQ(decode(b, out), BmpError::None);
    EXPECT_EQ(out.pixels, expectedImage(layout("8-bit RLE")).pixels);
}

TEST(BmpDecode, MutatedFilesNeverCrash)
{
    std::mt19937 gen(20240611u);
    std::vector<Bytes> fixtures;
    for (const Layout& l : kLayouts)
        fixtures.push_back(buildFixture(l));
    int decoded = 0;
    for (int i = 0; i < 6000; ++i) {
        Bytes b = fixtures[gen() % fixtures.size()];
        int changes = 1 + int(gen() % 4);
        for (int k = 0; k < changes; ++k) {
            // Half of the changes hit the headers, where one byte matters most.
            std::size_t at = gen() % 2 ? gen() % std::min<std::size_t>(b.size(), 70) : gen() % b.size();
            b[at] = std::uint8_t(gen());
        }
        if (gen() % 8 == 0)
            b.resize(gen() % b.size());
        Image out;
        if (decode(b, out) == BmpError::None) {
            ++decoded;
            ASSERT_GT(out.width, 0);
            ASSERT_GT(out.height, 0);
            ASSERT_EQ(out.pixels.size(), std::size_t(out.width) * std::size_t(out.height));
        }
    }
    EXPECT_GT(decoded, 0); // the loop reached the pixel decoders, not only the header checks
}

raster::Surface patternSurface(int width, int height, raster::PixelFormat format)
{
    raster::Surface s = raster::makeSurface(width, height, format);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = raster::rowBytes(s, y);
        for (int x = 0; x < width; ++x) {
            Colour c = rgb(x * 7 + y, x ^ (y * 3), 255 - x - y);
            if (format == raster::PixelFormat::Bgr24) {
                row[3 * x] = std::uint8_t(raster::blue(c));
                row[3 * x + 1] = std::uint8_t(raster::green(c));
                row[3 * x + 2] = std::uint8_t(raster::red(c));
            } else {
                std::memcpy(row + 4 * x, &c, 4);
            }
        }
    }
    return s;
}

std::vector<Colour> patternPixels(int width, int height)
{
    std::vector<Colour> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.push_back(rgb(x * 7 + y, x ^ (y * 3), 255 - x - y));
    return out;
}

TEST(BmpWrite, ScreenSizedFileHasTheFixedLayout)
{
    raster::Surface s = raster::makeSurface(1024, 768);
    Bytes b = raster::encodeBmp24(s, 1024, 768);
    ASSERT_EQ(b.size(), 2359350u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(get32(b, 2), 2359350u); // file size
    EXPECT_EQ(get32(b, 10), 54u);     // pixel offset
    EXPECT_EQ(get32(b, 14), 40u);     // info header size
    EXPECT_EQ(get32(b, 18), 1024u);
    EXPECT_EQ(get32(b, 22), 768u);             // positive: bottom-up
    EXPECT_EQ(get32(b, 26), 1u | (24u << 16)); // one plane, 24 bits
    EXPECT_EQ(get32(b, 30), 0u);               // no compression
    EXPECT_EQ(get32(b, 34), 2359296u);         // image size
    EXPECT_EQ(get32(b, 38), 2835u);
    EXPECT_EQ(get32(b, 42), 2835u);
    EXPECT_EQ(get32(b, 46), 0u);
}

TEST(BmpWrite, RoundTripKeepsEveryPixelOfBothFormats)
{
    for (raster::PixelFormat format : {raster::PixelFormat::Word32, raster::PixelFormat::Bgr24}) {
        raster::Surface s = patternSurface(13, 6, format); // odd width: padded rows
        Image out;
        ASSERT_EQ(decode(raster::encodeBmp24(s, 11, 5), out), BmpError::None);
        EXPECT_EQ(out.width, 11);
        EXPECT_EQ(out.height, 5);
        std::vector<Colour> want;
        std::vector<Colour> all = patternPixels(13, 6);
        for (int y = 0; y < 5; ++y)
            want.insert(want.end(), all.begin() + y * 13, all.begin() + y * 13 + 11);
        EXPECT_EQ(out.pixels, want);
    }
}

TEST(BmpWrite, RegionIsClippedToTheSurface)
{
    raster::Surface s = patternSurface(9, 4, raster::PixelFormat::Word32);
    Image out;
    ASSERT_EQ(decode(raster::encodeBmp24(s, 50, 50), out), BmpError::None);
    EXPECT_EQ(out.width, 9);
    EXPECT_EQ(out.height, 4);
    EXPECT_EQ(out.pixels, patternPixels(9, 4));
    EXPECT_TRUE(raster::encodeBmp24(s, 0, 4).empty());
}

TEST(BmpWriteFile, WritesReplacesAndLeavesNoTemporaryFile)
{
    TempFolder dir;
    std::filesystem::path file = dir.path / "shot.bmp";
    ASSERT_EQ(raster::writeBmpFile(file, patternSurface(5, 3, raster::PixelFormat::Word32), 5, 3),
              BmpError::None);
    ASSERT_EQ(raster::writeBmpFile(file, patternSurface(8, 2, raster::PixelFormat::Word32), 8, 2),
              BmpError::None);
    Image out;
    ASSERT_EQ(raster::readBmpFile(file, out), BmpError::None);
    EXPECT_EQ(out.width, 8);
    EXPECT_EQ(out.pixels, patternPixels(8, 2));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"shot.bmp"});
}

TEST(BmpWriteFile, FailuresReportWriteAndLeaveNothing)
{
    TempFolder dir;
    raster::Surface s = patternSurface(4, 4, raster::PixelFormat::Word32);
    EXPECT_EQ(raster::writeBmpFile(dir.path / "missing" / "a.bmp", s, 4, 4), BmpError::Write);
    std::filesystem::create_directory(dir.path / "taken.bmp"); // the name is a folder
    EXPECT_EQ(raster::writeBmpFile(dir.path / "taken.bmp", s, 4, 4), BmpError::Write);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"taken.bmp"});
    EXPECT_TRUE(std::filesystem::is_empty(dir.path / "taken.bmp"));
}

TEST(BmpReadFile, MissingFolderAndEmptyFilesAreErrors)
{
    TempFolder dir;
    Image out;
    EXPECT_EQ(raster::readBmpFile(dir.path / "none.dat", out), BmpError::Open);
    EXPECT_EQ(raster::readBmpFile(dir.path, out), BmpError::Open);
    std::ofstream(dir.path / "empty.dat").close();
    EXPECT_EQ(raster::readBmpFile(dir.path / "empty.dat", out), BmpError::NotBitmap);
}

TEST(BmpReadFile, ContentDecidesNotTheName)
{
    TempFolder dir;
    Bytes b = buildFixture(layout("4-bit RLE"));
    std::ofstream(dir.path / "sheet.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    Image out;
    ASSERT_EQ(raster::readBmpFile(dir.path / "sheet.dat", out), BmpError::None);
    EXPECT_EQ(out.pixels, expectedImage(layout("4-bit RLE")).pixels);
}

} // namespace
