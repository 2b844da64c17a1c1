// The user folder: the run lock refuses a second holder, a folder others can write is
// refused, there is no fallback to a shared place, and the program itself refuses to
// start on a busy or unsafe folder without writing anything.
#include "app/user_folder.h"
#include "platform/file_lock.h"
#include "platform/paths.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace testing_files;
using platform::FolderSafety;
namespace fs = std::filesystem;

// Sets or unsets an environment variable for one scope.
struct ScopedEnv {
    std::string name;
    // Empty when the variable was not set at all, which is kept apart from one set to an empty
    // string.
    std::optional<std::string> saved;
    ScopedEnv(const char* n, const char* value) : name(n)
    {
        if (const char* old = std::getenv(n))
            saved = old;
        // A null value unsets the variable, while an empty string leaves it set but empty; the old
        // text is copied first because setenv may overwrite what getenv returned.
        value ? ::setenv(n, value, 1) : ::unsetenv(n);
    }
    ~ScopedEnv() { saved ? ::setenv(name.c_str(), saved->c_str(), 1) : ::unsetenv(name.c_str()); }
};

// Both handles live in this one process, so the test also shows that the lock belongs to the open
// handle: a lock owned by the process as a whole would let the second call succeed.
TEST(UserFolderLock, RefusesASecondHolder)
{
    TempFolder t;
    fs::path file = t.path / app::kUserFolderLockName;
    platform::FileHandle first, second;
    ASSERT_EQ(platform::lockFile(file, first), platform::LockResult::Held);
    EXPECT_EQ(platform::lockFile(file, second), platform::LockResult::Busy);
    EXPECT_FALSE(second.isOpen());
    EXPECT_EQ(platform::lockFile(file, second), platform::LockResult::Busy); // still, while the first holds
    first.close();
    EXPECT_EQ(platform::lockFile(file, second), platform::LockResult::Held);

    // Never through a link: the lock is not taken and the link's target is not made.
    fs::path target = t.path / "elsewhere";
    // The link dangles: an open that followed it and created the file would make the target, which
    // is checked below.
    fs::create_symlink(target, t.path / "linked.lock");
    platform::FileHandle linked;
    EXPECT_EQ(platform::lockFile(t.path / "linked.lock", linked), platform::LockResult::Failed);
    EXPECT_FALSE(fs::exists(target));
}

TEST(UserFolderSafety, OnlyAFolderOfOursThatNobodyElseWritesIsPrivate)
{
    struct Case {
        const char* name;
        int mode; // -1: no folder is made
        FolderSafety expected;
    };
    const Case kCases[] = {
        {"private", 0700, FolderSafety::Private},
        {"readable", 0755, FolderSafety::Private},
        {"group-writable", 0775, FolderSafety::OpenToOthers},
        {"others-writable", 0757, FolderSafety::OpenToOthers},
        {"world-writable", 0777, FolderSafety::OpenToOthers},
        {"sticky and shared", 01777, FolderSafety::OpenToOthers},
        {"missing", -1, FolderSafety::Missing},
    };
    TempFolder t;
    for (const Case& c : kCases) {
        fs::path folder = t.path / c.name;
        if (c.mode >= 0) {
            fs::create_directory(folder);
            // The mode is set by chmod, not at creation, because the umask could strip bits such
            // as the group write of 0775 and the case would test another mode.
            ASSERT_EQ(::chmod(folder.c_str(), mode_t(c.mode)), 0);
        }
        EXPECT_EQ(platform::checkPrivateFolder(folder), c.expected) << c.name;
    }
    writeFile(t.path / "file", "x");
    EXPECT_EQ(platform::checkPrivateFolder(t.path / "file"), FolderSafety::NotFolder);
    fs::create_directory_symlink(t.path / "readable", t.path / "link");
    EXPECT_EQ(platform::checkPrivateFolder(t.path / "link"), FolderSafety::Private); // judged by the folder
    fs::create_directory_symlink(t.path / "world-writable", t.path / "link-open");
    EXPECT_EQ(platform::checkPrivateFolder(t.path / "link-open"), FolderSafety::OpenToOthers);
    if (::geteuid() == 0) { // only root can give a folder away
        fs::create_directory(t.path / "theirs");
        ASSERT_EQ(::chown((t.path / "theirs").c_str(), 65534, 65534), 0);
        EXPECT_EQ(platform::checkPrivateFolder(t.path / "theirs"), FolderSafety::NotOurs);
    }
}

