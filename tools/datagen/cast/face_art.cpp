// Drawing the faces of the sixteen expressions and the face overlays (see face_art.h).
// Every expression is a table row of eye, brow and mouth states; each is drawn in full,
// and identical pictures of different expressions are merged afterwards.
#include "datagen/cast/face_art.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace datagen::cast {

namespace {

using paint::Rgb;

// ---- Expression table -------------------------------------------------------------------------

enum class EyeKind { Open, Happy, Calm, Squeezed };
// OpenSmile, Laugh, Oh, Small, Wail and SoftOpen give mouthShape a closed opening to fill; the
// others give only lines. drawExpression tells the two groups apart by whether the opening is
// empty, not by these values.
enum class Mouth {
    SoftSmile,
    Smile,
    OpenSmile,
    Laugh,
    Oh,
    Small,
    Frown,
    Flat,
    Wavy,
    Pout,
    Cat,
    Wail,
    SoftOpen
};

// Only an Open eye uses the numbers. A closed eye is drawn by closedEye from its kind alone, so
// lid, tilt and look have no effect there.
struct EyeState {
    EyeKind kind = EyeKind::Open;
    float lid = 0;              // 0 open .. 1 closed from above (negative: opened wider)
    float lower = 0;            // lower lid raised by a smile, 0..1
    float tilt = 0;             // > 0 inner ends lowered (anger), < 0 outer ends lowered (sorrow)
    float iris = 1;             // iris scale
    // The look offset is not mirrored between the eyes, so both irises move the same way on
    // screen: lookX -0.34 with a half width of 10 puts each 3.4 pixels further to the viewer's
    // left.
    float lookX = 0, lookY = 0; // iris offset in eye half widths and heights (+x viewer's right)
};

// View rows grow downwards, so browCover subtracts these values. A negative inner with a positive
// outer gives the slanted brows of anger.
struct BrowState {
    float raise = 0, inner = 0, outer = 0; // pixels upwards: whole brow, inner end, outer end
};

// The table fills this by position, so the order of the fields here and in EyeState and BrowState
// must match the rows and the helpers below.
struct Expression {
    EyeState eye[2]; // viewer's left and right eye
    BrowState brow;
    Mouth mouth;     // its shape
};

// The values go into EyeState by position. Reordering its float fields would still compile but
// would swap their meanings.
EyeState open(float lid = 0, float lower = 0, float tilt = 0, float iris = 1, float lookX = 0,
              float lookY = 0)
{
    return {EyeKind::Open, lid, lower, tilt, iris, lookX, lookY};
}
EyeState shut(EyeKind k) { return {k, 0, 0, 0, 1, 0, 0}; }

// Both eyes get the same state; eyeShape and closedEye mirror it, so tilts stay symmetrical about
// the nose. A row with unequal eyes, such as the wink, spells out its pair instead.
Expression both(EyeState e, BrowState b, Mouth m) { return {{e, e}, b, m}; }

// In the order of their captions (strings 1261..1276).
const Expression kExpressionTable[kExpressions] = {
    both(open(), {0, 0, 0}, Mouth::SoftSmile),                                     // 0 standard
    both(open(0.05f, 0.38f), {1.5f, 0.5f, 0}, Mouth::OpenSmile),                   // 1 smile
    both(shut(EyeKind::Happy), {2.5f, 0.5f, 0}, Mouth::Laugh),               // 2 beaming
    both(open(0.18f, 0.1f, 0, 1, -0.34f, 0.08f), {0.5f, 2.5f, 0}, Mouth::Wavy),    // 3 shy
    {{open(0, 0.3f), shut(EyeKind::Happy)}, {1.5f, 0, 0.5f}, Mouth::SoftOpen},        // 4 wink
    both(open(-0.12f, 0, 0, 0.74f), {5, 1, 0}, Mouth::Oh),                         // 5 surprise
    both(open(-0.05f, 0, 0, 0.9f, 0, -0.04f), {2.5f, 0.5f, 0}, Mouth::Small),      // 6 blank
    both(open(0.08f, 0, -0.6f), {1, 5, -2}, Mouth::Wavy),                          // 7 troubled
    both(open(0.18f, 0, 1.7f, 0.92f), {-1, -6, 3}, Mouth::Frown),                  // 8 anger
    both(open(0.22f, 0, 0.6f, 1, 0.22f, 0), {-0.5f, -3, 1}, Mouth::Pout),          // 9 pouting
    both(open(0.2f, 0, -1, 1, 0, 0.16f), {0, 5, -1.5f}, Mouth::Frown),             // 10 sorrow
    both(shut(EyeKind::Squeezed), {0, 5, -2}, Mouth::Wail),                  // 11 crying
    both(shut(EyeKind::Calm), {0.5f, 0.5f, 0}, Mouth::SoftSmile),            // 12 eyes shut
    both(open(0.52f, 0, 0, 1, 0.18f, 0), {-1, -0.5f, -0.5f}, Mouth::Flat),         // 13 half-lidded
    both(open(0.42f, 0.22f, -0.3f, 1, 0, -0.24f), {1.5f, 2.5f, 0}, Mouth::SoftOpen), // 14 dreamy
    both(open(0.64f, 0.06f, -0.4f, 1, 0, 0.1f), {-0.5f, 1.5f, -1}, Mouth::Small),  // 15 sleepy
};

// ---- Helpers ------------------------------------------------------------------------------------

Plane strokeTapered(const std::vector<Pt>& pts, float half, float ends = 0.3f)
{
    return strokeLine(pts, taperedWidths(pts, [&](float t) {
                          float e = std::min(t, 1 - t) / ends;
                          // The half width starts from 0.3 of `half` at each tip and grows over
                          // the first and last `ends` of the length. With half 0.6 and ends 0.4
                          // the tips are 0.18 wide, and the ramp stops growing between 0.4 and 0.6
                          // of the way. Above 0.5 for `ends`, the middle would never reach the end
                          // of the ramp.
                          return half * (0.3f + 0.7f * paint::smooth(std::min(e, 1.f)));
                      }));
}

// The geometry of one eye in the view.
struct EyeShape {
    // Both lids start and end at the same two corners, which lets eyeShape join them into one
    // contour.
    std::vector<Pt> upper, lower; // lids from the inner to the outer corner
    Contour white;                // the open eye
    Pt irisCentre;
    float irisW = 0, irisH = 0;
    // Holds the upper lid plus two extra points, so its last point is the tip of the flick. The
    // eye's corner has to be taken from upper.back().
    std::vector<Pt> lashSpine; // the upper lash line with its outer flick
    bool open = true;
};

// eyeW is a half width, since the lids run from -eyeW to eyeW, while eyeH is about the full height
// of the open eye. irisW and irisH are both radii.
struct FaceParams {
    float eyeW, eyeH, tilt, round, irisW, irisH, lash, flick, lowerLash;
    Rgb lashColour, lineColour, mouthColour, tongueColour;
};

// Iris sizes missing from the character's entries follow the size of the eye. The default vertical
// radius of 0.56 eyeH is more than half the eye's height, so the lids cut off the top and bottom
// of an iris at its normal scale.
FaceParams faceParamsOf(const CharacterParams& c, const Head& h)
{
    FaceParams p;
    p.eyeW = h.eyeW;
    p.eyeH = h.eyeH;
    p.tilt = float(param(c, "eye_tilt", 1.5));
    p.round = float(param(c, "eye_round", 0.5));
    p.irisW = float(param(c, "iris_w", 0.64 * h.eyeW));
    p.irisH = float(param(c, "iris_h", 0.56 * h.eyeH));
    p.lash = float(param(c, "lash", 3.0));
    p.flick = float(param(c, "lash_flick", 4));
    p.lowerLash = float(param(c, "lower_lash", 0.6));
    p.lashColour = colourParam(c, "lash_colour", {70, 44, 46});
    p.lineColour = colourParam(c, "line_colour", {112, 64, 62});
    p.mouthColour = colourParam(c, "mouth_colour", {150, 60, 70});
    p.tongueColour = colourParam(c, "tongue_colour", {232, 128, 138});
    return p;
}

// Five control points for each lid are bent in local coordinates by the state, then smoothed and
// mirrored into the view. The lower lid has to be finished first because closing the upper one
// measures the distance to it.
EyeShape eyeShape(const Head& h, const FaceParams& fp, int e, const EyeState& st)
{
    EyeShape s;
    // Eye 1 is the viewer's right one, whose outer corner lies towards +x; sx flips local X for
    // the other, so one set of points serves both.
    const float w = fp.eyeW, H = fp.eyeH, sx = e == 1 ? 1.f : -1.f;
    const Pt c = h.eye[e];
    auto toView = [&](float X, float Y) { return Pt{c.x + sx * X, c.y + Y}; };
    // Local points: X towards the outer corner, Y downwards.
    std::vector<Pt> lowerL = {{-w, 0.14f * H},
                              {-0.45f * w, 0.45f * H},
                              {0.35f * w, 0.49f * H},
                              {0.86f * w, 0.28f * H},
                              {w, -0.04f * H - fp.tilt}};
    // The corner points are left out so the lids still meet. With lower 0.38 and H 20 the third
    // point rises by 2.28 pixels and its neighbours by 1.82.
    for (std::size_t i = 1; i + 1 < lowerL.size(); ++i)
        lowerL[i].y -= st.lower * 0.3f * H * (i == 2 ? 1.f : 0.8f);
    std::vector<Pt> upperL = {{-w, 0.14f * H},
                              {-0.64f * w, -0.30f * H},
                              {0.04f * w, -(0.5f + 0.05f * fp.round) * H},
                              {0.62f * w, -0.44f * H},
                              {w, -0.04f * H - fp.tilt}};
    // Height of the lower lid's control polygon at X, by straight interpolation and after the
    // smile has raised it. The points must stay in ascending X.
    auto lowerAt = [&](float X) {
        for (std::size_t i = 1; i < lowerL.size(); ++i)
            if (X <= lowerL[i].x) {
                float t = (X - lowerL[i - 1].x) / (lowerL[i].x - lowerL[i - 1].x);
                return lowerL[i - 1].y + (lowerL[i].y - lowerL[i - 1].y) * t;
            }
        return lowerL.back().y;
    };
    // Again only the inner three points move, which keeps the corners shared with the lower lid.
    for (std::size_t i = 1; i + 1 < upperL.size(); ++i) {
        Pt& p = upperL[i];
        float across = (p.x / w + 1) / 2; // 0 inner .. 1 outer
        if (st.lid >= 0)
            p.y += st.lid * (lowerAt(p.x) - 0.1f * H - p.y) * 0.92f;
        else
            p.y += st.lid * 0.35f * H;
        // The tilt is in fixed pixels and does not scale with the eye. At 1.7 the inner control
        // point (across 0.18) drops by about 4.5 pixels and the outer one (across 0.81) by about
        // 1, on top of the lid's own movement.
        if (st.tilt > 0)
            p.y += st.tilt * 3.2f * (1 - across);
        else
            p.y += -st.tilt * 3.2f * across;
    }
    std::vector<Pt> upper, lower;
    for (Pt p : smoothCurve(upperL, false, 8))
        upper.push_back(toView(p.x, p.y));
    for (Pt p : smoothCurve(lowerL, false, 8))
        lower.push_back(toView(p.x, p.y));
    s.upper = upper;
    s.lower = lower;
    s.white = upper;
    // The lower lid is added backwards to close the contour, without its first and last points,
    // because the upper lid already supplies both corners.
    for (auto it = lower.rbegin() + 1; it + 1 != lower.rend(); ++it)
        s.white.push_back(*it);
    s.irisW = fp.irisW * st.iris;
    s.irisH = fp.irisH * st.iris;
    // The resting offset of 0.05 w is mirrored and sets each iris slightly outwards; the look
    // offset is left unmirrored so the gaze stays parallel.
    s.irisCentre = {c.x + sx * 0.05f * w + st.lookX * w, c.y + 0.02f * H + st.lookY * H};
    // The lash line sits on the upper lid and flicks out past the outer corner.
    Pt o = upper.back();
    s.lashSpine = upper;
    s.lashSpine.push_back({o.x + sx * fp.flick * 0.7f, o.y - fp.flick * 0.45f});
    s.lashSpine.push_back({o.x + sx * fp.flick * 1.05f, o.y - fp.flick * 0.85f});
    return s;
}

// The line is thin at the inner corner, grows over the first 40% of its length and thins again
// over the last 18%, where the flick lies. The short lashes and the lower lid's line are then
// united into the same cover, so all of them take one colour.
Plane lashCover(const EyeShape& s, const FaceParams& fp, int e)
{
    float half = fp.lash / 2;
    // The spine lifted by the width, so the line's lower edge follows the eye's top.
    std::vector<Pt> spine = s.lashSpine;
    std::size_t n = spine.size();
    std::vector<float> widths(n);
    float total = lengthOf(spine), acc = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i)
            acc += std::hypot(spine[i].x - spine[i - 1].x, spine[i].y - spine[i - 1].y);
        float t = acc / total;
        // Half width: 0.35 of `half` at the inner corner, rising until t is 0.4.
        float wv = half * (0.35f + 0.65f * paint::smooth(t / 0.4f));
        if (t > 0.82f)
            wv *= 1 - paint::smooth((t - 0.82f) / 0.18f) * 0.85f;
        widths[i] = wv;
        // The lift is 0.7 of the half width, not all of it, so the line still overlaps the eye and
        // no skin shows between them. A lash of 3 is lifted by 1.05 at its thickest and covers
        // 0.45 below the lid.
        spine[i].y -= wv * 0.7f;
    }
    Plane c = strokeLine(spine, widths);
    // Two short lashes at the outer end.
    Pt o = s.upper.back();
    float sx = e == 1 ? 1.f : -1.f;
    // The lashes start 2 and 5.2 pixels inside the outer corner and slant up and outwards, the
    // second a little shorter.
    for (int k = 0; k < 2; ++k) {
        Pt a{o.x - sx * (2.0f + 3.2f * float(k)), o.y - 1.2f - 0.6f * float(k)};
        Pt b{a.x + sx * (2.8f - 0.5f * float(k)), a.y - 3.0f + 0.5f * float(k)};
        unite(c, strokeLine({a, b}, std::vector<float>{1.2f, 0.45f}));
    }
    // The lower lashes along the outer half of the lower lid.
    std::vector<Pt> lowerOuter = portion(s.lower, 0.45f, 1.f);
    unite(c, strokeTapered(lowerOuter, fp.lowerLash, 0.45f), 0.85f);
    return c;
}

