// The voices, drums, effects and mastering steps of the synthesiser. Oscillators read
// one sine table with 32-bit phase accumulators; saws are band-limited with polyBLEP;
// plucked strings are Karplus-Strong loops tuned with an all-pass.
#include "datagen/music/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace datagen::music {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Multiplying a fraction of a cycle by this gives a phase, and unsigned overflow then performs the
// wrap at the end of each cycle at no cost.
constexpr double kTurn = 4294967296.0; // one cycle of a 32-bit phase
constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;
constexpr double kNyquistSafe = 18000.0; // partials above this are left out

struct SineTable {
    std::array<float, kTableSize + 1> v; // one cycle and the first sample again
    SineTable()
    {
        for (int i = 0; i <= kTableSize; ++i)
            v[i] = float(std::sin(2.0 * kPi * i / kTableSize));
    }
};
// Filled in before main starts, so a static object in another source file must not render sound
// from its own constructor: this table might not be built yet.
const SineTable kSine;

inline float sine(std::uint32_t phase)
{
    // The top 12 bits pick the table entry and the low 20 bits are the fraction towards the next
    // one. Phase 0x40000000, a quarter cycle, gives entry 1024 with fraction 0, the sine's peak.
    // The last entry, 4095, still has a neighbour because the table holds one sample more than a
    // cycle.
    std::uint32_t i = phase >> (32 - kTableBits);
    float f = float(phase & ((1u << (32 - kTableBits)) - 1)) * (1.0f / float(1u << (32 - kTableBits)));
    return kSine.v[i] + f * (kSine.v[i + 1] - kSine.v[i]);
}

// Advance per sample: at a quarter of the sample rate the step is 2^30, so four steps make one
// cycle. The fraction of the step is dropped, which is a pitch error far below hearing.
inline std::uint32_t phaseStep(double hz) { return std::uint32_t(std::int64_t(hz / kRate * kTurn)); }
inline std::uint32_t turnsToPhase(double turns)
{
    // Going through a signed 64-bit integer lets phase offsets be negative or larger than a cycle,
    // since only the low 32 bits are kept. A value of -0.25 becomes 3221225472, the same point as
    // +0.75.
    return std::uint32_t(std::int64_t(std::llround(turns * kTurn)));
}

struct OnePole {
    float a = 0, z = 0; // feedback coefficient, state
    void set(double hz) { a = float(std::exp(-2.0 * kPi * hz / kRate)); }
    // The output moves a share 1 - a of the way to the input, so a constant passes at full level.
    // With a = 0.9 and a steady input of 1 the first outputs are 0.1 and 0.19.
    float low(float x) { return z = x + a * (z - x); }
};

// Correction to subtract from a saw 2t - 1, where t is the phase in 0..1 and dt its step. It
// differs from zero only within one step of the wrap: it rises to +1 just before it and starts at
// -1 just after. The corrected saw therefore passes through 0 at the jump, which tames the
// aliasing of a hard edge.
inline float polyBlep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return float(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return float(t * t + t + t + 1.0);
    }
    return 0.0f;
}

// Attack, then the held part, then a release of the given length; the envelope of the
// held part comes from the voice.
struct Gate {
    std::size_t attack, held, release; // lengths in samples
    float level(std::size_t i) const
    {
        // The attack ramp keeps running through the release, so a note shorter than its attack has
        // no jump. With attack 100, held 50 and release 200, the level is 0.5 at sample 50 and,
        // with the ramp complete, again 0.5 at sample 150.
        float a = attack ? std::min(1.0f, float(i) / float(attack)) : 1.0f;
        if (i < held)
            return a;
        std::size_t r = i - held;
        // Testing the end first also keeps a release of zero samples from reaching the division.
        return r >= release ? 0.0f : a * (1.0f - float(r) / float(release));
    }
};

// A decaying partial added into out: frequency ratio, amplitude, time constant.
struct Partial {
    double ratio; // frequency against the note's
    float amp;    // starting amplitude
    double tau;   // decay time constant, seconds
};

// Adds to what is already in out, so the caller must have sized and cleared it; partials are cut
// at its end. Each sine starts at phase zero and so enters from silence.
void addPartials(std::vector<float>& out, double f, const Partial* partials, int count, double detuneCents,
                 std::size_t held, std::size_t release)
{
    std::size_t n = out.size();
    for (int k = 0; k < count; ++k) {
        const Partial& p = partials[k];
        double hz = f * p.ratio * std::pow(2.0, detuneCents / 1200.0);
        // Partials that would fold back below half the sample rate are left out, and the test on
        // the amplitude keeps the logarithm below from seeing zero or less.
        if (hz > kNyquistSafe || p.amp <= 0)
            continue;
        std::uint32_t ph = 0, step = phaseStep(hz);
        float amp = p.amp, d = decayPerSample(p.tau);
        // After the held part a second decay is multiplied in, with a time constant of a quarter
        // of the release but at least 20 ms. Above that minimum, it takes the partial down by a
        // further factor e^-4, about 0.018, by the end of the release.
        float dr = decayPerSample(std::max(0.02, release / double(kRate) / 4.0));
        // Stops where the partial has decayed to 1e-5: amp * exp(-t / tau) reaches it at t = tau *
        // ln(amp / 1e-5), about 11.5 time constants for an amplitude of 1. Short upper partials
        // thus cost little.
        std::size_t end = std::min(n, std::size_t(std::log(p.amp / 1e-5f) * p.tau * kRate) + 1);
        for (std::size_t i = 0; i < end; ++i) {
            out[i] += amp * sine(ph);
            ph += step;
            amp *= i < held ? d : d * dr;
        }
    }
}

// Voices -----------------------------------------------------------------------------

