// The layout source compiler, the layout file writer and reader, and the layout linter.
// The source names every field; the file is the positional format the widget layer
// loads. The linter checks what the loader cannot: grid bounds, usable value controls,
// reachable and placeable submenus, and strings that exist.
#include "ui/layout_source.h"

#include "base/field_parser.h"
#include "platform/key_names.h"
#include "ui/parts_regions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

namespace ui {

namespace {

// ---- Source statements ------------------------------------------------------------------

struct Token {
    std::string text;
    // Kept for each word, because indented lines can stretch one item over several source lines
    // and an error has to point at the line the word stands on.
    int line = 0;
};

struct Statement {
    std::string keyword;
    // Line of the keyword. Errors about the item as a whole use it, and for buttons and
    // instructions it becomes the sourceLine that the linter reports.
    int line = 0;
    std::vector<Token> tokens; // everything after the keyword
};

// How a named field's value is written.
enum class Value {
    Number,  // a 16-bit integer
    Flag,    // 0 or 1; the bare field name means 1
    Caption, // a caption string number 1001..1999, stored as the number minus 1000
    Hint,    // a hint string number 2001..2999, stored as the number minus 2000
    Key,     // a key name or code
    Path,    // a menu path "a.b.c" (level 1 first) or "0x" and hexadecimal digits
    Offset,  // "columns,rows" or a number
    Face,    // "x,y" or a named picture of the parts surface; two fields
};

struct FieldName {
    const char* name;
    int field; // 1-based field number in the file
    Value value;
};

// Fields 8 and 10 have no name of their own, since a face fills two neighbouring fields: face
// writes 7 and 8, disabled-face 9 and 10. step and prompt share field 24, which the linter takes
// as the step of a value control (kind 11) and the prompt number of a text field (kind 12). Names
// that share a number exclude each other within one statement.
constexpr FieldName kButtonFields[] = {
    {"kind", 1, Value::Number},        {"col", 2, Value::Number},         {"row", 3, Value::Number},
    {"w", 4, Value::Number},           {"h", 5, Value::Number},           {"caption", 6, Value::Caption},
    {"face", 7, Value::Face},          {"disabled-face", 9, Value::Face}, {"radio", 11, Value::Number},
    {"disabled", 12, Value::Flag},     {"hidden", 13, Value::Flag},       {"dblclick", 14, Value::Number},
    {"submenu", 15, Value::Path},      {"menu", 16, Value::Path},         {"offset", 17, Value::Offset},
    {"key", 18, Value::Key},           {"always", 19, Value::Flag},       {"tab", 20, Value::Number},
    {"value-kind", 21, Value::Number}, {"max1", 22, Value::Number},       {"max2", 23, Value::Number},
    {"step", 24, Value::Number},       {"prompt", 24, Value::Number},     {"jump", 25, Value::Flag},
    {"span", 26, Value::Number},       {"item", 27, Value::Number},       {"hint", 28, Value::Hint},
};

// Drawing instructions: the kind written in field 1 and the named fields each accepts.
struct InstructionName {
    const char* keyword;
    int kind;
    // Length of the line when nothing extends it; fields inside this length that the source leaves
    // out are written as 0. A panel with dim=off grows from 5 to 6.
    int fieldCount; // fields written
    bool hasWidth, hasCaption;
    bool hasDim; // takes dim=on|off
};

// Both spellings of the centred label give the same kind. No entry may take a caption and dim
// together, as both would land in field 6.
constexpr InstructionName kInstructions[] = {
    {"panel", kInstructionPanel, 5, true, false, true},
    {"frame", kInstructionPanelFrame, 5, true, false, false},
    {"label", kInstructionLabel, 6, false, true, false},
    {"centred-label", kInstructionCentredLabel, 6, true, true, false},
    {"centered-label", kInstructionCentredLabel, 6, true, true, false},
};

// Names of the parts-surface pictures a face can name.
constexpr const char* kIconNames[] = {"left",  "right", "up",   "down", "plus", "minus", "close", "check",
                                      "first", "last",  "play", "stop", "undo", "redo",  "heart", "star"};
constexpr const char* kStripNames[] = {"box", "box-checked", "radio", "radio-on", "bullet", "arrow"};
// A name's position in its list is the index handed to parts::iconFace or parts::stripFace, so the
// order must follow the picture. These assertions catch a wrong number of names, not a wrong
// order.
static_assert(std::size(kIconNames) == parts::kIconCount);
static_assert(std::size(kStripNames) == parts::kStripCount);

// A field value as written, before defaults and name resolution.
struct GivenValue {
    // Needed beside the field number, because 24 alone does not tell step from prompt. The table
    // entry is looked up again by this name, and error messages quote it.
    std::string name; // the field's name in the source
    std::string text; // the value
    int line = 0;     // source line of the value
};
using Given = std::map<int, GivenValue>; // by field number

// State shared by the statement compilers during one run. errors and out refer to the caller's
// objects, which must outlive it. An error is recorded and compiling goes on, so one run can
// report several mistakes.
struct Compiler {
    std::string file;
    std::vector<std::string>& errors;
    CompiledLayout& out;

    bool headerSeen = false;
    // Replaced as a whole by the next "defaults" statement, not merged with it. Drawing
    // instructions do not use them.
    Given defaults = {};                   // button fields in force from the last "defaults"
    // Grows as buttons are compiled, so it is complete only after the last statement.
    std::map<std::string, int> names = {}; // symbolic name -> button number
    struct Reference {
        int headerField;  // 0-based header field
        std::string text; // a button name or number
        int line;
    };
    std::vector<Reference> references = {}; // header fields naming buttons, resolved at the end

