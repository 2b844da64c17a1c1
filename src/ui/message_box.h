// The modal message box with one to three answers (notice, question, three-way,
// error) and the help text pages; both are drawn over the screen and take every
// event while they are open.
#pragma once

#include <string>
#include <vector>

struct Program;

namespace ui {

// An answer code that ends the program in order instead of posting a command.
constexpr int kAnswerEndsProgram = -1;

// Text 300 + k, one "OK" answer; with reasonText, that string is its last line.
void showNotice(Program& p, int k, int answerCode, int reasonText = 0);
// Text 300 + k with its two "@" filled, answers "Yes" and "No".
void showQuestion(Program& p, int a, int b, int k, int yesCode, int noCode, int selection);
// Text 300 + k, answers "Yes", "No" and "Cancel" (Cancel posts nothing).
void showThreeWay(Program& p, int k, int yesCode, int noCode, int selection);
// Text 400 + k with both "@" filled, on a red panel; a text starting with "!" is a
// fault report and gets string 37 appended. One "OK" answer.
void showErrorBox(Program& p, int a, int b, int k, int answerCode);
// The error box with string reasonText (why a save failed) as its last line.
void showErrorBoxWithReason(Program& p, int k, int reasonText, int answerCode);

// String n with the first "@" replaced by a and the next by b.
std::string formatMessage(const std::string& text, int a, int b);
std::vector<std::string> splitMessageLines(const std::string& text);

// Input while a box is open (message box state 1).
void pressMessageBox(Program& p, int x, int y);
void moveMessageBox(Program& p, int x, int y);
void releaseMessageBox(Program& p, int x, int y);
void keyMessageBox(Program& p, int vk);
void drawMessageBox(Program& p);

// Help page n of "th01.dat": shown when the page exists (message box state 2).
void showHelpPage(Program& p, int page);
// The lines of page n in a help file's text (at most 32); false when the page is not there.
bool readHelpPage(const std::string& fileText, int page, std::vector<std::string>& lines);
void closeHelp(Program& p);
void drawHelp(Program& p);

} // namespace ui
