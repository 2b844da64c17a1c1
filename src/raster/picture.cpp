// Picture loading onto surfaces, saving surface regions as bitmaps, and the sprite
// composition that draws parts of picture sheets with key-colour transparency and
// shadows. Coordinates from composition files are checked and clipped here.
#include "raster/picture.h"

#include "base/data_lines.h"
#include "base/field_parser.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace raster {

namespace {

constexpr int kMaxSheetNumber = 99;
constexpr int kGroupSize = 8;

// One part of a composition line.
struct Part {
    long long sheet, mirror, sx, sy, width, height, dx, dy; // the eight numbers in file order
};

// Copies width x height picture pixels from (px, py) to (tx, ty) of the target; the
// caller has clipped the rectangle to both.
void copyFromImage(Surface& target, int tx, int ty, const Image& pic, int px, int py, int width, int height)
{
    for (int r = 0; r < height; ++r) {
        const Colour* from = pic.pixels.data() + std::size_t(py + r) * std::size_t(pic.width) + px;
        if (target.format == PixelFormat::Word32) {
            std::memcpy(rowBytes(target, ty + r) + 4 * std::size_t(tx), from,
                        std::size_t(width) * sizeof(Colour));
            continue;
        }
        for (int c = 0; c < width; ++c)
            writePixel(target, tx + c, ty + r, from[c]);
    }
}

void fillBlack(Surface& target, int width, int height)
{
    for (int y = 0; y < height; ++y)
        std::memset(rowBytes(target, y), 0,
                    std::size_t(width) * (target.format == PixelFormat::Bgr24 ? 3 : sizeof(Colour)));
}

// Start in the picture, start on the screen and length along one axis of a centred load.
struct Span {
    int from, to, length;
};
Span centreSpan(int size, int screen)
{
    if (size > screen)
        return {(size - screen) / 2, 0, screen};
    return {0, (screen - size) / 2, size};
}

std::filesystem::path numberedFile(const std::filesystem::path& dir, const char* prefix, int number)
{
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d.dat", prefix, number);
    return dir / name;
}

// A key-family pixel (red 0, blue 255) is transparent at green 255 and a shadow that
// scales the destination by green / 255 below it; every other pixel is opaque.
Colour composePixel(Colour part, Colour under)
{
    if (red(part) != 0 || blue(part) != 255)
        return part;
    int g = green(part);
    if (g == 255)
        return under;
    return rgb(red(under) * g / 255, green(under) * g / 255, blue(under) * g / 255);
}

// Draws one part from work surface B onto the screen surface, clipped to both.
void drawPart(Surfaces& s, const Part& p)
{
    const Surface& sheet = s.workB;
    Surface& screen = s.screen;
    bool mirror = p.mirror != 0;
    // Part rows r and destination columns j that land inside both surfaces.
    long long r0 = std::max({0LL, -p.dy, -p.sy});
    long long r1 = std::min({p.height, screen.height - p.dy, sheet.height - p.sy});
    long long j0, j1;
    if (!mirror) {
        j0 = std::max({0LL, -p.dx, -p.sx});
        j1 = std::min({p.width, screen.width - p.dx, sheet.width - p.sx});
    } else { // destination column j shows part column width - 1 - j
        j0 = std::max({0LL, -p.dx, p.width - sheet.width + p.sx});
        j1 = std::min({p.width, screen.width - p.dx, p.width + p.sx});
    }
    for (long long r = r0; r < r1; ++r) {
        int sy = int(p.sy + r), dy = int(p.dy + r);
        for (long long j = j0; j < j1; ++j) {
            long long c = mirror ? p.width - 1 - j : j;
            int dx = int(p.dx + j);
            writePixel(screen, dx, dy,
                     composePixel(readPixel(sheet, int(p.sx + c), sy), readPixel(screen, dx, dy)));
        }
    }
}

} // namespace

BmpError loadPicture(const std::filesystem::path& path, Surface& target, int width, int height)
{
    Image pic;
    BmpError e = readBmpFile(path, pic);
    if (e != BmpError::None)
        return e;
    width = std::max(0, std::min({width, pic.width, target.width}));
    height = std::max(0, std::min({height, pic.height, target.height}));
    copyFromImage(target, 0, 0, pic, 0, 0, width, height);
    return BmpError::None;
}

BmpError loadPictureCentred(const std::filesystem::path& path, Surface& target)
{
    Image pic;
    BmpError e = readBmpFile(path, pic);
    if (e != BmpError::None)
        return e;
    int screenWidth = std::min(kScreenWidth, target.width);
    int screenHeight = std::min(kScreenHeight, target.height);
    fillBlack(target, screenWidth, screenHeight);
    Span h = centreSpan(pic.width, kScreenWidth);
    Span v = centreSpan(pic.height, kScreenHeight);
    int width = std::max(0, std::min(h.length, screenWidth - h.to));
    int height = std::max(0, std::min(v.length, screenHeight - v.to));
    copyFromImage(target, h.to, v.to, pic, h.from, v.from, width, height);
    return BmpError::None;
}

BmpError loadIntoPixelSurface(const std::filesystem::path& path, Surface& pixel, int& width, int& height)
{
    width = 0;
    height = 0;
    Image pic;
    BmpError e = readBmpFile(path, pic);
    if (e != BmpError::None)
        return e;
    width = std::min({pic.width, kScreenWidth, pixel.width});
    height = std::min({pic.height, kScreenHeight, pixel.height});
    copyFromImage(pixel, 0, 0, pic, 0, 0, width, height);
    return BmpError::None;
}

BmpError saveSurfaceRegion(int width, int height, const Surface& src, const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (ext != ".bmp")
        return BmpError::Unsupported;
    return writeBmpFile(path, src, std::min(width, src.width), std::min(height, src.height));
}

bool loadCompositionFile(const std::filesystem::path& dataDir, int number, std::vector<std::string>& lines,
                         SheetState& state)
{
    state.rememberedSheet = -1;
    lines.clear();
    if (number < 0 || number > kMaxSheetNumber)
        return false;
    std::string text;
    if (!base::readTextFile(numberedFile(dataDir, "tc", number), text))
        return false;
    base::LineReader in{text};
    for (base::DataLine line; base::nextLine(in, line);) {
        std::string_view t = line.text;
        while (!t.empty() && t.back() == '\r') // every CR at the end
            t.remove_suffix(1);
        if (!t.empty())
            lines.emplace_back(t);
    }
    return true;
}

void composeLine(Surfaces& s, SheetState& state, const std::filesystem::path& dataDir,
                 const std::string& line)
{
    // Fields are held below 10^9, so sums of a few of them never overflow 64 bits.
    std::vector<long> numbers = base::parseFieldList(line, ',');
    numbers.resize((numbers.size() + kGroupSize - 1) / kGroupSize * kGroupSize, 0);
    for (std::size_t g = 0; g < numbers.size(); g += kGroupSize) {
        const long* n = numbers.data() + g;
        Part p{n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]};
        if (p.width <= 0 || p.height <= 0 || p.sheet < 0 || p.sheet > kMaxSheetNumber)
            continue;
        if (p.sheet != state.rememberedSheet) {
            state.rememberedSheet = -1;
            if (loadPicture(numberedFile(dataDir, "bg", int(p.sheet)), s.workB, kWorkWidth, kWorkHeight) !=
                BmpError::None)
                continue;
            state.rememberedSheet = int(p.sheet);
        }
        drawPart(s, p);
    }
}

} // namespace raster
