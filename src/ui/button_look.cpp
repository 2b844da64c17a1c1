// Drawing buttons onto the back buffer: the frame of 6 x 6 pieces of the parts
// picture for the button's state, the face picture, the caption and shortcut label,
// and the masked thumbs of value controls.
#include "ui/button_look.h"

#include "platform/virtual_keys.h"
#include "program/program.h"
#include "ui/button_kinds.h"
#include "ui/layout.h"
#include "ui/text_field.h"
#include "ui/value_controls.h"

namespace ui {

namespace {

using namespace platform::keys;

constexpr raster::Colour kGrey = raster::rgb(160, 160, 160);
constexpr int kShortcutFont = 0;

// Frame pieces: state s starts at column 720 + 24 s (732 + 24 s with a double-click kind).
constexpr int kFrameX = 720, kDoubleFrameX = 732, kStateStride = 24;
constexpr int kCornerTopY = 756, kEdgeY = 762, kCornerBottomY = 768, kTopBottomY = 774;
constexpr int kMarkerX = 726;
constexpr int kPiece = 6, kHighlightPiece = 9;

// The text-field strip, stretched over a field's face.
constexpr raster::Rect kFieldStrip = {4, 324, 6, 36};

// Thumb pieces: picture rows 348 (360 disabled), mask row 372; bar caps at column 696.
constexpr int kThumbY = 348, kDisabledThumbY = 360, kThumbMaskY = 372, kThumbSize = 12;
constexpr int kBarX = 696, kCap = 3;

struct ShortcutName {
    int vk;
    const char* label;
};
constexpr ShortcutName kShortcutNames[] = {
    {kVkBack, "BS"},       {kVkTab, "TAB"},       {kVkReturn, "RET"},    {kVkEscape, "ESC"},
    {kVkSpace, "SP"},      {kVkPageUp, "UP"},     {kVkPageDown, "DOWN"}, {kVkLeft, "←"},
    {kVkUp, "↑"},          {kVkRight, "→"},       {kVkDown, "↓"},        {kVkInsert, "INS"},
    {kVkDelete, "DEL"},    {kVkComma, "<"},       {kVkPeriod, ">"},
};

bool squareFace(const Button& b) { return hasSquareFace(b.kind); }

raster::Rect grow(raster::Rect r, int by)
{
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

void drawFrame(raster::Surfaces& s, raster::Rect o, int x0, int k, bool alternate, bool marker, int state)
{
    raster::Surface& dst = s.back;
    const raster::Surface& parts = s.parts;
    auto piece = [&](int px, int py, raster::Rect to) {
        raster::stretchCopy(dst, to, parts, {px, py, kPiece, kPiece});
    };
    int right = o.x + o.width - k, bottom = o.y + o.height - k;
    int innerW = o.width - 2 * k, innerH = o.height - 2 * k;
    if (innerH > 0) {
        piece(x0, kEdgeY, {o.x, o.y + k, k, innerH});
        piece(x0 + kPiece, kEdgeY, {right, o.y + k, k, innerH});
    }
    if (innerW > 0) {
        piece(x0, kTopBottomY, {o.x + k, o.y, innerW, k});
        piece(alternate ? x0 + kPiece : x0, kTopBottomY, {o.x + k, bottom, innerW, k});
    }
    piece(x0, kCornerTopY, {o.x, o.y, k, k});
    piece(x0 + kPiece, kCornerTopY, {right, o.y, k, k});
    piece(x0, kCornerBottomY, {o.x, bottom, k, k});
    piece(x0 + kPiece, kCornerBottomY, {right, bottom, k, k});
    if (marker)
        piece(kMarkerX + kStateStride * state, kTopBottomY, {o.x + o.width / 2 - k / 2, bottom, k, k});
}

void drawFace(Program& p, const Button& b, int n, raster::Rect face)
{
    raster::Surfaces& s = p.surfaces;
    if (b.kind == kButtonTextField) {
        raster::stretchCopy(s.back, face, s.parts, kFieldStrip);
        return;
    }
    bool disabled = b.disabled != 0;
    int fx = disabled ? b.disabledFaceX : b.faceX, fy = disabled ? b.disabledFaceY : b.faceY;
    if (disabled && fx == 0 && fy == 0) {
        raster::fillRect(s.back, face.x, face.y, face.width, face.height, kGrey);
        return;
    }
    bool fromParts = faceFromParts(b.kind, disabled);
    const raster::Surface& src = fromParts ? s.parts : s.faces;
    int h = 12 * b.height - 12;
    int w = squareFace(b) ? h : 12 * b.width - 12;
    raster::Rect to = face;
    if (squareFace(b))
        to.width = face.height; // a square at the left; the caption has the rest
    if (w == to.width && h == to.height)
        raster::blockCopy(s.back, to.x, to.y, w, h, src, fx, fy);
    else
        raster::stretchCopy(s.back, to, src, {fx, fy, w, h});
}

void drawThumbs(Program& p, const Button& b)
{
    raster::Surfaces& s = p.surfaces;
    ThumbLayout t = layoutThumbs(b);
    int pictureY = b.disabled != 0 ? kDisabledThumbY : kThumbY;
    for (int i = 0; i < t.count; ++i)
        raster::maskedCopy(s.back, t.thumb[i].x, t.thumb[i].y, kThumbSize, kThumbSize, s.parts,
                           t.thumb[i].pieceX, kThumbMaskY, t.thumb[i].pieceX, pictureY);
    if (t.bar) {
        raster::Rect r = t.barRect;
        raster::blockCopy(s.back, r.x, r.y, kThumbSize, kCap, s.parts, kBarX, pictureY);
        raster::stretchCopy(s.back, {r.x, r.y + kCap, kThumbSize, r.height - 2 * kCap}, s.parts,
                            {kBarX, pictureY + kCap, kThumbSize, kThumbSize - 2 * kCap});
        raster::blockCopy(s.back, r.x, r.y + r.height - kCap, kThumbSize, kCap, s.parts, kBarX,
                          pictureY + kThumbSize - kCap);
    }
}

void drawCaption(Program& p, const Button& b, raster::Rect face, raster::Colour colour)
{
    raster::Surface& back = p.surfaces.back;
    int k = b.kind;
    if (hasCentredCaption(k)) {
        std::string text =
            raster::fitText(p.fonts, b.displayText, kCaptionFont, captionRoom(k, b.width, b.height), false);
        raster::drawText(p.fonts, back, text, face.x + face.width / 2, face.y + face.height / 2, 5,
                         kCaptionFont, colour);
    } else if (squareFace(b)) {
        // The face picture is a square at the left; the text sits in the rest.
        int left = face.x + face.height, width = face.width - face.height;
        std::string text =
            raster::fitText(p.fonts, b.displayText, kCaptionFont, captionRoom(k, b.width, b.height), false);
        raster::drawText(p.fonts, back, text, left + width / 2, face.y + face.height / 2, 5, kCaptionFont,
                         colour);
    } else if (k == kButtonTextField) {
        raster::Colour c = b.disabled != 0 ? kGrey : p.ui.theme.text;
        std::string text = raster::fitText(p.fonts, b.displayText, kCaptionFont, face.width - 12, false);
        raster::drawText(p.fonts, back, text, face.x + 6, face.y + face.height / 2, 4, kCaptionFont, c);
    }
}

} // namespace

std::string shortcutLabel(int vk)
{
    for (const ShortcutName& s : kShortcutNames)
        if (s.vk == vk)
            return s.label;
    if (vk >= kVkF1 && vk <= kVkF12)
        return "F" + std::to_string(vk - kVkF1 + 1);
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return std::string(1, char(vk));
    return "";
}

void drawButton(Program& p, int n, bool highlighted)
{
    WidgetState& ui = p.ui;
    const Button& b = ui.buttons[n];
    if (b.width <= 0 || b.height <= 0)
        return;
    raster::Rect r = buttonRect(b);
    int state = b.disabled != 0                                      ? 3
                : ui.pressed == n                                    ? 2
                : (b.radioGroup != 0 && ui.radio[b.radioGroup] == n) ? 1
                                                                     : 0;
    int x0 = (b.doubleClickKind != 0 ? kDoubleFrameX : kFrameX) + kStateStride * state;
    int k = highlighted ? kHighlightPiece : kPiece;
    raster::Rect outer = highlighted ? grow(r, b.kind == kButtonValueControl ? 3 : 6) : r;
    raster::Rect face = {outer.x + k, outer.y + k, outer.width - 2 * k, outer.height - 2 * k};
    drawFrame(p.surfaces, outer, x0, k, b.doubleClickKind != 0, b.submenu != 0, state);
    if (face.width <= 0 || face.height <= 0)
        return;
    drawFace(p, b, n, face);
    bool disabled = b.disabled != 0;
    drawCaption(p, b, face, disabled ? kGrey : ui.theme.caption);
    if (b.kind == kButtonValueControl)
        drawThumbs(p, b);
    if (b.width >= 4 && b.shortcutKey != 0) {
        std::string label = shortcutLabel(b.shortcutKey);
        if (!label.empty())
            raster::drawText(p.fonts, p.surfaces.back, label, face.x + face.width - 2, face.y + 1, 3,
                             kShortcutFont, disabled ? kGrey : ui.theme.shortcut);
    }
}

void drawButtons(Program& p)
{
    WidgetState& ui = p.ui;
    if (ui.gridStale)
        rebuildHitGrid(p, false);
    for (int n = 1; n <= ui.buttonCount; ++n)
        if (isAvailable(ui, n))
            drawButton(p, n, false);
    drawTextEntry(p); // the active field instead of the highlight
    if (p.shell.textEntryActive || p.shell.messageBoxState != 0)
        return;
    int h = ui.keyboardMode ? ui.focus : ui.hover;
    if (h == 0 || !isUsable(ui, h) || ui.pressed != 0)
        return;
    drawButton(p, h, true);
    const Button& hb = ui.buttons[h];
    for (int n = 1; n <= ui.buttonCount; ++n) {
        const Button& b = ui.buttons[n];
        if (n != h && isAvailable(ui, n) && b.column >= hb.column && b.row >= hb.row &&
            b.column + b.width <= hb.column + hb.width && b.row + b.height <= hb.row + hb.height)
            drawButton(p, n, false);
    }
}

} // namespace ui
