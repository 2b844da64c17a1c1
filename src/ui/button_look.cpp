// Drawing buttons onto the back buffer: the frame of 6 x 6 pieces of the parts
// picture for the button's state, the face picture, the caption and the key label
// (kept apart, with air to the frame), and the masked thumbs of value controls.
#include "ui/button_look.h"

#include "platform/virtual_keys.h"
#include "program/program.h"
#include "raster/colour.h"
#include "ui/button_kinds.h"
#include "ui/layout.h"
#include "ui/text_field.h"
#include "ui/value_controls.h"

namespace ui {

namespace {

using namespace platform::keys;

constexpr raster::Colour kGrey = raster::rgb(160, 160, 160);
constexpr int kCaptionFont = 1;
constexpr int kSmallCaptionFont = 0; // in buttons too short for the caption font
constexpr int kShortcutFont = 0;
constexpr int kShortFrame = 3;       // frame width of buttons too short for the full frame
constexpr int kSideRoom = 4;         // from the face's sides to a centred caption
constexpr int kKeyPadX = 4;          // inside the key label's badge
constexpr int kKeyInset = 8;         // from the frame's right edge to the badge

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
// The names players read on their keyboards, for the short labels above.
struct KeyName {
    const char* label;
    const char* name;
};
constexpr KeyName kKeyNames[] = {
    {"BS", "Back"}, {"TAB", "Tab"}, {"RET", "Enter"}, {"ESC", "Esc"}, {"SP", "Space"},
    {"UP", "PgUp"}, {"DOWN", "PgDn"}, {"INS", "Ins"}, {"DEL", "Del"},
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

bool hasCaptionText(int kind) { return hasCentredCaption(kind) || hasSquareFace(kind) || kind == kButtonTextField; }

// Rows a caption's ink may take: the font's height and a row more, as bold glyphs
// reach one row past the metrics.
int textRows(Program& p, int font) { return std::max(raster::textHeight(p.fonts, font), 1) + 1; }

// Buttons whose face within the full frame leaves the caption less air than it needs
// take the narrower frame.
bool isShort(Program& p, const Button& b)
{
    return hasCaptionText(b.kind) && kCellSize * b.height - 2 * kPiece < textRows(p, kCaptionFont) + 2 * kCaptionAir;
}

int frameWidth(Program& p, const Button& b, bool highlighted)
{
    return highlighted ? kHighlightPiece : isShort(p, b) ? kShortFrame : kPiece;
}

raster::Rect outerRect(const Button& b, bool highlighted)
{
    raster::Rect r = buttonRect(b);
    return highlighted ? grow(r, b.kind == kButtonValueControl ? 3 : 6) : r;
}

void drawCaption(Program& p, const Button& b, const CaptionPlace& place, raster::Colour colour)
{
    if (place.text.empty())
        return;
    raster::Surface& back = p.surfaces.back;
    const raster::Rect& r = place.caption;
    if (b.kind == kButtonTextField)
        raster::drawText(p.fonts, back, place.text, r.x, r.y + r.height / 2, 4, place.font, colour);
    else
        raster::drawText(p.fonts, back, place.text, r.x + r.width / 2, r.y + r.height / 2, 5, place.font, colour);
}

// The key label on a small badge in the shortcut colour, its text in an ink that
// stands out from it, with a darker rim.
void drawKeyLabel(Program& p, const CaptionPlace& place, raster::Colour colour)
{
    const raster::Rect& c = place.keyChip;
    if (c.width <= 0)
        return;
    raster::Surface& back = p.surfaces.back;
    auto darker = [](raster::Colour x) {
        return raster::rgb(raster::red(x) * 3 / 5, raster::green(x) * 3 / 5, raster::blue(x) * 3 / 5);
    };
    raster::Colour rim = darker(colour);
    raster::fillRect(back, c.x + 1, c.y, c.width - 2, c.height, rim);
    raster::fillRect(back, c.x, c.y + 1, c.width, c.height - 2, rim);
    raster::fillRect(back, c.x + 1, c.y + 1, c.width - 2, c.height - 2, colour);
    raster::drawText(p.fonts, back, place.keyText, c.x + c.width / 2, c.y + c.height / 2, 5, kShortcutFont,
                     raster::readableOn(raster::kDarkInk, colour));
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

std::string keyName(int vk)
{
    std::string label = shortcutLabel(vk);
    for (const KeyName& k : kKeyNames)
        if (label == k.label)
            return k.name;
    return label;
}

CaptionPlace captionPlace(Program& p, const Button& b, bool highlighted)
{
    CaptionPlace place;
    raster::Rect outer = outerRect(b, highlighted);
    int k = frameWidth(p, b, highlighted);
    place.face = {outer.x + k, outer.y + k, outer.width - 2 * k, outer.height - 2 * k};
    if (place.face.width <= 0 || place.face.height <= 0)
        return place;
    // The caption and the key label keep their places when the button is highlighted,
    // so that nothing of the plain look drawn before shows beside them.
    outer = outerRect(b, false);
    k = frameWidth(p, b, false);
    const raster::Rect face = {outer.x + k, outer.y + k, outer.width - 2 * k, outer.height - 2 * k};
    if (face.width <= 0 || face.height <= 0)
        return place;
    place.font = face.height >= textRows(p, kCaptionFont) + 2 * kCaptionAir ? kCaptionFont : kSmallCaptionFont;
    // The key label on a badge over the top-right corner of the frame.
    int right = face.x + face.width;
    if (b.width >= 4 && b.shortcutKey != 0) {
        place.keyText = keyName(b.shortcutKey);
        if (!place.keyText.empty()) {
            int w = raster::textWidth(p.fonts, kShortcutFont, place.keyText) + 2 * kKeyPadX;
            int h = textRows(p, kShortcutFont) + 3;
            place.keyChip = {outer.x + outer.width - kKeyInset - w, std::max(0, outer.y - h / 2 + 1), w, h};
        }
    }
    // The caption's room: the face less its sides (and the square picture of icon
    // kinds), centred; moved left of the key label when it would run into it.
    int left = face.x + kSideRoom, end = right - kSideRoom;
    if (hasSquareFace(b.kind))
        left = face.x + face.height + kSideRoom;
    if (b.kind == kButtonTextField)
        left = face.x + 6, end = right - 6;
    if (!hasCaptionText(b.kind) || end <= left)
        return place;
    // Beside a badge that reaches down to the caption's rows, the caption keeps to its left.
    int rows = textRows(p, place.font);
    int captionTop = face.y + (face.height - rows) / 2 - kCaptionAir;
    const raster::Rect& chip = place.keyChip;
    bool besideChip = chip.width > 0 && chip.y + chip.height > captionTop;
    int keyEdge = besideChip ? chip.x - kCaptionAir : end;
    std::string text = raster::fitText(p.fonts, b.displayText, place.font, end - left, false);
    int w = raster::textWidth(p.fonts, place.font, text);
    bool clear = b.kind == kButtonTextField ? left + w <= keyEdge : (left + end + w) / 2 <= keyEdge;
    if (!clear) {
        end = std::max(left, keyEdge);
        text = raster::fitText(p.fonts, b.displayText, place.font, end - left, false);
    }
    place.text = text;
    place.caption = {left, face.y, end - left, face.height};
    return place;
}

void drawButton(Program& p, int n, bool highlighted)
{
    WidgetState& ui = p.ui;
    const Button& b = ui.buttons[n];
    if (b.width <= 0 || b.height <= 0)
        return;
    int state = b.disabled != 0                                      ? 3
                : ui.pressed == n                                    ? 2
                : (b.radioGroup != 0 && ui.radio[b.radioGroup] == n) ? 1
                                                                     : 0;
    int x0 = (b.doubleClickKind != 0 ? kDoubleFrameX : kFrameX) + kStateStride * state;
    raster::Rect outer = outerRect(b, highlighted);
    CaptionPlace place = captionPlace(p, b, highlighted);
    drawFrame(p.surfaces, outer, x0, frameWidth(p, b, highlighted), b.doubleClickKind != 0, b.submenu != 0, state);
    if (place.face.width <= 0 || place.face.height <= 0)
        return;
    drawFace(p, b, n, place.face);
    bool disabled = b.disabled != 0;
    raster::Colour captionColour = disabled ? ui.theme.disabledCaption : b.kind == kButtonTextField ? ui.theme.text : ui.theme.caption;
    drawCaption(p, b, place, captionColour);
    if (b.kind == kButtonValueControl)
        drawThumbs(p, b);
    drawKeyLabel(p, place, disabled ? ui.theme.disabledCaption : ui.theme.shortcut);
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
