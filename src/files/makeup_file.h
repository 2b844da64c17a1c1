// Makeup files (.skn, 360 bytes): the header, whose value has bit j set when
// record 5 + j is in use, and the eight 44-byte makeup records. No preview is
// stored; the browser shows a picture of the made-up colours drawn from the
// records.
#pragma once

#include "files/file_messages.h"
#include "raster/surface.h"
#include "wardrobe/makeup.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace files {

constexpr std::size_t kMakeupFileBytes = 360;

int makeupHeaderValue(const wardrobe::MakeupSet& set);

std::string encodeMakeupFile(const wardrobe::MakeupSet& set);
// Exact length, magic, and every record within the ranges the makeup model
// holds.
FileResult decodeMakeupFile(std::string_view bytes, wardrobe::MakeupSet& out);

FileResult writeMakeupFile(const std::filesystem::path& path, const wardrobe::MakeupSet& set);
FileResult readMakeupFile(const std::filesystem::path& path, wardrobe::MakeupSet& out);

// The 84 x 84 picture the browser shows for a makeup file: a band per region
// shading from dark to light through its colours (unused regions in a muted
// grey).
void drawMakeupPreview(const wardrobe::MakeupSet& set, raster::Surface& preview84);

} // namespace files
