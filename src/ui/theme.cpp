// The theme: the seven interface colours from the twelve theme values, and the parts
// picture built by recolouring the two base pictures, cached in the user folder
// together with the values and base pictures it was built from.
#include "ui/theme.h"

#include "base/atomic_file.h"
#include "base/data_lines.h"
#include "program/program.h"
#include "raster/colour.h"
#include "raster/bmp.h"
#include "ui/parts_regions.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace ui {

namespace {

constexpr int kValueCount = 12;
constexpr int kChoiceCounts[kValueCount] = {12, 8, 8, 6, 8, 6, 8, 8, 8, 6, 6, 6};
constexpr std::int16_t kDefaultValues[kValueCount] = {0, 0, 0, 5, 0, 3, 0, 0, 0, 3, 0, 1};

// Colour lists: three base-36 digits per colour, entries four (colours) or seven
// (pairs) characters apart. The eight colours, in choice order: rose, mint, sky,
// lavender, sepia (light: pale panels and buttons), navy, plum, brown (dark). A light
// colour's text entry is a pale tint for dark panels, a dark colour's a deep one for
// light panels; each colour's selected-text entry reads on its text entry. A frame
// pair runs from the panel's side at level 0 (pale, or dark for a dark colour) to the
// ink of rims and icons at level 255 (deep, or bright), so that corners melt into the
// panel and icons read on the button background of the same colour. The six
// accents, in choice order: wine, plum, gold, rose, mint, pink; wine, plum and rose
// are deep (emphasis on light panels), the others light.
constexpr const char kPanelColours[] = "WVT,RWT,TUW,UUW,WUS,239,638,754";
constexpr const char kTextColours[] = "D4A,MUQ,NRW,QOW,URM,35C,A5D,A63";
constexpr const char kSelectedTextColours[] = "WUT,386,25B,64C,852,RTW,USV,VUR";
constexpr const char kEmphasisColours[] = "G38,C5E,WQC,J2A,GTP,WMQ";
constexpr const char kButtonPairs[] = "UKOWTU,HQMSVU,IOUSUW,NLUUTW,RMGVTQ,24D59L,739E7G,853FA7";
constexpr const char kFramePairs[] = "WUUH3A,TWU2C9,TUW39I,UUWA6I,WUSD84,24ALPW,527TNU,642UQL";
constexpr const char kWallpaperPairs[] = "WUUUOQ,SUUIQN,SUWIOU,UTWNLT,UTQPLG,23869I,637D7E,643EA7";

constexpr const char* kCacheName = "parts.bmp";
constexpr const char* kCacheKeyName = "parts.key";

// A colour pair: the shade at level a is (a * B + (256 - a) * A) / 256 per channel.
struct Pair {
    raster::Colour a = 0; // level 0 end
    raster::Colour b = 0; // level 255 end
};

// A copy of the base picture bp02 being worked on (544 x 756 colours, row 0 first).
struct Sheet {
    int width = 0, height = 0;
    std::vector<raster::Colour> pixels;
};

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    return 0;
}

int channelValue(char c)
{
    int v = 8 * digitValue(c);
    return v > 255 ? 255 : v;
}

raster::Colour decodeColour(const char* code)
{
    return raster::rgb(channelValue(code[0]), channelValue(code[1]), channelValue(code[2]));
}

raster::Colour listColour(const char* list, int entry) { return decodeColour(list + 4 * entry); }

Pair listPair(const char* list, int entry)
{
    return {decodeColour(list + 7 * entry), decodeColour(list + 7 * entry + 3)};
}

raster::Colour shade(const Pair& p, int level)
{
    auto mix = [level](int a, int b) { return (level * b + (256 - level) * a) / 256; };
    return raster::rgb(mix(raster::red(p.a), raster::red(p.b)), mix(raster::green(p.a), raster::green(p.b)),
        mix(raster::blue(p.a), raster::blue(p.b)));
}

// The value of index i, or its default when it lies outside its list.
int checkedValue(const std::int16_t values[kValueCount], int i)
{
    int v = values[i];
    return v >= 0 && v < kChoiceCounts[i] ? v : kDefaultValues[i];
}

