// The cast picture cf01.dat and the views it is cut from: every character's front view
// is built through the try-on build from the data sets the cast generator wrote (with
// her default makeup and a smile), once on black and once on white, which gives its
// colour and coverage; figures and portraits are area-sampled from that.
#include "datagen/cast_pictures.h"

#include "datagen/cast/character.h"
#include "raster/bmp.h"
#include "tryon/build.h"
#include "ui/cast_pictures.h"
#include "wardrobe/makeup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace datagen {

namespace {

using paint::Rgb;

// Renders each character on two grounds and turns the pair into premultiplied colour and coverage,
// from which all the pictures are resampled. composeCastViews calls buildFrontView twice per
// character and stores the result as a CastView; sampleBox then averages any box of that view.
// castPortrait and writeCastPictures both read through sampleBox, the first blending over a
// backdrop, the second keeping colour and coverage apart. The try-on reads its data from the
// output folder, so the character data must be there before this runs.
constexpr int kViewW = tryon::kViewWidth, kViewH = tryon::kViewHeight;
constexpr int kPortraitExpression = 1; // 笑顔

} // namespace

// Works on a copy of base, so the character number and ground set here do not leak into the
// caller's request. The build is advanced tick by tick with a cap of 100000, and a build still
// unfinished at the cap counts as a failure.
bool buildFrontView(const tryon::BuildRequest& base, int n, raster::Colour ground, std::vector<raster::Colour>& out)
{
    tryon::BuildRequest r = base;
    r.character = n;
    r.figure.plainColour = ground;
    tryon::TryOnBuild b;
    b.state = tryon::kBuildRunning;
    if (tryon::startBuild(b, r) != tryon::StartResult::Started)
        return false;
    tryon::TickResult t = tryon::TickResult::Building;
    for (int ticks = 0; ticks < 100000 && t == tryon::TickResult::Building; ++ticks)
        t = tryon::continueBuild(b);
    const raster::Colour* view = tryon::viewPicture(b, 0);
    // The pixels are copied before releaseBuild, so out does not depend on the build's storage.
    out.assign(view, view + std::size_t(kViewW) * kViewH);
    tryon::releaseBuild(b);
    return t == tryon::TickResult::Complete;
}

Sample sampleBox(const CastView& v, float x0, float y0, float x1, float y1)
{
    Sample s;
    float area = 0;
    for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); ++y) {
        float wy = std::min(y1, float(y + 1)) - std::max(y0, float(y));
        for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); ++x) {
            float w = wy * (std::min(x1, float(x + 1)) - std::max(x0, float(x)));
            if (w <= 0)
                continue;
            // The area grows before the bounds test, so parts of the box outside the view count as
            // fully transparent instead of brightening the rest.
            area += w;
            if (x < 0 || y < 0 || x >= kViewW || y >= kViewH)
                continue;
            std::size_t i = std::size_t(y) * kViewW + std::size_t(x);
            s.colour.r += v.colour[i].r * w;
            s.colour.g += v.colour[i].g * w;
            s.colour.b += v.colour[i].b * w;
            s.coverage += v.coverage[i] * w;
        }
    }
    // An empty box has no area and returns zero colour and zero coverage.
    if (area > 0) {
        s.colour = {s.colour.r / area, s.colour.g / area, s.colour.b / area};
        s.coverage /= area;
    }
    return s;
}

namespace {

// Rounds to nearest and clamps, so slight overshoot from float arithmetic cannot wrap a channel.
int toByte(float v) { return std::clamp(int(std::lround(v)), 0, 255); }

raster::Colour toColour(Rgb c) { return raster::rgb(toByte(c.r), toByte(c.g), toByte(c.b)); }

} // namespace

bool composeCastViews(const Context& c, std::vector<CastView>& out, std::string& error)
{
    cast::CastSources sources;
    if (!cast::readCastSources(c.source, sources, error))
        return false;
    const std::vector<cast::CharacterParams>& characters = sources.characters;
    const BodyProportions& shared = sources.shared;
    tryon::BuildRequest request;
    request.castMakeup = sources.makeup;
    request.dataDir = c.out;
    request.figure.pose = 0;
    request.figure.background = tryon::kNoBackground;
    request.figure.expression = kPortraitExpression;
    // Earlier contents are dropped. If a later character fails, the views finished before her
    // remain in out, so callers must check the result.
    out.clear();
    for (const cast::CharacterParams& p : characters) {
        CastView v;
        v.number = p.number;
        // Where her head is, as the character generator places it.
        cast::Body body = cast::buildBody(p, shared);
        v.headTop = body.headTop;
        v.chin = body.chin;
        v.accent = cast::colourParam(p, "tie_colour", {236, 150, 170});
        std::vector<raster::Colour> onBlack, onWhite;
        // The two builds may differ in nothing but the ground, since any other difference would be
        // read as transparency.
        if (!buildFrontView(request, p.number, raster::rgb(0, 0, 0), onBlack) ||
            !buildFrontView(request, p.number, raster::rgb(255, 255, 255), onWhite)) {
            error = "character " + std::to_string(p.number) + ": the try-on build did not complete";
            return false;
        }
        v.colour.resize(onBlack.size());
        v.coverage.resize(onBlack.size());
        for (std::size_t i = 0; i < onBlack.size(); ++i) {
            // Summing the three channels evens out rounding. A pixel of 100 on black and 151 on
            // white in each channel gives 153 / 765 = 0.2 showing through, so coverage 0.8. The
            // black render is stored undivided because it is already premultiplied.
            raster::Colour k = onBlack[i], w = onWhite[i];
            // On black the view is colour x coverage; white shows through by 1 - coverage.
            float through = float(raster::red(w) - raster::red(k) + raster::green(w) - raster::green(k) +
                                  raster::blue(w) - raster::blue(k)) /
                            (3 * 255.f);
            v.coverage[i] = std::clamp(1 - through, 0.f, 1.f);
            v.colour[i] = {float(raster::red(k)), float(raster::green(k)), float(raster::blue(k))};
        }
        out.push_back(std::move(v));
    }
    return true;
}

