// The program-wide record: every subsystem's state in one aggregate, owned by main
// and passed by reference, so that a test can build a fresh one.
#pragma once

#include "app/audio.h"
#include "app/settings.h"
#include "app/shell.h"
#include "base/string_table.h"
#include "base/trace.h"
#include "colour/picker.h"
#include "editor/editor_screen.h"
#include "garment/garment.h"
#include "material/material.h"
#include "menu/materials_screen.h"
#include "raster/surfaces.h"
#include "raster/text.h"
#include "menu/dressing_room.h"
#include "menu/menu_screens.h"
#include "ui/text_field.h"
#include "menu/theme_screen.h"
#include "ui/widget_state.h"

#include <cstdint>
#include <random>

namespace platform {
class Host;
}

struct Program {
    app::Shell shell;          // frame loop state, whole run
    app::Settings settings;    // settings and progress, whole run
    app::Folders folders;      // set once at start-up
    base::StringTable strings;  // loaded once at start-up
    base::Trace trace;          // headless runs only
    app::MusicBlock music;     // shared with the music worker
    raster::Surfaces surfaces; // created at start-up, never resized
    raster::Fonts fonts;       // created at start-up
    ui::WidgetState ui;        // reset by every layout load
    ui::TextEntry textEntry;   // the text-entry field while one is shown
    menu::MenuState menu;        // menu screens: current character, after-story action, saved options
    menu::DressingState dressing; // the dressing room's figure choices and pending requests
    menu::ThemeScreen themeScreen; // screen 17 while it is open
    colour::Picker picker;       // the colour picker (mode 3) and its caller's saved pictures
    garment::GarmentStore garments;     // the twelve stored garments, whole run
    garment::Workspace garmentWork;     // working copy of the editor, previews and the try-on
    editor::EditorScreen editorScreen; // the editor screen: history, tool choices, view pictures
    material::MaterialStore materials; // textures, default table and material list, whole run
    menu::MaterialsScreen materialsScreen; // screen 2: the material being edited and its hand-over
    platform::Host* host = nullptr; // the window owner, set by main
    std::mt19937 random;            // seeded at start-up (--seed fixes it)
};
