// The decoration-line language: a small stroke program walks a pen along the dragged
// segment and yields the lines and ellipses of a decoration. Also the editor's random
// generator, which the language seeds per drag so that previews do not flicker.
#pragma once

#include "garment/stroke.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace garment {

constexpr int kFirstDecorationText = 51; // string of decoration k is 51 + k
constexpr int kDecorationCount = 80;
constexpr int kMaxGroup = 32767;          // the counter is renumbered by the editor at this value
constexpr int kMaxProgramSteps = 1 << 20; // characters read before a run is cut off
constexpr int kMaxProgramStrokes = 8191;  // a drawing list holds no more elements than this

// A linear congruential generator (multiplier 1103515245, increment 12345, modulo 2^32)
// whose values are bits 16 to 30 of the state: 0 to 32767. Small, portable and
// repeatable, so a seed gives the same figure on every machine.
struct RandomGenerator {
    std::uint32_t state = 1; // the seed, then the last state
};

// What survives between runs of a program: one drag's seed and the editor's counters.
struct DecorationState {
    int dragSeed = 0;        // 0 until a `$` of this drag chooses one; cleared after the release
    RandomGenerator random;  // the editor's generator; reseeded from the clock after a seeded drag
    int groupCounter = 0;    // the last group number handed out (0 none yet)
};

void seedRandom(RandomGenerator& g, std::uint32_t seed);
int nextRandom(RandomGenerator& g); // 0 to 32767

// The next group number from the running counter. It stays at kMaxGroup once reached,
// since the editor renumbers its lists there before the next figure.
std::int16_t takeGroup(int& counter);

// The strokes of one run of a program along the drag from s to f. While dragging
// (final false) every stroke has group 0; at the release each `/` takes the next group
// number from the counter. Zero-length strokes, which have no pixels, are left out.
std::vector<Stroke> runDecoration(std::string_view program, raster::Point s, raster::Point f, bool final,
                                  DecorationState& st);

// After the release: a drag that chose a seed forgets it and the generator is reseeded
// from the clock, so that the next drag looks different. True when that happened.
bool endDecorationDrag(DecorationState& st, std::uint32_t clock);

} // namespace garment
