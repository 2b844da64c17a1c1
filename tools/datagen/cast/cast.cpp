// The cast's data sets: for each character and view the layer script, the pictures of
// her body, face, makeup and hair, and the body maps and fitting grids of the twelve
// base garments (and the dark frames), in the source form dat/bNN/, then packed into
// dat/dNN/. Characters are drawn in parallel.
#include "base/atomic_file.h"
#include "datagen/cast/accessory_layers.h"
#include "datagen/cast/body_art.h"
#include "datagen/cast/dressed_set.h"
#include "datagen/cast/face_art.h"
#include "datagen/cast/frames.h"
#include "datagen/cast/hair_art.h"
#include "datagen/generators.h"
#include "raster/bmp.h"
#include "tryon/packed.h"
#include "wardrobe/makeup.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace datagen {

namespace {

using cast::Layer;
using cast::Picture;

constexpr raster::Colour kSkip = raster::rgb(0, 0, 255);

// Picture numbers of the body and hair layers; face pictures count from 100, brows from
// 300, body frames are the garment number (and 50 + garment for dark frames).
enum PictureNumber : int {
    // The number goes into the file name behind a letter for the layer's kind, so two layers of
    // one kind with the same number would overwrite each other's picture in the folder.
    kHairBehindFill = 1,
    kHairBehindStrands = 2,
    kHairBehindOutline = 3,
    kHairBehindTies = 4,
    kSkin = 10,
    kTan = 11,
    kBlush = 12,
    kInner = 13,
    kShoes = 14,
    kInnerLines = 15,
    kBodyLines = 16,
    kBodyOutline = 17,
    kDress = 20,
    kDressLines = 21,
    kHairOverFill = 30,
    kHairOverStrands = 31,
    kHairOverOutline = 32,
    kHairOverTies = 33,
    kFaceFirst = 100,
    kBrowsFirst = 300,
};

// Collects the result of one buildSet call. The script grows in memory and is written at the end.
// The add functions carry on after a failure, so ok stays false once cleared and error holds the
// latest message.
struct DataSet {
    std::filesystem::path folder;
    std::string script;
    bool ok = true;
    std::string error;
};

raster::Surface surfaceOf(const cast::Picture& p)
{
    raster::Surface s = raster::makeSurface(p.width, p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            raster::writePixel(s, x, y, p.pixels[std::size_t(y) * p.width + x]);
    return s;
}

// Stores the pixels only. The picture's place in the view (left, top) is not in the bitmap and
// goes into the script line instead.
bool writePicture(const std::filesystem::path& file, const cast::Picture& p)
{
    return raster::writeBmpFile(file, surfaceOf(p), p.width, p.height) == raster::BmpError::None;
}

// An 8-bit bitmap of a body map: index 0 pure blue (outside), 1 magenta (marker), and
// i the grey (i, i, i) for the levels 2..255.
bool writeBodyMap(const std::filesystem::path& file, const std::vector<std::uint16_t>& map, int& left,
                  int& top)
{
    // The box starts inside out, so the first pixel that is not outside sets all four sides. x1
    // and y1 are exclusive.
    int x0 = cast::kViewW, y0 = cast::kViewH, x1 = 0, y1 = 0;
    for (int y = 0; y < cast::kViewH; ++y)
        for (int x = 0; x < cast::kViewW; ++x)
            if (map[std::size_t(y) * cast::kViewW + x] != tryon::kBodyOutside) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1),
                y1 = std::max(y1, y + 1);
            }
    // A map with nothing inside leaves the box inverted. It is written as the single pixel at (0,
    // 0), which is outside, so that the bitmap still has a valid size.
    if (x1 <= x0)
        x0 = y0 = 0, x1 = y1 = 1;
    left = x0;
    top = y0;
    // Rows of a BMP are padded to a multiple of 4 bytes: a width of 5 gives (5 + 3) & ~3 = 8.
    int w = x1 - x0, h = y1 - y0, stride = (w + 3) & ~3;
    // File header, info header and 256 palette entries of 4 bytes, then the rows. Filling with
    // zeros also takes care of the row padding and of the header fields not set below, such as "no
    // compression".
    std::string bytes(std::size_t(14 + 40 + 1024) + std::size_t(stride) * h, '\0');
    auto put16 = [&](std::size_t at, int v) {
        bytes[at] = char(v & 255);
        bytes[at + 1] = char((v >> 8) & 255);
    };
    // BMP numbers are little-endian, so the bytes are placed one by one, whatever the byte order
    // of the machine.
    auto put32 = [&](std::size_t at, long v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + std::size_t(i)] = char((v >> (8 * i)) & 255);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, long(bytes.size()));
    // Offset of the pixel data, 1078. It must agree with the size of the buffer above and with the
    // row offset used in the pixel loop.
    put32(10, 14 + 40 + 1024);
    put32(14, 40);
    put32(18, w);
    // A positive height means that the rows are stored bottom-up, which the pixel loop has to
    // follow.
    put32(22, h);
    put16(26, 1);
    put16(28, 8);
    put32(34, long(stride) * h);
    put32(46, 256);
    for (int i = 0; i < 256; ++i) {
        std::size_t at = 54 + std::size_t(i) * 4;
        int r = i, g = i, b = i;
        if (i == 0)
            r = 0, g = 0, b = 255;
        else if (i == 1)
            r = 255, g = 0, b = 255;
        // Palette entries are stored blue, green, red; the fourth byte is reserved and stays zero.
        bytes[at] = char(b);
        bytes[at + 1] = char(g);
        bytes[at + 2] = char(r);
    }
    for (int y = 0; y < h; ++y) {
        // The top row of the box goes last in the file: with h = 3, y = 0 lands in stored row 2
        // and y = 2 in stored row 0.
        std::size_t row = 54 + 1024 + std::size_t(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            std::uint16_t v = map[std::size_t(y0 + y) * cast::kViewW + std::size_t(x0 + x)];
            // Indexes 0 and 1 are reserved for the two codes. Other values are clamped to 2..255,
            // so that a very dark level cannot turn into "outside" or "marker".
            int index = v == tryon::kBodyOutside  ? 0
                        : v == tryon::kBodyMarker ? 1
                                                  : std::clamp(int(v), 2, 255);
            bytes[row + std::size_t(x)] = char(index);
        }
    }
    return base::writeFileAtomically(file, bytes);
}

