// The garment model's tables and plain operations: base garments, element lists,
// bounds-checked plane and picture access, and the garment store.
#include "garment/garment.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace garment {

namespace {

// Template shape of base garments 1..12.
constexpr int kShapeOfGarment[kBaseGarmentCount] = {1, 1, 1, 2, 3, 4, 1, 1, 2, 5, 6, 7};

// Move targets for choices 0..3 of base garments 1..12 (0: no target).
constexpr int kMoveTable[kBaseGarmentCount][kMoveChoices] = {
    {2, 3, 7, 8}, // 1 tights
    {1, 3, 7, 8}, // 2 swimsuit
    {1, 2, 7, 8}, // 3 suit
    {9, 0, 0, 0}, // 4 one-piece A
    {0, 0, 0, 0}, // 5 one-piece B
    {0, 0, 0, 0}, // 6 one-piece C
    {1, 2, 3, 8}, // 7 leotard
    {1, 2, 3, 7}, // 8 overalls
    {4, 0, 0, 0}, // 9 dress A
    {0, 0, 0, 0}, // 10 dress B
    {0, 0, 0, 0}, // 11 dress C
    {0, 0, 0, 0}, // 12 cape
};

// Keeps out 0 and numbers above 12, so that n - 1 is a usable index into the tables and the store.
bool validGarment(int n) { return n >= 1 && n <= kBaseGarmentCount; }

// A white picture of the one size that picturesReady accepts: 1720 x 688 pixels of 4 bytes,
// 4733440 bytes.
bool makePicture(raster::Surface& s) { return allocateSurface(s, kPictureWidth, kPictureHeight, 0xff); }

// Writes the count word alone, so the history flags in word 1 of the header survive insertions and
// removals.
void setCount(ElementList& l, int n) { l.slots[0].w[0] = std::int16_t(n); }

} // namespace

// Garment 9 reads entry 8 and gets shape 2, the same shape as garment 4.
int templateShapeOf(int garment) { return validGarment(garment) ? kShapeOfGarment[garment - 1] : 0; }

// 0 stands both for a bad argument and for an empty table entry, so callers need one test. Source
// 7 with choice 2 reads row 6 and gives garment 3. Source and target share a template shape
// throughout the table, so a moved drawing still fits its outline.
int moveTargetOf(int source, int choice)
{
    if (!validGarment(source) || choice < 0 || choice >= kMoveChoices)
        return 0;
    return kMoveTable[source - 1][choice];
}

int elementCount(const ElementList& l) { return std::clamp(int(l.slots[0].w[0]), 0, kListCapacity); }

// Resets the whole header, history flags included. The element slots keep their old words, which
// no longer count.
void clearList(ElementList& l) { l.slots[0] = Element{}; }

// Position count + 1 makes insertElement move nothing; a full list is refused there.
bool pushElement(ElementList& l, const Element& e) { return insertElement(l, elementCount(l) + 1, e); }

bool insertElement(ElementList& l, int i, const Element& e)
{
    int n = elementCount(l);
    if (n >= kListCapacity || i < 1 || i > n + 1)
        return false;
    // Moves elements i..n up by one: with n = 5 and i = 3, slots 3..5 go to 4..6. The ranges
    // overlap, which memmove allows and memcpy does not. The capacity test above keeps slot n + 1
    // inside the array.
    std::memmove(&l.slots[std::size_t(i) + 1], &l.slots[std::size_t(i)],
                 sizeof(Element) * std::size_t(n + 1 - i));
    l.slots[std::size_t(i)] = e;
    setCount(l, n + 1);
    return true;
}

void removeElement(ElementList& l, int i)
{
    int n = elementCount(l);
    if (i < 1 || i > n)
        return;
    // Closes the gap with elements i + 1..n; for i = n nothing moves.
    std::memmove(&l.slots[std::size_t(i)], &l.slots[std::size_t(i) + 1],
                 sizeof(Element) * std::size_t(n - i));
    l.slots[std::size_t(n)] = Element{};
    setCount(l, n - 1);
}

// Coordinates are narrowed to 16 bits, which is ample for face coordinates of 0..687.
Element makeDrawingElement(int kind, int group, raster::Point start, raster::Point end,
                           raster::Point pieceStart, raster::Point pieceEnd)
{
    Element e;
    e.w[kWordKind] = std::int16_t(kind);
    e.w[kWordGroup] = std::int16_t(group);
    e.w[kWordStartX] = std::int16_t(start.x);
    e.w[kWordStartY] = std::int16_t(start.y);
    e.w[kWordEndX] = std::int16_t(end.x);
    e.w[kWordEndY] = std::int16_t(end.y);
    e.w[kWordPieceStartX] = std::int16_t(pieceStart.x);
    e.w[kWordPieceStartY] = std::int16_t(pieceStart.y);
    e.w[kWordPieceEndX] = std::int16_t(pieceEnd.x);
    e.w[kWordPieceEndY] = std::int16_t(pieceEnd.y);
    return e;
}

// The material slot goes into the kind word. The group, end and piece words stay 0 from the
// initialiser of Element.
Element makeFillElement(int slot, int x, int y)
{
    Element e;
    e.w[kWordKind] = std::int16_t(slot);
    e.w[kWordStartX] = std::int16_t(x);
    e.w[kWordStartY] = std::int16_t(y);
    return e;
}

