// The atomic file writer: a planted link at any name it may use is never followed, a
// failed write leaves the old file and no temporary, the reason of a failure, two
// writers at once, and the start-up clean-up of stale temporaries.
#include "base/atomic_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testing_files::namesIn;
using testing_files::readFile;
using testing_files::TempFolder;
using testing_files::writeFile;
namespace fs = std::filesystem;

// Goes by the name alone, so a link or folder with a matching name counts as well.
bool anyTemporaryIn(const fs::path& folder)
{
    for (const auto& name : namesIn(folder))
        if (base::isTemporaryName(name))
            return true;
    return false;
}

// Keeps the nine read, write and execute bits and drops set-id and sticky bits, so the result
// compares directly with octal values such as 0644.
unsigned modeOf(const fs::path& file)
{
    return unsigned(fs::status(file).permissions()) & 0777u;
}

TEST(AtomicWrite, ReplacesTheFileAndKeepsItsMode)
{
    TempFolder t;
    fs::path file = t.path / "datas.dat";
    ASSERT_TRUE(base::replaceFileAtomically(file, "first\n"));
    EXPECT_EQ(readFile(file), "first\n");
    // The umask can only be read by setting it, so it is set to 0 and put back at once.
    mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 this expects 0644, with 077 it expects 0600.
    EXPECT_EQ(modeOf(file), 0644u & ~unsigned(mask)); // a new file

    fs::permissions(file, fs::perms(0600));
    ASSERT_TRUE(base::writeFileAtomically(file, "second\n"));
    EXPECT_EQ(readFile(file), "second\n");
    EXPECT_EQ(modeOf(file), 0600u); // the old file's bits, not the umask's
    // Empty contents are a valid write: the file stays, with length zero.
    ASSERT_TRUE(base::writeFileAtomically(file, ""));
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_EQ(namesIn(t.path), std::vector<std::string>{"datas.dat"});
}

TEST(AtomicWrite, TemporaryNamesFollowThePattern)
{
    // The seed fixes the whole sequence of names. The tests on planted links and on two writers
    // depend on this to know or share the names that will be drawn.
    base::seedTemporaryNames(3);
    std::string a = base::nextTemporaryName(), b = base::nextTemporaryName();
    EXPECT_TRUE(base::isTemporaryName(a));
    EXPECT_NE(a, b);
    base::seedTemporaryNames(3);
    EXPECT_EQ(base::nextTemporaryName(), a); // a seed repeats the names
}

// Whatever is planted at the names the writer tries: each kind at the old fixed name
// and at every name but the last the writer will draw, then at all of them.
TEST(AtomicWrite, PlantedLinksAreNeverFollowed)
{
    enum Plant { LinkToFile, DanglingLink, LinkToFolder };
    for (Plant plant : {LinkToFile, DanglingLink, LinkToFolder}) {
        // With one name left free the writer must get through on its last attempt; with all of
        // them taken it must give up and report failure.
        for (bool everyName : {false, true}) {
            SCOPED_TRACE(testing::Message() << "plant " << plant << (everyName ? ", every name" : ""));
            // The links lead into a second folder, so a write that went through one of them shows
            // up there, apart from the writer's own files.
            TempFolder t, elsewhere;
            fs::path victim = elsewhere.path / "victim", dangling = elsewhere.path / "not-there";
            writeFile(victim, "victim\n");
            fs::path file = t.path / "datas.dat";
            writeFile(file, "old\n");
            auto placeAt = [&](const fs::path& at) {
                if (plant == LinkToFile)
                    fs::create_symlink(victim, at);
                else if (plant == DanglingLink)
                    fs::create_symlink(dangling, at);
                else
                    fs::create_directory_symlink(elsewhere.path, at);
            };
            placeAt(t.path / "datas.dat.tmp");
            // The names the writer will draw are drawn here first and planted. Seeding again with
            // 11 rewinds the generator; without that the writer would go on to fresh names and
            // meet none of the links.
            base::seedTemporaryNames(11);
            std::vector<fs::path> planted;
            for (int i = 0; i < base::kTemporaryAttempts - (everyName ? 0 : 1); ++i)
                placeAt(planted.emplace_back(t.path / base::nextTemporaryName()));
            base::seedTemporaryNames(11);

            base::WriteResult r = base::replaceFileAtomically(file, "new\n");
            EXPECT_EQ(bool(r), !everyName);
            EXPECT_EQ(readFile(file), everyName ? "old\n" : "new\n");
            EXPECT_EQ(readFile(victim), "victim\n");
            // The dangling link's target must not have been created; symlink_status would also
            // notice a link left at that place.
            EXPECT_FALSE(fs::exists(fs::symlink_status(dangling)));
            EXPECT_EQ(namesIn(elsewhere.path), std::vector<std::string>{"victim"});
            for (const auto& at : planted)
                EXPECT_TRUE(fs::is_symlink(at)) << at;
            // Counting the entries shows that no additional temporary is left, whether the write
            // succeeded or not.
            EXPECT_EQ(namesIn(t.path).size(), planted.size() + 2); // the links, the old name's link, the file
        }
    }
}

