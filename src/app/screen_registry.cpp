// The subsystems whose screens and modes the game has, and what each registers.
#include "app/screen_registry.h"

#include "browser/browser.h"
#include "colour/picker.h"
#include "editor/editor_screen.h"
#include "menu/dressing_room.h"
#include "menu/materials_screen.h"
#include "menu/menu_screens.h"
#include "menu/theme_screen.h"
#include "tryon_screen/tryon_screen.h"
#include "story/story_screen.h"
#include "wardrobe_screens/accessory_screen.h"
#include "wardrobe_screens/makeup_screen.h"

namespace app {

void registerScreens(program::ScreenTable& t)
{
    menu::registerMenuScreens(t);     // screens 6, 7, 8, 15, 16, 19, 20 and every screen's music
    menu::registerThemeScreen(t);     // screen 17
    menu::registerDressingRoom(t);    // screen 1
    colour::registerPicker(t);        // mode 3
    menu::registerMaterialsScreen(t); // screen 2
    editor::registerEditorScreen(t);  // mode 1
    tryon_screen::registerTryOnScreen(t); // mode 2
    browser::registerBrowser(t);      // screen 5
    story::registerStoryScreen(t);    // mode 4
    wardrobe_screens::registerAccessoryScreen(t); // screen 3
    wardrobe_screens::registerMakeupScreen(t);    // screen 4
}

} // namespace app
