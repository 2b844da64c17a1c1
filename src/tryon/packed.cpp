// Reading and writing the packed form: header and run validation, run encoding with
// cropping, the packed grid records, and the packer of whole data sets.
#include "tryon/packed.h"

#include "base/data_lines.h"
#include "tryon/compose.h"
#include "tryon/layer_script.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace tryon {

namespace {

constexpr int kRecordBytes = 5;
// Skip and run counts are stored in one byte each, so a longer stretch has to be split over
// several pairs.
constexpr int kMaxRun = 255;

// Low byte first. Nothing here checks the length, so the caller must know that two bytes are
// there; parsePackedLayer tests the header size before its first call.
int readU16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
// Keeps the low 16 bits only. A negative position therefore goes out in two's complement: -5
// becomes FB FF, and parsePackedLayer gets -5 back through its int16_t cast.
void putU16(std::vector<std::uint8_t>& out, int v)
{
    out.push_back(std::uint8_t(v & 255));
    out.push_back(std::uint8_t((v >> 8) & 255));
}

// Replaces an existing file. If the file cannot be opened, the stream is already in a failed
// state, the write does nothing and the result is false.
bool writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// What a picture number is used for in a script, so that a second use can be compared.
struct PictureUse {
    // Stays 0 for garment lines, whose first number is a base garment and not a mode. Several
    // garments can thus share one body frame without counting as a conflict.
    int mode = 0;
    int left = 0, top = 0;
};

char kindLetter(LayerKind k)
{
    switch (k) {
    case LayerKind::Garment: return 'p';
    case LayerKind::Makeup: return 'm';
    case LayerKind::Face: return 'f';
    default: return 'a';
    }
}

// The picture part the source loaders read: at most the view's size.
raster::Image cutToView(const raster::Image& in)
{
    // Larger pictures lose their right and bottom parts; the top left corner stays in place, so
    // the line's position remains correct. parsePackedLayer rejects anything larger than the view.
    if (in.width <= kViewWidth && in.height <= kViewHeight)
        return in;
    raster::Image out;
    out.width = std::min(in.width, kViewWidth);
    out.height = std::min(in.height, kViewHeight);
    out.pixels.resize(std::size_t(out.width) * std::size_t(out.height));
    for (int y = 0; y < out.height; ++y)
        std::copy_n(in.pixels.begin() + std::ptrdiff_t(y) * in.width, out.width,
                    out.pixels.begin() + std::ptrdiff_t(y) * out.width);
    return out;
}

// Packs one picture in the way its kind needs. Returns false only when the output cannot be
// written, and then sets error; a picture that could not be read counts as success and leaves no
// packed file.
bool packOnePicture(const std::filesystem::path& src, const std::filesystem::path& dst, LayerKind kind,
                    int number, const PictureUse& use, std::string& error)
{
    raster::Image picture;
    if (raster::readBmpFile(layerPicturePath(src, kind, number, false), picture) != raster::BmpError::None)
        return true; // a missing picture is an empty layer in both forms
    picture = cutToView(picture);
    std::vector<std::uint8_t> bytes;
    if (kind == LayerKind::Garment) {
        bytes = packBodyMap(picture, use.left, use.top);
    } else {
        raster::Image strength;
        bool haveStrength = false;
        // Only mode 1 looks for a strength picture. If it cannot be read, packLayerPicture gets
        // nullptr and stores strength 0 for each pixel.
        if (use.mode == 1)
            haveStrength = raster::readBmpFile(strengthPicturePath(src, kind, number), strength) ==
                raster::BmpError::None;
        bytes = packLayerPicture(picture, haveStrength ? &strength : nullptr, use.mode, use.left, use.top);
    }
    if (!writeBytes(layerPicturePath(dst, kind, number, true), bytes)) {
        error = layerPicturePath(dst, kind, number, true).string() + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace

// Walks the whole run stream once without using the entries, and fills out only when the walk
// succeeds. forEachPackedRun depends on this: it does not compare a run's length with the bytes
// left.
LoadResult parsePackedLayer(std::vector<std::uint8_t> bytes, PackedLayer& out)
{
    // Cleared first, so that a corrupt file leaves an empty layer and not the previous one.
    out = PackedLayer{};
    if (bytes.size() < std::size_t(kPackedHeaderBytes))
        return LoadResult::Corrupt;
    const std::uint8_t* h = bytes.data();
    const int code = readU16(h);
    const int width = readU16(h + 6), height = readU16(h + 8);
    // The code must be checked before it is used as an index into kEntrySize.
    if (code >= kPackedCodes || width < 1 || width > kViewWidth || height < 1 || height > kViewHeight)
        return LoadResult::Corrupt;
    const int size = kEntrySize[code];
    const long total = long(width) * height;
    std::size_t p = kPackedHeaderBytes;
    long i = 0;
    while (i < total) {
        if (p >= bytes.size())
            return LoadResult::Corrupt; // the runs end before the picture does
        i += bytes[p++];
        // A skip that reaches the end completes the picture, and no run count is needed after it.
        // The 0 that packPixels writes there is simply left unread.
        if (i >= total)
            break;
        if (p >= bytes.size())
            return LoadResult::Corrupt;
        const int run = bytes[p++];
        // Checks the run against both limits before moving on. In a 10 x 1 picture, a run of 3
        // starting at pixel 8 would end at 11 and is rejected, even if the file holds enough
        // bytes.
        if (i + run > total || p + std::size_t(run) * std::size_t(size) > bytes.size())
            return LoadResult::Corrupt;
        p += std::size_t(run) * std::size_t(size);
        i += run;
    }
    out.code = code;
    out.left = std::int16_t(readU16(h + 2));
    out.top = std::int16_t(readU16(h + 4));
    out.width = width;
    out.height = height;
    out.entrySize = size;
    // Must come after the last use of h and p, which refer to this buffer; the move hands it over
    // without copying the file.
    out.bytes = std::move(bytes);
    return LoadResult::Loaded;
}

LoadResult readPackedLayer(const std::filesystem::path& file, PackedLayer& out)
{
    std::vector<std::uint8_t> bytes;
    if (!readFileBytes(file, bytes)) {
        out = PackedLayer{};
        return LoadResult::Missing;
    }
    return parsePackedLayer(std::move(bytes), out);
}

// Finds the bounding box of the present pixels, then writes the box as pairs of skip count and run
// count, each run followed by its entries. pixels must hold width x height elements in row order,
// and code must be 0 to 6.
std::vector<std::uint8_t> packPixels(int code, int left, int top, int width, int height,
                                     const std::vector<PackPixel>& pixels)
{
    // The bounds start inside out, so x1 is still -1 after the loop exactly when no pixel is
    // present.
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)].present) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    const bool empty = x1 < 0;
    const int w = empty ? 1 : x1 - x0 + 1, h = empty ? 1 : y1 - y0 + 1;
    std::vector<std::uint8_t> out;
    putU16(out, code);
    // Cropping moves the origin: with left 100 and the first present column 12, the header stores
    // 112, and the pixels stay where they were in the view.
    putU16(out, (left + (empty ? 0 : x0)) & 0xFFFF);
    putU16(out, (top + (empty ? 0 : y0)) & 0xFFFF);
    putU16(out, w);
    putU16(out, h);
    // The five values take 10 bytes; this fills the header up to 16 with zeros, so that the runs
    // start where the reader expects them.
    out.resize(kPackedHeaderBytes, 0);
    const int size = kEntrySize[code];
    const long total = long(w) * h;
    // Turns an index in the cropped box into one in the full block. With w = 3, index 7 is column
    // x0 + 1, row y0 + 2. It must not be called for an empty block, where x0 and y0 lie past the
    // end.
    auto at = [&](long i) -> const PackPixel& {
        const int x = x0 + int(i % w), y = y0 + int(i / w);
        return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    };
    long i = 0;
    while (i < total) {
        int skip = 0;
        // Counts run on across row ends. 300 skipped pixels give 255, 0, 45 and then the next run;
        // 300 present ones give 0, 255, their entries, 0, 45 and the rest. An empty block gives
        // just 1, 0.
        while (i < total && skip < kMaxRun && (empty || !at(i).present)) {
            ++skip;
            ++i;
        }
        out.push_back(std::uint8_t(skip));
        int run = 0;
        // The run length is known only after its entries are copied, so its place is reserved. An
        // index is kept because a pointer would not survive the vector growing.
        const std::size_t runAt = out.size();
        out.push_back(0);
        while (i < total && run < kMaxRun && !empty && at(i).present) {
            out.insert(out.end(), at(i).bytes, at(i).bytes + size);
            ++run;
            ++i;
        }
        out[runAt] = std::uint8_t(run);
    }
    return out;
}

