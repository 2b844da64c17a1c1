// Choices: the rows, the pointer, the keys, the timer and the answer.
#include "story/choice_list.h"

#include "platform/virtual_keys.h"
#include "program/program.h"
#include "raster/text.h"
#include "story/interpreter.h"
#include "story/screen_effects.h"
#include "story/story_requests.h"
#include "story/text_window.h"
#include "ui/parts_regions.h"

#include <algorithm>
#include <cstdio>

namespace story {

namespace {

using namespace platform::keys;

// Runs the open choice list on the state in p.story.choices, where first and rows mark the part of
// the list that is shown. Mouse, keys and timer change that state and request a repaint;
// paintChoices then draws from it. An answer or a timeout empties the list and sets the page state
// back to interpreting, and an answer may also jump to the choice's label. Mouse answers need
// choicePress before choiceRelease on the same row.
constexpr raster::Colour kChoiceColour = raster::rgb(255, 224, 64);
constexpr raster::Colour kHighlight = raster::rgb(255, 64, 64);
constexpr int kArrowWidth = 12, kArrowHeight = 24, kArrowY = 630;

ChoiceList& list(Program& p) { return p.story.choices; }

bool before(const ChoiceList& l) { return l.first > 0; }
// With 7 choices the first page has first 0 and rows 5, so 5 < 7 and more follow; on the second
// page 5 + 2 is not below 7.
bool after(const ChoiceList& l) { return l.first + l.rows < int(l.choices.size()); }

int arrowAt(const ChoiceList& l, int x, int y)
{
    // The boxes stay fixed while the painted arrows swing sideways, and a box counts only when
    // there is a page on its side. The result is 1 for the left arrow, 2 for the right.
    if (y < 630 || y > 653)
        return 0;
    if (x >= 35 && x <= 55 && before(l))
        return 1;
    if (x >= 968 && x <= 988 && after(l))
        return 2;
    return 0;
}

void moveHighlight(Program& p, int d)
{
    ChoiceList& l = list(p);
    if (l.rows <= 0)
        return;
    // Adding rows keeps the remainder from going negative, so up from row 0 of 5 gives (0 - 1 + 5)
    // % 5 = 4. The guard above also keeps the division from a zero divisor.
    l.highlighted = std::int16_t((l.highlighted + d + l.rows) % l.rows);
    p.story.requests.repaint = true;
}

} // namespace

int choiceRowAt(const Program& p, int x, int y)
{
    const ChoiceList& l = p.story.choices;
    if (x < 64 || x > 960 || y < 530)
        return 0;
    // The band from 530 to 561 divides to 0 and so counts as no row; row 1 starts at 562, and y =
    // 600 gives 70 / 32 = 2.
    int row = (y - 530) / 32;
    return row >= 1 && row <= l.rows ? row : 0;
}

void choicesOpened(Program& p)
{
    // The page is logged while its line count still stands; the next line overwrites that count.
    logOpenPage(p);
    p.story.page.lineCount = -1;
    p.story.page.breakPending = false;
    p.storyScreen.typing.pageLogged = false;
    p.story.requests.repaint = true;
}

void choiceTick(Program& p)
{
    ChoiceList& l = list(p);
    // Only a list of more than one page has moving arrows. Their phase in paintChoices steps once
    // every two frames, so a repaint on even frames is enough.
    if (l.choices.size() > std::size_t(kChoiceRows) && p.shell.frameCounter % 2 == 0)
        p.story.requests.repaint = true;
    // A limit of 0 means no limit, since the countdown starts only above 0; a limit of 1 runs out
    // on the first tick.
    if (l.timeLimit > 0 && --l.timeLimit <= 0) {
        // Time is up: no answer, the scenario goes on after "ss".
        l.choices.clear();
        l.rows = 0;
        p.story.pageState = kPageInterpreting;
        p.story.requests.repaint = true;
    }
}

void choiceMove(Program& p, int x, int y)
{
    ChoiceList& l = list(p);
    int arrow = arrowAt(l, x, y);
    if (arrow != l.hoveredArrow) {
        l.hoveredArrow = std::int16_t(arrow);
        p.story.requests.repaint = true;
    }
    // Arrow hovering is followed even with the cursor disabled, but the row highlight is not.
    // Leaving the rows keeps the last highlight, so Enter still has a row to answer.
    if (!l.cursorEnabled)
        return;
    int row = choiceRowAt(p, x, y);
    if (row > 0 && row - 1 != l.highlighted) {
        l.highlighted = std::int16_t(row - 1);
        p.story.requests.repaint = true;
    }
}

void choicePress(Program& p, int x, int y)
{
    ChoiceList& l = list(p);
    // A press outside the rows gives 0 - 1 = -1, the same value as no press.
    l.pressed = std::int16_t(l.cursorEnabled ? choiceRowAt(p, x, y) - 1 : -1);
}

void choiceRelease(Program& p, int x, int y)
{
    ChoiceList& l = list(p);
    int pressed = l.pressed;
    // Cleared before any return, so an old press cannot pair with a later release.
    l.pressed = -1;
    if (!l.cursorEnabled)
        return;
    int row = choiceRowAt(p, x, y) - 1;
    if (pressed >= 0 && row == pressed) {
        answerChoice(p, row);
        return;
    }
    // A release on an arrow turns the page wherever the press began. The arrow boxes lie outside
    // the rows' x range of 64 to 960, so one point cannot hit both.
    int arrow = arrowAt(l, x, y);
    if (arrow != 0)
        turnChoicePage(p, arrow == 1 ? -1 : 1);
}

void turnChoicePage(Program& p, int direction)
{
    ChoiceList& l = list(p);
    int n = int(l.choices.size());
    if (n <= kChoiceRows)
        return;
    int pages = (n + kChoiceRows - 1) / kChoiceRows;
    // Adding pages lets direction -1 wrap. With 7 choices there are 2 pages, and back from page 0
    // gives page 1: first 5, rows 2, and a highlight of 4 is pulled back to 1.
    int page = (l.first / kChoiceRows + direction + pages) % pages;
    l.first = std::int16_t(page * kChoiceRows);
    l.rows = std::int16_t(std::min(kChoiceRows, n - l.first));
    l.highlighted = std::int16_t(std::min<int>(l.highlighted, l.rows - 1));
    l.hoveredArrow = 0;
    p.story.requests.repaint = true;
}

bool choiceKey(Program& p, int vk)
{
    ChoiceList& l = list(p);
    int n = int(l.choices.size());
    if (vk >= kVk1 && vk <= kVk9) {
        int row = vk - kVk1;
        // Digits are handled before the cursor test, so they answer even when the cursor is
        // disabled. A digit past the shown rows is used up without effect.
        if (row < l.rows)
            answerChoice(p, row);
        return true;
    }
    // Without a cursor these keys do nothing, yet they are reported as used.
    if (!l.cursorEnabled)
        return vk == kVkReturn || vk == kVkSpace || (vk >= kVkLeft && vk <= kVkDown);
    // A single page cannot be turned, so left and right move the highlight instead.
    if (n <= kChoiceRows && vk == kVkRight)
        vk = kVkDown;
    if (n <= kChoiceRows && vk == kVkLeft)
        vk = kVkUp;
    switch (vk) {
    case kVkReturn:
    case kVkSpace: answerChoice(p, l.highlighted); return true;
    case kVkUp: moveHighlight(p, -1); return true;
    case kVkDown: moveHighlight(p, 1); return true;
    case kVkLeft: turnChoicePage(p, -1); return true;
    case kVkRight: turnChoicePage(p, 1); return true;
    default: return false;
    }
}

void answerChoice(Program& p, int row)
{
    StoryState& s = p.story;
    ChoiceList& l = s.choices;
    int i = l.first + row;
    if (s.pageState != kPageChoosing || row < 0 || row >= l.rows || i >= int(l.choices.size()))
        return;
    // This must be a copy, because clearing the list below destroys the stored choice while its
    // label is still needed.
    Choice chosen = l.choices[std::size_t(i)];
    addLogEntry(p, 4, expandPlainText(p, chosen.text), true);
    l.choices.clear();
    l.rows = 0;
    l.first = 0;
    s.pageState = kPageInterpreting;
    s.requests.repaint = true;
    // Label 0 means no jump: reading goes on from where the reader stands.
    if (chosen.label != 0) {
        Context c = storyContext(p);
        jumpToLabel(s, c, chosen.label);
    }
}

void paintChoices(Program& p)
{
    ChoiceList& l = list(p);
    raster::Surface& back = p.surfaces.back;
    for (int r = 0; r < l.rows; ++r) {
        int y = kTextTop + kLineHeight * r;
        if (l.cursorEnabled && r == l.highlighted) {
            // The bar, blended into the window so the row's text stays clear on it.
            for (int j = -1; j < 29; ++j)
                for (int i = 0; i < kLineWidth; ++i) {
                    int x = kTextLeft + i - 8;
                    if (!raster::contains(back, x, y + j))
                        continue;
                    // The bar fades at both ends: a is 16 at the outermost pixel and reaches 150
                    // of 256 from the ninth pixel inwards.
                    int edge = std::min({i, kLineWidth - 1 - i, 8});
                    int a = 150 * (edge + 1) / 9;
                    raster::Colour o = raster::pixelAt(back, x, y + j);
                    auto mix = [a](int from, int to) { return (to * a + from * (256 - a)) / 256; };
                    raster::setPixelAt(back, x, y + j,
                        raster::rgb(mix(raster::red(o), raster::red(kHighlight)), mix(raster::green(o), raster::green(kHighlight)),
                            mix(raster::blue(o), raster::blue(kHighlight))));
                }
        }
        char number[16];
        // Numbers restart at 1 on each page, matching the digit keys in choiceKey.
        std::snprintf(number, sizeof number, "%d : ", r + 1);
        std::string text = number + expandPlainText(p, l.choices[std::size_t(l.first + r)].text);
        drawPageLine(p, back, text, kTextLeft, y, kChoiceColour);
    }
    int f = (p.shell.frameCounter / 2) % 32;
    const ui::parts::Region a = ui::parts::kStoryArrows, m = ui::parts::kStoryArrowMasks;
    // The region holds four images 12 pixels apart: left, left hovered, right, right hovered. The
    // masks have one image per direction, shared by both states.
    if (before(l))
        raster::maskedCopy(back, 43 - triangleWave(f, 8), kArrowY, kArrowWidth, kArrowHeight, p.surfaces.parts, m.x, m.y,
            a.x + (l.hoveredArrow == 1 ? 12 : 0), a.y);
    if (after(l))
        raster::maskedCopy(back, 968 + triangleWave(f, 8), kArrowY, kArrowWidth, kArrowHeight, p.surfaces.parts, m.x + 12,
            m.y, a.x + 24 + (l.hoveredArrow == 2 ? 12 : 0), a.y);
}

} // namespace story
