// The generators of the data folder, one per kind of content, run in table order.
#pragma once

#include <filesystem>
#include <string>

namespace base {
struct StringTable;
}
namespace garment {
struct Workspace;
}

namespace datagen {

struct Context {
    std::filesystem::path source; // data/ of the repository
    std::filesystem::path out;    // the dat/ folder being written
};

struct Generator {
    const char* name;
    bool (*run)(Context& c);
};

bool writeStringTable(Context& c);
bool writeTestPictures(Context& c);
// bp01.dat and bp02.dat, the base pictures of the parts picture (after the cast: the
// character icons are cut from the composed characters, the garment icons from the templates)
bool writePartsPictures(Context& c);
bool writeIcon(Context& c);
bool writeMusic(Context& c);        // mm01.dat to mm10.dat, the looping music tracks
bool writeSoundEffects(Context& c); // ww01.dat and on, the sound effects
bool writeGarmentTemplates(Context& c); // toNN.dat and bdNN.dat, the seven template shapes
bool writeCast(Context& c); // bNN/ and dNN/, the data sets of the five characters (after the templates)
bool writeCastPictures(Context& c); // cf01.dat, figures and portraits built from the data sets (after the cast)
bool writeTryOnBackgrounds(Context& c); // bw01..bw12.dat, the try-on backgrounds; be01..be04.dat, light masks
// qx-data render-garment DATA_DIR GARMENT OUT.bmp [SCRIPT | sample]: a garment drawn on its template
int renderGarmentCommand(int argc, char** argv);
// qx-data render-figure DATA_DIR OUT.bmp [OPTION]...: a character built through the try-on
int renderFigureCommand(int argc, char** argv);
// Runs a render-garment script on a workspace opened for editing; false at a bad line.
bool runGarmentScript(garment::Workspace& w, const base::StringTable& strings, const std::string& script);
// samples/: a garment set, an accessory set and a makeup set written by the game's own
// writers, installed into a new user folder (after the templates, textures and strings)
bool writeSampleFiles(Context& c);
bool copyPlainFiles(Context& c); // text data copied as it stands (makeup defaults)
bool writeLayouts(Context& c);  // tmNN.dat from the layout sources data/layouts/tmNN.txt
bool writeHelpFile(Context& c); // th01.dat, the help pages, from data/help/th01.txt
bool writeScenarios(Context& c); // taNN.dat, the story's scenarios, from data/scenarios/taNN.txt
bool writeMenuBackgrounds(Context& c); // jdNN.dat, the background pictures of the menu screens
bool writeTextureStore(Context& c);    // dt01.dat, the textures of the textured material kinds
bool writeMaterialFiles(Context& c);   // tt_m.dat, tt_i.dat and tt_l.dat, the default materials and list

inline const Generator kGenerators[] = {
    {"string table", writeStringTable},
    {"test pictures", writeTestPictures},
    {"window icon", writeIcon},
    {"music", writeMusic},
    {"sound effects", writeSoundEffects},
    {"garment templates", writeGarmentTemplates},
    {"cast", writeCast},
    {"cast pictures", writeCastPictures},
    {"parts pictures", writePartsPictures},
    {"try-on backgrounds", writeTryOnBackgrounds},
    {"menu backgrounds", writeMenuBackgrounds},
    {"textures", writeTextureStore},
    {"materials", writeMaterialFiles},
    {"plain files", copyPlainFiles},
    {"layouts", writeLayouts},
    {"help pages", writeHelpFile},
    {"scenarios", writeScenarios},
    {"sample files", writeSampleFiles},
};

} // namespace datagen
