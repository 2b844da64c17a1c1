// The seven garment templates: each data/templates/toNN.txt (the right half of an
// outline in landmarks of the shared body proportions) is mirrored into the template
// file dat/toNN.dat and checked by building its template plane; the base picture
// dat/bdNN.dat is drawn from it: the outline on a paper face with the editor's guides.
#include "base/atomic_file.h"
#include "datagen/body_proportions.h"
#include "datagen/generators.h"
#include "garment/template_shape.h"
#include "raster/bmp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace datagen {

namespace {

// Compiles the half outlines into closed template shapes, then renders their base pictures. For
// each shape writeGarmentTemplates runs compileTemplate and templateText, parses that text back
// and builds a plane from it, and writes the file if both succeed. The shapes that pass go to
// writeBasePicture on worker threads, where geometryOf makes pixel segments, layersOf turns them
// into coverage maps at full and half size, and drawFace blends those into the picture. Outlines
// are in grid units of 8 face pixels, so centre column 43 becomes pixel 344.
constexpr int kCentreUnit = 43; // the centre column in grid units
constexpr int kFace = garment::kFaceSize;
constexpr int kHalf = garment::kHalfSize;

// ---- Template sources ----

bool resolvePoint(const BodyProportions& body, const std::string& token, int& dx, int& y)
{
    // Landmark names are tried first, then a literal pair such as "12,30". dx counts from the
    // centre column, not from the left edge. On failure dx may already have been overwritten.
    if (const Landmark* l = findLandmark(body, token)) {
        dx = l->dx;
        y = l->y;
        return true;
    }
    return std::sscanf(token.c_str(), "%d,%d", &dx, &y) == 2;
}

// The template of source file `file`: the listed right half, then the left half
// mirrored back up to the start, so the outline is closed.
bool compileTemplate(const std::filesystem::path& file, const BodyProportions& body,
                     garment::TemplateShape& out, std::string& error)
{
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    struct Half {
        int dx, y, seam;
    };
    std::vector<Half> half;
    bool inOutline = false, haveReference = false;
    std::string line;
    int lineNo = 0;
    // Starts from an empty shape so that nothing the caller left in out survives.
    out = garment::TemplateShape{};
    while (std::getline(in, line)) {
        // Counted before comments and blank lines are skipped, so error messages give the real
        // line of the source file.
        ++lineNo;
        if (std::size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first))
            continue;
        auto fail = [&](const char* what) {
            error = file.string() + ":" + std::to_string(lineNo) + ": " + what;
            return false;
        };
        // Points are accepted from here until a "reference" line closes the list. Both keywords
        // are tested before points, so a landmark with either name could not be used in an
        // outline.
        if (first == "outline") {
            inOutline = true;
        } else if (first == "reference") {
            std::string a, b;
            int ax, ay, bx, by;
            if (!(words >> a >> b) || !resolvePoint(body, a, ax, ay) || !resolvePoint(body, b, bx, by))
                return fail("expected \"reference POINT POINT\"");
            // The reference subtracts dx where the outline adds it, so points given for the right
            // half are stored on the left half.
            int ref[4] = {kCentreUnit - ax, ay, kCentreUnit - bx, by};
            std::copy(ref, ref + 4, out.reference);
            haveReference = true;
            inOutline = false;
        } else if (inOutline) {
            Half h{0, 0, 0};
            if (!resolvePoint(body, first, h.dx, h.y))
                return fail("not a landmark or \"dx,y\"");
            std::string flag;
            if (words >> flag) {
                if (flag != "seam")
                    return fail("expected \"seam\" or nothing after the point");
                // The flag belongs to the segment that ends at this point, not to the one that
                // starts here.
                h.seam = 1;
            }
            half.push_back(h);
        } else {
            return fail("expected \"outline\" or \"reference\"");
        }
    }
    // Both ends must lie on the centre column, or the mirrored half would not join the listed one.
    if (half.size() < 2 || half.front().dx != 0 || half.back().dx != 0 || !haveReference) {
        error = file.string() + ": the outline must run from the centre column to the centre column, "
                                "and a reference segment must be given";
        return false;
    }
    // The mirrored loop skips the last listed point, which lies on the axis, and ends by repeating
    // the first, so n listed points become 2n - 1. With dx values 0, 10, 0 the x values are 43,
    // 53, 43, 33, 43. Each mirrored point takes the flag of the listed point after it, because
    // walking back reverses which end of a segment carries its flag.
    for (const Half& h : half)
        out.outline.push_back({kCentreUnit + h.dx, h.y, h.seam});
    // The left half, upwards: the point before each mirrored segment carries its flag.
    for (int k = int(half.size()) - 2; k >= 0; --k)
        out.outline.push_back(
            {kCentreUnit - half[std::size_t(k)].dx, half[std::size_t(k)].y, half[std::size_t(k) + 1].seam});
    return true;
}

