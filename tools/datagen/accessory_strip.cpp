// The preview sprites of the accessories: each drawn by its one drawing at the flat
// body's anchors (or at its display spot beside the body), cut at its separate clusters
// into pieces, and packed in rows onto the strip, tallest first.
#include "datagen/accessory_strip.h"
#include "datagen/body_proportions.h"
#include "datagen/cast/accessory_art.h"
#include "raster/colour.h"
#include "ui/parts_regions.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace datagen {

namespace {

using cast::Anchors;
using paint::Pt;

constexpr int kView = 344;     // the half-size flat front view
constexpr float kHalf = 172;   // its centre column
constexpr float kUnit = 4;     // half-size pixels per grid unit
constexpr float kCover = 0.45f; // coverage from which a preview pixel is opaque

// The icon of the fifth character overlaps the strip's bottom-left corner.
constexpr int kIconRight = ui::parts::characterIcon(4).x + ui::parts::characterIcon(4).width - ui::parts::kAccessoryStrip.x;
// Both edges are counted from the strip's own corner. build keeps sprites out of the area they
// bound and drawAccessoryStrip leaves it undrawn, so the two must go on using the same pair.
constexpr int kIconTop = ui::parts::characterIcon(4).y - ui::parts::kAccessoryStrip.y;

Pt unit(Pt v)
{
    float l = std::hypot(v.x, v.y);
    return {v.x / l, v.y / l};
}

// The flat body's anchors at half size, its head, eyes and mouth on display spots above
// the shoulders.
Anchors flatAnchors(const BodyProportions& b)
{
    // Turns a landmark in grid units into view pixels, with sign -1 mirroring it about the centre
    // column: dx 10, y 20 gives (212, 80), or (132, 80) mirrored. A name not found gives the top
    // of the centre column, so a width taken from it is 0.
    auto at = [&](const char* name, float sign = 1) {
        const Landmark* l = findLandmark(b, name);
        return l ? Pt{kHalf + sign * float(l->dx) * kUnit, float(l->y) * kUnit} : Pt{kHalf, 0};
    };
    Anchors a;
    a.centre = kHalf;
    a.skull = {42, 44};
    a.skullR = 17;
    a.hairTop = a.skull.y - a.skullR * 1.08f;
    a.eyes = {302, 24};
    a.eyeDx = 13;
    a.eyeH = 12;
    a.mouth = {300, 66};
    a.faceW = 28;
    a.chin = 80;
    a.neck = {kHalf, at("neck_front").y - 4};
    a.neckW = (at("neck_side").x - kHalf) * 0.8f;
    a.shoulderW = at("shoulder").x - kHalf;
    a.shoulderY = at("shoulder").y;
    a.chest = {kHalf, at("chest").y};
    a.chestW = at("chest").x - kHalf;
    a.waist = {kHalf, at("waist").y};
    a.waistW = at("waist").x - kHalf;
    a.hip = {kHalf, at("hip").y};
    a.hipW = at("hip").x - kHalf;
    for (int i = 0; i < 2; ++i) {
        float s = i == 0 ? -1.f : 1.f; // her right is the viewer's left
        Pt wo = at("wrist_outer", s), wi = at("wrist_inner", s);
        // The arm is taken as a straight line from midway between shoulder and armpit to the
        // wrist; forearm is the direction of that line.
        Pt top{(at("shoulder", s).x + at("armpit", s).x) / 2, (at("shoulder", s).y + at("armpit", s).y) / 2};
        a.wrist[i] = {(wo.x + wi.x) / 2, (wo.y + wi.y) / 2};
        a.wristW = std::hypot(wo.x - wi.x, wo.y - wi.y) / 2;
        a.forearm[i] = unit({a.wrist[i].x - top.x, a.wrist[i].y - top.y});
        // The grip lies two wrist half-widths past the wrist along the arm: wrist (100, 200),
        // direction (0, 1) and wristW 5 give (100, 210).
        a.grip[i] = {a.wrist[i].x + a.forearm[i].x * a.wristW * 2, a.wrist[i].y + a.forearm[i].y * a.wristW * 2};
        Pt ko = at("knee_outer", s), ki = at("knee_inner", s), ao = at("ankle_outer", s), ai = at("ankle_inner", s);
        a.knee[i] = {(ko.x + ki.x) / 2, ko.y};
        a.ankle[i] = {(ao.x + ai.x) / 2, ao.y};
        a.kneeW = std::abs(ko.x - ki.x) / 2;
        a.ankleW = std::abs(ao.x - ai.x) / 2;
        a.foot[i] = {a.ankle[i].x, std::min(float(kView) - 4, a.ankle[i].y + 6)};
    }
    return a;
}

// Where a carried accessory is laid out: the hand that holds it and the size of the hand.
struct Spot {
    int accessory;
    int hand;
    Pt grip;
    float wristW;
};
constexpr Spot kSpots[] = {
    {55, 0, {60, 332}, 2.5f}, {56, 1, {300, 252}, 3.0f}, {57, 0, {40, 190}, 3.0f},  {58, 1, {300, 146}, 3.4f},
    {65, 0, {112, 330}, 2.5f}, {66, 1, {262, 196}, 3.0f}, {67, 0, {84, 208}, 3.0f}, {68, 1, {304, 292}, 3.2f},
};

// Works on a copy, since flat is shared by all accessories. An accessory in kSpots gets its
// holding hand moved to the display spot; wristW is one value, so it changes for both hands.
// Others keep the body's anchors, apart from the wings.
Anchors previewAnchors(const Anchors& flat, int n)
{
    Anchors a = flat;
    for (const Spot& s : kSpots)
        if (s.accessory == n) {
            a.grip[s.hand] = s.grip;
            a.wristW = s.wristW;
        }
    if (n == 63 || n == 64) { // the wings spread from the upper arms
        a.shoulderW = 36;
        a.shoulderY = 92;
    }
    return a;
}

// Accessories laid first, so that the rest lie over them.
int passOf(int n)
{
    cast::BodyPart p = cast::bodyPartOf(n);
    if (p == cast::BodyPart::Neck || p == cast::BodyPart::Hip || n == 63 || n == 64 || n == 69)
        return 1;
    return 2;
}

struct Box {
    int x0, y0, x1, y1; // half-open
};

// With gap 3, boxes with up to two empty pixels between them count as near: an edge at 10 and a
// start at 12 pass (12 < 13), a start at 13 does not. Both axes must pass.
bool near(const Box& a, const Box& b, int gap)
{
    return a.x0 < b.x1 + gap && b.x0 < a.x1 + gap && a.y0 < b.y1 + gap && b.y0 < a.y1 + gap;
}

// Bounding boxes of the opaque clusters, merged while any two lie within a few pixels.
std::vector<Box> clusters(const std::vector<std::uint8_t>& solid)
{
    std::vector<Box> boxes;
    std::vector<int> label(solid.size(), -1);
    std::vector<int> stack;
    for (int start = 0; start < kView * kView; ++start) {
        if (!solid[std::size_t(start)] || label[std::size_t(start)] >= 0)
            continue;
        Box b{kView, kView, 0, 0};
        stack.push_back(start);
        // Marked when pushed, not when popped, so that no pixel goes on the stack twice.
        label[std::size_t(start)] = int(boxes.size());
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            int x = i % kView, y = i / kView;
            b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x + 1), b.y1 = std::max(b.y1, y + 1);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= kView || ny >= kView)
                        continue;
                    std::size_t j = std::size_t(ny * kView + nx);
                    if (solid[j] && label[j] < 0) {
                        label[j] = int(boxes.size());
                        stack.push_back(int(j));
                    }
                }
        }
        boxes.push_back(b);
    }
    // Starts over after each merge, because the grown box may now be near one already compared,
    // and because erase shifts the indexes. Each merge removes a box, so the loop ends; the boxes
    // left are then disjoint.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < boxes.size() && !merged; ++j)
                if (near(boxes[i], boxes[j], 3)) {
                    boxes[i] = {std::min(boxes[i].x0, boxes[j].x0), std::min(boxes[i].y0, boxes[j].y0),
                                std::max(boxes[i].x1, boxes[j].x1), std::max(boxes[i].y1, boxes[j].y1)};
                    boxes.erase(boxes.begin() + long(j));
                    merged = true;
                }
    }
    return boxes;
}

