// State of the widget layer: the theme colours, the loaded layout and its buttons, the
// hit grid, focus and input tracking, submenus, hints, the message box and the help
// text. A layout load resets the layout groups; the theme, the message box and the help
// text survive it. The functions are in src/ui.
#pragma once

#include "raster/surface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

// The theme's seven colours and the disabled caption, computed from the twelve theme values (src/ui/theme.h).
struct ThemeColours {
    raster::Colour panel = 0;        // panels and message boxes
    raster::Colour text = 0;         // texts on panels
    raster::Colour selectedText = 0; // texts of selected items
    raster::Colour emphasis = 0;     // emphasised texts, help titles
    raster::Colour caption = 0;      // button captions
    raster::Colour shortcut = 0;     // shortcut labels on buttons
    raster::Colour hint = 0;         // hint texts
    raster::Colour disabledCaption = 0; // captions and shortcut labels of disabled buttons
};

constexpr int kThemeItems = 12; // theme values per theme

// The 12 x 12 pixel cell grid over the 1024 x 768 picture, 8 pixels in from the left.
constexpr int kGridColumns = 84;
constexpr int kGridRows = 64;
constexpr int kCellSize = 12;
constexpr int kGridLeft = 8;

// Button numbers 1..1020 come from the layout; 1021..1023 are the message box's answers.
constexpr int kButtonCapacity = 1023;
constexpr int kLayoutButtonLimit = 1020;
constexpr int kFirstAnswerButton = 1023; // answer i is button 1024 - i
constexpr int kLayoutFieldCount = 28;    // fields of a button line
constexpr int kHeaderFieldCount = 7;
constexpr int kRadioGroups = 256;        // groups 1..255, entry 0 unused
constexpr int kMenuDepths = 5;           // open depths 0..4, one remembered focus each
constexpr int kHelpLineLimit = 32;

struct LayoutHeader {
    std::int16_t initialFocus = 0;  // button focused at load, 0 = first available
    bool wrapHorizontal = false;    // arrow navigation continues from the opposite edge
    bool wrapVertical = false;
    bool keyboardStart = false;     // keyboard mode at load and whenever the mouse leaves all buttons
    std::int16_t wheelUpButton = 0; // chosen when the wheel turns away from the user
    std::int16_t wheelDownButton = 0;
    std::int16_t background = 0;    // 0 keep, 1 tiles, 2 and up picture "jdNN.dat" (its layer "jwNN.dat" over the tiles)
};

// One button, from a line of the layout file plus what the program keeps with it.
struct Button {
    std::int16_t kind = 0;          // face style 1..12; 11 value control, 12 text field
    std::int16_t homeColumn = 0;    // position in the file
    std::int16_t homeRow = 0;
    std::int16_t column = 0;        // where it is now (submenus move their buttons)
    std::int16_t row = 0;
    std::int16_t width = 0;         // in cells
    std::int16_t height = 0;
    std::int16_t captionNumber = 0; // caption is string 1000 + n, 0 none
    std::string caption;            // loaded caption text
    std::string extraText;          // put in by the screen, replaces the caption's "@"
    std::string displayText;        // caption with its first "@" replaced by the extra text
    std::int16_t faceX = 0;         // top-left of the face picture
    std::int16_t faceY = 0;
    std::int16_t disabledFaceX = 0; // face when disabled; 0, 0 fills it grey
    std::int16_t disabledFaceY = 0;
    std::int16_t radioGroup = 0;    // 1..255 remembers its chosen member, 0 none
    std::int16_t disabled = 0;      // non-zero: grey, cannot be chosen
    std::int16_t hidden = 0;        // non-zero: not drawn, not in the hit grid
    std::int16_t doubleClickKind = 0; // 2 double-click chooses, other non-zero command 2
    std::uint16_t submenu = 0;      // menu path its action opens, 0 none
    std::uint16_t menuPath = 0;     // submenu it belongs to, 0 always present
    std::int16_t submenuOffset = 0; // placement of its submenu: columns x 100 + rows
    std::int16_t shortcutKey = 0;   // virtual-key code, 0 none
    bool alwaysActive = false;      // shortcut and wheel reach it off the current menu level
    std::int16_t tabGroup = 0;
    std::int16_t valueKind = 0;     // kind 11: 1..9
    std::int16_t value1 = 0;
    std::int16_t value2 = 0;
    std::int16_t maximum1 = 0;      // value ranges 0..maximum
    std::int16_t maximum2 = 0;
    std::int16_t step = 0;
    std::int16_t jump = 0;          // non-zero: a click sets the value directly
    std::int16_t span = 0;          // scroll bar: items visible at once
    std::int16_t itemValue = 0;     // the screen's own number, not interpreted here
    std::int16_t hintNumber = 0;    // hint is string 2000 + n, 0 none
};

