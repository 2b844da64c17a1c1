// Garment frames (see frames.h). The garment's area on the body is the flat template
// carried through the character's warp (a fine mesh of the face drawn into the view, each
// view pixel remembering the face point it came from); markers go where neighbouring
// view pixels come from far-apart points of the face, which is where two parts of the
// garment touch on the body; the grid nodes are the same warp at the template's nodes,
// with outline flags on the edges that run along the template's outline.
#include "datagen/cast/frames.h"

#include "garment/garment.h"
#include "garment/template_shape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace datagen::cast {

namespace {

constexpr int kT = kTemplatePixels;
constexpr float kMarkerGap = 4.5f; // face pixels between view neighbours that makes a marker
constexpr int kSearchRadius = 30;  // how far a node may be moved onto the garment area
constexpr std::uint16_t kOutside = tryon::kBodyOutside;
constexpr std::uint16_t kMarker = tryon::kBodyMarker;

// How much the loose garments of the bodysuit template stand off the body, in face pixels.
float easeOf(int garment)
{
    switch (garment) {
    case 3: return 3.5f; // suit: along the body, the waist not taken in
    case 8: return 7.0f; // overalls: loosely along the body
    default: return 0.f; // the others fit, or their templates already hold their ease
    }
}

Pt lerpPt(Pt a, Pt b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

Pt mapGarmentPoint(const Body& body, const GarmentShapes& shapes, int garment, Pt q)
{
    if (const WarpLattice* e =
            shapes.ease[std::size_t(garment)].columns ? &shapes.ease[std::size_t(garment)] : nullptr)
        q = mapPoint(*e, q);
    return faceToView(body, q);
}

bool inView(int x, int y) { return x >= 0 && y >= 0 && x < kViewW && y < kViewH; }

std::uint16_t mapAt(const std::vector<std::uint16_t>& map, int x, int y)
{
    return inView(x, y) ? map[std::size_t(y) * kViewW + std::size_t(x)] : kOutside;
}

bool isEdgeValue(const std::vector<std::uint16_t>& map, int x, int y)
{
    std::uint16_t v = mapAt(map, x, y);
    return !inView(x, y) || v == kOutside || v == kMarker;
}

// The fitting's walk from p perpendicular to a -> b (side 1: turned -90 degrees, else
// +90) until it leaves the garment: the number of half-pixel steps taken, or -1 when the
// walk reaches 20 pixels without leaving it.
int outlineWalk(const std::vector<std::uint16_t>& map, raster::Point p, raster::Point a, raster::Point b,
                int side)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (isEdgeValue(map, p.x + dx, p.y + dy))
                return 0;
    double angle = std::atan2(double(b.y - a.y), double(b.x - a.x)) * 180.0 / 3.14159265358979323846;
    angle += side == 1 ? -90.0 : 90.0;
    while (angle < 0)
        angle += 360;
    while (angle >= 360)
        angle -= 360;
    double rad = angle * 3.14159265358979323846 / 180.0;
    double c = std::cos(rad), s = std::sin(rad);
    for (int step = 0; step < 40; ++step) {
        double k = step * 0.5;
        int x = int(p.x + k * c), y = int(p.y + k * s);
        if (isEdgeValue(map, x, y))
            return step;
    }
    return -1;
}

// What a garment point on a grid edge maps to before any snapping.
raster::Point edgePoint(const tryon::GridNode& p0, const tryon::GridNode& p1, int d)
{
    return {(p1.x * d + p0.x * (8 - d)) / 8, (p1.y * d + p0.y * (8 - d)) / 8};
}

// Shading level of the body under a garment at a view pixel: d is the distance to the
// garment's edge, q the face point the pixel comes from.
float levelOf(int garment, int view, bool dark, Pt q, float d, int x)
{
    float units = q.y / 8, dx = std::fabs(q.x - 344) / 8;
    float edge = 1 - paint::smooth(std::min(d / 13.f, 1.f));
    float level = 140 - 44 * edge;
    // Light from the upper left: the right side of each part a little darker.
    level += 6.f * std::clamp((kCentreX - float(x)) / 120.f, -1.f, 1.f);
    // Sleeves: near the line from the shoulder to the wrist on the flat face.
    float ax = 11, ay = 6, bx = 20.5f, by = 37.5f;
    float t = std::clamp(((dx - ax) * (bx - ax) + (units - ay) * (by - ay)) /
                             ((bx - ax) * (bx - ax) + (by - ay) * (by - ay)),
                         0.f, 1.f);
    bool arm = garment != 12 && std::hypot(dx - (ax + t * (bx - ax)), units - (ay + t * (by - ay))) < 4.5f &&
               units > 8;
    float top = 99;
    switch (garment) {
    case 4:
    case 9: top = 31; break;
    case 5: top = 28; break;
    case 6: top = 17; break;
    case 10:
    case 11: top = 26; break;
    case 12: top = 5; break;
    default: break;
    }
    bool skirt = !arm && units > top;
    if (!skirt && units > 12 && units < 38 && dx < 9) {
        // Bust and waist: a soft shadow under the bust (front only), lighter in the middle.
        if (view == 0) {
            float under =
                std::exp(-std::pow((units - 18.5f) / 1.6f, 2)) * std::exp(-std::pow((dx - 4.5f) / 3.f, 2));
            level -= 22 * under;
            float bust =
                std::exp(-std::pow((units - 15.5f) / 2.2f, 2)) * std::exp(-std::pow((dx - 4.f) / 2.6f, 2));
            level += 10 * bust;
        } else {
            float blades =
                std::exp(-std::pow((units - 14.f) / 2.5f, 2)) * std::exp(-std::pow((dx - 4.5f) / 2.5f, 2));
            level += 8 * blades;
            float spine = std::exp(-std::pow(dx / 0.9f, 2)) * std::clamp((units - 10) / 6, 0.f, 1.f);
            level -= 10 * spine;
        }
    }
    if (skirt) {
        // Folds fanning out from the waist.
        float angle = std::atan2(q.x - 344, std::max(8.f, q.y - top * 8));
        float depth = std::clamp((units - top) / 18, 0.f, 1.f);
        float folds = garment == 10 || garment == 11 ? 9.f : (garment == 12 ? 7.f : 6.f);
        float wave = std::sin(angle * folds * 2.2f + 0.6f);
        level += 24 * paint::smooth(depth) * wave;
    }
    if (!skirt && units > 38) {
        // Legs: a highlight down the front of each.
        float legMid = 5.5f;
        float across = std::exp(-std::pow((dx - legMid) / 1.8f, 2));
        level += (view == 0 ? 8 : 5) * across;
    }
    if (dark)
        level = 40 + (level - 96) * 0.45f + std::clamp((units - 20) / 60, 0.f, 1.f) * 20;
    return std::clamp(level, 2.f, 255.f);
}

} // namespace

