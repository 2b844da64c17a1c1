// Loading a screen layout file, the hit grid built from its buttons, availability
// and focus validation, and the operations screens use to change their buttons.
#include "ui/layout.h"

#include "base/data_lines.h"
#include "base/field_parser.h"
#include "program/program.h"
#include "program/screen_protocol.h"
#include "raster/picture.h"
#include "raster/wallpaper_layer.h"
#include "ui/button_kinds.h"
#include "ui/layout_file.h"
#include "ui/title.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace ui {

namespace {

// Turns a numbered layout file into drawn decoration and a table of buttons, then answers which
// button lies under a point and which may hold the focus. loadLayout reads the file, fills
// p.ui.buttons from index 1, clears the interaction state and builds the hit grid that gridAt
// looks up. Screens then change buttons through setters that ignore a number that is no button.
// Changes to disabled or hidden only mark the grid stale, so the grid and the focus catch up at
// the next rebuildHitGrid.
constexpr int kPanelStrength = 160;

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
std::int16_t toInt16(long v) { return std::int16_t(std::clamp(v, -32768L, 32767L)); }

// A button or instruction lies on the 84 x 64 grid: its place may start up to one grid
// before it (partly off the screen), and it is never larger than the grid. Pictures the
// screens size from a button (the editor's icon canvases) stay small whatever the file says.
std::int16_t gridColumn(long v) { return std::int16_t(std::clamp<long>(v, -kGridColumns, kGridColumns)); }
std::int16_t gridRow(long v) { return std::int16_t(std::clamp<long>(v, -kGridRows, kGridRows)); }
// A negative size becomes 0, so such a button covers no cell of the hit grid.
std::int16_t gridWidth(long v) { return std::int16_t(std::clamp<long>(v, 0, kGridColumns)); }
std::int16_t gridHeight(long v) { return std::int16_t(std::clamp<long>(v, 0, kGridRows)); }

// Menu paths are unsigned 16-bit; anything outside that range names no menu.
std::uint16_t toPath(long v) { return v >= 0 && v <= 0xFFFF ? std::uint16_t(v) : 0; }

std::string layoutFileName(const char* prefix, int n)
{
    // %02d is a minimum width: 7 gives "07" and 123 stays "123". A two-letter prefix, the longest
    // int and ".dat" come to 17 characters, well within the buffer.
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d.dat", prefix, n);
    return name;
}

void applyBackground(Program& p, int background)
{
    // A background of 0 or below matches neither branch, so the screen surface keeps what it
    // already shows.
    if (background == 1) {
        raster::fillBackgroundTiles(p.surfaces);
    } else if (background >= 2) {
        // A picture with a wallpaper layer shows over the theme's wallpaper.
        auto layer = p.folders.data / layoutFileName("jw", background);
        // With an error code the file test does not throw; a missing layer file simply leads on to
        // the plain picture.
        std::error_code ec;
        // Only a layer that loads ends the function here. If it is absent or cannot be read, the
        // "jd" picture of the same number is drawn instead.
        if (std::filesystem::is_regular_file(layer, ec) &&
            raster::loadPictureOverWallpaper(layer, p.surfaces) == raster::BmpError::None)
            return;
        auto path = p.folders.data / layoutFileName("jd", background);
        if (raster::loadPicture(path, p.surfaces.screen) != raster::BmpError::None)
            std::fprintf(stderr, "qx: cannot read the background %s\n", path.c_str());
    }
}

void drawInstruction(Program& p, const LayoutItem& item)
{
    raster::Surfaces& s = p.surfaces;
    // Narrowed as button fields are, so that no cell arithmetic overflows.
    auto v = [&](int field) { return int(toInt16(item.field[field - 1])); };
    // The raw long values go straight to the grid clamps. Field numbers in v() count from 1 while
    // the array counts from 0, so item.field[1] is field 2.
    int column = gridColumn(item.field[1]), row = gridRow(item.field[2]);
    int w = gridWidth(item.field[3]), h = gridHeight(item.field[4]);
    int caption = kCaptionBase + v(6);
    switch (item.field[0]) {
    case kInstructionPanel: {
        // Field 6 set: the screen around the panel keeps its brightness.
        int outside = v(kPanelUndimmedField) != 0 ? 0 : kPanelStrength;
        raster::drawPanel(s, p.ui.theme.panel, s.screen, column, row, w, h, kPanelStrength, outside, true);
        break;
    }
    case kInstructionPanelFrame: raster::drawPanelFrame(s, row, s.screen, column, w, h); break;
    case kInstructionLabel:
        // The anchor is the middle of the left edge: for column 10, row 5 and height 2 it is x =
        // 128, y = 72.
        raster::drawText(p.fonts, s.screen, base::text(p.strings, caption), 12 * column + 8, 12 * row + 6 * h,
                         4, 1, p.ui.theme.text);
        break;
    case kInstructionCentredLabel:
        // Half the width is added to reach the centre: column 10 and width 20 give x = 120 + 120 +
        // 8 = 248.
        raster::drawText(p.fonts, s.screen, base::text(p.strings, caption), 12 * column + 6 * w + 8,
                         12 * row + 6 * h, 5, 1, p.ui.theme.text);
        break;
    case kInstructionTitle:
        drawTitle(p, s.screen, base::text(p.strings, caption), 12 * column + 6 * w + 8, 12 * row + 6 * h);
        break;
    default: break; // other instruction kinds are reserved
    }
}

void fillButton(Program& p, Button& b, const LayoutItem& item)
{
    const long* f = item.field;
    auto v = [&](int field) { return toInt16(f[field - 1]); };
    // Starting from a fresh Button keeps values, extra text and flags of the layout loaded before
    // from showing through in the fields not set below.
    b = Button{};
    b.kind = v(1);
    // The home position starts equal to the current one; hit testing and buttonRect use only the
    // current one.
    b.homeColumn = b.column = gridColumn(f[1]);
    b.homeRow = b.row = gridRow(f[2]);
    b.width = gridWidth(f[3]);
    b.height = gridHeight(f[4]);
    b.captionNumber = v(6);
    if (b.captionNumber != 0)
        b.caption = base::text(p.strings, kCaptionBase + b.captionNumber);
    // The extra text was just reset, so an "@" in the caption vanishes until setExtraText supplies
    // something to put there.
    b.displayText = makeDisplayText(b.caption, b.extraText);
    b.faceX = v(7);
    b.faceY = v(8);
    b.disabledFaceX = v(9);
    b.disabledFaceY = v(10);
    // A group outside 1..kRadioGroups - 1 becomes 0, the value selectRadio refuses, so a stored
    // group can always index ui.radio.
    b.radioGroup = v(11) >= 1 && v(11) < kRadioGroups ? v(11) : 0;
    b.disabled = v(12);
    b.hidden = v(13);
    b.doubleClickKind = v(14);
    // Paths take the raw field, not v(), because v() would cut an unsigned path such as 0x9000
    // (36864) down to 32767.
    b.submenu = toPath(f[14]);
    b.menuPath = toPath(f[15]);
    b.submenuOffset = std::max<std::int16_t>(0, v(17));
    b.shortcutKey = v(18);
    // Only the low byte counts: 256 reads as false, 257 as true.
    b.alwaysActive = (f[18] & 0xFF) != 0;
    b.tabGroup = v(20);
    b.valueKind = v(21);
    // The maxima must not be negative, because setButtonValues clamps to 0..maximum and std::clamp
    // needs its low bound to be no greater than its high one.
    b.maximum1 = std::max<std::int16_t>(0, v(22));
    b.maximum2 = std::max<std::int16_t>(0, v(23));
    b.step = v(24);
    b.jump = v(25);
    b.span = std::max<std::int16_t>(0, v(26));
    b.itemValue = v(27);
    b.hintNumber = v(28);
}

LayoutHeader headerOf(const LayoutFile& layout)
{
    const long* f = layout.header;
    LayoutHeader h;
    h.initialFocus = toInt16(f[0]);
    // As with alwaysActive, the header's flags look at the low byte alone.
    h.wrapHorizontal = (f[1] & 0xFF) != 0;
    h.wrapVertical = (f[2] & 0xFF) != 0;
    h.keyboardStart = (f[3] & 0xFF) != 0;
    h.wheelUpButton = toInt16(f[4]);
    h.wheelDownButton = toInt16(f[5]);
    h.background = toInt16(f[6]);
    return h;
}

// Reads and draws layout n's file; false when it cannot be opened. With pictureOnly the
// background and the drawing instructions are drawn and the header and buttons are kept.
bool drawLayoutFile(Program& p, int n, bool pictureOnly)
{
    WidgetState& ui = p.ui;
    auto path = p.folders.data / layoutFileName("tm", n);
    std::string text;
    if (!base::readTextFile(path, text)) {
        std::fprintf(stderr, "qx: the layout file %s is missing; the screen has no buttons\n", path.c_str());
        return false;
    }
    LayoutRead read = readLayoutFile(text);
    // Problems are reported on the full load only, so redrawing the picture does not repeat the
    // message. Loading goes on with whatever was read.
    if (!pictureOnly && !read.problems.empty()) {
        // The file is not what the compiler writes; the screen gets what can be read.
        const LayoutProblem& first = read.problems.front();
        std::string where = path.string() + (first.line != 0 ? ":" + std::to_string(first.line) : "");
        std::fprintf(stderr, "qx: %s: %s (%zu problems in all)\n", where.c_str(),
                     describeLayoutProblem(first).c_str(), read.problems.size());
    }
    LayoutHeader header = headerOf(read.layout);
    // The background goes first because it would cover the panels and labels, which are then drawn
    // in file order.
    applyBackground(p, header.background);
    if (!pictureOnly)
        ui.header = header;
    for (const LayoutItem& item : read.layout.lines) {
        if (item.button == 0) {
            drawInstruction(p, item);
        } else if (!pictureOnly) {
            // The reader numbers buttons in rising order, so the last one assigned is also the
            // count.
            ui.buttonCount = std::int16_t(item.button);
            fillButton(p, ui.buttons[item.button], item);
        }
    }
    return true;
}

void resetLayoutState(WidgetState& ui)
{
    // Needs ui.header already filled, since the keyboard mode starts from it. Focus numbers, hover
    // and open menu path belong to the previous layout's buttons and would point at unrelated ones
    // if kept.
    std::fill(std::begin(ui.radio), std::end(ui.radio), std::int16_t(0));
    ui.keyboardMode = ui.header.keyboardStart;
    ui.layoutHidden = false;
    ui.focus = ui.hover = ui.pressed = 0;
    ui.lastChosen = 0;
    ui.repeatCountdown = 0;
    ui.secondThumb = ui.grabbing = false;
    ui.grabOffset = 0;
    ui.navAxis = 0;
    ui.navDirection[0] = ui.navDirection[1] = 0;
    ui.openPath = 0;
    ui.depth = 0;
    std::fill(std::begin(ui.rememberedFocus), std::end(ui.rememberedFocus), std::int16_t(0));
    ui.openDecision = false;
    ui.pendingMenuAction = kMenuNone;
    ui.lastHover = 0;
    ui.hintText.clear();
}

// Null for any number outside 1..buttonCount; the setters test it and then change nothing and
// request no repaint.
Button* layoutButton(Program& p, int b) { return isButton(p.ui, b) ? &p.ui.buttons[b] : nullptr; }

void markChanged(Program& p)
{
    // The grid is not rebuilt at once, so several changes in a row cost one rebuild. Until then
    // gridAt still answers from the old state and the focus may rest on a button that is no longer
    // usable.
    p.ui.gridStale = true;
    program::setRepaint(p, app::kRepaint);
}

// Width and height of a button's face picture.
raster::Rect faceArea(const Button& b)
{
    // The face is one cell smaller than the button each way: 5 by 3 cells give 48 by 24 pixels, or
    // 24 by 24 for a square face. A size of 0 cells would give -12 and is raised to 0 below.
    int h = 12 * b.height - 12;
    int w = hasSquareFace(b.kind) ? h : 12 * b.width - 12;
    return {b.faceX, b.faceY, std::max(0, w), std::max(0, h)};
}

} // namespace

