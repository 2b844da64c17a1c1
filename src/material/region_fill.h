// The region fill on one face's region plane: a span seed fill that replaces the
// 4-connected area of equal values around a seed. A fill that would overflow its
// span stack is taken back whole, so a region is never left half filled.
#pragma once

#include <cstdint>
#include <vector>

namespace material {

constexpr int kFillFace = 688;           // the plane is kFillFace x kFillFace values, column by column
constexpr int kSpanStackCapacity = 8188; // pending spans at most

enum class FillResult : std::uint8_t {
    Nothing,  // the seed was not fillable (or already had the value); nothing changed
    Painted,  // the area was filled
    Overflow, // the span stack would have overflowed; the plane is as before
};

// Reused buffers; painted receives the plane positions (x * 688 + y) that changed, in
// painting order, so a caller can recolour its pictures there.
struct FillScratch {
    std::vector<std::uint32_t> painted;
    std::vector<std::int32_t> spans; // four values per pending span: first x, last x, y, dy
};

// Fills the area of the plane around (x, y) whose values equal the seed's with value.
// Unless forced, only seeds of 0..98 (unfilled or filled inside area) are filled.
// Positions outside the face count as not having the seed's value.
FillResult fillRegion(std::int16_t* plane, int x, int y, std::int16_t value, bool forced,
                      FillScratch& scratch);
FillResult fillRegion(std::int16_t* plane, int x, int y, std::int16_t value, bool forced);

} // namespace material
