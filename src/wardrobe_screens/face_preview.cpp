// Reading the face layers and laying them again with new makeup. The layers are cut to
// a band over the head while they are read, the head's top is found on the laid band,
// and then the layers are cut to the square face area, so that a redraw touches only it.
#include "wardrobe_screens/face_preview.h"

#include "base/data_lines.h"
#include "tryon/body_data.h"
#include "tryon/compose.h"

#include <algorithm>

namespace wardrobe_screens {

namespace {

using tryon::kViewHeight;
using tryon::kViewWidth;

// Every face of the cast lies in this band of the front view.
constexpr int kBandX = 300, kBandY = 0, kBandWidth = 424, kBandHeight = 420;
constexpr int kCentreX = 512;     // the figures stand on the view's middle
constexpr int kHeadRoom = 14;     // ground kept above the hair
constexpr int kHeadSearchHalf = 90; // columns either side of the middle searched for the head

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

// The part of a picture laid at (left, top) inside an area, as its own picture.
void cut(FaceLayer& layer, const raster::Image& picture, const std::vector<std::uint8_t>& alpha, int left, int top,
         Area a)
{
    const int x0 = std::max(left, a.x), y0 = std::max(top, a.y);
    const int x1 = std::min({left + picture.width, a.x + a.width, left + kViewWidth});
    const int y1 = std::min({top + picture.height, a.y + a.height, top + kViewHeight});
    layer.left = x0;
    layer.top = y0;
    layer.picture = {};
    layer.alpha.clear();
    if (x1 <= x0 || y1 <= y0)
        return;
    layer.picture.width = x1 - x0;
    layer.picture.height = y1 - y0;
    layer.picture.pixels.resize(std::size_t(layer.picture.width) * std::size_t(layer.picture.height));
    if (!alpha.empty())
        layer.alpha.assign(std::size_t(layer.picture.height) * kViewWidth, 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const int px = x - left, py = y - top;
            const std::size_t to = std::size_t(y - y0) * std::size_t(layer.picture.width) + std::size_t(x - x0);
            layer.picture.pixels[to] = picture.pixels[std::size_t(py) * std::size_t(picture.width) + std::size_t(px)];
            if (!alpha.empty())
                layer.alpha[std::size_t(y - y0) * kViewWidth + std::size_t(x - x0)] =
                    alpha[std::size_t(py) * kViewWidth + std::size_t(px)];
        }
}

tryon::ConditionInputs inputsOf(const FaceFigure& f, const wardrobe::MakeupSet& makeup)
{
    tryon::ConditionInputs in;
    for (int s = 0; s < files::kAccessorySlots; ++s)
        in.accessories[std::size_t(s)] = f.accessories.slots[std::size_t(s)];
    in.wornGarments = f.wornGarments;
    in.expression = f.expression;
    in.overlays = f.overlays;
    for (int r = 0; r < wardrobe::kMakeupRegions; ++r)
        if (makeup[std::size_t(r)].enabled)
            in.makeupEnabled |= 1 << r;
    return in;
}

void layArea(FaceLayers& face, const FaceFigure& figure, const wardrobe::MakeupSet& makeup, Area a)
{
    raster::Colour tables[wardrobe::kMakeupRegions][256];
    for (int r = 0; r < wardrobe::kMakeupRegions; ++r)
        wardrobe::fillMakeupTable(makeup[std::size_t(r)], tables[r]);
    for (int y = a.y; y < a.y + a.height; ++y)
        std::fill_n(face.view.begin() + std::ptrdiff_t(y) * kViewWidth + a.x, a.width, figure.ground & 0xFFFFFF);
    tryon::ComposeTarget t;
    t.view = face.view.data();
    t.makeupTables = tables;
    const tryon::ConditionInputs in = inputsOf(figure, makeup);
    for (const FaceLayer& layer : face.layers)
        if (layer.picture.width > 0 && tryon::lineConditionsHold(layer.line, in))
            tryon::drawSourceLayer(t, layer.line.first, layer.picture, layer.alpha.empty() ? nullptr : layer.alpha.data(),
                                   layer.left, layer.top);
}

} // namespace

bool readFaceLayers(FaceLayers& face, const std::filesystem::path& dataDir, int c, const FaceFigure& figure,
                    const wardrobe::MakeupSet& makeup)
{
    face = {};
    face.character = c;
    face.view.assign(std::size_t(tryon::kViewPixels), 0);
    face.x = kCentreX - kFaceSize / 2;
    face.y = 0;
    face.width = face.height = kFaceSize;
    const std::filesystem::path folder = tryon::dataSetFolder(dataDir, tryon::dataSetNumber(c, 0), false);
    std::string text;
    if (!base::readTextFile(tryon::scriptPath(folder), text))
        return false;
    const Area band{kBandX, kBandY, kBandWidth, kBandHeight};
    base::LineReader in{text};
    std::vector<std::uint8_t> alpha;
    for (base::DataLine line; base::nextLine(in, line);) {
        FaceLayer layer;
        if (tryon::parseLayerLine(line.text, layer.line) != tryon::LineParse::Layer ||
            layer.line.kind == tryon::LayerKind::Garment || !tryon::isDrawableMode(layer.line.first))
            continue;
        raster::Image picture;
        if (raster::readBmpFile(tryon::layerPicturePath(folder, layer.line.kind, layer.line.second, false), picture) !=
            raster::BmpError::None)
            continue; // the try-on draws nothing for it either
        alpha.clear();
        if (layer.line.first == tryon::kBlendStrength) {
            alpha.assign(std::size_t(tryon::kViewPixels), 0);
            tryon::loadStrengthPicture(tryon::strengthPicturePath(folder, layer.line.kind, layer.line.second),
                                       alpha.data());
        }
        cut(layer, picture, alpha, layer.line.left, layer.line.top, band);
        if (layer.picture.width > 0)
            face.layers.push_back(std::move(layer));
    }
    // The head's top: the first row of the band that the figure reaches near the middle.
    layArea(face, figure, makeup, band);
    int top = band.y + band.height;
    for (int y = band.y; y < band.y + band.height && top == band.y + band.height; ++y)
        for (int x = kCentreX - kHeadSearchHalf; x < kCentreX + kHeadSearchHalf; ++x)
            if (face.view[std::size_t(y) * kViewWidth + std::size_t(x)] != (figure.ground & 0xFFFFFF)) {
                top = y;
                break;
            }
    face.y = std::clamp(top - kHeadRoom, 0, kViewHeight - kFaceSize);
    const Area area{face.x, face.y, face.width, face.height};
    for (FaceLayer& layer : face.layers) {
        FaceLayer whole = std::move(layer);
        layer.line = whole.line;
        cut(layer, whole.picture, whole.alpha, whole.left, whole.top, area);
    }
    std::erase_if(face.layers, [](const FaceLayer& l) { return l.picture.width == 0; });
    return true;
}

void drawFace(FaceLayers& face, const FaceFigure& figure, const wardrobe::MakeupSet& makeup, raster::Image& out)
{
    out.width = face.width;
    out.height = face.height;
    out.pixels.assign(std::size_t(out.width) * std::size_t(out.height), figure.ground & 0xFFFFFF);
    if (face.view.size() != std::size_t(tryon::kViewPixels))
        return;
    const Area area{face.x, face.y, face.width, face.height};
    layArea(face, figure, makeup, area);
    for (int y = 0; y < out.height; ++y)
        std::copy_n(face.view.begin() + std::ptrdiff_t(face.y + y) * kViewWidth + face.x, out.width,
                    out.pixels.begin() + std::ptrdiff_t(y) * out.width);
}

} // namespace wardrobe_screens
