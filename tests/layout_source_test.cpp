// The layout source compiler: every named field lands in its file field, defaults,
// comments and continuation lines, named faces, the header, the exact bytes of the
// written file, the file read back through the common field parser, and errors that
// name the file and line.
#include "layouts/layout_lint.h"
#include "layouts/layout_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs small layout sources through the compiler and checks the compiled fields, the bytes written
// from them and the error texts. Sources that must compile go through compile, which turns each
// reported error into a test failure; sources that must be refused go through errorsOf. Both name
// the source tm42.txt, so errors begin with that name and a layout statement has to say 42. Many
// cases are table rows that one test loops over, and some tests also read the written file back.
layouts::CompiledLayout compile(const std::string& source)
{
    layouts::CompiledLayout out;
    std::vector<std::string> errors;
    bool ok = layouts::compileLayoutSource(source, "tm42.txt", out, errors);
    for (const std::string& e : errors)
        ADD_FAILURE() << e;
    EXPECT_TRUE(ok);
    return out;
}

// A source that compiles after all fails the test but does not stop it, so the list can come back
// empty and a caller must check before indexing it.
std::vector<std::string> errorsOf(const std::string& source)
{
    layouts::CompiledLayout out;
    std::vector<std::string> errors;
    EXPECT_FALSE(layouts::compileLayoutSource(source, "tm42.txt", out, errors)) << source;
    return errors;
}

// One field written by name, the file field it must land in and its value there.
struct FieldCase {
    const char* source;
    int field; // 1-based
    long value;
};

const FieldCase kFieldCases[] = {
    {"kind=12", 1, 12},
    {"col=7", 2, 7},
    {"row=-3", 3, -3},
    {"w=20", 4, 20},
    {"h=4", 5, 4},
    {"caption=1903", 6, 903},
    {"radio=255", 11, 255},
    {"disabled", 12, 1},
    {"disabled=on", 12, 1},
    {"hidden=1", 13, 1},
    {"dblclick=2", 14, 2},
    {"submenu=3", 15, 3},
    {"submenu=2.1", 15, 0x12},
    {"submenu=1.15.3.2", 15, 0x23F1},
    {"menu=0x21", 16, 0x21},
    {"menu=15.15.15.15", 16, 0xFFFF},
    {"offset=12,6", 17, 1206},
    {"offset=305", 17, 305},
    {"key=RETURN", 18, 13},
    {"key=escape", 18, 27},
    {"key=F1", 18, 112},
    {"key=F12", 18, 123},
    {"key=A", 18, 65},
    {"key=7", 18, 55},
    {"key=PGUP", 18, 33},
    {"key=<", 18, 188},
    {"key=>", 18, 190},
    {"key=226", 18, 226},
    {"always", 19, 1},
    {"tab=3", 20, 3},
    {"value-kind=7", 21, 7},
    {"max1=240", 22, 240},
    {"max2=-5", 23, -5},
    {"step=5", 24, 5},
    {"prompt=11", 24, 11},
    {"jump=yes", 25, 1},
    {"span=10", 26, 10},
    {"item=1014", 27, 1014},
    {"hint=2999", 28, 999},
    {"face=123,45", 7, 123},
    {"face=123,45", 8, 45},
    {"disabled-face=6,7", 9, 6},
    {"disabled-face=6,7", 10, 7},
};