    void error(int line, const std::string& text)
    {
        errors.push_back(file + ":" + std::to_string(line) + ": " + text);
    }
};

bool isSpace(char c) { return c == ' ' || c == '\t'; }

// Groups source lines into statements. A line starting in the first column opens a statement with
// its first word as the keyword; a line starting with a space or TAB adds its words to the latest
// statement. Blank and comment lines do not end an item, so a continuation may follow them.
// "button kind=1 col=2" and then an indented "row=3" give one statement with three tokens, the
// last carrying its own line number.
std::vector<Statement> splitStatements(std::string_view source, Compiler& c)
{
    std::vector<Statement> statements;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= source.size()) {
        std::size_t end = source.find('\n', pos);
        if (end == std::string_view::npos)
            end = source.size();
        std::string_view line = source.substr(pos, end - pos);
        // On a last line without a line feed, end is source.size(), so this steps past it and ends
        // the loop.
        pos = end + 1;
        // Counted before blank lines are skipped, so the numbers agree with the source text.
        ++lineNo;
        // There is no quoting: a # starts a comment even in the middle of a value.
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        // Dropping the CR lets CR LF sources read like LF ones. After this trimming a line that is
        // not empty holds at least one word, which tokens.front() below relies on.
        while (!line.empty() && (isSpace(line.back()) || line.back() == '\r'))
            line.remove_suffix(1);
        if (line.empty())
            continue;
        bool continuation = isSpace(line.front());
        std::vector<Token> tokens;
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && isSpace(line[i]))
                ++i;
            std::size_t start = i;
            while (i < line.size() && !isSpace(line[i]))
                ++i;
            if (i > start)
                tokens.push_back({std::string(line.substr(start, i - start)), lineNo});
        }
        if (continuation) {
            if (statements.empty())
                c.error(lineNo, "an indented line continues an item, but no item came before it");
            else
                statements.back().tokens.insert(statements.back().tokens.end(), tokens.begin(), tokens.end());
            continue;
        }
        Statement s{tokens.front().text, lineNo, {}};
        s.tokens.assign(tokens.begin() + 1, tokens.end());
        statements.push_back(std::move(s));
    }
    return statements;
}

// ---- Values -------------------------------------------------------------------------------

std::optional<long> parseInteger(const std::string& t, long low, long high)
{
    if (t.empty() || t.size() > 10)
        return std::nullopt;
    // A lone minus sign leaves no digits and is refused. A plus sign, a space or trailing text
    // fails the digit test in the loop.
    std::size_t i = t[0] == '-' ? 1 : 0;
    if (i == t.size())
        return std::nullopt;
    long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            return std::nullopt;
        v = v * 10 + (t[i] - '0');
    }
    v = t[0] == '-' ? -v : v;
    if (v < low || v > high)
        return std::nullopt;
    return v;
}

// Packs a menu path into one number, four bits per level with level 1 lowest: "2.1" gives 2 | 1 <<
// 4 = 0x12, or 18. "0" and "none" mean no path. The hexadecimal form is taken digit for digit, so
// it can hold a zero level such as 0x102, which the dotted form refuses; the linter looks for
// that.
std::optional<long> parsePath(const std::string& t)
{
    if (t == "0" || t == "none")
        return 0;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        if (t.size() > 6)
            return std::nullopt;
        long v = 0;
        for (std::size_t i = 2; i < t.size(); ++i) {
            int d = std::isdigit(static_cast<unsigned char>(t[i])) ? t[i] - '0'
                    : (t[i] >= 'a' && t[i] <= 'f')                 ? t[i] - 'a' + 10
                    : (t[i] >= 'A' && t[i] <= 'F')                 ? t[i] - 'A' + 10
                                                                   : -1;
            if (d < 0)
                return std::nullopt;
            v = v * 16 + d;
        }
        return v;
    }
    long v = 0;
    int level = 0;
    std::size_t start = 0;
    // With <=, a trailing dot counts as one more, empty level: for "2." start reaches 2, the size
    // of the text, parseInteger gets an empty string and the path is refused. An empty value fails
    // the same way.
    while (start <= t.size()) {
        std::size_t dot = t.find('.', start);
        if (dot == std::string::npos)
            dot = t.size();
        auto digit = parseInteger(t.substr(start, dot - start), 1, 15);
        // level is 4 once four digits are stored, so a fifth one is refused here.
        if (!digit || level == 4)
            return std::nullopt;
        v |= *digit << (4 * level++);
        start = dot + 1;
    }
    return v;
}

// Packs columns and rows as columns * 100 + rows, so "3,2" gives 302; this is why rows must stay
// below 100. A single number is taken as already packed. placeLevel splits it again with / and %
// by 100.
std::optional<long> parseOffset(const std::string& t)
{
    std::size_t comma = t.find(',');
    if (comma == std::string::npos)
        return parseInteger(t, 0, 32767);
    auto columns = parseInteger(t.substr(0, comma), 0, 327);
    auto rows = parseInteger(t.substr(comma + 1), 0, 99);
    // The separate bounds alone would let 327,99 through as 32799. The sum test stops at 327,67,
    // which is 32767, the largest value of a signed 16-bit field.
    if (!columns || !rows || *columns * 100 + *rows > 32767)
        return std::nullopt;
    return *columns * 100 + *rows;
}

std::optional<long> parseKey(const std::string& t)
{
    // Has to come before the lookup, because a 0 from virtualKeyByName is taken as an unknown
    // name, while 0 in the file means no key.
    if (t == "none")
        return 0;
    if (t == "<")
        return 188;
    if (t == ">")
        return 190;
    int vk = platform::virtualKeyByName(t);
    return vk != 0 ? std::optional<long>(vk) : std::nullopt;
}

// An empty result is not an error in itself: resolveFace then goes on to try the text as a keyword
// or picture name. A second comma makes the y part fail.
std::optional<std::pair<long, long>> parsePair(const std::string& t)
{
    std::size_t comma = t.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    auto x = parseInteger(t.substr(0, comma), -32768, 32767);
    auto y = parseInteger(t.substr(comma + 1), -32768, 32767);
    if (!x || !y)
        return std::nullopt;
    return std::make_pair(*x, *y);
}

int indexOfName(const char* const* names, int count, const std::string& name)
{
    for (int i = 0; i < count; ++i)
        if (name == names[i])
            return i;
    return -1;
}

// The face of these kinds is as wide as it is high, whatever the width of the button.
bool squareFaceKind(long kind) { return kind == 4 || kind == 7 || kind == 10; }
// Tells which surface a face is cut from. Kinds below 5 take both faces from the parts picture,
// kinds 5 to 7 just the disabled one, and kinds from 8 up take both from the button-face surface.
bool facesFromParts(long kind, bool disabled) { return kind < 5 || (disabled && kind <= 7); }

