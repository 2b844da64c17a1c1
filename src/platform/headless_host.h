// A host without a window: events come from a script, time is a virtual clock,
// presenting keeps nothing unless asked to, audio requests are only counted. Used by
// the script runner, the end-to-end tests and the benchmarks.
#pragma once

#include "platform/host.h"
#include "platform/picture_scale.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace platform {

class HeadlessHost final : public Host {
public:
    bool open(const std::string& title, Size client) override;
    void close() override {}
    void setTitle(const std::string& title) override { title_ = title; }
    void setIcon(const PixelView& icon) override {}

    bool waitEvent(Event& e, int timeoutMs) override;
    std::uint64_t milliseconds() override { return clock_; }

    Size desktopSize() override { return desktop_; }
    void placeWindow(Size client) override { client_ = client; }
    bool setFullscreen(bool on) override;
    Viewport viewport() override;
    void present(const PixelView& back) override;

    void captureMouse(bool on) override { captured_ = on; }
    bool altDown() override { return alt_; }
    int modifierKeys() override { return modifiers_; }

    std::string clipboardText() override { return clipboard_; }
    void setClipboardText(const std::string& text) override { clipboard_ = text; }
    void startTextInput(Rect where) override { textInput_ = true; }
    void stopTextInput() override { textInput_ = false; }
    void beep() override { ++beeps_; }
    bool onDesktop() override { return false; }

    bool openAudio() override { return audio_ = true; }
    void closeAudio() override { audio_ = false; musicPlaying_ = false; }
    bool playMusic(const std::string& path) override;
    bool musicPlaying() override { return musicPlaying_; }
    void stopMusic() override { musicPlaying_ = false; }
    bool playSound(const std::string& path) override;
    void stopSound() override {}

    // Controls for the script runner and tests.
    void push(const Event& e) { queue_.push_back(e); }
    void advance(int ms) { clock_ += std::uint64_t(ms); }
    void setDesktop(Size s) { desktop_ = s; }
    void setFullscreenFails(bool fails) { fullscreenFails_ = fails; }
    void setAltDown(bool down) { alt_ = down; }
    void setModifierKeys(int bits) { modifiers_ = bits; }
    // Presenting then keeps the picture as the window would show it: scaled to the
    // viewport's size.
    void keepPresented(bool on) { keepPresented_ = on; }
    PixelView presented() const { return {shown_.data(), shownSize_.width, shownSize_.height, shownSize_.width}; }
    Size clientSize() const { return fullscreen_ ? desktop_ : client_; }
    bool fullscreen() const { return fullscreen_; }
    bool captured() const { return captured_; }
    bool textInput() const { return textInput_; }
    int presents() const { return presents_; }
    int beeps() const { return beeps_; }
    const std::string& title() const { return title_; }

private:
    std::deque<Event> queue_;
    std::uint64_t clock_ = 0;      // virtual milliseconds
    Size desktop_{1920, 1080};     // the pretend desktop
    Size client_{1024, 768};
    bool fullscreen_ = false;
    bool fullscreenFails_ = false; // to exercise a refused display switch
    bool alt_ = false;
    int modifiers_ = 0;
    bool captured_ = false;
    bool textInput_ = false;
    bool audio_ = false;
    bool musicPlaying_ = false;
    int presents_ = 0;
    bool keepPresented_ = false;
    ScalePlan scalePlan_;
    std::vector<std::uint32_t> shown_; // the last presented picture, when kept
    Size shownSize_;
    int beeps_ = 0;
    std::string clipboard_;
    std::string title_;
};

} // namespace platform