void renderEPiano(const Tone& t, std::vector<float>& out)
{
    double f = t.frequency;
    std::size_t held = samplesOf(t.seconds), release = samplesOf(0.25);
    // Higher notes die sooner: 1.6 s at 220 Hz, about 0.98 s at 880 Hz.
    double tau = 1.6 * std::pow(220.0 / f, 0.35);
    // After seven time constants the level is about 0.0009, so a long held note is cut there. The
    // gate may not have closed by then; the closing ramp in renderTone covers the cut.
    std::size_t n = std::min(held + release, samplesOf(tau * 7));
    out.assign(n, 0.0f);
    std::uint32_t pc = 0, pm = 0, pt = 0, sc = phaseStep(f), sm = phaseStep(f), st = phaseStep(f * 14.0);
    // The tine sounds at 14 times the note, so it is dropped for notes from about 1286 Hz up,
    // where it would pass the limit for partials.
    bool tine = f * 14.0 < kNyquistSafe;
    float amp = 1.0f, d = decayPerSample(tau), index = 1.7f * t.velocity, dIndex = decayPerSample(0.35);
    float tineAmp = 0.10f * t.velocity, dTine = decayPerSample(0.025);
    Gate g{samplesOf(0.002), held, release};
    for (std::size_t i = 0; i < n; ++i) {
        // Frequency modulation by a sine at the note's own pitch. The depth is in radians: at
        // velocity 1 it starts at 1.95 and falls towards 0.25, so the note opens bright and
        // mellows without becoming a bare sine. Dividing by 2 pi below turns radians into cycles.
        float mod = sine(pm) * (index + 0.25f);
        float s = sine(pc + turnsToPhase(mod / (2.0 * kPi)));
        if (tine)
            s += tineAmp * sine(pt);
        out[i] = s * amp * g.level(i);
        pc += sc;
        pm += sm;
        pt += st;
        amp *= d;
        index *= dIndex;
        tineAmp *= dTine;
    }
}

// Builds the tone in layers: twelve partials of one string, three of a second, then hammer noise.
// The gate and overall level come last, in a single pass, so that all the layers are released
// together.
void renderPiano(const Tone& t, std::vector<float>& out)
{
    double f = t.frequency;
    double tau = 2.4 * std::pow(262.0 / f, 0.5);
    std::size_t held = samplesOf(t.seconds), release = samplesOf(0.18);
    std::size_t n = std::min(held + release, samplesOf(tau * 6));
    out.assign(n, 0.0f);
    constexpr double kB = 0.00035; // string stiffness
    Partial parts[12];
    int count = 0;
    for (int k = 1; k <= 12; ++k) {
        // Stiffness pushes upper partials sharp of whole multiples: the twelfth lies at about
        // 12.30 times the note instead of 12.
        double ratio = k * std::sqrt(1.0 + kB * k * k);
        float bright = 0.35f + 0.65f * t.velocity;
        // Softer notes lose their upper partials faster than their lower ones. The fundamental is
        // untouched because its exponent is 0, while at velocity 0 the twelfth is scaled by
        // 0.35^3.85, about 0.018.
        float amp = float(std::pow(double(k), -1.25)) * std::pow(bright, float(k - 1) * 0.35f);
        parts[count++] = {ratio, amp, tau / (1.0 + 0.45 * (k - 1))};
    }
    addPartials(out, f, parts, count, 0.0, held, release);
    // The second string of the pair, slightly sharp, for a slow beat in the low partials.
    Partial pair[3] = {{1.0, 0.5f, tau * 1.2}, {2.0, 0.25f, tau * 0.7}, {3.0, 0.1f, tau * 0.5}};
    addPartials(out, f, pair, 3, 0.7, held, release);
    Noise noise(t.seed);
    OnePole lp;
    lp.set(std::min(6000.0, f * 8));
    // Limited to the buffer for very short notes. If it comes out as zero the loop does not run,
    // so its division by hammer is never reached.
    std::size_t hammer = std::min(n, samplesOf(0.012));
    for (std::size_t i = 0; i < hammer; ++i)
        out[i] += 0.08f * t.velocity * lp.low(noise.next()) * (1.0f - float(i) / float(hammer));
    Gate g{samplesOf(0.001), held, release};
    for (std::size_t i = 0; i < n; ++i)
        out[i] *= 0.45f * g.level(i);
}

// The length comes from the decay alone and t.seconds is not used: the tooth rings out however
// short the written note is. Passing n as the held length means the release in addPartials and in
// the gate is never entered.
void renderMusicBox(const Tone& t, std::vector<float>& out)
{
    double f = t.frequency;
    double tau = 1.1 * std::pow(1000.0 / f, 0.4);
    std::size_t n = samplesOf(tau * 6.5);
    out.assign(n, 0.0f);
    // Bending modes of a clamped steel tooth, and a little of the second harmonic.
    Partial parts[] = {{1.0, 1.0f, tau}, {2.0, 0.08f, tau * 0.4}, {6.27, 0.22f * t.velocity, 0.22},
                       {17.55, 0.06f * t.velocity, 0.05}};
    addPartials(out, f, parts, 4, 0.0, n, 1);
    Noise noise(t.seed);
    std::size_t click = std::min(n, samplesOf(0.003));
    for (std::size_t i = 0; i < click; ++i)
        out[i] += 0.05f * noise.next() * (1.0f - float(i) / float(click));
    Gate g{samplesOf(0.0015), n, 1};
    for (std::size_t i = 0; i < n; ++i)
        out[i] *= 0.6f * g.level(i);
}

// Rings out like the music box, whatever the note's length. Velocity scales only the three
// inharmonic modes, so it changes the colour of the strike and hardly its loudness.
void renderBell(const Tone& t, std::vector<float>& out)
{
    double f = t.frequency;
    double tau = 1.3 * std::pow(800.0 / f, 0.3);
    std::size_t n = samplesOf(tau * 6.5);
    out.assign(n, 0.0f);
    // Free bar modes, with the harmonic partial of a tuned celesta bar.
    Partial parts[] = {{1.0, 1.0f, tau}, {2.0, 0.18f, tau * 0.35}, {2.76, 0.2f * t.velocity, tau * 0.3},
                       {5.40, 0.1f * t.velocity, tau * 0.12}, {8.93, 0.05f * t.velocity, 0.04}};
    addPartials(out, f, parts, 5, 0.0, n, 1);
    Gate g{samplesOf(0.001), n, 1};
    for (std::size_t i = 0; i < n; ++i)
        out[i] *= 0.5f * g.level(i);
}

// Also ignores the note's length. The knock is noise through a band-pass an octave above the note,
// so the mallet's sound follows the pitch.
void renderMarimba(const Tone& t, std::vector<float>& out)
{
    double f = t.frequency;
    double tau = 0.55 * std::pow(300.0 / f, 0.5);
    std::size_t n = samplesOf(tau * 6);
    out.assign(n, 0.0f);
    Partial parts[] = {{1.0, 1.0f, tau}, {3.93, 0.3f * t.velocity, tau * 0.25},
                       {9.94, 0.08f * t.velocity, 0.02}};
    addPartials(out, f, parts, 3, 0.0, n, 1);
    Noise noise(t.seed);
    Svf bp;
    bp.set(f * 2.0, 2.0);
    std::size_t knock = std::min(n, samplesOf(0.006));
    for (std::size_t i = 0; i < knock; ++i)
        out[i] += 0.3f * t.velocity * bp.bandPass(noise.next()) * (1.0f - float(i) / float(knock));
    Gate g{samplesOf(0.001), n, 1};
    for (std::size_t i = 0; i < n; ++i)
        out[i] *= 0.6f * g.level(i);
}

