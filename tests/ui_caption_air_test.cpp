// Captions and key labels of every button of every shipped layout, drawn as the game
// draws them: the caption's ink keeps at least 3 pixels of air to the frame and to the
// key label, in the plain and the highlighted look, and key labels read as the keys do.
#include "program_fixture.h"

#include "ui/button_kinds.h"
#include "ui/button_look.h"
#include "ui/layout.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

struct CaptionAirTest : programtest::ProgramTest {
    void SetUp() override
    {
        ProgramTest::SetUp();
        p.ui.theme.caption = raster::rgb(255, 255, 255); // caption ink: greys over the black picture
        p.ui.theme.text = raster::rgb(255, 255, 255);
        p.ui.theme.shortcut = raster::rgb(0, 0, 200);
    }
    std::vector<int> layouts() const
    {
        std::vector<int> out;
        for (const auto& e : std::filesystem::directory_iterator(p.folders.data)) {
            std::string name = e.path().filename().string();
            if (name.size() == 8 && name.rfind("tm", 0) == 0 && name.substr(4) == ".dat")
                out.push_back(std::stoi(name.substr(2, 2)));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1; // inclusive
    bool empty() const { return right < left; }
};

// Gap between two rectangles along the axis where they are apart (negative: overlap).
int gapBetween(const Box& a, const raster::Rect& b)
{
    int gx = std::max(b.x - a.right - 1, a.left - (b.x + b.width));
    int gy = std::max(b.y - a.bottom - 1, a.top - (b.y + b.height));
    return std::max(gx, gy);
}

TEST_F(CaptionAirTest, EveryCaptionKeepsAirToItsFrameAndKeyLabel)
{
    if (!openFonts())
        GTEST_SKIP() << "no interface fonts";
    std::vector<int> numbers = layouts();
    ASSERT_GE(numbers.size(), 10u);
    raster::Surface& back = p.surfaces.back;
    int checked = 0;
    for (int n : numbers) {
        ui::loadLayout(p, n);
        for (int b = 1; b <= p.ui.buttonCount; ++b) {
            ui::Button& button = p.ui.buttons[b];
            button.disabled = 0; // grey faces would look like ink
            raster::Rect at = ui::buttonRect(button);
            bool onScreen = at.x >= 0 && at.y >= 0 && at.x + at.width <= 1024 && at.y + at.height <= 768;
            if (button.kind == ui::kButtonValueControl || button.displayText.empty() || at.width <= 0 ||
                at.height <= 0 || !onScreen) // submenu members wait off the screen until opened
                continue;
            ui::CaptionPlace plain = ui::captionPlace(p, button, false);
            if (plain.text.empty())
                continue;
            for (bool highlighted : {false, true}) {
                SCOPED_TRACE("layout " + std::to_string(n) + " button " + std::to_string(b) +
                             (highlighted ? " highlighted" : "") + ": " + button.displayText);
                raster::fillRect(back, 0, 0, 1024, 768, raster::rgb(0, 0, 0));
                ui::drawButton(p, b, highlighted);
                // The caption's ink: the grey pixels (the key label is blue, the rest black).
                Box ink;
                raster::Rect r = ui::buttonRect(button);
                for (int y = std::max(0, r.y - 8); y < std::min(768, r.y + r.height + 8); ++y)
                    for (int x = std::max(0, r.x - 8); x < std::min(1024, r.x + r.width + 8); ++x) {
                        raster::Colour c = raster::readPixel(back, x, y);
                        if (c != 0 && raster::red(c) == raster::green(c) && raster::green(c) == raster::blue(c)) {
                            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                            ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
                        }
                    }
                ASSERT_FALSE(ink.empty());
                const raster::Rect& f = plain.face; // the plain frame's inner edge
                EXPECT_GE(ink.left - f.x, ui::kCaptionAir);
                EXPECT_GE(ink.top - f.y, ui::kCaptionAir);
                EXPECT_GE(f.x + f.width - 1 - ink.right, ui::kCaptionAir);
                EXPECT_GE(f.y + f.height - 1 - ink.bottom, ui::kCaptionAir);
                if (plain.keyChip.width > 0) {
                    EXPECT_GE(gapBetween(ink, plain.keyChip), ui::kCaptionAir);
                }
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 400);
}

TEST_F(CaptionAirTest, KeyLabelsReadAsTheKeysAreNamed)
{
    EXPECT_EQ(ui::keyName(13), "Enter");
    EXPECT_EQ(ui::keyName(27), "Esc");
    EXPECT_EQ(ui::keyName(112), "F1");
    EXPECT_EQ(ui::keyName(8), "Back");
    EXPECT_EQ(ui::keyName(33), "PgUp");
    EXPECT_EQ(ui::keyName(34), "PgDn");
    EXPECT_EQ(ui::keyName(46), "Del");
    EXPECT_EQ(ui::keyName('A'), "A");
    EXPECT_EQ(ui::keyName(200), "");
    // Every key label of the shipped layouts is one of the names players read.
    std::set<std::string> readable = {"Enter", "Esc", "Back", "Tab", "Space", "PgUp", "PgDn", "Ins", "Del",
                                      "<",     ">",   "←",    "↑",   "→",     "↓"};
    for (int f = 1; f <= 12; ++f)
        readable.insert("F" + std::to_string(f));
    for (char c = 'A'; c <= 'Z'; ++c)
        readable.insert(std::string(1, c));
    for (char c = '0'; c <= '9'; ++c)
        readable.insert(std::string(1, c));
    int labels = 0;
    for (int n : layouts()) {
        ui::loadLayout(p, n);
        for (int b = 1; b <= p.ui.buttonCount; ++b) {
            const ui::Button& button = p.ui.buttons[b];
            if (button.shortcutKey == 0 || button.width < 4)
                continue;
            std::string name = ui::keyName(button.shortcutKey);
            EXPECT_TRUE(readable.count(name)) << "layout " << n << " button " << b << ": \"" << name << "\"";
            ++labels;
        }
    }
    EXPECT_GT(labels, 20);
}

} // namespace