// Judged by magnitude, so 0x20 has depth 2 although its low digit is 0. The result stays within
// 0..4, which pathOpen needs to index its masks.
int pathDepth(unsigned path)
{
    if (path == 0)
        return 0;
    if (path <= 0xF)
        return 1;
    if (path <= 0xFF)
        return 2;
    return path <= 0xFFF ? 3 : 4;
}

bool pathOpen(unsigned openPath, unsigned v)
{
    // The lowest digit is the outermost level, so the mask keeps as many low digits as v has. With
    // openPath 0x321, v = 0x21 is open because 0x321 & 0xFF is 0x21, while v = 0x31 is closed.
    static constexpr unsigned kMasks[5] = {0, 0xF, 0xFF, 0xFFF, 0xFFFF};
    if (v == 0)
        return true;
    return (openPath & kMasks[pathDepth(v)]) == v;
}

bool isButton(const WidgetState& ui, int b) { return b >= 1 && b <= ui.buttonCount; }

bool isAvailable(const WidgetState& ui, int b)
{
    // The number is checked before the table is indexed. A hidden layout makes every button
    // unavailable, which also empties the grid at the next rebuild.
    if (!isButton(ui, b) || ui.layoutHidden)
        return false;
    const Button& button = ui.buttons[b];
    return button.hidden == 0 && pathOpen(ui.openPath, button.menuPath);
}

