// The lock file with open(O_NOFOLLOW) and flock: the lock belongs to the open file
// description, so it ends with the descriptor or with the process.
#include "platform/file_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

LockResult lockFile(const std::filesystem::path& file, FileHandle& lock)
{
    lock.close();
    int fd;
    do
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return LockResult::Failed;
    FileHandle handle(fd);
    int r;
    do
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0)
        return errno == EWOULDBLOCK ? LockResult::Busy : LockResult::Failed;
    lock = std::move(handle);
    return LockResult::Held;
}

} // namespace platform
