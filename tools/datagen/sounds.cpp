// The sound-effect generator: "wwNN.dat", 16-bit stereo WAV files at 44.1 kHz, made by
// the music synthesiser's voices and filters. Each effect is drawn from code, given a
// little room and brought to its table level without clipping.
#include "datagen/generators.h"
#include "datagen/music/render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace datagen {

namespace {

using music::kRate;
using music::Noise;
using music::Stereo;
using music::Svf;
using music::samplesOf;

constexpr double kPi = 3.14159265358979323846;

// Adds a mono sound at a time and a position.
void place(Stereo& s, const std::vector<float>& mono, double at, float gain, float pan)
{
    // Callers pass a time of zero or more; the ones that add jitter clamp it first.
    std::size_t start = samplesOf(at);
    // Growing both channels with silence leaves earlier sounds in place and keeps the two sides
    // equally long. A sound that ends inside the existing length changes no size.
    if (s.size() < start + mono.size())
        for (auto* ch : {&s.left, &s.right})
            ch->resize(start + mono.size(), 0.0f);
    music::mixPanned(mono, start, gain, pan, s);
}

// Renders one note into a mono buffer and hands it to place(). The seed comes from pitch and start
// time, so a note gets the same seed on each run: the door bell's second note, 72 at 0.6 s, gets
// 72 * 31 + 600 = 2832.
void tone(Stereo& s, music::Voice v, int midi, double at, double held, float velocity, float gain, float pan)
{
    std::vector<float> out;
    music::Tone t;
    t.frequency = music::noteFrequency(midi);
    t.seconds = held;
    t.velocity = velocity;
    t.seed = std::uint32_t(midi * 31 + int(at * 1000));
    music::renderTone(v, t, out);
    place(s, out, at, gain, pan);
}

// A sine whose frequency glides exponentially from f0 to f1, with an exponential decay.
std::vector<float> glide(double f0, double f1, double seconds, double tau)
{
    std::size_t n = samplesOf(seconds);
    std::vector<float> out(n);
    // The phase is counted in cycles, not radians, and kept in double so that the running sum
    // stays accurate.
    double ph = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        // Equal times give equal pitch ratios, so both frequencies must be above zero. Gliding
        // from 1500 to 900 Hz passes about 1162 Hz halfway, the geometric mean, not 1200.
        double f = f0 * std::pow(f1 / f0, std::min(1.0, t / seconds));
        // Summing the steps keeps the wave continuous while the pitch moves; sin(2 * pi * f * t)
        // with a changing f would sweep at the wrong rate.
        ph += f / kRate;
        // A 40-sample ramp, about 1 ms, starts the sine from zero so that it does not click.
        float attack = std::min(1.0f, float(i) / 40.0f);
        out[i] = float(std::sin(2 * kPi * ph) * std::exp(-t / tau)) * attack;
    }
    return out;
}

// Band-passed noise with an attack and an exponential decay.
std::vector<float> burst(std::uint32_t seed, double hz, double q, double attack, double tau, double seconds)
{
    std::size_t n = samplesOf(seconds), a = samplesOf(attack);
    std::vector<float> out(n);
    Noise noise(seed);
    Svf f;
    f.set(hz, q);
    for (std::size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        // The decay is counted from the end of the attack, so the two parts meet near 1. With an
        // attack of zero samples the first branch is never taken, and nothing divides by zero.
        float env = i < a ? float(i) / float(a) : float(std::exp(-(t - attack) / tau));
        out[i] = f.bandPass(noise.next()) * env;
    }
    return out;
}

// Effects -----------------------------------------------------------------------------

Stereo makeClick()
{
    Stereo s;
    place(s, glide(1500, 900, 0.03, 0.008), 0, 0.8f, 0);
    place(s, burst(1, 3500, 1.2, 0.0005, 0.003, 0.02), 0, 0.6f, 0);
    return s;
}

Stereo makeChime()
{
    Stereo s;
    tone(s, music::Voice::Bell, 88, 0.0, 1.0, 0.8f, 1.0f, -0.2f);  // E6
    tone(s, music::Voice::Bell, 95, 0.12, 1.0, 0.8f, 0.9f, 0.2f);  // B6
    tone(s, music::Voice::Bell, 100, 0.24, 1.0, 0.6f, 0.5f, 0.3f); // E7
    return s;
}

