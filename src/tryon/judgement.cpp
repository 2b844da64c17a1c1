// The judgement's arithmetic and the step from a prepared garment to its scores.
#include "tryon/judgement.h"

#include "base/data_lines.h"

#include <bit>
#include <cstdio>

namespace tryon {

// Works out which garment can be judged, loads the rules for a character and scores the garment
// with them. loadRules fills the RuleProgram that judgePreparedGarment evaluates over the pixel
// counts from countCoverage, and judgementTotal weighs a judgement against affection.
int singleWornGarment(int wornMask)
{
    unsigned low = unsigned(wornMask) & 0x7FFF;
    if (std::popcount(low) != 1)
        return 0;
    int n = std::countr_zero(low) + 1;
    return n <= garment::kBaseGarmentCount ? n : 0;
}

int judgementTotal(int affection, int judgement)
{
    // Each division truncates by itself: affection 55 and judgement 73 give 5 + 65 = 70, not the
    // 71 of the exact sum.
    return affection / 10 + judgement * 9 / 10;
}

std::filesystem::path ruleFilePath(const std::filesystem::path& dataDir, int character)
{
    char name[16];
    std::snprintf(name, sizeof name, "tk%02d.dat", character);
    return dataDir / name;
}

bool loadRules(const std::filesystem::path& dataDir, int character, RuleProgram& out, RuleError& error)
{
    std::string text;
    if (character < 1 || character > 99 || !base::readTextFile(ruleFilePath(dataDir, character), text)) {
        out = RuleProgram{};
        error = {0, 0, "the rule file cannot be read"};
        return false;
    }
    return parseRules(text, out, error);
}

Judgement judgePreparedGarment(const garment::Planes& planes, const material::MaterialTable& materials,
                               const JudgementMap& map, const RuleProgram& rules)
{
    Judgement j;
    CoverageCounters counters;
    countCoverage(planes, map, counters);
    RuleInput input{&counters, &map, &materials};
    if (!evaluateRules(rules, input, j.scores, j.error)) {
        j.fault = true;
        // A failed evaluation may already have written scores, so they are reset; made stays
        // false.
        j.scores = RuleScores{};
        return j;
    }
    j.made = true;
    return j;
}

} // namespace tryon
