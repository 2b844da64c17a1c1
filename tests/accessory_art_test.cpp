// The generated accessories: category letters and themed groups in the string table,
// preview pieces that lie inside the strip and the preview and copy real sprites, an `A`
// layer in every data set for each accessory its side can show, and builds through the
// try-on in which a worn accessory changes the figure where it sits.
#include "raster/bmp.h"
#include "raster/colour.h"
#include "tryon/body_data.h"
#include "tryon/build.h"
#include "tryon/layer_script.h"
#include "ui/parts_regions.h"
#include "wardrobe/makeup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// QX_DATA_DIR has to be defined by the build as a string. The string table, the bp02 picture, the
// layer scripts and the makeup defaults are read from below it.
const std::filesystem::path kData = QX_DATA_DIR;
constexpr int kAccessories = 70;
// Side of the square preview in pixels: a piece at x with width w must satisfy x + w <= 344, so a
// 10 wide piece may start at 334 but not at 335.
constexpr int kPreview = 344;

// The table is read on the first call and shared by the tests after that. If the file cannot be
// opened the map stays empty, each lookup gives an empty text, and the tests fail at their own
// checks.
const std::map<int, std::string>& strings()
{
    static const std::map<int, std::string> table = [] {
        std::map<int, std::string> t;
        std::ifstream in(kData / "strings.txt");
        std::string line;
        // A line without a tab is skipped. What stands before the first tab must begin with a
        // number, because std::stoi throws otherwise; later tabs stay in the text.
        while (std::getline(in, line))
            if (std::size_t tab = line.find('\t'); tab != std::string::npos)
                t[std::stoi(line.substr(0, tab))] = line.substr(tab + 1);
        return t;
    }();
    return table;
}

// A number that is not in the table reads the same as an entry with empty text.
std::string text(int n)
{
    auto it = strings().find(n);
    return it == strings().end() ? std::string() : it->second;
}

// An empty field becomes -1 so that it keeps its place: "1,,3" gives 1, -1, 3. A separator at the
// very end adds nothing, and an empty text gives an empty list.
std::vector<int> numbers(const std::string& s, char separator)
{
    std::vector<int> out;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, separator))
        out.push_back(item.empty() ? -1 : std::stoi(item));
    return out;
}

// The slot order of the body parts and their accessory numbers.
struct PartRange {
    int first, last;
};
// Indexed by body part, with both ends included. The ranges follow each other without a gap from 1
// to kAccessories, and the last one, from 55, holds the "other" accessories.
constexpr PartRange kParts[] = {{1, 14}, {15, 22}, {23, 28}, {29, 38}, {39, 46}, {47, 54}, {55, 70}};

// x and y are the place in the preview, sx and sy the place in the strip. One w and h serve both,
// so a piece is copied without scaling.
struct Piece {
    int x, y, w, h, sx, sy;
};

// A pass of -1 with no pieces stands for an entry that is missing or malformed.
struct Preview {
    int pass = -1;
    std::vector<Piece> pieces;
};

// The entry of accessory n is text 200 + n, the pass followed by pieces: "1;10,20,30,40,0,5" gives
// pass 1 and one 30 x 40 piece that goes to 10,20 and is read from 0,5.
Preview previewOf(int n)
{
    Preview p;
    std::stringstream in(text(200 + n));
    std::string item;
    if (!std::getline(in, item, ';'))
        return p;
    p.pass = std::stoi(item);
    while (std::getline(in, item, ';')) {
        std::vector<int> v = numbers(item, ',');
        // One piece without exactly six numbers discards the whole entry, so the caller sees pass
        // -1 instead of a preview that lacks a piece.
        if (v.size() != 6)
            return Preview{};
        p.pieces.push_back({v[0], v[1], v[2], v[3], v[4], v[5]});
    }
    return p;
}

// Decoded once and kept, since the strip test reads it pixel by pixel. That test checks the width
// before it asks for a pixel.
const raster::Image& base2()
{
    static const raster::Image im = [] {
        raster::Image i;
        raster::readBmpFile(kData / "bp02.dat", i);
        return i;
    }();
    return im;
}

// A strip pixel (strip coordinates) as bp02 holds it.
raster::Colour stripPixel(int x, int y)
{
    // The strip's region counts columns from further left than bp02 does, so kBase2Offset is taken
    // off x; rows need no shift. Nothing is range-checked here: callers must pass a point inside
    // the strip.
    const ui::parts::Region s = ui::parts::kAccessoryStrip;
    const int bx = s.x - ui::parts::kBase2Offset + x, by = s.y + y;
    return base2().pixels[std::size_t(by) * std::size_t(base2().width) + std::size_t(bx)];
}

// Pixels of this pure blue count as transparent.
constexpr raster::Colour kKey = raster::rgb(0, 0, 255);

