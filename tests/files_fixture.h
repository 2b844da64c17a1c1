// Small populated records for the file tests: a garment store holding garments
// 1 and 5 (one list left empty), accessory slots, a makeup set, animation rows
// of every kind and a preview with a pattern in every pixel.
#pragma once

#include "anim/animation_rows.h"
#include "files/accessory_file.h"
#include "files/file_header.h"
#include "garment/garment.h"
#include "wardrobe/makeup.h"

#include <memory>

namespace files_fixture {

// The seed shifts red and blue only, while green depends on y alone. With seed 7 pixel (0, 0) is
// red 7, green 0, blue 7, and pixel (1, 0) has red 10, the values the garment layout test looks
// for.
inline raster::Surface patternPreview(int seed = 0)
{
    raster::Surface s = files::makePreviewSurface();
    for (int y = 0; y < files::kPreviewSide; ++y)
        for (int x = 0; x < files::kPreviewSide; ++x)
            raster::setPixelAt(s, x, y, raster::rgb(x * 3 + seed, y * 3, (x ^ y) + seed));
    return s;
}

// Nearly every field moves with n, so a record that lands in the wrong slot or garment shows up as
// a wrong number. For n = 8 the kind is 0, opacity1 is 58 and brightness1 is 48.
inline material::MaterialRecord materialOf(int n)
{
    material::MaterialRecord m;
    m.kind = std::int16_t(n % 4);
    m.colour1 = raster::rgb(10 * n, 255 - n, 3 * n);
    m.colour2 = raster::rgb(n, 2 * n, 200);
    m.opacity1 = std::int16_t(50 + n);
    m.opacity2 = std::int16_t(n);
    m.brightness1 = std::int16_t(40 + n);
    m.brightness2 = std::int16_t(n);
    return m;
}

// Garment g with `lines` line elements on its front, two fills, its back lists
// empty.
inline void fillGarment(garment::GarmentStore& s, int g, int lines)
{
    garment::GarmentDrawing d;
    // Every list is cleared before anything is pushed, so the lists not filled below are stored as
    // empty ones.
    for (auto& l : d.lists)
        garment::clearList(l);
    for (int i = 0; i < lines; ++i)
        garment::pushElement(d.lists[0], garment::makeDrawingElement(garment::kLine, i % 3, {10 + i, 20}, {30, 40 + i},
                                                                     {11 + i, 21}, {29, 39 + i}));
    // The ellipse makes the front count lines + 1: 4 elements for garment 1 and 8 for garment 5.
    garment::pushElement(d.lists[0],
                         garment::makeDrawingElement(garment::kEllipse, 0, {100, 100}, {200, 180}, {0, 0}, {0, 0}));
    garment::pushElement(d.lists[2], garment::makeFillElement(1, 150, 140));
    garment::pushElement(d.lists[2], garment::makeFillElement(g % 10 + 1, 300, 300));
    d.lists[0].slots[0].w[1] = 1; // a history flag, kept as held
    material::MaterialTable t;
    // The slot number is offset by g so that two garments never hold the same table. Slot 3 of
    // garment 5 gets n = 8.
    for (int i = 0; i < material::kMaterialSlots; ++i)
        t[std::size_t(i)] = materialOf(i + g);
    garment::storeGarment(s, g, d, t);
}

// Garments 1 and 5 give mask 0x11, bits 0 and 4, and leave a gap so that tests can ask for a
// garment that is absent.
inline std::unique_ptr<garment::GarmentStore> storeOf1And5()
{
    auto s = std::make_unique<garment::GarmentStore>();
    fillGarment(*s, 1, 3);
    fillGarment(*s, 5, 7);
    return s;
}

// Slot numbers count from 1, so slot 1 goes to index 0. They are not range-checked here and must
// name an existing slot. Slots not listed keep their default.
inline files::AccessorySet accessories(std::initializer_list<std::pair<int, int>> slotValues)
{
    files::AccessorySet a;
    for (auto [slot, value] : slotValues)
        a.slots[std::size_t(slot - 1)] = std::uint16_t(value);
    return a;
}

inline wardrobe::MakeupSet makeupSet()
{
    wardrobe::MakeupSet m;
    for (int r = 0; r < wardrobe::kMakeupRegions; ++r) {
        auto& rec = m[std::size_t(r)];
        // Odd indexes are enabled, which are the even records when counted from 1.
        rec.enabled = std::uint8_t(r % 2);
        rec.hueBase = std::int16_t(20 * r);
        rec.hueRange = std::int16_t(-5 * r);
        rec.lumUpper = 240;
        rec.lumLower = std::int16_t(10 * r);
        rec.satUpper = 200;
        rec.lumCurve.kind = wardrobe::kCurveS1;
        // The degree runs from -4 upwards, so negative and zero values both go through the round
        // trip.
        rec.lumCurve.degree = std::int16_t(r - 4);
    }
    return m;
}

// A value of -1 for p or t stands for an unset field, which the edit writer leaves out of the
// line.
inline anim::Row ordinary(int p, int t, const char* w)
{
    anim::Row r;
    r.direction = std::int16_t(p);
    r.tempo = std::int16_t(t);
    r.garment = w;
    return r;
}

// A loop start carries its repeat count in the direction field: loopRow(kLoopStart, 12) is written
// as "[12".
inline anim::Row loopRow(int kind, int count = anim::kUnset)
{
    anim::Row r;
    r.kind = std::int16_t(kind);
    r.direction = std::int16_t(count);
    return r;
}

} // namespace files_fixture
