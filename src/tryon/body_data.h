// The body data of the five characters: data-set numbering, file names, and the loaders
// of body maps, strength pictures and fitting grids in both the source and the packed form.
// Every value read from a file is checked before it indexes a map or the grid.
//
// FILE FORMATS (the contract between this loader and the character generator)
// ---------------------------------------------------------------------------
// Data set N = 2 x (character - 1) + 1 for the front view, N + 1 for the back view
// (1..10). Source form in dat/bNN/, packed form in dat/dNN/ (NN two digits). The packed
// form is used whenever the folder dat/dNN/ exists, so it must be complete if shipped.
// All names are lower case; KKKK is a four-digit picture number 0000..9999.
//
// Source form, dat/bNN/:
//   qx.dat     the layer script, ASCII text, LF or CRLF line ends (see layer_script.h).
//   pKKKK.bmp  body map of body frame KKKK (a P line's second number). Any bitmap depth,
//              at most 1024 x 768 used (a larger picture is cut to its top-left part),
//              placed at the P line's (left, top). Pure blue (0, 0, 255): outside the
//              garment area. Magenta (255, 0, 255): marker line (where two body parts of
//              one garment touch). Any other pixel: its GREEN value is the shading level
//              0..255 (128 neutral, lower darker). Draw levels as grey (g, g, g) and avoid
//              level 1, which the packed form reserves for markers (packing turns it to 0).
//              Pixels that fall outside the 1024 x 768 view are dropped.
//   tKKKK.txt  fitting grid of body frame KKKK, text:
//              174 lines = face 0 (86 lines, rows Y 0..85, then one ignored line), then
//              face 1 (86 lines, then one ignored line). Each line has 86 fields, each
//              ENDED by a comma (86 commas per line). Field k is empty (no node) or
//              "kind:x:y:a:b": kind 1..7 (4 = second-class outline), x 0..1023 and y 0..767
//              the view pixel that garment point (8 X, 8 Y) lands on, a the outline flag
//              0..3 of the edge to the next column, b of the edge to the next row.
//              Face 0: field k is column X = k. Face 1 is stored mirrored: field k is
//              column X = 86 - k, so field 0 of face 1 must be empty (it is ignored).
//              A node with a field out of those ranges, or not five integers, is absent.
//   mKKKK.bmp + nKKKK.bmp, fKKKK.bmp + gKKKK.bmp, aKKKK.bmp + bKKKK.bmp
//              colour picture of an M, F or A layer and its strength picture. Pure blue
//              (0, 0, 255) pixels are never drawn, in any mode. What R, G, B mean depends
//              on the blend mode of the line (compose.h): mode 0 colour; mode 1 colour
//              with the strength picture's RED as strength (only mode 1 reads it; same
//              size and picture coordinates as the colour picture, pure blue = 0; a
//              missing strength picture draws nothing); modes 2..5 R = strength of a fixed
//              colour; 6 R = shading level of the pixels beneath; 7 R = darkening;
//              11..18 G = level into makeup region 1..8, opaque; 21..28 G = level,
//              R = strength; 30..39 colour at strength (mode - 30) x 255 / 10.
//              Grey pixels (v, v, v) therefore work for 11..18 and as "level v at
//              strength v" for 21..28; use (s, level, 0) for an independent strength.
//              Pictures are at most 1024 x 768; crop them to their drawn part and put the
//              offset in the line's left and top (it saves most of the reading time).
//
// Packed form, dat/dNN/ (written by packDataSet in packed.h from a source set):
//   qx.dat     the same layer script.
//   pKKKK.dat, mKKKK.dat, fKKKK.dat, aKKKK.dat   run-length layers:
//              16-byte little-endian header: format code (u16, 0..6), left (s16), top
//              (s16), width (u16, 1..1024), height (u16, 1..768), 6 bytes not read. The
//              header's left and top replace the line's. Then runs covering width x height
//              pixels in row order: skip byte s (pass s pixels), run byte r, r entries.
//              The stream ends when the pixel index reaches width x height; a run past
//              that, or a stream that ends early, rejects the whole file (nothing drawn).
//              A skip past the end simply ends the stream. Entry size by format code:
//              0: 3, 1: 1, 2: 1, 3: 1, 4: 2, 5: 3, 6: 4 bytes; bytes missing from an entry
//              read as 0. The packer writes: body map code 1 (level, or 1 for a marker);
//              modes 0 and 30..39 code 0 (R, G, B); mode 1 code 6 (R, G, B, strength);
//              modes 2..7 code 2 (R); modes 11..18 code 3 (G); modes 21..28 code 4 (G, R).
//              A picture number must be used by one line position and mode only.
//   tKKKK.dat  packed fitting grid: 5-byte records. Per face (0 then 1): a range record
//              [flag, first field, first row, last field, last row] (flag 0: the face has
//              no nodes and no further records); then for each row first..last and within
//              it each field first..last one node record: byte 0 = kind << 4 | a << 2 | b,
//              bytes 1-2 x and 3-4 y (s16 LE). Fields mirror as in the text form. A range
//              beyond 85, or a file that ends early, rejects the whole grid (all absent).
//
// Data-folder pictures read by the build: bwNN.dat (NN 01..12), the backgrounds, bitmaps
// of 1024 x 768 drawn like a mode-0 layer at (0, 0), so pure blue pixels stay black;
// beNN.dat (01..04), the lighting masks, 1024 x 768 bitmaps: be01 curtain (red =
// strength), be02 wire mesh and be03 iron bars (red = strength, green = grey), be04 steam
// (red = strength). A missing mask skips its pass.
#pragma once

