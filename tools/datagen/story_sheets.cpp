// The story's character sheets bg01..bg05.dat and their composition files: each
// character is drawn by the cast's own code in her everyday clothes with her arms
// relaxed, built through the try-on build once per expression, and cut into a body
// sprite and eight face pictures. tc01..tc05 place her in the middle of the story
// screen, tc11..tc15 at the right of the conversation screen; line k is pose k.
#include "datagen/cast/character.h"
#include "datagen/cast/story_outfits.h"
#include "datagen/cast_pictures.h"
#include "base/atomic_file.h"
#include "raster/bmp.h"
#include "wardrobe/makeup.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace datagen {

namespace {

constexpr int kViewW = tryon::kViewWidth, kViewH = tryon::kViewHeight;
constexpr int kPoses = 8;
constexpr float kScale = 1.4f;   // screen pixels per view pixel
constexpr float kTopOffset = 36; // screen row of view row 0
constexpr int kStoryCentre = 512, kTalkCentre = 780; // screen columns of her centre line
constexpr int kTalkHalfWidth = 220;                  // the conversation keeps her right of x 560
constexpr int kSheetW = 1400, kSheetH = 1200;
constexpr int kScreenH = 768;

// Try-on expression and face overlays of each pose: normal, smile, delighted,
// surprised, troubled, pouting, shy (with blushing cheeks), sad (with tears).
struct PoseFace {
    int expression, overlays;
};
constexpr PoseFace kPoseFaces[kPoses] = {{0, 0}, {1, 0}, {2, 0}, {5, 0}, {7, 0}, {9, 0}, {3, 1}, {10, 2}};

constexpr int kTop = 36; // first screen row of the sprite

// One character's eight poses on the screen's scale: colour premultiplied by coverage.
struct Poses {
    int number = 0;
    int width = 0, height = 0, left = 0; // the sprite's box: screen columns left.., rows kTop..768
    std::array<std::vector<paint::Rgb>, kPoses> colour;
    std::vector<float> coverage;
    raster::Rect face; // in sprite pixels: where any pose differs from the first
    std::string error;
};


// The view resampled to the screen's scale over the sprite box.
void resample(const CastView& v, const Poses& p, std::vector<paint::Rgb>& colour, std::vector<float>* coverage)
{
    colour.assign(std::size_t(p.width) * std::size_t(p.height), {});
    if (coverage)
        coverage->assign(colour.size(), 0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            float sx = float(p.left + x - kStoryCentre) / kScale + kViewW / 2.f;
            float sy = (float(kTop + y) - kTopOffset) / kScale;
            Sample s = sampleBox(v, sx, sy, sx + 1 / kScale, sy + 1 / kScale);
            std::size_t i = std::size_t(y) * std::size_t(p.width) + std::size_t(x);
            colour[i] = s.colour;
            if (coverage)
                (*coverage)[i] = s.coverage;
        }
}

// A view of the build on black (the colour premultiplied by coverage) with its coverage:
// measured against the build on white, or taken over from the first pose.
// Enlarging softens the line art; a light unsharp mask inside her silhouette brings it
// back (the edges, where the coverage falls, are left as they are).
void sharpen(std::vector<paint::Rgb>& colour, const std::vector<float>& coverage, int width, int height)
{
    std::vector<paint::Rgb> src = colour;
    const float k = 0.4f;
    for (int y = 1; y + 1 < height; ++y)
        for (int x = 1; x + 1 < width; ++x) {
            paint::Rgb blur{};
            bool inside = true;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    std::size_t n = std::size_t(y + j) * std::size_t(width) + std::size_t(x + i);
                    inside = inside && coverage[n] > 0.995f;
                    blur = {blur.r + src[n].r / 9, blur.g + src[n].g / 9, blur.b + src[n].b / 9};
                }
            if (!inside)
                continue;
            std::size_t c = std::size_t(y) * std::size_t(width) + std::size_t(x);
            const paint::Rgb& q = src[c];
            colour[c] = {std::clamp(q.r + k * (q.r - blur.r), 0.f, 255.f), std::clamp(q.g + k * (q.g - blur.g), 0.f, 255.f),
                         std::clamp(q.b + k * (q.b - blur.b), 0.f, 255.f)};
        }
}

CastView viewOf(const std::vector<raster::Colour>& onBlack, const std::vector<raster::Colour>* onWhite,
                const std::vector<float>& coverage)
{
    CastView v;
    v.colour.resize(onBlack.size());
    v.coverage = coverage;
    for (std::size_t i = 0; i < onBlack.size(); ++i) {
        raster::Colour k = onBlack[i];
        if (onWhite) {
            raster::Colour w = (*onWhite)[i];
            float through = float(raster::red(w) - raster::red(k) + raster::green(w) - raster::green(k) +
                                  raster::blue(w) - raster::blue(k)) /
                            (3 * 255.f);
            v.coverage[i] = std::clamp(1 - through, 0.f, 1.f);
        }
        v.colour[i] = {float(raster::red(k)), float(raster::green(k)), float(raster::blue(k))};
    }
    return v;
}

