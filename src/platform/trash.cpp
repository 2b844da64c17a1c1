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

namespace {

// An open trash: its files/ and info/ folders.
struct OpenTrash {
    std::filesystem::path path;
    FileHandle files, info;
};

// Opens files/ and info/ inside the open trash folder.
bool openParts(OpenTrash& t, const FileHandle& trash, std::error_code& ec)
{
    t.files = openTrashFolder(trash.fd(), "files", ec);
    if (!ec)
        t.info = openTrashFolder(trash.fd(), "info", ec);
    return !ec;
}

// The .trashinfo claimed first with an exclusive create, then the item renamed in.
TrashResult moveInto(const std::filesystem::path& original, const std::string& base, OpenTrash& t,
                     const std::string& pathText)
{
    std::string info = "[Trash Info]\nPath=" + trashPathEncode(pathText) + "\nDeletionDate=" + deletionDate() + "\n";
    for (int n = 1; n <= kMaxNameTries; ++n) {
        std::string name = n == 1 ? base : base + "." + std::to_string(n);
        std::string infoName = name + ".trashinfo";
        int fd = ::openat(t.info.fd(), infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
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
        int moveErr = written ? 0 : renameNoReplace(original, t.files.fd(), name);
        if (!written && moveErr == 0) {
            syncFolder(t.path / "files");
            TrashResult r;
            r.moved = true;
            r.inTrash = t.path / "files" / name;
            r.infoFile = t.path / "info" / infoName;
            return r;
        }
        ::unlinkat(t.info.fd(), infoName.c_str(), 0);
        if (written)
            return failed(TrashFailure::Other, written);
        if (moveErr == EEXIST || moveErr == ENOTEMPTY)
            continue; // a stray entry in files/ without its .trashinfo
        return failed(failureFor(moveErr), {moveErr, std::generic_category()});
    }
    return failed(TrashFailure::Other, std::make_error_code(std::errc::file_exists));
}

// The top folder of the file system the path is on: the highest folder above it on
// the same device.
std::filesystem::path topFolderOf(const std::filesystem::path& path, dev_t device)
{
    std::filesystem::path top = path.parent_path();
    while (top.has_relative_path()) {
        struct stat st {};
        if (::stat(top.parent_path().c_str(), &st) != 0 || st.st_dev != device)
            break;
        top = top.parent_path();
    }
    return top;
}

// The trash of another file system: $top/.Trash/$uid when $top/.Trash is a real
// folder with the sticky bit, otherwise $top/.Trash-$uid, each made 0700 and never
// reached through a link.
bool openTopTrash(const std::filesystem::path& top, OpenTrash& t, std::error_code& ec)
{
    FileHandle topFd(::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!topFd.isOpen()) {
        ec = lastError();
        return false;
    }
    std::string uid = std::to_string(::getuid());
    struct stat shared {};
    if (::fstatat(topFd.fd(), ".Trash", &shared, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX)) {
        int fd = ::openat(topFd.fd(), ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            FileHandle sharedFd(fd);
            std::error_code mine;
            FileHandle own = openTrashFolder(sharedFd.fd(), uid.c_str(), mine);
            if (!mine && openParts(t, own, mine)) {
                t.path = top / ".Trash" / uid;
                return true;
            }
        }
    }
    std::string name = ".Trash-" + uid;
    FileHandle own = openTrashFolder(topFd.fd(), name.c_str(), ec);
    struct stat st {};
    if (ec || ::fstat(own.fd(), &st) != 0 || st.st_uid != ::getuid()) {
        if (!ec)
            ec = std::make_error_code(std::errc::permission_denied);
        return false;
    }
    t.path = top / name;
    return openParts(t, own, ec);
}

} // namespace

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
    struct stat homeSt {};
    if (::fstat(homeFd.fd(), &homeSt) == 0 && homeSt.st_dev != st.st_dev) {
        // Another file system: its own trash at its top folder, the path kept relative to it.
        std::filesystem::path top = topFolderOf(original, st.st_dev);
        OpenTrash t;
        if (!openTopTrash(top, t, ec))
            return failed(TrashFailure::OtherFileSystem, ec);
        return moveInto(original, base, t, original.lexically_relative(top).string());
    }
    FileHandle trashFd = openTrashFolder(homeFd.fd(), "Trash", ec);
    OpenTrash t;
    t.path = home / "Trash";
    if (!ec)
        openParts(t, trashFd, ec);
    if (ec)
        return failed(failureFor(ec.value()) == TrashFailure::Permission ? TrashFailure::Permission
                                                                          : TrashFailure::NoTrash,
                      ec);
    return moveInto(original, base, t, original.string());
}

} // namespace platform