// A closed eye: the lid as one thick line, with a few lashes.
Plane closedEye(const Head& h, const FaceParams& fp, int e, EyeKind kind, std::vector<Pt>& line)
{
    const float w = fp.eyeW, H = fp.eyeH, sx = e == 1 ? 1.f : -1.f;
    const Pt c = h.eye[e];
    auto toView = [&](float X, float Y) { return Pt{c.x + sx * X, c.y + Y}; };
    std::vector<Pt> local;
    // Alongside the cover returned, `line` hands back the lid's course in view pixels;
    // drawExpression uses it for the eye shadow and for the start of the tears.
    Plane cover = makePlane(0);
    if (kind == EyeKind::Happy) {
        local = {{-w * 0.95f, 0.16f * H},
                 {-0.45f * w, -0.12f * H},
                 {0.1f * w, -0.2f * H},
                 {0.6f * w, -0.1f * H},
                 {w * 1.0f, 0.1f * H}};
    } else if (kind == EyeKind::Calm) {
        local = {{-w * 0.95f, 0.05f * H},
                 {-0.4f * w, 0.2f * H},
                 {0.2f * w, 0.24f * H},
                 {0.7f * w, 0.14f * H},
                 {w * 1.05f, -0.02f * H - fp.tilt * 0.5f}};
    } else { // squeezed: a chevron pointing at the nose
        // The two strokes share the point at -0.55 w, towards the nose, and open outwards. This
        // kind returns early, since its corner must stay sharp and it gets no lashes.
        std::vector<Pt> a = {toView(0.85f * w, -0.3f * H), toView(-0.55f * w, 0.02f * H)};
        std::vector<Pt> b = {toView(-0.55f * w, 0.02f * H), toView(0.85f * w, 0.3f * H)};
        unite(cover, strokeTapered(a, fp.lash * 0.55f, 0.2f));
        unite(cover, strokeTapered(b, fp.lash * 0.5f, 0.2f));
        // Both ends of this line have the same column, which matters where the tear stream picks
        // the outer end.
        line = {a[0], a[1], b[1]};
        return cover;
    }
    std::vector<Pt> pts;
    for (Pt p : smoothCurve(local, false, 8))
        pts.push_back(toView(p.x, p.y));
    line = pts;
    unite(cover, strokeLine(pts, taperedWidths(pts, [&](float t) {
                                // The inner end ramps up over a quarter of the length. The outer
                                // end keeps a factor of 0.3 at the very tip, so it closes more
                                // bluntly and starts thinning only in the last 8% or so.
                                float e2 = std::min(t / 0.25f, 1.f) * std::min((1 - t) / 0.12f + 0.3f, 1.f);
                                return fp.lash * 0.5f * (0.3f + 0.7f * paint::smooth(e2));
                            })));
    // Lashes at the outer end, pointing down (calm) or out (happy).
    for (int k = 0; k < 2; ++k) {
        // Counts back 3 and then 7 points from the outer end, so the smoothed curve needs at least
        // 8 points.
        Pt a = pts[pts.size() - 1 - std::size_t(3 + 4 * k)];
        Pt b = kind == EyeKind::Calm ? Pt{a.x + sx * (2.4f + 0.6f * float(k)), a.y + 3.4f - 0.4f * float(k)}
                                     : Pt{a.x + sx * 3.2f, a.y - 1.0f + 1.2f * float(k)};
        unite(cover, strokeLine({a, b}, std::vector<float>{0.85f, 0.25f}));
    }
    return cover;
}

