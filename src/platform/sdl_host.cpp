// The window owner on a real desktop: an SDL2 window whose renderer shows the
// 1024 x 768 back buffer, scaled by our own scaler into one streaming texture of the
// shown size, SDL input turned into host events, and SDL2_mixer for music, effects
// and the beep.
#include "platform/host.h"
#include "platform/keymap.h"
#include "platform/picture_scale.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>
#include <vector>

namespace platform {

namespace {

constexpr int kPictureWidth = 1024;
constexpr int kPictureHeight = 768;
constexpr int kSignalPollMs = 50;   // longest wait before the quit signal flag is looked at again
constexpr int kEffectChannel = 0;   // mixer channel of the sound effects
constexpr int kBeepChannel = 1;     // mixer channel of the beep
constexpr int kFrameWaitTries = 20; // 10 ms waits for the window manager's frame when placing first
constexpr Uint32 kVideoSystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;

void setHints()
{
    // Our own SIGINT and SIGTERM handlers stay in place (see signals.cpp).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The texture arrives scaled already and is copied pixel for pixel.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    // Leaving full screen on deactivation is the game's decision, not SDL's.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
}

int heldButtons(Uint32 sdlButtons)
{
    return ((sdlButtons & SDL_BUTTON_LMASK) ? kMkLButton : 0)
         | ((sdlButtons & SDL_BUTTON_RMASK) ? kMkRButton : 0);
}

int modifierFlags()
{
    SDL_Keymod mod = SDL_GetModState();
    return ((mod & KMOD_SHIFT) ? kMkShift : 0) | ((mod & KMOD_CTRL) ? kMkControl : 0);
}

// A 16-bit mono WAV image of a short soft sine with faded ends, for the beep.
std::vector<std::uint8_t> makeBeepWave()
{
    constexpr int kRate = 44100, kMillis = 60, kFadeMillis = 6;
    constexpr double kFrequency = 880.0, kAmplitude = 0.2 * 32767.0;
    constexpr int kSamples = kRate * kMillis / 1000, kFade = kRate * kFadeMillis / 1000;
    std::vector<std::uint8_t> wav(44 + 2 * kSamples);
    std::size_t at = 0;
    auto put = [&wav, &at](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav[at++] = std::uint8_t(v >> (8 * i));
    };
    auto tag = [&wav, &at](const char* t) {
        std::memcpy(&wav[at], t, 4);
        at += 4;
    };
    tag("RIFF");
    put(36 + kSamples * 2, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);        // format chunk size
    put(1, 2);         // PCM
    put(1, 2);         // mono
    put(kRate, 4);
    put(kRate * 2, 4); // bytes per second
    put(2, 2);         // bytes per frame
    put(16, 2);        // bits per sample
    tag("data");
    put(kSamples * 2, 4);
    for (int i = 0; i < kSamples; ++i) {
        double envelope = std::min({1.0, double(i) / kFade, double(kSamples - 1 - i) / kFade});
        double v = kAmplitude * envelope * std::sin(2.0 * std::numbers::pi * kFrequency * i / kRate);
        put(std::uint16_t(std::int16_t(std::lround(v))), 2);
    }
    return wav;
}

class SdlHost final : public Host {
public:
    ~SdlHost() override { close(); }

    bool open(const std::string& title, Size client) override;
    void close() override;
    void setTitle(const std::string& title) override;

    void setIcon(const PixelView& icon) override;
    bool waitEvent(Event& e, int timeoutMs) override;
    std::uint64_t milliseconds() override { return SDL_GetTicks64(); }

    Size desktopSize() override;
    void placeWindow(Size client) override;
    bool setFullscreen(bool on) override;
    Viewport viewport() override;
    void present(const PixelView& back) override;

    void captureMouse(bool on) override
    {
        if (window_)
            SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
    }
    bool altDown() override { return (SDL_GetModState() & KMOD_ALT) != 0; }
    int modifierKeys() override;

    std::string clipboardText() override;
    void setClipboardText(const std::string& text) override
    {
        if (videoUp_)
            SDL_SetClipboardText(text.c_str());
    }
    void startTextInput(Rect where) override;
    void stopTextInput() override
    {
        if (videoUp_)
            SDL_StopTextInput();
    }
    void beep() override;
    void showAlert(const std::string& title, const std::string& text) override;