bool isUsable(const WidgetState& ui, int b) { return isAvailable(ui, b) && ui.buttons[b].disabled == 0; }

bool cellAt(int x, int y, int& column, int& row)
{
    int gx = x - kGridLeft;
    // The negative test must come before the division, which rounds toward zero and would put
    // points just left of the grid in column 0. The right edge is 84 * 12 + 8 = 1016, so x = 1015
    // is still column 83.
    if (gx < 0 || x >= 1016 || y < 0 || y > 767)
        return false;
    column = gx / kCellSize;
    row = y / kCellSize;
    return true;
}

int gridAt(const WidgetState& ui, int x, int y)
{
    int column = 0, row = 0;
    if (!cellAt(x, y, column, row))
        return 0;
    // Cells are stored column by column: column 2, row 3 is entry 2 * 64 + 3 = 131. The entry is
    // negative over a disabled button, so callers must handle the sign before using it as a
    // number.
    return ui.grid[column * kGridRows + row];
}

raster::Rect buttonRect(const Button& b)
{
    return {kCellSize * b.column + kGridLeft, kCellSize * b.row, kCellSize * b.width, kCellSize * b.height};
}

void loadLayout(Program& p, int n)
{
    WidgetState& ui = p.ui;
    ui.layoutNumber = std::int16_t(n);
    // Cleared before the file is read, so a failed load leaves no old button that passes isButton.
    ui.buttonCount = 0;
    ui.header = LayoutHeader{};
    if (n == 0) {
        std::fill(std::begin(ui.grid), std::end(ui.grid), std::int16_t(0));
        return;
    }
    // The result is not needed: without a file the count is 0 and the header has its defaults, and
    // the steps below then give an empty grid and no focus.
    drawLayoutFile(p, n, false);
    base::traceEvent(p.trace, "layout", n);
    resetLayoutState(ui);
    // Must follow the reset, because the initial focus is judged against the cleared open path.
    // The rebuild after it keeps this focus if it is usable.
    setFocus(p, ui.header.initialFocus);
    rebuildHitGrid(p, true);
}

