// The scenario linter. Each line is read into a list of operations with the
// interpreter's statement reader; the lines form a graph (fall-through, jumps, choices,
// try-on returns) over which reachability, endings, waits and the page lengths are
// worked out.
#include "story/scenario_lint.h"

#include "base/utf8.h"
#include "story/scenario_file.h"
#include "story/statement.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace story {

namespace {

// Checks scenario text without running it and returns findings with line and column. Each line
// becomes a Node whose Ops are the steps that matter to the flow, and checks of values and labels
// are made meanwhile, in file order. analyse then spreads page states from the first node until
// they settle, walks the reached nodes once more to report and to collect edges, and searches
// those edges for dead ends and loops without a wait. All labels must be gathered before
// statements are read, since jumps may point forward. lintScenarios does this for a set of files
// and then follows the jumps between them.
enum class OpKind {
    Jump,        // "j", "g" (value: label)
    Call,        // "g": jumps, and "gg" comes back to the next line
    Return,      // "gg"
    FileJump,    // "jj" to another file: value file, value2 label
    End,         // "zz"
    Editor,      // "h"
    TryOn,       // "t": labels success, abandon
    Continue,    // "u" (value: label)
    OpenChoices, // "ss": labels of the choices before it, value2 the time limit
    SideLabel,   // "ee", "ww": a label a key or click may jump to
    Wait,        // "e", "w"
    Text,        // a page's text
    SavePoint,   // "k"
    Computed,    // a jump whose label is a register's value: not followed
};

// One step of a line, kept in reading order because walk replays the steps one by one. Which of
// the fields count depends on the kind.
struct Op {
    OpKind kind;
    std::size_t column = 0; // byte offset in the line
    bool guarded = false;   // a test before it may skip it
    // A label for the jumps, a scenario number for FileJump, the ending for End; for Text, 1 marks
    // a choice row and 0 text typed on the page.
    int value = 0;
    int value2 = 0;
    std::vector<int> labels;
    // A view into the scenario's text, so that text must outlive the operation.
    std::string_view text;
};

// A line that is neither empty nor a comment. Its index in the list of nodes is its identity in
// the graph, and reading falls through from index i to i + 1.
struct Node {
    int line = 0;
    std::string_view text;
    int label = -1;
    std::vector<Op> ops;
    // Set by lineText for a "_" or "|" and by readStatements for pauses and choices;
    // reportWaitlessLoops reads it.
    bool waits = false;
};

// How full the page is at some point of the reading. analyse compares states for equality to see
// whether a line must be walked again.
struct Page {
    int lines = 0; // lines used on the open page, 0 none open
    int width = 0; // pixels used on the last line
    bool open = false; // text typed since the last wait
    bool operator==(const Page&) const = default;
};

// A jump into another file, noted while reading and checked by lintScenarios, where the texts of
// the other files are at hand.
struct FileRef {
    int file = 0, label = 0, line = 0, column = 0;
};

// Must differ from -2, which target returns for a missing label: the edge callbacks tell the two
// apart.
constexpr int kOffEnd = -1;
constexpr std::size_t kLabelLength = 5; // "l" and four digits
constexpr int kLastLabelNumber = kLastLabel;
constexpr int kLastFile = kLastScenario;
constexpr int kLastPose = 8;
constexpr int kLastGarment = 12;
constexpr int kLastProgressValue = 14;
constexpr int kReadOnlyProgressValue = 14;
constexpr int kStoryMask1 = 5;

// Bytes of a multi-byte character fail whether char is signed or not: they are negative in the one
// case and above 0x7F in the other.
bool isStatementChar(char c) { return c > ' ' && c < 0x7F; }
// Tests leave the registers as they are, so known values survive them, and what follows them after
// a separator may be skipped.
bool isTestOp(const Statement& s)
{
    switch (s.op) {
    case '?': case '!': case '<': case '>': case '{': case '}': case 'f': case 'x': return true;
    default: return false;
    }
}

// The sign does not matter for 0..5 and 11..15, but 21 has no negative form: -12 passes, while 7
// and -21 fail.
bool validEffect(int n)
{
    int a = n < 0 ? -n : n;
    return (a >= 0 && a <= 5) || (a >= 11 && a <= 15) || n == 21;
}

// Accepts -6..6, 10..18 and -18..-10, which leaves out 7..9 in either sign.
bool validSwitch(int n)
{
    return (n >= 0 && n <= 6) || (n >= -6 && n <= -1) || (n >= 10 && n <= 18) || (n >= -18 && n <= -10);
}

// ASCII and the half-width forms U+FF61..U+FF9F take half a cell, and all else a full one.
int glyphWidth(char32_t c)
{
    if (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F))
        return kHalfWidth;
    return kFullWidth;
}

// The count of ".N", "^N", "~N"; a character that is no count counts once.
int runCount(char c) { return std::max(1, glyphRunCount(c)); }

void add(std::vector<LintFinding>& out, int scenario, int line, int column, std::string what)
{
    LintFinding f;
    f.scenario = scenario;
    f.line = line;
    f.column = column;
    f.what = std::move(what);
    out.push_back(std::move(f));
}

// The state for one file, used for a single run. It only borrows text and shipped, and its nodes
// hold views into the text, so both must outlive it.
struct Linter {
    int number;
    std::string_view text;
    const std::set<int>& shipped;
    std::vector<LintFinding> out;
    std::vector<Node> nodes;
    // From a label to the index of its node. When a label stands twice, the first line stays the
    // target.
    std::map<int, int> labelNode;
    std::vector<FileRef> fileRefs;

