// Byte-level helpers of the file readers and writers: little-endian words,
// whole-file reads with a size limit decided before anything is read, and the
// atomic write with its message on failure.
#pragma once

#include "files/file_kinds.h"
#include "files/file_messages.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace files {

inline std::int16_t loadWord(const std::uint8_t* p) { return std::int16_t(p[0] | (p[1] << 8)); }
inline void storeWord(std::uint8_t* p, int v)
{
    p[0] = std::uint8_t(v & 0xff);
    p[1] = std::uint8_t((v >> 8) & 0xff);
}
inline const std::uint8_t* bytesOf(std::string_view s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }
inline std::uint8_t* bytesOf(std::string& s) { return reinterpret_cast<std::uint8_t*>(s.data()); }

enum class ReadStatus { Ok, Missing, TooLarge, Unreadable };

// The whole file when it is a regular file of at most maxBytes; a larger one is
// refused from its size without being read.
ReadStatus readWholeFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out);
// The first `count` bytes (fewer when the file is shorter).
ReadStatus readFileStart(const std::filesystem::path& path, std::size_t count, std::string& out);
// 52 for a missing file, 64 for one too large or unreadable.
int readMessageOf(ReadStatus status);

// True when the bytes start with the kind's header (its magic; the value is not
// checked).
bool hasMagic(std::string_view bytes, FileKind kind);

// Reads the file whole (within maxBytes) and hands its bytes to decode.
template <typename Decode>
FileResult readFileWith(const std::filesystem::path& path, std::size_t maxBytes, Decode decode)
{
    std::string bytes;
    if (const ReadStatus s = readWholeFile(path, maxBytes, bytes); s != ReadStatus::Ok)
        return failed(readMessageOf(s));
    return decode(std::string_view(bytes));
}

// Takes the next line of a text (without its LF or CR LF) off its front; false
// at the end.
bool nextTextLine(std::string_view& text, std::string_view& line);
// A plain decimal of one to five digits; false for anything else or a value
// above high.
bool plainNumber(std::string_view text, int high, int& value);

// Replaces the file with the bytes through a temporary in the same folder; on
// failure the old file is as it was and the result names why (97, 98, 99).
FileResult writeFileBytes(const std::filesystem::path& path, std::string_view bytes);

} // namespace files
