// The self-drawn text field: typing, pasting, deleting and caret rules per value kind,
// number parsing, the text an accepted entry leaves, and the entry in a program
// (accept, cancel, message 401, clipboard, input-method composition, drawing).
#include "app/shell.h"
#include "ui/text_field.h"

#include "base/utf8.h"
#include "ui/message_box.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::EditResult;
using ui::FieldRules;
using ui::LineEdit;

// Lets ui::fieldRules derive the rules from a temporary button of kind 12, so the tests run on the
// derivation the program uses and not on a copied table. The limits are narrowed to 16 bits, so
// callers must stay within -32768 to 32767; the 30000 in LengthsPerKind still fits.
FieldRules rulesOf(int valueKind, int max1 = 0, int max2 = 0)
{
    ui::Button b;
    b.kind = 12;
    b.valueKind = std::int16_t(valueKind);
    b.maximum1 = std::int16_t(max1);
    b.maximum2 = std::int16_t(max2);
    return ui::fieldRules(b);
}

// The case tables below hold pointers to these rule sets, so they live at namespace scope. Value
// kind 1 allows a sign only when a limit is negative, which is why it appears twice, once with 1
// to 99 and once with -50 to 50.
const FieldRules kNumber = rulesOf(1, 1, 99);
const FieldRules kSignedNumber = rulesOf(1, -50, 50);
const FieldRules kIdentifier = rulesOf(2);
const FieldRules kFreeText = rulesOf(3);
// Value kind 0 allows a sign although both limits are 0; LengthsPerKind checks this.
const FieldRules kSigned = rulesOf(0);

// A line from text with the caret and anchor written in it: "|" is the caret, "^" the
// anchor (where only "|" is written the anchor is there too).
LineEdit lineOf(const std::string& marked)
{
    // Decoding comes first so that positions count code points and not bytes: in "山|" the caret is
    // 1, not 3. Markers are not copied to text, so its length when a marker is met is already the
    // index in the finished line. "a^bc|d" gives the text "abcd" with anchor 1 and caret 3.
    std::u32string all = base::decodeUtf8(marked), text;
    int caret = -1, anchor = -1;
    for (char32_t c : all) {
        if (c == U'|')
            caret = int(text.size());
        else if (c == U'^')
            anchor = int(text.size());
        else
            text += c;
    }
    // A string without markers gets its caret at the end and, through the return below, no
    // selection.
    if (caret < 0)
        caret = int(text.size());
    return {text, caret, anchor < 0 ? caret : anchor};
}

// The inverse of lineOf, so expected lines can be compared as readable strings. The anchor is
// written only where it differs from the caret: text "abc" with anchor 0 and caret 3 becomes
// "^abc|", with both at 3 it becomes "abc|".
std::string marked(const LineEdit& e)
{
    std::u32string out;
    // Runs one step past the last character, because a caret or anchor may stand behind it.
    for (int i = 0; i <= int(e.text.size()); ++i) {
        if (i == e.anchor && e.anchor != e.caret)
            out += U'^';
        if (i == e.caret)
            out += U'|';
        if (i < int(e.text.size()))
            out += e.text[std::size_t(i)];
    }
    return base::encodeUtf8(out);
}

// Turns results into words so that a failed comparison can be read. Whatever is neither Changed
// nor Refused reads "unchanged", so a further EditResult value would need its own name here.
const char* resultName(EditResult r)
{
    return r == EditResult::Changed ? "changed" : r == EditResult::Refused ? "refused" : "unchanged";
}

// ---- Typing --------------------------------------------------------------------------------

struct TypeCase {
    // Added to each failure message, since all rows run inside one test.
    const char* what;
    const FieldRules* rules;
    const char* before;
    const char* typed;
    const char* after;
    // Refused does not mean that the text stayed the same. Typing "56" into an identifier of 31
    // characters puts the 5 in as the 32nd and refuses the 6, so both the line and the result have
    // to be checked.
    EditResult result;
};