TEST(AccessoryArt, EveryAccessoryHasACategoryAndAThemedGroupListsItsOwnBodyParts)
{
    const std::string letters = text(41);
    ASSERT_EQ(letters.size(), std::size_t(kAccessories));
    for (char c : letters)
        EXPECT_TRUE(c >= 'A' && c <= 'K') << c;
    // A to K are eleven letters, so with the range check above, eleven different ones mean that
    // none is unused.
    EXPECT_EQ(std::set<char>(letters.begin(), letters.end()).size(), 11u) << "every category holds an accessory";
    for (int g = 1; g <= 7; ++g) {
        EXPECT_FALSE(text(1389 + g).empty()) << "caption of group " << g;
        std::vector<int> list = numbers(text(270 + g), ',');
        // Seven body parts with three places each. The test has to stop on another length, because
        // i / 3 below indexes kParts.
        ASSERT_EQ(list.size(), 21u) << "group " << g;
        std::set<int> seen;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // A 0 is an empty place and may occur repeatedly. An empty field arrives as -1 instead
            // and fails the range check.
            if (list[i] == 0)
                continue;
            // Places 0 to 2 belong to the first part, 3 to 5 to the second and so on: place 4 must
            // hold 15 to 22, place 20 must hold 55 to 70.
            const PartRange r = kParts[i / 3];
            EXPECT_TRUE(list[i] >= r.first && list[i] <= r.last) << "group " << g << " place " << i << ": " << list[i];
            EXPECT_TRUE(seen.insert(list[i]).second) << "group " << g << " lists " << list[i] << " twice";
        }
        EXPECT_GE(seen.size(), 10u) << "group " << g;
    }
}

TEST(AccessoryArt, PreviewPiecesLieInsideTheStripAndTheViewAndCopyRealSprites)
{
    ASSERT_GT(base2().width, 0);
    const ui::parts::Region icon = ui::parts::characterIcon(4), strip = ui::parts::kAccessoryStrip;
    // One flag per strip pixel, set when a piece of any accessory covers it. It is complete only
    // after the loop over the accessories, when the leftover check uses it.
    std::vector<std::uint8_t> named(std::size_t(strip.width * strip.height), 0);
    for (int n = 1; n <= kAccessories; ++n) {
        Preview p = previewOf(n);
        EXPECT_TRUE(p.pass == 1 || p.pass == 2) << "accessory " << n << ": " << text(200 + n);
        ASSERT_FALSE(p.pieces.empty()) << "accessory " << n;
        int drawn = 0;
        for (const Piece& c : p.pieces) {
            ASSERT_TRUE(c.w > 0 && c.h > 0 && c.x >= 0 && c.y >= 0 && c.x + c.w <= kPreview && c.y + c.h <= kPreview)
                << "accessory " << n;
            ASSERT_TRUE(c.sx >= 0 && c.sy >= 0 && c.sx + c.w <= strip.width && c.sy + c.h <= strip.height)
                << "accessory " << n;
            // The fifth character's icon overlaps the strip's corner; no piece reads it.
            const int ix = icon.x - strip.x, iy = icon.y - strip.y;
            // Two comparisons are enough because the icon is taken to fill the strip's lower left
            // corner: a piece touches it when it starts left of the icon's right edge and also
            // ends below its top.
            EXPECT_FALSE(c.sx < ix + icon.width && c.sy + c.h > iy) << "accessory " << n << " reads the icon";
            for (int y = c.sy; y < c.sy + c.h; ++y)
                for (int x = c.sx; x < c.sx + c.w; ++x) {
                    // Counts the pixels that are not transparent over all pieces of one accessory;
                    // a strip pixel read by two pieces counts twice.
                    drawn += stripPixel(x, y) != kKey;
                    named[std::size_t(y * strip.width + x)] = 1;
                }
        }
        EXPECT_GE(drawn, 20) << "accessory " << n << " shows almost nothing";
    }
    // Whatever the pieces leave out of the strip stays transparent.
    for (int y = 0; y < icon.y - strip.y; ++y) {
        for (int x = 0; x < strip.width; ++x) {
            if (!named[std::size_t(y * strip.width + x)]) {
                ASSERT_EQ(stripPixel(x, y), kKey) << x << "," << y;
            }
        }
    }
}

// The accessories the back view can show: head (not the hairpins at the temple), the
// goggles' strap, neckwear but the pendants and ties, every hip and "other" accessory.
bool showsFromBehind(int n)
{
    // The bounds are the ends of the kParts ranges in rising order, so a change of the numbering
    // there has to be made here too.
    if (n <= 14)
        return n != 4;
    if (n <= 22)
        return n == 21;
    if (n <= 28)
        return false;
    if (n <= 38)
        return n != 31 && n != 32 && n != 35 && n != 36;
    if (n <= 46)
        return false;
    return true;
}

