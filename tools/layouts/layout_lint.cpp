// The layout linter's checks, made on the records the game's reader gives: the header,
// every button's geometry, strings, value ranges and faces, the drawing instructions,
// and the submenus with the placements the widget layer will give them.
#include "layouts/layout_lint.h"

#include "ui/parts_regions.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

namespace layouts {

namespace {

using ui::faceFromParts;
using ui::kCaptionBase;
using ui::kGridColumns;
using ui::kGridRows;
using ui::kHintBase;
using ui::kInstructionCentredLabel;
using ui::kInstructionLabel;
using ui::kInstructionPanel;
using ui::kInstructionPanelFrame;
using ui::kInstructionTitle;
using ui::kPanelUndimmedField;
using ui::hasSquareFace;
namespace parts = ui::parts;

// Indexed by a number of levels: entry d keeps the lowest d hexadecimal digits of a path. Since
// level 1 sits in the lowest digit, masking with entry depth - 1 drops the deepest level and
// leaves the parent: 0x321 has depth 3, and 0x321 & 0xFF is 0x21.
constexpr unsigned kLevelMasks[5] = {0, 0xF, 0xFF, 0xFFF, 0xFFFF};

// Counts the hexadecimal digits in use, so 0x21 has depth 2. A negative path falls into the depth
// 1 branch and one above 0xFFFF into depth 4, so checkMenus tests the range separately.
int depthOf(long path) { return path == 0 ? 0 : path <= 0xF ? 1 : path <= 0xFF ? 2 : path <= 0xFFF ? 3 : 4; }

// A path whose levels below its top one are all named (no 0 digit inside it).
bool wellFormedPath(long path)
{
    // Walks from the deepest digit down to level 1. 0x201 has depth 3 and fails at its middle
    // digit, while path 0 has depth 0, skips the loop and passes.
    for (int d = depthOf(path); d > 0; --d)
        if (((path >> (4 * (d - 1))) & 0xF) == 0)
            return false;
    return true;
}

// A cell of the button grid, counted from 0 at both edges. It can be negative while a candidate
// placement is being tried.
struct Place {
    long column = 0, row = 0;
};

// State of one lint run over one layout. The button list must be filled first, then checkMenus
// must run before checkButton, because checkGeometry depends on the relocated map that checkMenus
// builds. The layout and context are held by reference and have to outlive the run.
struct Linter {
    const ui::LayoutFile& layout;
    const LintContext& context;
    std::string file;             // the file findings name
    const CompiledLayout* source; // its lines and button names, or none
    std::vector<std::string> findings;
    std::vector<const ui::LayoutItem*> buttons; // index = button number - 1

    // Menu paths: the buttons on each and the buttons that open each.
    std::map<long, std::vector<const ui::LayoutItem*>> members, openers;
    // Set by checkMenus for paths that have an opener. Reading another path with [] adds it as
    // false, so path 0 and menus nobody opens count as standing at their home places.
    std::map<long, bool> relocated;            // placed relative to the opener
    // Cache filled by position; entry i belongs to members[path][i], so the two lists must keep
    // the same order.
    std::map<long, std::vector<Place>> placed; // positions of a relocated level's members
    std::set<long> placing;                    // guards against menus that open themselves

    void report(const ui::LayoutItem& l, const std::string& text)
    {
        // The item's index comes from its address, so l must be an element of layout.lines and not
        // a copy. The same index is valid in source->lines because lintLayoutFile drops a source
        // that does not match the file.
        const LayoutLine* from = source ? &source->lines[std::size_t(&l - layout.lines.data())] : nullptr;
        std::string who;
        if (l.button != 0)
            who = "button " + std::to_string(l.button) +
                  (!from || from->name.empty() ? "" : " (@" + from->name + ")");
        else
            who = l.field[0] == kInstructionPanel          ? "panel"
                  : l.field[0] == kInstructionPanelFrame   ? "frame"
                  : l.field[0] == kInstructionLabel        ? "label"
                  : l.field[0] == kInstructionCentredLabel ? "centred label"
                  : l.field[0] == kInstructionTitle        ? "title"
                                                           : "instruction " + std::to_string(l.field[0]);
        // With a source the finding points at the line where the item's statement starts,
        // otherwise at the line the reader recorded for the item.
        int line = from ? from->sourceLine : l.line;
        findings.push_back(file + ":" + std::to_string(line) + ": " + who + ": " + text);
    }
    void reportLayout(const std::string& text) { findings.push_back(file + ": " + text); }