// Resolves a face value of a button whose other fields are known. disabled: the
// disabled-face field (which also accepts "grey" and "auto").
bool resolveFace(Compiler& c, int line, const std::string& t, LayoutLine& b, bool disabled)
{
    // Kind, place and size must already be stored in b. A face measures 12 pixels per cell less
    // 12: a button of 10 x 3 cells has a face of 108 x 24, or 24 x 24 if its kind has a square
    // face.
    long kind = b.field[0], w = b.field[3], h = b.field[4];
    int faceH = int(12 * h - 12), faceW = int(squareFaceKind(kind) ? faceH : 12 * w - 12);
    // Points at the x field of the pair, with y next to it: fields 7 and 8, or 9 and 10. Both stay
    // unchanged when the value is refused.
    long* xy = &b.field[disabled ? 8 : 6];
    // Plain coordinates are stored without a look at the size of the surface; checkButton tests
    // that the picture lies inside it.
    if (auto pair = parsePair(t)) {
        xy[0] = pair->first;
        xy[1] = pair->second;
        return true;
    }
    // 0,0 is how the file says that no disabled picture is used, and checkButton skips its bounds
    // test for that pair.
    if (disabled && t == "grey") {
        xy[0] = xy[1] = 0;
        return true;
    }
    if (disabled && t == "auto") {
        if (!facesFromParts(kind, false)) {
            c.error(line, "disabled-face=auto needs a face from the parts picture (kinds 1 to 4)");
            return false;
        }
        // The disabled picture has the same x as the normal face, with y moved by
        // kDisabledFaceOffset.
        xy[0] = b.field[6];
        xy[1] = b.field[7] + parts::kDisabledFaceOffset;
        return true;
    }
    // For example, column 3, row 2 gives x = 12 * 3 + 14 = 50 and y = 12 * 2 + 6 = 30.
    if (t == "at-button") {
        // The face lies on the button-face surface at the button's own screen place.
        xy[0] = 12 * b.field[1] + 14;
        xy[1] = 12 * b.field[2] + 6;
        return true;
    }
    if (!facesFromParts(kind, disabled)) {
        c.error(line, "a named face is a picture of the parts surface; kind " + std::to_string(kind) +
                          " takes this face from the button-face surface (use x,y or at-button)");
        return false;
    }
    parts::Region r{};
    if (t == "plain") {
        // Heights 12 to 36 are 2 to 4 cells, as 12 * 2 - 12 = 12 and 12 * 4 - 12 = 36. A button
        // one cell high has a face height of 0 and is refused.
        if (faceH < 12 || faceH > 36 || faceW < 1 || faceW > parts::kFacePlain.width) {
            c.error(line, "face=plain fits buttons 2 to 4 cells high and up to 61 wide");
            return false;
        }
        r = {0, parts::plainFaceY(faceH), faceW, faceH};
    } else if (t.rfind("icon:", 0) == 0 || t.rfind("strip:", 0) == 0) {
        // The prefix is known to be "icon:" or "strip:" by now, so the first letter is enough to
        // tell them apart and to choose how much to cut off.
        bool icon = t[0] == 'i';
        std::string name = t.substr(icon ? 5 : 6);
        int index = icon ? indexOfName(kIconNames, parts::kIconCount, name)
                         : indexOfName(kStripNames, parts::kStripCount, name);
        if (index < 0) {
            c.error(line, "unknown " + std::string(icon ? "icon" : "strip") + " \"" + name + "\"");
            return false;
        }
        if (faceH != 12 && faceH != 24 && faceH != 36) {
            c.error(line, "icons and strips fit buttons 2, 3 or 4 cells high");
            return false;
        }
        // Kinds with a square face pass this by definition; for the others w must equal h.
        if (icon && faceW != faceH) {
            c.error(line, "an icon face is square: give the button equal width and height");
            return false;
        }
        if (!icon && !squareFaceKind(kind)) {
            c.error(line, "strips are the left pieces of kinds 4, 7 and 10");
            return false;
        }
        r = icon ? parts::iconFace(index, faceH) : parts::stripFace(index, faceH);
    } else {
        c.error(line, "a face is x,y, plain, icon:NAME, strip:NAME or at-button, not \"" + t + "\"");
        return false;
    }
    // The region is first worked out as the normal picture and then turned into its disabled
    // counterpart, so both fields use the same names.
    if (disabled)
        r = parts::disabledFace(r);
    xy[0] = r.x;
    xy[1] = r.y;
    return true;
}

// Stores a non-face value into its field; false with an error for a bad value.
bool storeValue(Compiler& c, int line, const FieldName& f, const std::string& t, LayoutLine& out)
{
    // Still empty after the switch, it means the text was refused, and expected completes the
    // message. The field in out is written on success only, so after an error it keeps what it
    // held, 0 in a fresh line.
    std::optional<long> v;
    std::string expected;
    switch (f.value) {
    case Value::Number:
        v = parseInteger(t, -32768, 32767);
        expected = "a number from -32768 to 32767";
        break;
    case Value::Flag:
        if (t == "on" || t == "yes")
            v = 1;
        else if (t == "off" || t == "no")
            v = 0;
        else
            v = parseInteger(t, 0, 1);
        expected = "0 or 1 (on, off)";
        break;
    case Value::Caption:
    case Value::Hint: {
        int base = f.value == Value::Caption ? kCaptionBase : kHintBase;
        // 0 means no string and skips the subtraction below. Other numbers are stored relative to
        // their base: caption=1042 and hint=2042 are both stored as 42.
        v = t == "none" || t == "0" ? std::optional<long>(0) : parseInteger(t, base + 1, base + 999);
        if (v && *v != 0)
            *v -= base;
        expected = "a string number from " + std::to_string(base + 1) + " to " + std::to_string(base + 999);
        break;
    }
    case Value::Key:
        v = parseKey(t);
        expected = "a key name (RETURN, ESCAPE, F1, A, 1, ...) or a code";
        break;
    case Value::Path:
        v = parsePath(t);
        expected = "a menu path such as 2 or 2.1 (level 1 first, 1 to 15 each) or 0x12";
        break;
    case Value::Offset:
        v = parseOffset(t);
        expected = "columns,rows (rows below 100)";
        break;
    // No error is reported on this way out, so callers must sort out Face fields before they call.
    case Value::Face: return false; // resolved once the button is complete
    }
    if (!v) {
        c.error(line, std::string(f.name) + "=" + t + ": expected " + expected);
        return false;
    }
    out.field[f.field - 1] = *v;
    return true;
}

// Exact match on the source name. Names that were accepted through buttonFieldNumber are found
// again here, which is why later callers use the result without a null test.
const FieldName* findButtonField(const std::string& name)
{
    for (const FieldName& f : kButtonFields)
        if (name == f.name)
            return &f;
    return nullptr;
}

// 0 can stand for "no such field" because field numbers start at 1.
int buttonFieldNumber(const std::string& name)
{
    const FieldName* f = findButtonField(name);
    return f ? f->field : 0;
}

// The first character must be a letter, so a name can never be mistaken for a button number where
// either may be written.
bool validName(const std::string& n)
{
    if (n.empty() || !std::isalpha(static_cast<unsigned char>(n[0])))
        return false;
    return std::all_of(n.begin(), n.end(), [](char ch) {
        return std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_';
    });
}

