// Data-set folders and file names, and the loaders of body maps, strength pictures and
// fitting grids. Writes into the maps are clipped to the view; grid nodes outside the
// 86 x 86 faces or the view, or with flags out of range, are left absent.
#include "tryon/body_data.h"

#include "base/data_lines.h"
#include "base/field_parser.h"
#include "raster/bmp.h"
#include "tryon/packed.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string_view>

namespace tryon {

namespace {

// Turns a character and a view into a data-set folder, builds the file names inside it, and
// decodes those files into maps and grids the caller owns. The packed flag selects the folder, the
// extension and the decoder, so one data set needs the same flag in every call. Each loader resets
// its target first or on failure, so a file reported Missing or Corrupt leaves an empty result,
// not the previous picture's. Both grid decoders pass their nodes through storeNode, which alone
// does the mirroring and range checks. No state is kept between calls.
constexpr int kMaxNodeKind = 7; // the packed record holds three bits
constexpr int kNodeDigits = 6;  // digits of each value of a node field

// The clamp keeps the number at four digits, so the name fits the buffer: 'p', 12 and "bmp" give
// "p0012.bmp", and 12000 is treated as 9999.
std::string numbered(char letter, int number, const char* extension)
{
    char name[32];
    std::snprintf(name, sizeof name, "%c%04d.%s", letter, std::clamp(number, 0, kMaxPictureNumber),
                  extension);
    return name;
}

char colourLetter(LayerKind k)
{
    switch (k) {
    case LayerKind::Garment: return 'p';
    case LayerKind::Makeup: return 'm';
    case LayerKind::Face: return 'f';
    default: return 'a';
    }
}

// A strength picture's letter directly follows its colour picture's: m and n, f and g, a and b.
// Garments have no letter of their own here and fall into the default.
char strengthLetter(LayerKind k)
{
    switch (k) {
    case LayerKind::Makeup: return 'n';
    case LayerKind::Face: return 'g';
    default: return 'b';
    }
}

// A node as read from a file: present only when every field is in range.
void storeNode(FittingGrid& grid, int face, int field, int row, int kind, int x, int y, int a, int b)
{
    // Face 1 counts its fields from the far side: field 1 is column 85 and field 85 is column 1.
    // Field 0 would be column 86, which the next check drops, so column 0 of face 1 is never
    // filled.
    const int column = face == 0 ? field : kGridSide - field;
    if (kind == 0 || column < 0 || column >= kGridSide || row < 0 || row >= kGridSide)
        return;
    if (kind < 0 || kind > kMaxNodeKind || x < 0 || x >= kViewWidth || y < 0 || y >= kViewHeight || a < 0 ||
        a > 3 || b < 0 || b > 3)
        return;
    gridNode(grid, face, column, row) = {std::int16_t(kind), std::int16_t(x), std::int16_t(y),
                                         std::int16_t(a), std::int16_t(b)};
}

// "kind:x:y:a:b"; false for anything else.
bool parseNodeField(std::string_view s, int v[5])
{
    for (int i = 0; i < 5; ++i) {
        const std::size_t colon = s.find(':');
        // The first four values must be followed by a colon and the fifth must not be, so both
        // "4:512:300:1" and "4:512:300:1:0:2" are refused. On failure v may be partly overwritten.
        if ((i < 4) == (colon == std::string_view::npos))
            return false;
        if (!base::parseInteger(s.substr(0, colon), kNodeDigits, base::Sign::Minus, v[i]))
            return false;
        if (i < 4)
            s.remove_prefix(colon + 1);
    }
    return true;
}

void parseGridLine(std::string_view line, FittingGrid& grid, int face, int row)
{
    for (int field = 0; field < kGridSide; ++field) {
        const std::size_t comma = line.find(',');
        const std::string_view text = line.substr(0, comma);
        int v[5];
        // An empty or malformed field loses only its own node; the fields after it keep their
        // column because the loop counts commas, not nodes.
        if (!text.empty() && parseNodeField(text, v))
            storeNode(grid, face, field, row, v[0], v[1], v[2], v[3], v[4]);
        if (comma == std::string_view::npos)
            return;
        line.remove_prefix(comma + 1);
    }
}

// The far edges are computed from the unclipped position, then held at or beyond the near ones.
// Left -20 with width 100 gives 0..80, and left 1100 gives the empty span 1024..1024, so an extent
// is never negative.
void setBounds(LayerBounds& b, int left, int top, int width, int height)
{
    b.left = std::clamp(left, 0, kViewWidth);
    b.top = std::clamp(top, 0, kViewHeight);
    b.right = std::clamp(left + width, b.left, kViewWidth);
    b.bottom = std::clamp(top + height, b.top, kViewHeight);
}

} // namespace

// Odd sets are front views and even sets back views: character 3 seen from the back is 2 * 2 + 1 +
// 1 = 6.
int dataSetNumber(int character, int view)
{
    if (character < 1 || character > 5 || view < 0 || view > 1)
        return 0;
    return 2 * (character - 1) + 1 + view;
}

std::filesystem::path dataSetFolder(const std::filesystem::path& dataDir, int set, bool packed)
{
    char name[8];
    std::snprintf(name, sizeof name, "%c%02d", packed ? 'd' : 'b', std::clamp(set, 0, 99));
    return dataDir / name;
}

bool packedFormExists(const std::filesystem::path& dataDir, int set)
{
    // With the error code, a folder that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    return std::filesystem::is_directory(dataSetFolder(dataDir, set, true), ec);
}

std::filesystem::path layerPicturePath(const std::filesystem::path& folder, LayerKind kind, int number,
                                       bool packed)
{
    return folder / numbered(colourLetter(kind), number, packed ? "dat" : "bmp");
}

std::filesystem::path strengthPicturePath(const std::filesystem::path& folder, LayerKind kind, int number)
{
    return folder / numbered(strengthLetter(kind), number, "bmp");
}

std::filesystem::path gridPath(const std::filesystem::path& folder, int number, bool packed)
{
    return folder / numbered('t', number, packed ? "dat" : "txt");
}

std::filesystem::path scriptPath(const std::filesystem::path& folder) { return folder / "qx.dat"; }

bool readFileBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& out)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure, which must be caught before it becomes a huge unsigned size.
    const std::streamoff size = in.tellg();
    if (size < 0)
        return false;
    in.seekg(0, std::ios::beg);
    out.resize(std::size_t(size));
    in.read(reinterpret_cast<char*>(out.data()), size);
    // A short read sets the stream's fail state and returns false, though out has already been
    // resized. An empty file counts as read.
    return bool(in) || size == 0;
}

