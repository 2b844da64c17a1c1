// Reading and writing the material text files, with every value checked on the way in.
#include "material/material_files.h"

#include "base/atomic_file.h"
#include "base/data_lines.h"
#include "base/field_parser.h"
#include "material/material_list.h"

#include <algorithm>
#include <cstdio>

namespace material {

namespace {

constexpr long kShortLimit = 30000; // values beyond this are held here before the range check
// A full list is 3600 lines of at most 14 six-character numbers; a file far beyond that
// is no material list.
constexpr std::uintmax_t kMaxListFileBytes = std::uintmax_t(kListCapacity) * 256;

bool blank(std::string_view line) { return line.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// Calls take(line) for each line up to the first blank one; take returns false to stop.
// True when a blank line ended the reading with records still after it.
template <typename Take>
bool forEachLine(std::string_view text, Take take)
{
    base::LineReader r{text};
    for (base::DataLine line; base::nextLine(r, line);) {
        // Blank lines at the very end are harmless: the result is true only if something other
        // than white space follows the blank line.
        if (blank(line.text))
            return !blank(r.rest);
        // A stop asked for by take gives false, so a full table or list is reported through full
        // and not as cut short.
        if (!take(line.text))
            return false;
    }
    return false;
}

// Holding the value before narrowing keeps a huge number from wrapping into a legal one: 65537
// becomes 30000 and not 1.
std::int16_t toShort(long v) { return std::int16_t(std::clamp(v, -kShortLimit, kShortLimit)); }

raster::Colour toColour(long r, long g, long b)
{
    auto byte = [](long v) { return int(std::clamp(v, 0L, 255L)); };
    return raster::rgb(byte(r), byte(g), byte(b));
}

} // namespace

std::string formatMaterialLine(const MaterialRecord& m)
{
    char line[128];
    // Fourteen numbers of up to six characters, thirteen commas and the line break come to 98
    // characters, so the buffer has room to spare. The order must match the field indices in
    // parseMaterialLine.
    std::snprintf(line, sizeof line, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", m.kind, m.texture,
                  m.format, m.orientation, raster::red(m.colour1), raster::green(m.colour1),
                  raster::blue(m.colour1), raster::red(m.colour2), raster::green(m.colour2),
                  raster::blue(m.colour2), m.opacity1, m.opacity2, m.brightness1, m.brightness2);
    return line;
}

// Refuses a line only for its form: a stray character, an empty field or a wrong number of fields.
// Values out of range are corrected and reported through repaired, and out is left alone when the
// result is false.
bool parseMaterialLine(std::string_view line, MaterialRecord& out, bool* repaired)
{
    // Starts at 1 because fields are counted by their commas: thirteen commas make fourteen
    // fields.
    int fields = 1;
    bool digit = false;
    for (char c : line) {
        if (c == ',') {
            // Each field needs at least one digit, so "1,,2" fails at its second comma. The last
            // field has no comma after it and is tested below the loop.
            if (!digit)
                return false;
            ++fields;
            digit = false;
        } else if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c != '-' && c != ' ' && c != '\t' && c != '\r') {
            return false;
        }
    }
    if (!digit || fields != kMaterialFields)
        return false;
    base::Fields f = base::parseFields(line, ',', kMaterialFields);
    const long* v = f.value;
    MaterialRecord m;
    m.kind = toShort(v[0]);
    m.texture = toShort(v[1]);
    m.format = toShort(v[2]);
    m.orientation = toShort(v[3]);
    m.colour1 = toColour(v[4], v[5], v[6]);
    m.colour2 = toColour(v[7], v[8], v[9]);
    m.opacity1 = toShort(v[10]);
    m.opacity2 = toShort(v[11]);
    m.brightness1 = toShort(v[12]);
    m.brightness2 = toShort(v[13]);
    // The raw numbers are tested because toColour has already clamped the stored ones: a red of
    // 300 is kept as 255 and still counts as repaired.
    bool outOfRange = std::any_of(v + 4, v + 10, [](long c) { return c < 0 || c > 255; });
    // repairMaterial stands first so that it runs even when a colour was already out of range; the
    // other way round, || would skip it.
    outOfRange = repairMaterial(m) || outOfRange;
    if (repaired)
        *repaired = outOfRange;
    out = m;
    return true;
}

std::string formatMaterialList(const MaterialList& l)
{
    std::string text;
    text.reserve(l.entries.size() * 40);
    for (const MaterialRecord& m : l.entries)
        text += formatMaterialLine(m);
    return text;
}

MaterialFileRead readMaterialTable(std::string_view text, MaterialTable& table)
{
    MaterialFileRead r;
    r.opened = true;
    int slot = 0;
    r.cutShort = forEachLine(text, [&](std::string_view line) {
        // Tested before parsing, so a twelfth line sets full and never indexes past the table.
        if (slot == kMaterialSlots) {
            r.full = true;
            return false;
        }
        bool repaired = false;
        if (parseMaterialLine(line, table[std::size_t(slot)], &repaired)) {
            ++r.records;
            r.repaired += repaired ? 1 : 0;
        } else {
            ++r.skipped;
        }
        // The slot moves on after a bad line too, so later lines keep their places. If the third
        // line is unreadable, slot 2 keeps the value it had and the fourth line still fills slot
        // 3.
        ++slot;
        return true;
    });
    return r;
}

MaterialFileRead readMaterialList(std::string_view text, MaterialList& l)
{
    MaterialFileRead r;
    r.opened = true;
    // Read into a fresh list that replaces l at the end, so old entries go and the cursor returns
    // to -1. Unlike in the table, an unreadable line leaves no gap: later records move up.
    MaterialList out;
    r.cutShort = forEachLine(text, [&](std::string_view line) {
        if (int(out.entries.size()) == kListCapacity) {
            r.full = true;
            return false;
        }
        MaterialRecord m;
        bool repaired = false;
        if (parseMaterialLine(line, m, &repaired)) {
            out.entries.push_back(m);
            ++r.records;
            r.repaired += repaired ? 1 : 0;
        } else {
            ++r.skipped;
        }
        return true;
    });
    l = std::move(out);
    return r;
}

MaterialFileRead loadMaterialTable(const std::filesystem::path& file, MaterialTable& table)
{
    std::string text;
    if (!base::readTextFile(file, text))
        return {};
    return readMaterialTable(text, table);
}

MaterialFileRead loadMaterialList(const std::filesystem::path& file, MaterialList& l)
{
    std::string text;
    switch (base::readFileLimited(file, text, kMaxListFileBytes)) {
    case base::ReadResult::Read: return readMaterialList(text, l);
    case base::ReadResult::TooLarge: {
        MaterialFileRead r;
        // opened is set as well, to tell this case from a file that could not be read. The list l
        // is not touched.
        r.opened = r.tooLarge = true;
        return r;
    }
    default: return {};
    }
}

base::WriteResult saveMaterialList(const std::filesystem::path& file, const MaterialList& l)
{
    return base::replaceFileAtomically(file, formatMaterialList(l));
}

std::filesystem::path defaultTableFile(const std::filesystem::path& dataFolder)
{
    return dataFolder / "tt_m.dat";
}

std::filesystem::path initialListFile(const std::filesystem::path& dataFolder)
{
    return dataFolder / "tt_i.dat";
}

std::filesystem::path userListFile(const std::filesystem::path& userFolder)
{
    return userFolder / "tt_l.dat";
}

std::filesystem::path listFileToRead(const std::filesystem::path& dataFolder,
                                     const std::filesystem::path& userFolder)
{
    std::error_code ec;
    std::filesystem::path user = userListFile(userFolder);
    // The error code form does not throw; a path that cannot be examined counts as having no user
    // file, and the list in the data folder is used.
    if (std::filesystem::is_regular_file(user, ec))
        return user;
    return dataFolder / "tt_l.dat";
}

std::filesystem::path userListBackupFile(const std::filesystem::path& userFolder)
{
    return userFolder / "tt_l.bak";
}

base::WriteResult saveMaterialListKeepingBackup(const std::filesystem::path& userFolder, const MaterialList& l)
{
    std::error_code ec;
    const std::filesystem::path file = userListFile(userFolder), backup = userListBackupFile(userFolder);
    // The old file is moved aside before anything is written. If the move fails, the function
    // returns with the user's file still under its own name.
    std::filesystem::rename(file, backup, ec);
    if (ec)
        return {base::writeErrorOf(ec)};
    base::WriteResult r = saveMaterialList(file, l);
    // The new list was not written, so the backup goes back to the name it had. The result still
    // reports the failed write.
    if (!r)
        std::filesystem::rename(backup, file, ec);
    return r;
}

MaterialFileRead loadWorkingList(MaterialStore& s, const std::filesystem::path& dataFolder,
                                 const std::filesystem::path& userFolder, bool& ownFile)
{
    const std::filesystem::path listFile = listFileToRead(dataFolder, userFolder);
    ownFile = listFile == userListFile(userFolder);
    MaterialFileRead r = loadMaterialList(listFile, s.list);
    // Set from the first read, before the fallback below, because it describes the user's file and
    // not the list that ends up in use.
    s.userFileHoldsMore = ownFile && r.lostRecords();
    // A file that is too large left s.list unchanged, so the data folder's list is loaded in its
    // place. The result of that read is dropped; r goes on reporting the user's file.
    if (ownFile && r.tooLarge)
        loadMaterialList(dataFolder / "tt_l.dat", s.list);
    return r;
}

bool loadMaterialTables(MaterialStore& s, const std::filesystem::path& dataFolder,
                        const std::filesystem::path& userFolder, MaterialFileRead* listRead, bool* ownFile)
{
    // Only the default table decides the return value; how the list read went is told through
    // listRead and ownFile, either of which may be null.
    bool found = loadMaterialTable(defaultTableFile(dataFolder), s.defaults).opened;
    bool own = false;
    MaterialFileRead r = loadWorkingList(s, dataFolder, userFolder, own);
    if (listRead)
        *listRead = r;
    if (ownFile)
        *ownFile = own;
    return found;
}

} // namespace material
