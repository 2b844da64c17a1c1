// The start-up policy on the user folder: refuse a folder that others can write or
// that another run holds, hold the folder's lock for the whole run, clear stale
// temporaries of the file writer.
#include "app/user_folder.h"

#include "program/program.h"
#include "base/atomic_file.h"
#include "platform/file_lock.h"
#include "platform/host.h"
#include "platform/paths.h"
#include "ui/message_box.h"

namespace app {

namespace {

constexpr int kTitleText = 1;
constexpr int kNoFolderText = 450;   // no folder of the user's own can be found or made
constexpr int kFolderBusyText = 473; // another run holds the user folder
constexpr int kFolderOpenText = 474; // others may write in the user folder

platform::FileHandle runLock; // the user folder's lock, held until the process ends

std::string joinLines(const std::string& text, const char* between)
{
    std::string out;
    for (const std::string& line : ui::splitMessageLines(text))
        out += (out.empty() ? "" : between) + line;
    return out;
}

bool refuse(Program& p, int number, const std::string& detail, std::string& error)
{
    const std::string& message = base::text(p.strings, number);
    base::traceEvent(p.trace, "message", number);
    base::closeTrace(p.trace);
    p.host->showAlert(base::text(p.strings, kTitleText), joinLines(message, "\n"));
    error = "message " + std::to_string(number) + ": " + joinLines(message, " ") + " (" + detail + ")";
    return false;
}

} // namespace

bool claimUserFolder(Program& p, std::string& error)
{
    const Folders& f = p.folders;
    if (f.user.empty())
        return refuse(p, kNoFolderText, "HOME and XDG_DATA_HOME are unset and the program folder cannot be written",
                      error);
    platform::folderWritable(f.user); // makes a missing one, open to nobody else
    switch (platform::checkPrivateFolder(f.user)) {
    case platform::FolderSafety::NotOurs:
        return refuse(p, kFolderOpenText, f.user.string() + " belongs to another user", error);
    case platform::FolderSafety::OpenToOthers:
        return refuse(p, kFolderOpenText, f.user.string() + " is writable by its group or by everybody", error);
    case platform::FolderSafety::Missing:
    case platform::FolderSafety::NotFolder:
        return true; // could not be made: the first screen says so and no write succeeds
    case platform::FolderSafety::Private: break;
    }
    switch (platform::lockFile(f.user / kUserFolderLockName, runLock)) {
    case platform::LockResult::Busy:
        return refuse(p, kFolderBusyText, f.user.string() + " is in use by another run", error);
    case platform::LockResult::Failed:
        return true; // a folder without locks (read-only, say): run unguarded, leave the files alone
    case platform::LockResult::Held: break;
    }
    for (const auto* folder : {&f.user, &f.pictures, &f.userData, &f.saveData})
        base::removeStaleTemporaries(*folder);
    return true;
}

} // namespace app
