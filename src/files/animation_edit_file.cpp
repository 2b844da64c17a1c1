// Animation edit files: the rows as lines of items after the header and
// preview. Every line is checked, values against their ranges and names against
// what a file name inside the animation folder may be, before any row is taken.
#include "files/animation_files.h"

#include "files/file_bytes.h"
#include "files/file_header.h"

#include <string>

namespace files {

namespace {

// Converts animation rows to text lines and back, and joins those lines to the header and preview
// of an edit file. On saving, encodeAnimationEdit formats and appends row after row; on loading,
// decodeAnimationEdit cuts the text into lines and parseRowLine splits an ordinary line into
// lettered items. The header value carries the row count, which ties the two directions together:
// the decoder compares it with the rows it found. Parsed rows and whole results are built in
// locals and moved to the caller only on success, so a failure part way leaves the caller's object
// untouched.
void appendNumber(std::string& line, char letter, int value)
{
    // An unset field gets no item at all, so after reading back it keeps whatever a new Row starts
    // with.
    if (value == anim::kUnset)
        return;
    line += letter;
    line += std::to_string(value);
    line += ',';
}

void appendName(std::string& line, char letter, const std::string& name)
{
    if (name.empty())
        return;
    line += letter;
    line += name;
    line += ',';
}

// Both bounds are inclusive. A minus sign fails because plainNumber takes digits only, and out is
// written only on success. The cast relies on high fitting in 16 bits.
bool number(std::string_view text, int low, int high, std::int16_t& out)
{
    int v = 0;
    if (!plainNumber(text, high, v) || v < low)
        return false;
    out = std::int16_t(v);
    return true;
}

// Sets the one field the letter selects. A letter that occurs twice in a line is not refused: the
// later value replaces the earlier one.
bool item(char letter, std::string_view value, anim::Row& row)
{
    switch (letter) {
    case 'P':
        return number(value, 0, anim::kDirections - 1, row.direction);
    case 'D':
        return number(value, 0, anim::kNoBackground, row.background);
    case 'E':
        return number(value, 0, anim::kLightings - 1, row.lighting);
    case 'F':
        return number(value, 0, anim::kExpressions - 1, row.expression);
    case 'T':
        return number(value, 0, anim::kTempos - 1, row.tempo);
    case 'W':
    case 'A':
    case 'S': {
        if (!anim::validRowName(value))
            return false;
        std::string& name = letter == 'W' ? row.garment : letter == 'A' ? row.accessory : row.makeup;
        name.assign(value);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// The row is validated before line is cleared, so a refused row leaves the previous text in line.
bool formatRowLine(const anim::Row& row, std::string& line)
{
    if (!anim::validRow(row))
        return false;
    line.clear();
    switch (row.kind) {
    case anim::kLoopStart:
        // A loop start keeps its repeat count in direction, so a count of 12 gives "[12".
        line = "[" + std::to_string(row.direction);
        return true;
    case anim::kLoopBreak:
        line = "/";
        return true;
    case anim::kLoopClose:
        line = "]";
        return true;
    default:
        break;
    }
    appendNumber(line, 'P', row.direction);
    appendNumber(line, 'D', row.background);
    appendNumber(line, 'E', row.lighting);
    appendNumber(line, 'F', row.expression);
    appendNumber(line, 'T', row.tempo);
    appendName(line, 'W', row.garment);
    appendName(line, 'A', row.accessory);
    appendName(line, 'S', row.makeup);
    // An ordinary row with nothing set still needs a visible mark: the decoder skips empty lines,
    // and the row count would then no longer match the header.
    if (line.empty())
        line = ".";
    return true;
}

// The first character decides the row form; the single-character forms must be the whole line, so
// "/x" is refused.
bool parseRowLine(std::string_view line, anim::Row& out)
{
    anim::Row row;
    if (line.empty())
        return false;
    switch (line[0]) {
    case '/':
        row.kind = anim::kLoopBreak;
        if (line.size() != 1)
            return false;
        break;
    case ']':
        row.kind = anim::kLoopClose;
        if (line.size() != 1)
            return false;
        break;
    case '.':
        if (line.size() != 1)
            return false;
        break;
    case '[':
        row.kind = anim::kLoopStart;
        // Compared as a whole before number is tried, which would refuse the minus sign. The count
        // then stays as a new Row has it.
        if (line == "[-1")
            break; // a loop whose count was not entered yet
        if (!number(line.substr(1), 0, anim::kMaxLoopCount, row.direction))
            return false;
        break;
    default:
        // Items: a letter, its value, a comma. A last item without its comma ends
        // the line.
        for (std::size_t at = 0; at < line.size();) {
            // For "P0,T5," the first pass takes P, finds the comma at 2, reads "0" and moves to 3;
            // the second takes T, finds the comma at 5, reads "5" and moves to 6, the end.
            const char letter = line[at++];
            std::size_t comma = line.find(',', at);
            if (comma == std::string_view::npos)
                comma = line.size();
            if (!item(letter, line.substr(at, comma - at), row))
                return false;
            at = comma + 1;
        }
        break;
    }
    out = std::move(row);
    return true;
}

FileResult encodeAnimationEdit(const anim::AnimationEdit& edit, const raster::Surface& preview84, std::string& bytes)
{
    if (edit.rows.empty())
        return failed(kMsgNone);
    if (edit.rows.size() > std::size_t(anim::kMaxRows))
        return failed(kMsgRowWrite);
    // Header and preview are written into this zeroed space in place; the row lines are then
    // appended behind it.
    std::string text(kBodyOffset, '\0');
    encodeHeader(FileKind::AnimationEdit, std::int16_t(edit.rows.size()), bytesOf(text));
    encodePreview(preview84, bytesOf(text) + kHeaderBytes);
    std::string line;
    for (const anim::Row& row : edit.rows) {
        if (!formatRowLine(row, line))
            return failed(kMsgRowWrite);
        text += line;
        text += "\r\n";
    }
    bytes = std::move(text);
    return succeeded();
}

FileResult decodeAnimationEdit(std::string_view bytes, anim::AnimationEdit& out)
{
    // The size test also protects the substr below, which throws when its start lies past the end.
    if (bytes.size() < kBodyOffset || !hasMagic(bytes, FileKind::AnimationEdit))
        return failed(kMsgInvalid);
    anim::AnimationEdit edit;
    std::string_view text = bytes.substr(kBodyOffset);
    for (std::string_view line; nextTextLine(text, line);) {
        if (line.empty())
            continue;
        // Tested before parsing, so a surplus line reports too many rows even when it is broken as
        // well.
        if (edit.rows.size() >= std::size_t(anim::kMaxRows))
            return failed(kMsgTooManyRows);
        anim::Row row;
        if (!parseRowLine(line, row))
            return failed(kMsgRowsBroken);
        edit.rows.push_back(std::move(row));
    }
    // Blank lines are not counted. This catches a file cut off at a line end, where each remaining
    // line still parses.
    if (decodeHeaderValue(bytesOf(bytes)) != int(edit.rows.size()))
        return failed(kMsgInvalid);
    out = std::move(edit);
    return succeeded();
}

FileResult writeAnimationEdit(const std::filesystem::path& path, const anim::AnimationEdit& edit,
                              const raster::Surface& preview84)
{
    // Encoding finishes in memory first, so a row that cannot be written never touches the
    // existing file.
    std::string bytes;
    if (FileResult r = encodeAnimationEdit(edit, preview84, bytes); !r)
        return r;
    return writeFileBytes(path, bytes);
}

FileResult readAnimationEdit(const std::filesystem::path& path, anim::AnimationEdit& out)
{
    return readFileWith(path, kMaxEditFileBytes, [&](std::string_view b) { return decodeAnimationEdit(b, out); });
}

} // namespace files