// The brows: thin strokes above the eyes.
Plane browCover(const Head& h, const FaceParams& fp, const CharacterParams& c, const BrowState& st)
{
    Plane cover = makePlane(0);
    float arch = float(param(c, "brow_arch", 2.2));
    float thick = float(param(c, "brow_width", 1.2));
    for (int e = 0; e < 2; ++e) {
        const float w = fp.eyeW, sx = e == 1 ? 1.f : -1.f;
        // Smaller rows are higher up, hence the subtraction.
        float by = h.browY - st.raise;
        Pt base{h.eye[e].x, by};
        // Inner and outer lifts are blended along the brow with weights 1/0, 0.6/0.4, 0.3/0.7 and
        // 0/1. For anger (inner -6, outer 3) the four points shift by 6 down, 2.4 down, 0.3 up and
        // 3 up, before the whole-brow raise.
        std::vector<Pt> local = {{-0.78f * w, 1.2f - st.inner},
                                 {-0.2f * w, -arch * 0.8f - (st.inner * 0.6f + st.outer * 0.4f)},
                                 {0.45f * w, -arch - (st.inner * 0.3f + st.outer * 0.7f)},
                                 {1.08f * w, 1.6f - st.outer}};
        std::vector<Pt> pts;
        for (Pt p : smoothCurve(local, false, 8))
            pts.push_back({base.x + sx * p.x, base.y + p.y});
        unite(cover, strokeLine(pts, taperedWidths(pts, [&](float t) {
                                    // The brow starts at 75% of its thickness, fills out over the
                                    // first 15% and thins towards the temple, ending at 38%.
                                    return thick * (1.0f - 0.62f * t) *
                                           (0.75f + 0.25f * paint::smooth(t / 0.15f));
                                })));
    }
    return cover;
}

