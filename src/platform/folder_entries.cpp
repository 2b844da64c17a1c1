// Folder reading with opendir and statx: entries, their status and the counts of a tree,
// links never followed.
#include "platform/folder_entries.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Reads entry status, folder listings and tree counts, with statusAt supplying kind, size and
// times to all three. readFolder and countTree give it the open folder's descriptor and a bare
// name, while entryStatus gives AT_FDCWD and a whole path. When statx fails it leaves its output
// untouched, and the two folder walks skip that entry. countFolder opens the top folder and hands
// the descriptor to countTree, which recurses.
bool statusAt(int dirFd, const char* name, FolderEntry& out)
{
    struct statx sx {};
    if (::statx(dirFd, name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME, &sx) != 0)
        return false;
    out.isFolder = S_ISDIR(sx.stx_mode);
    out.isFile = S_ISREG(sx.stx_mode);
    out.size = out.isFile ? sx.stx_size : 0;
    out.modified = sx.stx_mtime.tv_sec;
    out.created = (sx.stx_mask & STATX_BTIME) ? std::int64_t(sx.stx_btime.tv_sec) : out.modified;
    return true;
}

bool hidden(const char* name) { return name[0] == '.'; }
bool dots(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

// Takes over dirFd: closedir releases it, or the explicit close when fdopendir fails. One
// descriptor stays open for each level being walked.
void countTree(int dirFd, FolderCounts& c, int depth)
{
    DIR* d = ::fdopendir(dirFd);
    if (!d) {
        ::close(dirFd);
        return;
    }
    while (dirent* e = ::readdir(d)) {
        if (dots(e->d_name))
            continue;
        FolderEntry st;
        if (!statusAt(::dirfd(d), e->d_name, st))
            continue;
        // Hidden names miss only the direct counts. A top folder holding just .a with two files
        // inside gives allFolders 1, allFiles 2, and folders and files both 0.
        bool direct = depth == 0 && !hidden(e->d_name);
        if (st.isFolder) {
            ++c.allFolders;
            c.folders += direct;
            int sub = ::openat(::dirfd(d), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // A folder at the depth limit has already been counted but is not entered, so its
            // descriptor must be closed here.
            if (sub >= 0 && depth < 256)
                countTree(sub, c, depth + 1);
            else if (sub >= 0)
                ::close(sub);
        } else {
            ++c.allFiles;
            c.files += direct && st.isFile;
        }
    }
    ::closedir(d);
}

} // namespace

bool readFolder(const std::filesystem::path& folder, std::vector<FolderEntry>& out, bool withHidden)
{
    out.clear();
    DIR* d = ::opendir(folder.c_str());
    if (!d)
        return false;
    while (dirent* e = ::readdir(d)) {
        if (dots(e->d_name) || (!withHidden && hidden(e->d_name)))
            continue;
        FolderEntry entry;
        entry.name = e->d_name;
        if (statusAt(::dirfd(d), e->d_name, entry))
            out.push_back(std::move(entry));
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return true;
}

bool entryStatus(const std::filesystem::path& path, FolderEntry& out)
{
    // The name is set before the status is read, so it changes even when the result is false.
    out.name = path.filename().string();
    return statusAt(AT_FDCWD, path.c_str(), out);
}

FolderCounts countFolder(const std::filesystem::path& folder)
{
    FolderCounts c;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0)
        countTree(fd, c, 0);
    return c;
}

bool folderExists(const std::filesystem::path& folder)
{
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool anythingAt(const std::filesystem::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace platform
