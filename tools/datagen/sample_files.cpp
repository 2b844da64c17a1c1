// samples/: the files a new user folder starts with, written by the game's own
// writers: a wine-red dress with cream sleeves and a sash, a pale blouse over
// navy trousers, an accessory set and a makeup set.
#include "base/string_table.h"
#include "datagen/generators.h"
#include "files/accessory_file.h"
#include "files/file_header.h"
#include "files/garment_file.h"
#include "files/makeup_file.h"
#include "files/previews.h"
#include "garment/garment_session.h"
#include "material/texture_store.h"
#include "wardrobe/makeup.h"

#include <cstdio>
#include <memory>

namespace datagen {

namespace {

// Face pixels of the dress template (base garment 9): shoulders at y 46,
// armpits at y 103, the waist at y 200..218, the hem near y 545.
const char* const kDress = R"(
colour 1 150 32 62
colour 2 196 66 98
colour 3 244 206 212
colour 4 96 18 40
colour 5 246 222 150
face 0
line 257 46 271 103
line 433 46 417 103
line 240 200 448 200
line 240 218 448 218
line 232 500 456 500
decoration 5 236 470 452 470
shape 40 326 194 362 224
fill 3 236 150
fill 3 452 150
fill 1 344 120
fill 4 300 209
fill 2 344 380
fill 2 344 520
fill 5 330 209
fill 5 344 485
face 1
line 257 46 271 103
line 433 46 417 103
line 240 200 448 200
line 240 218 448 218
line 232 500 456 500
fill 3 236 150
fill 3 452 150
fill 1 344 120
fill 4 344 209
fill 2 344 380
fill 2 344 520
)";

// The suit template (base garment 3): a blouse to the hip line, trousers below.
const char* const kBlouse = R"(
colour 1 236 242 252
colour 2 40 52 96
colour 3 210 222 244
colour 4 200 170 96
face 0
line 257 46 271 103
line 433 46 417 103
line 240 262 448 262
line 344 40 344 262
line 222 268 202 292
ellipse 336 110 352 126
ellipse 336 160 352 176
ellipse 336 210 352 226
fill 3 236 150
fill 3 452 150
fill 1 320 150
fill 1 368 150
fill 2 300 400
fill 2 388 400
fill 4 344 118
fill 4 344 168
fill 4 344 218
face 1
line 257 46 271 103
line 433 46 417 103
line 240 262 448 262
fill 3 236 150
fill 3 452 150
fill 1 344 150
fill 2 300 400
fill 2 388 400
)";

struct Sample {
    const char* file;
    int garment;
    const char* script;
};
const Sample kGarments[] = {{"sample_dress.qxd", 9, kDress}, {"sample_blouse.qxd", 3, kBlouse}};

bool report(const char* what, const files::FileResult& r)
{
    if (!r)
        std::fprintf(stderr, "sample files: %s not written (message %d)\n", what, r.message);
    return r.ok;
}

// The file browser's preview of the stored garments of the mask (none: the bare
// figure).
raster::Surface previewOf(garment::Workspace& w, const garment::GarmentStore& store, const Context& c,
                          std::uint16_t mask)
{
    raster::Surface area, preview = files::makePreviewSurface();
    if (garment::previewStoredGarments(w, store, c.out, mask, area) == garment::SessionResult::Done)
        files::previewFromEditorArea(area, preview);
    return preview;
}

} // namespace

bool writeSampleFiles(Context& c)
{
    const std::filesystem::path folder = c.out / "samples";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    base::StringTable strings;
    if (!base::loadStringTable(strings, c.out / "strings.txt"))
        return false;
    auto work = std::make_unique<garment::Workspace>();
    material::TextureStore textures;
    if (material::loadTextureStore(c.out / "dt01.dat", textures))
        work->textures = &textures;
    bool ok = true;
    for (const Sample& s : kGarments) {
        auto store = std::make_unique<garment::GarmentStore>();
        if (garment::startEditing(*work, *store, c.out, s.garment) != garment::SessionResult::Done ||
            !runGarmentScript(*work, strings, s.script)) {
            std::fprintf(stderr, "sample files: %s cannot be drawn\n", s.file);
            ok = false;
            continue;
        }
        garment::storeWorkingGarment(*store, *work);
        garment::endEditing(*work);
        const std::uint16_t mask = files::singleGarmentMask(s.garment);
        ok &= report(s.file, files::writeGarmentFile(folder / s.file, *store, mask, previewOf(*work, *store, c, mask)));
    }
    // A flower hair ornament, a pearl necklace, a corsage, a ribbon belt and a
    // bouquet, previewed on the bare figure.
    files::AccessorySet accessories;
    accessories.slots = {5, 0, 0, 30, 40, 49, 0, 56};
    auto none = std::make_unique<garment::GarmentStore>();
    ok &= report("sample_accessories.acc", files::writeAccessoryFile(folder / "sample_accessories.acc", accessories,
                                                                     previewOf(*work, *none, c, 0)));
    // The first character's own makeup with rose cheeks, a soft shadow and coral
    // lips.
    wardrobe::CastMakeup cast;
    std::string error;
    if (!wardrobe::readMakeupDefaults(c.out / "makeup_defaults.txt", cast, error)) {
        std::fprintf(stderr, "sample files: %s\n", error.c_str());
        return false;
    }
    wardrobe::MakeupSet makeup = cast[0];
    for (int region : {5, 7, 8}) {
        wardrobe::MakeupRecord& r = makeup[std::size_t(region - 1)];
        r.enabled = 1;
        r.hueBase = std::int16_t(region == 7 ? 190 : region == 8 ? 4 : 236);
        r.hueRange = 0;
        r.lumUpper = std::int16_t(region == 7 ? 200 : 190);
        r.lumLower = std::int16_t(region == 7 ? 90 : 110);
        r.satUpper = std::int16_t(region == 7 ? 90 : 170);
        r.satLower = std::int16_t(region == 7 ? 60 : 140);
    }
    ok &= report("sample_makeup.skn", files::writeMakeupFile(folder / "sample_makeup.skn", makeup));
    return ok;
}

} // namespace datagen
