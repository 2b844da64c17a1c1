// Settings and progress carried from one run to the next, and the folders every file
// path is built on, as the program record holds them; the settings file's reader and
// writer are in src/app/settings.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace app {

constexpr int kAffectionCount = 6;
constexpr int kThemeValueCount = 12;
constexpr std::size_t kMaxNameBytes = 64; // a name line is cut at a code-point boundary

// Whole run: set to defaults at start-up, read from the file, written at the orderly end.
struct Settings {
    std::int16_t storyMask1 = 0;         // bit k: first button of character k+1 in story mode
    std::int16_t storyMask2 = 0;         // second button of each character in story mode
    std::int16_t privateMask1 = 0;       // as storyMask1 for private mode
    std::int16_t privateMask2 = 1;       // as storyMask2 for private mode
    std::int16_t makeupMask = 255;       // makeup items available
    std::int16_t accessoryMask = 2047;   // accessory items available
    std::int16_t backgroundMask = 4095;  // bit i: background i in private and party play
    std::int16_t lightingMask = 4095;    // bit i: lighting effect i + 1
    std::int16_t progressFlags = 0;      // bit 2: private button opens the dressing room
    std::int16_t points = 0;             // raised by the picture view, at most 10000
    std::int16_t affection[kAffectionCount] = {}; // per character, first five used
    std::int16_t theme[kThemeValueCount] = {0, 0, 0, 5, 0, 3, 0, 0, 0, 3, 0, 1};
    std::int16_t browserFolderKinds = 0; // one bit per file type of the browser
    std::int16_t storySetting1 = 2;
    std::int16_t storySetting2 = 0;
    std::int16_t pickerSetting1 = 1;
    std::int16_t pickerSetting2 = 1;
    std::int16_t pickerSetting3 = 1;
    std::int16_t slideshowTransitions = 31; // enabled transition groups
    bool fullscreen = false;             // the user's choice
    bool musicOn = true;
    bool soundOn = true;
    std::int16_t windowSizeIndex = 1;    // 0 800x600, 1 1024x768, 2 1152x864, 3 1280x960
    std::int16_t hintOption = 0;         // hint delay option 0..5
    std::int32_t tryOnBackground = 0;    // colour word of the try-on background
    std::string surname;                 // protagonist's name, UTF-8 without line breaks
    std::string givenName;
    std::string fullName;                // surname followed directly by the given name
};

// Folders of the run. The data folder is read-only; every write goes under user.
struct Folders {
    std::filesystem::path program; // folder of the executable
    std::filesystem::path data;    // dat/
    std::filesystem::path user;    // user/ (or $XDG_DATA_HOME/qx/user, or --user)
    std::filesystem::path pictures;    // user/bmp
    std::filesystem::path userData;    // user/data, the browser's start folder
    std::filesystem::path saveData;    // user/savedata
    std::filesystem::path settingsFile() const { return user / "datas.dat"; }
};

// Keeps a name to one line of at most kMaxNameBytes bytes of valid UTF-8: the rule of
// the three name members, shared by the settings file and the name screen.
std::string cleanName(std::string_view name);

} // namespace app