    // File-order knowledge used by the checks that need values: the registers' known
    // constants, the pending value, the choices waiting for their "ss".
    std::array<int, kRegisterCount> known{};
    std::array<bool, kRegisterCount> isKnown{};
    // The number the last plain "p" set, which "jj" takes as the scenario to go to. pendingKnown
    // turns false once a register decides it.
    int pending = 0;
    bool pendingKnown = true;
    // Labels of the choices met since the last "ss" or label line.
    std::vector<int> choices;
    bool musicSet = false;
    int firstSavePointLine = 0, firstSavePointColumn = 0;
    // Becomes true once a register known to hold this scenario's number is written to story mask
    // 1.
    bool opensOwnSlots = false;
    // Pairs of line and place that already have a page finding. over stores the byte offset, which
    // is 0 or more, and unwaited stores -1 minus the column, so the two kinds cannot collide in
    // one set.
    std::set<std::pair<int, int>> pageReported;

    // Registers start as known zeros, matching the initial contents of known.
    Linter(int n, std::string_view t, const std::set<int>& s) : number(n), text(t), shipped(s) { isKnown.fill(true); }

    // Turns a byte offset into a column counted in characters from 1. After one two-byte and one
    // one-byte character the offset is 3 and the column 3, not 4.
    int columnOf(std::string_view line, std::size_t byte) const
    {
        return int(base::decodeUtf8(line.substr(0, std::min(byte, line.size()))).size()) + 1;
    }
    // The qualified name is needed, because a plain add in here would find this member instead of
    // the free function.
    void add(int line, int column, std::string what) { story::add(out, number, line, column, std::move(what)); }
    void find(int line, std::string_view lineText, std::size_t byte, std::string what)
    {
        add(line, columnOf(lineText, byte), std::move(what));
    }
    void findAt(const Node& n, std::size_t byte, std::string what) { find(n.line, n.text, byte, std::move(what)); }

    // ---- reading the lines ----

    void readLines()
    {
        std::int32_t at = 0;
        int lineNumber = 0;
        while (at < std::int32_t(text.size())) {
            LineSpan l = lineAt(text, at);
            // Counted before the skip below, so that findings carry the line numbers of the file
            // and not of the nodes.
            ++lineNumber;
            at = l.next;
            std::string_view line = text.substr(std::size_t(l.start), std::size_t(l.end - l.start));
            // Skipped lines get no node, so reading falls straight through them to the next real
            // line.
            if (line.empty() || (line.size() >= 2 && line[0] == '\t' && line[1] == '#') || line[0] == '#')
                continue;
            Node n;
            n.line = lineNumber;
            n.text = line;
            n.label = labelOfLine(line);
            if (n.label >= 0) {
                if (labelNode.count(n.label))
                    find(lineNumber, line, 0, "label " + std::to_string(n.label) + " stands twice");
                else
                    labelNode[n.label] = int(nodes.size());
            } else if (line.size() >= 2 && line[0] == 'l' && line[1] >= '0' && line[1] <= '9') {
                // labelOfLine gives -1 for lines such as "l12" or "l00123", which would otherwise
                // pass as ordinary lines. The line still becomes a node, without a label.
                find(lineNumber, line, 0, "a label line is \"l\" and exactly four digits");
            }
            nodes.push_back(std::move(n));
        }
        // The line number is compared too, so a comment or an empty line before l0000 is also a
        // finding.
        if (nodes.empty() || nodes.front().label != 0 || nodes.front().line != 1)
            add(1, 1, "the file does not start with the line l0000");
    }

    void checkLabel(const Node& n, std::size_t byte, int label, const char* what)
    {
        if (label < 0 || label > kLastLabelNumber)
            findAt(n, byte, std::string(what) + " to label " + std::to_string(label) + ", outside 0..9999");
        else if (!labelNode.count(label))
            findAt(n, byte, std::string(what) + " to label " + std::to_string(label) + ", which the file does not have");
    }

    void range(const Node& n, std::size_t byte, int v, int lo, int hi, const char* what)
    {
        if (v < lo || v > hi)
            findAt(n, byte, std::string(what) + " " + std::to_string(v) + " is outside " + std::to_string(lo) + ".." +
                                std::to_string(hi));
    }

    // After this the register's value is taken as unknown until a plain assignment of a literal
    // sets it again.
    void forget(int reg) { isKnown[std::size_t(reg)] = false; }

    // A jump or call to label g of this file; a computed label is not followed.
    template <class Add> void labelJump(Add& op, const Node& n, std::size_t col, int g, bool computed, OpKind kind,
                                        const char* what)
    {
        if (computed) {
            op(OpKind::Computed, 0);
            return;
        }
        // A missing label is reported here, yet the operation is still added; walk finds no target
        // for it and ends the way there.
        checkLabel(n, col, g, what);
        op(kind, g);
    }

    // "jj" to label g of the scenario the pending value names.
    template <class Add> void fileJump(Add& op, const Node& n, std::size_t col, int g)
    {
        if (!shipped.count(pending)) {
            findAt(n, col, "a jump to scenario " + std::to_string(pending) + ", which does not ship");
            // The finding is already given. Ending the way here keeps reportEndless from adding a
            // second one for the same jump.
            op(OpKind::End, 0);
            return;
        }
        // Only the range can be checked now. Whether the other file has the label is settled in
        // lintScenarios through the reference added below.
        range(n, col, g, 0, kLastLabelNumber, "label");
        fileRefs.push_back({pending, g, n.line, columnOf(n.text, col)});
        // op returns the new entry itself, so the label can be stored on it directly.
        op(OpKind::FileJump, pending).value2 = g;
    }

