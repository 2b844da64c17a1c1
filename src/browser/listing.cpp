// Listing, sorting and naming for the browser; the folder itself is read by the
// platform layer.
#include "browser/listing.h"

#include "base/utf8.h"
#include "platform/folder_entries.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace browser {

namespace {

// Indexed directly by the kind number; the empty entry at 0 fills the place before kind 1.
constexpr std::string_view kExtensions[kKindCount + 1] = {"", ".qxd", ".acc", ".skn", ".ane", ".anp", ".bmp"};

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool endsWithNoCase(std::string_view text, std::string_view end)
{
    // "<=" also refuses a name that is nothing but the extension, so the name left after
    // listFolder cuts the ending is never empty.
    if (text.size() <= end.size())
        return false;
    text = text.substr(text.size() - end.size());
    for (std::size_t i = 0; i < end.size(); ++i)
        if (lowerAscii(text[i]) != lowerAscii(end[i]))
            return false;
    return true;
}

std::int64_t sortKey(const Entry& e, int order)
{
    switch (order) {
    case kSortByTag: return e.tag;
    case kSortBySize: return std::int64_t(e.size);
    case kSortByCreated: return e.created;
    case kSortByModified: return e.modified;
    default: return 0;
    }
}

} // namespace

std::string_view kindExtension(int kind) { return kind >= 1 && kind <= kKindCount ? kExtensions[kind] : ""; }

ListingOutcome listFolder(const std::filesystem::path& folder, int kind, int filterGarment, TagReader tags,
                          std::vector<Entry>& out)
{
    ListingOutcome r;
    // Cleared before the folder is read, so a missing folder leaves an empty list and not the old
    // one.
    out.clear();
    std::vector<platform::FolderEntry> all;
    if (!platform::readFolder(folder, all)) {
        r.folderMissing = true;
        return r;
    }
    std::string_view ext = kindExtension(kind);
    auto add = [&](Entry e) {
        // The flag is set only when one more entry turns up, so a folder with exactly
        // kEntryCapacity entries counts as complete. On false the caller stops listing at once.
        if (int(out.size()) >= kEntryCapacity) {
            r.entriesLeftOut = true;
            return false;
        }
        out.push_back(std::move(e));
        return true;
    };
    // Folders are added in a pass of their own, so they come first and also have first claim on
    // the capacity.
    for (const platform::FolderEntry& f : all) {
        if (!f.isFolder)
            continue;
        if (!add(Entry{f.name, kFolderTag, 0, f.created, f.modified}))
            return r;
    }
    for (const platform::FolderEntry& f : all) {
        if (!f.isFile || ext.empty() || !endsWithNoCase(f.name, ext))
            continue;
        int tag = tags ? tags(folder / f.name, kind) : 0;
        // The tag is stored in 16 signed bits, so larger values are refused together with the
        // reader's negative result. Without a reader the tag is 0 and the file is accepted.
        if (tag < 0 || tag > 0x7FFF) {
            r.invalidLeftOut = true;
            continue;
        }
        // Garment 3 tests bit 2, value 4: a tag of 5 passes and a tag of 3 is skipped. A file
        // skipped here does not count as invalid.
        if (kind == kKindGarments && filterGarment >= 1 && filterGarment <= 12 && !(tag & (1 << (filterGarment - 1))))
            continue;
        std::string name = f.name.substr(0, f.name.size() - ext.size());
        if (!add(Entry{name, std::int16_t(tag), f.size, f.created, f.modified}))
            return r;
    }
    return r;
}

void sortEntries(std::vector<Entry>& entries, int order)
{
    if (order < kSortByName || order > kSortByModified)
        return;
    std::stable_sort(entries.begin(), entries.end(), [order](const Entry& a, const Entry& b) {
        if (a.isFolder() != b.isFolder())
            return a.isFolder();
        if (order == kSortByName)
            return a.name < b.name; // byte-wise, letter case counts
        // Answering false both ways makes two folders equal, and the stable sort then leaves them
        // as they were.
        if (a.isFolder())
            return false; // folders keep their order
        return sortKey(a, order) < sortKey(b, order);
    });
}

bool nameAllowed(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    std::u32string chars = base::decodeUtf8(name);
    // Malformed input shows itself by a different length when the decoded characters are measured
    // as UTF-8 again. The limit counts characters, not bytes.
    if (base::utf8Length(chars) != name.size() || chars.size() > std::size_t(kNameLimit))
        return false; // malformed bytes, or too long
    for (char32_t c : chars)
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == '/' || c == '\\' || c == ',')
            return false;
    return true;
}

bool sameOrInside(const std::filesystem::path& inner, const std::filesystem::path& outer)
{
    std::filesystem::path a = inner.lexically_normal(), b = outer.lexically_normal();
    // A trailing slash leaves an empty last component, which would make "/a/b/" differ from
    // "/a/b"; taking the parent path removes it.
    if (a.filename().empty())
        a = a.parent_path();
    if (b.filename().empty())
        b = b.parent_path();
    auto i = a.begin();
    // Comparing components keeps "/a/bc" from counting as inside "/a/b". Only the text of the
    // paths is compared, so symbolic links are not followed.
    for (auto j = b.begin(); j != b.end(); ++j, ++i)
        if (i == a.end() || *i != *j)
            return false;
    return true;
}

// For 7 and 3 this gives first 3 and count 5, both ends included.
EntryRange rangeBetween(int a, int b) { return {std::min(a, b), std::abs(a - b) + 1}; }

int findEntry(const std::vector<Entry>& entries, std::string_view name, bool folder)
{
    // The folder flag is needed because files are listed without their extension, so a folder and
    // a file can have the same name here.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].isFolder() == folder && entries[i].name == name)
            return int(i);
    return -1;
}

std::filesystem::path entryPath(const std::filesystem::path& folder, const Entry& e, std::string_view extension)
{
    return folder / (e.isFolder() ? e.name : e.name + std::string(extension));
}

} // namespace browser
