// The messages the editor posts for what the garment model reports: a refused
// append, a garment that cannot be opened, seam lines left out of a try-on.
#pragma once

#include "garment/garment_session.h"
#include "garment/render.h"

struct Program;

namespace editor {

// Posts the message of a refused append: 404 for a full list, 406 for an overflowing fill.
void reportAppend(Program& p, garment::AppendResult r);
// The message k (message 400 + k) of a failed editor start: 407 when the pictures could
// not be allocated, 494 when the template or base picture is missing or unusable; 0 else.
int startMessageOf(garment::SessionResult r);
// startEditing, posting the message of startMessageOf.
garment::SessionResult startEditing(Program& p, garment::Workspace& w, const garment::GarmentStore& store,
                                    const std::filesystem::path& dataDir, int n);
// prepareTryOn, posting message 403 when seam lines had to be left out.
garment::SessionResult prepareTryOn(Program& p, garment::Workspace& w, const garment::GarmentStore& store,
                                    const std::filesystem::path& dataDir, int n);

} // namespace editor