// The disabled look, one rule for every theme: the button face at its middle level, half
// greyed and faded half way to the panel, and the frame's ink muted toward that face. The ramp of
// disabled pieces runs panel (level 0), face (kDisabledFaceLevel), ink (255).
struct DisabledLook {
    raster::Colour panel = 0, face = 0, ink = 0;
};

DisabledLook disabledLook(const std::int16_t values[kValueCount])
{
    DisabledLook d;
    d.panel = listColour(kPanelColours, checkedValue(values, 2));
    raster::Colour middle = shade(listPair(kButtonPairs, checkedValue(values, 6)), 128);
    int grey = (54 * raster::red(middle) + 183 * raster::green(middle) + 19 * raster::blue(middle)) / 256;
    d.face = shade({shade({middle, raster::rgb(grey, grey, grey)}, 128), d.panel}, 128);
    d.ink = shade({shade(listPair(kFramePairs, checkedValue(values, 7)), 255), d.face}, 90);
    return d;
}

raster::Colour disabledShade(const DisabledLook& d, int level)
{
    constexpr int f = parts::kDisabledFaceLevel;
    return level <= f ? shade({d.panel, d.face}, level * 256 / f)
                      : shade({d.face, d.ink}, (level - f) * 256 / (255 - f));
}

// The disabled caption: the caption colour moved toward the disabled face by the largest
// of 1/2, 3/8, 1/4 and 1/8 that still reads at 3.5:1 on every row of the face.
raster::Colour disabledCaption(const DisabledLook& d, raster::Colour caption)
{
    constexpr int kLeast = 350;
    raster::Colour top = disabledShade(d, parts::kDisabledFaceLevel);
    raster::Colour bottom = disabledShade(d, parts::kDisabledFaceLevel + 20);
    for (int step : {128, 96, 64, 32}) {
        raster::Colour c = shade({caption, top}, step);
        if (raster::contrastRatio(c, top) >= kLeast && raster::contrastRatio(c, bottom) >= kLeast)
            return c;
    }
    return caption;
}

std::string describeFile(const std::filesystem::path& file)
{
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec)
        return "missing";
    auto time = std::filesystem::last_write_time(file, ec);
    if (ec)
        return "missing";
    return std::to_string(size) + " " + std::to_string(time.time_since_epoch().count());
}

// The code of entry n of a pair list, as the list spells it.
std::string_view pairCode(const char* list, int entry) { return std::string_view(list + 7 * entry, 6); }

} // namespace

std::uint64_t partsChecksum(const raster::Colour* pixels, std::size_t count)
{
    std::uint64_t h = 1469598103934665603ull; // FNV-1a over the colours' bytes
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t c = pixels[i] & 0xFFFFFFu;
        for (int b = 0; b < 3; ++b) {
            h ^= (c >> (8 * b)) & 0xFFu;
            h *= 1099511628211ull;
        }
    }
    return h;
}