// A strength picture takes the letter after its colour picture, so the two can share a number:
// m0013.bmp goes with n0013.bmp. Kinds other than 'M' and 'F' all fall through to a and b.
char letterOf(char kind, bool strength)
{
    if (kind == 'M')
        return strength ? 'n' : 'm';
    if (kind == 'F')
        return strength ? 'g' : 'f';
    return strength ? 'b' : 'a';
}

// Pads the number to four digits: ('p', 7, "bmp") gives "p0007.bmp".
std::string numbered(char letter, int n, const char* ext)
{
    char name[32];
    std::snprintf(name, sizeof name, "%c%04d.%s", letter, n, ext);
    return name;
}

// Writes a layer's pictures and its script line (nothing for an empty picture).
void addLayer(DataSet& set, const cast::Layer& l)
{
    // Only the colour picture decides. An empty one is not an error, and its note is dropped along
    // with it.
    if (cast::isEmptyPicture(l.colour))
        return;
    // The files come before the script line, so a picture that could not be written is not named
    // in the script. A strength picture is written for mode 1 alone.
    if (!writePicture(set.folder / numbered(letterOf(l.kind, false), l.number, "bmp"), l.colour) ||
        (l.mode == 1 &&
         !writePicture(set.folder / numbered(letterOf(l.kind, true), l.number, "bmp"), l.strength))) {
        set.ok = false;
        set.error = "cannot write picture " + std::to_string(l.number);
        return;
    }
    if (!l.note.empty())
        set.script += "# " + l.note + "\n";
    // The skin tan at (310, 205) gives "M26,11,310,205,S6". The conditions are appended as they
    // are, so they must bring their own leading comma.
    set.script += std::string(1, l.kind) + std::to_string(l.mode) + "," + std::to_string(l.number) + "," +
                  std::to_string(l.colour.left) + "," + std::to_string(l.colour.top) + l.conditions + "\n";
}

