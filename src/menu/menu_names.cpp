// Screen 16, the name change: the protagonist's surname and given name in two text
// fields, a reset to the default names, and the accept rule that fills an empty part
// from the other one.
#include "menu/menu_entries.h"

#include "base/utf8.h"
#include "menu/menu_screens.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "raster/surfaces.h"
#include "ui/layout.h"
#include "ui/message_box.h"

namespace menu {

namespace {

constexpr int kLayout = 27;
constexpr int kTitle = 1701, kTitleY = 276; // "主人公の名前"
constexpr int kSurnameLabel = 1702, kGivenNameLabel = 1703; // "姓", "名", left of their fields
constexpr int kSurnameField = 1, kGivenField = 2;
constexpr int kDefaults = 3, kAccept = 4, kCancel = 5;
constexpr int kDefaultsAnswer = 9;   // Yes to the question of button 3
constexpr int kDefaultsQuestion = 25; // 325 "名前を初期化します。"
constexpr int kNoNameRequest = 47;    // 447
constexpr int kDefaultSurname = 2, kDefaultGivenName = 3;
// Each part keeps at most half a name line, so that the full name always fits whole.
constexpr std::size_t kPartBytes = app::kMaxNameBytes / 2;

// Blanks at either end of a part: ASCII space and TAB and the ideographic space.
std::string_view trimBlanks(std::string_view s)
{
    auto blankAtFront = [&]() {
        if (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
            return std::size_t(1);
        return s.substr(0, 3) == "\xE3\x80\x80" ? std::size_t(3) : std::size_t(0);
    };
    auto blankAtBack = [&]() {
        if (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
            return std::size_t(1);
        return s.size() >= 3 && s.substr(s.size() - 3) == "\xE3\x80\x80" ? std::size_t(3) : std::size_t(0);
    };
    for (std::size_t n; (n = blankAtFront()) != 0;)
        s.remove_prefix(n);
    for (std::size_t n; (n = blankAtBack()) != 0;)
        s.remove_suffix(n);
    return s;
}

// A part as it is stored: one clean line, cut at a code-point boundary.
std::string cleanPart(std::string_view text)
{
    std::string s = app::cleanName(trimBlanks(text));
    if (s.size() > kPartBytes)
        s.resize(base::utf8Boundary(s, kPartBytes));
    return std::string(trimBlanks(s));
}

std::string fieldText(const Program& p, int field) { return cleanPart(ui::extraText(p, field)); }

void refresh(Program& p)
{
    ui::enableButton(p, kAccept, !fieldText(p, kSurnameField).empty() || !fieldText(p, kGivenField).empty());
    ui::rebuildHitGrid(p, false);
}

void start(Program& p, int)
{
    loadMenuLayout(p, kLayout);
    drawMenuTitle(p, kTitle, kTitleY);
    for (int b : {kSurnameField, kGivenField}) {
        const ui::Button& field = p.ui.buttons[b];
        drawMenuText(p, b == kSurnameField ? kSurnameLabel : kGivenNameLabel, raster::cellX(field.column) - 8,
                     raster::cellY(field.row) + 6 * field.height, 6);
    }
    const app::Settings& s = p.settings;
    ui::setExtraText(p, kSurnameField, s.surname);
    ui::setExtraText(p, kGivenField, s.givenName != s.surname ? s.givenName : std::string());
    refresh(p);
}

void accept(Program& p)
{
    Names names;
    if (!acceptNames(ui::extraText(p, kSurnameField), ui::extraText(p, kGivenField), names)) {
        program::postMessage(p, kNoNameRequest);
        return;
    }
    app::Settings& s = p.settings;
    s.surname = names.surname;
    s.givenName = names.givenName;
    s.fullName = names.fullName;
    program::goToScreen(p, program::kScreenOptions);
}

void command(Program& p, int button)
{
    switch (button) {
    case kSurnameField:
    case kGivenField: refresh(p); break;
    case kDefaults: ui::showQuestion(p, 0, 0, kDefaultsQuestion, kDefaultsAnswer, 0, 1); break;
    case kAccept: accept(p); break;
    case kCancel: program::goToScreen(p, program::kScreenOptions); break;
    case kDefaultsAnswer:
        ui::setExtraText(p, kSurnameField, base::text(p.strings, kDefaultSurname));
        ui::setExtraText(p, kGivenField, base::text(p.strings, kDefaultGivenName));
        refresh(p);
        break;
    default: break;
    }
}

} // namespace

bool acceptNames(std::string_view surnameField, std::string_view givenField, Names& out)
{
    std::string s = cleanPart(surnameField);
    std::string g = cleanPart(givenField);
    if (s.empty() && g.empty())
        return false;
    out.surname = !s.empty() ? s : g;
    out.givenName = !g.empty() ? g : s;
    out.fullName = out.surname != out.givenName ? out.surname + out.givenName : out.surname;
    return true;
}

void registerNameChange(program::ScreenTable& t)
{
    t.screens[program::kScreenNames] = {.start = start, .command = command};
}

} // namespace menu