std::vector<std::uint8_t> packLayerPicture(const raster::Image& colour, const raster::Image* strength,
                                           int mode, int left, int top)
{
    // A mode with a negative code is packed with code 0. The code also decides how many of the
    // four entry bytes packPixels writes.
    const int code = std::max(packedCodeForMode(mode), 0);
    std::vector<PackPixel> pixels(std::size_t(colour.width) * std::size_t(colour.height));
    for (int y = 0; y < colour.height; ++y)
        for (int x = 0; x < colour.width; ++x) {
            const raster::Colour c =
                colour.pixels[std::size_t(y) * std::size_t(colour.width) + std::size_t(x)];
            PackPixel& p = pixels[std::size_t(y) * std::size_t(colour.width) + std::size_t(x)];
            if ((c & 0xFFFFFF) == kSkipColour)
                continue;
            std::uint8_t s = 0;
            // The strength picture may be smaller than the colour picture; pixels beyond it keep
            // strength 0 but are still present.
            if (strength && x < strength->width && y < strength->height) {
                const raster::Colour a = strength->pixels[std::size_t(y) * std::size_t(strength->width) + x];
                s = (a & 0xFFFFFF) == kSkipColour ? 0 : std::uint8_t(raster::red(a));
            }
            const LayerEntry e = sourceEntry(mode, c, s);
            p.present = true;
            p.bytes[0] = e.b1;
            p.bytes[1] = e.b2;
            p.bytes[2] = e.b3;
            p.bytes[3] = e.b4;
        }
    return packPixels(code, left, top, colour.width, colour.height, pixels);
}

