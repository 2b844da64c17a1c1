// Hair: the five styles of the cast, each built from tapered locks around the skull, in
// two layers per view (behind the body and over the garments), with their grey levels
// for makeup region 2, strand lines, the outline, ribbons and clips, and the shadow the
// fringe casts on the face.
#pragma once

#include "datagen/cast/figure.h"

namespace datagen::cast {

struct HairLayer {
    GreyLayer fill;      // region 2 levels and strength
    ShadeLayer strands;  // mode 6: lines between the locks
    ColourLayer outline; // mode 1: the outline in the hair's line colour
    ColourLayer ties;    // mode 1: ribbons, clips (drawn over the hair)
};

struct HairArt {
    HairLayer behind; // drawn before the body
    HairLayer over;   // drawn after the garments
    Plane faceShadow; // where the front hair shades the face (0..1)
    Plane overCover;  // coverage of `over` (the brows are lighter beneath it)
};

// lineColour is the colour of the hair's outline (a dark tone of her hair).
HairArt drawHair(const Figure& f, paint::Rgb lineColour);

} // namespace datagen::cast
