// The pattern tool: a small figure tiled in rows over the dragged box, or, with a click,
// over the enclosed area under the pointer. Definitions are "kind,shift,cw,ch,gx,gy;"
// followed by the figure's points "x,y" in pattern units.
#pragma once

#include "garment/stroke.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace garment {

constexpr int kFirstPatternText = 191; // string of definition p is 191 + p
constexpr int kPatternChoices = 30;    // six definitions in five sizes each
constexpr int kMaxPatternStrokes = 1 << 16; // far above any real definition's output

struct PatternDefinition {
    int strokeKind = 1;   // 1 the points form a polyline, otherwise each pair is an ellipse box
    bool shiftedRows = false; // every second row moves right by half a step
    int cellWidth = 0;    // across, in pattern units
    int cellHeight = 0;   // down, in pattern units
    int gapX = 0;         // extra pixels between cells across
    int gapY = 0;         // extra pixels between rows
    std::vector<raster::Point> points; // the figure, in pattern units
};

// The region plane of one face as the pattern click sees it: 688 x 688 values, the
// value of (x, y) at x * 688 + y.
using RegionFill = std::function<void(std::int16_t* plane, int x, int y, std::int16_t value)>;
using StrokeCommit = std::function<void(const std::vector<Stroke>& strokes)>;

// False when the header is not six numbers or a point is not two.
bool parsePatternDefinition(std::string_view text, PatternDefinition& out);
inline int patternText(int e) { return kFirstPatternText + e / 5; } // e in 0..29
inline int patternScale(int e) { return e % 5 + 2; }                // pixels per unit

// The whole cells of pattern choice e that fit in the box of s and f. Each polyline
// cell takes a group number at the release; ellipses are ungrouped. A definition whose
// step is below one pixel has no cells. A definition past the bounds of
// garment/program_bounds.h gives no strokes and sets *refused.
std::vector<Stroke> runPatternDrag(std::string_view definition, int e, raster::Point s, raster::Point f,
                                   bool final, int& groupCounter, bool* refused = nullptr);

// Drops the strokes that have no pixel inside the garment on the plane (value below 100),
// then renumbers the groups taken since counterBefore in order, so that figures that
// are clipped away entirely use up no group numbers.
void keepVisibleStrokes(std::vector<Stroke>& strokes, const std::int16_t* plane, int counterBefore,
                        int& groupCounter);

// The click's marking: all inside area but the clicked enclosed area, and all lines but
// those bounding it, become outside values. False (plane untouched) unless the pixel
// is unfilled inside area. unmarkPatternArea gives the true values back.
bool markPatternArea(std::int16_t* plane, int x, int y, const RegionFill& fill);
void unmarkPatternArea(std::int16_t* plane);

// The pattern click at (x, y): marks the plane, tiles the whole face with choice e,
// hands the strokes that reach the area to commit (which clips them at the marked
// plane) and unmarks the plane again, whatever the commit did. False when the click
// was not on unfilled inside area. A refused definition commits nothing and sets *refused.
bool runPatternClick(std::int16_t* plane, int x, int y, std::string_view definition, int e, int& groupCounter,
                     const RegionFill& fill, const StrokeCommit& commit, bool* refused = nullptr);

} // namespace garment
