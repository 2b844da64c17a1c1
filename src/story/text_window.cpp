// Typing, mark-up, waits and the drawing of the text window.
#include "story/text_window.h"

#include "base/utf8.h"
#include "story/statement.h"
#include "program/program.h"
#include "raster/surfaces.h"
#include "raster/text.h"
#include "story/interpreter.h"
#include "story/read_text.h"
#include "story/screen_effects.h"
#include "story/story_requests.h"
#include "ui/parts_regions.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace story {

namespace {

// Types the line's text into the page, makes the page wait and turn, logs it and draws it. Each
// typing step either places a queued piece or reads the next character, whose mark-up may queue
// pieces, break the line, start a wait or give the line back to the interpreter. Placed pieces
// become stored line strings with glyph and ruby codes in them, and measuring and drawing both
// decode these through walkLine. Typing, waiting and advancing take turns through the page state,
// and a segment of 0 marks text whose key has still to be looked up.
constexpr int kWindowColumn = 1, kWindowRow = 45, kWindowColumns = 82, kWindowRows = 17;
constexpr int kPanelStrength = 160;
constexpr int kMarkerX = 506, kMarkerY = 732, kMarkerSize = 12;
// Indexed by the auto-advance setting. Setting 0 means no advance by itself, which waitTick checks
// on its own.
constexpr int kAutoFactors[5] = {0, 1, 3, 5, 8};
constexpr int kShortestAuto = 60;

// Glyphs count from 1, because 0 in a piece means that it holds text.
int glyphWidth(int g) { return ui::parts::kGlyphWidth[g - 1]; }

int pieceWidth(Program& p, const Piece& pc)
{
    return pc.glyph ? glyphWidth(pc.glyph) : raster::textWidth(p.fonts, kStoryFont, pc.text);
}

void pushText(std::deque<Piece>& q, std::string_view text)
{
    // One piece for each character, not for each byte, so the typing speed counts characters and a
    // line can break between any two.
    for (std::size_t i = 0; i < text.size();) {
        int n = base::decodeUtf8At(text, i).length;
        q.push_back({std::string(text.substr(i, std::size_t(n))), 0});
        i += std::size_t(n);
    }
}

void pushGlyph(std::deque<Piece>& q, int g) { q.push_back({{}, std::int8_t(g)}); }

int runCount(char c) { return glyphRunCount(c); }

void pushRun(std::deque<Piece>& q, char mark, int n)
{
    // A count of 0 or 1 gives one ordinary character instead of glyphs.
    if (n <= 1) {
        pushText(q, mark == '.' ? "…" : mark == '^' ? "ー" : "～");
        return;
    }
    if (mark == '.') {
        for (int i = 0; i < n; ++i)
            pushText(q, "…");
        return;
    }
    // A run is a start glyph, n - 2 middles and an end: "^" with 5 gives 1, 2, 2, 2, 3, and "~"
    // with 5 gives 4, 5, 5, 5, 6. With 2 the start and end meet.
    int first = mark == '^' ? 1 : 4;
    pushGlyph(q, first);
    for (int i = 0; i < n - 2; ++i)
        pushGlyph(q, first + 1);
    pushGlyph(q, first + 2);
}

std::string progressValue0(const Program& p) { return std::to_string(p.story.tryOnResult); }

// A new line of the page; false on what would be the sixth line: the page waits and
// goes on on a new page instead.
bool enterWait(Program& p, bool pageBreak);

bool newLine(Program& p)
{
    Page& pg = p.story.page;
    // lineCount is the index of the last line, -1 for none, hence the + 1. The full page is left
    // as it is and waits with a page break.
    if (pg.lineCount + 1 >= kPageLines) {
        enterWait(p, true);
        return false;
    }
    ++pg.lineCount;
    pg.lineOffset = std::int16_t(pg.lineOffset + kLineHeight);
    pg.x = 0;
    return true;
}

// Places a piece at the end of the page; false when the page is full and waits first.
bool place(Program& p, const Piece& pc)
{
    Page& pg = p.story.page;
    int w = pieceWidth(p, pc);
    // A piece at the line's start is placed even if it is too wide; otherwise it would ask for new
    // lines without end.
    if (pg.x > 0 && pg.x + w > kLineWidth && !newLine(p))
        return false;
    std::string& line = pg.lines[std::size_t(pg.lineCount)];
    // Stored as the mark and one digit, which is why glyph numbers must stay within 1 to 9.
    if (pc.glyph) {
        line += kGlyphMark;
        line += char('0' + pc.glyph);
    } else {
        line += pc.text;
    }
    pg.x = std::int16_t(pg.x + w);
    return true;
}

int halfByteLength(std::string_view line)
{
    // The length a double-byte encoding gives: 2 for a wide character, 1 for ASCII.
    int n = 0;
    for (std::size_t i = 0; i < line.size();) {
        base::Utf8Char c = base::decodeUtf8At(line, i);
        // "A" and one kanji together count 3.
        n += c.codePoint < 0x80 ? 1 : 2;
        i += std::size_t(c.length);
    }
    return n;
}

bool enterWait(Program& p, bool pageBreak)
{
    StoryState& s = p.story;
    Typing& t = p.storyScreen.typing;
    // Tells advancePage later whether to clear the page or go on in the same line.
    s.page.breakPending = pageBreak;
    s.pageState = kPageWaiting;
    if (t.segment != 0) {
        markRead(p, t.segment);
        saveReadText(p); // kept at once: a run can end at any page
    }
    // A broken page is complete, so it is logged now. A page that only pauses will grow and is
    // logged when it ends.
    if (pageBreak)
        logOpenPage(p);
    // Worked out here because its length depends on the text now on the page.
    s.page.autoCountdown = std::int16_t(autoCountdown(p, p.settings.storySetting2));
    s.requests.repaint = true;
    return true;
}

// Ruby: the first "'" marks the base's start; at the second the text up to a third is
// drawn over the base.
void rubyMark(Program& p, std::string_view ahead)
{
    Page& pg = p.story.page;
    Typing& t = p.storyScreen.typing;
    // The queue is emptied before a mark is read, so pg.x is the true end of the text so far: the
    // base's start here, its end at the second mark.
    if (pg.rubyStart < 0) {
        takeText(p.story, 1);
        pg.rubyStart = pg.x;
        t.rubyLine = pg.lineCount;
        t.rubyByte = pg.lines[std::size_t(pg.lineCount)].size();
        return;
    }
    // In 'base'ruby' this step stands on the second mark and takes everything through the third.
    // Without a third mark the rest of the line is ruby.
    std::size_t close = ahead.find('\'', 1);
    std::string_view ruby = ahead.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    takeText(p.story, close == std::string_view::npos ? ahead.size() : close + 1);
    // If the base ran over into a new line, the ruby goes over the part on the current line, which
    // starts at 0.
    int start = t.rubyLine == pg.lineCount ? pg.rubyStart : 0;
    std::size_t at = t.rubyLine == pg.lineCount ? t.rubyByte : 0;
    // Centres the ruby over the base: a base from 48 to 96 and a ruby 30 wide give (144 - 30) / 2
    // = 57. A ruby wider than the room on the left starts at 0.
    int offset = std::max(0, (start + pg.x - raster::textWidth(p.fonts, kRubyFont, ruby)) / 2);
    char prefix[8];
    // The offset is always three digits, which walkLine reads back, so it is capped at 999.
    std::snprintf(prefix, sizeof prefix, "%c%03d", kRubyMark, std::min(offset, 999));
    std::string& line = pg.lines[std::size_t(pg.lineCount)];
    // Put in front of its base, with the newline as its end mark; pg.x stays, since ruby takes no
    // room in the line.
    line.insert(std::min(at, line.size()), std::string(prefix) + std::string(ruby) + "\n");
    pg.rubyStart = -1;
    t.rubyLine = -1;
}

// Placed uses up quota, Free costs nothing, and Stopped means the page has left the typing state.
enum class StepResult { Placed, Free, Stopped };

// One step of typing: an expansion's next piece, or the next character of the line.
StepResult typingStep(Program& p)
{
    StoryState& s = p.story;
    Typing& t = p.storyScreen.typing;
    if (!t.queue.empty()) {
        Piece pc = t.queue.front();
        t.queue.pop_front();
        if (!place(p, pc)) {
            // The piece did not fit on the full page; back at the front, it becomes the first one
            // of the next page.
            t.queue.push_front(std::move(pc));
            return StepResult::Stopped;
        }
        return StepResult::Placed;
    }
    std::string_view ahead = textAhead(s);
    if (ahead.empty()) { // the line's text ends without a wait
        finishLine(s);
        s.pageState = kPageInterpreting;
        return StepResult::Stopped;
    }
    unsigned char c = static_cast<unsigned char>(ahead[0]);
    // Taken whole by its decoded length, so the marks below are compared with ASCII characters
    // only.
    if (c >= 0x80) {
        int n = base::decodeUtf8At(ahead, 0).length;
        pushText(t.queue, ahead.substr(0, std::size_t(n)));
        takeText(s, std::size_t(n));
        return StepResult::Free;
    }
    switch (c) {
    case '\t': takeText(s, 1); return StepResult::Free;
    case '!': pushGlyph(t.queue, 8); break;
    case '?': pushGlyph(t.queue, 9); break;
    case '`': pushGlyph(t.queue, 7); break;
    // Names go through the queue, so they are typed character by character and a mark inside a
    // name is not read as mark-up.
    case '$': pushText(t.queue, p.settings.surname); break;
    case '%': pushText(t.queue, p.settings.givenName); break;
    case '&': pushText(t.queue, p.settings.fullName); break;
    case '@': pushText(t.queue, progressValue0(p)); break;
    case '\\': {
        // A backslash makes the next character plain text; one at the very end is dropped.
        if (ahead.size() < 2) {
            takeText(s, 1);
            return StepResult::Free;
        }
        int n = base::decodeUtf8At(ahead, 1).length;
        pushText(t.queue, ahead.substr(1, std::size_t(n)));
        takeText(s, 1 + std::size_t(n));
        return StepResult::Free;
    }
    case '"': {
        // Everything up to the closing quote is plain text, marks included; without a closing
        // quote that is the rest of the line.
        std::size_t close = ahead.find('"', 1);
        std::string_view inside = ahead.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        pushText(t.queue, inside);
        takeText(s, close == std::string_view::npos ? ahead.size() : close + 1);
        return StepResult::Free;
    }
    case ';':
        // Taken before the line is broken, so on a full page the page break stands in for it and
        // the next page does not open with an empty line.
        takeText(s, 1);
        return newLine(p) ? StepResult::Free : StepResult::Stopped;
    case ':':
        // The mark is taken and the interpreter goes on behind it in the same line, whereas "#"
        // finishes the line.
        takeText(s, 1);
        s.pageState = kPageInterpreting;
        return StepResult::Stopped;
    case '#':
        finishLine(s);
        s.pageState = kPageInterpreting;
        return StepResult::Stopped;
    case '_':
    case '|':
        takeText(s, 1);
        // "_" ends the page; "|" only pauses, and the text goes on behind it on the same page.
        enterWait(p, c == '_');
        return StepResult::Stopped;
    case '\'': rubyMark(p, ahead); return StepResult::Free;
    case '.':
    case '^':
    case '~': {
        // For ".3" the count is 3 and two characters are taken. For a "." followed by an ordinary
        // letter it is 0, and the letter stays for the next step.
        int n = ahead.size() > 1 ? runCount(ahead[1]) : 0;
        pushRun(t.queue, char(c), n);
        takeText(s, n > 0 ? 2 : 1);
        return StepResult::Free;
    }
    default: pushText(t.queue, ahead.substr(0, 1)); break;
    }
    takeText(s, 1);
    return StepResult::Free;
}

// Characters this tick may place.
int quotaOf(Program& p)
{
    StoryState& s = p.story;
    Typing& t = p.storyScreen.typing;
    // Counted even when the quota is unlimited; speeds 3 and 4 place one character on every second
    // and fourth count.
    int tick = t.ticks++;
    if (s.scene.skip || s.scene.noWait)
        return INT_MAX;
    switch (s.page.textSpeed) {
    case 0: return INT_MAX;
    case 1: return 2;
    case 3: return tick % 2 == 0 ? 1 : 0;
    case 4: return tick % 4 == 0 ? 1 : 0;
    default: return 1;
    }
}

// A mark that places nothing is taken in the same tick as the character before it.
bool nextPlacesNothing(Program& p)
{
    // Without this a wait mark behind the last character would take effect only on the next tick.
    // A queued piece always places something, so it needs quota.
    if (!p.storyScreen.typing.queue.empty())
        return false;
    std::string_view ahead = textAhead(p.story);
    if (ahead.empty())
        return true;
    return std::string_view(";:#_|\t'").find(ahead[0]) != std::string_view::npos;
}

void drawGlyph(Program& p, raster::Surface& target, int g, int x, int y, raster::Colour colour)
{
    const raster::Surface& parts = p.surfaces.parts;
    const ui::parts::Region strip = ui::parts::kGlyphStrip;
    int sx0 = strip.x + ui::parts::kGlyphColumn[g - 1];
    for (int j = 0; j < strip.height; ++j)
        for (int i = 0; i < glyphWidth(g); ++i) {
            int sx = sx0 + i, sy = strip.y + j;
            if (!raster::contains(parts, sx, sy) || !raster::contains(target, x + i, y + j))
                continue;
            // The red channel of the parts picture serves as the glyph's coverage: 0 leaves the
            // pixel, 255 replaces it, and 128 mixes about half of the new colour in.
            int a = raster::red(raster::pixelAt(parts, sx, sy));
            if (a == 0)
                continue;
            raster::Colour old = raster::pixelAt(target, x + i, y + j);
            auto mix = [a](int o, int n) { return (n * a + o * (255 - a)) / 255; };
            raster::setPixelAt(target, x + i, y + j,
                raster::rgb(mix(raster::red(old), raster::red(colour)), mix(raster::green(old), raster::green(colour)),
                    mix(raster::blue(old), raster::blue(colour))));
        }
}

constexpr raster::Colour kShadow = raster::rgb(20, 12, 28);

// Pieces of a page line, for drawing and measuring: calls f(kind, text, x) with kind 0
// text, 1 glyph (text = digit), 2 ruby (x = its offset).
template <class F> int walkLine(Program& p, std::string_view line, F&& f)
{
    int x = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == kGlyphMark && i + 1 < line.size()) {
            int g = line[i + 1] - '0';
            if (g >= 1 && g <= ui::parts::kGlyphCount) {
                f(1, line.substr(i + 1, 1), x);
                x += glyphWidth(g);
            }
            // The mark and its digit are skipped together, even when the number is no glyph and
            // nothing is passed on.
            i += 2;
        } else if (line[i] == kRubyMark && i + 4 <= line.size()) {
            int off = std::atoi(std::string(line.substr(i + 1, 3)).c_str());
            std::size_t end = line.find('\n', i + 4);
            if (end == std::string_view::npos)
                end = line.size();
            // The offset counts from the line's start, so x is not moved and the base that follows
            // is drawn where it would be without ruby.
            f(2, line.substr(i + 4, end - i - 4), off);
            i = end + 1;
        } else {
            std::size_t j = i;
            while (j < line.size() && line[j] != kGlyphMark && line[j] != kRubyMark)
                ++j;
            std::string_view run = line.substr(i, j - i);
            f(0, run, x);
            x += raster::textWidth(p.fonts, kStoryFont, run);
            i = j;
        }
    }
    return x;
}

} // namespace

