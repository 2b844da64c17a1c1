// The table of key names for scripts: every name the script language documents,
// plus a few common aliases, each with its virtual-key code.
#include "platform/key_names.h"

#include <cctype>

namespace platform {

namespace {

struct KeyName {
    const char* name; // upper case
    int vk;           // virtual-key code
};

constexpr KeyName kKeyNames[] = {
    {"BACK", 8},       {"BACKSPACE", 8}, {"TAB", 9},     {"RETURN", 13}, {"ENTER", 13},
    {"SHIFT", 16},     {"CONTROL", 17},  {"CTRL", 17},   {"MENU", 18},   {"ALT", 18},
    {"ESCAPE", 27},    {"ESC", 27},      {"SPACE", 32},  {"PRIOR", 33},  {"PGUP", 33},
    {"NEXT", 34},      {"PGDN", 34},     {"END", 35},    {"HOME", 36},   {"LEFT", 37},
    {"UP", 38},        {"RIGHT", 39},    {"DOWN", 40},   {"INSERT", 45}, {"DELETE", 46},
    {"MULTIPLY", 106}, {"ADD", 107},     {"SUBTRACT", 109}, {"DECIMAL", 110}, {"DIVIDE", 111},
    {"COMMA", 188},    {"MINUS", 189},   {"PERIOD", 190},
};

std::string upperCase(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool allDigits(const std::string& s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return !s.empty();
}

} // namespace

int virtualKeyByName(const std::string& name)
{
    std::string n = upperCase(name);
    if (n.size() == 1 && ((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= '0' && n[0] <= '9')))
        return n[0]; // letters and digits are their own codes
    if (n.size() == 4 && n.compare(0, 3, "NUM") == 0 && n[3] >= '0' && n[3] <= '9')
        return 96 + (n[3] - '0');
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'F' && allDigits(n.substr(1))) {
        int f = std::stoi(n.substr(1));
        return f >= 1 && f <= 12 ? 111 + f : 0;
    }
    if (n.size() >= 2 && n.size() <= 3 && allDigits(n)) {
        int code = std::stoi(n);
        return code >= 1 && code <= 254 ? code : 0;
    }
    for (const KeyName& k : kKeyNames)
        if (n == k.name)
            return k.vk;
    return 0;
}

} // namespace platform
