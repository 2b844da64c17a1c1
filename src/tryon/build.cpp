// The build state machine: start (buffers, backgrounds), the per-tick execution of layer
// lines with their conditions, the move to the next party character or view, and the
// lighting of the shown views, one per tick so that no tick does much more than a layer.
#include "tryon/build.h"

#include "base/data_lines.h"
#include "raster/bmp.h"
#include "tryon/compose.h"
#include "tryon/lighting.h"
#include "tryon/packed.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <new>
#include <system_error>

namespace tryon {

namespace {

// Party spacing and offset of the leftmost character for 1..5 characters.
constexpr int kPartySpacing[6] = {0, 0, 394, 292, 236, 200};
constexpr int kPartyOrigin[6] = {0, 0, -197, -292, -354, -404};
constexpr int kCharacterMask = 0x1F;

// Serials are unique over the whole run, so that a cache of an earlier build is never
// taken for the current one, even when a new build record sits where an old one was.
int nextBuildSerial()
{
    static std::atomic<int> serial{0};
    return ++serial;
}

template <class T> std::unique_ptr<T[]> allocate(std::size_t n)
{
    return std::unique_ptr<T[]>(new (std::nothrow) T[n]);
}

bool frontShown(const FigureSettings& f) { return f.pose != 1; }
bool backShown(const FigureSettings& f) { return f.pose != 0; }

int lowestCharacter(int mask)
{
    for (int c = 1; c <= 5; ++c)
        if (mask >> (c - 1) & 1)
            return c;
    return 1;
}

// The next selected character above c, wrapping to the lowest.
int nextCharacter(int mask, int c)
{
    for (int i = 1; i <= 5; ++i) {
        const int n = (c - 1 + i) % 5 + 1;
        if (mask >> (n - 1) & 1)
            return n;
    }
    return c;
}

std::vector<std::string> scriptLines(const std::filesystem::path& dataDir, int dataSet, bool packed)
{
    std::vector<std::string> script;
    std::vector<std::uint8_t> bytes;
    if (readFileBytes(scriptPath(dataSetFolder(dataDir, dataSet, packed)), bytes)) {
        base::LineReader in{{reinterpret_cast<const char*>(bytes.data()), bytes.size()}};
        for (base::DataLine line; base::nextLine(in, line);)
            script.emplace_back(line.text);
    }
    return script;
}

void readScript(TryOnBuild& b)
{
    b.script = scriptLines(b.dataDir, b.dataSet, b.packed);
    b.lineCount = int(b.script.size());
    b.linesDone = 0;
}

// The makeup records a character is built with.
const wardrobe::MakeupSet& makeupOf(const TryOnBuild& b, int character)
{
    return b.makeupOverride ? b.makeup : b.castMakeup[std::size_t(std::clamp(character, 1, 5) - 1)];
}

// Opening a view's layer script for the current character.
void openScript(TryOnBuild& b, int view)
{
    b.view = view;
    b.state = kBuildRunning;
    b.stage = BuildStage::Scripts;
    b.loadedGarment = -1;
    b.dataSet = dataSetNumber(b.character, view);
    b.packed = packedFormExists(b.dataDir, b.dataSet);
    readScript(b);
    if (b.partyCount > 0) {
        const int after =
            std::popcount(unsigned(b.partyMask & kCharacterMask & ~((2 << (b.character - 1)) - 1)));
        b.partyOffset = partyOffset(b.partyCount, after);
    }
    b.makeup = makeupOf(b, b.character);
    for (int r = 0; r < wardrobe::kMakeupRegions; ++r)
        wardrobe::fillMakeupTable(b.makeup[std::size_t(r)], b.makeupTables[r]);
}

ConditionInputs conditionInputs(const FigureSettings& figure, const wardrobe::MakeupSet& makeup)
{
    ConditionInputs in;
    in.accessories = figure.accessories;
    in.wornGarments = figure.wornGarments;
    in.expression = figure.expression;
    in.overlays = figure.overlays;
    for (int r = 0; r < wardrobe::kMakeupRegions; ++r)
        if (makeup[std::size_t(r)].enabled)
            in.makeupEnabled |= 1 << r;
    return in;
}

enum class LineUse : std::uint8_t { Skipped, Garment, Layer };

// What a script line does for the figure: nothing (a comment, a line that does not parse,
// conditions that fail, a garment not worn), a garment fit or a picture layer.
LineUse lineUse(const std::string& text, const ConditionInputs& in, LayerLine& line)
{
    if (parseLayerLine(text, line) != LineParse::Layer || !lineConditionsHold(line, in))
        return LineUse::Skipped;
    if (line.kind != LayerKind::Garment)
        return LineUse::Layer;
    if (line.first < 1 || line.first > kBaseGarments || !(in.wornGarments >> (line.first - 1) & 1))
        return LineUse::Skipped;
    return LineUse::Garment;
}

// Every P line the build will execute, in order: the front view's characters from the
// lowest up, then the back view's.
std::vector<PlannedFit> planFits(const TryOnBuild& b, int firstCharacter)
{
    std::vector<int> characters;
    if (b.partyCount > 0) {
        for (int c = 1; c <= 5; ++c)
            if (b.partyMask >> (c - 1) & 1)
                characters.push_back(c);
    } else {
        characters.push_back(firstCharacter);
    }
    std::vector<PlannedFit> fits;
    for (int view = 0; view < 2; ++view) {
        if (!(view == 0 ? frontShown(b.figure) : backShown(b.figure)))
            continue;
        for (int c : characters) {
            const int dataSet = dataSetNumber(c, view);
            const bool packed = packedFormExists(b.dataDir, dataSet);
            const ConditionInputs in = conditionInputs(b.figure, makeupOf(b, c));
            for (const std::string& text : scriptLines(b.dataDir, dataSet, packed)) {
                LayerLine line;
                if (lineUse(text, in, line) == LineUse::Garment)
                    fits.push_back({dataSet, packed, line.first, line.second, line.left, line.top});
            }
        }
    }
    return fits;
}

void executeGarmentLine(TryOnBuild& b, const LayerLine& line)
{
    const bool prepare = line.first != b.loadedGarment;
    b.loadedGarment = line.first;
    b.layer.left = line.left;
    b.layer.top = line.top;
    if (!b.fitter.plan)
        loadGarmentFrame(b, b.dataSet, b.packed, line.second);
    b.darkFrame = line.second % 100 >= 50;
    if (b.fitter.fit)
        b.fitter.fit(b, line.first, line.second, prepare, b.fitter.context);
    ++b.garmentLine;
}

void executeLayerLine(TryOnBuild& b, const LayerLine& line, const std::filesystem::path& folder)
{
    ComposeTarget t;
    t.view = viewPicture(b, b.view);
    t.makeupTables = b.makeupTables;
    t.partyOffset = b.partyOffset;
    const std::filesystem::path file = layerPicturePath(folder, line.kind, line.second, b.packed);
    if (b.packed) {
        PackedLayer layer;
        if (readPackedLayer(file, layer) != LoadResult::Loaded)
            return; // a missing or corrupt file is an empty layer
        b.layer = {layer.left, layer.top, layer.width, layer.height};
        drawPackedLayer(t, line.first, layer);
        return;
    }
    if (line.first == kBlendStrength)
        loadStrengthPicture(strengthPicturePath(folder, line.kind, line.second), b.alphaMap.get());
    raster::Image picture;
    if (raster::readBmpFile(file, picture) != raster::BmpError::None)
        return;
    b.layer = {line.left, line.top, picture.width, picture.height};
    drawSourceLayer(t, line.first, picture, b.alphaMap.get(), line.left, line.top);
}

// Reads lines until eight have been executed in the tick (`executed` of them before this
// call, from an earlier script), the tick's time budget is spent or the script ends; the
// number executed in the tick. A garment line (a fit, and the garment's preparation the
// first time, when no worker has done them) is the heaviest kind: one that comes after
// half the budget waits for the next tick, so that no tick runs a fit on top of a full
// budget. Where a tick stops changes no pixel of the result.
int executeLines(TryOnBuild& b, std::chrono::steady_clock::time_point start, int executed)
{
    const std::filesystem::path folder = dataSetFolder(b.dataDir, b.dataSet, b.packed);
    const ConditionInputs in = conditionInputs(b.figure, b.makeup);
    while (executed < kLinesPerTick && b.linesDone < b.lineCount &&
           (executed == 0 || std::chrono::steady_clock::now() - start < b.tickBudget)) {
        LayerLine line;
        const LineUse use = lineUse(b.script[std::size_t(b.linesDone++)], in, line);
        if (use == LineUse::Skipped)
            continue;
        if (use == LineUse::Garment) {
            if (executed > 0 && std::chrono::steady_clock::now() - start >= b.tickBudget / 2) {
                --b.linesDone; // read again first thing in the next tick
                break;
            }
            executeGarmentLine(b, line);
        } else {
            executeLayerLine(b, line, folder);
        }
        ++executed;
        ++b.executedLines;
    }
    return executed;
}

// Is another script to come after the current one (rather than the lighting)?
bool scriptFollows(const TryOnBuild& b)
{
    return (b.partyCount > 0 && b.partyStep + 1 < b.partyCount) || (b.figure.pose == 2 && b.view == 0);
}

bool lit(const FigureSettings& f) { return f.lighting >= 1 && f.lighting <= 12; }

// The front view, finished once the back is begun, is lit on a thread of its own while
// the back is built; without a thread it is lit by a tick at the end like the back.
void lightFrontAside(TryOnBuild& b)
{
    if (!lit(b.figure))
        return;
    try {
        b.frontLighting = std::jthread(
            [view = viewPicture(b, 0), effect = b.figure.lighting, dataDir = b.dataDir] {
                applyLighting(view, effect, dataDir);
            });
    } catch (const std::system_error&) {
    }
}

// After a script: the next party character, the back view, or the lighting.
void finishScript(TryOnBuild& b)
{
    if (b.partyCount > 0 && ++b.partyStep < b.partyCount) {
        b.character = nextCharacter(b.partyMask, b.character);
        openScript(b, b.view);
        return;
    }
    b.partyStep = 0;
    if (b.figure.pose == 2 && b.view == 0) {
        if (b.partyCount > 0)
            b.character = lowestCharacter(b.partyMask);
        lightFrontAside(b);
        openScript(b, 1);
        return;
    }
    b.lightingLeft = lit(b.figure) ? int(frontShown(b.figure)) + int(backShown(b.figure)) : 0;
    if (b.frontLighting.joinable()) {
        b.frontLighting.join();
        --b.lightingLeft; // the front is lit already
    }
    b.stage = BuildStage::Lighting;
}

void layBackgrounds(TryOnBuild& b)
{
    std::fill(b.views.get(), b.views.get() + 2 * std::size_t(kViewPixels), raster::Colour(0));
    const int index = b.figure.background;
    if (index < 0 || index >= kNoBackground) {
        std::fill(b.views.get(), b.views.get() + 2 * std::size_t(kViewPixels),
                  b.figure.plainColour & 0xFFFFFF);
        return;
    }
    char name[16];
    std::snprintf(name, sizeof name, "bw%02d.dat", index + 1);
    raster::Image picture;
    if (raster::readBmpFile(b.dataDir / name, picture) != raster::BmpError::None)
        return;
    if (frontShown(b.figure))
        drawBackground(viewPicture(b, 0), picture);
    if (backShown(b.figure))
        drawBackground(viewPicture(b, 1), picture);
}

} // namespace

int partyOffset(int count, int after)
{
    if (count < 1 || count > 5)
        return 0;
    return (count - after - 1) * kPartySpacing[count] + kPartyOrigin[count];
}

StartResult startBuild(TryOnBuild& b, const BuildRequest& r)
{
    if (b.state == kBuildNone) {
        releaseBuild(b);
        return StartResult::Refused;
    }
    releaseBuild(b);
    b.layer = LayerBounds{};
    b.partyOffset = 0;
    b.bodyMap = allocate<std::uint16_t>(kViewPixels);
    b.views = allocate<raster::Colour>(2 * std::size_t(kViewPixels));
    b.regionMap = allocate<std::uint16_t>(kViewPixels);
    b.alphaMap = allocate<std::uint8_t>(kViewPixels);
    if (!b.bodyMap || !b.views || !b.regionMap || !b.alphaMap) {
        releaseBuild(b);
        return StartResult::OutOfMemory;
    }
    std::fill(b.alphaMap.get(), b.alphaMap.get() + kViewPixels, std::uint8_t(0));
    std::fill(b.bodyMap.get(), b.bodyMap.get() + kViewPixels, kBodyOutside);
    b.dataDir = r.dataDir;
    b.figure = r.figure;
    b.castMakeup = r.castMakeup;
    b.makeupOverride = r.makeupOverride;
    b.makeup = r.makeup;
    b.fitter = r.fitter;
    b.tickBudget = r.tickBudget;
    b.serial = nextBuildSerial();
    b.partyMask = r.partyMask & kCharacterMask;
    b.partyCount = std::popcount(unsigned(b.partyMask));
    b.partyStep = 0;
    b.character = b.partyCount > 0 ? lowestCharacter(b.partyMask) : std::clamp(r.character, 1, 5);
    b.state = kBuildRunning;
    b.executedLines = b.garmentLine = 0;
    layBackgrounds(b);
    if (b.fitter.plan)
        b.fitter.plan(b, planFits(b, b.character), b.fitter.context);
    openScript(b, frontShown(b.figure) ? 0 : 1);
    return StartResult::Started;
}

TickResult continueBuild(TryOnBuild& b)
{
    if (b.state != kBuildRunning || !b.views)
        return TickResult::Idle;
    switch (b.stage) {
    case BuildStage::Scripts: {
        // A script's end opens the next script at once, whose lines follow in the same tick
        // while lines and time are left; it moves on to the lighting in the same tick only
        // when this tick drew nothing.
        const auto start = std::chrono::steady_clock::now();
        int executed = 0;
        for (;;) {
            executed = executeLines(b, start, executed);
            if (b.linesDone < b.lineCount)
                break;
            if (executed > 0 && !scriptFollows(b)) {
                b.stage = BuildStage::ScriptEnd;
                break;
            }
            const bool spent = executed >= kLinesPerTick ||
                (executed > 0 && std::chrono::steady_clock::now() - start >= b.tickBudget);
            finishScript(b);
            if (b.stage != BuildStage::Scripts || spent)
                break;
        }
        break;
    }
    case BuildStage::ScriptEnd: finishScript(b); break;
    case BuildStage::Lighting: break;
    }
    if (b.stage != BuildStage::Lighting)
        return TickResult::Building;
    if (b.lightingLeft > 0) {
        // Front first when both are shown.
        const int view = frontShown(b.figure) && (b.lightingLeft == 2 || !backShown(b.figure)) ? 0 : 1;
        applyLighting(viewPicture(b, view), b.figure.lighting, b.dataDir);
        if (--b.lightingLeft > 0)
            return TickResult::Building;
    }
    b.state = kBuildComplete;
    return TickResult::Complete;
}

void loadGarmentFrame(TryOnBuild& b, int dataSet, bool packed, int frame)
{
    const std::filesystem::path folder = dataSetFolder(b.dataDir, dataSet, packed);
    loadBodyMap(layerPicturePath(folder, LayerKind::Garment, frame, packed), packed, b.bodyMap.get(), b.layer);
    loadGrid(gridPath(folder, frame, packed), packed, b.grid);
}

void releaseBuild(TryOnBuild& b)
{
    if (b.fitter.release)
        b.fitter.release(b, b.fitter.context);
    if (b.frontLighting.joinable())
        b.frontLighting.join(); // it writes into the view buffers
    b.bodyMap.reset();
    b.views.reset();
    b.regionMap.reset();
    b.alphaMap.reset();
    b.script.clear();
    b.script.shrink_to_fit();
    b.lineCount = b.linesDone = 0;
    b.state = kBuildNone;
    b.stage = BuildStage::Scripts;
}

raster::Colour* viewPicture(TryOnBuild& b, int view)
{
    return b.views ? b.views.get() + std::size_t(std::clamp(view, 0, 1)) * kViewPixels : nullptr;
}

const raster::Colour* viewPicture(const TryOnBuild& b, int view)
{
    return b.views ? b.views.get() + std::size_t(std::clamp(view, 0, 1)) * kViewPixels : nullptr;
}

BuildProgress buildProgress(const TryOnBuild& b)
{
    const long characters = std::max(b.partyCount, 1);
    const long views = b.figure.pose == 2 ? 2 : 1;
    const long lines = std::max(b.lineCount, 1);
    BuildProgress p;
    p.total = characters * views * lines;
    const long viewIndex = b.figure.pose == 2 && b.view == 1 ? 1 : 0;
    p.done =
        b.state == kBuildComplete ? p.total : (viewIndex * characters + b.partyStep) * lines + b.linesDone;
    p.done = std::min(p.done, p.total);
    return p;
}

} // namespace tryon
