// The song notation's readers and the arranging helpers that derive accompaniment from
// the chord track. Faults in the notation are kept in the song's error text.
#include "datagen/music/score.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace datagen::music {

namespace {

// One chord type. The order of intervals matters beyond voicing: writeBass takes intervals[1] as
// the third and intervals[3] as the seventh, so a new row has to keep the root, third, fifth,
// seventh order.
struct Quality {
    const char* name;           // as written after the root
    std::vector<int> intervals; // semitones above the root
};

// Longest names first, so that "maj7" is not read as "m" followed by "aj7".
const Quality kQualities[] = {
    {"maj9", {0, 4, 7, 11, 14}}, {"maj7", {0, 4, 7, 11}}, {"m7b5", {0, 3, 6, 10}}, {"7sus4", {0, 5, 7, 10}},
    {"add9", {0, 4, 7, 14}},     {"sus2", {0, 2, 7}},     {"sus4", {0, 5, 7}},     {"dim7", {0, 3, 6, 9}},
    {"m9", {0, 3, 7, 10, 14}},   {"m7", {0, 3, 7, 10}},   {"m6", {0, 3, 7, 9}},    {"dim", {0, 3, 6}},
    {"aug", {0, 4, 8}},          {"9", {0, 4, 7, 10, 14}}, {"7", {0, 4, 7, 10}},   {"6", {0, 4, 7, 9}},
    {"m", {0, 3, 7}},            {"", {0, 4, 7}},
};

// Keeps the first fault only, since later ones are often consequences of it. Nothing is thrown and
// the song stays partly written, so a caller has to look at s.error once composing is done.
void fail(Song& s, const std::string& what)
{
    if (s.error.empty())
        s.error = "song " + std::to_string(s.number) + ": " + what;
}

// Words of a line of notation; a bar line is a word of its own even when written
// against a note.
std::vector<std::string> splitWords(const std::string& text)
{
    std::string spaced;
    for (char c : text)
        spaced += c == '|' ? std::string(" | ") : std::string(1, c);
    std::istringstream in(spaced);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// A pitch class from "C", "F#", "Bb"; the number of characters read, 0 on failure.
int readPitchClass(const std::string& t, std::size_t at, int& pc)
{
    static const int kLetters[7] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    if (at >= t.size() || t[at] < 'A' || t[at] > 'G')
        return 0;
    pc = kLetters[t[at] - 'A'];
    int used = 1;
    if (at + 1 < t.size() && (t[at + 1] == '#' || t[at + 1] == 'b')) {
        pc += t[at + 1] == '#' ? 1 : -1;
        used = 2;
    }
    // Adding 12 first keeps "Cb" in range: 0 - 1 becomes 11 rather than -1.
    pc = (pc + 12) % 12;
    return used;
}

// Splits a chord such as "F#m7/C#" into root, quality and bass. The root takes two characters, the
// quality is what lies between it and the slash, and the bass is read after the slash. On failure
// c may be half filled and should be dropped.
bool readChord(const std::string& t, Chord& c)
{
    int used = readPitchClass(t, 0, c.root);
    if (!used)
        return false;
    std::size_t slash = t.find('/');
    std::size_t qualityLength = slash == std::string::npos ? std::string::npos : slash - std::size_t(used);
    std::string quality = t.substr(std::size_t(used), qualityLength);
    const Quality* q = nullptr;
    for (const Quality& k : kQualities)
        if (quality == k.name) {
            q = &k;
            break;
        }
    if (!q)
        return false;
    c.intervals = q->intervals;
    c.bass = c.root;
    // The count of characters read has to equal what follows the slash, so "C/Gx" is refused.
    if (slash != std::string::npos && readPitchClass(t, slash + 1, c.bass) != int(t.size() - slash - 1))
        return false;
    return true;
}

// A length is a decimal or a fraction, so "3/2" gives 1.5 and triplets can be written as "1/3".
// Trailing characters, a divisor that is not positive and a length of zero or less are refused.
bool readBeats(const std::string& t, double& beats)
{
    char* end = nullptr;
    double a = std::strtod(t.c_str(), &end);
    if (end == t.c_str())
        return false;
    if (*end == '/') {
        char* end2 = nullptr;
        double b = std::strtod(end + 1, &end2);
        if (end2 == end + 1 || *end2 || b <= 0)
            return false;
        a /= b;
    } else if (*end) {
        return false;
    }
    beats = a;
    return beats > 0;
}

// "C#5" as a MIDI number.
bool readPitch(const std::string& t, int& midi)
{
    int pc = 0;
    int used = readPitchClass(t, 0, pc);
    if (!used || std::size_t(used) >= t.size())
        return false;
    char* end = nullptr;
    long octave = std::strtol(t.c_str() + used, &end, 10);
    if (*end || octave < 0 || octave > 8)
        return false;
    // The letter's own octave: "Cb" and "B#" cross it.
    int letterPc = 0;
    // readPitchClass wraps accidentals into 0..11, which would lose the octave, so the letter is
    // read alone and the accidental added afterwards. "Cb4" gives 60 + 0 - 1 = 59, where the
    // wrapped class 11 would give 71.
    readPitchClass(t.substr(0, 1), 0, letterPc);
    int shift = used == 2 ? (t[1] == '#' ? 1 : -1) : 0;
    midi = int(octave + 1) * 12 + letterPc + shift;
    return true;
}

double barStart(const Song& s, int bar) { return double(bar) * s.beatsPerBar; }

// A chord covers its start but not its end, so a beat on a boundary belongs to the later chord.
// The small tolerance absorbs rounding from summed fractions such as thirds. Returns null where no
// chord sounds; the pointer is into s.chords and lasts only while that vector is unchanged.
const Chord* chordAt(const Song& s, double beat)
{
    for (const Chord& c : s.chords)
        if (beat >= c.beat - 1e-9 && beat < c.beat + c.beats - 1e-9)
            return &c;
    return nullptr;
}

// Chord tones as pitches from low upwards, choosing the inversion that moves least
// from the previous voicing.
std::vector<int> voiceChord(const Chord& c, int low, int voices, const std::vector<int>& previous)
{
    std::vector<int> tones = c.intervals;
    // With more tones than voices, leave out the fifth first, then the root.
    auto drop = [&](int interval) {
        auto it = std::find(tones.begin(), tones.end(), interval);
        if (int(tones.size()) > voices && it != tones.end())
            tones.erase(it);
    };
    drop(7);
    drop(0);
    while (int(tones.size()) > voices)
        tones.pop_back();
    std::vector<int> pcs;
    for (int i : tones)
        pcs.push_back((c.root + i) % 12);
    // Fewer tones than voices: double from the bottom an octave up.
    std::vector<int> best;
    int bestCost = 1 << 30;
    // Each round tries one chord tone as the lowest note, placed within the octave starting at
    // low, and stacks the others upwards from it in closest order. The lowest note therefore never
    // drifts away from low, however long the progression.
    for (std::size_t r = 0; r < pcs.size(); ++r) {
        std::vector<int> v;
        int p = low + ((pcs[r] - low) % 12 + 12) % 12;
        v.push_back(p);
        for (int k = 1; k < voices; ++k) {
            int pc = pcs[(r + std::size_t(k)) % pcs.size()];
            // The next note is the nearest pitch of its class strictly above the one before, so
            // voices never cross or coincide, and wrapping round the tones doubles them higher up.
            int next = v.back() + 1;
            next += ((pc - next) % 12 + 12) % 12;
            v.push_back(next);
        }
        // With a previous voicing of the same size the cost is the total movement in semitones.
        // After C as 52, 55, 60 with low 48, F costs 3 as 53, 57, 60 but 9 as 48, 53, 57, so the
        // first is taken.
        int cost = 0;
        if (previous.size() == v.size())
            for (std::size_t k = 0; k < v.size(); ++k)
                cost += std::abs(v[k] - previous[k]);
        else
            cost = std::abs(v.front() - low) + std::abs(v.back() - (low + 12));
        if (cost < bestCost) {
            bestCost = cost;
            best = v;
        }
    }
    return best;
}

// The clamp lets the callers scale velocities freely: an accent cannot exceed full level and a
// soft note never becomes silent.
void addNote(Part& p, double beat, double beats, int pitch, float velocity)
{
    p.notes.push_back({beat, beats, pitch, std::clamp(velocity, 0.05f, 1.0f)});
}

float velocityOf(char mark, float base)
{
    switch (mark) {
    case 'X': return std::min(1.0f, base * 1.25f);
    case 'o': return base * 0.55f;
    default: return base;
    }
}

// Reads "token:beats" pairs of one bar pattern.
struct Step {
    std::string what; // the token before the colon
    double beats;     // its length
};

// Steps are appended as they are read, so on failure the list may be partly filled and callers
// return without using it. The lengths have to add up to one bar, because writeBass and
// writeComping restart the pattern at each bar.
bool readPattern(Song& s, const std::string& pattern, std::vector<Step>& steps, const char* kind)
{
    double total = 0;
    for (const std::string& w : splitWords(pattern)) {
        std::size_t colon = w.find(':');
        Step st;
        if (colon == std::string::npos || !readBeats(w.substr(colon + 1), st.beats)) {
            fail(s, std::string(kind) + " pattern step \"" + w + "\" has no length");
            return false;
        }
        st.what = w.substr(0, colon);
        total += st.beats;
        steps.push_back(st);
    }
    if (std::fabs(total - s.beatsPerBar) > 1e-6) {
        fail(s, std::string(kind) + " pattern \"" + pattern + "\" does not fill a bar");
        return false;
    }
    return true;
}

} // namespace

// Chords in a bar share it equally: from bar 0 in four beats, "C G | Am" puts C at 0 and G at 2
// for two beats each, then Am at 4 for four, and returns 2. The result is the next free bar, so
// calls can be chained.
int writeChords(Song& s, int bar, const std::string& text)
{
    std::string bars = text;
    std::size_t from = 0;
    for (;;) {
        std::size_t to = bars.find('|', from);
        std::size_t length = to == std::string::npos ? to : to - from;
        std::vector<std::string> names = splitWords(bars.substr(from, length));
        // An empty stretch between bar lines takes no time, so a leading or closing bar line is
        // harmless.
        if (!names.empty()) {
            double each = double(s.beatsPerBar) / double(names.size());
            for (std::size_t k = 0; k < names.size(); ++k) {
                Chord c;
                if (!readChord(names[k], c)) {
                    fail(s, "chord \"" + names[k] + "\" is not known");
                    return bar;
                }
                c.beat = barStart(s, bar) + each * double(k);
                c.beats = each;
                s.chords.push_back(c);
            }
            ++bar;
        }
        if (to == std::string::npos)
            break;
        from = to + 1;
    }
    return bar;
}

Part& addPart(Song& s, Voice v, float gain, float pan, float reverb)
{
    Part p;
    p.voice = v;
    p.gain = gain;
    p.pan = pan;
    p.reverb = reverb;
    s.parts.push_back(p);
    // The reference is to the stored part, not the local one, so notes added through it reach the
    // song.
    return s.parts.back();
}

// Returns the bar after the last one closed, or the bar in which a fault was found; notes before
// the fault stay in the part.
int writeMelody(Song& s, Part& p, int bar, const std::string& text, int transpose)
{
    // last carries the latest written length forward, across rests and bar lines too. In "C5:1/2
    // D5 r:1 E5", D5 lasts half a beat and E5 one.
    double beat = barStart(s, bar), last = 1;
    for (const std::string& w : splitWords(text)) {
        if (w == "|") {
            // beat runs on through the whole text, so each bar line is a check on the lengths
            // before it and not a reset.
            double inBar = beat - barStart(s, bar);
            if (std::fabs(inBar - s.beatsPerBar) > 1e-6) {
                fail(s, "bar " + std::to_string(bar + 1) + " of a melody holds " + std::to_string(inBar) +
                            " beats");
                return bar;
            }
            ++bar;
            continue;
        }
        std::string t = w;
        float velocity = 0.78f;
        // The accent mark stands after the length, as in "C5:1!", and has to come off before the
        // length is parsed.
        if (!t.empty() && (t.back() == '!' || t.back() == '?')) {
            velocity = t.back() == '!' ? 0.95f : 0.55f;
            t.pop_back();
        }
        std::size_t colon = t.find(':');
        std::string head = t.substr(0, colon);
        if (colon != std::string::npos && !readBeats(t.substr(colon + 1), last)) {
            fail(s, "note \"" + w + "\" has a bad length");
            return bar;
        }
        if (head != "r") {
            int midi = 0;
            if (!readPitch(head, midi)) {
                fail(s, "note \"" + w + "\" is not a pitch");
                return bar;
            }
            addNote(p, beat, last, midi + transpose, velocity);
        }
        beat += last;
    }
    // After a bar line beat equals the start of the next bar. The text therefore has to end with a
    // bar line, even when its last bar is full.
    if (std::fabs(beat - barStart(s, bar)) > 1e-6)
        fail(s, "a melody ends inside bar " + std::to_string(bar + 1));
    return bar;
}

// Sustains each chord that starts in fromBar up to, but not including, toBar. Every voicing is
// chosen against the one before, so the voices move smoothly.
void writePads(Song& s, Part& p, int fromBar, int toBar, int low, int voices, float velocity)
{
    std::vector<int> previous;
    const Chord* held = nullptr;
    std::size_t first = 0; // the held chord's first note in the part
    for (const Chord& c : s.chords) {
        if (c.beat < barStart(s, fromBar) - 1e-9 || c.beat >= barStart(s, toBar) - 1e-9)
            continue;
        // The same chord again is tied over rather than struck anew.
        if (held && held->root == c.root && held->bass == c.bass && held->intervals == c.intervals &&
            std::fabs(held->beat + held->beats - c.beat) < 1e-9 && first + previous.size() == p.notes.size()) {
            for (std::size_t k = first; k < p.notes.size(); ++k)
                p.notes[k].beats += c.beats;
            // The newest chord becomes the held one, so that the next touching test starts from
            // the extended end.
            held = &c;
            continue;
        }
        previous = voiceChord(c, low, voices, previous);
        first = p.notes.size();
        held = &c;
        for (int pitch : previous)
            addNote(p, c.beat, c.beats, pitch, velocity);
    }
}

void writeArpeggio(Song& s, Part& p, int fromBar, int toBar, const std::string& pattern, double step, int low,
                   double hold, float velocity)
{
    std::vector<std::string> steps = splitWords(pattern);
    // An empty pattern would make the modulo below divide by zero, and a step of zero or less
    // would never reach the end of the chord.
    if (steps.empty() || step <= 0) {
        fail(s, "an arpeggio has no pattern");
        return;
    }
    std::vector<int> previous;
    for (const Chord& c : s.chords) {
        if (c.beat < barStart(s, fromBar) - 1e-9 || c.beat >= barStart(s, toBar) - 1e-9)
            continue;
        previous = voiceChord(c, low, int(std::min<std::size_t>(4, c.intervals.size())), previous);
        // The pattern starts afresh on every chord, so its first step always falls on the chord's
        // start.
        std::size_t k = 0;
        for (double b = 0; b < c.beats - 1e-9; b += step, ++k) {
            const std::string& w = steps[k % steps.size()];
            if (w == "-")
                continue;
            int index = std::atoi(w.c_str());
            int size = int(previous.size());
            // Indexes beyond the voicing climb by octaves: with three notes, step 4 is note 1
            // raised by 12.
            int pitch = previous[std::size_t(index % size)] + 12 * (index / size);
            float v = velocity * ((k % 2) ? 0.85f : 1.0f);
            // A hold longer than the step lets notes ring over the following ones, and possibly
            // past the end of the chord.
            addNote(p, c.beat + b, std::max(step, hold), pitch, v);
        }
    }
}

// Repeats a one-bar pattern and looks up the chord at every step, so changes within a bar are
// followed. A step without a chord is silent but still takes its time.
void writeBass(Song& s, Part& p, int fromBar, int toBar, const std::string& pattern, float velocity)
{
    std::vector<Step> steps;
    if (!readPattern(s, pattern, steps, "bass"))
        return;
    for (int bar = fromBar; bar < toBar; ++bar) {
        double beat = barStart(s, bar);
        for (const Step& st : steps) {
            const Chord* c = chordAt(s, beat);
            if (c && st.what != "-") {
                int root = 36 + ((c->bass - 4) % 12 + 12) % 12 + 4; // E2 .. D#3
                int third = c->intervals.size() > 1 ? c->intervals[1] : 4;
                // Chords of three tones have no fourth interval, so "7" falls back to the octave.
                int seventh = c->intervals.size() > 3 ? c->intervals[3] : 12;
                // The chord's root at or above the bass note. For C/E the bass is 40 and the chord
                // root 48, so "3" gives 52 and "5-" gives 43, while "8" and tokens not listed
                // below follow the bass.
                int chordRoot = root + ((c->root - c->bass) % 12 + 12) % 12;
                int pitch = root;
                if (st.what == "3")
                    pitch = chordRoot + third;
                else if (st.what == "5")
                    pitch = chordRoot + 7;
                else if (st.what == "7")
                    pitch = chordRoot + seventh;
                else if (st.what == "8")
                    pitch = root + 12;
                else if (st.what == "5-")
                    pitch = chordRoot - 5;
                // Only the first step of a bar can equal its start, as step lengths are positive;
                // it is played louder than the rest.
                addNote(p, beat, st.beats, pitch, velocity * (beat == barStart(s, bar) ? 1.0f : 0.85f));
            }
            beat += st.beats;
        }
    }
}

void writeComping(Song& s, Part& p, int fromBar, int toBar, const std::string& pattern, int low, int voices,
                  float velocity)
{
    std::vector<Step> steps;
    if (!readPattern(s, pattern, steps, "comping"))
        return;
    std::vector<int> previous;
    const Chord* voiced = nullptr;
    for (int bar = fromBar; bar < toBar; ++bar) {
        double beat = barStart(s, bar);
        for (const Step& st : steps) {
            const Chord* c = chordAt(s, beat);
            if (c && st.what != "-") {
                // Comparing addresses is enough because s.chords does not change here. One chord
                // keeps its voicing through all its strikes, and a new one is voiced against the
                // last.
                if (c != voiced) {
                    previous = voiceChord(*c, low, voices, previous);
                    voiced = c;
                }
                for (int pitch : previous)
                    addNote(p, beat, st.beats, pitch, velocityOf(st.what[0], velocity));
            }
            beat += st.beats;
        }
    }
}

// The characters share the bar equally, so the string's length sets the grid: in four beats, 16
// give steps of a quarter beat and 12 give triplets. Hits are appended in call order, so drums
// written over the same bars are not sorted by time.
void writeDrum(Song& s, int fromBar, int toBar, Drum d, const std::string& steps)
{
    if (steps.empty())
        return;
    double each = double(s.beatsPerBar) / double(steps.size());
    for (int bar = fromBar; bar < toBar; ++bar)
        for (std::size_t k = 0; k < steps.size(); ++k) {
            char c = steps[k];
            if (c == '.')
                continue;
            float v = c == 'X' ? 1.0f : c == 'x' ? 0.75f : c == 'o' ? 0.42f : 0.0f;
            // Zero marks an unknown character, since silence is written as '.' and has been
            // skipped already.
            if (v == 0.0f) {
                fail(s, "drum step '" + std::string(1, c) + "' is not known");
                return;
            }
            s.hits.push_back({barStart(s, bar) + each * double(k), d, v});
        }
}

double beatsOf(const Song& s) { return double(s.bars) * s.beatsPerBar; }
// Eight bars of four beats at 120 bpm are 32 beats, or 16 seconds.
double secondsOf(const Song& s) { return beatsOf(s) * 60.0 / s.bpm; }

} // namespace datagen::music
