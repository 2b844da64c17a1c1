// The garment frames of a character: for each base garment (and the dark frames of the
// insides seen through sheer cloth) a body map of the view, with the garment's area, its
// shading levels and marker lines where two parts of the garment touch, and the fitting
// grid that carries every node of the flat template onto that area.
#pragma once

#include "datagen/cast/character.h"
#include "tryon/body_data.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datagen::cast {

constexpr int kBaseGarments = 12;
constexpr int kDarkFrameOffset = 50; // body frame 50 + g: the inside of garment g seen through it
constexpr int kTemplatePixels = 688;

// A template shape as the frames need it: the plane (99 outline, 0 inside, 100 outside,
// column by column) and, per pixel, the direction of the nearest outline.
struct TemplateInfo {
    int shape = 0;                   // 1..7
    std::vector<std::int16_t> plane; // 688 x 688, column by column
    std::vector<float> outlineDx;    // per pixel (row by row): the nearest outline's direction,
    std::vector<float> outlineDy;    // (0, 0) farther than a grid cell from the outline
};

bool loadTemplates(const std::filesystem::path& dataDir, std::array<TemplateInfo, 7>& out,
                   std::string& error);
inline bool insideTemplate(const TemplateInfo& t, int x, int y)
{
    return x >= 0 && y >= 0 && x < kTemplatePixels && y < kTemplatePixels &&
           t.plane[std::size_t(x) * kTemplatePixels + std::size_t(y)] < 100;
}

// The template shapes and, for the loose garments of the bodysuit template, the warp of
// the flat face onto the garment's own roomier shape.
struct GarmentShapes {
    std::array<TemplateInfo, 7> templates;           // shapes 1..7
    std::array<WarpLattice, kBaseGarments + 1> ease; // by garment; empty (no columns) for none
};
GarmentShapes makeGarmentShapes(const BodyProportions& shared, std::array<TemplateInfo, 7> templates);

// Garments whose insides show through: they get a dark frame (50 + g) as well.
bool hasDarkFrame(int garment);

// A body map as the loader leaves it (row by row, 0x9000 outside, 0x8FFF marker, else
// the level) and the fitting grid of the same frame.
struct Frame {
    int number = 0;                 // the body frame (g, or 50 + g)
    std::vector<std::uint16_t> map; // kViewW x kViewH
    tryon::FittingGrid grid;
};

// Frame of garment g (1..12) for the view (0 front, 1 back); dark selects frame 50 + g.
Frame buildFrame(const Body& body, const GarmentShapes& shapes, int garment, int view, bool dark);

// The grid in the text form of the source data sets.
std::string gridText(const tryon::FittingGrid& grid);

} // namespace datagen::cast
