// The reading loop of the scenario interpreter: lines, statements and their separators,
// the line's text, jumps, faults, and the ways story mode starts.
#include "story/interpreter.h"

#include "program/screen_protocol.h"
#include "story/commands.h"
#include "story/scenario_file.h"
#include "story/statement.h"

#include <algorithm>
#include <utility>

namespace story {

namespace {

// Drives a scenario's text through a reader that holds one line's bounds and a position in it,
// alternating between scanning a statement and acting on the separator behind it. Statements
// change registers or go to runCommand; separators go on, drop the rest of the line or start its
// text. Jumps and the save point both set the reader through placeReader, so the next run needs
// nothing but the state to carry on. A file must be open before a jump, as labels are searched in
// its text. Faults close the file and leave a message and a title request behind.
std::string_view lineOf(const StoryState& s)
{
    const Reader& r = s.reader;
    return std::string_view(s.file.text).substr(std::size_t(r.lineStart), std::size_t(r.lineEnd - r.lineStart));
}

// Reading goes on at `position` of the line that holds it, as after a statement that
// ended there (its condition flag true).
void placeReader(StoryState& s, std::int32_t position, bool afterStatement)
{
    LineSpan l = lineAt(s.file.text, lineStartOf(s.file.text, position));
    Reader& r = s.reader;
    // Replacing the whole reader drops the old line's text mode and any result pending from ";",
    // so nothing from before a jump affects the new line.
    r = Reader{};
    r.lineStart = l.start;
    r.lineEnd = l.end;
    r.lineNext = l.next;
    r.position = position;
    r.atSeparator = afterStatement;
}

// The next line that holds something; false at the end of the file. A line that starts
// with a tab and "#" is a comment.
bool readNextLine(StoryState& s)
{
    std::string_view text = s.file.text;
    std::int32_t at = s.reader.lineNext;
    while (at < std::int32_t(text.size())) {
        LineSpan l = lineAt(text, at);
        std::string_view line = text.substr(std::size_t(l.start), std::size_t(l.end - l.start));
        // Advanced before the test below, so that a skipped line cannot be read again.
        at = l.next;
        if (line.empty() || (line.size() >= 2 && line[0] == '\t' && line[1] == '#'))
            continue;
        placeReader(s, l.start, false);
        return true;
    }
    s.reader.lineNext = at;
    return false;
}

// A line is over either because its last byte was passed or because endLine gave up the rest of
// it.
bool lineFinished(const Reader& r) { return r.position == kNoPosition || r.position >= r.lineEnd; }

void endLine(Reader& r) { r.position = kNoPosition; }

// Printable ASCII without the space. Bytes of multi-byte characters fail whether char is signed
// (they are negative) or unsigned (they are above 0x7F), so such text needs no ":" in front.
bool isStatementCharacter(char c) { return c > ' ' && c < 0x7F; }

// The line's text starts at the reader's position.
Step beginText(StoryState& s, Context& c)
{
    Reader& r = s.reader;
    if (lineFinished(r)) {
        endLine(r);
        return Step::Continue;
    }
    // Plain text is not consumed here: the position stays at its first byte, and the story screen
    // works through it with textAhead and takeText.
    if (r.textMode == kTextPlain) {
        startText(s, c);
        return Step::Wait;
    }
    // A mode's text runs to the next ":" (statements follow it) or to the end of the line.
    std::string_view rest = lineOf(s).substr(std::size_t(r.position - r.lineStart));
    std::size_t colon = rest.find(':');
    // With "abc:x" ahead, the text is "abc" and the position moves on by 4, to "x". Without a
    // colon, substr takes the whole rest.
    std::string_view text = rest.substr(0, colon);
    if (colon == std::string_view::npos)
        endLine(r);
    else
        r.position += std::int32_t(colon + 1);
    return takeModeText(s, c, text);
}

// The separator after a statement: "," and space go on only when the statement (or one
// joined to it by ";") was true, ";" always goes on, "#" ends the line and ":" or any
// character that is no statement character starts the line's text.
Step afterStatement(StoryState& s, Context& c)
{
    Reader& r = s.reader;
    // Cleared first, so that the next pass scans a statement whichever way this one ends.
    r.atSeparator = false;
    if (lineFinished(r)) {
        endLine(r);
        return Step::Continue;
    }
    char sep = s.file.text[std::size_t(r.position)];
    switch (sep) {
    case ',':
    case ' ':
        // The last flag and the results gathered by ";" count together: in "a;b,c", c is reached
        // when a or b is true, and the rest of the line is dropped when both are false.
        if (!(r.flag || r.orResult))
            endLine(r);
        else
            ++r.position;
        // The joined group ends here; a result left standing would let a later false test pass.
        r.orResult = false;
        return Step::Continue;
    case ';':
        r.orResult = r.orResult || r.flag;
        ++r.position;
        return Step::Continue;
    case '#': endLine(r); return Step::Continue;
    case ':': ++r.position; return beginText(s, c);
    default:
        // The character is not consumed, because it is the first one of the next statement.
        if (isStatementCharacter(sep))
            return Step::Continue; // a statement follows a label's digits directly
        return beginText(s, c);
    }
}

// One statement of the current line.
Step nextStatement(StoryState& s, Context& c)
{
    Reader& r = s.reader;
    std::string_view line = lineOf(s);
    Scanned sc = scanStatement(line, std::size_t(r.position - r.lineStart), s.registers);
    // The scanner counts from the start of the line, the reader from the start of the file.
    r.position = r.lineStart + std::int32_t(sc.end);
    r.atSeparator = true;
    const Statement& st = sc.statement;
    if (st.empty()) {
        // Runs of spaces (and a space after ";") separate nothing.
        if (sc.stopper == Stopper::Separator && line[sc.end] == ' ') {
            // Stepping over the space here keeps it from testing the flag. In "a; b" with a false,
            // afterStatement would otherwise end the line at the space, before b is tried.
            ++r.position;
            r.atSeparator = false;
        }
        return Step::Continue;
    }
    if (isRegisterOperator(st.op)) {
        r.flag = applyRegisterOperator(s.registers, st, c.random);
        return Step::Continue;
    }
    // Set before the command runs, so that a command which tests nothing lets a following "," go
    // on.
    r.flag = true;
    // Operators of more than two characters are passed over as true, and the line continues behind
    // them.
    if (st.opCount > 2)
        return Step::Continue;
    return runCommand(s, c, st);
}

// Everything but the save point, the try-on hand-over and the values the try-on left.
void resetState(StoryState& s, bool keepReading)
{
    // Building a fresh state and moving the exceptions into it means that a new field of
    // StoryState is reset unless it is carried over here.
    StoryState fresh;
    fresh.savePoint = std::move(s.savePoint);
    fresh.tryOn = s.tryOn;
    fresh.tryOnResult = s.tryOnResult;
    fresh.lowestScore = s.lowestScore;
    fresh.weakestTopic = s.weakestTopic;
    if (keepReading) {
        fresh.registers = s.registers;
        fresh.scene = std::move(s.scene);
        // Cleared so that a key or click cannot jump to a label set before the break.
        fresh.scene.escapeLabel = fresh.scene.inputLabel = 0;
        fresh.scene.skip = false;
    }
    s = std::move(fresh);
}

void restoreSavePoint(StoryState& s, Context& c)
{
    SavePoint sp = s.savePoint;
    if (sp.scenario == 0) {
        reportFault(s, kMissingScenarioMessage, 0);
        return;
    }
    if (!openScenario(s, c, sp.scenario))
        return;
    // The file may differ from the one the position was saved in, so the offset is checked before
    // a line is looked up with it. The end of the text itself is accepted.
    if (sp.position < 0 || sp.position > std::int32_t(s.file.text.size())) {
        reportFault(s, kMissingLabelMessage, sp.position);
        return;
    }
    // Has to follow openScenario, which zeroes the registers and empties the label cache.
    s.registers = sp.registers;
    s.scene = sp.scene;
    s.scene.escapeLabel = s.scene.inputLabel = 0;
    s.scene.skip = false;
    // The gauge is taken from register 0 rather than from the saved scene; 130 would show as 100.
    s.scene.gaugeShown = std::int16_t(std::clamp<int>(s.registers[0], 0, 100));
    s.cache = sp.cache;
    s.requests.musicTrack = s.scene.musicTrack;
    placeReader(s, sp.position, true);
}

void resumeAfterTryOn(StoryState& s, Context& c, bool succeeded)
{
    // Copied and then marked inactive, so that one hand-over can be resumed only once.
    TryOnHandOver h = s.tryOn;
    s.tryOn.active = false;
    if (!h.active) {
        reportFault(s, kMissingScenarioMessage, 0);
        return;
    }
    // The registers are not cleared: resetState has just carried them over for this return.
    if (openScenario(s, c, h.scenario, false))
        jumpToLabel(s, c, succeeded ? h.successLabel : h.abandonLabel);
}

} // namespace

void startStory(StoryState& s, Context& c, int arg)
{
    bool resume = arg == kStartTryOnSucceeded || arg == kStartTryOnAbandoned;
    resetState(s, resume);
    if (arg > 0) {
        // Neither failure needs handling here, since openScenario and jumpToLabel report their own
        // faults.
        if (openScenario(s, c, arg))
            jumpToLabel(s, c, 0);
    } else if (arg == kStartFromSavePoint) {
        restoreSavePoint(s, c);
    } else if (resume) {
        resumeAfterTryOn(s, c, arg == kStartTryOnSucceeded);
    } else {
        setSubMode(s, kSubSlots);
    }
}

Stop runInterpreter(StoryState& s, Context& c)
{
    if (s.file.number == 0)
        return Stop::Closed;
    int budget = kStatementBudget;
    while (s.pageState == kPageInterpreting) {
        Reader& r = s.reader;
        bool separator = r.atSeparator;
        // A statement or a move to the next line costs one, a separator nothing. With 10000
        // allowed, the 10001st such pass is the fault; blank and comment lines are skipped within
        // one pass and are free.
        if (!separator && --budget < 0) {
            reportFault(s, kRunawayMessage, s.lastLabel);
            return Stop::Faulted;
        }
        if (lineFinished(r) && !separator) {
            // A scenario has to wait or hand over before its text runs out; reaching the end is a
            // fault.
            if (!readNextLine(s)) {
                reportFault(s, kNoEndingMessage, s.lastLabel);
                return Stop::Faulted;
            }
            continue;
        }
        Step step = separator ? afterStatement(s, c) : nextStatement(s, c);
        switch (step) {
        case Step::Continue: break;
        case Step::Wait: return Stop::Waiting;
        case Step::HandOver: return Stop::HandedOver;
        case Step::Fault: return Stop::Faulted;
        }
        // A command may close the file and still return Continue. The fault message tells whether
        // that was a fault or a hand-over.
        if (s.file.number == 0)
            return s.fault.message ? Stop::Faulted : Stop::HandedOver;
    }
    return Stop::Waiting;
}

bool openScenario(StoryState& s, Context& c, int number, bool clearRegisters)
{
    std::string text;
    if (!readScenario(c.dataDir, number, text)) {
        closeScenario(s);
        reportFault(s, kMissingScenarioMessage, number);
        return false;
    }
    openScenarioText(s, number, std::move(text), clearRegisters);
    return true;
}

void openScenarioText(StoryState& s, int number, std::string text, bool clearRegisters)
{
    s.file.number = std::int16_t(number);
    s.file.text = std::move(text);
    s.reader = Reader{};
    // Cached labels and the mark are offsets into the old text and mean nothing in the new one.
    s.cache = LabelCache{};
    s.lastLabel = -1;
    s.mark = kNoPosition;
    if (clearRegisters)
        s.registers.fill(0);
}

void closeScenario(StoryState& s)
{
    s.file.number = 0;
    s.file.text.clear();
    s.reader = Reader{};
    s.mark = kNoPosition;
}

bool jumpToLabel(StoryState& s, Context&, int label)
{
    if (s.file.number == 0)
        return false;
    std::int32_t at = findLabel(s.file.text, label, searchStart(s.cache, label));
    if (at == kNoPosition) {
        reportFault(s, kMissingLabelMessage, label);
        return false;
    }
    // The match is at the "l", and the letter with four digits takes 5 bytes: a label found at 120
    // goes on at 125, where its separator is handled first.
    placeReader(s, at + 5, true); // reading goes on after "lNNNN"
    cacheLabel(s.cache, label, at);
    s.lastLabel = std::int16_t(label);
    return true;
}

void reportFault(StoryState& s, int k, int value)
{
    s.fault.message = std::int16_t(k);
    // Scenario and line have to be taken before closeScenario, which resets the number, the text
    // and the reader.
    s.fault.scenario = s.file.number;
    s.fault.line = s.file.number ? lineNumberOf(s.file.text, s.reader.lineStart) : 0;
    s.fault.value = value;
    closeScenario(s);
    // Drops whatever the page was waiting for, as its scenario is gone.
    s.pageState = kPageInterpreting;
    s.requests.message = std::int16_t(k);
    s.requests.command = program::kCommandToMainMenu;
    s.requests.commandArg = 0;
}

bool followEscapeLabel(StoryState& s, Context& c)
{
    int label = s.scene.escapeLabel;
    if (label == 0)
        return false;
    s.scene.escapeLabel = 0;
    // -1 marks that no page is open, so the next text starts on an empty one. followInputLabel
    // leaves the page and the choices as they are.
    s.page.lineCount = -1;
    s.choices.choices.clear();
    s.scene.skip = false;
    s.pageState = kPageInterpreting;
    return jumpToLabel(s, c, label);
}

bool followInputLabel(StoryState& s, Context& c)
{
    int label = s.scene.inputLabel;
    if (label == 0)
        return false;
    s.scene.inputLabel = 0;
    s.pageState = kPageInterpreting;
    return jumpToLabel(s, c, label);
}

void startText(StoryState& s, const Context& c)
{
    Page& pg = s.page;
    s.pageState = kPageTyping;
    // An open page keeps its lines and its place, so text after a wait continues where it stopped.
    // The speed is read only here, so a changed setting applies from the next page.
    if (pg.lineCount == -1) {
        pg.textSpeed = std::int16_t(std::clamp<int>(c.settings.storySetting1, 0, 4));
        pg.lineCount = 0;
        pg.x = 0;
        pg.lineOffset = 0;
        for (std::string& line : pg.lines)
            line.clear();
    }
    pg.rubyStart = -1;
    s.requests.repaint = true;
}

std::string_view textAhead(const StoryState& s)
{
    const Reader& r = s.reader;
    if (s.file.number == 0 || lineFinished(r))
        return {};
    return std::string_view(s.file.text).substr(std::size_t(r.position), std::size_t(r.lineEnd - r.position));
}

void takeText(StoryState& s, std::size_t bytes)
{
    Reader& r = s.reader;
    if (lineFinished(r))
        return;
    // Limited to the line: with 3 bytes left, taking 10 stops at the line's end and the line
    // counts as finished.
    r.position = std::int32_t(std::min<std::size_t>(std::size_t(r.position) + bytes, std::size_t(r.lineEnd)));
    r.atSeparator = false;
}

void finishLine(StoryState& s)
{
    endLine(s.reader);
    s.reader.atSeparator = false;
}

void setSubMode(StoryState& s, int subMode)
{
    // Only reading and the menu are remembered. Going from reading to the log and on to the title
    // question still leaves reading as the place to return to.
    if (s.subMode == kSubReading || s.subMode == kSubMenu)
        s.previousSubMode = s.subMode;
    s.subMode = std::int16_t(subMode);
    s.firstPaintSeen = false;
    s.firstKeySeen = false;
}

void askReturnToTitle(StoryState& s)
{
    // Asking again while the question is up repeats the request without resetting the first paint
    // and key.
    if (s.subMode != kSubTitleQuestion)
        setSubMode(s, kSubTitleQuestion);
    s.requests.titleQuestion = true;
}

bool answerReturnToTitle(StoryState& s, int code)
{
    constexpr int kYes = 900, kNo = 901;
    if (code == kYes) {
        closeScenario(s);
        s.requests.command = program::kCommandToMainMenu;
        s.requests.commandArg = 0;
        return true;
    }
    if (code == kNo) {
        int back = s.previousSubMode;
        s.subMode = std::int16_t(back);
        s.firstPaintSeen = s.firstKeySeen = false;
        return true;
    }
    return false;
}

} // namespace story
