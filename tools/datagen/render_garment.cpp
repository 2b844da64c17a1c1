// The developer command render-garment: draws a garment on its template through the
// ordinary tool path (clipping, pieces, fills, editing) and writes both stages of the
// composed picture to one BMP: drawing stage (with the front's seam markers) on top,
// materials stage below.
//
// Script lines (coordinates are face pixels; "#" starts a comment):
//   face F                         0 front, 1 back
//   line|ellipse|half-flat|half-side|arc1|arc2 X0 Y0 X1 Y1   a drag with that tool
//   stroke KIND X0 Y0 X1 Y1        a stroke of any element kind
//   decoration K X0 Y0 X1 Y1       decoration program K (0..79) along the drag
//   shape K X0 Y0 X1 Y1            shape K (0..59) in the box
//   pattern E X0 Y0 X1 Y1          pattern choice E (0..29) over the box
//   pattern-click E X Y            pattern choice E over the enclosed area at (X, Y)
//   colour SLOT R G B [OPACITY]    material slot 1..10 as a plain colour
//   fill SLOT X Y                  fill the region at (X, Y)
//   erase X Y | erase-overlap X0 Y0 X1 Y1 | mirror X0 Y0 X1 Y1 | copy-face X0 Y0 X1 Y1
#include "base/string_table.h"
#include "datagen/generators.h"
#include "garment/decoration.h"
#include "editor/drawing_tools.h"
#include "editor/editing_tools.h"
#include "garment/garment_session.h"
#include "garment/patterns.h"
#include "garment/render.h"
#include "garment/shapes.h"
#include "material/texture_store.h"
#include "garment/template_shape.h"
#include "material/region_fill.h"
#include "raster/bmp.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace datagen {

namespace {

using raster::Point;

// A sample of every drawing tool, a fill per region kind and a few programs; the
// coordinates suit every template shape (the torso is common to all).
const char* const kSample = R"(
colour 1 246 196 210
colour 2 150 190 236
colour 3 250 226 150
colour 4 120 90 140 60
face 0
line 150 150 540 150
line 260 56 428 56
line 300 96 330 300
mirror 295 90 335 305
erase 344 152
ellipse 312 176 376 240
ellipse 240 232 448 288
half-flat 296 312 392 352
half-side 344 360 296 440
arc1 256 104 320 136
arc2 368 104 432 136
decoration 5 272 264 416 264
decoration 50 272 296 416 296
shape 40 320 190 368 226
pattern 20 288 320 400 344
fill 1 344 80
fill 2 344 200
fill 3 344 270
fill 4 300 170
face 1
line 160 200 528 200
ellipse 280 96 408 168
decoration 23 272 248 416 248
shape 10 304 280 384 344
pattern-click 2 344 216
fill 2 344 120
fill 1 344 300
)";

struct Runner {
    garment::Workspace& w;
    const base::StringTable& strings;
    garment::DecorationState decoration;
    int groupCounter = 0;
    int lineNo = 0;

    void commit(const garment::Stroke& s)
    {
        if (editor::commitStroke(w, s).full)
            std::fprintf(stderr, "render-garment: line %d: the drawing list is full\n", lineNo);
    }
    void commitAll(const std::vector<garment::Stroke>& strokes)
    {
        for (const garment::Stroke& s : strokes)
            commit(s);
    }
    void addFill(int slot, int x, int y)
    {
        garment::ElementList& l = w.drawing.lists[std::size_t(garment::listIndex(w.state.face, 1))];
        garment::Element e = garment::makeFillElement(slot, x, y);
        int at = 1;
        while (at <= garment::elementCount(l) && garment::elementAt(l, at).w[garment::kWordKind] <= slot)
            ++at;
        if (garment::elementCount(l) < garment::kListCapacity) {
            garment::insertElement(l, at, e); // replayed in slot order when the materials stage renders
        }
    }
    bool run(const std::string& line);
};

int toolOf(const std::string& name)
{
    static const char* const kNames[] = {"line", "ellipse", "half-flat", "half-side", "arc1", "arc2"};
    for (int i = 0; i < 6; ++i)
        if (name == kNames[i])
            return i + 1;
    return 0;
}