namespace {

// What the cached picture must have been built from: the values, the colour pairs they
// chose (so that a cache of older palettes is rebuilt) and both base pictures.
std::string cacheKey(const Program& p)
{
    const std::int16_t* v = p.settings.theme;
    std::ostringstream key;
    key << "parts 3\nvalues";
    for (int i = 0; i < kValueCount; ++i)
        key << (i ? ',' : ' ') << checkedValue(v, i);
    key << "\npairs " << pairCode(kButtonPairs, checkedValue(v, 6)) << ' '
        << pairCode(kFramePairs, checkedValue(v, 7)) << ' ' << pairCode(kWallpaperPairs, checkedValue(v, 1));
    key << "\nbp01 " << describeFile(p.folders.data / "bp01.dat") << "\nbp02 "
        << describeFile(p.folders.data / "bp02.dat") << '\n';
    return key.str();
}

// The key file is a few lines; anything much larger is not one.
constexpr std::uintmax_t kMaxKeyBytes = 4096;

bool readWholeFile(const std::filesystem::path& file, std::string& out)
{
    return base::readFileLimited(file, out, kMaxKeyBytes) == base::ReadResult::Read;
}

// The last line of the key: a checksum of the cached picture's colours, so that a
// picture damaged after it was written (its header intact) is rebuilt, not shown.
std::string pictureLine(std::uint64_t sum)
{
    char line[40];
    std::snprintf(line, sizeof line, "picture %016llx\n", static_cast<unsigned long long>(sum));
    return line;
}

void copyImage(raster::Surface& to, int dx, int dy, const raster::Image& from, int width, int height)
{
    for (int y = 0; y < height && y < from.height; ++y)
        for (int x = 0; x < width && x < from.width; ++x)
            raster::writePixel(to, dx + x, dy + y, from.pixels[std::size_t(y) * std::size_t(from.width) + x]);
}

bool loadCachedParts(Program& p)
{
    std::string stored;
    const std::string key = cacheKey(p);
    if (!readWholeFile(p.folders.user / kCacheKeyName, stored) || stored.compare(0, key.size(), key) != 0)
        return false;
    raster::Image picture;
    if (raster::readBmpFile(p.folders.user / kCacheName, picture) != raster::BmpError::None)
        return false;
    if (picture.width != parts::kPartsWidth || picture.height != parts::kPartsHeight)
        return false;
    if (stored.substr(key.size()) != pictureLine(partsChecksum(picture.pixels.data(), picture.pixels.size())))
        return false;
    copyImage(p.surfaces.parts, 0, 0, picture, parts::kPartsWidth, parts::kPartsHeight);
    return true;
}

// The key goes last, so a picture that failed to be written is never taken for a valid one.
void saveCachedParts(Program& p)
{
    std::error_code ec;
    std::filesystem::remove(p.folders.user / kCacheKeyName, ec);
    raster::BmpError e = raster::writeBmpFile(
        p.folders.user / kCacheName, p.surfaces.parts, parts::kPartsWidth, parts::kPartsHeight);
    if (e != raster::BmpError::None) {
        base::traceText(p.trace, "parts-cache-failed", raster::bmpErrorText(e));
        return;
    }
    std::vector<raster::Colour> written;
    written.reserve(std::size_t(parts::kPartsWidth) * parts::kPartsHeight);
    for (int y = 0; y < parts::kPartsHeight; ++y)
        for (int x = 0; x < parts::kPartsWidth; ++x)
            written.push_back(raster::readPixel(p.surfaces.parts, x, y));
    const std::string key = cacheKey(p) + pictureLine(partsChecksum(written.data(), written.size()));
    if (!base::writeFileAtomically(p.folders.user / kCacheKeyName, key))
        base::traceText(p.trace, "parts-cache-failed", "key");
    else
        base::traceText(p.trace, "write", (p.folders.user / kCacheName).string());
}

// The keyed pixels of bp01's top block take the button background and frame colours.
void recolourBase1(raster::Surface& s, const Pair& button, const Pair& frame)
{
    raster::Colour gradient[parts::kGradientPeriod];
    for (int r = 0; r < parts::kGradientPeriod; ++r)
        gradient[r] = shade(button, parts::gradientLevel(r));
    for (int y = 0; y < parts::kKeyBlock1.height; ++y) {
        for (int x = 0; x < parts::kKeyBlock1.width; ++x) {
            if (!parts::isKeyed1(x, y))
                continue;
            int g = raster::green(raster::readPixel(s, x, y));
            if (g == 0)
                continue;
            raster::Colour c = g < parts::kFrameKeyFirst ? gradient[y % parts::kGradientPeriod]
                                                         : shade(frame, parts::frameLevel(g));
            raster::writePixel(s, x, y, c);
        }
    }
}

// The key pixels of bp02's rectangle take colour pair 1, 2 or 3 at their red level.
void recolourBase2(Sheet& sheet, const Pair pairs[3])
{
    const parts::Region& r = parts::kKeyRect2;
    for (int y = r.y; y < r.y + r.height && y < sheet.height; ++y) {
        for (int x = r.x; x < r.x + r.width && x < sheet.width; ++x) {
            raster::Colour& c = sheet.pixels[std::size_t(y) * std::size_t(sheet.width) + x];
            if (parts::isKeyPixel2(raster::red(c), raster::green(c), raster::blue(c)))
                c = shade(pairs[raster::green(c) - 1], raster::red(c));
        }
    }
}

// The greys of the disabled pieces take the disabled ramp at their level.
void recolourDisabled(raster::Surface& s, const DisabledLook& d)
{
    raster::Colour ramp[256];
    for (int level = 0; level < 256; ++level)
        ramp[level] = disabledShade(d, level);
    for (const parts::Region& r : parts::kDisabledPieces) {
        for (int y = r.y; y < r.y + r.height; ++y) {
            for (int x = r.x; x < r.x + r.width; ++x) {
                raster::Colour c = raster::readPixel(s, x, y);
                int g = raster::green(c);
                if (g == raster::red(c) && g == raster::blue(c) && g >= parts::kDisabledGreyFirst &&
                    g <= parts::kDisabledGreyLast)
                    raster::writePixel(s, x, y, ramp[parts::disabledLevel(g)]);
            }
        }
    }
}

void copyRegion(raster::Surface& s, const parts::Region& from, int toX, int toY)
{
    raster::blockCopy(s, toX, toY, from.width, from.height, s, from.x, from.y);
}

// The whole build: bp01 recoloured, bp02 with the chosen wallpaper recoloured beside it,
// then the panel frame and the button frames of the chosen colours put in their slots.
// False (and nothing more than a cleared surface) when a base picture cannot be read.
bool buildParts(Program& p)
{
    raster::Surface& s = p.surfaces.parts;
    raster::fillRect(s, 0, 0, parts::kPartsWidth, parts::kPartsHeight, 0);
    raster::Image base1, base2;
    raster::BmpError e1 = raster::readBmpFile(p.folders.data / "bp01.dat", base1);
    raster::BmpError e2 = raster::readBmpFile(p.folders.data / "bp02.dat", base2);
    if (e1 != raster::BmpError::None || e2 != raster::BmpError::None) {
        base::traceText(p.trace, "parts-build-failed",
            std::string(raster::bmpErrorText(e1 != raster::BmpError::None ? e1 : e2)));
        return false;
    }
    const std::int16_t* v = p.settings.theme;
    const Pair pairs[3] = {listPair(kButtonPairs, checkedValue(v, 6)),
        listPair(kFramePairs, checkedValue(v, 7)), listPair(kWallpaperPairs, checkedValue(v, 1))};

    copyImage(s, 0, 0, base1, parts::kBase1Width, parts::kBase1Height);
    recolourBase1(s, pairs[0], pairs[1]);
    recolourDisabled(s, disabledLook(v));

    Sheet sheet{parts::kBase2Width, parts::kBase2Height,
        std::vector<raster::Colour>(std::size_t(parts::kBase2Width) * parts::kBase2Height, 0)};
    for (int y = 0; y < sheet.height && y < base2.height; ++y)
        for (int x = 0; x < sheet.width && x < base2.width; ++x)
            sheet.pixels[std::size_t(y) * sheet.width + x] = base2.pixels[std::size_t(y) * base2.width + x];
    int wall = checkedValue(v, 0);
    if (wall != 0) {
        parts::Region from = parts::wallpaper(wall);
        parts::Region to = parts::kBackgroundTile;
        for (int y = 0; y < from.height; ++y)
            for (int x = 0; x < from.width; ++x)
                sheet.pixels[std::size_t(to.y + y) * sheet.width + (to.x - parts::kBase2Offset + x)] =
                    sheet.pixels[std::size_t(from.y + y) * sheet.width + (from.x + x)];
    }
    recolourBase2(sheet, pairs);
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < parts::kBase2Copied; ++x)
            raster::writePixel(s, parts::kBase2Offset + x, y, sheet.pixels[std::size_t(y) * sheet.width + x]);

