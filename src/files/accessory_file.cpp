// Reading and writing accessory files: the header summary, the preview and the
// 22 slot bytes, every slot checked against what it may hold.
#include "files/accessory_file.h"

#include "files/file_bytes.h"
#include "files/file_header.h"

namespace files {

// Each body part slot has its own bit, while all later slots share the single bit above them. With
// slots 0 and 2 and two of the later slots filled, the value is 1 + 4 + (1 << kBodyPartSlots).
int accessoryHeaderValue(const AccessorySet& set)
{
    int value = 0;
    for (int i = 0; i < kBodyPartSlots; ++i)
        if (set.slots[std::size_t(i)] != 0)
            value |= 1 << i;
    for (int i = kBodyPartSlots; i < kAccessorySlots; ++i)
        if (set.slots[std::size_t(i)] != 0)
            value |= 1 << kBodyPartSlots;
    return value;
}

bool anyAccessory(const AccessorySet& set) { return accessoryHeaderValue(set) != 0; }

bool validAccessorySet(const AccessorySet& set)
{
    for (int i = 0; i < kAccessorySlots; ++i) {
        const int v = set.slots[std::size_t(i)];
        // A body part slot takes any number up to kMaxAccessory. A later slot is either empty or
        // holds the one number belonging to its place: slot kBodyPartSlots + 3 accepts only 0 or
        // kFirstOtherAccessory + 3.
        const bool ok =
            i < kBodyPartSlots ? v <= kMaxAccessory : (v == 0 || v == kFirstOtherAccessory + i - kBodyPartSlots);
        if (!ok)
            return false;
    }
    return true;
}

std::string encodeAccessoryFile(const AccessorySet& set, const raster::Surface& preview84)
{
    // An empty string stands for a set with nothing in it; writeAccessoryFile turns it into a
    // failure and touches no file.
    if (!anyAccessory(set))
        return {};
    std::string bytes(kAccessoryFileBytes, '\0');
    std::uint8_t* b = bytesOf(bytes);
    encodeHeader(FileKind::Accessory, std::int16_t(accessoryHeaderValue(set)), b);
    encodePreview(preview84, b + kHeaderBytes);
    for (int i = 0; i < kAccessorySlots; ++i)
        b[kBodyOffset + std::size_t(i)] = std::uint8_t(set.slots[std::size_t(i)]);
    return bytes;
}

FileResult decodeAccessoryFile(std::string_view bytes, AccessorySet& out)
{
    // The exact size is checked first, because the reads below use fixed offsets without further
    // bounds checks.
    if (bytes.size() != kAccessoryFileBytes || !hasMagic(bytes, FileKind::Accessory))
        return failed(kMsgInvalid);
    const std::uint8_t* b = bytesOf(bytes);
    if (decodeHeaderValue(b) == 0)
        return failed(kMsgNothingToRead);
    // Decoded into a local set, so out keeps its former contents whenever the file is refused.
    AccessorySet set;
    for (int i = 0; i < kAccessorySlots; ++i)
        set.slots[std::size_t(i)] = b[kBodyOffset + std::size_t(i)];
    // The summary must tell the truth about the slots, or the browser's listing
    // would.
    if (!validAccessorySet(set) || accessoryHeaderValue(set) != decodeHeaderValue(b))
        return failed(kMsgInvalid);
    out = set;
    return succeeded();
}

FileResult writeAccessoryFile(const std::filesystem::path& path, const AccessorySet& set,
                              const raster::Surface& preview84)
{
    const std::string bytes = encodeAccessoryFile(set, preview84);
    if (bytes.empty())
        return failed(kMsgNone);
    return writeFileBytes(path, bytes);
}

FileResult readAccessoryFile(const std::filesystem::path& path, AccessorySet& out)
{
    return readFileWith(path, kAccessoryFileBytes, [&](std::string_view b) { return decodeAccessoryFile(b, out); });
}

} // namespace files
