// The browser's listing model and file operations on a real temporary folder: what a
// folder lists and what it leaves out, the five sorts, the garment filter, the names a
// user may type, paste naming, and operations that never replace or follow links.
#include "browser/listing.h"
#include "files/file_header.h"
#include "platform/file_ops.h"
#include "platform/user_dirs.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace testing_files;
using browser::Entry;

// A garment file's header for the mask, padded to the given size.
std::string garmentBytes(int mask, std::size_t size = 8)
{
    std::uint8_t head[8];
    files::encodeHeader(files::FileKind::Garment, std::int16_t(mask), head);
    // The length is passed because the header may hold zero bytes, which would end a C string
    // early.
    std::string bytes(reinterpret_cast<const char*>(head), 8);
    // The lower bound of 8 keeps a small size from cutting into the header. A size of 300 adds 292
    // zero bytes.
    bytes.resize(std::max<std::size_t>(size, 8), '\0');
    return bytes;
}

// Handed to listFolder as the reader of a file's tag, which for a garment file is the mask in its
// header.
int tagOf(const fs::path& file, int kind) { return files::readHeaderValue(file, files::kindFromNumber(kind)); }

// The slash tells a folder from a file of the same name in the expected lists. File entries carry
// their name without the extension.
std::vector<std::string> names(const std::vector<Entry>& entries)
{
    std::vector<std::string> out;
    for (const Entry& e : entries)
        out.push_back(e.isFolder() ? e.name + "/" : e.name);
    return out;
}

// Each test gets a new folder and an empty entry list, so changes made by one test do not reach
// the next.
struct ListingTest : ::testing::Test {
    TempFolder dir{"listing"};
    std::vector<Entry> entries;

    void SetUp() override
    {
        fs::create_directory(dir.path / "b");
        fs::create_directory(dir.path / "a");
        fs::create_directory(dir.path / ".hidden");
        // Masks and sizes are chosen so that each sort gives the files another order: by name w,
        // x, y; by size y (100), w (200), x (300); by tag x (0x001), y (0x010), w (0x011).
        writeFile(dir.path / "x.qxd", garmentBytes(0x001, 300));
        // The capital extension must be accepted as well.
        writeFile(dir.path / "y.QXD", garmentBytes(0x010, 100));
        writeFile(dir.path / "w.qxd", garmentBytes(0x011, 200));
        writeFile(dir.path / "bad.qxd", "QXAC....");
        // This file and the hidden one below have good garment headers, so only their names can
        // keep them out of the listing.
        writeFile(dir.path / "z.txt", garmentBytes(1));
        writeFile(dir.path / ".secret.qxd", garmentBytes(1));
        fs::create_directory_symlink(dir.path / "a", dir.path / "link");
    }
};

TEST_F(ListingTest, FoldersThenValidFilesOfTheKindAndWhatWasLeftOut)
{
    browser::ListingOutcome r = browser::listFolder(dir.path, browser::kKindGarments, 0, tagOf, entries);
    EXPECT_EQ(names(entries), (std::vector<std::string>{"a/", "b/", "w", "x", "y"}));
    EXPECT_TRUE(r.invalidLeftOut);   // bad.qxd
    EXPECT_FALSE(r.entriesLeftOut);
    // Index 3 is x, after a, b and w, with the mask and size SetUp gave it.
    EXPECT_EQ(entries[3].tag, 1);
    EXPECT_EQ(entries[3].size, 300u);

    // Garment 5 (bit 4): only the files holding it.
    browser::listFolder(dir.path, browser::kKindGarments, 5, tagOf, entries);
    // Garment 5 is mask 0x010, which w (0x011) and y (0x010) contain and x (0x001) does not.
    // Folders pass the filter untouched.
    EXPECT_EQ(names(entries), (std::vector<std::string>{"a/", "b/", "w", "y"}));

    // The list still holds the last result here, so a missing folder must also empty it.
    r = browser::listFolder(dir.path / "missing", browser::kKindGarments, 0, tagOf, entries);
    EXPECT_TRUE(r.folderMissing);
    EXPECT_TRUE(entries.empty());
}

