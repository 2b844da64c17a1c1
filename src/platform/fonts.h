// Font faces found through fontconfig and rendered with FreeType: the only place
// that knows about either. Glyphs come back as 8-bit coverage maps.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct FontFace; // opaque

// Opens the interface face: the proportional Gothic (mincho false) or Mincho face.
// Returns nullptr when no suitable font file is installed.
FontFace* openFontFace(bool mincho);
void closeFontFace(FontFace* face);

struct GlyphBitmap {
    int width = 0, height = 0; // of the coverage map
    int left = 0;              // from the pen position to the map's left edge
    int top = 0;               // from the baseline up to the map's top row
    int advance = 0;           // pen advance in whole pixels
    std::vector<std::uint8_t> coverage;
};

struct FaceMetrics {
    int ascent = 0, descent = 0; // whole pixels, both positive
};

// pixelHeight is the character height (ascent + descent) in pixels; bold thickens
// the outline. A code point the face lacks renders as its missing-glyph box.
bool renderGlyph(FontFace* face, char32_t codePoint, int pixelHeight, bool bold, GlyphBitmap& out);
FaceMetrics faceMetrics(FontFace* face, int pixelHeight);

} // namespace platform