// A character the kind does not take is skipped without a refusal: "-1" in kNumber leaves "1" and
// counts as Changed. Running out of room is what refuses. Free text has two limits, and the
// tighter one decides: ten kanji are only 10 of 16 code points but already 30 of 32 bytes, so an
// eleventh, needing 33, is refused.
const TypeCase kTypeCases[] = {
    {"digits go in", &kNumber, "|", "42", "42|", EditResult::Changed},
    {"a fifth digit is refused", &kNumber, "1234|", "5", "1234|", EditResult::Refused},
    {"typing replaces the selection", &kNumber, "^1234|", "7", "7|", EditResult::Changed},
    {"letters are ignored in numbers", &kNumber, "1|", "a!", "1|", EditResult::Unchanged},
    {"no sign when the limits are not negative", &kNumber, "|", "-1", "1|", EditResult::Changed},
    {"a sign first when the limits allow it", &kSignedNumber, "|", "-7", "-7|", EditResult::Changed},
    {"a sign only at the start", &kSigned, "1|", "-", "1|", EditResult::Unchanged},
    {"the sign after Home", &kSigned, "|12", "-", "-|12", EditResult::Changed},
    {"no digit in front of the sign", &kSigned, "|-12", "3", "|-12", EditResult::Unchanged},
    {"a selection over the sign may be replaced", &kSigned, "^-|12", "3", "3|12", EditResult::Changed},
    {"full-width digits are taken plainly", &kNumber, "|", "１２", "12|", EditResult::Changed},
    {"identifiers are upper case", &kIdentifier, "|", "ab_1", "AB_1|", EditResult::Changed},
    {"identifiers take no punctuation", &kIdentifier, "|", "a-b.c", "ABC|", EditResult::Changed},
    {"an identifier holds 32", &kIdentifier, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234|", "56",
     "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345|", EditResult::Refused},
    {"Japanese free text", &kFreeText, "|", "山田", "山田|", EditResult::Changed},
    {"free text refuses line breaks and tabs", &kFreeText, "山|", "\r\n\t田", "山田|", EditResult::Changed},
    {"free text holds 16 code points", &kFreeText, "abcdefghijklmno|", "pq", "abcdefghijklmnop|",
     EditResult::Refused},
    {"free text holds 32 bytes", &kFreeText, "一二三四五六七八九十|", "百", "一二三四五六七八九十|",
     EditResult::Refused},
    {"free text takes spaces", &kFreeText, "a|", " b", "a b|", EditResult::Changed},
    {"inserts at the caret", &kFreeText, "ab|cd", "X", "abX|cd", EditResult::Changed},
};

TEST(TextFieldTyping, FollowsTheRulesOfEachKind)
{
    for (const TypeCase& c : kTypeCases) {
        // Each row starts from its own line, because typeText edits the line in place.
        LineEdit e = lineOf(c.before);
        EditResult r = ui::typeText(e, *c.rules, base::decodeUtf8(c.typed));
        EXPECT_EQ(marked(e), c.after) << c.what;
        EXPECT_STREQ(resultName(r), resultName(c.result)) << c.what;
    }
}

// ---- Pasting -------------------------------------------------------------------------------

struct PasteCase {
    const char* what;
    const FieldRules* rules;
    const char* before;
    // Handed to pasteText as raw bytes, whereas typed text is decoded by the test first. That is
    // how the row with invalid UTF-8 reaches the paste code's own decoding.
    const char* clipboard;
    const char* after;
    // Means something different from typing when room runs out: pasting "123456" into an empty
    // number keeps "1234" and is Changed, while a typed character that finds no room is Refused. A
    // paste is Refused when none of it goes in, as with "5" into a full field.
    EditResult result;
};

// Numbers take the first line as a whole or not at all: "1-2" leaves the field empty instead of
// keeping the 1. Identifiers are put in upper case, and free text drops tabs. In the last row the
// literal is split before "b", because a hex escape takes all hex digits that follow it and would
// swallow the letter.
const PasteCase kPasteCases[] = {
    {"an identifier in upper case", &kIdentifier, "|", "ab_1", "AB_1|", EditResult::Changed},
    {"an identifier into a number beeps", &kNumber, "5|", "ab_1", "5|", EditResult::Refused},
    {"an LF ends the line, nothing before it is lost", &kNumber, "|", "12\n34", "12|", EditResult::Changed},
    {"a CR LF ends the line", &kNumber, "|", "12\r\n34", "12|", EditResult::Changed},
    {"a lone CR ends the line", &kNumber, "|", "12\r34", "12|", EditResult::Changed},
    {"an empty first line pastes nothing", &kNumber, "7|", "\n12", "7|", EditResult::Unchanged},
    {"1-2 is no number", &kSigned, "|", "1-2", "|", EditResult::Refused},
    {"a sign at the start", &kSigned, "|", "-12", "-12|", EditResult::Changed},
    {"a sign in the middle of the text", &kSigned, "1|", "-2", "1|", EditResult::Refused},
    {"no sign in a number without negative limits", &kNumber, "|", "-2", "|", EditResult::Refused},
    {"shortened from the end to fit", &kNumber, "|", "123456", "1234|", EditResult::Changed},
    {"shortened after the rest of the text", &kNumber, "12|", "3456", "1234|", EditResult::Changed},
    {"a full field takes nothing", &kNumber, "1234|", "5", "1234|", EditResult::Refused},
    {"nothing in front of a sign", &kSigned, "|-1", "2", "|-1", EditResult::Refused},
    {"replaces the selection", &kIdentifier, "^OLD|", "new", "NEW|", EditResult::Changed},
    {"free text drops tabs", &kFreeText, "|", "山\t田", "山田|", EditResult::Changed},
    {"free text keeps its first line", &kFreeText, "|", "花子\r\n太郎", "花子|", EditResult::Changed},
    {"free text shortened to 32 bytes", &kFreeText, "|", "一二三四五六七八九十百千", "一二三四五六七八九十|",
     EditResult::Changed},
    {"invalid UTF-8 bytes are dropped", &kFreeText, "|", "a\xff\xfe" "b", "ab|", EditResult::Changed},
};

