// The tables through which the frame loop reaches the screens and modes. Each
// subsystem fills the entries of what it owns; an empty entry does nothing.
#pragma once

#include "app/shell.h"

struct Program;

namespace app {

struct Handlers {
    void (*start)(Program&, int arg) = nullptr;
    void (*command)(Program&, int button) = nullptr;     // command 1
    void (*doubleClick)(Program&, int button) = nullptr; // command 2
    void (*secondary)(Program&, int button) = nullptr;   // command 3
    void (*tick)(Program&) = nullptr;
    void (*paint)(Program&) = nullptr;                   // per-frame overlay into the back buffer
    void (*press)(Program&, int x, int y, int button) = nullptr;
    void (*pressDouble)(Program&, int x, int y, int button) = nullptr;
    void (*move)(Program&, int x, int y, int held, int modifiers) = nullptr;
    void (*release)(Program&, int x, int y, int button, int modifiers) = nullptr;
    void (*wheel)(Program&, int direction, int modifiers) = nullptr;
    bool (*key)(Program&, int vk, int modifiers) = nullptr; // true: handled
    bool (*keyUp)(Program&, int vk) = nullptr;              // true: handled
};

// Menu screens 1..20 (index 0 unused) and modes 1..4 (mode 0 goes to the screens).
Handlers& screenHandlers(int screen);
Handlers& modeHandlers(int mode);

// Entries between subsystems that the command loop needs.
struct CrossHooks {
    void (*storePickedColour)(Program&, int slot) = nullptr; // picker return to materials slot 1 or 2
    void (*materialsToEditor)(Program&) = nullptr;           // command 12
};
CrossHooks& crossHooks();

// Fills the tables with every subsystem's entries; called once at start-up.
void registerHandlers();

} // namespace app