// Builds character c's eight poses from her dressed data set in `setsDir`.
void buildPoses(const std::filesystem::path& setsDir, const wardrobe::CastMakeup& makeup, Poses& p)
{
    tryon::BuildRequest request;
    request.dataDir = setsDir;
    request.castMakeup = makeup;
    request.figure.pose = 0;
    request.figure.background = tryon::kNoBackground;
    std::vector<raster::Colour> onBlack, onWhite;
    std::vector<float> coverage(std::size_t(kViewW) * kViewH, 0.f);
    CastView first;
    for (int k = 0; k < kPoses; ++k) {
        request.figure.expression = kPoseFaces[k].expression;
        request.figure.overlays = kPoseFaces[k].overlays;
        if (!buildFrontView(request, p.number, raster::rgb(0, 0, 0), onBlack) ||
            (k == 0 && !buildFrontView(request, p.number, raster::rgb(255, 255, 255), onWhite))) {
            p.error = "the try-on build of pose " + std::to_string(k + 1) + " did not complete";
            return;
        }
        CastView v = k == 0 ? viewOf(onBlack, &onWhite, coverage) : viewOf(onBlack, nullptr, first.coverage);
        if (k == 0) {
            first = v;
            // The sprite box: every column and row she covers, on the screen's scale.
            int x0 = kViewW, x1 = 0;
            for (int y = 0; y < kViewH; ++y)
                for (int x = 0; x < kViewW; ++x)
                    if (v.coverage[std::size_t(y) * kViewW + std::size_t(x)] > 0.004f)
                        x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
            float half = std::max(float(kViewW / 2 - x0), float(x1 - kViewW / 2)) * kScale + 2;
            half = std::min(half, float(kSheetW) / 4);
            p.left = kStoryCentre - int(std::ceil(half));
            p.width = 2 * (kStoryCentre - p.left);
            p.height = kScreenH - kTop;
            resample(v, p, p.colour[0], &p.coverage);
        } else {
            resample(v, p, p.colour[std::size_t(k)], nullptr);
        }
        sharpen(p.colour[std::size_t(k)], p.coverage, p.width, p.height);
    }
    // The face pictures: the box where any pose differs from the first, with a margin.
    int x0 = p.width, y0 = p.height, x1 = 0, y1 = 0;
    for (int k = 1; k < kPoses; ++k)
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                std::size_t i = std::size_t(y) * std::size_t(p.width) + std::size_t(x);
                const paint::Rgb &a = p.colour[0][i], &b = p.colour[std::size_t(k)][i];
                if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 6)
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
            }
    if (x1 <= x0) {
        p.error = "the expressions draw nothing different";
        return;
    }
    x0 = std::max(0, x0 - 3), y0 = std::max(0, y0 - 3);
    x1 = std::min(p.width, x1 + 3), y1 = std::min(p.height, y1 + 3);
    p.face = {x0, y0, x1 - x0, y1 - y0};
}

// A sheet pixel for premultiplied colour c of coverage a: opaque where she covers the
// pixel, a shadow of the key family along her anti-aliased edge (the edges are her dark
// line art, so the background darkens there as it would under the line), else the key.
raster::Colour sheetPixel(paint::Rgb c, float a)
{
    if (a < 0.04f)
        return raster::rgb(0, 255, 255);
    paint::Rgb straight{c.r / a, c.g / a, c.b / a};
    if (a < 0.5f) {
        float lum = std::clamp((0.3f * straight.r + 0.59f * straight.g + 0.11f * straight.b) / 255, 0.f, 1.f);
        int g = std::clamp(int(std::lround(255 * (1 - a * (1 - lum)))), 0, 254);
        return raster::rgb(0, g, 255);
    }
    auto byte = [](float v) { return std::clamp(int(std::lround(v)), 0, 255); };
    int r = byte(straight.r), g = byte(straight.g), b = byte(straight.b);
    if (r == 0 && b == 255) // an opaque colour must stay out of the key family
        r = 1;
    return raster::rgb(r, g, b);
}

// Where the face pictures sit in the sheet: beside the body, in rows.
raster::Rect faceSlot(const Poses& p, int k)
{
    int columns = std::max(1, (kSheetW - p.width - 8) / (p.face.width + 4));
    return {p.width + 8 + (k % columns) * (p.face.width + 4), (k / columns) * (p.face.height + 4), p.face.width,
            p.face.height};
}

