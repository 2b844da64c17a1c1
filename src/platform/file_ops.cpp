// The file operations of the browser on Linux: renameat2 without replacing, a copy
// that makes every target with O_EXCL and copies links as links, and the Trash.
#include "platform/file_ops.h"

#include "platform/file_io.h"
#include "platform/trash.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Carries out the operations that systemFileOps hands out as function pointers. Moves and renames
// both go through renameNoReplace, and a move turns to copyOp plus removal of the source when that
// reports EXDEV. copyOp checks the target, lets copyTree recurse through folders with copyFile
// doing the regular files, and clears the target after a failure. lastError reads errno, so it has
// to run before another system call can overwrite it.
std::error_code errnoCode(int e) { return {e, std::generic_category()}; }
std::error_code lastError() { return errnoCode(errno); }

// Compares device and inode without following links, so two hard links to one file also count as
// the same entry. A path that cannot be read gives false.
bool sameEntry(const std::filesystem::path& a, const std::filesystem::path& b)
{
    struct stat x {}, y {};
    return ::lstat(a.c_str(), &x) == 0 && ::lstat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

std::error_code copyFile(const std::filesystem::path& from, const std::filesystem::path& to, mode_t mode)
{
    int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return lastError();
    FileHandle source(in);
    std::error_code ec;
    FileHandle target = createNewFile(to, mode & 0777, ec);
    // Returning before the unlink below matters: after EEXIST the file at the target is not one
    // this call made.
    if (ec)
        return ec;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(source.fd(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ec = lastError();
            break;
        }
        if (n == 0)
            break;
        ec = writeAll(target, std::string_view(buffer, std::size_t(n)));
        if (ec)
            break;
    }
    // close can report a write error that no write did, so its result decides whether the copy
    // counts as whole.
    if (!ec)
        ec = target.close();
    if (ec)
        ::unlink(to.c_str());
    return ec;
}

std::error_code copyTree(const std::filesystem::path& from, const std::filesystem::path& to, int depth)
{
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0)
        return lastError();
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        ssize_t n = ::readlink(from.c_str(), target, sizeof target - 1);
        if (n < 0)
            return lastError();
        target[n] = 0;
        return ::symlink(target, to.c_str()) == 0 ? std::error_code{} : lastError();
    }
    if (S_ISREG(st.st_mode))
        return copyFile(from, to, st.st_mode);
    if (!S_ISDIR(st.st_mode))
        return errnoCode(ENOTSUP);
    // The item first passed in has depth 0, so a folder at depth 257 ends the copy with an error.
    if (depth > 256)
        return errnoCode(ELOOP);
    // 0700 lets the children be created whatever the source allows; the source's own bits go on
    // after the loop. A folder of mode 0555 given that mode here would refuse its own entries.
    if (::mkdir(to.c_str(), 0700) != 0)
        return lastError();
    DIR* d = ::opendir(from.c_str());
    if (!d)
        return lastError();
    std::error_code ec;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        ec = copyTree(from / name, to / name, depth + 1);
        if (ec)
            break;
    }
    ::closedir(d);
    ::chmod(to.c_str(), st.st_mode & 07777);
    return ec;
}

std::error_code copyOp(const std::filesystem::path& from, const std::filesystem::path& to)
{
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0)
        return errnoCode(EEXIST);
    std::error_code ec = copyTree(from, to, 0);
    if (ec) {
        std::error_code ignored;
        // Only what this copy made is removed: the target did not exist before.
        std::filesystem::remove_all(to, ignored);
    }
    return ec;
}

std::error_code renameOp(const std::filesystem::path& from, const std::filesystem::path& to)
{
    int e = renameNoReplace(from, to);
    // Hard links pass this test too. Renaming a to its other link b moves a to the temporary name,
    // meets b with EEXIST in the second step, moves a back and returns EEXIST.
    if (e == EEXIST && sameEntry(from, to) && from.filename() != to.filename()) {
        // The same entry under another letter case: through a temporary name.
        for (int n = 0; n < 100; ++n) {
            std::filesystem::path temp = from.parent_path() / (".qx-rename-" + std::to_string(::getpid()) + "-" +
                                                               std::to_string(n));
            e = renameNoReplace(from, temp);
            // Only a taken temporary name leads to another try; any other error ends the loop with
            // the source still at its old name.
            if (e == EEXIST)
                continue;
            if (e != 0)
                break;
            e = renameNoReplace(temp, to);
            if (e != 0)
                renameNoReplace(temp, from);
            break;
        }
    }
    return e == 0 ? std::error_code{} : errnoCode(e);
}

std::error_code moveOp(const std::filesystem::path& from, const std::filesystem::path& to)
{
    int e = renameNoReplace(from, to);
    if (e != EXDEV)
        return e == 0 ? std::error_code{} : errnoCode(e);
    std::error_code ec = copyOp(from, to);
    if (ec)
        return ec;
    std::filesystem::remove_all(from, ec);
    return ec;
}

std::error_code makeFolderOp(const std::filesystem::path& folder)
{
    return ::mkdir(folder.c_str(), 0755) == 0 ? std::error_code{} : lastError();
}

std::error_code trashOp(const std::filesystem::path& item)
{
    TrashResult r = moveToTrash(item);
    if (r.moved)
        return {};
    // A refusal without an error code still has to come back as a failure, since an empty code
    // means success to the caller.
    return r.error ? r.error : std::make_error_code(std::errc::operation_not_permitted);
}

} // namespace

int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // These two codes can mean that the kernel or file system lacks the flag. EINVAL also comes
    // from moving a folder into itself, and the plain rename below then reports it again.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// The order must match the fields of FileOps: copy, move and rename share one signature, so
// swapping them would still compile.
FileOps systemFileOps() { return {copyOp, moveOp, renameOp, makeFolderOp, trashOp}; }

std::filesystem::path resolvedPath(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::path r = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? path.lexically_normal() : r;
}

} // namespace platform
