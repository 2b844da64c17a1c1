// The layer script of a data set (qx.dat): one layer per line in drawing order, each
// guarded by conditions on the figure settings (accessories, garments, expression, face
// overlays, makeup regions).
//
// Line syntax: KIND FIRST,SECOND,LEFT[,TOP][,CONDITION]...
//   KIND       P (garment slot), M (makeup/body), F (face), A (accessory)
//   FIRST      P: base garment 1..12; M, F, A: blend mode (compose.h)
//   SECOND     picture number 0..9999 (for P the body frame)
//   LEFT, TOP  position of the picture in the view; TOP is 0 when left out
//   CONDITION  a letter and alternatives "n" or "a-b" joined by ":", e.g. W3-5:7.
//              A accessory worn, W base garment worn, F expression number, G face overlay
//              on (1 cheeks, 2 tears, 3 drool), S makeup region enabled (1..8). A lower-case
//              letter negates the condition. All conditions of a line must hold.
// Empty lines and lines starting with "#" are comments. A line with fewer than three
// numbers, more than four, or a condition that does not parse is skipped.
#pragma once

#include "tryon/body_data.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tryon {

constexpr int kWornAccessories = 22;
constexpr int kBaseGarments = 12;
constexpr int kFaceOverlays = 3;
constexpr int kMaxConditions = 8;
constexpr int kMaxAlternatives = 8;

// What the conditions of a line look at.
struct ConditionInputs {
    std::array<int, kWornAccessories> accessories{}; // worn accessory numbers, 0 = empty slot
    int wornGarments = 0;                            // bit n - 1 for base garment n
    int expression = 0;                              // 0..15
    int overlays = 0;                                // bit 0 cheeks, bit 1 tears, bit 2 drool
    int makeupEnabled = 0;                           // bit n - 1 for makeup region n
};

struct Range {
    int low = 0, high = 0; // both ends included
};

struct Condition {
    char letter = 0;      // A, W, F, G or S
    bool negated = false; // written in lower case
    int count = 0;        // alternatives used
    std::array<Range, kMaxAlternatives> alternatives{};
};

struct LayerLine {
    LayerKind kind = LayerKind::Makeup;
    int first = 0;  // base garment or blend mode
    int second = 0; // picture number
    int left = 0, top = 0;
    int conditionCount = 0;
    std::array<Condition, kMaxConditions> conditions{};
};

enum class LineParse : std::uint8_t { Layer, Comment, Invalid };

LineParse parseLayerLine(std::string_view text, LayerLine& out);
bool conditionHolds(const Condition& c, const ConditionInputs& in);
bool lineConditionsHold(const LayerLine& line, const ConditionInputs& in);

} // namespace tryon
