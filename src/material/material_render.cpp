// Material sampling: texture position by orientation (turns and light/dark inversion),
// the texture value as colour or shade, and the seven formats that turn it into colour,
// opacity and brightness.
#include "material/material_render.h"

#include <algorithm>

namespace material {

namespace {



// v modulo n in 0..n - 1 for any v; inverse is 2^64 / n rounded up, which turns the
// remainder of a non-negative v into two multiplications.
int wrap(int v, int n, std::uint64_t inverse)
{
    if (v < 0) {
        int r = v % n;
        return r < 0 ? r + n : r;
    }
    std::uint64_t low = inverse * std::uint32_t(v);
    return int((static_cast<unsigned __int128>(low) * std::uint32_t(n)) >> 64);
}
int percent(int v) { return std::clamp(v, 0, 100); }

int mix(int p1, int p2, int v) { return (p1 * v + p2 * (255 - v)) / 255; }

// Both branches are computed and one chosen, so shading costs the same on every pixel.
int shadeChannel(int c, int v)
{
    int darker = (c * v) >> 7;
    int lighter = (c * (255 - v) + 255 * (v - 128)) / 127;
    return v < 128 ? darker : lighter;
}

raster::Colour shade(raster::Colour c, int v)
{
    v = std::clamp(v, 0, 255);
    return raster::rgb(shadeChannel(raster::red(c), v), shadeChannel(raster::green(c), v),
                       shadeChannel(raster::blue(c), v));
}

// Texture column and row of face position (x, y) for orientation o.
void turn(int o, int x, int y, int& col, int& row)
{
    switch (o & 3) {
    case 0: col = x; row = y; break;
    case 1: col = y; row = 1024 - x; break;
    case 2: col = 768 - y; row = x; break;
    default: col = 1024 - x; row = 768 - y; break;
    }
}

// The sample itself, kept inside this file so that the colour blend below gets it
// inlined rather than through a returned record.
inline MaterialSample sampleAt(const PreparedMaterial& m, int x, int y)
{
    if (m.bytes == nullptr)
        return {m.colour1, m.opacity1, m.brightness1};
    int col = 0, row = 0;
    turn(m.orientation, x, y, col, row);
    const int n = m.pixelBytes;
    std::size_t pixel = std::size_t(wrap(row, m.height, m.heightInverse)) * std::size_t(m.width) +
                        std::size_t(wrap(col, m.width, m.widthInverse));
    const std::uint8_t* p = m.bytes + pixel * std::size_t(n);
    // Only the pixel's own bytes: a grey pixel is its grey in all three channels and its
    // own transparency, a pixel without transparency is opaque.
    int b0 = p[0], b1 = n >= 3 ? p[1] : b0, b2 = n >= 3 ? p[2] : b0, b3 = n == 4 ? p[3] : (n == 1 ? b0 : 255);
    int low = m.low, high = m.high;
    if (m.orientation >= 4) { // 255 - v for bytes
        b0 ^= 255, b1 ^= 255, b2 ^= 255, b3 ^= 255;
        low = 255 - m.high;
        high = 255 - m.low;
    }
    const int format = m.format;
    const int o1 = m.opacity1, o2 = m.opacity2, br1 = m.brightness1, br2 = m.brightness2;
    raster::Colour own = raster::rgb(b0, b1, b2);
    if (format == 0)
        return {own, o1, br1};
    if (format == 1)
        return {own, mix(o1, o2, b3), mix(br1, br2, b3)};
    int sh = b0;
    if (n != 1) {
        sh = std::clamp((b0 + b1 + b2) / 3, low, high);
        sh = (sh - low) * 255 / (high - low);
    }
    const raster::Colour c1 = m.colour1, c2 = m.colour2;
    switch (format) {
    case 2: {
        auto ch = [sh](int a, int b2) { return (b2 * (255 - sh) + a * sh) / 255; };
        return {raster::rgb(ch(raster::red(c1), raster::red(c2)), ch(raster::green(c1), raster::green(c2)),
                            ch(raster::blue(c1), raster::blue(c2))),
                mix(o1, o2, sh), mix(br1, br2, sh)};
    }
    case 3: return {c1, mix(o1, o2, sh), mix(br1, br2, sh)};
    case 4: return {shade(c1, 128 + ((sh - 128) >> 2)), o1, br1}; // shifts divide rounding down
    case 5: return {shade(c1, 128 + ((sh - 128) >> 1)), o1, br1};
    default: return {shade(c1, sh), o1, br1};
    }
}

inline raster::Colour colourOver(const PreparedMaterial& pm, int x, int y, raster::Colour base)
{
    MaterialSample m = sampleAt(pm, x, y);
    if (m.opacity >= 100)
        return m.colour;
    int a = m.opacity;
    auto ch = [a](int b, int c) { return (b * (100 - a) + c * a) / 100; };
    return raster::rgb(ch(raster::red(base), raster::red(m.colour)), ch(raster::green(base),
        raster::green(m.colour)),
                       ch(raster::blue(base), raster::blue(m.colour)));
}

} // namespace



PreparedMaterial prepareMaterial(const TextureStore* s, const MaterialRecord& r)
{
    PreparedMaterial m;
    const TextureEntry* t = nullptr;
    if (s != nullptr && r.kind >= kFirstTexturedKind && r.kind < kFirstTexturedKind + kTexturedKinds &&
        r.texture >= 0 && r.texture < kTexturesPerKind) {
        t = &s->entries[std::size_t((r.kind - kFirstTexturedKind) * kTexturesPerKind + r.texture)];
        t = t->width > 0 ? t : nullptr;
    }
    m.colour1 = r.colour1 & 0xffffff;
    m.colour2 = r.colour2 & 0xffffff;
    m.opacity1 = percent(r.opacity1);
    m.brightness1 = percent(r.brightness1);
    if (t == nullptr)
        return m;
    m.bytes = s->bytes.data() + t->offset;
    m.width = t->width;
    m.height = t->height;
    m.widthInverse = t->widthInverse;
    m.heightInverse = t->heightInverse;
    m.low = t->low;
    m.high = t->high;
    m.pixelBytes = texturePixelBytes(r.kind);
    m.orientation = std::clamp(int(r.orientation), 0, 7);
    m.format = std::clamp(int(r.format), 0, 6);
    m.opacity2 = percent(r.opacity2);
    m.brightness2 = percent(r.brightness2);
    return m;
}

MaterialSample sampleMaterial(const TextureStore* s, const MaterialRecord& r, int x, int y)
{
    return sampleAt(prepareMaterial(s, r), x, y);
}

MaterialSample preparedSample(const PreparedMaterial& m, int x, int y) { return sampleAt(m, x, y); }

raster::Colour materialColour(const TextureStore* s, const MaterialRecord& r, int x, int y,
    raster::Colour base)
{
    return colourOver(prepareMaterial(s, r), x, y, base);
}

raster::Colour preparedColour(const PreparedMaterial& m, int x, int y, raster::Colour base)
{
    return colourOver(m, x, y, base);
}

void drawSwatch(const TextureStore* s, const MaterialRecord& r, int size, const SwatchBackground& bg,
                raster::Surface& dst)
{
    int zoom = std::max(1, bg.zoom);
    bool tiled = bg.picture != nullptr && bg.tile.width > 0 && bg.tile.height > 0;
    for (int row = 0; row < size; ++row) {
        for (int c = 0; c < size; ++c) {
            raster::Colour base = raster::rgb(255, 255, 255);
            if (tiled)
                base = raster::readPixel(*bg.picture, bg.tile.x + (c / zoom) % bg.tile.width,
                                         bg.tile.y + (row / zoom) % bg.tile.height);
            raster::writePixel(dst, c, row, materialColour(s, r, c, row, base));
        }
    }
}

} // namespace material