// Writes one line of "x,y,seam" points separated by spaces, one line with the four reference
// numbers, then one line per reserved rectangle. parseTemplate must accept this form, as
// writeGarmentTemplates checks.
std::string templateText(const garment::TemplateShape& t)
{
    std::string s;
    for (std::size_t i = 0; i < t.outline.size(); ++i) {
        const garment::OutlinePoint& p = t.outline[i];
        s += (i ? " " : "") + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.seam);
    }
    s += "\n" + std::to_string(t.reference[0]) + "," + std::to_string(t.reference[1]) + "," +
         std::to_string(t.reference[2]) + "," + std::to_string(t.reference[3]) + "\n";
    for (const raster::Rect& r : t.reserved)
        s += std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
             std::to_string(r.height) + "\n";
    return s;
}

// ---- Base pictures ----

struct Rgb {
    double r, g, b;
};

Rgb over(Rgb base, Rgb top, double a)
{
    // Layer strengths may go slightly out of range; clamping keeps the result between the two
    // colours.
    a = std::clamp(a, 0.0, 1.0);
    return {base.r + (top.r - base.r) * a, base.g + (top.g - base.g) * a, base.b + (top.b - base.b) * a};
}

Rgb scaled(Rgb c, double f) { return {c.r * f, c.g * f, c.b * f}; }

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// A small repeatable grain in [-1, 1].
double grain(int x, int y, std::uint32_t seed)
{
    // The arithmetic is unsigned, so overflow wraps in a defined way and the same pixel and seed
    // always give the same grain. The low 16 bits map 0 to -1 and 65535 to 1.
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffff) / 32767.5 - 1.0;
}

// One outline edge in full-size face pixels; layersOf applies the output scale later.
struct Segment {
    double ax, ay, bx, by;
    bool seam;
    double nx, ny; // unit normal towards the inside
};

struct Geometry {
    std::vector<Segment> segments;
    std::vector<int> levels; // pixel rows of the body guides (bust, waist, hips, knees)
};

// Counts the edges crossed to the right of the point; an odd count means inside. This relies on a
// closed outline. The mixed > tests count a shared vertex once and skip horizontal edges, which
// also keeps the division away from zero.
bool insidePolygon(const Geometry& g, double x, double y)
{
    bool in = false;
    for (const Segment& s : g.segments)
        if ((s.ay > y) != (s.by > y) && x < s.ax + (y - s.ay) * (s.bx - s.ax) / (s.by - s.ay))
            in = !in;
    return in;
}

// Distance from (x, y) to the segment and the position along it (0..length).
double segmentDistance(const Segment& s, double x, double y, double& along)
{
    double dx = s.bx - s.ax, dy = s.by - s.ay;
    double len2 = dx * dx + dy * dy;
    // Clamping t measures to the nearest end when the foot of the perpendicular falls off the
    // segment. A segment of no length is treated as its start point.
    double t = len2 > 0 ? std::clamp(((x - s.ax) * dx + (y - s.ay) * dy) / len2, 0.0, 1.0) : 0.0;
    along = t * std::sqrt(len2);
    return std::hypot(x - (s.ax + t * dx), y - (s.ay + t * dy));
}

Geometry geometryOf(const garment::TemplateShape& t, const BodyProportions& body)
{
    Geometry g;
    for (std::size_t i = 1; i < t.outline.size(); ++i) {
        const garment::OutlinePoint& a = t.outline[i - 1];
        const garment::OutlinePoint& b = t.outline[i];
        // The half pixel puts outline points on pixel centres: grid column 43 becomes 344.5, the
        // middle of pixel 344.
        Segment s{a.x * 8 + 0.5, a.y * 8 + 0.5, b.x * 8 + 0.5, b.y * 8 + 0.5, b.seam != 0, 0, 0};
        double len = std::hypot(s.bx - s.ax, s.by - s.ay);
        // Repeated points are dropped because the normal below divides by the length.
        if (len == 0)
            continue;
        s.nx = -(s.by - s.ay) / len;
        s.ny = (s.bx - s.ax) / len;
        g.segments.push_back(s);
    }
    // Needs its own pass, since insidePolygon works only once all segments are in the list. A
    // probe 3 pixels from the midpoint decides the side, so the source's drawing direction does
    // not matter.
    for (Segment& s : g.segments) { // turn each normal towards the inside
        double mx = (s.ax + s.bx) / 2, my = (s.ay + s.by) / 2;
        if (!insidePolygon(g, mx + s.nx * 3, my + s.ny * 3)) {
            s.nx = -s.nx;
            s.ny = -s.ny;
        }
    }
    // A landmark missing from the proportions just leaves out its guide; it is not an error.
    for (const char* name : {"chest", "waist", "hip", "knee_outer"})
        if (const Landmark* l = findLandmark(body, name))
            g.levels.push_back(l->y * 8);
    return g;
}

