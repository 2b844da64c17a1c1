// The garment editor's two layouts and their run-time icons: every command of both
// stages is a button the player can reach, the menus open without covering each
// other, the item values follow the categories, the icon faces have places of their
// own on the button-face surface, and the icons are really drawn, distinct and kept
// inside their cards.
#include "program/program.h"
#include "base/string_table.h"
#include "editor/editor_icons.h"
#include "program_fixture.h"
#include "raster/surfaces.h"
#include "ui/layout.h"
#include "ui/submenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

constexpr raster::Colour kUntouched = raster::rgb(1, 2, 3);

struct EditorLayoutTest : programtest::ProgramTest {
    EditorLayoutTest() : ProgramTest({.host = false, .running = false}) {}
    void load(int layout)
    {
        ui::loadLayout(p, layout);
        ASSERT_EQ(p.ui.layoutNumber, layout);
    }
    const ui::Button& button(int b) const { return p.ui.buttons[b]; }
};

// The face rectangle a button takes from the button-face surface (empty for others).
raster::Rect runtimeFace(const ui::Button& b)
{
    if (b.kind < 5 || b.kind > 10)
        return {};
    int h = 12 * b.height - 12;
    return {b.faceX, b.faceY, (b.kind == 7 || b.kind == 10) ? h : 12 * b.width - 12, h};
}

bool overlaps(raster::Rect a, raster::Rect b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

raster::Rect cellsOf(const ui::Button& b) { return {b.column, b.row, b.width, b.height}; }

// Buttons the player can reach: shown ones outside menus, then those of every menu a
// reachable button opens.
std::set<int> reachable(const ui::WidgetState& ui)
{
    std::set<int> found;
    for (bool grew = true; grew;) {
        grew = false;
        for (int b = 1; b <= ui.buttonCount; ++b) {
            const ui::Button& button = ui.buttons[b];
            if (found.count(b) != 0 || button.hidden != 0)
                continue;
            bool opened = button.menuPath == 0;
            for (int o : found)
                opened = opened || ui.buttons[o].submenu == button.menuPath;
            if (opened) {
                found.insert(b);
                grew = true;
            }
        }
    }
    return found;
}

struct StageCase {
    int layout;  // 3 drawing stage, 4 materials stage
    int buttons; // its command numbers run 1..buttons
};
constexpr StageCase kStages[] = {{3, 214}, {4, 28}};

TEST_F(EditorLayoutTest, EveryCommandIsAButtonThePlayerCanReach)
{
    for (const StageCase& c : kStages) {
        SCOPED_TRACE("layout " + std::to_string(c.layout));
        load(c.layout);
        ASSERT_EQ(p.ui.buttonCount, c.buttons);
        std::set<int> found = reachable(p.ui);
        for (int b = 1; b <= c.buttons; ++b)
            EXPECT_EQ(found.count(b), 1u) << "button " << b << " cannot be reached";
    }
}

// Outside menus, buttons stand only in the bands above and below the views.
TEST_F(EditorLayoutTest, ButtonsOutsideMenusLeaveTheViewsFree)
{
    for (const StageCase& c : kStages) {
        load(c.layout);
        for (int b = 1; b <= c.buttons; ++b) {
            const ui::Button& x = button(b);
            if (x.menuPath == 0) {
                EXPECT_TRUE(x.row + x.height <= 4 || x.row >= 62)
                    << "layout " << c.layout << " button " << b << " stands on the views";
            }
        }
    }
}

// Opening a menu (and the menus above it) puts every button of the open levels on the
// grid, none over another.
void expectOpenLevelsApart(Program& p, const std::vector<int>& openers, const std::string& what)
{
    ui::closeAllSubmenus(p);
    for (int o : openers)
        ui::openSubmenu(p, o);
    std::vector<int> shown;
    for (int b = 1; b <= p.ui.buttonCount; ++b)
        if (ui::isAvailable(p.ui, b))
            shown.push_back(b);
    for (int b : shown) {
        const ui::Button& x = p.ui.buttons[b];
        EXPECT_TRUE(x.column >= 0 && x.row >= 0 && x.column + x.width <= ui::kGridColumns &&
                    x.row + x.height <= ui::kGridRows)
            << what << ": button " << b << " leaves the grid";
        for (int o : shown)
            if (o > b) {
                EXPECT_FALSE(overlaps(cellsOf(x), cellsOf(p.ui.buttons[o])))
                    << what << ": buttons " << b << " and " << o << " overlap";
            }
    }
}

TEST_F(EditorLayoutTest, MenusOpenBesideTheirParentsWithoutCoveringEachOther)
{
    load(3);
    expectOpenLevelsApart(p, {}, "closed");
    for (int b = 1; b <= p.ui.buttonCount; ++b) {
        const ui::Button& x = button(b);
        if (x.submenu == 0)
            continue;
        std::vector<int> chain{b};
        if (x.menuPath != 0)
            for (int o = 1; o <= p.ui.buttonCount; ++o)
                if (button(o).submenu == x.menuPath && button(o).menuPath == 0)
                    chain.insert(chain.begin(), o);
        expectOpenLevelsApart(p, chain, "layout 3 menu of " + std::to_string(b));
    }
    load(4);
    for (int slot = 1; slot <= 10; ++slot) {
        expectOpenLevelsApart(p, {slot}, "layout 4 slot " + std::to_string(slot));
        EXPECT_EQ(button(25).column, button(slot).column) << "the slot menu opens under slot " << slot;
    }
    expectOpenLevelsApart(p, {16}, "layout 4 fill menu");
}

// One family of the drawing stage's menus: categories, then their items.
struct Family {
    const char* name;                               // for the messages
    int firstCategory, categories, firstItem, items; // button numbers and counts
};
constexpr Family kFamilies[] = {
    {"decorations", 29, 7, 36, 80},
    {"shapes", 116, 3, 119, 60},
    {"patterns", 179, 6, 185, 30},
};

TEST_F(EditorLayoutTest, ItemValuesFollowTheirCategories)
{
    load(3);
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        int item = 0;
        for (int c = 0; c < f.categories; ++c) {
            const ui::Button& category = button(f.firstCategory + c);
            ASSERT_NE(category.submenu, 0) << "category " << c << " opens nothing";
            EXPECT_EQ(category.itemValue, item) << "category " << c << " does not hold its first item";
            int position = 0;
            while (item < f.items && button(f.firstItem + item).menuPath == category.submenu) {
                EXPECT_EQ(button(f.firstItem + item).itemValue, 100 * c + position) << "item " << item;
                ++item;
                ++position;
            }
            EXPECT_GT(position, 0) << "category " << c << " is empty";
        }
        EXPECT_EQ(item, f.items) << "items after the last category's run";
    }
    // A pattern category is one figure in its five sizes.
    for (int e = 0; e < 30; ++e)
        EXPECT_EQ(button(185 + e).itemValue, 100 * (e / 5) + e % 5) << "pattern " << e;
}

