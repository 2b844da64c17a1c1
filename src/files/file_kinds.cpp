// The table of file kinds and the kind of a file name.
#include "files/file_kinds.h"

#include <array>

namespace files {

namespace {

// Holds the fixed facts about each file kind and finds a kind from a number or a file name. The
// table is indexed directly by the FileKind number, so its rows must stay in enum order, with row
// 0 for None.
constexpr std::array<KindInfo, kKindCount + 1> kKinds = {{
    {FileKind::None, "", "", false},
    {FileKind::Garment, ".qxd", "Fd1A", true},
    {FileKind::Accessory, ".acc", "Fa1A", true},
    {FileKind::Makeup, ".skn", "Fs1A", false},
    {FileKind::AnimationEdit, ".ane", "Fe1A", true},
    {FileKind::AnimationPlay, ".anp", "Fp1A", true},
    {FileKind::Picture, ".bmp", "BM", false},
}};

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

} // namespace

const KindInfo& kindInfo(FileKind kind)
{
    const int n = int(kind);
    // Numbers out of range fall back to row 0, so the index stays inside the table.
    return kKinds[std::size_t(n >= 1 && n <= kKindCount ? n : 0)];
}

FileKind kindFromNumber(int number) { return number >= 1 && number <= kKindCount ? FileKind(number) : FileKind::None; }

FileKind kindOfName(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    // Exactly three characters must follow the last dot, which keeps name[dot + i] in bounds
    // below.
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot != 4)
        return FileKind::None;
    for (int n = 1; n <= kKindCount; ++n) {
        const std::string_view ext = kKinds[std::size_t(n)].extension;
        bool same = true;
        // Only the name is lowered, so table extensions must be lower case.
        for (std::size_t i = 0; i < 4 && same; ++i)
            same = lower(name[dot + i]) == ext[i];
        if (same)
            return FileKind(n);
    }
    return FileKind::None;
}

} // namespace files