// Each row is compiled alone and all 28 fields are checked, so a value in the wrong place is
// caught as well as a missing one.
TEST(LayoutSource, EveryNamedFieldLandsInItsOwnFieldAndNoOther)
{
    for (const FieldCase& c : kFieldCases) {
        layouts::CompiledLayout l = compile(std::string("button ") + c.source + "\n");
        ASSERT_EQ(l.lines.size(), 1u) << c.source;
        const layouts::LayoutLine& b = l.lines[0];
        EXPECT_EQ(b.count, 28) << c.source;
        for (int f = 1; f <= 28; ++f) {
            // A face fills an x and a y field at once. When face=123,45 is checked for field 7,
            // field 8 rightly holds 45 and is skipped; its own row checks it.
            bool facePair = (c.field == 7 || c.field == 8)    ? (f == 7 || f == 8)
                            : (c.field == 9 || c.field == 10) ? (f == 9 || f == 10)
                                                              : f == c.field;
            if (f == c.field) {
                EXPECT_EQ(b.field[f - 1], c.value) << c.source;
            } else if (!facePair) {
                EXPECT_EQ(b.field[f - 1], 0) << c.source << " touched field " << f;
            }
        }
    }
}

TEST(LayoutSource, WritesTheExactFileBytes)
{
    // The header uses @go before that button is defined and must still get 2. wrap fills two
    // header fields, vertical giving 0,1. A label has no width, but a 0 is written so that its
    // height stays the fifth field. On the second button submenu=1.2 gives 1 + 2*16 = 33 and
    // offset=3,4 gives 304.
    layouts::CompiledLayout l =
        compile("layout 42\n"
                "header focus=@go wrap=vertical keyboard=on wheel-up=2 wheel-down=@go\n"
                "    background=picture:5\n"
                "panel col=1 row=2 w=30 h=10\n"
                "frame col=1 row=2 w=30 h=10\n"
                "label col=3 row=4 h=2 caption=1901\n"
                "centred-label col=1 row=2 w=30 h=4 caption=1902\n"
                "button @1 kind=3 col=4 row=5 w=8 h=3 caption=1903 key=RETURN hint=2901\n"
                "button @2 @go kind=11 col=4 row=9 w=12 h=2 value-kind=6 max1=100 max2=50\n"
                "    step=5 jump tab=2 menu=1 submenu=1.2 offset=3,4 item=-7\n");
    // Fields 1..10 | 11..20 | 21..28 of the two buttons.
    EXPECT_EQ(layouts::writeLayoutFile(l), "2,0,1,1,2,2,5\r\n"
                                           "100\t1\t2\t30\t10\r\n"
                                           "101\t1\t2\t30\t10\r\n"
                                           "110\t3\t4\t0\t2\t901\r\n"
                                           "111\t1\t2\t30\t4\t902\r\n"
                                           "3\t4\t5\t8\t3\t903\t0\t0\t0\t0\t"
                                           "0\t0\t0\t0\t0\t0\t0\t13\t0\t0\t"
                                           "0\t0\t0\t0\t0\t0\t0\t901\r\n"
                                           "11\t4\t9\t12\t2\t0\t0\t0\t0\t0\t"
                                           "0\t0\t0\t0\t33\t1\t304\t0\t0\t2\t"
                                           "6\t100\t50\t5\t1\t0\t-7\t0\r\n");
    // The four items before the buttons do not count, so the second button is number 2 but stands
    // at lines[5]. Its source line is 9, where it starts, not 10, where it continues.
    EXPECT_EQ(l.buttonCount, 2);
    EXPECT_EQ(l.lines[5].name, "go");
    EXPECT_EQ(l.lines[5].button, 2);
    EXPECT_EQ(l.lines[5].sourceLine, 9);
}

TEST(LayoutSource, CommentsBlankLinesAndContinuationsDoNotChangeTheResult)
{
    // An indented line continues the item before it, a carriage return before the line end is
    // ignored, and a comment line between two continuations does not end the item.
    layouts::CompiledLayout plain = compile("button kind=3 col=1 row=2 w=3 h=4 caption=1901\n");
    layouts::CompiledLayout spread = compile("# a screen\n"
                                             "\n"
                                             "button kind=3   # the first button\r\n"
                                             "\tcol=1 row=2\n"
                                             "   # a comment inside an item\n"
                                             "    w=3 h=4 caption=1901 # caption\n"
                                             "\n");
    EXPECT_EQ(layouts::writeLayoutFile(plain), layouts::writeLayoutFile(spread));
}