raster::Colour speakerColour(int speaker)
{
    switch (speaker) {
    case 0: return raster::rgb(255, 255, 255);
    case 1: return raster::rgb(128, 160, 255);
    case 2:
    case 3: return raster::rgb(255, 160, 160);
    case 4: return raster::rgb(255, 224, 64);
    default: return raster::rgb(0, 0, 0);
    }
}

std::string expandPlainText(const Program& p, std::string_view text)
{
    std::string out;
    // Going byte by byte is enough for UTF-8: the marks are ASCII and never occur inside a longer
    // character. After a backslash the first byte is copied and the loop copies the rest.
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '$')
            out += p.settings.surname;
        else if (c == '%')
            out += p.settings.givenName;
        else if (c == '&')
            out += p.settings.fullName;
        else if (c == '@')
            out += progressValue0(p);
        else if (c == '\\' && i + 1 < text.size())
            out += text[++i];
        else if (c != '"' && c != '\t' && c != '\n')
            out += c;
    }
    return out;
}

void typeTick(Program& p)
{
    StoryState& s = p.story;
    Typing& t = p.storyScreen.typing;
    // Runs once for each stretch of text, since advancePage and followLabel set the segment back
    // to 0.
    if (t.segment == 0) {
        t.segment = textKey(s);
        t.segmentWasRead = wasRead(p, t.segment);
        p.storyScreen.heldFade = 0; // new text: the picture shows again
        // Must come before the quota is worked out; otherwise unread text would still be typed at
        // once in this tick.
        if (s.scene.skip && !t.segmentWasRead && !p.storyScreen.read.skipUnread)
            s.scene.skip = false; // text never read before: skipping stops here
    }
    int quota = quotaOf(p);
    // Every step takes a character of the line or an expansion piece, so this ends.
    while (s.pageState == kPageTyping) {
        // With the quota spent, the loop goes on only through marks that place nothing, and stops
        // at the next visible character.
        if (quota <= 0 && !nextPlacesNothing(p))
            break;
        StepResult r = typingStep(p);
        if (r == StepResult::Placed && quota != INT_MAX)
            --quota;
    }
    s.requests.repaint = true;
}