Stereo makePageTurn()
{
    Stereo s;
    std::size_t n = samplesOf(0.45);
    std::vector<float> out(n);
    Noise noise(3);
    Svf f;
    for (std::size_t i = 0; i < n; ++i) {
        // t stays below 1. Because of the 0.7 power the envelope below peaks early, at t = 0.37 or
        // so (0.17 s), while the filter is highest at t = 0.5.
        double t = double(i) / n;
        // The filter is retuned every 16 samples, which is often enough for a slow sweep from 1200
        // up to 5000 Hz and back. Sample 0 passes the test too, so the filter is set before its
        // first use.
        if ((i & 15) == 0)
            f.set(1200 + 3800 * std::sin(kPi * t), 0.8);
        // The sheet's swish with the crackle of paper riding on it.
        float env = float(std::pow(std::sin(kPi * std::pow(t, 0.7)), 2.0));
        // This draw only decides whether the sample is boosted; the next line draws again for the
        // sound itself.
        float crackle = noise.next() > 0.93f ? 2.5f : 1.0f;
        out[i] = f.bandPass(noise.next()) * env * crackle;
    }
    place(s, out, 0, 0.9f, 0.3f);
    place(s, burst(4, 2500, 1.0, 0.001, 0.01, 0.05), 0.38, 0.5f, -0.2f);
    return s;
}

Stereo makeShutter()
{
    Stereo s;
    for (int k = 0; k < 2; ++k) {
        double at = k * 0.085;
        // Each layer and each of the two clicks has its own seed, so that the second is not an
        // exact copy of the first.
        place(s, burst(10 + k, 3000, 2.5, 0.0003, 0.006, 0.05), at, 1.0f, 0);
        place(s, burst(20 + k, 900, 4.0, 0.0003, 0.012, 0.06), at, 0.6f, 0);
        place(s, glide(2400, 1800, 0.03, 0.006), at, 0.25f, 0);
    }
    return s;
}

Stereo makeSparkle()
{
    Stereo s;
    static const int kScale[] = {84, 86, 88, 91, 93, 96, 98, 100, 103, 105}; // C major pentatonic, high
    Noise pick(7);
    for (int k = 0; k < 14; ++k) {
        double at = k * 0.055 + 0.01 * pick.next();
        // The integer division climbs the scale from index 0 to 9 over the 14 notes, and the
        // random part lifts a note a little. At k = 13 the base is already 9, so the clamp keeps
        // the index inside the table.
        int midi = kScale[std::min(9, k * 10 / 14 + int(std::fabs(pick.next()) * 2))];
        // Negative jitter on the first note would put it before the start of the sound, hence the
        // clamp.
        tone(s, music::Voice::Bell, midi, std::max(0.0, at), 0.3, 0.5f + 0.3f * std::fabs(pick.next()),
             0.55f - 0.015f * k, pick.next() * 0.7f);
    }
    return s;
}

Stereo makeDoor()
{
    Stereo s;
    // The latch, the hinge's creak as the door swings, and a soft stop.
    place(s, burst(30, 2800, 3.0, 0.0003, 0.006, 0.04), 0.0, 0.8f, 0.1f);
    place(s, burst(31, 1500, 4.0, 0.0003, 0.01, 0.05), 0.05, 0.6f, 0.1f);
    std::size_t n = samplesOf(0.7);
    std::vector<float> creak(n);
    Noise noise(32);
    Svf body1, body2;
    body1.set(750, 6);
    body2.set(1650, 8);
    // Starting at zero fires the first pulse on the first sample.
    double next = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        float pulse = 0;
        if (t >= next) {
            pulse = 1.0f;
            // The time to the next pulse is one over a rate that goes from about 55 per second at
            // the ends to 90 in the middle, with noise making it uneven.
            next = t + 1.0 / (55 + 35 * std::sin(kPi * t / 0.7) + 8 * noise.next());
        }
        float env = float(std::sin(kPi * t / 0.7));
        // Both filters get the same pulse and ring on after it at their own pitch, which turns
        // single-sample clicks into a creak.
        creak[i] = (body1.bandPass(pulse) * 0.8f + body2.bandPass(pulse) * 0.5f) * env;
    }
    // The creak lasts from 0.12 to 0.82 s, just clear of the thud at 0.85 s.
    place(s, creak, 0.12, 0.9f, -0.1f);
    std::vector<float> thud = glide(110, 70, 0.25, 0.06);
    place(s, thud, 0.85, 0.7f, -0.2f);
    place(s, burst(33, 400, 1.0, 0.001, 0.03, 0.15), 0.85, 0.4f, -0.2f);
    return s;
}