bool Runner::run(const std::string& text)
{
    std::string line = text.substr(0, text.find('#'));
    std::istringstream in(line);
    std::string cmd;
    if (!(in >> cmd))
        return true;
    int v[5] = {};
    int count = 0;
    while (count < 5 && in >> v[count])
        ++count;
    static const struct {
        const char* name;
        int numbers;
    } kCommands[] = {{"face", 1},       {"line", 4},     {"ellipse", 4}, {"half-flat", 4},
                     {"half-side", 4},  {"arc1", 4},     {"arc2", 4},    {"stroke", 5},
                     {"decoration", 5}, {"shape", 5},    {"pattern", 5}, {"pattern-click", 3},
                     {"colour", 4},     {"fill", 3},     {"erase", 2},   {"erase-overlap", 4},
                     {"mirror", 4},     {"copy-face", 4}};
    int numbers = -1;
    for (const auto& c : kCommands)
        if (cmd == c.name)
            numbers = c.numbers;
    if (numbers < 0 || count < numbers) {
        std::fprintf(stderr, "render-garment: line %d: \"%s\" is not a command with enough numbers\n", lineNo,
                     cmd.c_str());
        return false;
    }
    Point a{v[1], v[2]}, b{v[3], v[4]}; // the drag of the five-number commands
    if (cmd == "face") {
        w.state.face = std::int16_t(v[0] & 1);
    } else if (int tool = toolOf(cmd); tool != 0) {
        garment::Stroke s;
        if (editor::strokeForDrag(tool, {v[0], v[1]}, {v[2], v[3]}, s))
            commit(s);
    } else if (cmd == "stroke") {
        garment::Stroke s;
        s.kind = std::int16_t(v[0]);
        s.start = a;
        s.end = b;
        commit(s);
    } else if (cmd == "decoration") {
        commitAll(garment::runDecoration(base::text(strings, garment::kFirstDecorationText + v[0]), a, b, true,
                                        decoration));
    } else if (cmd == "shape") {
        commitAll(
            garment::runShape(base::text(strings, garment::kFirstShapeText + v[0]), a, b, true, groupCounter));
    } else if (cmd == "pattern") {
        commitAll(garment::runPatternDrag(base::text(strings, garment::patternText(v[0])), v[0], a, b, true,
                                         groupCounter));
    } else if (cmd == "pattern-click") {
        auto fill = [](std::int16_t* plane, int x, int y, std::int16_t value) {
            material::fillRegion(plane, x, y, value, true);
        };
        auto commitStrokes = [this](const std::vector<garment::Stroke>& strokes) { commitAll(strokes); };
        garment::runPatternClick(garment::regionPlane(w.planes, w.state.face), v[1], v[2],
                                base::text(strings, garment::patternText(v[0])), v[0], groupCounter, fill,
                                commitStrokes);
    } else if (cmd == "colour") {
        if (v[0] >= 1 && v[0] <= garment::kMaterialSlotCount) {
            material::MaterialRecord& r = w.materials[std::size_t(v[0])];
            r = material::MaterialRecord{};
            r.colour1 = raster::rgb(v[1], v[2], v[3]);
            r.opacity1 = std::int16_t(count >= 5 ? v[4] : 100);
        }
    } else if (cmd == "fill") {
        addFill(v[0], v[1], v[2]);
    } else if (cmd == "erase") {
        editor::eraseClick(w, {v[0], v[1]});
    } else if (cmd == "erase-overlap") {
        editor::eraseOverlap(w, editor::boxOf({v[0], v[1]}, {v[2], v[3]}));
    } else {
        editor::copyInside(w, editor::boxOf({v[0], v[1]}, {v[2], v[3]}), cmd == "copy-face", groupCounter);
    }
    return true;
}

void copyRows(raster::Surface& dst, int top, const raster::Surface& src)
{
    for (int y = 0; y < src.height; ++y)
        std::memcpy(raster::rowBytes(dst, top + y), raster::rowBytes(src, y), std::size_t(src.stride));
}

} // namespace

bool runGarmentScript(garment::Workspace& w, const base::StringTable& strings, const std::string& script)
{
    Runner runner{w, strings, {}, 0, 0};
    std::istringstream lines(script);
    std::string line;
    bool ok = true;
    while (std::getline(lines, line)) {
        ++runner.lineNo;
        ok &= runner.run(line);
    }
    return ok;
}

int renderGarmentCommand(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: qx-data render-garment DATA_DIR GARMENT OUT.bmp [SCRIPT | sample]\n");
        return 2;
    }
    std::filesystem::path dataDir = argv[0];
    int garment = std::atoi(argv[1]);
    auto work = std::make_unique<garment::Workspace>();
    auto store = std::make_unique<garment::GarmentStore>();
    material::TextureStore textures; // textured materials of a script sample the real textures
    if (material::loadTextureStore(dataDir / "dt01.dat", textures))
        work->textures = &textures;
    garment::SessionResult r = garment::startEditing(*work, *store, dataDir, garment);
    if (r != garment::SessionResult::Done) {
        std::fprintf(stderr, "render-garment: garment %d cannot be opened from %s\n", garment,
                     dataDir.c_str());
        return 1;
    }
    std::string script;
    if (argc == 4 && std::string(argv[3]) == "sample") {
        script = kSample;
    } else if (argc == 4) {
        std::ifstream in(argv[3]);
        if (!in) {
            std::fprintf(stderr, "render-garment: cannot read %s\n", argv[3]);
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        script = text.str();
    }
    base::StringTable strings;
    base::loadStringTable(strings, dataDir / "strings.txt");
    const bool ok = runGarmentScript(*work, strings, script);
    garment::Workspace& w = *work;
    raster::Surface out;
    out.width = garment::kPictureWidth;
    out.height = 2 * garment::kPictureHeight;
    out.stride = out.width * 4;
    out.bytes.assign(std::size_t(out.stride) * out.height, 0);
    w.state.face = 0; // the seam markers are shown on the front
    for (int stage = 0; stage < 2; ++stage) {
        w.state.stage = std::int16_t(stage);
        garment::renderGarment(w);
        copyRows(out, stage * garment::kPictureHeight, w.pictures.composed);
    }
    if (raster::writeBmpFile(argv[2], out, out.width, out.height) != raster::BmpError::None) {
        std::fprintf(stderr, "render-garment: cannot write %s\n", argv[2]);
        return 1;
    }
    return ok ? 0 : 1;
}

} // namespace datagen