int autoCountdown(const Program& p, int setting)
{
    int f = kAutoFactors[std::clamp(setting, 0, 4)];
    int bytes = 0;
    for (const std::string& line : p.story.page.lines)
        bytes += halfByteLength(line);
    // Forty wide characters count 80; at setting 2 this gives 3 * 80 / 2 = 120 ticks. Ten give 30
    // and are raised to 60. The upper bound keeps the result within the 16-bit countdown.
    return std::min(32767, std::max(kShortestAuto, f * bytes / 2));
}

void waitTick(Program& p)
{
    StoryState& s = p.story;
    if (s.scene.skip || s.scene.noWait) {
        advancePage(p);
        return;
    }
    // The setting is tested first, so the countdown stands still while auto-advance is off.
    if (std::clamp<int>(p.settings.storySetting2, 0, 4) != 0 && --s.page.autoCountdown < 1) {
        advancePage(p);
        return;
    }
    // Nothing else changes while the page waits; these repaints keep the marker moving.
    if (p.shell.frameCounter % 2 == 0)
        s.requests.repaint = true;
}

void advancePage(Program& p)
{
    StoryState& s = p.story;
    Typing& t = p.storyScreen.typing;
    s.scene.gaugeShown = std::int16_t(std::clamp<int>(s.registers[0], 0, 100));
    // Only a page break empties the page. After a pause the lines, the position and the log flag
    // stay, and the text goes on where it stopped.
    if (s.page.breakPending) {
        s.page.lineCount = -1;
        s.page.breakPending = false;
        t.pageLogged = false;
        t.ticks = 0;
    }
    t.segment = 0;
    // The queue counts as well: a piece that did not fit may be all that is left of the line.
    if (!t.queue.empty() || !textAhead(s).empty()) {
        Context c = storyContext(p);
        startText(s, c);
    } else {
        finishLine(s);
        s.pageState = kPageInterpreting;
    }
    s.requests.repaint = true;
}