// The mouth's opening (empty for closed mouths) and its line.
struct MouthShape {
    // Every shape must supply either an opening or at least one line, because drawExpression takes
    // lines.front() as soon as the opening is empty.
    Contour opening;
    std::vector<std::vector<Pt>> lines;
    float tongueTop = 0; // row where the tongue starts (open mouths)
    // The drool overlay starts from corner[1], so both are set for open and closed mouths alike.
    Pt corner[2];        // the corners, viewer's left and right
};

// Shapes are written as offsets from the centre line and the mouth's row, with mouthW as a half
// width; P turns them into view pixels. Sideways sizes scale with the mouth, while most small
// heights are fixed pixels.
MouthShape mouthShape(const Head& h, Mouth m)
{
    MouthShape s;
    const float w = h.mouthW, cx = kCentreX, cy = h.mouthY;
    auto P = [&](float x, float y) { return Pt{cx + x, cy + y}; };
    auto curve = [&](std::vector<Pt> pts) {
        std::vector<Pt> out;
        for (Pt p : smoothCurve(pts, false, 8))
            out.push_back(P(p.x, p.y));
        return out;
    };
    // Builds a D-shaped mouth: a nearly straight top edge with its corners raised by `lift`, and a
    // rounded bottom reaching `depth` below the mouth's row.
    auto openD = [&](float width, float depth, float lift) {
        std::vector<Pt> top = {
            {-width, -lift}, {-width * 0.5f, 0.4f}, {0, 0.7f}, {width * 0.5f, 0.4f}, {width, -lift}};
        std::vector<Pt> bottom = {{width, -lift},
                                  {width * 0.6f, depth * 0.7f},
                                  {0, depth},
                                  {-width * 0.6f, depth * 0.7f},
                                  {-width, -lift}};
        std::vector<Pt> all = top;
        // The bottom's end points repeat the corners of the top, so they are skipped to avoid
        // doubled points in the closed curve.
        all.insert(all.end(), bottom.begin() + 1, bottom.end() - 1);
        for (Pt p : smoothCurve(all, true, 8))
            s.opening.push_back(P(p.x, p.y));
        s.lines.push_back(curve(top));
        // With a mouth half width of 8, OpenSmile is 8.4 deep and its tongue starts 4.6 below the
        // mouth's row.
        s.tongueTop = cy + depth * 0.55f;
        s.corner[0] = P(-width, -lift);
        s.corner[1] = P(width, -lift);
    };
    switch (m) {
    case Mouth::SoftSmile:
        s.lines.push_back(
            curve({{-w * 0.95f, -0.8f}, {-w * 0.4f, 0.7f}, {w * 0.4f, 0.7f}, {w * 0.95f, -0.8f}}));
        s.corner[0] = P(-w * 0.95f, -0.8f), s.corner[1] = P(w * 0.95f, -0.8f);
        break;
    case Mouth::Smile:
        s.lines.push_back(
            curve({{-w * 1.25f, -1.4f}, {-w * 0.5f, 1.2f}, {w * 0.5f, 1.2f}, {w * 1.25f, -1.4f}}));
        s.corner[0] = P(-w * 1.25f, -1.4f), s.corner[1] = P(w * 1.25f, -1.4f);
        break;
    case Mouth::OpenSmile: openD(w * 1.15f, w * 1.05f, 1.0f); break;
    case Mouth::SoftOpen: openD(w * 0.85f, w * 0.75f, 0.6f); break;
    case Mouth::Laugh: openD(w * 1.4f, w * 1.45f, 1.6f); break;
    case Mouth::Wail: {
        std::vector<Pt> pts = {{-w * 1.1f, -0.8f},    {0, -1.8f},    {w * 1.1f, -0.8f},
                               {w * 1.35f, w * 0.9f}, {0, w * 1.6f}, {-w * 1.35f, w * 0.9f}};
        for (Pt p : smoothCurve(pts, true, 8))
            s.opening.push_back(P(p.x, p.y + 1));
        s.tongueTop = cy + w * 0.95f;
        s.corner[0] = P(-w * 1.2f, 0), s.corner[1] = P(w * 1.2f, 0);
        break;
    }
    case Mouth::Oh:
    case Mouth::Small: {
        // Both round mouths share one formula and differ only in their radii. The centre lies 0.9
        // ry below the mouth's row and the upper half is flattened to 0.85 ry, so the opening
        // hangs just under the row: for w 8, Oh spans from about 0.3 to 10.9 pixels below it.
        float rx = m == Mouth::Oh ? w * 0.55f : w * 0.5f, ry = m == Mouth::Oh ? w * 0.72f : w * 0.32f;
        for (int i = 0; i < 40; ++i) {
            float a = 2 * paint::kPi * float(i) / 40;
            s.opening.push_back(
                P(rx * std::cos(a), ry * 0.9f + ry * std::sin(a) * (std::sin(a) > 0 ? 1.f : 0.85f)));
        }
        s.tongueTop = cy + ry * 1.4f;
        s.corner[0] = P(-rx, ry), s.corner[1] = P(rx, ry);
        break;
    }
    case Mouth::Frown:
        s.lines.push_back(
            curve({{-w * 0.95f, 1.6f}, {-w * 0.4f, -0.6f}, {w * 0.4f, -0.6f}, {w * 0.95f, 1.6f}}));
        s.corner[0] = P(-w * 0.95f, 1.6f), s.corner[1] = P(w * 0.95f, 1.6f);
        break;
    case Mouth::Flat:
        s.lines.push_back(curve({{-w * 0.7f, 0.2f}, {0, 0.5f}, {w * 0.7f, 0.2f}}));
        s.corner[0] = P(-w * 0.7f, 0.2f), s.corner[1] = P(w * 0.7f, 0.2f);
        break;
    case Mouth::Wavy: {
        std::vector<Pt> pts;
        for (int i = 0; i <= 24; ++i) {
            float t = float(i) / 24;
            // One and a half sine waves across the mouth. The sine is zero at both ends, so the
            // corners sit level at 0.3 below the row.
            pts.push_back(P(-w * 1.05f + 2.1f * w * t, 1.3f * std::sin(t * 3 * paint::kPi) + 0.3f));
        }
        s.lines.push_back(pts);
        s.corner[0] = pts.front(), s.corner[1] = pts.back();
        break;
    }
    case Mouth::Pout:
        s.lines.push_back(
            curve({{-w * 0.55f, 1.2f}, {-w * 0.15f, -0.4f}, {w * 0.15f, -0.4f}, {w * 0.55f, 1.2f}}));
        // A short second stroke under the mouth. It has to come after the mouth's own line,
        // because the lipstick takes its width from the first one.
        s.lines.push_back(curve({{-w * 0.25f, 2.6f}, {0, 3.2f}, {w * 0.25f, 2.6f}}));
        s.corner[0] = P(-w * 0.55f, 1.2f), s.corner[1] = P(w * 0.55f, 1.2f);
        break;
    case Mouth::Cat:
        s.lines.push_back(curve({{-w * 1.1f, -1.0f}, {-w * 0.55f, 1.6f}, {0, -0.2f}}));
        s.lines.push_back(curve({{0, -0.2f}, {w * 0.55f, 1.6f}, {w * 1.1f, -1.0f}}));
        s.corner[0] = P(-w * 1.1f, -1.0f), s.corner[1] = P(w * 1.1f, -1.0f);
        break;
    }
    return s;
}

