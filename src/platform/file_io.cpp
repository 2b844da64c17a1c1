// Exclusive creation, complete writes and syncing with the POSIX calls.
#include "platform/file_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Has to be called straight after the failed call, before another one can overwrite errno.
std::error_code lastError() { return {errno, std::generic_category()}; }

} // namespace

// Closes the descriptor held so far, then takes over the other's. Setting the other to -1 leaves
// one owner, so the number is not closed twice; the self check keeps an object from closing its
// own file.
FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

// Can be repeated: after the first call fd_ is -1 and later calls report success.
std::error_code FileHandle::close()
{
    if (fd_ < 0)
        return {};
    // Linux releases the descriptor even when close reports an error; never retry.
    int r = ::close(fd_);
    fd_ = -1;
    return r == 0 || errno == EINTR ? std::error_code{} : lastError();
}

// O_EXCL makes an existing name, even a dangling link, an error instead of overwriting it. On
// failure ec is set and the handle holds -1.
FileHandle createNewFile(const std::filesystem::path& file, unsigned mode, std::error_code& ec)
{
    int fd;
    do
        fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
    while (fd < 0 && errno == EINTR);
    ec = fd < 0 ? lastError() : std::error_code{};
    return FileHandle(fd);
}

// A write may take only part of the data, so the loop goes on from where it stopped: of 10 bytes
// with 4 taken, 6 remain. Empty input succeeds without a call.
std::error_code writeAll(const FileHandle& f, std::string_view bytes)
{
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(f.fd(), at, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        if (n == 0) // no progress and no reason: do not spin
            return std::make_error_code(std::errc::io_error);
        at += n;
        left -= std::size_t(n);
    }
    return {};
}

// Unlike the mode given at creation, this one is not reduced by the umask.
std::error_code setPermissions(const FileHandle& f, unsigned mode)
{
    return ::fchmod(f.fd(), mode_t(mode)) == 0 ? std::error_code{} : lastError();
}

std::error_code syncFile(const FileHandle& f)
{
    int r;
    do
        r = ::fsync(f.fd());
    while (r != 0 && errno == EINTR);
    return r == 0 ? std::error_code{} : lastError();
}

// Syncing a file does not by itself make its directory entry durable; after a creation or rename
// the folder needs its own sync. An empty path stands for the current folder.
std::error_code syncFolder(const std::filesystem::path& folder)
{
    int fd;
    do
        fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return lastError();
    FileHandle handle(fd);
    return syncFile(handle);
}

} // namespace platform
