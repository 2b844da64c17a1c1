// The head's geometry, face contours carried into the view, and the layer encodings
// (see figure.h).
#include "datagen/cast/figure.h"

#include <algorithm>
#include <cmath>

namespace datagen::cast {

namespace {

// Marks a pixel that isn't drawn. No encoder may produce this colour for a drawn pixel: the grey
// one keeps blue at 0, the shade and strength ones write equal channels, and encodeColour shifts a
// real pure blue by one step.
constexpr raster::Colour kSkip = raster::rgb(0, 0, 255);

// Rounds first and clamps after, so 0.5 already gives 1. That is why the encoders cut off at
// 0.5/255: a strength below it would round to 0.
int toByte(float v) { return std::clamp(int(std::lround(v)), 0, 255); }

// A picture of the box, every pixel given by `pixel` (kSkip for none).
template <class F>
Picture pictureOf(Box b, F pixel)
{
    Picture p;
    // An empty box leaves width and height at 0, which is what isEmptyPicture tests.
    if (isEmpty(b))
        return p;
    p.left = b.x0;
    p.top = b.y0;
    p.width = b.x1 - b.x0;
    p.height = b.y1 - b.y0;
    p.pixels.resize(std::size_t(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.pixels[std::size_t(y) * p.width + x] = pixel(b.x0 + x, b.y0 + y);
    return p;
}

} // namespace

Head buildHead(const CharacterParams& c, const Body& body)
{
    Head h;
    h.top = body.headTop;
    h.chin = body.chin;
    h.height = h.chin - h.top;
    const float H = h.height;
    h.faceW = float(param(c, "face_width", 0.41 * H));
    h.skullR = h.faceW + float(param(c, "skull_extra", 2));
    // One radius below the top, so the circle just touches h.top.
    h.skull = {kCentreX, h.top + h.skullR};
    const float R = h.skullR;
    float jaw = float(param(c, "jaw", 0.5)), point = float(param(c, "chin_point", 0.5));
    // The skull's upper half, then the cheek and jaw down to the chin and back up.
    std::vector<Pt> right;
    // These points run downwards, and the first must lie above the second: that holds while skullR
    // is below half the head height. With H = 110 and skullR = 47.1 they sit 49.3 and 57.2 below
    // the top.
    right.push_back({kCentreX + R * 0.995f, h.skull.y + 0.02f * H});
    right.push_back({kCentreX + h.faceW * 1.0f, h.top + 0.52f * H});
    right.push_back({kCentreX + h.faceW * (0.965f - 0.03f * jaw), h.top + 0.65f * H});
    right.push_back({kCentreX + h.faceW * (0.84f - 0.06f * jaw), h.top + (0.78f + 0.02f * jaw) * H});
    right.push_back({kCentreX + h.faceW * (0.52f - 0.06f * point), h.top + 0.925f * H});
    right.push_back({kCentreX + h.faceW * (0.17f - 0.05f * point), h.chin - 1.2f - point});
    std::vector<Pt> pts;
    for (int i = 0; i <= 16; ++i) { // the arc over the top, left to right
        // Rows grow downwards, so angles from pi to 2 pi pass above the centre: i = 0 is the left
        // end, 8 the top, 16 the right end.
        float a = paint::kPi + paint::kPi * float(i) / 16.f;
        pts.push_back({h.skull.x + R * std::cos(a), h.skull.y + R * std::sin(a)});
    }
    for (Pt p : right)
        pts.push_back(p);
    pts.push_back({kCentreX, h.chin});
    // Reversed and mirrored, the points climb from the chin to the arc's left end and close the
    // loop. The chin lies on the centre line, so it is added once, outside this loop.
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        pts.push_back(mirrorPt(*it));
    h.face = smoothCurve(pts, true, 6);
    float eyeY = h.top + float(param(c, "eye_y", 0.595)) * H;
    float eyeDx = float(param(c, "eye_dx", 0.47 * h.faceW));
    h.eye[0] = {kCentreX - eyeDx, eyeY};
    h.eye[1] = {kCentreX + eyeDx, eyeY};
    h.eyeW = float(param(c, "eye_w", 12.5));
    h.eyeH = float(param(c, "eye_h", 21));
    // Measured up from the open eye's upper edge: with an eye height of 21 and a gap of 8, the
    // brows sit 18.5 above the eye's centre.
    h.browY = eyeY - h.eyeH * 0.5f - float(param(c, "brow_y", 8));
    h.noseY = h.top + float(param(c, "nose_y", 0.765)) * H;
    h.mouthY = h.top + float(param(c, "mouth_y", 0.868)) * H;
    h.mouthW = float(param(c, "mouth_w", 6.5));
    return h;
}

Contour mapFaceContour(const Body& body, const Contour& faceContour, bool closed)
{
    Contour out;
    std::size_t n = faceContour.size();
    // An open contour has one span fewer than points; the test for n keeps the unsigned
    // subtraction from wrapping on an empty one.
    std::size_t spans = closed ? n : (n ? n - 1 : 0);
    for (std::size_t i = 0; i < spans; ++i) {
        Pt a = faceContour[i], b = faceContour[(i + 1) % n];
        // A span 10 long becomes two steps of 5. Even a zero-length span gives one step, so each
        // source point is kept.
        int steps = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) / 4));
        for (int k = 0; k < steps; ++k) {
            float t = float(k) / float(steps);
            out.push_back(faceToView(body, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}));
        }
    }
    // Each span emits its start but not its end, so an open contour still lacks its last point.
    if (!closed && n)
        out.push_back(faceToView(body, faceContour.back()));
    return out;
}

