// Tests of layer script lines: what parses and into which numbers, which lines are
// comments or invalid, and every condition letter with ranges, alternatives and negation.
#include "tryon/layer_script.h"

#include <gtest/gtest.h>

namespace {

using tryon::LayerKind;
using tryon::LayerLine;
using tryon::LineParse;

struct LayerCase {
    const char* text;
    LayerKind kind;
    int first, second, left, top, conditions;
};

// Spaces, a carriage return and one trailing comma do not disturb a line. Ranges and alternatives
// stay inside one condition, so F1-3:7,g2 counts as two.
const LayerCase kLayerCases[] = {
    {"M0,1,10,20", LayerKind::Makeup, 0, 1, 10, 20, 0},
    {"P3,1250,0,0", LayerKind::Garment, 3, 1250, 0, 0, 0},
    {"F21,7,-30,140,F1-3:7,g2", LayerKind::Face, 21, 7, -30, 140, 2},
    {"A0,12,400,88,A12\r", LayerKind::Accessory, 0, 12, 400, 88, 1},
    {"M2,5,300", LayerKind::Makeup, 2, 5, 300, 0, 0}, // three numbers: top 0
    {"M2,5,300,W1", LayerKind::Makeup, 2, 5, 300, 0, 1},
    {"  M11, 3, 1, 2 ,S1 ", LayerKind::Makeup, 11, 3, 1, 2, 1},
    {"M0,1,10,20,", LayerKind::Makeup, 0, 1, 10, 20, 0},
};

struct OtherCase {
    const char* text;
    LineParse result;
};

// Blank lines count as comments, whereas a malformed layer is refused whole. An empty field
// between numbers is refused, though a comma at the very end is accepted in the cases above.
const OtherCase kOtherCases[] = {
    {"", LineParse::Comment},
    {"   \r", LineParse::Comment},
    {"# M0,1,10,20", LineParse::Comment},
    {"  #comment", LineParse::Comment},
    {"M0,1", LineParse::Invalid},         // fewer than three numbers
    {"M0,1,W3", LineParse::Invalid},      // a condition does not count as a number
    {"M0,1,2,3,4", LineParse::Invalid},   // five numbers
    {"M0,1,2,W3,4", LineParse::Invalid},  // a number after a condition
    {"X0,1,2,3", LineParse::Invalid},     // unknown kind
    {"m0,1,2,3", LineParse::Invalid},     // kinds are upper case
    {"M0,1,2,3,Q1", LineParse::Invalid},  // unknown condition letter
    {"M0,1,2,3,W", LineParse::Invalid},   // condition without a number
    {"M0,1,2,3,W1-", LineParse::Invalid}, // half a range
    {"M0,1,2,3,W1::2", LineParse::Invalid},
    {"M0,10000,2,3", LineParse::Invalid}, // picture numbers have four digits
    {"M0,-1,2,3", LineParse::Invalid},
    {"M0x,1,2,3", LineParse::Invalid},
    {"M0,,2,3", LineParse::Invalid},
};

TEST(TryOnScript, LinesParseIntoTheirNumbers)
{
    for (const LayerCase& c : kLayerCases) {
        // A new LayerLine per case keeps numbers of an earlier text from passing as parsed ones,
        // such as a top of 88 before a case that expects 0.
        LayerLine line;
        ASSERT_EQ(tryon::parseLayerLine(c.text, line), LineParse::Layer) << '"' << c.text << '"';
        EXPECT_EQ(line.kind, c.kind) << c.text;
        EXPECT_EQ(line.first, c.first) << c.text;
        EXPECT_EQ(line.second, c.second) << c.text;
        EXPECT_EQ(line.left, c.left) << c.text;
        EXPECT_EQ(line.top, c.top) << c.text;
        EXPECT_EQ(line.conditionCount, c.conditions) << c.text;
    }
}

TEST(TryOnScript, CommentsAndMalformedLines)
{
    for (const OtherCase& c : kOtherCases) {
        LayerLine line;
        EXPECT_EQ(tryon::parseLayerLine(c.text, line), c.result) << '"' << c.text << '"';
    }
}

tryon::ConditionInputs inputs()
{
    tryon::ConditionInputs in;
    // Conditions count garments and makeup parts from 1 while the masks start at bit 0: garment n
    // is bit n - 1, and makeup bits 0 and 6 answer S1 and S7.
    in.wornGarments = 1 << 3; // garment 4
    in.expression = 5;
    in.overlays = 2;                    // tears
    in.makeupEnabled = 1 << 0 | 1 << 6; // skin and eye shadow
    // An accessory condition looks for its number in the slots, whichever one holds it, so A12 and
    // A40 both hold.
    in.accessories[3] = 12;
    in.accessories[7] = 40;
    return in;
}

struct ConditionCase {
    const char* condition;
    bool holds;
};

// A lower-case letter negates the whole condition, range included: with expression 5, f0-4 holds.
// W1-3:5-12 fails because garment 4 lies in its gap. A backward range such as W5-3 still parses
// but matches nothing, even with garment 4 worn.
const ConditionCase kConditionCases[] = {
    {"W4", true},     {"W3", false},        {"w3", true},        {"w4", false},  {"W3-5", true},
    {"W3-5:7", true}, {"W1-3:5-12", false}, {"W5-3", false},     {"W0", false},  {"W13-99", false},
    {"F5", true},     {"F0", false},        {"F1-4:6", false},   {"f0-4", true}, {"F0-15", true},
    {"G2", true},     {"G1", false},        {"G1:3", false},     {"g1", true},   {"G1-3", true},
    {"S1", true},     {"S7", true},         {"S2-6", false},     {"s2-6", true}, {"S8", false},
    {"A12", true},    {"A40", true},        {"A13-39", false},   {"a12", false}, {"A0-11", false},
    {"A0", false},    {"a0", true},         {"A10-12:50", true},
};

TEST(TryOnScript, ConditionsAndTheirNegations)
{
    const tryon::ConditionInputs in = inputs();
    for (const ConditionCase& c : kConditionCases) {
        LayerLine line;
        const std::string text = std::string("M0,1,0,0,") + c.condition;
        ASSERT_EQ(tryon::parseLayerLine(text, line), LineParse::Layer) << c.condition;
        EXPECT_EQ(tryon::lineConditionsHold(line, in), c.holds) << c.condition;
    }
}

TEST(TryOnScript, GarmentRangeMatchesTheWornSet)
{
    LayerLine line;
    ASSERT_EQ(tryon::parseLayerLine("M0,2,0,0,W3-5:7", line), LineParse::Layer);
    tryon::ConditionInputs in;
    // Wearing one garment at a time shows both ends of the range and the gap after it: g = 6 sets
    // bit 5 and fails, g = 7 sets bit 6 and holds.
    for (int g = 1; g <= 12; ++g) {
        in.wornGarments = 1 << (g - 1);
        EXPECT_EQ(tryon::lineConditionsHold(line, in), g == 3 || g == 4 || g == 5 || g == 7) << g;
    }
    // With nothing worn there is no garment to match, so the condition fails and does not pass by
    // default.
    in.wornGarments = 0;
    EXPECT_FALSE(tryon::lineConditionsHold(line, in));
}

TEST(TryOnScript, EveryConditionOfALineMustHold)
{
    const tryon::ConditionInputs in = inputs();
    LayerLine line;
    ASSERT_EQ(tryon::parseLayerLine("F0,1,0,0,F5,W4,G2,S7,A12", line), LineParse::Layer);
    EXPECT_TRUE(tryon::lineConditionsHold(line, in));
    // Commas join conditions with "and", while colons offer alternatives inside one. Only G2 has
    // become g2, and with overlays at 2 that single failure rejects the line.
    ASSERT_EQ(tryon::parseLayerLine("F0,1,0,0,F5,W4,g2,S7,A12", line), LineParse::Layer);
    EXPECT_FALSE(tryon::lineConditionsHold(line, in));
    // The same LayerLine is parsed into again, so the failing g2 of the text before must not
    // remain in it.
    ASSERT_EQ(tryon::parseLayerLine("F0,1,0,0", line), LineParse::Layer);
    EXPECT_TRUE(tryon::lineConditionsHold(line, in)) << "a line without conditions is always used";
}

} // namespace
