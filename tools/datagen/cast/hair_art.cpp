// The hair styles (see hair_art.h). Positions are in head units: the origin is the
// centre of the skull's circle, one unit its radius, u to the right and v downwards.
// Long hair ends at a view row given by the character (hair_length).
#include "datagen/cast/hair_art.h"

#include <algorithm>
#include <cmath>

namespace datagen::cast {

namespace {

using paint::Rgb;

// A strand of hair: a cubic spine from root to tip and its widest half width.
struct Lock {
    Pt p0, p1, p2, p3;    // head units
    std::vector<Pt> path; // when given, a smooth spine through these points instead
    float width = 0.2f;   // head units
    float root = 0.7f;    // half width at the root, as a fraction of `width`
    float level = 0;      // added to the layer's level
    float shine = 1;      // how much highlight the lock takes
    bool strand = true;   // draws a line along its middle
    bool free = false;    // may stand off the head (a curl on the crown, tufts)
    float tip = 0.5f;     // fraction of the length where the taper to the tip starts
    bool clip = false;    // kept inside the masses of its layer (a clean cut)
};

// A filled mass of hair (the cap, the back of the head) with its own contour.
struct Mass {
    std::vector<Pt> outline; // head units, closed, smoothed
    float level = 0;
};

struct HairPlan {
    std::vector<Mass> behindMasses, overMasses;
    std::vector<Lock> behindLocks, overLocks;
    std::vector<std::pair<Pt, float>> bows;  // ribbons: centre (head units) and size
    std::vector<std::pair<Pt, float>> clips; // hair clips: position and angle
    float ringV = -0.45f;                    // row of the shine on the crown
    bool ring = true;                        // the shine band is drawn
};

struct HeadFrame {
    float cx, cy, r;
    bool mirror; // the back view shows the left and right sides swapped
    Pt view(Pt p) const { return {cx + (mirror ? -p.x : p.x) * r, cy + p.y * r}; }
    float unitsAtRow(float row) const { return (row - cy) / r; }
};

float profileAt(const Lock& l, float t)
{
    float grow = l.root + (1 - l.root) * paint::smooth(t / 0.35f);
    float tip = t < l.tip ? 1.f : std::pow(std::max(0.f, 1 - (t - l.tip) / (1 - l.tip)), 0.8f);
    return l.width * grow * tip;
}

std::vector<Pt> spineOf(const HeadFrame& h, const Lock& l)
{
    if (!l.path.empty()) {
        std::vector<Pt> v;
        for (Pt p : l.path)
            v.push_back(h.view(p));
        return smoothCurve(v, false, 10);
    }
    return cubic(h.view(l.p0), h.view(l.p1), h.view(l.p2), h.view(l.p3), 24);
}

Contour lockContour(const HeadFrame& h, const Lock& l)
{
    std::vector<Pt> spine = spineOf(h, l);
    return ribbon(spine, [&](float t) { return profileAt(l, t) * h.r; });
}

Contour massContour(const HeadFrame& h, const Mass& m)
{
    std::vector<Pt> pts;
    for (Pt p : m.outline)
        pts.push_back(h.view(p));
    return smoothCurve(pts, true, 6);
}

// ---- Building blocks ------------------------------------------------------------------------

// The crown of the head: the skull grown by the hair's volume, down to the temples.
Mass capMass(float vol, float lowSide = 0.2f)
{
    Mass m;
    float R = 1 + vol;
    for (int i = 0; i <= 20; ++i) {
        float a = paint::kPi * (0.93f + 1.14f * float(i) / 20.f);
        m.outline.push_back({R * std::cos(a), -0.04f + R * std::sin(a)});
    }
    m.outline.push_back({0.95f, lowSide});
    m.outline.push_back({0.6f, -0.25f});
    m.outline.push_back({0, -0.35f});
    m.outline.push_back({-0.6f, -0.25f});
    m.outline.push_back({-0.95f, lowSide});
    return m;
}

// The back of the head seen behind the face, down to `bottom`: a soft, slightly rounded
// lower edge.
Mass backMass(float vol, float bottom, float bottomHalf)
{
    Mass m;
    float R = 1 + vol;
    for (int i = 0; i <= 16; ++i) {
        float a = paint::kPi * (1.0f + float(i) / 16.f);
        m.outline.push_back({R * std::cos(a), R * std::sin(a)});
    }
    m.outline.push_back({R * 1.0f, 0.3f});
    m.outline.push_back({bottomHalf + 0.02f, bottom - 0.12f});
    m.outline.push_back({bottomHalf * 0.5f, bottom - 0.02f});
    m.outline.push_back({0, bottom});
    m.outline.push_back({-bottomHalf * 0.5f, bottom - 0.02f});
    m.outline.push_back({-bottomHalf - 0.02f, bottom - 0.12f});
    m.outline.push_back({-R * 1.0f, 0.3f});
    return m;
}

// The top of the head as a mass outline begins it: the skull grown by the volume, from the
// left temple over the crown to the right temple.
std::vector<Pt> crown(float vol)
{
    std::vector<Pt> pts;
    float R = 1 + vol;
    for (int i = 0; i <= 14; ++i) {
        float a = paint::kPi * (1.05f + 0.9f * float(i) / 14.f);
        pts.push_back({R * std::cos(a), -0.04f + R * std::sin(a)});
    }
    return pts;
}

std::vector<Pt> joinedPts(std::vector<Pt> a, const std::vector<Pt>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Lock wavy(std::vector<Pt> path, float width, float root = 0.7f, float level = 0)
{
    Lock l;
    l.path = std::move(path);
    l.p0 = l.path.front();
    l.width = width;
    l.root = root;
    l.level = level;
    return l;
}

Lock lock(Pt p0, Pt p1, Pt p2, Pt p3, float width, float root = 0.7f, float level = 0)
{
    Lock l;
    l.p0 = p0, l.p1 = p1, l.p2 = p2, l.p3 = p3;
    l.width = width;
    l.root = root;
    l.level = level;
    return l;
}

// A fringe of `count` locks from roots on the crown to tips spread across the forehead.
void fringe(std::vector<Lock>& out, int count, float span, float tipV, float vary, float width, float sweep,
            float part = 0, float curl = 0)
{
    for (int i = 0; i < count; ++i) {
        float t = count > 1 ? float(i) / float(count - 1) : 0.5f;
        float u = -span + 2 * span * t;
        float v = tipV + vary * ((i % 2) ? 0.5f : -0.5f) + vary * 0.3f * std::sin(float(i) * 2.3f);
        Pt tip{u + sweep * 0.25f, v};
        Pt root{part + (u - part) * 0.32f, -0.86f};
        Pt c1{part + (u - part) * 0.75f + sweep * 0.1f, -0.75f};
        Pt c2{u * 1.06f + sweep * 0.25f + curl * (u > 0 ? 1 : -1), v - 0.45f};
        out.push_back(lock(root, c1, c2, tip, width * (0.85f + 0.3f * float((i * 7) % 3) / 2.f), 0.85f));
    }
}

// ---- The five styles ---------------------------------------------------------------------------

HairPlan twinTails(const HeadFrame& h, const CharacterParams& c, bool back)
{
    HairPlan p;
    float vol = float(param(c, "hair_volume", 0.14));
    float tailEnd = h.unitsAtRow(float(param(c, "hair_length", 400)));
    Mass nape = backMass(vol, 1.12f, 0.92f);
    // The tails: from each tie a bundle of locks lifts a little, rounds out over the
    // shoulders and hangs under its own weight, the ends tapering at different lengths and
    // turning in a little.
    std::vector<Lock> tails;
    for (float s : {-1.f, 1.f}) {
        Pt tie{s * 1.0f, -0.55f};
        const float L = tailEnd;
        struct Strand {
            float out, sway, end, tipIn, width, level;
        };
        const Strand strands[] = {
            {-0.18f, -0.05f, L - 0.6f, 0.12f, 0.34f, -10}, {0.14f, 0.08f, L - 0.25f, 0.02f, 0.36f, -4},
            {0.0f, 0.03f, L, 0.16f, 0.4f, 2},              {0.22f, 0.12f, L - 0.85f, 0.0f, 0.3f, 6},
            {-0.08f, -0.02f, L - 0.4f, 0.3f, 0.34f, 0},
        };
        for (const Strand& st : strands) {
            float x = 1.74f + st.out;
            std::vector<Pt> path = {tie,
                                    {s * 1.28f, -0.76f},
                                    {s * (1.56f + 0.6f * st.out), -0.45f},
                                    {s * (x + 0.1f), 0.3f},
                                    {s * (x + 0.12f + st.sway), 0.3f + (L - 0.3f) * 0.4f},
                                    {s * (x + 1.5f * st.sway - 0.4f * st.tipIn), 0.3f + (L - 0.3f) * 0.72f},
                                    {s * (x + 1.6f * st.sway - st.tipIn - 0.22f), st.end}};
            tails.push_back(wavy(path, st.width, 0.5f, st.level));
            tails.back().free = true;
            tails.back().tip = 0.4f;
        }
        p.bows.push_back({tie, 1.0f});
    }
    if (!back) {
        p.behindMasses.push_back(nape);
        p.behindLocks.insert(p.behindLocks.end(), tails.begin(), tails.end());
        p.overMasses.push_back(capMass(vol));
        fringe(p.overLocks, 9, 0.86f, 0.27f, 0.07f, 0.2f, 0, 0.05f, 0.05f);
        for (float s : {-1.f, 1.f}) {
            // Longer locks at the temples and short side locks in front of the ears.
            p.overLocks.push_back(lock({s * 0.7f, -0.9f}, {s * 1.05f, -0.5f}, {s * 1.02f, 0.2f},
                                       {s * 0.88f, 0.62f}, 0.17f, 0.8f));
            p.overLocks.push_back(lock({s * 0.92f, -0.45f}, {s * 1.08f, 0.2f}, {s * 1.0f, 0.85f},
                                       {s * 0.84f, 1.2f}, 0.15f, 0.8f, -4));
        }
        // A curl standing up from the crown.
        Lock ahoge = lock({0.05f, -1.08f}, {0.1f, -1.5f}, {0.55f, -1.62f}, {0.6f, -1.32f}, 0.07f, 0.9f);
        ahoge.strand = false;
        ahoge.free = true;
        p.overLocks.push_back(ahoge);
    } else {
        Mass head = backMass(vol, 1.08f, 0.9f);
        p.overMasses.push_back(head);
        // A few short wisps the ties did not catch, at the nape.
        for (float u : {-0.52f, -0.12f, 0.34f}) {
            Lock w = wavy({{u, 0.78f}, {u + 0.03f, 1.0f}, {u + 0.1f * (u > 0 ? 1 : -1), 1.2f + 0.1f * u}}, 0.1f,
                          0.9f, -6);
            w.strand = false;
            p.overLocks.push_back(w);
        }
        // The hair is parted down the back and gathered to the two ties.
        for (float s : {-1.f, 1.f})
            for (int k = 0; k < 3; ++k) {
                float f = float(k) / 2;
                p.overLocks.push_back(lock({s * 0.05f, -1.0f + 0.7f * f}, {s * 0.5f, -0.9f + 0.6f * f},
                                           {s * 0.85f, -0.75f + 0.2f * f}, {s * 1.0f, -0.52f}, 0.22f, 0.9f,
                                           -4));
            }
        p.overLocks.insert(p.overLocks.end(), tails.begin(), tails.end());
        p.ringV = -0.5f;
    }
    return p;
}

HairPlan longStraight(const HeadFrame& h, const CharacterParams& c, bool back)
{
    HairPlan p;
    float vol = float(param(c, "hair_volume", 0.1));
    float end = h.unitsAtRow(float(param(c, "hair_length", 440)));
    float shoulders = h.unitsAtRow(float(param(c, "hair_shoulder_row", 175)));
    // The curtain: long locks from the crown falling straight to a soft, slightly rounded
    // cut, the middle a little longer than the sides; the ends are blunt.
    auto cut = [&](float f) { return end - 0.2f * f * f; };
    std::vector<Lock> curtain;
    int n = 11;
    for (int k = 0; k < n; ++k) {
        float f = float(k) / float(n - 1) * 2 - 1; // -1 .. 1
        Pt root{f * 0.55f, -0.6f};
        Pt c1{f * 1.2f, -0.1f};
        Pt c2{f * 1.52f, shoulders + 0.4f};
        float tipV = cut(f) + 0.12f;
        Pt tip{f * 1.46f + 0.03f * std::sin(float(k) * 1.7f), tipV};
        curtain.push_back(lock(root, c1, c2, tip, 0.3f, 0.8f, -8 * (1 - std::fabs(f))));
        curtain.back().tip = 0.96f;
        curtain.back().clip = true;
    }
    Mass mass;
    mass.outline = joinedPts(crown(vol), {{1.1f + vol * 0.5f, 0.1f},
                                          {1.3f, shoulders},
                                          {1.48f, end - 1.0f},
                                          {1.44f, cut(1) - 0.12f},
                                          {0.9f, cut(0.62f) - 0.06f},
                                          {0, cut(0) - 0.05f},
                                          {-0.9f, cut(0.62f) - 0.06f},
                                          {-1.44f, cut(1) - 0.12f},
                                          {-1.48f, end - 1.0f},
                                          {-1.3f, shoulders},
                                          {-1.1f - vol * 0.5f, 0.1f}});
    mass.level = -10;
    if (!back) {
        p.behindMasses.push_back(mass);
        p.behindLocks = curtain;
        p.overMasses.push_back(capMass(vol, 0.3f));
        fringe(p.overLocks, 10, 0.88f, 0.33f, 0.04f, 0.18f, 0, 0, 0);
        for (float s : {-1.f, 1.f}) {
            float chest = h.unitsAtRow(float(param(c, "side_lock_row", 300)));
            p.overLocks.push_back(lock({s * 0.78f, -0.45f}, {s * 1.1f, 0.3f}, {s * 1.18f, chest * 0.55f},
                                       {s * 1.12f, chest}, 0.2f, 0.85f, -2));
            p.overLocks.push_back(lock({s * 0.95f, -0.3f}, {s * 1.05f, 0.5f}, {s * 1.02f, 1.0f},
                                       {s * 0.9f, 1.45f}, 0.14f, 0.85f, -6));
        }
    } else {
        p.overMasses.push_back(capMass(vol, 0.5f));
        p.overMasses.push_back(mass);
        p.overLocks = curtain;
    }
    return p;
}

HairPlan shortSporty(const HeadFrame&, const CharacterParams& c, bool back)
{
    HairPlan p;
    float vol = float(param(c, "hair_volume", 0.12));
    Mass nape = backMass(vol, 0.96f, 0.94f);
    if (!back) {
        p.behindMasses.push_back(nape);
        p.overMasses.push_back(capMass(vol, 0.05f));
        // Swept to the viewer's left from a parting on the right.
        float part = 0.42f;
        for (int i = 0; i < 8; ++i) {
            float f = float(i) / 7.f;
            Pt tip{-0.98f + 1.55f * f, 0.08f + 0.2f * std::sin(f * 3.1f) + 0.06f * float(i % 2)};
            Pt root{part - 0.05f * float(i), -1.02f};
            p.overLocks.push_back(lock(root, {part - 0.35f - 0.4f * (1 - f), -0.85f},
                                       {tip.x + 0.2f, tip.y - 0.5f}, tip, 0.2f + 0.04f * float(i % 3),
                                       0.85f));
        }
        p.overLocks.push_back(
            lock({part + 0.05f, -1.0f}, {0.8f, -0.85f}, {1.02f, -0.3f}, {0.98f, 0.12f}, 0.18f, 0.85f));
        for (float s : {-1.f, 1.f}) {
            p.overLocks.push_back(lock({s * 0.9f, -0.45f}, {s * 1.08f, 0.1f}, {s * 1.05f, 0.55f},
                                       {s * 1.0f, 0.86f}, 0.13f, 0.8f, -4));
            // Tufts sticking out above the ears.
            Lock tuft = lock({s * 0.85f, -0.7f}, {s * 1.15f, -0.55f}, {s * 1.3f, -0.2f}, {s * 1.28f, 0.0f},
                             0.12f, 0.8f, -3);
            tuft.free = true;
            p.overLocks.push_back(tuft);
        }
        Lock tuft = lock({-0.1f, -1.05f}, {-0.15f, -1.35f}, {-0.4f, -1.45f}, {-0.55f, -1.3f}, 0.08f, 0.9f);
        tuft.strand = false;
        tuft.free = true;
        p.overLocks.push_back(tuft);
        p.clips.push_back({{-0.58f, -0.42f}, -0.6f});
    } else {
        p.overMasses.push_back(nape);
        // Layers falling from the crown to a nape tapered in the middle, each ending at its
        // own length.
        static const float kVary[] = {0.02f, -0.05f, 0.06f, -0.02f, 0.04f, -0.06f, 0.03f};
        for (int k = 0; k < 7; ++k) {
            float f = float(k) / 6.f * 2 - 1;
            Lock l = lock({f * 0.12f, -1.02f}, {f * 0.85f, -0.8f}, {f * 1.08f, 0.4f},
                          {f * 0.82f + 0.04f, 1.02f + 0.12f * (1 - std::fabs(f)) + kVary[k]}, 0.24f, 0.5f, -4);
            l.tip = 0.62f;
            p.overLocks.push_back(l);
        }
    }
    return p;
}

HairPlan wavyShoulder(const HeadFrame& h, const CharacterParams& c, bool back)
{
    HairPlan p;
    float vol = float(param(c, "hair_volume", 0.16));
    float end = h.unitsAtRow(float(param(c, "hair_length", 215)));
    // A soft wavy mass to just past the shoulders: the sides swell in two waves and the
    // ends turn outwards in loose curls.
    Mass mass;
    {
        std::vector<Pt> right;
        const int n = 9;
        for (int k = 0; k <= n; ++k) {
            float t = float(k) / float(n), v = 0.15f + (end - 0.3f) * t;
            float u = 1.1f + vol * 0.5f + 0.42f * paint::smooth(t) + 0.13f * std::sin(t * 2.2f * paint::kPi);
            right.push_back({u, v});
        }
        right.push_back({1.72f, end - 0.1f});
        right.push_back({1.5f, end + 0.02f});
        right.push_back({1.1f, end - 0.12f});
        right.push_back({0.6f, end - 0.02f});
        std::vector<Pt> pts = crown(vol);
        pts.insert(pts.end(), right.begin(), right.end());
        pts.push_back({0, end - 0.1f});
        for (auto it = right.rbegin(); it != right.rend(); ++it)
            pts.push_back({-it->x, it->y});
        mass.outline = pts;
    }
    mass.level = -6;
    // A wavy lock from (x0, v0) to the ends: two gentle S-waves, the tip curling outwards.
    auto wave = [&](float s, float x0, float v0, float x1, float amp, float phase, float width, float level,
                    float length = 0) {
        std::vector<Pt> path;
        const int n = 9;
        float e = end + length;
        for (int k = 0; k < n; ++k) {
            float t = float(k) / float(n - 1);
            float v = v0 + (e - 0.1f - v0) * t;
            float x = x0 + (x1 - x0) * paint::smooth(t) +
                      amp * std::sin(phase + t * 2.1f * paint::kPi) * std::min(1.f, t * 2.5f);
            path.push_back({s * x, v});
        }
        Pt last = path.back();
        path.push_back({last.x + s * 0.16f, e});
        path.push_back({last.x + s * 0.3f, e - 0.1f});
        Lock l = wavy(path, width, back ? 0.3f : 0.75f, level);
        l.tip = 0.7f;
        return l;
    };
    std::vector<Lock> waves;
    for (float s : {-1.f, 1.f})
        for (int k = 0; k < 4; ++k) {
            float f = float(k) / 3.f;
            waves.push_back(wave(s, 0.7f + 0.3f * f, -0.7f + 0.35f * f, 1.2f + 0.3f * f, 0.17f, 0.6f * f,
                                 0.26f, -5 * f, -0.06f * float(k % 2)));
        }
    if (!back) {
        p.behindMasses.push_back(mass);
        p.behindLocks = waves;
        p.overMasses.push_back(capMass(vol, 0.3f));
        fringe(p.overLocks, 8, 0.84f, 0.3f, 0.08f, 0.21f, 0, -0.12f, 0.08f);
        for (float s : {-1.f, 1.f}) {
            // Locks framing the face, falling in front of the shoulders.
            p.overLocks.push_back(wave(s, 0.9f, -0.5f, 1.22f, 0.18f, 0.4f, 0.22f, -6));
            p.overLocks.push_back(wave(s, 0.84f, -0.62f, 1.02f, 0.15f, 1.6f, 0.2f, -2, -0.12f));
        }
    } else {
        p.overMasses.push_back(mass);
        p.overLocks = waves;
        for (int k = 0; k < 6; ++k) {
            float f = float(k) / 5.f * 2 - 1;
            float s = f < 0 ? -1.f : 1.f, x = std::fabs(f);
            p.overLocks.push_back(wave(s, 0.04f + 0.2f * x, -0.98f, 0.25f + 1.05f * x, 0.1f,
                                       1.1f * float(k), 0.27f, -3, -0.04f * float(k % 3)));
        }
    }
    return p;
}

HairPlan bobWithLocks(const HeadFrame& h, const CharacterParams& c, bool back)
{
    HairPlan p;
    float vol = float(param(c, "hair_volume", 0.1));
    float lockEnd = h.unitsAtRow(float(param(c, "side_lock_row", 310)));
    Mass bob;
    bob.outline = joinedPts(crown(vol), {{1.1f + vol * 0.6f, 0.05f},
                                         {1.2f, 0.6f},
                                         {1.14f, 1.12f},
                                         {0.95f, 1.3f},
                                         {0.5f, 1.22f},
                                         {0, 1.25f},
                                         {-0.5f, 1.22f},
                                         {-0.95f, 1.3f},
                                         {-1.14f, 1.12f},
                                         {-1.2f, 0.6f},
                                         {-1.1f - vol * 0.6f, 0.05f}});
    bob.level = -6;
    if (!back) {
        p.behindMasses.push_back(bob);
        p.overMasses.push_back(capMass(vol, 0.3f));
        fringe(p.overLocks, 10, 0.86f, 0.22f, 0.05f, 0.18f, 0.25f, 0.15f, 0);
        for (float s : {-1.f, 1.f}) {
            // The bob's sides, curling in under the jaw.
            p.overLocks.push_back(lock({s * 0.72f, -0.62f}, {s * 1.2f, 0.0f}, {s * 1.15f, 1.05f},
                                       {s * 0.8f, 1.3f}, 0.24f, 0.85f, -3));
            // The long locks in front of the ears.
            p.overLocks.push_back(lock({s * 0.82f, -0.1f}, {s * 0.95f, 0.9f}, {s * 1.05f, lockEnd * 0.6f},
                                       {s * 0.98f, lockEnd}, 0.16f, 0.8f, 2));
        }
        p.clips.push_back({{0.6f, -0.6f}, 0.5f});
    } else {
        p.overMasses.push_back(capMass(vol, 0.5f));
        p.overMasses.push_back(bob);
        for (int k = 0; k < 6; ++k) {
            float f = float(k) / 5.f * 2 - 1;
            Lock l = lock({f * 0.14f, -1.02f}, {f * 1.0f, -0.7f}, {f * 1.2f, 0.6f}, {f * 0.92f, 1.4f}, 0.26f,
                          0.5f, -4);
            l.tip = 0.97f;
            l.clip = true;
            p.overLocks.push_back(l);
        }
    }
    return p;
}

HairPlan planOf(const HeadFrame& h, const CharacterParams& c, bool back)
{
    switch (int(param(c, "hair_style", 1))) {
    case 2: return longStraight(h, c, back);
    case 3: return shortSporty(h, c, back);
    case 4: return wavyShoulder(h, c, back);
    case 5: return bobWithLocks(h, c, back);
    default: return twinTails(h, c, back);
    }
}

// ---- Painting -----------------------------------------------------------------------------------

// Paints masses and locks in order, keeping the visible edge of each piece as a line.
void paintPieces(HairLayer& layer, const HeadFrame& h, const std::vector<Mass>& masses,
                 const std::vector<Lock>& locks, float base, float crownRadius, Plane& cover, Plane& edges)
{
    auto addPiece = [&](const Plane& c, const std::function<float(int, int)>& level) {
        subtract(edges, c);
        paintGrey(layer.fill, c, level);
        unite(cover, c);
        Plane rim = innerRim(c, 0.9f);
        multiply(rim, c); // twice: faint where a lock fades in at its root
        multiply(rim, c);
        maximum(edges, rim);
    };
    Plane massCover = makePlane(0);
    for (const Mass& m : masses) {
        Plane c = fillContour(massContour(h, m));
        unite(massCover, c);
        Plane d = distanceInside(c);
        addPiece(c, [&](int x, int y) {
            float edge = 1 - paint::smooth(std::min(at(d, x, y) / 10.f, 1.f));
            return base + m.level - 34 * edge;
        });
    }
    for (const Lock& l : locks) {
        Contour outline = lockContour(h, l);
        Plane c = fillContour(outline);
        if (l.clip)
            multiply(c, massCover);
        // Above its root a lock keeps within the crown: hair does not stand off the head.
        if (!l.free) {
            Pt root = h.view(l.p0);
            float rc = crownRadius * h.r;
            Box u = c.used;
            for (int y = u.y0; y < std::min(u.y1, int(root.y + 0.15f * h.r)); ++y)
                for (int x = u.x0; x < u.x1; ++x) {
                    float d = std::hypot(float(x) + 0.5f - h.cx, float(y) + 0.5f - h.cy) - rc;
                    if (d > -1)
                        ref(c, x, y) *= paint::rampCover(d);
                }
        }
        std::vector<Pt> spine = spineOf(h, l);
        float len = lengthOf(spine);
        // The arc length along the spine of the point nearest a pixel.
        auto along = [&](int x, int y) {
            float best = 1e9f, at2 = 0, s = 0;
            for (std::size_t i = 0; i < spine.size(); ++i) {
                if (i)
                    s += std::hypot(spine[i].x - spine[i - 1].x, spine[i].y - spine[i - 1].y);
                float dd = std::hypot(spine[i].x - float(x), spine[i].y - float(y));
                if (dd < best)
                    best = dd, at2 = s;
            }
            return at2;
        };
        // The root fades in, so that no lock starts with a cut edge.
        {
            const float fade = 0.3f * h.r;
            Box u = c.used;
            for (int y = u.y0; y < u.y1; ++y)
                for (int x = u.x0; x < u.x1; ++x)
                    if (ref(c, x, y) > 0)
                        ref(c, x, y) *= paint::smooth(std::min(1.f, along(x, y) / fade));
        }
        Plane d = distanceInside(c);
        addPiece(c, [&](int x, int y) {
            // Along the lock: darker at the root (under the hair above), lighter towards the tip.
            float t = along(x, y) / len;
            float edge = 1 - paint::smooth(std::min(at(d, x, y) / 4.5f, 1.f));
            return base + l.level - 26 * (1 - paint::smooth(t / 0.3f)) +
                   12 * paint::smooth((t - 0.5f) / 0.5f) - 30 * edge;
        });
        if (l.strand) {
            std::vector<Pt> mid = portion(spine, 0.35f, 0.92f);
            for (std::size_t i = 0; i < mid.size(); ++i) {
                float t = 0.35f + 0.57f * float(i) / float(std::max<std::size_t>(1, mid.size() - 1));
                Pt a = pointAt(spine, std::max(0.f, t - 0.02f)), b = pointAt(spine, std::min(1.f, t + 0.02f));
                float dx = b.x - a.x, dy = b.y - a.y, n = std::hypot(dx, dy);
                if (n > 0) {
                    float off = profileAt(l, t) * h.r * 0.3f;
                    mid[i].x += -dy / n * off;
                    mid[i].y += dx / n * off;
                }
            }
            std::vector<float> w(mid.size());
            for (std::size_t i = 0; i < w.size(); ++i) {
                float t = float(i) / float(std::max<std::size_t>(1, w.size() - 1));
                w[i] = 0.55f * std::sin(paint::kPi * std::min(1.f, t * 1.1f));
            }
            Plane line = strokeLine(mid, w);
            multiply(line, c);
            darken(layer.strands, line, 0.2f);
        }
    }
}

// The shine: a band across the crown with points running down the locks.
Plane shineBand(const HeadFrame& h, float v, float vol)
{
    std::vector<Pt> top, bottom;
    int n = 28;
    for (int i = 0; i <= n; ++i) {
        float f = float(i) / float(n) * 2 - 1; // -1..1 across
        float u = f * (1 + vol) * 0.92f;
        float curve = 0.1f * (1 - f * f);
        top.push_back(h.view({u, v - 0.07f - curve * 0.3f}));
        float tooth = (i % 2) ? 0.16f : 0.02f;
        bottom.push_back(h.view({u, v + 0.05f + tooth - curve * 0.3f}));
    }
    Contour c = top;
    for (auto it = bottom.rbegin(); it != bottom.rend(); ++it)
        c.push_back(*it);
    Plane p = fillContour(c);
    blur(p, 1.0f);
    // Fades out towards the sides of the head.
    Box b = p.used;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            float across = std::fabs((float(x) - h.cx) / (h.r * (1 + vol)));
            ref(p, x, y) *= 1 - paint::smooth((across - 0.45f) / 0.5f);
        }
    return p;
}

// A ribbon bow: two loops, a knot and two short tails.
void drawBow(ColourLayer& l, const HeadFrame& h, Pt centre, float size, Rgb colour)
{
    Pt c = h.view(centre);
    float s = size * h.r * 0.22f;
    Plane loops = makePlane(0);
    for (float side : {-1.f, 1.f}) {
        Contour loop = smoothCurve({{c.x, c.y},
                                    {c.x + side * s * 1.3f, c.y - s * 1.05f},
                                    {c.x + side * s * 2.1f, c.y - s * 0.4f},
                                    {c.x + side * s * 1.9f, c.y + s * 0.7f},
                                    {c.x + side * s * 1.0f, c.y + s * 0.55f}},
                                   true, 8);
        unite(loops, fillContour(loop));
        Contour tail = {{c.x + side * s * 0.2f, c.y + s * 0.2f},
                        {c.x + side * s * 0.9f, c.y + s * 2.0f},
                        {c.x + side * s * 0.45f, c.y + s * 1.8f},
                        {c.x + side * s * 0.1f, c.y + s * 2.1f}};
        unite(loops, fillContour(smoothCurve(tail, true, 4)));
    }
    Plane d = distanceInside(loops);
    paintColour(l, loops, [&](int x, int y) {
        float edge = 1 - paint::smooth(std::min(at(d, x, y) / 3.5f, 1.f));
        float up = std::clamp((c.y - float(y)) / (s * 1.2f), -1.f, 1.f);
        Rgb col = paint::mix(colour, paint::lighten(colour, 0.35f), 0.25f + 0.25f * up);
        return paint::mix(col, paint::darken(colour, 0.45f), edge * 0.8f);
    });
    Plane knot = ellipseCover(c, s * 0.55f, s * 0.62f);
    paintColour(l, knot, paint::darken(colour, 0.12f));
    paintColour(l, innerRim(knot, 0.9f), paint::darken(colour, 0.5f));
    paintColour(l, innerRim(loops, 0.9f), paint::darken(colour, 0.55f), 0.8f);
}

void drawClip(ColourLayer& l, const HeadFrame& h, Pt at2, float angle, Rgb colour)
{
    Pt c = h.view(at2);
    float s = h.r * 0.12f;
    float a = h.mirror ? -angle : angle;
    for (int k = 0; k < 2; ++k) {
        float t = a + (k ? 0.5f : -0.5f);
        Pt d{std::cos(t) * s * 1.6f, std::sin(t) * s * 1.6f};
        Plane bar = strokeLine({{c.x - d.x, c.y - d.y}, {c.x + d.x, c.y + d.y}}, s * 0.32f);
        paintColour(l, bar, colour);
        paintColour(l, innerRim(bar, 0.8f), paint::darken(colour, 0.45f));
    }
    Plane dot = ellipseCover({c.x - s * 0.2f, c.y - s * 0.3f}, s * 0.22f, s * 0.18f);
    paintColour(l, dot, paint::lighten(colour, 0.7f), 0.8f);
}

} // namespace

HairArt drawHair(const Figure& f, Rgb lineColour)
{
    HairArt art;
    const Head& hd = f.head;
    const CharacterParams& c = *f.params;
    const bool back = f.view == 1;
    HeadFrame h{kCentreX, hd.skull.y, hd.skullR, back};
    HairPlan plan = planOf(h, c, back);
    float vol = float(param(c, "hair_volume", 0.12));
    float base = float(param(c, "hair_level", 150));
    Rgb tie = {float(param(c, "tie_colour", 230, 0)), float(param(c, "tie_colour", 90, 1)),
               float(param(c, "tie_colour", 120, 2))};

    Plane behindCover = makePlane(0), behindEdges = makePlane(0);
    paintPieces(art.behind, h, plan.behindMasses, plan.behindLocks, base - 12, 1 + vol, behindCover,
                behindEdges);
    Plane overCover = makePlane(0), overEdges = makePlane(0);
    paintPieces(art.over, h, plan.overMasses, plan.overLocks, base, 1 + vol, overCover, overEdges);
    if (plan.ring) {
        Plane ring = shineBand(h, plan.ringV, vol);
        multiply(ring, overCover);
        Box b = ring.used;
        Plane lift = makePlane(0);
        ensure(lift, b);
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x)
                ref(lift, x, y) = at(ring, x, y);
        addLevel(art.over.fill, lift, 78);
    }
    // Edges between pieces as darker strands; the outer outline in the line colour.
    darken(art.behind.strands, behindEdges, 0.3f);
    darken(art.over.strands, overEdges, 0.3f);
    paintColour(art.behind.outline, innerRim(behindCover, 1.1f), lineColour, 0.9f);
    paintColour(art.over.outline, innerRim(overCover, 1.1f), lineColour, 0.9f);
    for (auto& [at2, size] : plan.bows)
        drawBow(art.over.ties, h, at2, size, tie);
    for (auto& [at2, angle] : plan.clips)
        drawClip(art.over.ties, h, at2, angle, tie);
    // The fringe's shadow on the face.
    art.faceShadow = shifted(overCover, 0, 4);
    blur(art.faceShadow, 1.6f);
    subtract(art.faceShadow, overCover);
    art.overCover = overCover;
    return art;
}

} // namespace datagen::cast
