// The synthesiser of the music and the sound effects: instrument voices (FM, additive,
// plucked string, filtered oscillators), percussion, and the studio effects (reverb,
// echo, chorus) and mastering steps. Everything is mono or stereo float at kRate.
#pragma once

#include <cstdint>
#include <vector>

namespace datagen::music {

constexpr int kRate = 44100;

enum class Voice : std::uint8_t {
    EPiano,   // FM electric piano with a soft tine
    Piano,    // additive soft grand
    MusicBox, // plucked steel comb
    Bell,     // celesta and glockenspiel bars
    Harp,     // plucked string, long ring
    Pizz,     // plucked string, short and dry
    Guitar,   // nylon string
    Pad,      // detuned saws through a low-pass filter, slow swell
    Strings,  // string ensemble with vibrato
    Bass,     // round FM bass
    Flute,    // breathy sine lead
    Reed,     // clarinet-like odd harmonics
    Marimba,  // tuned wooden bars
};

enum class Drum : std::uint8_t {
    Kick,
    Snare,
    Brush,
    HatClosed,
    HatOpen,
    Shaker,
    Clap,
    Snap,
    Rim,
    Woodblock,
    Triangle,
    Tom,
};

// One note for a voice.
struct Tone {
    double frequency = 440; // Hz
    double seconds = 0.5;   // how long the key is held
    float velocity = 0.8f;  // 0..1, loudness and brightness
    std::uint32_t seed = 1; // noise of the attack
};

struct Stereo {
    std::vector<float> left, right; // channels of equal length
    std::size_t size() const { return left.size(); }
    void resize(std::size_t n)
    {
        left.assign(n, 0.0f);
        right.assign(n, 0.0f);
    }
};

// Deterministic noise in -1..1.
struct Noise {
    std::uint32_t s; // xorshift state, never 0
    explicit Noise(std::uint32_t seed);
    float next();
};

// The state-variable filter (trapezoidal form): low, band and high pass at once.
struct Svf {
    float ic1 = 0, ic2 = 0;             // integrator states
    float a1 = 0, a2 = 0, a3 = 0, k = 1; // coefficients of the last set()
    void set(double hz, double q);
    float low(float x);
    float bandPass(float x);
    float highPass(float x);
    float run(float x, float& band); // low-pass out, band-pass into band
};

float decayPerSample(double tauSeconds);
std::size_t samplesOf(double seconds);
double noteFrequency(int midi);

// Replaces out with the note's sound, release and ring included.
void renderTone(Voice v, const Tone& t, std::vector<float>& out);
void renderDrum(Drum d, float velocity, std::uint32_t seed, std::vector<float>& out);

// Adds mono into both channels at a position between -1 (left) and 1 (right).
void mixPanned(const std::vector<float>& mono, std::size_t at, float gain, float pan, Stereo& into);

// Reverb of a mono send bus, added to out; size 0..1 sets the decay, damp 0..1 the
// darkening of the tail.
void addReverb(const std::vector<float>& send, float size, float damp, float level, Stereo& out);
// Ping-pong echo of a mono send bus, added to out.
void addEcho(const std::vector<float>& send, int delaySamples, float feedback, float level, Stereo& out);
// Slow stereo chorus of a mono part, added to out.
void addChorus(const std::vector<float>& mono, float gain, Stereo& out);

// Folds everything beyond length back onto the start, so that the length plays as a loop.
void foldLoop(Stereo& s, std::size_t length);
// Removes DC and sub-sonic rumble, treating the buffer as one period of a loop.
void removeRumbleLooped(Stereo& s);
// Loudness as K-weighted mean square in dB (ungated), treating the buffer as a loop.
double measureLoudness(const Stereo& s);
void scale(Stereo& s, float gain);
// Peak limiter with look-ahead; the buffer is one period of a loop when looped is set.
void limitPeaks(Stereo& s, float ceiling, bool looped);
float peakOf(const Stereo& s);
double rmsDbOf(const Stereo& s);

} // namespace datagen::music
