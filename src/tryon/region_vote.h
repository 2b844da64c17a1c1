// Rebuilding the flat garment's regions on the body: areas of the region map numbered by
// flood fills from the garment samples that land in them, each sample voting for its
// material slot, and an area that two slots both claim strongly split between them.
#pragma once

#include "tryon/fit_work.h"

namespace tryon {

constexpr int kSplitVotes = 36; // a second slot with more votes than this splits a region

struct VoteSample {
    std::uint32_t pixel = 0; // view index the garment sample lands on
    std::uint8_t slot = 0;
    std::uint8_t weight = 0;
};

// The four sampling passes: grid nodes (weight 4), the midpoints of the row edges and of
// the column edges (2 each) and the cell centres (1), each over face 0 then face 1; only
// samples on a material slot 0..10 that map count.
void collectSamples(FitContext& c, std::vector<VoteSample>& out);

// Replaces the 4-connected area of `from` around (x, y) by `to`; returns the pixel box.
// The span stack grows as needed, so an area is always numbered whole.
void floodFill(FitContext& c, int x, int y, std::uint16_t from, std::uint16_t to, RegionVotes& box);

// The slot with the most votes, ties to the lowest.
int winningSlot(const RegionVotes& r);
// Whether a region is split: another slot than the winner has more than 36 votes and
// the region did not come from a split itself.
bool needsSplit(const RegionVotes& r);

// Numbers, votes, decides and splits, then writes every region's slot into the map.
void voteRegions(FitContext& c);

} // namespace tryon