void addLogEntry(Program& p, int speaker, std::string text, bool read)
{
    Log& l = p.story.log;
    // The entries form a ring. When it is full, start + count comes round to the oldest entry,
    // which is overwritten, and start moves on to the next oldest.
    int at = (l.start + l.count) % kLogEntries;
    if (l.count == kLogEntries)
        l.start = std::int16_t((l.start + 1) % kLogEntries);
    else
        ++l.count;
    l.entries[std::size_t(at)] = {std::int16_t(speaker), std::move(text)};
    // Kept in a parallel array under the same index, so both must be written together.
    p.storyScreen.logRead[std::size_t(at)] = read;
}

void logOpenPage(Program& p)
{
    StoryState& s = p.story;
    Typing& t = p.storyScreen.typing;
    // A page can get here twice, at its page break and again when a label is followed from the
    // wait; the flag keeps its lines from being logged again.
    if (s.page.lineCount < 0 || t.pageLogged)
        return;
    t.pageLogged = true;
    for (int i = 0; i <= s.page.lineCount && i < kPageLines; ++i)
        if (!s.page.lines[std::size_t(i)].empty())
            addLogEntry(p, s.scene.speaker, s.page.lines[std::size_t(i)], t.segmentWasRead);
}

int pageLineWidth(Program& p, std::string_view line)
{
    // Uses the same walk as the drawing, so the measured and the drawn width agree.
    return walkLine(p, line, [](int, std::string_view, int) {});
}

