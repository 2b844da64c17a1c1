// The story's everyday outfits (see story_outfits.h). Every piece is given as the right
// half of a shape on the flat body in grid units (mirrored, then carried through the
// character's warp), so the clothes sit on each build; the arms and hands in front of
// the clothes are cut out of them.
#include "datagen/cast/story_outfits.h"

#include <algorithm>
#include <cmath>

namespace datagen::cast {

namespace {

using paint::Rgb;

// One character's outfit, in flat-body grid units.
struct Outfit {
    Rgb top, trim, bottom, accent;
    float neckDepth = 6.5f, neckWidth = 4.2f; // centre depth of the neckline, its width at the shoulder
    bool vNeck = false, collar = false, bow = false, buttons = false, belt = false, puff = false;
    float sleeve = 0.25f;      // how far down the arm the sleeve reaches (0..1, 1 the wrist)
    bool contrastSleeve = false; // sleeves in the trim colour (a baseball tee)
    float cuff = 0;            // length of a trim band at the sleeve end (fraction of the arm)
    float topHem = 28, topHemDx = 8.2f;
    bool topOver = false;      // the top hangs over the bottom
    bool shorts = false;
    float waistY = 25.5f, hemY = 50, hemDx = 14; // the skirt's waistband and hem
    int pleats = 0;            // fold lines of the skirt per side
    bool hemBand = false;      // a trim band at the skirt's hem
    bool star = false;         // a star printed on the chest
};

Outfit outfitOf(int n)
{
    Outfit o;
    switch (n) {
    case 1: // cheerful: a cream blouse with a round collar and a ribbon, a coral flared skirt
        o.top = {252, 246, 236}, o.trim = {255, 255, 255}, o.bottom = {242, 128, 128}, o.accent = {236, 92, 128};
        o.collar = o.bow = o.puff = true;
        o.sleeve = 0.2f;
        o.waistY = 24.5f, o.hemY = 47, o.hemDx = 16.5f, o.pleats = 3, o.hemBand = true;
        break;
    case 2: // cool: a slate-blue long-sleeved blouse, a charcoal pencil skirt with a belt
        o.top = {92, 108, 146}, o.trim = {236, 238, 246}, o.bottom = {58, 58, 70}, o.accent = {186, 178, 206};
        o.collar = o.buttons = o.belt = true;
        o.neckDepth = 5.6f, o.neckWidth = 3.6f;
        o.sleeve = 0.97f, o.cuff = 0.06f;
        o.waistY = 25, o.hemY = 57, o.hemDx = 9.6f, o.pleats = 1;
        break;
    case 3: // lively: a white baseball tee with green sleeves and a star, denim shorts
        o.top = {250, 250, 246}, o.trim = {64, 168, 112}, o.bottom = {86, 122, 178}, o.accent = {250, 196, 64};
        o.contrastSleeve = true, o.star = true;
        o.neckDepth = 6.2f, o.neckWidth = 3.9f;
        o.sleeve = 0.3f, o.cuff = 0.04f;
        o.topHem = 33, o.topHemDx = 10.4f, o.topOver = true, o.shorts = true;
        break;
    case 4: // gentle: a lavender dress with a white collar, soft long sleeves and a sash
        o.top = {204, 186, 232}, o.trim = {255, 252, 246}, o.bottom = {204, 186, 232}, o.accent = {150, 112, 204};
        o.collar = o.buttons = o.puff = o.bow = true;
        o.sleeve = 0.97f, o.cuff = 0.07f;
        o.waistY = 24.5f, o.hemY = 56, o.hemDx = 17.5f, o.pleats = 3;
        break;
    default: // elegant: a wine-red V-necked blouse, a long black skirt with a belt
        o.top = {146, 34, 62}, o.trim = {226, 196, 120}, o.bottom = {34, 30, 40}, o.accent = {226, 196, 120};
        o.vNeck = o.belt = true;
        o.neckDepth = 11.5f, o.neckWidth = 4.4f;
        o.sleeve = 0.62f;
        o.waistY = 25, o.hemY = 66, o.hemDx = 12, o.pleats = 2;
        break;
    }
    return o;
}

Pt lerp(Pt a, Pt b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// The flat body's arm: outer line shoulder to wrist, inner line armpit to wrist.
constexpr Pt kShoulder{11.3f, 5.8f}, kWristOuter{22.4f, 37}, kArmpit{9.2f, 13}, kWristInner{19.3f, 38.2f};

// Half width of the flat body at a row of the torso and hips (units).
float bodyWidth(float y)
{
    const Pt rows[] = {{9.3f, 13}, {9.5f, 16}, {8.6f, 21}, {7, 26}, {9, 30}, {10, 34}, {9.8f, 38}, {9, 46}, {7, 60}};
    if (y <= rows[0].y)
        return rows[0].x;
    for (std::size_t i = 1; i < std::size(rows); ++i)
        if (y <= rows[i].y) {
            float t = (y - rows[i - 1].y) / (rows[i].y - rows[i - 1].y);
            return rows[i - 1].x + (rows[i].x - rows[i - 1].x) * t;
        }
    return rows[std::size(rows) - 1].x;
}

Plane cover(const Body& b, const std::vector<Pt>& rightHalf) { return fillContour(mirroredFaceShape(b, rightHalf)); }

// The neckline from the centre (depth) up to the shoulder line, right half.
std::vector<Pt> neckline(const Outfit& o)
{
    std::vector<Pt> pts;
    for (int k = 0; k <= 6; ++k) {
        float t = float(k) / 6;
        if (o.vNeck)
            pts.push_back({o.neckWidth * t, o.neckDepth + (3 - o.neckDepth) * t});
        else
            pts.push_back({o.neckWidth * std::sin(t * paint::kPi / 2), 3 + (o.neckDepth - 3) * std::cos(t * paint::kPi / 2)});
    }
    return pts;
}

// A band of the sleeve between t0 and t1 along the arm, as a closed right-side shape
// (not mirrored: the caller mirrors it). Puffed sleeves stand off the arm.
std::vector<Pt> sleeveBand(float t0, float t1, bool puff)
{
    std::vector<Pt> pts;
    const int steps = 8;
    const bool cap = t0 <= 0; // the sleeve's top: its seam curves round inside the bodice
    if (cap)
        pts.push_back({kShoulder.x - 1.3f, kShoulder.y - 0.3f});
    for (int k = 0; k <= steps; ++k) {
        float t = t0 + (t1 - t0) * float(k) / steps;
        Pt p = lerp(kShoulder, kWristOuter, t);
        float bulge = puff ? 1.1f * std::sin(paint::kPi * std::clamp(t / std::max(t1, 0.01f), 0.f, 1.f)) : 0.35f;
        pts.push_back({p.x + bulge, p.y - bulge * 0.2f});
    }
    for (int k = steps; k >= 0; --k) {
        float t = t0 + (t1 - t0) * float(k) / steps;
        Pt p = lerp(kArmpit, kWristInner, t);
        pts.push_back({p.x - 0.35f, p.y + 0.1f});
    }
    if (cap) {
        pts.push_back({kArmpit.x - 0.7f, kArmpit.y - 1.3f});
        pts.push_back({kShoulder.x - 1.7f, 9.2f});
    }
    return pts;
}

Contour toView(const Body& b, const std::vector<Pt>& units, bool mirror)
{
    Contour face;
    for (Pt p : units)
        face.push_back(facePx(mirror ? -p.x : p.x, p.y));
    return mapFaceContour(b, face, true);
}

Plane sleeves(const Body& b, float t0, float t1, bool puff)
{
    std::vector<Pt> band = sleeveBand(t0, t1, puff);
    return fillContours({toView(b, band, false), toView(b, band, true)});
}

Plane lineAlong(const Body& b, const std::vector<Pt>& units, float half)
{
    std::vector<Pt> face;
    for (Pt p : units)
        face.push_back(facePx(p.x, p.y));
    Contour v = mapFaceContour(b, face, false);
    return strokeLine(v, taperedWidths(v, [half](float t) {
                          float e = std::min(t, 1 - t) / 0.3f;
                          return half * (0.35f + 0.65f * paint::smooth(std::min(e, 1.f)));
                      }));
}

// A fabric colour: light from the upper left, shade towards the edges and below.
struct Fabric {
    Rgb base;
    Plane dist; // distance inside the piece
};

Rgb fabricAt(const Fabric& f, int x, int y, float top, float bottom)
{
    float d = at(f.dist, x, y);
    float edge = 1 - paint::smooth(std::min(d / 8.f, 1.f));
    // Pale cloth turns less towards the shade colour, so white stays clean.
    float pale = std::clamp((f.base.r + f.base.g + f.base.b) / 765.f - 0.75f, 0.f, 0.25f) * 2;
    edge *= 1 - pale;
    float light = std::clamp((kCentreX - 20 - float(x)) / 150.f, -1.f, 1.f);
    float down = std::clamp((float(y) - top) / std::max(1.f, bottom - top), 0.f, 1.f);
    Rgb shade = paint::mix(paint::darken(f.base, 0.4f), {96, 84, 150}, 0.22f);
    Rgb hi = paint::lighten(f.base, 0.3f);
    float k = 0.1f * light - 0.5f * edge - 0.12f * down + 0.04f;
    return k >= 0 ? paint::mix(f.base, hi, k) : paint::mix(f.base, shade, -k);
}

// Lines drawn so far are hidden where a piece is laid over them.
void eraseUnder(ShadeLayer& lines, const Plane& cover)
{
    Box e = extent(cover, 0.001f);
    if (isEmpty(e))
        return;
    ensure(lines.factor, e);
    for (int y = e.y0; y < e.y1; ++y)
        for (int x = e.x0; x < e.x1; ++x) {
            float& f = ref(lines.factor, x, y);
            f = 1 + (f - 1) * (1 - at(cover, x, y));
        }
}

// A flat detail (print, button) in one colour with a thin outline.
void paintDetail(ColourLayer& clothes, ShadeLayer& lines, const Plane& piece, Rgb colour, float outline)
{
    eraseUnder(lines, piece);
    paintColour(clothes, piece, colour);
    darken(lines, innerRim(piece, 0.8f), outline);
}

void paintPiece(ColourLayer& clothes, ShadeLayer& lines, const Plane& piece, Rgb base)
{
    Box e = extent(piece, 0.01f);
    if (isEmpty(e))
        return;
    eraseUnder(lines, piece);
    Fabric f{base, distanceInside(piece)};
    float top = float(e.y0), bottom = float(e.y1);
    paintColour(clothes, piece, [&](int x, int y) { return fabricAt(f, x, y, top, bottom); });
    // A dark outline and a one-pixel highlight just inside it on the lit side.
    darken(lines, innerRim(piece, 1.15f), 0.62f);
    Plane rim = innerRim(piece, 2.2f);
    subtract(rim, innerRim(piece, 1.2f));
    for (int y = rim.used.y0; y < rim.used.y1; ++y)
        for (int x = rim.used.x0; x < rim.used.x1; ++x)
            ref(rim, x, y) *= std::clamp((kCentreX - float(x)) / 60.f, 0.f, 1.f);
    darken(lines, rim, -0.22f);
}

void drawOutfit(int n, const Figure& f, const BodyArt& art, ColourLayer& clothes, ShadeLayer& lines)
{
    const Outfit o = outfitOf(n);
    const Body& b = f.body;
    const float s = f.head.height / 96; // detail size against the head

    // The arms and hands: the skin outside the flat torso, below the shoulders. The
    // clothes of the torso stay behind them.
    std::vector<Pt> core = {{0, 3},      {4, 3},  {8, 4},  {11, 6},  {9.2f, 13}, {9.3f, 16}, {7, 26},
                            {9, 30},     {10, 34}, {9, 46}, {7, 60}, {6, 83},    {0, 83}};
    Plane torso = cover(b, core);
    Plane near = distanceOutside(torso);
    const float armpitRow = faceToView(b, facePx(kArmpit.x, kArmpit.y)).y;
    Plane arms = art.skin;
    for (int y = arms.used.y0; y < arms.used.y1; ++y)
        for (int x = arms.used.x0; x < arms.used.x1; ++x) {
            float d = at(near, x, y);
            float outside = at(torso, x, y) >= 0.5f ? 0.f : std::clamp((d - 1.5f) / 1.5f, 0.f, 1.f);
            if (float(y) < armpitRow)
                outside = 0;
            ref(arms, x, y) *= outside;
        }
    blur(arms, 0.6f);

    // The top: neckline, shoulders, (the sleeves are their own pieces), sides and hem.
    std::vector<Pt> top = neckline(o);
    append(top, {{8, 3.7f}, kShoulder, {kArmpit.x + 0.3f, kArmpit.y}});
    for (float y = 16; y < o.topHem - 0.5f; y += 2.5f)
        top.push_back({bodyWidth(y) + (o.topOver ? 0.9f : 0.5f), y});
    top.push_back({o.topHemDx, o.topHem});
    top.push_back({o.topHemDx * 0.5f, o.topHem + 0.35f});
    top.push_back({0, o.topHem + 0.45f});
    Plane body = cover(b, top);
    subtract(body, arms);

    // The bottom: a skirt flaring from the hips, or shorts.
    std::vector<Pt> bottom;
    if (o.shorts) {
        bottom = {{0, 29.6f}, {9.6f, 29.4f}, {10.7f, 34}, {10.7f, 40}, {10.5f, 45},
                  {5.6f, 46.2f}, {1.4f, 45.4f}, {0.4f, 41}, {0, 40}};
    } else {
        bottom.push_back({0, o.waistY - 0.2f});
        for (float y = o.waistY; y < 34.5f; y += 2)
            bottom.push_back({bodyWidth(y) + 0.5f, y});
        const float hipY = 34, hipW = bodyWidth(34) + 0.6f;
        for (int k = 1; k <= 6; ++k) {
            float t = float(k) / 6;
            float w = hipW + (o.hemDx - hipW) * (0.35f * t + 0.65f * t * t);
            bottom.push_back({w, hipY + (o.hemY - hipY) * t});
        }
        bottom.push_back({o.hemDx * 0.66f, o.hemY + 0.9f});
        bottom.push_back({0, o.hemY + 1.2f});
    }
    Plane lower = cover(b, bottom);
    subtract(lower, arms);

    auto paintTop = [&] {
        paintPiece(clothes, lines, body, o.top);
        // Folds under the bust and at the waist.
        for (float side : {-1.f, 1.f}) {
            darken(lines, lineAlong(b, {{side * 3.5f, 17.5f}, {side * 4.8f, 20}, {side * 5.2f, 23}}, 0.7f), 0.16f);
            darken(lines, lineAlong(b, {{side * 7.2f, 22}, {side * 6.4f, 24.5f}}, 0.7f), 0.18f);
        }
        if (o.topOver) // the hem's gentle waves
            for (float side : {-1.f, 1.f})
                darken(lines, lineAlong(b, {{side * 5.5f, o.topHem - 4}, {side * 5.9f, o.topHem}}, 0.6f), 0.2f);
    };
    auto paintBottom = [&] {
        paintPiece(clothes, lines, lower, o.bottom);
        if (o.shorts) {
            darken(lines, lineAlong(b, {{0, 30}, {0.1f, 36}, {0.3f, 40}}, 0.8f), 0.4f);
            for (float side : {-1.f, 1.f}) {
                darken(lines, lineAlong(b, {{side * 9.3f, 31.5f}, {side * 6.8f, 33}, {side * 5.9f, 35.5f}}, 0.7f), 0.35f);
                darken(lines, lineAlong(b, {{side * 10.1f, 43.6f}, {side * 5.8f, 44.8f}, {side * 1.7f, 44.1f}}, 0.6f),
                       0.3f);
            }
            // Stitching of the waistband.
            Plane band = lineAlong(b, {{-9.4f, 31.2f}, {0, 31.4f}, {9.4f, 31.2f}}, 0.55f);
            multiply(band, lower);
            paintColour(clothes, band, {232, 196, 120}, 0.8f);
        }
        for (int k = 1; k <= o.pleats; ++k)
            for (float side : {-1.f, 1.f}) {
                float t = float(k) / float(o.pleats + 1);
                float w0 = bodyWidth(o.waistY + 9) * t, w1 = o.hemDx * t;
                darken(lines,
                       lineAlong(b, {{side * w0, o.waistY + 7}, {side * (w0 + w1) / 2, (o.waistY + o.hemY) / 2 + 2},
                                     {side * w1, o.hemY}},
                                 0.75f),
                       0.2f);
            }
        if (o.hemBand) {
            Plane band = cover(b, {{0, o.hemY - 1.1f}, {o.hemDx * 0.66f, o.hemY - 1.2f}, {o.hemDx - 0.3f, o.hemY - 2},
                                   {o.hemDx, o.hemY}, {o.hemDx * 0.66f, o.hemY + 0.9f}, {0, o.hemY + 1.2f}});
            multiply(band, lower);
            paintDetail(clothes, lines, band, o.trim, 0.2f);
        }
        if (o.belt) {
            Plane band = cover(b, {{0, o.waistY - 0.1f}, {bodyWidth(o.waistY) + 0.6f, o.waistY - 0.2f},
                                   {bodyWidth(o.waistY + 1.5f) + 0.6f, o.waistY + 1.5f}, {0, o.waistY + 1.6f}});
            paintPiece(clothes, lines, band, paint::darken(o.bottom, 0.35f));
            Pt at2 = faceToView(b, facePx(0, o.waistY + 0.75f));
            Plane buckle = ellipseCover(at2, 4.2f * s, 3.4f * s);
            paintDetail(clothes, lines, buckle, o.accent, 0.45f);
        }
    };
    if (o.topOver) {
        paintBottom();
        paintTop();
    } else {
        paintTop();
        paintBottom();
    }

    // Sleeves, their seams and cuffs.
    if (o.sleeve > 0) {
        Plane sl = sleeves(b, 0, o.sleeve, o.puff);
        paintPiece(clothes, lines, sl, o.contrastSleeve ? o.trim : o.top);
        if (o.sleeve > 0.8f) // folds at the elbows
            for (float side : {-1.f, 1.f}) {
                Pt e0 = lerp(kShoulder, kWristOuter, 0.5f), e1 = lerp(kArmpit, kWristInner, 0.5f);
                darken(lines,
                       lineAlong(b, {{side * (e0.x - 0.6f), e0.y - 0.5f}, {side * (e0.x * 0.5f + e1.x * 0.5f), e0.y + 0.8f}},
                                 0.6f),
                       0.25f);
            }
        else if (o.puff) // gathers at the cuff
            for (float side : {-1.f, 1.f})
                for (float t : {0.25f, 0.5f, 0.75f}) {
                    Pt c0 = lerp(lerp(kShoulder, kWristOuter, o.sleeve), lerp(kArmpit, kWristInner, o.sleeve), t);
                    darken(lines, lineAlong(b, {{side * c0.x, c0.y - 2.2f}, {side * c0.x, c0.y - 0.2f}}, 0.55f), 0.25f);
                }
        if (o.cuff > 0) {
            Plane band = sleeves(b, o.sleeve - o.cuff, o.sleeve, false);
            multiply(band, sl);
            paintPiece(clothes, lines, band, o.contrastSleeve ? o.top : o.trim);
        }
    }

    // The collar: two round flaps lying on the shoulders of the neckline.
    if (o.collar) {
        for (float side : {-1.f, 1.f}) {
            float d = o.neckDepth, w = o.neckWidth;
            std::vector<Pt> flap = {{0.15f, d + 0.2f}, {0.9f, d + 1.9f}, {2.8f, d + 2.5f},
                                    {w + 1.6f, 3 + (d - 3) * 0.55f}, {w + 1.2f, 3.4f}, {w, 3},
                                    {w * 0.7f, 3 + (d - 3) * 0.72f}, {w * 0.35f, 3 + (d - 3) * 0.94f}};
            for (Pt& p : flap)
                p.x *= side;
            std::vector<Pt> face;
            for (Pt p : flap)
                face.push_back(facePx(p.x, p.y));
            Contour v = mapFaceContour(b, smoothCurve(face, true, 5), true);
            Plane flapCover = fillContour(v);
            paintPiece(clothes, lines, flapCover, o.trim);
        }
    }
    // Buttons down the front.
    if (o.buttons)
        for (float y = o.neckDepth + 3.5f; y < (o.topOver ? o.topHem : o.waistY) - 1.5f; y += 4.2f) {
            Pt at2 = faceToView(b, facePx(0, y));
            Plane button = ellipseCover(at2, 1.9f * s, 1.9f * s);
            paintDetail(clothes, lines, button, paint::lighten(o.accent, 0.25f), 0.4f);
        }
    // A ribbon bow under the collar, or a sash bow at the waist for a dress.
    if (o.bow) {
        Pt c = faceToView(b, facePx(0, o.neckDepth + (o.collar ? 0.9f : 0.3f)));
        float k = 1.25f * s;
        Plane bow = ellipseCover({c.x - 6.5f * k, c.y}, 6.6f * k, 4.2f * k, -0.35f);
        unite(bow, ellipseCover({c.x + 6.5f * k, c.y}, 6.6f * k, 4.2f * k, 0.35f));
        unite(bow, fillContour({{c.x - 2 * k, c.y + 1}, {c.x - 6 * k, c.y + 13 * k}, {c.x - 2.5f * k, c.y + 12 * k},
                                {c.x, c.y + 2}, {c.x + 2.5f * k, c.y + 12 * k}, {c.x + 6 * k, c.y + 13 * k},
                                {c.x + 2 * k, c.y + 1}}));
        paintPiece(clothes, lines, bow, o.accent);
        Plane knot = ellipseCover(c, 2.6f * k, 2.9f * k);
        paintPiece(clothes, lines, knot, paint::darken(o.accent, 0.12f));
        for (float side : {-1.f, 1.f})
            darken(lines, strokeLine({{c.x + side * 3 * k, c.y}, {c.x + side * 9 * k, c.y - 1.2f * k}}, 0.55f), 0.3f);
    }
    // The arms cast a soft shadow on the clothes beside them.
    {
        Plane shadow = blurred(shifted(arms, 3, 2), 3);
        subtract(shadow, arms);
        multiply(shadow, clothes.alpha);
        darken(lines, shadow, 0.22f);
    }
    // A star printed on the chest.
    if (o.star) {
        Pt c = faceToView(b, facePx(-3.6f, 19));
        std::vector<Pt> pts;
        for (int k = 0; k < 10; ++k) {
            float a = -paint::kPi / 2 + float(k) * paint::kPi / 5, r = (k % 2 ? 3.6f : 8.5f) * s;
            pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
        Plane starCover = fillContour(pts);
        multiply(starCover, body);
        paintDetail(clothes, lines, starCover, o.accent, 0.3f);
    }
}

} // namespace

DressArt storyOutfit(int character)
{
    DressArt d;
    d.draw = [character](const Figure& f, const BodyArt& art, ColourLayer& clothes, ShadeLayer& lines) {
        drawOutfit(character, f, art, clothes, lines);
    };
    return d;
}

} // namespace datagen::cast