void addGrey(DataSet& set, char kind, int mode, int number, const cast::GreyLayer& g, const char* note,
             const char* conditions = "")
{
    Layer l;
    l.kind = kind, l.mode = mode, l.number = number, l.note = note, l.conditions = conditions;
    l.colour = cast::encodeGrey(g);
    addLayer(set, l);
}

// Mode 6 needs one picture, so strength is left unset; addLayer does not look at it in this mode.
void addShade(DataSet& set, char kind, int number, const cast::ShadeLayer& s, const char* note)
{
    Layer l;
    l.kind = kind, l.mode = 6, l.number = number, l.note = note;
    l.colour = cast::encodeShade(s);
    addLayer(set, l);
}

// encodeColour fills both pictures, and the mode has to be 1 for addLayer to write the second.
void addColour(DataSet& set, char kind, int number, const cast::ColourLayer& c, const char* note)
{
    Layer l;
    l.kind = kind, l.mode = 1, l.number = number, l.note = note;
    cast::encodeColour(c, l.colour, l.strength);
    addLayer(set, l);
}

// The strengths travel in the colour field, because that is the picture addLayer writes for modes
// other than 1. The file therefore gets the plain letter, not the strength one.
void addStrength(DataSet& set, char kind, int mode, int number, const cast::Plane& a, const char* note)
{
    Layer l;
    l.kind = kind, l.mode = mode, l.number = number, l.note = note;
    l.colour = cast::encodeStrength(a);
    addLayer(set, l);
}

// Writes a frame as two files with the same number, the body map (p) and the fitting grid (t). The
// script line carries both the garment's number and the frame's, which lets a garment have a dark
// frame as well as its normal one.
void addFrame(DataSet& set, const cast::Body& body, const cast::GarmentShapes& shapes, int garment, int view,
              bool dark)
{
    cast::Frame f = cast::buildFrame(body, shapes, garment, view, dark);
    int left = 0, top = 0;
    // writeBodyMap also sets left and top, the corner of the cropped map, which the script line
    // needs to put it back in place.
    if (!writeBodyMap(set.folder / numbered('p', f.number, "bmp"), f.map, left, top) ||
        !base::writeFileAtomically(set.folder / numbered('t', f.number, "txt"), cast::gridText(f.grid))) {
        set.ok = false;
        set.error = "cannot write body frame " + std::to_string(f.number);
        return;
    }
    set.script += "P" + std::to_string(garment) + "," + std::to_string(f.number) + "," +
                  std::to_string(left) + "," + std::to_string(top) + "\n";
}

// number is passed by reference and is left at the next unused value.
void addFaceParts(DataSet& set, const std::vector<cast::FacePart>& parts, int& number)
{
    for (const cast::FacePart& p : parts) {
        // A part that needs several conditions gets one script line for each, all naming the same
        // picture. The file is simply written again with the same contents.
        for (const std::string& cond : cast::expressionConditions(p.expressions)) {
            Layer l;
            l.kind = 'F';
            l.mode = p.mode;
            l.number = number;
            l.colour = p.colour;
            l.strength = p.strength;
            l.conditions = cond + p.extra;
            addLayer(set, l);
        }
        // Advances once per part, even when its picture is empty and nothing was written, so a
        // part's number depends only on its position in the list.
        ++number;
    }
}

// k scales each channel: with 0.55 a channel of 200 becomes 110.
paint::Rgb toRgb(raster::Colour c, float k)
{
    return {float(raster::red(c)) * k, float(raster::green(c)) * k, float(raster::blue(c)) * k};
}

