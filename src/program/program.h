// The program-wide record: every subsystem's state in one aggregate, owned by main
// and passed by reference, so that a test can build a fresh one. Each member's type
// comes from a state header of this folder or from a model folder below it.
#pragma once

#include "base/string_table.h"
#include "base/trace.h"
#include "garment/garment.h"
#include "material/material.h"
#include "program/browser_state.h"
#include "program/accessory_screen_state.h"
#include "program/dressing_state.h"
#include "program/editor_state.h"
#include "program/makeup_screen_state.h"
#include "program/materials_screen_state.h"
#include "program/menu_state.h"
#include "program/music_state.h"
#include "program/picker_state.h"
#include "program/screen_table.h"
#include "program/settings_state.h"
#include "program/shell_state.h"
#include "program/story_screen_state.h"
#include "program/story_state.h"
#include "program/text_entry_state.h"
#include "program/theme_screen_state.h"
#include "program/tryon_state.h"
#include "program/widget_state.h"
#include "raster/surfaces.h"
#include "raster/text.h"

#include <cstdint>
#include <random>

namespace platform {
class Host;
}

struct Program {
    // The frame loop and the services every subsystem uses: whole run, set up at start-up.
    app::Shell shell;              // mode, screen, pending command and message, repaint flags
    app::Settings settings;        // settings and progress, read at start-up, written at the end
    app::Folders folders;          // set once at start-up
    base::StringTable strings;     // loaded once at start-up
    base::Trace trace;             // headless runs only
    app::MusicBlock music;         // shared with the music worker
    raster::Surfaces surfaces;     // created at start-up, never resized
    raster::Fonts fonts;           // created at start-up
    program::ScreenTable screens;  // every screen's and mode's handlers, filled at start-up

    // The widget layer: the layout's parts are reset by every layout load.
    ui::WidgetState ui;            // theme, layout, buttons, focus, submenus, message box
    ui::TextEntry textEntry;       // the text-entry field while one is shown

    // The screens and modes: whole run; each resets what it must when it starts.
    menu::MenuState menu;          // menu screens: current character, after-story action, saved options
    menu::DressingState dressing;  // the dressing room's figure choices and pending requests
    menu::ThemeScreen themeScreen; // screen 17 while it is open
    colour::Picker picker;         // the colour picker (mode 3) and its caller's saved pictures
    story::StoryState story;       // story mode (mode 4): reset by each start but its save point and hand-overs
    tryon_screen::TryOnScreen tryOn; // the try-on (mode 2): its build, judgement and last saved picture
    browser::BrowserState browser; // the file browser (screen 5): its caller's request and result, the per-kind views
    story::StoryScreen storyScreen; // the story screen: pictures shown, typing, read text (whole run)
    wardrobe_screens::AccessoryScreen accessoryScreen; // screen 3: its tab, backup and kept garment picture
    wardrobe_screens::MakeupScreen makeupScreen;       // screen 4: the region being edited, backup and face picture

    // Garments and materials: the stores for the whole run, the working copy per
    // editor session, preview or try-on.
    garment::GarmentStore garments;        // the twelve stored garments
    garment::Workspace garmentWork;        // working copy of the editor, previews and the try-on
    editor::EditorScreen editorScreen;     // the editor screen: history, tool choices, view pictures
    material::MaterialStore materials;     // textures, default table and material list
    menu::MaterialsScreen materialsScreen; // screen 2: the material being edited and its hand-over

    // Set by main and start-up.
    platform::Host* host = nullptr; // the window owner, set by main
    std::mt19937 random;            // seeded at start-up (--seed fixes it)
};
