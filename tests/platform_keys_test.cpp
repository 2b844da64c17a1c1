// Key codes: the names scripts use, and the SDL table that turns real key presses
// into the virtual-key codes of the key handlers and layout files.
#include "platform/key_names.h"
#include "platform/keymap.h"

#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// One row of the table below: a key name as a script may spell it, and the virtual-key code it
// must give.
struct NameCase {
    const char* name;
    int vk;
};

TEST(KeyNames, NamesGiveTheirCodes)
{
    // The rows cover three spellings. Names are matched whatever their case ("f4", "Escape", "z",
    // "num9"). A single digit is the digit key, so "1" gives 49 and not code 1. Two or three
    // digits are the code itself in decimal, so "08" gives 8 and "114" gives the same code as F3.
    const NameCase cases[] = {
        {"F1", 112},     {"F3", 114},      {"F12", 123},   {"f4", 115},     {"RETURN", 13},  {"ENTER", 13},
        {"ESCAPE", 27},  {"Escape", 27},   {"SPACE", 32},  {"TAB", 9},      {"BACK", 8},     {"LEFT", 37},
        {"UP", 38},      {"RIGHT", 39},    {"DOWN", 40},   {"PRIOR", 33},   {"NEXT", 34},    {"END", 35},
        {"HOME", 36},    {"INSERT", 45},   {"DELETE", 46}, {"SHIFT", 16},   {"CONTROL", 17}, {"MENU", 18},
        {"A", 65},       {"z", 90},        {"0", 48},      {"1", 49},       {"9", 57},       {"NUM0", 96},
        {"NUM1", 97},    {"num9", 105},    {"13", 13},     {"114", 114},    {"08", 8},       {"254", 254},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(platform::virtualKeyByName(c.name), c.vk) << c.name;
}

TEST(KeyNames, UnknownNamesAndCodesOutOfRangeGiveZero)
{
    // Near misses on both sides of each rule: numbers just past the F and NUM ranges, a valid name
    // with a character too many, a leading space, and numeric codes outside 1 to 254.
    const char* cases[] = {"", "F0", "F13", "F1X", "NUM", "NUM10", "AB", "ESCAPEX", "00", "255", "999",
                           "1000", "-1", " A", "+"};
    for (const char* name : cases)
        EXPECT_EQ(platform::virtualKeyByName(name), 0) << name;
}

TEST(KeyTable, EachScancodeAppearsOnce)
{
    // Only scancodes must be unique. Codes may repeat, since Return and keypad Enter both give 13.
    std::set<int> seen;
    for (const platform::KeyMapping& k : platform::keyTable()) {
        EXPECT_TRUE(seen.insert(k.scancode).second) << SDL_GetScancodeName(SDL_Scancode(k.scancode));
        // Zero is kept out of the table because virtualKeyOf returns it for a key without a code.
        EXPECT_GT(k.vk, 0);
        EXPECT_LT(k.vk, 255);
    }
}

TEST(KeyTable, CoversEveryKeyTheGameReads)
{
    std::vector<std::pair<SDL_Scancode, int>> expected = {
        {SDL_SCANCODE_LEFT, 37},           {SDL_SCANCODE_UP, 38},             {SDL_SCANCODE_RIGHT, 39},
        {SDL_SCANCODE_DOWN, 40},           {SDL_SCANCODE_PAGEUP, 33},         {SDL_SCANCODE_PAGEDOWN, 34},
        {SDL_SCANCODE_END, 35},            {SDL_SCANCODE_HOME, 36},           {SDL_SCANCODE_INSERT, 45},
        {SDL_SCANCODE_DELETE, 46},         {SDL_SCANCODE_BACKSPACE, 8},       {SDL_SCANCODE_TAB, 9},
        {SDL_SCANCODE_RETURN, 13},         {SDL_SCANCODE_KP_ENTER, 13},       {SDL_SCANCODE_ESCAPE, 27},
        {SDL_SCANCODE_SPACE, 32},          {SDL_SCANCODE_LSHIFT, 16},         {SDL_SCANCODE_RSHIFT, 16},
        {SDL_SCANCODE_LCTRL, 17},          {SDL_SCANCODE_RCTRL, 17},          {SDL_SCANCODE_LALT, 18},
        {SDL_SCANCODE_RALT, 18},           {SDL_SCANCODE_COMMA, 188},         {SDL_SCANCODE_MINUS, 189},
        {SDL_SCANCODE_PERIOD, 190},        {SDL_SCANCODE_SLASH, 191},         {SDL_SCANCODE_SEMICOLON, 186},
        {SDL_SCANCODE_EQUALS, 187},        {SDL_SCANCODE_LEFTBRACKET, 219},   {SDL_SCANCODE_BACKSLASH, 220},
        {SDL_SCANCODE_RIGHTBRACKET, 221},  {SDL_SCANCODE_APOSTROPHE, 222},    {SDL_SCANCODE_GRAVE, 192},
        {SDL_SCANCODE_INTERNATIONAL1, 226}, {SDL_SCANCODE_KP_MULTIPLY, 106},   {SDL_SCANCODE_KP_PLUS, 107},
        {SDL_SCANCODE_KP_MINUS, 109},      {SDL_SCANCODE_KP_PERIOD, 110},     {SDL_SCANCODE_KP_DIVIDE, 111},
    };
    // SDL numbers the letter scancodes consecutively, so i = 25 pairs Z with 90.
    for (int i = 0; i < 26; ++i)
        expected.push_back({SDL_Scancode(SDL_SCANCODE_A + i), 65 + i});
    // SDL orders the digit row 1 to 9 then 0, and the keypad likewise.
    for (int i = 0; i < 9; ++i) {
        expected.push_back({SDL_Scancode(SDL_SCANCODE_1 + i), 49 + i});
        expected.push_back({SDL_Scancode(SDL_SCANCODE_KP_1 + i), 97 + i});
    }
    // Zero follows 9 among the scancodes but precedes 1 among the codes, so the loop's offsets
    // can't reach it.
    expected.push_back({SDL_SCANCODE_0, 48});
    expected.push_back({SDL_SCANCODE_KP_0, 96});
    for (int i = 0; i < 12; ++i)
        expected.push_back({SDL_Scancode(SDL_SCANCODE_F1 + i), 112 + i});

    // With no keycode to go by, the result rests on the scancode alone, letters included.
    for (auto [scancode, vk] : expected)
        EXPECT_EQ(platform::virtualKeyOf(scancode, SDLK_UNKNOWN), vk) << SDL_GetScancodeName(scancode);
}

TEST(KeyTable, LettersFollowTheLayoutAndOtherKeysThePosition)
{
    // French layout: the key in the Q position types "a", the digit row types
    // punctuation unshifted but still gives the digit codes.
    EXPECT_EQ(platform::virtualKeyOf(SDL_SCANCODE_Q, SDLK_a), 65);
    // The typed letter wins over the position, which alone would give 186. The keycode can't be
    // passed through as it is: SDLK_m is 109, the code of keypad minus.
    EXPECT_EQ(platform::virtualKeyOf(SDL_SCANCODE_SEMICOLON, SDLK_m), 77);
    // An ampersand is no letter, so the position decides. Its keycode, 38, would otherwise read as
    // the up arrow.
    EXPECT_EQ(platform::virtualKeyOf(SDL_SCANCODE_1, SDLK_AMPERSAND), 49);
    // A layout without Latin letters falls back to the position.
    EXPECT_EQ(platform::virtualKeyOf(SDL_SCANCODE_F, SDL_Keycode(0x0430)), 70);
    // Keys the game has no code for.
    EXPECT_EQ(platform::virtualKeyOf(SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY), 0);
    EXPECT_EQ(platform::virtualKeyOf(SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN), 0);
}

} // namespace