TEST_F(ListingTest, SortsKeepFoldersFirst)
{
    browser::listFolder(dir.path, browser::kKindGarments, 0, tagOf, entries);
    struct Case {
        int order;
        std::vector<std::string> expected;
    } cases[] = {
        {browser::kSortByName, {"a/", "b/", "w", "x", "y"}},
        {browser::kSortBySize, {"a/", "b/", "y", "w", "x"}},
        {browser::kSortByTag, {"a/", "b/", "x", "y", "w"}},
    };
    for (const Case& c : cases) {
        // Folders in an order of their own first: only the name sort reorders them.
        if (entries[0].name == "a")
            std::swap(entries[0], entries[1]);
        // The entries carry over from one case to the next. Before each sort b stands ahead of a,
        // and the size and tag sorts must leave them so.
        browser::sortEntries(entries, c.order);
        std::vector<std::string> expected = c.expected;
        // The table lists the folders as a, b, so the expectation is turned round for the sorts
        // that keep their order.
        if (c.order != browser::kSortByName)
            std::swap(expected[0], expected[1]);
        EXPECT_EQ(names(entries), expected) << "order " << c.order;
    }
}

TEST(ListingLimit, AThousandEntriesAndNoMore)
{
    TempFolder dir{"thousand"};
    for (int i = 0; i < browser::kEntryCapacity; ++i)
        writeFile(dir.path / ("f" + std::to_string(1000 + i) + ".qxd"), garmentBytes(1));
    std::vector<Entry> entries;
    browser::ListingOutcome r = browser::listFolder(dir.path, browser::kKindGarments, 0, tagOf, entries);
    EXPECT_EQ(entries.size(), 1000u);
    EXPECT_FALSE(r.entriesLeftOut); // exactly 1000: nothing was left out
    // One valid file past the capacity: the list stays at 1000 and the flag now reports the rest.
    writeFile(dir.path / "g.qxd", garmentBytes(1));
    r = browser::listFolder(dir.path, browser::kKindGarments, 0, tagOf, entries);
    EXPECT_EQ(entries.size(), 1000u);
    EXPECT_TRUE(r.entriesLeftOut);
}

TEST(BrowserNames, TypedNamesStayOneComponent)
{
    // The last name has 32 digits and passes. The one with 33 in the next list is refused.
    for (const char* good : {"dress", "Dress_01", "ドレス１", "a.b", "- x -", "12345678901234567890123456789012"})
        EXPECT_TRUE(browser::nameAllowed(good)) << good;
    // Refused are the empty and dot names, both kinds of slash, the comma, control characters
    // including 0x7F, and bytes that are not UTF-8.
    for (const char* bad : {"", ".", "..", "a/b", "../evil", "a\\b", "a,b", "tab\there", "new\nline", "\x7f",
                            "123456789012345678901234567890123", "\xff\xfe"})
        EXPECT_FALSE(browser::nameAllowed(bad)) << bad;
}

TEST(BrowserNames, PasteNamesCountUpAndRunOut)
{
    std::set<std::string> taken = {"a"};
    // Captures the set by reference, so names inserted later count as taken in the next call.
    auto isTaken = [&](const std::string& n) { return taken.count(n) > 0; };
    EXPECT_EQ(browser::pasteName("b", isTaken), "b");
    EXPECT_EQ(browser::pasteName("a", isTaken), "a_01");
    taken.insert("a_01");
    EXPECT_EQ(browser::pasteName("a", isTaken), "a_02");
    // The pattern pads to two digits and then grows, from a_01 over a_99 to a_998. Inserting a_01
    // again changes nothing in a set.
    for (int n = 1; n <= 998; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "a_%02d", n);
        taken.insert(name);
    }
    // With 998 copies taken the numbering ends, although a_999 is free. The empty string means
    // that no name was found.
    EXPECT_EQ(browser::pasteName("a", isTaken), "");
}