// Splits "name=value" tokens and bare flags of a statement into given fields.
// allowed(name) tells whether the statement takes that field.
template <typename Allowed>
Given collectFields(Compiler& c, const Statement& s, Allowed allowed, std::vector<Token>* marks)
{
    // Tokens that are refused are reported and left out, so the rest of the statement still
    // compiles. Values stay as text here; parsing them is left to the caller, which knows their
    // types.
    Given g;
    std::set<std::string> seen;
    for (const Token& t : s.tokens) {
        if (t.text[0] == '@') {
            if (marks)
                marks->push_back(t);
            else
                c.error(t.line, "only buttons carry @ marks");
            continue;
        }
        // The first = splits the token, and later ones belong to the value. "hidden=" gives an
        // empty value and is not treated like the bare "hidden".
        std::size_t eq = t.text.find('=');
        std::string name = eq == std::string::npos ? t.text : t.text.substr(0, eq);
        std::string value = eq == std::string::npos ? "" : t.text.substr(eq + 1);
        int field = allowed(name);
        if (field == 0) {
            c.error(t.line, s.keyword + " has no field \"" + name + "\"");
            continue;
        }
        if (eq == std::string::npos) {
            const FieldName* f = findButtonField(name);
            // The bare form exists for the flags of a button: "hidden" equals "hidden=1". dim and
            // keyboard are not button fields, so they need a written value.
            if (!f || f->value != Value::Flag || s.keyword == "header") {
                c.error(t.line, "\"" + name + "\" needs a value (" + name + "=...)");
                continue;
            }
            value = "1";
        }
        // The name test catches a repeated field; the number test also catches two names for one
        // field, such as step and prompt. The first value stays in force.
        if (!seen.insert(name).second || g.count(field) != 0) {
            c.error(t.line, "field \"" + name + "\" is given twice");
            continue;
        }
        g[field] = {name, value, t.line};
    }
    return g;
}

// Turns one statement into a button line: marks first, then the plain fields with the defaults
// merged in, then the faces. The line is added even after an error, and the button count has gone
// up by then, so later buttons keep their numbers and one mistake does not set off false @NUMBER
// errors further down.
void compileButton(Compiler& c, const Statement& s)
{
    std::vector<Token> marks;
    Given g = collectFields(c, s, buttonFieldNumber, &marks);
    LayoutLine b;
    // A button line is written at full length, with 0 in the fields nobody set.
    b.count = kLayoutFieldCount;
    b.sourceLine = s.line;
    b.button = ++c.out.buttonCount;
    for (const Token& m : marks) {
        std::string label = m.text.substr(1);
        // @12 does not choose the number, it asserts it: when a button is added or removed further
        // up, the mismatch is reported here. A button may carry both a number mark and a name.
        if (auto n = parseInteger(label, 1, 32767)) {
            if (*n != b.button)
                c.error(m.line, "@" + label + " marks button " + label + ", but this is button " +
                                    std::to_string(b.button));
        } else if (!validName(label)) {
            c.error(m.line, "\"" + m.text + "\" is neither @NUMBER nor @name (letters, digits, - and _)");
        } else if (!b.name.empty()) {
            // Tested before the name is registered, so a surplus name does not enter the table.
            c.error(m.line, "a button has one name; this one is already @" + b.name);
        } else if (!c.names.emplace(label, b.button).second) {
            // emplace leaves an existing entry alone, so the lookup here gives the first button of
            // that name.
            c.error(m.line, "the name @" + label + " is already button " + std::to_string(c.names[label]));
        } else {
            b.name = label;
        }
    }
    // Fields written here take precedence over the defaults.
    Given all = c.defaults;
    // The merge goes by field number: a default step=5 gives way to prompt=3 on the button, as
    // both are field 24.
    for (const auto& [field, given] : g)
        all[field] = given;
    bool ok = true;
    // storeValue stands to the left of &&, so it still runs after a failure and further bad values
    // are reported in the same pass.
    for (const auto& [field, given] : all) {
        const FieldName* f = findButtonField(given.name);
        if (f->value != Value::Face)
            ok = storeValue(c, given.line, *f, given.text, b) && ok;
    }
    // After a bad value the kind or size may still be 0, so this test and the faces are skipped
    // rather than adding errors that only follow from the first.
    if (ok && b.field[0] >= kInstructionPanel)
        c.error(s.line, "kinds 100 and up are drawing instructions; write them as panel, frame or label");
    // Field 7 must come before 9, because disabled-face=auto copies the finished normal face.
    for (int field : {7, 9})
        if (ok && all.count(field))
            resolveFace(c, all[field].line, all[field].text, b, field == 9);
    c.out.lines.push_back(std::move(b));
}

// Checks the values of a "defaults" statement once, so a bad one is reported at its
// own line; faces are checked with each button, as they depend on its size and kind.
void compileDefaults(Compiler& c, const Statement& s)
{
    // The assignment drops the earlier set, so a "defaults" line without fields clears them.
    c.defaults = collectFields(c, s, buttonFieldNumber, nullptr);
    for (auto it = c.defaults.begin(); it != c.defaults.end();) {
        const FieldName* f = findButtonField(it->second.name);
        LayoutLine scratch;
        // The scratch line is there just to run the parser; the entry stays as text and is parsed
        // again for each button. A bad one is erased so that its error does not come back with
        // every button. erase returns the next position, hence the loop without a step of its own.
        if (f->value != Value::Face && !storeValue(c, it->second.line, *f, it->second.text, scratch))
            it = c.defaults.erase(it);
        else
            ++it;
    }
}

// Builds the line of a drawing instruction from its own fields; the defaults for buttons play no
// part. The lambda maps a name to its field number, or to 0 if the table entry does not take it,
// which collectFields reports.
void compileInstruction(Compiler& c, const Statement& s, const InstructionName& in)
{
    Given g = collectFields(
        c, s,
        [&](const std::string& n) {
            if (n == "col")
                return 2;
            if (n == "row")
                return 3;
            if (n == "w" && in.hasWidth)
                return 4;
            if (n == "h")
                return 5;
            if (n == "caption" && in.hasCaption)
                return 6;
            // Field 6 does double duty, caption for labels and dimming for panels, which works
            // because no instruction takes both.
            if (n == "dim" && in.hasDim)
                return kPanelUndimmedField;
            return 0;
        },
        nullptr);
    LayoutLine line;
    line.count = in.fieldCount;
    line.sourceLine = s.line;
    line.field[0] = in.kind;
    for (const auto& [field, given] : g) {
        if (in.hasDim && field == kPanelUndimmedField) {
            // The file keeps the exception: a panel that dims has no field 6, as before.
            FieldName f{given.name.c_str(), field, Value::Flag};
            // Source and file have opposite senses. dim=off is parsed as 0, stored as 1, and
            // lengthens the line to six fields; dim=on or a bad value leaves the line at five. The
            // scratch line keeps the parsed value out of the real one.
            LayoutLine dim;
            if (storeValue(c, given.line, f, given.text, dim) && dim.field[field - 1] == 0) {
                line.field[field - 1] = 1;
                line.count = field;
            }
            continue;
        }
        // Field 6 can only be a caption here, as dim was dealt with above. f borrows the name's
        // characters from g, which outlives the loop.
        FieldName f{given.name.c_str(), field, field == 6 ? Value::Caption : Value::Number};
        storeValue(c, given.line, f, given.text, line);
    }
    c.out.lines.push_back(std::move(line));
}