void drawPageLine(Program& p, raster::Surface& target, std::string_view line, int x, int y, raster::Colour colour)
{
    walkLine(p, line, [&](int kind, std::string_view text, int at) {
        if (kind == 0) {
            // The shadow is drawn first, one pixel right and two down, so the text lies over it.
            raster::drawText(p.fonts, target, text, x + at + 1, y + 2, 1, kStoryFont, kShadow);
            raster::drawText(p.fonts, target, text, x + at, y, 1, kStoryFont, colour);
        } else if (kind == 1) {
            drawGlyph(p, target, text[0] - '0', x + at + 1, y + 3, kShadow);
            drawGlyph(p, target, text[0] - '0', x + at, y + 2, colour);
        } else {
            raster::drawText(p.fonts, target, text, x + at + 1, y - 8, 1, kRubyFont, kShadow);
            raster::drawText(p.fonts, target, text, x + at, y - 9, 1, kRubyFont, colour);
        }
    });
}

raster::Colour deepPanelColour(const Program& p)
{
    raster::Colour c = p.ui.theme.panel;
    // Darkens the theme's colour and tints it towards blue: 200 in each channel becomes 66, 60 and
    // 76. The largest possible value is 89, so nothing overflows.
    return raster::rgb(raster::red(c) / 4 + 16, raster::green(c) / 4 + 10, raster::blue(c) / 4 + 26);
}

