// Reading text data files line by line: lines end at "\n" with one "\r" before it
// removed, are numbered from 1, and comment and empty lines are passed over by the
// rule of the format.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace base {

enum class Comments {
    None,      // every line is data
    WholeLine, // a line whose first character is '#' is a comment
    Trailing,  // a '#' anywhere starts a comment that runs to the end of the line
};

struct LineRules {
    Comments comments = Comments::None;
    bool skipEmpty = false; // pass over lines left empty once the comment is cut
};

struct DataLine {
    std::string_view text; // without the line break and any comment
    int number = 0;        // counting every line of the text from 1
};

// Walks the lines of a text, which must outlive it. A text that ends with a line break
// has no empty line after it; an empty text has no lines.
struct LineReader {
    std::string_view rest; // not read yet
    LineRules rules = {};
    int number = 0;        // the number of the last line read
};

// The next line the rules keep; false at the end of the text.
bool nextLine(LineReader& r, DataLine& line);
// Every line the rules keep.
std::vector<DataLine> dataLines(std::string_view text, LineRules rules);

// Text files larger than this are not read: no data or user file of the game comes near
// it, and a damaged one must not take the memory of the machine.
constexpr std::uintmax_t kMaxTextFileBytes = 16u << 20;

enum class ReadResult { Read, Missing, TooLarge, Failed };

// The bytes of the whole file when it is at most `limit` bytes long; out is empty
// unless the result is Read.
ReadResult readFileLimited(const std::filesystem::path& file, std::string& out, std::uintmax_t limit);
// The bytes of the whole file; false when it cannot be opened or read, or is larger
// than kMaxTextFileBytes.
bool readTextFile(const std::filesystem::path& file, std::string& out);

} // namespace base
