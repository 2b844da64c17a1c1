// The story engine's state in the program record: the open scenario and the reading
// position, the registers, the scene the story screen draws, the page, choices and
// effects the interpreter hands to the story screen, the save point and the hand-overs
// to other modes. The interpreter is in src/story/interpreter.h.
#pragma once

#include "program/slot_state.h"
#include "raster/surface.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace story {

constexpr int kRegisterCount = 27; // register 0 and A..Z
constexpr int kMaxChoices = 64;    // further "s" lines are dropped
constexpr int kChoiceRows = 5;     // rows of the open choice list
constexpr int kPageLines = 5;      // lines of a page
constexpr int kLogEntries = 101;   // the message log keeps the last ones
constexpr int kLastLabel = 9999;   // labels are written "l" and four digits
constexpr int kLastScenario = 99;  // scenario files are "taNN.dat"
constexpr int kNoPosition = -1;

// What story mode shows (the story state's sub-mode).
enum SubMode : std::int16_t {
    kSubReading = 0,     // the scenario is read and its pages shown
    kSubMenu = 1,        // the story menu
    kSubAllView = 2,     // the picture without the text window
    kSubLog = 3,         // the message log
    kSubSlots = 4,       // the save slot screen
    kSubTitleQuestion = 5, // "back to the title?" is asked
};

// What the interpreter waits for (the page state of the story screen).
enum PageState : std::int16_t {
    kPageInterpreting = 0, // the interpreter reads statements on the next tick
    kPageTyping = 1,       // the story screen types the line's text (see the reader)
    kPageWaiting = 2,      // the page waits for the player after "_" or "|"
    kPageChoosing = 3,     // the choice list is open
    kPageEffect = 4,       // a screen effect or a timed pause runs
};

// What the text of a line is taken as (set by "s", "qq", "q", "t"; plain otherwise).
enum TextMode : std::int16_t {
    kTextPlain = 0,
    kTextChoice = 1,
    kTextCaption = 2,
    kTextName = 3,
    kTextTryOnArguments = 4,
};

// Start arguments of story mode (pending command 13) besides the scenario numbers
// 1..99: 0 continues from the save point; -1 opens the slot screen; -2 and -3 come
// back from the story's try-on, which succeeded or was abandoned.
constexpr int kStartFromSavePoint = 0;
constexpr int kStartSlotScreen = -1;
constexpr int kStartTryOnSucceeded = -2;
constexpr int kStartTryOnAbandoned = -3;

// Scenario faults: the message (400 + k) shown before the title screen comes back.
constexpr int kMissingScenarioMessage = 77; // no such scenario file, or no save point
constexpr int kMissingLabelMessage = 78;    // a jump to a label the file does not have
constexpr int kNoEndingMessage = 79;        // the file ran out, or "zz" with an unknown ending
constexpr int kRunawayMessage = 80;         // statements went on without ever waiting
constexpr int kBadHandOverMessage = 93;     // a hand-over statement with arguments out of range

// The open scenario file, held whole; positions are byte offsets into it.
struct ScenarioFile {
    std::int16_t number = 0; // 1..99; 0 when none is open
    std::string text;        // UTF-8, lines end in LF (a CR before it is not part of the line)
};

// Where reading stands. The current line runs from lineStart to lineEnd; position is
// the next character to interpret or to type (kNoPosition when the line is finished);
// the next line read starts at lineNext.
struct Reader {
    std::int32_t lineStart = 0;
    std::int32_t lineEnd = 0;
    std::int32_t lineNext = 0;
    std::int32_t position = kNoPosition;
    bool atSeparator = false; // position is the separator after a statement already run
    bool flag = true;         // condition flag of that statement
    bool orResult = false;    // flags joined by ";" since the last ","
    std::int16_t textMode = kTextPlain; // lasts to the end of its line
    std::int16_t choiceLabel = 0;       // label of the choice "s" is making
};

// The label cache of jumps: the last two labels whose line positions are known (a label
// that is a multiple of 100 as it is passed, or a label a jump found).
struct LabelCache {
    std::int16_t label = -1;           // -1 none
    std::int32_t position = 0;         // start of the label's line
    std::int16_t previousLabel = -1;
    std::int32_t previousPosition = 0;
};

// The picture and the parts of the story screen that the scenario switches.
struct Scene {
    std::int16_t speaker = 0;        // 0 narration, 1 the protagonist, 2 and 3 others, 4 answers in the log
    std::int16_t background = 0;     // "jdNN.dat", 0 none (black)
    std::int16_t sheet = 0;          // character sheet "tcNN.dat", 0 none
    std::int16_t pose = 0;           // line of the sheet drawn, 0 none
    std::int16_t gaugeKind = 0;      // 0 none, 1 caption string 4, 2 caption string 5
    std::int16_t gaugeShown = 0;     // 0..100, moves towards register 0
    bool namePlateOn = true;
    bool textWindowOn = true;
    bool noWait = false;             // pages are shown at once and advance by themselves
    bool skip = false;               // skipping to the next choice
    std::uint16_t keyLock = 0;       // bits 0..8: all keys, A, H, N, L, S, O, T, F1
    std::int16_t escapeLabel = 0;    // "ee": the next Escape jumps there; 0 none
    std::int16_t inputLabel = 0;     // "ww": the next click or key jumps there; 0 none
    std::int16_t musicTrack = 0;     // the track "mm" asked for last, 0 silence
    std::string name;                // the name plate's text ("q")
    std::string caption;             // the scene caption ("qq"), kept in save points
};

