// Moving files and folders to the home trash: the .trashinfo beside each, distinct
// names for items of one name, and failures that leave the item and no .trashinfo.
#include "platform/trash.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace testing_files;
using platform::moveToTrash;
using platform::TrashFailure;

// XDG_DATA_HOME pointed at a temporary folder for the test, put back afterwards.
class TrashTest : public ::testing::Test {
protected:
    TempFolder data{"trash-data"};
    TempFolder work{"trash-work"};
    // Built from data.path, so data has to stay declared above it: members are initialised in the
    // order of their declaration.
    fs::path trash = data.path / "Trash";

    void SetUp() override
    {
        // The optional takes its own copy of the old value, because setenv below may invalidate
        // the pointer getenv returned. An empty optional means the variable was not set at all,
        // and TearDown then unsets it instead of leaving an empty value behind.
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            saved_ = old;
        ::setenv("XDG_DATA_HOME", data.path.c_str(), 1);
    }
    void TearDown() override
    {
        if (saved_)
            ::setenv("XDG_DATA_HOME", saved_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

    // An absent info folder gives an empty list, the same as an existing folder with nothing in
    // it; a test that must tell the two apart checks the folder itself. The error code overload of
    // is_directory keeps a missing trash from throwing.
    std::vector<std::string> infoNames() const
    {
        std::error_code ec;
        return fs::is_directory(trash / "info", ec) ? namesIn(trash / "info") : std::vector<std::string>{};
    }

private:
    std::optional<std::string> saved_;
};

// The percent sign is itself escaped, to %25, so an escape in the result cannot be confused with
// text from the path. Bytes outside ASCII are escaped one by one: the two characters of the last
// case are six UTF-8 bytes and give six escapes.
TEST(TrashPathEncode, KeepsUnreservedAndSlashesEscapesTheRest)
{
    struct Case {
        const char* path;
        const char* encoded;
    } cases[] = {
        {"/home/a/plain-name_1.txt", "/home/a/plain-name_1.txt"},
        {"/a b/c%d", "/a%20b/c%25d"},
        {"/x/it's(1)!~*", "/x/it's(1)!~*"},
        {"/x/a+b=c&d#e?f", "/x/a%2Bb%3Dc%26d%23e%3Ff"},
        {"/x/\xE6\x97\xA5\xE6\x9C\xAC", "/x/%E6%97%A5%E6%9C%AC"}, // 日本
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::trashPathEncode(c.path), c.encoded) << c.path;
}

TEST_F(TrashTest, MovesFileAndFolderWithTheirTrashInfo)
{
    const fs::path file = work.path / "my \xE6\x97\xA5\xE8\xA8\x98.txt"; // "my 日記.txt"
    const fs::path folder = work.path / "old slots";
    writeFile(file, "diary");
    fs::create_directory(folder);
    writeFile(folder / "slot1", "one");

    // regex_match has to cover the whole text, so the file must be these three lines, each with
    // its newline, and nothing more. The first group is the path; of the date just the shape is
    // checked, as its value depends on the clock.
    const std::regex infoShape("\\[Trash Info\\]\nPath=([^\n]*)\nDeletionDate=("
                               "\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2})\n");
    struct Case {
        fs::path item;
        std::string encodedPath;
    } cases[] = {
        {file, platform::trashPathEncode(file.string())},
        {folder, platform::trashPathEncode(folder.string())},
    };
    for (const auto& c : cases) {
        const std::string name = c.item.filename().string();
        auto r = moveToTrash(c.item);
        ASSERT_TRUE(r.moved) << name << " " << r.error.message();
        // symlink_status looks at the entry itself, so even a dangling link left in the old place
        // would count as existing.
        EXPECT_FALSE(fs::exists(fs::symlink_status(c.item)));
        EXPECT_EQ(r.inTrash, trash / "files" / name);
        EXPECT_EQ(r.infoFile, trash / "info" / (name + ".trashinfo"));
        std::smatch m;
        // Kept in a named string because the matches in m are iterators into it.
        std::string info = readFile(r.infoFile);
        ASSERT_TRUE(std::regex_match(info, m, infoShape)) << info;
        EXPECT_EQ(m[1].str(), c.encodedPath);
    }
    EXPECT_EQ(readFile(trash / "files" / file.filename()), "diary");
    EXPECT_EQ(readFile(trash / "files" / "old slots" / "slot1"), "one");
    // The encoded path holds no raw space or non-ASCII byte.
    EXPECT_NE(cases[0].encodedPath.find("my%20%E6%97%A5%E8%A8%98.txt"), std::string::npos);

    for (const char* sub : {"", "files", "info"}) {
        struct stat st {};
        // lstat does not follow links, so a link standing in place of a folder would not pass as
        // that folder.
        ASSERT_EQ(::lstat((trash / sub).c_str(), &st), 0) << sub;
        // The mask drops the file type bits and leaves the permissions. They must be exactly 0700:
        // a folder made with mode 0777 under a umask of 022 would show 0755 and fail.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << sub;
    }
}

TEST_F(TrashTest, ItemsOfOneNameGetDistinctTrashNames)
{
    fs::create_directory(work.path / "a");
    fs::create_directory(work.path / "b");
    writeFile(work.path / "a" / "slot.sav", "first");
    writeFile(work.path / "b" / "slot.sav", "second");
    // A stray entry in files/ with no .trashinfo is not replaced either.
    fs::create_directories(trash / "files");
    // Takes the name that the second item would otherwise get. The first becomes slot.sav, the
    // second finds slot.sav and slot.sav.2 in use and must move on to slot.sav.3.
    writeFile(trash / "files" / "slot.sav.2", "stray");

    auto first = moveToTrash(work.path / "a" / "slot.sav");
    auto second = moveToTrash(work.path / "b" / "slot.sav");
    ASSERT_TRUE(first.moved && second.moved);
    EXPECT_NE(first.inTrash, second.inTrash);
    EXPECT_EQ(readFile(first.inTrash), "first");
    EXPECT_EQ(readFile(second.inTrash), "second");
    EXPECT_EQ(readFile(trash / "files" / "slot.sav.2"), "stray");
    EXPECT_EQ(second.inTrash, trash / "files" / "slot.sav.3");
    // The whole list is compared, so its order matters: '3' sorts before 't'. There is no
    // .trashinfo for the stray file, so trying its name must not leave one behind.
    EXPECT_EQ(infoNames(), (std::vector<std::string>{"slot.sav.3.trashinfo", "slot.sav.trashinfo"}));
    EXPECT_NE(readFile(second.infoFile).find("/b/slot.sav\n"), std::string::npos);
}

TEST_F(TrashTest, MissingItemFailsAndCreatesNothing)
{
    auto r = moveToTrash(work.path / "no such file");
    EXPECT_FALSE(r.moved);
    EXPECT_EQ(r.failure, TrashFailure::NotFound);
    // Not even the Trash folder may appear, so the item has to be looked up before any folder is
    // created.
    EXPECT_TRUE(data.names().empty());
}

TEST_F(TrashTest, FailedMoveLeavesItemAndNoTrashInfo)
{
    // A folder holding the trash itself cannot move into it: the rename fails after
    // the .trashinfo was written, which must go again.
    auto r = moveToTrash(data.path);
    EXPECT_FALSE(r.moved);
    // Shows that the attempt got as far as creating the folders. Without this check the empty list
    // below would also pass if nothing had been tried.
    EXPECT_TRUE(fs::is_directory(trash / "info"));
    EXPECT_TRUE(infoNames().empty());
    EXPECT_TRUE(namesIn(trash / "files").empty());

    // Root is not held back by folder permissions, so the move below would succeed. The first half
    // of the test has already run by this point.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write in a read-only folder";
    // Only files/ loses its write permission. The info folder stays writable, so the .trashinfo
    // can still be written before the rename is refused.
    fs::permissions(trash / "files", fs::perms::owner_read | fs::perms::owner_exec);
    writeFile(work.path / "kept", "kept");
    r = moveToTrash(work.path / "kept");
    // Put back before the checks, so the folder is not left read-only whatever they find.
    fs::permissions(trash / "files", fs::perms::owner_all);
    EXPECT_FALSE(r.moved);
    EXPECT_EQ(r.failure, TrashFailure::Permission);
    EXPECT_EQ(readFile(work.path / "kept"), "kept");
    EXPECT_TRUE(infoNames().empty());
}

TEST_F(TrashTest, LinkPlantedAsATrashFolderIsNotFollowed)
{
    for (const char* planted : {"files", "info"}) {
        SCOPED_TRACE(planted);
        TempFolder elsewhere{"trash-elsewhere"};
        // Clears the link and folders of the previous round. remove_all deletes a link itself and
        // does not descend into its target.
        fs::remove_all(trash);
        fs::create_directories(trash);
        fs::create_directory_symlink(elsewhere.path, trash / planted);
        writeFile(work.path / "kept", "kept");

        auto r = moveToTrash(work.path / "kept");
        EXPECT_FALSE(r.moved);
        EXPECT_EQ(r.failure, TrashFailure::NoTrash);
        EXPECT_EQ(readFile(work.path / "kept"), "kept");
        EXPECT_TRUE(elsewhere.names().empty());
        EXPECT_TRUE(fs::is_symlink(trash / planted));
        // With info planted, infoNames would follow the link and list elsewhere, which was already
        // found empty above.
        if (std::string(planted) == "files") {
            EXPECT_TRUE(infoNames().empty());
        }
    }
}

// An item on another file system goes to that file system's own trash at its top
// folder (never copied into the home trash), its Path= relative to that top folder.
TEST_F(TrashTest, ItemOnAnotherFileSystemGoesToItsOwnTrash)
{
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/dev/shm/qx-trash-XXXXXX";
    struct stat here {}, there {};
    if (!::mkdtemp(pattern))
        GTEST_SKIP() << "no /dev/shm";
    const fs::path other = pattern;
    writeFile(other / "far", "far");
    ::stat(data.path.c_str(), &here);
    ::stat(other.c_str(), &there);
    if (here.st_dev != there.st_dev) {
        auto r = moveToTrash(other / "far");
        ASSERT_TRUE(r.moved);
        EXPECT_FALSE(fs::exists(other / "far"));
        EXPECT_EQ(readFile(r.inTrash), "far");
        struct stat inTrash {};
        ::stat(r.inTrash.c_str(), &inTrash);
        EXPECT_EQ(inTrash.st_dev, there.st_dev); // moved, not copied
        // inTrash ends in files/far, so two steps up is the trash folder. rfind from position 0
        // can match at the start alone, which makes it a prefix test.
        EXPECT_EQ(r.inTrash.parent_path().parent_path().filename().string().rfind(".Trash", 0), 0u);
        std::string info = readFile(r.infoFile);
        // Three steps up is the top folder. For an item /dev/shm/qx-trash-ab12cd/far trashed below
        // /dev/shm the result is qx-trash-ab12cd/far. lexically_relative works on the names alone,
        // so it does not matter that the item has gone.
        std::string relative = (other / "far").lexically_relative(r.inTrash.parent_path().parent_path().parent_path())
                                   .string();
        EXPECT_NE(info.find("\nPath=" + platform::trashPathEncode(relative) + "\n"), std::string::npos) << info;
        EXPECT_TRUE(infoNames().empty()); // nothing in the home trash
        // These two lie outside the folder removed below and outside the fixture's temporary
        // folders, so they are deleted one by one.
        fs::remove(r.inTrash);
        fs::remove(r.infoFile);
    }
    fs::remove_all(other);
    // GTEST_SKIP returns from the test, so it has to come after the clean-up.
    if (here.st_dev == there.st_dev)
        GTEST_SKIP() << "/dev/shm is on the temporary folder's file system";
}

} // namespace
