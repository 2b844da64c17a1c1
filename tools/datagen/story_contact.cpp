// The developer command story-contact: one character's eight story poses composed by
// the game's own sheet reader over a story background, in a 4 x 2 contact sheet at
// half size, for looking at the sprites as the player sees them.
//
//   qx-data story-contact DATA_DIR COMPOSITION OUT.bmp [BACKGROUND]
//     COMPOSITION  the tcNN number (1..5 story, 11..15 conversation)
//     BACKGROUND   the jdNN number laid under each pose (default 31)
#include "datagen/generators.h"
#include "raster/bmp.h"
#include "raster/picture.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace datagen {

int storyContactCommand(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: qx-data story-contact DATA_DIR COMPOSITION OUT.bmp [BACKGROUND]\n");
        return 2;
    }
    const std::filesystem::path data = argv[0];
    const int file = std::atoi(argv[1]);
    const int background = argc > 3 ? std::atoi(argv[3]) : 31;
    raster::Surfaces s;
    raster::createSurfaces(s);
    raster::SheetState state;
    std::vector<std::string> lines;
    if (!raster::loadCompositionFile(data, file, lines, state) || lines.empty()) {
        std::fprintf(stderr, "story-contact: no composition file %d\n", file);
        return 1;
    }
    raster::Surface out = raster::makeSurface(2048, 768);
    char name[32];
    std::snprintf(name, sizeof name, "jd%02d.dat", background);
    for (std::size_t k = 0; k < lines.size() && k < 8; ++k) {
        for (int y = 0; y < raster::kScreenHeight; ++y)
            for (int x = 0; x < raster::kScreenWidth; ++x)
                raster::writePixel(s.screen, x, y, raster::rgb(40, 40, 48));
        raster::loadPicture(data / name, s.screen);
        raster::composeLine(s, state, data, lines[k]);
        const int ox = int(k % 4) * 512, oy = int(k / 4) * 384;
        for (int y = 0; y < 384; ++y)
            for (int x = 0; x < 512; ++x) {
                int r = 0, g = 0, b = 0;
                for (int j = 0; j < 2; ++j)
                    for (int i = 0; i < 2; ++i) {
                        raster::Colour c = raster::readPixel(s.screen, 2 * x + i, 2 * y + j);
                        r += raster::red(c), g += raster::green(c), b += raster::blue(c);
                    }
                raster::writePixel(out, ox + x, oy + y, raster::rgb(r / 4, g / 4, b / 4));
            }
    }
    if (raster::writeBmpFile(argv[2], out, out.width, out.height) != raster::BmpError::None) {
        std::fprintf(stderr, "story-contact: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

} // namespace datagen