// An absolute XDG_DATA_HOME wins; a relative one is passed over for .local/share under HOME. With
// no usable value in either, the result is an empty path and not some shared folder.
TEST(UserFolderPlace, NoFallbackWithoutAHomeOfTheUsersOwn)
{
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case kCases[] = {
        {"/x/data", "/h", "/x/data"},
        {"relative", "/h", "/h/.local/share"},
        {nullptr, "/h", "/h/.local/share"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {"", nullptr, ""},
    };
    for (const Case& c : kCases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(platform::dataHome(), fs::path(c.expected))
            << "XDG_DATA_HOME " << (c.xdg ? c.xdg : "unset") << ", HOME " << (c.home ? c.home : "unset");
    }
}

TEST(UserFolderPlace, FoldersMadeAreOpenToNobodyElse)
{
    TempFolder t;
    mode_t saved = ::umask(0); // even a permissive umask makes no shared folder
    bool made = platform::folderWritable(t.path / "qx" / "user" / "bmp");
    ::umask(saved);
    // Checked only after the umask is back: a failed ASSERT leaves the test at once, and the
    // process-wide mask would stay at 0 for later tests.
    ASSERT_TRUE(made);
    // Each level made on the way is looked at, not just the last: with a mask of 0, a folder
    // created with mode 0777 would show here as 0777.
    for (fs::path f : {t.path / "qx", t.path / "qx" / "user", t.path / "qx" / "user" / "bmp"})
        EXPECT_EQ(unsigned(fs::status(f).permissions()) & 0777u, 0755u) << f;
    EXPECT_EQ(platform::checkPrivateFolder(t.path / "qx" / "user"), FolderSafety::Private);
}

// The program started headless on a user folder; a refusal ends it before anything is
// written, with the numbered message on stderr and in the trace.
struct ProgramRun {
    // Stays -1 when the program did not exit by itself, such as after a signal or a failed fork.
    int status = -1;
    std::string errors;
};

// Runs the program in a child process and waits for it to end. With noHome the two variables are
// unset in the child only, so the test's own environment stays as it was.
ProgramRun runProgram(const fs::path& program, std::vector<std::string> args, const fs::path& errorFile, bool noHome)
{
    args.insert(args.begin(), program.string());
    std::vector<char*> argv;
    // The pointers aim into the strings of args, so args must not change from here to the execv.
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        if (noHome) {
            ::unsetenv("HOME");
            ::unsetenv("XDG_DATA_HOME");
        }
        // Opened in the child, so that only its stderr goes to the file. A child whose execv fails
        // ends with 127, which cannot pass for the expected status 1.
        int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(err, 2);
        ::dup2(null, 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ProgramRun r;
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
        r.status = WEXITSTATUS(status);
    r.errors = readFile(errorFile);
    return r;
}

TEST(UserFolderStartUp, ABusyOrUnsafeFolderIsRefusedWithoutWriting)
{
    const char* bin = std::getenv("QX_BIN");
    if (!bin)
        GTEST_SKIP() << "QX_BIN is not set (ctest sets it)";
    enum Stage { HeldByAnotherRun, WorldWritable, GroupWritable, NoHomeAndProgramFolderLocked };
    struct Case {
        const char* what;
        Stage stage;
        int message;
    };
    const Case kCases[] = {
        {"a second run on the same folder", HeldByAnotherRun, 473},
        {"a world-writable folder", WorldWritable, 474},
        {"a group-writable folder", GroupWritable, 474},
        {"no HOME nor XDG_DATA_HOME, program folder not writable", NoHomeAndProgramFolderLocked, 450},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Root is not held back by the 0555 mode set below, so the program would find its folder
        // writable.
        if (c.stage == NoHomeAndProgramFolderLocked && ::geteuid() == 0) {
            std::printf("skipped \"%s\": running as root\n", c.what);
            continue;
        }
        TempFolder t;
        fs::path user = t.path / "user", script = t.path / "quit.qxs", trace = t.path / "trace.txt";
        fs::create_directory(user);
        writeFile(user / "datas.dat", "settings\n");
        // A program that starts after all runs this script and quits, so a missing refusal shows
        // up as failed checks.
        writeFile(script, "wait 1\nquit\n");
        fs::path program = bin;
        std::vector<std::string> args = {"--headless", "--script", script.string(), "--data", QX_DATA_DIR,
                                         "--trace", trace.string(), "--seed", "1"};
        platform::FileHandle otherRun;
        if (c.stage == HeldByAnotherRun) {
            // otherRun stays open until the end of the round, so the lock is held for the whole
            // run of the program.
            ASSERT_EQ(platform::lockFile(user / app::kUserFolderLockName, otherRun), platform::LockResult::Held);
        }
        if (c.stage == WorldWritable || c.stage == GroupWritable) {
            ASSERT_EQ(::chmod(user.c_str(), c.stage == WorldWritable ? 0777 : 0775), 0);
        }
        if (c.stage == NoHomeAndProgramFolderLocked) {
            fs::create_directory(t.path / "bin");
            program = t.path / "bin" / "qx";
            fs::copy_file(bin, program);
            fs::permissions(t.path / "bin", fs::perms(0555));
        } else {
            args.insert(args.end(), {"--user", user.string()});
        }
        // Taken after the lock above, so that a lock file it made counts as already there; in the
        // other cases a new lock file would show up as a difference.
        std::vector<std::string> before = namesIn(user);

        ProgramRun r = runProgram(program, args, t.path / "errors.txt", c.stage == NoHomeAndProgramFolderLocked);
        std::error_code ignored;
        // Made writable again so that the copy can be deleted; in the other cases there is no bin
        // folder and the error is ignored.
        fs::permissions(t.path / "bin", fs::perms(0755), ignored);

        std::string number = std::to_string(c.message);
        EXPECT_EQ(r.status, 1) << r.errors;
        EXPECT_NE(r.errors.find("message " + number + ":"), std::string::npos) << r.errors;
        EXPECT_NE(readFile(trace).find("tick 0 message " + number + "\n"), std::string::npos) << readFile(trace);
        EXPECT_EQ(namesIn(user), before);
        EXPECT_EQ(readFile(user / "datas.dat"), "settings\n");
        if (c.stage == NoHomeAndProgramFolderLocked) {
            EXPECT_EQ(namesIn(t.path / "bin"), std::vector<std::string>{"qx"});
        }
    }
}

} // namespace
