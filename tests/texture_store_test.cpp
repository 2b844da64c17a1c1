// The texture store: malformed directories and headers are refused entry by entry, and
// every texture the data generator writes is present, varied and tiles without a seam.
#include "material/texture_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

struct FixtureTexture {
    int kind = 5, texture = 0;
    std::vector<std::uint8_t> header; // width, height, low, high
    int pixelBytes = -1;              // bytes after the header; -1: exactly what the header asks for
};

// A store image whose other entries all point at one valid 1 x 1 grey texture.
std::vector<std::uint8_t> storeImage(const std::vector<FixtureTexture>& textures)
{
    std::vector<std::uint8_t> out(std::size_t(material::kTextureCount) * 4, 0);
    auto setOffset = [&out](int entry, std::size_t offset) {
        for (int b = 0; b < 4; ++b)
            out[std::size_t(entry) * 4 + std::size_t(b)] = std::uint8_t(offset >> (24 - 8 * b));
    };
    std::size_t shared = out.size();
    for (std::uint8_t v : {1, 1, 0, 255, 128, 0, 0, 0}) // 1 x 1 grey, padded so any kind fits
        out.push_back(v);
    for (int e = 0; e < material::kTextureCount; ++e)
        setOffset(e, shared);
    for (const FixtureTexture& t : textures) {
        int entry = (t.kind - material::kFirstTexturedKind) * material::kTexturesPerKind + t.texture;
        setOffset(entry, out.size());
        out.insert(out.end(), t.header.begin(), t.header.end());
        int n = t.pixelBytes;
        if (n < 0 && t.header.size() >= 2)
            n = t.header[0] * t.header[1] * material::texturePixelBytes(t.kind);
        out.insert(out.end(), std::size_t(std::max(0, n)), std::uint8_t(77));
    }
    return out;
}

TEST(TextureStore, AcceptsWellFormedTexturesOfEveryPixelSize)
{
    std::vector<std::uint8_t> image = storeImage({{4, 1, {3, 2, 10, 200}}, {9, 49, {2, 5, 0, 1}}, {8, 7,
        {255, 1, 0, 9}}});
    material::TextureStore s;
    ASSERT_TRUE(material::parseTextureStore(image.data(), image.size(), s));
    EXPECT_EQ(s.valid, material::kTextureCount);
    const material::TextureEntry* e = material::findTexture(s, 9, 49);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->width, 2);
    EXPECT_EQ(e->height, 5);
    EXPECT_EQ(s.bytes.size(), image.size() + material::kTexturePadding) << "padding after the last pixel";
}

TEST(TextureStore, LeavesMalformedEntriesAbsent)
{
    struct Case {
        const char* what;
        FixtureTexture t;
    };
    const Case cases[] = {
        {"zero width", {5, 3, {0, 4, 0, 255}}},
        {"zero height", {6, 3, {4, 0, 0, 255}}},
        {"empty shade range", {4, 3, {2, 2, 90, 90}}},
        {"reversed shade range", {9, 3, {2, 2, 200, 40}}},
        {"pixels cut short", {4, 3, {4, 4, 0, 255}, 4 * 4 * 3 - 1}},
        {"header cut short", {7, 3, {4, 4}, 0}},
    };
    for (const Case& c : cases) {
        // The broken texture is written last, so a short one reaches the end of the file.
        std::vector<std::uint8_t> image = storeImage({c.t});
        material::TextureStore s;
        ASSERT_TRUE(material::parseTextureStore(image.data(), image.size(), s)) << c.what;
        EXPECT_EQ(material::findTexture(s, c.t.kind, c.t.texture), nullptr) << c.what;
        EXPECT_EQ(s.valid, material::kTextureCount - 1) << c.what;
    }
}

TEST(TextureStore, RefusesOffsetsPastTheEnd)
{
    std::vector<std::uint8_t> image = storeImage({});
    image[4 * 10] = 0xff; // entry 10 points far beyond the file
    material::TextureStore s;
    ASSERT_TRUE(material::parseTextureStore(image.data(), image.size(), s));
    EXPECT_EQ(material::findTexture(s, 4, 10), nullptr);
    EXPECT_NE(material::findTexture(s, 4, 11), nullptr);
}

TEST(TextureStore, RefusesAFileWithoutAWholeDirectory)
{
    std::vector<std::uint8_t> image = storeImage({});
    image.resize(std::size_t(material::kTextureCount) * 4 - 1);
    material::TextureStore s;
    EXPECT_FALSE(material::parseTextureStore(image.data(), image.size(), s));
    EXPECT_EQ(s.valid, 0);
    EXPECT_TRUE(s.bytes.empty());
    EXPECT_FALSE(material::loadTextureStore("/nonexistent/dt01.dat", s));
}