// Header fields: 1 focus, 2 and 3 wrap, 4 keyboard, 5 and 6 wheel, 7 background.
void compileHeader(Compiler& c, const Statement& s)
{
    // A second header is an error but is still read, so its own mistakes show up in the same run.
    if (c.headerSeen)
        c.error(s.line, "a layout has one header");
    c.headerSeen = true;
    Given g = collectFields(
        c, s,
        [](const std::string& n) {
            // No name maps to 3, because wrap sets header fields 2 and 3 together. These numbers
            // count from 1, while the indexes of h count from 0.
            return n == "focus"        ? 1
                   : n == "wrap"       ? 2
                   : n == "keyboard"   ? 4
                   : n == "wheel-up"   ? 5
                   : n == "wheel-down" ? 6
                   : n == "background" ? 7
                                       : 0;
        },
        nullptr);
    long* h = c.out.header;
    for (const auto& [field, given] : g) {
        const std::string& t = given.text;
        int line = given.line;
        switch (field) {
        case 1:
        case 5:
        // The button may be defined further down, so its text is kept for resolveReferences.
        case 6: c.references.push_back({field - 1, t, line}); break;
        case 2:
            if (t == "none" || t == "horizontal" || t == "vertical" || t == "both") {
                h[1] = t == "horizontal" || t == "both";
                h[2] = t == "vertical" || t == "both";
            } else {
                c.error(line, "wrap is none, horizontal, vertical or both");
            }
            break;
        case 4: {
            FieldName f{"keyboard", 4, Value::Flag};
            LayoutLine scratch;
            // Borrows the button flag parser: field 4 lands at index 3 of the scratch line, and
            // the header changes only if the value was good.
            if (storeValue(c, line, f, t, scratch))
                h[3] = scratch.field[3];
            break;
        }
        case 7:
            if (t == "none" || t == "tiles") {
                h[6] = t == "tiles";
            } else if (t.rfind("picture:", 0) == 0) {
                // Picture numbers start at 2 because 0 stands for none and 1 for tiles; picture:7
                // is stored as 7.
                if (auto n = parseInteger(t.substr(8), 2, 99))
                    h[6] = *n;
                else
                    c.error(line, "background picture numbers are 2 to 99 (jd02.dat to jd99.dat)");
            } else {
                c.error(line, "background is none, tiles or picture:N");
            }
            break;
        default: break;
        }
    }
}

// Must run after the last statement, when the names are complete. The leading @ is optional, so
// "@ok", "ok" and "3" are all valid forms. A number is not compared with the number of buttons
// here; checkHeader does that.
void resolveReferences(Compiler& c)
{
    for (const Compiler::Reference& r : c.references) {
        std::string t = r.text[0] == '@' ? r.text.substr(1) : r.text;
        if (auto n = parseInteger(t, 0, 32767)) {
            c.out.header[r.headerField] = *n;
        } else if (auto it = c.names.find(t); it != c.names.end()) {
            c.out.header[r.headerField] = it->second;
        } else {
            c.error(r.line, "no button is named @" + t);
        }
    }
}

// ---- Linter helpers -----------------------------------------------------------------------

constexpr unsigned kLevelMasks[5] = {0, 0xF, 0xFF, 0xFFF, 0xFFFF};

// Counts the levels from the size of the number: 2 is one deep, 0x12 two, 0x312 three. A zero
// digit below the top one still counts, so 0x102 is three deep.
int depthOf(long path) { return path == 0 ? 0 : path <= 0xF ? 1 : path <= 0xFF ? 2 : path <= 0xFFF ? 3 : 4; }

// A path whose levels below its top one are all named (no 0 digit inside it).
bool wellFormedPath(long path)
{
    // Walks from the top level down to level 1. 0x102 fails on its middle digit; 0 has no levels
    // and passes.
    for (int d = depthOf(path); d > 0; --d)
        if (((path >> (4 * (d - 1))) & 0xF) == 0)
            return false;
    return true;
}

struct Place {
    long column = 0, row = 0;
};

// Checks one layout and collects findings without changing it. The lists and maps point into
// layout.lines, so the layout must stay alive and unchanged meanwhile. checkMenus fills members,
// openers and relocated, which position and checkGeometry depend on.
struct Linter {
    const CompiledLayout& layout;
    const LintContext& context;
    std::vector<std::string> findings;
    std::vector<const LayoutLine*> buttons; // index = button number - 1

    // Menu paths: the buttons on each and the buttons that open each.
    std::map<long, std::vector<const LayoutLine*>> members, openers;
    std::map<long, bool> relocated;            // placed relative to the opener
    // A cache in the same order as members[path], so both are read with one index.
    std::map<long, std::vector<Place>> placed; // positions of a relocated level's members
    std::set<long> placing;                    // guards against menus that open themselves

    void report(const LayoutLine& l, const std::string& text)
    {
        std::string who;
        if (l.button != 0)
            who = "button " + std::to_string(l.button) + (l.name.empty() ? "" : " (@" + l.name + ")");
        else
            who = l.field[0] == kInstructionPanel          ? "panel"
                  : l.field[0] == kInstructionPanelFrame   ? "frame"
                  : l.field[0] == kInstructionLabel        ? "label"
                  : l.field[0] == kInstructionCentredLabel ? "centred label"
                                                           : "instruction " + std::to_string(l.field[0]);
        findings.push_back(layout.file + ":" + std::to_string(l.sourceLine) + ": " + who + ": " + text);
    }
    void reportLayout(const std::string& text) { findings.push_back(layout.file + ": " + text); }

    bool hasString(int n) const { return context.strings && base::hasText(*context.strings, n); }

    void checkString(const LayoutLine& l, const char* what, int number)
    {
        // Without a string table nothing is reported. hasString alone would be false then and
        // would flag every number.
        if (context.strings && !hasString(number))
            report(l,
                   std::string(what) + " string " + std::to_string(number) + " is not in the string table");
    }

    Place position(const LayoutLine& b);
    std::optional<std::vector<Place>> placeLevel(const LayoutLine& opener, long path, bool* fits);
    void checkGeometry(const LayoutLine& b);
    void checkButton(const LayoutLine& b);
    void checkValueControl(const LayoutLine& b);
    void checkInstruction(const LayoutLine& l);
    void checkMenus();
    void checkHeader();
};

