// The developer command render-figure: builds a figure through the real try-on build
// (layer scripts, conditions, blend modes, makeup, backgrounds, lighting) tick by tick and
// writes the shown picture to a BMP, with the tick count and the slowest tick.
//
//   qx-data render-figure DATA_DIR OUT.bmp [option]...
//     --character N        1..5 (default 1)          --party MASK   bit c-1 for character c
//     --pose front|back|both                          --expression N 0..15
//     --overlays MASK      1 cheeks, 2 tears, 4 drool --garments MASK bit n-1 for base garment n
//     --accessory N        worn accessory (repeat)    --background N 1..12, 0 plain colour
//     --plain R,G,B        the plain colour           --lighting N   0..12
//     --makeup FILE        defaults (DATA_DIR/makeup_defaults.txt when left out)
//     --region C:R=EN,HUE,RANGE,LUP,LLO,SUP,SLO      change one record of character C
//     --frames             paint each fitted frame's garment area and grid nodes
#include "datagen/generators.h"
#include "raster/bmp.h"
#include "raster/colour.h"
#include "tryon/build.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace datagen {

namespace {

using raster::Colour;

// A stand-in for the garment fitting: the frame's garment area shaded by its levels in a
// pale colour per base garment, markers in black and the grid nodes of the view's face.
void paintFrame(tryon::TryOnBuild& b, int garment, int frame, bool, void*)
{
    static const Colour kTints[12] = {
        raster::rgb(236, 120, 150), raster::rgb(120, 160, 236), raster::rgb(140, 210, 160),
        raster::rgb(236, 200, 110), raster::rgb(190, 140, 220), raster::rgb(110, 200, 210),
        raster::rgb(230, 150, 100), raster::rgb(160, 160, 170), raster::rgb(220, 110, 200),
        raster::rgb(150, 200, 100), raster::rgb(100, 130, 200), raster::rgb(230, 230, 140)};
    // Garment numbers start at 1, so garment 3 takes entry 2, the pale green, and garment 13 wraps
    // round to entry 0.
    const Colour tint = kTints[(garment - 1) % 12];
    Colour* view = tryon::viewPicture(b, b.view);
    for (int y = b.layer.top; y < b.layer.bottom; ++y)
        for (int x = b.layer.left; x < b.layer.right; ++x) {
            // The body map is read at the unshifted column x, while the picture is written at vx,
            // moved by the party offset. With an offset of -40, map column 100 is painted at
            // picture column 60. The layer rectangle itself has to lie inside the view, because x
            // and y index the map directly.
            const int v = b.bodyMap[std::size_t(y) * tryon::kViewWidth + std::size_t(x)];
            const int vx = x + b.partyOffset;
            // The shifted column needs its own test: the picture is one run of rows, so a negative
            // vx would land at the end of the row above.
            if (v == tryon::kBodyOutside || vx < 0 || vx >= tryon::kViewWidth)
                continue;
            Colour& p = view[std::size_t(y) * tryon::kViewWidth + std::size_t(vx)];
            p = v == tryon::kBodyMarker ? 0 : raster::shadeByLevel(tint, v);
        }
    // The view number doubles as the face index of the grid, so the nodes drawn belong to the
    // picture being painted.
    const int face = b.view;
    for (int row = 0; row < tryon::kGridSide; ++row)
        for (int column = 0; column < tryon::kGridSide; ++column) {
            const tryon::GridNode& n = tryon::gridNode(b.grid, face, column, row);
            if (n.kind == 0)
                continue;
            // White marks a node with a nonzero a or b, dark grey one where both are zero.
            const Colour dot = n.a || n.b ? raster::rgb(255, 255, 255) : raster::rgb(40, 40, 40);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    // Each node becomes a 3 by 3 square, shifted like the garment area. The bounds
                    // are tested per pixel, so a node at the border still shows the part of its
                    // square that fits.
                    const int x = n.x + dx + b.partyOffset, y = n.y + dy;
                    if (x >= 0 && x < tryon::kViewWidth && y >= 0 && y < tryon::kViewHeight)
                        view[std::size_t(y) * tryon::kViewWidth + std::size_t(x)] = dot;
                }
        }
    (void)frame;
}