// What one expression draws, slot by slot.
struct FaceDrawing {
    // Keyed by slot name, so putting a slot twice replaces the first part. The map's alphabetical
    // order is not the drawing order; drawFace sets that.
    std::map<std::string, FacePart> parts;
};

// Grey, strength and shade layers become a single picture kept in `colour`, with `strength` left
// at its default. Only putColour fills both.
void putGrey(FaceDrawing& d, const char* slot, int mode, const GreyLayer& l)
{
    FacePart p;
    p.mode = mode;
    p.slot = slot;
    p.colour = encodeGrey(l);
    d.parts[slot] = p;
}

// extra: the part's further conditions (",G2" ...), if any.
void putColour(FaceDrawing& d, const char* slot, const ColourLayer& l, const char* extra = "")
{
    FacePart p;
    p.mode = 1;
    p.slot = slot;
    p.extra = extra;
    encodeColour(l, p.colour, p.strength);
    d.parts[slot] = p;
}

void putStrength(FaceDrawing& d, const char* slot, int mode, const Plane& a, const char* extra = "")
{
    FacePart p;
    p.mode = mode;
    p.slot = slot;
    p.extra = extra;
    p.colour = encodeStrength(a);
    d.parts[slot] = p;
}

void putShade(FaceDrawing& d, const char* slot, const ShadeLayer& l)
{
    FacePart p;
    p.mode = 6;
    p.slot = slot;
    p.colour = encodeShade(l);
    d.parts[slot] = p;
}

