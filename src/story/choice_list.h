// The story's choice list (page state 3): five rows a page, the page arrows, the
// highlight, answers by mouse, digits, Enter and Space, the time limit, and drawing.
#pragma once

struct Program;

namespace story {

// The list was just opened: the page before it goes into the log and closes.
void choicesOpened(Program& p);
void choiceTick(Program& p);
void choiceMove(Program& p, int x, int y);
void choicePress(Program& p, int x, int y);
void choiceRelease(Program& p, int x, int y);
// A key while the list is open; true when it was used.
bool choiceKey(Program& p, int vk);
// Answers shown row r (0 based).
void answerChoice(Program& p, int row);
// Turns the list by one page of five, wrapping (direction -1 or 1).
void turnChoicePage(Program& p, int direction);
void paintChoices(Program& p);

// The row (1 based) under a point, 0 for none.
int choiceRowAt(const Program& p, int x, int y);

} // namespace story