#include "raster/surface.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tryon {

constexpr int kViewWidth = 1024;
constexpr int kViewHeight = 768;
constexpr int kViewPixels = kViewWidth * kViewHeight;
constexpr int kGridSide = 86; // nodes per row and per column of one face
constexpr int kGridFaces = 2;
constexpr int kDataSets = 10;
constexpr int kMaxPictureNumber = 9999;

// Body map values after loading: outside the body, a marker pixel, or a level 0..255.
constexpr std::uint16_t kBodyOutside = 0x9000;
constexpr std::uint16_t kBodyMarker = 0x8FFF;

// Layer kinds of the script, in the order of their numbers.
enum class LayerKind : std::uint8_t { Garment, Makeup, Face, Accessory }; // P, M, F, A

struct GridNode {
    std::int16_t kind = 0; // 0 absent; 4 second-class outline
    std::int16_t x = 0;    // view pixel the garment point lands on
    std::int16_t y = 0;
    std::int16_t a = 0; // outline flag 0..3 of the edge to the next column
    std::int16_t b = 0; // outline flag 0..3 of the edge to the next row
};

// Node (face, column X, row Y) at index (face x 86 + Y) x 86 + X.
struct FittingGrid {
    std::vector<GridNode> nodes = std::vector<GridNode>(kGridFaces * kGridSide * kGridSide);
};

inline GridNode& gridNode(FittingGrid& g, int face, int column, int row)
{
    return g.nodes[std::size_t((face * kGridSide + row) * kGridSide + column)];
}
inline const GridNode& gridNode(const FittingGrid& g, int face, int column, int row)
{
    return g.nodes[std::size_t((face * kGridSide + row) * kGridSide + column)];
}

// Position and extent of the layer last loaded. After a body map, right and bottom are
// absolute and all four are clipped to the view, so the fitting may index without checks.
struct LayerBounds {
    int left = 0, top = 0;     // position of the picture in the view
    int right = 0, bottom = 0; // width and height, or the absolute far edges after a body map
};

enum class LoadResult : std::uint8_t {
    Loaded,
    Missing, // the file does not exist or cannot be read
    Corrupt, // the file exists but does not hold what its format promises
};

// Data set of a character (1..5) and a view (0 front, 1 back); 0 when out of range.
int dataSetNumber(int character, int view);
// dat/bNN or dat/dNN.
std::filesystem::path dataSetFolder(const std::filesystem::path& dataDir, int set, bool packed);
bool packedFormExists(const std::filesystem::path& dataDir, int set);

// File of a layer picture in the chosen form: the colour picture (source) or the packed
// layer; the strength picture (source form only); the fitting grid.
std::filesystem::path layerPicturePath(const std::filesystem::path& setFolder, LayerKind kind, int number,
                                       bool packed);
std::filesystem::path strengthPicturePath(const std::filesystem::path& setFolder, LayerKind kind, int number);
std::filesystem::path gridPath(const std::filesystem::path& setFolder, int number, bool packed);
std::filesystem::path scriptPath(const std::filesystem::path& setFolder);

// Fills the body map (1024 x 768, row by row) with kBodyOutside, then lays the body map
// file on it. `bounds` holds the line's left and top on entry (the packed header's
// replace them) and the clipped absolute bounds on return (empty when nothing loaded).
LoadResult loadBodyMap(const std::filesystem::path& file, bool packed, std::uint16_t* bodyMap,
                       LayerBounds& bounds);

// Clears the alpha map (1024 x 768, row by row) and sets the red value of every
// non-blue pixel of the strength picture at its picture position.
LoadResult loadStrengthPicture(const std::filesystem::path& file, std::uint8_t* alphaMap);

// Clears the grid, then reads it; on Corrupt the grid is left all absent.
LoadResult loadGrid(const std::filesystem::path& file, bool packed, FittingGrid& grid);
LoadResult parseGridText(const std::string& text, FittingGrid& grid);
LoadResult parseGridPacked(const std::vector<std::uint8_t>& bytes, FittingGrid& grid);

// Whole-file read; false when the file cannot be opened.
bool readFileBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& out);

} // namespace tryon
