// The slot screen's state (story sub-mode 4): what it was opened for, the slot the
// player points at, the chosen copy source and the question waiting for its answer,
// and what each of the five slot files held when the screen last looked.
#pragma once

#include "raster/surface.h"

#include <array>
#include <cstdint>
#include <string>

namespace story {

constexpr int kSlotCount = 5;

// One slot as the screen shows it.
struct SlotView {
    bool exists = false;      // the slot file is there
    bool valid = false;       // and it reads as a save point
    std::int16_t scenario = 0; // chapter number, when valid
    std::string caption;      // the scene caption, when valid
    std::string date;         // "2024/05/01", "" when unknown
    std::string time;         // "21:04:33"
    raster::Surface picture;  // the screen at the save point (empty: an empty frame)
};

struct SlotScreen {
    bool saving = false;        // save mode; otherwise load mode
    bool fromReading = false;   // opened while the story runs: leaving returns there
    std::int16_t selected = 0;  // slot 1..5 that delete and copy act on, 0 none
    std::int16_t copySource = 0; // slot chosen to copy from, 0 none
    std::int16_t copyTarget = 0; // slot the overwrite question is about, 0 none
    std::int16_t deleteTarget = 0; // slot the delete question is about, 0 none
    bool pictureDrawn = false;   // the first paint has drawn the screen's picture again
    std::array<SlotView, kSlotCount> slots;
};

} // namespace story
