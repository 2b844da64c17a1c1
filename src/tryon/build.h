// The try-on build: the record that holds everything while a figure is built, and the
// state machine that lays a view's layer script over a few ticks (at most eight executed
// lines per tick), one character after another in party mode, then lights the views.
// The try-on screen drives it; garment fitting plugs into P lines through GarmentFitter.
#pragma once

#include "raster/surface.h"
#include "tryon/body_data.h"
#include "tryon/layer_script.h"
#include "wardrobe/makeup.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tryon {

constexpr int kLinesPerTick = 8;
// A tick stops after the line that takes its work past this, so no tick stalls the window.
constexpr std::chrono::milliseconds kTickBudget{20};
constexpr int kNoBackground = 12; // background index meaning the plain colour

enum BuildState : int { kBuildNone = 0, kBuildRunning = 1, kBuildComplete = 2 };
enum TryOnSubMode : int { kSubSelection = 0, kSubBuilding = 1, kSubShown = 2 };

// The figure settings a build reads (the try-on screen and the editors change them).
struct FigureSettings {
    int pose = 0;                                    // 0 front, 1 back, 2 both
    int background = kNoBackground;                  // 0..11 for bw01..bw12, 12 the plain colour
    raster::Colour plainColour = 0;                  // view colour when there is no background
    int lighting = 0;                                // 0 none, 1..12
    int expression = 0;                              // 0..15, tested by F conditions
    int overlays = 0;                                // bit 0 cheeks, bit 1 tears, bit 2 drool
    int wornGarments = 0;                            // bit n - 1 for base garment n
    std::array<int, kWornAccessories> accessories{}; // worn accessory numbers, 0 = empty
};

struct TryOnBuild;

// A P line the build will execute, in the order of execution over all its scripts.
struct PlannedFit {
    int dataSet = 0;    // N of the view's data set
    bool packed = false; // the data set is read in its packed form
    int baseGarment = 0;
    int frame = 0;
    int left = 0, top = 0;
};

// The garment step of a P line, filled in by the garment fitting. Before the call the
// build has set the layer's position (layer left, top), the dark-frame flag and
// garmentLine, and unless the fitter takes a plan it has loaded the frame's body map
// (bodyMap, layer bounds) and its fitting grid; `prepare` is true when baseGarment
// differs from the garment prepared last, so the fitter runs the try-on preparation of
// that garment first. Without a fitter (fit == nullptr) a P line still loads its frame,
// counts as executed and draws nothing.
//
// A fitter that sets `plan` is handed, as the build starts, every P line the build will
// execute, so that it can load and fit frames ahead of the ticks; it loads its frames
// itself. `release` is called when the build is released (finished or abandoned), so
// that such work stops before the build's inputs go.
struct GarmentFitter {
    void (*fit)(TryOnBuild& build, int baseGarment, int frame, bool prepare, void* context) = nullptr;
    void* context = nullptr; // handed back to the hooks unchanged
    void (*plan)(TryOnBuild& build, std::vector<PlannedFit> fits, void* context) = nullptr;
    void (*release)(TryOnBuild& build, void* context) = nullptr;
};

// What a build is started with.
struct BuildRequest {
    std::filesystem::path dataDir; // the dat folder
    FigureSettings figure;
    int character = 1;                 // 1..5, when partyMask is 0
    int partyMask = 0;                 // bit c - 1 for character c; 0 builds one character
    wardrobe::CastMakeup castMakeup{}; // each character's own eight records
    bool makeupOverride = false;       // build with `makeup` instead of each character's records
    wardrobe::MakeupSet makeup{};      // working records used when makeupOverride is set
    GarmentFitter fitter;
    std::chrono::nanoseconds tickBudget = kTickBudget; // work per tick before it stops early
};

// Build stages after the layer scripts.
enum class BuildStage : std::uint8_t {
    Scripts,   // executing layer lines
    ScriptEnd, // the script has ended; the next tick moves on
    Lighting,  // one shown view lit per tick
};