Stereo makeFootsteps()
{
    Stereo s;
    for (int k = 0; k < 4; ++k) {
        // Odd steps come 20 ms late, which gives starts at 0, 0.48, 0.92 and 1.40 s and a less
        // mechanical walk.
        double at = k * 0.46 + (k % 2) * 0.02;
        float pan = k % 2 ? 0.25f : -0.25f;
        // The loudness goes 0.85, 0.90, 0.95, 0.85 over the four steps.
        float v = 0.85f + 0.1f * float(k % 3) / 2.0f;
        place(s, glide(95, 70, 0.12, 0.035), at, v, pan);
        place(s, burst(40 + k, 1600, 1.5, 0.0008, 0.018, 0.08), at + 0.005, 0.5f * v, pan);
        place(s, burst(50 + k, 3000, 1.0, 0.001, 0.012, 0.05), at + 0.06, 0.2f * v, pan);
    }
    return s;
}

Stereo makeApplause()
{
    Stereo s;
    Noise pick(60);
    constexpr double kLength = 3.2;
    // A crowd: many hands, each clap a short band of noise of its own colour.
    for (int k = 0; k < 420; ++k) {
        double at = std::fabs(pick.next()) * (kLength - 0.1);
        // The swell is greatest about 1 s in, where (at / 3.2) to the power 0.6 reaches one half.
        // The gain below keeps a floor of 0.15, so claps near the ends are quieter but not silent.
        double shape = std::sin(kPi * std::pow(std::min(1.0, at / kLength), 0.6)); // swell and fade
        double hz = 800 + 1400 * std::fabs(pick.next());
        place(s, burst(100 + std::uint32_t(k), hz, 1.1, 0.0005, 0.01, 0.05), at,
              float((0.15 + 0.35 * shape) * (0.6 + 0.4 * std::fabs(pick.next()))), pick.next() * 0.9f);
    }
    return s;
}

Stereo makeKnock()
{
    Stereo s;
    for (int k = 0; k < 3; ++k) {
        double at = k * 0.19;
        float v = k == 2 ? 0.8f : 1.0f;
        place(s, glide(190, 160, 0.12, 0.04), at, v, 0);
        place(s, glide(430, 400, 0.06, 0.015), at, 0.4f * v, 0);
        place(s, burst(70 + k, 1800, 2.0, 0.0003, 0.006, 0.03), at, 0.5f * v, 0);
    }
    return s;
}

Stereo makeDoorbell()
{
    Stereo s;
    tone(s, music::Voice::Bell, 76, 0.0, 1.5, 0.85f, 1.0f, -0.1f); // E5
    tone(s, music::Voice::Bell, 72, 0.6, 1.5, 0.85f, 1.0f, 0.1f);  // C5
    return s;
}

Stereo makeRingtone()
{
    Stereo s;
    static const int kTune[] = {84, 88, 91, 96};
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 4; ++k)
            tone(s, music::Voice::Marimba, kTune[k], r * 0.7 + k * 0.09, 0.2, 0.8f, 0.8f, 0.1f);
    return s;
}

Stereo makeHeartbeat()
{
    Stereo s;
    for (int k = 0; k < 2; ++k) {
        double at = k * 0.85;
        place(s, glide(60, 45, 0.2, 0.06), at, 1.0f, 0);
        place(s, glide(55, 42, 0.2, 0.05), at + 0.22, 0.7f, 0);
    }
    return s;
}

Stereo makeSurprise()
{
    Stereo s;
    // A springy upward "boing" with a bright accent on top.
    std::size_t n = samplesOf(0.5);
    std::vector<float> boing(n);
    double ph = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        // The pitch climbs 1.6 octaves in the first 0.12 s, from 330 to about 1000 Hz, and then
        // holds.
        double rise = std::pow(2.0, std::min(1.0, t / 0.12) * 1.6);
        double f = 330 * rise * (1.0 + 0.06 * std::sin(2 * kPi * 13 * t));
        ph += f / kRate;
        boing[i] = float((std::sin(2 * kPi * ph) + 0.3 * std::sin(4 * kPi * ph)) * std::exp(-t / 0.15)) *
                   std::min(1.0f, float(i) / 60.0f);
    }
    place(s, boing, 0, 0.7f, 0);
    tone(s, music::Voice::Bell, 96, 0.1, 0.3, 0.7f, 0.4f, 0.2f);
    return s;
}