TEST(LayoutSource, DefaultsApplyUntilReplacedAndAButtonOverridesThem)
{
    // A defaults line holds for the buttons after it until the next one, which replaces it whole;
    // a bare defaults clears it. The third button therefore gets w=4 but no kind, and the fourth
    // gets neither.
    layouts::CompiledLayout l = compile("defaults kind=3 h=3 tab=2\n"
                                        "button col=1\n"
                                        "button col=2 tab=5\n"
                                        "defaults w=4\n"
                                        "button col=3\n"
                                        "defaults\n"
                                        "button col=4\n");
    ASSERT_EQ(l.lines.size(), 4u);
    auto f = [&](int b, int field) { return l.lines[std::size_t(b)].field[field - 1]; };
    EXPECT_EQ(f(0, 1), 3);
    EXPECT_EQ(f(0, 5), 3);
    EXPECT_EQ(f(0, 20), 2);
    EXPECT_EQ(f(1, 20), 5);
    EXPECT_EQ(f(2, 1), 0); // a new "defaults" replaces the old one
    EXPECT_EQ(f(2, 4), 4);
    EXPECT_EQ(f(3, 4), 0);
}

// Named faces are pictures of the parts surface, placed by the button's face size.
struct FaceCase {
    const char* source;
    long x, y, disabledX, disabledY;
};

// at-button works in cells of 12: x = col * 12 + 14 and y = row * 12 + 6, so col 5, row 7 gives
// 74, 90. auto takes the face's picture 468 rows lower, y 12 becoming 480, and a strip used as
// disabled face is moved by the same 468, while at-button is not. garment:12 is second in the
// third band: x 132, y 192 + 2 * 36 = 264.
const FaceCase kFaceCases[] = {
    {"kind=3 col=0 row=0 w=10 h=3 face=plain disabled-face=auto", 0, 12, 0, 480},
    {"kind=3 col=0 row=0 w=10 h=2 face=plain", 0, 24, 0, 0},
    {"kind=3 col=0 row=0 w=10 h=4 face=plain disabled-face=grey", 0, 0, 0, 0},
    {"kind=1 col=0 row=0 w=3 h=3 face=icon:heart disabled-face=auto", 336, 84, 336, 552},
    {"kind=2 col=0 row=0 w=2 h=2 face=icon:plus", 432, 96, 0, 0},
    {"kind=1 col=0 row=0 w=4 h=4 face=icon:play", 360, 108, 0, 0},
    {"kind=4 col=0 row=0 w=9 h=3 face=strip:radio disabled-face=strip:radio", 48, 156, 48, 624},
    {"kind=4 col=0 row=0 w=9 h=4 face=strip:box-checked", 252, 144, 0, 0},
    {"kind=7 col=5 row=7 w=9 h=3 face=at-button disabled-face=strip:box", 74, 90, 0, 624},
    {"kind=11 col=2 row=1 w=9 h=2 face=at-button disabled-face=at-button", 38, 18, 38, 18},
    // Garment faces: five to a band of 36 rows, at the band's bottom 24 rows.
    {"kind=3 col=0 row=0 w=12 h=3 face=garment:1 disabled-face=auto", 0, 192, 0, 660},
    {"kind=3 col=0 row=0 w=8 h=3 face=garment:7", 132, 228, 0, 0},
    {"kind=1 col=0 row=0 w=12 h=3 face=garment:12", 132, 264, 0, 0},
};

TEST(LayoutSource, NamedFacesResolveToTheirPictures)
{
    for (const FaceCase& c : kFaceCases) {
        layouts::CompiledLayout l = compile(std::string("button ") + c.source + "\n");
        const long* f = l.lines.at(0).field;
        EXPECT_EQ(f[6], c.x) << c.source;
        EXPECT_EQ(f[7], c.y) << c.source;
        EXPECT_EQ(f[8], c.disabledX) << c.source;
        EXPECT_EQ(f[9], c.disabledY) << c.source;
    }
}