// One data set: character c's view, in `folder`. With garment shapes the body frames of
// the base garments are written; without them `dress` (when given) draws the clothes
// she wears in their place. Only sets with frames are packed.
DataSet buildSet(const cast::CharacterParams& c, const BodyProportions& shared,
                 const cast::GarmentShapes* shapes, const wardrobe::MakeupSet& makeup,
                 const std::filesystem::path& folder, int view, const cast::DressArt* dress = nullptr)
{
    DataSet set;
    // Each character has two consecutive sets, front then back: character 3 gets 5 and 6.
    // writeCast uses the same formula for the folder, so the two must change together.
    int n = 2 * (c.number - 1) + 1 + view;
    set.folder = folder;
    std::error_code ec;
    // The folder is emptied first. Otherwise pictures from an earlier run would stay behind when
    // their layer is now empty or has another number.
    std::filesystem::remove_all(set.folder, ec);
    std::filesystem::create_directories(set.folder, ec);
    if (ec) {
        set.ok = false;
        set.error = set.folder.string() + ": cannot be created";
        return set;
    }
    cast::Figure f;
    f.params = &c;
    f.view = view;
    f.body = cast::buildBody(c, shared);
    f.head = cast::buildHead(c, f.body);
    // Line colours: dark tones of her default skin and hair.
    paint::Rgb skinLine = toRgb(wardrobe::makeupColour(60, makeup[0]), 0.55f);
    paint::Rgb hairLine = toRgb(wardrobe::makeupColour(20, makeup[1]), 0.55f);
    cast::BodyArt body = cast::drawBody(f, skinLine);
    cast::HairArt hair = cast::drawHair(f, hairLine);
    if (view == 0) {
        // Works on a copy of the hair's shadow, cut to the face so that it does not darken the
        // neck or body. This must happen before skinLayer is encoded by addGrey below.
        cast::Plane shade = hair.faceShadow;
        cast::multiply(shade, body.face);
        cast::addLevel(body.skinLayer, shade, -34);
    }
    // Needs the cover of the hair in front, so the hair has to be drawn first.
    cast::FaceArt face = cast::drawFace(f, hair.overCover);
    const auto accessories = cast::accessoryLayers(f, body.skin);
    auto addAccessories = [&](cast::Stage stage, const char* note) {
        if (!accessories[std::size_t(stage)].empty())
            set.script += std::string("# accessories ") + note + "\n";
        for (const Layer& l : accessories[std::size_t(stage)])
            addLayer(set, l);
    };

    set.script = "# " + c.name + (view == 0 ? ", front view" : ", back view") + " (data set " +
                 std::to_string(n) + ")\n# Drawn by the character generator from data/cast/characters.txt.\n";
    // From here on the order of the calls is the order of the layers in the script, from the back
    // to the front. Moving a call changes what covers what.
    addAccessories(cast::Stage::Behind, "behind her");
    const char* behindNote = view == 0 ? "hair behind the body" : "hair on the far side";
    addGrey(set, 'M', 22, kHairBehindFill, hair.behind.fill, behindNote);
    addShade(set, 'M', kHairBehindStrands, hair.behind.strands, "");
    addColour(set, 'M', kHairBehindOutline, hair.behind.outline, "");
    addColour(set, 'M', kHairBehindTies, hair.behind.ties, "");
    set.script += "# the insides of skirts and the cape, seen through sheer cloth\n";
    // Testing shapes in the loop condition skips the frames altogether when there are none, before
    // *shapes is reached.
    for (int g = 1; shapes && g <= cast::kBaseGarments; ++g)
        if (cast::hasDarkFrame(g))
            addFrame(set, f.body, *shapes, g, view, true);
    addGrey(set, 'M', 21, kSkin, body.skinLayer, "skin");
    addGrey(set, 'M', 26, kTan, body.tan, "tan", ",S6");
    if (view == 0)
        addStrength(set, 'M', 4, kBlush, body.blush, "");
    addColour(set, 'M', kInner, body.inner, "camisole and shorts");
    addAccessories(cast::Stage::Legs, "on the legs, under the shoes and garments");
    addColour(set, 'M', kShoes, body.shoes, "shoes");
    addShade(set, 'M', kInnerLines, body.innerLines, "");
    addShade(set, 'M', kBodyLines, body.lines, "");
    addColour(set, 'M', kBodyOutline, body.outline, "");
    if (view == 0) {
        set.script += "# the face: eyes, mouth and makeup for the sixteen expressions, then the overlays\n";
        int number = kFaceFirst;
        addFaceParts(set, face.underHair, number);
    }
    if (shapes) {
        set.script += "# garments, nearest the body first\n";
        for (int g = 1; g <= cast::kBaseGarments; ++g)
            addFrame(set, f.body, *shapes, g, view, false);
    } else if (dress && dress->draw) {
        cast::ColourLayer clothes;
        cast::ShadeLayer lines;
        dress->draw(f, body, clothes, lines);
        addColour(set, 'M', kDress, clothes, "her clothes");
        addShade(set, 'M', kDressLines, lines, "");
    }
    addAccessories(cast::Stage::Worn, "worn over the garments");
    addGrey(set, 'M', 22, kHairOverFill, hair.over.fill, view == 0 ? "hair over the garments" : "hair");
    addShade(set, 'M', kHairOverStrands, hair.over.strands, "");
    addColour(set, 'M', kHairOverOutline, hair.over.outline, "");
    addColour(set, 'M', kHairOverTies, hair.over.ties, "");
    if (view == 0) {
        set.script += "# brows, drawn over the fringe\n";
        // Brows share the letter f with the parts under the hair, so they start a numbering of
        // their own at 300. The first series must not grow past 200 parts.
        int number = kBrowsFirst;
        addFaceParts(set, face.overHair, number);
    }
    addAccessories(cast::Stage::Top, "over the hair");
    // Written last and only if everything before it succeeded, so a set that failed does not get a
    // new script.
    if (set.ok && !base::writeFileAtomically(tryon::scriptPath(set.folder), set.script)) {
        set.ok = false;
        set.error = "cannot write the layer script";
    }
    if (set.ok && shapes) {
        // The packed set's place is worked out from the parent of folder, so a caller that passes
        // shapes must pass a folder laid out like those of writeCast. The old packed set is
        // removed first.
        std::filesystem::path packed = tryon::dataSetFolder(folder.parent_path(), n, true);
        std::filesystem::remove_all(packed, ec);
        if (!tryon::packDataSet(set.folder, packed, set.error))
            set.ok = false;
    }
    return set;
}

} // namespace