    bool openAudio() override;
    void closeAudio() override;
    bool playMusic(const std::string& path) override;
    bool musicPlaying() override;
    void stopMusic() override;
    bool playSound(const std::string& path) override;
    void stopSound() override;

private:
    bool createTexture(int width, int height);
    bool translate(const SDL_Event& ev, Event& e);
    int displayIndex();
    SDL_Rect usableBounds();
    void freeMusic();
    void freeSound();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr; // the picture at its shown size, the back buffer's pixel layout
    int textureWidth_ = 0, textureHeight_ = 0;
    ScalePlan scalePlan_;             // weights for the back buffer to the texture's size
    bool videoUp_ = false;           // the video subsystems are initialised
    bool fullscreen_ = false;        // the window is in desktop full screen
    bool quitSent_ = false;          // the Quit for a signal has been delivered
    bool framePending_ = false;      // the window frame may still be unknown (first placement)
    int held_ = 0;                   // kMkLButton / kMkRButton as the events left them

    std::mutex audioMutex_;          // music calls may come from the music worker
    bool audioOpen_ = false;
    Mix_Music* music_ = nullptr;     // the looping track
    Mix_Chunk* sound_ = nullptr;     // the effect on kEffectChannel
    Mix_Chunk* beep_ = nullptr;      // generated once when audio opens
};

// Window and picture ----------------------------------------------------------------

bool SdlHost::open(const std::string& title, Size client)
{
    if (window_)
        return true;
    setHints();
    if (SDL_InitSubSystem(kVideoSystems) != 0)
        return false;
    videoUp_ = true;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, client.width,
                               client.height, SDL_WINDOW_SHOWN);
    if (window_) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_ || !createTexture(client.width, client.height)) {
        close();
        return false;
    }
    // SDL starts with text input on; the game asks for it only while a field is open.
    SDL_StopTextInput();
    held_ = heldButtons(SDL_GetMouseState(nullptr, nullptr));
    fullscreen_ = false;
    quitSent_ = false;
    framePending_ = true;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
}

bool SdlHost::createTexture(int width, int height)
{
    if (texture_)
        SDL_DestroyTexture(texture_);
    // XBGR8888 is a 32-bit word with red in the low byte: the back buffer's Colour.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    textureWidth_ = texture_ ? width : 0;
    textureHeight_ = texture_ ? height : 0;
    if (!texture_)
        return false;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    return true;
}

void SdlHost::close()
{
    closeAudio();
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    texture_ = nullptr;
    textureWidth_ = textureHeight_ = 0;
    renderer_ = nullptr;
    window_ = nullptr;
    if (videoUp_)
        SDL_QuitSubSystem(kVideoSystems);
    videoUp_ = false;
    fullscreen_ = false;
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

void SdlHost::setTitle(const std::string& title)
{
    if (window_)
        SDL_SetWindowTitle(window_, title.c_str());
}

void SdlHost::setIcon(const PixelView& icon)
{
    if (!window_ || !icon.pixels || icon.width <= 0 || icon.height <= 0 || icon.pitch < icon.width)
        return;
    // Our words are red in the low byte; black stays transparent around the figure.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.pixels), icon.width,
                                                        icon.height, 32, icon.pitch * 4, SDL_PIXELFORMAT_XBGR8888);
    if (!s)
        return;
    SDL_SetColorKey(s, SDL_TRUE, 0);
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
}

int SdlHost::displayIndex()
{
    int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    return index < 0 ? 0 : index;
}

SDL_Rect SdlHost::usableBounds()
{
    SDL_Rect r{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(displayIndex(), &r) == 0 && r.w > 0 && r.h > 0)
        return r;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(displayIndex(), &mode) == 0)
        return {0, 0, mode.w, mode.h};
    return {0, 0, 0, 0};
}

Size SdlHost::desktopSize()
{
    if (!videoUp_)
        return {};
    SDL_Rect r = usableBounds();
    return {r.w, r.h};
}

void SdlHost::placeWindow(Size client)
{
    if (!window_)
        return;
    SDL_SetWindowSize(window_, client.width, client.height);
    int top = 0, left = 0, bottom = 0, right = 0;
    auto readFrame = [&] {
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0)
            top = left = bottom = right = 0;
        return top + left + bottom + right > 0;
    };
    // Just after opening, the window manager may not have told us its frame yet.
    for (int tries = framePending_ ? kFrameWaitTries : 0; !readFrame() && tries > 0; --tries) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    framePending_ = false;
    // Centre the framed window; if it is larger than the desktop keep its frame's
    // top-left corner on screen, where the title bar is.
    SDL_Rect area = usableBounds();
    int outerWidth = client.width + left + right, outerHeight = client.height + top + bottom;
    int x = area.x + std::max(0, (area.w - outerWidth) / 2) + left;
    int y = area.y + std::max(0, (area.h - outerHeight) / 2) + top;
    SDL_SetWindowPosition(window_, x, y);
}

