// The data reader fuzz bodies: read, and for accepted input check the reader's
// promises (values in range, a second read of what was written agrees).
#include "fuzz_data_bodies.h"

#include "app/settings.h"
#include "base/string_table.h"
#include "garment/decoration.h"
#include "garment/garment.h"
#include "garment/patterns.h"
#include "garment/shapes.h"
#include "garment/template_shape.h"
#include "material/material_files.h"
#include "material/material_list.h"
#include "material/texture_store.h"
#include "tryon/body_data.h"
#include "tryon/layer_script.h"
#include "tryon/packed.h"
#include "ui/layout_file.h"
#include "wardrobe/makeup.h"

#include <cstdlib>
#include <memory>
#include <string_view>

namespace fuzz {

namespace {

// Uses abort rather than assert, so a failed promise still ends the process in a build with
// NDEBUG.
void check(bool ok)
{
    if (!ok)
        std::abort();
}

// A drag across the whole face, and a small one, as the editor makes them.
constexpr raster::Point kDrags[][2] = {{{0, 0}, {687, 687}}, {{300, 310}, {340, 330}}};

} // namespace

// Indexes the table by the enum's value, so the names must stand in the order of DataReader:
// GridPacked is 7 and gives "grid-packed". Count has no name and must not be passed.
const char* dataReaderName(DataReader r)
{
    static const char* const kNames[] = {"settings",     "strings",      "material-list", "material-table",
                                         "textures",     "packed-layer", "grid-text",     "grid-packed",
                                         "layer-script", "makeup-record", "template",     "decoration",
                                         "shape",        "pattern",      "layout"};
    return kNames[int(r)];
}

// The kinds that fall to the default (Settings, MakeupRecord, Decoration, Shape, Pattern) start
// from their corpus alone.
std::vector<std::string> dataSeedFiles(DataReader r)
{
    switch (r) {
    case DataReader::Strings: return {"strings.txt"};
    case DataReader::TextureStore: return {"dt01.dat"};
    case DataReader::MaterialList: return {"tt_l.dat"};
    case DataReader::MaterialTable: return {"tt_m.dat"};
    case DataReader::PackedLayer: return {"d01/f0100.dat", "d01/m0001.dat"};
    case DataReader::GridPacked: return {"d01/t0001.dat"};
    case DataReader::GridText: return {"b01/t0001.txt"};
    case DataReader::LayerScript: return {"b01/qx.dat"};
    case DataReader::Template: return {"to01.dat", "to07.dat"};
    case DataReader::Layout: return {"tm01.dat", "tm03.dat"};
    default: return {};
    }
}

// Cases without a check() only exercise the reader: there a crash or a sanitizer report is the
// sole sign of failure.
void runDataReader(DataReader r, const std::uint8_t* data, std::size_t size)
{
    // Built with an explicit length, so zero bytes inside the input reach the text readers instead
    // of ending the text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    switch (r) {
    case DataReader::Settings: {
        app::Settings s;
        app::setDefaultSettings(s, "", "");
        app::parseSettings(s, text);
        // What is written from a read record reads back as the same text.
        const std::string once = app::formatSettings(s);
        // Starts from the same defaults as the first record, so a setting absent from the text
        // cannot make the two differ.
        app::Settings again;
        app::setDefaultSettings(again, "", "");
        app::parseSettings(again, once);
        check(app::formatSettings(again) == once);
        break;
    }
    case DataReader::Strings: {
        base::StringTable t;
        base::parseStringTable(t, text);
        break;
    }
    case DataReader::MaterialList: {
        material::MaterialList l;
        material::MaterialFileRead read = material::readMaterialList(text, l);
        check(int(l.entries.size()) <= material::kListCapacity && read.records == int(l.entries.size()));
        material::MaterialList back;
        material::readMaterialList(material::formatMaterialList(l), back);
        // Compares the number of entries only; a changed value inside an entry would pass.
        check(back.entries.size() == l.entries.size());
        break;
    }
    case DataReader::MaterialTable: {
        material::MaterialTable t;
        material::readMaterialTable(text, t);
        break;
    }
    case DataReader::TextureStore: {
        material::TextureStore s;
        material::parseTextureStore(data, size, s);
        break;
    }
    case DataReader::PackedLayer: {
        tryon::PackedLayer layer;
        if (tryon::parsePackedLayer(std::vector<std::uint8_t>(data, data + size), layer) == tryon::LoadResult::Loaded) {
            // The cast comes first so that the product is computed as a long.
            const long total = long(layer.width) * layer.height;
            tryon::forEachPackedRun(layer, [&](long pixel, const std::uint8_t*, int count) {
                // A run must end inside the picture: with 4 x 3 pixels, 2 from pixel 10 pass (12
                // <= 12) and 3 abort.
                check(pixel >= 0 && count >= 0 && pixel + count <= total);
            });
        }
        break;
    }
    case DataReader::GridText: {
        auto grid = std::make_unique<tryon::FittingGrid>();
        tryon::parseGridText(text, *grid);
        break;
    }
    case DataReader::GridPacked: {
        auto grid = std::make_unique<tryon::FittingGrid>();
        tryon::parseGridPacked(std::vector<std::uint8_t>(data, data + size), *grid);
        break;
    }
    case DataReader::LayerScript: {
        std::string_view rest = text;
        while (!rest.empty()) {
            std::size_t end = rest.find('\n');
            tryon::LayerLine line;
            // On a last line without '\n', end is npos and substr takes all that is left.
            if (tryon::parseLayerLine(rest.substr(0, end), line) == tryon::LineParse::Layer) {
                check(line.conditionCount >= 0 && line.conditionCount <= tryon::kMaxConditions);
                // The result is dropped; the call is there to run the evaluation over the
                // conditions just counted.
                tryon::lineConditionsHold(line, tryon::ConditionInputs{});
            }
            // npos needs its own branch: npos + 1 wraps to 0, so substr would return the same rest
            // and the loop would never end.
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        }
        break;
    }
    case DataReader::MakeupRecord: {
        // decodeMakeupRecord gets a pointer without a size, so the 44 bytes it needs are made sure
        // of here.
        if (size < 44)
            break;
        // Every record a file can hold is safe to compute with, and writes back as read.
        const wardrobe::MakeupRecord m = wardrobe::decodeMakeupRecord(data);
        raster::Colour table[256];
        wardrobe::fillMakeupTable(m, table);
        std::uint8_t bytes[44];
        wardrobe::encodeMakeupRecord(m, bytes);
        const wardrobe::MakeupRecord back = wardrobe::decodeMakeupRecord(bytes);
        raster::Colour again[256];
        wardrobe::fillMakeupTable(back, again);
        // Compares the colours the two records produce, not their bytes, so a difference that
        // leaves the table unchanged is accepted.
        for (int i = 0; i < 256; ++i)
            check(table[i] == again[i]);
        break;
    }
    case DataReader::Template: {
        auto shape = std::make_unique<garment::TemplateShape>();
        if (garment::parseTemplate(text, *shape) == garment::TemplateError::None) {
            // buildTemplatePlane is given no size, so the plane must have room for kFaceSize
            // squared cells.
            std::vector<std::int16_t> plane(std::size_t(garment::kFaceSize) * garment::kFaceSize);
            garment::buildTemplatePlane(*shape, plane.data());
        }
        break;
    }
    case DataReader::Decoration:
        for (const auto& d : kDrags) {
            garment::DecorationState st;
            // A fixed seed and a new state for each drag make a failing input repeatable.
            garment::seedRandom(st.random, 7);
            std::vector<garment::Stroke> out = garment::runDecoration(text, d[0], d[1], true, st);
            check(int(out.size()) <= garment::kMaxProgramStrokes);
        }
        break;
    case DataReader::Shape:
        for (const auto& d : kDrags) {
            // Set back to 0 for each drag, so the second does not depend on the first.
            int counter = 0;
            garment::runShape(text, d[0], d[1], true, counter);
        }
        break;
    case DataReader::Pattern:
        for (const auto& d : kDrags) {
            int counter = 0;
            std::vector<garment::Stroke> out = garment::runPatternDrag(text, 4, d[0], d[1], true, counter);
            check(int(out.size()) <= garment::kMaxPatternStrokes);
        }
        break;
    case DataReader::Layout: {
        ui::LayoutRead read = ui::readLayoutFile(text);
        // The limit must hold for malformed files too, since they still give a layout: 1100 button
        // lines leave a buttonCount of 1020.
        check(read.layout.buttonCount <= ui::kLayoutButtonLimit);
        break;
    }
    // Count, or a build-time number outside the enum, runs no reader and reports nothing.
    default: break;
    }
}

} // namespace fuzz
