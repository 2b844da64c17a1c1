// Every caption of every generated layout fits its button at the caption font, so
// that none is shortened with "...": the fixed captions, the labels filled from the
// items of their submenu, and the captions the screens fill with names of their own.
#include "program_fixture.h"

#include "base/string_table.h"
#include "ui/button_look.h"
#include "ui/layout.h"
#include "ui/layout_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

struct Caption {
    std::string text;
    int kind = 0, width = 0, height = 0, submenu = 0, menu = 0;
};

// The buttons of generated layout n (empty when there is none), with their captions.
std::vector<Caption> captionsOf(const base::StringTable& strings, int n)
{
    char name[16];
    std::snprintf(name, sizeof name, "tm%02d.dat", n);
    std::ifstream in(std::filesystem::path(QX_DATA_DIR) / name, std::ios::binary);
    std::vector<Caption> out;
    if (!in)
        return out;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    for (const ui::LayoutItem& item : ui::readLayoutFile(bytes.str()).layout.lines) {
        if (item.button == 0)
            continue;
        out.resize(std::size_t(item.button));
        Caption& c = out.back();
        c.kind = int(item.field[0]);
        c.width = int(item.field[3]);
        c.height = int(item.field[4]);
        if (item.field[5] != 0)
            c.text = base::text(strings, ui::kCaptionBase + int(item.field[5]));
        c.submenu = int(item.field[14]);
        c.menu = int(item.field[15]);
    }
    return out;
}

std::string filled(const std::string& caption, const std::string& with)
{
    std::string s = caption;
    if (std::size_t at = s.find('@'); at != std::string::npos)
        s.replace(at, 1, with);
    return s;
}

// Each caption is placed on its button as the game draws it (the button's face, its
// key label's badge, the caption font), with the text the screen would show.
struct CaptionFit : programtest::ProgramTest {
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (!openFonts())
            GTEST_SKIP() << "no Japanese font installed";
        strings = &p.strings;
    }

    // The buttons of layout n as the game loads them, with their captions.
    std::vector<Caption> load(int n)
    {
        std::vector<Caption> buttons = captionsOf(*strings, n);
        if (!buttons.empty())
            ui::loadLayout(p, n);
        return buttons;
    }

    // Reports the caption when the game would shorten it on its button.
    void expectFits(int layout, int button, const std::string& text)
    {
        ui::Button b = p.ui.buttons[button];
        b.displayText = text;
        ui::CaptionPlace place = ui::captionPlace(p, b, false);
        EXPECT_EQ(place.text, text) << "layout " << layout << " button " << button << " is shortened to \""
                                    << place.text << "\" in " << place.caption.width << " pixels";
    }

    // Whether the game draws a caption on a button of that kind.
    static bool hasCaption(const Caption& c) { return ui::hasCentredCaption(c.kind) || ui::hasSquareFace(c.kind); }

    const base::StringTable* strings = nullptr;
};

TEST_F(CaptionFit, EveryCaptionOfEveryLayoutFitsItsButton)
{
    int layouts = 0, checked = 0;
    for (int n = 1; n <= 99; ++n) {
        std::vector<Caption> buttons = load(n);
        layouts += !buttons.empty();
        for (std::size_t b = 0; b < buttons.size(); ++b) {
            const Caption& c = buttons[b];
            if (c.text.empty() || !hasCaption(c))
                continue;
            if (c.text.find('@') == std::string::npos) {
                expectFits(n, int(b + 1), c.text);
                ++checked;
                continue;
            }
            // A label with a submenu shows the caption of the item chosen in it.
            if (c.submenu == 0)
                continue;
            for (const Caption& item : buttons)
                if (item.menu == c.submenu && !item.text.empty() && item.text.find('@') == std::string::npos) {
                    expectFits(n, int(b + 1), filled(c.text, item.text));
                    ++checked;
                }
        }
    }
    EXPECT_GE(layouts, 15);
    EXPECT_GT(checked, 500);
}

// Captions that screens fill with names of their own: the dressing room's move menu
// with the base garments, the editor's face commands with the face names.
TEST_F(CaptionFit, CaptionsTheScreensFillFitWithEveryName)
{
    struct Case {
        int layout;
        std::vector<int> buttons;
        int firstName, lastName;
    } cases[] = {
        {1, {43, 44, 45, 46}, 1111, 1122},
        {2, {43, 44, 45, 46}, 1111, 1122},
        {3, {22, 23}, 13, 14},
        {4, {22}, 13, 14},
    };
    for (const Case& k : cases) {
        std::vector<Caption> buttons = load(k.layout);
        for (int b : k.buttons) {
            ASSERT_LE(std::size_t(b), buttons.size()) << "layout " << k.layout;
            const Caption& c = buttons[std::size_t(b - 1)];
            ASSERT_NE(c.text.find('@'), std::string::npos) << "layout " << k.layout << " button " << b;
            for (int s = k.firstName; s <= k.lastName; ++s)
                expectFits(k.layout, b, filled(c.text, base::text(*strings, s)));
        }
    }
}

} // namespace
