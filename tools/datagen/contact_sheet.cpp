// The developer command contact-sheet: every accessory worn by every character, front and
// back, built through the real try-on, so that each drawing can be looked at on each body.
//   qx-data contact-sheet DATA_DIR OUT_DIR
// writes OUT_DIR/accessories-cN.bmp: sixteen figures per character, each wearing one
// accessory of every body part (the k-th of each, the lists repeating), front beside back.
#include "datagen/generators.h"
#include "raster/bmp.h"
#include "tryon/build.h"
#include "wardrobe/makeup.h"

#include <algorithm>
#include <cstdio>

namespace datagen {

namespace {

constexpr int kFirst[] = {1, 15, 23, 29, 39, 47, 55};
constexpr int kLast[] = {14, 22, 28, 38, 46, 54, 70};
constexpr int kCombos = 16;
constexpr int kCellW = 424, kCellH = 384; // front and back at half size, the figure's columns
constexpr int kColumns = 4;

bool build(tryon::BuildRequest& r, tryon::TryOnBuild& b)
{
    b.state = tryon::kBuildRunning;
    if (tryon::startBuild(b, r) != tryon::StartResult::Started)
        return false;
    while (tryon::continueBuild(b) == tryon::TickResult::Building) {
    }
    return true;
}

} // namespace

int contactSheetCommand(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qx-data contact-sheet DATA_DIR OUT_DIR\n");
        return 2;
    }
    tryon::BuildRequest r;
    r.dataDir = argv[0];
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    std::string error;
    if (!wardrobe::readMakeupDefaults(r.dataDir / "makeup_defaults.txt", r.castMakeup, error))
        std::fprintf(stderr, "contact-sheet: %s (makeup left grey)\n", error.c_str());
    r.figure.pose = 2;
    r.figure.plainColour = raster::rgb(226, 222, 232);
    const int rows = (kCombos + kColumns - 1) / kColumns;
    for (int c = 1; c <= 5; ++c) {
        raster::Surface sheet = raster::makeSurface(kCellW * kColumns, kCellH * rows);
        r.character = c;
        for (int k = 0; k < kCombos; ++k) {
            r.figure.accessories.fill(0);
            for (int part = 0; part < 7; ++part) {
                int n = kFirst[part] + k % (kLast[part] - kFirst[part] + 1);
                r.figure.accessories[std::size_t(part < 6 ? part : 6 + (n - 55))] = std::uint16_t(n);
            }
            tryon::TryOnBuild b;
            if (!build(r, b)) {
                std::fprintf(stderr, "contact-sheet: the build of character %d could not start\n", c);
                return 1;
            }
            const int ox = (k % kColumns) * kCellW, oy = (k / kColumns) * kCellH;
            for (int view = 0; view < 2; ++view) {
                const raster::Colour* v = tryon::viewPicture(b, view);
                for (int y = 0; y < kCellH; ++y)
                    for (int x = 0; x < kCellW / 2; ++x) {
                        // A 2 x 2 average of the view's columns 300..723.
                        int red = 0, green = 0, blue = 0;
                        for (int dy = 0; dy < 2; ++dy)
                            for (int dx = 0; dx < 2; ++dx) {
                                raster::Colour p = v[(2 * y + dy) * tryon::kViewWidth + 300 + 2 * x + dx];
                                red += raster::red(p), green += raster::green(p), blue += raster::blue(p);
                            }
                        raster::writePixel(sheet, ox + view * (kCellW / 2) + x, oy + y,
                                           raster::rgb(red / 4, green / 4, blue / 4));
                    }
            }
            tryon::releaseBuild(b);
        }
        char name[64];
        std::snprintf(name, sizeof name, "accessories-c%d.bmp", c);
        if (raster::writeBmpFile(out / name, sheet, sheet.width, sheet.height) != raster::BmpError::None) {
            std::fprintf(stderr, "contact-sheet: cannot write %s\n", (out / name).c_str());
            return 1;
        }
        std::printf("%s\n", (out / name).c_str());
    }
    return 0;
}

} // namespace datagen
