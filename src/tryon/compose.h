// Figure composition: the blend modes of M, F and A layers, laying a source-form picture
// or a packed layer into a view picture with clipping and the party offset, and laying
// backgrounds. Garment (P) layers are painted by the fitting instead.
#pragma once

#include "raster/bmp.h"
#include "tryon/body_data.h"

#include <cstdint>

namespace tryon {

struct PackedLayer;

// Blend modes: the first number of an M, F or A layer line. A drawn pixel gives a colour c
// and a strength s; the view pixel v becomes c when s is 255, else (c x s + v x (255 - s))
// / 255 per channel. R, G, B are the source picture's pixel; a packed entry holds bytes 1
// to 4 instead. Modes not named here draw nothing.
enum BlendMode : int {
    kBlendOpaque = 0,          // the layer colour, opaque
    kBlendStrength = 1,        // the layer colour at the strength picture's value (packed: byte 4)
    kBlendBlack = 2,           // black at strength R (packed: byte 1)
    kBlendWhite = 3,           // white at strength R
    kBlendPink = 4,            // (255, 96, 96) at strength R
    kBlendRed = 5,             // (200, 20, 16) at strength R
    kBlendShade = 6,           // the view pixel shaded by level R (packed: byte 1), opaque
    kBlendShadeHalf = 7,       // the view pixel shaded by level 128 - R / 2, opaque
    kBlendMakeupFirst = 11,    // 11..18: the makeup colour of region mode - 10 at level G
    kBlendMakeupLast = 18,     //   (packed: byte 1), opaque
    kBlendMakeupMixFirst = 21, // 21..28: the makeup colour of region mode - 20 at level G
    kBlendMakeupMixLast = 28,  //   (packed: byte 1) at strength R (packed: byte 2)
    kBlendFadeFirst = 30,      // 30..39: the layer colour at strength (mode - 30) x 255 / 10
    kBlendFadeLast = 39,
};

// The bytes of one pixel as the packed form holds them; a source pixel is turned into the
// same bytes first, so that both forms go through one blend.
struct LayerEntry {
    std::uint8_t b1 = 0, b2 = 0, b3 = 0, b4 = 0;
};

constexpr raster::Colour kSkipColour = raster::rgb(0, 0, 255); // pure blue: never drawn

bool isDrawableMode(int mode);
// Entry of a source pixel for a mode; strength is the alpha map value (kBlendStrength only).
LayerEntry sourceEntry(int mode, raster::Colour pixel, std::uint8_t strength);
// The packed format code whose entries hold what a mode reads; -1 for modes that draw nothing.
int packedCodeForMode(int mode);

// A view picture and what the blend modes read besides the layer.
struct ComposeTarget {
    raster::Colour* view = nullptr;                      // 1024 x 768, row by row
    const raster::Colour (*makeupTables)[256] = nullptr; // 8 regions x 256 levels
    int partyOffset = 0;                                 // added to every layer column
};

// One pixel of a mode: the new value of view pixel v.
raster::Colour blendEntry(int mode, const LayerEntry& e, raster::Colour v,
                          const raster::Colour (*tables)[256]);

// Lays a picture (its top-left 1024 x 768 at most) at (left + party offset, top).
// alphaMap (1024 x 768, picture coordinates) is read by kBlendStrength only; nullptr reads as 0.
void drawSourceLayer(ComposeTarget& t, int mode, const raster::Image& picture, const std::uint8_t* alphaMap,
                     int left, int top);
// Lays a validated packed layer at its header's position plus the party offset.
void drawPackedLayer(ComposeTarget& t, int mode, const PackedLayer& layer);
// A background: kBlendOpaque at (0, 0) without party offset.
void drawBackground(raster::Colour* view, const raster::Image& picture);

} // namespace tryon
