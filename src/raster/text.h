// The eight interface fonts and the text services every screen uses: drawing with
// the keypad alignment codes, outlined text, measuring and fitting text to a width.
// Text is UTF-8; glyphs are anti-aliased and blended over the surface.
#pragma once

#include "raster/surface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {
struct FontFace;
}

namespace raster {

constexpr int kFontCount = 8;

struct FontSpec {
    bool mincho;     // false: the Gothic face, true: the Mincho face
    int pixelHeight; // character height in pixels
    bool bold;
};

// Index, face, height, weight: 0 Gothic 10 bold, 1 Gothic 12 bold, 2 Gothic 14 bold,
// 3 Mincho 14 bold, 4 Mincho 24 bold, 5 Mincho 10 normal, 6 Gothic 12 bold,
// 7 Mincho 22 bold (screen titles).
extern const FontSpec kFontSpecs[kFontCount];

struct CachedGlyph {
    int width = 0, height = 0, left = 0, top = 0, advance = 0;
    std::vector<std::uint8_t> coverage; // width * height, 0..255
};

struct Font {
    platform::FontFace* face = nullptr;
    FontSpec style{};
    int ascent = 0;  // pixels above the baseline
    int descent = 0; // pixels below the baseline
    std::unordered_map<char32_t, CachedGlyph> glyphs;
};

struct Fonts {
    Font font[kFontCount];
    bool ready = false;
};

// Opens the two faces and sets up the eight fonts; false when a face is missing.
bool createFonts(Fonts& f);
void destroyFonts(Fonts& f);

int textWidth(Fonts& f, int font, std::string_view text);
int textHeight(Fonts& f, int font); // ascent + descent

// Alignment codes follow the numeric keypad from the top: with a = code - 1, a % 3 is
// the horizontal reference (left, centre, right) and a / 3 the vertical (top, middle, bottom).
void drawText(Fonts& f, Surface& s, std::string_view text, int x, int y, int align, int font, Colour colour);
// The text at the eight neighbouring offsets in the outline colour, then in its colour.
void drawOutlinedText(Fonts& f, Surface& s, std::string_view text, int x, int y, int align, int font,
                      Colour colour, Colour outline);
// The text unchanged when it fits in width pixels; otherwise shortened by whole code
// points with "..." at the end (at most 62 bytes kept before shortening) or, with
// cutAtStart, at the front.
std::string fitText(Fonts& f, std::string_view text, int font, int width, bool cutAtStart);

} // namespace raster
