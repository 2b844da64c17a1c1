// Icons of the garment editor's buttons, drawn at run time from the real tools (element
// paths, decoration programs, shape outlines, pattern tiling) and symbols for the editing
// tools, inked at three times the face size and averaged down onto a light card.
#include "editor/editor_icons.h"

#include "base/string_table.h"
#include "editor/editor_buttons.h"
#include "garment/decoration.h"
#include "garment/patterns.h"
#include "garment/shapes.h"
#include "garment/stroke.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "ui/button_kinds.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace editor {

namespace {

constexpr int kSuper = 3;             // inking resolution per face pixel
constexpr int kInset = 3;             // face pixels of card left free around the drawing
constexpr double kPenRadius = 2.0;    // ink pen radius, in inking pixels (about 1.3 face pixels)
constexpr double kStep = 3.0;         // longest chord kept when thinning a path, in inking pixels
constexpr double kMaxDecorationScale = 1.5; // inking pixels per garment pixel at most

constexpr raster::Colour kInk = raster::rgb(82, 40, 76);      // deep plum
constexpr raster::Colour kAccent = raster::rgb(238, 150, 176); // rose fill of the symbols
constexpr raster::Colour kCardTop = raster::rgb(255, 253, 249);
constexpr raster::Colour kCardBottom = raster::rgb(247, 235, 237);
constexpr raster::Colour kCardEdge = raster::rgb(233, 214, 221);

struct PointF {
    double x = 0, y = 0; // inking pixels, or garment pixels before the transform
};
using Polyline = std::vector<PointF>;

// Two coverage layers at inking resolution: the rose fill under the plum ink.
struct Canvas {
    int width = 0, height = 0;       // inking pixels
    std::vector<float> fill, ink;    // coverage 0..1, row by row
};

// Maps source coordinates (garment pixels or a unit box) to inking pixels.
struct Transform {
    double scale = 1, dx = 0, dy = 0; // inking = source x scale + offset
    PointF apply(PointF p) const { return {p.x * scale + dx, p.y * scale + dy}; }
};

struct Box {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9; // empty until a point is added
    bool empty() const { return right < left; }
    void add(PointF p)
    {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
};

Canvas makeCanvas(int faceWidth, int faceHeight)
{
    Canvas c;
    c.width = faceWidth * kSuper;
    c.height = faceHeight * kSuper;
    c.fill.assign(std::size_t(c.width) * std::size_t(c.height), 0.0f);
    c.ink.assign(c.fill.size(), 0.0f);
    return c;
}

// A round-ended segment of the pen: coverage falls off over one inking pixel at the rim.
void inkSegment(Canvas& c, std::vector<float>& layer, PointF a, PointF b, double radius)
{
    int x0 = std::max(0, int(std::floor(std::min(a.x, b.x) - radius - 1)));
    int y0 = std::max(0, int(std::floor(std::min(a.y, b.y) - radius - 1)));
    int x1 = std::min(c.width - 1, int(std::ceil(std::max(a.x, b.x) + radius + 1)));
    int y1 = std::min(c.height - 1, int(std::ceil(std::max(a.y, b.y) + radius + 1)));
    float ax = float(a.x), ay = float(a.y);
    float vx = float(b.x - a.x), vy = float(b.y - a.y), len2 = vx * vx + vy * vy;
    float inverse = len2 > 0 ? 1.0f / len2 : 0.0f;
    float rim = float(radius) + 0.5f, reach2 = rim * rim;
    for (int y = y0; y <= y1; ++y) {
        float py = float(y) + 0.5f - ay;
        float* row = layer.data() + std::size_t(y) * std::size_t(c.width);
        int from = x0, to = x1;
        if (std::fabs(vy) > 1e-3f) { // only the slab along the segment can be inked
            float centre = ax + py * vx / vy - 0.5f, half = rim * std::sqrt(len2) / std::fabs(vy);
            from = std::max(x0, int(std::floor(centre - half)));
            to = std::min(x1, int(std::ceil(centre + half)));
        }
        for (int x = from; x <= to; ++x) {
            float px = float(x) + 0.5f - ax;
            float t = std::clamp((px * vx + py * vy) * inverse, 0.0f, 1.0f);
            float ex = px - t * vx, ey = py - t * vy, d2 = ex * ex + ey * ey;
            if (d2 >= reach2)
                continue;
            float cover = std::min(rim - std::sqrt(d2), 1.0f);
            row[x] = std::max(row[x], cover);
        }
    }
}

void inkPolyline(Canvas& c, const Polyline& line, double radius = kPenRadius)
{
    if (line.size() == 1)
        inkSegment(c, c.ink, line[0], line[0], radius);
    for (std::size_t i = 1; i < line.size(); ++i)
        inkSegment(c, c.ink, line[i - 1], line[i], radius);
}

void inkDashed(Canvas& c, PointF a, PointF b, double dash, double radius)
{
    double len = std::hypot(b.x - a.x, b.y - a.y);
    for (double t = 0; t < len; t += 2 * dash) {
        double u = std::min(len, t + dash);
        inkSegment(c, c.ink, {a.x + (b.x - a.x) * t / len, a.y + (b.y - a.y) * t / len},
                   {a.x + (b.x - a.x) * u / len, a.y + (b.y - a.y) * u / len}, radius);
    }
}

// Even-odd fill of a polygon, sampled at the centre of every inking pixel.
void fillPolygon(Canvas& c, const Polyline& poly)
{
    std::vector<double> crossings;
    for (int y = 0; y < c.height; ++y) {
        double sy = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < poly.size(); ++i) {
            PointF a = poly[i], b = poly[(i + 1) % poly.size()];
            if ((a.y <= sy) != (b.y <= sy))
                crossings.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
            for (int x = std::max(0, int(std::ceil(crossings[i] - 0.5)));
                 x < c.width && x + 0.5 < crossings[i + 1]; ++x)
                c.fill[std::size_t(y) * std::size_t(c.width) + std::size_t(x)] = 1.0f;
    }
}

// Keeps the path's shape with fewer points: a point stays when it lies kStep away from
// the last kept one; the end always stays.
Polyline thinned(const Polyline& in)
{
    Polyline out;
    for (const PointF& q : in)
        if (out.empty() || std::hypot(q.x - out.back().x, q.y - out.back().y) >= kStep)
            out.push_back(q);
    if (!in.empty() && (out.size() < 2 || out.back().x != in.back().x || out.back().y != in.back().y))
        out.push_back(in.back());
    return out;
}

// The pixels a stroke stands for, as a polyline in garment pixels.
Polyline strokePath(const garment::Stroke& s)
{
    std::vector<raster::Point> path;
    garment::tracePath(s.kind, s.start, s.end, path);
    Polyline out;
    int n = int(path.size());
    if (n == 0)
        return out;
    if (s.kind == garment::kLine) { // straight: its ends say it all
        int from = s.partial ? std::clamp(s.pieceFrom, 0, n - 1) : 0;
        int to = s.partial ? std::clamp(s.pieceTo, 0, n - 1) : n - 1;
        out.push_back({double(path[std::size_t(from)].x), double(path[std::size_t(from)].y)});
        out.push_back({double(path[std::size_t(to)].x), double(path[std::size_t(to)].y)});
        return out;
    }
    if (!s.partial) {
        for (const raster::Point& q : path)
            out.push_back({double(q.x), double(q.y)});
        return out;
    }
    int from = std::clamp(s.pieceFrom, 0, n - 1), to = std::clamp(s.pieceTo, 0, n - 1);
    int len = to >= from ? to - from + 1 : n - from + to + 1; // a closed path may wrap
    for (int k = 0; k < len; ++k) {
        const raster::Point& q = path[std::size_t((from + k) % n)];
        out.push_back({double(q.x), double(q.y)});
    }
    return out;
}

std::vector<Polyline> strokePaths(const std::vector<garment::Stroke>& strokes)
{
    std::vector<Polyline> out;
    for (const garment::Stroke& s : strokes) {
        Polyline line = strokePath(s);
        if (!line.empty())
            out.push_back(std::move(line));
    }
    return out;
}

Box boundsOf(const std::vector<Polyline>& lines)
{
    Box b;
    for (const Polyline& l : lines)
        for (const PointF& q : l)
            b.add(q);
    return b;
}

// Scales `frame` into the canvas's drawing area (at most maxScale) and centres `centre` there.
Transform fitInto(const Canvas& c, const Box& frame, const Box& centre, double maxScale)
{
    double areaW = c.width - 2.0 * kInset * kSuper - 2 * kPenRadius;
    double areaH = c.height - 2.0 * kInset * kSuper - 2 * kPenRadius;
    double fw = std::max(1.0, frame.right - frame.left), fh = std::max(1.0, frame.bottom - frame.top);
    Transform t;
    t.scale = std::min({maxScale, areaW / fw, areaH / fh});
    t.dx = c.width / 2.0 - t.scale * (centre.left + centre.right) / 2;
    t.dy = c.height / 2.0 - t.scale * (centre.top + centre.bottom) / 2;
    return t;
}

void inkPaths(Canvas& c, const std::vector<Polyline>& lines, const Transform& t)
{
    for (const Polyline& l : lines) {
        Polyline mapped;
        mapped.reserve(l.size());
        for (const PointF& q : l)
            mapped.push_back(t.apply({q.x + 0.5, q.y + 0.5}));
        inkPolyline(c, thinned(mapped));
    }
}

// Sample drags of tools 1 to 6, in garment pixels.
struct SampleDrag {
    raster::Point start, end; // garment pixels
};
constexpr SampleDrag kElementDrags[7] = {
    {},
    {{0, 60}, {60, 0}},  // line
    {{0, 10}, {60, 50}}, // ellipse
    {{0, 50}, {60, 10}}, // half ellipse, flat side horizontal
    {{10, 0}, {50, 60}}, // half ellipse, flat side vertical
    {{0, 0}, {60, 60}},  // arc 1
    {{0, 0}, {60, 60}},  // arc 2
};

void drawElement(Canvas& c, int kind)
{
    kind = std::clamp(kind, 1, 6);
    std::vector<raster::Point> path;
    garment::tracePath(kind, kElementDrags[kind].start, kElementDrags[kind].end, path);
    Polyline line;
    for (const raster::Point& q : path)
        line.push_back({double(q.x), double(q.y)});
    std::vector<Polyline> lines{line};
    Box b = boundsOf(lines);
    inkPaths(c, lines, fitInto(c, b, b, 100.0));
}

// Decorations run along a horizontal drag through y = kDecorationRow.
constexpr int kDecorationRow = 300, kDecorationStart = 100, kProbeLength = 96;

std::vector<Polyline> decorationPaths(const Program& p, int k, int length)
{
    garment::DecorationState st;
    st.dragSeed = 7; // the same jagged line on every run
    garment::seedRandom(st.random, 1);
    std::vector<garment::Stroke> strokes =
        garment::runDecoration(base::text(p.strings, garment::kFirstDecorationText + k), {kDecorationStart, kDecorationRow},
                      {kDecorationStart + length, kDecorationRow}, true, st);
    return strokePaths(strokes);
}

// Half the height a decoration spreads across its drag line.
double decorationSpread(const Program& p, int k)
{
    Box b = boundsOf(decorationPaths(p, k, kProbeLength));
    if (b.empty())
        return 1;
    return std::max({1.0, kDecorationRow - b.top, b.bottom - kDecorationRow});
}

// Decorations of one menu category share their scale, so that their sizes compare; the
// category is the hundreds of the item buttons' values.
double decorationScale(const Program& p, const Canvas& c, int k, std::vector<double>& spreads)
{
    const ui::WidgetState& ui = p.ui;
    int category = -1;
    int button = kFirstDecorationItem + k;
    if (ui.layoutNumber == kDrawingLayout && button <= ui.buttonCount)
        category = ui.buttons[button].itemValue / 100;
    double spread = 1;
    for (int j = 0; j < garment::kDecorationCount; ++j) {
        int b = kFirstDecorationItem + j;
        bool member = j == k ||
            (category >= 0 && b <= ui.buttonCount && ui.buttons[b].itemValue / 100 == category);
        if (!member)
            continue;
        if (spreads[std::size_t(j)] == 0)
            spreads[std::size_t(j)] = decorationSpread(p, j);
        spread = std::max(spread, spreads[std::size_t(j)]);
    }
    double half = c.height / 2.0 - kInset * kSuper - kPenRadius;
    return std::min(kMaxDecorationScale, half / spread);
}

void drawDecoration(Canvas& c, const Program& p, int k, double scale)
{
    double areaW = c.width - 2.0 * kInset * kSuper - 2 * kPenRadius;
    int length = std::max(8, int(areaW / scale));
    std::vector<Polyline> lines = decorationPaths(p, k, length);
    Box b = boundsOf(lines);
    if (b.empty())
        return;
    Box centre = b;
    centre.top = kDecorationRow - std::max(kDecorationRow - b.top, b.bottom - kDecorationRow);
    centre.bottom = 2.0 * kDecorationRow - centre.top; // the drag line stays in the middle
    inkPaths(c, lines, fitInto(c, centre, centre, scale));
}

void drawShape(Canvas& c, const Program& p, int k)
{
    int counter = 0;
    std::vector<garment::Stroke> strokes =
        garment::runShape(base::text(p.strings, garment::kFirstShapeText + k), {100, 100}, {196, 196}, true, counter);
    std::vector<Polyline> lines = strokePaths(strokes);
    Box b = boundsOf(lines);
    if (!b.empty())
        inkPaths(c, lines, fitInto(c, b, b, 100.0));
}

// One box for all five sizes of a definition, so that the sizes compare: two cells of
// the middle size across, and room for two rows of the largest when rows are shifted.
void drawPattern(Canvas& c, const Program& p, int e)
{
    const std::string& text = base::text(p.strings, garment::patternText(e));
    garment::PatternDefinition d;
    if (!garment::parsePatternDefinition(text, d))
        return;
    int middle = garment::patternScale(2), largest = garment::patternScale(4);
    int side = 2 * std::max(middle * d.cellWidth + d.gapX, middle * d.cellHeight + d.gapY) + 2;
    if (d.shiftedRows)
        side = std::max(side, 2 * (largest * d.cellHeight + d.gapY) + 2);
    side = std::max(side, 8);
    int counter = 0;
    std::vector<garment::Stroke> strokes =
        garment::runPatternDrag(text, e, {100, 100}, {100 + side, 100 + side}, true, counter);
    std::vector<Polyline> lines = strokePaths(strokes);
    Box b = boundsOf(lines);
    if (b.empty())
        return;
    Box frame;
    frame.add({100, 100});
    frame.add({100.0 + side, 100.0 + side});
    inkPaths(c, lines, fitInto(c, frame, b, 100.0));
}

// The eraser of the erasing symbols: a tilted block, its front end left pale.
void drawEraser(Canvas& c, const Transform& t, double size, PointF at)
{
    auto q = [&](double x, double y) { return t.apply({at.x + x * size, at.y + y * size}); };
    Polyline body = {q(0.10, 0.55), q(0.50, 0.15), q(0.90, 0.55), q(0.50, 0.95)};
    Polyline front = {q(0.10, 0.55), q(0.30, 0.35), q(0.70, 0.75), q(0.50, 0.95)};
    fillPolygon(c, body);
    Canvas pale = c; // the front end has no rose fill
    std::fill(pale.fill.begin(), pale.fill.end(), 0.0f);
    fillPolygon(pale, front);
    for (std::size_t i = 0; i < c.fill.size(); ++i)
        if (pale.fill[i] > 0)
            c.fill[i] = 0;
    Polyline outline = body;
    outline.push_back(body[0]);
    inkPolyline(c, outline);
    inkPolyline(c, {q(0.30, 0.35), q(0.70, 0.75)});
}

void drawEditingSymbol(Canvas& c, int tool)
{
    // Symbols are drawn in a unit box covering the drawing area.
    double area = std::min(c.width, c.height) - 2.0 * kInset * kSuper - 2 * kPenRadius;
    Transform t{area, (c.width - area) / 2, (c.height - area) / 2};
    auto q = [&](double x, double y) { return t.apply({x, y}); };
    switch (tool) {
    case 10: { // mirror copy: a figure and its outline reflected in a dashed axis
        Polyline left = {q(0.42, 0.12), q(0.04, 0.62), q(0.42, 0.88)};
        fillPolygon(c, left);
        left.push_back(left[0]);
        inkPolyline(c, left);
        inkPolyline(c, {q(0.58, 0.12), q(0.96, 0.62), q(0.58, 0.88), q(0.58, 0.12)});
        inkDashed(c, q(0.5, 0.0), q(0.5, 1.0), area * 0.09, kPenRadius * 0.8);
        break;
    }
    case 11: { // front/back copy: the back card behind, the front card filled, an arrow
        inkPolyline(c, {q(0.40, 0.02), q(0.98, 0.02), q(0.98, 0.60), q(0.40, 0.60), q(0.40, 0.02)});
        Polyline front = {q(0.02, 0.40), q(0.60, 0.40), q(0.60, 0.98), q(0.02, 0.98)};
        fillPolygon(c, front);
        front.push_back(front[0]);
        inkPolyline(c, front);
        inkPolyline(c, {q(0.06, 0.28), q(0.27, 0.07)});
        inkPolyline(c, {q(0.12, 0.07), q(0.27, 0.07), q(0.27, 0.22)});
        break;
    }
    case 12: // erase: the eraser and the line it leaves broken
        drawEraser(c, t, 0.92, {0.06, -0.02});
        inkDashed(c, q(0.52, 0.98), q(1.0, 0.98), area * 0.08, kPenRadius * 0.8);
        break;
    default: // erase overlap: the eraser inside the dragged rectangle
        inkDashed(c, q(0.0, 0.0), q(1.0, 0.0), area * 0.07, kPenRadius * 0.7);
        inkDashed(c, q(1.0, 0.0), q(1.0, 1.0), area * 0.07, kPenRadius * 0.7);
        inkDashed(c, q(1.0, 1.0), q(0.0, 1.0), area * 0.07, kPenRadius * 0.7);
        inkDashed(c, q(0.0, 1.0), q(0.0, 0.0), area * 0.07, kPenRadius * 0.7);
        drawEraser(c, t, 0.72, {0.14, 0.10});
        break;
    }
}

raster::Colour mix(raster::Colour a, raster::Colour b, double t)
{
    int k = int(t * 256 + 0.5);
    auto m = [&](int x, int y) { return x + (((y - x) * k + 128) >> 8); };
    return raster::rgb(m(raster::red(a), raster::red(b)), m(raster::green(a), raster::green(b)),
                       m(raster::blue(a), raster::blue(b)));
}

// The card with the layers averaged down onto it, at (x, y) of the surface.
void composeCard(raster::Surface& dst, int x, int y, const Canvas& c)
{
    int w = c.width / kSuper, h = c.height / kSuper;
    constexpr float kSamples = 1.0f / (kSuper * kSuper);
    for (int j = 0; j < h; ++j) {
        raster::Colour row = mix(kCardTop, kCardBottom, h > 1 ? double(j) / (h - 1) : 0.0);
        for (int i = 0; i < w; ++i) {
            raster::Colour colour = row;
            if (j == 0 || i == 0)
                colour = raster::rgb(255, 255, 255); // the light top and left edge
            else if (j == h - 1 || i == w - 1)
                colour = kCardEdge;
            float fill = 0, ink = 0;
            for (int v = 0; v < kSuper; ++v) {
                std::size_t at = std::size_t(j * kSuper + v) * std::size_t(c.width) + std::size_t(i * kSuper);
                for (int u = 0; u < kSuper; ++u) {
                    fill += c.fill[at + std::size_t(u)];
                    ink += c.ink[at + std::size_t(u)];
                }
            }
            if (fill > 0)
                colour = mix(colour, kAccent, fill * kSamples);
            if (ink > 0)
                colour = mix(colour, kInk, ink * kSamples);
            raster::writePixel(dst, x + i, y + j, colour);
        }
    }
}

// The face rectangle of a button on the button-face surface, or an empty one when the
// button's face is not taken from there.
raster::Rect runtimeFace(const ui::Button& b)
{
    if (!ui::faceOnFaceSurface(b.kind) || b.width <= 0 || b.height <= 0)
        return {};
    int h = 12 * b.height - 12;
    int w = ui::hasSquareFace(b.kind) ? h : 12 * b.width - 12;
    return {b.faceX, b.faceY, w, h};
}

void drawSubject(Program& p, IconSubject s, raster::Rect face, std::vector<double>& spreads)
{
    if (s.kind == IconKind::None || face.width <= 0 || face.height <= 0)
        return;
    Canvas c = makeCanvas(face.width, face.height);
    switch (s.kind) {
    case IconKind::Element: drawElement(c, s.index); break;
    case IconKind::Decoration:
        drawDecoration(c, p, s.index, decorationScale(p, c, s.index, spreads));
        break;
    case IconKind::Shape: drawShape(c, p, s.index); break;
    case IconKind::Pattern: drawPattern(c, p, s.index); break;
    case IconKind::Editing: drawEditingSymbol(c, s.index); break;
    case IconKind::None: break;
    }
    composeCard(p.surfaces.faces, face.x, face.y, c);
}

} // namespace

IconSubject iconSubject(const Program& p, int b)
{
    const ui::WidgetState& ui = p.ui;
    if (ui.layoutNumber != kDrawingLayout || b < 1 || b > ui.buttonCount)
        return {};
    const ui::Button& button = ui.buttons[b];
    if (runtimeFace(button).width == 0)
        return {};
    int value = button.itemValue;
    if (b <= 6)
        return {IconKind::Element, b};
    if (b == 7)
        return {IconKind::Decoration, 0};
    if (b == 8)
        return {IconKind::Shape, 0};
    if (b == 9)
        return {IconKind::Pattern, 0};
    if (b == kEditingToolButton)
        return {IconKind::Editing, 12};
    if (b >= kFirstEditingChoice && b < kFirstDecorationCategory)
        return {IconKind::Editing, 10 + b - kFirstEditingChoice};
    if (b >= kFirstDecorationCategory && b < kFirstDecorationItem)
        return {IconKind::Decoration, std::clamp(value, 0, garment::kDecorationCount - 1)};
    if (b >= kFirstDecorationItem && b < kFirstShapeCategory)
        return {IconKind::Decoration, b - kFirstDecorationItem};
    if (b >= kFirstShapeCategory && b < kFirstShapeItem)
        return {IconKind::Shape, std::clamp(value, 0, garment::kShapeCount - 1)};
    if (b >= kFirstShapeItem && b < kFirstPatternCategory)
        return {IconKind::Shape, b - kFirstShapeItem};
    if (b >= kFirstPatternCategory && b < kFirstPatternItem)
        return {IconKind::Pattern, std::clamp(value, 0, garment::kPatternChoices - 1)};
    if (b >= kFirstPatternItem && b <= kLastPatternItem)
        return {IconKind::Pattern, b - kFirstPatternItem};
    return {};
}

void drawEditorIcons(Program& p)
{
    // Each decoration's spread is measured once for all the buttons that compare it.
    std::vector<double> spreads(garment::kDecorationCount, 0.0);
    for (int b = 1; b <= p.ui.buttonCount; ++b)
        drawSubject(p, iconSubject(p, b), runtimeFace(p.ui.buttons[b]), spreads);
    program::setRepaint(p, app::kRepaint);
}

void drawToolIcon(Program& p, int button, int iconOf)
{
    if (button < 1 || button > p.ui.buttonCount)
        return;
    std::vector<double> spreads(garment::kDecorationCount, 0.0);
    drawSubject(p, iconSubject(p, iconOf), runtimeFace(p.ui.buttons[button]), spreads);
    program::setRepaint(p, app::kRepaint);
}

} // namespace editor
