// Material rendering speed: a fill click on the largest region of a face (the fill
// with every painted pixel recoloured in the composed picture and its half-size view),
// and re-composing both faces filled with textured, semi-transparent materials.
#include "garment/garment.h"
#include "garment/render.h"
#include "garment/template_shape.h"
#include "material/material_render.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// The template outline of a large square: nearly the whole face is one region.
const char* const kSquare = "2,2,0 84,2,0 84,84,1 2,84,0 2,2,1\n2,60,2,84\n";

// A store of 64 x 64 textures of random pixels for every kind.
const material::TextureStore& benchStore()
{
    static material::TextureStore s = [] {
        std::vector<std::uint8_t> image(std::size_t(material::kTextureCount) * 4);
        std::mt19937 random(3);
        for (int e = 0; e < material::kTextureCount; ++e) {
            std::size_t at = image.size();
            for (int b = 0; b < 4; ++b)
                image[std::size_t(e) * 4 + std::size_t(b)] = std::uint8_t(at >> (24 - 8 * b));
            int kind = material::kFirstTexturedKind + e / material::kTexturesPerKind;
            image.insert(image.end(), {64, 64, 20, 230});
            for (int i = 0; i < 64 * 64 * material::texturePixelBytes(kind); ++i)
                image.push_back(std::uint8_t(random()));
        }
        material::TextureStore out;
        material::parseTextureStore(image.data(), image.size(), out);
        return out;
    }();
    return s;
}

material::MaterialRecord materialOf(int kind, int format, int opacity1, int opacity2)
{
    material::MaterialRecord r;
    r.kind = std::int16_t(kind);
    r.texture = std::int16_t(kind * 3 % 50);
    r.format = std::int16_t(format);
    r.orientation = std::int16_t(kind % 8);
    r.colour1 = raster::rgb(200, 120, 150);
    r.colour2 = raster::rgb(40, 60, 120);
    r.opacity1 = std::int16_t(opacity1);
    r.opacity2 = std::int16_t(opacity2);
    return r;
}

// Both faces on the square template with pictures allocated; slots 1..10 textured and
// semi-transparent, or plain at the same opacity for comparison.
std::unique_ptr<garment::Workspace> makeWorkspace(bool textured)
{
    auto w = std::make_unique<garment::Workspace>();
    garment::parseTemplate(kSquare, w->shape);
    garment::buildTemplatePlane(w->shape, w->planes.shape.data());
    garment::renderPlanes(*w, 1);
    garment::allocatePictures(w->pictures);
    w->state.stage = 1;
    const int kinds[10] = {5, 9, 7, 4, 6, 8, 5, 9, 4, 6};
    const int formats[10] = {5, 1, 3, 0, 2, 3, 6, 1, 4, 2};
    for (int i = 0; i < 10; ++i)
        w->materials[std::size_t(i + 1)] =
            textured ? materialOf(kinds[i], formats[i], 70, 20) : materialOf(0, 0, 70, 0);
    w->textures = &benchStore();
    return w;
}

// Face pixels holding region value v.
int pixelsOf(const garment::Workspace& w, int face, int v)
{
    int n = 0;
    const std::int16_t* plane = garment::regionPlane(w.planes, face);
    for (int i = 0; i < garment::kFacePixels; ++i)
        n += plane[i] == v ? 1 : 0;
    return n;
}

void BM_FillLargestRegion(benchmark::State& state)
{
    auto w = makeWorkspace(state.range(0) != 0);
    int slot = 1;
    int painted = 0;
    for (auto _ : state) {
        // Alternating slots, so every click repaints the whole region.
        material::FillResult r = garment::renderFillElement(*w, 0, garment::makeFillElement(slot, 344, 344),
            true);
        benchmark::DoNotOptimize(r);
        slot = 3 - slot;
    }
    painted = pixelsOf(*w, 0, 3 - slot);
    state.SetItemsProcessed(state.iterations() * painted);
    state.counters["region_pixels"] = painted;
}
BENCHMARK(BM_FillLargestRegion)->ArgName("textured")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ComposeBothFacesTextured(benchmark::State& state)
{
    auto w = makeWorkspace(state.range(0) != 0);
    // Ten vertical bands a face, one for each slot, so every material is drawn.
    for (int face = 0; face < 2; ++face) {
        std::int16_t* plane = garment::regionPlane(w->planes, face);
        for (int x = 0; x < garment::kFaceSize; ++x)
            for (int y = 0; y < garment::kFaceSize; ++y) {
                std::int16_t& v = plane[garment::planeIndex(x, y)];
                if (v == 0)
                    v = std::int16_t(1 + x * 10 / garment::kFaceSize);
            }
    }
    for (auto _ : state) {
        garment::composeFaces(*w, w->pictures.materialStage, w->pictures.composed, 3);
        benchmark::DoNotOptimize(w->pictures.composed.bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * 2 * garment::kFacePixels);
}
BENCHMARK(BM_ComposeBothFacesTextured)->ArgName("textured")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
