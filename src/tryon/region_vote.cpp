// Voting and splitting. The samples are mapped once per fitting and reused by the split
// passes. Splits work inside the region's pixel box, which holds every pixel they touch,
// so the result is the same as scanning the whole layer.
#include "tryon/region_vote.h"

#include "tryon/point_mapping.h"

#include <algorithm>

namespace tryon {

namespace {

// Turns a region map of open areas, lines and markers into a map of material slots. voteRegions
// collects the garment samples, opens a numbered region by flood fill where a sample lands on open
// map, adds up the votes, splits contested regions and at last replaces numbers by slots. Region
// numbers are indexes into c.work->regions and share the map's values with the kMap marks, so the
// table limit has to keep the two apart. floodFill and split both use c.work->stack as scratch, so
// their uses must not overlap.
constexpr int kNodeWeight = 4, kEdgeWeight = 2, kCellWeight = 1;

// Right, below, left, above: the order in which a pixel looks for a new region.
constexpr int kSideX[4] = {1, 0, -1, 0};
constexpr int kSideY[4] = {0, 1, 0, -1};

bool isRegion(std::uint16_t v, std::size_t count) { return v < count; }

// A new region numbered from the open or interior area under sample s; false when the
// table is full (message 411).
bool newRegion(FitContext& c, std::uint32_t pixel, std::uint16_t from, bool fromSplit)
{
    std::vector<RegionVotes>& regions = c.work->regions;
    // With the table full the map stays as it was, and the sample that asked for the region casts
    // no vote.
    if (int(regions.size()) >= kMaxRegions) {
        c.work->message = kMessageComplex;
        return false;
    }
    RegionVotes r;
    r.fromSplit = fromSplit;
    floodFill(c, int(pixel % kViewWidth), int(pixel / kViewWidth), from, std::uint16_t(regions.size()), r);
    regions.push_back(r);
    return true;
}

void split(FitContext& c, int number, int winner, const std::vector<VoteSample>& samples)
{
    std::uint16_t* map = c.target.regionMap;
    std::vector<RegionVotes>& regions = c.work->regions;
    // A copy, since newRegion appends to regions and could move the entry a reference points to.
    const RegionVotes box = regions[std::size_t(number)];
    const std::uint16_t self = std::uint16_t(number);
    auto inside = [&](int x, int y) { return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom; };
    // Interior: pixels whose eight neighbours are all the region (or interior already).
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x) {
            if (map[viewIndex(x, y)] != self)
                continue;
            bool interior = true;
            for (int dy = -1; dy <= 1 && interior; ++dy)
                for (int dx = -1; dx <= 1 && interior; ++dx) {
                    if ((dx == 0 && dy == 0))
                        continue;
                    if (!insideView(x + dx, y + dy)) {
                        interior = false;
                        break;
                    }
                    const std::uint16_t v = map[viewIndex(x + dx, y + dy)];
                    interior = v == self || v == kMapInterior;
                }
            // Only the core is marked, so two areas joined by a strip up to two pixels wide fall
            // apart here and can be numbered separately.
            if (interior)
                map[viewIndex(x, y)] = kMapInterior;
        }
    const std::size_t first = regions.size();
    // All samples of the fitting are gone through again; those in the core open or feed new
    // regions, and those on the rim or elsewhere do not count here.
    for (const VoteSample& s : samples) {
        const std::uint16_t v = map[s.pixel];
        if (v == kMapInterior) {
            if (newRegion(c, s.pixel, kMapInterior, true))
                regions.back().votes[s.slot] += s.weight;
        } else if (v >= first && v < regions.size()) {
            regions[v].votes[s.slot] += s.weight;
        }
    }
    const std::size_t end = regions.size();
    auto newAt = [&](int x, int y) -> int {
        if (!inside(x, y))
            return -1;
        const std::uint16_t v = map[viewIndex(x, y)];
        return v >= first && v < end ? int(v) : -1;
    };
    // No new region arose, for lack of a sampled core or of table space: the marks are undone and
    // the region stays whole.
    if (end == first) {
        for (int y = box.top; y <= box.bottom; ++y)
            for (int x = box.left; x <= box.right; ++x)
                if (map[viewIndex(x, y)] == kMapInterior)
                    map[viewIndex(x, y)] = self;
        return;
    }
    // The old winner gets an advantage: 5 votes become 12 and 0 become 2. A piece opened by a
    // single cell centre for another slot, 1 vote against 2, therefore still goes to the winner.
    for (std::size_t n = first; n < end; ++n)
        regions[n].votes[std::size_t(winner)] = regions[n].votes[std::size_t(winner)] * 2 + 2;
    // Grows the new regions over the rim, after giving back core areas that no sample reached.
    // Numbers are written during the scan, so one taken from the left or from above can run on
    // along a row or column within a single pass.
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = box.top; y <= box.bottom; ++y)
            for (int x = box.left; x <= box.right; ++x)
                if (map[viewIndex(x, y)] == kMapInterior)
                    map[viewIndex(x, y)] = self;
        for (int y = box.top; y <= box.bottom; ++y)
            for (int x = box.left; x <= box.right; ++x) {
                if (map[viewIndex(x, y)] != self)
                    continue;
                for (int k = 0; k < 4; ++k) {
                    const int n = newAt(x + kSideX[k], y + kSideY[k]);
                    if (n >= 0) {
                        map[viewIndex(x, y)] = std::uint16_t(n);
                        break;
                    }
                }
            }
    }
    // Every piece of the region left over joins the first new region it touches.
    std::vector<std::uint32_t>& piece = c.work->stack;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x) {
            if (map[viewIndex(x, y)] != self)
                continue;
            piece.clear();
            piece.push_back(std::uint32_t(viewIndex(x, y)));
            // The mark keeps a pixel from being queued twice; a piece that touches no new region
            // keeps it until the last loop restores the old number.
            map[viewIndex(x, y)] = kMapVisited;
            int target = -1;
            for (std::size_t i = 0; i < piece.size(); ++i) {
                const int px = int(piece[i] % kViewWidth), py = int(piece[i] / kViewWidth);
                for (int k = 0; k < 4; ++k) {
                    const int qx = px + kSideX[k], qy = py + kSideY[k];
                    if (!inside(qx, qy))
                        continue;
                    const std::uint16_t v = map[viewIndex(qx, qy)];
                    if (v == self) {
                        map[viewIndex(qx, qy)] = kMapVisited;
                        piece.push_back(std::uint32_t(viewIndex(qx, qy)));
                    } else if (target < 0 && v >= first && v < end) {
                        target = v;
                    }
                }
            }
            if (target >= 0)
                for (std::uint32_t p : piece)
                    map[p] = std::uint16_t(target);
        }
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x)
            if (map[viewIndex(x, y)] == kMapVisited)
                map[viewIndex(x, y)] = self;
}

} // namespace

