// The rule language of the judgement files (tkNN.dat): named values and six scored
// topics written as expressions over the coverage counters and the garment's material
// table. data/judgement/README.md is the reference of the language; this is its parser,
// which reports the line and column of the first fault, and its evaluator.
#pragma once

#include "material/material.h"
#include "tryon/judgement_map.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tryon {

constexpr int kTopicCount = 6;
constexpr int kMaxRuleNodes = 4096; // a file beyond this is refused as too large

struct RuleError {
    int line = 0;   // from 1; 0 when the fault has no place (a missing topic)
    int column = 0; // character from 1
    std::string what;
};

// One node of an expression tree; children are indices into RuleProgram::nodes.
struct RuleNode {
    std::uint8_t op = 0;
    double number = 0;      // a number, or the index of a named value or a function
    std::vector<int> args;  // operands in order
    int line = 0, column = 0;
};

struct RuleProgram {
    std::vector<RuleNode> nodes;
    std::vector<std::string> names; // the named values, in order of their "let"
    std::vector<int> values;        // root node of each named value
    std::array<int, kTopicCount> topicRoot{};   // root node of topic n + 1, -1 none
    std::array<int, kTopicCount> topicWeight{}; // 1..100
};

// What the rules are evaluated over.
struct RuleInput {
    const CoverageCounters* counters = nullptr;
    const JudgementMap* map = nullptr;
    const material::MaterialTable* materials = nullptr;
};

struct RuleScores {
    std::array<int, kTopicCount> topics{}; // each 0..100
    int score = 0;                         // the weighted mean of the topics, truncated
    int lowest = 0;                        // the lowest topic score
    int weakestTopic = 0;                  // its topic 1..6 (the first of equal ones)
};

bool parseRules(std::string_view text, RuleProgram& out, RuleError& error);
// A fault while evaluating (an argument out of range, a value that is not a number)
// is reported with the place of the expression at fault.
bool evaluateRules(const RuleProgram& program, const RuleInput& input, RuleScores& out, RuleError& error);

// One expression on its own, as the value of a "let" would be: for tests and tools.
bool evaluateExpression(std::string_view text, const RuleInput& input, double& value, RuleError& error);

} // namespace tryon
