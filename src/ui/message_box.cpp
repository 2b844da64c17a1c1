// The message box: formatting its text, the answer buttons (records 1021..1023),
// mouse and key answers, and drawing it over the screen.
#include "ui/message_box.h"

#include "platform/virtual_keys.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "raster/colour.h"
#include "raster/overlay_panel.h"
#include "ui/button_kinds.h"
#include "ui/button_look.h"
#include "ui/layout.h"
#include "ui/widget_layer.h"

#include <algorithm>

namespace ui {

namespace {

// Runs a message box whose whole state lives in the widget state and the shell. The show functions
// build the text and the answer codes and pass them to openBox, which fills the answer button
// records and marks the box open. The pointer and key handlers work on those records, and an
// answer given either way ends in chooseAnswer, which acts on the stored code and closes the box.
// Drawing works out the panel anew from the stored text on each call. Answers count from 1, left
// to right, while their button records count downwards.
constexpr int kNoticeTexts = 300;
constexpr int kErrorTexts = 400;
constexpr int kReportFaultText = 37;
constexpr int kOkText = 1002, kCancelText = 1005, kYesText = 1008, kNoText = 1009;

using namespace platform::keys;

// The answer buttons: row 34, 8 x 4 cells.
constexpr int kAnswerRow = 34, kAnswerWidth = 8, kAnswerHeight = 4;

// The panel: column 22, row 24, 40 x 16 cells; lines centred on row 30 - n + 2k.
constexpr int kPanelRow = 24, kPanelWidth = 40, kPanelHeight = 16; // at column 22 when 40 wide
// Error boxes stand on a deep rose panel of their own, whatever the theme.
constexpr raster::Colour kErrorPanel = raster::rgb(178, 52, 82);
constexpr int kTextFont = 3;
constexpr int kLineStep = 24;
constexpr int kFittingLines = 5;   // more would run into the answer buttons
constexpr int kLowestLineY = 384;  // row 32, just above the answers

// Column is in grid cells and caption is a string number. keyMessageBox has its own key cases and
// doesn't read shortcut, so a new shortcut needs a case there too.
struct Answer {
    int caption;
    int column;
    int shortcut;
};

// Box types 1 (notice) and 4 (error) both have a single answer.
int answerCount(const WidgetState& ui) { return ui.boxType == 3 ? 3 : ui.boxType == 2 ? 2 : 1; }

int answerButton(int i) { return kFirstAnswerButton + 1 - i; }

// The answer (1..3) under a point, or 0.
int hitAnswer(const WidgetState& ui, int x, int y)
{
    for (int i = 1; i <= answerCount(ui); ++i) {
        const Button& b = ui.buttons[answerButton(i)];
        // Cells are compared 8 pixels to the right: an answer at column 38, 8 cells wide, covers
        // 456 to 551 in cell pixels, so x from 464 to 559 hits it.
        int gx = x - 8;
        if (b.column * 12 <= gx && gx < (b.column + b.width) * 12 && b.row * 12 <= y &&
            y < (b.row + b.height) * 12)
            return i;
    }
    return 0;
}

// The answer under the pointer, as hitAnswer; over an answer the pointer takes over
// from the keyboard, whose cursor is hidden.
int pointedAnswer(WidgetState& ui, int x, int y)
{
    int i = hitAnswer(ui, x, y);
    // Off the answers the keyboard cursor stays as it was, so a stray pointer movement doesn't
    // hide it.
    if (i != 0)
        ui.keyboardShown = false;
    return i;
}

void openBox(Program& p, int textNumber, const std::string& text, int type, const Answer* answers, int count,
             const int* codes, int selection)
{
    WidgetState& ui = p.ui;
    ui.messageText = text;
    ui.boxType = std::int16_t(type);
    for (int i = 1; i <= 3; ++i) {
        Button& b = ui.buttons[answerButton(i)];
        // All three records are cleared, also those this box doesn't use, so nothing remains of an
        // earlier box with more answers.
        b = Button{};
        if (i > count) {
            ui.answerCodes[i - 1] = 0;
            continue;
        }
        // A text button on the plain face at (0, 0), so that the answer's caption shows.
        b.kind = kButtonPartsCaption;
        b.column = b.homeColumn = std::int16_t(answers[i - 1].column);
        b.row = b.homeRow = kAnswerRow;
        b.width = kAnswerWidth;
        b.height = kAnswerHeight;
        b.shortcutKey = std::int16_t(answers[i - 1].shortcut);
        b.caption = b.displayText = base::text(p.strings, answers[i - 1].caption);
        // Codes are kept in 16 bits, so a caller's code must fit that range to come back
        // unchanged.
        ui.answerCodes[i - 1] = std::int16_t(codes[i - 1]);
    }
    // The keyboard always starts on an existing answer: with two answers, 0 becomes 1 and 3
    // becomes 2.
    ui.selection = std::int16_t(std::clamp(selection, 1, count));
    ui.keyboardShown = false;
    ui.hover = ui.pressed = 0;
    ui.repeatCountdown = 0;
    p.shell.messageBoxState = 1;
    p.shell.lastMessage = textNumber;
    base::traceEvent(p.trace, "message", textNumber);
    program::setRepaint(p, app::kRepaint);
}

// i must be 1..3, as it indexes answerCodes directly. A code of 0 just closes the box.
void chooseAnswer(Program& p, int i)
{
    WidgetState& ui = p.ui;
    int code = ui.answerCodes[i - 1];
    if (code == kAnswerEndsProgram)
        program::setRepaint(p, app::kEndProgram);
    else if (code != 0)
        program::postCommand(p, program::kCommandButton, code);
    p.shell.messageBoxState = 0;
    ui.boxType = 0;
    ui.hover = ui.pressed = 0;
    ui.keyboardShown = false;
    ui.keyboardMode = false;
    program::setRepaint(p, app::kRepaint);
}

} // namespace

// Fills at most two '@' marks from left to right: "@ of @" with 3 and 12 gives "3 of 12". A value
// without a mark is dropped, and a third mark stays in the text.
std::string formatMessage(const std::string& text, int a, int b)
{
    std::string out = text;
    std::size_t from = 0;
    for (int v : {a, b}) {
        std::size_t at = out.find('@', from);
        if (at == std::string::npos)
            break;
        std::string n = std::to_string(v);
        out.replace(at, 1, n);
        from = at + n.size();
    }
    return out;
}

std::vector<std::string> splitMessageLines(const std::string& text)
{
    // Starting with one line means empty text still yields a line, so the drawing code never sees
    // a count of 0. A closing ';' adds an empty last line.
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == ';')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

namespace {

// The message's text with the reason, when there is one, as its last line.
std::string withReason(Program& p, std::string text, int reasonText)
{
    // A reason whose string is empty adds nothing, which avoids a blank last line.
    if (reasonText != 0 && !base::text(p.strings, reasonText).empty())
        text += ";" + base::text(p.strings, reasonText);
    return text;
}

} // namespace

void showNotice(Program& p, int k, int answerCode, int reasonText)
{
    static constexpr Answer kAnswers[] = {{kOkText, 38, kVkReturn}};
    int codes[3] = {answerCode, 0, 0};
    openBox(p, kNoticeTexts + k, withReason(p, base::text(p.strings, kNoticeTexts + k), reasonText), 1, kAnswers, 1,
            codes, 1);
}

// The values a and b go into the text, while yesCode and noCode are what the answers later
// deliver. Escape counts as No here, being the last answer.
void showQuestion(Program& p, int a, int b, int k, int yesCode, int noCode, int selection)
{
    static constexpr Answer kAnswers[] = {{kYesText, 33, kVkY}, {kNoText, 44, kVkN}};
    int codes[3] = {yesCode, noCode, 0};
    openBox(p, kNoticeTexts + k, formatMessage(base::text(p.strings, kNoticeTexts + k), a, b), 2, kAnswers, 2,
            codes, selection);
}

void showThreeWay(Program& p, int k, int yesCode, int noCode, int selection)
{
    static constexpr Answer kAnswers[] = {
        {kYesText, 28, kVkY}, {kNoText, 38, kVkN}, {kCancelText, 48, kVkEscape}};
    // Cancel has code 0, so it closes the box without posting a command.
    int codes[3] = {yesCode, noCode, 0};
    openBox(p, kNoticeTexts + k, base::text(p.strings, kNoticeTexts + k), 3, kAnswers, 3, codes, selection);
}

void showErrorBox(Program& p, int a, int b, int k, int answerCode)
{
    static constexpr Answer kAnswers[] = {{kOkText, 38, kVkReturn}};
    std::string text = formatMessage(base::text(p.strings, kErrorTexts + k), a, b);
    // A leading '!' is a marker and isn't shown. The extra string is joined on without a ';', so
    // any line break must come from the strings themselves.
    if (!text.empty() && text[0] == '!')
        text = text.substr(1) + base::text(p.strings, kReportFaultText);
    int codes[3] = {answerCode, 0, 0};
    openBox(p, kErrorTexts + k, text, 4, kAnswers, 1, codes, 1);
}

// Unlike showErrorBox, this fills in no '@' marks and gives a leading '!' no special treatment.
void showErrorBoxWithReason(Program& p, int k, int reasonText, int answerCode)
{
    static constexpr Answer kAnswers[] = {{kOkText, 38, kVkReturn}};
    std::string text = withReason(p, base::text(p.strings, kErrorTexts + k), reasonText);
    int codes[3] = {answerCode, 0, 0};
    openBox(p, kErrorTexts + k, text, 4, kAnswers, 1, codes, 1);
}

void showErrorBox(Program& p, int firstValue, int k, int answerCode)
{
    showErrorBox(p, firstValue, 0, k, answerCode);
}

void pressMessageBox(Program& p, int x, int y)
{
    WidgetState& ui = p.ui;
    int i = pointedAnswer(ui, x, y);
    // Pressing beside the answers stores 0, so the following release chooses nothing.
    ui.hover = ui.pressed = std::int16_t(i != 0 ? answerButton(i) : 0);
    program::setRepaint(p, app::kRepaint);
}

void moveMessageBox(Program& p, int x, int y)
{
    WidgetState& ui = p.ui;
    int i = pointedAnswer(ui, x, y);
    // While an answer is held down hover is 0, so dragging across the others doesn't light them
    // up.
    int hover = ui.pressed != 0 ? 0 : (i != 0 ? answerButton(i) : 0);
    if (hover != ui.hover) {
        ui.hover = std::int16_t(hover);
        program::setRepaint(p, app::kRepaint);
    }
}

void releaseMessageBox(Program& p, int x, int y)
{
    WidgetState& ui = p.ui;
    int i = pointedAnswer(ui, x, y);
    // An answer counts only when press and release fall on the same one; otherwise the press is
    // dropped and the box stays open.
    if (ui.pressed != 0 && i != 0 && ui.pressed == answerButton(i)) {
        chooseAnswer(p, i);
        return;
    }
    ui.pressed = 0;
    program::setRepaint(p, app::kRepaint);
}

void keyMessageBox(Program& p, int vk)
{
    WidgetState& ui = p.ui;
    int count = answerCount(ui);
    // The answers stand in one row, so up and down act as left and right. This comes before the
    // test below, so they also reveal the cursor.
    if (vk == kVkUp)
        vk = kVkLeft;
    if (vk == kVkDown)
        vk = kVkRight;
    // The first such key only shows the cursor, so Space can't confirm a selection the user hasn't
    // seen. Return isn't listed and answers at once.
    if (!ui.keyboardShown && (vk == kVkTab || vk == kVkLeft || vk == kVkRight || vk == kVkSpace)) {
        ui.keyboardShown = true;
        program::setRepaint(p, app::kRepaint);
        return;
    }
    switch (vk) {
    case kVkReturn:
    case kVkSpace: chooseAnswer(p, std::clamp<int>(ui.selection, 1, count)); break;
    // Escape takes the last answer: OK, No or Cancel, depending on the box.
    case kVkEscape: chooseAnswer(p, count); break;
    case kVkLeft:
        // The selection wraps at both ends; with a single answer it stays at 1.
        ui.selection = std::int16_t(ui.selection <= 1 ? count : ui.selection - 1);
        program::setRepaint(p, app::kRepaint);
        break;
    case kVkRight:
        ui.selection = std::int16_t(ui.selection >= count ? 1 : ui.selection + 1);
        program::setRepaint(p, app::kRepaint);
        break;
    case kVkY:
        // Only boxes with two or more answers have Yes first and No second.
        if (count >= 2)
            chooseAnswer(p, 1);
        break;
    case kVkN:
        if (count >= 2)
            chooseAnswer(p, 2);
        break;
    default: break;
    }
}

void drawMessageBox(Program& p)
{
    WidgetState& ui = p.ui;
    raster::Surfaces& s = p.surfaces;
    std::vector<std::string> lines = splitMessageLines(ui.messageText);
    int n = int(lines.size());
    // Up to five lines sit in the panel as laid out; longer texts (fault reports)
    // grow the panel upwards and end just above the answers.
    int step = kLineStep, firstY = 12 * (30 - n);
    int panelRow = kPanelRow;
    if (n > kFittingLines) {
        // Six lines keep the step of 24 and start at 384 - 120 = 264, with the panel from row 20.
        // Twenty-one lines close up to 360 / 20 = 18 and start at 24.
        step = std::min(kLineStep, (kLowestLineY - 24) / (n - 1));
        firstY = kLowestLineY - step * (n - 1);
        panelRow = std::max(0, (firstY - 24) / 12);
    }
    // A line wider than the panel widens it on both sides.
    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, raster::textWidth(p.fonts, kTextFont, line));
    // Adds 12 pixels on each side and rounds up to whole cells: a 500-pixel line needs 535 / 12 =
    // 44 cells.
    int panelWidth = std::clamp((widest + 24 + 11) / 12, kPanelWidth, kGridColumns);
    int panelColumn = (kGridColumns - panelWidth) / 2;
    // The screen steps back under a veil; the panel is opaque, so no button or caption
    // beneath competes with the text.
    bool error = ui.boxType == 4;
    raster::Colour panel = error ? kErrorPanel : ui.theme.panel;
    // The height makes up for a raised top, so the bottom edge stays at row 40, below the answers.
    raster::Rect box = {raster::cellX(panelColumn), raster::cellY(panelRow), panelWidth * kCellSize,
                        (kPanelRow + kPanelHeight - panelRow) * kCellSize};
    raster::drawVeil(s.back);
    raster::drawOverlayPanel(s, s.back, box, panel);
    raster::Colour ink = raster::readableOn(error ? raster::kLightInk : ui.theme.text, panel);
    for (int k = 0; k < n; ++k)
        raster::drawText(p.fonts, s.back, lines[std::size_t(k)], 512, firstY + step * k, 5, kTextFont, ink);
    int count = answerCount(ui);
    int highlighted = 0;
    // Record numbers fall as answers rise, so the last answer is the lower bound. A hover outside
    // this box's answers is ignored, and a valid one wins over the keyboard cursor.
    if (ui.hover >= answerButton(count) && ui.hover <= kFirstAnswerButton)
        highlighted = ui.hover;
    else if (ui.keyboardShown)
        highlighted = answerButton(std::clamp<int>(ui.selection, 1, count));
    for (int i = 1; i <= count; ++i)
        drawButton(p, answerButton(i), answerButton(i) == highlighted);
}

} // namespace ui