TEST(LayoutSource, TheHeaderDefaultsToZeroAndTakesButtonNames)
{
    // Seven single digits, six commas and the line end make 15 characters, so the cut fits only
    // while each header value has one digit.
    layouts::CompiledLayout none = compile("button kind=3\n");
    EXPECT_EQ(layouts::writeLayoutFile(none).substr(0, 15), "0,0,0,0,0,0,0\r\n");
    layouts::CompiledLayout named = compile("header focus=@b wrap=both background=tiles keyboard=off\n"
                                            "button @a kind=3\nbutton @b kind=3\n");
    EXPECT_EQ(layouts::writeLayoutFile(named).substr(0, 15), "2,1,1,0,0,0,1\r\n");
}

TEST(LayoutSource, TheFileReadsBackThroughTheCommonFieldParser)
{
    layouts::CompiledLayout l =
        compile("header focus=2 wheel-down=1 background=tiles\n"
                "panel col=0 row=0 w=84 h=64\n"
                "button kind=11 col=1 row=-2 w=5 h=6 value-kind=9 max1=32767 max2=1 item=-32768\n"
                "label col=4 row=5 h=2 caption=1999\n"
                "button kind=3 menu=15.15.15.15 submenu=0xFFF offset=300,99 key=254\n");
    ui::LayoutRead read = ui::readLayoutFile(layouts::writeLayoutFile(l));
    EXPECT_TRUE(read.problems.empty());
    const ui::LayoutFile& back = read.layout;
    ASSERT_EQ(back.lines.size(), l.lines.size());
    EXPECT_EQ(back.buttonCount, 2);
    for (int i = 0; i < ui::kHeaderFieldCount; ++i)
        EXPECT_EQ(back.header[i], l.header[i]);
    for (std::size_t n = 0; n < l.lines.size(); ++n) {
        EXPECT_EQ(back.lines[n].count, l.lines[n].count);
        EXPECT_EQ(back.lines[n].button, l.lines[n].button);
        // Goes through all fields, not just the first count of them, so the fields that a short
        // panel or label line does not write must agree too.
        for (int f = 0; f < ui::kLayoutFieldCount; ++f)
            EXPECT_EQ(back.lines[n].field[f], l.lines[n].field[f]) << "line " << n << " field " << f + 1;
    }
}

// A panel source line and the file line it must compile to: a panel that dims keeps
// the five fields it always had, dim=off adds a sixth.
struct PanelCase {
    const char* source;
    const char* line;
};

// The file field is the reverse of the source field: dim=off and dim=0 write a 1, while dim=on
// writes nothing and gives the same line as no dim at all.
const PanelCase kPanelCases[] = {
    {"panel col=1 row=2 w=30 h=10\n", "100\t1\t2\t30\t10"},
    {"panel col=1 row=2 w=30 h=10 dim=on\n", "100\t1\t2\t30\t10"},
    {"panel dim=off col=1 row=2 w=30 h=10\n", "100\t1\t2\t30\t10\t1"},
    {"panel col=1 row=2 w=30 h=10 dim=0\n", "100\t1\t2\t30\t10\t1"},
};

TEST(LayoutSource, APanelDimsUnlessItSaysOtherwiseAndKeepsThatInTheFile)
{
    for (const PanelCase& c : kPanelCases) {
        std::string file = layouts::writeLayoutFile(compile(c.source));
        EXPECT_EQ(file, std::string("0,0,0,0,0,0,0\r\n") + c.line + "\r\n") << c.source;
        // Read back and written again, the file is the same bytes.
        EXPECT_EQ(layouts::writeLayoutFile(ui::readLayoutFile(file).layout), file) << c.source;
    }
}