// The outside value off the face lets a caller scan around a border pixel, as addSeamLines does,
// without testing bounds first.
std::int16_t regionAt(const Planes& p, int face, int x, int y)
{
    return insideFace(x, y) ? regionPlane(p, face)[planeIndex(x, y)] : kRegionOutside;
}

std::int16_t endpointAt(const Planes& p, int face, int x, int y)
{
    return insideFace(x, y) ? endpointPlane(p, face)[planeIndex(x, y)] : std::int16_t(0);
}

std::int16_t templateAt(const Planes& p, int x, int y)
{
    return insideFace(x, y) ? p.shape[planeIndex(x, y)] : kRegionOutside;
}

void setRegionAt(Planes& p, int face, int x, int y, std::int16_t v)
{
    if (insideFace(x, y))
        regionPlane(p, face)[planeIndex(x, y)] = v;
}

void addEndpointAt(Planes& p, int face, int x, int y, int delta)
{
    if (insideFace(x, y)) {
        std::int16_t& v = endpointPlane(p, face)[planeIndex(x, y)];
        // The sum is formed in int and held at the 16-bit limits, so -32768 with delta -1 stays
        // -32768 and does not wrap round to 32767.
        v = std::int16_t(std::clamp(int(v) + delta, -32768, 32767));
    }
}

bool allocateSurface(raster::Surface& s, int width, int height, std::uint8_t fill)
{
    try {
        // Size and format are set only once the memory is there, so a failed allocation cannot
        // leave new dimensions without pixels.
        s.bytes.assign(std::size_t(width) * std::size_t(height) * 4, fill);
    } catch (const std::bad_alloc&) {
        s = raster::Surface{};
        return false;
    }
    s.width = width;
    s.height = height;
    s.format = raster::PixelFormat::Word32;
    s.stride = width * 4;
    return true;
}

bool allocatePictures(Pictures& pics)
{
    // The chain stops at the first failure; releasePictures then frees those obtained before it.
    if (makePicture(pics.drawingStage) && makePicture(pics.materialStage) && makePicture(pics.composed))
        return true;
    releasePictures(pics);
    return false;
}

void releasePictures(Pictures& pics)
{
    pics.drawingStage = raster::Surface{};
    pics.materialStage = raster::Surface{};
    pics.composed = raster::Surface{};
}

bool picturesReady(const Pictures& pics)
{
    auto ready = [](const raster::Surface& s) {
        return s.width == kPictureWidth && s.height == kPictureHeight &&
               s.format == raster::PixelFormat::Word32 &&
               s.bytes.size() >= std::size_t(s.stride) * std::size_t(s.height);
    };
    return ready(pics.drawingStage) && ready(pics.materialStage) && ready(pics.composed);
}

raster::Surface& stagePicture(Pictures& pics, int stage)
{
    // Any stage other than 1 selects the drawing picture.
    return stage == 1 ? pics.materialStage : pics.drawingStage;
}

raster::Colour pictureAt(const raster::Surface& s, int x, int y)
{
    if (x < 0 || y < 0 || x >= s.width || y >= s.height || s.format != raster::PixelFormat::Word32)
        return 0;
    raster::Colour c;
    std::memcpy(&c, raster::rowBytes(s, y) + std::size_t(x) * 4, 4);
    return c;
}

void setPictureAt(raster::Surface& s, int x, int y, raster::Colour c)
{
    if (x < 0 || y < 0 || x >= s.width || y >= s.height || s.format != raster::PixelFormat::Word32)
        return;
    // Clears the top byte. A pixel untouched since the 0xff fill reads back as 0xffffffff, but
    // white written here reads back as 0xffffff, so the two compare unequal unless masked.
    c &= 0xffffff;
    std::memcpy(raster::rowBytes(s, y) + std::size_t(x) * 4, &c, 4);
}

// The range test comes first, so the shift stays within 0..11. Garment 12 is bit 11, mask 0x800.
bool garmentStored(const GarmentStore& s, int n) { return validGarment(n) && (s.mask >> (n - 1)) & 1; }

void storeGarment(GarmentStore& s, int n, const GarmentDrawing& d, const material::MaterialTable& m)
{
    if (!validGarment(n))
        return;
    s.garments[std::size_t(n - 1)].drawing = d;
    s.garments[std::size_t(n - 1)].materials = m;
    s.mask = std::uint16_t(s.mask | (1u << (n - 1)));
}

void deleteGarment(GarmentStore& s, int n, const material::MaterialTable& defaults)
{
    if (!validGarment(n))
        return;
    s.mask = std::uint16_t(s.mask & ~(1u << (n - 1)));
    // Needed because startEditing takes the slot's material table even when the garment is not
    // stored.
    s.garments[std::size_t(n - 1)].materials = defaults;
}

void deleteAllGarments(GarmentStore& s, const material::MaterialTable& defaults)
{
    s.mask = 0;
    for (StoredGarment& g : s.garments)
        g.materials = defaults;
}

bool moveGarment(GarmentStore& s, int source, int choice, const material::MaterialTable& defaults)
{
    int target = moveTargetOf(source, choice);
    if (target == 0 || !garmentStored(s, source))
        return false;
    // This refers to the source's own slot, so the copy must be made before deleteGarment resets
    // the materials there. No row of the move table names its own source, so the deletion cannot
    // hit the new copy.
    const StoredGarment& from = s.garments[std::size_t(source - 1)];
    storeGarment(s, target, from.drawing, from.materials);
    deleteGarment(s, source, defaults);
    return true;
}

} // namespace garment
