// The common number-field parser.
#include "app/field_parser.h"

#include <algorithm>

namespace app {

// Reads a line as numbers in one pass: digits build a value, a separator stores it, and other
// characters are skipped, so with a comma "1,-2x3" gives 1 and -23.
Fields parseFields(std::string_view line, char separator, int maxFields)
{
    Fields f;
    maxFields = std::clamp(maxFields, 1, kMaxFields);
    long value = 0;
    bool negative = false;
    auto store = [&] {
        if (f.count < maxFields)
            f.value[f.count++] = negative ? -value : value;
        else
            f.extra = true;
        value = 0;
        negative = false;
    };
    for (char c : line) {
        if (c == separator)
            store();
        else if (c >= '0' && c <= '9')
            value = std::min(kFieldSaturation, value * 10 + (c - '0'));
        else if (c == '-')
            negative = true;
    }
    // The last field has no separator after it; an empty line therefore gives one field of 0.
    store();
    return f;
}

} // namespace app
