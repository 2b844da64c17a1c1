// When a file was last written, as the local calendar time of this system (the slot
// screen shows it as "updated at").
#pragma once

#include <filesystem>

namespace platform {

struct LocalTime {
    int year = 0, month = 0, day = 0;       // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
};

// The file's last modification in local time; false when it cannot be read (the file
// is missing, say). A link is judged by the file it leads to.
bool fileLocalTime(const std::filesystem::path& file, LocalTime& out);

} // namespace platform
