// The zenity file chooser through posix_spawnp: its answer read from a pipe, the
// child waited for; nothing of the request reaches a shell.
#include "platform/file_chooser.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program. The child is given this environment, and with it
// the display variables tested below.
extern char** environ;

namespace platform {

namespace {

constexpr const char* kChooser = "zenity";

// Walks PATH entry by entry and stops at the first folder holding an executable of that name. With
// "/usr/bin:/bin" it tries /usr/bin/zenity, then /bin/zenity.
bool onPath(std::string_view program)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::string_view rest = path;
    while (!rest.empty()) {
        std::size_t colon = rest.find(':');
        std::string_view dir = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        // An empty entry traditionally means the current folder; it is skipped, so a program lying
        // there does not count.
        if (dir.empty())
            continue;
        std::string file = std::string(dir) + "/" + std::string(program);
        if (::access(file.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

} // namespace

bool fileChooserPresent()
{
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return ((x && *x) || (w && *w)) && onPath(kChooser);
}

std::optional<std::filesystem::path> chooseFile(const FileChooserRequest& r)
{
    std::string folder = r.folder.string();
    // The trailing slash marks the name as a folder to open in, not as a file to preselect in its
    // parent.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    std::vector<std::string> args = {kChooser, "--file-selection", "--title=" + r.title, "--filename=" + folder};
    if (r.save) {
        args.push_back("--save");
        args.push_back("--confirm-overwrite");
    }
    if (!r.pattern.empty())
        args.push_back("--file-filter=" + r.filterName + " | " + r.pattern);
    // These pointers reach into the strings of args, so args must not grow or change until the
    // spawn is done.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the child; the duplicate made on its standard
    // output does not carry the flag and survives.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    // The error number is returned directly, not left in errno.
    int spawned = ::posix_spawnp(&child, kChooser, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return std::nullopt;
    }
    std::string out;
    char buffer[4096];
    // Reads until end of file, which can arrive only because the parent has already closed its own
    // write end.
    for (;;) {
        ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.append(buffer, std::size_t(n));
        // Bounds the answer: at most 65536 + 4096 bytes are ever held.
        if (out.size() > 65536)
            break;
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt; // cancelled
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    // Only one absolute path is accepted; a newline still inside after the trimming rejects the
    // whole answer.
    if (out.empty() || out.front() != '/' || out.find('\n') != std::string::npos)
        return std::nullopt;
    return std::filesystem::path(out);
}

} // namespace platform
