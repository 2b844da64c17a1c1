// Reading the judgement map through the region table, and counting a prepared
// garment's region plane into the coverage counters.
#include "tryon/judgement_map.h"

#include "base/data_lines.h"
#include "base/utf8.h"

#include <cstdio>

namespace tryon {

namespace {

// Nine body regions as their own kanji, then full-width letters, digits and kana.
std::array<char32_t, kMapRegions> makeTable()
{
    std::array<char32_t, kMapRegions> t{};
    // The position in this list is the region number: the dot is 0, no region, and the body
    // regions take 1..9.
    const char32_t named[] = {U'・', U'肩', U'腕', U'胸', U'腹', U'腰', U'股', U'腿', U'膝', U'脛'};
    int n = 0;
    for (char32_t c : named)
        t[std::size_t(n++)] = c;
    // The capitals take regions 10..35, the small letters after them 36..61 and the digits 62..71.
    for (char32_t c = 0xFF21; c <= 0xFF3A; ++c) // Ａ..Ｚ
        t[std::size_t(n++)] = c;
    for (char32_t c = 0xFF41; c <= 0xFF5A; ++c) // ａ..ｚ
        t[std::size_t(n++)] = c;
    for (char32_t c = 0xFF10; c <= 0xFF19; ++c) // ０..９
        t[std::size_t(n++)] = c;
    // Bounded by the table size and not by a last character: 21 entries are left, regions 72..92,
    // filled from 0x3041 to 0x3055.
    for (char32_t c = 0x3041; n < kMapRegions; ++c) // ぁ..さ
        t[std::size_t(n++)] = c;
    return t;
}

} // namespace

const std::array<char32_t, kMapRegions>& regionCharacters()
{
    static const std::array<char32_t, kMapRegions> table = makeTable();
    return table;
}

int regionOfCharacter(char32_t c)
{
    const auto& t = regionCharacters();
    for (int n = 0; n < kMapRegions; ++n)
        if (t[std::size_t(n)] == c)
            return n;
    return -1;
}

MapResult parseJudgementMap(std::string_view text, JudgementMap& out, MapError* where)
{
    out = JudgementMap{};
    base::LineReader reader{text};
    base::DataLine line;
    int row = 0;
    // Fewer than 70 lines still count as Read, the remaining rows staying at region 0; anything
    // after the 70th row is not looked at.
    while (row < kMapRows && base::nextLine(reader, line)) {
        std::size_t at = 0;
        for (int k = 0; k < kMapColumns && at < line.text.size(); ++k) {
            base::Utf8Char ch = base::decodeUtf8At(line.text, at);
            // Tested before the column is, so an unknown character in columns 0..3 also makes the
            // map Corrupt, although those columns are not stored.
            int region = ch.valid ? regionOfCharacter(ch.codePoint) : -1;
            if (region < 0) {
                if (where)
                    *where = {line.number, k + 1};
                // Drops the cells stored so far, so the caller never receives half a map.
                out = JudgementMap{};
                return MapResult::Corrupt;
            }
            // Here at moves on by bytes while k counts characters, since one table character takes
            // several bytes in UTF-8.
            at += std::size_t(ch.length);
            if (k >= kMapFirstColumn) {
                out.cells[std::size_t(row)][std::size_t(k)] = std::uint8_t(region);
                // Cells that a short line leaves out hold region 0 but are not counted here.
                ++out.cellCount[std::size_t(region)];
            }
        }
        ++row;
    }
    return MapResult::Read;
}

std::filesystem::path judgementMapPath(const std::filesystem::path& dataDir, int character)
{
    char name[16];
    std::snprintf(name, sizeof name, "tj%02d.dat", character);
    return dataDir / name;
}

MapResult loadJudgementMap(const std::filesystem::path& dataDir, int character, JudgementMap& out)
{
    out = JudgementMap{};
    std::string text;
    // A number outside 1..99 is reported as Missing without opening a file.
    if (character < 1 || character > 99 || !base::readTextFile(judgementMapPath(dataDir, character), text))
        return MapResult::Missing;
    return parseJudgementMap(text, out);
}

void countCoverage(const garment::Planes& planes, const JudgementMap& map, CoverageCounters& out)
{
    out = CoverageCounters{};
    for (int row = 0; row < kMapRows; ++row)
        for (int k = kMapFirstColumn; k < kMapColumns; ++k) {
            int region = map.cells[std::size_t(row)][std::size_t(k)];
            if (region == 0)
                continue;
            auto& counters = out.pixels[std::size_t(region)];
            // Cells are 8 pixels wide and high: row 0, column 4 covers x 32..39 and y 96..103.
            int y0 = (row + kMapFirstRow) * 8, x0 = k * 8;
            for (int x = x0; x < x0 + 8; ++x)
                for (int y = y0; y < y0 + 8; ++y) {
                    int front = garment::regionAt(planes, 0, x, y);
                    // Values outside 0..10 have no counter, so the test also keeps the index in
                    // bounds.
                    if (front >= 0 && front < kCountedSlots)
                        ++counters[0][std::size_t(front)];
                    // The back is read at the mirrored column, so one cell serves both faces:
                    // front x 32 goes with back x 656.
                    int back = garment::regionAt(planes, 1, garment::kMirrorAxis - x, y);
                    if (back >= 0 && back < kCountedSlots)
                        ++counters[1][std::size_t(back)];
                }
        }
}

} // namespace tryon
