// Garment designs for the fitting tests and benchmarks: drawn with the editor's own
// tools (lines, ellipses, arcs, decorations, shapes, patterns), every region filled with
// ten materials of every kind, and stored as the try-on reads them.
#pragma once

#include "base/string_table.h"
#include "editor/drawing_tools.h"
#include "editor/fill_commands.h"
#include "garment/decoration.h"
#include "garment/garment_session.h"
#include "garment/patterns.h"
#include "garment/render.h"
#include "garment/shapes.h"
#include "material/texture_store.h"

#include <filesystem>
#include <memory>
#include <random>

namespace fitdesign {

inline base::StringTable loadPrograms(const std::filesystem::path& sourceDir)
{
    base::StringTable t;
    base::loadStringTable(t, sourceDir / "data/strings/garment_programs.txt");
    return t;
}

// Slots 1..10 with the kinds 0..9 (cloth, sheer, leather, vinyl, then the textured ones).
inline material::MaterialTable tenMaterials()
{
    material::MaterialTable m{};
    const raster::Colour colours[10] = {raster::rgb(200, 40, 60),  raster::rgb(250, 200, 220), raster::rgb(60, 30, 20),
                                        raster::rgb(20, 20, 30),   raster::rgb(40, 90, 200),   raster::rgb(240, 220, 120),
                                        raster::rgb(90, 160, 90),  raster::rgb(230, 230, 240), raster::rgb(150, 60, 160),
                                        raster::rgb(250, 130, 40)};
    for (int s = 1; s <= 10; ++s) {
        material::MaterialRecord& r = m[std::size_t(s)];
        r.kind = std::int16_t(s - 1);
        r.texture = std::int16_t(s % 3);
        r.format = std::int16_t(r.kind >= 4 ? (s % 2 ? 2 : 5) : 0);
        r.orientation = std::int16_t(s % 4);
        r.colour1 = colours[s - 1];
        r.colour2 = raster::rgb(255, 255, 255);
        r.opacity1 = std::int16_t(s == 2 ? 60 : 100);
        r.brightness1 = std::int16_t(s == 3 ? 80 : 50);
    }
    return m;
}

struct DesignSize {
    int gridLines = 6; // horizontal and vertical lines across each face
    int figures = 3;   // ellipses, arcs, decorations, shapes and patterns of each kind
};

inline void commitAll(garment::Workspace& w, const std::vector<garment::Stroke>& strokes)
{
    for (const garment::Stroke& s : strokes)
        editor::commitStroke(w, s);
}

// Draws the design on both faces of a workspace opened at the drawing stage, then fills
// every region: a lattice of clicks cycling through the ten slots, the rest slot 1.
inline void drawDesign(garment::Workspace& w, const base::StringTable& programs, DesignSize size,
                       std::uint32_t seed)
{
    std::mt19937 random(seed);
    auto any = [&](int lo, int hi) { return lo + int(random() % std::uint32_t(hi - lo + 1)); };
    int groups = 0;
    garment::DecorationState deco;
    garment::seedRandom(deco.random, seed);
    for (int face = 0; face < 2; ++face) {
        w.state.face = std::int16_t(face);
        for (int i = 1; i <= size.gridLines; ++i) {
            const int at = 688 * i / (size.gridLines + 1);
            garment::Stroke h, v;
            h.kind = v.kind = garment::kLine;
            h.start = {0, at};
            h.end = {687, at + any(-20, 20)};
            v.start = {at, 0};
            v.end = {at + any(-20, 20), 687};
            editor::commitStroke(w, h);
            editor::commitStroke(w, v);
        }
        for (int i = 0; i < size.figures; ++i) {
            for (int kind = garment::kEllipse; kind <= garment::kArc2; ++kind) {
                garment::Stroke s;
                s.kind = std::int16_t(kind);
                s.start = {any(60, 560), any(60, 560)};
                s.end = {s.start.x + any(20, 120), s.start.y + any(20, 120)};
                editor::commitStroke(w, s);
            }
            const raster::Point a{any(40, 560), any(40, 600)}, b{a.x + any(40, 120), a.y + any(-30, 30)};
            commitAll(w, garment::runDecoration(
                             base::text(programs, garment::kFirstDecorationText + any(0, garment::kDecorationCount - 1)),
                             a, b, true, deco));
            const raster::Point c{any(40, 560), any(40, 560)}, d{c.x + any(30, 100), c.y + any(30, 100)};
            commitAll(w, garment::runShape(base::text(programs, garment::kFirstShapeText + any(0, garment::kShapeCount - 1)),
                                           c, d, true, groups));
            const int e = any(0, garment::kPatternChoices - 1);
            const raster::Point p{any(40, 500), any(40, 500)}, q{p.x + any(60, 160), p.y + any(60, 160)};
            commitAll(w, garment::runPatternDrag(base::text(programs, garment::patternText(e)), e, p, q, true, groups));
        }
    }
    w.state.stage = 1;
    garment::renderPlanes(w, 1);
    int slot = 0;
    for (int face = 0; face < 2; ++face) {
        for (int y = 12; y < 688; y += 23)
            for (int x = 12; x < 688; x += 29) {
                const std::int16_t v = garment::regionAt(w.planes, face, x, y);
                if (v == 0)
                    editor::fillClick(w, face, x, y, slot++ % 10 + 1);
            }
        editor::fillExposed(w, face, 1);
    }
}

// Stores base garment n drawn with the design and the ten materials.
inline bool storeDesign(garment::GarmentStore& store, const std::filesystem::path& dataDir,
                        const base::StringTable& programs, const material::TextureStore* textures, int n,
                        DesignSize size, std::uint32_t seed)
{
    auto w = std::make_unique<garment::Workspace>();
    w->textures = textures;
    if (garment::startEditing(*w, store, dataDir, n) != garment::SessionResult::Done)
        return false;
    drawDesign(*w, programs, size, seed);
    w->materials = tenMaterials();
    garment::storeWorkingGarment(store, *w);
    garment::endEditing(*w);
    return true;
}

} // namespace fitdesign