// A box shrunk to the opaque pixels inside it (empty when none).
Box cropped(const std::vector<std::uint8_t>& solid, Box b)
{
    // Starts inside out, so that the first opaque pixel sets all four edges. With none it stays
    // that way, with x1 not above x0, which splitSparse tests for.
    Box c{b.x1, b.y1, b.x0, b.y0};
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x)
            if (solid[std::size_t(y * kView + x)])
                c.x0 = std::min(c.x0, x), c.y0 = std::min(c.y0, y), c.x1 = std::max(c.x1, x + 1), c.y1 = std::max(c.y1, y + 1);
    return c;
}

// Sparse boxes (a strap across the body, a wing's fan) are halved along their longer
// side while that saves strip room.
void splitSparse(const std::vector<std::uint8_t>& solid, Box b, std::vector<Box>& out)
{
    b = cropped(solid, b);
    if (b.x1 <= b.x0)
        return;
    int w = b.x1 - b.x0, h = b.y1 - b.y0;
    long filled = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x)
            filled += solid[std::size_t(y * kView + x)];
    // Only boxes above 500 pixels and less than 60% filled are tried. A 40 by 40 box with a
    // diagonal strap of 400 pixels has 4000 < 9600; halves that crop to 20 by 25 each come to 1000
    // pixels, and 10000 < 12800, so it is split.
    if (long(w) * h > 500 && filled * 10 < long(w) * h * 6) {
        Box first = b, second = b;
        if (w >= h)
            first.x1 = second.x0 = b.x0 + w / 2;
        else
            first.y1 = second.y0 = b.y0 + h / 2;
        Box c1 = cropped(solid, first), c2 = cropped(solid, second);
        long split = long(std::max(0, c1.x1 - c1.x0)) * std::max(0, c1.y1 - c1.y0) +
                     long(std::max(0, c2.x1 - c2.x0)) * std::max(0, c2.y1 - c2.y0);
        if (split * 10 < long(w) * h * 8) {
            splitSparse(solid, first, out);
            splitSparse(solid, second, out);
            return;
        }
    }
    out.push_back(b);
}

