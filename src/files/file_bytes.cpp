// Reading user files whole within a limit, and writing them atomically.
#include "files/file_bytes.h"

#include "base/atomic_file.h"

#include <fstream>
#include <system_error>

namespace files {

namespace {

// Reads files up to a limit, writes them with a message for each failure, and supplies the small
// text parsers the decoders share. Both public readers end in readPrefix, which looks at
// existence, type and size before opening; they differ only in whether a file above the limit is
// refused or cut to its first bytes. The caller's string is replaced only when the status is Ok.
ReadStatus readPrefix(const std::filesystem::path& path, std::size_t limit, bool refuseLarger, std::string& out)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
        return ReadStatus::Missing;
    if (!std::filesystem::is_regular_file(status))
        return ReadStatus::Unreadable;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return ReadStatus::Unreadable;
    if (refuseLarger && size > limit)
        return ReadStatus::TooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ReadStatus::Unreadable;
    // The buffer never exceeds the limit: a 5000-byte file read with limit 8 asks for 8 bytes, a
    // 5-byte file for 5.
    const std::size_t want = std::size_t(std::min<std::uintmax_t>(size, limit));
    std::string bytes(want, '\0');
    in.read(bytes.data(), std::streamsize(want));
    // The read may deliver less than asked; without this trim the rest would be zero bytes that
    // look like file content.
    bytes.resize(std::size_t(in.gcount()));
    // A file that grew while it was read is judged by what was read; one that
    // shrank reads short and fails the length checks of its format.
    out = std::move(bytes);
    return ReadStatus::Ok;
}

} // namespace

ReadStatus readWholeFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out)
{
    return readPrefix(path, maxBytes, true, out);
}

ReadStatus readFileStart(const std::filesystem::path& path, std::size_t count, std::string& out)
{
    return readPrefix(path, count, false, out);
}

int readMessageOf(ReadStatus status)
{
    switch (status) {
    case ReadStatus::Ok:
        return kMsgNone;
    case ReadStatus::Missing:
        return kMsgMissing;
    default:
        return kMsgInvalid;
    }
}

bool hasMagic(std::string_view bytes, FileKind kind)
{
    const std::string_view magic = magicOf(kind);
    // Kind None has an empty magic, which would match any bytes, so it is excluded first.
    return !magic.empty() && bytes.size() >= kHeaderBytes && bytes.substr(0, magic.size()) == magic;
}

// The text "a\r\n\r\nb" yields "a", an empty line and "b". A last line needs no line end, and a
// final line end adds no empty line.
bool nextTextLine(std::string_view& text, std::string_view& line)
{
    if (text.empty())
        return false;
    const std::size_t end = text.find('\n');
    line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return true;
}

bool plainNumber(std::string_view text, int high, int& value)
{
    // Five digits cap the value at 99999, so the sum below cannot overflow. Leading zeros pass:
    // "007" is 7.
    if (text.empty() || text.size() > 5)
        return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    // Also stored when the number is above high, so callers must go by the return value.
    value = v;
    return v <= high;
}

FileResult writeFileBytes(const std::filesystem::path& path, std::string_view bytes)
{
    const base::WriteResult r = base::replaceFileAtomically(path, bytes);
    switch (r.error) {
    case base::WriteError::None:
        return succeeded();
    case base::WriteError::NoSpace:
        return failed(kMsgDiskFull);
    case base::WriteError::ReadOnly:
    case base::WriteError::PermissionDenied:
        return failed(kMsgWriteDenied);
    default:
        return failed(kMsgWriteFailed);
    }
}

} // namespace files
