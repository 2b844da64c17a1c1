// Reading and writing the progress values against the settings record.
#include "story/progress_values.h"

#include <algorithm>

namespace story {

namespace {

// Maps the numbers scenarios use for progress values to where each one lives: the try-on's results
// in the story state, the current character in the menu state, the rest in the settings record.
// Writes to the settings are limited to their range and ask for a save only when they change
// something. The masks and flags share one path through a table of member pointers.
constexpr int kCharacters = 5;

// Values 5..13, in order: the settings fields they are.
std::int16_t app::Settings::* const kMasks[] = {
    &app::Settings::storyMask1,   &app::Settings::storyMask2,    &app::Settings::privateMask1,
    &app::Settings::privateMask2, &app::Settings::progressFlags, &app::Settings::makeupMask,
    &app::Settings::accessoryMask, &app::Settings::backgroundMask, &app::Settings::lightingMask,
};

// Limited because the result indexes the affection array.
int currentCharacter(const Context& c) { return std::clamp<int>(c.menu.currentCharacter, 0, kCharacters - 1); }

} // namespace

bool readProgressValue(const StoryState& s, const Context& c, int n, std::int16_t& out)
{
    switch (n) {
    case kProgressTryOnResult: out = s.tryOnResult; return true;
    case kProgressCharacter: out = std::int16_t(currentCharacter(c) + 1); return true;
    case kProgressAffection: out = c.settings.affection[currentCharacter(c)]; return true;
    case kProgressLowestScore: out = s.lowestScore; return true;
    case kProgressPoints: out = c.settings.points; return true;
    case kProgressWeakestTopic: out = s.weakestTopic; return true;
    default:
        if (n < kProgressStoryMask1 || n > kLastMaskValue)
            return false;
        // The table starts at value 5, so value 9 reads entry 4, the progress flags.
        out = c.settings.*kMasks[n - kProgressStoryMask1];
        return true;
    }
}

bool writeProgressValue(StoryState& s, Context& c, int n, std::int16_t v)
{
    switch (n) {
    case kProgressTryOnResult: s.tryOnResult = v; return true;
    case kProgressCharacter: c.menu.currentCharacter = std::int16_t(std::clamp(v - 1, 0, kCharacters - 1)); return true;
    case kProgressAffection: {
        std::int16_t a = std::int16_t(std::clamp<int>(v, 0, kMaxAffection));
        std::int16_t& stored = c.settings.affection[currentCharacter(c)];
        // Compared before the store below, which would hide the change. With 60 stored, writing 45
        // keeps 60 and saves nothing, yet the gauge shows 45.
        s.requests.saveSettings |= a > stored;
        stored = std::max(stored, a);
        s.scene.gaugeShown = a;
        return true;
    }
    case kProgressLowestScore: s.lowestScore = v; return true;
    case kProgressPoints: {
        std::int16_t points = std::int16_t(std::clamp<int>(v, 0, kMaxPoints));
        s.requests.saveSettings |= points != c.settings.points;
        c.settings.points = points;
        return true;
    }
    default: {
        // Value 14 is refused here too, although it can be read.
        if (n < kProgressStoryMask1 || n > kLastMaskValue)
            return false;
        // 3 becomes bit 2 and adds 4 to the mask. The highest bit is 14, so the sign bit of the
        // 16-bit field is never set by a write.
        int bit = std::clamp<int>(v, 1, 15) - 1;
        std::int16_t& mask = c.settings.*kMasks[n - kProgressStoryMask1];
        std::int16_t changed = std::int16_t(mask | (1 << bit));
        s.requests.saveSettings |= changed != mask;
        mask = changed;
        return true;
    }
    }
}

} // namespace story
