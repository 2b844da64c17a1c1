// The packed form of body data: run-length layer files with their 16-byte header, the
// packed fitting grid, and the packer that turns a source-form data set into a packed one
// (cropped to the drawn pixels, so the build reads far less). The reader validates the
// whole stream before anything is drawn from it.
#pragma once

#include "raster/bmp.h"
#include "tryon/body_data.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tryon {

constexpr int kPackedHeaderBytes = 16;
constexpr int kPackedCodes = 7;

// Entry sizes of format codes 0..6.
constexpr int kEntrySize[kPackedCodes] = {3, 1, 1, 1, 2, 3, 4};

struct PackedLayer {
    int code = 0;                    // format code 0..6
    int left = 0, top = 0;           // position in the view
    int width = 0, height = 0;       // 1..1024 x 1..768
    int entrySize = 0;               // bytes per entry
    std::vector<std::uint8_t> bytes; // the whole file; runs start at kPackedHeaderBytes
};

// Checks the header and that the runs cover the picture without passing its end.
LoadResult parsePackedLayer(std::vector<std::uint8_t> bytes, PackedLayer& out);
LoadResult readPackedLayer(const std::filesystem::path& file, PackedLayer& out);

// Calls f(pixelIndex, entries, count) for every run of a validated layer; entries holds
// count x entrySize bytes.
template <class F> void forEachPackedRun(const PackedLayer& layer, F&& f)
{
    const std::uint8_t* p = layer.bytes.data() + kPackedHeaderBytes;
    const std::uint8_t* end = layer.bytes.data() + layer.bytes.size();
    const long total = long(layer.width) * layer.height;
    long i = 0;
    while (i < total && p < end) {
        i += *p++;
        if (i >= total || p >= end)
            return;
        const int run = *p++;
        if (run > 0)
            f(i, p, run);
        p += std::size_t(run) * std::size_t(layer.entrySize);
        i += run;
    }
}

// One pixel to pack: present or skipped, and its entry bytes.
struct PackPixel {
    bool present = false;
    std::uint8_t bytes[4] = {};
};

// Header and runs for a width x height block of pixels placed at (left, top), cropped
// to its present pixels (an empty block becomes one skipped pixel).
std::vector<std::uint8_t> packPixels(int code, int left, int top, int width, int height,
                                     const std::vector<PackPixel>& pixels);
// A layer picture as a line of that mode would draw it; strength is the strength picture
// (mode 1 only; nullptr draws nothing, as in the source form).
std::vector<std::uint8_t> packLayerPicture(const raster::Image& colour, const raster::Image* strength,
                                           int mode, int left, int top);
std::vector<std::uint8_t> packBodyMap(const raster::Image& picture, int left, int top);
std::vector<std::uint8_t> packGrid(const FittingGrid& grid);

// Writes the packed form of one source data set folder into another folder: the script,
// one packed file per picture the script names (missing pictures are left out, as the
// build treats them as empty) and the grids of P lines. Fails on a picture number used
// with two different positions or modes, which the packed form cannot represent.
bool packDataSet(const std::filesystem::path& sourceFolder, const std::filesystem::path& packedFolder,
                 std::string& error);

} // namespace tryon
