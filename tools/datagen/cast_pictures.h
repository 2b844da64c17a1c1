// Pictures of the cast made from the cast's own data sets: each character's front view
// composed through the try-on build, her standing figure and her portraits cut from it,
// so that they follow whatever the character generator draws.
#pragma once

#include "datagen/generators.h"
#include "datagen/vector_draw.h"
#include "tryon/build.h"

#include <string>
#include <vector>

namespace datagen {

// One character's front view, 1024 x 768, composed on black and on white: colour
// premultiplied by coverage, and the coverage (0..1).
struct CastView {
    int number = 0;                 // 1..5
    float headTop = 40, chin = 150; // view rows of her skull top and her chin
    paint::Rgb accent{};            // her ribbon colour, for the portrait's backdrop
    std::vector<paint::Rgb> colour;
    std::vector<float> coverage;
};

// The shown front view of one try-on build of character n on a plain ground (the
// request's data folder, expression and overlays as given).
bool buildFrontView(const tryon::BuildRequest& base, int n, raster::Colour ground, std::vector<raster::Colour>& out);

// The premultiplied colour and coverage of a box of view pixels [x0, x1) x [y0, y1).
struct Sample {
    paint::Rgb colour{};
    float coverage = 0;
};
Sample sampleBox(const CastView& v, float x0, float y0, float x1, float y1);

// Composes the five characters from the data sets the cast wrote into c.out.
bool composeCastViews(const Context& c, std::vector<CastView>& out, std::string& error);

// A size x size portrait, row by row: her head and shoulders over a soft backdrop of
// her accent colour, area-sampled from the view and lightly sharpened.
std::vector<paint::Rgb> castPortrait(const CastView& v, int size);

} // namespace datagen
