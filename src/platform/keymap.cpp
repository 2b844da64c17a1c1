// The scancode table read top to bottom, and the lookup built from it once.
#include "platform/keymap.h"

#include "platform/virtual_keys.h"
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <array>

namespace platform {

namespace {

using namespace keys;

// Translates SDL keys to virtual-key codes from one table of scancode and code pairs. The pairs
// are spread once into an array indexed by scancode, and each key press is then answered from its
// keycode if that is a letter from a to z, otherwise from the array. Several scancodes may share a
// code, as both Shift keys do, but a scancode must appear once, since a later row would overwrite
// an earlier one in the array. A new key needs just a row here.
constexpr KeyMapping kKeyTable[] = {
    {SDL_SCANCODE_A, kVkA},
    {SDL_SCANCODE_B, kVkB},
    {SDL_SCANCODE_C, kVkC},
    {SDL_SCANCODE_D, kVkD},
    {SDL_SCANCODE_E, kVkE},
    {SDL_SCANCODE_F, kVkF},
    {SDL_SCANCODE_G, kVkG},
    {SDL_SCANCODE_H, kVkH},
    {SDL_SCANCODE_I, kVkI},
    {SDL_SCANCODE_J, kVkJ},
    {SDL_SCANCODE_K, kVkK},
    {SDL_SCANCODE_L, kVkL},
    {SDL_SCANCODE_M, kVkM},
    {SDL_SCANCODE_N, kVkN},
    {SDL_SCANCODE_O, kVkO},
    {SDL_SCANCODE_P, kVkP},
    {SDL_SCANCODE_Q, kVkQ},
    {SDL_SCANCODE_R, kVkR},
    {SDL_SCANCODE_S, kVkS},
    {SDL_SCANCODE_T, kVkT},
    {SDL_SCANCODE_U, kVkU},
    {SDL_SCANCODE_V, kVkV},
    {SDL_SCANCODE_W, kVkW},
    {SDL_SCANCODE_X, kVkX},
    {SDL_SCANCODE_Y, kVkY},
    {SDL_SCANCODE_Z, kVkZ},
    {SDL_SCANCODE_0, kVk0},
    {SDL_SCANCODE_1, kVk1},
    {SDL_SCANCODE_2, kVk2},
    {SDL_SCANCODE_3, kVk3},
    {SDL_SCANCODE_4, kVk4},
    {SDL_SCANCODE_5, kVk5},
    {SDL_SCANCODE_6, kVk6},
    {SDL_SCANCODE_7, kVk7},
    {SDL_SCANCODE_8, kVk8},
    {SDL_SCANCODE_9, kVk9},
    {SDL_SCANCODE_KP_0, kVkNumpad0},
    {SDL_SCANCODE_KP_1, kVkNumpad1},
    {SDL_SCANCODE_KP_2, kVkNumpad2},
    {SDL_SCANCODE_KP_3, kVkNumpad3},
    {SDL_SCANCODE_KP_4, kVkNumpad4},
    {SDL_SCANCODE_KP_5, kVkNumpad5},
    {SDL_SCANCODE_KP_6, kVkNumpad6},
    {SDL_SCANCODE_KP_7, kVkNumpad7},
    {SDL_SCANCODE_KP_8, kVkNumpad8},
    {SDL_SCANCODE_KP_9, kVkNumpad9},
    {SDL_SCANCODE_KP_MULTIPLY, kVkMultiply},
    {SDL_SCANCODE_KP_PLUS, kVkAdd},
    {SDL_SCANCODE_KP_MINUS, kVkSubtract},
    {SDL_SCANCODE_KP_PERIOD, kVkDecimal},
    {SDL_SCANCODE_KP_DIVIDE, kVkDivide},
    {SDL_SCANCODE_KP_ENTER, kVkReturn},
    {SDL_SCANCODE_F1, kVkF1},
    {SDL_SCANCODE_F2, kVkF2},
    {SDL_SCANCODE_F3, kVkF3},
    {SDL_SCANCODE_F4, kVkF4},
    {SDL_SCANCODE_F5, kVkF5},
    {SDL_SCANCODE_F6, kVkF6},
    {SDL_SCANCODE_F7, kVkF7},
    {SDL_SCANCODE_F8, kVkF8},
    {SDL_SCANCODE_F9, kVkF9},
    {SDL_SCANCODE_F10, kVkF10},
    {SDL_SCANCODE_F11, kVkF11},
    {SDL_SCANCODE_F12, kVkF12},
    {SDL_SCANCODE_LEFT, kVkLeft},
    {SDL_SCANCODE_UP, kVkUp},
    {SDL_SCANCODE_RIGHT, kVkRight},
    {SDL_SCANCODE_DOWN, kVkDown},
    {SDL_SCANCODE_PAGEUP, kVkPageUp},
    {SDL_SCANCODE_PAGEDOWN, kVkPageDown},
    {SDL_SCANCODE_END, kVkEnd},
    {SDL_SCANCODE_HOME, kVkHome},
    {SDL_SCANCODE_INSERT, kVkInsert},
    {SDL_SCANCODE_DELETE, kVkDelete},
    {SDL_SCANCODE_BACKSPACE, kVkBack},
    {SDL_SCANCODE_TAB, kVkTab},
    {SDL_SCANCODE_RETURN, kVkReturn},
    {SDL_SCANCODE_ESCAPE, kVkEscape},
    {SDL_SCANCODE_SPACE, kVkSpace},
    {SDL_SCANCODE_LSHIFT, kVkShift},
    {SDL_SCANCODE_RSHIFT, kVkShift},
    {SDL_SCANCODE_LCTRL, kVkControl},
    {SDL_SCANCODE_RCTRL, kVkControl},
    {SDL_SCANCODE_LALT, kVkAlt},
    {SDL_SCANCODE_RALT, kVkAlt},
    {SDL_SCANCODE_PAUSE, kVkPause},
    {SDL_SCANCODE_CAPSLOCK, kVkCapsLock},
    {SDL_SCANCODE_LGUI, kVkLeftSystem},
    {SDL_SCANCODE_RGUI, kVkRightSystem},
    {SDL_SCANCODE_APPLICATION, kVkApplication},
    {SDL_SCANCODE_NUMLOCKCLEAR, kVkNumLock},
    {SDL_SCANCODE_SCROLLLOCK, kVkScrollLock},
    {SDL_SCANCODE_SEMICOLON, kVkSemicolon},
    {SDL_SCANCODE_EQUALS, kVkEquals},
    {SDL_SCANCODE_COMMA, kVkComma},
    {SDL_SCANCODE_MINUS, kVkMinus},
    {SDL_SCANCODE_PERIOD, kVkPeriod},
    {SDL_SCANCODE_SLASH, kVkSlash},
    {SDL_SCANCODE_GRAVE, kVkGrave},
    {SDL_SCANCODE_LEFTBRACKET, kVkLeftBracket},
    {SDL_SCANCODE_BACKSLASH, kVkBackslash},
    {SDL_SCANCODE_NONUSHASH, kVkBackslash},      // the ISO key left of Enter, where US has '\'
    {SDL_SCANCODE_RIGHTBRACKET, kVkRightBracket},
    {SDL_SCANCODE_APOSTROPHE, kVkApostrophe},
    {SDL_SCANCODE_NONUSBACKSLASH, kVkExtraBackslash}, // the ISO key right of left Shift
    {SDL_SCANCODE_INTERNATIONAL1, kVkExtraBackslash}, // the JIS '\' (ro) key
    {SDL_SCANCODE_INTERNATIONAL3, kVkBackslash}, // the JIS yen key
};

using KeyLookup = std::array<int, SDL_NUM_SCANCODES>;

// Spreads the table into an array with a slot for every SDL scancode, so that a lookup is a single
// index instead of a search through the rows.
KeyLookup buildLookup()
{
    // The empty braces zero every slot, and a slot no row fills keeps that 0, which callers read
    // as "no code".
    KeyLookup lookup{};
    for (const KeyMapping& k : kKeyTable)
        lookup[k.scancode] = k.vk;
    return lookup;
}

} // namespace

// The span points into the constant table itself, which lives as long as the program, so callers
// may keep it.
std::span<const KeyMapping> keyTable() { return kKeyTable; }

int virtualKeyOf(int scancode, std::int32_t key)
{
    // Built on the first call and kept; the language makes this initialisation happen once even if
    // threads race to it.
    static const KeyLookup lookup = buildLookup();
    // Letters are taken from the keycode first, so they follow the layout: on a French keyboard
    // the key at the US Q position types "a" and yields A, not Q. SDLK_a to SDLK_z are
    // consecutive, so "d" is 3 past "a" and gives kVkA + 3. The letter rows of the table serve
    // when the keycode lies outside a to z, as with a Cyrillic letter.
    if (key >= SDLK_a && key <= SDLK_z)
        return kVkA + (key - SDLK_a);
    // The array's index operator does not check its range, so this test must come before the
    // lookup.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
        return 0;
    return lookup[scancode];
}

} // namespace platform
