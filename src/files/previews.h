// Where each kind's 84 x 84 preview comes from: the shrunk editor preview of
// garment and accessory files, the first garment's preview (or the default
// icon) with the edit mark for animation edit files, the first frame with the
// play mark for play files, and the shrunk picture for bitmaps.
#pragma once

#include "anim/animation_rows.h"
#include "raster/bmp.h"
#include "raster/surface.h"

#include <filesystem>

namespace files {

// The 336 x 336 square at (4, 4) of the garment editor's 344 x 344 preview area
// of the pixel surface, shrunk by 4 with block averages.
void previewFromEditorArea(const raster::Surface& pixel, raster::Surface& preview84);

// A picture shrunk as the browser shows it: a 1024 x 768 screenshot by 8 from
// its 672 x 672 square at (176, 48); any other size centred on black in a 1024
// x 768 field, the centred square of side 84 f shrunk by f (previewFactor).
void previewFromPicture(const raster::Image& picture, raster::Surface& preview84);

// The preview of an animation edit file: the preview of the garment file the
// first ordinary row names, read from the animation folder, or the default icon
// of the parts picture when there is none (no row, "-", a missing or broken
// file); then the edit mark stamped at (2, 58).
void animationEditPreview(const anim::AnimationEdit& edit, const std::filesystem::path& folder,
                          const raster::Surface& parts, raster::Surface& preview84);
// The preview of a play file: its first frame picture previewed as a picture
// (black when it cannot be read), then the play mark.
void animationPlayPreview(const std::filesystem::path& firstFrame, const raster::Surface& parts,
                          raster::Surface& preview84);

} // namespace files