// Draws one expression in full, then adds tears and drool whatever the expression is; their
// conditions decide when they show. Layers are gathered over both eyes first, so each slot ends up
// as one picture for the pair.
FaceDrawing drawExpression(const Figure& f, const FaceParams& fp, const Expression& ex,
                           const Plane& hairCover)
{
    FaceDrawing d;
    const Head& h = f.head;
    GreyLayer whites, iris, shadowLayer, lips, brows;
    ColourLayer lashes, mouthInside, mouthLine, tears;
    Plane catchLights = makePlane(0), tearShine = makePlane(0);
    ShadeLayer lines;
    std::vector<std::vector<Pt>> lidLines[2]; // the lines tears start from
    // Filled only for open eyes. The tears below test the same kind before reading it.
    EyeShape shapes[2];
    for (int e = 0; e < 2; ++e) {
        const EyeState& st = ex.eye[e];
        if (st.kind == EyeKind::Open) {
            EyeShape s = eyeShape(h, fp, e, st);
            shapes[e] = s;
            Plane white = fillContour(s.white);
            // The whites, shaded under the upper lid.
            Plane lid = strokeLine(s.upper, 2.6f);
            // Blurring turns the lid stroke into a soft falloff, which the next step reads as a
            // shadow: the white goes from 234 down to 172, reaching full shade at a coverage of
            // about 0.71.
            blur(lid, 1.6f);
            paintGrey(whites, white,
                      [&](int x, int y) { return 234 - 62 * std::min(1.f, at(lid, x, y) * 1.4f); });
            // The iris with its rim, pupil and the light in its lower part.
            Plane ir = ellipseCover(s.irisCentre, s.irisW, s.irisH);
            // Clipping by the white hides the parts of the iris behind the lids, so a half-closed
            // eye needs no iris shape of its own.
            multiply(ir, white);
            Plane lidShade = strokeLine(s.upper, 3.2f);
            blur(lidShade, 1.5f);
            paintGrey(iris, ir, [&](int x, int y) {
                // Distance from the iris centre in radii, measured at the pixel's middle; rr is 1
                // at the rim however the iris is scaled.
                float dx = (float(x) + 0.5f - s.irisCentre.x) / s.irisW,
                      dy = (float(y) + 0.5f - s.irisCentre.y) / s.irisH;
                float rr = std::sqrt(dx * dx + dy * dy);
                // Base tone: 52 near the top, rising to 182 towards the bottom.
                float level = 52 + 130 * paint::smooth((dy + 0.55f) / 1.5f);
                // Darkens the outer fifth into a rim.
                level -= 55 * paint::smooth((rr - 0.8f) / 0.2f);
                float pr = std::sqrt((dx / 0.42f) * (dx / 0.42f) + (dy / 0.5f) * (dy / 0.5f));
                // Blends to 24 inside the pupil, an ellipse of 0.42 by 0.5 radii with a soft edge.
                // Coming after the rim and the gradient, it overrides both.
                level = level + (24 - level) * (1 - paint::smooth((pr - 0.85f) / 0.3f));
                // Product of three ramps: below the centre, inside the rim and outside the middle.
                // What remains is a light arc in the lower iris.
                float crescent = paint::smooth((dy - 0.15f) / 0.35f) *
                                 (1 - paint::smooth((rr - 0.78f) / 0.12f)) *
                                 paint::smooth((rr - 0.38f) / 0.2f);
                level += 52 * crescent;
                level -= 36 * std::min(1.f, at(lidShade, x, y) * 1.2f);
                // The darkenings can add up below zero: at the top rim, 52 - 55 - 36 gives -39,
                // which becomes 8.
                return std::clamp(level, 8.f, 250.f);
            });
            // Catch-lights: the same side for both eyes (the light is on the upper left).
            Plane big = ellipseCover({s.irisCentre.x - 0.3f * s.irisW, s.irisCentre.y - 0.4f * s.irisH},
                                     0.3f * s.irisW, 0.24f * s.irisH, -0.5f);
            // Both radii come from irisW, so the small light stays nearly round on a tall iris.
            Plane small = ellipseCover({s.irisCentre.x + 0.34f * s.irisW, s.irisCentre.y + 0.36f * s.irisH},
                                       0.13f * s.irisW, 0.12f * s.irisW);
            // Clipped like the iris, so no light appears on a lowered lid.
            multiply(big, white);
            multiply(small, white);
            unite(catchLights, big);
            unite(catchLights, small, 0.85f);
            paintColour(lashes, lashCover(s, fp, e), fp.lashColour);
            // The crease of the upper lid.
            std::vector<Pt> crease = portion(s.upper, 0.22f, 0.9f);
            for (Pt& p : crease)
                p.y -= 4.2f;
            darken(lines, strokeTapered(crease, 0.55f, 0.4f), 0.28f);
            // Eye shadow: a soft band above the lash line.
            Plane band = makePlane(0);
            std::vector<Pt> up = s.lashSpine;
            for (Pt& p : up)
                p.y -= 3.5f;
            unite(band, strokeLine(up, 3.2f));
            blur(band, 2.0f);
            // The blur spreads the band downwards too; removing the white keeps the eye shadow off
            // the eyeball.
            subtract(band, white);
            paintGrey(shadowLayer, band, 170, 0.5f);
            lidLines[e].push_back(s.lower);
        } else {
            std::vector<Pt> line;
            Plane cover = closedEye(h, fp, e, st.kind, line);
            paintColour(lashes, cover, fp.lashColour);
            // Stroked before the line is moved up, so that it marks the lid itself and can be cut
            // out of the blurred shadow above it.
            Plane band = strokeLine(line, 4.0f);
            for (Pt& p : line)
                p.y -= 2.5f;
            Plane up = strokeLine(line, 4.2f);
            blur(up, 2.2f);
            subtract(up, band);
            paintGrey(shadowLayer, up, 170, 0.45f);
            lidLines[e].push_back(line);
        }
    }
    // Nose: a short shadow line and a dot of light.
    {
        std::vector<Pt> nose = {{kCentreX + 2.0f, h.noseY - 2.5f},
                                {kCentreX + 1.2f, h.noseY + 0.6f},
                                {kCentreX - 0.6f, h.noseY + 1.6f}};
        darken(lines, strokeTapered(nose, 0.6f, 0.45f), 0.24f);
    }
    // Mouth.
    MouthShape m = mouthShape(h, ex.mouth);
    if (!m.opening.empty()) {
        Plane open = fillContour(m.opening);
        paintColour(mouthInside, open, fp.mouthColour);
        // Bounds of the filled opening, with x1 and y1 exclusive. The tongue and teeth are placed
        // from it, so they follow each mouth's real size.
        Box b = open.used;
        Plane tongue =
            ellipseCover({kCentreX, m.tongueTop + (float(b.y1) - m.tongueTop) * 0.75f},
                         float(b.x1 - b.x0) * 0.32f, std::max(2.f, (float(b.y1) - m.tongueTop) * 0.9f));
        // The ellipse is larger than the room below tongueTop: with 4 pixels there, its centre is
        // 3 down and its radius 3.6, so it passes the lower edge. The multiply trims it to the
        // opening.
        multiply(tongue, open);
        paintColour(mouthInside, tongue, fp.tongueColour);
        // Upper teeth for the wide open mouths.
        if (ex.mouth == Mouth::Laugh || ex.mouth == Mouth::OpenSmile || ex.mouth == Mouth::Wail) {
            // A strip over the top 2.4 pixels of the opening's bounds, one pixel too large on the
            // other sides and cut to shape by the multiply.
            Plane teeth = fillContour({{float(b.x0) - 1, float(b.y0) - 1},
                                       {float(b.x1) + 1, float(b.y0) - 1},
                                       {float(b.x1) + 1, float(b.y0) + 2.4f},
                                       {float(b.x0) - 1, float(b.y0) + 2.4f}});
            multiply(teeth, open);
            paintColour(mouthInside, teeth, {250, 246, 246}, 0.95f);
        }
        Plane ring = strokeLine(m.opening, 0.85f, true);
        paintColour(mouthLine, ring, fp.lineColour, 0.9f);
        // Lipstick around the opening.
        Plane lip = strokeLine(m.opening, 2.2f, true);
        blur(lip, 1.0f);
        // Done after the blur, so the lipstick fades outwards only and leaves the inside of the
        // mouth alone.
        subtract(lip, open);
        paintGrey(lips, lip, 180, 0.55f);
    } else {
        for (const auto& l : m.lines) {
            Plane c = strokeTapered(l, 0.75f, 0.35f);
            paintColour(mouthLine, c, fp.lineColour, 0.92f);
        }
        const auto& l0 = m.lines.front();
        float lx0 = l0.front().x, lx1 = l0.back().x;
        float ly = h.mouthY;
        // Closed mouths get two soft ellipses instead of a ring, sized from the length of the
        // first line: a SoftSmile with w 8 spans 15.2, giving a lower lip radius of about 5.8.
        Plane lower = ellipseCover({kCentreX, ly + 2.8f}, (lx1 - lx0) * 0.38f, 1.9f);
        blur(lower, 1.2f);
        paintGrey(lips, lower, 205, 0.45f);
        Plane upper = ellipseCover({kCentreX, ly - 1.2f}, (lx1 - lx0) * 0.42f, 1.3f);
        blur(upper, 1.0f);
        paintGrey(lips, upper, 165, 0.35f);
    }
    // Brows (drawn after the front hair; lighter where the fringe lies over them).
    Plane bc = browCover(h, fp, *f.params, ex.brow);
    Box bb = bc.used;
    // Full hair cover leaves 85% of the brow's coverage, so brows stay readable through the
    // fringe.
    for (int y = bb.y0; y < bb.y1; ++y)
        for (int x = bb.x0; x < bb.x1; ++x)
            ref(bc, x, y) *= 1 - 0.15f * at(hairCover, x, y);
    paintGrey(brows, bc, float(param(*f.params, "brow_level", 60)));

    putGrey(d, "shadow", 27, shadowLayer);
    // putGrey takes no conditions and replaces the whole part, so this has to follow it.
    d.parts["shadow"].extra = ",S7";
    putGrey(d, "whites", 24, whites);
    putGrey(d, "iris", 23, iris);
    putStrength(d, "catch", 3, catchLights);
    putColour(d, "lashes", lashes);
    putShade(d, "lines", lines);
    // Closed mouths have no such slot, which also keeps their expressions out of its conditions.
    if (!m.opening.empty())
        putColour(d, "mouth", mouthInside);
    putGrey(d, "lips", 28, lips);
    d.parts["lips"].extra = ",S8";
    putColour(d, "mouthline", mouthLine);
    putGrey(d, "brows", 22, brows);

    // ---- Overlays ----
    // Tears: welling along the lower lids of open eyes, streaming from closed ones.
    for (int e = 0; e < 2; ++e) {
        float sx = e == 1 ? 1.f : -1.f;
        if (ex.eye[e].kind == EyeKind::Open) {
            const EyeShape& s = shapes[e];
            std::vector<Pt> pool = portion(s.lower, 0.12f, 0.92f);
            for (Pt& p : pool)
                p.y -= 1.2f;
            Plane t = strokeTapered(pool, 1.6f, 0.3f);
            paintColour(tears, t, {214, 236, 252}, 0.8f);
            Pt drop = pointAt(s.lower, 0.7f);
            std::vector<Pt> trail = {
                {drop.x, drop.y + 2}, {drop.x + sx * 0.8f, drop.y + 7}, {drop.x + sx * 1.2f, drop.y + 11}};
            paintColour(tears, strokeTapered(trail, 1.3f, 0.5f), {214, 236, 252}, 0.7f);
            Plane bead = ellipseCover({drop.x + sx * 1.4f, drop.y + 13}, 2.2f, 2.8f);
            paintColour(tears, bead, {204, 230, 252}, 0.85f);
            unite(tearShine, ellipseCover({drop.x + sx * 0.9f, drop.y + 12.2f}, 0.8f, 1.0f));
            unite(tearShine, strokeTapered(portion(pool, 0.3f, 0.6f), 0.5f, 0.4f), 0.8f);
        } else {
            const std::vector<Pt>& line = lidLines[e].front();
            // Takes whichever end lies further out, as the line's direction depends on the kind of
            // eye. For a squeezed eye the two columns are equal and the comparison falls to
            // back(), the end of the lower stroke.
            Pt o = sx > 0 ? (line.front().x > line.back().x ? line.front() : line.back())
                          : (line.front().x < line.back().x ? line.front() : line.back());
            std::vector<Pt> stream = {{o.x - sx * 3, o.y + 1},
                                      {o.x - sx * 1.5f, o.y + 8},
                                      {o.x - sx * 2.5f, o.y + 17},
                                      {o.x - sx * 2.0f, o.y + 26}};
            // The widths are worked out on the same smoothed points as the stroke, so there is one
            // for each point. The stream narrows from 2.4 to 1.32.
            Plane t = strokeLine(
                smoothCurve(stream, false, 6),
                taperedWidths(smoothCurve(stream, false, 6), [](float u) { return 2.4f * (1 - 0.45f * u); }));
            paintColour(tears, t, {210, 234, 252}, 0.78f);
            std::vector<Pt> shine = {{o.x - sx * 2.2f, o.y + 6}, {o.x - sx * 1.9f, o.y + 14}};
            unite(tearShine, strokeTapered(shine, 0.6f, 0.4f), 0.9f);
        }
    }
    putColour(d, "tears", tears, ",G2,f0");
    // Same conditions as the tears, so the shine never shows without them; the drool pair below
    // works the same way.
    putStrength(d, "tearshine", 3, tearShine, ",G2,f0");
    // Drool at the mouth's corner on the viewer's right.
    {
        ColourLayer drool;
        Plane shine = makePlane(0);
        Pt c0 = m.corner[1];
        std::vector<Pt> trail = smoothCurve(
            {{c0.x - 0.5f, c0.y + 0.5f}, {c0.x + 0.6f, c0.y + 5}, {c0.x + 0.3f, c0.y + 9}}, false, 6);
        paintColour(drool, strokeLine(trail, taperedWidths(trail, [](float u) { return 1.0f + 0.5f * u; })),
                    {226, 240, 252}, 0.75f);
        Plane bead = ellipseCover({c0.x + 0.4f, c0.y + 10.5f}, 2.0f, 2.5f);
        paintColour(drool, bead, {214, 234, 252}, 0.85f);
        unite(shine, ellipseCover({c0.x - 0.2f, c0.y + 9.8f}, 0.7f, 0.9f));
        putColour(d, "drool", drool, ",G3,f0");
        putStrength(d, "droolshine", 3, shine, ",G3,f0");
    }
    return d;
}