std::vector<Rgb> castPortrait(const CastView& v, int size)
{
    // A square from a little above the skull to below the chin: hair, face, neck and
    // the top of the shoulders, on the centre line.
    const float head = v.chin - v.headTop;
    // With a skull top at 40 and a chin at 150, head is 110, so the square is 182.6 wide, starts
    // at row 18 and ends about 50 rows below the chin.
    const float side = head * 1.66f, top = v.headTop - head * 0.2f, left = tryon::kViewWidth / 2.f - side / 2;
    const float step = side / float(size);
    const Rgb inner = paint::lighten(v.accent, 0.86f), outer = paint::lighten(v.accent, 0.58f);
    std::vector<Rgb> px(std::size_t(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Sample s = sampleBox(v, left + step * x, top + step * y, left + step * (x + 1), top + step * (y + 1));
            // The backdrop's centre sits a little above the middle, at 0.42 of the height. The mix
            // reaches the outer tint at a distance of 0.625, since 0.625 x 1.6 = 1, and stays
            // there.
            float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.42f;
            Rgb ground = paint::mix(inner, outer, std::min(1.f, std::sqrt(dx * dx + dy * dy) * 1.6f));
            // The colour is premultiplied, so just the ground is scaled; multiplying the colour by
            // coverage again would darken soft edges.
            float t = 1 - s.coverage;
            px[std::size_t(y) * size + x] = {s.colour.r + ground.r * t, s.colour.g + ground.g * t,
                                             s.colour.b + ground.b * t};
        }
    // Area sampling softens the line art; a light unsharp mask brings the eyes back.
    std::vector<Rgb> sharp = px;
    // Reads from px and writes to sharp, so no blur includes a pixel that is already sharpened.
    // The one-pixel border keeps its copied value because its 3 x 3 neighbourhood is incomplete.
    for (int y = 1; y + 1 < size; ++y)
        for (int x = 1; x + 1 < size; ++x) {
            Rgb blur{};
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    const Rgb& q = px[std::size_t(y + j) * size + std::size_t(x + i)];
                    blur = {blur.r + q.r / 9, blur.g + q.g / 9, blur.b + q.b / 9};
                }
            // Pushes the pixel away from its local mean: a value of 200 with a mean of 180 becomes
            // 200 + 0.45 x 20 = 209. The clamp stops overshoot beside strong lines.
            const Rgb& q = px[std::size_t(y) * size + x];
            const float k = 0.45f;
            sharp[std::size_t(y) * size + x] = {std::clamp(q.r + k * (q.r - blur.r), 0.f, 255.f),
                                                std::clamp(q.g + k * (q.g - blur.g), 0.f, 255.f),
                                                std::clamp(q.b + k * (q.b - blur.b), 0.f, 255.f)};
        }
    return sharp;
}

bool writeCastPictures(Context& c)
{
    namespace cp = ui::cast;
    std::vector<CastView> views;
    std::string error;
    if (!composeCastViews(c, views, error)) {
        std::fprintf(stderr, "cast pictures: %s\n", error.c_str());
        return false;
    }
    raster::Surface s = raster::makeSurface(cp::kPictureWidth, cp::kPictureHeight);
    // This is the inverse of the figure scale, in view pixels per output pixel; left centres the
    // figure on the view's middle column, while rows start at the view's top.
    const float step = float(cp::kFigureScaleDenominator) / float(cp::kFigureScaleNumerator);
    const float left = tryon::kViewWidth / 2.f - cp::kFigureWidth * step / 2;
    for (const CastView& v : views) {
        // Slots count from 0 and character numbers from 1; a number without a slot in the picture
        // is skipped, not reported.
        int k = v.number - 1;
        if (k < 0 || k >= cp::kCharacters)
            continue;
        raster::Rect fc = cp::figureColour(k), fa = cp::figureCoverage(k), pr = cp::portrait(k);
        for (int y = 0; y < cp::kFigureHeight; ++y)
            for (int x = 0; x < cp::kFigureWidth; ++x) {
                // Colour goes out still premultiplied, with its coverage as grey in a second
                // rectangle, so whoever blends it must not multiply by coverage again.
                Sample p = sampleBox(v, left + step * x, step * y, left + step * (x + 1), step * (y + 1));
                raster::writePixel(s, fc.x + x, fc.y + y, toColour(p.colour));
                int a = toByte(p.coverage * 255);
                raster::writePixel(s, fa.x + x, fa.y + y, raster::rgb(a, a, a));
            }
        // The buffer is kPortraitSize wide but is indexed below by pr.width, so the portrait
        // rectangle must be a square of that same size.
        std::vector<Rgb> face = castPortrait(v, cp::kPortraitSize);
        for (int y = 0; y < pr.height; ++y)
            for (int x = 0; x < pr.width; ++x)
                raster::writePixel(s, pr.x + x, pr.y + y, toColour(face[std::size_t(y) * pr.width + x]));
    }
    if (raster::writeBmpFile(c.out / cp::kFileName, s, s.width, s.height) != raster::BmpError::None) {
        std::fprintf(stderr, "cast pictures: cannot write %s\n", cp::kFileName);
        return false;
    }
    return true;
}

} // namespace datagen
