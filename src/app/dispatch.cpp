// The screen and mode tables. registerHandlers is where every subsystem puts its
// entries; a screen or mode that has none yet simply does nothing.
#include "app/dispatch.h"

#include "colour/picker.h"
#include "editor/editor_screen.h"
#include "menu/materials_screen.h"
#include "menu/dressing_room.h"
#include "menu/menu_screens.h"
#include "menu/theme_screen.h"

namespace app {

namespace {

Handlers gScreens[kScreenCount + 1]; // index = screen id, 0 unused
Handlers gModes[kModeCount];         // index = mode, 0 unused (menu screens)
Handlers gNone;                      // returned for out-of-range numbers; never filled
CrossHooks gHooks;

} // namespace

Handlers& screenHandlers(int screen)
{
    if (screen < 1 || screen > kScreenCount) {
        gNone = Handlers{};
        return gNone;
    }
    return gScreens[screen];
}

Handlers& modeHandlers(int mode)
{
    if (mode < 1 || mode >= kModeCount) {
        gNone = Handlers{};
        return gNone;
    }
    return gModes[mode];
}

CrossHooks& crossHooks() { return gHooks; }

void registerHandlers()
{
    // Each subsystem adds its screens and modes here as it is built.
    menu::registerMenuScreens(); // screens 6, 7, 8, 15, 16, 19, 20
    menu::registerThemeScreen(); // screen 17
    menu::registerDressingRoom(); // screen 1
    colour::registerPicker(); // mode 3
    menu::registerMaterialsScreen(); // screen 2
    editor::registerEditorScreen(); // mode 1
}

} // namespace app
