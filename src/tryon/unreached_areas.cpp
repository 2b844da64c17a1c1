// Unreached areas: components of open pixels collected breadth first (at most 4092 at a
// time), each pixel voting through the nearest grid node's 15 x 15 garment neighbourhood.
// The nearest node comes from a bucket grid searched ring by ring, which gives the same
// node as comparing all of them.
#include "tryon/unreached_areas.h"

#include "tryon/point_mapping.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tryon {

namespace {

// A larger component is split: pixels past the cap stay kMapOpen, and the scan in assignUnreached
// meets them later as a new component with its own vote, so one area can end up with several
// slots.
constexpr std::size_t kMaxCollected = 4092;
constexpr int kNeighbourhood = 7; // garment pixels either side of the node
constexpr int kCloseVotes = 10;

// Widening dx and dy before multiplying makes the products and the sum long arithmetic rather than
// int.
long squared(int dx, int dy) { return long(dx) * dx + long(dy) * dy; }

// `at` is in view coordinates, so it compares directly with an open pixel; `slot` was read from
// the flat garment.
struct NeighbourPoint {
    raster::Point at;
    int slot;
};

// The mapped garment points around each node used so far, mapped once per fitting.
struct NeighbourCache {
    std::vector<std::int32_t> first;                    // per node, -1 until mapped
    std::vector<std::int32_t> count;
    std::vector<NeighbourPoint> points;
};

// Appends the node's points as one contiguous run, recorded by first and count. A node that yields
// no points still gets a first of 0 or more with a count of 0, so it is not mapped again.
void mapNeighbourhood(FitContext& c, int node, NeighbourCache& cache)
{
    cache.first[std::size_t(node)] = std::int32_t(cache.points.size());
    // Undoes (face x 86 + Y) x 86 + X: node 7500 gives face 1, rest 104, then Y = 1 and X = 18.
    const int face = node / (kGridSide * kGridSide), rest = node % (kGridSide * kGridSide);
    const int X = rest % kGridSide, Y = rest / kGridSide;
    // Nodes lie 8 garment pixels apart, so X = 2 covers gx 9 to 23; at a face's edge part of the
    // window falls outside and is skipped.
    for (int gy = 8 * Y - kNeighbourhood; gy <= 8 * Y + kNeighbourhood; ++gy)
        for (int gx = 8 * X - kNeighbourhood; gx <= 8 * X + kNeighbourhood; ++gx) {
            if (!garment::insideFace(gx, gy))
                continue;
            const int slot = garmentRegion(*c.garment, face, gx, gy);
            if (!isSlotValue(slot))
                continue;
            const MappedPoint m = mapGarmentPoint(c, face, gx, gy);
            if (m.status != kStatusNone)
                cache.points.push_back({m.at, slot});
        }
    cache.count[std::size_t(node)] = std::int32_t(cache.points.size()) - cache.first[std::size_t(node)];
}

} // namespace

// A counting sort by cell. Counts go one place up, so counts 2, 0, 3 stand as 0, 2, 0, 3 and sum
// to the starts 0, 2, 2, 5; the last entry is the total.
void buildNodeIndex(const FittingGrid& g, NodeIndex& index)
{
    const int cells = NodeIndex::kColumns * NodeIndex::kRows;
    index.start.assign(std::size_t(cells) + 1, 0);
    index.nodes.clear();
    auto cellOf = [](const GridNode& n) { return (n.y / NodeIndex::kCell) * NodeIndex::kColumns + n.x / NodeIndex::kCell; };
    const int total = int(g.nodes.size());
    for (int i = 0; i < total; ++i)
        if (g.nodes[std::size_t(i)].kind != 0 && insideView(g.nodes[std::size_t(i)].x, g.nodes[std::size_t(i)].y))
            ++index.start[std::size_t(cellOf(g.nodes[std::size_t(i)])) + 1];
    for (int k = 0; k < cells; ++k)
        index.start[std::size_t(k) + 1] += index.start[std::size_t(k)];
    index.nodes.resize(std::size_t(index.start[std::size_t(cells)]));
    // Write cursors are a copy, because start must keep its values for the queries.
    std::vector<std::int32_t> fill(index.start.begin(), index.start.end() - 1);
    // The filter must match the counting pass exactly, or the cursors would run into the next
    // cell's entries.
    for (int i = 0; i < total; ++i)
        if (g.nodes[std::size_t(i)].kind != 0 && insideView(g.nodes[std::size_t(i)].x, g.nodes[std::size_t(i)].y))
            index.nodes[std::size_t(fill[std::size_t(cellOf(g.nodes[std::size_t(i)]))]++)] = i;
}

