// The face of a front view: eyes (whites, irises, catch-lights, lashes), brows, nose and
// mouth for each of the sixteen expressions, the makeup on them (eye shadow, lipstick),
// and the three face overlays (cheeks, tears, drool). Pictures that several expressions
// share become one layer line guarded by all their expression numbers.
#pragma once

#include "datagen/cast/figure.h"

#include <vector>

namespace datagen::cast {

constexpr int kExpressions = 16;

// One kind of face picture with the expressions it is drawn for.
struct FacePart {
    int mode = 0;             // blend mode of the line
    std::string slot;         // what it is: "whites", "iris", "lashes", ...
    std::string extra;        // further conditions (",S7", ",G2") besides the expressions
    Picture colour, strength; // the picture (strength for mode 1)
    std::vector<int> expressions;
};

struct FaceArt {
    std::vector<FacePart> underHair; // drawn before the garments, in this order
    std::vector<FacePart> overHair;  // the brows, drawn after the front hair
};

// `hairCover` is the coverage of the front hair (the brows are lighter where it lies).
FaceArt drawFace(const Figure& f, const Plane& hairCover);

// The condition text for a set of expression numbers: ",F0:2-4" (at most eight parts;
// more are split over several lines by the caller).
std::vector<std::string> expressionConditions(const std::vector<int>& expressions);

} // namespace datagen::cast