// Plucked string: ringSeconds is the decay to -60 dB, brightness 0..1 colours the
// excitation, position 0..0.5 is where it is plucked (0 for none).
void renderString(const Tone& t, double ringSeconds, float brightness, double position,
                  std::vector<float>& out)
{
    double f = t.frequency;
    double period = kRate / f;
    std::size_t held = samplesOf(t.seconds), release = samplesOf(0.12);
    std::size_t n = std::min(held + release, samplesOf(ringSeconds * 1.2));
    out.assign(n, 0.0f);
    // One trip round the loop must last exactly one period. The two-point average in the loop
    // delays by half a sample, so the line and the all-pass share the rest.
    double delay = period - 0.5;
    int len = int(delay);
    double frac = delay - len;
    // The all-pass supplies a delay from 0.1 up to 1.1 samples. A period of 100.55 leaves 100.05,
    // which becomes a line of 99 and a fraction of 1.05. Without this step a tiny fraction would
    // bring c close to 1, where the all-pass itself rings for long.
    if (frac < 0.1) {
        --len;
        frac += 1.0;
    }
    float c = float((1.0 - frac) / (1.0 + frac));
    std::vector<float> line(std::size_t(std::max(len, 2)), 0.0f);
    Noise noise(t.seed);
    OnePole tone;
    // A harder pluck is brighter: with brightness 0.55 the cutoff is 1.5 times the note at
    // velocity 0 and 9.2 times at velocity 1.
    tone.set(f * (1.5 + 14.0 * brightness * t.velocity));
    for (float& s : line)
        s = tone.low(noise.next());
    if (position > 0) {
        // Subtracting a copy of the excitation shifted by the plucking distance weakens the
        // harmonics that have a node there. At position 0.18 a line of 100 samples is shifted by
        // 18. Adding the size before taking off the shift keeps the unsigned index from going
        // below zero.
        int back = std::max(1, int(position * line.size()));
        std::vector<float> plucked = line;
        for (std::size_t i = 0; i < line.size(); ++i)
            plucked[i] = line[i] - line[(i + line.size() - back) % line.size()];
        line = plucked;
    }
    // Without its mean, at one level whatever the pitch and the colour.
    float mean = 0, power = 0;
    // The averaging filter passes a constant unchanged, so an offset would circle in the loop for
    // the whole ring and push the waveform off centre.
    for (float s : line)
        mean += s;
    mean /= float(line.size());
    for (float& s : line) {
        s -= mean;
        power += s * s;
    }
    // Brings the excitation to an RMS of 0.5; the floor avoids a division by zero if the line is
    // silent.
    float norm = 0.5f / std::sqrt(std::max(power / float(line.size()), 1e-12f));
    for (float& s : line)
        s *= norm;
    // The loop gain is applied once per period, so after ringSeconds * f trips it has multiplied
    // up to 10^-3, or -60 dB. At 220 Hz and 0.5 s that is 110 trips at about 0.939 each.
    float gainRing = float(std::pow(10.0, -3.0 / (ringSeconds * f)));
    // Once the key is let go the loop loses 60 dB in 80 ms, well within the 120 ms of release.
    float gainDamped = float(std::pow(10.0, -3.0 / (0.08 * f)));
    float prev = 0, apx = 0, apy = 0;
    // High strings lose their energy sooner; they start a little stronger.
    float level = 0.7f * t.velocity * float(std::pow(f / 220.0, 0.3));
    std::size_t at = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The sample is read before its slot is overwritten, so the new value comes back exactly
        // one line length later. Output is taken ahead of the filters, which makes the first
        // period the excitation itself.
        float x = line[at];
        float g = i < held ? gainRing : gainDamped;
        float lp = g * (0.5f * x + 0.5f * prev);
        prev = x;
        float ap = c * lp + apx - c * apy;
        apx = lp;
        apy = ap;
        line[at] = ap;
        at = at + 1 == line.size() ? 0 : at + 1;
        out[i] = x * level;
    }
    // A short fade hides the end of a damped note.
    std::size_t fade = std::min(n, samplesOf(0.01));
    for (std::size_t i = 0; i < fade; ++i)
        out[n - 1 - i] *= float(i) / float(fade);
}

// A voice of detuned band-limited saws through a low-pass filter that opens as the
// note swells.
struct SawVoice {
    int voices;          // saws per note, at most 4
    double detuneCents;  // spread between the outer saws
    double attack;       // seconds to full level
    double release;      // seconds after the key is let go
    double cutoffRatio;  // filter cutoff as a multiple of the note's frequency ...
    double cutoffBase;   // ... plus this many Hz
    double vibrato;      // depth as a share of the frequency, 0 for none
};

