// One view of one character being drawn: her body and head geometry, the layers made so
// far (each a picture of the data set with its blend mode and conditions), and the
// encodings of grey, shading and colour layers into the pictures of the data set.
#pragma once

#include "datagen/cast/character.h"
#include "raster/surface.h"

#include <string>
#include <vector>

namespace datagen::cast {

// The head in the view. Eye 0 is on the viewer's left, eye 1 on the right.
struct Head {
    float top = 40, chin = 150, height = 110; // skull top, chin, their distance
    float faceW = 40;                         // half width of the face at the cheekbones
    Pt skull;                                 // centre of the skull's circle
    float skullR = 50;                        // its radius
    Contour face;                             // skin outline of the face and skull
    Pt eye[2];                                // centres of the open eyes
    float eyeW = 12, eyeH = 22;               // half width and height of an open eye
    float browY = 0;                          // row of the brows' middle
    float noseY = 0, mouthY = 0, mouthW = 7;  // rows of the nose and mouth, mouth half width
};

// A picture of the data set: placed at (left, top) of the view; pure blue is "not drawn".
struct Picture {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<raster::Colour> pixels; // width x height, row 0 first
};

// One line of the layer script with its pictures.
struct Layer {
    char kind = 'M';        // M (body and makeup), F (face) or P (garment frame)
    int mode = 0;           // blend mode (M, F) or base garment (P)
    int number = 0;         // picture number (M, F) or body frame (P)
    std::string conditions; // ",F0:3"-style suffix, empty for none
    std::string note;       // what the line draws, written as a comment above it
    Picture colour;         // the colour picture (the body map for P)
    Picture strength;       // the strength picture (mode 1 only)
};

struct Figure {
    const CharacterParams* params = nullptr;
    int view = 0; // 0 front, 1 back
    Body body;
    Head head;
};

Head buildHead(const CharacterParams& c, const Body& body);
// A contour of face (template pixel) points carried into the view, densified first.
Contour mapFaceContour(const Body& body, const Contour& faceContour, bool closed = true);
// Mirror a point or a line about the centre line (for the back view and for symmetry).
inline Pt mirrorPt(Pt p) { return {2 * kCentreX - p.x, p.y}; }

// Encodings of layers into pictures, cropped to what they draw.
Picture encodeGrey(const GreyLayer& l);   // modes 21..28: R strength, G level
Picture encodeShade(const ShadeLayer& l); // mode 6: R level
void encodeColour(const ColourLayer& l, Picture& colour, Picture& strength); // mode 1
Picture encodeStrength(const Plane& alpha);                                  // modes 2..5: R strength
bool isEmptyPicture(const Picture& p);

} // namespace datagen::cast
