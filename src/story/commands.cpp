// The command letters: the scene (speakers, poses, pictures, switches), bits of
// registers, labels and jumps, the pending value, save points, sounds, texts and
// choices, progress values, effects and pauses, and the hand-overs to other modes.
#include "story/commands.h"

#include "base/field_parser.h"
#include "program/screen_protocol.h"
#include "story/interpreter.h"
#include "story/progress_values.h"
#include "story/scenario_file.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace story {

namespace {

// Carries out one parsed statement at a time: runCommand switches on the letter, whose single and
// double forms often differ in meaning, and changes the scene, registers, reader or requests in
// StoryState. The Step it returns tells whether to read on, wait, hand over to another mode or
// stop on a fault. Letters that need a text only set the reader's textMode; takeModeText then uses
// the text and clears the mode. A choice therefore takes "s" with its label, then its text, and
// "ss" opens the choices collected so far.
constexpr int kLastPicture = 99;    // "jdNN.dat", "tcNN.dat": two digits
constexpr int kLastSound = 99;      // "wwNN.dat"
constexpr int kBaseGarments = 12;   // the editor's base garments 1..12
constexpr int kCacheStep = 100;     // labels passed at multiples of it are cached
constexpr int kLabelDigits = 5;     // "l" and four digits
constexpr int kGaugeMaximum = 100;
constexpr std::int16_t kDurations[] = {10, 20, 30, 60, 90}; // effect durations by index

// Bit n (1..16) of a 16-bit value; false outside.
bool bitMask(int n, std::int16_t& mask)
{
    if (n < 1 || n > 16)
        return false;
    // Bit 3 gives mask 4. Bit 16 gives 32768, which is past the signed 16-bit range, so the value
    // goes through wrap16.
    mask = wrap16(1 << (n - 1));
    return true;
}

// The gauge shows register 0 held to 0..100, so a register value of 130 shows as 100.
std::int16_t gaugeValue(const StoryState& s) { return std::int16_t(std::clamp<int>(s.registers[0], 0, kGaugeMaximum)); }

Step handOver(StoryState& s, int command, int arg)
{
    // This closes the scenario, so whatever a caller needs from s.file has to be taken before
    // calling handOver.
    closeScenario(s);
    s.requests.command = std::int16_t(command);
    s.requests.commandArg = std::int16_t(arg);
    return Step::HandOver;
}

Step faultStep(StoryState& s, int k, int value)
{
    reportFault(s, k, value);
    return Step::Fault;
}

Step jumpStep(StoryState& s, Context& c, int label)
{
    return jumpToLabel(s, c, label) ? Step::Continue : Step::Fault;
}

// "a", "b", "bb", "n": the speaker, and the pose when g is not 0.
void setSpeaker(StoryState& s, int speaker, int g)
{
    s.scene.speaker = std::int16_t(speaker);
    // A pose of 0 or below leaves the current pose as it is.
    if (g > 0)
        s.scene.pose = std::int16_t(g);
}

// "e": the effect kind and duration chosen by n.
void startEffect(StoryState& s, int n)
{
    // The sign and the tens of n choose the kind, the last digit the duration: 3 gives kind 2 with
    // 30, -13 gives kind 3 with 30, and -5 gives kind 1 with 90. Numbers outside the listed ranges
    // become the kind themselves, with duration 10.
    Effect e;
    if (n == 0) {
        e = {0, 30, 0};
    } else if (n >= 1 && n <= 5) {
        e = {2, kDurations[n - 1], 0};
    } else if (n <= -1 && n >= -5) {
        e = {1, kDurations[-n - 1], 0};
    } else if (n >= 11 && n <= 15) {
        e = {4, kDurations[n - 11], 0};
    } else if (n <= -11 && n >= -15) {
        e = {3, kDurations[-n - 11], 0};
    } else if (n == 21) {
        e = {5, 20, 0};
    } else {
        e = {std::int16_t(n), 10, 0};
    }
    s.effect = e;
    s.pageState = kPageEffect;
    s.requests.repaint = true;
}

void startPause(StoryState& s, int ticks)
{
    // A pause is an effect of kind 0 that requests no repaint; a negative length becomes 0.
    s.effect = {0, std::int16_t(std::max(ticks, 0)), 0};
    s.pageState = kPageEffect;
}

// "ss": opens the collected choices; nothing when there are none.
Step openChoices(StoryState& s, int n)
{
    ChoiceList& l = s.choices;
    if (l.choices.empty())
        return Step::Continue;
    // Highlight, press and hover are reset here because answering or running out of time does not
    // reset them.
    l.first = 0;
    l.highlighted = 0;
    l.pressed = -1;
    l.hoveredArrow = 0;
    l.rows = std::int16_t(std::min<std::size_t>(l.choices.size(), kChoiceRows));
    // The size of n is the time limit and its sign the cursor: -600 gives 600 ticks with the
    // cursor disabled. The cap keeps the limit within 16 bits.
    l.timeLimit = std::int16_t(std::min(std::abs(n), 0x7FFF));
    l.cursorEnabled = n >= 0;
    s.scene.skip = false;
    s.pageState = kPageChoosing;
    s.requests.repaint = true;
    return Step::Wait;
}

// "z": the screen switches.
void screenSwitch(StoryState& s, int n)
{
    Scene& sc = s.scene;
    switch (n) {
    case 0: sc.gaugeKind = 0; sc.namePlateOn = false; break;
    case 1: sc.namePlateOn = true; break;
    case 2:
    case 3:
        sc.gaugeKind = std::int16_t(n - 1);
        // The value is taken at the moment the gauge is switched on; 2 selects kind 1 and 3
        // selects kind 2.
        sc.gaugeShown = gaugeValue(s);
        break;
    case 4: sc.textWindowOn = true; break;
    case 5: sc.noWait = true; break;
    case 6: sc.skip = true; break;
    case -1: sc.namePlateOn = false; break;
    case -2:
    case -3: sc.gaugeKind = 0; break;
    case -4: sc.textWindowOn = false; break;
    case -5: sc.noWait = false; break;
    case -6: sc.skip = false; break;
    default:
        // Numbers 10 to 18 set lock bits 0 to 8 and their negatives clear them: 13 sets bit 3
        // (mask 8), -13 clears it. This path returns without requesting a repaint.
        if (n >= 10 && n <= 18)
            sc.keyLock = std::uint16_t(sc.keyLock | (1u << (n - 10)));
        else if (n <= -10 && n >= -18)
            sc.keyLock = std::uint16_t(sc.keyLock & ~(1u << (-n - 10)));
        return;
    }
    s.requests.repaint = true;
}

// "zz": the endings.
Step endScenario(StoryState& s, Context& c, int n)
{
    switch (n) {
    // Ending 0 leaves afterStoryAction alone, so a 1 set by "u" still holds; ending 2 puts it back
    // to 0 first.
    case 0: return handOver(s, program::kCommandToInterlude, 0);
    case 1: return handOver(s, program::kCommandStoryToDressingRoom, 0);
    case 2:
        c.menu.afterStoryAction = 0;
        return handOver(s, program::kCommandToInterlude, 0);
    default: return faultStep(s, kNoEndingMessage, n);
    }
}

// The save point as reading stands now, going on at `position` with `cache`.
void recordSavePoint(StoryState& s, std::int32_t position, const LabelCache& cache)
{
    // Position and cache are parameters because continueAtLabel saves a place the reader has not
    // reached; scene and registers are taken as they stand now.
    SavePoint& sp = s.savePoint;
    sp.scenario = s.file.number;
    sp.position = position;
    sp.cache = cache;
    sp.scene = s.scene;
    sp.registers = s.registers;
    sp.picture = {}; // the next paint of the page keeps the screen
}

// "u": after the interlude the story goes on at label g (a save point there) rather
// than at the screen the after-story action would choose.
Step continueAtLabel(StoryState& s, Context& c, int label)
{
    // Only looks the label up and leaves the reader where it is. A missing label faults before the
    // save point or the menu is changed.
    std::int32_t at = findLabel(s.file.text, label, searchStart(s.cache, label));
    if (at == kNoPosition)
        return faultStep(s, kMissingLabelMessage, label);
    // The label goes into a copy, so the cache used for the current reading does not change.
    LabelCache cache = s.cache;
    cacheLabel(cache, label, at);
    // Reading resumes behind the label's five characters: a label found at 1200 gives position
    // 1205.
    recordSavePoint(s, at + kLabelDigits, cache);
    c.menu.afterStoryAction = 1;
    return Step::Continue;
}

// "t" text: "done,total,success label,abandon label" for the story's try-on, then the
// dressing room.
Step startTryOnHandOver(StoryState& s, std::string_view text)
{
    std::vector<long> v;
    std::size_t from = 0;
    // Up to five values are read, so that a surplus one shows in the count and is refused below.
    // Allowing from to equal the text length makes a trailing comma yield an empty last field
    // instead of being overlooked.
    while (from <= text.size() && v.size() <= 4) {
        std::size_t comma = std::min(text.find(',', from), text.size());
        long value = 0;
        if (!base::parseInteger(text.substr(from, comma - from), 5, base::Sign::None, value))
            return faultStep(s, kBadHandOverMessage, 0);
        v.push_back(value);
        from = comma + 1;
    }
    // The count is tested first because the other tests index the values. Since done may not
    // exceed total, the upper bound on total also keeps done within 16 bits.
    if (v.size() != 4 || v[1] < 1 || v[1] > 0xFFFF || v[0] > v[1] || v[2] > kLastLabel || v[3] > kLastLabel)
        return faultStep(s, kBadHandOverMessage, 0);
    TryOnHandOver& h = s.tryOn;
    h.active = true;
    h.scenario = s.file.number;
    h.done = std::uint16_t(v[0]);
    h.total = std::uint16_t(v[1]);
    h.successLabel = std::int16_t(v[2]);
    h.abandonLabel = std::int16_t(v[3]);
    return handOver(s, program::kCommandStoryToDressingRoom, 0);
}

// "jj": label g of the scenario the pending value names.
Step jumpToFile(StoryState& s, Context& c, int g)
{
    int file = s.pendingValue;
    // Pending value 0 or the current number stays in the open scenario. Another file must be
    // opened before the jump, because the label is looked up in the open text.
    if (file != 0 && file != s.file.number && !openScenario(s, c, file))
        return Step::Fault;
    return jumpStep(s, c, g);
}

bool testBit(StoryState& s, const Statement& st, bool set)
{
    std::int16_t mask = 0;
    // A bit number outside 1..16 makes both "f" and "x" false, so the two are opposites only for
    // valid bits.
    if (!bitMask(st.number, mask))
        return false;
    return ((s.registers[std::size_t(st.target)] & mask) != 0) == set;
}

// "i", "o", "ii", "oo": sets or clears bit n, or the n lowest bits.
void changeBits(StoryState& s, const Statement& st, bool set)
{
    std::int16_t mask = 0;
    if (!(st.twice() ? lowBitMask(st.number, mask) : bitMask(st.number, mask)))
        return;
    std::int16_t& R = s.registers[std::size_t(st.target)];
    // With register value 1, "i" on bit 3 gives 1 | 4 = 5; "o" on the same bit takes 5 back to 1.
    R = set ? std::int16_t(R | mask) : std::int16_t(R & ~mask);
}

} // namespace

