// Help pages from "th01.dat": a page starts at a line "!NN" and runs to the next
// "!" line or the first empty line; shown centred on a panel until a key or release.
#include "base/data_lines.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "raster/colour.h"
#include "raster/overlay_panel.h"
#include "ui/message_box.h"
#include "ui/title.h"

#include <algorithm>
#include <cstdio>

namespace ui {

namespace {

constexpr const char* kHelpFile = "th01.dat";
constexpr int kHelpFont = 2;
constexpr int kLineHeight = 24;

} // namespace

// Only the line equal to the header starts a page: page 7 is looked up as "!07". The result says
// whether that header was found, so a page without text gives true with empty lines, and a missing
// page gives false with lines cleared.
bool readHelpPage(const std::string& fileText, int page, std::vector<std::string>& lines)
{
    char header[16];
    std::snprintf(header, sizeof header, "!%02d", page);
    lines.clear();
    base::LineReader in{fileText};
    bool found = false;
    for (base::DataLine line; base::nextLine(in, line);) {
        if (!found) {
            found = line.text == header;
            continue;
        }
        // An empty line ends the page, so a blank row inside one is written as "-", which is
        // stored as an empty string.
        if (line.text.empty() || line.text[0] == '!')
            break;
        if (int(lines.size()) < kHelpLineLimit)
            lines.push_back(line.text == "-" ? std::string() : std::string(line.text));
    }
    return found;
}

void showHelpPage(Program& p, int page)
{
    // The repaint is requested first, so it happens even when the file or the page can't be read;
    // the box state and the old lines then stay as they were.
    program::setRepaint(p, app::kRepaint);
    std::string text;
    if (!base::readTextFile(p.folders.data / kHelpFile, text))
        return;
    std::vector<std::string> lines;
    if (!readHelpPage(text, page, lines))
        return;
    p.ui.helpLines = std::move(lines);
    p.ui.hover = p.ui.pressed = 0;
    p.ui.repeatCountdown = 0;
    // State 2 is the help page: onKey and onRelease close it before they look at any button.
    p.shell.messageBoxState = 2;
}

void closeHelp(Program& p)
{
    p.shell.messageBoxState = 0;
    program::setRepaint(p, app::kRepaint);
}

void drawHelp(Program& p)
{
    raster::Surfaces& s = p.surfaces;
    const std::vector<std::string>& lines = p.ui.helpLines;
    int n = int(lines.size());
    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, raster::textWidth(p.fonts, kHelpFont, line));
    // The panel is kept on the grid: a full page of long lines fills the screen.
    int width = std::min(kGridColumns, (widest + 75) / 12);
    // Each line takes two 12-pixel rows and six more are left as air, so 10 lines give 105 / 4 =
    // 26 rows.
    int height = std::min(kGridRows, (8 * n + 25) / 4);
    int column = (kGridColumns - width) / 2, row = (kGridRows - height) / 2;
    raster::Colour panel = p.ui.theme.panel;
    raster::drawVeil(s.back);
    raster::drawOverlayPanel(s, s.back,
                             {raster::cellX(column), raster::cellY(row), width * kCellSize, height * kCellSize},
                             panel);
    raster::Colour ink = raster::readableOn(p.ui.theme.text, panel);
    int top = (768 - kLineHeight * n) / 2;
    int left = std::max(0, (1024 - widest) / 2);
    for (int k = 0; k < n; ++k) {
        if (k == 0)
            drawTitle(p, s.back, lines[0], 512, top + kLineHeight / 2);
        else
            raster::drawText(p.fonts, s.back, lines[std::size_t(k)], left, top + kLineHeight * k, 1,
                             kHelpFont, ink);
    }
}

} // namespace ui
