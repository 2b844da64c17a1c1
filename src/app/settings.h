// The nine-line settings file: the defaults of a fresh start, reading with every value
// range-checked, and the atomic write at the orderly end.
#pragma once

#include "base/atomic_file.h"
#include "program/settings_state.h"

#include <filesystem>
#include <string>

namespace app {

void setDefaultSettings(Settings& s, const std::string& surname, const std::string& givenName);

// Outcome of reading: whether a file was there and whether any value had to be
// replaced because it was out of range.
struct SettingsRead {
    bool found = false;
    bool corrected = false;
};
// Reads the file into s over the defaults already there. Lines may be short or
// missing; every value is range-checked and a bad one keeps its default.
SettingsRead readSettings(Settings& s, const std::filesystem::path& file);
SettingsRead parseSettings(Settings& s, const std::string& text);

std::string formatSettings(const Settings& s);
// Atomic: written to a temporary file beside it and renamed into place.
base::WriteResult writeSettings(const Settings& s, const std::filesystem::path& file);

} // namespace app
