// The common number-field parser.
#include "base/field_parser.h"

#include <algorithm>

namespace base {

namespace {

// Turns text into numbers by two rules: a lenient one that takes something from any field, and a
// strict one that rejects a token with a single stray character. Both gather digits through
// addDigit, while the fixed-size and growing field readers share one loop and differ only in how
// they store. Nine digits stay below the saturation value, so a strict result is never a clamped
// one.
constexpr int kMaxIntegerDigits = 9;

long addDigit(long value, char c) { return std::min(kFieldSaturation, value * 10 + (c - '0')); }

// Calls store(value) for every field of the line, the last one included.
template <typename Store>
void forEachField(std::string_view line, char separator, Store store)
{
    long value = 0;
    bool negative = false;
    for (char c : line) {
        // The separator is tested first, so it splits even if it is a digit or '-'. With ',' the
        // line "1-2,x7," gives -12, 7 and 0.
        if (c == separator) {
            store(negative ? -value : value);
            value = 0;
            negative = false;
        } else if (c >= '0' && c <= '9') {
            value = addDigit(value, c);
        } else if (c == '-') {
            negative = true;
        }
    }
    // No separator follows the last field, so it is stored here; this is also what gives an empty
    // line its single 0.
    store(negative ? -value : value);
}

} // namespace

Fields parseFields(std::string_view line, char separator, int maxFields)
{
    Fields f;
    // The clamp keeps the count within the fixed array, whatever maximum the caller passes.
    maxFields = std::clamp(maxFields, 1, kMaxFields);
    forEachField(line, separator, [&](long v) {
        if (f.count < maxFields)
            f.value[f.count++] = v;
        else
            f.extra = true;
    });
    return f;
}

std::vector<long> parseFieldList(std::string_view line, char separator)
{
    std::vector<long> out;
    forEachField(line, separator, [&](long v) { out.push_back(v); });
    return out;
}

std::vector<std::string_view> spaceSeparated(std::string_view line)
{
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    while (pos < line.size()) {
        std::size_t space = line.find(' ', pos);
        if (space == std::string_view::npos)
            space = line.size();
        if (space > pos)
            tokens.push_back(line.substr(pos, space - pos));
        pos = space + 1;
    }
    return tokens;
}

bool parseInteger(std::string_view text, int maxDigits, Sign sign, long& out)
{
    const bool negative = sign == Sign::Minus && !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    // Tested after the sign is removed, so a lone "-" is refused and the sign doesn't count as a
    // digit.
    if (text.empty() || text.size() > std::size_t(std::clamp(maxDigits, 1, kMaxIntegerDigits)))
        return false;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = addDigit(value, c);
    }
    out = negative ? -value : value;
    return true;
}

bool parseInteger(std::string_view text, int maxDigits, Sign sign, int& out)
{
    long value = 0;
    if (!parseInteger(text, maxDigits, sign, value))
        return false;
    out = int(value);
    return true;
}

} // namespace base
