// Writes the material text files from data/materials/: tt_m.dat (the default table of
// the eleven slots, from defaults.txt) and tt_i.dat and tt_l.dat (the list a new player
// starts with and a reset restores, from list.txt), named colours from colours.txt.
// A source line is "name<TAB>kind<TAB>texture<TAB>format<TAB>orientation<TAB>colour 1
// <TAB>colour 2<TAB>opacity 1/brightness 1/opacity 2/brightness 2"; trailing columns may
// be left out and "-" takes the default (texture and orientation 0, the kind's format,
// white and black, the presets). A kind is a number or its caption, a colour "#rrggbb"
// or a name from colours.txt; colour 1 "*" repeats the line for every named colour with
// "*" in the name replaced by the colour's name. Any fault stops the generator.
#include "base/atomic_file.h"
#include "base/data_lines.h"
#include "datagen/generators.h"
#include "material/material_files.h"
#include "material/material_list.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace datagen {

namespace {

// One caption per kind, in the order of the kind numbers, because parseKind returns the index of
// the match. The bound is material::kMaterialKinds, so if that grows without a new caption here,
// the last elements are null pointers, which parseKind would then compare with a std::string.
const char* const kKindNames[material::kMaterialKinds] = {"布", "薄布", "皮", "ビニール", "柄",
                                                        "生地", "紋様", "網目", "レース", "特殊"};

// An entry of colours.txt. The order of the file is kept, and it decides the order of the records
// that a "*" line produces.
struct NamedColour {
    std::string name;
    raster::Colour colour = 0;
};

// Where a message points and whether a fault has been met so far. The reader sets line before it
// parses each line. fail only ever clears ok, so reading can go on after a fault and one run
// reports the faults of several lines.
struct Source {
    std::filesystem::path file;
    int line = 0;
    bool ok = true;
    void fail(const std::string& text)
    {
        std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, text.c_str());
        ok = false;
    }
};

// Always returns at least one field and keeps empty ones: "a<TAB><TAB>b" gives "a", "" and "b",
// and a trailing tab adds an empty last field. Column numbers therefore stay put when a field is
// left empty.
std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return out;
        start = tab + 1;
    }
}

// The source's lines without comments ("#" first) and blank lines, with their numbers.
bool readLines(const std::filesystem::path& file, std::vector<std::pair<int, std::string>>& out)
{
    std::string text;
    if (!base::readTextFile(file, text)) {
        std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
        return false;
    }
    // The numbers are those of the source file, so messages stay right although skipped lines are
    // missing from the result.
    for (const base::DataLine& line : base::dataLines(text, {base::Comments::WholeLine, true}))
        out.emplace_back(line.number, std::string(line.text));
    return true;
}

// Decimal only, with low and high both allowed; out is left alone on failure.
bool parseNumber(const std::string& s, int low, int high, int& out)
{
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // The empty string needs its own test, since strtol turns it into 0 with end at the
    // terminator. A number too large for long comes back as the largest long, which the range test
    // then rejects.
    if (s.empty() || *end != '\0' || v < low || v > high)
        return false;
    out = int(v);
    return true;
}

bool parseHex(const std::string& s, raster::Colour& out)
{
    if (s.size() != 7 || s[0] != '#')
        return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
    if (*end != '\0')
        return false;
    // The upper bits are not masked here: "#FF8000" passes 255, 0xFF80 and 0xFF8000, so this
    // relies on raster::rgb keeping the low byte of each argument.
    out = raster::rgb(int(v >> 16), int(v >> 8), int(v));
    return true;
}

// Goes through the whole file even after a fault; the result counts only when true is returned.
bool readColours(const std::filesystem::path& file, std::vector<NamedColour>& out)
{
    std::vector<std::pair<int, std::string>> lines;
    if (!readLines(file, lines))
        return false;
    Source src{file};
    std::set<std::string> names;
    for (const auto& [n, line] : lines) {
        src.line = n;
        std::vector<std::string> f = splitTabs(line);
        NamedColour c;
        if (f.size() != 2 || f[0].empty() || !parseHex(f[1], c.colour)) {
            src.fail("not \"name<TAB>#rrggbb\"");
            continue;
        }
        if (!names.insert(f[0]).second)
            src.fail("the colour " + f[0] + " is named twice");
        c.name = f[0];
        out.push_back(c);
    }
    return src.ok;
}

