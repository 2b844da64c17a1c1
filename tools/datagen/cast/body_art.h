// The body of a figure: skin (a grey layer of makeup region 1), its line art and soft
// shadows, the camisole and shorts every character wears under her garments, her shoes,
// the natural blush, and the tan for makeup region 6.
#pragma once

#include "datagen/cast/figure.h"

namespace datagen::cast {

struct BodyArt {
    Plane skin = makePlane(0);  // coverage of all the skin drawn
    Plane face = makePlane(0);  // coverage of the face and skull
    GreyLayer skinLayer;        // region 1 levels
    GreyLayer tan;              // region 6: the skin outside the swimsuit lines
    ColourLayer outline;        // mode 1: the outline of the body in the skin's line colour
    ShadeLayer lines;           // mode 6: inner lines (collarbones, knees, fingers)
    ColourLayer inner;          // camisole and shorts
    ShadeLayer innerLines;      // their line art
    ColourLayer shoes;          // shoes
    Plane blush = makePlane(0); // mode 4 strength: the natural colour of the cheeks
};

// Draws the body of the figure's view. Hair shadows are added to skinLayer afterwards.
BodyArt drawBody(const Figure& f, paint::Rgb lineColour);

// A point of the flat face in grid units from the centre line (dx) and the top (units),
// as a template pixel.
inline Pt facePx(float dx, float units) { return {344 + dx * 8, units * 8}; }
// The outline of a shape given by its right half in grid units, mirrored, in the view.
Contour mirroredFaceShape(const Body& body, const std::vector<Pt>& rightHalfUnits);

} // namespace datagen::cast