LoadResult loadBodyMap(const std::filesystem::path& file, bool packed, std::uint16_t* bodyMap,
                       LayerBounds& bounds)
{
    std::fill(bodyMap, bodyMap + kViewPixels, kBodyOutside);
    // The position is copied first because setBounds overwrites it with the clipped one, while the
    // source form still needs the original, possibly negative, offset.
    const int left = bounds.left, top = bounds.top;
    setBounds(bounds, left, top, 0, 0);
    if (packed) {
        PackedLayer layer;
        const LoadResult r = readPackedLayer(file, layer);
        if (r != LoadResult::Loaded)
            return r;
        forEachPackedRun(layer, [&](long index, const std::uint8_t* entries, int count) {
            for (int k = 0; k < count; ++k, ++index, entries += layer.entrySize) {
                // The run index counts pixels of the layer, not of the view, so a run may continue
                // onto the next row: in a layer 100 wide, index 250 is column 50 of row 2.
                const int x = layer.left + int(index % layer.width), y = layer.top + int(index / layer.width);
                if (x >= 0 && x < kViewWidth && y >= 0 && y < kViewHeight)
                    bodyMap[y * kViewWidth + x] = entries[0] == 1 ? kBodyMarker : entries[0];
            }
        });
        setBounds(bounds, layer.left, layer.top, layer.width, layer.height);
        return LoadResult::Loaded;
    }
    raster::Image picture;
    const raster::BmpError e = raster::readBmpFile(file, picture);
    if (e != raster::BmpError::None)
        return e == raster::BmpError::Open ? LoadResult::Missing : LoadResult::Corrupt;
    const int width = std::min(picture.width, kViewWidth), height = std::min(picture.height, kViewHeight);
    for (int y = 0; y < height; ++y) {
        const int vy = top + y;
        if (vy < 0 || vy >= kViewHeight)
            continue;
        for (int x = 0; x < width; ++x) {
            const int vx = left + x;
            // The row stride is the picture's full width, not the cut one, or a picture wider than
            // the view would be sheared. The mask drops the top byte so that the colour
            // comparisons see only red, green and blue.
            const raster::Colour c =
                picture.pixels[std::size_t(y) * std::size_t(picture.width) + x] & 0xFFFFFF;
            if (vx < 0 || vx >= kViewWidth || c == raster::rgb(0, 0, 255))
                continue;
            // The marker value lies above 255, so it cannot be confused with a green level.
            bodyMap[vy * kViewWidth + vx] =
                c == raster::rgb(255, 0, 255) ? kBodyMarker : std::uint16_t(raster::green(c));
        }
    }
    setBounds(bounds, left, top, width, height);
    return LoadResult::Loaded;
}

