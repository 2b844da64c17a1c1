// Drawing the body (see body_art.h): the silhouette of the torso, arms and legs comes
// from the character's body outline, the head from her head geometry; hands, feet and
// shoes are built around the wrist and ankle landmarks; the camisole and shorts are drawn
// on the flat face and carried through the garment warp, so they sit exactly on the body.
#include "datagen/cast/body_art.h"

#include <algorithm>
#include <cmath>

namespace datagen::cast {

namespace {

using paint::Rgb;

Pt add(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt sub(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
Pt scl(Pt a, float k) { return {a.x * k, a.y * k}; }
Pt mid(Pt a, Pt b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
Pt unit(Pt a)
{
    float l = std::hypot(a.x, a.y);
    return l > 0 ? Pt{a.x / l, a.y / l} : Pt{0, 0};
}

Pt viewOf(const Body& b, const char* name)
{
    Pt l = b.landmarks.at(name);
    return {kCentreX + l.x, l.y};
}

// The frame of the right hand: origin at the middle of the wrist, u along the forearm,
// v away from the body.
struct HandFrame {
    Pt origin, u, v;
    float halfWidth;
    Pt at(float a, float b) const { return add(origin, add(scl(u, a), scl(v, b))); }
};

HandFrame rightHandFrame(const Body& b)
{
    Pt wo = viewOf(b, "wrist_outer"), wi = viewOf(b, "wrist_inner");
    Pt top = mid(viewOf(b, "shoulder"), viewOf(b, "armpit"));
    HandFrame h;
    h.origin = mid(wo, wi);
    h.u = unit(sub(h.origin, top));
    h.v = {h.u.y, -h.u.x};
    h.halfWidth = std::hypot(wo.x - wi.x, wo.y - wi.y) / 2;
    return h;
}

// The right hand, relaxed, the palm towards the thigh: one outline from the outer edge of
// the wrist round the fingertips and the thumb to the inner edge (so the arm's outline runs
// on into it without a break), closed inside the forearm for the fill; and the soft lines
// between the fingers and along the thumb. The back view hides most of the thumb.
struct HandShape {
    std::vector<Pt> edge;            // outer wrist to inner wrist, view pixels
    Contour fill;                    // closed, for the skin
    std::vector<std::vector<Pt>> lines; // fingers and thumb
};

HandShape rightHand(const HandFrame& h, float size, bool back)
{
    const float w = h.halfWidth, k = 1.4f * size;
    auto at = [&](float u, float v) { return h.at(u * k, v); };
    const float thumb = back ? 1.0f : 2.8f;
    std::vector<Pt> pts = {at(0, w),          at(5, w + 0.9f),       at(11, w + 1.5f),
                           at(16.5f, w + 1.0f), at(21.5f, w - 0.6f), at(25.8f, w - 3.2f),
                           at(28.4f, 1.8f),   at(28.2f, -2.4f),      at(25.6f, -w + 3.2f),
                           at(22.2f, -w + 3.0f), at(20.4f, -w + 0.2f - 0.3f * thumb), at(17.4f, -w - 0.9f * thumb),
                           at(12.5f, -w - thumb),
                           at(7, -w - 0.85f * thumb), at(2, -w - 0.2f * thumb), at(0, -w)};
    std::vector<bool> corners(pts.size(), false);
    corners[0] = corners[9] = corners[pts.size() - 1] = true; // the wrists and the thumb's notch
    HandShape hand;
    hand.edge = smoothCurve(pts, false, 6, corners);
    hand.fill = hand.edge;
    hand.fill.push_back(at(-4, -w + 1));
    hand.fill.push_back(at(-4, w - 1));
    for (float v : {w * 0.48f, 0.f, -w * 0.46f}) {
        float tip = 28.2f - std::fabs(v) * 0.22f;
        hand.lines.push_back(smoothCurve({at(tip - 1.0f, v), at(tip - 4.5f, v + 0.2f), at(tip - 9, v + 0.4f)},
                                         false, 4));
    }
    if (!back)
        hand.lines.push_back(smoothCurve({at(21.6f, -w + 2.8f), at(17.5f, -w + 1.0f), at(12, -w + 0.4f)}, false, 4));
    return hand;
}

// The right foot: the skin from the ankle to the shoe, its two edges (which carry the leg's
// outline on to the shoe), and the shoe: a round-toed strap shoe seen from the front (toe
// box, the opening over the instep, a strap with a button) or from behind (the heel
// counter on a low heel). The feet turn out a little.
struct FootShapes {
    Contour skin, shoe, heel;
    std::vector<std::vector<Pt>> edges; // the skin's sides, ankle to shoe
    std::vector<Pt> strap, vamp;        // the strap over the instep, the shoe's top edge
    Pt button{0, 0};
};

FootShapes rightFoot(const Body& b, bool back)
{
    Pt ao = viewOf(b, "ankle_outer"), ai = viewOf(b, "ankle_inner");
    const float s = b.soles;
    const float cx = (ao.x + ai.x) / 2 + 1.5f, hw = (ao.x - ai.x) / 2;
    const float top = s - 15; // the shoe's top edge at the sides
    FootShapes f;
    // The foot below the ankle: the ankle bones, then the instep widening into the shoe.
    std::vector<Pt> outer = {ao, {ao.x + 0.6f, s - 21}, {ao.x + 1.6f, top - 0.5f}};
    std::vector<Pt> inner = {ai, {ai.x - 0.4f, s - 20}, {ai.x - 1.2f, top}};
    f.edges = {smoothCurve(outer, false, 5), smoothCurve(inner, false, 5)};
    f.skin = smoothCurve({{ai.x + 0.5f, ai.y - 3},
                          {ao.x - 0.5f, ao.y - 3},
                          outer[1],
                          {ao.x + 1.8f, top + 2},
                          {cx, s - 8},
                          {ai.x - 1.4f, top + 2},
                          inner[1]},
                         true, 6);
    std::vector<Pt> pts;
    std::vector<bool> corners;
    if (back) {
        pts = {{ai.x - 1.0f, top + 0.5f}, {cx, top + 1.6f},      {ao.x + 1.4f, top},       {ao.x + 2.8f, s - 8},
               {ao.x + 2.2f, s - 2.2f},   {cx + 1, s - 0.6f},    {ai.x - 2.0f, s - 2.2f},  {ai.x - 2.6f, s - 8}};
        corners = {true, false, true, false, false, false, false, false};
        f.vamp = smoothCurve({pts[0], pts[1], pts[2]}, false, 6);
        f.heel = smoothCurve({{cx - 4.2f, s - 3}, {cx + 4.6f, s - 3}, {cx + 3.8f, s + 1.2f}, {cx - 3.4f, s + 1.2f}},
                             true, 4, {true, true, true, true});
    } else {
        pts = {{ai.x - 1.2f, top},          {cx - hw * 0.45f, s - 10.4f}, {cx + hw * 0.45f, s - 10.6f},
               {ao.x + 1.6f, top - 0.5f},   {ao.x + 3.6f, s - 9},         {ao.x + 3.8f, s - 3.5f},
               {ao.x + 1.6f, s + 0.4f},     {cx + 1.5f, s + 1.6f},        {ai.x - 0.5f, s + 0.8f},
               {ai.x - 2.8f, s - 2.5f},     {ai.x - 3.0f, s - 8}};
        corners = {true, false, false, true, false, false, false, false, false, false, false};
        f.vamp = smoothCurve({pts[0], pts[1], pts[2], pts[3]}, false, 6);
        f.strap = smoothCurve({{ai.x - 0.9f, top + 0.6f}, {cx - 1, s - 17.6f}, {ao.x + 1.3f, top - 0.2f}}, false, 6);
        f.button = {ao.x - 0.2f, top - 0.8f};
    }
    f.shoe = smoothCurve(pts, true, 6, corners);
    return f;
}

// Pieces of the right half of the body outline that are drawn as lines: not the cuffs at
// the wrists and ankles (the hands and feet continue there).
std::vector<std::vector<Pt>> outlinePieces(const Body& b)
{
    auto mark = [&](std::size_t chainIndex) { return std::size_t(b.rightMarks[chainIndex]); };
    std::size_t wristOuter = 0, wristInner = 0, ankleOuter = 0, ankleInner = 0;
    // The chain order is fixed by buildBody: find the cuffs by their face points.
    for (std::size_t i = 0; i + 1 < b.chain.size(); ++i) {
        const ChainPoint& p = b.chain[i];
        const ChainPoint& q = b.chain[i + 1];
        if (p.corner && q.corner && p.onFace && q.onFace) {
            if (!wristOuter)
                wristOuter = i, wristInner = i + 1;
            else if (!ankleOuter)
                ankleOuter = i, ankleInner = i + 1;
        }
    }
    std::vector<std::vector<Pt>> pieces;
    auto piece = [&](std::size_t from, std::size_t to) {
        pieces.push_back(std::vector<Pt>(b.rightSide.begin() + std::ptrdiff_t(from),
                                         b.rightSide.begin() + std::ptrdiff_t(to) + 1));
    };
    piece(0, mark(wristOuter));
    piece(mark(wristInner), mark(ankleOuter));
    piece(mark(ankleInner), b.rightSide.size() - 1);
    return pieces;
}

// Width profile of a line: thin at both ends.
std::vector<float> taper(const std::vector<Pt>& pts, float half, float ends = 0.25f)
{
    return taperedWidths(pts, [&](float t) {
        float e = std::min(t, 1 - t) / ends;
        return half * (0.35f + 0.65f * paint::smooth(std::min(e, 1.f)));
    });
}

void lineOn(ShadeLayer& l, const std::vector<Pt>& pts, float half, float depth, bool tapered = true)
{
    if (pts.size() < 2)
        return;
    Plane c = tapered ? strokeLine(pts, taper(pts, half)) : strokeLine(pts, half);
    darken(l, c, depth);
}

} // namespace

Contour mirroredFaceShape(const Body& body, const std::vector<Pt>& rightHalfUnits)
{
    Contour face;
    for (Pt p : rightHalfUnits)
        face.push_back(facePx(p.x, p.y));
    for (auto it = rightHalfUnits.rbegin(); it != rightHalfUnits.rend(); ++it)
        if (it->x > 0.01f)
            face.push_back(facePx(-it->x, it->y));
    return mapFaceContour(body, face, true);
}

BodyArt drawBody(const Figure& f, Rgb lineColour)
{
    BodyArt art;
    const Body& b = f.body;
    const Head& h = f.head;
    const CharacterParams& c = *f.params;
    const bool back = f.view == 1;

    // ---- Skin coverage ----
    Plane torso = fillContour(b.outline);
    art.face = fillContour(h.face);
    HandShape hand = rightHand(rightHandFrame(b), h.height / 96, back);
    Plane hands = fillContours({hand.fill, mirrored(hand.fill, kCentreX)});
    FootShapes foot = rightFoot(b, back);
    Plane feet = fillContours({foot.skin, mirrored(foot.skin, kCentreX)});
    // Ears beside the cheeks (mostly under the hair).
    float earTop = h.top + 0.5f * h.height, earBottom = h.top + 0.69f * h.height;
    std::vector<Pt> earR = smoothCurve({{kCentreX + h.faceW - 3, earTop + 2},
                                        {kCentreX + h.faceW + 3.5f, earTop - 1},
                                        {kCentreX + h.faceW + 5.5f, earTop + 6},
                                        {kCentreX + h.faceW + 3.0f, earBottom - 3},
                                        {kCentreX + h.faceW - 2, earBottom}},
                                       true, 6);
    Plane ears = fillContours({earR, mirrored(earR, kCentreX)});
    art.skin = torso;
    unite(art.skin, art.face);
    unite(art.skin, hands);
    unite(art.skin, feet);
    unite(art.skin, ears);

    // ---- Skin levels: soft edges, light from the upper left, cel shadows ----
    Plane dist = distanceInside(art.skin);
    Plane faceDist = distanceInside(art.face);
    Plane shadow = makePlane(0);
    // The head's shadow on the neck: the jaw moved down, on the neck only.
    Plane jawShadow = fillContour([&] {
        Contour s = h.face;
        for (Pt& p : s)
            p.y += 8;
        return s;
    }());
    subtract(jawShadow, art.face);
    Plane neckBand = fillContour({{kCentreX - 40, h.chin - 30},
                                  {kCentreX + 40, h.chin - 30},
                                  {kCentreX + 40, h.chin + 26},
                                  {kCentreX - 40, h.chin + 26}});
    multiply(jawShadow, neckBand);
    blur(jawShadow, 1.2f);
    unite(shadow, jawShadow, back ? 0.5f : 1.f);
    // Under the arms and between the thighs.
    for (float side : {-1.f, 1.f}) {
        Pt armpit = viewOf(b, "armpit");
        Plane pit = ellipseCover({kCentreX + side * (armpit.x - 2), armpit.y + 4}, 6, 12);
        blur(pit, 4);
        unite(shadow, pit, 0.6f);
    }
    Plane crotch = ellipseCover({kCentreX, viewOf(b, "crotch").y + 14}, 9, 22);
    blur(crotch, 5);
    unite(shadow, crotch, 0.5f);
    Plane highlight = makePlane(0);
    for (float side : {-1.f, 1.f}) {
        Pt knee = mid(viewOf(b, "knee_outer"), viewOf(b, "knee_inner"));
        Plane k = ellipseCover({kCentreX + side * (knee.x - kCentreX) - side * 1.5f, knee.y - 4}, 5, 9);
        blur(k, 3);
        unite(highlight, k, 0.8f);
        Pt sh = viewOf(b, "shoulder");
        Plane s = ellipseCover({kCentreX + side * (sh.x - kCentreX - 8), sh.y + 6}, 9, 6);
        blur(s, 4);
        unite(highlight, s, 0.6f);
    }
    const float base = float(param(c, "skin_level", 204));
    paintGrey(art.skinLayer, art.skin, [&](int x, int y) {
        float d = at(dist, x, y);
        float onFace = at(art.face, x, y);
        float edge = 1 - paint::smooth(std::min(d / 9.f, 1.f));
        // The face keeps a flatter tone with only a faint rim.
        float faceEdge = 1 - paint::smooth(std::min(at(faceDist, x, y) / 6.f, 1.f));
        edge = edge * (1 - onFace) + 0.45f * faceEdge * onFace;
        float level = base - 40 * edge;
        level += 7.f * std::clamp((kCentreX - float(x)) / 140.f, -1.f, 1.f) * (1 - onFace);
        level -= 46 * at(shadow, x, y);
        level += 22 * at(highlight, x, y);
        return std::clamp(level, 0.f, 255.f);
    });
    // The tan (makeup region 6) follows the same levels over all the skin.
    paintGrey(
        art.tan, art.skin, [&](int x, int y) { return at(art.skinLayer.level, x, y) - 8; }, 0.92f);

    // ---- Natural blush ----
    if (!back)
        for (int e = 0; e < 2; ++e) {
            Plane cheek =
                ellipseCover({h.eye[e].x + (e ? 2.f : -2.f), h.eye[e].y + h.eyeH * 0.5f + 7}, 11, 5);
            blur(cheek, 3.5f);
            unite(art.blush, cheek, 0.2f);
        }

    // ---- Camisole and shorts, drawn on the flat body ----
    Rgb inner = colourParam(c, "inner_colour", {248, 246, 250});
    std::vector<Pt> camisole =
        back ? std::vector<Pt>{{0, 12.6f}, {4.2f, 12.8f},  {8.2f, 13.1f}, {9.3f, 13.3f}, {9.35f, 16},
                               {8.5f, 21}, {7.35f, 26.3f}, {4, 27.2f},    {0, 27.4f}}
             : std::vector<Pt>{{0, 14.6f},  {2.2f, 14.2f}, {4.2f, 13.5f},  {7.2f, 13.3f}, {9.3f, 13.3f},
                               {9.35f, 16}, {8.5f, 21},    {7.35f, 26.3f}, {4, 27.3f},    {0, 27.6f}};
    std::vector<Pt> shorts =
        back ? std::vector<Pt>{{0, 30.6f},    {5, 30.5f}, {9.25f, 30.3f}, {10.25f, 34}, {9.9f, 40.5f},
                               {6.5f, 42.4f}, {3, 42.9f}, {0.8f, 42.3f},  {0.25f, 40},  {0, 38}}
             : std::vector<Pt>{{0, 31.4f},    {5, 31.0f}, {9.25f, 30.4f}, {10.25f, 34},   {9.9f, 40.2f},
                               {6.5f, 41.8f}, {3, 42.2f}, {0.8f, 41.6f},  {0.25f, 39.5f}, {0, 38}};
    Plane cam = fillContour(mirroredFaceShape(b, camisole));
    Plane sho = fillContour(mirroredFaceShape(b, shorts));
    multiply(cam, torso);
    multiply(sho, torso);
    // Straps over the shoulders.
    Plane straps = makePlane(0);
    for (float side : {-1.f, 1.f}) {
        std::vector<Pt> strap = {facePx(side * 4.4f, back ? 13 : 13.7f), facePx(side * 4.9f, 9),
                                 facePx(side * 5.4f, 4.6f), facePx(side * 5.5f, 3.0f)};
        Contour v = mapFaceContour(b, strap, false);
        unite(straps, strokeLine(v, 1.35f));
    }
    multiply(straps, torso);
    Plane innerCover = cam;
    unite(innerCover, sho);
    unite(innerCover, straps);
    Plane innerDist = distanceInside(innerCover);
    paintColour(art.inner, innerCover, [&](int x, int y) {
        float d = at(innerDist, x, y);
        float edge = 1 - paint::smooth(std::min(d / 7.f, 1.f));
        float k = 0.97f - 0.16f * edge + 0.03f * std::clamp((kCentreX - float(x)) / 90.f, -1.f, 1.f);
        Rgb shade = paint::mix(inner, {150, 150, 190}, 0.22f);
        Rgb col = paint::mix(shade, inner, std::clamp(k, 0.f, 1.f) * 1.0f);
        return col;
    });
    // A little bow at the neckline (front) and a lace edge line.
    Rgb ribbon = colourParam(c, "tie_colour", {236, 128, 160});
    if (!back) {
        Pt bow = faceToView(b, facePx(0, 14.4f));
        Plane bowCover = ellipseCover({bow.x - 3.2f, bow.y}, 3.4f, 2.2f, -0.4f);
        unite(bowCover, ellipseCover({bow.x + 3.2f, bow.y}, 3.4f, 2.2f, 0.4f));
        unite(bowCover, ellipseCover(bow, 1.5f, 1.6f));
        paintColour(art.inner, bowCover, ribbon);
        Plane knot = ellipseCover(bow, 1.3f, 1.4f);
        paintColour(art.inner, knot, paint::darken(ribbon, 0.25f));
    }
    {
        std::vector<Pt> band;
        for (float dx = -9.2f; dx <= 9.21f; dx += 0.5f)
            band.push_back(
                facePx(dx, (back ? 30.9f : 31.6f) + 0.05f * std::fabs(dx) * (back ? -0.2f : -0.9f) / 9));
        Plane bandCover = strokeLine(mapFaceContour(b, band, false), 1.0f);
        multiply(bandCover, sho);
        paintColour(art.inner, bandCover, paint::darken(inner, 0.06f), 0.9f);
    }

    // ---- Shoes ----
    Rgb shoe = colourParam(c, "shoe_colour", {200, 120, 140});
    Plane shoes = fillContours({foot.shoe, mirrored(foot.shoe, kCentreX)});
    if (back)
        unite(shoes, fillContours({foot.heel, mirrored(foot.heel, kCentreX)}));
    Plane shoeDist = distanceInside(shoes);
    // The sole: the lowest pixels of each shoe, a darker band.
    Plane sole = shoes;
    subtract(sole, shifted(shoes, 0, -3));
    paintColour(art.shoes, shoes, [&](int x, int y) {
        float d = at(shoeDist, x, y);
        float edge = 1 - paint::smooth(std::min(d / 3.5f, 1.f));
        float up = std::clamp((b.soles - float(y)) / 15.f, 0.f, 1.f);
        Rgb col = paint::mix(paint::darken(shoe, 0.25f), paint::lighten(shoe, 0.1f), 0.3f + 0.7f * up);
        col = paint::mix(col, paint::darken(shoe, 0.4f), 0.45f * edge);
        return paint::mix(col, paint::darken(shoe, 0.55f), at(sole, x, y));
    });
    if (!back) {
        Plane strap = makePlane(0);
        for (const std::vector<Pt>& line : {foot.strap, mirrored(foot.strap, kCentreX)})
            unite(strap, strokeLine(line, 1.25f));
        paintColour(art.shoes, strap, paint::darken(shoe, 0.12f));
        paintColour(art.shoes, innerRim(strap, 0.6f), paint::darken(shoe, 0.45f), 0.7f);
        for (float side : {-1.f, 1.f}) {
            Pt at2{kCentreX + side * (foot.button.x - kCentreX), foot.button.y};
            Plane button = ellipseCover(at2, 1.5f, 1.5f);
            paintColour(art.shoes, button, paint::lighten(shoe, 0.55f));
            paintColour(art.shoes, innerRim(button, 0.6f), paint::darken(shoe, 0.5f), 0.8f);
        }
    }
    // A shine on each toe (front) or heel counter (back).
    for (float side : {-1.f, 1.f}) {
        Pt ao = viewOf(b, "ankle_outer"), ai = viewOf(b, "ankle_inner");
        float cx = (ao.x + ai.x) / 2 + 1.5f;
        Pt at2{kCentreX + side * (cx - 1 - kCentreX), b.soles - (back ? 9.f : 6.f)};
        Plane shine = ellipseCover(at2, back ? 2.5f : 3.6f, 1.3f, side * 0.2f);
        blur(shine, 1.2f);
        paintColour(art.shoes, shine, paint::lighten(shoe, 0.7f), 0.6f);
    }

    // ---- Line art ----
    ShadeLayer& L = art.lines;
    Plane bodyLine = makePlane(0);
    for (const auto& piece : outlinePieces(b)) {
        unite(bodyLine, strokeLine(piece, 1.15f));
        unite(bodyLine, strokeLine(mirrored(piece, kCentreX), 1.15f));
    }
    for (const std::vector<Pt>& edge : foot.edges) {
        unite(bodyLine, strokeLine(edge, 1.15f));
        unite(bodyLine, strokeLine(mirrored(edge, kCentreX), 1.15f));
    }
    subtract(bodyLine, art.face);
    subtract(bodyLine, shoes);
    paintColour(art.outline, bodyLine, lineColour, 0.92f);
    // The hands' edges continue the arms' outline; the fingers and the thumb as soft lines.
    for (const std::vector<Pt>& edge : {hand.edge, mirrored(hand.edge, kCentreX)})
        paintColour(art.outline, strokeLine(edge, 1.05f), lineColour, 0.9f);
    for (const std::vector<Pt>& line : hand.lines) {
        lineOn(L, line, 0.55f, 0.22f);
        lineOn(L, mirrored(line, kCentreX), 0.55f, 0.22f);
    }
    // Face, jaw and ears.
    if (!back) {
        // The face's outline runs over the skull from the left, down the right cheek, round
        // the chin and up the left cheek: the part below the temples is one run of it.
        std::vector<Pt> jaw;
        for (Pt p : h.face)
            if (p.y > h.top + 0.47f * h.height)
                jaw.push_back(p);
        paintColour(art.outline, strokeLine(jaw, taper(jaw, 1.15f, 0.2f)), lineColour, 0.92f);
    }
    for (const std::vector<Pt>& ear : {earR, mirrored(earR, kCentreX)}) {
        std::vector<Pt> outer;
        for (Pt p : ear)
            if (std::fabs(p.x - kCentreX) > h.faceW - 0.5f)
                outer.push_back(p);
        if (outer.size() > 2)
            paintColour(art.outline, strokeLine(outer, taper(outer, 0.95f)), lineColour, 0.85f);
        Pt e0 = ear[ear.size() / 3];
        lineOn(L,
               {{e0.x + (e0.x > kCentreX ? -1.5f : 1.5f), e0.y + 2},
                {e0.x + (e0.x > kCentreX ? -2.5f : 2.5f), e0.y + 6}},
               0.6f, 0.3f);
    }
    // Collarbones, knees, navel (front); shoulder blades and knee backs (back).
    for (float side : {-1.f, 1.f}) {
        if (!back) {
            std::vector<Pt> collar = {facePx(side * 1.4f, 6.7f), facePx(side * 2.8f, 6.2f),
                                      facePx(side * 4.3f, 6.0f)};
            lineOn(L, mapFaceContour(b, collar, false), 0.65f, 0.2f);
            std::vector<Pt> knee = {facePx(side * 3.6f, 59.6f), facePx(side * 4.6f, 60.1f),
                                    facePx(side * 5.6f, 59.7f)};
            lineOn(L, mapFaceContour(b, knee, false), 0.5f, 0.16f);
        } else {
            std::vector<Pt> blade = {facePx(side * 2.6f, 9.8f), facePx(side * 4.2f, 12.2f),
                                     facePx(side * 6.4f, 12.9f)};
            lineOn(L, mapFaceContour(b, blade, false), 0.7f, 0.22f);
            std::vector<Pt> knee = {facePx(side * 2.8f, 60.6f), facePx(side * 4.6f, 61.2f),
                                    facePx(side * 6.2f, 60.5f)};
            lineOn(L, mapFaceContour(b, knee, false), 0.6f, 0.3f);
        }
    }
    if (!back) {
        Pt navel = faceToView(b, facePx(0, 29.2f));
        lineOn(L, {{navel.x, navel.y - 1.6f}, {navel.x + 0.2f, navel.y + 1.8f}}, 0.75f, 0.4f);
    } else {
        std::vector<Pt> spine = {facePx(0, 27.6f), facePx(0, 30.0f)};
        lineOn(L, mapFaceContour(b, spine, false), 0.6f, 0.2f);
    }
    // Innerwear outline and shoes.
    {
        Plane edge = innerRim(cam, 1.1f);
        maximum(edge, innerRim(sho, 1.1f));
        maximum(edge, innerRim(straps, 0.9f));
        subtract(edge, bodyLine);
        darken(art.innerLines, edge, 0.38f);
        darken(art.innerLines, innerRim(shoes, 1.2f), 0.6f);
        for (const std::vector<Pt>& v : {foot.vamp, mirrored(foot.vamp, kCentreX)})
            lineOn(art.innerLines, v, 0.75f, 0.45f, false);
    }
    return art;
}

} // namespace datagen::cast
