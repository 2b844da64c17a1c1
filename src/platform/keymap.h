// The SDL keyboard to virtual-key table. Key handlers and layout files speak in
// virtual-key codes; this is the one place where SDL keys become those codes.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <span>

namespace platform {

struct KeyMapping {
    SDL_Scancode scancode; // the physical key position
    int vk;                // its virtual-key code
};

// Every mapped key, one entry per scancode.
std::span<const KeyMapping> keyTable();

// The virtual-key code of a pressed key, 0 for keys the game has no code for.
// Letters follow the keyboard layout (the key that types "a" is A); every other key,
// digits included, goes by its position.
int virtualKeyOf(SDL_Scancode scancode, SDL_Keycode key);

} // namespace platform