void renderSaws(const Tone& t, const SawVoice& sv, std::vector<float>& out)
{
    double f = t.frequency;
    std::size_t held = samplesOf(t.seconds), rel = samplesOf(sv.release);
    // The filter takes half as long again as the level to open fully, so the tone still brightens
    // after the note has reached its full level.
    std::size_t n = held + rel, swellSamples = samplesOf(sv.attack * 1.5);
    out.assign(n, 0.0f);
    // The phase and ratio arrays below hold four entries.
    int voices = std::clamp(sv.voices, 1, 4);
    // Different starting points keep the saws from jumping together at the onset. They are fixed,
    // so the same note gives the same samples each time.
    double phase[4] = {0.13, 0.57, 0.31, 0.82};
    double ratio[4];
    for (int v = 0; v < voices; ++v) {
        // Spaces the saws evenly from -1 to +1: three voices at 9 cents lie at -9, 0 and +9 cents.
        // A single voice takes 0, which avoids dividing by voices - 1.
        double spread = voices > 1 ? (2.0 * v / (voices - 1) - 1.0) : 0.0;
        ratio[v] = std::pow(2.0, spread * sv.detuneCents / 1200.0);
    }
    Svf filter;
    Gate g{samplesOf(sv.attack), held, rel};
    double vibPhase = 0, vibStep = 5.2 / kRate;
    std::size_t vibDelay = samplesOf(0.35);
    double cutoffHz = f * sv.cutoffRatio + sv.cutoffBase;
    for (std::size_t i = 0; i < n; ++i) {
        // Setting the filter needs a tangent, so it is done once every 32 samples. Sample 0 is
        // included, which sets the coefficients before their first use.
        if ((i & 31) == 0) {
            double swell = std::min(1.0, double(i) / double(std::max<std::size_t>(1, swellSamples)));
            filter.set(cutoffHz * (0.55 + 0.45 * swell), 0.75);
        }
        double vib = 1.0;
        // The comparison with vibDelay also protects the unsigned subtraction below. From there
        // the depth grows to its full value over half a second.
        if (sv.vibrato > 0 && i > vibDelay) {
            double depth = sv.vibrato * std::min(1.0, double(i - vibDelay) / kRate * 2.0);
            vib = 1.0 + depth * std::sin(2.0 * kPi * vibPhase);
        }
        vibPhase += vibStep;
        float s = 0;
        for (int v = 0; v < voices; ++v) {
            // The step changes with detune and vibrato, and polyBlep must get the same dt that
            // moved the phase, or its correction would not match the jump.
            double dt = f * ratio[v] * vib / kRate;
            phase[v] += dt;
            if (phase[v] >= 1.0)
                phase[v] -= 1.0;
            s += float(2.0 * phase[v] - 1.0) - polyBlep(phase[v], dt);
        }
        out[i] = filter.low(s / float(voices)) * g.level(i) * t.velocity;
    }
}

void renderBass(const Tone& t, std::vector<float>& out)
{
    double f = t.frequency;
    std::size_t held = samplesOf(t.seconds), release = samplesOf(0.07);
    std::size_t n = std::min(held + release, samplesOf(6.0));
    out.assign(n, 0.0f);
    std::uint32_t pc = 0, sc = phaseStep(f), pm = 0, sm = phaseStep(f);
    float amp = 1, d = decayPerSample(1.4), index = 1.3f * t.velocity, di = decayPerSample(0.12);
    Gate g{samplesOf(0.004), held, release};
    for (std::size_t i = 0; i < n; ++i) {
        float mod = sine(pm) * (index + 0.45f);
        float s = sine(pc + turnsToPhase(mod / (2.0 * kPi)));
        // The soft clipping acts before the envelope, so its added harmonics do not fade as the
        // note decays. Velocity 0 still leaves 0.55 of the level.
        out[i] = std::tanh(1.4f * s) * 0.75f * amp * g.level(i) * (0.55f + 0.45f * t.velocity);
        pc += sc;
        pm += sm;
        // The level falls for about 1.5 s and then holds at 0.35, so a long bass note keeps
        // sounding until its release.
        amp = std::max(0.35f, amp * d);
        index *= di;
    }
}

void renderFlute(const Tone& t, std::vector<float>& out)
{
    double f = t.frequency;
    std::size_t held = samplesOf(t.seconds), release = samplesOf(0.14);
    std::size_t n = held + release;
    out.assign(n, 0.0f);
    Noise noise(t.seed);
    Svf breath;
    breath.set(f * 2.0, 1.5);
    Gate g{samplesOf(0.06), held, release};
    double ph = 0;
    std::size_t vibDelay = samplesOf(0.28);
    for (std::size_t i = 0; i < n; ++i) {
        double vib = 0;
        if (i > vibDelay)
            vib = 0.0035 * std::min(1.0, double(i - vibDelay) / kRate * 2.5) *
                  std::sin(2.0 * kPi * 5.0 * double(i) / kRate);
        ph += f * (1.0 + vib) / kRate;
        ph -= std::floor(ph);
        std::uint32_t p = turnsToPhase(ph);
        // Multiplying the phase wraps in 32 bits just as the oscillator does, so the second and
        // third harmonics stay locked to the fundamental, vibrato included.
        float tone = sine(p) + 0.22f * sine(2 * p) + 0.07f * sine(3 * p);
        // The breath noise is strongest at the start: its gain falls from 0.30 to 0.05 over the
        // first 80 ms.
        float chiff = i < samplesOf(0.08) ? 1.0f - float(i) / float(samplesOf(0.08)) : 0.0f;
        float air = breath.bandPass(noise.next()) * (0.05f + 0.25f * chiff);
        out[i] = (tone * 0.6f + air) * g.level(i) * t.velocity;
    }
}

void renderReed(const Tone& t, std::vector<float>& out)
{
    double f = t.frequency;
    std::size_t held = samplesOf(t.seconds), release = samplesOf(0.08);
    std::size_t n = held + release;
    out.assign(n, 0.0f);
    Gate g{samplesOf(0.035), held, release};
    OnePole soften;
    soften.set(std::min(5000.0, f * 7));
    double pc = 0;
    std::size_t vibDelay = samplesOf(0.3);
    for (std::size_t i = 0; i < n; ++i) {
        double vib = 0;
        if (i > vibDelay)
            vib = 0.0025 * std::min(1.0, double(i - vibDelay) / kRate * 2.0) *
                  std::sin(2.0 * kPi * 5.4 * double(i) / kRate);
        pc += f * (1.0 + vib) / kRate;
        pc -= std::floor(pc);
        std::uint32_t p = turnsToPhase(pc);
        float attack = i < samplesOf(0.05) ? float(i) / float(samplesOf(0.05)) : 1.0f;
        float index = (0.9f + 0.5f * t.velocity) * (0.6f + 0.4f * attack);
        // The modulator runs at twice the note, which puts the side tones on odd multiples of it
        // and gives the hollow sound of a reed. At velocity 1 the depth grows from 0.84 to 1.4
        // radians over the first 50 ms.
        float s = sine(p + turnsToPhase(index * sine(2 * p) / (2.0 * kPi)));
        out[i] = soften.low(s) * 0.6f * g.level(i) * t.velocity;
    }
}

// Drums ------------------------------------------------------------------------------