bool loadTemplates(const std::filesystem::path& dataDir, std::array<TemplateInfo, 7>& out, std::string& error)
{
    for (int n = 1; n <= 7; ++n) {
        garment::TemplateShape shape;
        garment::TemplateError e = garment::loadTemplate(dataDir, n, shape);
        TemplateInfo& t = out[std::size_t(n - 1)];
        t.shape = n;
        t.plane.assign(std::size_t(kT) * kT, 100);
        if (e == garment::TemplateError::None)
            e = garment::buildTemplatePlane(shape, t.plane.data());
        if (e != garment::TemplateError::None) {
            error = "template shape " + std::to_string(n) + ": " + garment::templateErrorText(e);
            return false;
        }
        std::vector<raster::Point> pixels;
        garment::traceOutline(shape, pixels, nullptr);
        t.outlineDx.assign(std::size_t(kT) * kT, 0.f);
        t.outlineDy.assign(std::size_t(kT) * kT, 0.f);
        std::vector<float> best(std::size_t(kT) * kT, 1e9f);
        constexpr int kReach = 9;
        std::size_t count = pixels.size();
        for (std::size_t i = 0; i < count; ++i) {
            raster::Point a = pixels[(i + count - 3) % count], b = pixels[(i + 3) % count];
            float dx = float(b.x - a.x), dy = float(b.y - a.y), len = std::hypot(dx, dy);
            if (len == 0)
                continue;
            for (int y = pixels[i].y - kReach; y <= pixels[i].y + kReach; ++y)
                for (int x = pixels[i].x - kReach; x <= pixels[i].x + kReach; ++x) {
                    if (x < 0 || y < 0 || x >= kT || y >= kT)
                        continue;
                    float d2 =
                        float((x - pixels[i].x) * (x - pixels[i].x) + (y - pixels[i].y) * (y - pixels[i].y));
                    std::size_t k = std::size_t(y) * kT + std::size_t(x);
                    if (d2 < best[k]) {
                        best[k] = d2;
                        t.outlineDx[k] = dx / len;
                        t.outlineDy[k] = dy / len;
                    }
                }
        }
    }
    return true;
}

