// Speed of the bitmap codec on screen-sized pictures: encoding and decoding a
// 1024 x 768 24-bit file in memory, and writing and reading it through a file.
#include "raster/bmp.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Builds the test picture once per benchmark, before timing starts. Its blue channel is x ^ y, so
// neighbouring pixels differ and the picture is not one flat colour.
raster::Surface screenPicture(raster::PixelFormat format)
{
    raster::Surface s = raster::makeSurface(kWidth, kHeight, format);
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* row = raster::rowBytes(s, y);
        for (int x = 0; x < kWidth; ++x) {
            raster::Colour c = raster::rgb(x, y, x ^ y);
            // The two formats differ in stride. Bgr24 packs three bytes a pixel in the order blue,
            // green, red, so pixel 10 fills bytes 30 to 32 of its row.
            if (format == raster::PixelFormat::Bgr24) {
                row[3 * x] = std::uint8_t(raster::blue(c));
                row[3 * x + 1] = std::uint8_t(raster::green(c));
                row[3 * x + 2] = std::uint8_t(raster::red(c));
            } else {
                // The row is a plain byte pointer, so the colour goes in by memcpy instead of
                // through a cast pointer. The step of 4 relies on Colour being four bytes wide.
                std::memcpy(row + 4 * x, &c, sizeof c);
            }
        }
    }
    return s;
}

// A folder of its own under the system temporary folder, removed afterwards.
struct TempFolder {
    std::filesystem::path path;
    TempFolder()
    {
        std::random_device rd;
        // The random number keeps runs that overlap in time from sharing a folder.
        path = std::filesystem::temp_directory_path() / ("qx-bmp-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

void encodeScreen(benchmark::State& state, raster::PixelFormat format)
{
    raster::Surface s = screenPicture(format);
    for (auto _ : state) {
        // The result vector is created and freed inside the loop, so its allocation is part of the
        // measured time.
        std::vector<std::uint8_t> bytes = raster::encodeBmp24(s, kWidth, kHeight);
        benchmark::DoNotOptimize(bytes.data());
    }
    // Counts three bytes a pixel for both source formats, 1024 * 768 * 3 = 2359296 a pass, so the
    // Word32 and Bgr24 rates compare directly although a Word32 pixel is read from four bytes.
    state.SetBytesProcessed(state.iterations() * std::int64_t(kWidth) * kHeight * 3);
}

void BM_EncodeScreenWord32(benchmark::State& state) { encodeScreen(state, raster::PixelFormat::Word32); }
void BM_EncodeScreenBgr24(benchmark::State& state) { encodeScreen(state, raster::PixelFormat::Bgr24); }

void BM_DecodeScreen(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes =
        raster::encodeBmp24(screenPicture(raster::PixelFormat::Word32), kWidth, kHeight);
    // One Image serves all passes, so each pass after the first decodes into an object that
    // already holds a picture.
    raster::Image img;
    for (auto _ : state) {
        if (raster::decodeBmp(bytes.data(), bytes.size(), img) != raster::BmpError::None)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(img.pixels.data());
    }
    // The rate is based on the whole encoded file, headers included, while the other benchmarks
    // here count pixel bytes alone.
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes.size()));
}

void BM_WriteScreenFile(benchmark::State& state)
{
    TempFolder dir;
    raster::Surface s = screenPicture(raster::PixelFormat::Word32);
    for (auto _ : state) {
        // Each pass writes to the same name, so from the second pass on the file already exists.
        if (raster::writeBmpFile(dir.path / "shot.bmp", s, kWidth, kHeight) != raster::BmpError::None)
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(kWidth) * kHeight * 3);
}

void BM_ReadScreenFile(benchmark::State& state)
{
    TempFolder dir;
    // The file is written once, untimed. Without it there is nothing to read, so a failure here
    // returns before the loop.
    if (raster::writeBmpFile(dir.path / "shot.bmp", screenPicture(raster::PixelFormat::Word32), kWidth,
                             kHeight) != raster::BmpError::None) {
        state.SkipWithError("write failed");
        return;
    }
    raster::Image img;
    for (auto _ : state) {
        if (raster::readBmpFile(dir.path / "shot.bmp", img) != raster::BmpError::None)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(img.pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(kWidth) * kHeight * 3);
}

BENCHMARK(BM_EncodeScreenWord32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeScreenBgr24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteScreenFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadScreenFile)->Unit(benchmark::kMillisecond);

} // namespace