TEST(TextureStore, FindsOnlyTexturedKindsAndTexturesInRange)
{
    std::vector<std::uint8_t> image = storeImage({});
    material::TextureStore s;
    ASSERT_TRUE(material::parseTextureStore(image.data(), image.size(), s));
    for (auto [kind, texture] : {std::pair{3, 0}, {10, 0}, {4, -1}, {4, 50}, {-1, 0}})
        EXPECT_EQ(material::findTexture(s, kind, texture), nullptr) << kind << " " << texture;
    EXPECT_NE(material::findTexture(s, 4, 0), nullptr);
    EXPECT_NE(material::findTexture(s, 9, 49), nullptr);
}

// ---- The generated store ----------------------------------------------------------------------

// Grey level of texture pixel (x, y): the mean of its colour channels.
int levelAt(const material::TextureStore& s, const material::TextureEntry& e, int kind, int x, int y)
{
    int n = material::texturePixelBytes(kind);
    const std::uint8_t* p = s.bytes.data() + e.offset + (std::size_t(y) * e.width + x) * n;
    return n == 1 ? p[0] : (p[0] + p[1] + p[2]) / 3;
}

// The share of lines across the wrap (each row for the wrap from the last column to the
// first, each column for the wrap of rows) whose step at the wrap is larger than every
// step between neighbours inside the same line: about 1 for a texture that does not tile,
// near 0 for one that does.
double seamShare(const material::TextureStore& s, const material::TextureEntry& e, int kind, bool columns)
{
    int along = columns ? e.width : e.height, across = columns ? e.height : e.width;
    auto at = [&](int a, int k) { return columns ? levelAt(s, e, kind, a, k) : levelAt(s, e, kind, k, a); };
    int standOut = 0;
    for (int k = 0; k < across; ++k) {
        int inside = 0;
        for (int a = 0; a + 1 < along; ++a)
            inside = std::max(inside, std::abs(at(a + 1, k) - at(a, k)));
        standOut += std::abs(at(0, k) - at(along - 1, k)) > inside + 2 ? 1 : 0;
    }
    return double(standOut) / across;
}

const material::TextureStore& generatedStore()
{
    static material::TextureStore s;
    static bool loaded = material::loadTextureStore(std::filesystem::path(QX_DATA_DIR) / "dt01.dat", s);
    EXPECT_TRUE(loaded);
    return s;
}

TEST(TextureStore, SeamCheckFindsATextureThatDoesNotTile)
{
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            px.push_back(std::uint8_t(x * 30)); // a ramp: a jump from 210 back to 0 at the wrap
    FixtureTexture ramp{5, 0, {8, 8, 0, 255}, 0};
    std::vector<std::uint8_t> image = storeImage({ramp});
    image.insert(image.end(), px.begin(), px.end());
    material::TextureStore s;
    ASSERT_TRUE(material::parseTextureStore(image.data(), image.size(), s));
    const material::TextureEntry* e = material::findTexture(s, 5, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(seamShare(s, *e, 5, true), 1.0);
    EXPECT_EQ(seamShare(s, *e, 5, false), 0.0);
}

TEST(TextureStore, GeneratedTexturesAreAllPresentAndTileWithoutSeams)
{
    const material::TextureStore& s = generatedStore();
    EXPECT_EQ(s.valid, material::kTextureCount);
    for (int kind = 4; kind <= 9; ++kind)
        for (int t = 0; t < material::kTexturesPerKind; ++t) {
            const material::TextureEntry* e = material::findTexture(s, kind, t);
            ASSERT_NE(e, nullptr) << kind << "/" << t;
            EXPECT_LE(seamShare(s, *e, kind, true), 0.25) << "seam between columns, kind " << kind
                << " texture " << t;
            EXPECT_LE(seamShare(s, *e, kind, false), 0.25) << "seam between rows, kind " << kind
                << " texture " << t;
        }
}

TEST(TextureStore, GeneratedTexturesAreVariedAndDistinctWithinTheirKind)
{
    const material::TextureStore& s = generatedStore();
    for (int kind = 4; kind <= 9; ++kind) {
        std::set<std::string> seen;
        for (int t = 0; t < material::kTexturesPerKind; ++t) {
            const material::TextureEntry* e = material::findTexture(s, kind, t);
            ASSERT_NE(e, nullptr);
            std::size_t n = std::size_t(e->width) * e->height * material::texturePixelBytes(kind);
            std::string pixels(reinterpret_cast<const char*>(s.bytes.data() + e->offset), n);
            pixels += char(e->width);
            EXPECT_TRUE(seen.insert(pixels).second) << "kind " << kind << " texture " << t
                << " repeats another";
            EXPECT_GE(e->high - e->low, 24) << "kind " << kind << " texture " << t << " is nearly flat";
        }
    }
}

} // namespace
