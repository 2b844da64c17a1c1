// The table of key names for scripts: every name the script language documents,
// plus a few common aliases, each with its virtual-key code.
#include "platform/key_names.h"

#include "platform/virtual_keys.h"

#include <cctype>

namespace platform {

namespace {

using namespace keys;

// Turns a key name from a script into a virtual-key code by trying a fixed series of forms on the
// upper-cased text: one letter or digit, NUM with a digit, F with a number, a decimal code, and
// last the table of names. The first form that fits decides, even when its number is out of range,
// so "F13" gives 0 without a look at the table.
struct KeyName {
    const char* name; // upper case
    int vk;           // virtual-key code
};

constexpr KeyName kKeyNames[] = {
    {"BACK", kVkBack},         {"BACKSPACE", kVkBack},    {"TAB", kVkTab},           {"RETURN", kVkReturn},
    {"ENTER", kVkReturn},      {"SHIFT", kVkShift},       {"CONTROL", kVkControl},   {"CTRL", kVkControl},
    {"MENU", kVkAlt},          {"ALT", kVkAlt},           {"ESCAPE", kVkEscape},     {"ESC", kVkEscape},
    {"SPACE", kVkSpace},       {"PRIOR", kVkPageUp},      {"PGUP", kVkPageUp},       {"NEXT", kVkPageDown},
    {"PGDN", kVkPageDown},     {"END", kVkEnd},           {"HOME", kVkHome},         {"LEFT", kVkLeft},
    {"UP", kVkUp},             {"RIGHT", kVkRight},       {"DOWN", kVkDown},         {"INSERT", kVkInsert},
    {"DELETE", kVkDelete},     {"MULTIPLY", kVkMultiply}, {"ADD", kVkAdd},           {"SUBTRACT", kVkSubtract},
    {"DECIMAL", kVkDecimal},   {"DIVIDE", kVkDivide},     {"COMMA", kVkComma},       {"MINUS", kVkMinus},
    {"PERIOD", kVkPeriod},
};

std::string upperCase(const std::string& s)
{
    std::string out = s;
    // The cast matters for bytes above 127: toupper is undefined for a negative char.
    for (char& c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool allDigits(const std::string& s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    // The loop passes an empty string, so emptiness is ruled out here.
    return !s.empty();
}

} // namespace

int virtualKeyByName(const std::string& name)
{
    std::string n = upperCase(name);
    if (n.size() == 1 && ((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= '0' && n[0] <= '9')))
        return n[0]; // letters and digits are their own codes
    if (n.size() == 4 && n.compare(0, 3, "NUM") == 0 && n[3] >= '0' && n[3] <= '9')
        return numpadDigit(n[3] - '0');
    // The length limit leaves stoi one or two digits, so it cannot overflow or throw.
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'F' && allDigits(n.substr(1))) {
        int f = std::stoi(n.substr(1));
        return f >= 1 && f <= 12 ? functionKey(f) : 0;
    }
    // Single digits were taken above as digit keys: "7" is the key 7, while "07" is code 7.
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
