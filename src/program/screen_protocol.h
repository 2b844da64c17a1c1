// The screen protocol: how screens and modes call each other. A handler never switches
// the mode or the screen inside an event; it posts one of the pending commands named
// here, a message request or repaint flags, and the command loop carries the command
// out through the program's screen table at the end of the tick.
#pragma once

#include "program/screen_table.h"

#include <cstdint>

struct Program;

namespace program {

// The pending commands, with the numbers the game gives them.
enum Command : int {
    kCommandButton = 1,               // a button was chosen: the current mode's command handler
    kCommandDoubleClick = 2,          // a button's double-click action (modes 0, 1 and 4)
    kCommandSecondary = 3,            // a button's secondary action (modes 0, 1 and 4)
    kCommandStartEditor = 4,          // the garment editor (mode 1) on base garment arg
    kCommandEditorToDressingRoom = 5, // screen 1, when the editor ends
    kCommandStartTryOn = 6,           // the try-on (mode 2) with entry argument 0
    kCommandTryOnToDressingRoom = 7,  // screen 1, when the try-on is abandoned
    kCommandNothing = 8,
    kCommandStartPicker = 9,          // the colour picker (mode 3) for purpose arg
    kCommandReturnFromPicker = 10,    // back to the screen that opened the picker
    kCommandToMaterials = 11,         // screen 2
    kCommandReturnFromMaterials = 12, // back to the editor with the materials screen's result
    kCommandStartStory = 13,          // the story engine (mode 4) with arg
    kCommandStoryToDressingRoom = 14, // screen 1, when the story sends the player there
    kCommandToInterlude = 15,         // screen 8
    kCommandToMainMenu = 16,          // screen 6
    kCommandToCharacterChoice = 17,   // screen 7
    kCommandStartTryOnForStory = 18,  // the try-on with entry argument 1
    kCommandGoToScreen = 19,          // screen arg; 0 acts as command 10
};
constexpr int kLastCommand = 19;

// The menu screens (mode 0) that other screens start or ask about.
enum Screen : int {
    kScreenDressingRoom = 1,
    kScreenMaterials = 2,
    kScreenAccessories = 3,
    kScreenMakeup = 4,
    kScreenBrowser = 5,
    kScreenMainMenu = 6,
    kScreenCharacterChoice = 7,
    kScreenInterlude = 8,
    kScreenSlideshowFolders = 9,
    kScreenPictureViewer = 10,
    kScreenAnimationTop = 11,
    kScreenAnimationGarments = 12,
    kScreenAnimationEditor = 13,
    kScreenAnimationBuild = 14,
    kScreenOptions = 15,
    kScreenNames = 16,
    kScreenTheme = 17,
    kScreenContentReset = 19,
    kScreenOtherSettings = 20,
};

// The entries of screen n (1..20) and mode m (1..4); out of range, an empty entry.
Handlers& screenHandlers(Program& p, int n);
Handlers& modeHandlers(Program& p, int m);
// The entry of what is current: the menu screen in mode 0, otherwise the mode.
Handlers& currentHandlers(Program& p);
// Screen n has handlers: something is registered for it.
bool hasScreen(const Program& p, int n);
// Screen n's picture of what it edits (its face handler); false when it has none or
// nothing to show.
bool drawScreenFace(Program& p, int n, raster::Surface& face84);

// ---- Refusal -------------------------------------------------------------------------

constexpr int kNotAvailableMessage = 76; // message 476: the screen or mode is not in the game yet

// The one decision on refusals: the message k (message 400 + k) that refuses entering
// mode m, with menu screen n when m is 0; 0 when it may be entered. A screen or mode is
// refused when nothing is registered for it (kNotAvailableMessage) or when its data is
// missing (its own message). A refused screen or mode is never entered: the mode and
// the screen number stay as they are and the message box says why.
int refusalOf(Program& p, int m, int n);
// Whether screen n can be entered now; when it cannot, its refusal message is posted.
// A caller asks before it fills the screen's request.
bool screenReady(Program& p, int n);

// ---- What every handler may post ---------------------------------------------------

// Replaces a command still pending (traced as "replaced").
void postCommand(Program& p, int code, int arg);
// Message 400 + k, shown at the end of the event or tick.
void postMessage(Program& p, int k);
// The same with string reasonText said as its last line (why a save failed).
void postMessage(Program& p, int k, int reasonText);
void setRepaint(Program& p, std::uint16_t flags);

// Sets mode 0 and starts menu screen n with argument 0.
void goToScreen(Program& p, int n);
// Runs the screen-start operation of menu screen n with arg and selects the screen's
// music.
void startScreen(Program& p, int n, int arg);

// ---- For the command loop ----------------------------------------------------------

// Carries out pending command code (1..19) with its argument; traced as "command".
void carryOutCommand(Program& p, int code, int arg);
// Writes "mode" to the trace when the mode differs from the last one written.
void traceMode(Program& p);

} // namespace program