bool insideGrid(long column, long row, long w, long h)
{
    // The far edges are exclusive: on a grid 84 wide, a button of width 4 at column 80 just fits.
    return column >= 0 && row >= 0 && column + w <= kGridColumns && row + h <= kGridRows;
}

// Where button b stands when its level is open: its home place, or for a level placed
// relative to its opener, the place given by the level's first opener.
Place Linter::position(const LayoutLine& b)
{
    long path = b.field[15];
    // An opener can itself stand in a relocated level, so position and placeLevel call each other
    // up the chain of menus. Meeting a path that is still being placed means the chain is a
    // circle; returning the home place ends the recursion.
    if (!relocated[path] || placing.count(path))
        return {b.field[1], b.field[2]};
    if (!placed.count(path)) {
        placing.insert(path);
        // front() is valid because a path is marked relocated only if it has an opener. An opener
        // with an offset is preferred to the first one.
        const LayoutLine* first = openers[path].front();
        for (const LayoutLine* o : openers[path])
            if (o->field[16] != 0) {
                first = o;
                break;
            }
        bool fits = false;
        auto level = placeLevel(*first, path, &fits);
        placing.erase(path);
        std::vector<Place> homes;
        for (const LayoutLine* m : members[path])
            homes.push_back({m->field[1], m->field[2]});
        // If no candidate fits, the members fall back to their home places, so menus opened from
        // them still get a parent position. checkMenus reports the misfit itself.
        placed[path] = fits ? *level : homes;
    }
    const std::vector<const LayoutLine*>& m = members[path];
    for (std::size_t i = 0; i < m.size(); ++i)
        if (m[i] == &b)
            return placed[path][i];
    return {b.field[1], b.field[2]};
}

// Places the members of `path` for `opener` by the first candidate that keeps them all
// on the grid; *fits tells whether one did.
std::optional<std::vector<Place>> Linter::placeLevel(const LayoutLine& opener, long path, bool* fits)
{
    // Column and row of the members count from the opener here, and the candidates take off
    // nothing, the rows, the columns, then both. With offset 302, the opener at 10,20 and a member
    // at 1,0, the tries are 11,20, then 11,18, then 8,20, then 8,18.
    long offset = opener.field[16];
    long c = offset / 100, r = offset % 100;
    Place parent = position(opener);
    const long candidates[4][2] = {{0, 0}, {0, r}, {c, 0}, {c, r}};
    std::vector<Place> result;
    for (const auto& cand : candidates) {
        result.clear();
        bool all = true;
        for (const LayoutLine* m : members[path]) {
            Place p{parent.column + m->field[1] - cand[0], parent.row + m->field[2] - cand[1]};
            // The level moves as one block: a single member off the grid rules out the candidate
            // for the rest as well.
            all = all && insideGrid(p.column, p.row, m->field[3], m->field[4]);
            result.push_back(p);
        }
        if (all) {
            *fits = true;
            return result;
        }
    }
    *fits = false;
    // result now holds the places of the last candidate tried, so a caller has to look at *fits
    // before using them.
    return result;
}

void Linter::checkGeometry(const LayoutLine& b)
{
    long w = b.field[3], h = b.field[4];
    // An empty size ends the check, since the last cell in the message below would lie before the
    // first.
    if (w < 1 || h < 1) {
        report(b, "its size " + std::to_string(w) + " x " + std::to_string(h) + " covers no cell");
        return;
    }
    // Members of a relocated level hold distances from their opener, not grid cells, so checkMenus
    // tests them by their placement instead. For column 82 and width 4 the message says 82 to 85.
    if (!relocated[b.field[15]] && !insideGrid(b.field[1], b.field[2], w, h))
        report(b, "cells " + std::to_string(b.field[1]) + "," + std::to_string(b.field[2]) + " to " +
                      std::to_string(b.field[1] + w - 1) + "," + std::to_string(b.field[2] + h - 1) +
                      " leave the 84 x 64 grid");
}

void Linter::checkValueControl(const LayoutLine& b)
{
    long valueKind = b.field[20], max1 = b.field[21], max2 = b.field[22], w = b.field[3], h = b.field[4];
    if (valueKind < 1 || valueKind > 9) {
        report(b, "value kind " + std::to_string(valueKind) + " is not one of 1 to 9");
        return;
    }
    // across and upDown say along which axes the value kind tracks the pointer; kinds 5 and 9 use
    // both. By the face formula, 12 * 1 - 12 = 0, an axis of one cell has no length to move along.
    bool across = valueKind == 1 || valueKind == 3 || valueKind == 5 || valueKind == 6 || valueKind == 8 ||
                  valueKind == 9;
    bool upDown = valueKind == 2 || valueKind == 4 || valueKind == 5 || valueKind == 7 || valueKind == 9;
    if (across && w < 2)
        report(b, "a one-cell track: its pointer axis needs a width of at least 2 cells");
    if (upDown && h < 2)
        report(b, "a one-cell track: its pointer axis needs a height of at least 2 cells");
    if (max1 < 1)
        report(b, "maximum 1 is " + std::to_string(max1) + ": the thumb position divides by it");
    // Maximum 2 is tested for these kinds only; for the others it may stay 0.
    bool twoValues = valueKind == 5 || valueKind == 6 || valueKind == 8 || valueKind == 9;
    if (twoValues && max2 < 1)
        report(b, "maximum 2 is " + std::to_string(max2) + ": value kind " + std::to_string(valueKind) +
                      " then draws no thumb");
    if (valueKind == 7 && b.field[25] < 1)
        report(b, "a scroll bar needs a span of at least 1 visible item");
    if (b.field[23] < 0)
        report(b, "a negative step");
}

