// The home trash: its folders opened without following links, the .trashinfo claimed
// first with an exclusive create, then the item renamed in beside it.
#include "platform/trash.h"

#include "platform/file_io.h"
#include "platform/paths.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr mode_t kTrashFolderMode = 0700;
constexpr int kMaxNameTries = 10000;

std::error_code lastError() { return {errno, std::generic_category()}; }

TrashResult failed(TrashFailure why, std::error_code ec = {})
{
    TrashResult r;
    r.failure = why;
    r.error = ec;
    return r;
}

TrashFailure failureFor(int err)
{
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
        return TrashFailure::Permission;
    case EXDEV:
        return TrashFailure::OtherFileSystem;
    case ENOENT:
        return TrashFailure::NotFound;
    default:
        return TrashFailure::Other;
    }
}

// Opens the folder NAME inside the open folder `at`, making it with mode 0700 when
// missing. A link at the name is never followed: the open fails instead.
FileHandle openTrashFolder(int at, const char* name, std::error_code& ec)
{
    if (::mkdirat(at, name, kTrashFolderMode) != 0 && errno != EEXIST) {
        ec = lastError();
        return {};
    }
    int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ec = fd < 0 ? lastError() : std::error_code{};
    return FileHandle(fd);
}

std::string deletionDate()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// Moves `from` to `name` in the folder, never replacing anything already there.
int renameNoReplace(const std::filesystem::path& from, int folder, const std::string& name)
{
    if (::renameat2(AT_FDCWD, from.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the no-replace flag: look first, then rename.
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return ::renameat(AT_FDCWD, from.c_str(), folder, name.c_str()) == 0 ? 0 : errno;
}

} // namespace

std::string trashPathEncode(std::string_view path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    std::string_view("-_.!~*'()/").find(char(c)) != std::string_view::npos;
        if (keep) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

TrashResult moveToTrash(const std::filesystem::path& item)
{
    std::error_code ec;
    std::filesystem::path original = std::filesystem::absolute(item, ec).lexically_normal();
    if (ec)
        return failed(TrashFailure::Other, ec);
    if (!original.has_filename()) // "dir/" names the folder itself
        original = original.parent_path();
    std::string base = original.filename().string();
    if (base.empty() || base == "." || base == ".." || original == original.root_path())
        return failed(TrashFailure::Other, std::make_error_code(std::errc::invalid_argument));

    struct stat st {};
    if (::lstat(original.c_str(), &st) != 0)
        return failed(errno == ENOENT || errno == ENOTDIR ? TrashFailure::NotFound : failureFor(errno), lastError());

    // The data home is the user's own choice of folder and may be reached through a
    // link; the trash folders inside it may not.
    std::filesystem::path home = dataHome();
    if (home.empty() || !folderWritable(home))
        return failed(TrashFailure::NoTrash);
    FileHandle homeFd(::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!homeFd.isOpen())
        return failed(TrashFailure::NoTrash, lastError());
    FileHandle trashFd = openTrashFolder(homeFd.fd(), "Trash", ec);
    FileHandle filesFd, infoFd;
    if (!ec)
        filesFd = openTrashFolder(trashFd.fd(), "files", ec);
    if (!ec)
        infoFd = openTrashFolder(trashFd.fd(), "info", ec);
    if (ec)
        return failed(failureFor(ec.value()) == TrashFailure::Permission ? TrashFailure::Permission
                                                                          : TrashFailure::NoTrash,
                      ec);

    std::string info = "[Trash Info]\nPath=" + trashPathEncode(original.string()) +
                       "\nDeletionDate=" + deletionDate() + "\n";
    std::filesystem::path trash = home / "Trash";
    for (int n = 1; n <= kMaxNameTries; ++n) {
        std::string name = n == 1 ? base : base + "." + std::to_string(n);
        std::string infoName = name + ".trashinfo";
        int fd = ::openat(infoFd.fd(), infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0600);
        if (fd < 0) {
            if (errno == EEXIST || errno == EINTR)
                continue; // the name is another item's
            return failed(failureFor(errno) == TrashFailure::Permission ? TrashFailure::Permission
                                                                        : TrashFailure::Other,
                          lastError());
        }
        FileHandle infoFile(fd);
        std::error_code written = writeAll(infoFile, info);
        if (!written)
            written = infoFile.close();
        int moveErr = written ? 0 : renameNoReplace(original, filesFd.fd(), name);
        if (!written && moveErr == 0) {
            syncFolder(trash / "files");
            TrashResult r;
            r.moved = true;
            r.inTrash = trash / "files" / name;
            r.infoFile = trash / "info" / infoName;
            return r;
        }
        ::unlinkat(infoFd.fd(), infoName.c_str(), 0);
        if (written)
            return failed(TrashFailure::Other, written);
        if (moveErr == EEXIST || moveErr == ENOTEMPTY)
            continue; // a stray entry in files/ without its .trashinfo
        return failed(failureFor(moveErr), {moveErr, std::generic_category()});
    }
    return failed(TrashFailure::Other, std::make_error_code(std::errc::file_exists));
}

} // namespace platform
