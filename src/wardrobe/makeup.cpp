// Tone curves and makeup colours on integer levels, the makeup record's file layout and
// the reader of the cast's default makeup. Degrees, centres and limits are held to their
// ranges wherever they are used, because records arrive from user files.
#include "wardrobe/makeup.h"

#include "base/data_lines.h"
#include "raster/colour.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace wardrobe {

namespace {

// Turns grey levels into makeup colours and moves makeup records between bytes, text and memory.
// makeupColour runs one level through toneCurve three times, for hue, luminance and saturation,
// and combines the results with the record's base and limits; the bow and both S-curves share
// toneGamma. The text reader packs each line into the 44-byte layout and passes it to
// decodeMakeupRecord, so text and binary records are held to the same ranges.
constexpr double kBowPower[6] = {1.0, 1.2, 1.5, 2.0, 3.0, 5.0}; // by |degree|
constexpr int kMaxDegree = 5;
// Character, region and flag, then the 21 words that fill bytes 2..43 of a record.
constexpr int kDefaultsFields = 24;

int holdDegree(int d) { return std::clamp(d, -kMaxDegree, kMaxDegree); }
// Division rounds down: 5 tenths gives 127, 10 gives 255.
int centre(int tenths) { return std::clamp(tenths, 0, 10) * 255 / 10; }

// Curve of kinds 2 and 3: split at the centre; below it the bow of the curve's degree
// maps 0..X onto 0..Y, above it a bow maps X..255 onto Y..255, bent the other way for
// kind 2 (an S through the centre) and the same way for kind 3.
int sCurve(int v, const MakeupCurve& c, int x, int y)
{
    const int degree = holdDegree(c.degree);
    if (v > x) {
        if (x == 255)
            return y;
        // With both centres at 127 and degree 3 (power 2), level 64 falls to 32; level 191 rises
        // to 223 for kind 2 but falls to 159 for kind 3.
        const int upper = c.kind == kCurveS1 ? -degree : degree;
        return y + int(toneGamma(v - x, 255 - x, upper) * (255 - y) / (255 - x));
    }
    if (x == 0)
        return y;
    return int(toneGamma(v, x, degree) * y / x);
}

// Three straight lines: (0,0) to (x0,y0), on to (x1,y1), then to (255,255). degree sets the
// half-width a and degree2 the half-height b of the middle line, each 0..128. Degree -5 with
// degree2 5 and centres 127 gives a = 0 and b = 128, a hard threshold: 0 below level 127, 255 from
// there on.
int crank(int v, const MakeupCurve& c, int x, int y)
{
    const int a = (holdDegree(c.degree) + 5) * 128 / 10;
    const int b = (holdDegree(c.degree2) + 5) * 128 / 10;
    const int x0 = std::max(x - a, 0), y0 = std::max(y - b, 0);
    const int x1 = std::min(x + a, 255), y1 = std::min(y + b, 255);
    if (v < 1)
        return 0;
    if (v < x0)
        return y0 * v / x0;
    if (v < x1 && a > 0)
        return y0 + (y1 - y0) * (v - x0) / (x1 - x0);
    if (x1 < 255)
        return y1 + (v - x1) * (255 - y1) / (255 - x1);
    return y1;
}

// Cuts the levels into bands g wide and returns the middle of the band. Degree -5 gives n = 2 and
// g = 128, so the only outputs are 64 and 192.
int steps(int v, const MakeupCurve& c)
{
    const int n = holdDegree(c.degree) + 7; // 2..12, never 0
    const int g = (n + 255) / n;
    return std::min(g * (v / g) + g / 2, 255);
}

// Luminance or saturation between two limits (0..255) on the 0..240 scale.
int blendLimits(int lower, int upper, int curve)
{
    // A lower limit above the upper one is allowed and reverses the direction. Limits 40 and 200
    // at curve 128 mix to 120, which scales to 112.
    const int mixed = (lower * (255 - curve) + upper * curve) / 255;
    return std::clamp(mixed * 241 / 256, 0, raster::kHlsMax);
}

// The cast restores the sign: bytes FF FF read as -1.
std::int16_t readWord(const std::uint8_t* p) { return std::int16_t(p[0] | (p[1] << 8)); }
void writeWord(std::uint8_t* p, std::int16_t v)
{
    p[0] = std::uint8_t(v & 255);
    p[1] = std::uint8_t((std::uint16_t(v) >> 8) & 255);
}

// Takes 10 bytes. The kind is kept as read, since toneCurve passes the level through for an
// unknown one.
MakeupCurve readCurve(const std::uint8_t* p)
{
    MakeupCurve c;
    c.kind = readWord(p);
    c.degree = std::int16_t(holdDegree(readWord(p + 2)));
    c.degree2 = std::int16_t(holdDegree(readWord(p + 4)));
    c.centreX = std::int16_t(std::clamp<int>(readWord(p + 6), 0, 10));
    c.centreY = std::int16_t(std::clamp<int>(readWord(p + 8), 0, 10));
    return c;
}

void writeCurve(std::uint8_t* p, const MakeupCurve& c)
{
    writeWord(p, c.kind);
    writeWord(p + 2, c.degree);
    writeWord(p + 4, c.degree2);
    writeWord(p + 6, c.centreX);
    writeWord(p + 8, c.centreY);
}

std::int16_t limit(int v) { return std::int16_t(std::clamp(v, 0, 255)); }

} // namespace

double toneGamma(double v, double m, int degree)
{
    // Keeps the divisions by m below from dividing by zero.
    if (m <= 0)
        return 0;
    v = std::clamp(v, 0.0, m);
    const int k = holdDegree(degree);
    if (k == 0)
        return v;
    const double p = kBowPower[k < 0 ? -k : k];
    if (k > 0)
        return m * std::pow(v / m, p);
    // The positive bow turned about the middle of the range: for v = 51, m = 255, degree 3 gives
    // 10.2 and degree -3 gives 91.8.
    return m - m * std::pow((m - v) / m, p);
}