// Pixels go to their own picture coordinates, without the layer's offset, so the map has to be
// read in picture coordinates too.
LoadResult loadStrengthPicture(const std::filesystem::path& file, std::uint8_t* alphaMap)
{
    std::memset(alphaMap, 0, kViewPixels);
    raster::Image picture;
    const raster::BmpError e = raster::readBmpFile(file, picture);
    if (e != raster::BmpError::None)
        return e == raster::BmpError::Open ? LoadResult::Missing : LoadResult::Corrupt;
    const int width = std::min(picture.width, kViewWidth), height = std::min(picture.height, kViewHeight);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const raster::Colour c =
                picture.pixels[std::size_t(y) * std::size_t(picture.width) + x] & 0xFFFFFF;
            if (c != raster::rgb(0, 0, 255))
                alphaMap[y * kViewWidth + x] = std::uint8_t(raster::red(c));
        }
    return LoadResult::Loaded;
}

LoadResult parseGridText(const std::string& text, FittingGrid& grid)
{
    std::fill(grid.nodes.begin(), grid.nodes.end(), GridNode{});
    base::LineReader in{text};
    base::DataLine line;
    // Row 86 must be consumed although it is dropped, or face 1 would start one line early. Text
    // that ends too soon is still Loaded, with the remaining nodes absent.
    for (int face = 0; face < kGridFaces; ++face)
        for (int row = 0; row <= kGridSide && base::nextLine(in, line); ++row)
            if (row < kGridSide) // the 87th line of a block is read and ignored
                parseGridLine(line.text, grid, face, row);
    return LoadResult::Loaded;
}

LoadResult parseGridPacked(const std::vector<std::uint8_t>& bytes, FittingGrid& grid)
{
    std::fill(grid.nodes.begin(), grid.nodes.end(), GridNode{});
    std::size_t p = 0;
    // Clears the grid again, because face 0 may already be stored when face 1 turns out to be
    // damaged.
    auto fail = [&] {
        std::fill(grid.nodes.begin(), grid.nodes.end(), GridNode{});
        return LoadResult::Corrupt;
    };
    for (int face = 0; face < kGridFaces; ++face) {
        // p is the offset of the next unread byte; every record is checked against the file size
        // before it is read.
        if (p + 5 > bytes.size())
            return fail();
        const std::uint8_t* r = bytes.data() + p;
        p += 5;
        if (r[0] == 0)
            continue;
        const int f0 = r[1], r0 = r[2], f1 = r[3], r1 = r[4];
        if (f0 > f1 || r0 > r1 || f1 >= kGridSide || r1 >= kGridSide)
            return fail();
        const std::size_t count = std::size_t(f1 - f0 + 1) * std::size_t(r1 - r0 + 1);
        // One check covers the face's whole block, so the loops below need none: fields 10..19 and
        // rows 5..8 make 40 records, or 200 bytes.
        if (p + count * 5 > bytes.size())
            return fail();
        for (int row = r0; row <= r1; ++row)
            for (int field = f0; field <= f1; ++field, p += 5) {
                const std::uint8_t* n = bytes.data() + p;
                // The cast restores the sign: bytes FF FF become -1, which storeNode rejects
                // instead of seeing 65535.
                const int x = std::int16_t(n[1] | (n[2] << 8)), y = std::int16_t(n[3] | (n[4] << 8));
                // Byte 0x46 unpacks to kind 4, a 1 and b 2. A node out of range is merely left
                // absent; it does not make the file Corrupt.
                storeNode(grid, face, field, row, (n[0] >> 4) & 7, x, y, (n[0] >> 2) & 3, n[0] & 3);
            }
    }
    return LoadResult::Loaded;
}

LoadResult loadGrid(const std::filesystem::path& file, bool packed, FittingGrid& grid)
{
    std::vector<std::uint8_t> bytes;
    if (!readFileBytes(file, bytes)) {
        // The parsers clear the grid themselves, but they are not reached here.
        std::fill(grid.nodes.begin(), grid.nodes.end(), GridNode{});
        return LoadResult::Missing;
    }
    if (packed)
        return parseGridPacked(bytes, grid);
    return parseGridText(std::string(bytes.begin(), bytes.end()), grid);
}

} // namespace tryon