// Position counts as well as content, since equal pixels at another place in the view are a
// different picture.
bool samePicture(const Picture& a, const Picture& b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height &&
           a.pixels == b.pixels;
}

} // namespace

// Turns expression numbers into condition strings, joining neighbours into ranges: {5, 0, 2, 1} is
// sorted and gives ",F0-2:5". The numbers should be distinct, as a repeated one would break a
// range. An empty list gives no strings at all, unlike the full list.
std::vector<std::string> expressionConditions(const std::vector<int>& expressions)
{
    std::vector<int> e = expressions;
    std::sort(e.begin(), e.end());
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < e.size();) {
        std::size_t j = i;
        while (j + 1 < e.size() && e[j + 1] == e[j] + 1)
            ++j;
        parts.push_back(j == i ? std::to_string(e[i]) : std::to_string(e[i]) + "-" + std::to_string(e[j]));
        i = j + 1;
    }
    std::vector<std::string> out;
    // One unbroken run over all expressions needs no condition, so it yields a single empty
    // string. Testing the number of runs first also keeps front() and back() from being called on
    // an empty list.
    if (parts.size() == 1 && e.front() == 0 && e.back() == kExpressions - 1) {
        out.push_back("");
        return out;
    }
    // At most eight runs go into one string; ten would give a string of eight and a second one of
    // two.
    for (std::size_t i = 0; i < parts.size(); i += 8) {
        std::string s = ",F";
        for (std::size_t k = i; k < std::min(parts.size(), i + 8); ++k)
            s += (k > i ? ":" : "") + parts[k];
        out.push_back(s);
    }
    return out;
}