// The page the story screen types. The interpreter opens it when a line's text starts
// (line count 0) and closes it on a jump of the escape label; the rest is the screen's.
struct Page {
    std::int16_t lineCount = -1;     // line within the page, -1 no page open
    std::int16_t x = 0;              // pixel x of the next character
    std::int16_t lineOffset = 0;     // pixel y offset of the current line
    std::int16_t textSpeed = 2;      // 0..4, taken from the story setting when a page opens
    std::array<std::string, kPageLines> lines; // the lines as shown, for redraws and the log
    std::int16_t rubyStart = -1;     // x where a ruby base began, -1 none
    bool breakPending = false;       // the wait ends the page ("_")
    std::int16_t autoCountdown = 0;  // ticks before the page advances by itself
};

struct Choice {
    std::int16_t label = 0; // jumped to when answered; 0 goes on after "ss"
    std::string text;
};

// The choices "s" collects and "ss" opens.
struct ChoiceList {
    std::vector<Choice> choices;     // at most kMaxChoices
    std::int16_t first = 0;          // first shown choice
    std::int16_t rows = 0;           // rows shown, at most kChoiceRows
    std::int16_t highlighted = 0;    // row under the cursor
    std::int16_t pressed = -1;       // row the pointer went down on, -1 none
    std::int16_t hoveredArrow = 0;   // 0 none, 1 left, 2 right
    std::int16_t timeLimit = 0;      // ticks before the list closes unanswered, 0 none
    bool cursorEnabled = true;       // the highlight, the mouse and the cursor keys work
};

// The effect "e" or the pause "w" asked for (page state 4).
struct Effect {
    std::int16_t kind = 0;      // 0 pause, 1 fade out to black, 2 in from black, 3 out to white,
                                // 4 in from white, 5 shake, other values pause
    std::int16_t duration = 0;  // ticks
    std::int16_t counter = 0;   // ticks run
};

struct LogEntry {
    std::int16_t speaker = 0;
    std::string text;
};

// The message log: a ring of the last kLogEntries entries.
struct Log {
    std::array<LogEntry, kLogEntries> entries;
    std::int16_t start = 0;
    std::int16_t count = 0;
    std::int16_t viewPosition = 0;
};

// The save point the scenario's "k" records (and "u" records at a label); the slot
// screen writes it to a slot and reads it back.
struct SavePoint {
    std::int16_t scenario = 0;       // 0 none recorded yet
    std::int32_t position = 0;       // where reading goes on: the separator after the "k"
    LabelCache cache;
    Scene scene;                     // the picture and switches at that point
    std::array<std::int16_t, kRegisterCount> registers{};
    raster::Surface picture;         // the screen at that point, 1/8 size; empty until painted
};

// The story's try-on ("t"): the dressing room is shown with these arguments, and its
// try-on hands them to the try-on (pending command 18). When the try-on ends it starts
// story mode with kStartTryOnSucceeded or kStartTryOnAbandoned, and reading goes on in
// the scenario at the matching label with the registers as they were.
struct TryOnHandOver {
    bool active = false;             // set by "t", cleared when the story comes back
    std::int16_t scenario = 0;       // the scenario to come back to
    std::uint16_t done = 0;          // progress numbers the try-on's bar shows: done of total
    std::uint16_t total = 1;
    std::int16_t successLabel = 0;   // label read after a figure was shown
    std::int16_t abandonLabel = 0;   // label read after the try-on was abandoned
};

// What the interpreter asks of the rest of the program; the story screen (or
// story::carryOutRequests) carries it out and clears it.
struct Requests {
    std::int16_t command = 0;        // pending command to post, 0 none
    std::int16_t commandArg = 0;
    std::int16_t message = 0;        // message 400 + k, 0 none
    bool titleQuestion = false;      // ask message 301 with the answers 900 and 901
    std::int16_t musicTrack = -1;    // track to loop, -1 no change, 0 silence
    std::vector<std::int16_t> sounds; // sound effects "wwNN.dat" in order
    bool repaint = false;
    bool saveSettings = false;       // a progress value of the settings file changed: write it now
};

// The scenario fault last reported, for the trace and the tests.
struct Fault {
    std::int16_t message = 0;        // as Requests::message, 0 none
    std::int16_t scenario = 0;       // the file being read
    std::int32_t line = 0;           // its line number, counted from 1; 0 unknown
    std::int32_t value = 0;          // the label, file or ending number at fault
};

// Whole run. Starting story mode (pending command 13) resets everything but the save
// point, the try-on hand-over and the two values the try-on leaves for the story; the
// scenario file is held from its opening to the end of the story, a jump to another
// file or a fault.
struct StoryState {
    std::int16_t subMode = kSubReading;
    std::int16_t previousSubMode = kSubReading; // where the menus and the title question return
    bool firstPaintSeen = false;     // the first paint and key after a sub-mode change are only recorded
    bool firstKeySeen = false;
    std::int16_t pageState = kPageInterpreting;
    ScenarioFile file;
    Reader reader;
    LabelCache cache;
    std::int16_t lastLabel = -1;     // the label passed or found last
    std::int32_t mark = kNoPosition; // "g": where "gg" goes back to
    std::array<std::int16_t, kRegisterCount> registers{}; // cleared when a file is opened
    std::int16_t pendingValue = 0;   // "p", read by "pp" and "jj"
    Scene scene;
    Page page;
    ChoiceList choices;
    Effect effect;
    Log log;
    std::int16_t tryOnResult = 0;    // progress value 0: set to 1 or 2 by the try-on as it is left
    std::int16_t lowestScore = 0;    // progress value 3: set by the garment judgement
    std::int16_t weakestTopic = 0;   // progress value 14: the topic of that lowest sub-score
    SavePoint savePoint;
    SlotScreen slots;                // the slot screen while sub-mode 4 is open
    TryOnHandOver tryOn;
    Requests requests;
    Fault fault;
};

} // namespace story