Stereo makeSchoolBell()
{
    Stereo s;
    // The quarter-hour chime of a school in two phrases, on low bells.
    static const int kPhrase[] = {76, 72, 74, 67, 67, 74, 76, 72}; // E5 C5 D5 G4, G4 D5 E5 C5
    for (int k = 0; k < 8; ++k) {
        // The extra 0.4 s separates the phrases: the fourth note starts at 2.25 s and the fifth at
        // 3.4 s.
        double at = k * 0.75 + (k >= 4 ? 0.4 : 0.0);
        double held = k == 3 || k == 7 ? 2.0 : 0.9;
        // The note an octave below the table's pitch carries the sound; the written pitch is added
        // more quietly on top.
        tone(s, music::Voice::Bell, kPhrase[k] - 12, at, held, 0.8f, 0.9f, 0.0f);
        tone(s, music::Voice::Bell, kPhrase[k], at, held, 0.6f, 0.35f, 0.2f);
    }
    return s;
}

Stereo makeWhoosh()
{
    Stereo s;
    std::size_t n = samplesOf(0.7);
    Noise noise(80);
    Svf f;
    // The position changes with each sample, which place() cannot do with its single pan, so this
    // effect sizes the channels itself and writes to them directly.
    s.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        double t = double(i) / n;
        // As in makePageTurn(), sample 0 sets the filter before use. The centre sweeps from 300 Hz
        // to 3600 Hz and back.
        if ((i & 15) == 0)
            f.set(300 * std::pow(12.0, std::sin(kPi * t)), 1.2);
        // A fractional power needs a base that is not negative, which holds because t stays within
        // 0 to 1.
        float env = float(std::pow(std::sin(kPi * t), 1.5));
        float x = f.bandPass(noise.next()) * env;
        float pan = float(t * 1.6 - 0.8);
        // The squares of the two gains add up to 1, so the loudness holds steady as the sound
        // crosses over. At pan -0.8 they are about 0.95 and 0.32.
        s.left[i] += x * std::sqrt(0.5f * (1 - pan));
        s.right[i] += x * std::sqrt(0.5f * (1 + pan));
    }
    return s;
}

Stereo makeSuccess()
{
    Stereo s;
    static const int kRise[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) {
        tone(s, music::Voice::Bell, kRise[k] + 12, k * 0.09, 0.3, 0.7f, 0.5f, 0.3f);
        tone(s, music::Voice::EPiano, kRise[k], k * 0.09, 0.25, 0.7f, 0.6f, -0.2f);
    }
    for (int midi : {72, 76, 79, 84})
        tone(s, music::Voice::EPiano, midi, 0.4, 0.9, 0.65f, 0.45f, 0.0f);
    tone(s, music::Voice::Bell, 96, 0.4, 0.9, 0.7f, 0.5f, 0.2f);
    return s;
}

Stereo makeBirds()
{
    Stereo s;
    Noise pick(90);
    for (int k = 0; k < 9; ++k) {
        // Four chirps, a pause, then five more from the other side: the fourth is due at 0.66 s
        // and the fifth at 1.38 s, before jitter.
        double at = k * 0.22 + (k >= 4 ? 0.5 : 0.0) + 0.03 * pick.next();
        double f0 = 3200 + 600 * pick.next();
        // Each third chirp falls to 0.7 of its starting pitch; the others rise to 1.5 times it.
        std::vector<float> chirp = glide(f0, f0 * (k % 3 == 2 ? 0.7 : 1.5), 0.09, 0.05);
        place(s, chirp, std::max(0.0, at), 0.5f, k < 4 ? -0.4f : 0.35f);
    }
    return s;
}

struct Effect {
    int number;          // "wwNN.dat"
    const char* name;    // what it is
    Stereo (*make)();
    float peak;          // level it is brought to
    float room;          // reverb send
    double longest;      // seconds kept at most, the ring included
};