    // A statement of a line; `dynamic` when its number is a register's value.
    void statement(Node& n, const Statement& st, bool dynamic, std::size_t col, bool guarded, int& mode, int& choiceLabel)
    {
        if (st.empty())
            return;
        if (st.opCount > 2) {
            findAt(n, col, "three or more operator characters: the statement does nothing");
            return;
        }
        std::size_t reg = std::size_t(st.target);
        if (isRegisterOperator(st.op)) {
            if (st.op == '=' && st.twice() && !dynamic)
                range(n, col, st.number, 0, 16, "mask count");
            // Only a plain assignment of a literal makes a register known. Anything else that is
            // no test makes it unknown, as no arithmetic is worked out here.
            if ((st.op == 0 || (st.op == '=' && st.single())) && !dynamic) {
                known[reg] = st.number;
                isKnown[reg] = true;
            } else if (!isTestOp(st)) {
                forget(int(reg));
                // This operator makes the target and all registers after it unknown.
                if (st.op == '~')
                    for (std::size_t r = reg; r < known.size(); ++r)
                        forget(int(r));
            }
            return;
        }
        // For many letters a named register supplies the value itself, so g cannot be judged.
        // Cases that ask only for dynamic take the number as a literal even when a register is
        // named beside it.
        bool gDynamic = dynamic || st.named;
        int g = st.number;
        int n0 = st.number;
        bool twice = st.twice();
        // Adds a step with the statement's column and guard. The reference is good only until the
        // next step is added, since the vector may move its contents.
        auto op = [&](OpKind k, int value = 0) -> Op& {
            n.ops.push_back(Op{k, col, guarded, value, 0, {}, {}});
            return n.ops.back();
        };
        switch (st.op) {
        case 'a': case 'n':
            if (twice)
                findAt(n, col, std::string("\"") + st.op + st.op + "\" has no meaning");
            else if (!gDynamic)
                range(n, col, g, 0, kLastPose, "pose");
            break;
        case 'b':
        case 'c':
            if (!gDynamic)
                range(n, col, g, 0, st.op == 'c' && twice ? kLastFile : kLastPose, twice && st.op == 'c' ? "character sheet" : "pose");
            break;
        case 'd':
            if (twice)
                findAt(n, col, "\"dd\" has no meaning");
            else if (!gDynamic)
                range(n, col, g, 0, kLastFile, "background");
            break;
        case 'e':
        case 'w':
            // "ee" and "ww" name a label a key or click may jump to; "e" and "w" wait.
            if (twice) {
                // A label taken from a register adds no edge, as there is no line to point it to.
                if (!gDynamic) {
                    checkLabel(n, col, g, st.op == 'e' ? "escape label" : "input label");
                    op(OpKind::SideLabel, g);
                }
                break;
            }
            if (st.op == 'e' && !dynamic && !validEffect(n0))
                findAt(n, col, "screen effect " + std::to_string(n0) + " is none of the effects (a pause of 10)");
            if (st.op == 'w' && !gDynamic && g < 1)
                findAt(n, col, "a pause of " + std::to_string(g) + " ticks waits for nothing");
            // Added even after a finding about the number, so the line still counts as waiting and
            // no loop is reported on top of it.
            op(OpKind::Wait);
            break;
        case 'l':
            if (col != 0)
                findAt(n, col, "\"l\" inside a line is no label: labels start their line");
            break;
        case 'f': case 'x': case 'i': case 'o':
            if (!dynamic) {
                if (twice && (st.op == 'i' || st.op == 'o'))
                    range(n, col, n0, 0, 16, "bit count");
                else if (twice)
                    findAt(n, col, std::string("\"") + st.op + st.op + "\" has no meaning");
                else
                    range(n, col, n0, 1, 16, "bit");
            }
            // These two make the register unknown, while "f" and "x" are tests and leave it alone.
            if (st.op == 'i' || st.op == 'o')
                forget(int(reg));
            break;
        case 'g':
            if (twice)
                op(OpKind::Return);
            else
                labelJump(op, n, col, g, gDynamic, OpKind::Call, "a call");
            break;
        case 'j':
            // "jj" leaves the file only when the pending scenario is known, is not 0 and is not
            // this one. With 0 or this file's own number it is treated as an ordinary jump within
            // the file, and with an unknown scenario it is not followed.
            if (twice && !gDynamic && pendingKnown && pending != 0 && pending != number)
                fileJump(op, n, col, g);
            else if (twice && !pendingKnown)
                op(OpKind::Computed);
            else
                labelJump(op, n, col, g, gDynamic, OpKind::Jump, "a jump");
            break;
        case 'p':
            if (twice) {
                // The register made unknown lies as many places after the target as the number
                // says: target 2 with number 3 means register 5. The bounds keep the index inside
                // the table.
                forget(int(std::min<std::size_t>(reg + std::size_t(std::max<int>(n0, 0)), kRegisterCount - 1)));
            } else if (!st.named && !dynamic) {
                pending = n0;
                pendingKnown = true;
            } else {
                pendingKnown = false;
            }
            break;
        case 'k':
            if (twice) {
                findAt(n, col, "\"kk\" has no meaning");
                break;
            }
            // The list is empty again after "ss", so anything left in it means that a group of
            // choices is still open.
            if (!choices.empty())
                findAt(n, col, "a save point between the choices and their \"ss\"");
            if (!musicSet)
                findAt(n, col, "a save point before the scene's music is set (\"mm\")");
            // Only the first save point is kept; analyse uses it for the single finding about the
            // story mask.
            if (firstSavePointLine == 0) {
                firstSavePointLine = n.line;
                firstSavePointColumn = columnOf(n.text, col);
            }
            op(OpKind::SavePoint);
            break;
        case 'm':
            if (twice) {
                if (!dynamic)
                    range(n, col, n0, 0, kLastFile, "music track");
                // Set even when the track number is out of range or comes from a register, so the
                // save point check does not add a second finding.
                musicSet = true;
            } else if (!gDynamic) {
                range(n, col, g, 1, kLastFile, "sound effect");
            }
            break;
        // The mode tells lineText what the next text is. Captions and names are not typed on the
        // page, so they produce no step to measure.
        case 'q': mode = twice ? kTextCaption : kTextName; break;
        case 's':
            if (twice) {
                Op& o = op(OpKind::OpenChoices);
                // Takes all the labels collected so far; clearing the list below lets the next
                // group start empty.
                o.labels = choices;
                o.value2 = n0;
                if (choices.empty())
                    findAt(n, col, "\"ss\" without choices before it");
                choices.clear();
            } else {
                mode = kTextChoice;
                // -1 tells lineText not to collect the label, since its value is not known.
                choiceLabel = gDynamic ? -1 : g;
                // Label 0 is no jump: reading goes on after the "ss", as walk does for it, so no
                // line needs to carry that label.
                if (!gDynamic && g != 0)
                    checkLabel(n, col, g, "a choice");
            }
            break;
        case 'y':
            if (!dynamic && (n0 < 0 || n0 > kLastProgressValue))
                findAt(n, col, "progress value " + std::to_string(n0) + " does not exist");
            if (twice) {
                forget(int(reg));
            } else {
                if (n0 == kReadOnlyProgressValue)
                    findAt(n, col, "progress value 14 is read only");
                // In scenario 3 the line "A3,Ay5" first makes A known as 3; the "y" with number 5
                // then finds it equal to the scenario's number.
                if (n0 == kStoryMask1 && isKnown[reg] && known[reg] == number)
                    opensOwnSlots = true;
            }
            break;
        case 'z':
            if (dynamic)
                break;
            if (twice) {
                range(n, col, n0, 0, 2, "ending");
                op(OpKind::End, n0);
            } else if (!validSwitch(n0)) {
                findAt(n, col, "screen switch " + std::to_string(n0) + " does not exist");
            }
            break;
        case 'h':
            if (twice) {
                findAt(n, col, "\"hh\" has no meaning");
            } else {
                if (!gDynamic)
                    range(n, col, g, 1, kLastGarment, "base garment");
                op(OpKind::Editor, g);
            }
            break;
        case 't':
            if (twice)
                findAt(n, col, "\"tt\" has no meaning");
            else
                mode = kTextTryOnArguments;
            break;
        case 'u':
            if (twice) {
                findAt(n, col, "\"uu\" has no meaning");
            } else if (!gDynamic) {
                // The label becomes one more way on from this line, and walk also carries on past
                // the statement.
                checkLabel(n, col, g, "the story's continuation");
                op(OpKind::Continue, g);
            }
            break;
        case 'r': case 'v': break;
        default: findAt(n, col, std::string("\"") + st.op + "\" is no statement"); break;
        }
    }