TEST(LayoutSource, TheLinterRefusesADimmingFieldOtherThanZeroOrOne)
{
    layouts::LintContext none;
    auto findings = [&](const char* line) {
        return layouts::lintLayoutFile(std::string("0,0,0,0,0,0,0\r\n") + line, "tm42.dat", none);
    };
    EXPECT_TRUE(findings("100\t1\t2\t30\t10\t1\r\n").empty());
    std::vector<std::string> bad = findings("100\t1\t2\t30\t10\t2\r\n");
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_NE(bad[0].find("tm42.dat:2: panel: the dimming field is 2"), std::string::npos) << bad[0];
}

TEST(LayoutSource, ReadingStopsAtTheFirstEmptyLine)
{
    ui::LayoutFile l = ui::readLayoutFile("0,0,0,0,0,0,0\r\n3\t1\t1\t2\t2\r\n\r\n3\t5\t5\t2\t2\r\n").layout;
    EXPECT_EQ(l.buttonCount, 1);
    EXPECT_EQ(l.lines.at(0).line, 2);
}

// A bad source, the line the error must name and a part of its text.
struct ErrorCase {
    const char* source;
    // The line the item starts on, even when the bad field stands on a continuation line, as in
    // the last row.
    int line;
    const char* text;
};

// offset=1,100 fails because the second number has only two decimal digits in the packed value,
// and offset=327,68 because 32768 is one past the 16-bit limit. An unknown name in the header is
// reported at the header's line, although it can be judged only once the buttons are known. In the
// last rows the sums go out of range: 3000 * 12 + 14 = 36014 and 32760 + 468 = 33228.
const ErrorCase kErrorCases[] = {
    {"button kind=3\nbutton colour=3\n", 2, "no field \"colour\""},
    {"button kind=3 col=x\n", 1, "col=x: expected a number"},
    {"defaults kind=3 tab=x\nbutton col=1\n", 1, "tab=x: expected a number"},
    {"button kind=3 col=40000\n", 1, "col=40000"},
    {"button kind=3 col=1 col=2\n", 1, "given twice"},
    {"button kind=3 step=1 prompt=2\n", 1, "given twice"},
    {"button kind=3\n\nbutton @3 kind=3\n", 3, "@3 marks button 3, but this is button 2"},
    {"button @a kind=3\nbutton @a kind=3\n", 2, "already button 1"},
    {"button @a @b kind=3\n", 1, "already @a"},
    {"button @3x kind=3\n", 1, "neither @NUMBER nor @name"},
    {"header focus=@nobody\nbutton kind=3\n", 1, "no button is named @nobody"},
    {"header wrap=diagonal\n", 1, "wrap is none"},
    {"header background=picture:1\n", 1, "background picture numbers"},
    {"header focus=1\nheader focus=2\n", 2, "one header"},
    {"button caption=903\n", 1, "caption=903: expected a string number from 1001"},
    {"button hint=1901\n", 1, "hint=1901"},
    {"button key=SUPER\n", 1, "key=SUPER"},
    {"button submenu=16\n", 1, "submenu=16"},
    {"button menu=1.2.3.4.5\n", 1, "menu=1.2.3.4.5"},
    {"button offset=1,100\n", 1, "offset=1,100"},
    {"button offset=327,68\n", 1, "offset=327,68"},
    {"button disabled=2\n", 1, "disabled=2"},
    {"button kind=100 col=1\n", 1, "drawing instructions"},
    {"button kind=3 w=3 h=2 face=icon:heart\n", 1, "square"},
    {"button kind=3 w=3 h=3 face=icon:teapot\n", 1, "unknown icon \"teapot\""},
    {"button kind=3 w=9 h=3 face=strip:box\n", 1, "kinds 4, 7 and 10"},
    {"button kind=6 w=9 h=3 face=plain\n", 1, "button-face surface"},
    {"button kind=3 w=9 h=5 face=plain\n", 1, "face=plain fits"},
    {"button kind=8 w=3 h=3 face=at-button disabled-face=auto\n", 1, "disabled-face=auto"},
    {"button kind=3 face=sideways\n", 1, "a face is x,y"},
    {"button kind=3 w=9 h=3 face=garment:13\n", 1, "garment:1 to garment:12"},
    {"button kind=3 w=13 h=3 face=garment:2\n", 1, "up to 12 wide"},
    {"button kind=3 w=9 h=4 face=garment:2\n", 1, "3 cells high"},
    {"button kind=4 w=9 h=3 face=garment:2\n", 1, "kinds 1 to 3"},
    {"panel col=1 row=1 w=2 h=2 caption=1901\n", 1, "panel has no field \"caption\""},
    {"label col=1 row=1 w=2 h=2 caption=1901\n", 1, "label has no field \"w\""},
    {"frame col=1 row=1 w=2 h=2 dim=off\n", 1, "frame has no field \"dim\""},
    {"panel col=1 row=1 w=2 h=2 dim=half\n", 1, "dim=half: expected 0 or 1"},
    {"panel col=1 row=1 w=2 h=2 dim\n", 1, "\"dim\" needs a value"},
    {"frame col=1 @frame\n", 1, "only buttons carry @ marks"},
    {"header keyboard\n", 1, "needs a value"},
    {"button col\n", 1, "needs a value"},
    {"   col=1\nbutton kind=3\n", 1, "no item came before it"},
    {"knob col=1\n", 1, "unknown item \"knob\""},
    {"layout 41\n", 1, "layout 41 in a file named for layout 42"},
    {"layout one\n", 1, "layout number"},
    // Values that compile but do not fit the file: the read-back refuses them.
    {"button kind=7 col=3000 w=3 h=3 face=at-button\n", 1, "does not read back: field 7 is 36014"},
    {"button kind=3\nbutton kind=3 w=2 h=2\n    face=0,32760 disabled-face=auto\n", 2,
     "does not read back: field 10 is 33228, outside -32768 to 32767"},
};

