// Reading and writing garment files. A file is checked whole (magic, mask,
// every list head against the length, every element and material record) before
// any garment is taken, so a broken file never leaves a half-read garment
// behind.
#include "files/garment_file.h"

#include "files/file_bytes.h"
#include "files/file_header.h"
#include "material/material_list.h"

#include <cstring>

namespace files {

namespace {

// Ten slots of 24 bytes make up the 240 of kSettingsBlockBytes. The loops below step through the
// block by this size, while the reader's length check uses the 240, so the two must change
// together.
constexpr std::size_t kMaterialBytes = 24;

bool knownDrawingKind(int kind)
{
    switch (kind) {
    case garment::kLine:
    case garment::kEllipse:
    case garment::kHalfEllipseFlat:
    case garment::kHalfEllipseSide:
    case garment::kArc1:
    case garment::kArc2:
    case garment::kEllipsePiece:
        return true;
    default:
        return false;
    }
}

// A colour takes four bytes, red first. The fourth is written as 0, and decodeMaterial refuses a
// record where it is anything else.
void storeColour(std::uint8_t* p, raster::Colour c)
{
    p[0] = std::uint8_t(raster::red(c));
    p[1] = std::uint8_t(raster::green(c));
    p[2] = std::uint8_t(raster::blue(c));
    p[3] = 0;
}

// The layout is four words, two colours of four bytes, then four words: 8 + 8 + 8 = 24 bytes.
// decodeMaterial reads the same offsets, so a field moved here must move there too.
void encodeMaterial(const material::MaterialRecord& m, std::uint8_t* p)
{
    storeWord(p, m.kind);
    storeWord(p + 2, m.texture);
    storeWord(p + 4, m.format);
    storeWord(p + 6, m.orientation);
    storeColour(p + 8, m.colour1);
    storeColour(p + 12, m.colour2);
    storeWord(p + 16, m.opacity1);
    storeWord(p + 18, m.opacity2);
    storeWord(p + 20, m.brightness1);
    storeWord(p + 22, m.brightness2);
}

// False when the record holds a value outside what a material can be.
bool decodeMaterial(const std::uint8_t* p, material::MaterialRecord& m)
{
    if (p[11] != 0 || p[15] != 0)
        return false;
    m.kind = loadWord(p);
    m.texture = loadWord(p + 2);
    m.format = loadWord(p + 4);
    m.orientation = loadWord(p + 6);
    m.colour1 = raster::rgb(p[8], p[9], p[10]);
    m.colour2 = raster::rgb(p[12], p[13], p[14]);
    m.opacity1 = loadWord(p + 16);
    m.opacity2 = loadWord(p + 18);
    m.brightness1 = loadWord(p + 20);
    m.brightness2 = loadWord(p + 22);
    // The repair runs on a copy, so m keeps the values exactly as read and only the answer counts:
    // a record that repairMaterial reports as changed is refused.
    material::MaterialRecord held = m;
    return !material::repairMaterial(held);
}

void encodeElement(const garment::Element& e, std::uint8_t* p)
{
    for (int w = 0; w < garment::kElementWords; ++w)
        storeWord(p + 2 * w, e.w[w]);
}

// Also used for list heads, which have the same 20 bytes as an element; word 0 is then the count
// instead of a kind or slot.
void decodeElement(const std::uint8_t* p, garment::Element& e)
{
    for (int w = 0; w < garment::kElementWords; ++w)
        e.w[w] = loadWord(p + 2 * w);
}

// Word 0 means different things by list. In the drawing lists (0 and 1) it is the kind of shape;
// in the fill lists (2 and 3) it is a material slot, counted from 1, so 0 is refused.
bool validElement(int list, const std::uint8_t* p)
{
    const int word0 = loadWord(p);
    if (list < 2)
        return knownDrawingKind(word0);
    return word0 >= 1 && word0 <= garment::kMaterialSlotCount;
}

// Walks the body of one garment from `at`: every list head and element, the
// settings block. False when anything is out of the format; at moves past the
// garment.
bool checkGarment(std::string_view bytes, std::size_t& at)
{
    const std::uint8_t* b = bytesOf(bytes);
    for (int list = 0; list < garment::kListCount; ++list) {
        // The subtraction is unsigned and would wrap if at passed the end. It cannot, because
        // decodeGarmentFile starts within the file and at only moves over bytes already found to
        // be there.
        if (bytes.size() - at < kListHeadBytes)
            return false;
        const int n = loadWord(b + at);
        // The count is a signed word, so a negative one has to be refused before it is converted
        // to std::size_t below, where it would become huge.
        if (n < 0 || n > garment::kListCapacity)
            return false;
        at += kListHeadBytes;
        // Counts the whole elements that still fit: with 50 bytes left, 50 / 20 = 2, so a head
        // claiming 3 fails before any element is read.
        if ((bytes.size() - at) / kElementBytes < std::size_t(n))
            return false;
        for (int i = 0; i < n; ++i, at += kElementBytes)
            if (!validElement(list, b + at))
                return false;
    }
    if (bytes.size() - at < kSettingsBlockBytes)
        return false;
    for (int slot = 1; slot <= garment::kMaterialSlotCount; ++slot) {
        // The decoded record is thrown away; this pass only wants the verdict, and takeGarment
        // decodes the block again.
        material::MaterialRecord m;
        if (!decodeMaterial(b + at + (slot - 1) * kMaterialBytes, m))
            return false;
    }
    at += kSettingsBlockBytes;
    return true;
}

// Takes one checked garment from `at` into g.
void takeGarment(std::string_view bytes, std::size_t& at, garment::StoredGarment& g)
{
    const std::uint8_t* b = bytesOf(bytes);
    for (int list = 0; list < garment::kListCount; ++list) {
        garment::ElementList& l = g.drawing.lists[std::size_t(list)];
        // The whole head goes into slot 0, so its other words survive a read and a later write.
        // The elements follow in slots 1 to n.
        decodeElement(b + at, l.slots[0]);
        const int n = l.slots[0].w[0];
        at += kListHeadBytes;
        for (int i = 1; i <= n; ++i, at += kElementBytes)
            decodeElement(b + at, l.slots[std::size_t(i)]);
    }
    for (int slot = 1; slot <= garment::kMaterialSlotCount; ++slot)
        decodeMaterial(b + at + (slot - 1) * kMaterialBytes, g.materials[std::size_t(slot)]);
    at += kSettingsBlockBytes;
}

// Moves past one checked garment.
void skipGarment(std::string_view bytes, std::size_t& at)
{
    // The right side reads the count at the old position before at moves on. An empty list still
    // takes its 20-byte head.
    for (int list = 0; list < garment::kListCount; ++list)
        at += kListHeadBytes + kElementBytes * std::size_t(loadWord(bytesOf(bytes) + at));
    at += kSettingsBlockBytes;
}

} // namespace

// Works in two passes over the same garments in the same order: the first adds up the size, the
// second fills the buffer. Anything added to the format must be counted in both, or the writes no
// longer match the buffer.
std::string encodeGarmentFile(const garment::GarmentStore& store, std::uint16_t mask, const raster::Surface& preview84)
{
    const std::uint16_t present = store.mask & kAllGarments;
    // With garments 1 and 3 present (0x005) and a mask of 0x006, saved is 0x004: garment 2 is
    // asked for but not there, so only garment 3 is written.
    const std::uint16_t saved = mask == 0 ? present : std::uint16_t(mask & present);
    if (saved == 0)
        return {};
    std::size_t size = kBodyOffset;
    for (int k = 1; k <= garment::kBaseGarmentCount; ++k) {
        if (!(saved & (1u << (k - 1))))
            continue;
        size += kSettingsBlockBytes;
        for (const garment::ElementList& l : store.garments[std::size_t(k - 1)].drawing.lists)
            size += kListHeadBytes + kElementBytes * std::size_t(garment::elementCount(l));
    }
    std::string bytes(size, '\0');
    std::uint8_t* b = bytesOf(bytes);
    encodeHeader(FileKind::Garment, std::int16_t(saved), b);
    encodePreview(preview84, b + kHeaderBytes);
    std::size_t at = kBodyOffset;
    for (int k = 1; k <= garment::kBaseGarmentCount; ++k) {
        if (!(saved & (1u << (k - 1))))
            continue;
        const garment::StoredGarment& g = store.garments[std::size_t(k - 1)];
        for (const garment::ElementList& l : g.drawing.lists) {
            const int n = garment::elementCount(l);
            garment::Element head = l.slots[0];
            // The count in the head is set from elementCount, the same number the size pass used,
            // so head, elements and buffer length agree. The other head words go out as stored.
            head.w[0] = std::int16_t(n);
            encodeElement(head, b + at);
            at += kListHeadBytes;
            for (int i = 1; i <= n; ++i, at += kElementBytes)
                encodeElement(l.slots[std::size_t(i)], b + at);
        }
        for (int slot = 1; slot <= garment::kMaterialSlotCount; ++slot)
            encodeMaterial(g.materials[std::size_t(slot)], b + at + (slot - 1) * kMaterialBytes);
        at += kSettingsBlockBytes;
    }
    return bytes;
}

FileResult decodeGarmentFile(std::string_view bytes, std::uint16_t wanted, GarmentSet& out)
{
    if (bytes.size() < kBodyOffset || !hasMagic(bytes, FileKind::Garment))
        return failed(kMsgInvalid);
    const int value = decodeHeaderValue(bytesOf(bytes));
    // Only the twelve garment bits may be set. A further bit would stand for a garment the loops
    // below never visit.
    if (value < 0 || (value & ~int(kAllGarments)) != 0)
        return failed(kMsgInvalid);
    const std::uint16_t stored = std::uint16_t(value);
    // For a file holding garments 1 and 3 (0x005), wanted 0x004 takes garment 3, while wanted
    // 0x002 leaves nothing and ends here, before the body is looked at.
    const std::uint16_t take = stored & (wanted == 0 ? kAllGarments : wanted);
    if (take == 0)
        return failed(kMsgNothingToRead);
    std::size_t at = kBodyOffset;
    // Garments that are not wanted are checked as well, because the place of each later garment
    // depends on the counts in the earlier ones.
    for (int k = 1; k <= garment::kBaseGarmentCount; ++k)
        if ((stored & (1u << (k - 1))) && !checkGarment(bytes, at))
            return failed(kMsgInvalid);
    if (at != bytes.size())
        return failed(kMsgInvalid); // bytes after the last garment: not a file this
                                    // format makes
    GarmentSet set;
    set.storedMask = stored;
    at = kBodyOffset;
    for (int k = 1; k <= garment::kBaseGarmentCount; ++k) {
        if (!(stored & (1u << (k - 1))))
            continue;
        // An unwanted garment still has to be stepped over, or the next one would be read from the
        // wrong place.
        if (!(take & (1u << (k - 1)))) {
            skipGarment(bytes, at);
            continue;
        }
        auto g = std::make_unique<garment::StoredGarment>();
        takeGarment(bytes, at, *g);
        set.garments[std::size_t(k - 1)] = std::move(g);
        set.mask |= std::uint16_t(1u << (k - 1));
    }
    out = std::move(set);
    return succeeded();
}

FileResult writeGarmentFile(const std::filesystem::path& path, const garment::GarmentStore& store, std::uint16_t mask,
                            const raster::Surface& preview84)
{
    const std::string bytes = encodeGarmentFile(store, mask, preview84);
    // An empty string means no garment was left to save; message 0 tells the caller there is
    // nothing to show.
    if (bytes.empty())
        return failed(kMsgNone);
    return writeFileBytes(path, bytes);
}

FileResult readGarmentFile(const std::filesystem::path& path, std::uint16_t wanted, GarmentSet& out)
{
    return readFileWith(path, kMaxGarmentFileBytes,
                        [&](std::string_view b) { return decodeGarmentFile(b, wanted, out); });
}

void applyGarmentSet(const GarmentSet& set, bool replace, const material::MaterialTable& defaults,
                     garment::GarmentStore& store)
{
    // Emptying has to come before the loop, or it would wipe the garments just stored. Without
    // replace, garments the set lacks stay as they are.
    if (replace)
        garment::deleteAllGarments(store, defaults);
    for (int k = 1; k <= garment::kBaseGarmentCount; ++k) {
        const auto& g = set.garments[std::size_t(k - 1)];
        if (!(set.mask & (1u << (k - 1))) || !g)
            continue;
        // The set is const and can be applied again, so slot 0 is filled in on a copy of the
        // table.
        material::MaterialTable table = g->materials;
        table[0] = defaults[0];
        garment::storeGarment(store, k, g->drawing, table);
    }
}

AppendChoice appendChoice(std::uint16_t fileMask, std::uint16_t present)
{
    // A file with garments 1 and 2 (0x003) meets a present garment 2 (0x002) in one bit, so the
    // question is asked; with only garment 3 present (0x004) it is not.
    return (fileMask & present & kAllGarments) != 0 ? AppendChoice::AskDiscard : AppendChoice::Plain;
}

GarmentLoad appendLoad(bool discardCurrent, std::uint16_t present)
{
    // replace stays false even here: present garments that the file does not hold are kept, and
    // only those it does hold are overwritten.
    if (discardCurrent)
        return {false, kAllGarments};
    return {false, std::uint16_t(~present & kAllGarments)};
}

GarmentLoad partialLoad(int garment)
{
    if (garment < 1 || garment > garment::kBaseGarmentCount)
        return {false, 0};
    return {false, singleGarmentMask(garment)};
}

} // namespace files
