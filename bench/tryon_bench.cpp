// Speed of building figures: one view with a full set of layers (source and packed form),
// each lighting effect on one view, and a five-character party with both views. A
// synthetic data set of cast-like sizes is written to a temporary folder once; the tick
// counters report how many ticks a build took and the slowest tick's work.
#include "raster/bmp.h"
#include "tryon/build.h"
#include "tryon/lighting.h"
#include "tryon/packed.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <unistd.h>

namespace {

using raster::Colour;
using raster::rgb;

// A picture of w x h with a soft elliptical shape and blue outside it; the grey level
// (or colour) varies across the shape.
raster::Image shapePicture(int w, int h, bool grey, int seed)
{
    raster::Image im;
    im.width = w;
    im.height = h;
    im.pixels.assign(std::size_t(w) * std::size_t(h), rgb(0, 0, 255));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Both offsets run from -1 at the left or top edge to just under 1 at the other, so
            // the ellipse touches the picture's edges; pixels outside it keep the blue fill.
            const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
            if (dx * dx + dy * dy > 1)
                continue;
            // The level stays between 120 at the rim and 228 at the centre, so it fits a byte
            // without clamping; the remainder of 9 adds a fine grain that shifts with the seed. In
            // a 60 x 30 picture with seed 10 the centre gives 120 + 100 + 265 % 9 = 224.
            const int level = 120 + int(100 * (1 - dx * dx - dy * dy)) + (x * 7 + y * 3 + seed) % 9;
            im.pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                grey ? rgb(level, level, level) : rgb(level, (level + seed * 40) % 256, (x + y) % 256);
        }
    return im;
}

void writeImage(const std::filesystem::path& file, const raster::Image& im)
{
    raster::Surface s = raster::makeSurface(im.width, im.height);
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            raster::writePixel(s, x, y, im.pixels[std::size_t(y) * std::size_t(im.width) + std::size_t(x)]);
    raster::writeBmpFile(file, s, im.width, im.height);
}