TEST(TextFieldPaste, FirstLineOnlyAndTheRulesOfEachKind)
{
    // The same pattern as for typing: paste into a fresh line, then compare the line with its
    // markers and the result.
    for (const PasteCase& c : kPasteCases) {
        LineEdit e = lineOf(c.before);
        EditResult r = ui::pasteText(e, *c.rules, c.clipboard);
        EXPECT_EQ(marked(e), c.after) << c.what;
        EXPECT_STREQ(resultName(r), resultName(c.result)) << c.what;
    }
}

// ---- Deleting and the caret -------------------------------------------------------------

enum class Op { Back, Delete, Left, Right, ShiftLeft, ShiftRight, Home, End, ShiftHome, ShiftEnd, All };

// One operation on one line. There is no result column, because only the text, caret and anchor
// left behind are compared.
struct CaretCase {
    const char* what;
    const char* before;
    Op op;
    const char* after;
};

// A plain arrow on a selection goes to that end of it and no further: Left on "a^bc|d" moves the
// caret from 3 to 1, not to 2. With Shift the anchor stays and only the caret moves, so "^a|bc"
// becomes "^ab|c".
const CaretCase kCaretCases[] = {
    {"Backspace deletes before the caret", "ab|c", Op::Back, "a|c"},
    {"Backspace at the start does nothing", "|abc", Op::Back, "|abc"},
    {"Backspace deletes a selection", "a^bc|d", Op::Back, "a|d"},
    {"Delete deletes at the caret", "a|bc", Op::Delete, "a|c"},
    {"Delete at the end does nothing", "abc|", Op::Delete, "abc|"},
    {"Delete deletes a selection", "a|bc^d", Op::Delete, "a|d"},
    {"Left moves back", "ab|c", Op::Left, "a|bc"},
    {"Left stops at the start", "|abc", Op::Left, "|abc"},
    {"Left collapses to the selection's start", "a^bc|d", Op::Left, "a|bcd"},
    {"Right collapses to the selection's end", "a|bc^d", Op::Right, "abc|d"},
    {"Right stops at the end", "abc|", Op::Right, "abc|"},
    {"Shift+Left extends", "ab|c", Op::ShiftLeft, "a|b^c"},
    {"Shift+Right extends a selection", "^a|bc", Op::ShiftRight, "^ab|c"},
    {"Home", "ab|c", Op::Home, "|abc"},
    {"End", "a|bc", Op::End, "abc|"},
    {"Shift+Home selects to the start", "ab|c", Op::ShiftHome, "|ab^c"},
    {"Shift+End selects to the end", "a|bc", Op::ShiftEnd, "a^bc|"},
    {"select all", "a|bc", Op::All, "^abc|"},
    {"works on code points", "山田|", Op::Back, "山|"},
};

TEST(TextFieldCaret, DeletingAndMoving)
{
    for (const CaretCase& c : kCaretCases) {
        LineEdit e = lineOf(c.before);
        // Taken before the operation, since moveCaret wants an absolute position. It counts code
        // points, like the caret.
        int end = int(e.text.size());
        // stepCaret moves by a distance and moveCaret goes to a position. Their last argument is
        // the Shift state: true keeps the anchor, false brings it to the caret and so ends the
        // selection.
        switch (c.op) {
        case Op::Back: ui::deleteBackward(e); break;
        case Op::Delete: ui::deleteForward(e); break;
        case Op::Left: ui::stepCaret(e, -1, false); break;
        case Op::Right: ui::stepCaret(e, +1, false); break;
        case Op::ShiftLeft: ui::stepCaret(e, -1, true); break;
        case Op::ShiftRight: ui::stepCaret(e, +1, true); break;
        case Op::Home: ui::moveCaret(e, 0, false); break;
        case Op::End: ui::moveCaret(e, end, false); break;
        case Op::ShiftHome: ui::moveCaret(e, 0, true); break;
        case Op::ShiftEnd: ui::moveCaret(e, end, true); break;
        case Op::All: ui::selectAll(e); break;
        }
        EXPECT_EQ(marked(e), c.after) << c.what;
    }
}

// ---- Numbers and accepted text -----------------------------------------------------------

struct NumberCase {
    const char* text;
    bool ok;
    // Compared only in rows where ok is true.
    int value;
};

// The whole string must be an optional minus and one to nine digits; spaces, a plus or a trailing
// letter make it no number. The limit is on length: 1234567890 would fit in a 32-bit int but has
// ten digits. Full-width digits fail here, although typeText turns them into plain ones before
// they reach a line.
const NumberCase kNumberCases[] = {
    {"0", true, 0},        {"42", true, 42},     {"-7", true, -7},      {"-0", true, 0},
    {"007", true, 7},      {"999999999", true, 999999999},              {"", false, 0},
    {"-", false, 0},       {"1-2", false, 0},    {"12a", false, 0},     {" 3", false, 0},
    {"3 ", false, 0},      {"--1", false, 0},    {"+5", false, 0},      {"1234567890", false, 0},
    {"１２", false, 0},
};