void drawLayoutPicture(Program& p)
{
    if (p.ui.layoutNumber != 0)
        drawLayoutFile(p, p.ui.layoutNumber, true);
}

bool layoutExists(const Program& p, int n)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(p.folders.data / layoutFileName("tm", n), ec);
}

void rebuildHitGrid(Program& p, bool force)
{
    WidgetState& ui = p.ui;
    if (force || ui.gridStale) {
        std::fill(std::begin(ui.grid), std::end(ui.grid), std::int16_t(0));
        // Buttons are painted in number order, so where two overlap the higher number owns the
        // cell.
        for (int n = 1; n <= ui.buttonCount; ++n) {
            if (!isAvailable(ui, n))
                continue;
            const Button& b = ui.buttons[n];
            std::int16_t mark = std::int16_t(b.disabled != 0 ? -n : n);
            // Clipping keeps the writes inside the grid for buttons partly off the screen: column
            // -3 with width 5 fills columns 0 and 1.
            int c0 = std::max(0, int(b.column)), c1 = std::min(kGridColumns, b.column + b.width);
            int r0 = std::max(0, int(b.row)), r1 = std::min(kGridRows, b.row + b.height);
            for (int c = c0; c < c1; ++c)
                for (int r = r0; r < r1; ++r)
                    ui.grid[c * kGridRows + r] = mark;
        }
        ui.gridStale = false;
        // Asking for button 0 moves the focus only if the current one has become unusable.
        setFocus(p, 0);
    }
    program::setRepaint(p, app::kRepaint);
}

