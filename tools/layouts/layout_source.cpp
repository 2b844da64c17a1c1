// The layout source compiler and the layout file writer. The source names every field;
// the file is the positional format the widget layer loads, and what the compiler
// writes is read back through the widget layer's own reader before it is accepted.
#include "layouts/layout_source.h"

#include "platform/key_names.h"
#include "ui/parts_regions.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>

namespace layouts {

namespace {

using ui::faceFromParts;
using ui::kCaptionBase;
using ui::kHintBase;
using ui::kInstructionCentredLabel;
using ui::kInstructionLabel;
using ui::kInstructionPanel;
using ui::kInstructionPanelFrame;
using ui::kInstructionTitle;
using ui::kLayoutButtonLimit;
using ui::kLayoutFieldCount;
using ui::kPanelUndimmedField;
using ui::hasSquareFace;
namespace parts = ui::parts;

// ---- Source statements ------------------------------------------------------------------

struct Token {
    // Not empty: splitStatements drops empty pieces, and collectFields reads the first character
    // without a test.
    std::string text;
    int line = 0;
};

struct Statement {
    std::string keyword;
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

// Ties a source name to a field and to the way its text is parsed. The name is a borrowed pointer;
// compileInstruction points it at a string in its own map, so such an entry must not outlive that
// map.
struct FieldName {
    const char* name;
    int field; // 1-based field number in the file
    Value value;
};

// The step and prompt names share field 24, so a field has to be looked up by the name that was
// written, not by its number. The two face entries each fill the next field too, 7 and 8 or 9 and
// 10, which is why 8 and 10 have no name.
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
    // The count decides how many fields writeLines puts out, so a field beyond it would be lost;
    // compileInstruction raises it for an undimmed panel.
    int fieldCount; // fields written
    bool hasWidth, hasCaption;
    bool hasDim; // takes dim=on|off
};

// Both spellings of the centred label give the same kind. The kind constants come from the widget
// layer, so the source words can change without touching the file format.
constexpr InstructionName kInstructions[] = {
    {"panel", kInstructionPanel, 5, true, false, true},
    {"frame", kInstructionPanelFrame, 5, true, false, false},
    {"label", kInstructionLabel, 6, false, true, false},
    {"centred-label", kInstructionCentredLabel, 6, true, true, false},
    {"centered-label", kInstructionCentredLabel, 6, true, true, false},
    {"title", kInstructionTitle, 6, true, true, false},
};

// Names of the parts-surface pictures a face can name.
constexpr const char* kIconNames[] = {"left",  "right", "up",   "down", "plus", "minus", "close", "check",
                                      "first", "last",  "play", "stop", "undo", "redo",  "heart", "star"};
// A name's place in these two lists is the index handed to parts::stripFace or parts::iconFace, so
// the order must follow the parts surface. The assertions below compare the lengths, not the
// order.
constexpr const char* kStripNames[] = {"box", "box-checked", "radio", "radio-on", "bullet", "arrow"};
static_assert(std::size(kIconNames) == parts::kIconCount);
static_assert(std::size(kStripNames) == parts::kStripCount);

// A field value as written, before defaults and name resolution.
struct GivenValue {
    // The name is kept beside the field number because field 24 can be written as step or prompt,
    // and because errors quote the word used in the source.
    std::string name; // the field's name in the source
    std::string text; // the value
    int line = 0;     // source line of the value
};
using Given = std::map<int, GivenValue>; // by field number

// State carried from statement to statement during one compilation. Errors are collected instead
// of ending the run, so one pass can report several; the errors and the output belong to the
// caller.
struct Compiler {
    std::string file;
    std::vector<std::string>& errors;
    CompiledLayout& out;

