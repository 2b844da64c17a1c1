// The message log's view.
#include "story/message_log.h"

#include "platform/virtual_keys.h"
#include "program/program.h"
#include "story/interpreter.h"
#include "story/story_picture.h"
#include "story/text_window.h"
#include "raster/surfaces.h"
#include "ui/layout.h"

#include <algorithm>

namespace story {

namespace {

using namespace platform::keys;

// Shows the story's log as a view of twenty entries beginning at viewPosition, which counts from
// the log's start. All scrolling, by key, button or bar, goes through scrollLog, which limits the
// position, updates the bar and asks for a repaint. The entries lie in a ring, so painting turns
// each position into a slot first. Opening and closing swap the layout together with the sub-mode.
constexpr int kLayout = 18;
constexpr int kFirst = 1, kUp = 2, kBar = 3, kDown = 4, kLast = 5, kBack = 6;
constexpr int kLeft = 52, kTop = 40;

// The highest position that still fills a view: 101 entries give 81, and 12 entries give 0.
int lastStart(const Log& l) { return std::max(0, l.count - kLogView); }

void showPosition(Program& p)
{
    const Log& l = p.story.log;
    ui::setButtonValues(p, kBar, l.viewPosition, 0);
    p.story.requests.repaint = true;
}

// Entries of one speaker in a row (kinds 1 to 3) are one speech: 「 before its first
// entry, 」 after its last.
bool quoted(int speaker) { return speaker >= 1 && speaker <= 3; }

} // namespace

void openMessageLog(Program& p)
{
    StoryState& s = p.story;
    setSubMode(s, kSubLog);
    composeScene(p, true);
    ui::loadLayout(p, kLayout);
    forgetScene(p);
    Log& l = s.log;
    // The log opens at its end, with the latest entries in view.
    l.viewPosition = std::int16_t(lastStart(l));
    // At least 1, so that a log fitting into one view does not give the bar an empty range.
    p.ui.buttons[kBar].maximum1 = std::int16_t(std::max(1, lastStart(l)));
    showPosition(p);
}

void closeMessageLog(Program& p)
{
    StoryState& s = p.story;
    int back = s.previousSubMode;
    ui::loadLayout(p, 0);
    // A log opened from the story menu closes to reading, not back to the menu.
    setSubMode(s, back == kSubMenu ? kSubReading : back);
    forgetScene(p);
    s.requests.repaint = true;
}

void scrollLog(Program& p, int n)
{
    Log& l = p.story.log;
    l.viewPosition = std::int16_t(std::clamp(l.viewPosition + n, 0, lastStart(l)));
    showPosition(p);
}

void messageLogCommand(Program& p, int button)
{
    Log& l = p.story.log;
    switch (button) {
    // A step of the whole count overshoots on purpose; the clamp in scrollLog stops it at the
    // first view, and likewise at the last.
    case kFirst: scrollLog(p, -l.count); break;
    case kUp: scrollLog(p, -10); break;
    case kDown: scrollLog(p, 10); break;
    case kLast: scrollLog(p, l.count); break;
    // The bar gives a position while scrollLog takes a distance: bar 30 with the view at 12
    // scrolls by 18.
    case kBar: scrollLog(p, ui::buttonValues(p, kBar).value1 - l.viewPosition); break;
    case kBack: closeMessageLog(p); break;
    default: break;
    }
}

bool messageLogKey(Program& p, int vk, int modifiers)
{
    int step = (modifiers & 2) ? 5 : 1;
    switch (vk) {
    case kVkUp: scrollLog(p, -step); return true;
    case kVkDown: scrollLog(p, step); return true;
    case kVkSpace:
    case kVkEscape: closeMessageLog(p); return true;
    default: return false;
    }
}

void paintMessageLog(Program& p)
{
    const Log& l = p.story.log;
    raster::Surface& back = p.surfaces.back;
    // The entries are light on a deep shade of the theme's panel, as in the text window.
    raster::drawPanel(p.surfaces, deepPanelColour(p), back, 2, 3, 77, 55, 200, 0, false);
    for (int i = 0; i < kLogView && l.viewPosition + i < l.count; ++i) {
        int n = l.viewPosition + i;
        // With 101 slots and the start at 95, entry 10 lies in slot 4. The read marks use the same
        // slot number, not the position.
        int slot = (l.start + n) % kLogEntries;
        const LogEntry& e = l.entries[std::size_t(slot)];
        raster::Colour c = speakerColour(e.speaker);
        if (p.storyScreen.logRead[std::size_t(slot)]) {
            // Text read in an earlier run: a little softer.
            c = raster::rgb(raster::red(c) * 3 / 4 + 40, raster::green(c) * 3 / 4 + 40, raster::blue(c) * 3 / 4 + 48);
        }
        int y = kTop + 32 * i;
        // A copy, since the closing bracket is added for display only.
        std::string text = e.text;
        auto speakerAt = [&](int k) { return l.entries[std::size_t((l.start + k) % kLogEntries)].speaker; };
        if (quoted(e.speaker)) {
            // Neighbours are looked up in the whole log, not in the view, so a speech that began
            // above the view gets no second opening bracket.
            if (n == 0 || speakerAt(n - 1) != e.speaker)
                raster::drawText(p.fonts, back, "「", kLeft, y, 3, kStoryFont, c);
            if (n + 1 >= l.count || speakerAt(n + 1) != e.speaker)
                text += "」";
        }
        drawPageLine(p, back, text, kLeft, y, c);
    }
}

} // namespace story