// What the drawing of one face needs per output pixel, at full or half size.
struct FaceLayers {
    int size = 0;
    std::vector<float> inside;  // coverage of the garment
    std::vector<float> outline; // coverage of the outline stroke
    std::vector<float> stitch;  // coverage of the stitching along the seams
    std::vector<float> shadow;  // the garment's soft shadow on the mat
};

// Each pass blurs along rows with a running sum, so the cost does not depend on the radius, and
// writes its result transposed. Two passes therefore cover both directions and restore the
// orientation. The buffer must be square, and edge pixels are repeated beyond the border.
void boxBlur(std::vector<float>& v, int size, int radius)
{
    std::vector<float> tmp(v.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < size; ++y) {
            double sum = 0;
            for (int x = -radius; x <= radius; ++x)
                sum += v[std::size_t(y) * size + std::clamp(x, 0, size - 1)];
            for (int x = 0; x < size; ++x) {
                tmp[std::size_t(x) * size + y] = float(sum / (2 * radius + 1));
                // Slides the window by one: with radius 2, going from x = 5 to 6 adds pixel 8 and
                // drops pixel 3.
                sum += v[std::size_t(y) * size + std::min(x + radius + 1, size - 1)];
                sum -= v[std::size_t(y) * size + std::max(x - radius, 0)];
            }
        }
        v.swap(tmp); // transposed: the second pass blurs the other direction
    }
}

// Tests each output pixel against each segment and turns the distances into antialiased coverage.
// Distances are taken in face pixels and multiplied by scale, so edges stay about one output pixel
// soft at either size.
FaceLayers layersOf(const Geometry& g, double scale)
{
    FaceLayers L;
    L.size = int(kFace * scale);
    std::size_t n = std::size_t(L.size) * L.size;
    L.inside.assign(n, 0);
    L.outline.assign(n, 0);
    L.stitch.assign(n, 0);
    double outlineHalf = scale >= 1 ? 1.1 : 0.8; // half the stroke width, output pixels
    double stitchInset = 5.0, stitchHalf = scale >= 1 ? 0.6 : 0.45;
    for (int py = 0; py < L.size; ++py) {
        for (int px = 0; px < L.size; ++px) {
            // Samples at the centre of the output pixel; at half size pixel 0 is measured at face
            // position 1.0.
            double x = (px + 0.5) / scale, y = (py + 0.5) / scale;
            double best = 1e9, stitchBest = 1e9;
            for (const Segment& s : g.segments) {
                double along;
                double d = segmentDistance(s, x, y, along);
                best = std::min(best, d);
                if (s.seam) {
                    // The stitch line is the seam moved 5 pixels along its inward normal, so the
                    // normals from geometryOf must already point inside.
                    Segment in = s;
                    in.ax += s.nx * stitchInset;
                    in.ay += s.ny * stitchInset;
                    in.bx += s.nx * stitchInset;
                    in.by += s.ny * stitchInset;
                    double a2;
                    double ds = segmentDistance(in, x, y, a2);
                    double len = std::hypot(s.bx - s.ax, s.by - s.ay);
                    // Dashes of 5.5 face pixels repeat every 9 and keep clear of both ends by the
                    // inset. A 20-pixel seam shows stitches from 5 to 5.5 and from 9 to 14.5.
                    bool dash = std::fmod(a2, 9.0) < 5.5 && a2 > stitchInset && a2 < len - stitchInset;
                    if (dash)
                        stitchBest = std::min(stitchBest, ds);
                }
            }
            bool in = insidePolygon(g, x, y);
            // The signed distance is positive inside. Coverage is 0.5 on the outline itself and
            // reaches 1 or 0 half an output pixel to either side.
            double sd = (in ? best : -best) * scale;
            std::size_t i = std::size_t(py) * L.size + px;
            L.inside[i] = float(clamp01(sd + 0.5));
            // At full size the stroke is solid up to 0.6 pixels from the outline and fades out at
            // 1.6, on both sides of it.
            L.outline[i] = float(clamp01(outlineHalf + 0.5 - best * scale));
            // Keeps stitches inside the garment and over 2.5 pixels from the nearest edge, also
            // where a seam's inset line runs close to another edge. Without a nearby dash
            // stitchBest stays huge and the coverage is 0.
            if (in && best > stitchInset - 2.5)
                L.stitch[i] = float(clamp01(stitchHalf + 0.5 - stitchBest * scale));
        }
    }
    // Two blurs of different radius give a softer falloff than one. At half size the radii 2.5 and
    // 1.5 truncate to 2 and 1.
    L.shadow = L.inside;
    boxBlur(L.shadow, L.size, std::max(1, int(5 * scale)));
    boxBlur(L.shadow, L.size, std::max(1, int(3 * scale)));
    return L;
}

