// The texture store the textured material kinds draw from: the whole file "dt01.dat"
// held in memory with a directory of 300 textures (50 for each of kinds 4 to 9), each
// checked once at load so that sampling never reads outside the store.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace material {

constexpr int kFirstTexturedKind = 4;
constexpr int kTexturedKinds = 6;     // kinds 4..9
constexpr int kTexturesPerKind = 50;
constexpr int kTextureCount = kTexturedKinds * kTexturesPerKind;
constexpr int kTextureHeaderBytes = 4; // width, height, shade low, shade high
constexpr int kTexturePadding = 4;     // zero bytes after the store: a pixel's following bytes stay inside

// One checked directory entry.
struct TextureEntry {
    std::uint32_t offset = 0; // first pixel byte in the store
    int width = 0;            // 1..255, 0 when the entry is absent or malformed
    int height = 0;           // 1..255
    int low = 0;              // shade range, low < high
    int high = 255;
    std::uint64_t widthInverse = 0;  // 2^64 / width rounded up: a remainder by multiplication
    std::uint64_t heightInverse = 0; // the same for height
};

struct TextureStore {
    std::vector<std::uint8_t> bytes;             // the file, followed by kTexturePadding zero bytes
    std::array<TextureEntry, kTextureCount> entries; // (kind - 4) x 50 + texture
    int valid = 0;                               // entries that can be sampled
};

// Bytes per pixel of a textured kind: 3 (kind 4), 1 (kinds 5 to 8) or 4 (kind 9).
int texturePixelBytes(int kind);
// Reads a whole store image. Fails (store left empty) when the directory does not fit;
// a single texture whose header is out of range (zero size, low not below high) or
// whose pixels run past the end is left absent and its materials show as plain colour.
bool parseTextureStore(const std::uint8_t* data, std::size_t size, TextureStore& out);
bool loadTextureStore(const std::filesystem::path& file, TextureStore& out);
// The entry of texture t of kind k, or nullptr when it is absent or k, t are out of range.
const TextureEntry* findTexture(const TextureStore& s, int kind, int texture);

} // namespace material