    // "done,total,success,abandon" of "t".
    void tryOnArguments(Node& n, std::size_t col, std::string_view args, bool guarded)
    {
        std::vector<long> v;
        std::size_t from = 0;
        bool good = true;
        // Going on while from equals the size turns a comma at the end into an empty part, which
        // fails. Stopping at five parts is enough to tell that there are too many. "3,10,200,300"
        // gives four parts and leaves from at 13, past the size of 12.
        while (good && from <= args.size() && v.size() < 5) {
            std::size_t comma = std::min(args.find(',', from), args.size());
            std::string_view part = args.substr(from, comma - from);
            long value = 0;
            // At most five digits keep stol far from overflow, and as only digits pass, no value
            // can be negative.
            good = !part.empty() && part.size() <= 5 &&
                   std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (good)
                value = std::stol(std::string(part));
            v.push_back(value);
            from = comma + 1;
        }
        if (!good || v.size() != 4 || v[1] < 1 || v[1] > 0xFFFF || v[0] > v[1]) {
            findAt(n, col, "the try-on arguments are not \"done,total,success,abandon\" with 0 <= done <= total, total 1..65535");
            // Bad arguments end the way here, so the search for dead ends does not report the same
            // line again.
            n.ops.push_back(Op{OpKind::End, col, guarded, 0, 0, {}, {}});
            return;
        }
        checkLabel(n, col, int(v[2]), "the try-on's success");
        checkLabel(n, col, int(v[3]), "the try-on's abandon");
        Op o{OpKind::TryOn, col, guarded, 0, 0, {}, {}};
        // Only labels the file has are stored. walk relies on this and passes their nodes on
        // without a check.
        for (int i : {2, 3})
            if (v[std::size_t(i)] <= kLastLabelNumber && labelNode.count(int(v[std::size_t(i)])))
                o.labels.push_back(int(v[std::size_t(i)]));
        n.ops.push_back(std::move(o));
    }

