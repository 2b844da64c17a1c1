// The progress values 0 to 13 that "y" writes and "yy" reads: the try-on's result and
// judgement score, the current character, her affection, the points and the masks and
// flags of the settings record, and (14) which topic of the character's taste the last
// judgement liked least.
#pragma once

#include "program/story_state.h"
#include "story/context.h"

#include <cstdint>

namespace story {

enum ProgressValue : int {
    kProgressTryOnResult = 0,
    kProgressCharacter = 1,   // the current character plus 1
    kProgressAffection = 2,   // the current character's affection
    kProgressLowestScore = 3,
    kProgressPoints = 4,
    kProgressStoryMask1 = 5,
    kProgressStoryMask2 = 6,
    kProgressPrivateMask1 = 7,
    kProgressPrivateMask2 = 8,
    kProgressFlags = 9,
    kProgressMakeupMask = 10,
    kProgressAccessoryMask = 11,
    kProgressBackgroundMask = 12,
    kProgressLightingMask = 13,
    kProgressWeakestTopic = 14, // read only: the topic number of the lowest sub-score, 0 none
};
constexpr int kLastMaskValue = 13;
constexpr int kLastProgressValue = 14;
constexpr int kMaxAffection = 100;
constexpr int kMaxPoints = 10000;

// Value n; false (out unchanged) when n is outside 0..14.
bool readProgressValue(const StoryState& s, const Context& c, int n, std::int16_t& out);
// Writes v into value n by its rule: the character is limited to 1..5 (stored minus 1),
// affection to 0..100 and never lowered (the gauge shows v), points to 0..10000, and
// the masks and flags 5..13 get bit v - 1 set (v limited to 1..15). Value 14 is set by
// the judgement only. False when n is outside 0..13.
bool writeProgressValue(StoryState& s, Context& c, int n, std::int16_t v);

} // namespace story
