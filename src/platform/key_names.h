// Key names of the headless script ("F3", "RETURN", "NUM1", "A", "1") and the
// virtual-key codes they stand for. Needs no windowing library.
#pragma once

#include <string>

namespace platform {

// The virtual-key code of a key name (case-insensitive), or of a decimal code written
// with two or three digits ("13", "114"); a single digit names the digit key. 0 when
// the name is unknown or the code is outside 1 to 254.
int virtualKeyByName(const std::string& name);

} // namespace platform
