// The two number rules of the data files. Fields: a line is split at a separator,
// digits accumulate, a '-' anywhere makes the field negative and every other character
// is ignored; an empty line is one field 0. Whole numbers: a token that must be an
// optional '-' and digits with nothing else. Lists of such tokens are split at spaces.
#pragma once

#include <string_view>
#include <vector>

namespace base {

constexpr int kMaxFields = 32;
// Larger magnitudes are held at this value, so callers can reject them by range.
constexpr long kFieldSaturation = 1000000000L;

struct Fields {
    long value[kMaxFields] = {}; // missing trailing fields stay 0
    int count = 0;               // fields read, at most the maximum asked for
    bool extra = false;          // the line had more fields than that
};

Fields parseFields(std::string_view line, char separator, int maxFields);
// The same rule for lines of any length.
std::vector<long> parseFieldList(std::string_view line, char separator);

// The tokens of a line split at every space, in order; runs of spaces give no empty
// token. The views point into line.
std::vector<std::string_view> spaceSeparated(std::string_view line);

enum class Sign {
    None,  // digits only
    Minus, // an optional '-' before the digits
};

// A whole number of 1 to maxDigits digits (at most 9, so it never reaches the
// saturation); false, leaving out alone, for anything else.
bool parseInteger(std::string_view text, int maxDigits, Sign sign, long& out);
bool parseInteger(std::string_view text, int maxDigits, Sign sign, int& out);

} // namespace base