TEST(TextFieldNumbers, OnlyASignAndDigitsAreANumber)
{
    for (const NumberCase& c : kNumberCases) {
        // A value no row expects, so a parse that reports success without storing anything fails
        // the comparison below.
        int v = -12345;
        bool ok = ui::parseFieldNumber(c.text, v);
        EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(v, c.value) << '"' << c.text << '"';
        }
    }
}

// A finished line and what accepting it should give under the named rules.
struct AcceptCase {
    const FieldRules* rules;
    const char* text;
    bool ok;
    // The normalised text on success; not compared when the line is rejected.
    const char* result;
};

// Typing limits only the length, so the range is checked here: "100" fits in four characters but
// lies above 99. Accepted numbers are rewritten in plain form, "007" as "7". Free text loses
// spaces at both ends, the full-width one included, but keeps those inside. Blank free text is
// accepted as empty, while an empty number is not.
const AcceptCase kAcceptCases[] = {
    {&kNumber, "1", true, "1"},          {&kNumber, "99", true, "99"},     {&kNumber, "007", true, "7"},
    {&kNumber, "100", false, ""},        {&kNumber, "0", false, ""},       {&kNumber, "", false, ""},
    {&kSignedNumber, "-50", true, "-50"}, {&kSignedNumber, "-51", false, ""},
    {&kSignedNumber, "-", false, ""},
    {&kIdentifier, "AB_1", true, "AB_1"}, {&kSigned, "-12", true, "-12"},
    {&kFreeText, "　山田 ", true, "山田"}, {&kFreeText, "  ", true, ""},   {&kFreeText, "山 田", true, "山 田"},
};

TEST(TextFieldAccept, NumbersInRangeAndFreeTextTrimmed)
{
    for (const AcceptCase& c : kAcceptCases) {
        // Caret and anchor are both 0 in every row; the rows vary only the text and the rules.
        LineEdit e{base::decodeUtf8(c.text), 0, 0};
        // No row expects this word, so an acceptance that leaves out unwritten is noticed.
        std::string out = "unset";
        bool ok = ui::acceptedText(e, *c.rules, out);
        EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(out, c.result) << '"' << c.text << '"';
        }
    }
}

TEST(TextFieldRules, LengthsPerKind)
{
    // Four characters is the least a number field holds: the limit 99 has two digits and still
    // gives 4, while 30000 has five and raises the length to 5.
    EXPECT_EQ(kNumber.maxLength, 4);
    EXPECT_EQ(rulesOf(1, 0, 30000).maxLength, 5); // a limit wider than four characters
    EXPECT_EQ(kIdentifier.maxLength, 32);
    EXPECT_EQ(kFreeText.maxLength, 16);
    EXPECT_EQ(kSigned.maxLength, 4);
    EXPECT_TRUE(kSigned.signAllowed);
    EXPECT_FALSE(kNumber.signAllowed);
    EXPECT_TRUE(kSignedNumber.signAllowed);
}

TEST(TextFieldUtf8, RoundTripAndRejectsMalformedBytes)
{
    // One character of each encoded length, from one byte to four: 10 bytes in all, which must
    // decode to 4 code points.
    std::string text = "aé山𠮷";
    EXPECT_EQ(base::encodeUtf8(base::decodeUtf8(text)), text);
    EXPECT_EQ(base::decodeUtf8(text).size(), 4u);
    // Malformed bytes vanish here without a replacement character. The raster text functions
    // behave differently and measure such bytes as U+FFFD.
    EXPECT_EQ(base::decodeUtf8("\xc0\xaf" "x"), U"x");       // overlong "/"
    EXPECT_EQ(base::decodeUtf8("\xed\xa0\x80" "y"), U"y");   // a surrogate
    EXPECT_EQ(base::decodeUtf8("z\xe5\xb1"), U"z");          // cut short
}

// ---- The entry in a program ------------------------------------------------------------

constexpr int kVkBack = 8, kVkTab = 9, kVkReturn = 13, kVkEscape = 27, kVkSpace = 32, kVkHome = 36;
// The Ctrl value for the modifiers argument of textFieldKey; the clipboard test passes 1 for
// Shift.
constexpr int kCtrl = 2;

// Loads four fields of different value kinds and one further button. Text and compositions are
// sent as platform events through app::handleEvent, while type() and the press tests call the
// field's functions directly and so see their return values and effects without the shell between
// them.
struct TextEntryTest : uitest::UiTest {
    // Indices into p.ui.buttons, counted from 1 because activeTextField returns 0 when there is no
    // entry. They follow the order of the lines given to load in SetUp, so a new field must be
    // added in both places.
    enum Field { kFree = 1, kNumberField = 2, kIdent = 3, kOther = 4 };

