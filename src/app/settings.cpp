// Reading and writing the nine-line settings file. Reading is forgiving: short or
// missing lines keep their defaults, and every value is checked against its range.
#include "app/settings.h"

#include "base/atomic_file.h"
#include "base/field_parser.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace app {

namespace {

struct Range {
    int low, high;
};
constexpr Range kAnyInt16{-32768, 32767};
constexpr Range kNonNegative{0, 32767};

// Stores v when it lies in the range; otherwise keeps the old value and notes it.
void take(std::int16_t& member, long v, Range r, bool& corrected)
{
    if (v < r.low || v > r.high) {
        corrected = true;
        return;
    }
    member = std::int16_t(v);
}

// Theme value i chooses among this many entries.
constexpr int kThemeChoices[kThemeValueCount] = {12, 8, 8, 6, 8, 6, 8, 8, 8, 6, 6, 6};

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
    std::string lines[9];
    int present = 0; // lines the file has; a missing line leaves its values alone
    while (present < 9 && std::getline(in, lines[present])) {
        lines[present] = stripLineEnd(lines[present]);
        ++present;
    }
    bool& bad = r.corrected;
    base::Fields f;

    // Line 1: masks, progress flags, points. An empty line yields one field 0.
    if (present >= 1)
        f = base::parseFields(lines[0], ',', 10);
    std::int16_t* line1[10] = {&s.storyMask1,    &s.storyMask2,     &s.privateMask1, &s.privateMask2,
                               &s.makeupMask,    &s.accessoryMask,  &s.backgroundMask, &s.lightingMask,
                               &s.progressFlags, &s.points};
    for (int i = 0; i < f.count; ++i)
        take(*line1[i], f.value[i], i == 9 ? Range{0, 10000} : kAnyInt16, bad);
    if (f.extra)
        bad = true;

    f = present >= 2 ? base::parseFields(lines[1], ',', kAffectionCount) : base::Fields{};
    for (int i = 0; i < f.count; ++i)
        take(s.affection[i], f.value[i], {0, 100}, bad);
    if (f.extra)
        bad = true;

    f = present >= 3 ? base::parseFields(lines[2], ',', kThemeValueCount) : base::Fields{};
    for (int i = 0; i < f.count; ++i)
        take(s.theme[i], f.value[i], {0, kThemeChoices[i] - 1}, bad);
    if (f.extra)
        bad = true;

    // Line 4: the options; display flags are unpacked into their three settings.
    f = present >= 4 ? base::parseFields(lines[3], ',', 10) : base::Fields{};
    std::int16_t displayFlags = std::int16_t((s.fullscreen ? 1 : 0) | (s.musicOn ? 2 : 0) | (s.soundOn ? 4 : 0));
    std::int16_t* line4[10] = {&s.browserFolderKinds, &s.storySetting1,  &s.storySetting2, &s.pickerSetting3,
                               &s.pickerSetting2,     &s.pickerSetting1, &s.slideshowTransitions, &displayFlags,
                               &s.windowSizeIndex,    &s.hintOption};
    const Range line4Ranges[10] = {kNonNegative, kNonNegative, kNonNegative, kNonNegative, kNonNegative,
                                   kNonNegative, kNonNegative, {0, 7},       {0, 3},       {0, 5}};
    for (int i = 0; i < f.count; ++i)
        take(*line4[i], f.value[i], line4Ranges[i], bad);
    if (f.extra)
        bad = true;
    s.fullscreen = displayFlags & 1;
    s.musicOn = displayFlags & 2;
    s.soundOn = displayFlags & 4;

    // Line 5: a signed 32-bit colour word.
    if (present >= 5 && !lines[4].empty()) {
        char* end = nullptr;
        long long v = std::strtoll(lines[4].c_str(), &end, 10);
        if (end == lines[4].c_str() || v < INT32_MIN || v > INT32_MAX)
            bad = true;
        else
            s.tryOnBackground = std::int32_t(v);
    }

    // Line 6 is a marker; lines 7 to 9 are the names. A file that stops early keeps
    // the default names.
    if (present >= 7) {
        s.surname = cleanName(lines[6]);
        s.givenName = cleanName(lines[7]);
        s.fullName = cleanName(lines[8]);
        if (s.fullName.empty())
            s.fullName = cleanName(s.surname + s.givenName);
    }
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
    char buf[512];
    std::string out;
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", s.storyMask1, s.storyMask2, s.privateMask1,
                  s.privateMask2, s.makeupMask, s.accessoryMask, s.backgroundMask, s.lightingMask, s.progressFlags,
                  s.points);
    out += buf;
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d,%d,%d\n", s.affection[0], s.affection[1], s.affection[2],
                  s.affection[3], s.affection[4], s.affection[5]);
    out += buf;
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", s.theme[0], s.theme[1], s.theme[2],
                  s.theme[3], s.theme[4], s.theme[5], s.theme[6], s.theme[7], s.theme[8], s.theme[9], s.theme[10],
                  s.theme[11]);
    out += buf;
    int displayFlags = (s.fullscreen ? 1 : 0) | (s.musicOn ? 2 : 0) | (s.soundOn ? 4 : 0);
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", s.browserFolderKinds, s.storySetting1,
                  s.storySetting2, s.pickerSetting3, s.pickerSetting2, s.pickerSetting1, s.slideshowTransitions,
                  displayFlags, s.windowSizeIndex, s.hintOption);
    out += buf;
    std::snprintf(buf, sizeof buf, "%ld\n-\n", long(s.tryOnBackground));
    out += buf;
    out += cleanName(s.surname) + "\n";
    out += cleanName(s.givenName) + "\n";
    out += cleanName(s.fullName) + "\n";
    return out;
}

bool writeSettings(const Settings& s, const std::filesystem::path& file)
{
    return base::writeFileAtomically(file, formatSettings(s));
}

} // namespace app