    copyRegion(s, parts::panelFrameVariant(checkedValue(v, 3)), parts::kPanelFrame.x, parts::kPanelFrame.y);
    int selected = checkedValue(v, 9);
    parts::Region n = parts::frameState(0, false), sel = parts::frameState(1, false);
    parts::Region pressed = parts::frameState(2, false), disabled = parts::frameState(3, false);
    copyRegion(s, parts::kFrameNormal, n.x, n.y);
    copyRegion(s, parts::selectedFrame(selected, false), sel.x, sel.y);
    copyRegion(s, parts::selectedFrame(selected, true), sel.x + parts::kFramePieceWidth, sel.y);
    copyRegion(s, parts::kFramePressed, pressed.x, pressed.y);
    copyRegion(s, parts::kFrameDisabled, disabled.x, disabled.y);
    return true;
}

} // namespace

ThemeColours computeThemeColours(const std::int16_t values[12])
{
    ThemeColours t;
    t.panel = listColour(kPanelColours, checkedValue(values, 2));
    t.text = listColour(kTextColours, checkedValue(values, 4));
    t.selectedText = listColour(kSelectedTextColours, checkedValue(values, 4));
    t.emphasis = listColour(kEmphasisColours, checkedValue(values, 5));
    t.caption = listColour(kTextColours, checkedValue(values, 8));
    t.shortcut = listColour(kEmphasisColours, checkedValue(values, 10));
    t.hint = listColour(kEmphasisColours, checkedValue(values, 11));
    t.disabledCaption = disabledCaption(disabledLook(values), t.caption);
    return t;
}

