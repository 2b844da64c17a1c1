// What one garment fitting reads and the scratch it works in: the prepared garment, the
// frame's body data, the region map values, the region table and the message the fitting
// leaves for the caller (a later one replaces an earlier one, as message requests do).
#pragma once

#include "garment/garment.h"
#include "material/material.h"
#include "material/texture_store.h"
#include "raster/surface.h"
#include "tryon/body_data.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tryon {

// Region map values while a garment is fitted; 0..kMaxRegions - 1 are region numbers,
// and after voting the material slots 0..10.
constexpr std::uint16_t kMapOutside = 0x9000;
constexpr std::uint16_t kMapMarker = 0x8FFF;
constexpr std::uint16_t kMapLine = 0x8FFE;
constexpr std::uint16_t kMapOpen = 0x8FFD;    // inside, not yet assigned
constexpr std::uint16_t kMapVisited = 0x8FFC; // collected by the component search
constexpr std::uint16_t kMapInterior = 0x8FFB; // interior of a region being split
constexpr int kMaxRegions = 8191;
constexpr int kSlots = 11; // material slots 0..10

// Message requests of the fitting (shown as messages 400 + k).
constexpr int kMessageOutline = 9;  // no outline within reach of a flagged edge
constexpr int kMessageSkirt = 10;   // a line end found no outline within reach
constexpr int kMessageComplex = 11; // more regions than the table holds

// Statuses of a mapped garment point; lower is more trustworthy.
enum MapStatus : int {
    kStatusEnd = -1,      // a run end (set while runs are built)
    kStatusNone = 0,      // not mappable
    kStatusNode = 1,      // on a grid node
    kStatusEdge = 4,      // on a grid edge
    kStatusEdgeWeak = 5,  // on an edge next to a second-class outline node
    kStatusCell = 6,      // inside a grid cell
};

// The garment as the try-on preparation leaves it, kept for every frame of a build.
struct PreparedGarment {
    std::array<garment::ElementList, 2> lists;                    // drawing lists, word 1 = seam flags
    std::array<std::int16_t, 2 * garment::kFacePixels> region{};  // both region planes, column by column
    material::MaterialTable materials{};
};

// The body side of one fitting, borrowed from the build.
struct FitTarget {
    const FittingGrid* grid = nullptr;
    const std::uint16_t* bodyMap = nullptr; // row by row, kBodyOutside, kBodyMarker or a level
    std::uint16_t* regionMap = nullptr;     // row by row, the working map
    raster::Colour* view = nullptr;         // the view picture painted into
    LayerBounds layer;                      // clipped absolute bounds of the body map
    int partyOffset = 0;
    bool darkFrame = false;
};

struct RegionVotes {
    std::array<std::int32_t, kSlots> votes{}; // after the decision votes[0] is the slot
    bool fromSplit = false;
    int left = 0, top = 0, right = 0, bottom = 0; // pixel box (inclusive) of the region
};

// Scratch reused by every fitting; sized once, kept between fittings.
struct FitWork {
    std::vector<std::uint8_t> lines = std::vector<std::uint8_t>(kViewPixels); // fitted lines, 1 = drawn
    std::vector<RegionVotes> regions;
    std::vector<std::uint32_t> stack; // flood fill and component search
    std::vector<raster::Point> path, curve, points;
    int message = 0; // last message request, 0 for none
};

// Everything a fitting stage reads and writes.
struct FitContext {
    const PreparedGarment* garment = nullptr;
    const material::TextureStore* textures = nullptr;
    FitTarget target;
    FitWork* work = nullptr;
};

inline bool insideView(int x, int y) { return x >= 0 && y >= 0 && x < kViewWidth && y < kViewHeight; }
inline std::size_t viewIndex(int x, int y) { return std::size_t(y) * kViewWidth + std::size_t(x); }
inline std::int16_t garmentRegion(const PreparedGarment& g, int face, int x, int y)
{
    return garment::insideFace(x, y) ? g.region[std::size_t(face & 1) * garment::kFacePixels + garment::planeIndex(x, y)]
                                     : garment::kRegionOutside;
}
inline bool isSlotValue(int v) { return v >= 0 && v < kSlots; }

} // namespace tryon
