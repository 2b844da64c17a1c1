// The everyday clothes each character wears in the story: a top and a skirt or shorts
// drawn on the flat body and carried through her warp, shaded in fixed colours, with
// their seams and folds as line art. Her arms and hands stay in front of them.
#pragma once

#include "datagen/cast/dressed_set.h"

namespace datagen::cast {

// The outfit of character n (1..5).
DressArt storyOutfit(int character);

// The arm angle (degrees from the vertical) of the story's relaxed standing pose.
constexpr float kStoryArmAngle = 7;

} // namespace datagen::cast
