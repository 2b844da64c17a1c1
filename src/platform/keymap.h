// The SDL keyboard to virtual-key table. Key handlers and layout files speak in
// virtual-key codes; this is the one place where SDL keys become those codes. Keys go
// in as SDL's scancode and keycode numbers, so that no SDL header is needed here.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

struct KeyMapping {
    int scancode; // the physical key position (an SDL scancode)
    int vk;       // its virtual-key code
};

// Every mapped key, one entry per scancode.
std::span<const KeyMapping> keyTable();

// The virtual-key code of a pressed key (an SDL scancode and keycode), 0 for keys the
// game has no code for. Letters follow the keyboard layout (the key that types "a" is
// A); every other key, digits included, goes by its position.
int virtualKeyOf(int scancode, std::int32_t key);

} // namespace platform