// Pending submenu work for the command loop.
enum MenuAction : std::int16_t {
    kMenuNone = 0,
    kMenuOpen = 1,     // open or toggle the submenu of the last chosen button
    kMenuCloseAll = 2, // close every open level
};

// Value-control events.
enum class ValueEvent : std::uint8_t { Press, RightPress, Drag, Repeat };

struct WidgetState {
    ThemeColours theme;              // set by applyTheme, read by every drawing

    // The layout, reset by every layout load.
    std::int16_t layoutNumber = 0;   // 0 = none: the mouse and keys are not ours
    std::int16_t buttonCount = 0;    // buttons 1..count from the file
    LayoutHeader header;
    Button buttons[kButtonCapacity + 1]; // index = button number, 0 unused
    std::int16_t grid[kGridColumns * kGridRows] = {}; // column x 64 + row: +n enabled, -n disabled, 0 none
    bool gridStale = false;          // a button changed since the last rebuild
    std::int16_t radio[kRadioGroups] = {}; // button last chosen per radio group
    bool layoutHidden = false;       // every button hidden by the show/hide toggle

    // Focus and pointer, reset by every layout load.
    std::int16_t focus = 0;          // button with the keyboard focus
    std::int16_t hover = 0;          // enabled button under the pointer
    std::int16_t pressed = 0;        // button held down by mouse or key
    bool keyboardMode = false;       // the focus mark is shown
    std::int16_t lastChosen = 0;     // last button whose action ran
    std::int16_t repeatCountdown = 0; // ticks to the next value-control repeat, 0 stopped
    bool secondThumb = false;        // right button on a two-thumb control
    bool grabbing = false;           // a scroll-bar thumb is held
    std::int16_t grabOffset = 0;     // pointer offset inside the held thumb
    int pointerX = 0, pointerY = 0;  // last pointer position, for repeats
    std::int8_t navAxis = 0;         // axis of the previous arrow move: 0 none, 1 across, 2 up/down
    std::int8_t navDirection[2] = {}; // last direction per axis (across, up/down): -1, 0, +1
    std::int16_t navBandFirst = 0;   // rows (or columns) of the band that arrow moves keep
    std::int16_t navBandLast = 0;

    // Submenus, reset by every layout load.
    std::uint16_t openPath = 0;      // one hex digit per open level, level 1 lowest
    std::int16_t depth = 0;          // open levels, 0..4
    std::int16_t rememberedFocus[kMenuDepths] = {}; // focus saved at each depth when a deeper one opened
    bool openDecision = false;       // true: open the last chosen button's submenu; false: back to its level
    std::int16_t pendingMenuAction = kMenuNone;

    // Hints.
    std::int16_t hintCountdown = 0;  // ticks until the hint shows; it shows while 1
    std::int16_t lastHover = 0;      // hover the hint text belongs to
    std::string hintText;            // string 2000 + hint number of the hovered button

    // Message box; survives layout loads until answered.
    std::int16_t boxType = 0;        // 1 notice, 2 yes/no, 3 yes/no/cancel, 4 error
    std::int16_t answerCodes[3] = {}; // posted with command 1 when chosen; 0 posts nothing
    std::int16_t selection = 1;      // answer highlighted for the keyboard, 1..3
    bool keyboardShown = false;      // the selection is drawn
    std::string messageText;         // formatted text, lines separated by ";"

    // Help text, shown while the message box state is 2.
    std::vector<std::string> helpLines; // line 0 is the title, at most 32
};

} // namespace ui