    void SetUp() override
    {
        UiTest::SetUp();
        // Reset here and again in TearDown, so that an entry a test leaves open does not reach the
        // next one.
        ui::resetTextEntry(p);
        // Each line is a number, a tab and a text. The two marks in message 401 are replaced by
        // the limits of the field, which gives "1 to 99" for kNumberField.
        base::parseStringTable(p.strings, "9\tを入力してください\n8\t～\n491\t姓\n484\tR値\n401\t@ to @\n"
                                         "1010\t@\n");
        // Gives the parts picture its size; fill() covers a surface by its own width and height,
        // so the drawing tests depend on this.
        p.surfaces.parts = raster::makeSurface(raster::kPartsWidth, raster::kPartsHeight);
        auto field = [](int column, int row, int valueKind, int max1, int max2, int prompt) {
            uitest::ButtonLine b;
            b.kind = 12;
            b.column = column;
            b.row = row;
            b.width = 12;
            b.height = 3;
            b.caption = 10;
            b.valueKind = valueKind;
            b.maximum1 = max1;
            b.maximum2 = max2;
            // The number of the prompt travels in the button's step value.
            b.step = prompt;
            return b;
        };
        uitest::ButtonLine other;
        other.column = 40;
        other.row = 40;
        // The rows are spaced so that the prompt above the number field, at row 18, has clear
        // ground to be drawn on.
        load("0,0,0,0,0,0,0", {field(10, 10, 3, 0, 0, 11), field(10, 20, 1, 1, 99, 4),
                               field(10, 30, 2, 0, 0, 1), field(30, 10, 0, 0, 0, 0), other});
    }
    void TearDown() override
    {
        ui::resetTextEntry(p);
        UiTest::TearDown();
    }

    // Starts the entry and lets the next tick show the host's text input.
    void open(int b)
    {
        ui::startTextEntry(p, b);
        // Until this has run, text events are dropped, as TypedTextWaitsForTheHostInput shows.
        // Tests that type text therefore use open() and not startTextEntry alone.
        app::applyRepaintFlags(p);
    }
    void text(const std::string& s)
    {
        platform::Event e;
        e.kind = platform::EventKind::Text;
        e.text = s;
        app::handleEvent(p, e);
    }
    // Sends the unfinished text of an input method; an empty string ends the composition.
    void compose(const std::string& s, int cursor)
    {
        platform::Event e;
        e.kind = platform::EventKind::Editing;
        e.text = s;
        e.cursor = cursor;
        app::handleEvent(p, e);
    }
    // Goes straight to the field's key handler. Tests about how the shell treats a key while a
    // field is active use keyDown instead.
    void type(int vk, int modifiers = 0) { ui::textFieldKey(p, vk, modifiers); }
    // The line being edited. The stored text, read with ui::extraText, changes only on acceptance,
    // so the two differ while an entry is open.
    std::string editText() { return base::encodeUtf8(ui::textEntry(p).edit.text); }
    int active() { return ui::activeTextField(p); }
    static void fill(raster::Surface& s, raster::Colour c)
    {
        raster::fillRect(s, 0, 0, s.width, s.height, c);
    }
};

TEST_F(TextEntryTest, StartSelectsTheTrimmedTextAndShowsTheInput)
{
    // The spaces are trimmed before editing, which leaves two code points. Anchor 0 and caret 2
    // then select all of them, so the first typed character replaces the old text.
    ui::setExtraText(p, kFree, "  星川 ");
    open(kFree);
    EXPECT_EQ(active(), kFree);
    EXPECT_TRUE(p.shell.textEntryActive);
    EXPECT_TRUE(host.textInput());
    EXPECT_EQ(editText(), "星川");
    EXPECT_EQ(ui::textEntry(p).edit.anchor, 0);
    EXPECT_EQ(ui::textEntry(p).edit.caret, 2);
}

TEST_F(TextEntryTest, ANumberStartsInItsDecimalForm)
{
    // Only the first pair names its type: the element type of the braced list is deduced from it
    // and the others convert to it.
    for (auto [start, shown] : {std::pair{"042", "42"}, {"1-2", "0"}, {"abc", "0"}}) {
        // "042" is parsed and shown as "42". Text that is no number starts as "0", even though 0
        // lies outside this field's range of 1 to 99; the range matters only on acceptance.
        ui::setExtraText(p, kNumberField, start);
        open(kNumberField);
        EXPECT_EQ(editText(), shown) << start;
        // Ends the entry without storing anything, so the next round starts from its own text.
        ui::cancelTextEntry(p);
    }
}

TEST_F(TextEntryTest, TypedTextWaitsForTheHostInput)
{
    // The key that opened the field must not type itself into it.
    ui::startTextEntry(p, kFree);
    // The entry is active but the host's input is not shown yet, so this space is dropped and not
    // queued. If it were kept, the last check would find " 山田".
    text(" ");
    EXPECT_EQ(editText(), "");
    app::applyRepaintFlags(p);
    text("山田");
    EXPECT_EQ(editText(), "山田");
}

TEST_F(TextEntryTest, EnterAcceptsAndPostsTheField)
{
    open(kFree);
    text("山田");
    type(kVkReturn);
    EXPECT_EQ(active(), 0);
    EXPECT_FALSE(p.shell.textEntryActive);
    EXPECT_EQ(ui::extraText(p, kFree), "山田");
    EXPECT_EQ(p.ui.buttons[kFree].displayText, "山田");
    // Acceptance posts a command with the field's index as its argument, which the program then
    // handles like a button's. Cancelled and rejected entries leave this at 0.
    EXPECT_EQ(p.shell.pendingCode, 1);
    EXPECT_EQ(p.shell.pendingArg, kFree);
    // The host's text input is switched at a tick and not by the key, so it is checked only after
    // this call.
    app::applyRepaintFlags(p);
    EXPECT_FALSE(host.textInput());
}

