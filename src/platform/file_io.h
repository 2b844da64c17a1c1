// Whole-file writing at the level of the operating system: creating a new file that
// never follows or reuses anything at its name, writing every byte, syncing to disk.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace platform {

// An open file descriptor, closed when the handle goes.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(FileHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { close(); }

    int fd() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // Closes now; the error close reported, if any.
    std::error_code close();

private:
    int fd_ = -1;
};

// Creates the file for writing with O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC:
// anything already at the name, a link or a dangling link included, makes it fail
// with EEXIST. The permission bits are subject to the umask.
FileHandle createNewFile(const std::filesystem::path& file, unsigned mode, std::error_code& ec);
// Writes every byte, going on after short writes and interrupted calls.
std::error_code writeAll(const FileHandle& f, std::string_view bytes);
// Sets the permission bits exactly (the umask does not apply).
std::error_code setPermissions(const FileHandle& f, unsigned mode);
// Flushes the file's data and size to the disk.
std::error_code syncFile(const FileHandle& f);
// Flushes a folder's entries (a rename into it, say) to the disk.
std::error_code syncFolder(const std::filesystem::path& folder);

} // namespace platform
