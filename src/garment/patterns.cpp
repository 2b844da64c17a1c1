// Tiling pattern cells over a box and the pattern click, which turns the clicked
// enclosed area into the only inside area of the plane for the length of one commit.
#include "garment/patterns.h"

#include "base/field_parser.h"
#include "garment/decoration.h"
#include "garment/program_bounds.h"

#include <algorithm>
#include <unordered_map>

namespace garment {

namespace {

// Tiles a small figure over a box as strokes, and runs the pattern click on the same tiling. The
// click first marks the region plane so that the clicked area is the only unfilled one still
// counted as inside, tiles a fixed box, drops strokes that miss the inside, and commits the rest
// before unmarking. The plane and the group counter are shared by these steps, so a successful
// marking has to be paired with an unmarking.
constexpr long kMaxDefinitionValue = 10000; // header and point values are held within this
constexpr int kInsideBelow = 100;           // region values below this are inside the garment
constexpr int kMarkedInside = 102;          // unfilled inside area away from the click
constexpr int kMarkedOutline = 103;         // outline not bounding the clicked area
constexpr int kMarkedLineBase = 200;        // a line pixel v (< 0) is held as 200 - v
constexpr int kClickBoxLow = 16;            // the click tiles this box of the face
constexpr int kClickBoxHigh = 672;

// At 10000 and the largest scale of 6, a product is at most 60000, so steps and stroke ends stay
// well within int.
long limited(long v) { return std::clamp(v, -kMaxDefinitionValue, kMaxDefinitionValue); }

std::size_t at(int x, int y) { return std::size_t(x) * kFaceSize + std::size_t(y); }
bool inFace(int x, int y) { return x >= 0 && y >= 0 && x < kFaceSize && y < kFaceSize; }

bool hasInsidePixel(const Stroke& s, const std::int16_t* plane, std::vector<raster::Point>& path)
{
    path.clear();
    // A partial stroke is traced whole as well, because pieceFrom and pieceTo are indices into the
    // full path. An empty path leaves to at -1 and the result is false.
    tracePath(s.kind, s.start, s.end, path);
    int from = 0;
    int to = int(path.size()) - 1;
    if (s.partial) {
        from = std::max(from, s.pieceFrom);
        to = std::min(to, s.pieceTo);
    }
    for (int i = from; i <= to; ++i) {
        raster::Point p = path[std::size_t(i)];
        if (inFace(p.x, p.y) && plane[at(p.x, p.y)] < kInsideBelow)
            return true;
    }
    return false;
}

// A marked line or outline pixel next to the clicked area (0) bounds it.
bool touchesClickedArea(const std::int16_t* plane, int x, int y)
{
    // Diagonal neighbours count too, so corner pixels of a boundary are found.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if ((dx != 0 || dy != 0) && inFace(x + dx, y + dy) && plane[at(x + dx, y + dy)] == 0)
                return true;
    return false;
}

} // namespace

bool parsePatternDefinition(std::string_view text, PatternDefinition& out)
{
    std::size_t semi = text.find(';');
    if (semi == std::string_view::npos)
        return false;
    base::Fields h = base::parseFields(text.substr(0, semi), ',', 6);
    if (h.count != 6 || h.extra)
        return false;
    PatternDefinition d;
    d.strokeKind = int(limited(h.value[0]));
    d.shiftedRows = h.value[1] == 1;
    d.cellWidth = int(limited(h.value[2]));
    d.cellHeight = int(limited(h.value[3]));
    d.gapX = int(limited(h.value[4]));
    d.gapY = int(limited(h.value[5]));
    for (std::string_view token : base::spaceSeparated(text.substr(semi + 1))) {
        base::Fields p = base::parseFields(token, ',', 2);
        if (p.count != 2 || p.extra)
            return false;
        d.points.push_back({int(limited(p.value[0])), int(limited(p.value[1]))});
    }
    // Written only once every point has parsed; on failure out keeps its old value.
    out = std::move(d);
    return true;
}

std::vector<Stroke> runPatternDrag(std::string_view definition, int e, raster::Point s, raster::Point f,
                                   bool final, int& groupCounter, bool* refused)
{
    std::vector<Stroke> out;
    if (refused)
        *refused = false;
    auto refuse = [&] {
        if (refused)
            *refused = true;
        return std::vector<Stroke>{};
    };
    PatternDefinition d;
    // Fewer than two points make no stroke, which gives an empty result without being a refusal.
    if (!parsePatternDefinition(definition, d) || d.points.size() < 2)
        return out;
    if (d.points.size() > std::size_t(kMaxOutlineItems))
        return refuse();
    TraceBudget budget;
    const int u = patternScale(std::clamp(e, 0, kPatternChoices - 1));
    // For e = 7 the scale is 4, so a cell width of 10 with a gap of 3 steps by 43 pixels.
    const int stepX = u * d.cellWidth + d.gapX;
    const int stepY = u * d.cellHeight + d.gapY;
    if (stepX < 1 || stepY < 1)
        return out; // cells without extent would tile for ever
    const bool polyline = d.strokeKind == 1;
    const int left = std::min(s.x, f.x);
    const int top = std::min(s.y, f.y);
    const int right = std::max(s.x, f.x);
    const int bottom = std::max(s.y, f.y);

    int row = 0;
    for (int y = top; y < bottom - stepY; y += stepY, ++row) {
        int firstX = left + 1 + (d.shiftedRows && row % 2 == 1 ? stepX / 2 : 0);
        // Only whole cells are placed. With a step of 43 in the click's box, x runs from 17 while
        // below 629, giving 15 cells, the last at 619.
        for (int x = firstX; x < right - stepX; x += stepX) {
            // Tested before the cell takes a group number, so the result ends on a whole figure.
            // Unlike the trace budget, this limit keeps the strokes made so far.
            if (int(out.size()) + int(d.points.size()) > kMaxPatternStrokes)
                return out;
            std::int16_t group = polyline && final ? takeGroup(groupCounter) : std::int16_t(0);
            // Neighbouring points are paired for both kinds: three points give two strokes, the
            // middle point serving both, also as ellipse boxes.
            for (std::size_t i = 1; i < d.points.size(); ++i) {
                Stroke k;
                k.kind = polyline ? kLine : kEllipse;
                k.group = group;
                k.start = {x + u * d.points[i - 1].x, y + u * d.points[i - 1].y};
                k.end = {x + u * d.points[i].x, y + u * d.points[i].y};
                if (!budget.take(k))
                    return refuse();
                out.push_back(k);
            }
        }
    }
    return out;
}

void keepVisibleStrokes(std::vector<Stroke>& strokes, const std::int16_t* plane, int counterBefore,
                        int& groupCounter)
{
    std::vector<raster::Point> path;
    std::vector<Stroke> kept;
    kept.reserve(strokes.size());
    for (const Stroke& s : strokes)
        if (hasInsidePixel(s, plane, path))
            kept.push_back(s);
    // Counting restarts from counterBefore. If figures took 6, 7 and 8 after 5 and 7 is clipped
    // away, 8 becomes 7 and the counter ends at 7. Strokes sharing an old number share the new
    // one.
    std::unordered_map<int, std::int16_t> renamed;
    int counter = counterBefore;
    for (Stroke& s : kept) {
        if (s.group <= counterBefore)
            continue; // ungrouped, or a number from before this run
        auto found = renamed.find(s.group);
        if (found == renamed.end())
            found = renamed.emplace(s.group, takeGroup(counter)).first;
        s.group = found->second;
    }
    groupCounter = counter;
    strokes = std::move(kept);
}

bool markPatternArea(std::int16_t* plane, int x, int y, const RegionFill& fill)
{
    // Refusing before the first write means the caller has nothing to unmark.
    if (!inFace(x, y) || plane[at(x, y)] != 0)
        return false;
    // Every 0 must go first, so that after the fill a 0 can only mean the clicked area. A line
    // pixel of -3 becomes 203; the limit test keeps the result within 16 bits.
    for (std::size_t i = 0; i < std::size_t(kFaceSize) * kFaceSize; ++i) {
        int v = plane[i];
        if (v == 0)
            plane[i] = kMarkedInside;
        else if (v == 99)
            plane[i] = kMarkedOutline;
        else if (v < 0 && kMarkedLineBase - v <= INT16_MAX)
            plane[i] = std::int16_t(kMarkedLineBase - v);
    }
    fill(plane, x, y, 0);
    for (int px = 0; px < kFaceSize; ++px)
        for (int py = 0; py < kFaceSize; ++py) {
            std::int16_t& v = plane[at(px, py)];
            // Bounding pixels get their true values back, 203 becoming -3 again, and so count as
            // inside for the visibility test. Restoring in place is fine because no restored value
            // is 0, which is all the neighbour test looks for.
            if ((v == kMarkedOutline || v > kMarkedLineBase) && touchesClickedArea(plane, px, py))
                v = v == kMarkedOutline ? std::int16_t(99) : std::int16_t(kMarkedLineBase - v);
        }
    return true;
}

void unmarkPatternArea(std::int16_t* plane)
{
    // The clicked area and its bounding pixels match no mark and stay as they are, as does
    // anything else that is not a mark value.
    for (std::size_t i = 0; i < std::size_t(kFaceSize) * kFaceSize; ++i) {
        int v = plane[i];
        if (v == kMarkedInside)
            plane[i] = 0;
        else if (v == kMarkedOutline)
            plane[i] = 99;
        else if (v > kMarkedLineBase)
            plane[i] = std::int16_t(kMarkedLineBase - v);
    }
}

bool runPatternClick(std::int16_t* plane, int x, int y, std::string_view definition, int e, int& groupCounter,
                     const RegionFill& fill, const StrokeCommit& commit, bool* refused)
{
    if (refused)
        *refused = false;
    if (!markPatternArea(plane, x, y, fill))
        return false;
    // Remembered before tiling so that the groups of this run can be told from earlier ones.
    const int before = groupCounter;
    std::vector<Stroke> strokes = runPatternDrag(definition, e, {kClickBoxLow, kClickBoxLow},
                                                 {kClickBoxHigh, kClickBoxHigh}, true, groupCounter, refused);
    // Must run while the plane is marked, since the marks decide which strokes are visible. With
    // no strokes, as after a refusal, it still sets the counter back to before.
    keepVisibleStrokes(strokes, plane, before, groupCounter);
    if (!strokes.empty())
        commit(strokes);
    unmarkPatternArea(plane);
    return true;
}

} // namespace garment
