// The wall between the game and the operating system: one window that presents the
// 1024 x 768 back buffer, input events, the clock, mouse capture, clipboard, text
// input, the beep and the audio device. Two implementations: SDL2 and headless.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

enum class EventKind : std::uint8_t {
    None,
    MouseDown,   // button 1 left, 2 right; clicks >= 2 is a double-click
    MouseUp,
    MouseMove,
    Wheel,       // wheel > 0 away from the user
    KeyDown,     // vk is the virtual-key code of the game's key tables
    KeyUp,
    Text,        // typed UTF-8 characters
    Editing,     // input-method pre-edit text with its cursor
    FocusGained,
    FocusLost,
    Minimised,
    Restored,
    Exposed,     // the window needs repainting
    CloseRequested, // the window's close box: the game may ask first
    Quit,        // SIGINT, SIGTERM: ends in order without asking
};

// Mouse flag bits as the game's handlers read them.
constexpr int kMkLButton = 0x1;
constexpr int kMkRButton = 0x2;
constexpr int kMkShift = 0x4;
constexpr int kMkControl = 0x8;

struct Event {
    EventKind kind = EventKind::None;
    int x = 0, y = 0;  // window client coordinates
    int button = 0;    // 1 left, 2 right
    int clicks = 1;
    int wheel = 0;
    int vk = 0;
    int mouseFlags = 0; // kMk* bits at the time of the event
    int cursor = 0;     // Editing: caret position in code points
    std::string text;   // Text and Editing
};

// A picture handed to the window: 32-bit pixels (red in the low byte, top byte 0),
// rows of `pitch` pixels from the top. An empty view (no pixels) shows nothing.
struct PixelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0; // pixels from the start of one row to the next
};

// A rectangle in back-buffer pixels.
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct Size {
    int width = 0, height = 0;
};

// Where the 1024 x 768 picture lands inside the window.
struct Viewport {
    int x = 0, y = 0, width = 1024, height = 768;
};

// The largest 4:3 rectangle that fits in an area of the given size, centred in it.
inline Viewport letterbox(int width, int height)
{
    int w = width, h = width * 3 / 4;
    if (h > height) {
        h = height;
        w = height * 4 / 3;
    }
    return {(width - w) / 2, (height - h) / 2, w, h};
}

class Host {
public:
    virtual ~Host() = default;

    virtual bool open(const std::string& title, Size client) = 0;
    virtual void close() = 0;
    virtual void setTitle(const std::string& title) = 0;
    // The window's icon, from a small picture whose black pixels are transparent.
    virtual void setIcon(const PixelView& icon) = 0;

    // Waits at most timeoutMs for an event; false when none arrived.
    virtual bool waitEvent(Event& e, int timeoutMs) = 0;
    virtual std::uint64_t milliseconds() = 0;

    virtual Size desktopSize() = 0;
    // Windowed: sets the client size and centres the window on the desktop.
    virtual void placeWindow(Size client) = 0;
    // Full screen on the desktop mode with the picture letterboxed; false on failure,
    // with the window left as it was.
    virtual bool setFullscreen(bool on) = 0;
    virtual Viewport viewport() = 0;
    // Scales the back buffer to the window, or to the letterboxed picture in full
    // screen (averaging when smaller, linear when larger; see picture_scale.h), and
    // shows it. Only a 1024 x 768 view is shown; any other is ignored.
    virtual void present(const PixelView& back) = 0;

    virtual void captureMouse(bool on) = 0;
    virtual bool altDown() = 0;
    virtual int modifierKeys() = 0; // bit 0 Shift, bit 1 Ctrl, as held now

    virtual std::string clipboardText() = 0;
    virtual void setClipboardText(const std::string& text) = 0;
    // Text input with the input method; the rectangle is where pre-edit text shows,
    // in back-buffer coordinates.
    virtual void startTextInput(Rect where) = 0;
    virtual void stopTextInput() = 0;
    virtual void beep() = 0;
    // A notice shown on the desktop before any window exists (a start-up that cannot
    // go on); the headless host leaves it to the trace and stderr.
    virtual void showAlert(const std::string& title, const std::string& text) {}
    // Whether a person sits at a desktop that can show other programs' windows (the
    // external file chooser); false for the headless host.
    virtual bool onDesktop() { return true; }

    // Audio. Music and effects are files of the data folder; every call is safe
    // without an audio device (it then does nothing and reports false).
    virtual bool openAudio() = 0;
    virtual void closeAudio() = 0;
    virtual bool playMusic(const std::string& path) = 0; // looped from the start
    virtual bool musicPlaying() = 0;
    virtual void stopMusic() = 0;
    virtual bool playSound(const std::string& path) = 0; // one channel, replaces the last
    virtual void stopSound() = 0;
};

std::unique_ptr<Host> makeSdlHost();

// Installs SIGINT and SIGTERM handlers that turn the signal into a Quit event.
void installQuitSignals();
bool quitSignalled();

} // namespace platform