GarmentShapes makeGarmentShapes(const BodyProportions& shared, std::array<TemplateInfo, 7> templates)
{
    GarmentShapes g;
    g.templates = std::move(templates);
    auto face = [&](const char* name) {
        const Landmark* l = findLandmark(shared, name);
        return l ? Pt{344 + float(l->dx) * 8, float(l->y) * 8} : Pt{344, 0};
    };
    for (int garment = 1; garment <= kBaseGarments; ++garment) {
        float e = easeOf(garment);
        if (e <= 0)
            continue;
        std::vector<Pt> from, to;
        auto pair = [&](Pt a, Pt b) {
            from.push_back(a);
            to.push_back(b);
            if (std::fabs(a.x - 344) > 0.5f) {
                from.push_back({688 - a.x, a.y});
                to.push_back({688 - b.x, b.y});
            }
        };
        // Walks a span of the flat body's right half, moving each point as `move` says.
        auto span = [&](const char* a, const char* b, auto move) {
            Pt pa = face(a), pb = face(b);
            int n = std::max(2, int(std::hypot(pb.x - pa.x, pb.y - pa.y) / 8));
            for (int k = 0; k < n; ++k) {
                Pt p = lerpPt(pa, pb, float(k) / float(n));
                pair(p, move(p, pa, pb));
            }
        };
        auto outward = [&](float amount) {
            return [amount](Pt p, Pt a, Pt b) {
                float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
                return Pt{p.x + dy / len * amount, p.y - dx / len * amount};
            };
        };
        auto still = [](Pt p, Pt, Pt) { return p; };
        Pt chest = face("chest"), hip = face("hip"), armpit = face("armpit"), wrist = face("wrist_inner");
        // The side of the torso: straight from the bust to the hips, and out by the ease
        // where the sleeve leaves room for it.
        auto side = [&](Pt p, Pt, Pt) {
            float t = std::clamp((p.y - chest.y) / (hip.y - chest.y), 0.f, 1.f);
            float straight = chest.x + (hip.x - chest.x) * t;
            float x = p.y >= chest.y ? std::max(p.x, straight) : p.x;
            float armX = armpit.x +
                         (wrist.x - armpit.x) * std::clamp((p.y - armpit.y) / (wrist.y - armpit.y), 0.f, 1.f);
            float room = std::max(0.f, (p.y <= wrist.y ? armX : 1e6f) - x);
            return Pt{x + std::min(e, 0.4f * room), p.y};
        };
        auto inner = [&](Pt p, Pt, Pt) {
            return Pt{std::max(344.5f, p.x - std::min(e, 0.45f * (p.x - 344))), p.y};
        };
        span("neck_front", "neck_round", still);
        span("neck_round", "neck_curve", still);
        span("neck_curve", "neck_side", still);
        span("neck_side", "shoulder_mid", still);
        span("shoulder_mid", "shoulder", outward(e * 0.3f));
        span("shoulder", "wrist_outer", outward(e));
        span("wrist_outer", "wrist_inner", outward(e * 0.5f));
        span("wrist_inner", "armpit", still);
        span("armpit", "chest", side);
        span("chest", "waist", side);
        span("waist", "high_hip", side);
        span("high_hip", "hip", side);
        span("hip", "thigh_outer", outward(e));
        span("thigh_outer", "knee_outer", outward(e));
        span("knee_outer", "ankle_outer", outward(e));
        span("ankle_outer", "ankle_inner", outward(e * 0.5f));
        span("ankle_inner", "knee_inner", inner);
        span("knee_inner", "thigh_inner", inner);
        span("thigh_inner", "crotch", inner);
        for (float v : {96.f, 208.f, 272.f})
            pair({344, v}, {344, v});
        for (float v : {-64.f, 120.f, 320.f, 520.f, 720.f})
            for (float dx : {260.f, 340.f})
                pair({344 + dx, v}, {344 + dx, v});
        g.ease[std::size_t(garment)] = sampleWarp(fitWarp(from, to, 1e-5), -48, -48, 736, 752, 4);
    }
    return g;
}

