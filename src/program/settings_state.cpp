// The rule that keeps the names of the settings record to one clean line.
#include "program/settings_state.h"

#include "base/utf8.h"

namespace app {

std::string cleanName(std::string_view name)
{
    std::string out;
    std::size_t i = 0;
    while (i < name.size()) {
        const base::Utf8Char c = base::decodeUtf8At(name, i, base::Utf8Rule::Shape);
        const std::size_t len = std::size_t(c.length);
        const bool control = len == 1 && (c.codePoint < 0x20 || c.codePoint == 0x7F); // line breaks too
        if (!c.valid || control) { // stray bytes are dropped
            i += len;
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