// Whole run; the large buffers live from startBuild to releaseBuild. Fields up to
// returnArgs are what the try-on screen and the fitting read.
struct TryOnBuild {
    FittingGrid grid;                           // the frame's grid, cleared before each read
    std::unique_ptr<std::uint16_t[]> regionMap; // 1024 x 768 row by row, working map of the fitting
    std::unique_ptr<std::uint8_t[]> alphaMap;   // 1024 x 768 row by row, mode-1 strength (picture position)
    int subMode = kSubSelection;                // TryOnSubMode, set by the try-on screen
    int state = kBuildNone;                     // BuildState; the try-on start sets kBuildRunning
    int dataSet = 0;                            // N of the view being built
    int view = 0;                               // 0 front, 1 back
    std::unique_ptr<std::uint16_t[]> bodyMap;   // 1024 x 768 row by row: kBodyOutside, kBodyMarker or a level
    std::unique_ptr<raster::Colour[]> views;    // 2 x 1024 x 768 row by row: front, then back
    LayerBounds layer;                          // the layer last loaded
    int partyOffset = 0;                        // column shift of the current character
    int loadedGarment = -1;                     // base garment prepared last, -1 after a restart
    int linesDone = 0;                          // script lines read
    int lineCount = 0;                          // lines of the script
    bool darkFrame = false;                     // the frame's number modulo 100 is 50 or more
    bool packed = false;                        // the packed form is in use
    int storyCaller = 0;                        // set by the story; the finish posts pending command 19
    int partyStep = 0;                          // characters done in the current view
    int partyCount = 0;                         // characters in party mode, 0 otherwise
    std::array<std::uint16_t, 2> returnArgs{};  // posted with command 19: on success, on abandon
    int executedLines = 0;                      // layer lines executed since the start
    int garmentLine = 0;                        // P lines executed before the current one

    // Set by startBuild and openScript.
    std::vector<std::string> script; // the open layer script, whole
    BuildStage stage = BuildStage::Scripts;
    int lightingLeft = 0; // shown views still to be lit
    std::jthread frontLighting; // lights the finished front while the back is built
    int character = 1;    // character being built, 1..5
    int partyMask = 0;    // party selection, 0 for one character
    std::filesystem::path dataDir;
    FigureSettings figure;
    wardrobe::CastMakeup castMakeup{};
    bool makeupOverride = false;
    wardrobe::MakeupSet makeup{}; // working makeup records of the current character
    raster::Colour makeupTables[wardrobe::kMakeupRegions][256] = {}; // colour per level of `makeup`
    GarmentFitter fitter;
    std::chrono::nanoseconds tickBudget = kTickBudget;
    int serial = 0; // changes with every started build, so caches of a build know it ended
};

enum class StartResult : std::uint8_t {
    Started,
    Refused,     // the build state was 0 (the judgement refused the figure): nothing is built
    OutOfMemory, // the buffers could not be allocated: show message 407 and abandon
};

enum class TickResult : std::uint8_t { Idle, Building, Complete };

// Party offset of a character with `after` selected characters after it, of `count`.
int partyOffset(int count, int after);

// Starts a build: allocates the buffers, lays the backgrounds and opens the first view's
// script. The caller has set state to kBuildRunning (or 0 when the figure is refused).
StartResult startBuild(TryOnBuild& b, const BuildRequest& r);
// One tick: up to eight executed lines, or the step after a script's end, or the
// lighting of one view. Complete is returned once, by the tick that finishes.
TickResult continueBuild(TryOnBuild& b);
// Releases the buffers and closes the script (leaving and abandoning both end here).
void releaseBuild(TryOnBuild& b);

// Loads a P line's frame into the build: the body map at the layer's position (layer
// left and top set first) with its bounds, and the fitting grid.
void loadGarmentFrame(TryOnBuild& b, int dataSet, bool packed, int frame);

raster::Colour* viewPicture(TryOnBuild& b, int view);
const raster::Colour* viewPicture(const TryOnBuild& b, int view);

// Progress for the bar: lines done of all lines the build will read (scripts of the
// other characters are counted with the current script's length).
struct BuildProgress {
    long done = 0, total = 1;
};
BuildProgress buildProgress(const TryOnBuild& b);

} // namespace tryon