// Stores one byte per pixel, the green channel, under format code 1. Value 1 is reserved for the
// marker colour, so an ordinary green of 1 has to give way to 0.
std::vector<std::uint8_t> packBodyMap(const raster::Image& picture, int left, int top)
{
    std::vector<PackPixel> pixels(std::size_t(picture.width) * std::size_t(picture.height));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const raster::Colour c = picture.pixels[i] & 0xFFFFFF;
        if (c == kSkipColour)
            continue;
        pixels[i].present = true;
        const int level = raster::green(c);
        // 1 is the marker's entry; a level of 1 is stored as 0.
        pixels[i].bytes[0] = c == raster::rgb(255, 0, 255) ? 1 : std::uint8_t(level == 1 ? 0 : level);
    }
    return packPixels(1, left, top, picture.width, picture.height, pixels);
}

// Writes each face as a used flag, four bounds and then 5 bytes per node, row by row. Fields 10 to
// 12 over rows 5 to 6 make 5 + 6 x 5 = 35 bytes; a face without nodes is five zeros.
std::vector<std::uint8_t> packGrid(const FittingGrid& grid)
{
    std::vector<std::uint8_t> out;
    for (int face = 0; face < kGridFaces; ++face) {
        // Bounds in stored field indices (face 1 stores column X in field 86 - X).
        auto fieldOf = [&](int column) { return face == 0 ? column : kGridSide - column; };
        int f0 = kGridSide, r0 = kGridSide, f1 = -1, r1 = -1;
        for (int row = 0; row < kGridSide; ++row)
            for (int column = 0; column < kGridSide; ++column) {
                const GridNode& n = gridNode(grid, face, column, row);
                // On face 1, column 0 would map to field kGridSide, which is outside the stored
                // range, so it is left out of the bounds.
                if (n.kind == 0 || fieldOf(column) >= kGridSide)
                    continue;
                f0 = std::min(f0, fieldOf(column));
                f1 = std::max(f1, fieldOf(column));
                r0 = std::min(r0, row);
                r1 = std::max(r1, row);
            }
        if (f1 < 0) {
            out.insert(out.end(), {0, 0, 0, 0, 0});
            continue;
        }
        out.insert(out.end(), {1, std::uint8_t(f0), std::uint8_t(r0), std::uint8_t(f1), std::uint8_t(r1)});
        for (int row = r0; row <= r1; ++row)
            for (int field = f0; field <= f1; ++field) {
                const int column = face == 0 ? field : kGridSide - field;
                // Field 0 of face 1 has no column in the grid, so an empty node fills its place
                // and the records stay evenly spaced.
                const GridNode n = column < kGridSide ? gridNode(grid, face, column, row) : GridNode{};
                // Kind in bits 4 to 6, a in bits 2 and 3, b in bits 0 and 1: kind 4, a 1, b 2
                // gives 64 + 4 + 2 = 70.
                out.push_back(std::uint8_t((n.kind & 7) << 4 | (n.a & 3) << 2 | (n.b & 3)));
                putU16(out, std::uint16_t(n.x));
                putU16(out, std::uint16_t(n.y));
            }
    }
    return out;
}