void setFocus(Program& p, int b)
{
    WidgetState& ui = p.ui;
    int old = ui.focus;
    // An unusable b is not an error: the current focus stays if it is still usable, and only
    // otherwise does the search below run.
    if (b != 0 && isUsable(ui, b)) {
        ui.focus = std::int16_t(b);
    } else if (!isUsable(ui, ui.focus)) {
        int found = 0;
        // The search goes from the deepest open level outwards, and the cap keeps the index inside
        // rememberedFocus.
        for (int d = std::min<int>(ui.depth, kMenuDepths - 1); d >= 1 && found == 0; --d)
            if (isUsable(ui, ui.rememberedFocus[d]))
                found = ui.rememberedFocus[d];
        if (found == 0 && isUsable(ui, ui.header.initialFocus))
            found = ui.header.initialFocus;
        // With no usable button at all, found stays 0 and the layout has no focus.
        for (int n = 1; n <= ui.buttonCount && found == 0; ++n)
            if (isUsable(ui, n))
                found = n;
        ui.focus = std::int16_t(found);
    }
    // Navigation state is dropped only on a real change, so focusing the same button again does
    // not disturb it.
    if (ui.focus != old) {
        ui.navAxis = 0;
        ui.navDirection[0] = ui.navDirection[1] = 0;
        program::setRepaint(p, app::kRepaint);
    }
}

void drawTextAtCell(Program& p, raster::Surface& target, std::string_view text, int column, int row,
                    int halfColumns, int halfRows, int align, int font, raster::Colour colour)
{
    raster::drawText(p.fonts, target, text, kCellSize * column + kGridLeft + 6 * halfColumns,
                     kCellSize * row + 6 * halfRows, align, font, colour);
}

std::string makeDisplayText(const std::string& caption, const std::string& extra)
{
    std::size_t at = caption.find('@');
    if (at == std::string::npos)
        return caption;
    // "Page @" with "3" gives "Page 3". Text without "@" never shows the extra text, and an "@"
    // inside the extra text is left as it is.
    return caption.substr(0, at) + extra + caption.substr(at + 1);
}