void collectSamples(FitContext& c, std::vector<VoteSample>& out)
{
    out.clear();
    struct Pass {
        int ox, oy, weight;
    };
    // Nodes come first, which also decides the numbering: the first sample to land in an open area
    // opens its region. The largest coordinate is 8 * 85 + 4 = 684, inside the 688 that
    // mapGarmentPoint accepts.
    constexpr Pass kPasses[4] = {{0, 0, kNodeWeight}, {4, 0, kEdgeWeight}, {0, 4, kEdgeWeight}, {4, 4, kCellWeight}};
    for (const Pass& pass : kPasses)
        for (int face = 0; face < 2; ++face)
            for (int Y = 0; Y < kGridSide; ++Y)
                for (int X = 0; X < kGridSide; ++X) {
                    const int gx = 8 * X + pass.ox, gy = 8 * Y + pass.oy;
                    const int slot = garmentRegion(*c.garment, face, gx, gy);
                    if (!isSlotValue(slot))
                        continue;
                    raster::Point at;
                    if (pass.ox == 0 && pass.oy == 0) {
                        const GridNode& n = gridNode(*c.target.grid, face, X, Y);
                        if (n.kind == 0)
                            continue;
                        at = {n.x, n.y};
                    } else {
                        const MappedPoint m = mapGarmentPoint(c, face, gx, gy);
                        if (m.status == kStatusNone)
                            continue;
                        at = m.at;
                    }
                    if (!insideView(at.x, at.y))
                        continue; // a node outside the view lands nowhere
                    out.push_back({std::uint32_t(viewIndex(at.x, at.y)), std::uint8_t(slot), std::uint8_t(pass.weight)});
                }
}