bool parseRegion(const char* text, tryon::BuildRequest& r)
{
    int c = 0, region = 0, v[7] = {};
    // All nine numbers must convert and both indices be in range before a record is touched, so a
    // rejected text leaves the request as it was. "2:7=1,190,0,200,90,90,60" changes
    // castMakeup[1][6], since both indices count from 1 in the text and from 0 in the array.
    if (std::sscanf(text, "%d:%d=%d,%d,%d,%d,%d,%d,%d", &c, &region, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                    &v[6]) != 9 ||
        c < 1 || c > 5 || region < 1 || region > 8)
        return false;
    wardrobe::MakeupRecord& m = r.castMakeup[std::size_t(c - 1)][std::size_t(region - 1)];
    // Any nonzero EN switches the record on and is stored as 1.
    m.enabled = std::uint8_t(v[0] != 0);
    m.hueBase = std::int16_t(v[1]);
    m.hueRange = std::int16_t(v[2]);
    m.lumUpper = std::int16_t(v[3]);
    m.lumLower = std::int16_t(v[4]);
    m.satUpper = std::int16_t(v[5]);
    m.satLower = std::int16_t(v[6]);
    return true;
}

// The picture the try-on shows: one view, or both side by side (party: one above the other).
raster::Surface shownPicture(const tryon::TryOnBuild& b)
{
    // The result has the size of a single view whatever the pose, so with both views shown each
    // one is cropped to half of it.
    raster::Surface out = raster::makeSurface(tryon::kViewWidth, tryon::kViewHeight);
    const Colour* front = tryon::viewPicture(b, 0);
    const Colour* back = tryon::viewPicture(b, 1);
    for (int y = 0; y < tryon::kViewHeight; ++y)
        for (int x = 0; x < tryon::kViewWidth; ++x) {
            Colour c;
            // Poses 0 and 1 copy one view pixel for pixel. Otherwise a party splits at row 384:
            // rows above it come from the front view starting at row 76, and row 400 shows back
            // row 400 - 384 + 153 = 169. Without a party the split is at column 512 and both
            // halves start at view column 220, so column 600 shows back column 308.
            if (b.figure.pose == 0)
                c = front[y * tryon::kViewWidth + x];
            else if (b.figure.pose == 1)
                c = back[y * tryon::kViewWidth + x];
            else if (b.partyCount > 0)
                c = y < 384 ? front[(y + 76) * tryon::kViewWidth + x]
                            : back[(y - 384 + 153) * tryon::kViewWidth + x];
            else
                c = x < 512 ? front[y * tryon::kViewWidth + x + 220]
                            : back[y * tryon::kViewWidth + x - 512 + 220];
            raster::writePixel(out, x, y, c);
        }
    return out;
}

} // namespace

