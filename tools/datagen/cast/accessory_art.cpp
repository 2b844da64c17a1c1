// The drawings of the seventy accessories. Every accessory is a list of filled shapes
// placed by the anchors; a shape is shaded like the figures (lighter above, a darker rim,
// a soft outline in a deep tone of its colour and a 1-px highlight on the edges that face
// the light), then laid over the shapes before it in its stage.
#include "datagen/cast/accessory_art.h"
#include "datagen/cast/plane.h"

#include <algorithm>
#include <cmath>

namespace datagen::cast {

using paint::Pt;
using paint::Rgb;
using paint::Shape;

namespace {

// How a shape is shaded.
struct Look {
    // Shape calls often fill a Look by position, so the order of these fields is part of their
    // meaning: {0.6f, 0.5f, 1} sets line, shade and gloss, and a fourth number sets opacity.
    // Reordering the fields would silently change those drawings.
    float line = 1;     // outline width in pixels (0: none)
    // 1 gives the full strengths in render(): up to 16% lighter at the top, up to 20% darker at
    // the bottom, and about 16% darker at the rim. 0 leaves the colour level.
    float shade = 1;    // strength of the light-to-dark gradient and the rim
    // Values above 1 are used too, such as 1.2 for pearls; 0 skips the highlight. It has no effect
    // on a flat shape, because render() works out the gloss inside the shaded branch.
    float gloss = 1;    // strength of the edge highlight
    float opacity = 1;  // coverage of the whole shape
    // This turns off the gradient, rim and gloss but not the outline, which render() tests
    // separately. A glow or tint therefore needs line = 0 as well.
    bool flat = false;  // one colour, no shading (glows, tints)
    // The coverage of each pixel is multiplied by the skin coverage, so the shape can be cut
    // roughly and larger than the limb. Anchors without a skin function count as skin everywhere,
    // and the shape then keeps its full outline.
    bool clip = false;  // only where the anchors' skin is (socks, gloves)
};

// One shape waiting to be painted. The position in Pen::pieces is the paint order within a stage,
// so a drawing function queues what lies underneath first.
struct Piece {
    Shape shape;
    Rgb colour;
    Look look;
    Stage stage;
};

Rgb hexRgb(std::uint32_t v) { return paint::hex(v); }
Pt add(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt scl(Pt a, float k) { return {a.x * k, a.y * k}; }
// t is not clamped: 0 gives a, 1 gives b, and values outside that range extend the line.
Pt lerpPt(Pt a, Pt b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Collects the pieces of one accessory; the coordinate helpers place points in the units
// of a body part, x towards her left side (mirrored in the back view).
struct Pen {
    // Held by reference, so the anchors must outlive the pen. It has to stay declared before the
    // frames H to W, since their default initialisers read it and members are initialised in
    // declaration order.
    const Anchors& a;
    // Drawings consult this where the preview needs a different picture, as with the mark of case
    // 27 and the glove of case 62. The thinner outline of a preview comes from lw, which
    // drawAccessory() sets separately.
    bool preview;
    std::vector<Piece> pieces;
    Stage stage = Stage::Worn;
    // put() multiplies the outline of each piece by this at the moment it is queued, so it must be
    // set before drawing starts. Strokes made with line() have their own half width and are not
    // scaled by it.
    float lw = 1; // outline width

    // A body part's frame: its origin and unit, x towards her left side.
    struct Frame {
        // The pixel position that frame coordinates (0, 0) map to.
        Pt o;
        float u = 1, side = 1;
        // The frame turns body units into pixels; y grows downwards. With the origin at (100, 50)
        // and u = 20, the point (0.5, -1) lands on (110, 30) when side is 1 and on (90, 30) when
        // side is -1.
        Pt operator()(float x, float y) const { return {o.x + side * x * u, o.y + y * u}; }
        // Scales a length such as a radius or stroke width. It leaves side out, so a mirrored view
        // does not turn sizes negative.
        float k(float v) const { return v * u; }
    };
    // The unit of a frame is a measure of its body part: the skull radius for H, half the eye
    // distance for E, so that x = -1 and x = 1 are the eyes, and the face, neck, chest and waist
    // widths of the anchors for M, N, C and W. Drawings written in these units follow the figure's
    // proportions.
    Frame H{a.skull, a.skullR, a.side}, E{a.eyes, a.eyeDx, a.side}, M{a.mouth, a.faceW, a.side},
        N{a.neck, a.neckW, a.side}, C{a.chest, a.chestW, a.side}, W{a.waist, a.waistW, a.side};

    Pen(const Anchors& anchors, bool isPreview) : a(anchors), preview(isPreview) {}
    // Hand i (0 her right): x outward from the body, y down, in wrist half widths.
    float out(int i) const { return i == 0 ? -a.side : a.side; }
    // Uses one scale for both axes, so shapes held in the hand keep their proportions. With wristW
    // = 4 and side = 1, G(0, 8, -24) is 32 pixels left of grip 0 and 96 above it.
    Pt G(int i, float x, float y) const
    {
        return {a.grip[i].x + out(i) * x * a.wristW, a.grip[i].y + y * a.wristW};
    }
    float g(float k) const { return k * a.wristW; }

    // The piece takes the stage that is current now, so a drawing that changes p.stage must do so
    // before queuing the pieces meant for it. Pieces queued earlier keep their old stage.
    void put(Shape s, Rgb c, Look l = {})
    {
        if (l.line > 0)
            l.line *= lw;
        pieces.push_back({std::move(s), c, l, stage});
    }
    // A shape without outline or gradient: tints, glows, fine lines.
    void flat(Shape s, Rgb c, float opacity = 1)
    {
        // Both settings are needed: flat removes the shading, and line = 0 removes the outline,
        // which render() would otherwise still draw in the deep tone.
        Look l;
        l.flat = true;
        l.line = 0;
        l.opacity = opacity;
        put(std::move(s), c, l);
    }
    // halfWidth is in pixels, and the stroke is twice that wide. Callers pass a floor through
    // std::max so that a thin line does not fade away when the figure is drawn small.
    void line(std::vector<Pt> pts, float halfWidth, Rgb c, float opacity = 1)
    {
        flat(paint::stroke(std::move(pts), halfWidth), c, opacity);
    }
    // Rounds the outline through the given points. Drawings that need sharp corners, such as the
    // crown, the tie and the bat wings, hand paint::polygon() to put() instead.
    void poly(std::vector<Pt> pts, Rgb c, Look l = {}) { put(paint::polygon(smooth(pts)), c, l); }
    static std::vector<Pt> smooth(const std::vector<Pt>& pts)
    {
        // Fewer than three points enclose no area to round, so they are passed on unchanged.
        return pts.size() >= 3 ? smoothCurve(pts, true, 5) : pts;
    }
};

Rgb deep(Rgb c, float k = 0.5f) { return paint::darken(c, k); }
Rgb pale(Rgb c, float k = 0.5f) { return paint::lighten(c, k); }

// ---- Shared motifs ---------------------------------------------------------------------------

// A bow: two loops, the knot and two tails; s is the half width of the loops.
void bow(Pen& p, Pt c, float s, Rgb col, bool tails = true, float droop = 0)
{
    // The bow is written once for one side and mirrored by flipping the sign of x for the second
    // pass. Because it is symmetrical, it needs no knowledge of the view's side.
    float side = 1;
    for (int k = 0; k < 2; ++k, side = -side) {
        // droop lowers a point in proportion to its distance from the knot, so the loops hang
        // while the centre stays put. With s = 10 and droop = 0.1, at(1.05f, -0.1f) moves from 1
        // pixel above the centre to 0.05 below it.
        auto at = [&](float x, float y) { return Pt{c.x + side * x * s, c.y + y * s + std::abs(x) * droop * s}; };
        if (tails)
            p.poly({at(0.1f, 0.1f), at(0.42f, 0.95f), at(0.3f, 1.25f), at(0.55f, 1.2f), at(0.62f, 1.28f),
                    at(0.25f, 0.15f)},
                   deep(col, 0.12f));
        p.poly({at(0.08f, -0.05f), at(0.5f, -0.62f), at(0.95f, -0.58f), at(1.05f, -0.1f), at(0.9f, 0.42f),
                at(0.45f, 0.4f), at(0.08f, 0.12f)},
               col);
        p.line({at(0.2f, 0.02f), at(0.55f, -0.2f), at(0.82f, -0.22f)}, std::max(0.45f, s * 0.04f), deep(col, 0.35f),
               0.8f);
    }
    // Queued last so that it covers the inner ends of both loops and both tails.
    p.put(paint::centredBox(c, s * 0.2f, s * 0.24f, s * 0.1f), paint::lighten(col, 0.08f));
}

// A flower of n round petals around a centre.
void flower(Pen& p, Pt c, float r, Rgb petal, Rgb middle, int n = 5, float turn = 0)
{
    // The petals are joined into one shape before they are queued. Queued singly, each would get
    // its own gradient and outline, and the overlaps would show.
    Shape petals = paint::nothing();
    for (int i = 0; i < n; ++i) {
        float t = turn + 2 * paint::kPi * float(i) / float(n);
        // The petal centres lie at 0.55 r with radius 0.48 r, so the flower reaches about 1.03 r.
        // The small gap this leaves in the middle is hidden by the disc of 0.27 r that is drawn
        // last.
        petals = paint::unite(petals, paint::circle({c.x + std::cos(t) * r * 0.55f, c.y + std::sin(t) * r * 0.55f},
                                                    r * 0.48f));
    }
    p.put(petals, petal);
    for (int i = 0; i < n; ++i) {
        float t = turn + 2 * paint::kPi * float(i) / float(n);
        // The crease of a petal runs from 0.3 r, just outside the middle disc, to 0.7 r, inside
        // the petal's edge.
        p.line({{c.x + std::cos(t) * r * 0.3f, c.y + std::sin(t) * r * 0.3f},
                {c.x + std::cos(t) * r * 0.7f, c.y + std::sin(t) * r * 0.7f}},
               std::max(0.3f, r * 0.03f), deep(petal, 0.25f), 0.5f);
    }
    p.put(paint::circle(c, r * 0.27f), middle);
}

// A rose: a cup of curled petals seen from above.
void rose(Pen& p, Pt c, float r, Rgb col)
{
    // One shaded disc carries the whole rose; the curls are thin darker strokes laid over it.
    // Their half widths have floors of 0.3 to 0.35 pixels, so a very small rose still shows some
    // structure.
    p.put(paint::circle(c, r), col);
    p.line({{c.x - r * 0.6f, c.y + r * 0.1f}, {c.x - r * 0.2f, c.y + r * 0.55f}, {c.x + r * 0.45f, c.y + r * 0.4f}},
           std::max(0.35f, r * 0.06f), deep(col, 0.35f));
    p.flat(paint::arc(c, r * 0.45f, std::max(0.35f, r * 0.06f), 0.3f, 4.6f), deep(col, 0.3f));
    p.flat(paint::arc({c.x + r * 0.05f, c.y - r * 0.05f}, r * 0.2f, std::max(0.3f, r * 0.05f), 2.0f, 6.0f),
           deep(col, 0.35f));
}

void leaf(Pen& p, Pt from, Pt to, float width, Rgb col = hexRgb(0x6aa84f))
{
    // width is a fraction of the leaf's length, not a pixel size. From (0, 0) to (10, 0) with
    // width 0.25 the side points sit at x = 4.5, 2.5 pixels to either side. The vein stops at 85%
    // of the length, short of the tip.
    Pt d{to.x - from.x, to.y - from.y};
    Pt nrm{-d.y * width, d.x * width};
    p.poly({from, add(lerpPt(from, to, 0.45f), nrm), to, add(lerpPt(from, to, 0.45f), scl(nrm, -1))}, col);
    p.line({from, lerpPt(from, to, 0.85f)}, std::max(0.3f, std::hypot(d.x, d.y) * 0.03f), deep(col, 0.3f), 0.7f);
}

// Beads along a line, every `gap` pixels.
void beads(Pen& p, const std::vector<Pt>& path, float r, float gap, Rgb col, Look l = {})
{
    // The beads are separate pieces, so each has its own shading and outline, and a later bead
    // overlaps the one before it when the gap is smaller than its diameter.
    for (const paint::Station& s : paint::stations(path, gap))
        p.put(paint::circle(s.at, r), col, l);
}

// A thin chain: a line with a brighter glint every few pixels.
void chain(Pen& p, const std::vector<Pt>& path, float halfWidth, Rgb col)
{
    // The dark stroke is wider than the bright one above it, leaving 0.6 of halfWidth showing on
    // either side. That works as an outline, which strokes made with line() do not get.
    p.line(path, halfWidth * 1.3f, deep(col, 0.45f));
    p.line(path, halfWidth * 0.7f, col);
}

// An open curve, for strokes and for the edges given to bandBetween(). Pen::smooth() is the closed
// counterpart for filled outlines.
std::vector<Pt> curve(std::vector<Pt> pts, int steps = 8) { return smoothCurve(pts, false, steps); }

// A sagging line between two points.
std::vector<Pt> sag(Pt a, Pt b, float drop, int steps = 16) { return quadratic(a, {(a.x + b.x) / 2, (a.y + b.y) / 2 + 2 * drop}, b, steps); }

// A closed band between two lines (a strap, a belt), the second reversed.
Shape bandBetween(const std::vector<Pt>& top, const std::vector<Pt>& bottom)
{
    // Both lines must run in the same direction. Top A, B and bottom D, C then give the ring A, B,
    // C, D; if the bottom ran the other way, the outline would cross itself.
    std::vector<Pt> pts = top;
    for (auto it = bottom.rbegin(); it != bottom.rend(); ++it)
        pts.push_back(*it);
    return paint::polygon(pts);
}

// ---- The accessories --------------------------------------------------------------------------

const Rgb kGold = hexRgb(0xe8b64c), kSilver = hexRgb(0xc9ced8), kWhite = hexRgb(0xfbf8f4),
          kBlack = hexRgb(0x2e2a33), kPink = hexRgb(0xf07aa0), kRed = hexRgb(0xd8394f), kNavy = hexRgb(0x303a66),
          kBrown = hexRgb(0x8a5a3a), kSky = hexRgb(0x79b8e8), kCream = hexRgb(0xf4e6c8);

// Draws accessories 1 to 14; for other numbers the switch queues nothing. The numbers must agree
// with kLast in bodyPartOf(), which decides which drawing function is called.
void drawHead(Pen& p, int n)
{
    const Anchors& a = p.a;
    p.stage = Stage::Top;
    switch (n) {
    case 1: bow(p, p.H(0.66f, -0.74f), p.H.k(0.3f), kPink, true, 0.1f); break;
    // The tails are drawn in the back view only; from the front the bow is just the loops and the
    // knot.
    case 2: bow(p, p.H(0, -1.02f), p.H.k(0.62f), kRed, !a.back ? false : true, 0.05f); break;
    case 3: {
        // The arc leaves 0.18 radians free at both ends, and its radius of 1.04 puts the band
        // slightly outside the skull circle. The light stroke that follows uses the part from 0.1
        // to 0.9 of its curve, so it keeps clear of the ends.
        p.put(paint::arc(a.skull, p.H.k(1.04f), p.H.k(0.085f), 0.18f, paint::kPi - 0.18f), kNavy);
        p.line(portion(quadratic(p.H(-0.98f, -0.2f), p.H(0, -1.4f), p.H(0.98f, -0.2f), 24), 0.1f, 0.9f),
               std::max(0.4f, p.H.k(0.015f)), pale(kNavy, 0.5f), 0.8f);
        if (!a.back)
            bow(p, p.H(0.55f, -0.9f), p.H.k(0.2f), kWhite, false);
        break;
    }
    case 4:
        // The second clip is the first one shifted sideways and down. The star and the heart come
        // after both clips because they sit on the clips' upper ends and must cover them.
        for (int k = 0; k < 2; ++k) {
            Pt s = p.H(0.4f + 0.16f * float(k), -0.86f + 0.12f * float(k)), t = p.H(0.92f + 0.1f * float(k), -0.4f + 0.1f * float(k));
            p.put(paint::capsule(s, t, std::max(0.9f, p.H.k(0.04f))), k ? hexRgb(0x86d6c0) : hexRgb(0xf5c84a));
        }
        p.put(paint::star(p.H(0.42f, -0.86f), p.H.k(0.16f), p.H.k(0.075f), 5, 0.2f), hexRgb(0xf5c84a));
        p.put(paint::heart(p.H(0.58f, -0.72f), p.H.k(0.22f)), hexRgb(0x86d6c0));
        break;
    case 5:
        // The leaves come first so that the blossoms, which are centred near the start of the
        // leaves, cover where they meet.
        leaf(p, p.H(-0.72f, -0.62f), p.H(-1.05f, -0.35f), 0.25f);
        leaf(p, p.H(-0.72f, -0.62f), p.H(-0.45f, -0.95f), 0.22f);
        flower(p, p.H(-0.88f, -0.42f), p.H.k(0.17f), hexRgb(0xfbd3e0), hexRgb(0xf6c244), 5, 0.4f);
        flower(p, p.H(-0.66f, -0.68f), p.H.k(0.24f), hexRgb(0xf59ab8), hexRgb(0xf6d35a), 5, 0.1f);
        flower(p, p.H(-0.5f, -0.88f), p.H.k(0.14f), kWhite, hexRgb(0xf6c244), 5, 0.7f);
        break;
    case 6: {
        std::vector<Pt> crown;
        const float peaks[] = {0.1f, 0.22f, 0.14f, 0.36f, 0.14f, 0.22f, 0.1f};
        // Seven peaks with a notch after each except the last. The base line rises towards the
        // middle: at i = 3, x is 0 and y is -1.04, and the peak of 0.36 reaches -1.4; at i = 0 the
        // peak reaches only about -1.0.
        for (int i = 0; i <= 6; ++i) {
            float x = -0.62f + 1.24f * float(i) / 6, y = -0.86f - 0.18f * (1 - x * x * 2);
            crown.push_back(p.H(x, y - peaks[i]));
            if (i < 6)
                crown.push_back(p.H(x + 0.1f, y - 0.04f));
        }
        // The lower edge is added from right to left, which closes the ring begun from left to
        // right without crossing it.
        crown.push_back(p.H(0.66f, -0.78f));
        crown.push_back(p.H(0, -0.98f));
        crown.push_back(p.H(-0.66f, -0.78f));
        p.put(paint::polygon(crown), kGold);
        if (!a.back) {
            p.put(paint::circle(p.H(0, -1.18f), p.H.k(0.075f)), hexRgb(0xd23a6a));
            p.put(paint::circle(p.H(-0.36f, -1.08f), p.H.k(0.05f)), hexRgb(0x4aa0e0));
            p.put(paint::circle(p.H(0.36f, -1.08f), p.H.k(0.05f)), hexRgb(0x4aa0e0));
        }
        break;
    }
    case 7: {
        Rgb straw = hexRgb(0xe9c98a);
        // The hat is built from below: brim, the woven rings on it, crown, ribbon, flower. The
        // crown must follow the brim to hide its middle, and the ribbon must follow the crown.
        p.put(paint::ellipse(p.H(0, -0.66f), p.H.k(1.72f), p.H.k(0.42f)), straw);
        // The rings are flattened by 0.24, close to the brim's own 0.42 / 1.72, so they look like
        // circles lying in the brim.
        for (float r : {1.2f, 1.45f})
            p.flat(paint::outline(paint::ellipse(p.H(0, -0.66f), p.H.k(r), p.H.k(r * 0.24f)), 0.35f), deep(straw, 0.25f), 0.7f);
        p.poly({p.H(-0.82f, -0.72f), p.H(-0.78f, -1.25f), p.H(-0.4f, -1.55f), p.H(0.4f, -1.55f), p.H(0.78f, -1.25f),
                p.H(0.82f, -0.72f), p.H(0, -0.6f)},
               straw);
        p.put(bandBetween(curve({p.H(-0.82f, -0.98f), p.H(0, -0.9f), p.H(0.82f, -0.98f)}),
                          curve({p.H(-0.82f, -0.74f), p.H(0, -0.62f), p.H(0.82f, -0.74f)})),
              kRed);
        if (!a.back)
            flower(p, p.H(0.6f, -0.84f), p.H.k(0.22f), kWhite, hexRgb(0xf6c244));
        break;
    }
    case 8: {
        Rgb col = hexRgb(0xb53a4e);
        p.poly({p.H(-1.0f, -0.6f), p.H(-0.9f, -1.08f), p.H(-0.2f, -1.38f), p.H(0.7f, -1.28f), p.H(1.28f, -0.86f),
                p.H(1.05f, -0.52f), p.H(0.2f, -0.66f)},
               col);
        p.line(curve({p.H(-0.92f, -0.66f), p.H(0.1f, -0.72f), p.H(1.0f, -0.6f)}), p.H.k(0.05f), deep(col, 0.25f));
        p.put(paint::capsule(p.H(-0.02f, -1.36f), p.H(0.04f, -1.48f), p.H.k(0.04f)), col);
        break;
    }
    case 9: {
        Rgb col = hexRgb(0xf2a6b8), rib = hexRgb(0xe9dcc8);
        p.poly({p.H(-1.06f, -0.38f), p.H(-1.0f, -0.95f), p.H(-0.55f, -1.35f), p.H(0, -1.45f), p.H(0.55f, -1.35f),
                p.H(1.0f, -0.95f), p.H(1.06f, -0.38f), p.H(0, -0.5f)},
               col);
        // The ribs spread downwards, from 0.2 to 0.23 per step, and their upper ends drop by 0.06
        // per step to follow the dome: the outermost starts at -1.08, the middle one at -1.32.
        // They end at -0.6, where the cuff drawn next covers them.
        for (int i = -4; i <= 4; ++i)
            p.line({p.H(float(i) * 0.2f, -1.32f + std::abs(float(i)) * 0.06f), p.H(float(i) * 0.23f, -0.6f)},
                   std::max(0.35f, p.H.k(0.012f)), deep(col, 0.2f), 0.6f);
        p.put(bandBetween(curve({p.H(-1.1f, -0.64f), p.H(0, -0.78f), p.H(1.1f, -0.64f)}),
                          curve({p.H(-1.1f, -0.32f), p.H(0, -0.44f), p.H(1.1f, -0.32f)})),
              rib);
        for (int i = -9; i <= 9; ++i)
            p.line({p.H(float(i) * 0.115f, -0.72f + std::abs(float(i)) * 0.008f),
                    p.H(float(i) * 0.118f, -0.42f + std::abs(float(i)) * 0.008f)},
                   std::max(0.3f, p.H.k(0.01f)), deep(rib, 0.2f), 0.7f);
        p.put(paint::circle(p.H(0, -1.52f), p.H.k(0.24f)), rib);
        break;
    }
    case 10: {
        Rgb col = hexRgb(0x3f6fc4);
        // The peak is queued before the crown so that the crown overlaps its upper half. The back
        // view has no peak, and shows the strap in place of the star.
        if (!a.back)
            p.put(paint::ellipse(p.H(0, -0.64f), p.H.k(0.95f), p.H.k(0.22f)), deep(col, 0.15f));
        p.poly({p.H(-1.02f, -0.6f), p.H(-0.95f, -1.1f), p.H(-0.45f, -1.42f), p.H(0.45f, -1.42f), p.H(0.95f, -1.1f),
                p.H(1.02f, -0.6f), p.H(0, -0.72f)},
               col);
        p.line(curve({p.H(0, -1.42f), p.H(0.02f, -1.0f), p.H(0, -0.72f)}), p.H.k(0.02f), kWhite, 0.8f);
        p.put(paint::circle(p.H(0, -1.42f), p.H.k(0.07f)), col);
        if (!a.back)
            p.put(paint::star(p.H(0.42f, -1.0f), p.H.k(0.16f), p.H.k(0.07f), 5, 0), kWhite);
        else
            p.put(paint::centredBox(p.H(0, -0.76f), p.H.k(0.22f), p.H.k(0.09f), p.H.k(0.05f)), pale(col, 0.2f));
        break;
    }
    case 11:
    case 12: {
        // Both pairs of ears share the hairband and the mirrored loop; just the outlines differ.
        // The pink inner ear is left out in the back view.
        bool cat = n == 11;
        Rgb fur = cat ? hexRgb(0x4a3b40) : kWhite, inner = hexRgb(0xf6a9bd);
        p.put(paint::arc(a.skull, p.H.k(1.03f), p.H.k(0.05f), 0.25f, paint::kPi - 0.25f), fur);
        for (float s : {-1.f, 1.f}) {
            if (cat) {
                p.poly({p.H(s * 0.28f, -1.02f), p.H(s * 0.6f, -1.58f), p.H(s * 0.86f, -0.72f)}, fur);
                if (!a.back)
                    p.poly({p.H(s * 0.4f, -1.0f), p.H(s * 0.6f, -1.38f), p.H(s * 0.74f, -0.84f)}, inner, {0, 0.6f, 0.5f});
            } else {
                // lean carries the sign of the ear, so both ears tilt outwards. On the positive
                // side the base spans x = 0.18 to 0.46 and the tip is at 0.3 + 0.24 = 0.54.
                float lean = s * 0.12f;
                p.poly({p.H(s * 0.18f, -1.0f), p.H(s * 0.2f + lean, -1.6f), p.H(s * 0.3f + lean * 2, -2.05f),
                        p.H(s * 0.45f + lean * 2, -1.6f), p.H(s * 0.46f, -0.98f)},
                       fur);
                if (!a.back)
                    p.poly({p.H(s * 0.26f, -1.05f), p.H(s * 0.27f + lean, -1.6f), p.H(s * 0.31f + lean * 2, -1.86f),
                            p.H(s * 0.38f + lean * 2, -1.6f), p.H(s * 0.38f, -1.05f)},
                           inner, {0, 0.6f, 0.5f});
            }
        }
        break;
    }
    case 13: {
        Shape ring = paint::outline(paint::ellipse(p.H(0, -1.42f), p.H.k(0.62f), p.H.k(0.16f)), p.H.k(0.055f));
        Look glow;
        glow.flat = true;
        glow.line = 0;
        glow.opacity = 0.35f;
        // The glow is the ring grown by 0.08 skull radii at 35% opacity. It has to be queued
        // before the ring, or it would veil the bright edge.
        p.put(paint::grow(ring, p.H.k(0.08f)), hexRgb(0xfff3a8), glow);
        p.put(ring, hexRgb(0xffd95a), {0.6f, 0.6f, 1});
        break;
    }
    case 14: {
        Rgb col = hexRgb(0x9ad0ec);
        Pt c = p.H(0.98f, 0.12f);
        // Nine overlapping discs on an upright ellipse, joined so that the ruffled outline is
        // drawn once around the whole puff. The dots are separate flat pieces on top.
        Shape puff = paint::nothing();
        for (int i = 0; i < 9; ++i) {
            float t = 2 * paint::kPi * float(i) / 9;
            puff = paint::unite(puff, paint::circle({c.x + std::cos(t) * p.H.k(0.14f), c.y + std::sin(t) * p.H.k(0.22f)}, p.H.k(0.1f)));
        }
        p.put(puff, col);
        for (int i = 0; i < 6; ++i) {
            float t = 2 * paint::kPi * float(i) / 6 + 0.4f;
            p.flat(paint::circle({c.x + std::cos(t) * p.H.k(0.15f), c.y + std::sin(t) * p.H.k(0.22f)}, p.H.k(0.03f)), kWhite, 0.9f);
        }
        break;
    }
    }
}

// Glasses frames: lens shapes at both eyes (or one), a bridge and the temples.
void glasses(Pen& p, const Shape& lensL, const Shape& lensR, Rgb frame, Rgb tint, float tintOpacity, float rim)
{
    // Pointers let the loop visit both lenses without copying the shapes. The tint goes under its
    // frame, so the rim stays opaque however strong the tint is.
    for (const Shape* s : {&lensL, &lensR}) {
        Look l;
        l.flat = true;
        l.line = 0;
        l.opacity = tintOpacity;
        p.put(*s, tint, l);
        p.put(paint::outline(*s, rim), frame, {0.6f, 0.5f, 1});
    }
    // The bridge and the two short temple ends are placed in eye units and do not depend on the
    // lens shapes. New lenses should therefore reach about x = 0.3 on the inside and 1.72 on the
    // outside, or gaps will show.
    p.line(curve({p.E(-0.3f, -0.2f), p.E(0, -0.3f), p.E(0.3f, -0.2f)}), rim * 0.9f, frame);
    for (float s : {-1.f, 1.f})
        p.line({p.E(s * 1.72f, -0.32f), p.E(s * 2.0f, -0.36f)}, rim * 0.9f, frame);
}

void glint(Pen& p, Pt c, float r)
{
    // The slant is given in screen pixels and is not mirrored with the view, in keeping with the
    // fixed light direction in render().
    p.line({{c.x - r, c.y + r * 0.4f}, {c.x + r * 0.3f, c.y - r * 0.7f}}, std::max(0.4f, r * 0.16f), kWhite, 0.85f);
}

void drawEyes(Pen& p, int n)
{
    const Anchors& a = p.a;
    p.stage = Stage::Worn;
    // The rim follows the eye distance but does not go below 0.7 pixels, so the frames stay
    // visible on a small figure.
    float rim = std::max(0.7f, p.E.k(0.06f));
    Pt L = p.E(-1, 0.05f), R = p.E(1, 0.05f);
    switch (n) {
    case 15:
        glasses(p, paint::circle(L, p.E.k(0.72f)), paint::circle(R, p.E.k(0.72f)), hexRgb(0x9a6a3a), hexRgb(0xdff0ff), 0.22f, rim);
        glint(p, p.E(-1.2f, -0.25f), p.E.k(0.25f));
        glint(p, p.E(0.8f, -0.25f), p.E.k(0.25f));
        break;
    case 16:
        glasses(p, paint::centredBox(L, p.E.k(0.78f), p.E.k(0.52f), p.E.k(0.16f)),
                paint::centredBox(R, p.E.k(0.78f), p.E.k(0.52f), p.E.k(0.16f)), kNavy, hexRgb(0xdff0ff), 0.22f, rim);
        glint(p, p.E(-1.25f, -0.15f), p.E.k(0.22f));
        glint(p, p.E(0.75f, -0.15f), p.E.k(0.22f));
        break;
    case 17:
        // The two lenses are written out as mirror images, point for point with x negated. A
        // change to one has to be repeated in the other.
        glasses(p, paint::polygon(Pen::smooth({p.E(-1.72f, -0.45f), p.E(-0.3f, -0.45f), p.E(-0.35f, 0.35f), p.E(-1.0f, 0.62f), p.E(-1.62f, 0.3f)})),
                paint::polygon(Pen::smooth({p.E(1.72f, -0.45f), p.E(0.3f, -0.45f), p.E(0.35f, 0.35f), p.E(1.0f, 0.62f), p.E(1.62f, 0.3f)})),
                kBlack, hexRgb(0x30303e), 0.88f, rim * 1.2f);
        glint(p, p.E(-1.25f, -0.1f), p.E.k(0.3f));
        glint(p, p.E(0.75f, -0.1f), p.E.k(0.3f));
        break;
    case 18:
        glasses(p, paint::heart(p.E(-1, 0.02f), p.E.k(1.5f)), paint::heart(p.E(1, 0.02f), p.E.k(1.5f)), hexRgb(0xe04a8a),
                hexRgb(0xf070a8), 0.72f, rim);
        glint(p, p.E(-1.3f, -0.2f), p.E.k(0.25f));
        glint(p, p.E(0.7f, -0.2f), p.E.k(0.25f));
        break;
    case 19: {
        // A single lens, so glasses() with its pair and bridge is not used. The chain starts at x
        // = 1.6, close to the rim, which ends at 1.0 + 0.7 times 1.2-wide trim around 1.7.
        Shape ring = paint::circle(R, p.E.k(0.7f));
        p.flat(ring, hexRgb(0xeaf4ff), 0.22f);
        p.put(paint::outline(ring, rim * 1.2f), kGold, {0.6f, 0.5f, 1});
        glint(p, p.E(0.8f, -0.2f), p.E.k(0.25f));
        chain(p, curve({p.E(1.6f, 0.4f), p.E(2.1f, 1.6f), p.E(2.25f, 3.2f)}), std::max(0.5f, p.E.k(0.04f)), kGold);
        break;
    }
    case 20: {
        // A preview bypasses the view check in drawAccessory(), so back-view anchors can still
        // arrive here. In that case nothing is queued and the result stays empty.
        if (a.back)
            break;
        p.line(curve({p.E(-1.85f, -0.85f), p.E(-1, -0.55f), p.E(0.2f, -0.75f), p.E(1.9f, -1.2f)}), p.E.k(0.05f), kBlack);
        p.put(paint::polygon(Pen::smooth({p.E(-1.75f, -0.4f), p.E(-1.0f, -0.68f), p.E(-0.25f, -0.4f), p.E(-0.3f, 0.45f),
                                          p.E(-1.0f, 0.75f), p.E(-1.65f, 0.45f)})),
              kBlack);
        p.flat(paint::outline(paint::ellipse(p.E(-1, 0.05f), p.E.k(0.5f), p.E.k(0.45f)), 0.35f), hexRgb(0x6a5a70), 0.8f);
        break;
    }
    case 21: {
        Rgb frame = hexRgb(0xe08a3a), strap = hexRgb(0x5a4a48);
        // The front view shows the strap with the goggles on it, in the Worn stage. The back view
        // switches to the Top stage and shows the strap and its buckle instead, at nearly the same
        // height on the head.
        if (!a.back) {
            p.put(bandBetween(curve({p.H(-1.04f, -0.1f), p.H(0, -0.02f), p.H(1.04f, -0.1f)}),
                              curve({p.H(-1.04f, 0.12f), p.H(0, 0.2f), p.H(1.04f, 0.12f)})),
                  strap);
            for (Pt c : {L, R}) {
                // The glass is a smaller disc over the frame's disc, 0.62 against 0.8, so the
                // difference is what appears as the rim. The frame colour shows through slightly,
                // as the glass has an opacity of 0.85.
                p.put(paint::circle(c, p.E.k(0.8f)), frame);
                p.put(paint::circle(c, p.E.k(0.62f)), hexRgb(0x7fc4e8), {0.6f, 0.8f, 1, 0.85f});
                glint(p, {c.x - p.E.k(0.2f), c.y - p.E.k(0.15f)}, p.E.k(0.28f));
            }
            p.put(paint::capsule(p.E(-0.3f, -0.05f), p.E(0.3f, -0.05f), p.E.k(0.12f)), frame);
        } else {
            p.stage = Stage::Top;
            p.put(bandBetween(curve({p.H(-1.08f, -0.08f), p.H(0, 0.0f), p.H(1.08f, -0.08f)}),
                              curve({p.H(-1.08f, 0.14f), p.H(0, 0.22f), p.H(1.08f, 0.14f)})),
                  strap);
            p.put(paint::centredBox(p.H(0, 0.11f), p.H.k(0.12f), p.H.k(0.14f), p.H.k(0.03f)), frame);
        }
        break;
    }
    case 22: {
        if (a.back)
            break;
        Rgb col = hexRgb(0x6b3f8c);
        Shape mask = paint::polygon(Pen::smooth({p.E(-2.0f, -0.9f), p.E(-0.9f, -0.7f), p.E(0, -0.35f), p.E(0.9f, -0.7f),
                                                 p.E(2.0f, -0.9f), p.E(1.8f, 0.3f), p.E(0.9f, 0.85f), p.E(0, 0.45f),
                                                 p.E(-0.9f, 0.85f), p.E(-1.8f, 0.3f)}));
        Shape holes = paint::unite(paint::ellipse(L, p.E.k(0.55f), p.E.k(0.3f)), paint::ellipse(R, p.E.k(0.55f), p.E.k(0.3f)));
        // The eye holes are cut out of the shape itself rather than painted over, so whatever lies
        // beneath the mask shows through them. The same holes then provide the gold edging, which
        // keeps the two aligned.
        p.put(paint::cut(mask, holes), col);
        p.flat(paint::outline(holes, std::max(0.4f, p.E.k(0.05f))), kGold);
        p.poly({p.E(1.8f, -0.6f), p.E(2.5f, -2.2f), p.E(2.9f, -2.6f), p.E(2.5f, -1.6f), p.E(2.0f, -0.3f)}, hexRgb(0xd84a7a));
        p.put(paint::circle(p.E(1.9f, -0.45f), p.E.k(0.16f)), kGold);
        break;
    }
    }
}

void faceMask(Pen& p, Rgb col)
{
    // Cloth first, then the folds on it, then the ear loops. The loops start and end just inside
    // the cloth's side edges, so no gap opens between them.
    p.poly({p.M(-0.78f, -0.48f), p.M(0, -0.62f), p.M(0.78f, -0.48f), p.M(0.72f, 0.05f), p.M(0.42f, 0.3f),
            p.M(0, 0.38f), p.M(-0.42f, 0.3f), p.M(-0.72f, 0.05f)},
           col);
    for (float y : {-0.28f, -0.08f, 0.12f})
        p.line(curve({p.M(-0.62f, y), p.M(0, y + 0.04f), p.M(0.62f, y)}), std::max(0.35f, p.M.k(0.012f)), deep(col, 0.18f), 0.7f);
    for (float s : {-1.f, 1.f})
        p.line(curve({p.M(s * 0.76f, -0.4f), p.M(s * 0.98f, -0.55f), p.M(s * 1.0f, -0.2f), p.M(s * 0.74f, 0.0f)}),
               std::max(0.4f, p.M.k(0.016f)), deep(col, 0.12f));
}

void drawMouth(Pen& p, int n)
{
    p.stage = Stage::Worn;
    switch (n) {
    case 23: faceMask(p, kWhite); break;
    case 24:
        faceMask(p, hexRgb(0xfbd5e2));
        for (Pt c : {p.M(-0.4f, -0.25f), p.M(0.15f, -0.38f), p.M(0.45f, 0.0f), p.M(-0.15f, 0.12f)})
            p.flat(paint::heart(c, p.M.k(0.16f)), hexRgb(0xe8507e));
        break;
    case 25: {
        p.put(paint::capsule(p.M(0.08f, 0.02f), p.M(0.72f, 0.4f), std::max(0.8f, p.M.k(0.03f))), kWhite);
        Pt c = p.M(0.86f, 0.5f);
        float r = p.M.k(0.26f);
        p.put(paint::circle(c, r), hexRgb(0xf6e37a));
        // Three arcs at 0.25, 0.5 and 0.75 of the sweet's radius, each turned a further 1.7
        // radians and 3.6 radians long. Staggered like this in alternating colours, they read as a
        // swirl.
        for (int i = 0; i < 3; ++i)
            p.flat(paint::arc(c, r * (0.25f + 0.25f * float(i)), std::max(0.5f, r * 0.09f), float(i) * 1.7f, float(i) * 1.7f + 3.6f),
                   i % 2 ? hexRgb(0x5ab8e8) : hexRgb(0xe8507e));
        glint(p, {c.x - r * 0.4f, c.y - r * 0.35f}, r * 0.3f);
        break;
    }
    case 26:
        p.put(paint::capsule(p.M(-0.12f, 0.02f), p.M(0.62f, 0.12f), std::max(0.6f, p.M.k(0.02f))), hexRgb(0x5a9a4a));
        leaf(p, p.M(0.35f, 0.1f), p.M(0.5f, 0.34f), 0.3f);
        rose(p, p.M(0.8f, 0.08f), p.M.k(0.2f), kRed);
        break;
    case 27:
        // On the figure this is one small dot beside the mouth. The preview puts the dot in the
        // middle of a white disc and adds two more, since a lone dot would hardly be seen. The
        // 1.1-pixel floor serves the same purpose on a small figure.
        if (p.preview)
            p.put(paint::circle(p.M(0, 0), p.M.k(0.3f)), kWhite, {0.8f, 0.6f, 1});
        p.put(paint::circle(p.preview ? p.M(0, 0) : p.M(0.48f, -0.12f), std::max(1.1f, p.M.k(0.035f))), hexRgb(0x3a2a2a), {0, 0.3f, 0});
        if (p.preview)
            for (float s : {-1.f, 1.f})
                p.put(paint::circle(p.M(s * 0.15f, s * 0.12f), std::max(0.9f, p.M.k(0.028f))), hexRgb(0x3a2a2a), {0, 0.3f, 0});
        break;
    case 28:
        p.put(paint::star(p.M(-0.55f, -0.52f), p.M.k(0.14f), p.M.k(0.06f), 5, -0.2f), hexRgb(0xf6c244), {0.6f, 0.6f, 1});
        p.put(paint::heart(p.M(-0.35f, -0.3f), p.M.k(0.16f)), hexRgb(0xf070a8), {0.6f, 0.6f, 1});
        p.put(paint::star(p.M(-0.66f, -0.25f), p.M.k(0.07f), p.M.k(0.03f), 4, 0), hexRgb(0x8ad0f0), {0, 0.4f, 1});
        break;
    }
}

void drawNeck(Pen& p, int n)
{
    const Anchors& a = p.a;
    p.stage = Stage::Worn;
    // A line across the neck, ending slightly beyond its edges at 1.04 and sagging by dip in the
    // middle. around(-1.35f, 0.2f) has its ends at -1.35 and its centre at -1.15. Two calls with
    // the same dip give bandBetween() a strap of even height.
    auto around = [&](float y, float dip) {
        return curve({p.N(-1.04f, y), p.N(-0.6f, y + dip * 0.7f), p.N(0, y + dip), p.N(0.6f, y + dip * 0.7f), p.N(1.04f, y)});
    };
    switch (n) {
    case 29:
        p.put(bandBetween(around(-1.35f, 0.2f), around(-1.05f, 0.2f)), kBlack);
        p.line(around(-1.3f, 0.2f), std::max(0.3f, p.N.k(0.02f)), hexRgb(0x6a5a78), 0.6f);
        if (!a.back)
            p.put(paint::heart(p.N(0, -0.72f), p.N.k(0.4f)), hexRgb(0xc83a5a));
        break;
    case 30:
        // The gap is a little less than a bead's diameter, 0.21 against 0.22 and at the floors 2.0
        // against 2.2, so neighbouring beads touch at either size. The back view follows a short
        // line across the neck instead of the long loop.
        beads(p, a.back ? around(-0.75f, 0.15f) : curve({p.N(-1.3f, -0.3f), p.N(-0.9f, 1.2f), p.N(0, 1.8f), p.N(0.9f, 1.2f), p.N(1.3f, -0.3f)}, 12),
              std::max(1.1f, p.N.k(0.11f)), std::max(2.0f, p.N.k(0.21f)), hexRgb(0xf4efe8), {0.5f, 0.7f, 1.2f});
        break;
    case 31:
    case 32: {
        // Both pendants share one chain, whose lowest point is (0, 1.75). The pendants are placed
        // around that point, so moving it means moving them too.
        chain(p, curve({p.N(-1.15f, -0.4f), p.N(-0.7f, 1.1f), p.N(0, 1.75f), p.N(0.7f, 1.1f), p.N(1.15f, -0.4f)}, 12),
              std::max(0.45f, p.N.k(0.035f)), n == 31 ? kGold : kSilver);
        if (n == 31) {
            p.put(paint::heart(p.N(0, 2.15f), p.N.k(0.75f)), hexRgb(0xe8507e));
            p.put(paint::circle(p.N(0, 1.75f), p.N.k(0.08f)), kGold);
        } else {
            // The two bars are united first, so no outline crosses the middle of the cross. The
            // gem is centred at 2.15, the height of the crossbar.
            p.put(paint::unite(paint::centredBox(p.N(0, 2.45f), p.N.k(0.1f), p.N.k(0.62f), p.N.k(0.04f)),
                               paint::centredBox(p.N(0, 2.15f), p.N.k(0.38f), p.N.k(0.1f), p.N.k(0.04f))),
                  kSilver);
            p.put(paint::circle(p.N(0, 2.15f), p.N.k(0.08f)), hexRgb(0x8a4ad0));
        }
        break;
    }
    case 33: {
        Rgb col = hexRgb(0x74b4e4);
        p.put(bandBetween(around(-0.95f, 0.55f), around(-0.45f, 0.55f)), col);
        if (!a.back) {
            // Two tails, then the knot, which hides their upper ends. The back view has the
            // pointed corner of the cloth in place of tails and knot.
            p.poly({p.N(0.5f, 0.0f), p.N(0.9f, 1.6f), p.N(0.4f, 1.5f), p.N(0.25f, 0.1f)}, deep(col, 0.1f));
            p.poly({p.N(0.3f, 0.0f), p.N(-0.1f, 1.7f), p.N(0.3f, 1.8f), p.N(0.6f, 0.1f)}, col);
            p.put(paint::circle(p.N(0.42f, 0.0f), p.N.k(0.26f)), col);
        } else {
            p.poly({p.N(-0.6f, -0.4f), p.N(0.6f, -0.4f), p.N(0, 1.2f)}, col);
        }
        for (Pt c : {p.N(-0.5f, -0.45f), p.N(0.5f, -0.45f), p.N(0.55f, 0.9f), p.N(0.15f, 1.2f), p.N(0, -0.2f)})
            p.flat(paint::circle(c, std::max(0.6f, p.N.k(0.07f))), kWhite, 0.9f);
        break;
    }
    case 34: {
        Rgb col = hexRgb(0xd8485a), band = hexRgb(0xf6e6d0);
        p.put(bandBetween(curve({p.N(-1.9f, -0.6f), p.N(0, -0.9f), p.N(1.9f, -0.6f)}),
                          curve({p.N(-2.3f, 0.7f), p.N(0, 1.0f), p.N(2.3f, 0.7f)})),
              col);
        if (!a.back)
            p.put(paint::polygon(Pen::smooth({p.N(-0.9f, 0.4f), p.N(-0.2f, 0.6f), p.N(-0.1f, 4.2f), p.N(-1.1f, 4.2f)})), col);
        // The stripes follow the wrap, and come after the hanging end so that they lie over its
        // top. That end and its fringe are drawn in the front view only.
        for (float y : {-0.3f, 0.3f})
            p.line(curve({p.N(-2.0f, y + 0.1f), p.N(0, y - 0.15f), p.N(2.0f, y + 0.1f)}), p.N.k(0.1f), band, 0.9f);
        if (!a.back) {
            p.line({p.N(-1.02f, 3.2f), p.N(-0.12f, 3.2f)}, p.N.k(0.1f), band);
            // Six threads 0.18 apart, from x = -1.05 to -0.15, which spans the lower edge of the
            // hanging end between -1.1 and -0.1.
            for (int i = 0; i < 6; ++i)
                p.line({p.N(-1.05f + float(i) * 0.18f, 4.2f), p.N(-1.05f + float(i) * 0.18f, 4.55f)}, std::max(0.5f, p.N.k(0.04f)), col);
        }
        break;
    }
    case 35: bow(p, p.N(0, -0.05f), p.N.k(0.85f), kRed, false); break;
    case 36: {
        Rgb col = kNavy;
        p.poly({p.N(-0.3f, -0.3f), p.N(0.3f, -0.3f), p.N(0.2f, 0.45f), p.N(-0.2f, 0.45f)}, col);
        // A plain polygon keeps the point of the tie sharp at (0, 5.0). Its top edge starts at
        // 0.42, slightly inside the knot, which ends at 0.45, so no gap opens between them.
        p.put(paint::polygon({p.N(-0.2f, 0.42f), p.N(0.2f, 0.42f), p.N(0.52f, 4.4f), p.N(0, 5.0f), p.N(-0.52f, 4.4f)}), col);
        for (float y : {1.2f, 2.2f, 3.2f})
            p.line({p.N(-0.3f, y), p.N(0.38f, y - 0.5f)}, p.N.k(0.08f), hexRgb(0xd04a5a), 0.95f);
        break;
    }
    case 37:
        p.put(bandBetween(around(-1.3f, 0.25f), around(-0.95f, 0.25f)), kRed);
        if (!a.back) {
            p.put(paint::circle(p.N(0, -0.45f), p.N.k(0.34f)), kGold);
            p.line({p.N(-0.22f, -0.43f), p.N(0.22f, -0.43f)}, std::max(0.4f, p.N.k(0.03f)), deep(kGold, 0.5f));
            p.put(paint::circle(p.N(0, -0.28f), std::max(0.6f, p.N.k(0.06f))), deep(kGold, 0.6f), {0, 0, 0});
        }
        break;
    case 38: {
        const Rgb colours[] = {hexRgb(0xf47aa0), hexRgb(0xf6d04a), hexRgb(0xf4956a), kWhite, hexRgb(0xc88ae8)};
        std::vector<Pt> path = a.back ? curve({p.N(-1.6f, -0.6f), p.N(0, -0.35f), p.N(1.6f, -0.6f)})
                                      : curve({p.N(-1.7f, -0.5f), p.N(-1.3f, 1.8f), p.N(0, 3.0f), p.N(1.3f, 1.8f), p.N(1.7f, -0.5f)}, 12);
        int i = 0;
        // Blossoms sit half a neck unit apart with a radius of 0.42, so they overlap into a closed
        // garland. The counter picks one of the five colours in turn and rotates each blossom by a
        // further 0.7 radians, so neighbours do not look identical.
        for (const paint::Station& s : paint::stations(path, std::max(3.0f, p.N.k(0.5f))))
            {
            flower(p, s.at, p.N.k(0.42f), colours[i % 5], hexRgb(0xf6e08a), 5, float(i) * 0.7f);
            ++i;
        }
        break;
    }
    }
}

// Draws 39 to 46. accessoryShowsFrom() turns these down for the back view, so there are no back
// variants here.
void drawChest(Pen& p, int n)
{
    p.stage = Stage::Worn;
    switch (n) {
    case 39:
        p.put(paint::ellipse(p.C(0.42f, -0.3f), p.C.k(0.1f), p.C.k(0.13f)), kGold);
        p.put(paint::ellipse(p.C(0.42f, -0.3f), p.C.k(0.075f), p.C.k(0.1f)), hexRgb(0x8ab8e0));
        p.flat(paint::heart(p.C(0.42f, -0.3f), p.C.k(0.09f)), kWhite, 0.9f);
        break;
    case 40:
        leaf(p, p.C(0.42f, -0.3f), p.C(0.62f, -0.5f), 0.3f);
        leaf(p, p.C(0.42f, -0.3f), p.C(0.2f, -0.45f), 0.3f);
        p.poly({p.C(0.38f, -0.22f), p.C(0.3f, 0.05f), p.C(0.36f, 0.02f), p.C(0.43f, -0.2f)}, kWhite);
        p.poly({p.C(0.46f, -0.22f), p.C(0.56f, 0.06f), p.C(0.5f, 0.04f), p.C(0.4f, -0.2f)}, kWhite);
        rose(p, p.C(0.42f, -0.3f), p.C.k(0.13f), hexRgb(0xe85a7a));
        break;
    case 41:
        p.put(paint::centredBox(p.C(0.45f, -0.28f), p.C.k(0.16f), p.C.k(0.075f), p.C.k(0.02f)), kWhite);
        p.flat(paint::centredBox(p.C(0.45f, -0.33f), p.C.k(0.15f), p.C.k(0.02f), 0), hexRgb(0x5a8ad8));
        p.line({p.C(0.35f, -0.27f), p.C(0.55f, -0.27f)}, std::max(0.5f, p.C.k(0.01f)), hexRgb(0x505060));
        p.line({p.C(0.35f, -0.23f), p.C(0.5f, -0.23f)}, std::max(0.5f, p.C.k(0.01f)), hexRgb(0x808090));
        break;
    // Placed and sized by the neck frame although it belongs to the chest group, so it follows the
    // collar rather than the width of the chest.
    case 42: bow(p, p.N(0, 1.35f), p.N.k(1.3f), kRed, true); break;
    case 43:
        // Chain, case, dial and then hands, each over the one before. The winding knob comes last
        // and covers the top of the case.
        chain(p, sag(p.C(0.08f, -0.42f), p.C(0.4f, -0.18f), p.C.k(0.06f)), std::max(0.45f, p.C.k(0.008f)), kGold);
        p.put(paint::circle(p.C(0.42f, -0.08f), p.C.k(0.11f)), kGold);
        p.put(paint::circle(p.C(0.42f, -0.08f), p.C.k(0.085f)), kWhite, {0.5f, 0.4f, 0.5f});
        p.line({p.C(0.42f, -0.08f), p.C(0.42f, -0.15f)}, std::max(0.4f, p.C.k(0.008f)), kBlack);
        p.line({p.C(0.42f, -0.08f), p.C(0.47f, -0.06f)}, std::max(0.4f, p.C.k(0.008f)), kBlack);
        p.put(paint::circle(p.C(0.42f, -0.21f), p.C.k(0.025f)), kGold);
        break;
    case 44:
        p.put(paint::polygon({p.C(-0.52f, -0.52f), p.C(-0.36f, -0.52f), p.C(-0.36f, -0.3f), p.C(-0.44f, -0.26f), p.C(-0.52f, -0.3f)}), hexRgb(0x3a5ab8));
        p.flat(paint::centredBox(p.C(-0.44f, -0.41f), p.C.k(0.025f), p.C.k(0.11f), 0), kRed);
        p.put(paint::star(p.C(-0.44f, -0.18f), p.C.k(0.1f), p.C.k(0.045f), 8, 0), kGold);
        p.put(paint::circle(p.C(-0.44f, -0.18f), p.C.k(0.04f)), kRed);
        break;
    case 45:
        p.put(paint::circle(p.C(0.36f, -0.34f), p.C.k(0.07f)), hexRgb(0x5ab8e8));
        p.flat(paint::star(p.C(0.36f, -0.34f), p.C.k(0.045f), p.C.k(0.02f), 5, 0), kWhite);
        p.put(paint::circle(p.C(0.52f, -0.2f), p.C.k(0.065f)), hexRgb(0xf6c244));
        p.flat(paint::heart(p.C(0.52f, -0.2f), p.C.k(0.07f)), hexRgb(0xe8507e));
        break;
    case 46: {
        Shape h = paint::heart(p.C(-0.42f, -0.28f), p.C.k(0.24f));
        p.put(h, hexRgb(0xe8507e));
        // Growing by a negative amount shrinks the heart, and the outline of that becomes an inner
        // line. It lies at least 1.2 pixels inside the edge: a chest unit of 50 would give 0.9 and
        // is raised to 1.2, while 100 gives 1.8.
        p.flat(paint::outline(paint::grow(h, -std::max(1.2f, p.C.k(0.018f))), std::max(0.3f, p.C.k(0.005f))), kWhite, 0.85f);
        break;
    }
    }
}

void drawHip(Pen& p, int n)
{
    const Anchors& a = p.a;
    p.stage = Stage::Worn;
    // A line across the waist that reaches 6% beyond it at both ends and dips by dip in the
    // middle. Pairs of these lines form the belts and sashes below.
    auto across = [&](float y, float dip) { return curve({p.W(-1.06f, y), p.W(0, y + dip), p.W(1.06f, y)}); };
    switch (n) {
    case 47:
        p.put(bandBetween(across(-0.06f, 0.04f), across(0.1f, 0.04f)), kBrown);
        // There is no loop at x = 0, because the buckle sits there in the front view.
        for (float x : {-0.8f, -0.4f, 0.4f, 0.8f})
            p.flat(paint::centredBox(p.W(x, 0.06f), p.W.k(0.03f), p.W.k(0.08f), 0), deep(kBrown, 0.25f));
        if (!a.back) {
            p.put(paint::outline(paint::centredBox(p.W(0, 0.06f), p.W.k(0.11f), p.W.k(0.1f), p.W.k(0.02f)), p.W.k(0.025f)), kGold);
            p.line({p.W(-0.02f, 0.06f), p.W(0.1f, 0.06f)}, p.W.k(0.015f), kGold);
        }
        break;
    case 48:
        p.put(bandBetween(across(-0.2f, 0.03f), across(0.16f, 0.05f)), kBlack);
        p.flat(paint::outline(bandBetween(across(-0.16f, 0.03f), across(0.12f, 0.05f)), std::max(0.3f, p.W.k(0.006f))), hexRgb(0x8a7a90), 0.8f);
        if (!a.back)
            for (float x : {-0.35f, 0.35f})
                p.put(paint::outline(paint::centredBox(p.W(x, 0.0f), p.W.k(0.08f), p.W.k(0.1f), p.W.k(0.02f)), p.W.k(0.022f)), kSilver);
        break;
    case 49:
        p.put(bandBetween(across(-0.08f, 0.04f), across(0.1f, 0.04f)), hexRgb(0xf4a6c0));
        if (!a.back)
            bow(p, p.W(0, 0.03f), p.W.k(0.3f), hexRgb(0xf4a6c0), true);
        break;
    case 50: {
        Rgb col = hexRgb(0xa07048);
        p.line(across(0.0f, 0.04f), std::max(0.7f, p.W.k(0.025f)), deep(col, 0.2f));
        Pt c = p.W(-0.92f, 0.34f);
        p.put(paint::centredBox(c, p.W.k(0.2f), p.W.k(0.22f), p.W.k(0.07f)), col);
        p.put(paint::polygon(Pen::smooth({p.W(-1.12f, 0.14f), p.W(-0.72f, 0.14f), p.W(-0.74f, 0.3f), p.W(-0.92f, 0.36f), p.W(-1.1f, 0.3f)})),
              deep(col, 0.12f));
        p.put(paint::circle(p.W(-0.92f, 0.33f), p.W.k(0.035f)), kGold);
        break;
    }
    case 51: {
        // The links follow this path. In the front view a second swag is appended that begins
        // where the first one ends, at (1.12, 0.28), so the row of links carries on without a
        // jump.
        std::vector<Pt> path = curve({p.W(-1.12f, 0.28f), p.W(0, 0.42f), p.W(1.12f, 0.28f)});
        if (!a.back)
            append(path, curve({p.W(1.12f, 0.28f), p.W(0.85f, 0.7f), p.W(0.55f, 0.4f)}));
        for (const paint::Station& s : paint::stations(path, std::max(2.5f, p.W.k(0.06f))))
            p.put(paint::outline(paint::ellipse(s.at, std::max(1.2f, p.W.k(0.035f)), std::max(0.9f, p.W.k(0.024f))), std::max(0.45f, p.W.k(0.01f))),
                  kGold, {0.5f, 0.5f, 1});
        break;
    }
    case 52:
    case 53: {
        bool cat = n == 52;
        // The tail grows from the back: seen from the front it belongs behind the figure, seen
        // from behind it lies on top of her. The two spines differ as well, since the root is at
        // the centre in the back view only.
        p.stage = a.back ? Stage::Worn : Stage::Behind;
        std::vector<Pt> spine = a.back ? curve({p.W(0, 0.9f), p.W(-0.5f, 1.3f), p.W(-1.4f, 1.25f), p.W(-1.85f, 0.6f), p.W(-1.7f, -0.1f)})
                                       : curve({p.W(-0.3f, 0.95f), p.W(-1.1f, 1.4f), p.W(-1.7f, 1.1f), p.W(-1.95f, 0.5f), p.W(-1.75f, -0.15f)});
        if (cat) {
            // The width falls evenly along the spine, from 0.12 waist units at the root (t = 0) to
            // 0.09 at the tip (t = 1).
            p.put(paint::polygon(ribbon(spine, [&](float t) { return p.W.k(0.1f) * (1 - 0.3f * t) + p.W.k(0.02f); })), hexRgb(0x3e3438));
        } else {
            // The width swells and then levels off. At t = 0 it is 0.12 waist units, at t = 0.5
            // the sine peaks and it is 0.44, and from t = 0.8 on the clamp holds it at about 0.31.
            Contour body = ribbon(spine, [&](float t) { return p.W.k(0.12f + 0.32f * std::sin(std::min(t * 1.25f, 1.f) * paint::kPi * 0.8f)); });
            p.put(paint::polygon(body), hexRgb(0xe88a3a));
            // The white tip reuses the last 22% of the same spine, so it follows the body's bend
            // whatever the view.
            std::vector<Pt> tip = portion(spine, 0.78f, 1.0f);
            p.put(paint::polygon(ribbon(tip, [&](float t) { return p.W.k(0.3f) * (1 - t) + p.W.k(0.03f); })), kWhite, {1, 0.6f, 1});
            for (float t : {0.35f, 0.5f, 0.65f})
                p.line(portion(spine, t, t + 0.1f), std::max(0.4f, p.W.k(0.012f)), deep(hexRgb(0xe88a3a), 0.3f), 0.6f);
        }
        break;
    }
    case 54: {
        Rgb col = hexRgb(0x8a6ad0);
        p.put(bandBetween(across(-0.1f, 0.04f), across(0.12f, 0.04f)), col);
        if (!a.back)
            bow(p, p.W(0.72f, 0.04f), p.W.k(0.38f), col, true, 0.1f);
        else
            bow(p, p.W(0, 0.04f), p.W.k(0.42f), col, true, 0.1f);
        break;
    }
    }
}

// The wings of the back, wing s (-1 her right, +1 her left).
void wings(Pen& p, bool angel)
{
    const Anchors& a = p.a;
    p.stage = a.back ? Stage::Worn : Stage::Behind;
    float S = a.shoulderW;
    for (float s : {-1.f, 1.f}) {
        // Mirrors the wing with s and measures from the centre at shoulder height in units of the
        // shoulder width, so positive x always points outwards for the wing being drawn.
        auto at = [&](float x, float y) { return Pt{a.centre + a.side * s * x * S, a.shoulderY + y * S}; };
        if (angel) {
            for (int row = 0; row < 3; ++row)
                for (int i = 0; i < 6; ++i) {
                    float t = float(i) / 5;
                    // Feathers shorten along the row and from row to row: the first of row 0 has
                    // length 1.2, the last of row 2 has 0.64 * 0.65, about 0.42. Lower rows are
                    // queued later and lie over the upper ones, which gives the layered look.
                    float len = (1.2f - 0.28f * float(row)) * (1.0f - 0.35f * t);
                    Pt root = at(0.35f + 0.55f * t, 0.3f - 0.25f * t + 0.18f * float(row));
                    // The feathers fan out from steeply upwards at -1.2 radians to almost level at
                    // 0.1. Negative angles point up because y grows downwards.
                    float ang = -1.2f + 1.3f * t;
                    Pt tip{root.x + a.side * s * std::cos(ang) * len * S, root.y + std::sin(ang) * len * S};
                    // The added 0.5 pixel keeps a feather from vanishing at its root, where the
                    // sine is 0, and on small figures.
                    p.put(paint::polygon(ribbon({root, lerpPt(root, tip, 0.5f), tip},
                                                [&](float u) { return S * 0.085f * std::sin(std::min(u * 1.15f, 1.f) * paint::kPi * 0.85f) + 0.5f; })),
                          row == 2 ? kWhite : hexRgb(0xf1eef6), {0.8f, 0.8f, 1});
                }
        } else {
            Rgb col = hexRgb(0x4a2f5e);
            // The corners are left unsmoothed to keep the scalloped edge pointed. The ribs start
            // at its second point and run to three points of the lower edge, so they have to be
            // changed along with the outline.
            std::vector<Pt> edge = {at(0.3f, 0.2f), at(0.7f, -0.45f), at(1.3f, -0.7f), at(1.25f, -0.2f), at(1.05f, 0.0f),
                                    at(1.05f, 0.25f), at(0.8f, 0.3f), at(0.7f, 0.55f), at(0.4f, 0.45f)};
            p.put(paint::polygon(edge), col);
            for (Pt q : {at(1.25f, -0.2f), at(1.05f, 0.25f), at(0.7f, 0.55f)})
                p.line({at(0.7f, -0.45f), q}, std::max(0.5f, S * 0.015f), pale(col, 0.25f), 0.8f);
        }
    }
}

void drawOther(Pen& p, int n)
{
    const Anchors& a = p.a;
    p.stage = Stage::Worn;
    switch (n) {
    case 55: {
        // The canopy is 8 wrist units outwards and 24 above the hand. Stick and canopy go behind
        // the figure in the front view and on top in the back view; the stage is changed again
        // before the handle, which in front lies over the figure.
        Pt canopy = p.G(0, 8, -24), hand = p.G(0, 0, 0);
        Rgb lace = kWhite, trim = hexRgb(0xf09ab8);
        p.stage = a.back ? Stage::Top : Stage::Behind;
        p.line({hand, canopy}, std::max(0.6f, p.g(0.16f)), hexRgb(0xa0785a));
        Shape dome = paint::nothing();
        for (int i = 0; i < 8; ++i) {
            float t = 2 * paint::kPi * float(i) / 8;
            // Eight discs on a flattened ellipse make the scalloped edge, and the solid ellipse
            // added afterwards fills the middle. Uniting them gives the canopy a single outline.
            dome = paint::unite(dome, paint::circle({canopy.x + std::cos(t) * p.g(6.0f), canopy.y + std::sin(t) * p.g(6.0f) * 0.55f},
                                                    p.g(1.9f)));
        }
        dome = paint::unite(dome, paint::ellipse(canopy, p.g(6.2f), p.g(3.6f)));
        p.put(dome, lace);
        p.flat(paint::outline(paint::ellipse(canopy, p.g(6.6f), p.g(3.9f)), std::max(0.5f, p.g(0.12f))), trim, 0.9f);
        for (int i = 0; i < 8; ++i) {
            float t = 2 * paint::kPi * float(i) / 8;
            p.line({canopy, {canopy.x + std::cos(t) * p.g(6.4f), canopy.y + std::sin(t) * p.g(3.7f)}}, std::max(0.35f, p.g(0.06f)),
                   deep(lace, 0.15f), 0.8f);
        }
        p.put(paint::circle(canopy, p.g(0.35f)), trim);
        p.stage = a.back ? Stage::Top : Stage::Worn;
        p.put(paint::capsule(p.G(0, 0.1f, -1.2f), p.G(0, -0.1f, 1.2f), p.g(0.38f)), hexRgb(0xa0785a));
        break;
    }
    case 56: {
        Pt top = p.G(1, 0.4f, -4.2f);
        p.poly({p.G(1, -2.2f, -3.6f), p.G(1, 2.8f, -3.4f), p.G(1, 0.5f, 2.8f), p.G(1, -0.2f, 2.8f)}, hexRgb(0xf6d0dc));
        const Rgb colours[] = {hexRgb(0xf26a8a), kWhite, hexRgb(0xf6c84a), hexRgb(0xf59ab8), hexRgb(0xe85a7a)};
        // These are offsets in wrist units, not pixels; G() converts them for hand 1.
        const Pt spots[] = {{-1.5f, -4.6f}, {0.3f, -5.4f}, {1.9f, -4.5f}, {-0.4f, -3.7f}, {1.2f, -3.4f}};
        for (int i = 0; i < 5; ++i) {
            Pt c = p.G(1, spots[i].x, spots[i].y);
            // Odd entries become flowers and even ones roses, in the order listed, so later blooms
            // overlap earlier ones. The paper wrap was queued before them and stays underneath.
            if (i % 2)
                flower(p, c, p.g(1.3f), colours[i], hexRgb(0xf6e08a), 5, float(i));
            else
                rose(p, c, p.g(1.15f), colours[i]);
        }
        leaf(p, top, p.G(1, 3.5f, -6.0f), 0.25f);
        bow(p, p.G(1, 0.2f, -0.6f), p.g(1.1f), hexRgb(0xe8507e), true);
        break;
    }
    case 57: {
        Rgb fur = hexRgb(0xc89060), light = hexRgb(0xecc89a);
        Pt head = p.G(0, 0.6f, 3.6f), body = p.G(0, 0.8f, 7.6f);
        // The order builds the toy from back to front: the ears and the raised arm precede the
        // head, so the head covers where they join, and the face and bow follow it. The arm starts
        // at the grip, so the toy hangs from the hand.
        p.put(paint::ellipse(body, p.g(2.6f), p.g(3.0f)), fur);
        p.put(paint::ellipse({body.x, body.y + p.g(0.5f)}, p.g(1.5f), p.g(1.8f)), light, {0, 0.5f, 0.5f});
        for (float s : {-1.f, 1.f}) {
            p.put(paint::circle({body.x + s * p.g(1.6f), body.y + p.g(2.6f)}, p.g(1.0f)), fur);
            p.put(paint::circle({head.x + s * p.g(1.9f), head.y - p.g(1.9f)}, p.g(0.9f)), fur);
        }
        p.put(paint::capsule(p.G(0, 0, 0.3f), {head.x, head.y - p.g(1)}, p.g(0.8f)), fur);
        p.put(paint::circle(head, p.g(2.5f)), fur);
        p.put(paint::ellipse({head.x, head.y + p.g(0.8f)}, p.g(1.1f), p.g(0.8f)), light, {0.5f, 0.5f, 0.5f});
        for (float s : {-1.f, 1.f})
            p.put(paint::circle({head.x + s * p.g(0.95f), head.y - p.g(0.3f)}, std::max(0.8f, p.g(0.28f))), kBlack, {0, 0, 1});
        p.put(paint::ellipse({head.x, head.y + p.g(0.5f)}, std::max(0.8f, p.g(0.35f)), std::max(0.6f, p.g(0.25f))), kBlack, {0, 0, 0});
        bow(p, {head.x, head.y + p.g(2.3f)}, p.g(1.0f), kRed, false);
        break;
    }
    case 58: {
        Rgb col = hexRgb(0xc04a70);
        p.flat(paint::arc(p.G(1, 0, 1.6f), p.g(1.7f), std::max(0.6f, p.g(0.16f)), 0.1f, paint::kPi - 0.1f), deep(col, 0.25f));
        // The body covers the lower ends of the handle, then the flap covers the upper body, and
        // the clasp sits on the flap.
        p.poly({p.G(1, -3.0f, 1.8f), p.G(1, 3.0f, 1.8f), p.G(1, 3.6f, 6.0f), p.G(1, -3.6f, 6.0f)}, col);
        p.poly({p.G(1, -3.0f, 1.8f), p.G(1, 3.0f, 1.8f), p.G(1, 2.9f, 3.4f), p.G(1, 0, 4.0f), p.G(1, -2.9f, 3.4f)}, deep(col, 0.1f));
        p.put(paint::circle(p.G(1, 0, 3.8f), p.g(0.45f)), kGold);
        break;
    }
    case 59: {
        Rgb col = hexRgb(0x6ab4a0);
        // The strap runs from one shoulder to the opposite hip. With centre 100, side 1, shoulderW
        // 40 and hipW 30 it starts at x = 78 and the bag hangs at x = 128.5. It ends 0.2 hip
        // widths above the bag's centre, inside the bag's radius of 0.24, so the bag covers its
        // end.
        Pt from = {a.centre - a.side * a.shoulderW * 0.55f, a.shoulderY - a.neckW * 0.1f};
        Pt bag = {a.centre + a.side * a.hipW * 0.95f, a.hip.y};
        p.line({from, {bag.x, bag.y - a.hipW * 0.2f}}, std::max(0.7f, a.neckW * 0.1f), deep(col, 0.3f));
        p.put(paint::circle(bag, a.hipW * 0.24f), col);
        p.put(paint::polygon(Pen::smooth({{bag.x - a.hipW * 0.24f, bag.y - a.hipW * 0.02f}, {bag.x, bag.y - a.hipW * 0.2f},
                                          {bag.x + a.hipW * 0.24f, bag.y - a.hipW * 0.02f}, {bag.x, bag.y + a.hipW * 0.1f}})),
              deep(col, 0.12f));
        p.put(paint::heart({bag.x, bag.y + a.hipW * 0.1f}, a.hipW * 0.1f), kWhite, {0, 0.3f, 1});
        break;
    }
    case 60:
    case 61:
    case 62:
        for (int i = 0; i < 2; ++i) {
            // 60 is drawn on wrist 1 alone, 61 on wrist 0 alone, and 62 on both.
            if ((n == 60 && i == 0) || (n == 61 && i == 1))
                continue;
            // across is the forearm direction turned by a right angle. at(u, v) then measures
            // along and across the arm in wrist units, so the pieces turn with the arm. Positive u
            // leads over the hand. The direction is not normalised here, so its length scales the
            // drawing.
            Pt w = a.wrist[i], d = a.forearm[i], across{-d.y, d.x};
            auto at = [&](float u, float v) { return Pt{w.x + (d.x * u + across.x * v) * a.wristW, w.y + (d.y * u + across.y * v) * a.wristW}; };
            if (n == 60) {
                p.put(paint::polygon({at(-1.05f, -1.1f), at(-1.05f, 1.1f), at(-0.45f, 1.1f), at(-0.45f, -1.1f)}), kBrown);
                p.put(paint::circle(at(-0.75f, 0), a.wristW * 0.55f), kGold);
                p.put(paint::circle(at(-0.75f, 0), a.wristW * 0.42f), kWhite, {0.4f, 0.4f, 0.5f});
                p.line({at(-0.75f, 0), at(-0.98f, 0)}, std::max(0.35f, a.wristW * 0.04f), kBlack);
            } else if (n == 61) {
                const Rgb colours[] = {hexRgb(0xf47aa0), hexRgb(0x7ac8f0), hexRgb(0xf6d04a), kWhite};
                // Six beads with v from -1.05 to 1.05 in steps of 0.42 span the wrist, and every
                // second one is shifted by 0.08 along the arm so that the row looks loose.
                for (int k = 0; k < 6; ++k)
                    p.put(paint::circle(at(-0.7f + 0.08f * float(k % 2), -1.05f + 0.42f * float(k)), a.wristW * 0.24f), colours[k % 4],
                          {0.5f, 0.6f, 1.2f});
            } else {
                Look lace;
                // On the figure the glove is just a wide four-sided shape over the hand; clipping
                // to the skin gives it the outline of the fingers. Without clip it would appear as
                // a slab.
                lace.clip = true;
                lace.opacity = 0.9f;
                if (p.preview) // a glove laid flat: the hand's outline in lace
                    p.poly({at(-0.8f, -1.3f), at(-0.8f, 1.3f), at(1.6f, 1.6f), at(2.8f, 1.1f), at(3.1f, 0), at(2.8f, -1.1f),
                            at(1.6f, -1.7f), at(1.2f, -2.3f), at(0.5f, -1.6f)},
                           kWhite, lace);
                else
                    p.put(paint::polygon({at(-0.8f, -1.6f), at(-0.8f, 1.6f), at(3.6f, 2.4f), at(3.6f, -2.4f)}), kWhite, lace);
                for (int k = 0; k < 7; ++k)
                    p.put(paint::circle(at(-0.85f, -1.2f + 0.4f * float(k)), a.wristW * 0.26f), kWhite, {0.5f, 0.5f, 0.5f});
                for (int k = 0; k < 4; ++k)
                    p.flat(paint::circle(at(0.7f + 0.8f * float(k % 2), -0.6f + 0.55f * float(k)), a.wristW * 0.17f), hexRgb(0xd8d0d8), 0.8f);
            }
        }
        break;
    case 63: wings(p, true); break;
    case 64: wings(p, false); break;
    case 65: {
        Pt tip = p.G(0, 2.4f, -9.5f);
        p.put(paint::capsule(p.G(0, -0.3f, 1.6f), tip, std::max(0.7f, p.g(0.22f))), hexRgb(0xf4a6c8));
        // The larger star covers the end of the stick, and the small white one has the same centre
        // and rotation, so its points line up with it.
        p.put(paint::star(tip, p.g(2.1f), p.g(0.95f), 5, 0.15f), hexRgb(0xf6d04a));
        p.put(paint::star(tip, p.g(0.8f), p.g(0.38f), 5, 0.15f), kWhite, {0, 0.3f, 1});
        bow(p, p.G(0, 2.0f, -7.6f), p.g(0.8f), hexRgb(0x8ad0f0), true);
        break;
    }
    case 66: {
        Pt head = p.G(1, -0.8f, -3.8f);
        p.put(paint::capsule(p.G(1, 0.2f, 1.4f), head, p.g(0.42f)), kBlack);
        p.put(paint::circle(head, p.g(1.05f)), kSilver);
        // Three lines at -0.4, 0 and 0.4 wrist units suggest the mesh of the head; they are pixel
        // offsets from the head and need no mirroring.
        for (int k = -1; k <= 1; ++k)
            p.line({{head.x - p.g(0.9f), head.y + float(k) * p.g(0.4f)}, {head.x + p.g(0.9f), head.y + float(k) * p.g(0.4f)}},
                   std::max(0.3f, p.g(0.05f)), deep(kSilver, 0.3f), 0.6f);
        p.put(paint::capsule({head.x - p.g(0.55f), head.y + p.g(1.2f)}, {head.x + p.g(0.55f), head.y + p.g(1.2f)}, p.g(0.25f)), kGold);
        break;
    }
    case 67: {
        Pt face = p.G(0, 1.6f, -5.0f);
        p.put(paint::capsule(p.G(0, 0, 1.4f), face, p.g(0.3f)), hexRgb(0xd8b480));
        p.put(paint::ellipse(face, p.g(3.1f), p.g(2.8f)), hexRgb(0xeaf4fb));
        p.flat(paint::arc({face.x, face.y + p.g(2.3f)}, p.g(2.6f), p.g(0.3f), 0.5f, 2.64f), hexRgb(0x5a9ad8), 0.9f);
        p.put(paint::ellipse({face.x - p.g(0.5f), face.y - p.g(0.4f)}, p.g(0.9f), p.g(0.55f)), hexRgb(0xe8503e), {0.5f, 0.6f, 1});
        p.put(paint::polygon({{face.x + p.g(0.3f), face.y - p.g(0.4f)}, {face.x + p.g(1.1f), face.y - p.g(0.95f)}, {face.x + p.g(1.0f), face.y + p.g(0.15f)}}),
              hexRgb(0xe8503e), {0.5f, 0.6f, 1});
        break;
    }
    case 68: {
        Rgb wicker = hexRgb(0xc8965a);
        p.flat(paint::arc(p.G(1, 0, 2.4f), p.g(2.6f), std::max(0.7f, p.g(0.22f)), 0.05f, paint::kPi - 0.05f), deep(wicker, 0.2f));
        // The blossoms are queued before the basket, so its body and rim cover their lower halves
        // and they appear to stand inside it.
        flower(p, p.G(1, -1.4f, 2.0f), p.g(1.1f), kPink, hexRgb(0xf6e08a));
        flower(p, p.G(1, 1.2f, 1.9f), p.g(1.0f), kWhite, hexRgb(0xf6c244));
        p.poly({p.G(1, -3.0f, 2.4f), p.G(1, 3.0f, 2.4f), p.G(1, 2.4f, 6.2f), p.G(1, -2.4f, 6.2f)}, wicker);
        // Each row is narrower than the one above, like the basket: the half width is 2.75 at y =
        // 3.4 and 2.45 at y = 5.4.
        for (float y : {3.4f, 4.4f, 5.4f})
            p.line({p.G(1, -2.9f + (y - 2.4f) * 0.15f, y), p.G(1, 2.9f - (y - 2.4f) * 0.15f, y)}, std::max(0.4f, p.g(0.08f)), deep(wicker, 0.3f), 0.7f);
        p.put(paint::capsule(p.G(1, -3.1f, 2.4f), p.G(1, 3.1f, 2.4f), p.g(0.35f)), deep(wicker, 0.05f));
        break;
    }
    case 69: {
        p.stage = Stage::Legs;
        Look sock;
        // The sock is drawn wider than the leg and trimmed by the skin coverage, so it follows the
        // calf without needing its contour. The band and the stripe copy this look and are trimmed
        // the same way.
        sock.clip = true;
        for (int i = 0; i < 2; ++i) {
            Pt k = a.knee[i], an = a.ankle[i], f = a.foot[i];
            // The top edge lies 12% of the way from knee to ankle: with the knee at y = 300 and
            // the ankle at 400 it is at 312. x uses the same fraction, so the edge stays centred
            // on a slanting leg.
            float top = k.y + (an.y - k.y) * 0.12f;
            Pt t{k.x + (an.x - k.x) * 0.12f, top};
            float tw = a.kneeW * 1.25f, bw = a.ankleW * 1.6f;
            p.put(paint::polygon({{t.x - tw, t.y}, {t.x + tw, t.y}, {an.x + bw, an.y}, {f.x + bw * 1.1f, f.y}, {f.x - bw * 1.1f, f.y}, {an.x - bw, an.y}}),
                  hexRgb(0x34385e), sock);
            Look band = sock;
            band.gloss = 0.5f;
            p.put(paint::polygon({{t.x - tw, t.y}, {t.x + tw, t.y}, {t.x + tw, t.y + a.kneeW * 0.45f}, {t.x - tw, t.y + a.kneeW * 0.45f}}),
                  hexRgb(0x2a2d4c), band);
            Look stripe = band;
            stripe.line = 0;
            // The stripe starts at 0.62 knee widths, below the band that ends at 0.45, which
            // leaves a strip of sock colour between them. It has no outline, which would swallow
            // such a thin shape.
            float sy = t.y + a.kneeW * 0.62f;
            p.put(paint::polygon({{t.x - tw, sy}, {t.x + tw, sy}, {t.x + tw, sy + a.kneeW * 0.14f}, {t.x - tw, sy + a.kneeW * 0.14f}}),
                  hexRgb(0xe8e4f0), stripe);
        }
        break;
    }
    case 70: {
        p.stage = Stage::Top;
        // The animal stands beside foot 1, on the outer side, with its base at the height of the
        // foot. With foot x = 120, side 1 and ankleW 6, base.x is 150 and the unit u is 5.4.
        Pt base = {a.foot[1].x + a.side * a.ankleW * 5.0f, a.foot[1].y};
        float u = a.ankleW * 0.9f;
        Rgb fur = hexRgb(0xf4f0ea), patch = hexRgb(0xe89a50);
        Pt body{base.x, base.y - u * 2.2f}, head{base.x - a.side * u * 0.4f, base.y - u * 4.6f};
        // The tail is queued first so that the body hides its root.
        p.line(curve({{base.x + a.side * u * 1.8f, base.y - u * 0.5f}, {base.x + a.side * u * 3.0f, base.y - u * 2.0f}, {base.x + a.side * u * 2.6f, base.y - u * 3.6f}}),
               u * 0.35f, patch);
        p.put(paint::ellipse(body, u * 2.0f, u * 2.3f), fur);
        p.put(paint::ellipse({body.x + a.side * u * 0.8f, body.y - u * 0.6f}, u * 1.0f, u * 0.9f), patch, {0, 0.6f, 0.6f});
        for (float s : {-1.f, 1.f}) {
            p.put(paint::ellipse({body.x + s * u * 0.8f, base.y - u * 0.35f}, u * 0.6f, u * 0.38f), fur);
            // s is a screen direction here, so multiplying by side picks the same ear in both
            // views. The eye patch uses side as well and stays with that ear.
            p.put(paint::polygon({{head.x + s * u * 0.5f, head.y - u * 1.3f}, {head.x + s * u * 1.45f, head.y - u * 2.1f}, {head.x + s * u * 1.55f, head.y - u * 0.6f}}),
                  s * a.side > 0 ? patch : fur);
        }
        p.put(paint::ellipse(head, u * 1.7f, u * 1.45f), fur);
        p.put(paint::ellipse({head.x + a.side * u * 0.75f, head.y - u * 0.6f}, u * 0.8f, u * 0.7f), patch, {0, 0.6f, 0.6f});
        // From behind, the eyes and nose are left out; the head, patches and collar remain.
        if (!a.back) {
            for (float s : {-1.f, 1.f})
                p.put(paint::ellipse({head.x + s * u * 0.62f, head.y + u * 0.05f}, std::max(0.8f, u * 0.22f), std::max(1.f, u * 0.3f)),
                      hexRgb(0x3a3a30), {0, 0, 1});
            p.put(paint::heart({head.x, head.y + u * 0.5f}, std::max(1.5f, u * 0.35f)), hexRgb(0xf08aa0), {0, 0, 0});
        }
        p.put(bandBetween({{head.x - u * 1.1f, head.y + u * 1.0f}, {head.x + u * 1.1f, head.y + u * 1.0f}},
                          {{head.x - u * 1.1f, head.y + u * 1.35f}, {head.x + u * 1.1f, head.y + u * 1.35f}}),
              kRed, {0.6f, 0.5f, 0.6f});
        break;
    }
    }
}

// ---- Rendering -------------------------------------------------------------------------------

float skinAt(const Anchors& a, float x, float y) { return a.skin ? a.skin(x, y) : 1.f; }

// Paints one piece into its stage's layer. The signed distance to the shape's edge, negative
// inside, drives everything: coverage, rim, highlight and outline. The order matters, as the
// outline is mixed in last and must not be lightened by the gloss.
void render(const Piece& pc, const Anchors& a, AccessoryPaint::Layer& out)
{
    const paint::Bounds& b = pc.shape.bounds;
    // The shape's box is widened by a pixel for the soft edge and then limited to the layer. The
    // limit is what keeps the index i below within the buffers.
    int x0 = std::max(out.x0, int(std::floor(b.x0 - 1))), y0 = std::max(out.y0, int(std::floor(b.y0 - 1)));
    int x1 = std::min(out.x0 + out.width, int(std::ceil(b.x1 + 1))), y1 = std::min(out.y0 + out.height, int(std::ceil(b.y1 + 1)));
    const Look& l = pc.look;
    const Rgb lineColour = deep(pc.colour, 0.55f);
    const float height = std::max(1.f, b.y1 - b.y0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Distances are measured at the centre of the pixel.
            float px = float(x) + 0.5f, py = float(y) + 0.5f;
            float d = pc.shape.distance(px, py);
            if (d >= 0.5f)
                continue;
            // The edge is smoothed over one pixel: d = 0.5 gives no coverage, d = 0 gives half and
            // d = -0.5 or less gives full coverage, before opacity is applied.
            float cover = std::clamp(0.5f - d, 0.f, 1.f) * l.opacity;
            if (l.clip)
                cover *= skinAt(a, px, py);
            if (cover <= 0)
                continue;
            Rgb c = pc.colour;
            if (!l.flat) {
                // t runs from 0 at the top of the shape to 1 at the bottom, and the colour is
                // unchanged at 0.4. At t = 0.2 it is lightened by half of 0.16, at t = 1 darkened
                // by 0.2. The height has a floor of 1, so a very flat shape does not divide by
                // zero.
                float t = (py - b.y0) / height;
                c = t < 0.4f ? paint::lighten(c, 0.16f * l.shade * (0.4f - t) / 0.4f)
                             : paint::darken(c, 0.2f * l.shade * (t - 0.4f) / 0.6f);
                // The rim fades in over the outer 2.4 pixels. At d = -1.2 it darkens by 0.08, at
                // the edge itself by 0.16.
                float rim = 2.4f;
                if (d > -rim)
                    c = paint::darken(c, 0.16f * l.shade * (1 + d / rim));
                // The highlight is a thin line inside the edge, strongest at d = -1.6 and fading
                // to nothing at -2.4. Limiting it to this band also avoids four further distance
                // calls for the other pixels.
                if (l.gloss > 0 && d > -2.4f && d < -0.9f) {
                    // The differences of the distance on either side of the pixel give the
                    // direction in which it grows, that is, outwards from the shape.
                    float gx = pc.shape.distance(px + 0.7f, py) - pc.shape.distance(px - 0.7f, py);
                    float gy = pc.shape.distance(px, py + 0.7f) - pc.shape.distance(px, py - 0.7f);
                    float len = std::hypot(gx, gy);
                    // Where the distance is level in both directions there is no edge direction,
                    // and dividing by len would fail.
                    if (len > 1e-4f) {
                        // The light comes from the upper left. facing is close to 1 on edges
                        // turned towards it; the highlight starts above 0.3 and reaches full
                        // strength at 0.7.
                        float facing = (-0.55f * gx - 0.83f * gy) / len;
                        if (facing > 0.3f)
                            c = paint::lighten(c, 0.55f * l.gloss * std::min(1.f, (facing - 0.3f) * 2.5f) *
                                                      (1 - std::abs(d + 1.6f) / 0.8f));
                    }
                }
            }
            // The outline lies inside the edge and has a soft inner border. For line = 1 its share
            // is 0 at d = -1.5, one half at -1 and full from -0.5 outwards. This also applies to
            // flat shapes.
            if (l.line > 0 && d > -l.line - 0.5f)
                c = paint::mix(c, lineColour, std::clamp(d + l.line + 0.5f, 0.f, 1.f));
            std::size_t i = std::size_t(y - out.y0) * std::size_t(out.width) + std::size_t(x - out.x0);
            // The layer stores colours already multiplied by their coverage, so whoever reads it
            // must not multiply by alpha again. Two passes of 0.5 give an alpha of 0.75.
            out.r[i] = c.r * cover + out.r[i] * (1 - cover);
            out.g[i] = c.g * cover + out.g[i] * (1 - cover);
            out.b[i] = c.b * cover + out.b[i] * (1 - cover);
            out.a[i] = cover + out.a[i] * (1 - cover);
        }
}

} // namespace

// Numbers are not checked here: anything up to 14 counts as the first part and anything above 54
// as the last. accessoryShowsFrom() rejects numbers out of range first.
BodyPart bodyPartOf(int n)
{
    // The last accessory of each body part, in slot order.
    constexpr int kLast[] = {14, 22, 28, 38, 46, 54};
    int part = 0;
    // Moves on while n lies beyond the last number of the part: 14 stays at 0, 15 goes to 1 and 55
    // runs through to 6. The cast relies on the BodyPart values having this same order.
    while (part < 6 && n > kLast[part])
        ++part;
    return BodyPart(part);
}

bool accessoryShowsFrom(int n, bool back)
{
    // Because drawAccessory() asks this function first, a number out of range ends there as an
    // empty result.
    if (n < 1 || n > kAccessoryCount)
        return false;
    if (!back)
        return true;
    // This table and the a.back branches in the drawing functions belong together: an accessory
    // newly allowed from behind also needs a back variant there, where its front would look wrong.
    switch (bodyPartOf(n)) {
    case BodyPart::Head: return n != 4;
    case BodyPart::Eyes: return n == 21;
    case BodyPart::Mouth: return false;
    case BodyPart::Neck: return n != 31 && n != 32 && n != 35 && n != 36;
    case BodyPart::Chest: return false;
    case BodyPart::Hip: return true;
    case BodyPart::Other: return true;
    }
    // Reached only for a BodyPart value that the switch does not name.
    return false;
}

// Collects the pieces of accessory n, then paints them stage by stage into layers cropped to what
// was drawn. Layer coordinates are pixels of an area of clipWidth by clipHeight, and parts outside
// it are cut off. Stages without pieces keep their default, empty layer.
AccessoryPaint drawAccessory(int n, const Anchors& a, bool preview, int clipWidth, int clipHeight)
{
    AccessoryPaint out;
    // A preview is checked as if seen from the front, so an accessory hidden from behind still
    // gets its picture.
    if (!accessoryShowsFrom(n, a.back && !preview))
        return out;
    Pen p(a, preview);
    // Set before the drawing functions run, because put() applies it to the pieces as they are
    // queued.
    p.lw = preview ? 0.75f : 1.0f;
    switch (bodyPartOf(n)) {
    case BodyPart::Head: drawHead(p, n); break;
    case BodyPart::Eyes: drawEyes(p, n); break;
    case BodyPart::Mouth: drawMouth(p, n); break;
    case BodyPart::Neck: drawNeck(p, n); break;
    case BodyPart::Chest: drawChest(p, n); break;
    case BodyPart::Hip: drawHip(p, n); break;
    case BodyPart::Other: drawOther(p, n); break;
    }
    for (int s = 0; s < kStages; ++s) {
        // Starts as an inverted box, so the first piece sets all four sides. If the stage has no
        // pieces, the box stays inverted and the size test below skips it. The value 1e9 still
        // fits in a 32-bit int when it is converted.
        paint::Bounds u{1e9f, 1e9f, -1e9f, -1e9f};
        for (const Piece& pc : p.pieces)
            if (int(pc.stage) == s) {
                // The stages are compared by number, so a Stage value outside 0 to kStages - 1
                // would be queued but not painted.
                u.x0 = std::min(u.x0, pc.shape.bounds.x0), u.y0 = std::min(u.y0, pc.shape.bounds.y0);
                u.x1 = std::max(u.x1, pc.shape.bounds.x1), u.y1 = std::max(u.y1, pc.shape.bounds.y1);
            }
        // The margin of two pixels is wider than the one pixel render() adds, so soft edges are
        // not cut by the layer, just by the clip area.
        int x0 = std::max(0, int(std::floor(u.x0 - 2))), y0 = std::max(0, int(std::floor(u.y0 - 2)));
        int x1 = std::min(clipWidth, int(std::ceil(u.x1 + 2))), y1 = std::min(clipHeight, int(std::ceil(u.y1 + 2)));
        if (x1 <= x0 || y1 <= y0)
            continue;
        AccessoryPaint::Layer& l = out.stages[std::size_t(s)];
        l.x0 = x0, l.y0 = y0, l.width = x1 - x0, l.height = y1 - y0;
        std::size_t count = std::size_t(l.width) * std::size_t(l.height);
        // The layer begins fully transparent, which the blending in render() needs as its starting
        // point.
        l.r.assign(count, 0), l.g.assign(count, 0), l.b.assign(count, 0), l.a.assign(count, 0);
        // Runs through the pieces in the order they were queued, so later ones cover earlier ones.
        for (const Piece& pc : p.pieces)
            if (int(pc.stage) == s)
                render(pc, a, l);
    }
    return out;
}

} // namespace datagen::cast