TEST(AtomicWrite, FailedWriteKeepsTheOldFileAndNoTemporary)
{
    struct Case {
        const char* what;
        bool needsModes;      // cannot be staged as root, who ignores permission bits
        // Both the expected reason and the switch that decides below how the failure is staged, so
        // each case needs a different value.
        base::WriteError why;
    };
    const Case kCases[] = {
        {"read-only folder", true, base::WriteError::PermissionDenied},
        {"missing folder", false, base::WriteError::FolderMissing},
        {"folder at the target's name", false, base::WriteError::Other},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        if (c.needsModes && ::geteuid() == 0) {
            std::printf("skipped \"%s\": running as root\n", c.what);
            continue;
        }
        TempFolder t;
        fs::path folder = t.path / "user", file = folder / "datas.dat";
        fs::create_directory(folder);
        writeFile(file, "old\n");
        // Mode 0555 lets the folder be listed and entered, but no file can be created, renamed or
        // removed in it.
        if (c.why == base::WriteError::PermissionDenied)
            fs::permissions(folder, fs::perms(0555));
        // Only the target moves. The datas.dat written above stays in the existing folder for the
        // check that old contents survive.
        if (c.why == base::WriteError::FolderMissing)
            file = t.path / "missing" / "datas.dat";
        // A folder that is not empty takes the target's name, so a file cannot replace it. This
        // failure comes late, when a temporary may already exist, which makes the clean-up check
        // below count.
        if (c.why == base::WriteError::Other) {
            file = folder / "taken";
            fs::create_directories(file / "inside");
        }
        base::WriteResult r = base::replaceFileAtomically(file, "new\n");
        bool written = base::writeFileAtomically(file, "new\n"); // fails the same through the bool form
        // Write permission comes back before the checks, as without it the folder's contents could
        // not be deleted afterwards.
        fs::permissions(folder, fs::perms(0755));
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, c.why);
        EXPECT_FALSE(written);
        EXPECT_EQ(readFile(folder / "datas.dat"), "old\n");
        EXPECT_FALSE(anyTemporaryIn(folder));
    }
}

TEST(AtomicWrite, FailureReasonComesFromTheSystemError)
{
    // Different system errors share a reason where the result for the user is the same: a full
    // disk and an exhausted quota are both NoSpace, while a missing folder and a path that runs
    // through a plain file are both FolderMissing.
    const std::pair<int, base::WriteError> kCases[] = {
        {0, base::WriteError::None},
        {ENOSPC, base::WriteError::NoSpace},
        {EDQUOT, base::WriteError::NoSpace},
        {EROFS, base::WriteError::ReadOnly},
        {EACCES, base::WriteError::PermissionDenied},
        {EPERM, base::WriteError::PermissionDenied},
        {ENOENT, base::WriteError::FolderMissing},
        {ENOTDIR, base::WriteError::FolderMissing},
        {EIO, base::WriteError::Other},
        {EEXIST, base::WriteError::Other},
        {EISDIR, base::WriteError::Other},
    };
    for (auto [error, why] : kCases)
        EXPECT_EQ(base::writeErrorOf({error, std::generic_category()}), why) << "errno " << error;
}

