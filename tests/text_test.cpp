// Text services: measuring, the nine alignment codes, clipping on every edge, both
// surface formats, outlines and fitting text to a width. Positions are checked against
// measured widths rather than exact pixels, since glyph shapes vary between font builds.
#include "raster/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

using raster::Colour;
using raster::PixelFormat;
using raster::Surface;

// The two colours differ in every channel, so blended edge pixels can be told from the background.
constexpr Colour kCream = raster::rgb(255, 248, 236);
constexpr Colour kPlum = raster::rgb(90, 40, 80);

// Inclusive bounding box of the pixels that differ from the background.
struct Ink {
    // Starts inside out, with left above right, so that the first pixel found sets all four sides
    // without a special case and any() stays false while there is none.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    bool any() const { return left <= right; }
};

// A surface built by hand, with padding after every row and guard bytes after the last,
// so that a write past the right or bottom edge shows up as changed padding.
Surface paddedSurface(int width, int height, PixelFormat format, Colour background)
{
    // Fills only the pixels themselves and leaves the padding at 0xA5, the value paddingIntact
    // looks for.
    Surface s;
    s.width = width;
    s.height = height;
    s.format = format;
    int pixelBytes = format == PixelFormat::Word32 ? 4 : 3;
    // Eight spare bytes per row: a width of 40 takes 128 bytes in Bgr24 and 168 in Word32. Code
    // that works out the row length from the width instead of the stride would drift into them.
    s.stride = width * pixelBytes + 8;
    s.bytes.assign(std::size_t(s.stride) * height + 64, 0xA5);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = raster::rowBytes(s, y) + x * pixelBytes;
            if (format == PixelFormat::Word32) {
                std::memcpy(p, &background, 4);
            } else {
                // Bgr24 stores blue first; colourAt reads the bytes back in the same order.
                p[0] = std::uint8_t(raster::blue(background));
                p[1] = std::uint8_t(raster::green(background));
                p[2] = std::uint8_t(raster::red(background));
            }
        }
    return s;
}

// Checks the end of each row and then the block behind the last one. A write just left of a row
// also shows here when another row is stored before it.
bool paddingIntact(const Surface& s)
{
    int used = s.width * (s.format == PixelFormat::Word32 ? 4 : 3);
    for (int y = 0; y < s.height; ++y)
        for (int i = used; i < s.stride; ++i)
            if (raster::rowBytes(s, y)[i] != 0xA5)
                return false;
    for (std::size_t i = std::size_t(s.stride) * s.height; i < s.bytes.size(); ++i)
        if (s.bytes[i] != 0xA5)
            return false;
    return true;
}

// Brings both formats to one Colour, so the tests can compare them directly. There is no bounds
// check: x and y must lie on the surface.
Colour colourAt(const Surface& s, int x, int y)
{
    const std::uint8_t* row = raster::rowBytes(s, y);
    if (s.format == PixelFormat::Word32) {
        Colour c;
        // The word is taken whole. Its top byte counts in comparisons too, so it must match what
        // raster::rgb produces.
        std::memcpy(&c, row + x * 4, 4);
        return c;
    }
    const std::uint8_t* p = row + x * 3;
    return raster::rgb(p[2], p[1], p[0]);
}

