// The garment judgement: one worn garment prepared for the try-on is counted over the
// character's judgement map and scored by her rule file; the score, with her affection,
// decides whether she agrees to wear it.
#pragma once

#include "garment/garment.h"
#include "material/material.h"
#include "tryon/judgement_map.h"
#include "tryon/rule_language.h"

#include <filesystem>

namespace tryon {

constexpr int kAcceptedTotal = 70; // affection / 10 + 90 % of the judgement must reach this

// The base garment 1..12 when exactly one is worn, else 0 (nothing can be judged).
int singleWornGarment(int wornMask);
// affection / 10 + trunc(0.9 x judgement), in integers.
int judgementTotal(int affection, int judgement);
inline bool judgementAccepts(int affection, int judgement)
{
    return judgementTotal(affection, judgement) >= kAcceptedTotal;
}

std::filesystem::path ruleFilePath(const std::filesystem::path& dataDir, int character);
// Reads and parses tkNN.dat; a file that cannot be read is reported as line 0.
bool loadRules(const std::filesystem::path& dataDir, int character, RuleProgram& out, RuleError& error);

struct Judgement {
    bool made = false;   // a garment was judged (false: none or several worn, or a fault)
    bool fault = false;  // the map or the rule file could not be used: message 408
    RuleError error;     // where the rule file went wrong
    RuleScores scores;   // the topics, the score and the weakest topic when made
};

// Counts the prepared garment over the map and evaluates the rules.
Judgement judgePreparedGarment(const garment::Planes& planes, const material::MaterialTable& materials,
                               const JudgementMap& map, const RuleProgram& rules);

} // namespace tryon