// Two processes replace one file many times while this one reads it: every read sees
// one whole version. Both children start from the same name generator state, so they
// also race for the same temporary names.
TEST(AtomicWrite, TwoWritersNeverLeaveAMixedFile)
{
    constexpr int kWrites = 150;
    TempFolder t;
    fs::path file = t.path / "datas.dat";
    // The versions differ in letter and in length, 40001 and 70001 bytes once the newline is
    // added, so a cut-off file or a mixture of the two equals neither.
    std::string versions[2] = {std::string(40000, 'a'), std::string(70001, 'b')};
    versions[0].push_back('\n');
    // A whole version must be in place before the children start, or the first read could find no
    // file and count as mixed.
    ASSERT_TRUE(base::writeFileAtomically(file, versions[0]));
    base::seedTemporaryNames(5);
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        children[i] = ::fork();
        ASSERT_GE(children[i], 0);
        // The child must never return into the test framework. It leaves through _exit, which
        // skips the exit handlers and does not flush output buffers copied from the parent.
        if (children[i] == 0) {
            bool ok = true;
            // The write stands before "&& ok", so a child carries on after a failure and still
            // reports it in its exit code.
            for (int n = 0; n < kWrites; ++n)
                ok = base::writeFileAtomically(file, versions[i]) && ok;
            ::_exit(ok ? 0 : 1);
        }
    }
    int reads = 0, mixed = 0, running = 2;
    // Reading goes on until both children have been collected, so the reads overlap the writes as
    // long as there are any.
    while (running > 0) {
        std::string seen = readFile(file);
        ++reads;
        if (seen != versions[0] && seen != versions[1])
            ++mixed;
        for (pid_t& child : children) {
            int status = 0;
            // WNOHANG makes waitpid return 0 at once while the child still runs. A collected child
            // is set to 0 and must be skipped from then on, since waitpid(0) would wait for any
            // child of the process group.
            if (child > 0 && ::waitpid(child, &status, WNOHANG) == child) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
                child = 0;
                --running;
            }
        }
    }
    EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
    // Which writer finishes last is open, so either version is right, but it must be a whole one.
    std::string last = readFile(file);
    EXPECT_TRUE(last == versions[0] || last == versions[1]);
    EXPECT_EQ(namesIn(t.path), std::vector<std::string>{"datas.dat"});
}

TEST(AtomicWrite, StaleTemporariesGoAndOtherFilesStay)
{
    enum Kind { File, Link, Folder };
    struct Entry {
        const char* name;
        Kind kind;
        // What the clean-up is expected to do with the entry, used for the check after it.
        bool removed;
    };
    // A name counts as a temporary when it is ".qx-", exactly twelve letters or digits, and ".tmp"
    // in lower case. The near misses vary the length, the characters, the ending or the leading
    // dot, and the link and the folder have a good name but the wrong type.
    const Entry kEntries[] = {
        {".qx-AAAAAAAAAAAA.tmp", File, true},
        {".qx-0123456789az.tmp", File, true},
        {".qx-LinkLinkLink.tmp", Link, false},   // a link is not a temporary of ours
        {".qx-DirsDirsDirs.tmp", Folder, false},
        {".qx-SHORT.tmp", File, false},
        {".qx-AAAAAAAAAAAAA.tmp", File, false},  // one letter too many
        {".qx-AAAAAAAAAAA-.tmp", File, false},
        {".qx-AAAAAAAAAAAA.tmp.bak", File, false},
        {"qx-AAAAAAAAAAAA.tmp", File, false},
        {".qx-AAAAAAAAAAAA.TMP", File, false},
        {"datas.dat.tmp", File, false},
        {"datas.dat", File, false},
        {".qx-lock", File, false},
    };
    TempFolder t, elsewhere;
    fs::path victim = elsewhere.path / "victim";
    writeFile(victim, "victim\n");
    for (const Entry& e : kEntries) {
        fs::path at = t.path / e.name;
        if (e.kind == File)
            writeFile(at, "x");
        else if (e.kind == Link)
            fs::create_symlink(victim, at);
        else
            fs::create_directory(at);
    }
    // The name inside the subfolder follows the pattern, so it survives only because the clean-up
    // does not descend.
    fs::create_directory(t.path / "bmp");
    writeFile(t.path / "bmp" / ".qx-InSubfolders.tmp", "x"); // only the folder itself is cleared

    // The result is the number of files removed, here the two entries marked true.
    EXPECT_EQ(base::removeStaleTemporaries(t.path), 2);
    // symlink_status looks at the link itself, so a link counts as present whatever its target is.
    for (const Entry& e : kEntries)
        EXPECT_EQ(fs::exists(fs::symlink_status(t.path / e.name)), !e.removed) << e.name;
    EXPECT_EQ(readFile(victim), "victim\n");
    EXPECT_TRUE(fs::exists(t.path / "bmp" / ".qx-InSubfolders.tmp"));
    // A folder that does not exist is no error: nothing is removed and the count is 0.
    EXPECT_EQ(base::removeStaleTemporaries(t.path / "missing"), 0);
}

} // namespace
