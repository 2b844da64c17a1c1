// Shared set-up of the try-on tests: a temporary data folder of its own per test, and
// writers for the fixture files a data set holds (pictures, scripts, raw bytes).
#pragma once

#include "raster/bmp.h"
#include "temp_folder.h"
#include "tryon/body_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tryontest {

using raster::Colour;
using raster::rgb;

// Pictures are built in memory and written, like text and raw bytes, to whatever path a test
// passes, for instance one below set(n). The three writers create the parent folders themselves,
// so a test can call them in any order.
inline raster::Image solidImage(int width, int height, Colour c)
{
    raster::Image im;
    im.width = width;
    im.height = height;
    im.pixels.assign(std::size_t(width) * std::size_t(height), c);
    return im;
}

// The ASSERT needs a void function and on failure leaves only this helper; the calling test runs
// on.
inline void writeImage(const std::filesystem::path& file, const raster::Image& im)
{
    raster::Surface s = raster::makeSurface(im.width, im.height);
    // Pixels are stored row by row: at width 4, (1, 2) is entry 2 * 4 + 1 = 9.
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            raster::writePixel(s, x, y, im.pixels[std::size_t(y) * std::size_t(im.width) + std::size_t(x)]);
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(raster::writeBmpFile(file, s, im.width, im.height), raster::BmpError::None) << file;
}

inline void writeText(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps "\n" as one byte on Windows too; the temporary stream closes at the end of
    // the statement.
    std::ofstream(file, std::ios::binary) << text;
}

inline void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct DataDirTest : ::testing::Test {
    TempFolder folder{"tryon"};
    // Must stay declared after folder, since members are initialised in declaration order.
    std::filesystem::path dir = folder.path;

    std::filesystem::path set(int n) const { return tryon::dataSetFolder(dir, n, false); }
};

} // namespace tryontest