TEST_F(TextEntryTest, TabAcceptsAndSpaceAcceptsOnlyOutsideFreeText)
{
    open(kFree);
    text("a");
    // In free text a space is a character and arrives as a text event, so the key itself must
    // leave the entry open. Identifiers cannot contain one, which leaves the key free to accept.
    type(kVkSpace);
    EXPECT_EQ(active(), kFree);
    text(" b");
    type(kVkTab);
    EXPECT_EQ(ui::extraText(p, kFree), "a b");

    open(kIdent);
    text("x");
    type(kVkSpace);
    EXPECT_EQ(active(), 0);
    EXPECT_EQ(ui::extraText(p, kIdent), "X");
}

TEST_F(TextEntryTest, EscapeKeepsTheOldText)
{
    ui::setExtraText(p, kFree, "星川");
    open(kFree);
    // Replaces the selected old text in the edited line only; the stored text is untouched, which
    // is what Escape falls back on.
    text("山田");
    type(kVkEscape);
    EXPECT_EQ(active(), 0);
    EXPECT_EQ(ui::extraText(p, kFree), "星川");
    EXPECT_EQ(p.shell.pendingCode, 0);
}

TEST_F(TextEntryTest, ANumberOutOfRangeShowsMessage401AndStaysOpen)
{
    open(kNumberField);
    // Three digits fit in the field, so nothing is wrong until Enter checks the range.
    text("100");
    type(kVkReturn);
    EXPECT_EQ(active(), kNumberField);
    EXPECT_EQ(p.shell.messageBoxState, 1);
    EXPECT_EQ(p.shell.lastMessage, 401);
    EXPECT_EQ(p.ui.messageText, "1 to 99");
    EXPECT_EQ(p.shell.pendingCode, 0);
    // Typing while the box is open goes nowhere.
    text("5");
    // There was room for a fourth digit, so "1005" here would mean that the open message box had
    // let the text through.
    EXPECT_EQ(editText(), "100");
}

TEST_F(TextEntryTest, ANumberHoldsFourCharacters)
{
    open(kNumberField);
    // One event with five digits: four go in, the fifth is refused, and the event causes a single
    // beep.
    text("12345");
    EXPECT_EQ(editText(), "1234");
    EXPECT_EQ(host.beeps(), 1);
}

TEST_F(TextEntryTest, ClipboardCopyCutPaste)
{
    open(kIdent);
    text("abc");
    type(kVkHome, 1); // Shift+Home selects "ABC"
    // Copying keeps the selection, so Ctrl+X right after it cuts the same three letters.
    type('C', kCtrl);
    EXPECT_EQ(host.clipboardText(), "ABC");
    type('X', kCtrl);
    EXPECT_EQ(editText(), "");
    // Only the first line is pasted, and in upper case. The line break is no reason for a beep.
    host.setClipboardText("ab_1\r\n");
    type('V', kCtrl);
    EXPECT_EQ(editText(), "AB_1");
    EXPECT_EQ(host.beeps(), 0);
}

TEST_F(TextEntryTest, ABadPasteBeepsAndChangesNothing)
{
    open(kNumberField);
    text("5");
    host.setClipboardText("ab_1");
    type('V', kCtrl);
    // The refused paste is not applied in part: the digit 1 in "ab_1" does not get into the
    // number.
    EXPECT_EQ(editText(), "5");
    EXPECT_EQ(host.beeps(), 1);
}

TEST_F(TextEntryTest, CopyWithoutSelectionLeavesTheClipboard)
{
    host.setClipboardText("keep");
    open(kFree);
    text("abc");
    // After typing, caret and anchor are both 3, so nothing is selected and the clipboard keeps
    // what it had.
    type('C', kCtrl);
    EXPECT_EQ(host.clipboardText(), "keep");
}

TEST_F(TextEntryTest, CompositionIsShownButNotCommitted)
{
    open(kFree);
    text("山");
    compose("だ", 1);
    // The unfinished text is held in preedit, apart from the edited line, so accepting or deleting
    // cannot touch it by accident.
    EXPECT_EQ(editText(), "山");
    EXPECT_EQ(base::encodeUtf8(ui::textEntry(p).preedit), "だ");
    // Enter belongs to the input method while it composes.
    type(kVkReturn);
    EXPECT_EQ(active(), kFree);
    // Backspace belongs to the input method too; handled by the field, it would delete 山.
    type(kVkBack);
    EXPECT_EQ(editText(), "山");
    // Committed text is inserted and also ends the composition. No empty editing event is needed
    // before Enter works again.
    text("田");
    EXPECT_EQ(editText(), "山田");
    EXPECT_TRUE(ui::textEntry(p).preedit.empty());
    type(kVkReturn);
    EXPECT_EQ(ui::extraText(p, kFree), "山田");
}

