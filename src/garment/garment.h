// The garment model: the twelve base garments and their template shapes, the four
// element lists of a garment drawing, the raster planes and pictures of the working
// copy, and the store of finished garments with its existence mask.
#pragma once

#include "garment/stroke.h"
#include "material/material.h"
#include "material/region_fill.h"
#include "raster/surface.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace garment {

// ---- Base garments and template shapes ----

constexpr int kBaseGarmentCount = 12;
constexpr int kTemplateShapeCount = 7;
constexpr int kFirstGarmentCaption = 1111; // caption of base garment n is 1110 + n
constexpr int kFirstGarmentHint = 2028;    // fit description of base garment n is 2027 + n
constexpr int kMoveChoices = 4;

// ---- Element lists ----

constexpr int kElementWords = 10;
constexpr int kListSlots = 8192;              // slot 0 is the header
constexpr int kListCapacity = kListSlots - 1; // 8191 elements
constexpr int kListCount = 4;                 // index face + 2 x stage

enum ElementWord : int {
    kWordKind = 0,  // element kind, or material slot for a fill
    kWordGroup = 1, // group number; seam flags in the try-on working copy
    kWordStartX = 2,
    kWordStartY = 3,
    kWordEndX = 4,
    kWordEndY = 5,
    kWordPieceStartX = 6,
    kWordPieceStartY = 7,
    kWordPieceEndX = 8,
    kWordPieceEndY = 9,
};

// Seam flags of the try-on working copy (word 1).
constexpr std::int16_t kSeamAtStart = 1;
constexpr std::int16_t kSeamAtEnd = 2;

struct Element {
    std::int16_t w[kElementWords] = {}; // the words above
};

struct ElementList {
    std::array<Element, kListSlots> slots; // slot 0: word 0 count, word 1 history flags
};

struct GarmentDrawing {
    std::array<ElementList, kListCount> lists; // 0/1 drawing front/back, 2/3 fills front/back
};

// ---- Planes ----

constexpr int kFacePixels = kFaceSize * kFaceSize;
constexpr int kMirrorAxis = 688; // column x of one face lies under column 688 - x of the other

// Region plane values.
constexpr std::int16_t kRegionInside = 0;     // inside the garment, not filled
constexpr std::int16_t kRegionOutline = 99;   // the template outline
constexpr std::int16_t kRegionOutside = 100;  // outside; everything from here up counts as outside
constexpr std::int16_t kRegionReserved = 101; // outside, inside a reserved rectangle
constexpr int kMaterialSlotCount = 10;        // fills use slots 1..10

// Column by column: pixel (x, y) of face f at (f x 688 + x) x 688 + y.
struct Planes {
    std::array<std::int16_t, 2 * kFacePixels> region;   // per face: coverage, fills, outline, outside
    std::array<std::int16_t, 2 * kFacePixels> endpoint; // per face: minus the pieces ending there
    std::array<std::int16_t, kFacePixels> shape;        // the template plane: 0, 99, 100, 101
};

// ---- Pictures ----

constexpr int kPictureWidth = 1720;
constexpr int kPictureHeight = 688;
constexpr int kHalfViewX = 1376; // half-size views: front at rows 0..343, back at 344..687
constexpr int kHalfSize = 344;

// Display-format surfaces of 1720 x 688; empty while released.
struct Pictures {
    raster::Surface drawingStage;  // base picture of the drawing stage (with the lower garment)
    raster::Surface materialStage; // base picture of the materials stage
    raster::Surface composed;      // what the editor shows
};

// ---- Template shape ----

constexpr int kGridStep = 8; // template coordinates are in units of the editor's grid
constexpr int kMaxOutlinePoints = 4096;
constexpr int kMaxReservedRects = 256;

struct OutlinePoint {
    int x = 0, y = 0; // grid units
    int seam = 0;     // nonzero: the segment ending here joins front and back (a side seam)
};

struct TemplateShape {
    int number = 0;                     // 1..7; 0 while none is loaded
    std::vector<OutlinePoint> outline;  // joined in order; a closed outline repeats its first point
    int reference[4] = {};              // x0, y0, x1, y1 in grid units
    std::vector<raster::Rect> reserved; // x, y, w, h in grid units
};

// ---- Working copy and store ----

// The editor's fields; the editor screen owns their meaning beyond the model.
struct EditorState {
    std::int16_t baseGarment = 1;  // 1..12, the garment being edited
    std::int16_t stage = 0;        // 0 drawing, 1 materials
    std::int16_t face = 0;         // 0 front, 1 back
    std::int16_t tool = 1;         // drawing tool 1..13
    std::int16_t materialSlot = 1; // selected material 1..10
    std::int16_t zoom = 1;         // 1..4
    raster::Point viewOrigin;      // zoom rectangle origin, overview coordinates
    raster::Point dragStart;       // where the current drag began, face coordinates
    std::int16_t dragState = 0;    // 0 none, 1 main view, 2 overview, 3 panning
    bool elementAdded = false;     // an operation appended an element since the last history step
};

// Reset by every editor start, preview and try-on preparation (they share it).
struct Workspace {
    GarmentDrawing drawing;            // the four lists being edited
    material::MaterialTable materials; // the working material table
    EditorState state;
    Planes planes;
    Pictures pictures;               // allocated while the editor or a preview needs them
    TemplateShape shape;             // the template the planes were built from
    std::vector<raster::Point> path; // scratch: the path of the element being rendered
    material::FillScratch fill;      // scratch of the region fill
    const material::TextureStore* textures = nullptr; // the program's textures; none: colour 1 shows
};

struct StoredGarment {
    GarmentDrawing drawing;
    material::MaterialTable materials;
};