bool SdlHost::setFullscreen(bool on)
{
    if (!window_)
        return false;
    if (on == fullscreen_)
        return true;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return false;
    }
    fullscreen_ = on;
    return true;
}

Viewport SdlHost::viewport()
{
    if (!window_)
        return {};
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (!fullscreen_)
        return {0, 0, w, h};
    return letterbox(w, h);
}

void SdlHost::present(const PixelView& back)
{
    if (!renderer_)
        return;
    if (!back.pixels || back.width != kPictureWidth || back.height != kPictureHeight || back.pitch < kPictureWidth)
        return;
    // The shown area in the renderer's own pixels, which may differ from window units:
    // all of the window, or the letterboxed picture in full screen.
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0)
        return;
    Viewport area = fullscreen_ ? letterbox(w, h) : Viewport{0, 0, w, h};
    if (area.width <= 0 || area.height <= 0)
        return;
    if ((area.width != textureWidth_ || area.height != textureHeight_) && !createTexture(area.width, area.height))
        return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0)
        return;
    scalePicture(scalePlan_, back, {static_cast<std::uint32_t*>(pixels), area.width, area.height, pitch / 4});
    SDL_UnlockTexture(texture_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect to{area.x, area.y, area.width, area.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &to);
    SDL_RenderPresent(renderer_);
}

// Input ---------------------------------------------------------------------------

bool SdlHost::waitEvent(Event& e, int timeoutMs)
{
    std::uint64_t deadline = SDL_GetTicks64() + std::uint64_t(std::max(0, timeoutMs));
    for (;;) {
        if (quitSignalled() && !quitSent_) {
            quitSent_ = true;
            e = Event{};
            e.kind = EventKind::Quit;
            return true;
        }
        if (!videoUp_)
            return false;
        std::uint64_t now = SDL_GetTicks64();
        int left = now < deadline ? int(deadline - now) : 0;
        SDL_Event ev;
        // A signal does not wake the wait, so it is cut into short slices.
        int got = left > 0 ? SDL_WaitEventTimeout(&ev, std::min(left, kSignalPollMs)) : SDL_PollEvent(&ev);
        if (got) {
            if (translate(ev, e))
                return true;
        } else if (left == 0) {
            return false;
        }
    }
}

bool SdlHost::translate(const SDL_Event& ev, Event& e)
{
    e = Event{};
    switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int button = ev.button.button == SDL_BUTTON_LEFT ? 1 : ev.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
        if (button == 0)
            return false;
        int bit = button == 1 ? kMkLButton : kMkRButton;
        bool down = ev.type == SDL_MOUSEBUTTONDOWN;
        held_ = down ? (held_ | bit) : (held_ & ~bit);
        e.kind = down ? EventKind::MouseDown : EventKind::MouseUp;
        e.x = ev.button.x;
        e.y = ev.button.y;
        e.button = button;
        e.clicks = std::max<int>(1, ev.button.clicks); // 2 and up: the double-click path
        e.mouseFlags = held_ | modifierFlags();
        return true;
    }
    case SDL_MOUSEMOTION:
        held_ = heldButtons(ev.motion.state);
        e.kind = EventKind::MouseMove;
        e.x = ev.motion.x;
        e.y = ev.motion.y;
        e.mouseFlags = held_ | modifierFlags();
        return true;
    case SDL_MOUSEWHEEL: {
        int y = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
        if (y == 0)
            return false; // sideways only
        e.kind = EventKind::Wheel;
        e.wheel = y > 0 ? 1 : -1;
        e.x = ev.wheel.mouseX;
        e.y = ev.wheel.mouseY;
        e.mouseFlags = held_ | modifierFlags();
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat arrives as further key-downs, as the game expects.
        e.vk = virtualKeyOf(ev.key.keysym.scancode, ev.key.keysym.sym);
        if (e.vk == 0)
            return false;
        e.kind = ev.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp;
        return true;
    case SDL_TEXTINPUT:
        e.kind = EventKind::Text;
        e.text = ev.text.text;
        return !e.text.empty();
    case SDL_TEXTEDITING:
        e.kind = EventKind::Editing;
        e.text = ev.edit.text;
        e.cursor = ev.edit.start;
        return true;
    case SDL_TEXTEDITING_EXT:
        e.kind = EventKind::Editing;
        e.text = ev.editExt.text ? ev.editExt.text : "";
        e.cursor = ev.editExt.start;
        SDL_free(ev.editExt.text);
        return true;
    case SDL_WINDOWEVENT:
        switch (ev.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: e.kind = EventKind::FocusGained; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: e.kind = EventKind::FocusLost; return true;
        case SDL_WINDOWEVENT_MINIMIZED: e.kind = EventKind::Minimised; return true;
        case SDL_WINDOWEVENT_RESTORED: e.kind = EventKind::Restored; return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: e.kind = EventKind::Exposed; return true;
        default: return false;
        }
    case SDL_RENDER_DEVICE_RESET:
        // The texture went with the device; the next paint fills a new one.
        if (!createTexture(std::max(1, textureWidth_), std::max(1, textureHeight_)))
            return false;
        e.kind = EventKind::Exposed;
        return true;
    case SDL_RENDER_TARGETS_RESET: e.kind = EventKind::Exposed; return true;
    case SDL_QUIT: e.kind = EventKind::CloseRequested; return true; // our signals never become SDL_QUIT
    default: return false;
    }
}

