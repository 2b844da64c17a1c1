// The accessory layers of a data set: the anchors taken from her body and head (the
// back view mirrors her sides), the seventy drawings laid out per stage and encoded as
// mode-1 pictures numbered 100 x stage + accessory.
#include "datagen/cast/accessory_layers.h"

#include <cmath>

namespace datagen::cast {

// Turns a figure's landmarks into the anchors the accessory drawings need, then repaints each
// drawing as layers grouped by stage. figureAnchors runs once per figure and view, and
// accessoryLayers hands that one result to drawAccessory for every accessory number. Each
// non-empty stage is converted from premultiplied to plain colour, encoded and appended to its
// stage's list. The anchors keep a reference to the skin plane, so that plane must outlive them.
Anchors figureAnchors(const Figure& f, const Plane& skin)
{
    const Body& b = f.body;
    const Head& h = f.head;
    Anchors a;
    a.back = f.view == 1;
    a.side = a.back ? -1.f : 1.f;
    a.centre = kCentreX;
    auto L = [&](const char* name) { return b.landmarks.at(name); };
    // Hats and ornaments sit on her hair, which stands a little off the skull.
    a.skull = h.skull;
    // Radius and top row grow by the same 8% of the skull's radius: with a radius of 50, the
    // circle becomes 54 and the top moves up 4 rows.
    a.skullR = h.skullR * 1.08f;
    a.hairTop = h.top - h.skullR * 0.08f;
    a.eyes = {(h.eye[0].x + h.eye[1].x) / 2, (h.eye[0].y + h.eye[1].y) / 2};
    a.eyeDx = std::abs(h.eye[1].x - h.eye[0].x) / 2;
    a.eyeH = h.eyeH;
    a.mouth = {kCentreX, h.mouthY};
    a.faceW = h.faceW;
    a.chin = h.chin;
    a.neckW = float(param(*f.params, "neck_width", 15));
    a.neck = {kCentreX, L("neck_side").y + 2};
    a.shoulderW = L("shoulder").x;
    a.shoulderY = L("shoulder").y;
    a.chest = {kCentreX, L("chest").y};
    a.chestW = L("chest").x;
    a.waist = {kCentreX, L("waist").y};
    a.waistW = L("waist").x;
    a.hip = {kCentreX, L("hip").y};
    a.hipW = L("hip").x;
    for (int i = 0; i < 2; ++i) {
        // Her right side is the viewer's left from the front and the viewer's right from behind.
        const float s = i == 0 ? -a.side : a.side;
        auto at = [&](const char* name) { return Pt{kCentreX + s * L(name).x, L(name).y}; };
        Pt wo = at("wrist_outer"), wi = at("wrist_inner");
        // The arm is taken as straight, from midway between shoulder and armpit to the wrist, so
        // the forearm direction is that of the whole arm.
        Pt top{(at("shoulder").x + at("armpit").x) / 2, (at("shoulder").y + at("armpit").y) / 2};
        a.wrist[i] = {(wo.x + wi.x) / 2, (wo.y + wi.y) / 2};
        a.wristW = std::hypot(wo.x - wi.x, wo.y - wi.y) / 2;
        Pt d{a.wrist[i].x - top.x, a.wrist[i].y - top.y};
        float len = std::hypot(d.x, d.y);
        a.forearm[i] = {d.x / len, d.y / len};
        // The hand's middle lies 2.2 wrist half widths beyond the wrist along the arm: 19.8 pixels
        // for a half width of 9.
        a.grip[i] = {a.wrist[i].x + a.forearm[i].x * a.wristW * 2.2f, a.wrist[i].y + a.forearm[i].y * a.wristW * 2.2f};
        Pt ko = at("knee_outer"), ki = at("knee_inner"), ao = at("ankle_outer"), ai = at("ankle_inner");
        a.knee[i] = {(ko.x + ki.x) / 2, (ko.y + ki.y) / 2};
        a.ankle[i] = {(ao.x + ai.x) / 2, (ao.y + ai.y) / 2};
        a.kneeW = std::abs(ko.x - ki.x) / 2;
        a.ankleW = std::abs(ao.x - ai.x) / 2;
        a.foot[i] = {a.ankle[i].x, b.soles - 4};
    }
    a.skin = [&skin](float x, float y) { return std::clamp(at(skin, int(x), int(y)), 0.f, 1.f); };
    return a;
}

std::array<std::vector<Layer>, kStages> accessoryLayers(const Figure& f, const Plane& skin)
{
    std::array<std::vector<Layer>, kStages> out;
    const Anchors anchors = figureAnchors(f, skin);
    for (int n = 1; n <= kAccessoryCount; ++n) {
        AccessoryPaint art = drawAccessory(n, anchors, false, kViewW, kViewH);
        for (int s = 0; s < kStages; ++s) {
            const AccessoryPaint::Layer& p = art.stages[std::size_t(s)];
            // A stage without art adds no layer, so the lists can differ in length and an index is
            // not an accessory number.
            if (p.empty())
                continue;
            ColourLayer c;
            Box box{p.x0, p.y0, p.x0 + p.width, p.y0 + p.height};
            for (Plane* plane : {&c.r, &c.g, &c.b, &c.alpha}) {
                *plane = makePlane(0);
                ensure(*plane, box);
            }
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x) {
                    std::size_t i = std::size_t(y * p.width + x);
                    float alpha = p.a[i];
                    // Skipping uncovered pixels also keeps the divisions below from dividing by
                    // zero.
                    if (alpha <= 0)
                        continue;
                    int vx = p.x0 + x, vy = p.y0 + y;
                    ref(c.alpha, vx, vy) = alpha;
                    // Undoes the premultiplication, as coverage is stored separately: red 0.3 at
                    // alpha 0.5 becomes 0.6.
                    ref(c.r, vx, vy) = p.r[i] / alpha;
                    ref(c.g, vx, vy) = p.g[i] / alpha;
                    ref(c.b, vx, vy) = p.b[i] / alpha;
                }
            Layer l;
            l.kind = 'A';
            l.mode = 1;
            // Accessory numbers stay below 100, so stages cannot collide: accessory 7 at stage 2
            // gets 207.
            l.number = 100 * s + n;
            // The condition leaves out the stage, so all layers of one accessory switch together.
            l.conditions = ",A" + std::to_string(n);
            encodeColour(c, l.colour, l.strength);
            out[std::size_t(s)].push_back(std::move(l));
        }
    }
    return out;
}

} // namespace datagen::cast
