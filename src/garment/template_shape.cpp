// Template files and base pictures: parsing and checking, the template plane (outline,
// forced fill of the inside, reserved rectangles) and the cutting of a base picture
// into the two stage pictures.
#include "garment/template_shape.h"

#include "base/data_lines.h"
#include "base/field_parser.h"
#include "garment/path.h"
#include "material/region_fill.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace garment {

namespace {

// Exactly n comma-separated numbers.
bool readNumbers(std::string_view text, int n, int* out)
{
    base::Fields f = base::parseFields(text, ',', n);
    // A short count fails, and so does text left over after the nth number, so "4,5" is refused
    // where three numbers are wanted.
    if (f.count != n || f.extra)
        return false;
    for (int i = 0; i < n; ++i) {
        // The limits are those of a signed 16-bit number. Numbers ahead of a refused one are
        // already in out by then, so out means nothing unless the result is true.
        if (f.value[i] < -32768 || f.value[i] > 32767)
            return false;
        out[i] = int(f.value[i]);
    }
    return true;
}

bool onGrid(int v) { return v >= kGridFirst && v <= kGridLast; }

std::filesystem::path dataFile(const std::filesystem::path& dataDir, const char* prefix, int n)
{
    char name[16];
    // The number is padded to two digits, so prefix "to" with 7 gives "to07.dat"; 12 stays
    // "to12.dat".
    std::snprintf(name, sizeof name, "%s%02d.dat", prefix, n);
    return dataDir / name;
}

} // namespace

const char* templateErrorText(TemplateError e)
{
    switch (e) {
    case TemplateError::None: return "no error";
    case TemplateError::Missing: return "the template file cannot be read";
    case TemplateError::Malformed: return "the template file is malformed";
    case TemplateError::OffGrid: return "an outline point lies outside the face";
    case TemplateError::SeedOnOutline: return "the outline passes through the fill seed";
    case TemplateError::NotClosed: return "the outline is not closed";
    case TemplateError::Overflow: return "the inside of the outline cannot be filled";
    }
    // Reached only by a value outside the enum, since each named error returns from the switch.
    return "unknown error";
}

std::filesystem::path templateFile(const std::filesystem::path& dataDir, int shape)
{
    return dataFile(dataDir, "to", shape);
}

std::filesystem::path basePictureFile(const std::filesystem::path& dataDir, int shape)
{
    return dataFile(dataDir, "bd", shape);
}

TemplateError parseTemplate(std::string_view text, TemplateShape& out)
{
    // Clearing first keeps points of an earlier template from mixing in. After an error, out holds
    // whatever was read up to the bad line.
    out = TemplateShape{};
    // The outline line must end with a line break; the reference line must follow it.
    if (text.find('\n') == std::string_view::npos)
        return TemplateError::Malformed;
    const std::vector<base::DataLine> lines = base::dataLines(text, {});
    for (std::string_view group : base::spaceSeparated(lines[0].text)) {
        int v[3];
        // The size is tested before the push, so the outline never grows past kMaxOutlinePoints;
        // one group more makes the whole template malformed.
        if (!readNumbers(group, 3, v) || int(out.outline.size()) >= kMaxOutlinePoints)
            return TemplateError::Malformed;
        if (!onGrid(v[0]) || !onGrid(v[1]))
            return TemplateError::OffGrid;
        out.outline.push_back({v[0], v[1], v[2]});
    }
    // Two points are the least that give a segment to trace. The line count is tested before
    // lines[1] is touched, so keep this order.
    if (out.outline.size() < 2 || lines.size() < 2 || !readNumbers(lines[1].text, 4, out.reference))
        return TemplateError::Malformed;
    for (std::size_t i = 2; i < lines.size() && !lines[i].text.empty(); ++i) {
        int v[4];
        if (!readNumbers(lines[i].text, 4, v) || int(out.reserved.size()) >= kMaxReservedRects)
            return TemplateError::Malformed;
        out.reserved.push_back({v[0], v[1], v[2], v[3]});
    }
    return TemplateError::None;
}

TemplateError loadTemplate(const std::filesystem::path& dataDir, int shape, TemplateShape& out)
{
    std::string text;
    if (!base::readTextFile(templateFile(dataDir, shape), text))
        return TemplateError::Missing;
    TemplateError e = parseTemplate(text, out);
    // The number is set only after a successful parse, since parseTemplate has reset it with the
    // rest of the shape.
    if (e == TemplateError::None)
        out.number = shape;
    return e;
}