    // The line's text from `at`; returns where statements go on (npos: the line is done).
    std::size_t lineText(Node& n, std::size_t at, int& mode, int choiceLabel, bool guarded)
    {
        std::string_view line = n.text;
        // Caption, name, choice and argument texts run to the next colon or the end of the line,
        // with no escapes or quotes looked at.
        if (mode != kTextPlain) {
            std::size_t colon = line.find(':', at);
            std::string_view t = line.substr(at, colon == std::string_view::npos ? std::string_view::npos : colon - at);
            // The label is collected with the choice's text, not at the "s" itself, so an "s"
            // without text after it offers nothing to "ss".
            if (mode == kTextChoice && choiceLabel >= 0)
                choices.push_back(choiceLabel);
            if (mode == kTextChoice)
                n.ops.push_back(Op{OpKind::Text, at, guarded, 1, 0, {}, t}); // measured as one row
            if (mode == kTextTryOnArguments)
                tryOnArguments(n, at, t, guarded);
            // A mode holds for one text only; the next one on the line is page text again.
            mode = kTextPlain;
            return colon == std::string_view::npos ? std::string_view::npos : colon + 1;
        }
        std::size_t i = at;
        while (i < line.size()) {
            char c = line[i];
            if (c == ':' || c == '#')
                break;
            // The character after a backslash is stepped over whole, so an escaped colon or "#"
            // does not end the text. A backslash at the very end of the line moves on by one.
            if (c == '\\') {
                i += 1 + std::size_t(i + 1 < line.size() ? base::decodeUtf8At(line, i + 1).length : 0);
                continue;
            }
            if (c == '"') {
                std::size_t close = line.find('"', i + 1);
                // A quote that is not closed takes in the rest of the line; inside quotes a colon
                // does not end the text.
                i = close == std::string_view::npos ? line.size() : close + 1;
                continue;
            }
            i += std::size_t(base::decodeUtf8At(line, i).length);
        }
        std::string_view t = line.substr(at, i - at);
        n.ops.push_back(Op{OpKind::Text, at, guarded, 0, 0, {}, t});
        if (t.find_first_of("_|") != std::string_view::npos)
            n.waits = true;
        // Only a colon leads back to statements. A "#" or the end of the line finishes the line.
        if (i < line.size() && line[i] == ':')
            return i + 1;
        return std::string_view::npos;
    }

    void readStatements(Node& n)
    {
        std::string_view line = n.text;
        // Each statement is scanned twice, once with all registers 0 and once with all 1. If its
        // number comes out different, it depends on a register; a literal 5 gives 5 both times.
        Registers zeros{}, ones{};
        ones.fill(1);
        // The label itself is no statement, so reading starts behind its five characters.
        std::size_t pos = n.label >= 0 ? kLabelLength : 0;
        bool testSeen = false, guarded = false;
        int mode = kTextPlain, choiceLabel = 0;
        while (pos < line.size()) {
            char ch = line[pos];
            if (!isStatementChar(ch) && !isSeparator(ch)) {
                pos = lineText(n, pos, mode, choiceLabel, guarded);
                if (pos == std::string_view::npos)
                    break;
                continue;
            }
            Scanned a = scanStatement(line, pos, zeros);
            Scanned b = scanStatement(line, pos, ones);
            bool dynamic = a.statement.number != b.statement.number;
            // The first scan is the one used, so a number that depends on registers appears as it
            // would with all of them 0; the dynamic flag tells the checks to leave it alone.
            statement(n, a.statement, dynamic, pos, guarded, mode, choiceLabel);
            if (isTestOp(a.statement))
                testSeen = true;
            pos = a.end;
            if (a.stopper != Stopper::Separator)
                continue;
            char sep = line[pos];
            if (sep == '#')
                break;
            ++pos;
            // The test itself is not guarded, only what follows the next comma or space. From
            // there the guard holds to the end of the line.
            if (sep == ',' || sep == ' ')
                guarded = guarded || testSeen;
            if (sep == ':') {
                pos = lineText(n, pos, mode, choiceLabel, guarded);
                if (pos == std::string_view::npos)
                    break;
            }
        }
        // An "ss" without choices does not count as a wait, in keeping with walk, which passes
        // over it.
        for (const Op& o : n.ops)
            if (o.kind == OpKind::Wait || (o.kind == OpKind::OpenChoices && !o.labels.empty()))
                n.waits = true;
    }

    // ---- the graph ----

    int target(int label) const
    {
        // -2 stands for a missing label, since -1 already means the end of the file.
        auto it = labelNode.find(label);
        return it == labelNode.end() ? -2 : it->second;
    }