int renderFigureCommand(int argc, char** argv)
{
    // The arguments are counted from DATA_DIR: argv[0] is the data folder and argv[1] the output
    // file, so options start at index 2.
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: qx-data render-figure DATA_DIR OUT.bmp [--character N] [--party MASK] "
                     "[--pose front|back|both] [--expression N] [--overlays MASK] [--garments MASK] "
                     "[--accessory N]... [--background N] [--plain R,G,B] [--lighting N] "
                     "[--makeup FILE] [--region C:R=EN,HUE,RANGE,LUP,LLO,SUP,SLO]... [--frames]\n");
        return 2;
    }
    tryon::BuildRequest r;
    r.dataDir = argv[0];
    const char* out = argv[1];
    std::filesystem::path makeupFile = r.dataDir / "makeup_defaults.txt";
    // The texts are kept until the makeup file has been read, because --makeup may come after
    // --region on the command line and reading the defaults fills the same records.
    std::vector<const char*> regions;
    int accessories = 0;
    bool frames = false;
    for (int i = 2; i < argc; ++i) {
        const std::string opt = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // Dereferences value, so it may be called only after the missing-value check below. Text
        // that is not a number gives 0.
        auto number = [&] { return std::atoi(value); };
        bool used = value != nullptr;
        // Handled ahead of the value check because it takes no value; the continue also skips the
        // extra step at the end of the loop.
        if (opt == "--frames") {
            frames = true;
            continue;
        }
        if (!used) {
            std::fprintf(stderr, "render-figure: %s needs a value\n", opt.c_str());
            return 2;
        }
        // Most numbers go into the request as given. Background is converted: 1..12 become 0..11,
        // and anything else selects the plain colour.
        if (opt == "--character")
            r.character = number();
        else if (opt == "--party")
            r.partyMask = number();
        else if (opt == "--pose")
            r.figure.pose = std::strcmp(value, "back") == 0 ? 1 : std::strcmp(value, "both") == 0 ? 2 : 0;
        else if (opt == "--expression")
            r.figure.expression = number();
        else if (opt == "--overlays")
            r.figure.overlays = number();
        else if (opt == "--garments")
            r.figure.wornGarments = number();
        else if (opt == "--accessory" && accessories < tryon::kWornAccessories)
            r.figure.accessories[std::size_t(accessories++)] = number();
        else if (opt == "--background")
            r.figure.background = number() >= 1 && number() <= 12 ? number() - 1 : tryon::kNoBackground;
        else if (opt == "--plain") {
            // Components that do not convert stay 0, so "10,20" gives a blue of 0.
            int red = 0, green = 0, blue = 0;
            std::sscanf(value, "%d,%d,%d", &red, &green, &blue);
            r.figure.plainColour = raster::rgb(red, green, blue);
        } else if (opt == "--lighting")
            r.figure.lighting = number();
        else if (opt == "--makeup")
            makeupFile = value;
        else if (opt == "--region")
            regions.push_back(value);
        else {
            // An --accessory beyond the kWornAccessories places also ends up here, since its
            // branch is taken only while a place is free.
            std::fprintf(stderr, "render-figure: unknown option %s\n", opt.c_str());
            return 2;
        }
        // Steps over the value just used; the loop's own increment then moves to the next option.
        ++i;
    }
    std::string error;
    // An unreadable makeup file is reported but does not stop the command.
    if (!wardrobe::readMakeupDefaults(makeupFile, r.castMakeup, error))
        std::fprintf(stderr, "render-figure: %s (makeup left grey)\n", error.c_str());
    // Applied in command-line order on top of the defaults, so the last --region for a record
    // wins.
    for (const char* region : regions)
        if (!parseRegion(region, r)) {
            std::fprintf(stderr, "render-figure: bad --region %s\n", region);
            return 2;
        }
    if (frames)
        r.fitter.fit = paintFrame;

    tryon::TryOnBuild b;
    b.state = tryon::kBuildRunning;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    if (tryon::startBuild(b, r) != tryon::StartResult::Started) {
        std::fprintf(stderr, "render-figure: the build could not start\n");
        return 1;
    }
    // The start counts as a candidate for the slowest tick but not as a tick: a start of 8 ms
    // followed by ticks of 3 and 5 ms reports 2 ticks, slowest 8.
    double slowest = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    int ticks = 0;
    while (true) {
        const auto t0 = Clock::now();
        const tryon::TickResult t = tryon::continueBuild(b);
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        ++ticks;
        // The tick that ends the build has already been timed and counted here.
        if (t != tryon::TickResult::Building)
            break;
    }
    // Taken before the picture is composed and written, so the total covers the build alone.
    const double total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const raster::Surface picture = shownPicture(b);
    if (raster::writeBmpFile(out, picture, picture.width, picture.height) != raster::BmpError::None) {
        std::fprintf(stderr, "render-figure: cannot write %s\n", out);
        return 1;
    }
    // The form is read from the build, so this has to come before releaseBuild.
    std::printf("%s: %d ticks, %.1f ms in all, slowest tick %.1f ms, form %s\n", out, ticks, total, slowest,
                b.packed ? "packed" : "source");
    tryon::releaseBuild(b);
    return 0;
}

} // namespace datagen
