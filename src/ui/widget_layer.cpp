// The widget layer as the frame loop sees it. This file carries the message box of
// message requests: an error or notice with one OK answer, modal over the screen.
#include "ui/widget_layer.h"

#include "app/program.h"
#include "app/string_table.h"

#include <vector>

namespace ui {

namespace {

constexpr int kVkReturn = 13;
constexpr int kVkEscape = 27;
constexpr int kVkSpace = 32;
constexpr int kErrorTexts = 400;
constexpr int kReportFaultText = 37;

// The OK answer button of a one-answer box: column 38, row 34, 8 x 4 cells.
constexpr int kOkColumn = 38, kOkRow = 34, kOkWidth = 8, kOkHeight = 4;

bool hitsOk(int x, int y)
{
    int cx = x - 8;
    return cx >= kOkColumn * 12 && cx < (kOkColumn + kOkWidth) * 12 && y >= kOkRow * 12 &&
           y < (kOkRow + kOkHeight) * 12;
}

// Replaces the first two "@" with the numbers.
std::string fillPlaceholders(std::string text, int a, int b)
{
    int values[2] = {a, b};
    std::size_t from = 0;
    for (int v : values) {
        std::size_t at = text.find('@', from);
        if (at == std::string::npos)
            break;
        std::string n = std::to_string(v);
        text.replace(at, 1, n);
        from = at + n.size();
    }
    return text;
}

void chooseAnswer(Program& p, int i)
{
    int code = p.ui.answerCodes[i - 1];
    if (code != 0)
        app::postCommand(p, 1, code);
    p.shell.messageBoxState = 0;
    p.ui.boxType = 0;
    app::setRepaint(p, app::kRepaint);
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == ';')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

} // namespace

void showErrorBox(Program& p, int firstValue, int k, int answerCode)
{
    std::string text = fillPlaceholders(app::text(p.strings, kErrorTexts + k), firstValue, 0);
    if (!text.empty() && text[0] == '!')
        text = text.substr(1) + app::text(p.strings, kReportFaultText);
    p.ui.messageText = text;
    p.ui.boxType = 4;
    p.ui.answerCodes[0] = std::int16_t(answerCode);
    p.ui.answerCodes[1] = p.ui.answerCodes[2] = 0;
    p.ui.selection = 1;
    p.shell.messageBoxState = 1;
    p.shell.lastMessage = kErrorTexts + k;
    app::traceEvent(p.trace, "message", kErrorTexts + k);
    app::setRepaint(p, app::kRepaint);
}

bool onLeftPress(Program& p, int x, int y) { return p.shell.messageBoxState != 0; }
bool onRightPress(Program& p, int x, int y) { return p.shell.messageBoxState != 0; }
bool onDoubleClick(Program& p, int x, int y) { return p.shell.messageBoxState != 0; }
bool onMove(Program& p, int x, int y) { return p.shell.messageBoxState != 0; }

bool onRelease(Program& p, int x, int y, int button)
{
    if (p.shell.messageBoxState == 0)
        return false;
    if (button == 1 && hitsOk(x, y))
        chooseAnswer(p, 1);
    return true;
}

bool onWheel(Program& p, int direction) { return p.shell.messageBoxState != 0; }

void onKey(Program& p, int vk, int modifiers)
{
    if (p.shell.messageBoxState != 0 && (vk == kVkReturn || vk == kVkSpace || vk == kVkEscape))
        chooseAnswer(p, 1);
}

void onKeyUp(Program& p, int vk) {}
void onTextInput(Program& p, const std::string& text) {}
void onTextEditing(Program& p, const std::string& text, int cursor) {}
void showHideTextField(Program& p) {}
void advanceTimers(Program& p) {}
void cancelHintDelay(Program& p) {}
void continueMenuAction(Program& p) {}
void toggleAllButtons(Program& p) {}

void paintOverlays(Program& p)
{
    if (p.shell.messageBoxState != 1)
        return;
    raster::Surfaces& s = p.surfaces;
    raster::drawPanel(s, raster::rgb(255, 64, 64), s.back, 22, 24, 40, 16, 192, 96, true);
    std::vector<std::string> lines = splitLines(p.ui.messageText);
    int n = int(lines.size());
    for (int k = 0; k < n; ++k)
        raster::drawOutlinedText(p.fonts, s.back, lines[k], 512, 12 * (30 - n + 2 * k), 5, 3,
                                 raster::rgb(255, 248, 236), raster::rgb(0, 0, 0));
    int x = raster::cellX(kOkColumn), y = raster::cellY(kOkRow);
    raster::fillRect(s.back, x, y, kOkWidth * 12, kOkHeight * 12, raster::rgb(255, 236, 240));
    raster::frameRect(s.back, {x, y, kOkWidth * 12, kOkHeight * 12}, raster::rgb(120, 50, 90));
    raster::drawText(p.fonts, s.back, app::text(p.strings, 1002), x + kOkWidth * 6, y + kOkHeight * 6, 5, 1,
                     raster::rgb(90, 40, 80));
}

} // namespace ui