bool hasDarkFrame(int garment) { return garment == 4 || garment == 5 || garment == 6 || garment >= 9; }

Frame buildFrame(const Body& body, const GarmentShapes& shapes, int garment, int view, bool dark)
{
    const TemplateInfo& shape = shapes.templates[std::size_t(garment::templateShapeOf(garment) - 1)];
    Frame f;
    f.number = dark ? kDarkFrameOffset + garment : garment;
    const int face = dark ? 1 - view : view;
    std::vector<std::uint8_t> state(std::size_t(kViewW) * kViewH, 0); // 0 outside, 1 area, 2 marker
    std::vector<Pt> source(std::size_t(kViewW) * kViewH);

    // The template's extent on the face.
    int u0 = kT, v0 = kT, u1 = 0, v1 = 0;
    for (int x = 0; x < kT; ++x)
        for (int y = 0; y < kT; ++y)
            if (insideTemplate(shape, x, y)) {
                u0 = std::min(u0, x);
                v0 = std::min(v0, y);
                u1 = std::max(u1, x);
                v1 = std::max(v1, y);
            }
    // A mesh of the face two pixels apart, each cell drawn into the view as two triangles.
    constexpr int kStep = 2;
    u0 -= 4, v0 -= 4, u1 += 5, v1 += 5;
    int cols = (u1 - u0) / kStep + 1, rows = (v1 - v0) / kStep + 1;
    std::vector<Pt> mesh(std::size_t(cols) * rows);
    std::vector<std::uint8_t> meshInside(std::size_t(cols) * rows);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            Pt q{float(u0 + i * kStep), float(v0 + j * kStep)};
            mesh[std::size_t(j) * cols + i] = mapGarmentPoint(body, shapes, garment, q);
            meshInside[std::size_t(j) * cols + i] = insideTemplate(shape, int(q.x), int(q.y)) ? 1 : 0;
        }
    auto drawTriangle = [&](Pt pa, Pt pb, Pt pc, Pt qa, Pt qb, Pt qc) {
        int x0 = std::max(0, int(std::floor(std::min({pa.x, pb.x, pc.x}))));
        int x1 = std::min(kViewW - 1, int(std::ceil(std::max({pa.x, pb.x, pc.x}))));
        int y0 = std::max(0, int(std::floor(std::min({pa.y, pb.y, pc.y}))));
        int y1 = std::min(kViewH - 1, int(std::ceil(std::max({pa.y, pb.y, pc.y}))));
        float den = (pb.y - pc.y) * (pa.x - pc.x) + (pc.x - pb.x) * (pa.y - pc.y);
        if (std::fabs(den) < 1e-9f)
            return;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float px = float(x) + 0.5f, py = float(y) + 0.5f;
                float wa = ((pb.y - pc.y) * (px - pc.x) + (pc.x - pb.x) * (py - pc.y)) / den;
                float wb = ((pc.y - pa.y) * (px - pc.x) + (pa.x - pc.x) * (py - pc.y)) / den;
                float wc = 1 - wa - wb;
                if (wa < -1e-4f || wb < -1e-4f || wc < -1e-4f)
                    continue;
                Pt q{wa * qa.x + wb * qb.x + wc * qc.x, wa * qa.y + wb * qb.y + wc * qc.y};
                if (!insideTemplate(shape, int(std::lround(q.x)), int(std::lround(q.y))))
                    continue;
                std::size_t k = std::size_t(y) * kViewW + std::size_t(x);
                if (state[k] == 0) {
                    state[k] = 1;
                    source[k] = q;
                } else if (std::hypot(source[k].x - q.x, source[k].y - q.y) > kMarkerGap * 2) {
                    state[k] = 2; // two far-apart parts of the garment overlap here
                }
            }
    };
    for (int j = 0; j + 1 < rows; ++j)
        for (int i = 0; i + 1 < cols; ++i) {
            std::size_t a = std::size_t(j) * cols + i, b = a + 1, c = a + cols, d = c + 1;
            if (!(meshInside[a] | meshInside[b] | meshInside[c] | meshInside[d]))
                continue;
            Pt qa{float(u0 + i * kStep), float(v0 + j * kStep)};
            Pt qb{qa.x + kStep, qa.y}, qc{qa.x, qa.y + kStep}, qd{qa.x + kStep, qa.y + kStep};
            drawTriangle(mesh[a], mesh[b], mesh[d], qa, qb, qd);
            drawTriangle(mesh[a], mesh[d], mesh[c], qa, qd, qc);
        }

    // One pixel off the edge, so that the body's own outline stays visible around a
    // close-fitting garment; then markers between neighbours from far-apart face points.
    std::vector<std::uint8_t> eroded = state;
    for (int y = 0; y < kViewH; ++y)
        for (int x = 0; x < kViewW; ++x) {
            std::size_t k = std::size_t(y) * kViewW + std::size_t(x);
            if (state[k] == 0)
                continue;
            bool rim = x == 0 || y == 0 || x == kViewW - 1 || y == kViewH - 1 || !state[k - 1] ||
                       !state[k + 1] || !state[k - kViewW] || !state[k + kViewW];
            if (rim)
                eroded[k] = 0;
        }
    state.swap(eroded);
    for (int y = 0; y + 1 < kViewH; ++y)
        for (int x = 0; x + 1 < kViewW; ++x) {
            std::size_t k = std::size_t(y) * kViewW + std::size_t(x);
            if (state[k] == 0)
                continue;
            for (std::size_t n : {k + 1, k + std::size_t(kViewW)}) {
                if (state[n] == 0)
                    continue;
                if (std::hypot(source[k].x - source[n].x, source[k].y - source[n].y) > kMarkerGap)
                    state[k] = 2;
            }
        }

    // Levels from the distance to the edge and the face point.
    Plane area = makePlane(0);
    ensure(area, kWholeView);
    Box used{kViewW, kViewH, 0, 0};
    for (int y = 0; y < kViewH; ++y)
        for (int x = 0; x < kViewW; ++x)
            if (state[std::size_t(y) * kViewW + std::size_t(x)]) {
                ref(area, x, y) = 1;
                used = {std::min(used.x0, x), std::min(used.y0, y), std::max(used.x1, x + 1),
                        std::max(used.y1, y + 1)};
            }
    Plane dist = distanceInside(area);
    f.map.assign(std::size_t(kViewW) * kViewH, kOutside);
    for (int y = used.y0; y < used.y1; ++y)
        for (int x = used.x0; x < used.x1; ++x) {
            std::size_t k = std::size_t(y) * kViewW + std::size_t(x);
            if (state[k] == 2)
                f.map[k] = kMarker;
            else if (state[k] == 1)
                f.map[k] =
                    std::uint16_t(std::lround(levelOf(garment, view, dark, source[k], at(dist, x, y), x)));
        }

    // The nodes: every node a point of the template needs, at the warp of its face point.
    bool needed[86][86] = {};
    for (int x = 0; x < kT; ++x)
        for (int y = 0; y < kT; ++y) {
            if (!insideTemplate(shape, x, y))
                continue;
            int X = x / 8, Y = y / 8, dx = x % 8, dy = y % 8;
            needed[Y][X] = true;
            if (dy > 0 && Y + 1 < 86)
                needed[Y + 1][X] = true;
            if (dx > 0 && X + 1 < 86)
                needed[Y][X + 1] = true;
            if (dx > 0 && dy > 0 && X + 1 < 86 && Y + 1 < 86)
                needed[Y + 1][X + 1] = true;
        }
    auto onArea = [&](int x, int y) {
        return inView(x, y) && state[std::size_t(y) * kViewW + std::size_t(x)] != 0;
    };
    for (int Y = 0; Y < 86; ++Y)
        for (int X = 1; X < 86; ++X) {
            if (!needed[Y][X])
                continue;
            Pt q{float(dark ? kT - 8 * X : 8 * X), float(8 * Y)};
            Pt v = mapGarmentPoint(body, shapes, garment, q);
            int px = int(std::lround(v.x)), py = int(std::lround(v.y));
            if (!onArea(px, py)) {
                int bestD = 1 << 30, bx = -1, by = -1;
                for (int r = 1; r <= kSearchRadius && bx < 0; ++r)
                    for (int sy = -r; sy <= r; ++sy)
                        for (int sx = -r; sx <= r; ++sx) {
                            if (std::max(std::abs(sx), std::abs(sy)) != r || !onArea(px + sx, py + sy))
                                continue;
                            int d2 = sx * sx + sy * sy;
                            if (d2 < bestD) {
                                bestD = d2;
                                bx = px + sx;
                                by = py + sy;
                            }
                        }
                if (bx < 0)
                    continue; // left absent; the grid check reports it
                px = bx;
                py = by;
            }
            tryon::GridNode& n = tryon::gridNode(f.grid, face, X, Y);
            n.kind = std::int16_t(insideTemplate(shape, 8 * X, 8 * Y) ? 1 : 4);
            n.x = std::int16_t(px);
            n.y = std::int16_t(py);
        }

    // Outline flags: edges that run along the template's outline snap to the body's.
    auto node = [&](int X, int Y) -> tryon::GridNode& { return tryon::gridNode(f.grid, face, X, Y); };
    struct Wanted {
        std::int8_t a = 0, b = 0;
    };
    std::vector<Wanted> wanted(86 * 86);
    auto sideFor = [&](const tryon::GridNode& p0, const tryon::GridNode& p1) {
        raster::Point a{p0.x, p0.y}, b{p1.x, p1.y};
        raster::Point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        int w1 = outlineWalk(f.map, mid, a, b, 1), w2 = outlineWalk(f.map, mid, a, b, 2);
        if (w1 < 0 && w2 < 0)
            return 0;
        if (w1 < 0)
            return 2;
        if (w2 < 0)
            return 1;
        return w1 <= w2 ? 1 : 2;
    };
    // A cell touches the outside when any of its pixels (edges included) is outside.
    auto cellOut = [&](int cx, int cy) {
        if (cx < 0 || cy < 0 || cx >= 86 || cy >= 86)
            return true;
        for (int y = 8 * cy; y <= 8 * cy + 8; ++y)
            for (int x = 8 * cx; x <= 8 * cx + 8; ++x)
                if (!insideTemplate(shape, x, y))
                    return true;
        return false;
    };
    bool outCell[86][86];
    for (int cy = 0; cy < 86; ++cy)
        for (int cx = 0; cx < 86; ++cx)
            outCell[cy][cx] = cellOut(cx, cy);
    auto outAt = [&](int cx, int cy) { return cx < 0 || cy < 0 || cx >= 86 || cy >= 86 || outCell[cy][cx]; };
    for (int Y = 0; Y < 86; ++Y)
        for (int X = 0; X < 86; ++X) {
            const tryon::GridNode& n = node(X, Y);
            if (!n.kind)
                continue;
            // The face point of the edge's middle, on the face the template is read on.
            if (X + 1 < 86 && node(X + 1, Y).kind && (outAt(X, Y - 1) || outAt(X, Y))) {
                int mx = 8 * X + 4, my = 8 * Y;
                std::size_t k = std::size_t(my) * kT + std::size_t(mx);
                float odx = shape.outlineDx[k], ody = shape.outlineDy[k];
                if ((odx != 0 || ody != 0) && std::fabs(ody) < std::fabs(odx)) {
                    int s = sideFor(n, node(X + 1, Y));
                    if (s)
                        wanted[std::size_t(Y) * 86 + X].a = std::int8_t(face == 0 ? s : 3 - s);
                }
            }
            if (Y + 1 < 86 && node(X, Y + 1).kind && (outAt(X - 1, Y) || outAt(X, Y))) {
                int mx = 8 * X, my = 8 * Y + 4;
                std::size_t k = std::size_t(my) * kT + std::size_t(mx);
                float odx = shape.outlineDx[k], ody = shape.outlineDy[k];
                if ((odx != 0 || ody != 0) && std::fabs(odx) < std::fabs(ody)) {
                    int s = sideFor(n, node(X, Y + 1));
                    if (s)
                        wanted[std::size_t(Y) * 86 + X].b = std::int8_t(3 - s);
                }
            }
        }
    for (int Y = 0; Y < 86; ++Y)
        for (int X = 0; X < 86; ++X) {
            node(X, Y).a = wanted[std::size_t(Y) * 86 + X].a;
            node(X, Y).b = wanted[std::size_t(Y) * 86 + X].b;
        }
    // The fitting uses the larger flag of an edge's two nodes, so a flag also acts on the
    // edge before its node: check every edge as the fitting reads it and drop what fails.
    for (int round = 0; round < 6; ++round) {
        bool changed = false;
        for (int Y = 0; Y < 86; ++Y)
            for (int X = 0; X < 86; ++X) {
                tryon::GridNode& p0 = node(X, Y);
                if (!p0.kind)
                    continue;
                for (int dir = 0; dir < 2; ++dir) {
                    int X1 = X + (dir == 0), Y1 = Y + (dir == 1);
                    if (X1 >= 86 || Y1 >= 86)
                        continue;
                    tryon::GridNode& p1 = node(X1, Y1);
                    if (!p1.kind)
                        continue;
                    std::int16_t& f0 = dir == 0 ? p0.a : p0.b;
                    std::int16_t& f1 = dir == 0 ? p1.a : p1.b;
                    int l = std::max(f0, f1);
                    if (l <= 0)
                        continue;
                    int side = dir == 1 ? 3 - l : (face == 0 ? l : 3 - l);
                    bool ok = true;
                    for (int d = 1; d < 8 && ok; ++d)
                        ok = outlineWalk(f.map, edgePoint(p0, p1, d), {p0.x, p0.y}, {p1.x, p1.y}, side) >= 0;
                    if (ok)
                        continue;
                    if (f0 >= f1)
                        f0 = 0;
                    else
                        f1 = 0;
                    changed = true;
                }
            }
        if (!changed)
            break;
    }
    return f;
}

std::string gridText(const tryon::FittingGrid& grid)
{
    std::string s;
    s.reserve(200000);
    char field[48];
    for (int face = 0; face < 2; ++face) {
        for (int Y = 0; Y < 86; ++Y) {
            for (int k = 0; k < 86; ++k) {
                int X = face == 0 ? k : 86 - k;
                if (X >= 0 && X < 86 && !(face == 1 && k == 0)) {
                    const tryon::GridNode& n = tryon::gridNode(grid, face, X, Y);
                    if (n.kind) {
                        std::snprintf(field, sizeof field, "%d:%d:%d:%d:%d", n.kind, n.x, n.y, n.a, n.b);
                        s += field;
                    }
                }
                s += ',';
            }
            s += '\n';
        }
        s += "#\n"; // the line after each face is not read
    }
    return s;
}

} // namespace datagen::cast