    // Measures a page's text; `report` names where an overflow is a finding.
    void typeText(const Node& n, const Op& o, Page& p, bool report)
    {
        std::string_view t = o.text;
        // Types one glyph: opens the first line on an empty page and starts a new line when the
        // glyph would go beyond the width. One that ends exactly at the limit still fits.
        auto put = [&](int w, std::size_t at) {
            if (p.lines == 0) {
                p.lines = 1;
                p.width = 0;
            }
            if (p.width + w > kPageLineWidth) {
                ++p.lines;
                p.width = 0;
            }
            p.width += w;
            p.open = true;
            over(n, o, p, at, report);
        };
        // Every glyph of the run is given the same place, so an overflow inside it is reported
        // once, where the run begins.
        auto putAll = [&](std::string_view run, std::size_t at) {
            for (std::size_t k = 0; k < run.size();) {
                base::Utf8Char ch = base::decodeUtf8At(run, k);
                put(glyphWidth(ch.codePoint), at);
                k += std::size_t(ch.length);
            }
        };
        if (o.value == 1) { // a choice row "N : text"
            // A row is measured by itself and leaves the page alone. It starts with four half
            // cells for the number, the colon and the spaces around it.
            Page row;
            row.width = 4 * kHalfWidth;
            for (std::size_t i = 0; i < t.size();) {
                base::Utf8Char ch = base::decodeUtf8At(t, i);
                char c = t[i];
                // Marks for the player's name count at the greatest length, and "&" as two such
                // parts.
                row.width += c == '&' ? 2 * kLongestNamePart : (c == '$' || c == '%') ? kLongestNamePart : glyphWidth(ch.codePoint);
                i += std::size_t(ch.length);
            }
            if (report && row.width > kPageLineWidth)
                findAt(n, o.column, "the choice is wider than its row at the longest player name");
            return;
        }
        for (std::size_t i = 0; i < t.size();) {
            std::size_t at = o.column + i;
            char c = t[i];
            switch (c) {
            // "_" waits and clears the page. "|" only waits, so the lines used so far still count.
            case '_': p = Page{}; ++i; continue;
            case '|': p.open = false; ++i; continue;
            case ';':
                // On an empty page this gives 2, because the line being left counts as used.
                p.lines = std::max(p.lines, 1) + 1;
                p.width = 0;
                p.open = true;
                over(n, o, p, at, report);
                ++i;
                continue;
            case '$': case '%': put(kLongestNamePart, at); ++i; continue;
            case '&': put(2 * kLongestNamePart, at); ++i; continue;
            case '@': put(6 * kHalfWidth, at); ++i; continue;
            case '!': case '?': case '`': put(kFullWidth, at); ++i; continue;
            case '.': case '^': case '~': {
                // The character after the mark gives the count: for 3, a "." types 3 glyphs and
                // "^" or "~" types 5. A mark at the end of the text counts once, and stepping on
                // by two then simply ends the loop.
                int count = i + 1 < t.size() ? runCount(t[i + 1]) : 1;
                int glyphs = c == '.' ? count : count + 2;
                for (int k = 0; k < glyphs; ++k)
                    put(kFullWidth, at);
                i += 2;
                continue;
            }
            case '\\':
                ++i;
                if (i < t.size()) {
                    base::Utf8Char ch = base::decodeUtf8At(t, i);
                    put(glyphWidth(ch.codePoint), at);
                    i += std::size_t(ch.length);
                }
                continue;
            case '"': {
                std::size_t close = t.find('"', i + 1);
                std::size_t end = close == std::string_view::npos ? t.size() : close;
                // Quoted text goes to putAll, which does not read marks, so a ";" or "_" inside
                // quotes is just a glyph.
                putAll(t.substr(i + 1, end - i - 1), at);
                i = end + 1;
                continue;
            }
            case '\'': { // 'base'ruby': the base takes the room
                std::size_t mid = t.find('\'', i + 1);
                std::size_t close = mid == std::string_view::npos ? mid : t.find('\'', mid + 1);
                // When the second quote is missing, close takes over its npos, so one test covers
                // both cases. The rest of the text is then left unmeasured.
                if (close == std::string_view::npos) {
                    if (report)
                        findAt(n, at, "a ruby mark without its \"'base'ruby'\"");
                    i = t.size();
                    continue;
                }
                putAll(t.substr(i + 1, mid - i - 1), at);
                i = close + 1;
                continue;
            }
            default: {
                base::Utf8Char ch = base::decodeUtf8At(t, i);
                // A tab takes no room on the page.
                if (ch.codePoint != '\t')
                    put(glyphWidth(ch.codePoint), at);
                i += std::size_t(ch.length);
            }
            }
        }
    }

    void over(const Node& n, const Op&, const Page& p, std::size_t at, bool report)
    {
        // The insert must stay last: it records the place, and should do so only when a finding is
        // really due.
        if (!report || p.lines <= kPageLines || !pageReported.insert({n.line, int(at)}).second)
            return;
        findAt(n, at, "the page runs past " + std::to_string(kPageLines) + " lines at the longest player name");
    }

    void unwaited(const Node& n, const Op& o, const Page& p, bool report, const char* before)
    {
        // An open page means that text was typed since the last wait and would vanish unread.
        if (report && p.open && pageReported.insert({n.line, -1 - int(o.column)}).second)
            findAt(n, o.column, std::string("the page is not waited for (\"_\") before ") + before);
    }

    // Reads node i from the page state `p`: every way on is given to `edge` (a node, or
    // kOffEnd) with the page as it goes there. True when some way ends the scenario or
    // hands over.
    template <class Edge> bool walk(int i, Page p, bool report, Edge edge)
    {
        const Node& n = nodes[std::size_t(i)];
        bool ends = false;
        // p is this call's own copy and changes as the steps go by, so each edge carries the page
        // as it is at that point of the line.
        for (const Op& o : n.ops) {
            bool stop = false;
            switch (o.kind) {
            case OpKind::Jump:
            case OpKind::Call: {
                // A missing label is a finding of its own; the way ends there. A call
                // comes back ("gg") to the next line.
                int t = target(o.value);
                if (t >= 0)
                    edge(t, p);
                else
                    ends = true;
                // The way back from a call takes the page as it was at the call; text typed by the
                // called lines is not added.
                if (o.kind == OpKind::Call && i + 1 < int(nodes.size()))
                    edge(i + 1, p);
                stop = true;
                break;
            }
            case OpKind::Return:
            // Where a computed jump leads is unknown. Counting it as an ending avoids a finding
            // about a dead end that may not be one.
            case OpKind::Computed: ends = true; stop = true; break;
            case OpKind::FileJump: ends = true; stop = true; break;
            case OpKind::End:
                unwaited(n, o, p, report, "the scenario ends");
                ends = true;
                stop = true;
                break;
            case OpKind::Editor:
                unwaited(n, o, p, report, "the hand-over");
                ends = true;
                stop = true;
                break;
            case OpKind::TryOn:
                unwaited(n, o, p, report, "the hand-over");
                // After the hand-over the story goes on with an empty page.
                for (int l : o.labels)
                    edge(target(l), Page{});
                ends = true;
                stop = true;
                break;
            case OpKind::Continue:
            // These add a way on without stopping the line, because reading may equally continue
            // past them.
            case OpKind::SideLabel: {
                int t = target(o.value);
                if (t >= 0)
                    edge(t, Page{});
                break;
            }
            case OpKind::OpenChoices: {
                if (o.labels.empty())
                    break;
                unwaited(n, o, p, report, "the choices");
                p = Page{};
                // With a time limit the choice can run out, and label 0 leads on as well. In
                // either case the rest of the line is also read; otherwise the way stops here.
                bool goesOn = o.value2 != 0;
                for (int l : o.labels) {
                    if (l == 0)
                        goesOn = true;
                    else if (target(l) >= 0)
                        edge(target(l), p);
                }
                stop = !goesOn;
                break;
            }
            case OpKind::SavePoint:
                if (report && (p.open || p.lines > 0))
                    findAt(n, o.column, "a save point in the middle of a page");
                break;
            case OpKind::Text: typeText(n, o, p, report); break;
            case OpKind::Wait: break;
            }
            // A guarded step may be skipped, so after it the walk also goes on as if its test had
            // failed. One line can thus both end the scenario and lead to the next.
            if (stop && !o.guarded)
                return ends;
        }
        edge(i + 1 < int(nodes.size()) ? i + 1 : kOffEnd, p);
        return ends;
    }

