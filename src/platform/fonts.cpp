// Font faces found through fontconfig and rendered with FreeType. The two interface
// faces are looked up by family, then by any Japanese font of the right kind, then at
// the install paths of the usual packages; bold is synthesised by thickening outlines.
#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstring>
#include <string>
#include <vector>

namespace platform {

struct FontFace {
    FT_Library library = nullptr; // one library per face, so faces are independent
    FT_Face face = nullptr;
    int sizedFor = 0; // pixel height the face is currently scaled to, 0 = none yet
};

namespace {

// One font file and the face inside it (collections hold several).
struct FontFile {
    std::string path;
    int index = 0;
};

// Families tried first, in order, for the Gothic (sans) and Mincho (serif) faces.
const char* const kGothicFamilies[] = {"IPAPGothic", "IPA Pゴシック"};
const char* const kMinchoFamilies[] = {"IPAPMincho", "IPA P明朝"};

// Where the packages put the faces, for systems whose fontconfig cannot find them.
const char* const kGothicPaths[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    "/usr/share/fonts/ipa-pgothic/ipagp.ttf",
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
};
const char* const kMinchoPaths[] = {
    "/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-mincho.ttf",
    "/usr/share/fonts/ipa-pmincho/ipamp.ttf",
    "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf",
};

// Characters a face must have to count as Japanese: hiragana, katakana and kanji.
constexpr FcChar32 kJapaneseProbe[] = {0x3042, 0x30A2, 0x6625};

bool coversJapanese(FcPattern* font)
{
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !chars)
        return false;
    for (FcChar32 c : kJapaneseProbe)
        if (!FcCharSetHasChar(chars, c))
            return false;
    return true;
}

void appendFile(FcPattern* font, std::vector<FontFile>& out)
{
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file)
        return;
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch)
        index = 0;
    out.push_back({reinterpret_cast<const char*>(file), index});
}

// Installed fonts of exactly this family (fontconfig's matcher would substitute).
void listFamily(FcConfig* config, const char* family, std::vector<FontFile>& out)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* fonts = FcFontList(config, pattern, objects);
    if (fonts) {
        for (int i = 0; i < fonts->nfont; ++i)
            appendFile(fonts->fonts[i], out);
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
}

// Japanese fonts in fontconfig's order of preference for the generic family.
void listJapanese(FcConfig* config, bool mincho, std::vector<FontFile>& out)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(mincho ? "serif" : "sans-serif"));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    if (fonts) {
        for (int i = 0; i < fonts->nfont; ++i)
            if (coversJapanese(fonts->fonts[i]))
                appendFile(fonts->fonts[i], out);
        FcFontSetDestroy(fonts);
    }
    FcPatternDestroy(pattern);
}

std::vector<FontFile> candidateFiles(bool mincho)
{
    std::vector<FontFile> files;
    // A configuration of our own, released after the search, leaves no global state behind.
    if (FcConfig* config = FcInitLoadConfigAndFonts()) {
        for (const char* family : mincho ? kMinchoFamilies : kGothicFamilies)
            listFamily(config, family, files);
        listJapanese(config, mincho, files);
        FcConfigDestroy(config);
    }
    for (const char* path : mincho ? kMinchoPaths : kGothicPaths)
        files.push_back({path, 0});
    return files;
}

// Scales the face so that ascender + descender span pixelHeight pixels.
bool sizeFace(FontFace* f, int pixelHeight)
{
    if (f->sizedFor == pixelHeight)
        return true;
    FT_Face face = f->face;
    long cell = long(face->ascender) - long(face->descender);
    if (cell <= 0)
        cell = face->units_per_EM;
    // Character size in 26.6 points at 72 dpi, which is pixels per em.
    long emSize = (long(pixelHeight) * 64 * face->units_per_EM + cell / 2) / cell;
    if (emSize < 64)
        emSize = 64;
    if (FT_Set_Char_Size(face, 0, emSize, 72, 72) != 0)
        return false;
    f->sizedFor = pixelHeight;
    return true;
}

} // namespace

FontFace* openFontFace(bool mincho)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return nullptr;
    for (const FontFile& file : candidateFiles(mincho)) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, file.path.c_str(), file.index, &face) != 0)
            continue;
        // Outlines are needed for anti-aliasing and emboldening at any size.
        if (FT_IS_SCALABLE(face) && face->units_per_EM > 0 &&
            FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0)
            return new FontFace{library, face, 0};
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return nullptr;
}

void closeFontFace(FontFace* face)
{
    if (!face)
        return;
    FT_Done_Face(face->face);
    FT_Done_FreeType(face->library);
    delete face;
}

bool renderGlyph(FontFace* f, char32_t codePoint, int pixelHeight, bool bold, GlyphBitmap& out)
{
    out = GlyphBitmap{};
    if (!f || pixelHeight <= 0 || !sizeFace(f, pixelHeight))
        return false;
    FT_Face face = f->face;
    FT_UInt index = FT_Get_Char_Index(face, FT_ULong(codePoint)); // 0 is the missing-glyph box
    // Light hinting fits stems to the pixel grid vertically only, which keeps small
    // kanji from losing strokes while leaving their shapes alone.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    FT_Pos advance = slot->advance.x;
    if (bold) {
        FT_Pos strength = FT_Pos(pixelHeight) * 64 / 24;
        FT_Outline_Embolden(&slot->outline, strength);
        advance += strength;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.advance = int((advance + 32) >> 6);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.num_grays != 256 || !bitmap.buffer)
        return true; // nothing to show (a space): the advance alone
    out.width = int(bitmap.width);
    out.height = int(bitmap.rows);
    out.coverage.resize(std::size_t(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row = bitmap.buffer + long(y) * bitmap.pitch;
        if (bitmap.pitch < 0)
            row = bitmap.buffer + long(out.height - 1 - y) * -long(bitmap.pitch);
        std::memcpy(out.coverage.data() + std::size_t(y) * out.width, row, std::size_t(out.width));
    }
    return true;
}

FaceMetrics faceMetrics(FontFace* f, int pixelHeight)
{
    FaceMetrics m;
    if (!f || pixelHeight <= 0)
        return m;
    FT_Face face = f->face;
    long ascender = face->ascender, descender = -long(face->descender);
    if (ascender <= 0 || descender < 0 || ascender + descender <= 0) {
        ascender = face->units_per_EM * 7 / 8;
        descender = face->units_per_EM - ascender;
    }
    // Split the cell in the face's proportion, so the two always add up to pixelHeight.
    long cell = ascender + descender;
    m.ascent = int((long(pixelHeight) * ascender * 2 + cell) / (2 * cell));
    m.descent = pixelHeight - m.ascent;
    return m;
}

} // namespace platform
