// The try-on screen's state in the program record (mode 2): the figure build, how the
// try-on was entered, the judgement and conversation of the story's dressing selection,
// and the last picture saved. The screen is in src/tryon_screen/tryon_screen.h.
#pragma once

#include "raster/picture.h"
#include "tryon/build.h"
#include "tryon/garment_fitter.h"
#include "tryon/judgement.h"
#include "wardrobe/makeup.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tryon_screen {

// How mode 2 was entered (the argument of its start).
enum Entry : int {
    kEntryMenus = 0, // pending command 6: the dressing room's try-on button
    kEntryStory = 1, // pending command 18: the story's own try-on ("t" and its hand-over)
};

// The conversation before a story try-on (sub-mode 0).
struct Conversation {
    std::vector<std::string> lines; // the character's composition lines, one per expression
    raster::SheetState sheets;
    int step = 0;                   // 0 she looks at the garment, 1 her judgement is shown
};

// Whole run; each start resets everything but the cast's makeup and the remembered party.
struct TryOnScreen {
    tryon::TryOnBuild build;
    tryon::FitSession fitting; // the garments fitted onto the figure, prepared once per build
    int entry = kEntryMenus;
    int character = 1;         // 1..5: the character being dressed (the first one in a party)
    int shownView = 0;         // what the screen surface shows: 0 front, 1 back, 2 both
    bool judged = false;       // a judgement was made for this try-on
    tryon::Judgement judgement;
    int affection = 0;         // the character's affection when she judged
    int total = 0;             // affection / 10 + 90 % of the judgement score
    Conversation conversation;
    int rememberedParty = 0;   // the party that was shown last, kept for the story's scenario 18
    std::filesystem::path lastSaved; // the picture written last, empty when none
    bool castMakeupRead = false;
    wardrobe::CastMakeup castMakeup{}; // each character's own makeup (dat/makeup_defaults.txt)
};

} // namespace tryon_screen