    bool headerSeen = false;
    int headerLine = 1;                    // source line of the header, 1 without one
    Given defaults = {};                   // button fields in force from the last "defaults"
    std::map<std::string, int> names = {}; // symbolic name -> button number
    // The header may name buttons that come later in the source, so its text is kept here until
    // all statements have been read.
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

// Carriage returns are not spaces here; splitStatements strips them from line ends itself.
bool isSpace(char c) { return c == ' ' || c == '\t'; }

std::vector<Statement> splitStatements(std::string_view source, Compiler& c)
{
    std::vector<Statement> statements;
    int lineNo = 0;
    std::size_t pos = 0;
    // The <= lets a last line without a newline through. After a final newline it gives one more,
    // empty line, which is skipped; pos then passes the size and the loop ends.
    while (pos <= source.size()) {
        std::size_t end = source.find('\n', pos);
        if (end == std::string_view::npos)
            end = source.size();
        std::string_view line = source.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // A # starts a comment anywhere in a line, even in the middle of a value, so no value can
        // contain one.
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        // Removing the carriage return along with trailing blanks lets files with either kind of
        // line ending compile alike.
        while (!line.empty() && (isSpace(line.back()) || line.back() == '\r'))
            line.remove_suffix(1);
        // Blank and comment lines do not end an item: an indented line after them still continues
        // the statement before them.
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
            // Tokens carry the number of the line they stand on, so an error in a continued item
            // points at the right line and not at the item's first.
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
        // There is at least one token here: the line is not empty and its last character is
        // neither a blank nor a carriage return.
        Statement s{tokens.front().text, lineNo, {}};
        s.tokens.assign(tokens.begin() + 1, tokens.end());
        statements.push_back(std::move(s));
    }
    return statements;
}

// ---- Values -------------------------------------------------------------------------------

std::optional<long> parseInteger(const std::string& t, long low, long high)
{
    // Shared by nearly all value parsers. The whole text has to be an optional minus and decimal
    // digits: a plus sign, a blank or any trailing character is refused. The limits are inclusive,
    // and leading zeros are allowed, so 007 is 7.
    if (t.empty() || t.size() > 10)
        return std::nullopt;
    std::size_t i = t[0] == '-' ? 1 : 0;
    // A lone minus sign has no digits and is refused.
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

std::optional<long> parsePath(const std::string& t)
{
    if (t == "0" || t == "none")
        return 0;
    // The digits are taken as the stored value, so 0x12 is the same path as 2.1, with level 1
    // last. The size limit of 6 leaves four digits, one per level. A zero inside, as in 0x102, is
    // accepted here and reported by the linter.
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
    // The <= makes a trailing dot yield one more, empty part, which parseInteger refuses; an empty
    // text is refused the same way.
    while (start <= t.size()) {
        std::size_t dot = t.find('.', start);
        if (dot == std::string::npos)
            dot = t.size();
        auto digit = parseInteger(t.substr(start, dot - start), 1, 15);
        // Level digits are 1 to 15, as 0 would read as the end of the path. The level test refuses
        // a fifth part, which would not fit in 16 bits.
        if (!digit || level == 4)
            return std::nullopt;
        // Puts each level four bits above the one before: for 2.1, 2 goes to the lowest digit and
        // 1 is shifted by 4, giving 0x12, or 18.
        v |= *digit << (4 * level++);
        start = dot + 1;
    }
    return v;
}

std::optional<long> parseOffset(const std::string& t)
{
    std::size_t comma = t.find(',');
    // Without a comma the text is the packed number itself, so 320 means the same as 3,20.
    if (comma == std::string::npos)
        return parseInteger(t, 0, 32767);
    auto columns = parseInteger(t.substr(0, comma), 0, 327);
    auto rows = parseInteger(t.substr(comma + 1), 0, 99);
    // The two ranges alone would let 327,99 through; the sum has to fit a signed 16-bit field, so
    // 327,67 is the largest pair with 327 columns.
    if (!columns || !rows || *columns * 100 + *rows > 32767)
        return std::nullopt;
    return *columns * 100 + *rows;
}

std::optional<long> parseKey(const std::string& t)
{
    // Answered before the lookup, where a result of 0 stands for an unknown name; "none" would
    // otherwise be an error.
    if (t == "none")
        return 0;
    if (t == "<")
        return 188;
    if (t == ">")
        return 190;
    int vk = platform::virtualKeyByName(t);
    return vk != 0 ? std::optional<long>(vk) : std::nullopt;
}

std::optional<std::pair<long, long>> parsePair(const std::string& t)
{
    // Splits at the first comma. A second one stays in the y text, where parseInteger refuses it.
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

// Resolves a face value of a button whose other fields are known. disabled: the
// disabled-face field (which also accepts "grey" and "auto").
bool resolveFace(Compiler& c, int line, const std::string& t, LayoutLine& b, bool disabled)
{
    // The kind, size and cell must already be stored in b, which is why compileButton resolves
    // faces after all other fields.
    long kind = b.field[0], w = b.field[3], h = b.field[4];
    int faceH = int(12 * h - 12), faceW = int(hasSquareFace(kind) ? faceH : 12 * w - 12);
    // Points at the x field; y is the one after it. The work below ends in these two fields alone,
    // as the picture's size follows from the button's own.
    long* xy = &b.field[disabled ? 8 : 6];
    // Explicit coordinates come first and are accepted for all kinds. They are not tested against
    // the surface here; the linter's checkButton does that.
    if (auto pair = parsePair(t)) {
        xy[0] = pair->first;
        xy[1] = pair->second;
        return true;
    }
    if (disabled && t == "grey") {
        xy[0] = xy[1] = 0;
        return true;
    }
    if (disabled && t == "auto") {
        // The second argument is false on purpose: what matters is where the normal face comes
        // from, since the disabled picture is found by moving down from it.
        if (!faceFromParts(kind, false)) {
            c.error(line, "disabled-face=auto needs a face from the parts picture (kinds 1 to 4)");
            return false;
        }
        // Reads the normal face already stored in b, so field 7 has to be resolved before field 9.
        xy[0] = b.field[6];
        xy[1] = b.field[7] + parts::kDisabledFaceOffset;
        return true;
    }
    if (t == "at-button") {
        // The face lies on the button-face surface at the button's own screen place.
        xy[0] = 12 * b.field[1] + 14;
        xy[1] = 12 * b.field[2] + 6;
        return true;
    }
    // All names below this point are pictures of the parts surface, so a kind that cuts this face
    // from the other surface cannot use them.
    if (!faceFromParts(kind, disabled)) {
        c.error(line, "a named face is a picture of the parts surface; kind " + std::to_string(kind) +
                          " takes this face from the button-face surface (use x,y or at-button)");
        return false;
    }
    parts::Region r{};
    if (t == "plain") {
        // Face heights 12 to 36 are buttons 2 to 4 cells high, since 12 * 4 - 12 is 36. A width of
        // 61 cells gives a face 720 wide.
        if (faceH < 12 || faceH > 36 || faceW < 1 || faceW > parts::kFacePlain.width) {
            c.error(line, "face=plain fits buttons 2 to 4 cells high and up to 61 wide");
            return false;
        }
        r = {0, parts::plainFaceY(faceH), faceW, faceH};
    } else if (t.rfind("icon:", 0) == 0 || t.rfind("strip:", 0) == 0) {
        // The first letter is enough to tell the prefixes apart here; they are 5 and 6 characters
        // long including the colon.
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
        // A kind with a square face passes this by itself, as its face width was set to the
        // height; other kinds need equal width and height in cells.
        if (icon && faceW != faceH) {
            c.error(line, "an icon face is square: give the button equal width and height");
            return false;
        }
        if (!icon && !hasSquareFace(kind)) {
            c.error(line, "strips are the left pieces of kinds 4, 7 and 10");
            return false;
        }
        r = icon ? parts::iconFace(index, faceH) : parts::stripFace(index, faceH);
    } else if (t.rfind("garment:", 0) == 0) {
        auto n = parseInteger(t.substr(8), 1, parts::kGarmentFaceCount);
        if (!n) {
            c.error(line, "garment faces are garment:1 to garment:12");
            return false;
        }
        if (faceH != parts::kGarmentFaceHeight || faceW > parts::kGarmentFaceWidth || hasSquareFace(kind)) {
            c.error(line, "a garment face fits buttons 3 cells high and up to 12 wide (kinds 1 to 3)");
            return false;
        }
        r = parts::garmentFace(int(*n));
    } else {
        c.error(line, "a face is x,y, plain, icon:NAME, strip:NAME, garment:N or at-button, not \"" + t + "\"");
        return false;
    }
    // The named forms describe the normal picture, so for a disabled face the region is moved to
    // its disabled counterpart.
    if (disabled)
        r = parts::disabledFace(r);
    xy[0] = r.x;
    xy[1] = r.y;
    return true;
}

// Stores a non-face value into its field; false with an error for a bad value.
bool storeValue(Compiler& c, int line, const FieldName& f, const std::string& t, LayoutLine& out)
{
    // Stays empty when the text cannot be parsed, and the test after the switch turns that into
    // one error naming what was expected.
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
        // A caption of 1005 passes the range test and is stored as 5. The zero meaning no string
        // is handled apart, because subtracting the base from it would make it negative.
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
    // Returns without an error message, so callers have to sort out faces before calling.
    case Value::Face: return false; // resolved once the button is complete
    }
    if (!v) {
        c.error(line, std::string(f.name) + "=" + t + ": expected " + expected);
        return false;
    }
    out.field[f.field - 1] = *v;
    return true;
}

const FieldName* findButtonField(const std::string& name)
{
    // Names have to match exactly, including case.
    for (const FieldName& f : kButtonFields)
        if (name == f.name)
            return &f;
    return nullptr;
}

int buttonFieldNumber(const std::string& name)
{
    // Returning 0 for an unknown name fits the contract of collectFields, where an allowed
    // function answers 0 for a field the statement does not take.
    const FieldName* f = findButtonField(name);
    return f ? f->field : 0;
}

bool validName(const std::string& n)
{
    // The first character must be a letter, so a name cannot be mistaken for a button number in a
    // mark or a header reference. The casts are needed because the character tests are undefined
    // for negative char values.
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
    Given g;
    std::set<std::string> seen;
    for (const Token& t : s.tokens) {
        if (t.text[0] == '@') {
            // A null marks pointer is how a caller says that its statement takes no @ marks.
            if (marks)
                marks->push_back(t);
            else
                c.error(t.line, "only buttons carry @ marks");
            continue;
        }
        // Splits at the first equals sign; a later one stays in the value.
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
            // A bare word means 1 for the flags of the button table. The dim field is not in that
            // table, so a panel has to write dim=on or dim=off.
            if (!f || f->value != Value::Flag || s.keyword == "header") {
                c.error(t.line, "\"" + name + "\" needs a value (" + name + "=...)");
                continue;
            }
            value = "1";
        }
        // The second test catches two names for one field: step and prompt in the same statement
        // both give field 24, and the later one is refused.
        if (!seen.insert(name).second || g.count(field) != 0) {
            c.error(t.line, "field \"" + name + "\" is given twice");
            continue;
        }
        g[field] = {name, value, t.line};
    }
    return g;
}

void compileButton(Compiler& c, const Statement& s)
{
    std::vector<Token> marks;
    Given g = collectFields(c, s, buttonFieldNumber, &marks);
    LayoutLine b;
    b.count = kLayoutFieldCount;
    b.sourceLine = s.line;
    // Numbers follow source order from 1. The count goes up before anything can fail, so an error
    // in one button does not shift the numbers of those after it.
    b.button = ++c.out.buttonCount;
    for (const Token& m : marks) {
        std::string label = m.text.substr(1);
        // A numeric mark is an assertion, not a name: @12 is an error unless this is the twelfth
        // button, which shows when a button was inserted or removed above it.
        if (auto n = parseInteger(label, 1, 32767)) {
            if (*n != b.button)
                c.error(m.line, "@" + label + " marks button " + label + ", but this is button " +
                                    std::to_string(b.button));
        } else if (!validName(label)) {
            c.error(m.line, "\"" + m.text + "\" is neither @NUMBER nor @name (letters, digits, - and _)");
        } else if (!b.name.empty()) {
            // The name is registered in the same step that tests for a duplicate. On a clash the
            // first button keeps it.
            c.error(m.line, "a button has one name; this one is already @" + b.name);
        } else if (!c.names.emplace(label, b.button).second) {
            c.error(m.line, "the name @" + label + " is already button " + std::to_string(c.names[label]));
        } else {
            b.name = label;
        }
    }
    // Fields written here take precedence over the defaults.
    Given all = c.defaults;
    for (const auto& [field, given] : g)
        all[field] = given;
    bool ok = true;
    // First pass: everything except faces. The store call stands before && ok so that it still
    // runs after a failure and all bad values get reported.
    for (const auto& [field, given] : all) {
        const FieldName* f = findButtonField(given.name);
        if (f->value != Value::Face)
            ok = storeValue(c, given.line, *f, given.text, b) && ok;
    }
    if (ok && b.field[0] >= kInstructionPanel)
        c.error(s.line, "kinds 100 and up are drawing instructions; write them as panel, frame or label");
    // Second pass: faces need the complete button, and field 7 goes first because
    // disabled-face=auto reads its result. After a bad value they are skipped, since a wrong size
    // or kind would cause misleading errors.
    for (int field : {7, 9})
        if (ok && all.count(field))
            resolveFace(c, all[field].line, all[field].text, b, field == 9);
    // The button is added even after errors, which keeps the line list in step with the button
    // numbers.
    c.out.lines.push_back(std::move(b));
}

// Checks the values of a "defaults" statement once, so a bad one is reported at its
// own line; faces are checked with each button, as they depend on its size and kind.
void compileDefaults(Compiler& c, const Statement& s)
{
    // Replaces the earlier defaults as a whole instead of adding to them, so a bare "defaults"
    // line clears them all.
    c.defaults = collectFields(c, s, buttonFieldNumber, nullptr);
    for (auto it = c.defaults.begin(); it != c.defaults.end();) {
        const FieldName* f = findButtonField(it->second.name);
        LayoutLine scratch;
        // The scratch line takes the value and is thrown away. A bad entry is erased so that the
        // buttons that follow do not repeat the same error; erase returns the next position, so
        // the loop advances in one branch or the other.
        if (f->value != Value::Face && !storeValue(c, it->second.line, *f, it->second.text, scratch))
            it = c.defaults.erase(it);
        else
            ++it;
    }
}

void compileInstruction(Compiler& c, const Statement& s, const InstructionName& in)
{
    // The function turns a name into its field number if this instruction takes it. A plain label
    // has no width, so w on it is reported as an unknown field.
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
            LayoutLine dim;
            // The source says whether the panel dims, while the file says whether it does not.
            // With dim=off the parsed 0 is written as 1 and the line grows to include that field;
            // with dim=on nothing is stored and the line keeps its shorter count.
            if (storeValue(c, given.line, f, given.text, dim) && dim.field[field - 1] == 0) {
                line.field[field - 1] = 1;
                line.count = field;
            }
            continue;
        }
        // Field 6 is a caption here because the dim case has been handled above and no instruction
        // takes both.
        FieldName f{given.name.c_str(), field, field == 6 ? Value::Caption : Value::Number};
        storeValue(c, given.line, f, given.text, line);
    }
    c.out.lines.push_back(std::move(line));
}

// Header fields: 1 focus, 2 and 3 wrap, 4 keyboard, 5 and 6 wheel, 7 background.
void compileHeader(Compiler& c, const Statement& s)
{
    if (c.headerSeen)
        c.error(s.line, "a layout has one header");
    // Errors without a better place are reported at the first header's line, so a second header
    // must not move it.
    if (!c.headerSeen)
        c.headerLine = s.line;
    c.headerSeen = true;
    // The word wrap stands for fields 2 and 3 together, so field 3 has no name of its own.
    Given g = collectFields(
        c, s,
        [](const std::string& n) {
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
        case 6: c.references.push_back({field - 1, t, line}); break;
        case 2:
            if (t == "none" || t == "horizontal" || t == "vertical" || t == "both") {
                // Stores two flags: horizontal gives 1 and 0, both gives 1 and 1.
                h[1] = t == "horizontal" || t == "both";
                h[2] = t == "vertical" || t == "both";
            } else {
                c.error(line, "wrap is none, horizontal, vertical or both");
            }
            break;
        case 4: {
            FieldName f{"keyboard", 4, Value::Flag};
            LayoutLine scratch;
            // Goes through a scratch line to reuse the parsing and error text for flags; the
            // header is a plain array, not a LayoutLine.
            if (storeValue(c, line, f, t, scratch))
                h[3] = scratch.field[3];
            break;
        }
        case 7:
            // Stores 0 for none and 1 for tiles. Pictures keep their own number, which is why they
            // start at 2.
            if (t == "none" || t == "tiles") {
                h[6] = t == "tiles";
            } else if (t.rfind("picture:", 0) == 0) {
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

void resolveReferences(Compiler& c)
{
    // Has to run after the last statement, when all names are known. A number, a name and a name
    // with @ in front are all accepted; an empty value matches none of them and is reported.
    for (const Compiler::Reference& r : c.references) {
        std::string t = r.text[0] == '@' ? r.text.substr(1) : r.text;
        // Stored without a comparison with the number of buttons; the linter's checkHeader makes
        // that test. 0 is allowed and means no button.
        if (auto n = parseInteger(t, 0, 32767)) {
            c.out.header[r.headerField] = *n;
        } else if (auto it = c.names.find(t); it != c.names.end()) {
            c.out.header[r.headerField] = it->second;
        } else {
            c.error(r.line, "no button is named @" + t);
        }
    }
}

// The compiler's own check: the bytes it writes read back through the widget layer's
// reader without a problem and as exactly the records it compiled.
void checkReadBack(Compiler& c)
{
    ui::LayoutRead back = ui::readLayoutFile(writeLayoutFile(c.out));
    for (const ui::LayoutProblem& p : back.problems) {
        // File line 1 is the header, line k + 2 item k.
        std::size_t item = std::size_t(std::max(0, p.line - 2));
        int line = p.line >= 2 && item < c.out.lines.size() ? c.out.lines[item].sourceLine : c.headerLine;
        c.error(line, "the compiled line does not read back: " + ui::describeLayoutProblem(p));
    }
    // Without reader problems a difference can still remain, such as a value the reader took in
    // differently, so the records are compared field by field.
    if (back.problems.empty() && !matchesLayoutFile(c.out, back.layout))
        c.error(c.headerLine, "the compiled file reads back as another layout");
}

} // namespace

bool compileLayoutSource(std::string_view source, const std::string& fileName, CompiledLayout& out,
                         std::vector<std::string>& errors)
{
    out = CompiledLayout{};
    out.file = fileName;
    // The caller's list may already hold errors, so success is judged by whether this run added to
    // it.
    std::size_t before = errors.size();
    Compiler c{fileName, errors, out};
    // 0 when the file name does not follow the pattern; a layout statement may then give any
    // number from 1 to 99.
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
                                    "\" (header, defaults, button, panel, frame, label, centred-label, title)");
        }
    }
    // Must come before the read-back check, which writes the header fields set here.
    resolveReferences(c);
    if (out.buttonCount > kLayoutButtonLimit)
        c.error(1, std::to_string(out.buttonCount) + " buttons; a layout holds at most " +
                       std::to_string(kLayoutButtonLimit));
    // After an error some records are incomplete, and reading them back would just add errors that
    // follow from the first ones.
    if (errors.size() == before)
        checkReadBack(c);
    return errors.size() == before;
}

namespace {

// Both kinds of records have a header and lines of counted fields.
template <typename Layout>
std::string writeLines(const Layout& layout)
{
    std::string s;
    // The header is separated by commas and the items by tabs, and lines end in a carriage return
    // and newline on all platforms.
    for (int i = 0; i < ui::kHeaderFieldCount; ++i)
        s += (i ? "," : "") + std::to_string(layout.header[i]);
    s += "\r\n";
    for (const auto& l : layout.lines) {
        // Writes just the counted fields: a dimmed panel has five and an undimmed one goes up to
        // its dimming field.
        for (int i = 0; i < l.count; ++i)
            s += (i ? "\t" : "") + std::to_string(l.field[i]);
        s += "\r\n";
    }
    return s;
}

} // namespace

std::string writeLayoutFile(const CompiledLayout& layout) { return writeLines(layout); }

// Writes a layout that was read from a file in the same format, without needing its source.
std::string writeLayoutFile(const ui::LayoutFile& layout) { return writeLines(layout); }

bool matchesLayoutFile(const CompiledLayout& compiled, const ui::LayoutFile& file)
{
    // The line counts must agree before the loop, which indexes both lists with one n.
    if (compiled.buttonCount != file.buttonCount || compiled.lines.size() != file.lines.size() ||
        !std::equal(compiled.header, compiled.header + ui::kHeaderFieldCount, file.header))
        return false;
    for (std::size_t n = 0; n < compiled.lines.size(); ++n) {
        const LayoutLine& a = compiled.lines[n];
        const ui::LayoutItem& b = file.lines[n];
        // Compares all kLayoutFieldCount fields, including those beyond the count, so fields left
        // out of the file must hold the same values on both sides. Names and source lines are not
        // part of the file and are not compared.
        if (a.count != b.count || a.button != b.button ||
            !std::equal(a.field, a.field + kLayoutFieldCount, b.field))
            return false;
    }
    return true;
}

int layoutNumberOfSource(const std::filesystem::path& file)
{
    std::string name = file.filename().string();
    // Accepts exactly tm, two digits and .txt, in lower case: tm07.txt gives 7. The length is
    // tested first, which makes the character accesses valid. The name tm00.txt also gives 0, the
    // same answer as a name that does not fit.
    if (name.size() != 8 || name.compare(0, 2, "tm") != 0 || name.compare(4, 4, ".txt") != 0 ||
        !std::isdigit(static_cast<unsigned char>(name[2])) ||
        !std::isdigit(static_cast<unsigned char>(name[3])))
        return 0;
    return (name[2] - '0') * 10 + (name[3] - '0');
}

} // namespace layouts