Step runCommand(StoryState& s, Context& c, const Statement& st)
{
    Reader& r = s.reader;
    // g is the argument worked out with the registers, n the plain number of the statement; each
    // command below picks the one it needs.
    std::int16_t g = argumentOf(st, s.registers);
    int n = st.number;
    bool twice = st.twice();
    // The reference is formed for every letter, even those that ignore it, so st.target must
    // always be a valid register index.
    std::int16_t& R = s.registers[std::size_t(st.target)];
    switch (st.op) {
    case 'a':
        if (!twice)
            setSpeaker(s, 1, g);
        break;
    case 'b': setSpeaker(s, twice ? 3 : 2, g); break;
    case 'n':
        if (!twice)
            setSpeaker(s, 0, g);
        break;
    case 'c':
        if (twice) {
            if (g >= 0 && g <= kLastPicture) {
                s.scene.sheet = g;
                // A new sheet starts at pose 0, so the old sheet's pose is not carried over.
                s.scene.pose = 0;
            }
        } else if (g >= 0) {
            s.scene.pose = g;
        }
        s.requests.repaint = true;
        break;
    case 'd':
        if (!twice && g >= 0 && g <= kLastPicture) {
            s.scene.background = g;
            s.requests.repaint = true;
        }
        break;
    case 'e':
        if (twice) {
            s.scene.escapeLabel = g;
            break;
        }
        startEffect(s, n);
        return Step::Wait;
    case 'w':
        if (twice) {
            s.scene.inputLabel = g;
            break;
        }
        startPause(s, g);
        return Step::Wait;
    case 'l':
        if (!twice) {
            s.lastLabel = std::int16_t(n);
            // Label 300 is cached with the start of its line, 350 is not; lastLabel is set for
            // both.
            if (n >= 0 && n % kCacheStep == 0)
                cacheLabel(s.cache, n, r.lineStart);
        }
        break;
    case 'f': r.flag = testBit(s, st, true); break;
    case 'x': r.flag = testBit(s, st, false); break;
    case 'i': changeBits(s, st, true); break;
    case 'o': changeBits(s, st, false); break;
    case 'g':
        if (twice) {
            // Goes back to the line after the last "g". Without a mark the reader stays put, but
            // the flag is cleared either way.
            if (s.mark != kNoPosition) {
                s.reader.lineNext = s.mark;
                s.reader.position = kNoPosition;
            }
            r.flag = false;
            break;
        }
        // The mark must be taken before the jump moves the reader. There is one mark, so a second
        // "g" replaces the first.
        s.mark = r.lineNext;
        return jumpStep(s, c, g);
    case 'j': return twice ? jumpToFile(s, c, g) : jumpStep(s, c, g);
    case 'p': {
        int index = st.target + n; // "pp" and a named "p": register R + n
        // With target 4 and n 3 the index is 7. An index outside the registers leaves both the
        // register and the pending value unchanged.
        bool inside = index >= 0 && index < kRegisterCount;
        if (twice) {
            if (inside)
                s.registers[std::size_t(index)] = s.pendingValue;
        } else if (!st.named) {
            s.pendingValue = st.number;
        } else if (inside) {
            s.pendingValue = s.registers[std::size_t(index)];
        }
        break;
    }
    case 'k':
        if (!twice)
            recordSavePoint(s, r.position, s.cache);
        break;
    case 'm':
        if (twice) {
            // A track out of range becomes 0, while a single "m" out of range is ignored. The
            // track is also kept in the scene, which recordSavePoint stores.
            s.scene.musicTrack = std::int16_t(n >= 0 && n <= kLastSound ? n : 0);
            s.requests.musicTrack = s.scene.musicTrack;
        } else if (g >= 1 && g <= kLastSound) {
            s.requests.sounds.push_back(g);
        }
        break;
    case 'q': r.textMode = twice ? kTextCaption : kTextName; break;
    case 's':
        if (twice)
            return openChoices(s, n);
        r.textMode = kTextChoice;
        // Held until takeModeText pairs it with the choice's text.
        r.choiceLabel = g;
        break;
    case 'y':
        if (twice) {
            // Read into a local first, so the register keeps its value when the read fails.
            std::int16_t v = 0;
            if (readProgressValue(s, c, n, v))
                R = v;
        } else {
            writeProgressValue(s, c, n, R);
        }
        break;
    case 'z':
        if (twice)
            return endScenario(s, c, n);
        screenSwitch(s, n);
        break;
    case 'h':
        if (twice)
            break;
        // A number outside 1..12 stops with a fault here, unlike pictures and sounds, where it is
        // skipped.
        if (g < 1 || g > kBaseGarments)
            return faultStep(s, kBadHandOverMessage, g);
        return handOver(s, program::kCommandStartEditor, g);
    case 't':
        if (!twice)
            r.textMode = kTextTryOnArguments;
        break;
    case 'u':
        if (!twice)
            return continueAtLabel(s, c, g);
        break;
    default: break; // "r", "v" and the double forms without a meaning do nothing
    }
    return Step::Continue;
}

Step takeModeText(StoryState& s, Context& c, std::string_view text)
{
    Reader& r = s.reader;
    int mode = r.textMode;
    // Reset before the mode is handled, so one command claims one text, on the try-on path that
    // returns early too.
    r.textMode = kTextPlain;
    switch (mode) {
    case kTextChoice:
        // Once the list is full, further choices are dropped without a fault.
        if (s.choices.choices.size() < std::size_t(kMaxChoices))
            s.choices.choices.push_back({r.choiceLabel, std::string(text)});
        break;
    case kTextName:
        s.scene.name = std::string(text);
        s.requests.repaint = true;
        break;
    case kTextCaption:
        s.scene.caption = std::string(text);
        // A caption clears the name, but setting a name leaves the caption in place.
        s.scene.name.clear();
        s.requests.repaint = true;
        break;
    case kTextTryOnArguments: return startTryOnHandOver(s, text);
    default: break;
    }
    return Step::Continue;
}

} // namespace story
