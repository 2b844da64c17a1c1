// The last modification time of a file in the local calendar.
#include "platform/file_time.h"

#include <ctime>
#include <sys/stat.h>

namespace platform {

bool fileLocalTime(const std::filesystem::path& file, LocalTime& out)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return false;
    std::time_t when = st.st_mtime;
    std::tm local {};
    if (localtime_r(&when, &local) == nullptr)
        return false;
    out = LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    return true;
}

} // namespace platform