// One data set like a character's: body, shading, hair behind and in front, face parts,
// makeup, overlays, a few accessories and twelve garment frames.
void writeCastLikeSet(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    std::string script;
    // Writes the layer's picture and appends its script line, so both carry the same kind and
    // number. The first layer below gives m0001.bmp and the line M22,1,280,30; a condition such as
    // ,S6 brings its own comma and goes at the end.
    auto layer = [&](char kind, int mode, int n, int x, int y, int w, int h, bool grey,
                     const char* cond = "") {
        const char letter = kind == 'M' ? 'm' : kind == 'F' ? 'f' : 'a';
        char name[16];
        std::snprintf(name, sizeof name, "%c%04d.bmp", letter, n);
        writeImage(folder / name, shapePicture(w, h, grey, n));
        // Mode 1 takes a second, grey picture of the same size and number under the letter n, g or
        // b. Of the layers below, just F 19 uses this mode and so writes f0019.bmp and g0019.bmp.
        if (mode == 1) {
            std::snprintf(name, sizeof name, "%c%04d.bmp", kind == 'M' ? 'n' : kind == 'F' ? 'g' : 'b', n);
            writeImage(folder / name, shapePicture(w, h, true, n));
        }
        script += std::string(1, kind) + std::to_string(mode) + "," + std::to_string(n) + "," +
            std::to_string(x) + "," + std::to_string(y) + cond + "\n";
    };
    layer('M', 22, 1, 280, 30, 460, 560, true);         // back hair
    layer('M', 11, 2, 330, 40, 360, 710, true);         // body skin
    layer('M', 6, 3, 330, 40, 360, 710, true);          // body shading
    layer('M', 26, 4, 330, 300, 360, 300, true, ",S6"); // tan
    for (int g = 1; g <= 12; ++g) {
        char name[16];
        std::snprintf(name, sizeof name, "p%04d.bmp", g);
        writeImage(folder / name, shapePicture(400, 600, true, g));
        std::snprintf(name, sizeof name, "t%04d.txt", g);
        std::ofstream grid(folder / name);
        // The grid text is two blocks of 86 rows by 86 cells, with an empty line after each. Only
        // the first has nodes, in columns 11 to 75 of rows 0 to 83, which is 65 x 84 = 5460.
        for (int face = 0; face < 2; ++face) {
            for (int row = 0; row < 86; ++row) {
                for (int c = 0; c < 86; ++c) {
                    // The node positions run from 355,100 to 675,681 and so stay within the 400 x
                    // 600 picture that the script line puts at 310,100.
                    if (face == 0 && c > 10 && c < 76 && row < 84)
                        grid << "1:" << 300 + c * 5 << ":" << 100 + row * 7 << ":0:0";
                    // The comma ends a cell rather than parting two, so empty cells get one as
                    // well and the column count holds.
                    grid << ',';
                }
                grid << '\n';
            }
            grid << '\n';
        }
        script += "P" + std::to_string(g) + "," + std::to_string(g) + ",310,100\n";
    }
    layer('F', 14, 10, 440, 140, 60, 30, true, ",F0"); // whites
    layer('F', 13, 11, 445, 142, 40, 30, true, ",F0"); // pupils
    layer('F', 14, 12, 520, 140, 60, 30, true, ",F0");
    layer('F', 13, 13, 525, 142, 40, 30, true, ",F0");
    layer('F', 2, 14, 430, 120, 160, 60, true, ",F0");      // lashes and brows
    layer('F', 28, 15, 490, 210, 44, 20, true, ",S8");      // lips
    layer('F', 27, 16, 430, 130, 160, 40, true, ",S7");     // eye shadow
    layer('F', 4, 17, 430, 180, 160, 40, true, ",G1");      // cheeks
    layer('F', 3, 18, 440, 160, 140, 80, true, ",G2");      // tears
    layer('F', 1, 19, 420, 100, 180, 150, false, ",F1-15"); // another face
    layer('M', 12, 20, 290, 20, 440, 420, true);            // front hair
    layer('M', 3, 21, 290, 20, 440, 420, true);             // hair shine
    // Odd numbers get mode 0 and even ones mode 35. The conditions A1 to A6 match the six
    // accessories that request() puts on. The temporary string lives until the call returns, so
    // its c_str() is valid inside the lambda.
    for (int a = 1; a <= 6; ++a)
        layer('A', a % 2 ? 0 : 35, 30 + a, 300 + a * 40, 80 + a * 60, 120, 90, false,
              (",A" + std::to_string(a)).c_str());
    std::ofstream(folder / "qx.dat") << script;
}

// Ten data sets in source and packed form with their background and mask pictures, made on
// construction and deleted with their folder on destruction.
struct Fixture {
    std::filesystem::path dir;
    wardrobe::CastMakeup cast{};

