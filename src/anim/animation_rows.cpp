// What a row may hold, and the play list a build's work copy turns into: each
// ordinary row a line, the loop rows turned into codes on the lines they
// enclose.
#include "anim/animation_rows.h"

#include "base/utf8.h"

#include <string>

namespace anim {

namespace {

bool within(int v, int low, int high) { return v >= low && v <= high; }

// Digits only, at most five, value up to `limit`.
bool decimal(std::string_view text, std::size_t& at, int limit, int& value)
{
    const std::size_t start = at;
    value = 0;
    // Stopping at five digits keeps value at 99999 or less, so it cannot overflow before the limit
    // is tested. For 123456 the loop reads 12345, then the 6 fails the call; 000001 fails too.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 5)
        value = value * 10 + (text[at++] - '0');
    if (at < text.size() && text[at] >= '0' && text[at] <= '9')
        return false; // more than five digits
    return at > start && value <= limit;
}

} // namespace

bool validRowName(std::string_view name)
{
    if (name.empty() || name == kNoneName)
        return true;
    // The limit counts bytes, not characters. The two dot names, like the slashes refused below,
    // would lead to a folder instead of naming an entry in one.
    if (name.size() > kMaxNameBytes || name == "." || name == "..")
        return false;
    for (std::size_t at = 0; at < name.size();) {
        const base::Utf8Char c = base::decodeUtf8At(name, at);
        if (!c.valid || c.codePoint < 0x20 || c.codePoint == 0x7f || c.codePoint == '/' || c.codePoint == '\\' ||
            c.codePoint == ',')
            return false;
        at += std::size_t(c.length);
    }
    return true;
}

bool validRow(const Row& r)
{
    switch (r.kind) {
    case kOrdinaryRow:
        return within(r.direction, kUnset, kDirections - 1) && within(r.background, kUnset, kNoBackground) &&
               within(r.lighting, kUnset, kLightings - 1) && within(r.expression, kUnset, kExpressions - 1) &&
               within(r.tempo, kUnset, kTempos - 1) && validRowName(r.garment) && validRowName(r.accessory) &&
               validRowName(r.makeup);
    case kLoopStart:
        // A loop start keeps its loop count in direction; its other fields are not looked at.
        return within(r.direction, kUnset, kMaxLoopCount);
    case kLoopBreak:
    case kLoopClose:
        return true;
    default:
        return false;
    }
}

AnimationPlay makePlayList(const BuildRecord& build)
{
    AnimationPlay play;
    play.framesPlayed = build.framesPlayed;
    // Codes of loops opened since the last ordinary row; they go on the next line added, the first
    // one inside the loop.
    std::string pending;
    // A row with its tempo unset takes the last one set, or 0 if there was none.
    int tempo = 0;
    // breakAt[j]: the line the break of the loop at depth j stands after, -1
    // none.
    std::vector<int> breakAt(1, -1);
    // True while an open loop has passed its break. Lines added then do not move firstLine, so it
    // ends at the last line that stands outside such a part.
    bool afterBreak = false;
    auto last = [&]() -> FrameLine* { return play.lines.empty() ? nullptr : &play.lines.back(); };
    for (const Row& row : build.rows) {
        const int depth = int(breakAt.size()) - 1;
        switch (row.kind) {
        case kOrdinaryRow: {
            if (int(play.lines.size()) >= kMaxRows)
                break;
            if (row.tempo != kUnset)
                tempo = row.tempo;
            FrameLine line;
            line.image = row.image;
            line.tempo = std::int16_t(tempo);
            line.codes = std::move(pending);
            pending.clear();
            play.lines.push_back(std::move(line));
            if (!afterBreak)
                play.firstLine = int(play.lines.size()) - 1;
            break;
        }
        case kLoopStart:
            if (depth >= kMaxLoopDepth)
                break;
            breakAt.push_back(-1);
            // The letter gives the depth, A for the outermost loop, and an unset count is written
            // as 0.
            pending += char('A' + depth);
            pending += std::to_string(row.direction < 0 ? 0 : row.direction);
            break;
        case kLoopBreak:
            if (depth > 0 && last()) {
                breakAt.back() = int(play.lines.size()) - 1;
                afterBreak = true;
            }
            break;
        case kLoopClose: {
            if (depth == 0)
                break;
            const int at = breakAt.back();
            const char letter = char('a' + depth - 1);
            if (FrameLine* l = last()) {
                if (at < 0) {
                    l->codes += letter;
                } else {
                    play.lines[std::size_t(at)].codes += "/" + std::to_string(play.lines.size() - 1);
                    last()->codes += letter + std::to_string(at);
                }
            }
            breakAt.pop_back();
            afterBreak = false;
            // The closed loop is off the stack, but one around it may still be past its break.
            // Entry 0 stands for no loop and stays -1, so it is skipped.
            for (std::size_t j = 1; j < breakAt.size(); ++j)
                afterBreak = afterBreak || breakAt[j] >= 0;
            break;
        }
        default:
            break;
        }
    }
    return play;
}

bool validLoopCodes(std::string_view codes, int lineCount)
{
    // Checks each code by itself, not whether starts and closes pair up. With two lines, A3/1 and
    // a0 pass and /2 fails, as lines count from 0. Empty codes pass.
    for (std::size_t at = 0; at < codes.size();) {
        const char c = codes[at++];
        int value = 0;
        if (c >= 'A' && c < 'A' + kMaxLoopDepth) {
            if (!decimal(codes, at, kMaxLoopCount, value))
                return false;
        } else if (c >= 'a' && c < 'a' + kMaxLoopDepth) {
            // The number after a closing letter is optional, as makePlayList writes none for a
            // loop without a break. decimal fails on no digits, so it is called just when one
            // follows.
            if (at < codes.size() && codes[at] >= '0' && codes[at] <= '9' &&
                (!decimal(codes, at, kMaxRows, value) || value >= lineCount))
                return false;
        } else if (c == '/') {
            if (!decimal(codes, at, kMaxRows, value) || value >= lineCount)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace anim
