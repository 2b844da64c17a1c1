// Template shapes and base pictures: reading and checking the template files
// ("toNN.dat"), building the template plane from an outline, and reading the base
// pictures ("bdNN.dat") into the two stage pictures.
#pragma once

#include "garment/garment.h"
#include "raster/bmp.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace garment {

constexpr int kTemplateSeedX = 344; // the fill that marks the inside of the outline starts here
constexpr int kTemplateSeedY = 229;
constexpr int kGridFirst = 1; // outline points lie on grid units 1..85 (pixels 8..680)
constexpr int kGridLast = 85;

enum class TemplateError : std::uint8_t {
    None,
    Missing,       // the file could not be read
    Malformed,     // a line is not the expected numbers, or too many points
    OffGrid,       // an outline point lies outside grid units 1..85
    SeedOnOutline, // the fill seed lies on the outline
    NotClosed,     // the inside reaches the edge of the face: the outline leaks
    Overflow,      // the inside could not be filled
};

const char* templateErrorText(TemplateError e);

std::filesystem::path templateFile(const std::filesystem::path& dataDir, int shape);
std::filesystem::path basePictureFile(const std::filesystem::path& dataDir, int shape);

// Line 1 the outline "x,y,f" groups, line 2 the reference segment, then reserved
// rectangles until an empty line. Checks the numbers, not the outline's closure.
TemplateError parseTemplate(std::string_view text, TemplateShape& out);
TemplateError loadTemplate(const std::filesystem::path& dataDir, int shape, TemplateShape& out);

// Outline pixels 99, the inside 0 (the forced fill from the seed), reserved parts of
// the outside 101, the rest 100. The plane is 688 x 688, column by column. A leaking
// or otherwise unusable outline gives an error; the plane is then undefined.
TemplateError buildTemplatePlane(const TemplateShape& shape, std::int16_t* plane);

// The outline's pixels in order (each segment by the line rule), with the seam flag of
// the segment each pixel was drawn for.
void traceOutline(const TemplateShape& shape, std::vector<raster::Point>& pixels, std::vector<int>* seams);

// Reads the 1720 x 1376 base picture: the top half becomes the drawing-stage picture
// and the bottom half the material-stage picture. The pictures must be allocated
// (Open otherwise); a picture smaller than 1720 x 1376 gives BadHeader.
raster::BmpError loadBasePictures(const std::filesystem::path& file, Pictures& pics);

// The template of shape n read from the data folder and built into the workspace's
// template plane.
TemplateError loadTemplatePlane(Workspace& w, const std::filesystem::path& dataDir, int shape);

} // namespace garment