TEST(BrowserFolders, InsideComparesWholeComponents)
{
    EXPECT_TRUE(browser::sameOrInside("/u/data", "/u/data"));
    EXPECT_TRUE(browser::sameOrInside("/u/data/x/y", "/u/data"));
    EXPECT_TRUE(browser::sameOrInside("/u/data/", "/u/data"));
    // The text "/u/data" begins this path too, but the match ends in the middle of a component.
    EXPECT_FALSE(browser::sameOrInside("/u/database", "/u/data"));
    EXPECT_FALSE(browser::sameOrInside("/u", "/u/data"));
    EXPECT_EQ(browser::rangeBetween(5, 2).first, 2);
    // The ends may come in either order and both belong to the range: 2, 3, 4 and 5 make four.
    EXPECT_EQ(browser::rangeBetween(5, 2).count, 4);
}

TEST(FileOps, RenameNeverReplacesAndCopyKeepsLinksAsLinks)
{
    TempFolder dir{"ops"};
    // The operations return an error code, so EXPECT_FALSE on a call below means that it
    // succeeded.
    platform::FileOps ops = platform::systemFileOps();
    writeFile(dir.path / "Dress.qxd", "one");
    writeFile(dir.path / "dress.qxd", "two");
    // Two files whose names differ in letter case are two files here: no overwrite.
    EXPECT_EQ(ops.rename(dir.path / "Dress.qxd", dir.path / "dress.qxd"), std::errc::file_exists);
    EXPECT_EQ(readFile(dir.path / "dress.qxd"), "two");
    EXPECT_EQ(readFile(dir.path / "Dress.qxd"), "one");
    EXPECT_FALSE(ops.rename(dir.path / "Dress.qxd", dir.path / "Gown.qxd"));
    EXPECT_EQ(readFile(dir.path / "Gown.qxd"), "one");

    // A folder copy takes links as links and never what they lead to.
    fs::create_directories(dir.path / "tree/sub");
    writeFile(dir.path / "tree/sub/f.qxd", "leaf");
    // The link leads back to the folder being copied. A copy that followed it would go down into
    // tree/sub/loop again and again.
    fs::create_directory_symlink(dir.path / "tree", dir.path / "tree/sub/loop");
    EXPECT_FALSE(ops.copy(dir.path / "tree", dir.path / "copy"));
    EXPECT_EQ(readFile(dir.path / "copy/sub/f.qxd"), "leaf");
    EXPECT_TRUE(fs::is_symlink(dir.path / "copy/sub/loop"));
    // Never onto something that is there.
    EXPECT_EQ(ops.copy(dir.path / "Gown.qxd", dir.path / "dress.qxd"), std::errc::file_exists);
    EXPECT_EQ(readFile(dir.path / "dress.qxd"), "two");
    EXPECT_EQ(ops.move(dir.path / "Gown.qxd", dir.path / "dress.qxd"), std::errc::file_exists);
    // A refused move must leave its source in place.
    EXPECT_TRUE(fs::exists(dir.path / "Gown.qxd"));
}

TEST(UserDirs, DocumentsAndDesktopFromTheUserDirsFile)
{
    std::string text = "# comment\nXDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\nXDG_DOCUMENTS_DIR=\"/data/docs\"\n"
                       "XDG_MUSIC_DIR=\"$HOME/Music\"\n";
    // $HOME is replaced by the folder passed in, while the absolute documents path is taken as it
    // stands. The comment line and the music entry are passed over.
    EXPECT_EQ(platform::parseUserDir(text, platform::UserDir::Desktop, "/home/u"), fs::path("/home/u/デスクトップ"));
    EXPECT_EQ(platform::parseUserDir(text, platform::UserDir::Documents, "/home/u"), fs::path("/data/docs"));
    // Relative paths and paths that climb out are not taken.
    EXPECT_TRUE(platform::parseUserDir("XDG_DESKTOP_DIR=\"Desktop\"\n", platform::UserDir::Desktop, "/h").empty());
    EXPECT_TRUE(
        platform::parseUserDir("XDG_DESKTOP_DIR=\"$HOME/../x\"\n", platform::UserDir::Desktop, "/h").empty());
    // $HOME with nothing after it is valid and gives the home folder itself.
    EXPECT_EQ(platform::parseUserDir("XDG_DOCUMENTS_DIR=\"$HOME\"\n", platform::UserDir::Documents, "/h"),
              fs::path("/h"));
}

} // namespace