// Whole run; read and written by the garment files.
struct GarmentStore {
    std::array<StoredGarment, kBaseGarmentCount> garments; // garment n at index n - 1
    std::uint16_t mask = 0;                                // bit n - 1: garment n is stored
};

// ---- Base garment tables ----

// Template shape 1..7 of base garment 1..12; 0 for any other number.
int templateShapeOf(int garment);
// Target of moving stored garment `source` with menu choice 0..3; 0 when there is none.
int moveTargetOf(int source, int choice);

// ---- Element lists ----

// The element count from the header, held within 0..8191 whatever the header says.
int elementCount(const ElementList& l);
void clearList(ElementList& l);
// Element i (1..count); no check beyond the slot range.
inline Element& elementAt(ElementList& l, int i) { return l.slots[std::size_t(i)]; }
inline const Element& elementAt(const ElementList& l, int i) { return l.slots[std::size_t(i)]; }
// Stores e after the last element; false (nothing changed) when the list is full.
bool pushElement(ElementList& l, const Element& e);
// Stores e at position i (1..count + 1), moving later elements up; false when full.
bool insertElement(ElementList& l, int i, const Element& e);
// Removes element i (1..count), moving later elements down.
void removeElement(ElementList& l, int i);
inline int listIndex(int face, int stage) { return face + 2 * stage; }

Element makeDrawingElement(int kind, int group, raster::Point start, raster::Point end,
                           raster::Point pieceStart, raster::Point pieceEnd);
Element makeFillElement(int slot, int x, int y);
inline raster::Point startOf(const Element& e) { return {e.w[kWordStartX], e.w[kWordStartY]}; }
inline raster::Point endOf(const Element& e) { return {e.w[kWordEndX], e.w[kWordEndY]}; }
inline raster::Point pieceStartOf(const Element& e) { return {e.w[kWordPieceStartX], e.w[kWordPieceStartY]}; }
inline raster::Point pieceEndOf(const Element& e) { return {e.w[kWordPieceEndX], e.w[kWordPieceEndY]}; }
inline bool samePoint(raster::Point a, raster::Point b) { return a.x == b.x && a.y == b.y; }

// ---- Planes (every accessor checks the face bounds) ----

inline bool insideFace(int x, int y) { return x >= 0 && y >= 0 && x < kFaceSize && y < kFaceSize; }
inline bool insideFace(raster::Point p) { return insideFace(p.x, p.y); }
inline std::size_t planeIndex(int x, int y) { return std::size_t(x) * kFaceSize + std::size_t(y); }

// The column under column x of the other face (688 - x). Column 0 has no counterpart
// on the face and takes the nearest column, 687; every other column maps exactly.
inline int mirrorColumn(int x)
{
    int m = kMirrorAxis - x;
    return m < 0 ? 0 : (m >= kFaceSize ? kFaceSize - 1 : m);
}

// The 688 x 688 block of one face (face 0 or 1).
inline std::int16_t* regionPlane(Planes& p, int face)
{
    return p.region.data() + std::size_t(face & 1) * kFacePixels;
}
inline const std::int16_t* regionPlane(const Planes& p, int face)
{
    return p.region.data() + std::size_t(face & 1) * kFacePixels;
}
inline std::int16_t* endpointPlane(Planes& p, int face)
{
    return p.endpoint.data() + std::size_t(face & 1) * kFacePixels;
}
inline const std::int16_t* endpointPlane(const Planes& p, int face)
{
    return p.endpoint.data() + std::size_t(face & 1) * kFacePixels;
}

// Off the face: region and template read 100 (outside), the endpoint plane 0; writes are ignored.
std::int16_t regionAt(const Planes& p, int face, int x, int y);
std::int16_t endpointAt(const Planes& p, int face, int x, int y);
std::int16_t templateAt(const Planes& p, int x, int y);
void setRegionAt(Planes& p, int face, int x, int y, std::int16_t v);
void addEndpointAt(Planes& p, int face, int x, int y, int delta);

// ---- Pictures (every accessor checks the picture bounds) ----

// A display-format surface of width x height with every byte set to fill (0xff: white).
// False, with s emptied, when memory runs out.
bool allocateSurface(raster::Surface& s, int width, int height, std::uint8_t fill);
// Allocates the three pictures (white). False, with nothing kept, when memory runs out.
bool allocatePictures(Pictures& pics);
void releasePictures(Pictures& pics);
bool picturesReady(const Pictures& pics);
raster::Surface& stagePicture(Pictures& pics, int stage);
// 0 outside the picture or when it is released.
raster::Colour pictureAt(const raster::Surface& s, int x, int y);
void setPictureAt(raster::Surface& s, int x, int y, raster::Colour c);
// Position of face pixel (x, y) in a picture, and of its half-size pixel.
inline int faceColumn(int face, int x) { return face * kFaceSize + x; }
inline int halfColumn(int x) { return kHalfViewX + x / 2; }
inline int halfRow(int face, int y) { return face * kHalfSize + y / 2; }

// ---- Store ----

bool garmentStored(const GarmentStore& s, int n);
// Copies the working drawing and material table into slot n and marks it stored.
void storeGarment(GarmentStore& s, int n, const GarmentDrawing& d, const material::MaterialTable& m);
// Clears n's bit and gives it the default table; its drawing is left and ignored.
void deleteGarment(GarmentStore& s, int n, const material::MaterialTable& defaults);
void deleteAllGarments(GarmentStore& s, const material::MaterialTable& defaults);
// Moves stored garment source to its target of the move table; the target's old
// content is replaced. False (nothing changed) when source is not stored or the
// choice has no target.
bool moveGarment(GarmentStore& s, int source, int choice, const material::MaterialTable& defaults);

} // namespace garment
