// The shared text routines of src/base: the UTF-8 decoder and encoder, the data-line
// reader and the whole-number parser beside the field parser.
#include "base/data_lines.h"
#include "base/field_parser.h"
#include "base/utf8.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using base::Utf8Rule;

// Feeds the text routines tables of small inputs and compares each result with a value written
// beside it, so a new case is mostly a new row. The tests climb from single pieces to whole
// inputs: one decoded character, whole strings and cut positions, then lines under different
// rules, a reader the caller holds, and files on disk. The last tests set a strict integer parser,
// which refuses bad text, beside a lenient field parser, which saturates. The tests share no
// state, and the one that touches the disk makes and removes its own folder.
TEST(Utf8, DecodesOneCharacterOrTakesTheMalformedPrefix)
{
    // In a malformed row, length is the number of bytes that could still have begun a valid
    // character, and the code point is U+FFFD. E3 81 cut short takes 2, but E0 80 AF takes 1,
    // because 80 may not follow E0. C3 C3 A9 also takes 1, which leaves the second C3 to start a
    // good character. The NUL row needs the counted constructor, as a plain literal would give an
    // empty string.
    struct Case {
        const char* what;
        std::string bytes;
        Utf8Rule rule;
        char32_t codePoint;
        int length;
        bool valid;
    } cases[] = {
        {"ASCII", "A", Utf8Rule::Strict, U'A', 1, true},
        {"NUL", std::string(1, '\0'), Utf8Rule::Strict, 0, 1, true},
        {"two bytes", "\xC3\xA9", Utf8Rule::Strict, 0xE9, 2, true},
        {"smallest two bytes", "\xC2\x80", Utf8Rule::Strict, 0x80, 2, true},
        {"three bytes", "\xE3\x81\x82", Utf8Rule::Strict, 0x3042, 3, true},
        {"largest three bytes", "\xEF\xBF\xBF", Utf8Rule::Strict, 0xFFFF, 3, true},
        {"four bytes", "\xF0\x9F\x98\x80", Utf8Rule::Strict, 0x1F600, 4, true},
        {"largest character", "\xF4\x8F\xBF\xBF", Utf8Rule::Strict, 0x10FFFF, 4, true},
        {"only the first character", "ab", Utf8Rule::Strict, U'a', 1, true},
        {"stray continuation", "\x80z", Utf8Rule::Strict, 0xFFFD, 1, false},
        {"last continuation value", "\xBF", Utf8Rule::Strict, 0xFFFD, 1, false},
        {"overlong two bytes", "\xC0\xAF", Utf8Rule::Strict, 0xFFFD, 1, false},
        {"overlong C1", "\xC1\xBF", Utf8Rule::Strict, 0xFFFD, 1, false},
        {"overlong three bytes", "\xE0\x80\xAF", Utf8Rule::Strict, 0xFFFD, 1, false},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", Utf8Rule::Strict, 0xFFFD, 1, false},
        {"high surrogate", "\xED\xA0\x80", Utf8Rule::Strict, 0xFFFD, 1, false},
        {"low surrogate", "\xED\xBF\xBF", Utf8Rule::Strict, 0xFFFD, 1, false},
        {"last before surrogates", "\xED\x9F\xBF", Utf8Rule::Strict, 0xD7FF, 3, true},
        {"past U+10FFFF", "\xF4\x90\x80\x80", Utf8Rule::Strict, 0xFFFD, 1, false},
        {"lead F5", "\xF5\x80\x80\x80", Utf8Rule::Strict, 0xFFFD, 1, false},
        {"lead FF", "\xFF", Utf8Rule::Strict, 0xFFFD, 1, false},
        {"cut after the lead", "\xE3", Utf8Rule::Strict, 0xFFFD, 1, false},
        {"cut after two bytes", "\xE3\x81", Utf8Rule::Strict, 0xFFFD, 2, false},
        {"cut four bytes", "\xF0\x9F\x98", Utf8Rule::Strict, 0xFFFD, 3, false},
        {"ASCII where a continuation belongs", "\xE3\x81z", Utf8Rule::Strict, 0xFFFD, 2, false},
        {"a new lead where a continuation belongs", "\xC3\xC3\xA9", Utf8Rule::Strict, 0xFFFD, 1, false},
        // The shape rule passes any lead with its continuation bytes.
        {"shape: overlong", "\xC0\x80", Utf8Rule::Shape, 0, 2, true},
        {"shape: surrogate", "\xED\xA0\x80", Utf8Rule::Shape, 0xD800, 3, true},
        {"shape: lead F7", "\xF7\xBF\xBF\xBF", Utf8Rule::Shape, 0x1FFFFF, 4, true},
        {"shape: stray continuation", "\x80", Utf8Rule::Shape, 0xFFFD, 1, false},
        {"shape: lead F8", "\xF8\x80\x80\x80\x80", Utf8Rule::Shape, 0xFFFD, 1, false},
        {"shape: cut", "\xE3\x81", Utf8Rule::Shape, 0xFFFD, 2, false},
    };
    for (const Case& c : cases) {
        // Names the row in any failure message, since the checks share the same source lines for
        // the whole table.
        SCOPED_TRACE(c.what);
        base::Utf8Char u = base::decodeUtf8At(c.bytes, 0, c.rule);
        EXPECT_EQ(u.codePoint, c.codePoint);
        EXPECT_EQ(u.length, c.length);
        EXPECT_EQ(u.valid, c.valid);
    }
    // Decoding from inside a text.
    base::Utf8Char u = base::decodeUtf8At("a\xE3\x81\x82", 1);
    // Offset 1 steps over the a. E3 81 82 carries the bits 3, 01 and 02, so 0x3000 + 0x40 + 0x02 =
    // 0x3042. The length counts from the offset, not from the start of the text.
    EXPECT_EQ(u.codePoint, 0x3042u);
    EXPECT_EQ(u.length, 3);
}