void floodFill(FitContext& c, int x, int y, std::uint16_t from, std::uint16_t to, RegionVotes& box)
{
    std::uint16_t* map = c.target.regionMap;
    box.left = box.right = x;
    box.top = box.bottom = y;
    // Without the from == to test a filled pixel would still match and the loop would not end.
    if (from == to || !insideView(x, y) || map[viewIndex(x, y)] != from)
        return;
    std::vector<std::uint32_t>& stack = c.work->stack;
    stack.clear();
    stack.push_back(std::uint32_t(viewIndex(x, y)));
    while (!stack.empty()) {
        const std::uint32_t p = stack.back();
        stack.pop_back();
        const int py = int(p / kViewWidth);
        int l = int(p % kViewWidth);
        std::uint16_t* row = map + std::size_t(py) * kViewWidth;
        if (row[l] != from)
            continue;
        while (l > 0 && row[l - 1] == from)
            --l;
        int r = l;
        while (r + 1 < kViewWidth && row[r + 1] == from)
            ++r;
        for (int i = l; i <= r; ++i)
            row[i] = to;
        box.left = std::min(box.left, l);
        box.right = std::max(box.right, r);
        box.top = std::min(box.top, py);
        box.bottom = std::max(box.bottom, py);
        for (int ny = py - 1; ny <= py + 1; ny += 2) {
            if (ny < 0 || ny >= kViewHeight)
                continue;
            const std::uint16_t* other = map + std::size_t(ny) * kViewWidth;
            // One seed per run of from is enough. Example: for the span 10..20 and a neighbour row
            // with runs 8..12 and 15..16, seeds go in at 10 and 15; the walk to the left later
            // takes the first back to 8.
            for (int i = l; i <= r; ++i)
                if (other[i] == from && (i == l || other[i - 1] != from))
                    stack.push_back(std::uint32_t(std::size_t(ny) * kViewWidth + std::size_t(i)));
        }
    }
}

int winningSlot(const RegionVotes& r)
{
    int best = 0;
    for (int s = 1; s < kSlots; ++s)
        if (r.votes[std::size_t(s)] > r.votes[std::size_t(best)])
            best = s;
    return best;
}

// The limit itself does not split: nine nodes of weight 4 give a rival 36 votes, and one more cell
// centre makes 37 and splits. Pieces of a split are exempt, so splitting goes one level deep.
bool needsSplit(const RegionVotes& r)
{
    if (r.fromSplit)
        return false;
    const int winner = winningSlot(r);
    for (int s = 0; s < kSlots; ++s)
        if (s != winner && r.votes[std::size_t(s)] > kSplitVotes)
            return true;
    return false;
}

void voteRegions(FitContext& c)
{
    std::vector<RegionVotes>& regions = c.work->regions;
    regions.clear();
    std::vector<VoteSample> samples;
    collectSamples(c, samples);
    std::uint16_t* map = c.target.regionMap;
    for (const VoteSample& s : samples) {
        const std::uint16_t v = map[s.pixel];
        if (v == kMapOpen) {
            if (newRegion(c, s.pixel, kMapOpen, false))
                regions.back().votes[s.slot] += s.weight;
        } else if (isRegion(v, regions.size())) {
            regions[v].votes[s.slot] += s.weight;
        }
    }
    std::vector<int> slots;
    // size() is read anew each round because split appends; the new regions are reached later in
    // this same loop and get their slot too. One winner is pushed per region, so slots stays
    // parallel to regions.
    for (std::size_t r = 0; r < regions.size(); ++r) {
        const int winner = winningSlot(regions[r]);
        if (needsSplit(regions[r]))
            split(c, int(r), winner, samples);
        slots.push_back(winner);
    }
    // From here votes[0] holds the region's slot and no longer a vote count, so winningSlot gives
    // no meaningful answer afterwards.
    for (std::size_t r = 0; r < regions.size(); ++r)
        regions[r].votes[0] = slots[r];
    const LayerBounds& b = c.target.layer;
    // Open areas that got no number keep their kMap mark. A second run of this loop would read the
    // slots as region numbers.
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) {
            std::uint16_t& v = map[viewIndex(x, y)];
            if (isRegion(v, regions.size()))
                v = std::uint16_t(slots[v]);
        }
}

} // namespace tryon