// Any pixel that is not exactly the background counts, faint edge pixels included. On an untouched
// surface the box stays inside out, so callers check any() before using the sides.
Ink findInk(const Surface& s, Colour background)
{
    Ink ink;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (colourAt(s, x, y) != background) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// Takes the ends in either order, because a channel may rise or fall from background to ink: from
// 10 to 200 in red but from 220 to 30 in green in the blending test.
bool between(int v, int a, int b) { return v >= std::min(a, b) && v <= std::max(a, b); }

// Every channel of c lies between the background and the ink colour.
bool isBlendOf(Colour c, Colour background, Colour ink)
{
    // Each channel is checked by itself; the pure background and the pure ink both pass.
    return between(raster::red(c), raster::red(background), raster::red(ink)) &&
           between(raster::green(c), raster::green(background), raster::green(ink)) &&
           between(raster::blue(c), raster::blue(background), raster::blue(ink));
}

// Catches text that was cut inside a character: a kanji reduced to two of its three bytes fails
// the length check, and a string beginning with a continuation byte fails as a lead byte.
bool validUtf8(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The length follows from the lead byte. Zero marks bytes that cannot begin a character:
        // 80 to BF, C0, C1 and everything above F4.
        int n = c < 0x80                ? 1
                : c >= 0xC2 && c <= 0xDF ? 2
                : c >= 0xE0 && c <= 0xEF ? 3
                : c >= 0xF0 && c <= 0xF4 ? 4
                                         : 0;
        if (n == 0 || i + n > s.size())
            return false;
        // Every byte after the lead must have the bit pattern 10xxxxxx.
        for (int k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

// The fonts are created once and shared by all tests of the suite, so a test must not change or
// destroy them.
class Text : public ::testing::Test {
protected:
    static void SetUpTestSuite() { available = raster::createFonts(fonts); }
    static void TearDownTestSuite() { raster::destroyFonts(fonts); }
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running at all, so the tests need no check of
        // their own.
        if (!available)
            GTEST_SKIP() << "no Japanese font installed";
    }
    static int width(std::string_view text, int font = 1) { return raster::textWidth(fonts, font, text); }

    static inline raster::Fonts fonts;
    static inline bool available = false;
};

TEST_F(Text, EveryFontHasItsCellHeight)
{
    for (int i = 0; i < raster::kFontCount; ++i) {
        // Adds the font index to any failure inside the loop.
        SCOPED_TRACE(i);
        EXPECT_EQ(raster::textHeight(fonts, i), raster::kFontSpecs[i].pixelHeight);
        EXPECT_GT(fonts.font[i].ascent, fonts.font[i].descent);
        EXPECT_GE(fonts.font[i].descent, 0);
    }
}

TEST_F(Text, WidthGrowsWithTheTextInEveryFont)
{
    // Each string extends the one before it, so every added character, Latin or Japanese, has to
    // add width.
    const char* const grows[] = {"", "W", "Wi", "Wi設", "Wi設定", "Wi設定ひより"};
    for (int font = 0; font < raster::kFontCount; ++font) {
        SCOPED_TRACE(font);
        EXPECT_EQ(width("", font), 0);
        for (std::size_t i = 1; i < std::size(grows); ++i)
            EXPECT_GT(width(grows[i], font), width(grows[i - 1], font)) << grows[i];
        EXPECT_GT(width("春野ひより", font), 0);
    }
    EXPECT_GT(width("設定", 4), width("設定", 2)); // larger font, wider text
}

TEST_F(Text, MalformedUtf8MeasuresAsReplacementCharacters)
{
    const std::string fffd = "\xEF\xBF\xBD";
    // Both strings are measured in the same font, so equal widths show how many replacement
    // characters stand in for the bad bytes.
    struct Case {
        std::string input, sameAs;
    };
    // A sequence that starts well but is cut short counts as one replacement, however many bytes
    // it has. Where the second byte is already not allowed after the lead, each byte counts alone:
    // C0 AF gives two, ED A0 80 three and F4 90 80 80 four.
    const Case cases[] = {
        {"\xFF", fffd},                            // never a valid byte
        {"A\x80" "B", "A" + fffd + "B"},           // stray continuation byte
        {"A\xE6\x98", "A" + fffd},                 // truncated at the end: one replacement
        {"\xE6\x98" "B", fffd + "B"},              // truncated before an ASCII letter
        {"\xE6\x98\xE6\x98\xA5", fffd + "春"},     // truncated before a whole character
        {"\xC0\xAF", fffd + fffd},                 // overlong slash
        {"\xED\xA0\x80", fffd + fffd + fffd},      // encoded surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd}, // above U+10FFFF
    };
    for (const Case& c : cases)
        EXPECT_EQ(width(c.input), width(c.sameAs)) << testing::PrintToString(c.input);
}

TEST_F(Text, TruncatedSequenceAtTheEndOfTheBufferIsNotOverread)
{
    // Exactly sized heap buffers: a read past the end is caught by the address sanitizer.
    const std::vector<std::vector<char>> buffers = {{'\xE6'}, {'\xE6', '\x98'}, {'\xF0', '\x9F', '\x98'}};
    Surface s = paddedSurface(60, 20, PixelFormat::Word32, kCream);
    for (const std::vector<char>& b : buffers) {
        // The view carries the exact length and there is no terminating zero behind it, so the
        // decoder has to stop by length even when the lead byte promises more.
        std::string_view text(b.data(), b.size());
        EXPECT_EQ(width(text), width("\xEF\xBF\xBD"));
        raster::drawText(fonts, s, text, 2, 2, 1, 1, kPlum);
        // Even with a budget of one pixel the result is not empty, since the ellipsis is returned
        // when nothing else fits.
        EXPECT_FALSE(raster::fitText(fonts, text, 1, 1, false).empty());
    }
}

TEST_F(Text, AlignmentCodesPlaceTheTextBoxAroundThePoint)
{
    const std::string text = "設定AB";
    const int font = 2, x = 100, y = 60;
    const int w = width(text, font), h = raster::textHeight(fonts, font);
    struct Case {
        int align;
        int boxLeft, boxTop; // expected top-left corner of the text box
    };
    // The codes run left, centre, right, first for the top edge, then the middle, then the bottom.
    // For a text 50 wide and 20 high, code 5 at (100, 60) puts the corner at (75, 50). Halves are
    // rounded down.
    const Case cases[] = {
        {1, x, y},         {2, x - w / 2, y},         {3, x - w, y},
        {4, x, y - h / 2}, {5, x - w / 2, y - h / 2}, {6, x - w, y - h / 2},
        {7, x, y - h},     {8, x - w / 2, y - h},     {9, x - w, y - h},
        {0, x, y},         {10, x, y},                {-3, x, y}, // out of range: top-left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        // A fresh surface for each case, so the ink found belongs to this alignment alone.
        Surface s = paddedSurface(200, 120, PixelFormat::Word32, kCream);
        raster::drawText(fonts, s, text, x, y, c.align, font, kPlum);
        Ink ink = findInk(s, kCream);
        // Stops here if nothing was drawn, since the sides of an empty box mean nothing.
        ASSERT_TRUE(ink.any());
        // The ink stays inside the box (one pixel of slack for bearings) and spans most of it.
        EXPECT_GE(ink.left, c.boxLeft - 1);
        EXPECT_LE(ink.right, c.boxLeft + w);
        EXPECT_GE(ink.right - ink.left, w - 4);
        EXPECT_GE(ink.top, c.boxTop - 1);
        EXPECT_LE(ink.bottom, c.boxTop + h);
        // Glyphs need not fill the height of their cell, so only half of it is required, against
        // nearly the full width.
        EXPECT_GE(ink.bottom - ink.top, h / 2);
    }
}

TEST_F(Text, ClippedOnEveryEdgeInBothFormats)
{
    const std::string text = "春野ひより Wg";
    const int W = 40, H = 24;
    const int w = width(text, 4);
    struct Case {
        int x, y;
        // Checked in both directions, so a clip that throws away partly visible text fails as well
        // as one that draws too much.
        bool visible; // part of the text lands on the surface
    };
    // After the partly visible and the just-outside positions come extreme coordinates. Adding the
    // text width to INT_MAX would overflow an int, so clipping has to cope before it forms such a
    // sum.
    const Case cases[] = {
        {-w / 2, 4, true},       {W - 8, 4, true},        {2, -12, true},          {2, H - 6, true},
        {-w / 2, -12, true},     {W - 8, H - 6, true},    {-w - 40, 4, false},     {W + 2, 4, false},
        {2, -100, false},        {2, H + 1, false},       {INT_MIN / 2, 4, false}, {INT_MAX / 2, 4, false},
        {4, INT_MIN / 2, false}, {4, INT_MAX / 2, false}, {INT_MIN, INT_MIN, false},
        {INT_MAX, INT_MAX, false},
    };
    for (PixelFormat format : {PixelFormat::Word32, PixelFormat::Bgr24})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << int(format) << " at " << c.x << "," << c.y);
            Surface s = paddedSurface(W, H, format, kCream);
            raster::drawText(fonts, s, text, c.x, c.y, 1, 4, kPlum);
            EXPECT_TRUE(paddingIntact(s));
            EXPECT_EQ(findInk(s, kCream).any(), c.visible);
        }
}

