// Garment engine speed: rendering a full element list into the planes, rebuilding both
// faces from their lists, building a template plane, composing the editor picture and
// erasing the overlaps inside a large rectangle.
#include "editor/drawing_tools.h"
#include "editor/editing_tools.h"
#include "garment/garment.h"
#include "garment/render.h"
#include "garment/template_shape.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using raster::Point;

// The first line goes from 2,2 through 84,2, 84,84 and 2,84 back to 2,2, so the outline closes.
const char* const kSquare = "2,2,0 84,2,0 84,84,1 2,84,0 2,2,1\n2,60,2,84\n";

// A workspace whose drawing lists hold `perFace` mixed elements (every kind, boxes of
// up to 160 pixels, some crossing the outline) and, when fills is set, ten fills a face.
std::unique_ptr<garment::Workspace> makeDrawing(int faces, int perFace, bool fills)
{
    auto w = std::make_unique<garment::Workspace>();
    garment::parseTemplate(kSquare, w->shape);
    // The order matters: the plane is built from the parsed shape, and the planes are rendered
    // before the first stroke is committed to them.
    garment::buildTemplatePlane(w->shape, w->planes.shape.data());
    garment::renderPlanes(*w, 0);
    // The fixed seed gives the same drawing on each run of a build, so timings can be compared
    // between runs.
    std::mt19937 random(1);
    for (int face = 0; face < faces; ++face) {
        // commitStroke takes no face argument, so the face is selected through the workspace state
        // before its strokes are made.
        w->state.face = std::int16_t(face);
        garment::ElementList& l = w->drawing.lists[std::size_t(face)];
        // Loops on the list's length and not on a number of strokes, because a commit can append
        // nothing.
        while (garment::elementCount(l) < perFace) {
            garment::Stroke s;
            s.kind = std::int16_t(random() % 6 + 1);
            s.start = {int(random() % 688), int(random() % 688)};
            // The offset lies in -160..160 and the clamp keeps the end within 0..687. A start of
            // 100 with an offset of -150 gives -50, which becomes 0.
            s.end = {std::clamp(s.start.x + int(random() % 321) - 160, 0, 687),
                     std::clamp(s.start.y + int(random() % 321) - 160, 0, 687)};
            editor::commitStroke(*w, s);
        }
        // Fills go into list 2 for face 0 and list 3 for face 1, after that face's strokes, and
        // use slots 1 to 10 once each. With fills unset the loop body never runs.
        for (int i = 0; fills && i < 10; ++i)
            garment::appendElement(*w, 2 + face,
                                  garment::makeFillElement(i + 1, int(random() % 688), int(random() % 688)));
    }
    return w;
}

// Pixels the elements of face 0 cover, counted with multiplicity.
double coveredPixels(const garment::Workspace& w)
{
    // A negative plane value -n counts as n, and zero or positive values add nothing: -3, 0 and 5
    // together give 3.
    double n = 0;
    const std::int16_t* plane = garment::regionPlane(w.planes, 0);
    for (int i = 0; i < garment::kFacePixels; ++i)
        n += plane[i] < 0 ? -plane[i] : 0;
    return n;
}

void BM_RenderFullList(benchmark::State& state)
{
    auto w = makeDrawing(1, garment::kListCapacity, false);
    for (auto _ : state) {
        garment::renderPlanes(*w, 0);
        benchmark::DoNotOptimize(w->planes.region.data());
    }
    state.SetItemsProcessed(state.iterations() * garment::kListCapacity);
    // Read from the planes left by the last pass, after the timing. It puts the time per element
    // in proportion to how much each element draws.
    state.counters["pixels_per_element"] = coveredPixels(*w) / garment::kListCapacity;
}
BENCHMARK(BM_RenderFullList)->Unit(benchmark::kMillisecond);

void BM_RebuildBothFaces(benchmark::State& state)
{
    auto w = makeDrawing(2, int(state.range(0)), true);
    for (auto _ : state) {
        garment::renderPlanes(*w, 1);
        benchmark::DoNotOptimize(w->planes.region.data());
    }
    // Counts the elements of the two drawing lists only. The ten fills a face are rendered in the
    // same time but are not items.
    state.SetItemsProcessed(state.iterations() * 2 * state.range(0));
}
BENCHMARK(BM_RebuildBothFaces)->Arg(500)->Arg(garment::kListCapacity)->Unit(benchmark::kMillisecond);

void BM_BuildTemplatePlane(benchmark::State& state)
{
    garment::TemplateShape t;
    garment::parseTemplate(kSquare, t);
    // Allocated once outside the loop, so only the building of the plane is timed.
    std::vector<std::int16_t> plane(garment::kFacePixels);
    for (auto _ : state) {
        garment::buildTemplatePlane(t, plane.data());
        benchmark::DoNotOptimize(plane.data());
    }
}
BENCHMARK(BM_BuildTemplatePlane)->Unit(benchmark::kMillisecond);

void BM_ComposePicture(benchmark::State& state)
{
    auto w = makeDrawing(2, 500, true);
    garment::allocatePictures(w->pictures);
    w->state.stage = 1;
    // Composing reads the planes, so they are brought up to date with both faces' lists first,
    // outside the timing.
    garment::renderPlanes(*w, 1);
    for (auto _ : state) {
        garment::composeFaces(*w, w->pictures.materialStage, w->pictures.composed, 3);
        benchmark::DoNotOptimize(w->pictures.composed.bytes.data());
    }
}
BENCHMARK(BM_ComposePicture)->Unit(benchmark::kMillisecond);

void BM_EraseOverlap(benchmark::State& state)
{
    auto drawn = makeDrawing(1, int(state.range(0)), false);
    auto w = std::make_unique<garment::Workspace>();
    for (auto _ : state) {
        // Erasing changes the workspace, so each pass starts from a fresh copy of the drawing.
        // Without the copy, later passes would find the overlaps already erased. The copy is kept
        // out of the measured time.
        state.PauseTiming();
        *w = *drawn;
        state.ResumeTiming();
        // The box is the same in every pass, a square from 200,200 to 360,360, so runs differ only
        // in the number of elements.
        editor::eraseOverlap(*w, editor::boxOf({200, 200}, {360, 360}));
        benchmark::DoNotOptimize(w->planes.region.data());
    }
}
BENCHMARK(BM_EraseOverlap)->Arg(500)->Arg(garment::kListCapacity)->Unit(benchmark::kMillisecond);

} // namespace