int nearestNode(const FittingGrid& g, const NodeIndex& index, int x, int y)
{
    const int cx = x / NodeIndex::kCell, cy = y / NodeIndex::kCell;
    long best = LONG_MAX;
    int bestNode = -1;
    const long reach = long(kNodeReach) * kNodeReach;
    for (int ring = 0; ring <= std::max(NodeIndex::kColumns, NodeIndex::kRows); ++ring) {
        // Every node in a ring beyond this one is at least (ring - 1) cells away.
        if (ring > 1) {
            // The pixel may sit at its cell's border, so ring 3 guarantees only 64 pixels of
            // distance, not 96.
            const long near = long(ring - 1) * NodeIndex::kCell;
            if (bestNode >= 0 && near * near > best)
                break;
            // Ring 31 is still searched (960 is within 990); ring 32 ends the search at 992.
            if (near * near > reach)
                break;
        }
        for (int ry = cy - ring; ry <= cy + ring; ++ry) {
            if (ry < 0 || ry >= NodeIndex::kRows)
                continue;
            const bool edgeRow = ry == cy - ring || ry == cy + ring;
            // Top and bottom rows visit each column, rows between only the two end columns: ring 2
            // on row cy visits cx - 2 and cx + 2.
            for (int rx = cx - ring; rx <= cx + ring; rx += edgeRow ? 1 : 2 * ring) {
                if (rx >= 0 && rx < NodeIndex::kColumns) {
                    const int cell = ry * NodeIndex::kColumns + rx;
                    for (int k = index.start[std::size_t(cell)]; k < index.start[std::size_t(cell) + 1]; ++k) {
                        const int node = index.nodes[std::size_t(k)];
                        const GridNode& n = g.nodes[std::size_t(node)];
                        const long d = squared(n.x - x, n.y - y);
                        // Cells are not visited in node order, so equal distances need the
                        // explicit test for the lower number.
                        if (d < best || (d == best && node < bestNode)) {
                            best = d;
                            bestNode = node;
                        }
                    }
                }
                if (ring == 0)
                    break;
            }
        }
    }
    // A searched ring can hold nodes beyond the reach, and best is still LONG_MAX when no node was
    // found; both give -1.
    return best <= reach ? bestNode : -1;
}

void assignUnreached(FitContext& c)
{
    std::uint16_t* map = c.target.regionMap;
    const LayerBounds& b = c.target.layer;
    NodeIndex index;
    bool indexed = false;
    NeighbourCache cache;
    // Borrows the shared work stack and overwrites its contents; mapNeighbourhood runs while it is
    // being iterated, so nothing called from there may change it.
    std::vector<std::uint32_t>& pixels = c.work->stack;
    constexpr int kSideX[4] = {1, 0, -1, 0}, kSideY[4] = {0, 1, 0, -1};
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) {
            if (map[viewIndex(x, y)] != kMapOpen)
                continue;
            // Built at the first open pixel, so a fitting with none pays nothing for the index.
            if (!indexed) {
                buildNodeIndex(*c.target.grid, index);
                cache.first.assign(c.target.grid->nodes.size(), -1);
                cache.count.assign(c.target.grid->nodes.size(), 0);
                indexed = true;
            }
            pixels.clear();
            pixels.push_back(std::uint32_t(viewIndex(x, y)));
            map[viewIndex(x, y)] = kMapVisited;
            // The vector serves as the queue, with i as its head. Pixels are marked when pushed,
            // so none enters twice. Growth is limited by the view, not the layer bounds, so a
            // component may extend outside them.
            for (std::size_t i = 0; i < pixels.size() && pixels.size() < kMaxCollected; ++i) {
                const int px = int(pixels[i] % kViewWidth), py = int(pixels[i] / kViewWidth);
                for (int k = 0; k < 4 && pixels.size() < kMaxCollected; ++k) {
                    const int qx = px + kSideX[k], qy = py + kSideY[k];
                    if (insideView(qx, qy) && map[viewIndex(qx, qy)] == kMapOpen) {
                        map[viewIndex(qx, qy)] = kMapVisited;
                        pixels.push_back(std::uint32_t(viewIndex(qx, qy)));
                    }
                }
            }
            std::array<long, kSlots> votes{};
            for (std::uint32_t p : pixels) {
                const int px = int(p % kViewWidth), py = int(p / kViewWidth);
                const int node = nearestNode(*c.target.grid, index, px, py);
                // A pixel without a node or a mapped point casts no vote but still receives the
                // winner.
                if (node < 0)
                    continue;
                if (cache.first[std::size_t(node)] < 0)
                    mapNeighbourhood(c, node, cache);
                long best = LONG_MAX;
                int slot = -1;
                const int from = cache.first[std::size_t(node)], to = from + cache.count[std::size_t(node)];
                for (int k = from; k < to; ++k) {
                    const NeighbourPoint& q = cache.points[std::size_t(k)];
                    const long d = squared(q.at.x - px, q.at.y - py);
                    if (d < best) {
                        best = d;
                        slot = q.slot;
                    }
                }
                if (slot < 0)
                    continue;
                const int d = int(std::sqrt(double(best)));
                // The distance is truncated first: a squared distance of 50 gives 7 and so 3
                // votes. Distances 0 to 9 give 10 down to 1, 10 to 990 give 1, farther ones 0.
                votes[std::size_t(slot)] += d <= 9 ? kCloseVotes - d : d > kNodeReach ? 0 : 1;
            }
            // Equal votes go to the lowest slot, and a component with no votes at all gets slot 0.
            int winner = 0;
            for (int s = 1; s < kSlots; ++s)
                if (votes[std::size_t(s)] > votes[std::size_t(winner)])
                    winner = s;
            // Overwrites the kMapVisited marks of the whole component, including pixels that did
            // not vote.
            for (std::uint32_t p : pixels)
                map[p] = std::uint16_t(winner);
        }
}

} // namespace tryon
