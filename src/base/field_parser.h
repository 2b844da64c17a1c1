// The number-field parser every numeric line of the data files goes through: fields
// are split at a separator, digits accumulate, a '-' anywhere makes the field
// negative and every other character is ignored. An empty line is one field 0.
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

} // namespace base