int SdlHost::modifierKeys()
{
    SDL_Keymod mod = SDL_GetModState();
    return ((mod & KMOD_SHIFT) ? 1 : 0) | ((mod & KMOD_CTRL) ? 2 : 0);
}

std::string SdlHost::clipboardText()
{
    if (!videoUp_)
        return {};
    char* text = SDL_GetClipboardText();
    std::string s = text ? text : "";
    SDL_free(text);
    return s;
}

void SdlHost::startTextInput(Rect where)
{
    if (!window_)
        return;
    // The rectangle arrives in back-buffer pixels; the input method wants window ones.
    Viewport v = viewport();
    SDL_Rect r;
    r.x = v.x + where.x * v.width / kPictureWidth;
    r.y = v.y + where.y * v.height / kPictureHeight;
    r.w = where.width * v.width / kPictureWidth;
    r.h = where.height * v.height / kPictureHeight;
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
}

// Audio ---------------------------------------------------------------------------

bool SdlHost::openAudio()
{
    std::lock_guard<std::mutex> lock(audioMutex_);
    if (audioOpen_)
        return true;
    setHints();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    Mix_Init(MIX_INIT_OGG); // WAV needs no decoder; a missing OGG one only fails those loads
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(2);
    std::vector<std::uint8_t> wave = makeBeepWave();
    beep_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(wave.data(), int(wave.size())), 1);
    audioOpen_ = true;
    return true;
}

void SdlHost::freeMusic()
{
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
    }
    music_ = nullptr;
}

void SdlHost::freeSound()
{
    if (sound_) {
        Mix_HaltChannel(kEffectChannel);
        Mix_FreeChunk(sound_);
    }
    sound_ = nullptr;
}

void SdlHost::closeAudio()
{
    std::lock_guard<std::mutex> lock(audioMutex_);
    if (!audioOpen_)
        return;
    freeMusic();
    freeSound();
    Mix_HaltChannel(-1);
    if (beep_)
        Mix_FreeChunk(beep_);
    beep_ = nullptr;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioOpen_ = false;
}

bool SdlHost::playMusic(const std::string& path)
{
    std::lock_guard<std::mutex> lock(audioMutex_);
    if (!audioOpen_)
        return false;
    freeMusic();
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_)
        return false;
    if (Mix_PlayMusic(music_, -1) != 0) {
        freeMusic();
        return false;
    }
    return true;
}

bool SdlHost::musicPlaying()
{
    std::lock_guard<std::mutex> lock(audioMutex_);
    return audioOpen_ && music_ && Mix_PlayingMusic() != 0;
}

void SdlHost::stopMusic()
{
    std::lock_guard<std::mutex> lock(audioMutex_);
    if (audioOpen_)
        freeMusic();
}

bool SdlHost::playSound(const std::string& path)
{
    std::lock_guard<std::mutex> lock(audioMutex_);
    if (!audioOpen_)
        return false;
    freeSound();
    sound_ = Mix_LoadWAV(path.c_str());
    if (!sound_)
        return false;
    if (Mix_PlayChannel(kEffectChannel, sound_, 0) < 0) {
        freeSound();
        return false;
    }
    return true;
}

void SdlHost::stopSound()
{
    std::lock_guard<std::mutex> lock(audioMutex_);
    if (audioOpen_)
        freeSound();
}

void SdlHost::beep()
{
    std::lock_guard<std::mutex> lock(audioMutex_);
    if (audioOpen_ && beep_)
        Mix_PlayChannel(kBeepChannel, beep_, 0);
}

void SdlHost::showAlert(const std::string& title, const std::string& text)
{
    // SDL allows this before SDL_Init and without a window; without a display it fails quietly.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

} // namespace

std::unique_ptr<Host> makeSdlHost() { return std::make_unique<SdlHost>(); }

} // namespace platform