    // Answers false when there is no string table as well, so checkString tests for the table
    // itself; without that test a run with no table would report every number as absent.
    bool hasString(int n) const { return context.strings && base::hasText(*context.strings, n); }

    void checkString(const ui::LayoutItem& l, const char* what, int number)
    {
        if (context.strings && !hasString(number))
            report(l,
                   std::string(what) + " string " + std::to_string(number) + " is not in the string table");
    }

    Place position(const ui::LayoutItem& b);
    std::optional<std::vector<Place>> placeLevel(const ui::LayoutItem& opener, long path, bool* fits);
    void checkGeometry(const ui::LayoutItem& b);
    void checkButton(const ui::LayoutItem& b);
    void checkValueControl(const ui::LayoutItem& b);
    void checkInstruction(const ui::LayoutItem& l);
    void checkMenus();
    void checkHeader();
};

bool insideGrid(long column, long row, long w, long h)
{
    // The right and bottom edges are exclusive, so a button that ends in the last column has
    // column + w equal to kGridColumns and still fits.
    return column >= 0 && row >= 0 && column + w <= kGridColumns && row + h <= kGridRows;
}

// Where button b stands when its level is open: its home place, or for a level placed
// relative to its opener, the place given by the level's first opener.
Place Linter::position(const ui::LayoutItem& b)
{
    long path = b.field[15];
    // The placing test ends the recursion of position and placeLevel: a level whose opener stands,
    // directly or through other menus, inside that same level would otherwise ask for its own
    // position forever. The home place serves as the answer there.
    if (!relocated[path] || placing.count(path))
        return {b.field[1], b.field[2]};
    if (!placed.count(path)) {
        placing.insert(path);
        // A relocated path has at least one opener with a nonzero offset, so front() is just the
        // starting value and the loop replaces it with the first such opener.
        const ui::LayoutItem* first = openers[path].front();
        for (const ui::LayoutItem* o : openers[path])
            if (o->field[16] != 0) {
                first = o;
                break;
            }
        bool fits = false;
        // The path stays in the placing set for the length of this call, since placeLevel asks for
        // the opener's position and may come back to this level.
        auto level = placeLevel(*first, path, &fits);
        placing.erase(path);
        std::vector<Place> homes;
        for (const ui::LayoutItem* m : members[path])
            homes.push_back({m->field[1], m->field[2]});
        // When no candidate keeps all members on the grid, the home places are cached instead of
        // the last failed try, so levels opened from here are still measured from a definite
        // place.
        placed[path] = fits ? *level : homes;
    }
    const std::vector<const ui::LayoutItem*>& m = members[path];
    for (std::size_t i = 0; i < m.size(); ++i)
        if (m[i] == &b)
            return placed[path][i];
    return {b.field[1], b.field[2]};
}

// Places the members of `path` for `opener` by the first candidate that keeps them all
// on the grid; *fits tells whether one did.
std::optional<std::vector<Place>> Linter::placeLevel(const ui::LayoutItem& opener, long path, bool* fits)
{
    // The offset packs columns and rows as columns * 100 + rows: 1205 means 12 columns and 5 rows.
    long offset = opener.field[16];
    long c = offset / 100, r = offset % 100;
    // The opener may itself belong to a relocated level, so its place is worked out the same way,
    // up through the chain of menus.
    Place parent = position(opener);
    // Amounts taken off the place, in the order tried: nothing, the rows, the columns, both. With
    // an opener at 70,10, a member at 5,2 that is 12 wide and offset 1205, the column is 75 at
    // first and ends at 87, beyond 84; the third try gives column 63, which fits.
    const long candidates[4][2] = {{0, 0}, {0, r}, {c, 0}, {c, r}};
    std::vector<Place> result;
    for (const auto& cand : candidates) {
        result.clear();
        bool all = true;
        for (const ui::LayoutItem* m : members[path]) {
            // In a relocated level the members' own column and row are distances from the opener,
            // not grid cells.
            Place p{parent.column + m->field[1] - cand[0], parent.row + m->field[2] - cand[1]};
            all = all && insideGrid(p.column, p.row, m->field[3], m->field[4]);
            result.push_back(p);
        }
        // One member off the grid rejects the candidate for the whole level, so the members keep
        // their arrangement relative to one another.
        if (all) {
            *fits = true;
            return result;
        }
    }
    *fits = false;
    // These are the places of the last failed candidate; callers have to look at *fits before they
    // use them.
    return result;
}

void Linter::checkGeometry(const ui::LayoutItem& b)
{
    long w = b.field[3], h = b.field[4];
    // Tested before the grid, because a width or height of 0 could pass insideGrid and the cell
    // range in the message below would run backwards.
    if (w < 1 || h < 1) {
        report(b, "its size " + std::to_string(w) + " x " + std::to_string(h) + " covers no cell");
        return;
    }
    // Members of a relocated level are left out, as their home cells are relative to the opener;
    // checkMenus tests the placements of such levels through placeLevel.
    if (!relocated[b.field[15]] && !insideGrid(b.field[1], b.field[2], w, h))
        report(b, "cells " + std::to_string(b.field[1]) + "," + std::to_string(b.field[2]) + " to " +
                      std::to_string(b.field[1] + w - 1) + "," + std::to_string(b.field[2] + h - 1) +
                      " leave the 84 x 64 grid");
}

void Linter::checkValueControl(const ui::LayoutItem& b)
{
    long valueKind = b.field[20], max1 = b.field[21], max2 = b.field[22], w = b.field[3], h = b.field[4];
    // The remaining tests pick their rules by value kind, so an unknown kind ends the check here
    // with one finding.
    if (valueKind < 1 || valueKind > 9) {
        report(b, "value kind " + std::to_string(valueKind) + " is not one of 1 to 9");
        return;
    }
    // Kinds 5 and 9 appear in both this list and the next: they move along two axes and need at
    // least 2 cells each way.
    bool across = valueKind == 1 || valueKind == 3 || valueKind == 5 || valueKind == 6 || valueKind == 8 ||
                  valueKind == 9;
    bool upDown = valueKind == 2 || valueKind == 4 || valueKind == 5 || valueKind == 7 || valueKind == 9;
    if (across && w < 2)
        report(b, "a one-cell track: its pointer axis needs a width of at least 2 cells");
    if (upDown && h < 2)
        report(b, "a one-cell track: its pointer axis needs a height of at least 2 cells");
    // Holds for all nine kinds, whereas maximum 2 matters just for the kinds with two values.
    if (max1 < 1)
        report(b, "maximum 1 is " + std::to_string(max1) + ": the thumb position divides by it");
    bool twoValues = valueKind == 5 || valueKind == 6 || valueKind == 8 || valueKind == 9;
    if (twoValues && max2 < 1)
        report(b, "maximum 2 is " + std::to_string(max2) + ": value kind " + std::to_string(valueKind) +
                      " then draws no thumb");
    if (valueKind == 7 && b.field[25] < 1)
        report(b, "a scroll bar needs a span of at least 1 visible item");
    if (b.field[23] < 0)
        report(b, "a negative step");
}

void Linter::checkButton(const ui::LayoutItem& b)
{
    long kind = b.field[0];
    // Nearly all that follows depends on the kind, so an unknown one is reported alone.
    if (kind < 1 || kind > 12) {
        report(b, "unknown button kind " + std::to_string(kind) + " (kinds are 1 to 12)");
        return;
    }
    checkGeometry(b);
    // The file stores string numbers less their base, and 0 stands for no caption: a stored 5 is
    // looked up as kCaptionBase + 5. Hints work the same way with kHintBase.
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
        // Field 24 has two meanings: the step of a value control, kind 11, and the prompt number
        // of a text field, kind 12. The compiler gives it the two names step and prompt.
        long p = b.field[23];
        if (p < 0)
            report(b, "a negative prompt number");
        if (p > 0) {
            // Prompt p is string 480 + p, so prompt 3 needs string 483. A button with a prompt
            // also needs string 9 as its ending.
            checkString(b, "prompt", 480 + int(p));
            checkString(b, "prompt ending", 9);
        }
        // Fields 22 and 23 bound the accepted values when field 21 is 1. Equal bounds pass, as
        // they still admit one value.
        if (b.field[20] == 1 && b.field[21] > b.field[22])
            report(b, "the accepted range " + std::to_string(b.field[21]) + " to " +
                          std::to_string(b.field[22]) + " is empty");
    } else {
        // The numbers are 1-based field numbers, as in the message. The break keeps it to one
        // finding per button even when several of the fields are set.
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
        // A face is 12 units smaller than the button's 12-unit cells each way: a button 10 x 3
        // cells has a face of 108 x 24, or 24 x 24 for a kind with a square face. The compiler's
        // resolveFace uses the same sizes, so the two must change together.
        long faceH = 12 * b.field[4] - 12, faceW = hasSquareFace(kind) ? faceH : 12 * b.field[3] - 12;
        for (bool disabled : {false, true}) {
            long x = b.field[disabled ? 8 : 6], y = b.field[disabled ? 9 : 7];
            // A disabled face at 0,0 means that none is given, which is what disabled-face=grey
            // compiles to, so there is no picture to measure.
            if (disabled && x == 0 && y == 0)
                continue;
            bool parts = faceFromParts(kind, disabled);
            long sw = parts ? parts::kPartsWidth : 1024, sh = parts ? parts::kPartsHeight : 768;
            if (x < 0 || y < 0 || x + faceW > sw || y + faceH > sh)
                report(b, std::string(disabled ? "the disabled face" : "the face") + " at " +
                              std::to_string(x) + "," + std::to_string(y) + " (" + std::to_string(faceW) +
                              " x " + std::to_string(faceH) + ") leaves the " +
                              (parts ? "parts picture" : "button-face surface"));
        }
    }
}

void Linter::checkInstruction(const ui::LayoutItem& l)
{
    long kind = l.field[0], column = l.field[1], row = l.field[2], w = l.field[3], h = l.field[4];
    if (kind == kInstructionPanel || kind == kInstructionPanelFrame) {
        if (w < 1 || h < 1 || !insideGrid(column, row, w, h))
            report(l, "the rectangle " + std::to_string(column) + "," + std::to_string(row) + " size " +
                          std::to_string(w) + " x " + std::to_string(h) + " is empty or leaves the grid");
        if (long dim = l.field[kPanelUndimmedField - 1]; kind == kInstructionPanel && dim != 0 && dim != 1)
            report(l, "the dimming field is " + std::to_string(dim) + ", not 0 (dim) or 1 (dim=off)");
    } else if (kind == kInstructionLabel || kind == kInstructionCentredLabel || kind == kInstructionTitle) {
        // A plain label has no width in the source, so it is tested as one column whatever its
        // width field holds; the other two kinds use their width. A height of 0, the result of
        // leaving h out, is tested as one row.
        long span = kind == kInstructionLabel ? 1 : w;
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

void Linter::checkMenus()
{
    // Path 0 means no menu, so it enters neither map. The lists follow button order, which decides
    // the opener that position picks and the button a finding names.
    for (const ui::LayoutItem* b : buttons) {
        if (b->field[15] != 0)
            members[b->field[15]].push_back(b);
        if (b->field[14] != 0)
            openers[b->field[14]].push_back(b);
    }
    for (const ui::LayoutItem* b : buttons)
        for (int f : {15, 16})
            if (long path = b->field[f - 1]; path < 0 || path > 0xFFFF || !wellFormedPath(path))
                report(*b, std::string(f == 15 ? "submenu" : "menu") + " path " + std::to_string(path) +
                               " is not a path of levels 1 to 15 each");
    for (const auto& [path, list] : openers) {
        if (!members.count(path))
            report(*list.front(), "its submenu " + std::to_string(path) + " holds no button");
        bool withOffset = false, without = false;
        for (const ui::LayoutItem* o : list) {
            // An offset moves the submenu just when the opener sits at another depth: an opener in
            // menu 1 that opens menu 2 leaves the buttons at their home places even with an
            // offset.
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
        int d = depthOf(path);
        // Path 0x321 needs buttons in menu 0x21. Malformed paths were reported above and are
        // skipped, because cutting a level off them gives no meaningful parent.
        if (d >= 2 && wellFormedPath(path) && !members.count(path & kLevelMasks[d - 1]))
            report(*list.front(), "its menu " + std::to_string(path) + " has no parent level " +
                                      std::to_string(path & kLevelMasks[d - 1]));
    }
    // A separate pass, because placeLevel can reach other levels through position and needs the
    // relocated entry of every opened path to be final.
    for (const auto& [path, list] : openers)
        for (const ui::LayoutItem* o : list) {
            if (!relocated[path] || !members.count(path) || o->field[16] == 0)
                continue;
            bool fits = false;
            // Each opener with an offset is tried from its own place, not just the one position
            // uses, since a submenu may fit beside one opener and not beside another. The places
            // returned are not needed here.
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
    // A value of 0 names no button and passes; real button numbers run from 1 to buttonCount.
    for (const auto& [i, name] : buttonFields)
        if (h[i] < 0 || h[i] > layout.buttonCount)
            reportLayout(std::string("the ") + name + " " + std::to_string(h[i]) + " is not a button");
    for (int i : {1, 2, 3})
        if ((h[i] & 0xFF) > 1)
            reportLayout("header field " + std::to_string(i + 1) + " is a flag, 0 or 1");
    if (h[6] < 0 || h[6] > 99) {
        reportLayout("background " + std::to_string(h[6]) + " is not 0, 1 or a picture 2 to 99");
    } else if (h[6] >= 2 && !context.dataFolder.empty()) {
        char name[16];
        // Picture 7 gives jd07.dat. The range test above keeps the number to two digits, so the
        // name fits the buffer.
        std::snprintf(name, sizeof name, "jd%02ld.dat", h[6]);
        if (!std::filesystem::exists(context.dataFolder / name))
            reportLayout(std::string("its background picture ") + name + " is not in the data folder");
    }
}

} // namespace

std::vector<std::string> lintLayoutFile(std::string_view bytes, const std::string& fileName,
                                        const LintContext& context, const CompiledLayout* source)
{
    ui::LayoutRead read = ui::readLayoutFile(bytes);
    std::vector<std::string> findings;
    for (const ui::LayoutProblem& p : read.problems)
        findings.push_back(fileName + (p.line != 0 ? ":" + std::to_string(p.line) : "") + ": " +
                           ui::describeLayoutProblem(p));
    // The checks below rely on well-read records, so a file with reader problems goes no further.
    if (!findings.empty())
        return findings;
    // Without this match the line indexes that report uses for names and source lines could point
    // at the wrong items. On a mismatch the checks still run, but their findings name the file
    // itself.
    if (source && !matchesLayoutFile(*source, read.layout)) {
        findings.push_back(fileName + ": not what " + source->file + " compiles to");
        source = nullptr;
    }
    Linter l{read.layout, context, source ? source->file : fileName, source, findings, {}, {}, {}, {},
             {},          {}};
    // The list holds pointers into read.layout.lines, so that vector must not change while the
    // linter is in use.
    for (const ui::LayoutItem& line : read.layout.lines)
        if (line.button != 0)
            l.buttons.push_back(&line);
    l.checkHeader();
    // Has to come before the loop below: checkGeometry would otherwise see no level as relocated
    // and measure relative positions against the grid.
    l.checkMenus();
    for (const ui::LayoutItem& line : read.layout.lines) {
        if (line.button != 0)
            l.checkButton(line);
        else
            l.checkInstruction(line);
    }
    return l.findings;
}

} // namespace layouts
