// How buttons look: frames cut from the parts picture for each state, faces,
// captions, shortcut labels and value-control thumbs, drawn onto the back buffer.
#pragma once

#include "program/widget_state.h"
#include "raster/surface.h"

#include <string>

struct Program;

namespace ui {

// Every available button in number order, then the focused or hovered one highlighted.
void drawButtons(Program& p);
// One button; n is its number (for the pressed and radio states).
void drawButton(Program& p, int n, bool highlighted);

// The short name of a shortcut key ("RET", "ESC", "F5", "A"); empty for keys that
// have none.
std::string shortcutLabel(int vk);
// The name a button's key label shows, as players read it on their keyboards
// ("Enter", "Esc", "F5", "A"); empty for keys that have none.
std::string keyName(int vk);

// The least room between a caption and the frame or the key label, in pixels.
constexpr int kCaptionAir = 3;

// Where the parts of a button go: the face inside the frame, the caption's room and
// its text (fitted), and the key label's chip at the right (empty without a label).
struct CaptionPlace {
    raster::Rect face;
    raster::Rect caption; // the caption is centred in it (left-aligned in text fields)
    std::string text;     // the caption as drawn, empty for kinds without one
    int font = 1;
    raster::Rect keyChip;
    std::string keyText;
};
CaptionPlace captionPlace(Program& p, const Button& b, bool highlighted);

} // namespace ui