TEST_F(Text, BothFormatsBlendTheSameColours)
{
    // Red and blue rise and green falls from background to ink, so blending is tried in both
    // directions.
    const Colour background = raster::rgb(10, 220, 40), ink = raster::rgb(200, 30, 90);
    Surface word = paddedSurface(120, 40, PixelFormat::Word32, background);
    Surface bgr = paddedSurface(120, 40, PixelFormat::Bgr24, background);
    for (Surface* s : {&word, &bgr})
        raster::drawText(fonts, *s, "設定 Wg", 4, 6, 1, 4, ink);
    int solid = 0, changed = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            Colour c = colourAt(word, x, y);
            // Compares pixel by pixel and stops at the first difference, which keeps one wrong
            // blend from filling the log.
            ASSERT_EQ(c, colourAt(bgr, x, y)) << x << "," << y;
            EXPECT_TRUE(isBlendOf(c, background, ink)) << x << "," << y;
            solid += c == ink;
            changed += c != background;
        }
    EXPECT_GT(solid, 20);        // fully covered pixels take exactly the ink colour
    EXPECT_GT(changed, solid);   // and the edges are anti-aliased
}

TEST_F(Text, OutlineSurroundsTheText)
{
    const Colour white = raster::rgb(255, 255, 255);
    // Both surfaces get the same text at the same place, so whatever differs between them is the
    // outline.
    Surface plain = paddedSurface(160, 40, PixelFormat::Bgr24, kCream);
    Surface outlined = paddedSurface(160, 40, PixelFormat::Bgr24, kCream);
    raster::drawText(fonts, plain, "春野 Outline", 10, 8, 1, 4, white);
    raster::drawOutlinedText(fonts, outlined, "春野 Outline", 10, 8, 1, 4, white, kPlum);
    Ink inner = findInk(plain, kCream), outer = findInk(outlined, kCream);
    ASSERT_TRUE(inner.any());
    // The outline adds exactly one pixel on each side, no matter which glyph shapes the font has.
    EXPECT_EQ(outer.left, inner.left - 1);
    EXPECT_EQ(outer.right, inner.right + 1);
    EXPECT_EQ(outer.top, inner.top - 1);
    EXPECT_EQ(outer.bottom, inner.bottom + 1);
    int textPixels = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x) {
            // Only fully covered pixels are compared. Edge pixels blend with the cream in one
            // picture and with the outline in the other, so they may differ.
            bool solidText = colourAt(plain, x, y) == white;
            textPixels += solidText;
            if (solidText) {
                EXPECT_EQ(colourAt(outlined, x, y), white) << x << "," << y; // the text is on top
            }
        }
    EXPECT_GT(textPixels, 0);
    // Left of the leftmost stroke there is only outline, never text colour.
    for (int y = outer.top; y <= outer.bottom; ++y)
        EXPECT_TRUE(isBlendOf(colourAt(outlined, outer.left, y), kCream, kPlum)) << y;
}

