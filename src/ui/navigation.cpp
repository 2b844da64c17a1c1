// Arrow navigation over a copy of the hit grid and Tab moves between tab groups.
// Both directions of the grid are handled by one search with the axes swapped.
#include "ui/navigation.h"

#include "platform/virtual_keys.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "ui/layout.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ui {

namespace {

using namespace platform::keys;

// The grid seen along the move: "along" is the column of a move left or right
// (the row of a move up or down), "across" the other coordinate.
struct Axis {
    bool horizontal = true;
    int alongCount() const { return horizontal ? kGridColumns : kGridRows; }
    int acrossCount() const { return horizontal ? kGridRows : kGridColumns; }
    int index(int along, int across) const
    {
        return horizontal ? along * kGridRows + across : across * kGridRows + along;
    }
    int alongStart(const Button& b) const { return horizontal ? b.column : b.row; }
    int alongSize(const Button& b) const { return horizontal ? b.width : b.height; }
    int acrossStart(const Button& b) const { return horizontal ? b.row : b.column; }
    int acrossSize(const Button& b) const { return horizontal ? b.height : b.width; }
};

struct Search {
    const Axis& axis;
    const std::vector<std::int16_t>& grid;
    int bandFirst, bandLast;
    int other; // remembered direction on the other axis

    int at(int along, int across) const { return grid[std::size_t(axis.index(along, across))]; }

    // Across position of an enabled button inside the band of one line, or -1.
    int inBand(int along) const
    {
        if (other == 1) {
            for (int a = bandFirst; a <= bandLast; ++a)
                if (at(along, a) > 0)
                    return a;
        } else {
            for (int a = bandLast; a >= bandFirst; --a)
                if (at(along, a) > 0)
                    return a;
        }
        return -1;
    }

    int above(int along) const
    {
        for (int a = bandFirst - 1; a >= 0; --a)
            if (at(along, a) > 0)
                return a;
        return -1;
    }

    int below(int along) const
    {
        for (int a = bandLast + 1; a < axis.acrossCount(); ++a)
            if (at(along, a) > 0)
                return a;
        return -1;
    }

    // The first enabled cell of a line: the band first, then the side the other
    // axis last moved towards second.
    int inLine(int along) const
    {
        int a = inBand(along);
        if (a >= 0)
            return a;
        if (other == 1) {
            a = below(along);
            return a >= 0 ? a : above(along);
        }
        a = above(along);
        return a >= 0 ? a : below(along);
    }
};

struct Hit {
    int along = -1, across = -1;
};

// Scans lines from `from` towards `to` (inclusive) in direction d.
Hit scanLines(const Search& s, int from, int to, int d)
{
    for (int along = from; d > 0 ? along <= to : along >= to; along += d) {
        int across = s.inLine(along);
        if (across >= 0)
            return {along, across};
    }
    return {};
}

} // namespace