TEST_F(TextEntryTest, AnEndedCompositionClearsThePreedit)
{
    open(kFree);
    compose("や", 1);
    // The composition ends without text. If preedit stayed set, the Enter below would still be
    // left to the input method and the entry would not close.
    compose("", 0);
    type(kVkBack); // the keys are the field's again
    type(kVkReturn);
    EXPECT_EQ(active(), 0);
}

TEST_F(TextEntryTest, WindowKeysAreRefusedWhileTyping)
{
    open(kFree);
    // Remembered after opening, so the checks do not depend on the default settings.
    int size = p.settings.windowSizeIndex;
    bool full = p.settings.fullscreen;
    keyDown(114); // F3
    keyDown(115); // F4
    EXPECT_EQ(p.settings.windowSizeIndex, size);
    EXPECT_EQ(p.settings.fullscreen, full);
}

TEST_F(TextEntryTest, PressesInsideSelectOutsideAcceptOrCancel)
{
    open(kFree);
    text("ab");
    const ui::Button& f = p.ui.buttons[kFree];
    // A true result means that the field used the press; false tells the caller to go on with
    // whatever lies under the mouse.
    EXPECT_TRUE(ui::textFieldPress(p, centreX(kFree), centreY(kFree)));
    EXPECT_TRUE(ui::textFieldRelease(p));
    EXPECT_EQ(active(), kFree);
    EXPECT_TRUE(ui::textFieldDoubleClick(p, centreX(kFree), centreY(kFree)));
    EXPECT_EQ(ui::textEntry(p).edit.anchor, 0);
    EXPECT_EQ(ui::textEntry(p).edit.caret, 2);
    // A press left of the strip puts the caret at the start.
    ui::textFieldPress(p, cx(f.column) - 5, centreY(kFree));
    EXPECT_EQ(ui::textEntry(p).edit.caret, 0);
    // Ends the drag begun by the press before the next button is tried.
    ui::textFieldRelease(p);

    // Inside the field a right press is used up and changes nothing; outside it cancels.
    EXPECT_TRUE(ui::textFieldRightPress(p, centreX(kFree), centreY(kFree)));
    EXPECT_EQ(active(), kFree);
    EXPECT_FALSE(ui::textFieldPress(p, 900, 700)); // outside: accepted, the press goes on
    EXPECT_EQ(ui::extraText(p, kFree), "ab");

    open(kFree);
    // Opening selected "ab", so this replaces it in the edited line. The right press then throws
    // "zz" away and the stored "ab" remains.
    text("zz");
    EXPECT_TRUE(ui::textFieldRightPress(p, 900, 700));
    EXPECT_EQ(active(), 0);
    EXPECT_EQ(ui::extraText(p, kFree), "ab");
}

TEST_F(TextEntryTest, APressOutsideAnInvalidNumberKeepsTheEntry)
{
    open(kNumberField);
    text("0");
    // The 0 is below the minimum of 1, so the entry cannot be accepted. Unlike an outside press
    // that accepts, this one returns true, which keeps it from also choosing something behind the
    // message box.
    EXPECT_TRUE(ui::textFieldPress(p, 900, 700)); // the message box took it
    EXPECT_EQ(active(), kNumberField);
    EXPECT_EQ(p.shell.lastMessage, 401);
}

TEST_F(TextEntryTest, AnotherLayoutEndsTheEntry)
{
    open(kFree);
    // The active field is an index into the buttons of the layout, so the entry must end when they
    // are replaced, here by none.
    loadLines("0,0,0,0,0,0,0", {}, 91);
    EXPECT_EQ(active(), 0);
    EXPECT_FALSE(p.shell.textEntryActive);
}

TEST_F(TextEntryTest, FieldNumberReadsOnlyNumbers)
{
    int v = 0;
    // setExtraText stores the string unchecked, so fieldNumber has to do the checking: "1-2" can
    // be stored but is not read as a number.
    ui::setExtraText(p, kOther, "-12");
    EXPECT_TRUE(ui::fieldNumber(p, kOther, v));
    EXPECT_EQ(v, -12);
    ui::setExtraText(p, kOther, "1-2");
    EXPECT_FALSE(ui::fieldNumber(p, kOther, v));
}

// ---- Drawing -------------------------------------------------------------------------------

