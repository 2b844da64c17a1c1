// The eight interface fonts and the text services: UTF-8 decoding, the glyph cache,
// anti-aliased drawing clipped to the surface, keypad alignment, outlines, measuring
// and shortening text with "..." to fit a width.
#include "raster/text.h"

#include "base/utf8.h"
#include "platform/fonts.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace raster {

const FontSpec kFontSpecs[kFontCount] = {
    {false, 10, true}, // 0 Gothic 10 bold: small labels, shortcut keys
    {false, 12, true}, // 1 Gothic 12 bold: captions and layout labels
    {false, 14, true}, // 2 Gothic 14 bold
    {true, 14, true},  // 3 Mincho 14 bold
    {true, 24, true},  // 4 Mincho 24 bold: titles
    {true, 10, false}, // 5 Mincho 10 normal
    {false, 12, true}, // 6 Gothic 12 bold
    {true, 22, true},  // 7 Mincho 22 bold: screen titles
};

namespace {

constexpr std::size_t kMaxKeptBytes = 62; // longest text kept before "..." when cutting at the end
constexpr std::string_view kEllipsis = "...";

Font* usableFont(Fonts& f, int font)
{
    if (!f.ready || font < 0 || font >= kFontCount || !f.font[font].face)
        return nullptr;
    return &f.font[font];
}

// The cached glyph, rendered on first use. Control characters take no room; a glyph the
// face cannot render is remembered as empty so it is not retried.
const CachedGlyph& glyphFor(Font& font, char32_t cp)
{
    auto found = font.glyphs.find(cp);
    if (found != font.glyphs.end())
        return found->second;
    CachedGlyph& g = font.glyphs[cp];
    if (cp < 0x20 || cp == 0x7F)
        return g;
    platform::GlyphBitmap bitmap;
    if (!platform::renderGlyph(font.face, cp, font.style.pixelHeight, font.style.bold, bitmap))
        return g;
    g.width = bitmap.width;
    g.height = bitmap.height;
    g.left = bitmap.left;
    g.top = bitmap.top;
    g.advance = bitmap.advance;
    g.coverage = std::move(bitmap.coverage);
    return g;
}

long long measure(Font& font, std::string_view text)
{
    long long width = 0;
    for (std::size_t at = 0; at < text.size();) {
        base::Utf8Char u = base::decodeUtf8At(text, at);
        width += glyphFor(font, u.codePoint).advance;
        at += u.length;
    }
    return width;
}

int blendChannel(int colour, int old, int alpha) { return (colour * alpha + old * (255 - alpha)) / 255; }

// Blends one glyph's coverage with its map's top-left corner at (x, y), clipped.
void blendGlyph(Surface& s, const CachedGlyph& g, long long x, long long y, Colour colour)
{
    long long x0 = std::max(0LL, x), y0 = std::max(0LL, y);
    long long x1 = std::min<long long>(s.width, x + g.width);
    long long y1 = std::min<long long>(s.height, y + g.height);
    if (x0 >= x1 || y0 >= y1)
        return;
    int r = red(colour), gr = green(colour), b = blue(colour);
    bool word = s.format == PixelFormat::Word32;
    for (long long py = y0; py < y1; ++py) {
        const std::uint8_t* cov = g.coverage.data() + std::size_t(py - y) * g.width + std::size_t(x0 - x);
        std::uint8_t* row = rowBytes(s, int(py));
        for (long long px = x0; px < x1; ++px, ++cov) {
            int a = *cov;
            if (a == 0)
                continue;
            if (word) {
                std::uint8_t* p = row + px * 4;
                Colour old;
                std::memcpy(&old, p, 4);
                Colour mixed = rgb(blendChannel(r, red(old), a), blendChannel(gr, green(old), a),
                                   blendChannel(b, blue(old), a));
                std::memcpy(p, &mixed, 4);
            } else {
                std::uint8_t* p = row + px * 3;
                p[0] = std::uint8_t(blendChannel(b, p[0], a));
                p[1] = std::uint8_t(blendChannel(gr, p[1], a));
                p[2] = std::uint8_t(blendChannel(r, p[2], a));
            }
        }
    }
}

bool surfaceUsable(const Surface& s)
{
    int pixelBytes = s.format == PixelFormat::Word32 ? 4 : 3;
    return s.width > 0 && s.height > 0 && s.stride >= s.width * pixelBytes &&
           s.bytes.size() >= std::size_t(s.stride) * s.height;
}

} // namespace