void drawWindowPanel(Program& p, raster::Surface& target)
{
    raster::drawPanel(p.surfaces, deepPanelColour(p), target, kWindowColumn, kWindowRow, kWindowColumns, kWindowRows,
        kPanelStrength, 0, true);
}

void paintTextWindow(Program& p) { paintPageOn(p, p.surfaces.back); }

void paintPageOn(Program& p, raster::Surface& back)
{
    StoryState& s = p.story;
    // The line count is checked before the lines are used, and an open choice list takes the place
    // of the text.
    if (s.page.lineCount < 0 || s.pageState == kPageChoosing)
        return;
    raster::Colour colour = speakerColour(s.scene.speaker);
    for (int i = 0; i <= s.page.lineCount && i < kPageLines; ++i)
        drawPageLine(p, back, s.page.lines[std::size_t(i)], kTextLeft, kTextTop + kLineHeight * i, colour);
    bool waiting = s.pageState == kPageWaiting || s.pageState == kPageEffect;
    if (s.scene.speaker != 0) {
        raster::drawText(p.fonts, back, "「", kTextLeft + 1, kTextTop + 2, 3, kStoryFont, kShadow);
        raster::drawText(p.fonts, back, "「", kTextLeft, kTextTop, 3, kStoryFont, colour);
        // The closing bracket follows the last placed character, so it appears only once typing
        // has stopped and that position is settled.
        if (waiting) {
            int y = kTextTop + s.page.lineOffset;
            raster::drawText(p.fonts, back, "」", kTextLeft + s.page.x + 1, y + 2, 1, kStoryFont, kShadow);
            raster::drawText(p.fonts, back, "」", kTextLeft + s.page.x, y, 1, kStoryFont, colour);
        }
    }
    // Left out in skip mode and during noWait, where waitTick turns the page without the reader.
    if (s.pageState == kPageWaiting && !s.scene.skip && !s.scene.noWait) {
        int h = std::abs(p.shell.frameCounter) / 2;
        // The frame count is halved and taken modulo 16, so the marker's movement repeats every 32
        // frames.
        int b = triangleWave(h % 16, 8);
        raster::maskedCopy(back, kMarkerX, kMarkerY + b, kMarkerSize, kMarkerSize, p.surfaces.parts,
            ui::parts::kWaitMarker, ui::parts::kThumbMaskY, ui::parts::kWaitMarker, ui::parts::kThumbPictureY);
    }
}

} // namespace story
