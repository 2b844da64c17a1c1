// The reader of layout file bytes: lines, the common field parser, button numbering,
// and every departure from the format, named by line and field.
#include "ui/layout_file.h"

#include "base/data_lines.h"

#include "base/field_parser.h"

#include <algorithm>

namespace ui {

namespace {

// The 16-bit range a field's value must fit: menu paths (fields 15 and 16) are
// unsigned, every other field and the header's are signed.
struct Range {
    // Both bounds are allowed values.
    long low, high;
};

// Fields count from 1. For example 40000 is accepted in field 15 of a button line but is a problem
// in field 14, and in any header field.
Range fieldRange(bool header, int field)
{
    if (!header && (field == 15 || field == 16))
        return {0, 0xFFFF};
    return {-32768, 32767};
}

void checkRanges(const long* values, int count, bool header, int line, std::vector<LayoutProblem>& problems)
{
    // Values are only reported, not changed; they stay as read and are narrowed when layout.cpp
    // takes them over.
    for (int i = 0; i < count; ++i) {
        Range r = fieldRange(header, i + 1);
        if (values[i] < r.low || values[i] > r.high)
            problems.push_back({LayoutFault::FieldRange, line, i + 1, values[i]});
    }
}

// How many fields a line has, however many that is.
long fieldsOn(std::string_view line, char separator)
{
    // Parses the line again without a limit, so that the message can give the real number of
    // fields.
    return long(base::parseFieldList(line, separator).size());
}

// Whether anything but line ends is left in the bytes.
bool hasContent(std::string_view rest) { return rest.find_first_not_of("\r\n") != std::string_view::npos; }

} // namespace

LayoutRead readLayoutFile(std::string_view bytes)
{
    LayoutRead read;
    LayoutFile& layout = read.layout;
    std::vector<LayoutProblem>& problems = read.problems;
    if (bytes.empty()) {
        problems.push_back({LayoutFault::Empty, 0, 0, 0});
        return read;
    }
    // An index is kept rather than a pointer because later push_back calls may move the vector's
    // elements.
    int tooMany = -1; // index of the ButtonCount problem, once there is one
    long buttonsInFile = 0;
    base::LineReader in{bytes};
    base::DataLine next;
    while (base::nextLine(in, next)) {
        std::string_view line = next.text;
        int lineNo = next.number;
        if (lineNo == 1) {
            base::Fields h = base::parseFields(line, ',', kHeaderFieldCount);
            if (h.count != kHeaderFieldCount || h.extra)
                problems.push_back({LayoutFault::HeaderFieldCount, lineNo, 0, fieldsOn(line, ',')});
            checkRanges(h.value, h.count, true, lineNo, problems);
            std::copy(h.value, h.value + kHeaderFieldCount, layout.header);
            continue;
        }
        // The first empty line ends the layout. Further line ends after it are accepted silently,
        // but any other content is reported as unread.
        if (line.empty()) {
            if (hasContent(in.rest))
                problems.push_back({LayoutFault::LinesAfterEnd, lineNo, 0, 0});
            break;
        }
        base::Fields f = base::parseFields(line, '\t', kLayoutFieldCount);
        // Only surplus fields are a problem; a shorter line is accepted and its length kept in
        // item.count.
        if (f.extra)
            problems.push_back({LayoutFault::FieldCount, lineNo, 0, fieldsOn(line, '\t')});
        checkRanges(f.value, f.count, false, lineNo, problems);
        LayoutItem item;
        std::copy(f.value, f.value + kLayoutFieldCount, item.field);
        item.count = f.count;
        item.line = lineNo;
        // Field 1 decides: kinds below kFirstInstructionKind are buttons and get a number, the
        // rest are drawing instructions.
        if (item.field[0] < kFirstInstructionKind) {
            // Counting goes on past the limit while the surplus buttons are dropped, so three too
            // many give one problem, placed at the first of them. Instructions after that point
            // are still kept.
            if (++buttonsInFile > kLayoutButtonLimit) {
                if (tooMany < 0) {
                    tooMany = int(problems.size());
                    problems.push_back({LayoutFault::ButtonCount, lineNo, 0, 0});
                }
                continue;
            }
            item.button = ++layout.buttonCount;
        }
        layout.lines.push_back(item);
    }
    // The total is known only now, so it is filled into the problem recorded earlier.
    if (tooMany >= 0)
        problems[std::size_t(tooMany)].value = buttonsInFile;
    return read;
}

std::string describeLayoutProblem(const LayoutProblem& problem)
{
    switch (problem.fault) {
    case LayoutFault::Empty: return "the file is empty; a layout starts with its header line";
    case LayoutFault::HeaderFieldCount:
        return "the header has " + std::to_string(problem.value) +
               (problem.value == 1 ? " field" : " fields") + ", not " + std::to_string(kHeaderFieldCount);
    case LayoutFault::FieldCount:
        return std::to_string(problem.value) + " fields; a line holds at most " +
               std::to_string(kLayoutFieldCount);
    case LayoutFault::FieldRange: {
        Range r = fieldRange(problem.line == 1, problem.field);
        return std::string(problem.line == 1 ? "header field " : "field ") + std::to_string(problem.field) +
               " is " + std::to_string(problem.value) + ", outside " + std::to_string(r.low) + " to " +
               std::to_string(r.high);
    }
    case LayoutFault::ButtonCount:
        return std::to_string(problem.value) + " buttons; a layout holds at most " +
               std::to_string(kLayoutButtonLimit);
    case LayoutFault::LinesAfterEnd:
        return "an empty line ends the layout here; the lines after it are not read";
    }
    return "an unknown problem";
}

} // namespace ui