TEST_F(TextEntryTest, DrawsThePromptPanelAndTheCaret)
{
    // A plain grey screen and parts picture, so that every change shows.
    fill(p.surfaces.screen, raster::rgb(200, 200, 200));
    fill(p.surfaces.parts, raster::rgb(60, 60, 60));
    open(kNumberField);
    // Empties the line whatever the entry started with, so the caret stands at the first
    // character's place.
    ui::textEntry(p).edit = LineEdit{};
    app::paint(p);
    const ui::Button& f = p.ui.buttons[kNumberField];
    // The prompt panel stands four rows above the field and tints what it covers towards
    // the theme's panel colour (strength 160 of 256, no shadow). Without fonts the prompt
    // has no width and its panel is one cell wide; this point lies inside its frame.
    raster::Colour promptArea = raster::readPixel(p.surfaces.back, 12 * f.column + 14, cy(f.row - 2));
    // The two weights, 160 and 96, add up to 256. A panel channel of 0 over the grey gives 200 *
    // 96 / 256 = 75, and a channel of 200 stays 200.
    auto tint = [](int panel) { return (panel * 160 + 200 * 96) / 256; };
    raster::Colour panel = p.ui.theme.panel;
    EXPECT_EQ(promptArea,
        raster::rgb(tint(raster::red(panel)), tint(raster::green(panel)), tint(raster::blue(panel))));
    // An empty line: the caret bar stands at the first character's place.
    int caretX = 12 * f.column + 20 - 1, middle = 12 * f.row + 6 + (12 * f.height - 12) / 2;
    // With column 10, row 20 and height 3, caretX is 120 + 20 - 1 = 139 and middle is 240 + 6 + 12
    // = 258. The bar covers columns 139 and 140.
    EXPECT_EQ(raster::readPixel(p.surfaces.back, caretX, middle), p.ui.theme.emphasis);
    EXPECT_EQ(raster::readPixel(p.surfaces.back, caretX + 1, middle), p.ui.theme.emphasis);
    // Without an entry there is no caret and no prompt.
    ui::cancelTextEntry(p);
    app::paint(p);
    EXPECT_NE(raster::readPixel(p.surfaces.back, caretX, middle), p.ui.theme.emphasis);
    raster::Colour grey = raster::rgb(200, 200, 200);
    // The screen's own grey is back above the field, so the tint of the earlier frame does not
    // survive the next paint.
    EXPECT_EQ(raster::readPixel(p.surfaces.back, cx(f.column) + 2, cy(f.row - 2)), grey);
}

TEST_F(TextEntryTest, SelectedTextIsDrawnOnTheTextColour)
{
    // Without fonts the measured width would be 0 and the count below could not exceed it.
    if (!openFonts())
        GTEST_SKIP() << "no interface fonts";
    fill(p.surfaces.parts, raster::rgb(60, 60, 60));
    ui::setExtraText(p, kFree, "WWW");
    open(kFree); // all selected
    app::paint(p);
    const ui::Button& f = p.ui.buttons[kFree];
    int left = 12 * f.column + 20, middle = 12 * f.row + 6 + (12 * f.height - 12) / 2;
    int width = raster::textWidth(p.fonts, 1, "WWW");
    int textColoured = 0;
    // Samples one pixel row across the selected text. Glyph strokes may cross it in another
    // colour, so more than half of the pixels is enough.
    for (int x = left; x < left + width; ++x)
        textColoured += raster::readPixel(p.surfaces.back, x, middle - 6) == p.ui.theme.text;
    EXPECT_GT(textColoured, width / 2);
}

TEST_F(TextEntryTest, ClicksPlaceTheCaretBetweenTheDrawnCharacters)
{
    if (!openFonts())
        GTEST_SKIP() << "no interface fonts";
    open(kFree);
    text("ABCD");
    const ui::Button& f = p.ui.buttons[kFree];
    int left = 12 * f.column + 20;
    // "B" reaches from a to ab, so its middle is (a + ab) / 2. With widths of 8 and 16 that is 12:
    // a press at 13 puts the caret behind B, at 2, and a press at 10 puts it in front, at 1.
    int a = raster::textWidth(p.fonts, 1, "A"), ab = raster::textWidth(p.fonts, 1, "AB");
    int y = centreY(kFree);
    // Just right of the middle of "B" is after it; just left of it, before it.
    ui::textFieldPress(p, left + (a + ab) / 2 + 1, y);
    ui::textFieldRelease(p);
    EXPECT_EQ(ui::textEntry(p).edit.caret, 2);
    // Not released before the drag further down: the anchor of 1 comes from this press. The drag
    // target, 400 pixels along, lies far beyond the field's 144, so the caret goes to the end of
    // the line.
    ui::textFieldPress(p, left + (a + ab) / 2 - 2, y);
    EXPECT_EQ(ui::textEntry(p).edit.caret, 1);
    // Dragging to the right end selects from the press onwards.
    ui::textFieldDrag(p, left + 400, y);
    ui::textFieldRelease(p);
    EXPECT_EQ(ui::textEntry(p).edit.anchor, 1);
    EXPECT_EQ(ui::textEntry(p).edit.caret, 4);
}

TEST_F(TextEntryTest, ALongLineScrollsToKeepTheCaretInView)
{
    if (!openFonts())
        GTEST_SKIP() << "no interface fonts";
    open(kIdent);
    text("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    // A reference to the live entry, so the key sent later shows in it.
    ui::TextEntry& t = ui::textEntry(p);
    EXPECT_GT(t.firstVisible, 0);
    // The field is 144 pixels wide, less 20 for the margins, which leaves 124 for text.
    int room = 12 * p.ui.buttons[kIdent].width - 20;
    // With the caret behind the last character, everything from firstVisible on must fit, or the
    // caret would be out of view.
    std::string shown = base::encodeUtf8(t.edit.text.substr(std::size_t(t.firstVisible)));
    EXPECT_LE(raster::textWidth(p.fonts, 1, shown), room);
    type(kVkHome);
    EXPECT_EQ(t.firstVisible, 0);
}

} // namespace
