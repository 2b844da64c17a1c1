// The windowless host: a queue of scripted events, a virtual clock and a pretend
// desktop whose full-screen switch can be made to fail.
#include "platform/headless_host.h"

#include <algorithm>
#include <filesystem>

namespace platform {

// Stands in for a window with plain member state. waitEvent hands out pushed events in order, and
// the clock moves only through its timeouts or advance. viewport follows from clientSize and the
// full-screen flag, and present scales the picture to it when asked to keep one.
bool HeadlessHost::open(const std::string& title, Size client)
{
    title_ = title;
    client_ = client;
    return true;
}

bool HeadlessHost::waitEvent(Event& e, int timeoutMs)
{
    // An empty queue never blocks: with the clock at 100, a timeout of 16 returns at once with it
    // at 116.
    if (queue_.empty()) {
        if (timeoutMs > 0)
            clock_ += std::uint64_t(timeoutMs);
        return false;
    }
    e = queue_.front();
    queue_.pop_front();
    return true;
}

bool HeadlessHost::setFullscreen(bool on)
{
    if (on && fullscreenFails_)
        return false;
    fullscreen_ = on;
    return true;
}

Viewport HeadlessHost::viewport()
{
    Size s = clientSize();
    if (!fullscreen_)
        return {0, 0, s.width, s.height};
    return letterbox(s.width, s.height);
}

void HeadlessHost::present(const PixelView& back)
{
    ++presents_;
    if (!keepPresented_)
        return;
    Viewport v = viewport();
    // Clamping comes before the cast, as a negative size would become a huge std::size_t.
    shown_.assign(std::size_t(std::max(0, v.width)) * std::size_t(std::max(0, v.height)), 0);
    shownSize_ = {v.width, v.height};
    scalePicture(scalePlan_, back, {shown_.data(), v.width, v.height, v.width});
}

bool HeadlessHost::playMusic(const std::string& path)
{
    musicPlaying_ = audio_ && std::filesystem::exists(path);
    return musicPlaying_;
}

bool HeadlessHost::playSound(const std::string& path)
{
    return audio_ && std::filesystem::exists(path);
}

} // namespace platform
