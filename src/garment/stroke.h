// What the drawing tools hand to the garment model: strokes of element kinds between
// two face points, and the ordered pixel path each kind traces. Decorations, shapes
// and patterns produce strokes; the model clips them at the outline and appends them.
#pragma once

#include "raster/surface.h"

#include <cstdint>
#include <vector>

namespace garment {

constexpr int kFaceSize = 688;

enum ElementKind : std::int16_t {
    kLine = 1,
    kEllipse = 2,
    kHalfEllipseFlat = 3,  // half ellipse, flat side horizontal
    kHalfEllipseSide = 4,  // half ellipse, flat side vertical
    kArc1 = 5,
    kArc2 = 6,
    kEllipsePiece = 14,    // an ellipse that crossed the garment outline
};

struct Stroke {
    std::int16_t kind = kLine;
    std::int16_t group = 0; // 0 single; strokes made as one figure share a number
    raster::Point start;    // the drag that defines the geometry
    raster::Point end;
    bool partial = false;   // only path indices pieceFrom..pieceTo (inclusive) belong to it
    int pieceFrom = 0;
    int pieceTo = 0;
};

// The ordered pixel path of an element of the kind dragged from start to end.
void tracePath(int kind, raster::Point start, raster::Point end, std::vector<raster::Point>& out);

} // namespace garment
