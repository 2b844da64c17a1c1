// Makeup of the figure: the eight region records of a character, the tone curves that
// turn a grey level of the layer pictures into a colour (ToneCurve, MakeupColour), the
// 44-byte record layout of makeup files, and the cast's default records.
#pragma once

#include "raster/surface.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace wardrobe {

constexpr int kMakeupRegions = 8; // 1 skin, 2 hair, 3 pupils, 4 whites, 5 spare, 6 tan, 7 shadow, 8 lips
constexpr int kCastSize = 5;
constexpr int kMakeupRecordBytes = 44;

// Kinds of a tone curve; any other value leaves the level unchanged.
enum CurveKind : std::int16_t { kCurveBow = 1, kCurveS1 = 2, kCurveS2 = 3, kCurveCrank = 4, kCurveSteps = 5 };

struct MakeupCurve {
    std::int16_t kind = kCurveBow; // CurveKind
    std::int16_t degree = 0;       // -5..5 (other values are held at the ends)
    std::int16_t degree2 = 0;      // second degree: the crank's height (S-curves use degree for both halves)
    std::int16_t centreX = 5;      // tenths 0..10
    std::int16_t centreY = 5;      // tenths 0..10
};

struct MakeupRecord {
    std::uint8_t enabled = 0;  // nonzero: the region is made up (layer condition S)
    std::uint8_t spare = 0;    // kept as read, not used by the colour
    std::int16_t hueBase = 0;  // 0..240, the hue at curve output 255
    std::int16_t hueRange = 0; // added (scaled) towards curve output 0
    MakeupCurve hueCurve;
    std::int16_t lumUpper = 255; // luminance 0..255 at curve output 255
    std::int16_t lumLower = 0;   // luminance 0..255 at curve output 0
    MakeupCurve lumCurve;
    std::int16_t satUpper = 0; // saturation 0..255 at curve output 255
    std::int16_t satLower = 0; // saturation 0..255 at curve output 0
    MakeupCurve satCurve;
};

using MakeupSet = std::array<MakeupRecord, kMakeupRegions>; // one character, regions in order
using CastMakeup = std::array<MakeupSet, kCastSize>;        // characters 1..5

// The bow of degree k (|k| held at 5) of v over 0..m: k > 0 bends below the diagonal,
// k < 0 above it, 0 is the identity. v is held in 0..m.
double toneGamma(double v, double m, int degree);

// Curve output 0..255 for a level 0..255.
int toneCurve(int level, const MakeupCurve& curve);

// The region's colour at a grey level 0..255.
raster::Colour makeupColour(int level, const MakeupRecord& record);

// The 256 colours of a region, one per level (what the makeup blend modes look up).
void fillMakeupTable(const MakeupRecord& record, raster::Colour table[256]);

// The 44-byte file layout (little-endian words). Decoding holds every field to its range
// (hue base 0..240, limits 0..255, degrees -5..5, centres 0..10) so that a record from a
// user file is safe to compute with; encoding writes the record unchanged.
MakeupRecord decodeMakeupRecord(const std::uint8_t* bytes);
void encodeMakeupRecord(const MakeupRecord& record, std::uint8_t* bytes);

// The cast's defaults from data/cast/makeup_defaults.txt (copied into dat/ as
// makeup_defaults.txt). Every record of every character must be present exactly once.
bool readMakeupDefaults(const std::filesystem::path& file, CastMakeup& out, std::string& error);

} // namespace wardrobe
