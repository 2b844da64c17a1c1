// The frame loop's state in the program record: the interaction mode and menu screen,
// the pending command and message, repaint flags and input tracking, with the mode,
// screen-count and repaint-flag constants every screen reads.
#pragma once

#include <cstdint>

namespace app {

enum Mode : std::int32_t {
    kModeMenu = 0,
    kModeEditor = 1,
    kModeTryOn = 2,
    kModePicker = 3,
    kModeStory = 4,
};
constexpr int kModeCount = 5;
constexpr int kScreenCount = 20; // menu screens 1..20

// What the game is being played as (the shell's gameSubMode); the menu screens set it
// and the dressing room, the character choice and the interlude read it.
enum GameSubMode : std::int32_t {
    kSubModeStory = 0,
    kSubModePrivate = 1,
    kSubModeParty = 2,
    kSubModeSlideshow = 3,
    kSubModeAnimation = 4,
    kSubModeOptions = 5,
};

// Repaint flag bits.
constexpr std::uint16_t kRepaint = 0x1;
constexpr std::uint16_t kResizeWindow = 0x2;
constexpr std::uint16_t kApplyFullscreen = 0x4;
constexpr std::uint16_t kShowTextField = 0x8;
constexpr std::uint16_t kSaveSettings = 0x10; // progress changed: the settings file is written now
constexpr std::uint16_t kEndProgram = 0x100;

// Whole run; set at start-up and changed only by the frame loop and the handlers it calls.
struct Shell {
    std::int32_t mode = kModeMenu;     // top-level interaction mode
    std::int16_t screenId = 0;         // current menu screen in mode 0, 1..20
    std::int32_t gameSubMode = 0;      // 0 story, 1 private, 2 party, 3 slideshow, 4 animation, 5 options
    std::int32_t tryOnSubMode = 0;     // owned by the try-on: 0 selection, 1 view, 2 picture
    std::int32_t pendingCode = 0;      // 0 none, else 1..19
    std::int16_t pendingArg = 0;
    std::int16_t messageRequest = 0;   // k: shows message 400 + k
    std::int16_t messageReason = 0;    // string n said under it (why a save failed), 0 none
    bool endedBySignal = false;        // SIGINT, SIGTERM or the runner's quit: the end asks nothing
    bool endSaveReported = false;      // a failed settings save at the end was told once
    std::uint16_t repaintFlags = 0;
    std::int16_t frameCounter = 0;     // wraps at 19200; screens may set it negative
    std::uint16_t keyModifiers = 0;    // bit 0 Shift, bit 1 Ctrl, from key events
    std::uint16_t mouseModifiers = 0;  // from the last press, double-click or move a mode received
    bool altHeld = false;              // set by every tick
    bool lastDoubleClickConsumed = false;
    std::int16_t messageBoxState = 0;  // 0 none, 1 message box, 2 help text
    bool textEntryActive = false;      // the text-entry field is shown
    bool fullscreenApplied = false;    // what the display is now
    bool minimised = false;
    bool running = false;              // cleared by the orderly end
    bool settingsUnsaved = false;      // a write of the settings file failed (reported once a run)
    int lastMessage = 0;               // string number of the last message box shown
    int tracedMode = -1;               // last mode written to the trace
};

} // namespace app