// Only view 0 has a face; other views get an empty result. Each expression is drawn whole, and a
// part identical to an earlier one in its slot just adds its number to that part, so expressions
// sharing a mouth or brows share the picture.
FaceArt drawFace(const Figure& f, const Plane& hairCover)
{
    FaceArt art;
    if (f.view != 0)
        return art;
    FaceParams fp = faceParamsOf(*f.params, f.head);
    // Slots in drawing order; the brows come after the hair.
    const char* order[] = {"shadow", "whites",    "iris",  "catch",     "lashes", "lines",     "mouth",
                           "lips",   "mouthline", "tears", "tearshine", "drool",  "droolshine"};
    std::map<std::string, std::vector<FacePart>> merged;
    for (int n = 0; n < kExpressions; ++n) {
        FaceDrawing d = drawExpression(f, fp, kExpressionTable[n], hairCover);
        for (auto& [slot, part] : d.parts) {
            if (isEmptyPicture(part.colour))
                continue;
            auto& list = merged[slot];
            auto same = std::find_if(list.begin(), list.end(), [&](const FacePart& p) {
                return samePicture(p.colour, part.colour) && samePicture(p.strength, part.strength);
            });
            if (same != list.end()) {
                same->expressions.push_back(n);
            } else {
                part.expressions = {n};
                list.push_back(std::move(part));
            }
        }
    }
    // Slots missing from `order`, apart from the brows, are dropped without a message, so a new
    // slot must be listed there too.
    for (const char* slot : order)
        for (FacePart& p : merged[slot])
            art.underHair.push_back(std::move(p));
    for (FacePart& p : merged["brows"])
        art.overHair.push_back(std::move(p));
    // Cheeks: the same for every expression but the standard face.
    {
        Plane blush = makePlane(0), hatch = makePlane(0);
        const Head& h = f.head;
        for (int e = 0; e < 2; ++e) {
            // The centre lies 3 pixels outside the eye's and, for an eye height of 20, 17.5 below
            // it.
            Pt c{h.eye[e].x + (e ? 3.f : -3.f), h.eye[e].y + h.eyeH * 0.5f + 7.5f};
            Plane o = ellipseCover(c, 12.5f, 5.8f);
            blur(o, 3.0f);
            unite(blush, o, 0.5f);
            for (int k = 0; k < 3; ++k) {
                float x = c.x - 6 + 5.5f * float(k);
                unite(hatch, strokeTapered({{x + 1.6f, c.y - 2.6f}, {x - 1.4f, c.y + 2.2f}}, 0.6f, 0.4f),
                      0.55f);
            }
        }
        FacePart p;
        p.mode = 4;
        p.slot = "cheeks";
        p.extra = ",G1";
        p.colour = encodeStrength(blush);
        for (int n = 1; n < kExpressions; ++n)
            p.expressions.push_back(n);
        // Copied after the conditions and expressions are set, so the hatching appears exactly
        // when the blush does.
        FacePart q = p;
        q.mode = 5;
        q.slot = "cheekhatch";
        q.colour = encodeStrength(hatch);
        // Cheeks go under the tears: before them in the order.
        auto at2 = std::find_if(art.underHair.begin(), art.underHair.end(),
                                [](const FacePart& x) { return x.slot == "tears"; });
        // Inserting can move the vector's storage, so the returned iterator is used for the second
        // insert. That puts the blush before the hatching, and both before the tears; with no
        // tears part they would go at the end.
        at2 = art.underHair.insert(at2, q);
        art.underHair.insert(at2, p);
    }
    return art;
}

} // namespace datagen::cast