void navigateByArrow(Program& p, int vk)
{
    WidgetState& ui = p.ui;
    if (!isButton(ui, ui.focus))
        return;
    Axis axis{vk == kVkLeft || vk == kVkRight};
    int d = (vk == kVkLeft || vk == kVkUp) ? -1 : 1;
    int self = axis.horizontal ? 0 : 1;
    ui.navDirection[self] = std::int8_t(d);
    int other = ui.navDirection[1 - self];
    const Button& focused = ui.buttons[ui.focus];
    std::int8_t axisId = axis.horizontal ? 1 : 2;
    if (ui.navAxis != axisId) {
        ui.navBandFirst = std::int16_t(axis.acrossStart(focused));
        ui.navBandLast = std::int16_t(axis.acrossStart(focused) + axis.acrossSize(focused) - 1);
        ui.navAxis = axisId;
    }
    int bandFirst = std::clamp<int>(ui.navBandFirst, 0, axis.acrossCount() - 1);
    int bandLast = std::clamp<int>(ui.navBandLast, bandFirst, axis.acrossCount() - 1);

    std::vector<std::int16_t> grid(std::begin(ui.grid), std::end(ui.grid));
    // The lines in which the focused button shows, within its own across range.
    int a0 = std::max(0, axis.alongStart(focused));
    int a1 = std::min(axis.alongCount() - 1, axis.alongStart(focused) + axis.alongSize(focused) - 1);
    int c0 = std::max(0, axis.acrossStart(focused));
    int c1 = std::min(axis.acrossCount() - 1, axis.acrossStart(focused) + axis.acrossSize(focused) - 1);
    if (a0 > a1)
        return;
    int spanFirst = -1, spanLast = -1;
    for (int along = a0; along <= a1; ++along)
        for (int across = c0; across <= c1; ++across)
            if (std::abs(grid[std::size_t(axis.index(along, across))]) == ui.focus) {
                spanFirst = spanFirst < 0 ? along : spanFirst;
                spanLast = along;
            }
    if (spanFirst < 0) {
        spanFirst = a0;
        spanLast = a1;
    }
    // Nothing in those lines can be a target, the focused button included.
    std::vector<bool> removed(kButtonCapacity + 1, false);
    for (int along = spanFirst; along <= spanLast; ++along)
        for (int across = 0; across < axis.acrossCount(); ++across)
            removed[std::size_t(std::abs(grid[std::size_t(axis.index(along, across))]))] = true;
    removed[0] = false;
    for (std::int16_t& cell : grid)
        if (removed[std::size_t(std::abs(cell))])
            cell = 0;

    Search s{axis, grid, bandFirst, bandLast, other};
    int last = axis.alongCount() - 1;
    Hit hit = d < 0 ? scanLines(s, spanFirst - 1, 0, d) : scanLines(s, spanLast + 1, last, d);
    if (hit.along < 0 && (axis.horizontal ? ui.header.wrapHorizontal : ui.header.wrapVertical))
        hit = d < 0 ? scanLines(s, last, spanLast + 1, d) : scanLines(s, 0, spanFirst - 1, d);
    if (hit.along < 0)
        return;
    int target = grid[std::size_t(axis.index(hit.along, hit.across))];
    if (hit.across < bandFirst || hit.across > bandLast) {
        // A button reached outside the band: something inside the band before its
        // far edge is the better target.
        const Button& b = ui.buttons[target];
        int farEdge = d > 0 ? axis.alongStart(b) + axis.alongSize(b) - 1 : axis.alongStart(b);
        farEdge = std::clamp(farEdge, 0, last);
        for (int along = hit.along + d; d > 0 ? along <= farEdge : along >= farEdge; along += d) {
            int across = s.inBand(along);
            if (across >= 0) {
                target = grid[std::size_t(axis.index(along, across))];
                break;
            }
        }
    }
    if (target > 0 && target != ui.focus) {
        ui.focus = std::int16_t(target);
        program::setRepaint(p, app::kRepaint);
    }
}

void moveFocusByTab(Program& p, bool back)
{
    WidgetState& ui = p.ui;
    int count = ui.buttonCount, f = ui.focus;
    if (!isButton(ui, f))
        return;
    int group = ui.buttons[f].tabGroup;
    // Walks the buttons after (or before) the focus, wrapping, to one of another group.
    int found = 0;
    for (int i = 1; i < count && found == 0; ++i) {
        int n = back ? (f - 1 - i + count) % count + 1 : (f - 1 + i) % count + 1;
        if (isUsable(ui, n) && ui.buttons[n].tabGroup != group)
            found = n;
    }
    if (found == 0)
        return;
    if (back) {
        int preceding = ui.buttons[found].tabGroup;
        for (int n = 1; n <= count; ++n)
            if (isUsable(ui, n) && ui.buttons[n].tabGroup == preceding) {
                found = n;
                break;
            }
    }
    setFocus(p, found);
}

} // namespace ui