void Linter::checkButton(const LayoutLine& b)
{
    // An unknown kind ends the checks, as the meaning of fields 21 to 26 and the surface of the
    // faces depend on it.
    long kind = b.field[0];
    if (kind < 1 || kind > 12) {
        report(b, "unknown button kind " + std::to_string(kind) + " (kinds are 1 to 12)");
        return;
    }
    checkGeometry(b);
    // The field holds the string number less 1000, so 42 is looked up as string 1042. 0 means no
    // caption and is not looked up.
    if (b.field[5] < 0)
        report(b, "a negative caption number");
    else if (b.field[5] != 0)
        checkString(b, "caption", kCaptionBase + int(b.field[5]));
    if (b.field[27] < 0)
        report(b, "a negative hint number");
    else if (b.field[27] != 0)
        checkString(b, "hint", kHintBase + int(b.field[27]));
    if (b.field[10] < 0 || b.field[10] > 255)
        report(b, "radio group " + std::to_string(b.field[10]) + " is not 0 to 255");
    if (b.field[17] < 0 || b.field[17] > 254)
        report(b, "shortcut key code " + std::to_string(b.field[17]) + " is not 0 to 254");
    if (b.field[16] < 0)
        report(b, "a negative submenu offset");
    if (kind == 11) {
        checkValueControl(b);
    } else if (kind == 12) {
        // For a text field this is a prompt number, not a step: prompt 3 needs string 483, and
        // string 9 as well. 0 needs neither.
        long p = b.field[23];
        if (p < 0)
            report(b, "a negative prompt number");
        if (p > 0) {
            checkString(b, "prompt", 480 + int(p));
            checkString(b, "prompt ending", 9);
        }
        // With value kind 1 the two maxima are the ends of the accepted range; equal ends leave
        // one value and pass.
        if (b.field[20] == 1 && b.field[21] > b.field[22])
            report(b, "the accepted range " + std::to_string(b.field[21]) + " to " +
                          std::to_string(b.field[22]) + " is empty");
    } else {
        // Stops at the first field that is set, so a button gets one finding for the whole group.
        for (int f : {21, 22, 23, 24, 25, 26})
            if (b.field[f - 1] != 0) {
                report(b, "field " + std::to_string(f) +
                              " (value kind, maxima, step, jump, span) is set on a button that is not a "
                              "value control or text field");
                break;
            }
    }
    // Faces: a picture of the face-area size inside the surface it is cut from.
    if (kind <= 11) {
        // Must stay the same formula as in resolveFace. The test also covers coordinates written
        // as x,y and layouts read back from a file.
        long faceH = 12 * b.field[4] - 12, faceW = squareFaceKind(kind) ? faceH : 12 * b.field[3] - 12;
        for (bool disabled : {false, true}) {
            long x = b.field[disabled ? 8 : 6], y = b.field[disabled ? 9 : 7];
            if (disabled && x == 0 && y == 0)
                continue;
            bool parts = facesFromParts(kind, disabled);
            long sw = parts ? parts::kPartsWidth : 1024, sh = parts ? parts::kPartsHeight : 768;
            if (x < 0 || y < 0 || x + faceW > sw || y + faceH > sh)
                report(b, std::string(disabled ? "the disabled face" : "the face") + " at " +
                              std::to_string(x) + "," + std::to_string(y) + " (" + std::to_string(faceW) +
                              " x " + std::to_string(faceH) + ") leaves the " +
                              (parts ? "parts picture" : "button-face surface"));
        }
    }
}

void Linter::checkInstruction(const LayoutLine& l)
{
    long kind = l.field[0], column = l.field[1], row = l.field[2], w = l.field[3], h = l.field[4];
    if (kind == kInstructionPanel || kind == kInstructionPanelFrame) {
        if (w < 1 || h < 1 || !insideGrid(column, row, w, h))
            report(l, "the rectangle " + std::to_string(column) + "," + std::to_string(row) + " size " +
                          std::to_string(w) + " x " + std::to_string(h) + " is empty or leaves the grid");
        // The compiler writes 0 or 1 here; another value can come in with a layout read from a
        // file.
        if (long dim = l.field[kPanelUndimmedField - 1]; kind == kInstructionPanel && dim != 0 && dim != 1)
            report(l, "the dimming field is " + std::to_string(dim) + ", not 0 (dim) or 1 (dim=off)");
    } else if (kind == kInstructionLabel || kind == kInstructionCentredLabel) {
        // A plain label has no width, so a span of one cell is tested. A height of 0 is allowed
        // and counts as one row.
        long span = kind == kInstructionCentredLabel ? w : 1;
        if (span < 1 || h < 0 || !insideGrid(column, row, span, std::max(1L, h)))
            report(l, "its place " + std::to_string(column) + "," + std::to_string(row) + " leaves the grid");
        if (l.field[5] <= 0)
            report(l, "a label without a caption");
        else
            checkString(l, "caption", kCaptionBase + int(l.field[5]));
    } else {
        report(l, "unknown drawing instruction kind " + std::to_string(kind) + " (the loader skips it)");
    }
}

// The order of the loops matters: members and openers are gathered first, then relocated is
// settled for each opened path, and placements come last, because placing a level asks position
// where its opener stands, which reads relocated for the opener's own level.
void Linter::checkMenus()
{
    for (const LayoutLine* b : buttons) {
        if (b->field[15] != 0)
            members[b->field[15]].push_back(b);
        if (b->field[14] != 0)
            openers[b->field[14]].push_back(b);
    }
    // The range is tested before wellFormedPath, which looks at the lowest four digits and would
    // miss what lies above them.
    for (const LayoutLine* b : buttons)
        for (int f : {15, 16})
            if (long path = b->field[f - 1]; path < 0 || path > 0xFFFF || !wellFormedPath(path))
                report(*b, std::string(f == 15 ? "submenu" : "menu") + " path " + std::to_string(path) +
                               " is not a path of levels 1 to 15 each");
    for (const auto& [path, list] : openers) {
        if (!members.count(path))
            report(*list.front(), "its submenu " + std::to_string(path) + " holds no button");
        bool withOffset = false, without = false;
        for (const LayoutLine* o : list) {
            // An offset counts as moving the submenu only if the opener is at another depth: a
            // button of menu 2 that opens 0x12 goes from depth 1 to 2. At equal depth the opener
            // is counted as having no offset.
            bool moves = o->field[16] != 0 && depthOf(o->field[15]) != depthOf(path);
            (moves ? withOffset : without) = true;
        }
        relocated[path] = withOffset;
        if (withOffset && without)
            report(*list.front(),
                   "submenu " + std::to_string(path) + " is opened both with and without a placement offset");
    }
    for (const auto& [path, list] : members) {
        if (!openers.count(path))
            report(*list.front(), "no button opens its menu " + std::to_string(path));
        // The parent is the path cut to the levels above: 0x312 has depth 3, and the mask 0xFF
        // leaves 0x12. Malformed paths are passed over, as they were reported above.
        int d = depthOf(path);
        if (d >= 2 && wellFormedPath(path) && !members.count(path & kLevelMasks[d - 1]))
            report(*list.front(), "its menu " + std::to_string(path) + " has no parent level " +
                                      std::to_string(path & kLevelMasks[d - 1]));
    }
    for (const auto& [path, list] : openers)
        for (const LayoutLine* o : list) {
            if (!relocated[path] || !members.count(path) || o->field[16] == 0)
                continue;
            // Tried for each opener that has an offset, because position places the level by one
            // opener only and the others may stand elsewhere.
            bool fits = false;
            placeLevel(*o, path, &fits);
            if (!fits)
                report(*o, "no placement of its submenu " + std::to_string(path) + " (offset " +
                               std::to_string(o->field[16] / 100) + "," + std::to_string(o->field[16] % 100) +
                               ") keeps every button on the grid");
        }
}