// The number alone decides the file name, so it must be unique: two rows sharing one would write
// to the same file. The order of the rows does not matter.
const Effect kEffects[] = {
    {1, "button click", makeClick, 0.5f, 0.05f, 0.2},
    {2, "chime", makeChime, 0.5f, 0.3f, 1.8},
    {3, "page turn", makePageTurn, 0.75f, 0.1f, 0.8},
    {4, "camera shutter", makeShutter, 0.85f, 0.1f, 0.6},
    {5, "sparkle", makeSparkle, 0.55f, 0.4f, 2.0},
    {6, "door", makeDoor, 0.75f, 0.2f, 1.6},
    {7, "footsteps", makeFootsteps, 0.7f, 0.15f, 2.4},
    {8, "applause", makeApplause, 0.7f, 0.3f, 3.8},
    {9, "knock", makeKnock, 0.65f, 0.15f, 1.0},
    {10, "door bell", makeDoorbell, 0.5f, 0.25f, 2.6},
    {11, "phone ring", makeRingtone, 0.55f, 0.15f, 2.0},
    {12, "heartbeat", makeHeartbeat, 0.7f, 0.05f, 2.2},
    {13, "surprise", makeSurprise, 0.55f, 0.15f, 1.2},
    {14, "school bell", makeSchoolBell, 0.5f, 0.35f, 8.5},
    {15, "whoosh", makeWhoosh, 0.6f, 0.2f, 1.2},
    {16, "success", makeSuccess, 0.6f, 0.3f, 2.2},
    {17, "birds", makeBirds, 0.5f, 0.3f, 2.6},
};

// Room, a short fade at the end, and the table level.
void finish(Stereo& s, const Effect& e)
{
    // Room for the reverb to ring out is added before it is computed; a dry effect gets just 50
    // ms.
    std::size_t n = s.size() + samplesOf(e.room > 0 ? 1.2 : 0.05);
    for (auto* ch : {&s.left, &s.right})
        ch->resize(n, 0.0f);
    if (e.room > 0) {
        // The reverb is fed a mono mix taken before any of its own output is added to the sound.
        std::vector<float> send(n);
        for (std::size_t i = 0; i < n; ++i)
            send[i] = 0.5f * (s.left[i] + s.right[i]) * e.room;
        music::addReverb(send, 0.55f, 0.5f, 2.5f, s);
    }
    // Trim what is inaudible at the end, then fade the last 20 ms.
    float peak = music::peakOf(s);
    std::size_t end = n;
    // The threshold is 0.3 % of the peak, about 50 dB down. At least one sample is kept, and a
    // silent sound is not trimmed, since 0 < 0 is false.
    while (end > 1 && std::max(std::fabs(s.left[end - 1]), std::fabs(s.right[end - 1])) < peak * 0.003f)
        --end;
    end = std::min(end, samplesOf(e.longest));
    for (auto* ch : {&s.left, &s.right})
        ch->resize(end);
    // The fade lasts 0.25 s, or a quarter of what is left if that is shorter: a click cut at 0.2 s
    // fades over 50 ms at most.
    std::size_t fade = std::min(end / 4, samplesOf(0.25));
    for (std::size_t i = 0; i < fade; ++i) {
        // i counts back from the end, so the very last sample is multiplied by zero. Squaring the
        // gain makes the tail die away more smoothly.
        float g = float(i) / float(fade);
        g *= g;
        s.left[end - 1 - i] *= g;
        s.right[end - 1 - i] *= g;
    }
    // The peak is measured again because the cut and the fade may have lowered it. The earlier
    // value only tells whether there is sound at all, as silence cannot be scaled to a level.
    if (peak > 0)
        music::scale(s, e.peak / music::peakOf(s));
}

} // namespace

bool writeSoundEffects(Context& c)
{
    bool ok = true;
    for (const Effect& e : kEffects) {
        Stereo s = e.make();
        finish(s, e);
        char name[32];
        std::snprintf(name, sizeof name, "ww%02d.dat", e.number);
        if (!music::writeWave(c.out / name, s)) {
            std::fprintf(stderr, "qx-data: cannot write %s\n", name);
            // A failed write is remembered but does not end the loop, so the remaining effects are
            // still made.
            ok = false;
        }
    }
    return ok;
}

} // namespace datagen