// Whole-text decoding leaves malformed prefixes out altogether, where the single-character decoder
// reports U+FFFD for them.
TEST(Utf8, WholeTextsDropMalformedBytesAndRoundTrip)
{
    EXPECT_EQ(base::decodeUtf8(""), U"");
    // The literals are split because a hex escape runs on through following hex digits, and b, c
    // and d would be taken into it. E3 81 goes as one prefix of two bytes, C0 AF as two of one
    // byte.
    EXPECT_EQ(base::decodeUtf8("a\x80" "b\xE3\x81" "c\xC0\xAF" "d"), U"abcd");
    // The encoded surrogate disappears byte by byte: ED is refused alone, then A0 and 80 are stray
    // continuations. The x is no hex digit, so this literal needs no split.
    EXPECT_EQ(base::decodeUtf8("\xF0\x9F\x98\x80\xED\xA0\x80x"), U"\U0001F600x");
    // One character or more of each encoded length: 1 + 2 + 3 + 4 + 4 = 14 bytes, which the length
    // function must also report.
    const std::u32string all = U"A\u00E9\u3042\U0001F600\U0010FFFF";
    const std::string bytes = base::encodeUtf8(all);
    EXPECT_EQ(bytes, "A\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
    EXPECT_EQ(base::decodeUtf8(bytes), all);
    EXPECT_EQ(base::utf8Length(all), bytes.size());
    // The values on both sides of each step in length, where an off-by-one comparison would show.
    const struct {
        char32_t c;
        std::size_t bytes;
    } lengths[] = {{0x7F, 1}, {0x80, 2}, {0x7FF, 2}, {0x800, 3}, {0xFFFF, 3}, {0x10000, 4}};
    for (const auto& l : lengths)
        EXPECT_EQ(base::utf8Length(l.c), l.bytes) << std::hex << std::uint32_t(l.c);
}

TEST(Utf8, BoundariesNeverSplitACharacter)
{
    const std::string text = "a\xE3\x81\x82" "b"; // a, U+3042 in bytes 1..3, b
    // The result is the largest character start or text end not past n. Here n = 2 and n = 3 fall
    // inside U+3042 and go back to 1, 4 is the start of b, and 6 lies past the five bytes and is
    // held to 5.
    const std::size_t expected[] = {0, 1, 1, 1, 4, 5, 5};
    for (std::size_t n = 0; n < std::size(expected); ++n)
        EXPECT_EQ(base::utf8Boundary(text, n), expected[n]) << n;
}

// An empty rules value means the defaults: no comment rule, and empty lines kept.
struct LineCase {
    const char* what;
    std::string text;
    base::LineRules rules;
    std::vector<std::pair<int, std::string>> lines; // number and text
};

// The rows fix the order of the steps: split at the line feed, remove one CR, cut the comment,
// then test for emptiness. With trailing comments and skipping, "# all\r\n" is cut to nothing and
// passed over, yet it still counts, so c keeps number 4.
TEST(DataLines, SplitsNumbersAndPassesOverCommentsByRule)
{
    using base::Comments;
    const LineCase cases[] = {
        {"empty text", "", {}, {}},
        {"one line break", "\n", {}, {{1, ""}}},
        {"no final line break", "a\nb", {}, {{1, "a"}, {2, "b"}}},
        {"final line break", "a\nb\n", {}, {{1, "a"}, {2, "b"}}},
        {"CRLF", "a\r\nb\r\n", {}, {{1, "a"}, {2, "b"}}},
        {"one CR only is removed", "a\r\r\n", {}, {{1, "a\r"}}},
        {"CR inside a line stays", "a\rb\n", {}, {{1, "a\rb"}}},
        {"empty lines kept", "a\n\n\nb", {}, {{1, "a"}, {2, ""}, {3, ""}, {4, "b"}}},
        {"empty lines skipped", "a\n\r\n\nb", {Comments::None, true}, {{1, "a"}, {4, "b"}}},
        {"blank is not empty", " \n", {Comments::None, true}, {{1, " "}}},
        {"hash kept without a comment rule", "#x\n", {}, {{1, "#x"}}},
        {"whole-line comments", "#c\na#b\n #d\n", {Comments::WholeLine, false}, {{2, "a#b"}, {3, " #d"}}},
        {"whole-line comment after CRLF", "x\r\n#c\r\ny", {Comments::WholeLine, true}, {{1, "x"}, {3, "y"}}},
        {"trailing comments", "a # b\n# all\nc#\n", {Comments::Trailing, false},
         {{1, "a "}, {2, ""}, {3, "c"}}},
        {"trailing comments, empty skipped", "a # b\n# all\r\n\nc", {Comments::Trailing, true},
         {{1, "a "}, {4, "c"}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<int, std::string>> got;
        // Numbers and texts go into one list, so a lost, extra or misnumbered line fails just as a
        // wrong text does.
        for (const base::DataLine& l : base::dataLines(c.text, c.rules))
            got.emplace_back(l.number, std::string(l.text));
        EXPECT_EQ(got, c.lines);
    }
}

TEST(DataLines, TheReaderCanStopAndGoOn)
{
    // The reader object holds the position between calls, so a caller can take a header first and
    // the data lines later.
    base::LineReader r{"header\r\n1\n\n2\n"};
    base::DataLine line;
    ASSERT_TRUE(base::nextLine(r, line));
    EXPECT_EQ(line.text, "header");
    ASSERT_TRUE(base::nextLine(r, line));
    EXPECT_EQ(line.text, "1");
    ASSERT_TRUE(base::nextLine(r, line));
    EXPECT_EQ(line.text, "");
    EXPECT_EQ(line.number, 3);
    ASSERT_TRUE(base::nextLine(r, line));
    EXPECT_EQ(line.text, "2");
    // Asked twice, because a finished reader must go on answering false.
    EXPECT_FALSE(base::nextLine(r, line));
    EXPECT_FALSE(base::nextLine(r, line));
    // The failed calls add nothing to the count, and the final line break opens no fifth line.
    EXPECT_EQ(r.number, 4);
}

TEST(DataLines, WholeFilesAreReadAsTheyAre)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("qx-base-text-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The explicit length 6 keeps the bytes after the embedded NUL, where a plain literal would
    // stop.
    const std::string bytes("a\r\n\0b\n", 6);
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // it is read. Binary mode keeps the line breaks as given.
    std::ofstream(dir / "file.txt", std::ios::binary) << bytes;
    // Old content shows that reading replaces the string and does not append to it.
    std::string read = "old";
    EXPECT_TRUE(base::readTextFile(dir / "file.txt", read));
    EXPECT_EQ(read, bytes);
    // Opening the stream is enough to create the file. An empty file counts as read, unlike a
    // missing one.
    std::ofstream(dir / "empty.txt", std::ios::binary).flush();
    EXPECT_TRUE(base::readTextFile(dir / "empty.txt", read));
    EXPECT_EQ(read, "");
    // Filled again, as the string is already empty here and the next check could not tell whether
    // a failure clears it.
    read = "old";
    EXPECT_FALSE(base::readTextFile(dir / "missing.txt", read));
    EXPECT_EQ(read, "");
    std::filesystem::remove_all(dir);
}

TEST(Integer, WholeNumbersOnlyWithinTheirDigits)
{
    using base::Sign;
    struct Case {
        const char* text;
        int maxDigits;
        Sign sign;
        bool ok;
        long value;
    } cases[] = {
        {"0", 6, Sign::None, true, 0},
        {"42", 6, Sign::None, true, 42},
        {"007", 6, Sign::None, true, 7},
        {"999999", 6, Sign::None, true, 999999},
        {"1000000", 6, Sign::None, false, 0}, // too many digits
        {"0000001", 6, Sign::None, false, 0}, // digits are counted, not the value
        {"-5", 6, Sign::None, false, 0},
        {"-5", 6, Sign::Minus, true, -5},
        {"-0", 6, Sign::Minus, true, 0},
        {"-999999", 6, Sign::Minus, true, -999999}, // the sign is not a digit
        {"-1000000", 6, Sign::Minus, false, 0},
        {"", 6, Sign::Minus, false, 0},
        {"-", 6, Sign::Minus, false, 0},
        {"--1", 6, Sign::Minus, false, 0},
        {"+1", 6, Sign::Minus, false, 0},
        {"1-", 6, Sign::Minus, false, 0},
        {" 1", 6, Sign::Minus, false, 0},
        {"1 ", 6, Sign::Minus, false, 0},
        {"12a", 6, Sign::Minus, false, 0},
        {"0x1", 6, Sign::Minus, false, 0},
        {"999999999", 9, Sign::Minus, true, 999999999},
        {"-999999999", 9, Sign::Minus, true, -999999999},
        {"1000000000", 12, Sign::Minus, false, 0}, // never more than nine digits
        {"99999999999999999999", 20, Sign::Minus, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A value that no row expects, so a write on failure would show.
        long v = 12345;
        EXPECT_EQ(base::parseInteger(c.text, c.maxDigits, c.sign, v), c.ok);
        EXPECT_EQ(v, c.ok ? c.value : 12345); // left alone on failure
        // The same checks with an int target: nine digits at most means 999999999, which fits in
        // 32 bits.
        int i = 12345;
        EXPECT_EQ(base::parseInteger(c.text, c.maxDigits, c.sign, i), c.ok);
        EXPECT_EQ(i, c.ok ? int(c.value) : 12345);
    }
}

TEST(Integer, FieldsSaturateBothWays)
{
    // The field parser passes over what it cannot use: "12x-3" gives the digits 123 and a minus
    // sign wherever it stands, so -123. The plus is ignored, and the comma at the end leaves a
    // last empty field that reads as 0. Ten digits already saturate.
    const struct {
        const char* line;
        std::vector<long> fields;
    } cases[] = {
        {"999999999", {999999999}},
        {"1000000000", {base::kFieldSaturation}},
        {"99999999999999999999999", {base::kFieldSaturation}},
        {"-99999999999999999999999", {-base::kFieldSaturation}},
        {"12x-3,+4,", {-123, 4, 0}},
        {"abc", {0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::parseFieldList(c.line, ','), c.fields) << c.line;
}

TEST(Tokens, SpaceSeparatedTokensSkipEmptyOnes)
{
    // Spaces at the start, at the end or in a run yield no token, so a blank line gives an empty
    // list.
    const struct {
        const char* line;
        std::vector<std::string> tokens;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"1,2", {"1,2"}},
        {"1,2 3,4", {"1,2", "3,4"}},
        {"  1,2   3,4  ", {"1,2", "3,4"}},
        {"a\tb c", {"a\tb", "c"}}, // only the space separates
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (std::string_view t : base::spaceSeparated(c.line))
            got.emplace_back(t);
        EXPECT_EQ(got, c.tokens) << '"' << c.line << '"';
    }
}

} // namespace
