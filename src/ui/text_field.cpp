// The self-drawn text field: the rules of each value kind on a line of code points,
// keys, mouse, clipboard and input-method text while a field is active, accepting and
// cancelling, the host's text input, and the drawing over the back buffer.
#include "ui/text_field.h"

#include "base/field_parser.h"
#include "base/utf8.h"
#include "platform/host.h"
#include "platform/virtual_keys.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "raster/surfaces.h"
#include "raster/text.h"
#include "ui/button_kinds.h"
#include "ui/layout.h"
#include "ui/message_box.h"
#include "ui/parts_regions.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace ui {

namespace {

// What the field shows: the line with the pre-edit text at the caret, and where in it
// the caret and the pre-edit text are.
struct Shown {
    std::u32string text;  // line and pre-edit text together
    int caret = 0;        // caret position in it
    int preeditStart = 0; // the pre-edit text occupies [preeditStart, preeditEnd)
    int preeditEnd = 0;
};

using namespace platform::keys;
constexpr int kShiftBit = 1, kCtrlBit = 2;

constexpr int kFont = 1;
constexpr int kPromptTexts = 480;     // prompt p is string 480 + p
constexpr int kPromptTail = 9;        // "を入力してください"
constexpr int kRangeSeparator = 8;    // between the two limits of a number
constexpr int kRangeMessage = 1;      // message 401: "@～@までの数値を入力してください。"
constexpr int kPromptRows = 4;        // the prompt panel stands 4 rows above the field
constexpr int kPromptStrength = 160;
constexpr raster::Colour kOutOfRange = raster::rgb(255, 64, 64);
constexpr int kCaretWidth = 2;
constexpr int kTextInset = 6;         // first character 6 pixels into the field strip
constexpr int kVisibleMargin = 20;    // the line shows 12 x width - 20 pixels

// Whole run. The program record has no member for it yet; one instance serves the
// single program of a run (tests reset it).

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isUpper(char32_t c) { return c >= U'A' && c <= U'Z'; }

bool isNumberKind(int kind) { return kind != kFieldIdentifier && kind != kFieldFreeText; }

// Characters no line may hold: C0 and C1 controls, DEL, and the Unicode line and
// paragraph separators.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

bool isBlank(char32_t c) { return c == U' ' || c == 0x3000; }

// The input method may hand over full-width forms of digits, letters, "-" and "_";
// numbers and identifiers take them as the plain characters.
char32_t narrow(char32_t c)
{
    if (c >= 0xFF01 && c <= 0xFF5E)
        return c - 0xFF01 + 0x21;
    if (c == 0x2212) // minus sign
        return U'-';
    return c;
}

// A typed or pasted character as the field keeps it, or 0 when the kind never takes it.
char32_t normalise(char32_t c, const FieldRules& r)
{
    if (r.kind == kFieldFreeText)
        return isControl(c) ? 0 : c;
    c = narrow(c);
    if (r.kind == kFieldIdentifier) {
        if (c >= U'a' && c <= U'z')
            c = c - U'a' + U'A';
        return isDigit(c) || isUpper(c) || c == U'_' ? c : 0;
    }
    return isDigit(c) || c == U'-' ? c : 0;
}

int selectionStart(const LineEdit& e) { return std::min(e.caret, e.anchor); }
int selectionEnd(const LineEdit& e) { return std::max(e.caret, e.anchor); }

// Whether `insert` may replace the selection: the length limits, and for numbers the
// rule that nothing goes in front of a "-".
bool fits(const LineEdit& e, const FieldRules& r, std::u32string_view insert)
{
    int start = selectionStart(e), end = selectionEnd(e);
    std::size_t length = e.text.size() - std::size_t(end - start) + insert.size();
    if (length > std::size_t(r.maxLength))
        return false;
    if (r.maxBytes > 0) {
        std::u32string_view t(e.text);
        std::size_t bytes =
            base::utf8Length(t.substr(0, start)) + base::utf8Length(insert) + base::utf8Length(t.substr(end));
        if (bytes > std::size_t(r.maxBytes))
            return false;
    }
    return true;
}

bool minusFollows(const LineEdit& e, const FieldRules& r)
{
    int end = selectionEnd(e);
    return isNumberKind(r.kind) && end < int(e.text.size()) && e.text[end] == U'-';
}

void replaceSelection(LineEdit& e, std::u32string_view insert)
{
    int start = selectionStart(e);
    e.text.replace(std::size_t(start), std::size_t(selectionEnd(e) - start), insert);
    e.caret = e.anchor = start + int(insert.size());
}

// The largest prefix of s that fits in the selection's place.
std::u32string fittingPrefix(const LineEdit& e, const FieldRules& r, std::u32string s)
{
    while (!s.empty() && !fits(e, r, s))
        s.pop_back();
    return s;
}

std::u32string_view trimmed(std::u32string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

int digitsOf(int v)
{
    char buffer[16];
    return std::snprintf(buffer, sizeof buffer, "%d", v);
}

void repaint(Program& p) { program::setRepaint(p, app::kRepaint); }

const Button* fieldButton(Program& p)
{
    int b = activeTextField(p);
    return b != 0 ? &p.ui.buttons[b] : nullptr;
}

// The field strip's rectangle: the button's cells less half a cell all round.
raster::Rect fieldRect(const Button& b)
{
    raster::Rect r = buttonRect(b);
    return {r.x + 6, r.y + 6, r.width - 12, r.height - 12};
}

int visibleWidth(const Button& b) { return kCellSize * b.width - kVisibleMargin; }

Shown shownLine(const TextEntry& t)
{
    Shown s;
    int at = std::clamp(t.edit.caret, 0, int(t.edit.text.size()));
    s.text = t.edit.text.substr(0, std::size_t(at)) + t.preedit + t.edit.text.substr(std::size_t(at));
    s.preeditStart = at;
    s.preeditEnd = at + int(t.preedit.size());
    s.caret = at + std::clamp(t.preeditCursor, 0, int(t.preedit.size()));
    return s;
}

std::vector<int> glyphWidths(Program& p, std::u32string_view s)
{
    std::vector<int> w;
    w.reserve(s.size());
    for (char32_t c : s)
        w.push_back(raster::textWidth(p.fonts, kFont, base::encodeUtf8(std::u32string_view(&c, 1))));
    return w;
}

int sumWidths(const std::vector<int>& w, int from, int to)
{
    int total = 0;
    for (int i = std::max(from, 0); i < to && i < int(w.size()); ++i)
        total += w[i];
    return total;
}

// Keeps the caret in view: everything from the start when the line fits, otherwise
// the first shown character follows the caret and shows as much of the end as fits.
void scrollToCaret(Program& p)
{
    TextEntry& t = p.textEntry;
    const Button* b = fieldButton(p);
    if (!b)
        return;
    Shown s = shownLine(t);
    std::vector<int> w = glyphWidths(p, s.text);
    int room = visibleWidth(*b), n = int(s.text.size());
    int first = std::clamp(t.firstVisible, 0, n);
    if (sumWidths(w, 0, n) <= room) {
        first = 0;
    } else if (s.caret < first) {
        first = s.caret;
    } else {
        while (first < s.caret && sumWidths(w, first, s.caret) > room)
            ++first;
        while (first > 0 && sumWidths(w, first - 1, n) <= room)
            --first;
    }
    t.firstVisible = first;
}

// The caret position a pointer at x gives: the nearest boundary between the shown
// characters; left of the field the start, right of it the end, and in the strip's
// first few pixels one before the first shown character (so a drag scrolls back).
int caretAt(Program& p, const Button& b, int x)
{
    TextEntry& t = p.textEntry;
    raster::Rect r = fieldRect(b);
    int length = int(t.edit.text.size());
    if (x <= r.x)
        return 0;
    if (x >= r.x + r.width)
        return length;
    int first = std::clamp(t.firstVisible, 0, length);
    if (x < r.x + kTextInset)
        return std::max(first - 1, 0);
    std::vector<int> w = glyphWidths(p, t.edit.text);
    int left = r.x + kTextInset;
    for (int i = first; i < length; ++i) {
        if (x < left + w[i] / 2)
            return i;
        left += w[i];
    }
    return length;
}

bool inside(const Button& b, int x, int y)
{
    raster::Rect r = buttonRect(b);
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

void endEntry(Program& p)
{
    TextEntry& t = p.textEntry;
    t.field = 0;
    t.layout = 0;
    t.dragging = false;
    t.preedit.clear();
    t.preeditCursor = 0;
    p.shell.textEntryActive = false;
    p.ui.pendingMenuAction = kMenuCloseAll;
    program::setRepaint(p, app::kShowTextField | app::kRepaint);
}

void beep(Program& p)
{
    if (p.host)
        p.host->beep();
    base::traceEvent(p.trace, "beep", 1);
}

void copySelection(Program& p)
{
    const LineEdit& e = p.textEntry.edit;
    if (e.caret != e.anchor && p.host)
        p.host->setClipboardText(base::encodeUtf8(selectedText(e)));
}

void afterEdit(Program& p, EditResult r)
{
    if (r == EditResult::Refused)
        beep(p);
    if (activeTextField(p) != 0)
        scrollToCaret(p);
    repaint(p);
}

std::string promptText(Program& p, const Button& b, const FieldRules& r)
{
    std::string prompt = base::text(p.strings, kPromptTexts + b.step) + base::text(p.strings, kPromptTail);
    if (r.kind == kFieldNumber) {
        char range[96];
        std::snprintf(range, sizeof range, " ( %d %s %d )", r.minimum,
                      base::text(p.strings, kRangeSeparator).c_str(), r.maximum);
        prompt += range;
    }
    return prompt;
}

// A panel four rows high above the field (below it when the field is too near the
// top), moved left so that it ends inside the grid, with the prompt in it. The panel
// takes the theme's panel colour, the surface the text colour is chosen to read on.
void drawPrompt(Program& p, const Button& b, const FieldRules& r)
{
    if (b.step <= 0 || !base::hasText(p.strings, kPromptTexts + b.step))
        return;
    raster::Surfaces& s = p.surfaces;
    std::string prompt = promptText(p, b, r);
    int width = std::min((raster::textWidth(p.fonts, kFont, prompt) + 23) / kCellSize, kGridColumns);
    int column = std::max(std::min(int(b.column), kGridColumns - width), 0);
    int row = b.row - kPromptRows;
    if (row < 0)
        row = b.row + b.height;
    raster::drawPanel(s, p.ui.theme.panel, s.back, column, row, width, kPromptRows, kPromptStrength, 0,
                      false);
    raster::drawText(p.fonts, s.back, prompt, kCellSize * column + 14, kCellSize * row + 24, 4, kFont,
                     p.ui.theme.text);
}

bool numberOutOfRange(const TextEntry& t)
{
    if (t.rules.kind != kFieldNumber || t.edit.text.empty())
        return false;
    int v = 0;
    return !parseFieldNumber(base::encodeUtf8(t.edit.text), v) || v < t.rules.minimum || v > t.rules.maximum;
}

} // namespace

// ---- Rules of the line ------------------------------------------------------------------

FieldRules fieldRules(const Button& b)
{
    FieldRules r;
    r.kind = b.valueKind;
    switch (b.valueKind) {
    case kFieldNumber:
        r.minimum = std::min(b.maximum1, b.maximum2);
        r.maximum = std::max(b.maximum1, b.maximum2);
        r.signAllowed = r.minimum < 0;
        r.maxLength = std::max({kNumberLength, digitsOf(r.minimum), digitsOf(r.maximum)});
        break;
    case kFieldIdentifier: r.maxLength = kIdentifierLength; break;
    case kFieldFreeText:
        r.maxLength = kFreeTextLength;
        r.maxBytes = kFreeTextBytes;
        break;
    default:
        r.signAllowed = true;
        r.maxLength = kNumberLength;
        break;
    }
    return r;
}

EditResult typeText(LineEdit& e, const FieldRules& r, std::u32string_view typed)
{
    EditResult result = EditResult::Unchanged;
    for (char32_t raw : typed) {
        char32_t c = normalise(raw, r);
        if (c == 0)
            continue;
        if (c == U'-' && (!r.signAllowed || selectionStart(e) != 0))
            continue;
        if (minusFollows(e, r))
            continue;
        std::u32string one(1, c);
        if (!fits(e, r, one)) {
            result = EditResult::Refused;
            continue;
        }
        replaceSelection(e, one);
        if (result == EditResult::Unchanged)
            result = EditResult::Changed;
    }
    return result;
}

EditResult pasteText(LineEdit& e, const FieldRules& r, std::string_view clipboard)
{
    // Only the first line: it ends at a CR, an LF or a CR LF, and only the break goes.
    std::size_t cut = clipboard.find_first_of("\r\n");
    std::u32string raw = base::decodeUtf8(clipboard.substr(0, cut));
    std::u32string s;
    for (char32_t c : raw) {
        char32_t n = normalise(c, r);
        if (n != 0)
            s += n;
        else if (r.kind != kFieldFreeText)
            return EditResult::Refused; // numbers and identifiers take no stray character
    }
    if (s.empty())
        return EditResult::Unchanged;
    s = fittingPrefix(e, r, s);
    if (s.empty())
        return EditResult::Refused;
    if (isNumberKind(r.kind)) {
        // A "-" may only be the first character of the whole text.
        for (std::size_t i = 0; i < s.size(); ++i)
            if (s[i] == U'-' && (i != 0 || selectionStart(e) != 0 || !r.signAllowed))
                return EditResult::Refused;
        if (minusFollows(e, r))
            return EditResult::Refused;
    }
    replaceSelection(e, s);
    return EditResult::Changed;
}

EditResult deleteBackward(LineEdit& e)
{
    if (e.caret != e.anchor) {
        replaceSelection(e, U"");
        return EditResult::Changed;
    }
    if (e.caret <= 0)
        return EditResult::Unchanged;
    e.text.erase(std::size_t(e.caret - 1), 1);
    e.caret = e.anchor = e.caret - 1;
    return EditResult::Changed;
}

EditResult deleteForward(LineEdit& e)
{
    if (e.caret != e.anchor) {
        replaceSelection(e, U"");
        return EditResult::Changed;
    }
    if (e.caret >= int(e.text.size()))
        return EditResult::Unchanged;
    e.text.erase(std::size_t(e.caret), 1);
    return EditResult::Changed;
}

void stepCaret(LineEdit& e, int direction, bool extend)
{
    int length = int(e.text.size());
    if (extend) {
        e.caret = std::clamp(e.caret + direction, 0, length);
    } else if (e.caret != e.anchor) {
        e.caret = e.anchor = direction < 0 ? selectionStart(e) : selectionEnd(e);
    } else {
        e.caret = e.anchor = std::clamp(e.caret + direction, 0, length);
    }
}

void moveCaret(LineEdit& e, int to, bool extend)
{
    e.caret = std::clamp(to, 0, int(e.text.size()));
    if (!extend)
        e.anchor = e.caret;
}

void selectAll(LineEdit& e)
{
    e.anchor = 0;
    e.caret = int(e.text.size());
}

std::u32string selectedText(const LineEdit& e)
{
    return e.text.substr(std::size_t(selectionStart(e)), std::size_t(selectionEnd(e) - selectionStart(e)));
}

bool parseFieldNumber(std::string_view text, int& value)
{
    return base::parseInteger(text, 9, base::Sign::Minus, value);
}

bool acceptedText(const LineEdit& e, const FieldRules& r, std::string& out)
{
    if (r.kind == kFieldFreeText) {
        out = base::encodeUtf8(trimmed(e.text));
        return true;
    }
    std::string text = base::encodeUtf8(e.text);
    if (r.kind != kFieldNumber) {
        out = text;
        return true;
    }
    int v = 0;
    if (!parseFieldNumber(text, v) || v < r.minimum || v > r.maximum)
        return false;
    out = std::to_string(v);
    return true;
}

// ---- The entry in the program -------------------------------------------------------------

TextEntry& textEntry(Program& p) { return p.textEntry; }

void resetTextEntry(Program& p) { p.textEntry = TextEntry{}; }

int activeTextField(Program& p)
{
    TextEntry& t = p.textEntry;
    if (t.field == 0)
        return 0;
    const WidgetState& ui = p.ui;
    if (t.layout != ui.layoutNumber || !isButton(ui, t.field) || ui.buttons[t.field].kind != kButtonTextField) {
        endEntry(p); // the screen changed under the entry: nothing is taken
        return 0;
    }
    return t.field;
}

void startTextEntry(Program& p, int b)
{
    WidgetState& ui = p.ui;
    if (!isButton(ui, b) || ui.buttons[b].kind != kButtonTextField)
        return;
    const Button& button = ui.buttons[b];
    bool inputShown = p.textEntry.inputShown;
    p.textEntry = TextEntry{};
    TextEntry& t = p.textEntry;
    t.inputShown = inputShown;
    ui.hover = ui.pressed = 0;
    t.field = std::int16_t(b);
    t.layout = ui.layoutNumber;
    t.rules = fieldRules(button);
    std::u32string text(trimmed(base::decodeUtf8(button.extraText)));
    if (t.rules.kind == kFieldNumber) {
        int v = 0;
        if (!parseFieldNumber(base::encodeUtf8(text), v))
            v = 0;
        text = base::decodeUtf8(std::to_string(v));
    }
    t.edit.text = text;
    t.edit.anchor = 0;
    t.edit.caret = int(text.size());
    p.shell.textEntryActive = true;
    program::setRepaint(p, app::kShowTextField);
    scrollToCaret(p);
    repaint(p);
}

bool acceptTextEntry(Program& p)
{
    int b = activeTextField(p);
    if (b == 0)
        return false;
    TextEntry& t = p.textEntry;
    std::string text;
    if (!acceptedText(t.edit, t.rules, text)) {
        showErrorBox(p, t.rules.minimum, t.rules.maximum, kRangeMessage, 0);
        return false;
    }
    endEntry(p);
    setExtraText(p, b, text);
    program::postCommand(p, program::kCommandButton, b);
    return true;
}

void cancelTextEntry(Program& p)
{
    if (activeTextField(p) != 0)
        endEntry(p);
}

void textFieldKey(Program& p, int vk, int modifiers)
{
    if (activeTextField(p) == 0)
        return;
    TextEntry& t = p.textEntry;
    // While the input method composes, its keys are its own.
    if (!t.preedit.empty())
        return;
    LineEdit& e = t.edit;
    bool shift = (modifiers & kShiftBit) != 0, ctrl = (modifiers & kCtrlBit) != 0;
    EditResult r = EditResult::Unchanged;
    switch (vk) {
    case kVkBack: r = deleteBackward(e); break;
    case kVkDelete: r = deleteForward(e); break;
    case kVkSpace:
        if (t.rules.kind == kFieldFreeText)
            break; // a typed space arrives as text
        [[fallthrough]];
    case kVkTab:
    case kVkReturn: acceptTextEntry(p); break;
    case kVkEscape: cancelTextEntry(p); break;
    case kVkEnd: moveCaret(e, int(e.text.size()), shift); break;
    case kVkHome: moveCaret(e, 0, shift); break;
    case kVkLeft: stepCaret(e, -1, shift); break;
    case kVkRight: stepCaret(e, +1, shift); break;
    case 'A':
        if (ctrl)
            selectAll(e);
        break;
    case 'C':
        if (ctrl)
            copySelection(p);
        break;
    case 'X':
        if (ctrl && e.caret != e.anchor) {
            copySelection(p);
            r = deleteBackward(e);
        }
        break;
    case 'V':
        if (ctrl && p.host)
            r = pasteText(e, t.rules, p.host->clipboardText());
        break;
    default: break;
    }
    afterEdit(p, r);
}

void textFieldText(Program& p, const std::string& text)
{
    if (activeTextField(p) == 0 || !p.textEntry.inputShown || p.shell.messageBoxState != 0)
        return;
    TextEntry& t = p.textEntry;
    t.preedit.clear(); // the composed text is committed as this text
    t.preeditCursor = 0;
    afterEdit(p, typeText(t.edit, t.rules, base::decodeUtf8(text)));
}

void textFieldComposition(Program& p, const std::string& text, int cursor)
{
    if (activeTextField(p) == 0 || !p.textEntry.inputShown || p.shell.messageBoxState != 0)
        return;
    TextEntry& t = p.textEntry;
    std::u32string composed;
    for (char32_t c : base::decodeUtf8(text))
        if (!isControl(c))
            composed += c;
    t.preedit = composed;
    t.preeditCursor = std::clamp(cursor, 0, int(composed.size()));
    scrollToCaret(p);
    repaint(p);
}

bool textFieldPress(Program& p, int x, int y)
{
    const Button* b = fieldButton(p);
    if (!b)
        return false;
    TextEntry& t = p.textEntry;
    if (inside(*b, x, y)) {
        if (t.preedit.empty()) {
            moveCaret(t.edit, caretAt(p, *b, x), false);
            t.dragging = true;
            scrollToCaret(p);
            repaint(p);
        }
        return true;
    }
    acceptTextEntry(p);
    return p.shell.messageBoxState != 0;
}

bool textFieldRightPress(Program& p, int x, int y)
{
    const Button* b = fieldButton(p);
    if (!b)
        return false;
    if (!inside(*b, x, y))
        cancelTextEntry(p);
    return true;
}

bool textFieldDoubleClick(Program& p, int x, int y)
{
    const Button* b = fieldButton(p);
    if (!b || !inside(*b, x, y))
        return false;
    TextEntry& t = p.textEntry;
    if (t.preedit.empty()) {
        selectAll(t.edit);
        t.dragging = false;
        scrollToCaret(p);
        repaint(p);
    }
    return true;
}

bool textFieldDrag(Program& p, int x, int y)
{
    const Button* b = fieldButton(p);
    if (!b || !p.textEntry.dragging)
        return false;
    moveCaret(p.textEntry.edit, caretAt(p, *b, x), true);
    scrollToCaret(p);
    repaint(p);
    return true;
}

bool textFieldRelease(Program& p)
{
    if (!p.textEntry.dragging)
        return false;
    p.textEntry.dragging = false;
    return true;
}

void showOrHideTextInput(Program& p)
{
    TextEntry& t = p.textEntry;
    const Button* b = fieldButton(p);
    if (b) {
        if (p.host) {
            raster::Rect r = fieldRect(*b); // where the input method shows its window
            p.host->startTextInput({r.x, r.y, r.width, r.height});
        }
        t.inputShown = true;
    } else {
        if (p.host)
            p.host->stopTextInput();
        t.inputShown = false;
    }
}

void drawTextEntry(Program& p)
{
    const Button* b = fieldButton(p);
    if (!b || b->width <= 1 || b->height <= 1)
        return;
    TextEntry& t = p.textEntry;
    raster::Surfaces& s = p.surfaces;
    const ThemeColours& theme = p.ui.theme;
    drawPrompt(p, *b, t.rules);
    raster::Rect r = fieldRect(*b);
    const parts::Region& strip = parts::kFieldStrip;
    raster::stretchCopy(s.back, r, s.parts, {strip.x, strip.y, strip.width, strip.height});

    Shown shown = shownLine(t);
    std::vector<int> w = glyphWidths(p, shown.text);
    int lineHeight = raster::textHeight(p.fonts, kFont);
    int top = r.y + (r.height - lineHeight) / 2, middle = r.y + r.height / 2;
    int left = r.x + kTextInset, right = left + visibleWidth(*b);
    int selStart = selectionStart(t.edit), selEnd = selectionEnd(t.edit);
    raster::Colour plain = numberOutOfRange(t) ? kOutOfRange : theme.text;
    int x = left, caretX = -1;
    int n = int(shown.text.size()), i = std::clamp(t.firstVisible, 0, n);
    for (; i < n; ++i) {
        if (i == shown.caret)
            caretX = x;
        if (x + w[i] > right)
            break;
        bool composing = i >= shown.preeditStart && i < shown.preeditEnd;
        // Line positions: before the pre-edit text as they are, after it shifted by its length.
        int lineIndex = i < shown.preeditStart ? i : i - int(t.preedit.size());
        bool selected = !composing && lineIndex >= selStart && lineIndex < selEnd;
        raster::Colour c = selected ? theme.selectedText : composing ? theme.text : plain;
        if (selected)
            raster::fillRect(s.back, x, top, w[i], lineHeight, theme.text);
        raster::drawText(p.fonts, s.back, base::encodeUtf8(std::u32string_view(&shown.text[i], 1)), x, middle,
                         4, kFont, c);
        if (composing)
            raster::fillRect(s.back, x, top + lineHeight, w[i], 1, theme.text);
        x += w[i];
    }
    if (i == shown.caret)
        caretX = x;
    if (caretX >= 0)
        raster::fillRect(s.back, caretX - 1, top - 1, kCaretWidth, lineHeight + 2, theme.emphasis);
}

bool fieldNumber(const Program& p, int b, int& value) { return parseFieldNumber(extraText(p, b), value); }

} // namespace ui