TEST(LayoutSource, BadSourcesAreRefusedWithFileAndLine)
{
    for (const ErrorCase& c : kErrorCases) {
        std::vector<std::string> errors = errorsOf(c.source);
        // Has to stop the test on an empty list, since the message below reads errors[0].
        ASSERT_FALSE(errors.empty()) << c.source;
        // Place and text must be found in the same error, though other errors may stand beside it.
        // The search from position 0 makes the file and line open the message.
        std::string where = "tm42.txt:" + std::to_string(c.line) + ": ";
        bool found = false;
        for (const std::string& e : errors)
            found = found || (e.rfind(where, 0) == 0 && e.find(c.text) != std::string::npos);
        EXPECT_TRUE(found) << c.source << "\nexpected " << where << "... " << c.text << "\ngot " << errors[0];
    }
}

TEST(LayoutSource, AllErrorsOfASourceAreReportedAtOnce)
{
    // Each of the three lines has its own mistake, so a bad line must not keep the later ones from
    // being checked.
    std::vector<std::string> errors = errorsOf("button colour=1\nbutton kind=3 w=q\nknob\n");
    EXPECT_EQ(errors.size(), 3u);
    // A bad default is reported once, not for every button that would use it.
    errors = errorsOf("defaults kind=3 h=z\nbutton col=1\nbutton col=2\nbutton col=3\n");
    EXPECT_EQ(errors.size(), 1u);
}

TEST(LayoutSource, TheLayoutNumberComesFromTheSourceName)
{
    // The directory is ignored. One digit is not enough: tm7.txt gives 0, the answer for a name
    // that does not fit, and not 7.
    EXPECT_EQ(layouts::layoutNumberOfSource("data/layouts/tm07.txt"), 7);
    EXPECT_EQ(layouts::layoutNumberOfSource("tm99.txt"), 99);
    EXPECT_EQ(layouts::layoutNumberOfSource("tm7.txt"), 0);
    EXPECT_EQ(layouts::layoutNumberOfSource("tm07.dat"), 0);
    EXPECT_EQ(layouts::layoutNumberOfSource("format-sample.txt"), 0);
}

} // namespace
