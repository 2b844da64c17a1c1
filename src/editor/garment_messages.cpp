// The editor's messages for the garment model's results.
#include "editor/garment_messages.h"

#include "program/screen_protocol.h"

namespace editor {

using garment::AppendResult;
using garment::SessionResult;

// Results other than Full and Overflow post nothing, so a caller may hand over whatever an append
// returned. The number posted is the message's offset from 400: 4 gives message 404.
void reportAppend(Program& p, AppendResult r)
{
    if (r == AppendResult::Full)
        program::postMessage(p, 4);
    else if (r == AppendResult::Overflow)
        program::postMessage(p, 6);
}

int startMessageOf(SessionResult r)
{
    switch (r) {
    case SessionResult::NoMemory: return 7;  // message 407
    case SessionResult::BadData: return 94;  // message 494: the template or base picture is missing or unusable
    default: return 0;
    }
}

SessionResult startEditing(Program& p, garment::Workspace& w, const garment::GarmentStore& store,
                           const std::filesystem::path& dataDir, int n)
{
    SessionResult r = garment::startEditing(w, store, dataDir, n);
    // A zero from startMessageOf means the result has no message, so nothing is posted for it; the
    // result itself goes back to the caller either way.
    if (int k = startMessageOf(r); k != 0)
        program::postMessage(p, k);
    return r;
}

SessionResult prepareTryOn(Program& p, garment::Workspace& w, const garment::GarmentStore& store,
                           const std::filesystem::path& dataDir, int n)
{
    SessionResult r = garment::prepareTryOn(w, store, dataDir, n);
    // Only the cut seam lines are reported here. Every other result, failures included, passes
    // through silently and is left to the caller.
    if (r == SessionResult::SeamLinesCut)
        program::postMessage(p, 3);
    return r;
}

} // namespace editor
