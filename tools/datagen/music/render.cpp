// The song player: every part's notes through its voice into the mix and the effect
// sends, the drums, the room and the echo; then the loop fold and the mastering.
#include "datagen/music/render.h"

#include <algorithm>
#include <cmath>

namespace datagen::music {

namespace {

// Extra room after the loop in every working buffer. A tone starts inside the loop, so it has at
// least this long to ring before it is cut.
constexpr double kTailSeconds = 10.0; // what may ring past the end of the loop

struct DrumPlace {
    float gain, pan, reverb; // relative level, position, share of the drum send
};

DrumPlace placeOf(Drum d)
{
    switch (d) {
    case Drum::Kick: return {1.0f, 0.0f, 0.2f};
    case Drum::Snare: return {0.55f, 0.05f, 1.0f};
    case Drum::Brush: return {0.6f, 0.1f, 1.0f};
    case Drum::HatClosed: return {0.32f, 0.3f, 0.5f};
    case Drum::HatOpen: return {0.28f, 0.3f, 0.6f};
    case Drum::Shaker: return {0.4f, -0.35f, 0.6f};
    case Drum::Clap: return {0.5f, -0.05f, 1.2f};
    case Drum::Snap: return {0.55f, -0.25f, 1.2f};
    case Drum::Rim: return {0.35f, 0.2f, 0.8f};
    case Drum::Woodblock: return {0.45f, -0.4f, 0.9f};
    case Drum::Triangle: return {0.35f, 0.45f, 1.2f};
    case Drum::Tom: return {0.8f, -0.1f, 0.8f};
    }
    return {1.0f, 0.0f, 0.5f};
}

// Small deterministic deviations that keep parts from sounding mechanical.
struct Humaniser {
    std::uint32_t s; // linear congruential state
    float next() // -1..1
    {
        // Unsigned overflow is the modulus of the generator. The upper 24 bits are then scaled, so
        // 0 maps to -1, 2^23 to 0, and the top value to just under 1.
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1u << 23) - 1.0f;
    }
};

double swung(const Song& s, double beat)
{
    // The small offset keeps a beat that rounding left just under a whole number from being
    // floored to the one before. Only exact half beats move: with a swing of 0.6, beat 3.5 becomes
    // 3.6 while 3.25 stays.
    double whole = std::floor(beat + 1e-9), frac = beat - whole;
    if (std::fabs(frac - 0.5) < 1e-6)
        return whole + s.swing;
    return beat;
}

std::size_t wrapStart(double seconds, std::size_t loop)
{
    // The timing deviation can put a note on beat 0 slightly before the start. Adding the loop
    // length after the first remainder makes that positive: -100 in a loop of 1000 lands at 900.
    // The loop must not be empty.
    long long at = std::llround(seconds * kRate);
    long long n = (long long)loop;
    return std::size_t(((at % n) + n) % n);
}

float seamOf(const Stereo& s)
{
    // The step across the wrap against the largest step among its neighbours: about 1
    // or less when the end runs on into the start like any other pair of samples.
    constexpr std::size_t kNear = 64;
    // The indices below reach 63 from the start and 64 back from the end, so the buffer must hold
    // at least 64 samples. The tiny starting value avoids a division by zero on silence.
    std::size_t n = s.size();
    float largest = 1e-9f;
    for (const auto* ch : {&s.left, &s.right})
        for (std::size_t k = 1; k < kNear; ++k) {
            largest = std::max(largest, std::fabs((*ch)[k] - (*ch)[k - 1]));
            largest = std::max(largest, std::fabs((*ch)[n - k] - (*ch)[n - k - 1]));
        }
    float wrap = std::max(std::fabs(s.left[0] - s.left[n - 1]), std::fabs(s.right[0] - s.right[n - 1]));
    return wrap / largest;
}

} // namespace