    static Page join(const Page& a, const Page& b)
    {
        // Keeps the fuller page, by lines first and then by width, so the length check sees the
        // longest way to a line.
        Page j = (a.lines != b.lines ? a.lines > b.lines : a.width >= b.width) ? a : b;
        j.open = a.open || b.open;
        // The cap stays above the page limit, so an overflow is still noticed, while a loop that
        // types without clearing the page cannot raise the count for ever.
        j.lines = std::min(j.lines, kPageLines + 2);
        return j;
    }

    void analyse()
    {
        if (nodes.empty())
            return;
        std::size_t count = nodes.size();
        std::vector<std::vector<int>> next(count);
        std::vector<bool> ends(count, false), offEnd(count, false);
        std::vector<bool> reached(count, false);
        std::vector<Page> entry(count);
        std::vector<int> work{0};
        reached[0] = true;
        int rounds = 0;
        // The bound on rounds ends the loop even if the states should keep changing.
        while (!work.empty() && ++rounds < 200000) {
            int i = work.back();
            work.pop_back();
            // Nothing is reported in this phase, because the pages at the start of the lines are
            // still being joined.
            walk(i, entry[std::size_t(i)], false, [&](int t, const Page& p) {
                if (t < 0)
                    return;
                Page j = reached[std::size_t(t)] ? join(entry[std::size_t(t)], p) : p;
                // A line is queued again only when its starting page changed, which is what lets
                // the list run empty.
                if (!reached[std::size_t(t)] || !(j == entry[std::size_t(t)])) {
                    reached[std::size_t(t)] = true;
                    entry[std::size_t(t)] = j;
                    work.push_back(t);
                }
            });
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (!reached[i])
                continue;
            // The second walk starts from the final pages, so findings are made now, and the edges
            // and endings are recorded for the searches below.
            ends[i] = walk(int(i), entry[i], true, [&](int t, const Page&) {
                if (t == kOffEnd)
                    offEnd[i] = true;
                else if (t >= 0)
                    next[i].push_back(t);
            });
            if (offEnd[i])
                add(nodes[i].line, 1, "reading runs past the end of the file after this line");
        }
        reportUnreached(reached);
        reportEndless(reached, next, ends, offEnd);
        reportWaitlessLoops(reached, next);
        // loadAllowed tests this very bit before a slot is loaded. For scenario 3 it is bit 2.
        if (firstSavePointLine != 0 && !opensOwnSlots)
            add(firstSavePointLine, firstSavePointColumn,
                           "a save point, but bit " + std::to_string(number - 1) +
                               " of story mask 1 is never set (\"A" + std::to_string(number) +
                               ",Ay5\"): its slots cannot be loaded");
    }