struct Palette {
    Rgb paper;
};

const Rgb kMat{238, 230, 226};
const Rgb kMatDot{214, 200, 200};
const Rgb kShadowTint{96, 64, 88};
const Rgb kGrid{176, 198, 230};
const Rgb kCentreLine{228, 136, 166};
const Rgb kLevelGuide{178, 152, 214};
const Rgb kStitch{214, 116, 150};
const Rgb kOutline{84, 50, 82};

// One face of one stage into the picture at (left, top).
void drawFace(raster::Surface& pic, int left, int top, const FaceLayers& L, const Geometry& g, double scale,
              Rgb paper, bool drawingStage, std::uint32_t seed)
{
    // Blends in a fixed order: mat, shadow, then the paper with its guides and stitches cut to the
    // garment's coverage, and the outline last so that it hides the paper's edge.
    int size = L.size;
    int shadowX = int(std::lround(3 * scale)), shadowY = int(std::lround(5 * scale));
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            std::size_t i = std::size_t(py) * size + px;
            int fx = int(px / scale), fy = int(py / scale); // the face pixel this output pixel starts at
            // The mat: a soft light in the middle, a fine grain and, at full size, dots every 32 pixels.
            double cx = (px + 0.5) / size - 0.5, cy = (py + 0.5) / size - 0.45;
            // Brightness is 1.018 at the light's centre and falls to about 0.945 in the bottom
            // corners.
            double light = 1.018 - 0.06 * (cx * cx + cy * cy) * 2.2;
            Rgb c = scaled(kMat, light);
            c = scaled(c, 1.0 + 0.006 * grain(px, py, seed));
            if (scale >= 1 && (fx - 344) % 32 == 0 && fy % 32 == 0)
                c = over(c, kMatDot, 0.8);
            // Reading the shadow from up and to the left makes it fall down and to the right. The
            // clamp repeats border pixels where the offset leaves the face.
            int sx = std::clamp(px - shadowX, 0, size - 1), sy = std::clamp(py - shadowY, 0, size - 1);
            c = over(c, kShadowTint, 0.2 * L.shadow[std::size_t(sy) * size + sx]);
            // The paper of the garment, with its guides.
            Rgb p = scaled(paper, 1.0 + 0.005 * grain(px + 7, py + 3, seed + 1));
            if (drawingStage) {
                // Measured from the centre column so that a grid line falls on it and the grid is
                // symmetric about it.
                int gx = fx - 344, gy = fy;
                // Full size draws a line per grid unit, 8 pixels apart; half size keeps every
                // fourth, where closer lines would crowd. Heavier lines at each 32 pixels appear
                // at full size only.
                bool onX = scale >= 1 ? gx % 8 == 0 : gx % 32 == 0;
                bool onY = scale >= 1 ? gy % 8 == 0 : gy % 32 == 0;
                bool majorX = gx % 32 == 0, majorY = gy % 32 == 0;
                double a = 0;
                if (onX)
                    a = std::max(a, majorX && scale >= 1 ? 0.55 : 0.28);
                if (onY)
                    a = std::max(a, majorY && scale >= 1 ? 0.55 : 0.28);
                p = over(p, kGrid, a);
                // Body guides are dashed by output column, four pixels on and two off, and show
                // just where the garment covers them.
                for (int level : g.levels)
                    if (int(level * scale) == py && (px / 2) % 3 != 2)
                        p = over(p, kLevelGuide, 0.6);
                if (int(344 * scale) == px && (py % 10) < 6)
                    p = over(p, kCentreLine, 0.75);
            }
            // Stitches are blended into the paper before the garment's coverage is applied, so
            // they fade with its edge; they are fainter on the stage without guides.
            p = over(p, kStitch, L.stitch[i] * (drawingStage ? 0.8 : 0.55));
            c = over(c, p, L.inside[i]);
            c = over(c, kOutline, L.outline[i]);
            raster::Colour word = raster::rgb(int(std::lround(std::clamp(c.r, 0.0, 255.0))),
                                              int(std::lround(std::clamp(c.g, 0.0, 255.0))),
                                              int(std::lround(std::clamp(c.b, 0.0, 255.0))));
            std::memcpy(raster::rowBytes(pic, top + py) + std::size_t(left + px) * 4, &word, 4);
        }
    }
}