bool createFonts(Fonts& f)
{
    destroyFonts(f);
    platform::FontFace* gothic = platform::openFontFace(false);
    platform::FontFace* mincho = platform::openFontFace(true);
    if (!gothic || !mincho) {
        platform::closeFontFace(gothic);
        platform::closeFontFace(mincho);
        return false;
    }
    for (int i = 0; i < kFontCount; ++i) {
        Font& font = f.font[i];
        font.style = kFontSpecs[i];
        font.face = font.style.mincho ? mincho : gothic;
        platform::FaceMetrics m = platform::faceMetrics(font.face, font.style.pixelHeight);
        font.ascent = m.ascent;
        font.descent = m.descent;
    }
    f.ready = true;
    return true;
}

void destroyFonts(Fonts& f)
{
    // The fonts share the two faces: close each one once.
    std::vector<platform::FontFace*> closed;
    for (Font& font : f.font) {
        if (font.face && std::find(closed.begin(), closed.end(), font.face) == closed.end()) {
            platform::closeFontFace(font.face);
            closed.push_back(font.face);
        }
        font = Font{};
    }
    f.ready = false;
}

int textWidth(Fonts& f, int font, std::string_view text)
{
    Font* ft = usableFont(f, font);
    if (!ft)
        return 0;
    return int(std::min<long long>(measure(*ft, text), 1LL << 30));
}

int textHeight(Fonts& f, int font)
{
    Font* ft = usableFont(f, font);
    return ft ? ft->ascent + ft->descent : 0;
}

// Codes outside 1..9 are drawn as 1 (the point is the top-left corner).
void drawText(Fonts& f, Surface& s, std::string_view text, int x, int y, int align, int font, Colour colour)
{
    Font* ft = usableFont(f, font);
    if (!ft || text.empty() || !surfaceUsable(s))
        return;
    int a = align >= 1 && align <= 9 ? align - 1 : 0;
    long long width = measure(*ft, text), height = ft->ascent + ft->descent;
    long long penX = x - (a % 3) * width / 2;
    long long baseline = y - (a / 3) * height / 2 + ft->ascent;
    for (std::size_t at = 0; at < text.size() && penX < s.width + 64LL;) {
        base::Utf8Char u = base::decodeUtf8At(text, at);
        at += u.length;
        const CachedGlyph& g = glyphFor(*ft, u.codePoint);
        if (g.width > 0)
            blendGlyph(s, g, penX + g.left, baseline - g.top, colour);
        penX += g.advance;
    }
}

void drawOutlinedText(Fonts& f, Surface& s, std::string_view text, int x, int y, int align, int font,
                      Colour colour, Colour outline)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0)
                drawText(f, s, text, x + dx, y + dy, align, font, outline);
    drawText(f, s, text, x, y, align, font, colour);
}

std::string fitText(Fonts& f, std::string_view text, int font, int width, bool cutAtStart)
{
    Font* ft = usableFont(f, font);
    if (!ft || text.empty())
        return std::string(text);
    // Decode once; the width of any run is then the sum of its advances.
    std::vector<std::size_t> starts;
    std::vector<long long> advances;
    long long total = 0;
    for (std::size_t at = 0; at < text.size();) {
        base::Utf8Char u = base::decodeUtf8At(text, at);
        starts.push_back(at);
        advances.push_back(glyphFor(*ft, u.codePoint).advance);
        total += advances.back();
        at += u.length;
    }
    if (total <= width)
        return std::string(text);
    long long room = width - measure(*ft, kEllipsis);
    std::size_t count = starts.size();
    if (cutAtStart) {
        // Drop characters from the front until the rest fits.
        std::size_t first = 0;
        long long rest = total;
        while (first < count && rest > room)
            rest -= advances[first++];
        if (first == count || room < 0)
            return std::string(kEllipsis);
        return std::string(kEllipsis) + std::string(text.substr(starts[first]));
    }
    // Keep at most kMaxKeptBytes, ending on a character boundary, then drop from the end.
    std::size_t kept = 0;
    long long keptWidth = 0;
    while (kept < count) {
        std::size_t end = kept + 1 < count ? starts[kept + 1] : text.size();
        if (end > kMaxKeptBytes)
            break;
        keptWidth += advances[kept++];
    }
    while (kept > 0 && keptWidth > room)
        keptWidth -= advances[--kept];
    if (kept == 0 || room < 0)
        return std::string(kEllipsis);
    return std::string(text.substr(0, starts[kept])) + std::string(kEllipsis);
}

} // namespace raster
