// A character's front view as a data set of its own, dressed in clothes drawn straight
// into the view instead of the garment frames: the story's sprites are built from it
// through the try-on build, so they carry the same face, hair and makeup as her figure.
#pragma once

#include "datagen/cast/body_art.h"
#include "datagen/cast/figure.h"
#include "wardrobe/makeup.h"

#include <filesystem>
#include <functional>
#include <string>

namespace datagen::cast {

struct DressArt {
    // Draws her clothes (colour layer, over the body drawn as `body`) and their line art
    // (shading layer).
    std::function<void(const Figure&, const BodyArt& body, ColourLayer&, ShadeLayer&)> draw;
};

// Writes the source form of the set (layer script and pictures) into `folder`.
bool writeDressedFront(const CharacterParams& c, const BodyProportions& shared, const wardrobe::MakeupSet& makeup,
                       const std::filesystem::path& folder, const DressArt& dress, std::string& error);

} // namespace datagen::cast