void renderKick(float v, std::uint32_t seed, std::vector<float>& out)
{
    std::size_t n = samplesOf(0.5);
    out.assign(n, 0.0f);
    double ph = 0;
    Noise noise(seed);
    OnePole click;
    click.set(3000);
    for (std::size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        // The pitch drops from 141 Hz towards 46 Hz with a time constant of 30 ms. Because it
        // moves, the phase is summed step by step; multiplying f by the time would give the wrong
        // pitch during the drop.
        double f = 46.0 + 95.0 * std::exp(-t / 0.03);
        ph += f / kRate;
        float body = float(std::sin(2.0 * kPi * ph) * std::exp(-t / 0.22));
        float c = i < samplesOf(0.004) ? click.low(noise.next()) * 0.5f : 0.0f;
        out[i] = std::tanh(1.3f * (body + c)) * v;
    }
}

void renderNoiseHit(std::uint32_t seed, float v, double seconds, double attack, double tau, double centre,
                    double q, bool high, std::vector<float>& out)
{
    std::size_t n = samplesOf(seconds);
    out.assign(n, 0.0f);
    Noise noise(seed);
    Svf f;
    f.set(centre, q);
    std::size_t a = samplesOf(attack);
    float env = 1, d = decayPerSample(tau);
    for (std::size_t i = 0; i < n; ++i) {
        float x = noise.next();
        float y = high ? f.highPass(x) : f.bandPass(x);
        float rise = a ? std::min(1.0f, float(i) / float(a)) : 1.0f;
        out[i] = y * env * rise * v;
        // The decay waits until the attack is over, so a slow attack, such as the shaker's 18 ms,
        // still reaches full level.
        if (i >= a)
            env *= d;
    }
}

void renderSnare(float v, std::uint32_t seed, std::vector<float>& out)
{
    // Must come first: it sizes and overwrites out, and the two drum-head tones are then added
    // over its length.
    renderNoiseHit(seed, v * 0.9f, 0.35, 0.001, 0.07, 3500, 0.6, false, out);
    std::uint32_t p1 = 0, p2 = 0, s1 = phaseStep(185), s2 = phaseStep(330);
    float env = 1, d = decayPerSample(0.05);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] += (0.45f * sine(p1) + 0.25f * sine(p2)) * env * v;
        p1 += s1;
        p2 += s2;
        env *= d;
    }
}

void renderMetal(float v, double seconds, double tau, std::vector<float>& out)
{
    // Six square waves at unrelated pitches, high-passed: a cymbal's metallic noise.
    static const double kHz[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    std::size_t n = samplesOf(seconds);
    out.assign(n, 0.0f);
    std::uint32_t ph[6] = {}, st[6];
    for (int k = 0; k < 6; ++k)
        st[k] = phaseStep(kHz[k] * 1.7);
    Svf hp, hp2;
    hp.set(7500, 0.7);
    hp2.set(6000, 0.7);
    float env = 1, d = decayPerSample(tau);
    for (std::size_t i = 0; i < n; ++i) {
        float s = 0;
        for (int k = 0; k < 6; ++k) {
            // The top bit of the phase is a square wave: low for the first half of the cycle, high
            // for the second. All six start low together, a step of about -1 after scaling, which
            // the 20-sample rise below softens.
            s += (ph[k] & 0x80000000u) ? 1.0f : -1.0f;
            ph[k] += st[k];
        }
        float rise = std::min(1.0f, float(i) / 20.0f);
        out[i] = hp2.highPass(hp.highPass(s * 0.17f)) * env * rise * v;
        env *= d;
    }
}

void renderClap(float v, std::uint32_t seed, std::vector<float>& out)
{
    std::size_t n = samplesOf(0.3);
    out.assign(n, 0.0f);
    Noise noise(seed);
    Svf bp;
    bp.set(1300, 1.2);
    for (std::size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        float env = 0;
        // Three bursts 11 ms apart, each with a 3 ms decay, and a longer tail from the third one
        // on. Taking the maximum and not the sum keeps the level at 1 at 22 ms, where the last
        // burst and the tail both start.
        for (int b = 0; b < 3; ++b) {
            double tb = t - 0.011 * b;
            if (tb >= 0 && tb < 0.011)
                env = std::max(env, float(std::exp(-tb / 0.003)));
        }
        if (t >= 0.022)
            env = std::max(env, float(std::exp(-(t - 0.022) / 0.07)));
        out[i] = bp.bandPass(noise.next()) * env * v * 1.6f;
    }
}

void renderTonal(float v, double hz, double tau, double seconds, double overtone, float overtoneAmp,
                 std::uint32_t seed, float noiseAmp, std::vector<float>& out)
{
    std::size_t n = samplesOf(seconds);
    out.assign(n, 0.0f);
    std::uint32_t p1 = 0, p2 = 0, s1 = phaseStep(hz), s2 = phaseStep(hz * overtone);
    // The overtone dies in 0.4 of the main tone's time, so the hit begins with more colour than it
    // ends with.
    float env = 1, d = decayPerSample(tau), env2 = 1, d2 = decayPerSample(tau * 0.4);
    Noise noise(seed);
    Svf bp;
    bp.set(hz * 2.0, 1.0);
    for (std::size_t i = 0; i < n; ++i) {
        float nz = i < samplesOf(0.004) ? bp.bandPass(noise.next()) * noiseAmp : 0.0f;
        out[i] = (sine(p1) * env + overtoneAmp * sine(p2) * env2 + nz) * v;
        p1 += s1;
        p2 += s2;
        env *= d;
        env2 *= d2;
    }
}

void renderTom(float v, std::vector<float>& out)
{
    std::size_t n = samplesOf(0.8);
    out.assign(n, 0.0f);
    double ph = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        ph += (78.0 + 40.0 * std::exp(-t / 0.05)) / kRate;
        out[i] = float(std::sin(2.0 * kPi * ph) * std::exp(-t / 0.3)) * v;
    }
}

// Level trims that bring every voice to about the same loudness at the same velocity.
float trimOf(Voice v)
{
    switch (v) {
    case Voice::EPiano: return 0.5f;
    case Voice::Piano: return 0.5f;
    case Voice::MusicBox: return 0.6f;
    case Voice::Bell: return 0.75f;
    case Voice::Marimba: return 0.8f;
    case Voice::Harp: return 2.2f;
    case Voice::Pizz: return 3.8f;
    case Voice::Guitar: return 2.2f;
    case Voice::Pad: return 3.0f;
    case Voice::Strings: return 1.3f;
    case Voice::Bass: return 0.7f;
    case Voice::Flute: return 0.75f;
    case Voice::Reed: return 0.65f;
    }
    // Reached only by a value outside the cases above. With no default label, compilers that check
    // enum switches can warn about a voice that lacks a trim.
    return 1.0f;
}


