// The rows of an animation (ordinary rows and the loop rows that shape
// playback), the work copy a build numbers its pictures in, and the play list
// the viewer runs. Shared by the animation files, the animation screens and the
// viewer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace anim {

constexpr int kMaxRows = 500;     // rows of an animation, and lines of a play list
constexpr int kMaxLoopDepth = 24; // loops open inside each other
constexpr int kMaxFramesPlayed = 32767;
constexpr std::int16_t kUnset = -1;

enum RowKind : std::int16_t { kOrdinaryRow = 0, kLoopStart = 1, kLoopBreak = 2, kLoopClose = 3 };

// Value ranges of the row items.
constexpr int kDirections = 3;    // P: 0 front, 1 back, 2 front and back
constexpr int kNoBackground = 12; // D: 0..11, 12 none
constexpr int kLightings = 13;    // E: 0 none, 1..12
constexpr int kExpressions = 16;  // F: 0..15
constexpr int kTempos = 10;       // T: 0..9 (0.05 s .. 3 s)
constexpr int kMaxLoopCount = kMaxFramesPlayed;

// Names of garment, accessory and makeup files: a file name inside the
// animation folder without its extension. Empty means not set, "-" explicitly
// none.
constexpr std::string_view kNoneName = "-";
constexpr std::size_t kMaxNameBytes = 200;

struct Row {
    std::int16_t kind = kOrdinaryRow;
    std::int16_t direction = kUnset;  // P; for a loop start its repeat count
    std::int16_t background = kUnset; // D
    std::int16_t lighting = kUnset;   // E
    std::int16_t expression = kUnset; // F
    std::int16_t tempo = kUnset;      // T
    std::string garment;              // W
    std::string accessory;            // A
    std::string makeup;               // S
    std::int16_t image = kUnset;      // picture number of a build; -1 before one
};

// The rows as the editor holds them (at most kMaxRows).
struct AnimationEdit {
    std::vector<Row> rows;
};

// A name a row may hold: empty, "-", or one file name of at most kMaxNameBytes
// of valid UTF-8 without "/", "\", ",", control characters, and not "." or
// "..".
bool validRowName(std::string_view name);
// Every item of the row within its range (unset allowed) and every name valid;
// a loop start's count is -1 (not yet entered) or 0..kMaxLoopCount.
bool validRow(const Row& row);

// ---- Building ----

// A completed build: the work copy of the rows (every ordinary row's items
// inherited and its picture number set), the number of distinct pictures and
// the frames one playback shows with every loop expanded.
struct BuildRecord {
    std::vector<Row> rows;
    int imageCount = 0;
    int framesPlayed = 0;
    bool complete = false; // every picture has been rendered
};

// ---- Play list ----

// One line of a play list: the picture shown, for how long, and the loop codes.
struct FrameLine {
    std::int16_t image = 0; // picture number from 0 (files are numbered from 1)
    std::int16_t tempo = 0; // 0..9
    std::string codes;      // loop codes: "A3" opens depth 1 three times, "a" / "a12"
                            // closes it, "/15" a break
};

// What the viewer plays.
struct AnimationPlay {
    int framesPlayed = 0;         // the header value
    int firstLine = 0;            // the last line index not after a break of a loop still open there
    std::vector<FrameLine> lines; // at most kMaxRows
    int lastFrame() const { return int(lines.size()) - 1; }
};

// The play list of a build's work copy (the lines, their loop codes and the
// first-line value), framesPlayed taken from the record.
AnimationPlay makePlayList(const BuildRecord& build);

// Loop codes the viewer can run: letters within the depth limit, counts and
// line indexes that are plain decimals within range.
bool validLoopCodes(std::string_view codes, int lineCount);

} // namespace anim