TEST_F(EditorLayoutTest, RunTimeFacesHavePlacesOfTheirOwn)
{
    std::vector<std::pair<std::string, raster::Rect>> faces;
    for (const StageCase& c : kStages) {
        load(c.layout);
        for (int b = 1; b <= c.buttons; ++b) {
            raster::Rect r = runtimeFace(button(b));
            if (r.width == 0)
                continue;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= 1024 && r.y + r.height <= 768)
                << "layout " << c.layout << " button " << b;
            faces.push_back({std::to_string(c.layout) + "/" + std::to_string(b), r});
        }
    }
    for (std::size_t i = 0; i < faces.size(); ++i)
        for (std::size_t j = i + 1; j < faces.size(); ++j)
            EXPECT_FALSE(overlaps(faces[i].second, faces[j].second))
                << faces[i].first << " and " << faces[j].first << " share face pixels";
}

// The icon pixels of a button's face, row by row.
std::vector<raster::Colour> facePixels(const Program& p, int b)
{
    raster::Rect r = runtimeFace(p.ui.buttons[b]);
    std::vector<raster::Colour> out;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            out.push_back(raster::readPixel(p.surfaces.faces, x, y));
    return out;
}

int luma(raster::Colour c) { return (2 * raster::red(c) + 5 * raster::green(c) + raster::blue(c)) / 8; }

