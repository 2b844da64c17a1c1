// The seventy accessories, each drawn by one function from a set of anchors (where her
// head, eyes, mouth, neck, chest, waist, hands, legs and feet are). The try-on layers
// call it with a character's anchors, the accessory screen's preview sprites with the
// flat body's and with small display spots around it, so both show the same drawing.
#pragma once

#include "datagen/vector_draw.h"

#include <array>
#include <functional>
#include <vector>

namespace datagen::cast {

constexpr int kAccessoryCount = 70;

// The body part an accessory is worn on (slot order of the accessory screen).
enum class BodyPart : int { Head, Eyes, Mouth, Neck, Chest, Hip, Other };
BodyPart bodyPartOf(int accessory); // 1..70

// Where in the figure's layer order a piece is drawn.
enum class Stage : int {
    Behind, // before the hair behind the body (front view: wings, tails, a parasol's canopy)
    Legs,   // over the skin and under the shoes and garments (socks)
    Worn,   // after the garments, under the hair that falls in front
    Top,    // after everything (hats, hair ornaments)
};
constexpr int kStages = 4;

struct Anchors {
    bool back = false;      // seen from behind
    float side = 1;         // x direction of her left side: +1 front view, -1 back view
    float centre = 512;     // the centre line
    paint::Pt skull;        // centre of the skull's circle
    float skullR = 40;      // its radius (the hair reaches a little beyond)
    float hairTop = 0;      // row of the top of her hair
    paint::Pt eyes;         // between the eyes
    float eyeDx = 18;       // from there to each eye's centre
    float eyeH = 20;        // height of an open eye
    paint::Pt mouth;        // middle of the mouth
    float faceW = 36;       // half width of the face at the cheekbones
    float chin = 150;       // row of the chin
    paint::Pt neck;         // the centre of the neck's base (where a collar sits)
    float neckW = 14;       // half width of the neck
    float shoulderW = 60;   // from the centre line to each shoulder point
    float shoulderY = 190;  // row of the shoulder points
    paint::Pt chest;        // the bust line at the centre
    float chestW = 50;      // half width there
    paint::Pt waist;        // the waist at the centre
    float waistW = 40;      // half width there
    paint::Pt hip;          // the widest part of the hips at the centre
    float hipW = 55;        // half width there
    paint::Pt grip[2];      // middle of each closed hand: 0 her right, 1 her left
    paint::Pt wrist[2];     // middle of each wrist
    paint::Pt forearm[2];   // unit direction from elbow to wrist
    float wristW = 9;       // half width of a wrist
    paint::Pt knee[2], ankle[2]; // leg centres (0 her right leg)
    float kneeW = 14, ankleW = 8;
    paint::Pt foot[2];      // middle of each shoe's sole
    // Coverage 0..1 of her skin at a view point, for socks and gloves that must keep to
    // her outline; empty for the preview, whose flat body has straight legs and no hands.
    std::function<float(float, float)> skin;
};

// One accessory drawn at some anchors: a colour and coverage per pixel (premultiplied),
// per stage, over a window of the picture.
struct AccessoryPaint {
    struct Layer {
        int x0 = 0, y0 = 0, width = 0, height = 0;
        std::vector<float> r, g, b, a; // premultiplied, width x height, row 0 first
        bool empty() const { return width == 0; }
    };
    std::array<Layer, kStages> stages;
};

// Draws accessory n (1..70). `preview` marks the display drawing of the accessory
// screen: a few parts that only make sense on a figure are left out there, a few that
// only make sense on display (a beauty mark's card) are added. `clip` limits the
// window (the view, or the preview's 344 x 344).
AccessoryPaint drawAccessory(int n, const Anchors& a, bool preview, int clipWidth, int clipHeight);

// True when the accessory draws anything from that side.
bool accessoryShowsFrom(int n, bool back);

} // namespace datagen::cast