void enableButton(Program& p, int b, bool enabled)
{
    if (Button* button = layoutButton(p, b)) {
        button->disabled = enabled ? 0 : 1;
        markChanged(p);
    }
}

void showButton(Program& p, int b, bool shown)
{
    if (Button* button = layoutButton(p, b)) {
        button->hidden = shown ? 0 : 1;
        markChanged(p);
    }
}

void setCaption(Program& p, int b, int captionNumber)
{
    if (Button* button = layoutButton(p, b)) {
        button->captionNumber = std::int16_t(captionNumber);
        button->caption = captionNumber != 0 ? base::text(p.strings, kCaptionBase + captionNumber) : "";
        // Display text is derived from caption and extra text, so whichever of the two changes
        // must rebuild it. The button's cells stay the same, so the grid is not marked stale.
        button->displayText = makeDisplayText(button->caption, button->extraText);
        program::setRepaint(p, app::kRepaint);
    }
}

void setExtraText(Program& p, int b, std::string_view text)
{
    if (Button* button = layoutButton(p, b)) {
        button->extraText = std::string(text);
        button->displayText = makeDisplayText(button->caption, button->extraText);
        program::setRepaint(p, app::kRepaint);
    }
}

void setExtraNumber(Program& p, int b, int value) { setExtraText(p, b, std::to_string(value)); }

void copyDisplayText(Program& p, int to, int from)
{
    if (isButton(p.ui, from))
        setExtraText(p, to, std::string(p.ui.buttons[from].displayText));
}

const std::string& extraText(const Program& p, int b)
{
    // A static empty string gives the returned reference something lasting to refer to when b is
    // no button. For a real button the reference follows later changes to its text.
    static const std::string kNone;
    return isButton(p.ui, b) ? p.ui.buttons[b].extraText : kNone;
}

ButtonValues buttonValues(const Program& p, int b)
{
    if (!isButton(p.ui, b))
        return {};
    return {p.ui.buttons[b].value1, p.ui.buttons[b].value2};
}

void setButtonValues(Program& p, int b, int value1, int value2)
{
    if (Button* button = layoutButton(p, b)) {
        // With maximum 100, 250 is stored as 100 and -5 as 0; a maximum of 0 pins the value at 0.
        button->value1 = std::int16_t(std::clamp(value1, 0, int(button->maximum1)));
        button->value2 = std::int16_t(std::clamp(value2, 0, int(button->maximum2)));
        program::setRepaint(p, app::kRepaint);
    }
}

void selectRadio(Program& p, int group, int b)
{
    // Group 0 means a button belongs to no group, so nothing is recorded for it.
    if (group >= 1 && group < kRadioGroups) {
        p.ui.radio[group] = std::int16_t(b);
        program::setRepaint(p, app::kRepaint);
    }
}

void stretchIntoFace(Program& p, int b, raster::Rect from)
{
    if (Button* button = layoutButton(p, b)) {
        raster::stretchCopy(p.surfaces.faces, faceArea(*button), p.surfaces.pixel, from);
        program::setRepaint(p, app::kRepaint);
    }
}

void copyFace(Program& p, int to, int from)
{
    Button* target = layoutButton(p, to);
    Button* source = layoutButton(p, from);
    if (!target || !source)
        return;
    // Copying the smaller width and height of the two keeps the copy inside the target's face; a
    // larger target keeps its old pixels beyond that.
    raster::Rect t = faceArea(*target), s = faceArea(*source);
    // The source may live on the parts surface, depending on its kind, but the copy always lands
    // on the faces surface.
    const raster::Surface& src = faceFromParts(source->kind, false) ? p.surfaces.parts : p.surfaces.faces;
    raster::blockCopy(p.surfaces.faces, t.x, t.y, std::min(t.width, s.width), std::min(t.height, s.height),
                      src, s.x, s.y);
    program::setRepaint(p, app::kRepaint);
}

} // namespace ui