TEST(AccessoryArt, EveryDataSetHasALayerForEachAccessoryItsSideCanShow)
{
    for (int set = 1; set <= tryon::kDataSets; ++set) {
        std::ifstream in(tryon::scriptPath(tryon::dataSetFolder(kData, set, false)));
        ASSERT_TRUE(in) << "set " << set;
        std::set<int> guarded;
        std::string line;
        while (std::getline(in, line)) {
            tryon::LayerLine l;
            // Lines that are not layers, and layers of another kind, do not matter here.
            if (tryon::parseLayerLine(line, l) != tryon::LineParse::Layer || l.kind != tryon::LayerKind::Accessory)
                continue;
            ASSERT_EQ(l.conditionCount, 1) << line;
            tryon::ConditionInputs worn;
            // Which accessories a layer serves is found by trial: each number is worn alone in the
            // first slot and the line's condition is evaluated, so the test needs no knowledge of
            // how conditions are stored.
            for (int n = 1; n <= kAccessories; ++n) {
                worn.accessories.fill(0);
                worn.accessories[0] = n;
                if (tryon::lineConditionsHold(l, worn))
                    guarded.insert(n);
            }
            // With nothing worn the condition must fail, or the accessory would appear on a bare
            // figure.
            tryon::ConditionInputs none;
            EXPECT_FALSE(tryon::lineConditionsHold(l, none)) << "drawn with no accessory: " << line;
        }
        // Even-numbered sets hold the back view. For these, only the accessories showsFromBehind
        // names are required; a layer for another one is not reported.
        const bool back = set % 2 == 0;
        for (int n = 1; n <= kAccessories; ++n) {
            if (!back || showsFromBehind(n)) {
                EXPECT_TRUE(guarded.count(n)) << "set " << set << " has no layer for accessory " << n;
            }
        }
    }
}

// A figure built through the try-on with the given accessory worn (0: none), one view.
std::vector<raster::Colour> figure(int character, int view, int accessory)
{
    tryon::BuildRequest r;
    r.dataDir = kData;
    r.character = character;
    std::string error;
    wardrobe::readMakeupDefaults(kData / "makeup_defaults.txt", r.castMakeup, error);
    r.figure.pose = view;
    // Bare and dressed figures get the same plain colour and makeup, so what differs between them
    // comes from the accessory.
    r.figure.plainColour = raster::rgb(200, 200, 200);
    // The "other" accessories have fixed slots from 6 on: 55 goes to slot 6, 69 to slot 20. A
    // body-part accessory is worn alone, so slot 0 serves for it whatever its part.
    if (accessory > 0)
        r.figure.accessories[accessory >= 55 ? std::size_t(6 + accessory - 55) : 0] = accessory;
    tryon::TryOnBuild b;
    b.state = tryon::kBuildRunning;
    // An empty picture reports a build that did not start. The test asserts on it for the bare
    // figure; for a dressed one changedRows finds no difference and the pixel count check fails.
    if (tryon::startBuild(b, r) != tryon::StartResult::Started)
        return {};
    while (tryon::continueBuild(b) == tryon::TickResult::Building) {
    }
    const raster::Colour* v = tryon::viewPicture(b, view);
    // The pixels are copied out before releaseBuild, so the result does not depend on the build's
    // memory.
    std::vector<raster::Colour> out(v, v + tryon::kViewWidth * tryon::kViewHeight);
    tryon::releaseBuild(b);
    return out;
}

// Mean row of the pixels that differ, and how many there are.
std::pair<double, int> changedRows(const std::vector<raster::Colour>& a, const std::vector<raster::Colour>& b)
{
    double sum = 0;
    int count = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) {
            // The picture is stored row by row, so the index divided by the width is the row,
            // counted from the top.
            sum += double(i / tryon::kViewWidth);
            ++count;
        }
    // Without a difference the mean is 0 by convention; look at the count before using it.
    return {count ? sum / count : 0, count};
}

TEST(AccessoryArt, AWornAccessoryChangesTheFigureWhereItsBodyPartIs)
{
    struct Case {
        int view;
        std::vector<std::vector<int>> byPart; // accessories by body part, top of the body first
    };
    const Case cases[] = {
        {0, {{7, 13}, {15, 17}, {23, 24}, {30, 37}, {39, 41}, {47, 52}, {69}}},
        {1, {{2, 9}, {34, 38}, {47, 53}, {69}}},
    };
    for (int character : {1, 4})
        for (const Case& c : cases) {
            const std::vector<raster::Colour> bare = figure(character, c.view, 0);
            ASSERT_FALSE(bare.empty());
            // Starts below row 0, so the first body part passes the order check whatever its rows
            // are.
            double previousHighest = -1;
            for (const std::vector<int>& part : c.byPart) {
                double lowest = 1e9, highest = -1;
                for (int n : part) {
                    auto [row, count] = changedRows(bare, figure(character, c.view, n));
                    EXPECT_GT(count, 60) << "character " << character << " view " << c.view << " accessory " << n;
                    lowest = std::min(lowest, row);
                    highest = std::max(highest, row);
                }
                // Rows grow downwards. If the hats change rows averaging 40 and 55, each accessory
                // of the next part must average more than 55; the order within one part is free.
                EXPECT_GT(lowest, previousHighest)
                    << "character " << character << " view " << c.view << ": accessory " << part.front()
                    << " sits above the body part before it";
                previousHighest = highest;
            }
        }
}

} // namespace
