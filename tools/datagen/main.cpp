// The data generator: writes the dat/ folder the game reads from the text sources
// in data/ and from the drawing code of each kind of content.
//   qx-data SOURCE_DIR OUTPUT_DIR
//   qx-data render-garment DATA_DIR GARMENT OUT.bmp [SCRIPT | sample]
//   qx-data render-figure DATA_DIR OUT.bmp [OPTION]...
//   qx-data story-contact DATA_DIR COMPOSITION OUT.bmp [BACKGROUND]
//   qx-data contact-sheet DATA_DIR OUT_DIR
#include "datagen/generators.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

int main(int argc, char** argv)
{
    if (argc >= 2 && std::string_view(argv[1]) == "render-garment")
        return datagen::renderGarmentCommand(argc - 2, argv + 2);
    if (argc >= 2 && std::string_view(argv[1]) == "render-figure")
        return datagen::renderFigureCommand(argc - 2, argv + 2);
    if (argc >= 2 && std::string_view(argv[1]) == "story-contact")
        return datagen::storyContactCommand(argc - 2, argv + 2);
    if (argc >= 2 && std::string_view(argv[1]) == "contact-sheet")
        return datagen::contactSheetCommand(argc - 2, argv + 2);
    if (argc != 3) {
        std::fprintf(stderr, "usage: qx-data SOURCE_DIR OUTPUT_DIR\n");
        return 2;
    }
    datagen::Context c{argv[1], argv[2]};
    std::error_code ec;
    std::filesystem::create_directories(c.out, ec);
    if (ec) {
        std::fprintf(stderr, "qx-data: cannot create %s\n", c.out.c_str());
        return 1;
    }
    bool ok = true;
    for (const datagen::Generator& g : datagen::kGenerators) {
        if (!g.run(c)) {
            std::fprintf(stderr, "qx-data: %s failed\n", g.name);
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