    Fixture()
    {
        dir = std::filesystem::temp_directory_path() / ("qx-tryon-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        writeCastLikeSet(dir / "b01");
        // The set written as b01 serves as number 1, so that must be the name dataSetFolder gives
        // for 1: the packing loop below starts there.
        for (int n = 2; n <= 10; ++n)
            std::filesystem::copy(dir / "b01", tryon::dataSetFolder(dir, n, false));
        std::string error;
        for (int n = 1; n <= 10; ++n)
            tryon::packDataSet(tryon::dataSetFolder(dir, n, false),
                               tryon::dataSetFolder(dir / "packed", n, true), error);
        raster::Image bg = shapePicture(1024, 768, false, 3);
        // Inside the shape red is at least 120, so this test hits just the blue surround.
        for (Colour& c : bg.pixels)
            if (c == rgb(0, 0, 255))
                c = rgb(230, 220, 200);
        writeImage(dir / "bw01.dat", bg);
        std::filesystem::create_directories(dir / "packed");
        writeImage(dir / "packed" / "bw01.dat", bg);
        for (int m = 1; m <= 4; ++m) {
            raster::Image mask = shapePicture(1024, 768, true, m);
            char name[16];
            std::snprintf(name, sizeof name, "be%02d.dat", m);
            writeImage(dir / name, mask);
        }
        for (auto& set : cast)
            for (int r = 0; r < 8; ++r) {
                set[std::size_t(r)].enabled = 1;
                set[std::size_t(r)].hueBase = std::int16_t(r * 30);
                set[std::size_t(r)].lumUpper = 250;
                set[std::size_t(r)].lumLower = 40;
                set[std::size_t(r)].satUpper = set[std::size_t(r)].satLower = 160;
            }
    }
    ~Fixture() { std::filesystem::remove_all(dir); }
};

Fixture& fixture()
{
    // Built on the first call, which the benchmarks make before their timed loops, and destroyed
    // at exit.
    static Fixture f;
    return f;
}

double millisecondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Builds to the end; ticks and the slowest tick in milliseconds.
void runBuild(benchmark::State& state, tryon::BuildRequest& r)
{
    // The slowest tick is taken over all iterations and includes startBuild, while the tick count
    // starts again with each build and so describes the last one.
    double slowest = 0;
    long ticks = 0;
    for (auto _ : state) {
        tryon::TryOnBuild b;
        b.state = tryon::kBuildRunning;
        auto t0 = std::chrono::steady_clock::now();
        tryon::startBuild(b, r);
        slowest = std::max(slowest, millisecondsSince(t0));
        ticks = 0;
        // The tick that ends the build is counted too, whatever result it ends with.
        while (true) {
            t0 = std::chrono::steady_clock::now();
            const tryon::TickResult t = tryon::continueBuild(b);
            slowest = std::max(slowest, millisecondsSince(t0));
            ++ticks;
            if (t != tryon::TickResult::Building)
                break;
        }
        benchmark::DoNotOptimize(tryon::viewPicture(b, 0));
    }
    state.counters["ticks"] = double(ticks);
    state.counters["slowest_tick_ms"] = slowest;
}

tryon::BuildRequest request(bool packed)
{
    tryon::BuildRequest r;
    r.dataDir = packed ? fixture().dir / "packed" : fixture().dir;
    r.castMakeup = fixture().cast;
    r.figure.background = 0;
    // Twelve set bits for the twelve garments in the script.
    r.figure.wornGarments = 0xFFF;
    r.figure.overlays = 3;
    r.figure.accessories = {1, 2, 3, 4, 5, 6};
    return r;
}

void BM_ComposeOneView(benchmark::State& state)
{
    tryon::BuildRequest r = request(state.range(0) != 0);
    runBuild(state, r);
}
BENCHMARK(BM_ComposeOneView)->Arg(0)->Arg(1)->ArgName("packed")->Unit(benchmark::kMillisecond);

void BM_LightingEffect(benchmark::State& state)
{
    std::vector<Colour> start(std::size_t(tryon::kViewPixels));
    std::mt19937 rng(1);
    const raster::Image picture = shapePicture(1024, 768, false, 5);
    // The blue surround becomes noise, the same in every run because the generator's seed is
    // fixed. The index needs kViewPixels to be no more than 1024 x 768.
    for (std::size_t i = 0; i < start.size(); ++i)
        start[i] = picture.pixels[i] == rgb(0, 0, 255) ? rgb(int(rng() % 256), 90, 200) : picture.pixels[i];
    std::vector<Colour> view;
    const std::filesystem::path dir = fixture().dir; // written before the timing starts
    for (auto _ : state) {
        state.PauseTiming();
        // applyLighting works on the pixels in place, so each iteration starts from a fresh copy,
        // made while the clock is stopped; otherwise the effect would pile up on its own result.
        view = start;
        state.ResumeTiming();
        tryon::applyLighting(view.data(), int(state.range(0)), dir);
        benchmark::DoNotOptimize(view.data());
    }
}
BENCHMARK(BM_LightingEffect)->DenseRange(1, 12)->ArgName("effect")->Unit(benchmark::kMillisecond);

void BM_PartyBothViews(benchmark::State& state)
{
    tryon::BuildRequest r = request(state.range(0) != 0);
    // 31 is binary 11111, one bit for each of the five characters.
    r.partyMask = 31;
    r.figure.pose = 2;
    r.figure.lighting = 11;
    runBuild(state, r);
}
BENCHMARK(BM_PartyBothViews)->Arg(0)->Arg(1)->ArgName("packed")->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