bool writeSheet(const Context& c, const Poses& p, std::string& error)
{
    raster::Rect last = faceSlot(p, kPoses - 1);
    if (p.width > kSheetW || p.height > kSheetH || last.x + last.width > kSheetW || last.y + last.height > kSheetH) {
        error = "the sprite does not fit its sheet";
        return false;
    }
    raster::Surface s = raster::makeSurface(kSheetW, kSheetH);
    for (int y = 0; y < kSheetH; ++y)
        for (int x = 0; x < kSheetW; ++x)
            raster::writePixel(s, x, y, raster::rgb(0, 255, 255));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            std::size_t i = std::size_t(y) * std::size_t(p.width) + std::size_t(x);
            raster::writePixel(s, x, y, sheetPixel(p.colour[0][i], p.coverage[i]));
        }
    for (int k = 0; k < kPoses; ++k) {
        raster::Rect slot = faceSlot(p, k);
        for (int y = 0; y < slot.height; ++y)
            for (int x = 0; x < slot.width; ++x) {
                std::size_t i = std::size_t(p.face.y + y) * std::size_t(p.width) + std::size_t(p.face.x + x);
                raster::writePixel(s, slot.x + x, slot.y + y, sheetPixel(p.colour[std::size_t(k)][i], p.coverage[i]));
            }
    }
    char name[32];
    std::snprintf(name, sizeof name, "bg%02d.dat", p.number);
    if (raster::writeBmpFile(c.out / name, s, s.width, s.height) != raster::BmpError::None) {
        error = std::string("cannot write ") + name;
        return false;
    }
    return true;
}

// Composition file `file` placing her centre line at column `centre`, at most
// `halfWidth` to each side: line k is the body with face picture k over it.
bool writeComposition(const Context& c, const Poses& p, int file, int centre, int halfWidth, std::string& error)
{
    int cut = std::max(0, p.width / 2 - halfWidth);
    int left = centre - p.width / 2;
    std::string text;
    for (int k = 0; k < kPoses; ++k) {
        raster::Rect slot = faceSlot(p, k);
        char line[160];
        std::snprintf(line, sizeof line, "%d,0,%d,0,%d,%d,%d,%d,%d,0,%d,%d,%d,%d,%d,%d\n", p.number, cut,
                      p.width - 2 * cut, p.height, left + cut, kTop, p.number, slot.x, slot.y, slot.width,
                      slot.height, left + p.face.x, kTop + p.face.y);
        text += line;
    }
    char name[32];
    std::snprintf(name, sizeof name, "tc%02d.dat", file);
    if (!base::writeFileAtomically(c.out / name, text)) {
        error = std::string("cannot write ") + name;
        return false;
    }
    return true;
}

} // namespace

bool writeStorySheets(Context& c)
{
    auto start = std::chrono::steady_clock::now();
    std::string error;
    cast::CastSources sources;
    if (!cast::readCastSources(c.source, sources, error)) {
        std::fprintf(stderr, "story sheets: %s\n", error.c_str());
        return false;
    }
    const std::vector<cast::CharacterParams>& characters = sources.characters;
    const BodyProportions& shared = sources.shared;
    const wardrobe::CastMakeup& makeup = sources.makeup;
    // Her dressed data sets live in a scratch folder beside the output while the sheets
    // are built.
    const std::filesystem::path sets = c.out / "story-sets.tmp";
    std::error_code ec;
    std::filesystem::remove_all(sets, ec);
    std::vector<Poses> poses(characters.size());
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < characters.size(); ++i)
        workers.emplace_back([&, i] {
            cast::CharacterParams params = characters[i];
            params.values["arm_angle"] = {double(cast::kStoryArmAngle)};
            params.values.erase("lm.wrist_outer");
            params.values.erase("lm.wrist_inner");
            Poses& p = poses[i];
            p.number = params.number;
            std::filesystem::path folder = tryon::dataSetFolder(sets, 2 * (p.number - 1) + 1, false);
            std::error_code made;
            std::filesystem::create_directories(folder, made);
            if (!cast::writeDressedFront(params, shared, makeup[std::size_t(p.number - 1)], folder,
                                         cast::storyOutfit(p.number), p.error))
                return;
            buildPoses(sets, makeup, p);
        });
    for (std::thread& t : workers)
        t.join();
    std::filesystem::remove_all(sets, ec);
    bool ok = true;
    for (const Poses& p : poses) {
        if (p.error.empty() && (!writeSheet(c, p, error) ||
                                !writeComposition(c, p, p.number, kStoryCentre, kSheetW, error) ||
                                !writeComposition(c, p, p.number + 10, kTalkCentre, kTalkHalfWidth, error)))
            std::fprintf(stderr, "story sheets: character %d: %s\n", p.number, error.c_str()), ok = false;
        else if (!p.error.empty())
            std::fprintf(stderr, "story sheets: character %d: %s\n", p.number, p.error.c_str()), ok = false;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("story sheets: 5 sheets in %.1f s\n", seconds);
    return ok;
}

} // namespace datagen