    // Gives each unreached label its own finding, but a run of unlabelled lines only one, at its
    // start; a reached line ends the run.
    void reportUnreached(const std::vector<bool>& reached)
    {
        bool inRun = false;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (reached[i]) {
                inRun = false;
                continue;
            }
            const Node& n = nodes[i];
            if (n.label >= 0)
                add(n.line, 1, "label " + std::to_string(n.label) + " is never reached");
            else if (!inRun)
                add(n.line, 1, "this line is never read");
            inRun = true;
        }
    }

    // Searches backwards: it turns the edges round and spreads from the lines that end, so each
    // line marked good can reach an ending.
    void reportEndless(const std::vector<bool>& reached, const std::vector<std::vector<int>>& next,
                       const std::vector<bool>& ends, const std::vector<bool>& offEnd)
    {
        std::size_t count = nodes.size();
        std::vector<std::vector<int>> back(count);
        for (std::size_t i = 0; i < count; ++i)
            for (int t : next[i])
                back[std::size_t(t)].push_back(int(i));
        std::vector<bool> good(count, false);
        std::vector<int> work;
        for (std::size_t i = 0; i < count; ++i)
            if (reached[i] && (ends[i] || offEnd[i])) {
                good[i] = true;
                work.push_back(int(i));
            }
        while (!work.empty()) {
            int i = work.back();
            work.pop_back();
            for (int f : back[std::size_t(i)])
                if (!good[std::size_t(f)]) {
                    good[std::size_t(f)] = true;
                    work.push_back(f);
                }
        }
        for (std::size_t i = 0; i < count; ++i)
            if (reached[i] && !good[i]) {
                add(nodes[i].line, 1,
                               "no path from here reaches an ending (\"zz\") or a hand-over");
                // Only the first such line is reported, since those after it mostly share its
                // cause.
                return;
            }
    }

    // Cycles of lines none of which waits (Tarjan's components).
    void reportWaitlessLoops(const std::vector<bool>& reached, const std::vector<std::vector<int>>& next)
    {
        std::size_t count = nodes.size();
        // An index of -1 marks a line not yet visited. low is the smallest index a line is known
        // to lead back to.
        std::vector<int> index(count, -1), low(count, 0);
        std::vector<bool> onStack(count, false);
        std::vector<int> stack;
        int counter = 0;
        // A std::function gives the lambda a name through which it can call itself.
        std::function<void(int)> visit = [&](int v) {
            index[std::size_t(v)] = low[std::size_t(v)] = counter++;
            stack.push_back(v);
            onStack[std::size_t(v)] = true;
            for (int w : next[std::size_t(v)]) {
                if (index[std::size_t(w)] < 0) {
                    visit(w);
                    low[std::size_t(v)] = std::min(low[std::size_t(v)], low[std::size_t(w)]);
                } else if (onStack[std::size_t(w)]) {
                    low[std::size_t(v)] = std::min(low[std::size_t(v)], index[std::size_t(w)]);
                }
            }
            // Only the first visited line of a component has low equal to its index; it then takes
            // the whole component off the stack.
            if (low[std::size_t(v)] != index[std::size_t(v)])
                return;
            std::vector<int> component;
            int w = -1;
            do {
                w = stack.back();
                stack.pop_back();
                onStack[std::size_t(w)] = false;
                component.push_back(w);
            } while (w != v);
            // A single line is a loop only if it leads to itself.
            bool cycle = component.size() > 1 ||
                         std::count(next[std::size_t(v)].begin(), next[std::size_t(v)].end(), v) > 0;
            if (!cycle)
                return;
            // One waiting line anywhere in the component is enough to pass it.
            bool waits = std::any_of(component.begin(), component.end(),
                                     [&](int k) { return nodes[std::size_t(k)].waits; });
            if (!waits) {
                int first = *std::min_element(component.begin(), component.end());
                add(nodes[std::size_t(first)].line, 1,
                               "a loop that never waits (no page, choice, \"w\" or \"e\")");
            }
        };
        for (std::size_t i = 0; i < count; ++i)
            if (reached[i] && index[i] < 0)
                visit(int(i));
    }

    void run()
    {
        // Must run over the whole file first, as checkLabel looks up labels that may stand further
        // down.
        readLines();
        for (Node& n : nodes) {
            if (n.label >= 0)
                choices.clear(); // choices of a label's line belong to the "ss" after it
            readStatements(n);
        }
        analyse();
        // Findings come from several passes, hence the sort. Being stable, it keeps those of one
        // line in the order they were made.
        std::stable_sort(out.begin(), out.end(),
                         [](const LintFinding& a, const LintFinding& b) { return a.line < b.line; });
    }
};

} // namespace

std::vector<LintFinding> lintScenario(int number, std::string_view text, const std::set<int>& shipped)
{
    Linter l(number, text, shipped);
    l.run();
    // A member is not moved on return by itself, so the move is spelled out; the linter is done
    // with the list.
    return std::move(l.out);
}

// Lints each file by itself, then starts from the entry scenarios and follows the noted jumps from
// file to file.
std::vector<LintFinding> lintScenarios(const std::map<int, std::string>& files)
{
    // Must be complete before the first file is linted, or jumps to higher numbers would be
    // reported as not shipping.
    std::set<int> shipped;
    for (const auto& [n, text] : files)
        shipped.insert(n);
    std::vector<LintFinding> out;
    std::map<int, std::vector<FileRef>> refs;
    for (const auto& [n, text] : files) {
        Linter l(n, text, shipped);
        l.run();
        out.insert(out.end(), l.out.begin(), l.out.end());
        refs[n] = l.fileRefs;
    }
    // Line and column are 0, as there is no file to point into.
    for (int n = kFirstEntryScenario; n <= kLastEntryScenario; ++n)
        if (!shipped.count(n))
            add(out, n, 0, 0, "the program starts this scenario, but it does not ship");
    std::set<int> reached;
    std::vector<int> work;
    for (int n = kFirstEntryScenario; n <= kLastEntryScenario; ++n)
        if (shipped.count(n)) {
            reached.insert(n);
            work.push_back(n);
        }
    while (!work.empty()) {
        int n = work.back();
        work.pop_back();
        // Each scenario enters the work list once, so each of its jumps is checked once. Jumps of
        // a scenario that is itself unreached are not looked at.
        for (const FileRef& r : refs[n]) {
            auto it = files.find(r.file);
            if (it == files.end())
                continue;
            // Searching from 0 covers the whole file in the first pass.
            if (findLabel(it->second, r.label, 0) == kNoPosition)
                add(out, n, r.line, r.column,
                               "a jump to label " + std::to_string(r.label) + " of scenario " +
                                   std::to_string(r.file) + ", which that file does not have");
            if (reached.insert(r.file).second)
                work.push_back(r.file);
        }
    }
    for (int n : shipped)
        if (!reached.count(n))
            add(out, n, 1, 1, "no entry number and no jump leads to this scenario");
    return out;
}

std::string describeFinding(const LintFinding& f)
{
    char name[32];
    std::snprintf(name, sizeof name, "ta%02d.dat:%d:%d: ", f.scenario, f.line, f.column);
    return name + f.what;
}

} // namespace story