// Copies the script unchanged, then packs each picture at its first use. It stops at the first
// error, and files written up to then stay in the folder.
bool packDataSet(const std::filesystem::path& src, const std::filesystem::path& dst, std::string& error)
{
    std::vector<std::uint8_t> script;
    if (!readFileBytes(scriptPath(src), script)) {
        error = scriptPath(src).string() + ": cannot be read";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dst, ec);
    if (ec || !writeBytes(scriptPath(dst), script)) {
        error = scriptPath(dst).string() + ": cannot be written";
        return false;
    }
    std::map<std::pair<int, int>, PictureUse> uses; // (kind, number) to its first use
    base::LineReader lines{{reinterpret_cast<const char*>(script.data()), script.size()}};
    for (base::DataLine text; base::nextLine(lines, text);) {
        const int lineNo = text.number;
        LayerLine line;
        // Conditions play no part here: a picture is packed even if its line would seldom be
        // drawn.
        if (parseLayerLine(text.text, line) != LineParse::Layer)
            continue;
        const PictureUse use{line.kind == LayerKind::Garment ? 0 : line.first, line.left, line.top};
        const auto key = std::make_pair(int(line.kind), line.second);
        if (auto it = uses.find(key); it != uses.end()) {
            // The file name depends on kind and number alone, and the header has room for one
            // position and one code. Picture 12 at 100,50 and again at 100,60 would need two files
            // under one name.
            if (it->second.mode != use.mode || it->second.left != use.left || it->second.top != use.top) {
                error = scriptPath(src).string() + ":" + std::to_string(lineNo) + ": picture " +
                    kindLetter(line.kind) + std::to_string(line.second) +
                    " is used again with another position or mode";
                return false;
            }
            continue;
        }
        uses[key] = use;
        if (!packOnePicture(src, dst, line.kind, line.second, use, error))
            return false;
        // The grid goes by the body frame number, so it is written once, along with that frame's
        // first use.
        if (line.kind != LayerKind::Garment)
            continue;
        FittingGrid grid;
        if (loadGrid(gridPath(src, line.second, false), false, grid) == LoadResult::Missing)
            continue;
        if (!writeBytes(gridPath(dst, line.second, true), packGrid(grid))) {
            error = gridPath(dst, line.second, true).string() + ": cannot be written";
            return false;
        }
    }
    return true;
}

} // namespace tryon