struct Sprite {
    int accessory;
    Box box;                            // in the preview view
    std::vector<raster::Colour> pixels; // box-sized, pure blue where empty
    int sx = 0, sy = 0;                 // where it lands on the strip
};

// Marks a strip pixel with nothing on it, so no drawn pixel may have this exact colour; build
// shifts such pixels to blue 254.
constexpr raster::Colour kEmpty = raster::rgb(0, 0, 255);

// Goes from drawing to pixels, boxes, sprites, strip places and at last the pieces text. An
// unreadable proportions file, an accessory without opaque pixels or a strip too small ends it
// early, with error filled in and ok not set.
AccessorySprites build(const std::filesystem::path& source)
{
    AccessorySprites out;
    BodyProportions body;
    if (!readBodyProportions(source / "templates" / "body_proportions.txt", body, out.error))
        return out;
    const Anchors flat = flatAnchors(body);
    std::vector<Sprite> sprites;
    for (int n = 1; n <= cast::kAccessoryCount; ++n) {
        cast::AccessoryPaint art = cast::drawAccessory(n, previewAnchors(flat, n), true, kView, kView);
        std::vector<raster::Colour> view(std::size_t(kView * kView), kEmpty);
        std::vector<std::uint8_t> solid(view.size(), 0);
        for (const auto& l : art.stages) {
            for (int y = 0; y < l.height; ++y)
                for (int x = 0; x < l.width; ++x) {
                    std::size_t i = std::size_t(y * l.width + x);
                    if (l.a[i] < kCover)
                        continue;
                    // The stage's colours are weighted by coverage, so dividing restores the full
                    // colour: red 100 at coverage 0.5 becomes 200. kCover keeps the divisor well
                    // above 0, and the clamp catches what passes 255.
                    float k = 1 / l.a[i];
                    int r = std::clamp(int(std::lround(l.r[i] * k)), 0, 255), g = std::clamp(int(std::lround(l.g[i] * k)), 0, 255),
                        b = std::clamp(int(std::lround(l.b[i] * k)), 0, 255);
                    if (r == 0 && g == 0 && b == 255)
                        b = 254;
                    std::size_t v = std::size_t((l.y0 + y) * kView + l.x0 + x);
                    view[v] = raster::rgb(r, g, b);
                    solid[v] = 1;
                }
        }
        std::vector<Box> boxes;
        for (const Box& b : clusters(solid))
            splitSparse(solid, b, boxes);
        if (boxes.empty()) {
            out.error = "accessory " + std::to_string(n) + " draws nothing on the preview";
            return out;
        }
        for (const Box& b : boxes) {
            Sprite s{n, b, {}};
            for (int y = b.y0; y < b.y1; ++y)
                for (int x = b.x0; x < b.x1; ++x)
                    s.pixels.push_back(view[std::size_t(y * kView + x)]);
            sprites.push_back(std::move(s));
        }
    }
    // Bottom-left packing over the strip's skyline, tallest sprites first; the character
    // icon's corner is kept clear.
    std::vector<Sprite*> order;
    // Pointers into sprites: it must not grow or be reordered from here on. Sorting the pointers
    // leaves sprites in accessory order for the pieces text below.
    for (Sprite& s : sprites)
        order.push_back(&s);
    // Stable, so sprites of equal height stay in accessory order and the layout is the same on
    // each run.
    std::stable_sort(order.begin(), order.end(), [](const Sprite* a, const Sprite* b) {
        return a->box.y1 - a->box.y0 > b->box.y1 - b->box.y0;
    });
    std::vector<int> skyline(kStripWidth, 0);
    for (Sprite* s : order) {
        int w = s->box.x1 - s->box.x0, h = s->box.y1 - s->box.y0;
        int bestX = -1, bestY = kStripHeight;
        for (int x = 0; x + w <= kStripWidth; ++x) {
            // A sprite must clear the most filled column across its whole width: columns filled to
            // 0, 12 and 5 put it at row 12.
            int y = *std::max_element(skyline.begin() + x, skyline.begin() + x + w);
            // Testing the left edge is enough, since the icon lies in the strip's left corner: a
            // sprite starting at or past kIconRight cannot reach it.
            int limit = x < kIconRight ? kIconTop : kStripHeight;
            if (y + h <= limit && y < bestY)
                bestX = x, bestY = y;
        }
        if (bestX < 0) {
            long area = 0;
            for (const Sprite& t : sprites)
                area += long(t.box.x1 - t.box.x0) * (t.box.y1 - t.box.y0);
            out.error = "the preview sprites (" + std::to_string(area) + " pixels) do not fit on the accessory strip (accessory " +
                        std::to_string(s->accessory) + ")";
            return out;
        }
        s->sx = bestX;
        s->sy = bestY;
        // Raises every column the sprite spans to its lower edge, so room left above it in less
        // filled columns is given up.
        for (int x = bestX; x < bestX + w; ++x)
            skyline[std::size_t(x)] = bestY + h;
    }
    out.strip.assign(std::size_t(kStripWidth * kStripHeight), kEmpty);
    out.pieces.assign(cast::kAccessoryCount, "");
    for (int n = 1; n <= cast::kAccessoryCount; ++n)
        out.pieces[std::size_t(n - 1)] = std::to_string(passOf(n));
    // Copies each sprite to its place and appends its record: place and size in the view, then
    // place on the strip. An accessory in pass 2 with one 30 by 40 box at (10, 20), landing at (0,
    // 5), reads 2;10,20,30,40,0,5.
    for (const Sprite& s : sprites) {
        int w = s.box.x1 - s.box.x0, h = s.box.y1 - s.box.y0;
        for (int yy = 0; yy < h; ++yy)
            for (int xx = 0; xx < w; ++xx)
                out.strip[std::size_t((s.sy + yy) * kStripWidth + s.sx + xx)] = s.pixels[std::size_t(yy * w + xx)];
        out.pieces[std::size_t(s.accessory - 1)] += ";" + std::to_string(s.box.x0) + "," + std::to_string(s.box.y0) + "," +
                                                    std::to_string(w) + "," + std::to_string(h) + "," +
                                                    std::to_string(s.sx) + "," + std::to_string(s.sy);
    }
    out.ok = true;
    return out;
}

} // namespace

// Builds once, on the first call; later calls get the same result whatever source they name, and a
// failed build is kept too. The lock makes a second thread wait until the build is done, and the
// reference stays good because sprites is not written again.
const AccessorySprites& accessorySprites(const std::filesystem::path& source)
{
    static std::mutex lock;
    static AccessorySprites sprites;
    static bool built = false;
    std::lock_guard<std::mutex> guard(lock);
    if (!built) {
        sprites = build(source);
        built = true;
    }
    return sprites;
}

// Calls put for each strip pixel outside the icon's corner, with empty ones passed as pure blue.
// On a failed build it returns false before the first call to put.
bool drawAccessoryStrip(const std::filesystem::path& source, const std::function<void(int, int, paint::Rgb)>& put)
{
    const AccessorySprites& s = accessorySprites(source);
    if (!s.ok)
        return false;
    for (int y = 0; y < kStripHeight; ++y)
        for (int x = 0; x < kStripWidth; ++x) {
            if (x < kIconRight && y >= kIconTop)
                continue;
            raster::Colour c = s.strip[std::size_t(y * kStripWidth + x)];
            put(x, y, {float(raster::red(c)), float(raster::green(c)), float(raster::blue(c))});
        }
    return true;
}

} // namespace datagen