TEST_F(EditorLayoutTest, IconsAreInkedInsideTheirCardsAndTellTheItemsApart)
{
    load(3);
    raster::fillRect(p.surfaces.faces, 0, 0, 1024, 768, kUntouched);
    editor::drawEditorIcons(p);
    std::vector<std::vector<raster::Colour>> decorations;
    int icons = 0;
    for (int b = 1; b <= p.ui.buttonCount; ++b) {
        editor::IconSubject s = editor::iconSubject(p, b);
        if (s.kind == editor::IconKind::None)
            continue;
        ++icons;
        raster::Rect r = runtimeFace(button(b));
        std::vector<raster::Colour> px = facePixels(p, b);
        int dark = 0;
        for (raster::Colour c : px)
            dark += luma(c) < 140 ? 1 : 0;
        EXPECT_GE(dark, 6) << "button " << b << " has no ink";
        // The two outer rings stay card: light, never ink.
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                bool ring = x < 2 || y < 2 || x >= r.width - 2 || y >= r.height - 2;
                raster::Colour c = px[std::size_t(y * r.width + x)];
                EXPECT_NE(c, kUntouched) << "button " << b << " face not drawn at " << x << "," << y;
                if (ring) {
                    EXPECT_GT(luma(c), 200) << "button " << b << " inks its card edge at " << x << "," << y;
                }
            }
        if (b >= 36 && b <= 115)
            decorations.push_back(px);
    }
    EXPECT_EQ(icons, 184); // 10 tools, 4 editing tools, 170 items
    ASSERT_EQ(decorations.size(), 80u);
    for (std::size_t i = 0; i < decorations.size(); ++i)
        for (std::size_t j = i + 1; j < decorations.size(); ++j)
            EXPECT_NE(decorations[i], decorations[j]) << "decorations " << i << " and " << j << " look alike";
    // Nothing outside the faces was touched.
    std::vector<raster::Rect> faces;
    for (int b = 1; b <= p.ui.buttonCount; ++b)
        if (editor::iconSubject(p, b).kind != editor::IconKind::None)
            faces.push_back(runtimeFace(button(b)));
    long stray = 0;
    for (int y = 0; y < 768; y += 2)
        for (int x = 0; x < 1024; x += 2) {
            bool inFace = false;
            for (const raster::Rect& r : faces)
                inFace = inFace || overlaps(r, {x, y, 1, 1});
            stray += !inFace && raster::readPixel(p.surfaces.faces, x, y) != kUntouched ? 1 : 0;
        }
    EXPECT_EQ(stray, 0);
}

TEST_F(EditorLayoutTest, EachShapeAndPatternIconIsItsOwn)
{
    load(3);
    editor::drawEditorIcons(p);
    for (const Family& f : {kFamilies[1], kFamilies[2]}) {
        std::vector<std::vector<raster::Colour>> seen;
        for (int k = 0; k < f.items; ++k)
            seen.push_back(facePixels(p, f.firstItem + k));
        for (std::size_t i = 0; i < seen.size(); ++i)
            for (std::size_t j = i + 1; j < seen.size(); ++j)
                EXPECT_NE(seen[i], seen[j]) << f.name << " " << i << " and " << j << " look alike";
    }
}

TEST_F(EditorLayoutTest, AToolButtonCanShowAnotherButtonsIcon)
{
    load(3);
    editor::drawEditorIcons(p);
    // The editing tool shows the eraser until the screen draws the last choice on it.
    EXPECT_EQ(facePixels(p, 10), facePixels(p, 27));
    editor::drawToolIcon(p, 10, 25);
    EXPECT_EQ(facePixels(p, 10), facePixels(p, 25));
    editor::drawToolIcon(p, 7, 36 + 45);
    EXPECT_EQ(facePixels(p, 7), facePixels(p, 36 + 45));
}

// The materials stage's slot faces belong to the screen's swatches.
TEST_F(EditorLayoutTest, TheMaterialsStageKeepsItsSwatches)
{
    load(4);
    raster::fillRect(p.surfaces.faces, 0, 0, 1024, 768, kUntouched);
    editor::drawEditorIcons(p);
    for (int b = 1; b <= 10; ++b) {
        EXPECT_EQ(editor::iconSubject(p, b).kind, editor::IconKind::None);
        for (raster::Colour c : facePixels(p, b))
            ASSERT_EQ(c, kUntouched) << "slot " << b;
    }
}

} // namespace
