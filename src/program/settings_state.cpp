// The rule that keeps the names of the settings record to one clean line.
#include "program/settings_state.h"

namespace app {

std::string cleanName(std::string_view name)
{
    std::string out;
    std::size_t i = 0;
    while (i < name.size()) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool valid = len != 0 && i + len <= name.size();
        for (std::size_t k = 1; valid && k < len; ++k)
            valid = (static_cast<unsigned char>(name[i + k]) & 0xC0) == 0x80;
        if (!valid) { // a stray byte is dropped
            ++i;
            continue;
        }
        if (len == 1 && (c < 0x20 || c == 0x7F)) { // line breaks and other controls
            ++i;
            continue;
        }
        if (out.size() + len > kMaxNameBytes)
            break;
        out.append(name.substr(i, len));
        i += len;
    }
    return out;
}

} // namespace app
