// Reading and writing the nine-line settings file through one table of its lines and
// fields. Reading is forgiving: short or missing lines keep their defaults, and every
// value is checked against its field's range.
#include "app/settings.h"

#include "base/atomic_file.h"
#include "base/field_parser.h"
#include "base/utf8.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
#include <type_traits>
#include <utility>

namespace app {

namespace {

struct Range {
    long long low, high;
};
constexpr Range kAnyInt16{-32768, 32767};
constexpr Range kNonNegative{0, 32767};
constexpr Range kAnyInt32{INT32_MIN, INT32_MAX};

// One number of the file: how it is read from and written to the record, and the range
// a read value must lie in.
struct Field {
    long long (*get)(const Settings&);
    void (*set)(Settings&, long long);
    Range range;
};

template <auto Member>
constexpr Field member(Range range)
{
    using T = std::remove_cvref_t<decltype(std::declval<Settings&>().*Member)>;
    return {[](const Settings& s) -> long long { return s.*Member; },
            [](Settings& s, long long v) { s.*Member = T(v); }, range};
}

template <auto Array, int Index>
constexpr Field element(Range range)
{
    return {[](const Settings& s) -> long long { return (s.*Array)[Index]; },
            [](Settings& s, long long v) { (s.*Array)[Index] = std::int16_t(v); }, range};
}

// Display flags: 1 full screen, 2 music on, 4 sound effects on.
constexpr Field kDisplayFlags = {
    [](const Settings& s) -> long long {
        return (s.fullscreen ? 1 : 0) | (s.musicOn ? 2 : 0) | (s.soundOn ? 4 : 0);
    },
    [](Settings& s, long long v) {
        s.fullscreen = v & 1;
        s.musicOn = v & 2;
        s.soundOn = v & 4;
    },
    {0, 7}};

using S = Settings;

constexpr Field kProgressLine[] = {
    member<&S::storyMask1>(kAnyInt16),
    member<&S::storyMask2>(kAnyInt16),
    member<&S::privateMask1>(kAnyInt16),
    member<&S::privateMask2>(kAnyInt16),
    member<&S::makeupMask>(kAnyInt16),
    member<&S::accessoryMask>(kAnyInt16),
    member<&S::backgroundMask>(kAnyInt16),
    member<&S::lightingMask>(kAnyInt16),
    member<&S::progressFlags>(kAnyInt16),
    member<&S::points>({0, 10000}),
};
static_assert(std::size(kProgressLine) == 10);

constexpr Field kAffectionLine[] = {
    element<&S::affection, 0>({0, 100}), element<&S::affection, 1>({0, 100}),
    element<&S::affection, 2>({0, 100}), element<&S::affection, 3>({0, 100}),
    element<&S::affection, 4>({0, 100}), element<&S::affection, 5>({0, 100}),
};
static_assert(std::size(kAffectionLine) == kAffectionCount);

// Theme value i chooses among the entries of its list: 0 to count - 1.
constexpr Field kThemeLine[] = {
    element<&S::theme, 0>({0, 11}), element<&S::theme, 1>({0, 7}),  element<&S::theme, 2>({0, 7}),
    element<&S::theme, 3>({0, 5}),  element<&S::theme, 4>({0, 7}),  element<&S::theme, 5>({0, 5}),
    element<&S::theme, 6>({0, 7}),  element<&S::theme, 7>({0, 7}),  element<&S::theme, 8>({0, 7}),
    element<&S::theme, 9>({0, 5}),  element<&S::theme, 10>({0, 5}), element<&S::theme, 11>({0, 5}),
};
static_assert(std::size(kThemeLine) == kThemeValueCount);

// The picker settings stand in reverse order.
constexpr Field kOptionsLine[] = {
    member<&S::browserFolderKinds>(kNonNegative),
    member<&S::storySetting1>(kNonNegative),
    member<&S::storySetting2>(kNonNegative),
    member<&S::pickerSetting3>(kNonNegative),
    member<&S::pickerSetting2>(kNonNegative),
    member<&S::pickerSetting1>(kNonNegative),
    member<&S::slideshowTransitions>(kNonNegative),
    kDisplayFlags,
    member<&S::windowSizeIndex>({0, 3}),
    member<&S::hintOption>({0, 5}),
};
static_assert(std::size(kOptionsLine) == 10);

constexpr Field kBackgroundLine[] = {member<&S::tryOnBackground>(kAnyInt32)};

enum class LineForm : std::uint8_t {
    Numbers, // comma-separated values (the field parser); an empty line is one value 0
    Number,  // one signed 32-bit decimal value; an empty line changes nothing
    Marker,  // written as "-", never read
    Name,    // a name, cleaned to one line of whole code points
};

struct SettingsLine {
    LineForm form;
    std::span<const Field> fields;         // Numbers and Number lines
    std::string Settings::*name = nullptr; // Name lines
};

// The nine lines in file order. A line the file does not have changes nothing, except
// that the names are read together once the file has the first of them.
constexpr SettingsLine kLines[] = {
    {LineForm::Numbers, kProgressLine},
    {LineForm::Numbers, kAffectionLine},
    {LineForm::Numbers, kThemeLine},
    {LineForm::Numbers, kOptionsLine},
    {LineForm::Number, kBackgroundLine},
    {LineForm::Marker, {}},
    {LineForm::Name, {}, &S::surname},
    {LineForm::Name, {}, &S::givenName},
    {LineForm::Name, {}, &S::fullName},
};
constexpr int kLineCount = int(std::size(kLines));
constexpr int firstNameLine()
{
    int i = 0;
    while (kLines[i].form != LineForm::Name)
        ++i;
    return i;
}
constexpr int kFirstNameLine = firstNameLine();

// Stores v when it lies in the field's range; otherwise keeps the old value and notes it.
void take(Settings& s, const Field& f, long long v, bool& corrected)
{
    if (v < f.range.low || v > f.range.high) {
        corrected = true;
        return;
    }
    f.set(s, v);
}

void readNumbers(Settings& s, std::span<const Field> fields, const std::string& line, bool& corrected)
{
    base::Fields f = base::parseFields(line, ',', int(fields.size()));
    for (int i = 0; i < f.count; ++i)
        take(s, fields[std::size_t(i)], f.value[i], corrected);
    if (f.extra)
        corrected = true;
}

void readNumber(Settings& s, const Field& field, const std::string& line, bool& corrected)
{
    if (line.empty())
        return;
    char* end = nullptr;
    long long v = std::strtoll(line.c_str(), &end, 10);
    if (end == line.c_str())
        corrected = true;
    else
        take(s, field, v, corrected);
}

std::string stripLineEnd(std::string line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    return line;
}

} // namespace

void setDefaultSettings(Settings& s, const std::string& surname, const std::string& givenName)
{
    s = Settings{};
    s.surname = cleanName(surname);
    s.givenName = cleanName(givenName);
    s.fullName = cleanName(s.surname + s.givenName);
}

SettingsRead parseSettings(Settings& s, const std::string& text)
{
    SettingsRead r;
    r.found = true;
    std::istringstream in(text);
    std::string lines[kLineCount];
    int present = 0; // lines the file has
    while (present < kLineCount && std::getline(in, lines[present])) {
        lines[present] = stripLineEnd(lines[present]);
        ++present;
    }
    for (int i = 0; i < kLineCount; ++i) {
        const SettingsLine& l = kLines[i];
        switch (l.form) {
        case LineForm::Numbers:
            if (i < present)
                readNumbers(s, l.fields, lines[i], r.corrected);
            break;
        case LineForm::Number:
            if (i < present)
                readNumber(s, l.fields[0], lines[i], r.corrected);
            break;
        case LineForm::Marker: break;
        case LineForm::Name:
            if (kFirstNameLine < present)
                s.*l.name = cleanName(lines[i]);
            break;
        }
    }
    if (kFirstNameLine < present && s.fullName.empty())
        s.fullName = cleanName(s.surname + s.givenName);
    return r;
}

SettingsRead readSettings(Settings& s, const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    std::string text;
    char buf[4096];
    // The file is tiny; refuse to read more than a sane amount from a damaged one.
    while (in && text.size() < (1u << 20)) {
        in.read(buf, sizeof buf);
        text.append(buf, std::size_t(in.gcount()));
    }
    return parseSettings(s, text);
}

std::string formatSettings(const Settings& s)
{
    std::string out;
    for (const SettingsLine& l : kLines) {
        switch (l.form) {
        case LineForm::Numbers:
        case LineForm::Number:
            for (std::size_t i = 0; i < l.fields.size(); ++i)
                out += (i ? "," : "") + std::to_string(l.fields[i].get(s));
            break;
        case LineForm::Marker: out += "-"; break;
        case LineForm::Name: out += cleanName(s.*l.name); break;
        }
        out += "\n";
    }
    return out;
}

base::WriteResult writeSettings(const Settings& s, const std::filesystem::path& file)
{
    return base::replaceFileAtomically(file, formatSettings(s));
}

} // namespace app