Stereo renderSong(const Song& s, Levels& levels)
{
    double secondsPerBeat = 60.0 / s.bpm;
    std::size_t loop = std::size_t(std::llround(secondsOf(s) * kRate));
    std::size_t total = loop + std::size_t(kTailSeconds * kRate);
    Stereo mix;
    mix.resize(total);
    std::vector<float> roomSend(total, 0.0f), echoSend(total, 0.0f), part, tone;
    // Seeded from the song number, so a song gets the same deviations on each render. All parts
    // and then the drums draw from this one sequence, so adding a note or reordering the draws
    // shifts the timing and velocity of everything after it.
    Humaniser human{std::uint32_t(s.number * 7919 + 17)};

    for (const Part& p : s.parts) {
        part.assign(total, 0.0f);
        std::uint32_t seed = 1;
        for (const Note& n : p.notes) {
            // Swing is applied in beats, before conversion, and the deviation of up to 6 ms in
            // seconds, so it doesn't scale with tempo. At 120 bpm, beat 3.6 falls at 1.8 s.
            double start = swung(s, n.beat) * secondsPerBeat + 0.006 * human.next();
            Tone t;
            t.frequency = noteFrequency(n.pitch);
            t.seconds = std::max(0.03, n.beats * p.legato * secondsPerBeat);
            t.velocity = std::clamp(n.velocity * (1.0f + 0.07f * human.next()), 0.05f, 1.0f);
            t.seed = seed++;
            renderTone(p.voice, t, tone);
            std::size_t at = wrapStart(start, loop);
            std::size_t count = std::min(tone.size(), total - at);
            for (std::size_t i = 0; i < count; ++i)
                part[at + i] += tone[i];
        }
        // The chorus path takes no pan, so p.pan has no effect on such a part.
        if (p.chorus)
            addChorus(part, p.gain, mix);
        else
            mixPanned(part, 0, p.gain, p.pan, mix);
        // The sends are mono and take the part after its gain but before pan or chorus, so turning
        // a part down lowers its room and echo too.
        for (std::size_t i = 0; i < total; ++i) {
            roomSend[i] += part[i] * p.gain * p.reverb;
            echoSend[i] += part[i] * p.gain * p.echo;
        }
    }

    std::uint32_t seed = 1000;
    for (const Hit& h : s.hits) {
        DrumPlace place = placeOf(h.drum);
        double start = swung(s, h.beat) * secondsPerBeat + 0.003 * human.next();
        renderDrum(h.drum, h.velocity * (1.0f + 0.08f * human.next()), seed++, tone);
        std::size_t at = wrapStart(start, loop);
        float g = s.drumGain * place.gain;
        mixPanned(tone, at, g, place.pan, mix);
        std::size_t count = std::min(tone.size(), total - at);
        for (std::size_t i = 0; i < count; ++i)
            roomSend[at + i] += tone[i] * g * s.drumReverb * place.reverb;
    }

    Stereo wet;
    wet.resize(total);
    // The delay follows the tempo: 0.75 beats at 120 bpm is 0.375 s, converted to samples.
    addEcho(echoSend, int(std::llround(s.echoBeats * secondsPerBeat * kRate)), s.echoFeedback, 1.0f, wet);
    // The echoes feed the room as well. This has to happen while wet holds the echo alone, before
    // the reverb call is given the same buffer.
    for (std::size_t i = 0; i < total; ++i)
        roomSend[i] += 0.3f * (wet.left[i] + wet.right[i]);
    addReverb(roomSend, s.roomSize, s.roomDamp, s.roomLevel, wet);
    for (std::size_t i = 0; i < total; ++i) {
        mix.left[i] += wet.left[i];
        mix.right[i] += wet.right[i];
    }

    // Folding comes before the loudness measurement so that the tail laid over the start is
    // counted in it.
    foldLoop(mix, loop);
    removeRumbleLooped(mix);
    double loudness = measureLoudness(mix);
    // A mix measured at -23 gets +6 dB, a factor of about 2.
    levels.gainDb = kTargetLoudness - loudness;
    scale(mix, float(std::pow(10.0, levels.gainDb / 20.0)));
    // The gain can lift peaks over the ceiling, so limiting has to follow it.
    limitPeaks(mix, kCeiling, true);

    levels.seconds = double(loop) / kRate;
    levels.rmsDb = rmsDbOf(mix);
    // Measured again because the limiter may have changed the level, so this can differ from the
    // target, while gainDb keeps the gain applied before limiting.
    levels.loudness = measureLoudness(mix);
    levels.peak = peakOf(mix);
    levels.seam = seamOf(mix);
    return mix;
}

} // namespace datagen::music
