// How a material becomes pixels: the sample (colour, opacity, brightness) of a material
// at a face position, drawn from the texture store by orientation and format, the
// material colour over a base pixel, and the square swatches of the material screens.
#pragma once

#include "material/material.h"
#include "material/texture_store.h"
#include "raster/surface.h"

namespace material {

// What a material gives at one position.
struct MaterialSample {
    raster::Colour colour = 0; // C
    int opacity = 100;         // A, percent 0..100
    int brightness = 50;       // B, percent 0..100, for the try-on's shading
};

// The background a swatch is drawn over: a square of a picture, tiled, enlarged.
struct SwatchBackground {
    const raster::Surface* picture = nullptr; // nullptr: white
    raster::Rect tile{};                      // the square that repeats
    int zoom = 1;                             // each picture pixel covers zoom x zoom
};

// A material record made ready for many samples: its texture looked up and its
// values clamped once.
struct PreparedMaterial {
    const std::uint8_t* bytes = nullptr; // the texture's pixels; null: the plain colour 1
    int width = 0, height = 0, pixelBytes = 1, low = 0, high = 255;
    std::uint64_t widthInverse = 0, heightInverse = 0;
    int orientation = 0, format = 0;
    raster::Colour colour1 = 0, colour2 = 0;
    int opacity1 = 100, opacity2 = 100, brightness1 = 50, brightness2 = 50;
};
PreparedMaterial prepareMaterial(const TextureStore* s, const MaterialRecord& r);
// materialColour and sampleMaterial of the prepared record.
raster::Colour preparedColour(const PreparedMaterial& m, int x, int y, raster::Colour base);
MaterialSample preparedSample(const PreparedMaterial& m, int x, int y);

// The sample of material r at face position (x, y). Values out of range on the record
// are clamped; a textured kind whose texture is absent gives colour 1 like a plain kind.
MaterialSample sampleMaterial(const TextureStore* s, const MaterialRecord& r, int x, int y);
// Material r over base at (x, y): C where A is 100, otherwise base and C mixed by A.
raster::Colour materialColour(const TextureStore* s, const MaterialRecord& r, int x, int y,
                              raster::Colour base);
// Draws the size x size swatch of r into dst at (0, 0), column c and row r showing the
// sample at (c, r) over the background.
void drawSwatch(const TextureStore* s, const MaterialRecord& r, int size, const SwatchBackground& bg,
                raster::Surface& dst);

} // namespace material