bool cast::writeDressedFront(const CharacterParams& c, const BodyProportions& shared,
                             const wardrobe::MakeupSet& makeup, const std::filesystem::path& folder,
                             const DressArt& dress, std::string& error)
{
    // Null shapes mean no body frames and no packing; the dress is drawn into the layers instead.
    // buildSet deletes whatever the folder held, so it must not contain anything worth keeping.
    DataSet set = buildSet(c, shared, nullptr, makeup, folder, 0, &dress);
    error = set.error;
    return set.ok;
}

bool writeCast(Context& c)
{
    auto start = std::chrono::steady_clock::now();
    std::string error;
    cast::CastSources sources;
    std::array<cast::TemplateInfo, 7> templates;
    // Both must succeed before any thread starts, so on bad input no existing data set has been
    // touched yet.
    if (!cast::readCastSources(c.source, sources, error) || !cast::loadTemplates(c.out, templates, error)) {
        std::fprintf(stderr, "cast: %s\n", error.c_str());
        return false;
    }
    const std::vector<cast::CharacterParams>& characters = sources.characters;
    const BodyProportions& shared = sources.shared;
    const wardrobe::CastMakeup& makeup = sources.makeup;
    cast::GarmentShapes shapes = cast::makeGarmentShapes(shared, std::move(templates));
    // Sized before the threads start. Each thread assigns only its own two elements, so no lock is
    // needed, but the vector must not be resized while they run.
    std::vector<DataSet> sets(characters.size() * 2);
    std::vector<std::thread> workers;
    // One thread per character, drawing her two views in turn. i is captured by value because the
    // loop goes on changing it; the rest is captured by reference and shared, so the threads must
    // be joined before these locals go away.
    for (std::size_t i = 0; i < characters.size(); ++i)
        workers.emplace_back([&, i] {
            for (int view = 0; view < 2; ++view)
                sets[i * 2 + std::size_t(view)] =
                    buildSet(characters[i], shared, &shapes, makeup[std::size_t(characters[i].number - 1)],
                             tryon::dataSetFolder(c.out, 2 * (characters[i].number - 1) + 1 + view, false),
                             view);
        });
    for (std::thread& t : workers)
        t.join();
    // Failures are reported after the join, so messages do not mix, and each failed set is listed
    // instead of stopping at the first.
    bool ok = true;
    for (const DataSet& s : sets)
        if (!s.ok) {
            std::fprintf(stderr, "cast: %s: %s\n", s.folder.string().c_str(), s.error.c_str());
            ok = false;
        }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("cast: 10 data sets in %.1f s\n", seconds);
    return ok;
}

} // namespace datagen