// The "#rrggbb" form is tried first, then the names by exact, case-sensitive match.
bool parseColour(const std::string& s, const std::vector<NamedColour>& colours, raster::Colour& out)
{
    if (parseHex(s, out))
        return true;
    for (const NamedColour& c : colours)
        if (c.name == s) {
            out = c.colour;
            return true;
        }
    return false;
}

// Captions are tried before numbers, so "布" and "0" both give kind 0.
bool parseKind(const std::string& s, int& kind)
{
    for (int k = 0; k < material::kMaterialKinds; ++k)
        if (s == kKindNames[k]) {
            kind = k;
            return true;
        }
    return parseNumber(s, 0, material::kMaterialKinds - 1, kind);
}

// Takes exactly four parts, each a multiple of ten from 0 to 100, such as "100/50/80/50". The
// record is changed only once all four have passed.
bool parsePercentages(const std::string& s, material::MaterialRecord& m)
{
    int v[4] = {};
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        std::size_t slash = s.find('/', start);
        // A slash must follow each of the first three parts and none may follow the fourth, so
        // "100/50/80" fails at the third part and a fifth part fails at the fourth.
        if ((slash == std::string::npos) != (i == 3))
            return false;
        std::string part = s.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!parseNumber(part, 0, 100, v[i]) || v[i] % 10 != 0)
            return false;
        start = slash + 1;
    }
    m.opacity1 = std::int16_t(v[0]);
    m.brightness1 = std::int16_t(v[1]);
    m.opacity2 = std::int16_t(v[2]);
    m.brightness2 = std::int16_t(v[3]);
    return true;
}

// One source line: the records it stands for, with their names (for the duplicate check).
bool parseEntry(const std::vector<std::string>& f, const std::vector<NamedColour>& colours, Source& src,
                std::vector<std::pair<std::string, material::MaterialRecord>>& out)
{
    // A column that is missing and one that is empty both read as "-", so the code below has a
    // single test for the default.
    auto column = [&](std::size_t i) { return i < f.size() && !f[i].empty() ? f[i] : std::string("-"); };
    if (f.size() < 2 || f.size() > 8 || f[0].empty()) {
        src.fail("not \"name<TAB>kind[<TAB>texture<TAB>format<TAB>orientation<TAB>colour 1<TAB>colour 2"
                 "<TAB>percentages]\"");
        return false;
    }
    material::MaterialRecord m;
    int kind = 0, texture = 0, format = 0, orientation = 0;
    // Each fault returns through the comma operator: fail reports it, then false is the result.
    if (!parseKind(f[1], kind))
        return src.fail("unknown kind " + f[1]), false;
    // The kind goes in first because the later columns override what it sets.
    material::setKind(m, kind);
    if (column(2) != "-" && !parseNumber(column(2), 0, material::kTexturesPerKind - 1, texture))
        return src.fail("texture " + column(2) + " is not 0 to 49"), false;
    // Even an explicit texture 0 is refused for a plain kind; only "-" or nothing will do.
    if (column(2) != "-" && !material::isTexturedKind(kind))
        return src.fail("a plain kind has no texture"), false;
    if (column(3) != "-") {
        if (!parseNumber(column(3), 0, material::kMaterialFormats - 1, format) ||
            !material::formatAllowed(kind, format))
            return src.fail("format " + column(3) + " is not offered for kind " + f[1]), false;
        m.format = std::int16_t(format);
        // The presets are applied again once the format is known, and before the percentages
        // column is read, so that percentages given in the line have the last word.
        material::applyPresets(m);
    }
    if (column(4) != "-" && !parseNumber(column(4), 0, material::kMaterialOrientations - 1, orientation))
        return src.fail("orientation " + column(4) + " is not 0 to 7"), false;
    m.texture = std::int16_t(texture);
    m.orientation = std::int16_t(orientation);
    m.colour1 = raster::rgb(255, 255, 255);
    m.colour2 = raster::rgb(0, 0, 0);
    if (column(6) != "-" && !parseColour(column(6), colours, m.colour2))
        return src.fail("unknown colour " + column(6)), false;
    if (column(7) != "-" && !parsePercentages(column(7), m))
        return src.fail("percentages are not \"opacity 1/brightness 1/opacity 2/brightness 2\" in tens"),
               false;
    // Handled after the other columns, so m is complete and only colour 1 differs between the
    // copies. With three named colours, "Lace *" gives three records; only the first "*" of the
    // name is replaced.
    if (column(5) == "*") {
        if (f[0].find('*') == std::string::npos)
            return src.fail("a line repeated for every colour needs \"*\" in its name"), false;
        for (const NamedColour& c : colours) {
            m.colour1 = c.colour;
            std::string name = f[0];
            name.replace(name.find('*'), 1, c.name);
            out.emplace_back(name, m);
        }
        return true;
    }
    if (column(5) != "-" && !parseColour(column(5), colours, m.colour1))
        return src.fail("unknown colour " + column(5)), false;
    out.emplace_back(f[0], m);
    return true;
}

