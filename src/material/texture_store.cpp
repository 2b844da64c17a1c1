// Loading and checking the texture store: the directory of big-endian offsets, each
// texture's header, and that its pixels lie wholly inside the file.
#include "material/texture_store.h"

#include <fstream>
#include <iterator>

namespace material {

namespace {

// Building the value by shifts makes the result independent of the machine's byte order and of p's
// alignment: bytes 00 00 04 B0 give 1200.
std::uint32_t readBigEndian(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

TextureEntry checkEntry(const std::uint8_t* data, std::size_t size, std::uint32_t offset, int pixelBytes)
{
    TextureEntry e;
    // The sum is taken in 64 bits, so an offset near 2^32 cannot wrap round and pass the test.
    // Returning the default entry, with width 0, marks the texture as absent.
    if (std::uint64_t(offset) + kTextureHeaderBytes > size)
        return e;
    const std::uint8_t* h = data + offset;
    int w = h[0], ht = h[1], low = h[2], high = h[3];
    std::uint64_t end = std::uint64_t(offset) + kTextureHeaderBytes + std::uint64_t(w) * ht * pixelBytes;
    if (w == 0 || ht == 0 || low >= high || end > size)
        return e;
    e.offset = offset + kTextureHeaderBytes;
    e.width = w;
    e.height = ht;
    e.low = low;
    e.high = high;
    // Dividing 2^64 - 1 and adding 1 gives 2^64 / w rounded up without a 65-bit value; w = 3 gives
    // 0x5555555555555556. For w = 1 the sum wraps to 0.
    e.widthInverse = ~std::uint64_t(0) / std::uint64_t(w) + 1;
    e.heightInverse = ~std::uint64_t(0) / std::uint64_t(ht) + 1;
    return e;
}

} // namespace

int texturePixelBytes(int kind)
{
    if (kind == 4)
        return 3;
    return kind == 9 ? 4 : 1;
}

bool parseTextureStore(const std::uint8_t* data, std::size_t size, TextureStore& out)
{
    out = TextureStore{};
    if (data == nullptr || size < std::size_t(kTextureCount) * 4)
        return false;
    for (int i = 0; i < kTextureCount; ++i) {
        // The directory runs kind by kind: entry 120 belongs to kind 4 + 120 / 50 = 6, which
        // decides the pixel size used in the bounds check.
        int kind = kFirstTexturedKind + i / kTexturesPerKind;
        out.entries[std::size_t(i)] = checkEntry(data, size, readBigEndian(data + 4 * i),
            texturePixelBytes(kind));
        out.valid += out.entries[std::size_t(i)].width > 0 ? 1 : 0;
    }
    out.bytes.assign(data, data + size);
    // Entries were checked against the unpadded size, so no texture can claim the padding as
    // pixels.
    out.bytes.resize(size + kTexturePadding, 0);
    return true;
}

bool loadTextureStore(const std::filesystem::path& file, TextureStore& out)
{
    out = TextureStore{};
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseTextureStore(data.data(), data.size(), out);
}

const TextureEntry* findTexture(const TextureStore& s, int kind, int texture)
{
    if (kind < kFirstTexturedKind || kind >= kFirstTexturedKind + kTexturedKinds || texture < 0 ||
        texture >= kTexturesPerKind)
        return nullptr;
    // This mirrors the directory order: kind 6, texture 20 is entry 2 * 50 + 20 = 120.
    const TextureEntry& e = s.entries[std::size_t((kind - kFirstTexturedKind) * kTexturesPerKind + texture)];
    return e.width > 0 ? &e : nullptr;
}

} // namespace material
