// Parsing of layer script lines and the test of their conditions. A line is split at its
// commas; leading items are numbers, the rest conditions. Anything malformed makes the
// whole line invalid, which the build skips.
#include "tryon/layer_script.h"

#include "base/field_parser.h"

#include <cctype>

namespace tryon {

namespace {

// Turns one line of text into a LayerLine and tests its conditions against the given inputs.
// parseLayerLine splits the line at its commas and sends each item to parseNumber or
// parseCondition. lineConditionsHold later asks conditionHolds about each stored condition, which
// compares the inputs with its number ranges.
constexpr int kMaxDigits = 6;
constexpr int kRegions = 8;

std::string_view trim(std::string_view s)
{
    // The cast is needed because isspace is undefined for negative values, which bytes above 127
    // can have as plain char.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

bool parseUnsigned(std::string_view s, int& out)
{
    return base::parseInteger(s, kMaxDigits, base::Sign::None, out);
}

bool parseNumber(std::string_view s, int& out)
{
    return base::parseInteger(trim(s), kMaxDigits, base::Sign::Minus, out);
}

bool parseCondition(std::string_view s, Condition& c)
{
    s = trim(s);
    if (s.empty())
        return false;
    const char letter = char(std::toupper(static_cast<unsigned char>(s.front())));
    if (letter != 'A' && letter != 'W' && letter != 'F' && letter != 'G' && letter != 'S')
        return false;
    c.letter = letter;
    // A small letter negates: w3 holds while garment 3 is not worn.
    c.negated = s.front() != letter;
    c.count = 0;
    s.remove_prefix(1);
    while (true) {
        // Alternatives are parted by colons: F2-4:7 becomes the ranges 2..4 and 7..7. Without a
        // colon, find returns npos and substr takes all that is left.
        const std::size_t colon = s.find(':');
        const std::string_view alt = s.substr(0, colon);
        // Tested before the next entry is taken, so the array is never overrun.
        if (c.count == kMaxAlternatives)
            return false;
        Range& r = c.alternatives[std::size_t(c.count++)];
        const std::size_t dash = alt.find('-');
        if (dash == std::string_view::npos) {
            if (!parseUnsigned(alt, r.low))
                return false;
            r.high = r.low;
        } else if (!parseUnsigned(alt.substr(0, dash), r.low) ||
                   !parseUnsigned(alt.substr(dash + 1), r.high)) {
            // The condition may be left half filled here; parseLayerLine then gives up the whole
            // line, so it is not used.
            return false;
        }
        if (colon == std::string_view::npos)
            return true;
        s.remove_prefix(colon + 1);
    }
}

bool inRange(const Condition& c, int v)
{
    // The alternatives are joined by "or", both ends included. A range such as 5-2 is parsed but
    // matches no value.
    for (int i = 0; i < c.count; ++i)
        if (v >= c.alternatives[std::size_t(i)].low && v <= c.alternatives[std::size_t(i)].high)
            return true;
    return false;
}

// Whether any set bit n - 1 of the mask (n = 1..bits) has its n in the condition's ranges.
bool anyBitInRange(const Condition& c, int mask, int bits)
{
    // Bit 0 stands for number 1, so mask 5 tests the numbers 1 and 3.
    for (int n = 1; n <= bits; ++n)
        if ((mask >> (n - 1) & 1) && inRange(c, n))
            return true;
    return false;
}

} // namespace

LineParse parseLayerLine(std::string_view text, LayerLine& out)
{
    text = trim(text);
    // Blank lines are reported as comments too, not as invalid.
    if (text.empty() || text.front() == '#')
        return LineParse::Comment;
    LayerLine line;
    switch (text.front()) {
    case 'P': line.kind = LayerKind::Garment; break;
    case 'M': line.kind = LayerKind::Makeup; break;
    case 'F': line.kind = LayerKind::Face; break;
    case 'A': line.kind = LayerKind::Accessory; break;
    default: return LineParse::Invalid;
    }
    text.remove_prefix(1);
    // Otherwise the empty item after that comma would go to parseCondition, which refuses it, and
    // the line would be Invalid.
    if (!text.empty() && text.back() == ',') // one trailing comma is tolerated
        text.remove_suffix(1);
    int numbers[4] = {};
    int numberCount = 0;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = trim(text.substr(0, comma));
        const bool isNumber =
            !item.empty() && (item.front() == '-' || std::isdigit((unsigned char)item.front()));
        // Once a condition has been read, a number also goes to parseCondition and fails there,
        // which keeps the numbers in front.
        if (isNumber && line.conditionCount == 0) {
            if (numberCount == 4 || !parseNumber(item, numbers[numberCount]))
                return LineParse::Invalid;
            ++numberCount;
        } else {
            if (line.conditionCount == kMaxConditions ||
                !parseCondition(item, line.conditions[std::size_t(line.conditionCount)]))
                return LineParse::Invalid;
            ++line.conditionCount;
        }
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    // The fourth number is optional: P3,12,-40,W1 gives first 3, second 12, left -40 and top 0.
    // Only the second is checked against a range here.
    if (numberCount < 3 || numbers[1] < 0 || numbers[1] > kMaxPictureNumber)
        return LineParse::Invalid;
    line.first = numbers[0];
    line.second = numbers[1];
    line.left = numbers[2];
    line.top = numberCount == 4 ? numbers[3] : 0;
    // Written only when the whole line is valid; on Comment or Invalid the caller's object is
    // unchanged.
    out = line;
    return LineParse::Layer;
}

bool conditionHolds(const Condition& c, const ConditionInputs& in)
{
    bool holds = false;
    switch (c.letter) {
    case 'A':
        // Empty slots (0) never count as a worn accessory.
        for (int a : in.accessories)
            if (a != 0 && inRange(c, a))
                holds = true;
        break;
    case 'W': holds = anyBitInRange(c, in.wornGarments, kBaseGarments); break;
    case 'F': holds = inRange(c, in.expression); break;
    case 'G': holds = anyBitInRange(c, in.overlays, kFaceOverlays); break;
    case 'S': holds = anyBitInRange(c, in.makeupEnabled, kRegions); break;
    default: break;
    }
    // Negation flips the result, so a5 holds when no accessory is worn: nothing matches, and false
    // differs from true.
    return holds != c.negated;
}

bool lineConditionsHold(const LayerLine& line, const ConditionInputs& in)
{
    // All conditions must hold, so a line without conditions always passes.
    for (int i = 0; i < line.conditionCount; ++i)
        if (!conditionHolds(line.conditions[std::size_t(i)], in))
            return false;
    return true;
}

} // namespace tryon