void Linter::checkHeader()
{
    const long* h = layout.header;
    const std::pair<int, const char*> buttonFields[] = {
        {0, "initial focus"}, {4, "wheel-up button"}, {5, "wheel-down button"}};
    // 0 is accepted as well as the numbers of existing buttons.
    for (const auto& [i, name] : buttonFields)
        if (h[i] < 0 || h[i] > layout.buttonCount)
            reportLayout(std::string("the ") + name + " " + std::to_string(h[i]) + " is not a button");
    for (int i : {1, 2, 3})
        if ((h[i] & 0xFF) > 1)
            reportLayout("header field " + std::to_string(i + 1) + " is a flag, 0 or 1");
    if (h[6] < 0 || h[6] > 99) {
        reportLayout("background " + std::to_string(h[6]) + " is not 0, 1 or a picture 2 to 99");
    } else if (h[6] >= 2 && !context.dataFolder.empty()) {
        // The range test above keeps the number to two digits, so the name fits with room to
        // spare: 7 gives "jd07.dat".
        char name[16];
        std::snprintf(name, sizeof name, "jd%02ld.dat", h[6]);
        if (!std::filesystem::exists(context.dataFolder / name))
            reportLayout(std::string("its background picture ") + name + " is not in the data folder");
    }
    if (layout.buttonCount > kLayoutButtonLimit)
        reportLayout(std::to_string(layout.buttonCount) + " buttons; a layout holds at most " +
                     std::to_string(kLayoutButtonLimit));
}

} // namespace

// Compiles the source in one pass, then resolves the header's button references. errors is added
// to, not cleared, so success is judged by comparing its size with that at entry, and one list can
// serve several sources. out is reset first and is filled as far as possible even when the result
// is false.
bool compileLayoutSource(std::string_view source, const std::string& fileName, CompiledLayout& out,
                         std::vector<std::string>& errors)
{
    out = CompiledLayout{};
    out.file = fileName;
    std::size_t before = errors.size();
    Compiler c{fileName, errors, out};
    // 0 if the file name is not of the form tmNN.txt; the number in a "layout" statement is then
    // not compared with anything.
    int number = layoutNumberOfSource(fileName);
    for (const Statement& s : splitStatements(source, c)) {
        if (s.keyword == "button") {
            compileButton(c, s);
        } else if (s.keyword == "header") {
            compileHeader(c, s);
        } else if (s.keyword == "defaults") {
            compileDefaults(c, s);
        } else if (s.keyword == "layout") {
            std::optional<long> n =
                s.tokens.size() == 1 ? parseInteger(s.tokens[0].text, 1, 99) : std::nullopt;
            if (!n)
                c.error(s.line, "\"layout\" takes the layout number, 1 to 99");
            else if (number != 0 && *n != number)
                c.error(s.line, "layout " + std::to_string(*n) + " in a file named for layout " +
                                    std::to_string(number));
        } else {
            const InstructionName* in = nullptr;
            for (const InstructionName& i : kInstructions)
                if (s.keyword == i.keyword)
                    in = &i;
            if (in)
                compileInstruction(c, s, *in);
            else
                c.error(s.line, "unknown item \"" + s.keyword +
                                    "\" (header, defaults, button, panel, frame, label, centred-label)");
        }
    }
    resolveReferences(c);
    if (out.buttonCount > kLayoutButtonLimit)
        c.error(1, std::to_string(out.buttonCount) + " buttons; a layout holds at most " +
                       std::to_string(kLayoutButtonLimit));
    return errors.size() == before;
}

// Writes the header with commas, then each line with TABs, cut at its own count, so instructions
// come out shorter than buttons. Button names and source lines are not part of the format and are
// lost here.
std::string writeLayoutFile(const CompiledLayout& layout)
{
    std::string s;
    for (int i = 0; i < kHeaderFieldCount; ++i)
        s += (i ? "," : "") + std::to_string(layout.header[i]);
    s += "\r\n";
    for (const LayoutLine& l : layout.lines) {
        for (int i = 0; i < l.count; ++i)
            s += (i ? "\t" : "") + std::to_string(l.field[i]);
        s += "\r\n";
    }
    return s;
}

CompiledLayout readLayoutFile(std::string_view bytes, const std::string& fileName)
{
    CompiledLayout layout;
    layout.file = fileName;
    std::size_t pos = 0;
    int lineNo = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The header is taken before the test for an empty line, so an empty first line is read as
        // a header and does not end the file.
        if (++lineNo == 1) {
            base::Fields h = base::parseFields(line, ',', kHeaderFieldCount);
            std::copy(h.value, h.value + kHeaderFieldCount, layout.header);
            continue;
        }
        if (line.empty())
            break;
        base::Fields f = base::parseFields(line, '\t', kLayoutFieldCount);
        LayoutLine l;
        std::copy(f.value, f.value + kLayoutFieldCount, l.field);
        l.count = f.count;
        l.sourceLine = lineNo;
        // Buttons are numbered in file order, just as compileButton numbers them, so the header's
        // button numbers mean the same buttons.
        if (l.field[0] < kInstructionPanel)
            l.button = ++layout.buttonCount;
        layout.lines.push_back(l);
    }
    return layout;
}

// "tm07.txt" gives 7. The match is case-sensitive, a folder in front does not matter, and other
// names give 0. The size test comes first, so the character positions used after it exist.
int layoutNumberOfSource(const std::filesystem::path& file)
{
    std::string name = file.filename().string();
    if (name.size() != 8 || name.compare(0, 2, "tm") != 0 || name.compare(4, 4, ".txt") != 0 ||
        !std::isdigit(static_cast<unsigned char>(name[2])) ||
        !std::isdigit(static_cast<unsigned char>(name[3])))
        return 0;
    return (name[2] - '0') * 10 + (name[3] - '0');
}

// The button list must be filled before checkMenus walks it, and checkMenus must run before
// checkButton, whose geometry test asks which levels are relocated. Findings therefore come in the
// order header, menus, then the lines of the layout.
std::vector<std::string> lintLayout(const CompiledLayout& layout, const LintContext& context)
{
    Linter l{layout, context, {}, {}, {}, {}, {}, {}, {}};
    for (const LayoutLine& line : layout.lines)
        if (line.button != 0)
            l.buttons.push_back(&line);
    l.checkHeader();
    l.checkMenus();
    for (const LayoutLine& line : layout.lines) {
        if (line.button != 0)
            l.checkButton(line);
        else
            l.checkInstruction(line);
    }
    return l.findings;
}

} // namespace ui