// Filters of the mastering stage ------------------------------------------------------

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0; // coefficients, a0 = 1
    double z1 = 0, z2 = 0;                         // state (transposed direct form II)
    float run(float x)
    {
        double y = b0 * x + z1;
        // z1 needs the old z2, so the two updates must stay in this order. The state is in double
        // because the mastering high-passes sit so low that their poles lie close to 1, where
        // single precision would add noise.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return float(y);
    }
};

// The three b coefficients sum to zero, so a constant offset is removed entirely.
Biquad highPass(double hz, double q)
{
    double w = 2 * kPi * hz / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    Biquad b;
    b.b0 = (1 + c) / 2 / a0;
    b.b1 = -(1 + c) / a0;
    b.b2 = (1 + c) / 2 / a0;
    b.a1 = -2 * c / a0;
    b.a2 = (1 - alpha) / a0;
    return b;
}

Biquad highShelf(double hz, double q, double gainDb)
{
    // The square root of the shelf's gain, hence the division by 40 instead of 20: for 4 dB a is
    // about 1.259, and frequencies far above hz are raised by its square, about 1.585. Low
    // frequencies keep a gain of 1.
    double a = std::pow(10.0, gainDb / 40), w = 2 * kPi * hz / kRate, c = std::cos(w);
    double alpha = std::sin(w) / (2 * q), sa = 2 * std::sqrt(a) * alpha;
    double a0 = (a + 1) - (a - 1) * c + sa;
    Biquad b;
    b.b0 = a * ((a + 1) + (a - 1) * c + sa) / a0;
    b.b1 = -2 * a * ((a - 1) + (a + 1) * c) / a0;
    b.b2 = a * ((a + 1) + (a - 1) * c - sa) / a0;
    b.a1 = 2 * ((a - 1) - (a + 1) * c) / a0;
    b.a2 = ((a + 1) - (a - 1) * c - sa) / a0;
    return b;
}

// Runs a filter over a loop: first over the last second to settle its state, then
// over the whole period.
template <class F>
void filterLooped(std::vector<float>& x, F filter)
{
    // The output of this first run is thrown away. It leaves the filter in the state it would have
    // after the loop had been playing, so the filtered end joins the start without a step. The
    // filter must keep its state between calls.
    std::size_t warm = std::min(x.size(), samplesOf(2.0));
    for (std::size_t i = x.size() - warm; i < x.size(); ++i)
        filter(x[i]);
    std::vector<float> y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        y[i] = filter(x[i]);
    x.swap(y);
}

} // namespace

// The odd multiplier and the sum map different seeds to different states, so neighbouring seeds do
// not start alike. One seed lands on zero, which the shifts in next could never leave; it is moved
// to 1.
Noise::Noise(std::uint32_t seed) : s(seed * 2654435761u + 0x9E3779B9u)
{
    if (!s)
        s = 1;
}

float Noise::next()
{
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // Reading the bits as a signed number and dividing by 2^31 spreads the result from -1 to 1.
    return float(std::int32_t(s)) * (1.0f / 2147483648.0f);
}

void Svf::set(double hz, double q)
{
    // Near half the sample rate the tangent grows without bound, so high notes whose filters are
    // multiples of their pitch are held at 0.45 of the rate. The filter's state is left alone,
    // which lets renderSaws move the cutoff during a note. q must be above zero.
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    double g = std::tan(kPi * hz / kRate);
    k = float(1.0 / q);
    a1 = float(1.0 / (1.0 + g * (g + k)));
    a2 = float(g) * a1;
    a3 = float(g) * a2;
}

// One step of a state-variable filter: returns the low-pass output and hands out the band-pass.
// Each call moves the two integrators on, so use only one of low, bandPass and highPass per input
// sample on the same filter.
float Svf::run(float x, float& band)
{
    float v3 = x - ic2;
    float v1 = a1 * ic1 + a2 * v3;
    float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    band = v1;
    return v2;
}

float Svf::low(float x)
{
    float b;
    return run(x, b);
}

float Svf::bandPass(float x)
{
    float b;
    run(x, b);
    return b;
}

float Svf::highPass(float x)
{
    float b;
    float l = run(x, b);
    // The input is the sum of the low, the damped band and the high part, so what remains after
    // taking off the first two is the high-pass.
    return x - k * b - l;
}

// Factor that, applied once per sample, leaves 1/e, about 0.37, after tauSeconds.
float decayPerSample(double tauSeconds) { return float(std::exp(-1.0 / (tauSeconds * kRate))); }
// Negative times give 0 and a fraction of a sample is dropped.
std::size_t samplesOf(double seconds) { return std::size_t(std::max(0.0, seconds) * kRate); }

// Equal temperament with note 69 at 440 Hz: 57 gives 220 Hz and 60 about 261.63 Hz.
double noteFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

void renderTone(Voice v, const Tone& t, std::vector<float>& out)
{
    // The voice decides the length: each one sizes and clears out itself, so one buffer can serve
    // note after note.
    switch (v) {
    case Voice::EPiano: renderEPiano(t, out); break;
    case Voice::Piano: renderPiano(t, out); break;
    case Voice::MusicBox: renderMusicBox(t, out); break;
    case Voice::Bell: renderBell(t, out); break;
    case Voice::Marimba: renderMarimba(t, out); break;
    // Lower strings ring longer: 3.5 s at 220 Hz, about 2.3 s at 880 Hz.
    case Voice::Harp: renderString(t, 3.5 * std::pow(220.0 / t.frequency, 0.3), 0.55f, 0.0, out); break;
    case Voice::Pizz: renderString(t, 0.5, 0.35f, 0.12, out); break;
    case Voice::Guitar: renderString(t, 2.6 * std::pow(196.0 / t.frequency, 0.3), 0.45f, 0.18, out); break;
    case Voice::Pad: renderSaws(t, {3, 9.0, 0.9, 1.6, 2.5, 500, 0.0}, out); break;
    case Voice::Strings: renderSaws(t, {3, 7.0, 0.35, 0.7, 4.5, 900, 0.004}, out); break;
    case Voice::Bass: renderBass(t, out); break;
    case Voice::Flute: renderFlute(t, out); break;
    case Voice::Reed: renderReed(t, out); break;
    }
    // Every note starts and ends with a short ramp, so that no onset or cut clicks.
    float trim = trimOf(v);
    // Both ramps are limited to the note's length, which keeps the backward index at or above
    // zero; on very short notes they overlap and multiply.
    std::size_t n = out.size(), in = std::min(n, samplesOf(0.0012)), end = std::min(n, samplesOf(0.006));
    for (float& s : out)
        s *= trim;
    for (std::size_t i = 0; i < in; ++i)
        out[i] *= float(i) / float(in);
    for (std::size_t i = 0; i < end; ++i)
        out[n - 1 - i] *= float(i) / float(end);
}

