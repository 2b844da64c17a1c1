// Areas of the body that no garment sample reached: each is given the slot its pixels
// find nearest in the flat garment, looked up through the nearest grid node.
#pragma once

#include "tryon/fit_work.h"

#include <vector>

namespace tryon {

constexpr int kNodeReach = 990; // a node farther than this from a pixel is not used

// The present nodes of both faces bucketed by view position, for nearest-node queries.
struct NodeIndex {
    static constexpr int kCell = 32;
    static constexpr int kColumns = kViewWidth / kCell, kRows = kViewHeight / kCell;
    std::vector<std::int32_t> start; // per cell, first entry in `nodes`; one more at the end
    std::vector<std::int32_t> nodes; // node numbers (face x 86 + Y) x 86 + X, ascending per cell
};

void buildNodeIndex(const FittingGrid& g, NodeIndex& index);
// The present node nearest to (x, y) within kNodeReach, ties to the first in face, Y, X
// order; -1 when there is none.
int nearestNode(const FittingGrid& g, const NodeIndex& index, int x, int y);

// Gives every open pixel left in the layer bounds a slot, component by component.
void assignUnreached(FitContext& c);

} // namespace tryon