bool writeBasePicture(const std::filesystem::path& file, const garment::TemplateShape& t,
                      const BodyProportions& body)
{
    // Both sizes are computed once and shared by the two stages and two faces, because the segment
    // tests are the costly part.
    Geometry g = geometryOf(t, body);
    FaceLayers full = layersOf(g, 1.0), half = layersOf(g, 0.5);
    raster::Surface pic;
    pic.width = garment::kPictureWidth;
    pic.height = 2 * garment::kPictureHeight;
    pic.stride = pic.width * 4;
    pic.bytes.assign(std::size_t(pic.stride) * pic.height, 0);
    const Rgb paper[2] = {{253, 251, 246}, {246, 248, 252}}; // front warm, back a little cooler
    for (int stage = 0; stage < 2; ++stage) {
        int top = stage * garment::kPictureHeight;
        for (int face = 0; face < 2; ++face) {
            // Each combination of shape, stage and face gets its own seed: shape 3, stage 1, face
            // 1 gives 48 + 4 + 1 = 53. The grain therefore differs between faces but repeats from
            // run to run.
            std::uint32_t seed = std::uint32_t(t.number * 16 + stage * 4 + face);
            drawFace(pic, face * kFace, top, full, g, 1.0, paper[face], stage == 0, seed);
            // The half-size faces are stacked in a column at kHalfViewX, while the full-size ones
            // stand side by side.
            drawFace(pic, garment::kHalfViewX, top + face * kHalf, half, g, 0.5, paper[face], stage == 0,
                     seed);
        }
    }
    return raster::writeBmpFile(file, pic, pic.width, pic.height) == raster::BmpError::None;
}

} // namespace

bool writeGarmentTemplates(Context& c)
{
    BodyProportions body;
    std::string error;
    // Without the proportions no landmark can be resolved, so this ends the whole run; later
    // errors skip one shape, let the others continue and make the final result false.
    if (!readBodyProportions(c.source / "templates" / "body_proportions.txt", body, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    bool ok = true;
    std::vector<std::int16_t> plane(garment::kFacePixels);
    std::vector<garment::TemplateShape> shapes;
    for (int n = 1; n <= garment::kTemplateShapeCount; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "to%02d.txt", n);
        garment::TemplateShape t;
        if (!compileTemplate(c.source / "templates" / name, body, t, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ok = false;
            continue;
        }
        t.number = n;
        std::string text = templateText(t);
        garment::TemplateShape check;
        // Checks the text about to be written, not the shape in memory, so a fault in templateText
        // would show up here too.
        garment::TemplateError e = garment::parseTemplate(text, check);
        if (e == garment::TemplateError::None)
            e = garment::buildTemplatePlane(check, plane.data());
        if (e != garment::TemplateError::None) {
            std::fprintf(stderr, "%s: %s\n", name, garment::templateErrorText(e));
            ok = false;
            continue;
        }
        // A failed write does not skip the shape: its base picture is still drawn, though the run
        // reports failure.
        if (!base::writeFileAtomically(garment::templateFile(c.out, n), text)) {
            std::fprintf(stderr, "template shape %d: cannot write its file\n", n);
            ok = false;
        }
        shapes.push_back(t);
    }
    // The base pictures take a while each: one thread per shape.
    std::vector<char> written(shapes.size(), 0);
    // Each worker writes its own element of written. That needs char elements, since vector<bool>
    // packs flags into shared words and the writes would race. The index is captured by value,
    // because the loop moves on while threads run, and shapes must not change until they are
    // joined.
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < shapes.size(); ++i)
        workers.emplace_back([&, i] {
            written[i] = writeBasePicture(garment::basePictureFile(c.out, shapes[i].number), shapes[i], body);
        });
    // Joining comes before any read of written and before the locals the workers refer to go out
    // of scope.
    for (std::thread& t : workers)
        t.join();
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (!written[i]) {
            std::fprintf(stderr, "template shape %d: cannot write its base picture\n", shapes[i].number);
            ok = false;
        }
    return ok;
}

} // namespace datagen
