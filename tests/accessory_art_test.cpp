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

const std::filesystem::path kData = QX_DATA_DIR;
constexpr int kAccessories = 70;
constexpr int kPreview = 344;

const std::map<int, std::string>& strings()
{
    static const std::map<int, std::string> table = [] {
        std::map<int, std::string> t;
        std::ifstream in(kData / "strings.txt");
        std::string line;
        while (std::getline(in, line))
            if (std::size_t tab = line.find('\t'); tab != std::string::npos)
                t[std::stoi(line.substr(0, tab))] = line.substr(tab + 1);
        return t;
    }();
    return table;
}

std::string text(int n)
{
    auto it = strings().find(n);
    return it == strings().end() ? std::string() : it->second;
}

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
constexpr PartRange kParts[] = {{1, 14}, {15, 22}, {23, 28}, {29, 38}, {39, 46}, {47, 54}, {55, 70}};

struct Piece {
    int x, y, w, h, sx, sy;
};

struct Preview {
    int pass = -1;
    std::vector<Piece> pieces;
};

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
        if (v.size() != 6)
            return Preview{};
        p.pieces.push_back({v[0], v[1], v[2], v[3], v[4], v[5]});
    }
    return p;
}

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
    const ui::parts::Region s = ui::parts::kAccessoryStrip;
    const int bx = s.x - ui::parts::kBase2Offset + x, by = s.y + y;
    return base2().pixels[std::size_t(by) * std::size_t(base2().width) + std::size_t(bx)];
}

constexpr raster::Colour kKey = raster::rgb(0, 0, 255);

TEST(AccessoryArt, EveryAccessoryHasACategoryAndAThemedGroupListsItsOwnBodyParts)
{
    const std::string letters = text(41);
    ASSERT_EQ(letters.size(), std::size_t(kAccessories));
    for (char c : letters)
        EXPECT_TRUE(c >= 'A' && c <= 'K') << c;
    EXPECT_EQ(std::set<char>(letters.begin(), letters.end()).size(), 11u) << "every category holds an accessory";
    for (int g = 1; g <= 7; ++g) {
        EXPECT_FALSE(text(1389 + g).empty()) << "caption of group " << g;
        std::vector<int> list = numbers(text(270 + g), ',');
        ASSERT_EQ(list.size(), 21u) << "group " << g;
        std::set<int> seen;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] == 0)
                continue;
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
            EXPECT_FALSE(c.sx < ix + icon.width && c.sy + c.h > iy) << "accessory " << n << " reads the icon";
            for (int y = c.sy; y < c.sy + c.h; ++y)
                for (int x = c.sx; x < c.sx + c.w; ++x) {
                    drawn += stripPixel(x, y) != kKey;
                    named[std::size_t(y * strip.width + x)] = 1;
                }
        }
        EXPECT_GE(drawn, 20) << "accessory " << n << " shows almost nothing";
    }
    // Whatever the pieces leave out of the strip stays transparent.
    for (int y = 0; y < icon.y - strip.y; ++y)
        for (int x = 0; x < strip.width; ++x)
            if (!named[std::size_t(y * strip.width + x)])
                ASSERT_EQ(stripPixel(x, y), kKey) << x << "," << y;
}

} // namespace