void renderDrum(Drum d, float v, std::uint32_t seed, std::vector<float>& out)
{
    // Unlike renderTone this adds no trim or ramps: levels are set by the factors on v and each
    // drum shapes its own ends. The hats and the tom take no seed, so they repeat exactly at the
    // same velocity.
    switch (d) {
    case Drum::Kick: renderKick(v, seed, out); break;
    case Drum::Snare: renderSnare(v, seed, out); break;
    case Drum::Brush: renderNoiseHit(seed, v * 0.8f, 0.35, 0.006, 0.09, 2800, 0.5, false, out); break;
    case Drum::HatClosed: renderMetal(v * 0.8f, 0.12, 0.025, out); break;
    case Drum::HatOpen: renderMetal(v * 0.7f, 0.6, 0.16, out); break;
    case Drum::Shaker: renderNoiseHit(seed, v * 0.7f, 0.15, 0.018, 0.035, 7000, 0.9, false, out); break;
    case Drum::Clap: renderClap(v, seed, out); break;
    case Drum::Snap: renderNoiseHit(seed, v * 1.4f, 0.12, 0.0005, 0.018, 2600, 2.0, false, out); break;
    case Drum::Rim: renderTonal(v, 1700, 0.012, 0.08, 2.7, 0.3f, seed, 1.0f, out); break;
    case Drum::Woodblock: renderTonal(v, 880, 0.04, 0.25, 2.9, 0.25f, seed, 0.6f, out); break;
    case Drum::Triangle: renderTonal(v * 0.5f, 2850, 0.9, 3.0, 2.43, 0.5f, seed, 0.2f, out); break;
    case Drum::Tom: renderTom(v, out); break;
    }
}

void mixPanned(const std::vector<float>& mono, std::size_t at, float gain, float pan, Stereo& into)
{
    // Pan -1..1 becomes an angle of 0..90 degrees, so the summed power of both sides stays the
    // same across the field. In the centre cosine and sine are each 0.7071 and the factor 1.4142
    // brings both sides back to gain; hard to one side gives 1.4142 times gain there.
    float angle = float((std::clamp(pan, -1.0f, 1.0f) + 1.0f) * kPi / 4.0);
    float gl = gain * std::cos(angle) * 1.4142f, gr = gain * std::sin(angle) * 1.4142f;
    // A start beyond the end gives 0 instead of a wrapped unsigned difference, and whatever would
    // run past the end is dropped.
    std::size_t n = std::min(mono.size(), into.size() > at ? into.size() - at : 0);
    for (std::size_t i = 0; i < n; ++i) {
        into.left[at + i] += mono[i] * gl;
        into.right[at + i] += mono[i] * gr;
    }
}

void addReverb(const std::vector<float>& send, float size, float damp, float level, Stereo& out)
{
    // Eight parallel damped combs and four series all-passes per channel, the right
    // channel's lines slightly longer for width; 25 ms of pre-delay.
    static const int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int kAllpasses[4] = {556, 441, 341, 225};
    constexpr int kSpread = 23;
    std::size_t predelay = samplesOf(0.025);
    // The comb gain runs from 0.70 at size 0 to 0.98 at size 1. It must stay below 1 or the tail
    // would grow, so size is expected in 0..1.
    float feedback = 0.7f + 0.28f * size, damping = 0.2f + 0.4f * damp;
    for (int ch = 0; ch < 2; ++ch) {
        std::vector<float> combs[8], alls[4];
        std::size_t ci[8] = {}, ai[4] = {};
        float store[8] = {};
        for (int k = 0; k < 8; ++k)
            combs[k].assign(std::size_t(kCombs[k] + ch * kSpread), 0.0f);
        for (int k = 0; k < 4; ++k)
            alls[k].assign(std::size_t(kAllpasses[k] + ch * kSpread), 0.0f);
        std::vector<float>& dst = ch == 0 ? out.left : out.right;
        // The reverb stops 25 ms after the send ends, so a longer tail needs silence at the end of
        // the send and room in out.
        std::size_t n = std::min(dst.size(), send.size() + predelay);
        for (std::size_t i = 0; i < n; ++i) {
            float x = i >= predelay && i - predelay < send.size() ? send[i - predelay] * 0.015f : 0.0f;
            float acc = 0;
            for (int k = 0; k < 8; ++k) {
                float y = combs[k][ci[k]];
                // The low-pass inside the comb's loop makes high frequencies lose more on each
                // trip, so the tail darkens as it fades.
                store[k] = y * (1 - damping) + store[k] * damping;
                combs[k][ci[k]] = x + store[k] * feedback;
                ci[k] = ci[k] + 1 == combs[k].size() ? 0 : ci[k] + 1;
                acc += y;
            }
            for (int k = 0; k < 4; ++k) {
                float b = alls[k][ai[k]];
                // The line takes acc before the next statement replaces it, so these two must not
                // be swapped.
                alls[k][ai[k]] = acc + b * 0.5f;
                acc = b - acc;
                ai[k] = ai[k] + 1 == alls[k].size() ? 0 : ai[k] + 1;
            }
            dst[i] += acc * level;
        }
    }
}

void addEcho(const std::vector<float>& send, int delaySamples, float feedback, float level, Stereo& out)
{
    // A line without samples could not be indexed below, so a delay of zero or less means no echo.
    if (delaySamples <= 0)
        return;
    std::vector<float> bl(std::size_t(delaySamples), 0.0f), br(std::size_t(delaySamples), 0.0f);
    OnePole dark;
    dark.set(3500);
    std::size_t at = 0, n = out.size();
    for (std::size_t i = 0; i < n; ++i) {
        float l = bl[at], r = br[at];
        float in = i < send.size() ? send[i] : 0.0f;
        // The send enters the left line only, the left feeds the right, and the right returns to
        // the left. One click is heard left after one delay, right after two, and left again after
        // three, reduced by feedback and darker on each round.
        bl[at] = dark.low(in + r * feedback);
        br[at] = l;
        out.left[i] += l * level;
        out.right[i] += r * level;
        at = at + 1 == bl.size() ? 0 : at + 1;
    }
}

