// Animation play files: the frames-played header, the first-line value and one
// "image,tempo;codes" line per frame, every line checked before the viewer gets
// it.
#include "files/animation_files.h"

#include "files/file_bytes.h"
#include "files/file_header.h"

#include <string>

namespace files {

namespace {

// Writes a completed build as a play list and reads such a list back. The encoder gets the list
// from makePlayList and stores the frames-played number in the header, the first-line value on the
// first text line and one frame on each line after it. The decoder goes the same way in reverse,
// but can check the first-line value and the loop codes only once it knows how many frames there
// are. Both fill a local and hand it over at the end, so a failure leaves the caller's output
// unchanged.
bool parseFrameLine(std::string_view line, anim::FrameLine& out)
{
    const std::size_t comma = line.find(',');
    const std::size_t semicolon = line.find(';');
    // The order test keeps the length in the second substr from wrapping below zero. Only the
    // first comma and semicolon separate fields: in "12,5;" they are at 2 and 4, giving image 12,
    // tempo 5 and empty codes.
    if (comma == std::string_view::npos || semicolon == std::string_view::npos || semicolon < comma)
        return false;
    int image = 0, tempo = 0;
    if (!plainNumber(line.substr(0, comma), anim::kMaxRows - 1, image) ||
        !plainNumber(line.substr(comma + 1, semicolon - comma - 1), anim::kTempos - 1, tempo))
        return false;
    out.image = std::int16_t(image);
    out.tempo = std::int16_t(tempo);
    out.codes.assign(line.substr(semicolon + 1));
    return true;
}

} // namespace

FileResult encodeAnimationPlay(const anim::BuildRecord& build, const raster::Surface& preview84, std::string& bytes)
{
    if (!build.complete)
        return failed(kMsgNone);
    const anim::AnimationPlay play = anim::makePlayList(build);
    if (play.lines.empty())
        return failed(kMsgNone);
    // Checked before the cast to the 16-bit header value, which could otherwise change the number.
    if (play.framesPlayed < 0 || play.framesPlayed > anim::kMaxFramesPlayed)
        return failed(kMsgWriteFailed);
    std::string text(kBodyOffset, '\0');
    encodeHeader(FileKind::AnimationPlay, std::int16_t(play.framesPlayed), bytesOf(text));
    encodePreview(preview84, bytesOf(text) + kHeaderBytes);
    text += std::to_string(play.firstLine) + "\r\n";
    for (const anim::FrameLine& l : play.lines) {
        // These are the ranges parseFrameLine accepts, so image and tempo can be read back.
        if (l.image < 0 || l.image >= anim::kMaxRows || l.tempo < 0 || l.tempo >= anim::kTempos)
            return failed(kMsgWriteFailed);
        text += std::to_string(l.image) + "," + std::to_string(l.tempo) + ";" + l.codes + "\r\n";
    }
    bytes = std::move(text);
    return succeeded();
}

FileResult decodeAnimationPlay(std::string_view bytes, anim::AnimationPlay& out)
{
    if (bytes.size() < kBodyOffset || !hasMagic(bytes, FileKind::AnimationPlay))
        return failed(kMsgInvalid);
    anim::AnimationPlay play;
    play.framesPlayed = decodeHeaderValue(bytesOf(bytes));
    // The header value is signed: a high byte of 0x80 or more comes out negative.
    if (play.framesPlayed < 0)
        return failed(kMsgInvalid);
    std::string_view text = bytes.substr(kBodyOffset);
    bool first = true;
    for (std::string_view line; nextTextLine(text, line);) {
        if (line.empty())
            continue;
        // The first line that is not blank is the first-line value, not a frame.
        if (first) {
            if (!plainNumber(line, anim::kMaxRows - 1, play.firstLine))
                return failed(kMsgInvalid);
            first = false;
            continue;
        }
        anim::FrameLine frame;
        // The count is tested first, so a line past the limit is not parsed.
        if (play.lines.size() >= std::size_t(anim::kMaxRows) || !parseFrameLine(line, frame))
            return failed(kMsgInvalid);
        play.lines.push_back(std::move(frame));
    }
    const int count = int(play.lines.size());
    // If first is still set, the text held no value line. The first-line value counts from 0, so
    // with 3 frames only 0 to 2 pass.
    if (first || count == 0 || play.firstLine >= count)
        return failed(kMsgInvalid);
    // A second pass is needed because codes are checked against the final frame count.
    for (const anim::FrameLine& l : play.lines)
        if (!anim::validLoopCodes(l.codes, count))
            return failed(kMsgInvalid);
    out = std::move(play);
    return succeeded();
}

FileResult writeAnimationPlay(const std::filesystem::path& path, const anim::BuildRecord& build,
                              const raster::Surface& preview84)
{
    std::string bytes;
    if (FileResult r = encodeAnimationPlay(build, preview84, bytes); !r)
        return r;
    return writeFileBytes(path, bytes);
}

FileResult readAnimationPlay(const std::filesystem::path& path, anim::AnimationPlay& out)
{
    return readFileWith(path, kMaxPlayFileBytes, [&](std::string_view b) { return decodeAnimationPlay(b, out); });
}

} // namespace files
