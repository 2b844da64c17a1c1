// The judgement map of a character (tjNN.dat) and the coverage counters the garment
// judgement is made from: which body region each 8 x 8 cell of the left half of the
// flat garment lies on, and how many pixels of each region every material slot covers.
//
// Map file: UTF-8 text, 70 lines (LF or CRLF). Character k (from 0) of line r is the
// region of cell (column k, row r + 12), written with the region table below; columns
// 4..42 are read, so a line needs 43 characters (the first four are not read). A
// shorter line leaves the rest of its cells at region 0, a longer one is cut. A
// character that is not in the table makes the whole map unusable.
#pragma once

#include "garment/garment.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tryon {

constexpr int kMapRows = 70;          // cell rows 12..81 (pixels 96..655)
constexpr int kMapFirstRow = 12;
constexpr int kMapColumns = 43;       // characters per line, columns 0..42
constexpr int kMapFirstColumn = 4;    // pixels 32..343: the left half of the face
constexpr int kMapRegions = 93;       // region numbers 0..92, 0 no region
constexpr int kCountedSlots = 11;     // material slots 0..10 (0: inside the garment, unfilled)

// The regions the cast's maps use (the rest of the table is free for other maps).
enum BodyRegion : int {
    kRegionNone = 0,
    kRegionShoulders = 1, // the arm's root and the torso's side beside it
    kRegionArms = 2,
    kRegionChest = 3,
    kRegionBelly = 4,
    kRegionHips = 5,
    kRegionCrotch = 6,
    kRegionThighs = 7,
    kRegionKnees = 8,
    kRegionShins = 9,
    kLastBodyRegion = 9,
};

// The table of characters: entry n stands for region n.
const std::array<char32_t, kMapRegions>& regionCharacters();
// Region of a character, -1 when it is not in the table.
int regionOfCharacter(char32_t c);

struct JudgementMap {
    std::array<std::array<std::uint8_t, kMapColumns>, kMapRows> cells{}; // [row - 12][column]
    std::array<int, kMapRegions> cellCount{}; // cells of each region in the read columns
};

enum class MapResult : std::uint8_t { Read, Missing, Corrupt };

struct MapError {
    int line = 0;   // from 1
    int column = 0; // character from 1
};

MapResult parseJudgementMap(std::string_view text, JudgementMap& out, MapError* where = nullptr);
std::filesystem::path judgementMapPath(const std::filesystem::path& dataDir, int character);
MapResult loadJudgementMap(const std::filesystem::path& dataDir, int character, JudgementMap& out);

// Pixels counted per region, face (0 front, 1 back) and slot.
struct CoverageCounters {
    std::array<std::array<std::array<std::int32_t, kCountedSlots>, 2>, kMapRegions> pixels{};
};

// Counts the planes of a garment prepared for the try-on: every pixel of a mapped
// cell whose region-plane value is a slot 0..10, front pixels at (x, y), back pixels at
// the mirrored column 688 - x.
void countCoverage(const garment::Planes& planes, const JudgementMap& map, CoverageCounters& out);

} // namespace tryon