void addChorus(const std::vector<float>& mono, float gain, Stereo& out)
{
    // Two delay taps swept in opposite phase, one per side, around a dry centre.
    constexpr int kLine = 2048;
    std::vector<float> line(kLine, 0.0f);
    std::size_t n = std::min(mono.size(), out.size());
    // The taps swing between 9 and 15 ms. The longest delay plus one sample must fit in kLine, and
    // kLine must stay a power of two because the index is wrapped with a mask.
    double base = 0.012 * kRate, depth = 0.003 * kRate;
    for (std::size_t i = 0; i < n; ++i) {
        line[i & (kLine - 1)] = mono[i];
        double lfo = std::sin(2.0 * kPi * 0.23 * double(i) / kRate);
        auto tap = [&](double d) {
            // A delay rarely falls on a whole sample, so two neighbours are blended; without that
            // the moving tap would crackle. Before the line has filled far enough the tap is
            // silent.
            double pos = double(i) - d;
            if (pos < 0)
                return 0.0f;
            std::size_t k = std::size_t(pos);
            float f = float(pos - double(k));
            return line[k & (kLine - 1)] * (1 - f) + line[(k + 1) & (kLine - 1)] * f;
        };
        float l = tap(base + depth * lfo), r = tap(base - depth * lfo);
        // Taking a little of the opposite tap off each side makes the sides differ more and widens
        // the image.
        out.left[i] += gain * (0.7f * mono[i] + 0.5f * l - 0.15f * r);
        out.right[i] += gain * (0.7f * mono[i] + 0.5f * r - 0.15f * l);
    }
}

void foldLoop(Stereo& s, std::size_t length)
{
    // Adds what rings past the loop's end onto its beginning, as it would sound on the next round.
    // The modulo handles tails longer than the loop: with length 1000, sample 2300 lands on 300.
    // The length must not be zero when there is anything to fold.
    for (std::size_t i = length; i < s.size(); ++i) {
        s.left[(i - length) % length] += s.left[i];
        s.right[(i - length) % length] += s.right[i];
    }
    s.left.resize(length);
    s.right.resize(length);
}

void removeRumbleLooped(Stereo& s)
{
    for (auto* ch : {&s.left, &s.right}) {
        // A fresh filter per channel, since each keeps its own history. The lambda holds it by
        // reference, so the state from the warm-up carries on into the real run.
        Biquad hp = highPass(28.0, 0.7071);
        filterLooped(*ch, [&](float x) { return hp.run(x); });
    }
}

double measureLoudness(const Stereo& s)
{
    double sum = 0;
    for (const auto* ch : {&s.left, &s.right}) {
        // The weighting of ITU-R BS.1770: a shelf that raises the highs, then a high-pass. The
        // mean squares of both channels are added, without the standard's gating of quiet
        // passages. It works on a copy, so the music stays as it was.
        Biquad shelf = highShelf(1681.97, 0.7072, 4.0), hp = highPass(38.14, 0.5003);
        std::vector<float> x = *ch;
        filterLooped(x, [&](float v) { return hp.run(shelf.run(v)); });
        for (float v : x)
            sum += double(v) * v;
    }
    double ms = sum / double(std::max<std::size_t>(1, s.size()));
    // The floor keeps the logarithm finite: silence reads as about -120.7.
    return 10.0 * std::log10(std::max(ms, 1e-12)) - 0.691;
}

void scale(Stereo& s, float gain)
{
    for (auto* ch : {&s.left, &s.right})
        for (float& v : *ch)
            v *= gain;
}

void limitPeaks(Stereo& s, float ceiling, bool looped)
{
    std::size_t n = s.size();
    if (n == 0)
        return;
    std::vector<float> need(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Both channels share one gain, set by the louder of them, so limiting does not shift the
        // stereo image. A peak of 0.8 under a ceiling of 0.5 needs a gain of 0.625.
        float peak = std::max(std::fabs(s.left[i]), std::fabs(s.right[i]));
        need[i] = peak > ceiling ? ceiling / peak : 1.0f;
    }
    // Backwards: the gain falls in a straight line over the look-ahead before each
    // peak. Forwards: it recovers slowly after it. Around a loop each pass runs twice.
    const float attackStep = 1.0f / float(samplesOf(0.004));
    const float release = decayPerSample(0.12);
    int passes = looped ? 2 : 1;
    std::vector<float> g = need;
    float carry = 1.0f;
    for (int pass = 0; pass < passes; ++pass)
        for (std::size_t k = n; k-- > 0;) {
            // Going back in time the gain may rise by one step per sample but never above what the
            // sample needs. The carry kept for the second pass lets a peak at the loop's start
            // lower the gain at its end.
            carry = std::min(need[k], carry + attackStep);
            g[k] = std::min(g[k], carry);
        }
    carry = 1.0f;
    for (int pass = 0; pass < passes; ++pass)
        for (std::size_t k = 0; k < n; ++k) {
            // The distance to full gain shrinks by a constant factor, with a time constant of 120
            // ms, while the backward curve remains the upper limit. In a loop the first pass only
            // finds the carry to start with, so g is written in the last pass alone.
            carry = std::min(g[k], 1.0f - (1.0f - carry) * release);
            if (pass == passes - 1)
                g[k] = carry;
        }
    for (std::size_t i = 0; i < n; ++i) {
        // The gain already brings every sample to the ceiling or below; the clamp catches
        // rounding.
        s.left[i] = std::clamp(s.left[i] * g[i], -ceiling, ceiling);
        s.right[i] = std::clamp(s.right[i] * g[i], -ceiling, ceiling);
    }
}

float peakOf(const Stereo& s)
{
    float p = 0;
    for (const auto* ch : {&s.left, &s.right})
        for (float v : *ch)
            p = std::max(p, std::fabs(v));
    return p;
}

double rmsDbOf(const Stereo& s)
{
    double sum = 0;
    for (const auto* ch : {&s.left, &s.right})
        for (float v : *ch)
            sum += double(v) * v;
    // Averages over the samples of both channels, unlike measureLoudness, which adds the channels'
    // means, and applies no weighting. Silence gives -120 dB.
    return 10.0 * std::log10(std::max(sum / double(std::max<std::size_t>(1, 2 * s.size())), 1e-12));
}

} // namespace datagen::music