Picture encodeGrey(const GreyLayer& l)
{
    Box b = extent(l.alpha, 0.5f / 255);
    return pictureOf(b, [&](int x, int y) {
        float a = at(l.alpha, x, y);
        if (a < 0.5f / 255)
            return kSkip;
        // Alpha runs from 0 to 1 and is scaled here, while the level is already on the 0 to 255
        // scale.
        return raster::rgb(toByte(a * 255), toByte(at(l.level, x, y)), 0);
    });
}

Picture encodeShade(const ShadeLayer& l)
{
    // A factor of 1 changes nothing, so the crop needs the distance from 1, which finds darkening
    // and lightening alike.
    Plane away = makePlane(0);
    Box u = l.factor.used;
    ensure(away, u);
    for (int y = u.y0; y < u.y1; ++y)
        for (int x = u.x0; x < u.x1; ++x)
            ref(away, x, y) = std::fabs(at(l.factor, x, y) - 1);
    Box b = extent(away, 0.5f / 128);
    return pictureOf(b, [&](int x, int y) {
        float f = at(l.factor, x, y);
        if (std::fabs(f - 1) < 0.5f / 128)
            return kSkip;
        // 128 stands for factor 1: 0.75 gives 96, 1.25 gives 160, and factors from about 2 upwards
        // all end at 255.
        int level = toByte(128 * f);
        return raster::rgb(level, level, level);
    });
}

void encodeColour(const ColourLayer& l, Picture& colour, Picture& strength)
{
    // Both pictures use this box and the same alpha cut-off, so they match in place, size and
    // skipped pixels.
    Box b = extent(l.alpha, 0.5f / 255);
    colour = pictureOf(b, [&](int x, int y) {
        if (at(l.alpha, x, y) < 0.5f / 255)
            return kSkip;
        int r = toByte(at(l.r, x, y)), g = toByte(at(l.g, x, y)), bl = toByte(at(l.b, x, y));
        // A drawn pure blue would read as kSkip and leave a hole.
        if (r == 0 && g == 0 && bl == 255)
            bl = 254;
        return raster::rgb(r, g, bl);
    });
    strength = pictureOf(b, [&](int x, int y) {
        float a = at(l.alpha, x, y);
        if (a < 0.5f / 255)
            return kSkip;
        int s = toByte(a * 255);
        return raster::rgb(s, s, s);
    });
}

Picture encodeStrength(const Plane& alpha)
{
    Box b = extent(alpha, 0.5f / 255);
    return pictureOf(b, [&](int x, int y) {
        float a = at(alpha, x, y);
        if (a < 0.5f / 255)
            return kSkip;
        int s = toByte(a * 255);
        return raster::rgb(s, s, s);
    });
}

bool isEmptyPicture(const Picture& p) { return p.width <= 0 || p.height <= 0; }

} // namespace datagen::cast
