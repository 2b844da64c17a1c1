// The text window of the story screen: typing the line's text into the page at the text
// speed, the mark-up (names, runs, glyphs, escapes, ruby, new lines, waits), waiting and
// advancing, the page's lines drawn again, and the message log's entries.
#pragma once

#include "raster/surface.h"

#include <string>
#include <string_view>

struct Program;

namespace story {

constexpr int kStoryFont = 4;      // Mincho 24 bold
constexpr int kRubyFont = 5;       // Mincho 10
constexpr int kTextLeft = 64;      // first character of a line
constexpr int kTextTop = 562;      // top of the first line
constexpr int kLineHeight = 32;
constexpr int kLineWidth = 896;    // a piece whose advance ends beyond it wraps
constexpr char kGlyphMark = '\t';  // in page lines: a glyph of the strip, then its digit
constexpr char kRubyMark = '\x01'; // in page lines: three digits of x, the ruby, a line break

raster::Colour speakerColour(int speaker);

// Name plate and choice texts: "$", "%", "&" and "@" expanded, "\" and quotes kept as
// plain text; the other marks are shown as they are.
std::string expandPlainText(const Program& p, std::string_view text);

// Page state 1: the characters of this tick, at the text speed (all of them at speed 0,
// in skip and in no-wait mode). Marks that place nothing cost no character.
void typeTick(Program& p);
// Page state 2: skip, no-wait and auto-advance; the marker bobs.
void waitTick(Program& p);
// The player (or the auto-advance) goes on from a wait.
void advancePage(Program& p);
// The auto-advance countdown of the open page for setting 0..4.
int autoCountdown(const Program& p, int setting);

// Puts the open page's lines into the log unless they are there already.
void logOpenPage(Program& p);
void addLogEntry(Program& p, int speaker, std::string text, bool read);

// A page line (with its glyph and ruby marks) at (x, y): pieces in the colour, a thin
// shadow under them so they read on any picture.
void drawPageLine(Program& p, raster::Surface& target, std::string_view line, int x, int y, raster::Colour colour);
int pageLineWidth(Program& p, std::string_view line);
// A deep shade of the theme's panel colour, so that the light text reads on every theme.
raster::Colour deepPanelColour(const Program& p);
// The text window's panel (composed with the scene, it is drawn once per picture).
void drawWindowPanel(Program& p, raster::Surface& target);
// The page, the quotes and the wait marker over the panel.
void paintTextWindow(Program& p);
// The same onto another surface (the screen surface under the story menu and the log).
void paintPageOn(Program& p, raster::Surface& target);

} // namespace story
