// The common number-field parser.
#include "base/field_parser.h"

#include <algorithm>

namespace base {

namespace {

// Calls store(value) for every field of the line, the last one included.
template <typename Store>
void forEachField(std::string_view line, char separator, Store store)
{
    long value = 0;
    bool negative = false;
    for (char c : line) {
        if (c == separator) {
            store(negative ? -value : value);
            value = 0;
            negative = false;
        } else if (c >= '0' && c <= '9') {
            value = std::min(kFieldSaturation, value * 10 + (c - '0'));
        } else if (c == '-') {
            negative = true;
        }
    }
    store(negative ? -value : value);
}

} // namespace

Fields parseFields(std::string_view line, char separator, int maxFields)
{
    Fields f;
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

} // namespace base
