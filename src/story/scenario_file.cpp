// Scenario file names, lines and the label search.
#include "story/scenario_file.h"

#include "base/data_lines.h"

#include <algorithm>
#include <cstdio>

namespace story {

// Works on a scenario file held whole in memory, by byte offsets. lineAt steps from line to line,
// labelOfLine recognises a label line, and findLabel joins the two into a search. A jump takes its
// start from searchStart and records the line it found with cacheLabel, so that nearby labels are
// found without reading from the top. The cache only shortens the search: findLabel wraps round
// and covers the whole text from whatever start it gets.
std::filesystem::path scenarioPath(const std::filesystem::path& dataDir, int number)
{
    char name[16];
    std::snprintf(name, sizeof name, "ta%02d.dat", number);
    return dataDir / name;
}

bool readScenario(const std::filesystem::path& dataDir, int number, std::string& text)
{
    if (number < 1 || number > kLastScenario)
        return false;
    return base::readTextFile(scenarioPath(dataDir, number), text);
}

LineSpan lineAt(std::string_view text, std::int32_t start)
{
    LineSpan l;
    l.start = start;
    std::size_t lf = text.find('\n', std::size_t(start));
    if (lf == std::string_view::npos) {
        // A last line without a line break has next at the end of the text, which ends a loop that
        // steps through the lines.
        l.end = l.next = std::int32_t(text.size());
    } else {
        l.end = std::int32_t(lf);
        l.next = std::int32_t(lf + 1);
    }
    // For "ab\r\ncd" from 0 the break is at 3, end becomes 2 and next 4. Comparing with start
    // keeps an empty line from looking at the character before it.
    if (l.end > l.start && text[std::size_t(l.end - 1)] == '\r')
        --l.end;
    return l;
}

std::int32_t lineStartOf(std::string_view text, std::int32_t position)
{
    if (position <= 0)
        return 0;
    // The search begins one character back, so a line break belongs to the line it ends: in
    // "ab\ncd" position 2 gives 0 and position 3 gives 3.
    std::size_t lf = text.rfind('\n', std::size_t(position - 1));
    return lf == std::string_view::npos ? 0 : std::int32_t(lf + 1);
}

std::int32_t lineNumberOf(std::string_view text, std::int32_t position)
{
    // A negative position counts as 0 and one past the end as the end.
    std::size_t end = std::min(text.size(), std::size_t(std::max(position, 0)));
    return 1 + std::int32_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(end), '\n'));
}

int labelOfLine(std::string_view line)
{
    if (line.size() < 5 || line[0] != 'l')
        return -1;
    int value = 0;
    for (std::size_t i = 1; i < 5; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return -1;
        value = value * 10 + (line[i] - '0');
    }
    return line.size() > 5 && line[5] >= '0' && line[5] <= '9' ? -1 : value;
}

bool isLabelLine(std::string_view line, int label) { return label >= 0 && labelOfLine(line) == label; }

// With label 20 cached and 10 before it, a jump to 25 starts at 20, to 15 at 10, and to 5 at the
// top.
std::int32_t searchStart(const LabelCache& cache, int label)
{
    std::int32_t from = 0;
    int best = -1;
    if (cache.label >= 0 && cache.label <= label) {
        best = cache.label;
        from = cache.position;
    }
    if (cache.previousLabel > best && cache.previousLabel <= label)
        from = cache.previousPosition;
    return from;
}

std::int32_t findLabel(std::string_view text, int label, std::int32_t from)
{
    if (label < 0 || label > kLastLabel)
        return kNoPosition;
    std::int32_t size = std::int32_t(text.size());
    // Moves a start inside a line back to that line's beginning and holds it within the text.
    from = std::clamp(lineStartOf(text, std::min(from, size)), 0, size);
    // From the cached line to the end, then once more from the start up to it.
    for (int pass = 0; pass < 2; ++pass) {
        std::int32_t at = pass == 0 ? from : 0;
        std::int32_t stop = pass == 0 ? size : from;
        while (at < stop) {
            LineSpan l = lineAt(text, at);
            if (isLabelLine(text.substr(std::size_t(l.start), std::size_t(l.end - l.start)), label))
                return l.start;
            at = l.next;
        }
    }
    return kNoPosition;
}

void cacheLabel(LabelCache& cache, int label, std::int32_t position)
{
    // Refreshing in place keeps the same label from filling both entries and pushing the other one
    // out.
    if (cache.label == label) {
        cache.position = position;
        return;
    }
    cache.previousLabel = cache.label;
    cache.previousPosition = cache.position;
    cache.label = std::int16_t(label);
    cache.position = position;
}

} // namespace story
