// Loading pictures onto surfaces (whole screen, sized, centred, into the pixel
// surface), saving a surface region, and composing sprite parts from picture sheets.
#pragma once

#include "raster/bmp.h"
#include "raster/surfaces.h"

#include <filesystem>
#include <string>
#include <vector>

namespace raster {

// Copies the top-left width x height pixels of the picture to (0, 0) of the target.
// Pixels outside the picture keep their old values. A failed read copies nothing.
BmpError loadPicture(const std::filesystem::path& path, Surface& target, int width = kScreenWidth,
                     int height = kScreenHeight);

// Fills the target's 1024 x 768 with black and centres the picture: a larger picture
// shows its middle, a smaller one sits at ((1024 - w) / 2, (768 - h) / 2).
BmpError loadPictureCentred(const std::filesystem::path& path, Surface& target);

// Reads the picture to (0, 0) of the pixel surface; width and height are the part
// that fits (at most 1024 x 768).
BmpError loadIntoPixelSurface(const std::filesystem::path& path, Surface& pixel, int& width, int& height);

// Writes (0, 0, width, height) of the source; only names ending in ".bmp" (any case)
// have an encoder, others give Unsupported and write nothing.
BmpError saveSurfaceRegion(int width, int height, const Surface& src, const std::filesystem::path& path);

// Picture sheets: a composition line is groups of eight numbers (sheet, mirror,
// source x, y, width, height, destination x, y). Sheets "bgNN.dat" are loaded into
// work surface B only when the sheet number changes.
struct SheetState {
    int rememberedSheet = -1; // sheet now in work surface B, -1 none
};

// Reads "tcNN.dat": every non-empty line, in order. Forgets the remembered sheet.
bool loadCompositionFile(const std::filesystem::path& dataDir, int number, std::vector<std::string>& lines,
                         SheetState& state);
// Draws the parts of one line onto the screen surface: key colour (0, 255, 255) is
// transparent, (0, g, 255) darkens the destination to g / 255.
void composeLine(Surfaces& s, SheetState& state, const std::filesystem::path& dataDir, const std::string& line);

} // namespace raster
