// The reason lines of failed saves.
#include "program/save_failure.h"

#include "program/screen_protocol.h"

namespace program {

int reasonTextOf(base::WriteError e)
{
    switch (e) {
    case base::WriteError::None: return 0;
    case base::WriteError::NoSpace: return kFirstReasonText + 1;
    case base::WriteError::ReadOnly: return kFirstReasonText + 2;
    case base::WriteError::PermissionDenied: return kFirstReasonText + 3;
    case base::WriteError::FolderMissing: return kFirstReasonText + 4;
    case base::WriteError::Other: return kFirstReasonText + 5;
    }
    // Reached only by a value outside the named errors, since each case returns; it gets the same
    // string as Other, 3400 + 5 = 3405.
    return kFirstReasonText + 5;
}

// Overwrites any message still waiting; with None the reason is 0, so message 400 + k has no
// reason line.
void postSaveFailure(Program& p, int k, base::WriteError e) { postMessage(p, k, reasonTextOf(e)); }

} // namespace program
