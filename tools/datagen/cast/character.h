// The parametric description of the five characters (data/cast/characters.txt) and the
// geometry built from it: the body outline in the view, its landmarks, the warp from the
// flat garment face onto the body, and the head.
#pragma once

#include "datagen/body_proportions.h"
#include "datagen/cast/warp.h"
#include "wardrobe/makeup.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace datagen::cast {

constexpr int kCastSize = 5;
constexpr float kCentreX = 512; // the view column of the figure's centre line

// One character's entries: "key value value ..." lines between "character N" and "end".
struct CharacterParams {
    int number = 0;                                    // 1..5
    std::string name;                                  // for comments in the generated script
    std::map<std::string, std::vector<double>> values; // every other key
};

bool readCharacters(const std::filesystem::path& file, std::vector<CharacterParams>& out, std::string& error);

// What every build of the cast starts from: the characters, the body proportions they
// share and their default makeup, read from the data sources folder `source`.
struct CastSources {
    std::vector<CharacterParams> characters;
    BodyProportions shared;
    wardrobe::CastMakeup makeup;
};
bool readCastSources(const std::filesystem::path& source, CastSources& out, std::string& error);
double param(const CharacterParams& c, const std::string& key, double fallback, std::size_t index = 0);
bool hasParam(const CharacterParams& c, const std::string& key);
// A colour given as "key red green blue", or the fallback.
paint::Rgb colourParam(const CharacterParams& c, const std::string& key, paint::Rgb fallback);

// A point of the right half of the body outline: where it lies in the view and, for
// points on the flat body of the templates, where it lies on the face (template pixels).
struct ChainPoint {
    Pt view;             // view pixels
    Pt face;             // template pixels (valid when onFace)
    bool onFace = false; // a point of the template's body outline
    bool corner = false; // the outline turns sharply here
};

struct Body {
    std::map<std::string, Pt> landmarks;         // view positions of the shared landmarks (right half)
    std::vector<ChainPoint> chain;               // right half from under the jaw to the crotch
    Contour outline;                             // the whole torso, arms and legs (both halves), smooth
    std::vector<Pt> rightSide;                   // the smooth right half of the outline (jaw to crotch)
    std::vector<int> rightMarks;                 // index into rightSide of each chain point
    Warp warp;                                   // template pixels to view pixels
    WarpLattice lattice;                         // the warp sampled over the face and around it
    float headTop = 40, chin = 150;              // view rows of the skull's top and the chin
    float soles = 740;                           // view row of the soles
    std::vector<std::pair<float, float>> levels; // grid row (units) against view row, ascending
};

// The view row of grid row `units` of the face (by the character's levels).
float levelRow(const Body& b, float units);
// Builds the body of a character from its parameters and the shared proportions.
Body buildBody(const CharacterParams& c, const BodyProportions& shared);
// Template pixel (u, v) on the face to view pixel, through the character's warp.
Pt faceToView(const Body& b, Pt face);

} // namespace datagen::cast
