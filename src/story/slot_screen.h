// The slot screen of story mode (sub-mode 4, layout 19): the five save slots in
// user/savedata/, saving the save point into one, loading one, retrying from the save
// point, copying and deleting slots. Story mode's handlers hand it their events while
// the sub-mode is kSubSlots.
#pragma once

struct Program;

namespace story {

enum class SlotScreenMode { Save, Load };

// Opens the slot screen. `fromReading`: opened while the story runs (keys S and L, the
// story menu); leaving returns to the previous sub-mode. Otherwise (story start
// argument -1, the character choice's "load") leaving goes back to menu screen 7.
void openSlotScreen(Program& p, SlotScreenMode mode, bool fromReading);
// Command 1 in sub-mode 4: the layout's buttons 1..16 and the answers 100..105 of its
// questions.
void slotScreenCommand(Program& p, int code);
// A key while the slot screen is open; true when it was used (Escape leaves, F1 help).
bool slotScreenKey(Program& p, int vk, int modifiers);
// Draws the slots' captions, time stamps and pictures over the layout.
void paintSlotScreen(Program& p);

} // namespace story
