// The sample files a new user folder starts with (a garment set, an accessory
// set and a makeup set from the data folder's samples/), so the file browser is
// not empty on the first start.
#pragma once

#include <filesystem>

namespace files {

// Copies every readable file of the user kinds from `samples` into `userData`,
// never over a file already there, each through an atomic write. Returns how
// many were installed; a missing samples folder installs none.
int installSampleFiles(const std::filesystem::path& samples, const std::filesystem::path& userData);

} // namespace files