// With unique set, two entries that would look the same stop the generator.
bool readEntries(const std::filesystem::path& file, const std::vector<NamedColour>& colours, bool unique,
                 std::vector<material::MaterialRecord>& out)
{
    std::vector<std::pair<int, std::string>> lines;
    if (!readLines(file, lines))
        return false;
    Source src{file};
    std::map<std::string, int> names;
    std::vector<std::pair<std::string, material::MaterialRecord>> all;
    for (const auto& [n, line] : lines) {
        src.line = n;
        std::vector<std::pair<std::string, material::MaterialRecord>> entries;
        if (!parseEntry(splitTabs(line), colours, src, entries))
            continue;
        // The records of one "*" line are checked against each other too, so two colour names with
        // the same value clash in a list that must be unique.
        for (const auto& [name, m] : entries) {
            if (!names.emplace(name, n).second)
                src.fail("the name " + name + " is used twice");
            // Compares with every earlier entry, about 6.5 million pairs for a list of 3600, and
            // reports each match.
            for (const auto& [otherName, other] : all)
                if (unique && material::materialsEqual(m, other))
                    src.fail(name + " looks the same as " + otherName);
            all.emplace_back(name, m);
            out.push_back(m);
        }
    }
    return src.ok;
}

// The records are written in the order given.
bool writeList(Context& c, const char* name, const std::vector<material::MaterialRecord>& records)
{
    material::MaterialList l;
    l.entries = records;
    if (!base::writeFileAtomically(c.out / name, material::formatMaterialList(l))) {
        std::fprintf(stderr, "materials: cannot write %s\n", name);
        return false;
    }
    return true;
}

} // namespace

// Nothing is written until all three sources have been read and counted, so a faulty source leaves
// the files of an earlier run as they were.
bool writeMaterialFiles(Context& c)
{
    std::filesystem::path folder = c.source / "materials";
    std::vector<NamedColour> colours;
    std::vector<material::MaterialRecord> defaults, list;
    // Colours come first because the entries look their names up. Each later read is skipped after
    // a failure, which keeps a broken colours.txt from causing a string of unknown colour
    // messages.
    bool read = readColours(folder / "colours.txt", colours);
    // Several slots may share the same look by default, so only the list asks for unique entries.
    read = read && readEntries(folder / "defaults.txt", colours, false, defaults);
    read = read && readEntries(folder / "list.txt", colours, true, list);
    if (!read)
        return false;
    if (int(defaults.size()) != material::kMaterialSlots) {
        std::fprintf(stderr, "%s: needs exactly 11 materials, one for each slot 0 to 10\n",
                     (folder / "defaults.txt").c_str());
        return false;
    }
    if (list.empty() || int(list.size()) > material::kListCapacity) {
        std::fprintf(stderr, "%s: needs 1 to 3600 materials\n", (folder / "list.txt").c_str());
        return false;
    }
    bool ok = writeList(c, "tt_m.dat", defaults);
    // The call stands before "&& ok" so that this file is still attempted when the one before it
    // failed; the same goes for the last one.
    ok = writeList(c, "tt_i.dat", list) && ok;
    return writeList(c, "tt_l.dat", list) && ok;
}

} // namespace datagen