int toneCurve(int level, const MakeupCurve& curve)
{
    const int v = std::clamp(level, 0, 255);
    switch (curve.kind) {
    case kCurveBow: return int(toneGamma(v, 255, curve.degree));
    case kCurveS1:
    case kCurveS2: return sCurve(v, curve, centre(curve.centreX), centre(curve.centreY));
    case kCurveCrank: return crank(v, curve, centre(curve.centreX), centre(curve.centreY));
    case kCurveSteps: return steps(v, curve);
    default: return v;
    }
}

raster::Colour makeupColour(int level, const MakeupRecord& r)
{
    const int ch = toneCurve(level, r.hueCurve);
    const int cs = toneCurve(level, r.satCurve);
    const int cl = toneCurve(level, r.lumCurve);
    // hueRange may be negative or exceed a full turn, so the hue is wrapped into 0..240 twice, as
    // % keeps the sign. Base 10 with range -30 at curve output 0 gives 221.
    const int turned = r.hueBase + r.hueRange * (255 - ch) / 255 + 241;
    const int hue = ((turned % 241) + 241) % 241;
    const int lum = blendLimits(r.lumLower, r.lumUpper, cl);
    const int sat = blendLimits(r.satLower, r.satUpper, cs);
    // Tests the scaled saturation, so a mixed value of 1, which scales to 0, also counts as grey
    // without a hue.
    return raster::hlsToRgb(sat == 0 ? raster::kHueUndefined : hue, lum, sat);
}

void fillMakeupTable(const MakeupRecord& record, raster::Colour table[256])
{
    for (int level = 0; level < 256; ++level)
        table[level] = makeupColour(level, record);
}

// Reads exactly 44 bytes, which the caller must provide; each upper limit comes before its lower
// one. encodeMakeupRecord uses the same offsets, so change both together.
MakeupRecord decodeMakeupRecord(const std::uint8_t* b)
{
    MakeupRecord r;
    r.enabled = b[0];
    r.spare = b[1];
    r.hueBase = std::int16_t(std::clamp<int>(readWord(b + 2), 0, raster::kHlsMax));
    r.hueRange = readWord(b + 4);
    r.hueCurve = readCurve(b + 6);
    r.lumUpper = limit(readWord(b + 16));
    r.lumLower = limit(readWord(b + 18));
    r.lumCurve = readCurve(b + 20);
    r.satUpper = limit(readWord(b + 30));
    r.satLower = limit(readWord(b + 32));
    r.satCurve = readCurve(b + 34);
    return r;
}

void encodeMakeupRecord(const MakeupRecord& r, std::uint8_t* b)
{
    b[0] = r.enabled;
    b[1] = r.spare;
    writeWord(b + 2, r.hueBase);
    writeWord(b + 4, r.hueRange);
    writeCurve(b + 6, r.hueCurve);
    writeWord(b + 16, r.lumUpper);
    writeWord(b + 18, r.lumLower);
    writeCurve(b + 20, r.lumCurve);
    writeWord(b + 30, r.satUpper);
    writeWord(b + 32, r.satLower);
    writeCurve(b + 34, r.satCurve);
}

// Stops at the first bad line. On failure, out may already hold the records of earlier lines.
bool readMakeupDefaults(const std::filesystem::path& file, CastMakeup& out, std::string& error)
{
    std::string text;
    if (!base::readTextFile(file, text)) {
        error = file.string() + ": cannot be read";
        return false;
    }
    bool seen[kCastSize][kMakeupRegions] = {};
    for (const base::DataLine& line : base::dataLines(text, {base::Comments::Trailing, true})) {
        const int lineNo = line.number;
        std::istringstream words{std::string(line.text)};
        std::vector<long> v;
        long value = 0;
        while (words >> value)
            v.push_back(value);
        if (v.empty() && words.eof())
            continue;
        const bool clean = words.eof() && v.size() == std::size_t(kDefaultsFields);
        // The zeros keep a short line from being indexed and fail the range test, which must run
        // before seen is read.
        const long character = clean ? v[0] : 0, region = clean ? v[1] : 0;
        if (!clean || character < 1 || character > kCastSize || region < 1 || region > kMakeupRegions ||
            seen[character - 1][region - 1]) {
            error = file.string() + ":" + std::to_string(lineNo) +
                ": expected 24 integers, a character 1..5 and a region 1..8 not given before";
            return false;
        }
        seen[character - 1][region - 1] = true;
        // The words after the flag sit at byte offsets 2, 4, ..., 42 of the record.
        std::uint8_t bytes[kMakeupRecordBytes] = {};
        bytes[0] = std::uint8_t(v[2] != 0);
        // Clamping before the narrowing keeps the sign: 40000 becomes 32767 and a limit is then
        // held at 255, where a plain cast would turn negative and end at 0.
        for (int i = 3; i < kDefaultsFields; ++i)
            writeWord(bytes + 2 * i - 4, std::int16_t(std::clamp(v[std::size_t(i)], -32768L, 32767L)));
        out[std::size_t(character - 1)][std::size_t(region - 1)] = decodeMakeupRecord(bytes);
    }
    // Duplicates were refused above, so only gaps remain to be found; the first one is reported.
    for (int c = 0; c < kCastSize; ++c)
        for (int r = 0; r < kMakeupRegions; ++r)
            if (!seen[c][r]) {
                error = file.string() + ": character " + std::to_string(c + 1) +
                    " has no record for region " + std::to_string(r + 1);
                return false;
            }
    return true;
}

} // namespace wardrobe