int themeChoiceCount(int item) { return item >= 0 && item < kValueCount ? kChoiceCounts[item] : 0; }

std::string formatThemeCode(const std::int16_t values[12])
{
    std::string code(1, char('A' + checkedValue(values, 0)));
    for (int i = 1; i < kValueCount; ++i)
        code += char('0' + checkedValue(values, i));
    return code;
}

bool parseThemeCode(std::string_view code, std::int16_t values[12])
{
    if (code.size() != std::size_t(kValueCount))
        return false;
    std::int16_t read[kValueCount];
    for (int i = 0; i < kValueCount; ++i) {
        int v = i == 0 ? code[0] - 'A' : code[i] - '0';
        if (v < 0 || v >= kChoiceCounts[i])
            return false;
        read[i] = std::int16_t(v);
    }
    std::copy(read, read + kValueCount, values);
    return true;
}

ThemePresets parseThemePresets(std::string_view list)
{
    constexpr std::size_t kStride = kValueCount + 1;
    ThemePresets out;
    for (int n = 0; n < kThemePresets; ++n) {
        std::size_t at = kStride * std::size_t(n);
        if (at + kStride > list.size() || list[at + kValueCount] != ',')
            continue;
        out.valid[n] = parseThemeCode(list.substr(at, kValueCount), out.values[n]);
    }
    return out;
}

int findThemePreset(const ThemePresets& presets, const std::int16_t values[12])
{
    for (int n = 0; n < kThemePresets; ++n)
        if (presets.valid[n] && std::equal(values, values + kValueCount, presets.values[n]))
            return n;
    return -1;
}

ChoiceColours choiceColours(int item, int value)
{
    if (value < 0 || value >= themeChoiceCount(item))
        return {};
    auto single = [](raster::Colour c) { return ChoiceColours{true, c, c}; };
    auto pair = [](Pair q) { return ChoiceColours{true, q.a, q.b}; };
    switch (item) {
    case 1: return pair(listPair(kWallpaperPairs, value));
    case 2: return single(listColour(kPanelColours, value));
    case 4:
    case 8: return single(listColour(kTextColours, value));
    case 5:
    case 10:
    case 11: return single(listColour(kEmphasisColours, value));
    case 6: return pair(listPair(kButtonPairs, value));
    case 7: return pair(listPair(kFramePairs, value));
    default: return {}; // the wallpaper, panel frame and selected frame are pictures
    }
}

void applyTheme(Program& p, int mode)
{
    // A value outside its list is never used nor kept: it returns to its default.
    for (int i = 0; i < kValueCount; ++i)
        p.settings.theme[i] = std::int16_t(checkedValue(p.settings.theme, i));
    p.ui.theme = computeThemeColours(p.settings.theme);
    if (mode == 1 || mode < 0 || mode > 3)
        return;
    raster::Surface& s = p.surfaces.parts;
    if (s.width != parts::kPartsWidth || s.height != parts::kPartsHeight)
        s = raster::makeSurface(parts::kPartsWidth, parts::kPartsHeight);
    if (mode == 0 && loadCachedParts(p))
        return;
    if (!buildParts(p))
        return;
    if (mode == 0 || mode == 3)
        saveCachedParts(p);
}

} // namespace ui