void traceOutline(const TemplateShape& shape, std::vector<raster::Point>& pixels, std::vector<int>* seams)
{
    pixels.clear();
    if (seams)
        seams->clear();
    // Each segment runs from the point before to point i, so n points give n - 1 segments. The
    // outline is not closed here: the file has to repeat the first point or otherwise meet itself.
    for (std::size_t i = 1; i < shape.outline.size(); ++i) {
        const OutlinePoint& a = shape.outline[i - 1];
        const OutlinePoint& b = shape.outline[i];
        std::size_t before = pixels.size();
        appendLine({a.x * kGridStep, a.y * kGridStep}, {b.x * kGridStep, b.y * kGridStep}, pixels);
        // Adding one flag per pixel the line appended keeps seams index for index with pixels. The
        // flag is that of the segment's end point, so the first point's flag is not used.
        if (seams)
            seams->insert(seams->end(), pixels.size() - before, b.seam);
    }
}

// The passes depend on their order: outline over an all-outside plane, fill from the seed, leak
// test, then the reserved rectangles. Each error returns at once and leaves the plane half built.
TemplateError buildTemplatePlane(const TemplateShape& shape, std::int16_t* plane)
{
    std::fill(plane, plane + kFacePixels, kRegionOutside);
    std::vector<raster::Point> pixels;
    traceOutline(shape, pixels, nullptr);
    for (const raster::Point& p : pixels)
        if (insideFace(p))
            plane[planeIndex(p.x, p.y)] = kRegionOutline;
    if (plane[planeIndex(kTemplateSeedX, kTemplateSeedY)] != kRegionOutside)
        return TemplateError::SeedOnOutline;
    if (material::fillRegion(plane, kTemplateSeedX, kTemplateSeedY, kRegionInside, true) !=
        material::FillResult::Painted)
        return TemplateError::Overflow;
    // Outline points stay within pixels 8 to 680, so a closed outline keeps the inside off the
    // border. An inside pixel in the first or last row or column therefore means that the fill
    // escaped through a gap.
    for (int i = 0; i < kFaceSize; ++i) {
        int last = kFaceSize - 1;
        if (plane[planeIndex(i, 0)] == kRegionInside || plane[planeIndex(i, last)] == kRegionInside ||
            plane[planeIndex(0, i)] == kRegionInside || plane[planeIndex(last, i)] == kRegionInside)
            return TemplateError::NotClosed;
    }
    for (const raster::Rect& r : shape.reserved) {
        // Grid units become pixels with both ends included: x = 2 and width = 3 cover columns 16
        // to 40. Clamping keeps a rectangle that reaches past the face within the plane.
        int x0 = std::max(0, r.x * kGridStep), x1 = std::min(kFaceSize - 1, (r.x + r.width) * kGridStep);
        int y0 = std::max(0, r.y * kGridStep), y1 = std::min(kFaceSize - 1, (r.y + r.height) * kGridStep);
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                if (plane[planeIndex(x, y)] == kRegionOutside)
                    plane[planeIndex(x, y)] = kRegionReserved;
    }
    return TemplateError::None;
}

raster::BmpError loadBasePictures(const std::filesystem::path& file, Pictures& pics)
{
    if (!picturesReady(pics))
        return raster::BmpError::Open;
    raster::Image image;
    raster::BmpError e = raster::readBmpFile(file, image);
    if (e != raster::BmpError::None)
        return e;
    // Larger pictures are accepted; columns and rows beyond the needed size are ignored.
    if (image.width < kPictureWidth || image.height < 2 * kPictureHeight)
        return raster::BmpError::BadHeader;
    for (int stage = 0; stage < 2; ++stage) {
        raster::Surface& s = stagePicture(pics, stage);
        for (int y = 0; y < kPictureHeight; ++y) {
            const raster::Colour* src =
                image.pixels.data() + std::size_t(stage * kPictureHeight + y) * image.width;
            std::uint8_t* dst = raster::rowBytes(s, y);
            for (int x = 0; x < kPictureWidth; ++x) {
                // The top byte is cleared, so only the three colour bytes reach the stage picture.
                raster::Colour c = src[x] & 0xffffff;
                std::memcpy(dst + std::size_t(x) * 4, &c, 4);
            }
        }
    }
    return raster::BmpError::None;
}

TemplateError loadTemplatePlane(Workspace& w, const std::filesystem::path& dataDir, int shape)
{
    TemplateError e = loadTemplate(dataDir, shape, w.shape);
    if (e == TemplateError::None)
        e = buildTemplatePlane(w.shape, w.planes.shape.data());
    // loadTemplate may have set the number before the plane failed to build, so it is put back to
    // 0 for either kind of failure.
    if (e != TemplateError::None)
        w.shape.number = 0;
    return e;
}

} // namespace garment
