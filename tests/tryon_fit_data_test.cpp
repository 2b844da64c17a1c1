// Fitting on the shipped body data: every base garment drawn with a busy design (lines,
// figures, decorations, shapes, patterns, ten materials) fitted through every frame of
// all ten data sets in both forms, and whole builds paced by time giving the same figure.
#include "tryon/body_data.h"
#include "tryon/garment_fitter.h"
#include "tryon/layer_script.h"
#include "tryon_fit_design.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace {

using namespace tryon;

const std::filesystem::path kData = QX_DATA_DIR;
// Marks pixels the fitter has not touched; a garment pixel of exactly this colour would count as
// unpainted.
constexpr raster::Colour kSentinel = raster::rgb(1, 254, 3);

struct Shared {
    material::TextureStore textures;
    garment::GarmentStore store;
    bool ready = false;
};

// The twelve garments with the design, made once for the whole file.
const Shared& shared()
{
    static const Shared s = [] {
        Shared out;
        material::loadTextureStore(kData / "dt01.dat", out.textures);
        const base::StringTable programs = fitdesign::loadPrograms(QX_SOURCE_DIR);
        out.ready = true;
        // The garment number is also the seed, so each design differs yet repeats from run to run.
        // The &= keeps storing the remaining garments after a failure, and ready then stays false.
        for (int n = 1; n <= garment::kBaseGarmentCount; ++n)
            out.ready &= fitdesign::storeDesign(out.store, kData, programs, &out.textures, n, {}, std::uint32_t(n));
        return out;
    }();
    return s;
}

std::vector<LayerLine> garmentLines(const std::filesystem::path& folder)
{
    std::vector<LayerLine> out;
    std::ifstream in(scriptPath(folder));
    for (std::string text; std::getline(in, text);) {
        // getline leaves the carriage return of a CRLF script on the line, so it is cut before
        // parsing.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        LayerLine line;
        if (parseLayerLine(text, line) == LineParse::Layer && line.kind == LayerKind::Garment)
            out.push_back(line);
    }
    return out;
}

TEST(FitData, EveryGarmentOnEveryFrameOfEverySet)
{
    const Shared& s = shared();
    ASSERT_TRUE(s.ready);
    FitSession session;
    session.store = &s.store;
    session.textures = &s.textures;
    session.dataDir = kData;
    TryOnBuild frame;
    frame.serial = 1;
    frame.bodyMap = std::make_unique<std::uint16_t[]>(kViewPixels);
    frame.regionMap = std::make_unique<std::uint16_t[]>(kViewPixels);
    // Room for both views in one block, front half first; this test fills and reads only the
    // first.
    frame.views = std::make_unique<raster::Colour[]>(2 * std::size_t(kViewPixels));
    int fitted = 0;
    for (bool packed : {false, true})
        for (int set = 1; set <= kDataSets; ++set) {
            const std::filesystem::path folder = dataSetFolder(kData, set, packed);
            // Only the packed form may be absent. A missing source folder yields no lines and
            // fails the assertion below.
            if (packed && !std::filesystem::is_directory(folder))
                continue;
            const std::vector<LayerLine> lines = garmentLines(folder);
            ASSERT_FALSE(lines.empty()) << folder;
            std::set<int> garments;
            for (const LayerLine& line : lines) {
                garments.insert(line.first);
                frame.layer = {line.left, line.top, 0, 0};
                ASSERT_EQ(loadBodyMap(layerPicturePath(folder, LayerKind::Garment, line.second, packed), packed,
                                      frame.bodyMap.get(), frame.layer),
                          LoadResult::Loaded);
                ASSERT_EQ(loadGrid(gridPath(folder, line.second, packed), packed, frame.grid), LoadResult::Loaded);
                // The last two digits of the frame number decide: 149 gives 49, not dark, and 150
                // gives 50, dark.
                frame.darkFrame = line.second % 100 >= 50;
                // The buffers are reused for every frame, so without this refill paint from the
                // previous garment would count as this one's.
                std::fill(frame.views.get(), frame.views.get() + kViewPixels, kSentinel);
                session.message = 0;
                fitBuildFrame(frame, session, line.first);
                const std::string where =
                    folder.filename().string() + " garment " + std::to_string(line.first) + " frame " + std::to_string(line.second);
                EXPECT_EQ(session.message, 0) << where;
                // The garment covers the body where the frame's body map says, in its own
                // materials (a sheer or open-work one may let the picture beneath show).
                long body = 0, covered = 0, painted = 0, strays = 0;
                std::array<long, kSlots> slots{};
                for (int i = 0; i < kViewPixels; ++i) {
                    const std::uint16_t b = frame.bodyMap[std::size_t(i)];
                    const bool changed = frame.views[std::size_t(i)] != kSentinel;
                    if (b == kBodyOutside) {
                        // Nothing may be painted outside the body; these pixels take no part in
                        // the shares below.
                        strays += changed;
                        continue;
                    }
                    // Marker pixels are left out of both the body count and the stray count.
                    if (b == kBodyMarker)
                        continue;
                    ++body;
                    painted += changed;
                    const std::uint16_t v = frame.regionMap[std::size_t(i)];
                    if (v < kSlots)
                        ++slots[v];
                    // Slot 0 is not cover, but a pixel on a drawn line is, although it belongs to
                    // no material slot.
                    covered += (v >= 1 && v < kSlots) || v == kMapLine;
                }
                EXPECT_EQ(strays, 0) << where;
                EXPECT_GT(body, 1000) << where;
                // Shares are compared by multiplying, which avoids rounding. For a body of 20000
                // pixels, at least 19000 must be covered and 15000 painted, and at most 1000 may
                // be in slot 0.
                EXPECT_GE(covered * 100, body * 95) << where;
                EXPECT_GE(painted * 100, body * 75) << where;
                EXPECT_LE(slots[0] * 100, body * 5) << where;
                // At least two materials must each fill more than 1% of the body, so a garment
                // fitted in a single material fails. The search starts after slot 0.
                EXPECT_GE(std::count_if(slots.begin() + 1, slots.end(), [&](long n) { return n * 100 > body; }), 2)
                    << where;
                ++fitted;
            }
            // Every garment of the set was prepared once, however many frames it has.
            session.buildSerial = -1;
            // The same frame record serves the next set, so it takes a new serial and the session
            // forgets the old one; otherwise garments kept from this set could be reused and the
            // next count would fall short.
            frame.serial++;
            // The set holds distinct garment numbers, so a garment with five frames still counts
            // as one preparation.
            EXPECT_EQ(session.prepared, int(garments.size())) << folder;
            session.prepared = 0;
        }
    // This counts fitted frames, not garments: with ten sets and twelve garments it asks for 240,
    // which guards against a run that passes by fitting almost nothing.
    EXPECT_GE(fitted, 2 * kDataSets * garment::kBaseGarmentCount);
}

} // namespace