TEST_F(Text, FitText)
{
    std::string kanji30;
    for (int i = 0; i < 30; ++i)
        kanji30 += "設";
    const std::string a100(100, 'a'), a90(90, 'a');
    struct Case {
        const char* name;
        std::string text;
        std::string budget; // the width available is the width of this text
        int extra;          // plus this many pixels
        bool cutAtStart;
        std::string expected;
    };
    // "one pixel short" has room for one pixel less than "ゲーム...", so ム has to go. A cut at the
    // end also keeps at most 62 bytes: 100 letters shrink to 62 although the width would hold far
    // more, and kanji of three bytes to 20 whole ones, or 60 bytes. A cut at the start has no such
    // limit.
    const Case cases[] = {
        {"fits exactly", "春野ひより", "春野ひより", 0, false, "春野ひより"},
        {"fits with room", "Save", "Save", 30, true, "Save"},
        {"empty", "", "", 0, false, ""},
        {"ascii end", "ABCDEFGHIJ", "ABCD...", 0, false, "ABCD..."},
        {"ascii start", "ABCDEFGHIJ", "...GHIJ", 0, true, "...GHIJ"},
        {"japanese end", "春野ひより", "春野...", 0, false, "春野..."},
        {"japanese start", "ゲームを始める", "...始める", 0, true, "...始める"},
        {"one pixel short", "ゲームを始める", "ゲーム...", -1, false, "ゲー..."},
        {"only the ellipsis fits", "春野ひより", "...", 0, false, "..."},
        {"only the ellipsis fits at start", "春野ひより", "...", 0, true, "..."},
        {"nothing fits", "春野ひより", "", 0, false, "..."},
        {"negative width", "春野ひより", "", -50, true, "..."},
        {"at most 62 bytes kept", a100, a100, -1, false, std::string(62, 'a') + "..."},
        {"62 bytes on a character boundary", kanji30, kanji30, -1, false, kanji30.substr(0, 60) + "..."},
        {"no byte limit at the start", a100, "..." + a90, 0, true, "..." + a90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int budget = width(c.budget) + c.extra;
        std::string fitted = raster::fitText(fonts, c.text, 1, budget, c.cutAtStart);
        EXPECT_EQ(fitted, c.expected);
        // The bare ellipsis is the one result that may be wider than the budget, so it is left out
        // of the width check.
        if (fitted != "...") {
            EXPECT_LE(width(fitted), budget);
        }
        EXPECT_TRUE(validUtf8(fitted));
    }
}

TEST_F(Text, FitTextKeepsMalformedBytesWhole)
{
    // 春, a stray byte, a truncated sequence, then ASCII: every cut falls between characters.
    const std::string text = "春\xFF\xE6\x98XYZ設定";
    // Tries every budget from nothing to the full width, so the cut passes through each position
    // in the text from both sides.
    for (bool atStart : {false, true})
        for (int budget = 0; budget <= width(text); ++budget) {
            std::string fitted = raster::fitText(fonts, text, 1, budget, atStart);
            SCOPED_TRACE(testing::Message() << atStart << " " << budget << " "
                                            << testing::PrintToString(fitted));
            // Neither of these contains a cut next to kept text. Skipping the bare ellipsis also
            // ensures that something is left when the three dots are taken off below.
            if (fitted == text || fitted == "...")
                continue;
            EXPECT_LE(width(fitted), budget);
            if (atStart) {
                ASSERT_EQ(fitted.substr(0, 3), "...");
                std::string rest = fitted.substr(3);
                // The kept part must be the original bytes: malformed ones are carried over as
                // they are and not turned into replacement characters.
                EXPECT_EQ(text.substr(text.size() - rest.size()), rest);
                // The kept part begins at a character, not inside 春 or the truncated pair.
                EXPECT_NE(static_cast<unsigned char>(rest[0]) & 0xC0, 0x80);
            } else {
                ASSERT_EQ(fitted.substr(fitted.size() - 3), "...");
                std::string kept = fitted.substr(0, fitted.size() - 3);
                EXPECT_EQ(text.substr(0, kept.size()), kept);
                // 春 fills bytes 0 to 2, the stray byte is 3 and the truncated pair is 4 and 5.
                // Keeping 3, 4 or 6 bytes ends between characters, while 1, 2 and 5 end inside
                // one.
                EXPECT_NE(kept.size(), 1u); // never the first byte of 春 alone
                EXPECT_NE(kept.size(), 2u);
                EXPECT_NE(kept.size(), 5u); // never half of the truncated pair
            }
        }
}

// A plain TEST without the fixture, so it also runs where the fixture's tests are skipped for want
// of a font.
TEST(TextWithoutFonts, MeasuresNothingAndDrawsNothing)
{
    raster::Fonts none;
    Surface s = paddedSurface(40, 20, PixelFormat::Word32, kCream);
    raster::drawText(none, s, "設定", 2, 2, 1, 1, kPlum);
    raster::drawOutlinedText(none, s, "設定", 2, 2, 1, 1, kPlum, kCream);
    EXPECT_FALSE(findInk(s, kCream).any());
    EXPECT_EQ(raster::textWidth(none, 1, "設定"), 0);
    EXPECT_EQ(raster::textHeight(none, 1), 0);
    // Every text measures 0 here and so fits a budget of 0, which is why it comes back whole and
    // not as an ellipsis.
    EXPECT_EQ(raster::fitText(none, "設定", 1, 0, false), "設定");
    raster::destroyFonts(none); // harmless on fonts never created
}

TEST_F(Text, UnknownFontIndexAndEmptySurfaceAreIgnored)
{
    Surface s = paddedSurface(40, 20, PixelFormat::Bgr24, kCream);
    // One below the first index, the first one past the last, and a value far outside the table.
    for (int font : {-1, raster::kFontCount, INT_MAX}) {
        raster::drawText(fonts, s, "設定", 2, 2, 1, font, kPlum);
        EXPECT_EQ(raster::textWidth(fonts, font, "設定"), 0);
        EXPECT_EQ(raster::textHeight(fonts, font), 0);
    }
    EXPECT_FALSE(findInk(s, kCream).any());
    // A surface without size or bytes: drawing has to return before it touches any row.
    Surface empty;
    raster::drawText(fonts, empty, "設定", 0, 0, 1, 1, kPlum);
    raster::drawText(fonts, s, "", 2, 2, 1, 1, kPlum);
    // Looks again at s, because the empty string was drawn on it after the first check.
    EXPECT_FALSE(findInk(s, kCream).any());
}

} // namespace
