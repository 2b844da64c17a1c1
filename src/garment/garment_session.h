// Setting up the working copy for its three users: the editor (start, with the
// nearest lower garment shown faintly, and storing), the preview of stored garments,
// and the try-on preparation (outline trimming, seam lines, seam flags).
#pragma once

#include "garment/garment.h"

#include <filesystem>

namespace garment {

enum class SessionResult : std::uint8_t {
    Done,         // ready
    NotStored,    // the garment has no stored drawing (try-on preparation only)
    NoMemory,     // the pictures could not be allocated (message 407)
    BadData,      // a template or base picture is missing or unusable (message 494)
    SeamLinesCut, // try-on: some seam lines found no room in the list (message 403)
};

// Loads the template plane and base pictures of base garment n, copies its stored
// drawing (opening at the materials stage) or empties the lists (drawing stage), and
// renders. The editor state is reset: tool 1, material slot 1, front face, zoom 1.
// The pictures of a stored garment below n (the nearest) are mixed in faintly.
SessionResult startEditing(Workspace& w, const GarmentStore& store, const std::filesystem::path& dataDir,
                           int n);

// The completion command: the working drawing and table go into the store.
void storeWorkingGarment(GarmentStore& store, const Workspace& w);
// Completion and cancel both end with the pictures released.
void endEditing(Workspace& w);

// Renders the front faces of the stored garments of the mask in ascending order onto
// the materials-stage base picture of shape 1; out becomes the 344 x 344 half-size
// front view. The pictures are allocated for the call when they are not already.
SessionResult previewStoredGarments(Workspace& w, const GarmentStore& store,
                                    const std::filesystem::path& dataDir, std::uint16_t mask,
                                    raster::Surface& out);

// Try-on preparation of stored garment n: its drawing rendered into the planes (no
// pictures), piece ends trimmed to one outline pixel, seam lines added where the two
// faces' materials meet, and word 1 of every drawing element replaced by seam flags.
SessionResult prepareTryOn(Workspace& w, const GarmentStore& store, const std::filesystem::path& dataDir,
                           int n);

// The steps of the try-on preparation, for a workspace whose planes are rendered.
void trimOutlineEnds(Workspace& w);
bool addSeamLines(Workspace& w); // false when a line found no room
void setSeamFlags(Workspace& w);

} // namespace garment
